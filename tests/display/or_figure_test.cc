/*
 * Checks the fan that a fork or join draws for its branches: which index a branch gets, where its
 * attachment sits, and how lines, name and colours are drawn. Make builds the element and
 * AddBranch gives it a path whose attachment has a Dot as neighbour. OrderBranches then numbers
 * the branches from 1 by the neighbours' coordinates, and the index together with the orientation
 * decides the attachment's place. Tests that look for a re-laid spline call Recalculate first,
 * which clears the path's changed flag.
 */
#include "display/or_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/path.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/transformation_manager.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

// A point of a branch spline next to the attachment: what the fan orders its branches by.
class Dot : public Figure {
 public:
  Dot(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }
  // Stores the coordinates and tells nobody, so a test must call OrderBranches itself for the move
  // to take effect.
  void MoveTo(float x, float y) {
    x_ = x;
    y_ = y;
  }
};

struct Point {
  float x, y;
};

Point At(const Figure* figure) {
  Point p{};
  figure->GetPosition(&p.x, &p.y);
  return p;
}

// A fork or join at (0.5, 0.5) in a map of its own, with branch paths made as the editor makes
// them: the attachment at the start (fork) or end (join) and one more point beside it.
class OrFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    map_ = new Map("root", kRootMap);
    gDisplayManager->SetCurrentMap(map_);
  }
  void TearDown() override {
    delete gDisplayManager;
    gDisplayManager = nullptr;
    // Set back here as well as in the test that switches it off, because the flag is global and
    // would otherwise carry over into later tests if that one ended early.
    gBranchLayoutEnabled = true;
  }

  OrFigure* Make(bool fork, int orientation) {
    // The cast on one arm gives the conditional a common type; OrFork* and OrJoin* alone have
    // none.
    Hyperedge* element = fork ? static_cast<Hyperedge*>(new OrFork()) : new OrJoin();
    // Only the latest element is remembered, so a figure's branches must be added before Make is
    // called again.
    element_ = element;
    auto* figure = static_cast<OrFigure*>(element->GetFigure());
    figure->SetPosition(0.5f, 0.5f, true, false, false, true);
    // Orientations are in degrees: 0 faces right, 90 up, 180 left and 270 down.
    figure->SetOrientation(orientation);
    return figure;
  }

  // A branch whose neighbouring point lies at (x, y).
  OrNullFigure* AddBranch(OrFigure* figure, float x, float y) {
    // The kind is read from element_, not from the figure passed in. With a figure from an earlier
    // Make of the other kind, the attachment would go to the wrong end of the path.
    const bool fork = element_->EdgeType() == kEdgeOrFork;
    Path* path = new Path(gDisplayManager, true);
    dots_.push_back(std::make_unique<Dot>(x, y));
    // The constructor itself registers the attachment with the fan, so no call to the figure's
    // AddBranch follows. A second registration would be reported as an error.
    auto* attachment = new OrNullFigure(figure, path, false);
    if (fork) {
      path->AddFigure(attachment);
      path->AddFigure(dots_.back().get());
    } else {
      path->AddFigure(dots_.back().get());
      path->AddFigure(attachment);
    }
    // Ordering has to wait until both figures are in the path, since the branch's key is the
    // position of the attachment's neighbour.
    figure->OrderBranches();
    return attachment;
  }

  Map* map_ = nullptr;
  Hyperedge* element_ = nullptr;
  // Kept here because a path does not delete its figures. As members, the dots are destroyed after
  // TearDown has deleted the display manager.
  std::vector<std::unique_ptr<Dot>> dots_;
};

TEST_F(OrFigureTest, AttachmentPointsInEveryOrientation) {
  struct Case {
    const char* name;
    bool fork;
    int orientation;
    // A fork opens the way it faces and a join the opposite way, so a join facing forward has the
    // same tips as a fork facing backward. Branch 1 is the topmost, or the leftmost when facing up
    // or down.
    Point tips[3];  // branches 1 to 3
  };
  const Case cases[] = {
      {"fork forward", true, 0, {{0.515f, 0.485f}, {0.515f, 0.5f}, {0.515f, 0.515f}}},
      {"fork backward", true, 180, {{0.485f, 0.485f}, {0.485f, 0.5f}, {0.485f, 0.515f}}},
      {"fork upward", true, 90, {{0.485f, 0.485f}, {0.5f, 0.485f}, {0.515f, 0.485f}}},
      {"fork downward", true, 270, {{0.485f, 0.515f}, {0.5f, 0.515f}, {0.515f, 0.515f}}},
      {"join forward", false, 0, {{0.485f, 0.485f}, {0.485f, 0.5f}, {0.485f, 0.515f}}},
      {"join backward", false, 180, {{0.515f, 0.485f}, {0.515f, 0.5f}, {0.515f, 0.515f}}},
      {"join upward", false, 90, {{0.485f, 0.515f}, {0.5f, 0.515f}, {0.515f, 0.515f}}},
      {"join downward", false, 270, {{0.485f, 0.485f}, {0.5f, 0.485f}, {0.515f, 0.485f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrFigure* figure = Make(c.fork, c.orientation);
    // Neighbours placed so that list order is fan order in each orientation.
    OrNullFigure* branches[3];
    for (int i = 0; i < 3; ++i) {
      // x and y are equal, (0.2, 0.2), (0.3, 0.3) and (0.4, 0.4), so the order comes out the same
      // whichever coordinate the orientation sorts by.
      const float key = 0.2f + 0.1f * static_cast<float>(i);
      branches[i] = AddBranch(figure, key, key);
    }
    // Positions are read in a second loop because they depend on how many branches there are:
    // branch 1 sits at y 0.5 while alone, but at 0.485 as the first of three in a fork facing
    // forward.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(branches[i]->Index(), i + 1);
      EXPECT_NEAR(At(branches[i]).x, c.tips[i].x, 1e-5) << i;
      EXPECT_NEAR(At(branches[i]).y, c.tips[i].y, 1e-5) << i;
    }
  }
}

TEST_F(OrFigureTest, DrawsOneFanLinePerBranchAndTheNameByOrientation) {
  struct Case {
    const char* name;
    bool fork;
    int orientation;
    // NAN marks the rows facing up or down, where the two tips differ in x. The check must then be
    // skipped, as no comparison with NaN succeeds.
    float tip_x;  // of every fan line, when facing forward or backward
    float text_dx, text_dy;
    int alignment;
  };
  const Case cases[] = {
      {"fork forward", true, 0, 0.515f, -0.01f, -0.015f, 2},
      {"fork backward", true, 180, 0.485f, 0.01f, -0.015f, 0},
      {"join forward opens to the left", false, 0, 0.485f, -0.01f, -0.015f, 2},
      {"fork upward", true, 90, NAN, -0.01f, 0.015f, 2},
      {"fork downward", true, 270, NAN, -0.01f, -0.005f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrFigure* figure = Make(c.fork, c.orientation);
    AddBranch(figure, 0.9f, 0.2f);
    AddBranch(figure, 0.9f, 0.8f);
    if (c.fork) static_cast<OrFork*>(element_)->SetName("F");
    RecordingPresentation presentation;
    figure->Draw(&presentation);
    ASSERT_EQ(presentation.CountOf("DrawLine"), 2) << presentation.Text();
    for (const RecordingPresentation::Call& call : presentation.Records()) {
      if (call.operation != "DrawLine") continue;
      EXPECT_NEAR(call.numbers[0], 0.5f, 1e-5);
      EXPECT_NEAR(call.numbers[1], 0.5f, 1e-5);
      if (!std::isnan(c.tip_x)) {
        EXPECT_NEAR(call.numbers[2], c.tip_x, 1e-5);
      }
    }
    if (c.fork) {
      ASSERT_EQ(presentation.CountOf("DrawText"), 1) << presentation.Text();
      for (const RecordingPresentation::Call& call : presentation.Records()) {
        if (call.operation != "DrawText") continue;
        // For the fork facing backward the name starts at 0.5 + 0.01 = 0.51 and 0.5 - 0.015 =
        // 0.485, with alignment 0. The text itself is not among the numbers, so index 2 is the
        // italic flag.
        EXPECT_NEAR(call.numbers[0], 0.5f + c.text_dx, 1e-5);
        EXPECT_NEAR(call.numbers[1], 0.5f + c.text_dy, 1e-5);
        EXPECT_EQ(call.numbers[2], 0.0f);
        EXPECT_EQ(call.numbers[3], static_cast<float>(c.alignment));
      }
    } else {
      EXPECT_EQ(presentation.CountOf("DrawText"), 0);
    }
    EXPECT_EQ(presentation.Calls().back(), "SetColour(0)");
  }
}

TEST_F(OrFigureTest, IncompleteForkIsRedAndASelectedFigureBlueWithItsMarks) {
  OrFigure* figure = Make(true, 0);
  AddBranch(figure, 0.9f, 0.2f);
  AddBranch(figure, 0.9f, 0.8f);
  auto* fork = static_cast<OrFork*>(element_);
  fork->VerifyAnnotations();  // no name: incomplete
  RecordingPresentation presentation;
  figure->Draw(&presentation);
  EXPECT_EQ(presentation.Calls().front(), "SetColour(1)");

  // The highlight is taken away first, so that the second drawing shows the selection colour by
  // itself.
  fork->ResetAnnotationHighlight();
  figure->SetSelected();
  // Contains looks through the recorded calls, and the red of the first drawing would still be
  // found among them.
  presentation.ClearCalls();
  figure->Draw(&presentation);
  EXPECT_EQ(presentation.CountOf("DrawSelectionMarks"), 1);
  EXPECT_TRUE(presentation.Contains("SetColour(4)"));
  EXPECT_FALSE(presentation.Contains("SetColour(1)"));
}

TEST_F(OrFigureTest, ALoneBranchSitsInTheMiddleOfTheFan) {
  OrFigure* figure = Make(false, 0);
  OrNullFigure* branch = AddBranch(figure, 0.2f, 0.5f);
  EXPECT_EQ(branch->Index(), 1);
  EXPECT_NEAR(At(branch).x, 0.485f, 1e-5);
  EXPECT_NEAR(At(branch).y, 0.5f, 1e-5);
  RecordingPresentation presentation;
  figure->Draw(&presentation);
  ASSERT_EQ(presentation.CountOf("DrawLine"), 1);
  // Spacing worked out as a width divided by the number of branches less one would divide by zero
  // here, and the result would show up as an infinite or NaN coordinate.
  for (float number : presentation.Records()[0].numbers) EXPECT_TRUE(std::isfinite(number));
}

TEST_F(OrFigureTest, OrderingFollowsTheNeighbours) {
  OrFigure* figure = Make(true, 0);
  OrNullFigure* upper = AddBranch(figure, 0.6f, 0.3f);
  OrNullFigure* lower = AddBranch(figure, 0.6f, 0.7f);
  EXPECT_EQ(upper->Index(), 1);
  EXPECT_EQ(lower->Index(), 2);

  // The lower branch's point moves above the upper one's: the indexes swap and both splines are
  // laid again.
  upper->GetPath()->Recalculate();
  lower->GetPath()->Recalculate();
  // 0.1 is now less than the upper branch's 0.3, so the two must change places.
  dots_[1]->MoveTo(0.6f, 0.1f);
  figure->OrderBranches();
  EXPECT_EQ(upper->Index(), 2);
  EXPECT_EQ(lower->Index(), 1);
  EXPECT_TRUE(upper->GetPath()->IsChanged());
  EXPECT_TRUE(lower->GetPath()->IsChanged());

  // Equal keys: the first in the list gets 1, the last 2.
  dots_[0]->MoveTo(0.6f, 0.4f);
  // Before this the indexes were 2 and 1. Their return to 1 and 2 shows that a tie is settled by
  // list order and not by the previous index; the differing x values play no part.
  dots_[1]->MoveTo(0.7f, 0.4f);
  figure->OrderBranches();
  EXPECT_EQ(upper->Index(), 1);
  EXPECT_EQ(lower->Index(), 2);

  // While the layout is switched off nothing is ordered.
  gBranchLayoutEnabled = false;
  dots_[0]->MoveTo(0.6f, 0.9f);
  // A y of 0.9 would move this branch to index 2, but the call leaves the old index standing.
  figure->OrderBranches();
  EXPECT_EQ(upper->Index(), 1);
  gBranchLayoutEnabled = true;
  figure->OrderBranches();
  EXPECT_EQ(upper->Index(), 2);
}

TEST_F(OrFigureTest, FacingUpOrDownTheBranchesAreOrderedByX) {
  OrFigure* figure = Make(true, 90);
  // This branch is added first and has the smaller y, so ordering by list or by y would give it
  // index 1. Only ordering by x puts the other one first.
  OrNullFigure* right = AddBranch(figure, 0.8f, 0.1f);
  OrNullFigure* left = AddBranch(figure, 0.2f, 0.9f);
  EXPECT_EQ(left->Index(), 1);
  EXPECT_EQ(right->Index(), 2);
}

TEST_F(OrFigureTest, ChoosingTheSameOrientationRelaysNothing) {
  OrFigure* figure = Make(true, 0);
  OrNullFigure* branch = AddBranch(figure, 0.6f, 0.3f);
  AddBranch(figure, 0.6f, 0.7f);
  struct Case {
    int entry;
    int orientation;
    bool relaid;
  };
  // The rows build on one another, each starting from the orientation the last one left. Menu
  // order is not angle order: entries 1 to 4 mean 0, 180, 90 and 270, and 0 is no choice.
  const Case cases[] = {
      {1, 0, false}, {0, 0, false}, {3, 90, true}, {4, 270, true}, {2, 180, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    branch->GetPath()->Recalculate();
    Script().QueuePopUpMenu(c.entry);
    figure->ChooseOrientation();
    EXPECT_EQ(figure->Orientation(), c.orientation);
    EXPECT_EQ(branch->GetPath()->IsChanged(), c.relaid);
  }
}

TEST_F(OrFigureTest, RegisteringTwiceOrRemovingAnUnknownBranchIsReportedAndChangesNothing) {
  OrFigure* figure = Make(true, 0);
  OrNullFigure* branch = AddBranch(figure, 0.6f, 0.3f);
  testing::internal::CaptureStderr();
  figure->AddBranch(branch, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: Null figure already included.\n");
  EXPECT_EQ(figure->Branches()->Size(), 1);

  OrFigure* other = Make(true, 0);
  // This attachment belongs to the other figure's fan and has no path, so the first figure has
  // never heard of it.
  auto* stranger = new OrNullFigure(other, nullptr, false);
  testing::internal::CaptureStderr();
  figure->RemoveBranch(stranger);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: Null figure already removed.\n");
  EXPECT_EQ(figure->Branches()->Size(), 1);
  // Deleting an attachment takes it off its fan.
  delete stranger;
  EXPECT_TRUE(other->Branches()->IsEmpty());
}

TEST_F(OrFigureTest, BoundsAndMoving) {
  OrFigure* figure = Make(true, 0);
  OrNullFigure* branch = AddBranch(figure, 0.9f, 0.3f);
  float x_min, x_max, y_min, y_max;
  figure->GetBounds(&x_min, &x_max, &y_min, &y_max);
  EXPECT_NEAR(x_min, 0.47f, 1e-6);
  EXPECT_NEAR(x_max, 0.53f, 1e-6);
  EXPECT_NEAR(y_min, 0.47f, 1e-6);
  EXPECT_NEAR(y_max, 0.53f, 1e-6);
  branch->GetPath()->Recalculate();
  figure->SetPosition(0.3f, 0.4f, false, false, false, false);
  EXPECT_TRUE(branch->GetPath()->IsChanged());
  // A lone branch sits in the middle of the fan, so it moves to 0.3 + 0.015 = 0.315 and keeps the
  // figure's own y.
  EXPECT_NEAR(At(branch).x, 0.315f, 1e-5);
  EXPECT_NEAR(At(branch).y, 0.4f, 1e-5);
}

}  // namespace
