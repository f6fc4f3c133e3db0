// The Align menu's operations on the selected figures of drawn paths and on the selected
// component references.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "editor_fixture.h"
#include "paths/hyperedge.h"
#include "support/figure_consistency.h"
#include "support/map_consistency.h"
#include "support/scripted_toolkit.h"

namespace {

// Positions are floats and several expected ones are computed midpoints, so they are compared
// within this distance and not for equality.
constexpr float kTolerance = 1e-5f;

struct Spot {
  float x;
  float y;
};

Spot At(const HyperedgeFigure* figure) {
  Spot spot{};
  figure->GetPosition(&spot.x, &spot.y);
  return spot;
}

// Gives each test an empty root map as the editor's current map, with CheckPathFigures installed
// as the figure check while the test runs.
class AlignmentTest : public EditorTest {
 protected:
  // The base class goes first because editor_ is used right after it. The script is reset last, so
  // calls recorded during the set-up are not counted by a test.
  void SetUp() override {
    EditorTest::SetUp();
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
    SetFigureConsistencyCheck(CheckPathFigures);
    gShowPathLabels = 0;
    Script().Reset();
  }

  // The check is a global hook. It is removed before the base class takes the editor down, so it
  // is not called on a half-dismantled map and does not carry over to later tests.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    EditorTest::TearDown();
  }

  // Draws a path with the path tool, one click per spot; returns its figures in path order
  // (start point, the empty points, end point).
  std::vector<HyperedgeFigure*> Draw(const std::vector<Spot>& clicks) {
    // With no current path, the first click begins a new path, so a second call of Draw does not
    // extend the first one.
    editor_->SetCurrentPath(nullptr);
    editor_->StartPathLine(clicks[0].x, clicks[0].y);
    // The tool adds an empty point midway between the first two clicks, so n clicks give n + 1
    // figures. Clicks at (0.2, 0.3) and (0.6, 0.7) also make a point at (0.4, 0.5).
    for (std::size_t i = 1; i < clicks.size(); ++i) editor_->AddPathPoint(clicks[i].x, clicks[i].y);
    EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});
    std::vector<HyperedgeFigure*> figures;
    Path* path = editor_->CurrentPath();
    for (Hyperedge* element = path->StartEdge(); element != nullptr;
         element = element->NextEdge()) {
      figures.push_back(element->GetFigure());
      // The test comes after the push, so the end point is part of the result. Stopping here keeps
      // the walk inside this path even if its end element has a successor.
      if (element == path->EndEdge()) break;
    }
    return figures;
  }

  // A new selection of exactly these figures, in this order, marked as picking marks them.
  void Select(const std::vector<HyperedgeFigure*>& figures) {
    // The order of the list matters to callers: among figures with equal coordinates, distributing
    // treats the one selected first differently.
    editor_->ClearSelection();
    for (HyperedgeFigure* figure : figures) {
      figure->SetSelected();
      editor_->ToggleSelection(figure);
    }
  }

  // Every figure of the map lies inside the placement area.
  void ExpectInsideMapArea() {
    // Goes through the map's own figure list, so figures that were not selected are checked as
    // well. The limits themselves count as inside.
    Cltn<HyperedgeFigure*>* figures = map_->Figures();
    for (int i = 0; i < figures->Size(); ++i) {
      const Spot spot = At(figures->GetAt(i));
      EXPECT_GE(spot.x, kMapAreaMin);
      EXPECT_LE(spot.x, kMapAreaMax);
      EXPECT_GE(spot.y, kMapAreaMin);
      EXPECT_LE(spot.y, kMapAreaMax);
    }
  }

  Map* map_ = nullptr;
};

// ==== The eight operations on figures ====================================================

struct AlignCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing. They take
  // the editor as an argument, since the table is built without a fixture object at hand.
  void (*operation)(DisplayManager*);
  // Where the three selected figures end; in selection order they start at (0.2, 0.3), (0.9, 0.5)
  // and (0.3, 1.2).
  Spot first, second, third;
};

// The case's name stands for it in the test names and messages.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class AlignCaseTest : public AlignmentTest, public ::testing::WithParamInterface<AlignCase> {};

// Runs one operation per case on the same drawing, then compares all seven figures: the three
// selected ones with the case, the other four with the place where they were drawn.
TEST_P(AlignCaseTest, MovesTheSelectedFiguresOnOneAxisOnly) {
  const AlignCase& c = GetParam();
  // Figures: (0.2, 0.3) (0.4, 0.5) (0.6, 0.7) (0.9, 0.5) and (0.3, 1.2) (0.4, 1.4) (0.5, 1.6).
  const std::vector<HyperedgeFigure*> upper = Draw({{0.2f, 0.3f}, {0.6f, 0.7f}, {0.9f, 0.5f}});
  const std::vector<HyperedgeFigure*> lower = Draw({{0.3f, 1.2f}, {0.5f, 1.6f}});
  ASSERT_EQ(upper.size(), 4u);
  ASSERT_EQ(lower.size(), 3u);
  // The selection spans two paths and is not sorted along x (0.2, 0.9, 0.3), so an operation that
  // works on one path only, or trusts the selection order, fails.
  Select({upper[0], upper[3], lower[0]});
  // Drawing and selecting may have recorded calls; the count at the end is to cover the operation
  // alone.
  Script().Reset();

  c.operation(editor_);

  const struct {
    HyperedgeFigure* figure;
    Spot expected;
  } checks[] = {
      {upper[0], c.first},      {upper[3], c.second},     {lower[0], c.third},
      {upper[1], {0.4f, 0.5f}}, {upper[2], {0.6f, 0.7f}}, {lower[1], {0.4f, 1.4f}},
      {lower[2], {0.5f, 1.6f}},
  };
  for (const auto& check : checks) {
    const Spot spot = At(check.figure);
    EXPECT_NEAR(spot.x, check.expected.x, kTolerance)
        << c.name << " h" << check.figure->GetHyperedge()->Number();
    EXPECT_NEAR(spot.y, check.expected.y, kTolerance)
        << c.name << " h" << check.figure->GetHyperedge()->Number();
  }
  EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});
  ExpectInsideMapArea();
  // The selection stays as it was.
  EXPECT_EQ(editor_->Selection()->Size(), 3);
  // The Align menu runs the design-changed hook and the redraw, not the operation.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0) << c.name;
}

// Top is the smallest y, as y grows downwards. The centre is the middle between the two extremes,
// not the mean of the figures: for y 0.3, 0.5 and 1.2 it is (0.3 + 1.2) / 2 = 0.75, where the mean
// would be about 0.67. For x it is (0.2 + 0.9) / 2 = 0.55.
INSTANTIATE_TEST_SUITE_P(
    Operations, AlignCaseTest,
    ::testing::Values(AlignCase{"AlignTop",
                                [](DisplayManager* d) { d->AlignTop(); },
                                {0.2f, 0.3f},
                                {0.9f, 0.3f},
                                {0.3f, 0.3f}},
                      AlignCase{"AlignBottom",
                                [](DisplayManager* d) { d->AlignBottom(); },
                                {0.2f, 1.2f},
                                {0.9f, 1.2f},
                                {0.3f, 1.2f}},
                      AlignCase{"CenterVertically",
                                [](DisplayManager* d) { d->CenterVertically(); },
                                {0.2f, 0.75f},
                                {0.9f, 0.75f},
                                {0.3f, 0.75f}},
                      AlignCase{"AlignLeft",
                                [](DisplayManager* d) { d->AlignLeft(); },
                                {0.2f, 0.3f},
                                {0.2f, 0.5f},
                                {0.2f, 1.2f}},
                      AlignCase{"AlignRight",
                                [](DisplayManager* d) { d->AlignRight(); },
                                {0.9f, 0.3f},
                                {0.9f, 0.5f},
                                {0.9f, 1.2f}},
                      AlignCase{"CenterHorizontally",
                                [](DisplayManager* d) { d->CenterHorizontally(); },
                                {0.55f, 0.3f},
                                {0.55f, 0.5f},
                                {0.55f, 1.2f}},
                      // x 0.2, 0.9, 0.3: the one at 0.3 goes midway, the outer two stay.
                      AlignCase{"DistributeHorizontally",
                                [](DisplayManager* d) { d->DistributeHorizontally(); },
                                {0.2f, 0.3f},
                                {0.9f, 0.5f},
                                {0.55f, 1.2f}},
                      // y 0.3, 0.5, 1.2: the one at 0.5 goes midway.
                      AlignCase{"DistributeVertically",
                                [](DisplayManager* d) { d->DistributeVertically(); },
                                {0.2f, 0.3f},
                                {0.9f, 0.75f},
                                {0.3f, 1.2f}}),
    [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

// Aligning needs a second figure to align with, and distributing needs a third one between the two
// outer ones. With fewer, every figure keeps its place.
TEST_F(AlignmentTest, TooFewFiguresAreLeftAlone) {
  const std::vector<HyperedgeFigure*> figures = Draw({{0.2f, 0.3f}, {0.6f, 0.7f}, {0.9f, 0.5f}});
  void (*const aligners[])(DisplayManager*) = {[](DisplayManager* d) { d->AlignTop(); },
                                               [](DisplayManager* d) { d->AlignRight(); },
                                               [](DisplayManager* d) { d->CenterHorizontally(); }};
  void (*const distributors[])(DisplayManager*) = {
      [](DisplayManager* d) { d->DistributeHorizontally(); },
      [](DisplayManager* d) { d->DistributeVertically(); }};
  Select({figures[1]});
  for (auto operation : aligners) operation(editor_);
  // The two ends of the path are both outer figures, so there is nothing in between to move.
  Select({figures[0], figures[3]});
  for (auto operation : distributors) operation(editor_);
  const Spot expected[] = {{0.2f, 0.3f}, {0.4f, 0.5f}, {0.6f, 0.7f}, {0.9f, 0.5f}};
  for (std::size_t i = 0; i < figures.size(); ++i) {
    EXPECT_NEAR(At(figures[i]).x, expected[i].x, kTolerance) << i;
    EXPECT_NEAR(At(figures[i]).y, expected[i].y, kTolerance) << i;
  }
  EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});
}

// Ranking along the axis has to keep the selection order for ties, or it would be left to chance
// which of two equal figures counts as the outer one.
TEST_F(AlignmentTest, OfEqualCoordinatesTheFigureSelectedFirstStaysAtTheEnd) {
  const std::vector<HyperedgeFigure*> figures = Draw({{0.5f, 0.3f}, {0.2f, 0.7f}, {0.2f, 1.1f}});
  // x: 0.5, 0.35, 0.2, 0.2.
  Select({figures[0], figures[3], figures[2]});
  // figures[3] was selected before figures[2], so it holds the left end at 0.2. figures[2] becomes
  // the middle one and goes to (0.2 + 0.5) / 2 = 0.35.
  editor_->DistributeHorizontally();
  EXPECT_NEAR(At(figures[3]).x, 0.2f, kTolerance);
  EXPECT_NEAR(At(figures[2]).x, 0.35f, kTolerance);
  EXPECT_NEAR(At(figures[0]).x, 0.5f, kTolerance);
  EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});

  // Back to 0.2: with the two at the left end selected the other way round, the other one moves.
  figures[2]->SetPosition(0.2f, 0.7f, true, true, true, true);
  Select({figures[0], figures[2], figures[3]});
  editor_->DistributeHorizontally();
  EXPECT_NEAR(At(figures[2]).x, 0.2f, kTolerance);
  EXPECT_NEAR(At(figures[3]).x, 0.35f, kTolerance);
  EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});
}

TEST_F(AlignmentTest, DistributesAnyNumberOfFigures) {
  // 119 clicks make 120 figures, more than a fixed table of 50 would hold; their x values are
  // a permutation, so the selection (path order) is not the order along x.
  std::vector<Spot> clicks;
  // 37 and 119 have no common factor, so (i * 37) % 119 takes each value from 0 to 118 once. x
  // starts 0.05, 0.605, 1.16 and stays within 0.05 to 1.82. The extra point between the first two
  // clicks lands at x 0.3275, halfway between two of these places, so it is distinct too.
  for (int i = 0; i < 119; ++i)
    clicks.push_back({0.05f + 0.015f * static_cast<float>((i * 37) % 119), 0.1f + 0.015f * i});
  const std::vector<HyperedgeFigure*> figures = Draw(clicks);
  ASSERT_EQ(figures.size(), 120u);
  Select(figures);

  // The second round starts from the positions the first one left, which is why they are read
  // again here.
  for (const bool horizontal : {true, false}) {
    std::vector<Spot> before;
    for (HyperedgeFigure* figure : figures) before.push_back(At(figure));
    const auto along = [horizontal](const Spot& s) { return horizontal ? s.x : s.y; };
    const auto across = [horizontal](const Spot& s) { return horizontal ? s.y : s.x; };
    // Sorts indexes and not spots, so order[k] still leads to the figure at rank k and to its old
    // position.
    std::vector<std::size_t> order(figures.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return along(before[a]) < along(before[b]); });
    for (std::size_t k = 1; k < order.size(); ++k) {
      // With ties the expected rank would be ambiguous, because std::sort does not keep the order
      // of equal elements.
      ASSERT_LT(along(before[order[k - 1]]), along(before[order[k]])) << "distinct coordinates";
    }

    if (horizontal) {
      editor_->DistributeHorizontally();
    } else {
      editor_->DistributeVertically();
    }

    // 120 figures have 119 gaps between them, so rank 0 stays at the start and rank 119 at the far
    // end. Along x the step is (1.82 - 0.05) / 119, about 0.0149.
    const float start = along(before[order.front()]);
    const float step = (along(before[order.back()]) - start) / 119.0f;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const Spot after = At(figures[order[k]]);
      // The tolerance is wider than elsewhere because the step is multiplied by up to 119, and its
      // rounding error with it.
      EXPECT_NEAR(along(after), start + step * static_cast<float>(k), 1e-4f)
          << horizontal << " rank " << k;
      EXPECT_NEAR(across(after), across(before[order[k]]), kTolerance)
          << horizontal << " rank " << k;
    }
    EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});
    ExpectInsideMapArea();
  }
}

// ==== Component references first ==========================================================

TEST_F(AlignmentTest, ComponentReferencesAreAlignedFirstAndCarryTheirFigures) {
  // This box starts at y 0.4 and the next one at y 0.2, so the second one sets the top.
  auto* box = new ComponentReference(0.1f, 0.4f, 0.5f, 0.4f, nullptr);
  map_->AddComponentReference(box);
  auto* higher = new ComponentReference(0.9f, 0.2f, 0.3f, 0.3f, nullptr);
  map_->AddComponentReference(higher);
  // A path inside the lower box, bound to it, and a lone figure of another path.
  const std::vector<HyperedgeFigure*> inside = Draw({{0.2f, 0.5f}, {0.4f, 0.7f}});
  const std::vector<HyperedgeFigure*> outside = Draw({{1.3f, 1.2f}, {1.7f, 1.6f}});
  // Drawing inside the box is what binds the figures to it. Without that binding they would have
  // no reason to follow the box, and the checks below would mean nothing.
  ASSERT_EQ(inside[0]->GetComponentReference(), box);
  Select({outside[0]});
  // References are selected through the component manager and figures through the editor, so both
  // selections are filled when the operation runs.
  gComponentManager->ToggleSelection(box);
  gComponentManager->ToggleSelection(higher);
  Script().Reset();

  // The box goes up by 0.4 - 0.2 = 0.2 and its figures by the same amount: the start from 0.5 to
  // 0.3, the end from 0.7 to 0.5.
  editor_->AlignTop();

  float x, y;
  box->GetPosition(&x, &y);
  EXPECT_NEAR(y, 0.2f, kTolerance);
  higher->GetPosition(&x, &y);
  EXPECT_NEAR(y, 0.2f, kTolerance);
  // The bound figures went up with their box; the one selected figure alone stays.
  EXPECT_NEAR(At(inside[0]).y, 0.3f, kTolerance);
  EXPECT_NEAR(At(inside[2]).y, 0.5f, kTolerance);
  // Had the figure been aligned together with the references, its y would have become 0.2.
  EXPECT_NEAR(At(outside[0]).x, 1.3f, kTolerance);
  EXPECT_NEAR(At(outside[0]).y, 1.2f, kTolerance);
  EXPECT_EQ(CheckMapConsistency(map_), std::vector<std::string>{});
  ExpectInsideMapArea();
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

}  // namespace
