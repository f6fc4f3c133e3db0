/*
 * Exercises what figures share whatever their symbol: position, overshoot, links, selection,
 * numbering and binding to a component reference. A free figure stores map coordinates, while one
 * inside a reference stores fractions of its box, which GetPosition turns back into map
 * coordinates. A binding has two ends, the figure's pointer and the reference's list of
 * dependents, and a test that cuts one end by hand also has to deal with the other. The bound
 * tests swap the global component manager for one that knows a single reference, and put the old
 * one back afterwards.
 */
#include "display/hyperedge_figure.h"

#include <gtest/gtest.h>

#include "collections/cltn.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/path.h"

namespace {

// An element figure with no symbol of its own: the base behaviour of every figure family.
class PlainFigure : public HyperedgeFigure {
 public:
  PlainFigure() : HyperedgeFigure(nullptr) {}
  void GetBounds(float*, float*, float*, float*) override {}
  void Draw(Presentation*) override {}
};

struct Position {
  float x, y;
};

Position At(const Figure& figure) {
  Position p{};
  figure.GetPosition(&p.x, &p.y);
  return p;
}

TEST(FigureTest, FreeFigureIsKeptInsideThePlacementAreaOnlyWhenLimited) {
  struct Case {
    float x, y;
    bool limit;
    float stored_x, stored_y;
  };
  // The placement area runs from 0.015 to 1.985 both ways. Points on a bound are kept, and each
  // coordinate is limited on its own, as the last case shows.
  const Case cases[] = {
      {2.5f, -1.0f, true, 1.985f, 0.015f},
      {2.5f, -1.0f, false, 2.5f, -1.0f},
      {0.015f, 1.985f, true, 0.015f, 1.985f},
      {0.01f, 0.7f, true, 0.015f, 0.7f},
  };
  for (const Case& c : cases) {
    PlainFigure figure;
    figure.SetPosition(c.x, c.y, c.limit, false, false, false);
    EXPECT_EQ(At(figure).x, c.stored_x);
    EXPECT_EQ(At(figure).y, c.stored_y);
  }
}

TEST(FigureTest, SetPositionMarksThePathChangedOnlyWhenAsked) {
  Path path(nullptr, true);
  PlainFigure figure;
  figure.SetPath(&path, true);
  path.AddFigure(&figure);
  // Recalculating first leaves the path unmarked, so the checks below depend only on the last
  // argument of SetPosition.
  path.Recalculate();
  figure.SetPosition(0.5f, 0.5f, true, false, false, false);
  EXPECT_FALSE(path.IsChanged());
  figure.SetPosition(0.6f, 0.5f, true, false, false, true);
  EXPECT_TRUE(path.IsChanged());
  // The figure is declared after the path and so destroyed before it. Taking it out here keeps the
  // path from listing a figure that is gone.
  path.RemoveFigure(&figure);
}

TEST(FigureTest, OvershootIsHowFarAMoveLeavesThePlacementArea) {
  struct Case {
    float x, dx, over;
  };
  // 0.02 - 0.01 falls 0.005 short of the lower bound 0.015, and 1.9 + 0.1 goes 0.015 past the
  // upper bound 1.985. The overshoot is positive on either side.
  const Case cases[] = {{0.02f, -0.01f, 0.005f}, {0.02f, 0.005f, 0.0f}, {1.9f, 0.1f, 0.015f}};
  for (const Case& c : cases) {
    PlainFigure figure;
    figure.StorePosition(c.x, 1.0f);
    float over_x = -1.0f, over_y = -1.0f;
    figure.ComputeOvershoot(c.dx, 0.0f, &over_x, &over_y);
    EXPECT_NEAR(over_x, c.over, 1e-6) << c.x << " " << c.dx;
    EXPECT_EQ(over_y, 0.0f);
  }
}

TEST(FigureTest, NearWindowWithinEightHundredthsOfTheVisibleArea) {
  // IsNearWindow reads the visible area from these globals. With 0.08 around it, points from 0.42
  // to 1.58 count as near.
  gVisibleLeft = 0.5f;
  gVisibleRight = 1.5f;
  gVisibleTop = 0.5f;
  gVisibleBottom = 1.5f;
  struct Case {
    float x, y;
    bool near;
  };
  const Case cases[] = {
      {0.45f, 1.0f, true}, {0.41f, 1.0f, false}, {1.0f, 1.55f, true}, {1.0f, 1.59f, false}};
  for (const Case& c : cases) {
    PlainFigure figure;
    figure.StorePosition(c.x, c.y);
    EXPECT_EQ(figure.IsNearWindow(), c.near) << c.x << "," << c.y;
  }
}

TEST(FigureTest, MovingCarriesAnUnselectedLinkedFigureByTheClampedStep) {
  PlainFigure second, first;
  first.StorePosition(1.9f, 0.5f);
  second.StorePosition(1.0f, 1.0f);
  first.SetLinkedFigure(&second);
  // The step across is cut from 0.2 to 0.085 at the bound of 1.985, and the linked figure gets
  // that same 0.085. Passing on the full step would change the distance between the two.
  first.MoveBy(0.2f, 0.1f);
  EXPECT_EQ(At(first).x, 1.985f);
  EXPECT_NEAR(At(first).y, 0.6f, 1e-6);
  EXPECT_NEAR(At(second).x, 1.085f, 1e-6);
  EXPECT_NEAR(At(second).y, 1.1f, 1e-6);

  // Both selected: the selection move moves each once.
  second.SetSelected();
  // Only the linked figure is marked selected here, and that is enough for MoveBy to leave it
  // where it is.
  first.MoveBy(-0.1f, 0.0f);
  EXPECT_NEAR(At(second).x, 1.085f, 1e-6);
}

TEST(FigureTest, DestroyingAFigureForgetsItEverywhere) {
  PlainFigure survivor, carrier;
  auto* figure = new PlainFigure();
  survivor.SetLinkedFigure(figure);
  figure->SetLinkedFigure(&survivor);
  // A link may run one way: this figure carries the other along, not the other way round.
  carrier.SetLinkedFigure(figure);
  auto* gone_first = new PlainFigure();
  gone_first->SetLinkedFigure(figure);
  // This carrier dies before the figure it points to. No trace of it may remain, or clearing the
  // links to that figure at the next delete would touch freed memory.
  delete gone_first;
  gSelectedFigure = figure;
  delete figure;
  EXPECT_EQ(gSelectedFigure, nullptr);
  EXPECT_EQ(survivor.LinkedFigure(), nullptr);
  EXPECT_EQ(carrier.LinkedFigure(), nullptr);
}

TEST(FigureTest, FigureNumbersComeFromACounterThatResets) {
  Figure::ResetCounter();
  PlainFigure a;
  PlainFigure b;
  EXPECT_LT(a.Number(), b.Number());
  Figure::ResetCounter();
  EXPECT_EQ(gNextFigureNumber, 0);
}

// One component reference at (0.4, 0.4), 0.4 wide and 0.2 high, on the current map.
class BoundFigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The global is saved before it is replaced, since later tests in the same process use it too.
    program_manager_ = gComponentManager;
    gComponentManager = &manager_;
    reference_ = new ComponentReference(0.4f, 0.4f, 0.4f, 0.2f, nullptr);
    references_.Add(reference_);
    manager_.SetComponentReferences(&references_);
  }
  void TearDown() override {
    // The reference leaves the list before it is deleted, so the list never holds a dangling
    // pointer.
    references_.Remove(reference_);
    delete reference_;
    gComponentManager = program_manager_;
  }

  ComponentManager* program_manager_ = nullptr;  // the process's own, back after the test
  ComponentManager manager_;
  Cltn<ComponentReference*> references_;
  ComponentReference* reference_ = nullptr;
};

TEST_F(BoundFigureTest, FigureInsideAReferenceKeepsFractionsOfItsBoxAndMovesWithIt) {
  PlainFigure figure;
  // The point lies a quarter into the box both ways. After the reference moves to (1.0, 1.2) it
  // reads 1.0 + 0.25 * 0.4 = 1.1 and 1.2 + 0.25 * 0.2 = 1.25.
  figure.SetPosition(0.5f, 0.45f, true, true, true, true);
  ASSERT_EQ(figure.GetComponentReference(), reference_);
  EXPECT_TRUE(reference_->DependentFigures()->Includes(&figure));
  EXPECT_EQ(figure.GetContainingComponent(), reference_);

  reference_->SetPosition(1.0f, 1.2f);
  EXPECT_NEAR(At(figure).x, 1.1f, 1e-6);
  EXPECT_NEAR(At(figure).y, 1.25f, 1e-6);

  // Relative positions are not clamped: a point well outside the area stays bound and exact.
  figure.SetPosition(1.9f, 1.3f, true, false, false, false);
  // The box now ends at 1.4, so the stored fraction across is 0.9 / 0.4 = 2.25. The false flags
  // keep the figure from being bound anew.
  EXPECT_NEAR(At(figure).x, 1.9f, 1e-5);

  // With the flags true the reference is looked up again. None covers this point, so both ends of
  // the binding must go.
  figure.SetPosition(0.1f, 0.1f, true, true, true, true);
  EXPECT_EQ(figure.GetComponentReference(), nullptr);
  EXPECT_FALSE(reference_->DependentFigures()->Includes(&figure));
  EXPECT_EQ(figure.GetContainingComponent(), nullptr);
}

TEST_F(BoundFigureTest, StoredPositionIsTheFractionOfTheBox) {
  PlainFigure figure;
  figure.SetPosition(0.7f, 0.55f, true, true, true, true);
  ASSERT_EQ(figure.GetComponentReference(), reference_);
  // Forgetting the reference (without touching its list) shows the stored values as they are.
  figure.SetComponentReference(nullptr);
  // (0.7 - 0.4) / 0.4 and (0.55 - 0.4) / 0.2 both give 0.75.
  EXPECT_NEAR(At(figure).x, 0.75f, 1e-6);
  EXPECT_NEAR(At(figure).y, 0.75f, 1e-6);
  // The reference still lists the figure, which no longer knows about it, so the entry is removed
  // by hand before the figure goes out of scope.
  reference_->DependentFigures()->Remove(&figure);
}

TEST_F(BoundFigureTest, UnbindingKeepsTheAbsolutePosition) {
  PlainFigure figure;
  figure.SetPosition(0.7f, 0.55f, true, true, true, true);
  reference_->DependentFigures()->Remove(&figure);
  figure.UnbindComponent();
  EXPECT_EQ(figure.GetComponentReference(), nullptr);
  // A figure still bound would follow this move to (1.3, 1.15).
  reference_->SetPosition(1.0f, 1.0f);
  EXPECT_NEAR(At(figure).x, 0.7f, 1e-6);
  EXPECT_NEAR(At(figure).y, 0.55f, 1e-6);
}

TEST_F(BoundFigureTest, FigureOfASelectedReferenceIsLeftToTheReference) {
  PlainFigure figure;
  figure.SetPosition(0.5f, 0.5f, true, true, true, true);
  reference_->MarkSelected();
  // The selected reference carries its figures when it is moved, so a step of their own would move
  // them twice.
  figure.MoveBy(0.1f, 0.1f);
  EXPECT_NEAR(At(figure).x, 0.5f, 1e-6);
  float over_x = -1.0f, over_y = -1.0f;
  // A free figure would report 0.515 each way for this step.
  figure.ComputeOvershoot(-1.0f, -1.0f, &over_x, &over_y);
  EXPECT_EQ(over_x, 0.0f);
  EXPECT_EQ(over_y, 0.0f);
}

TEST_F(BoundFigureTest, DestroyedFigureLeavesTheReferenceDependents) {
  auto* figure = new PlainFigure();
  figure->SetPosition(0.5f, 0.5f, true, true, true, true);
  ASSERT_EQ(reference_->DependentFigures()->Size(), 1);
  // Without this clean-up the reference would keep a pointer to a deleted figure.
  delete figure;
  EXPECT_TRUE(reference_->DependentFigures()->IsEmpty());
}

TEST_F(BoundFigureTest, RepositionBindsAFigureThatAReferenceNowCovers) {
  PlainFigure figure;
  // StorePosition writes the coordinates without looking for a reference, so the figure stays free
  // although the box covers it. Reposition does the lookup and turns the point into fractions of
  // 0.5, which still read as the same place.
  figure.StorePosition(0.6f, 0.5f);
  EXPECT_EQ(figure.GetComponentReference(), nullptr);
  figure.Reposition();
  EXPECT_EQ(figure.GetComponentReference(), reference_);
  EXPECT_NEAR(At(figure).x, 0.6f, 1e-6);
}

}  // namespace
