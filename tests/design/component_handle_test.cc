// The eight resize handles of the active component reference: where they sit for each shape, what
// they hit, and how dragging each one resizes the box and treats its children.
#include <gtest/gtest.h>

#include <string>

#include "component_fixture.h"
#include "design/component.h"
#include "design/component_handle.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "support/recording_presentation.h"

namespace {

constexpr float kTolerance = 1e-4f;
// Both coordinates of a handle that the shape does not have. The table also uses it to recognise
// rows without a hit test.
constexpr float kHidden = 1000.0f;

// Every box: (0.5, 0.5), 0.4 x 0.3.
constexpr float kX = 0.5f;
constexpr float kY = 0.5f;
constexpr float kW = 0.4f;
constexpr float kH = 0.3f;

// Top left corner and size in absolute map coordinates, also for a box inside another one.
struct Geometry {
  float x, y, w, h;
};

void ExpectGeometry(const ComponentReference* reference, Geometry expected) {
  float x, y;
  reference->GetPosition(&x, &y);
  EXPECT_NEAR(x, expected.x, kTolerance);
  EXPECT_NEAR(y, expected.y, kTolerance);
  EXPECT_NEAR(reference->Width(), expected.w, kTolerance);
  EXPECT_NEAR(reference->Height(), expected.h, kTolerance);
}

// Box makes a new component and a new reference at each call, so table rows start from the same
// geometry and earlier drags do not add up.
class ComponentHandleTest : public ComponentFixture {
 protected:
  ComponentReference* Box(int kind) { return Place(kX, kY, kW, kH, nullptr, Define(kind, "C")); }
};

// hx and hy are the top left corner of the handle's square, not its middle.
struct PlaceCase {
  int kind;
  int position;
  float hx, hy;
};

TEST_F(ComponentHandleTest, HandlesSitOnTheOutlineOfEachShape) {
  const PlaceCase cases[] = {
      {kComponentTeam, kHandleTopLeft, 0.495f, 0.495f},
      {kComponentTeam, kHandleTopMiddle, 0.7f, 0.495f},
      {kComponentTeam, kHandleTopRight, 0.895f, 0.495f},
      {kComponentTeam, kHandleMiddleLeft, 0.495f, 0.65f},
      {kComponentTeam, kHandleMiddleRight, 0.895f, 0.65f},
      {kComponentTeam, kHandleBottomLeft, 0.495f, 0.795f},
      {kComponentTeam, kHandleBottomMiddle, 0.7f, 0.795f},
      {kComponentTeam, kHandleBottomRight, 0.895f, 0.795f},
      // A process leans: the lower handles follow its slanted sides.
      {kComponentProcess, kHandleTopLeft, 0.495f, 0.495f},
      {kComponentProcess, kHandleTopRight, 0.895f, 0.495f},
      {kComponentProcess, kHandleMiddleLeft, 0.48f, 0.65f},
      {kComponentProcess, kHandleMiddleRight, 0.88f, 0.65f},
      {kComponentProcess, kHandleBottomLeft, 0.465f, 0.795f},
      {kComponentProcess, kHandleBottomMiddle, 0.67f, 0.795f},
      {kComponentProcess, kHandleBottomRight, 0.865f, 0.795f},
      // A triangle has no top corners and no side middles; a pool no top middle.
      {kComponentIsr, kHandleTopLeft, kHidden, kHidden},
      {kComponentIsr, kHandleTopMiddle, 0.7f, 0.495f},
      {kComponentIsr, kHandleTopRight, kHidden, kHidden},
      {kComponentIsr, kHandleMiddleLeft, kHidden, kHidden},
      {kComponentIsr, kHandleMiddleRight, kHidden, kHidden},
      {kComponentIsr, kHandleBottomLeft, 0.495f, 0.795f},
      {kComponentIsr, kHandleBottomRight, 0.895f, 0.795f},
      {kComponentPool, kHandleTopMiddle, kHidden, kHidden},
      {kComponentPool, kHandleTopLeft, 0.495f, 0.495f},
      {kComponentPool, kHandleMiddleRight, 0.895f, 0.65f},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " position " + std::to_string(c.position));
    ComponentHandle handle(c.position, Box(c.kind));
    // Values that no row expects, so a GetPosition that writes nothing fails the comparison.
    float hx = -1.0f, hy = -1.0f;
    handle.GetPosition(&hx, &hy);
    EXPECT_NEAR(hx, c.hx, kTolerance);
    EXPECT_NEAR(hy, c.hy, kTolerance);
    // The square is hit inside and not beside it; a hidden one lies off the map, out of reach.
    if (c.hx == kHidden) continue;
    // Two points in opposite corners of the square, 0.001 inside its edges so that rounding does
    // not decide the result. The misses below lie 0.002 past the right edge and 0.002 above the
    // top.
    EXPECT_TRUE(handle.Contains(c.hx + 0.001f, c.hy + 0.009f));
    EXPECT_TRUE(handle.Contains(c.hx + 0.009f, c.hy + 0.001f));
    EXPECT_FALSE(handle.Contains(c.hx + 0.012f, c.hy + 0.005f));
    EXPECT_FALSE(handle.Contains(c.hx + 0.005f, c.hy - 0.002f));
  }
}

TEST_F(ComponentHandleTest, HandleIsDrawnAsASmallSquare) {
  ComponentHandle handle(kHandleBottomRight, Box(kComponentTeam));
  RecordingPresentation recorder;
  handle.Draw(&recorder);
  ASSERT_EQ(recorder.Calls().size(), 1u);
  EXPECT_EQ(recorder.Calls()[0], "DrawHandle(0.895,0.795,0.010,0.010)");
}

// With a null reference GetPosition must leave its outputs alone, which is why -1 is still there
// afterwards, and nothing is hit or drawn.
TEST_F(ComponentHandleTest, HandleWithoutReferenceDoesNothing) {
  ComponentHandle handle(kHandleTopLeft, nullptr);
  float hx = -1.0f, hy = -1.0f;
  handle.GetPosition(&hx, &hy);
  EXPECT_EQ(hx, -1.0f);
  EXPECT_FALSE(handle.Contains(0.0f, 0.0f));
  RecordingPresentation recorder;
  handle.Draw(&recorder);
  EXPECT_TRUE(recorder.Calls().empty());
  // There is no state to compare; the call only has to return without touching the missing box.
  handle.Drag(1.0f, 1.0f, false);
}

// x and y are where the pointer ends, and after is the resulting box. They are not distances.
struct DragCase {
  const char* what;
  int kind;
  int position;
  float x, y;
  Geometry after;
};

TEST_F(ComponentHandleTest, EachHandleMovesItsSideOrCorner) {
  // The box spans x 0.5 to 0.9 and y 0.5 to 0.8.
  const DragCase cases[] = {
      {"top-left", kComponentTeam, kHandleTopLeft, 0.4f, 0.45f, {0.4f, 0.45f, 0.5f, 0.35f}},
      {"top-middle", kComponentTeam, kHandleTopMiddle, 0.1f, 0.45f, {0.5f, 0.45f, 0.4f, 0.35f}},
      {"top-right", kComponentTeam, kHandleTopRight, 1.0f, 0.45f, {0.5f, 0.45f, 0.5f, 0.35f}},
      {"middle-left", kComponentTeam, kHandleMiddleLeft, 0.4f, 0.1f, {0.4f, 0.5f, 0.5f, 0.3f}},
      {"middle-right", kComponentTeam, kHandleMiddleRight, 1.0f, 0.1f, {0.5f, 0.5f, 0.5f, 0.3f}},
      {"bottom-left", kComponentTeam, kHandleBottomLeft, 0.4f, 0.9f, {0.4f, 0.5f, 0.5f, 0.4f}},
      {"bottom-middle", kComponentTeam, kHandleBottomMiddle, 0.1f, 0.9f, {0.5f, 0.5f, 0.4f, 0.4f}},
      {"bottom-right", kComponentTeam, kHandleBottomRight, 1.0f, 0.9f, {0.5f, 0.5f, 0.5f, 0.4f}},
      {"shrinking bottom-right",
       kComponentTeam,
       kHandleBottomRight,
       0.7f,
       0.7f,
       {0.5f, 0.5f, 0.2f, 0.2f}},
      // The pointer is on a slanted handle of a process: the top corner lies H/20 or H/10 right.
      {"process middle-left",
       kComponentProcess,
       kHandleMiddleLeft,
       0.4f,
       0.1f,
       {0.415f, 0.5f, 0.485f, 0.3f}},
      {"process middle-right",
       kComponentProcess,
       kHandleMiddleRight,
       1.0f,
       0.1f,
       {0.5f, 0.5f, 0.515f, 0.3f}},
      {"process bottom-left",
       kComponentProcess,
       kHandleBottomLeft,
       0.4f,
       0.9f,
       {0.43f, 0.5f, 0.47f, 0.4f}},
      {"process bottom-right",
       kComponentProcess,
       kHandleBottomRight,
       1.0f,
       0.9f,
       {0.5f, 0.5f, 0.53f, 0.4f}},
      {"process top-right",
       kComponentProcess,
       kHandleTopRight,
       1.0f,
       0.45f,
       {0.5f, 0.45f, 0.5f, 0.35f}},
      // Margins.
      {"top-right above the top",
       kComponentTeam,
       kHandleTopRight,
       0.9f,
       -0.2f,
       {0.5f, 0.015f, 0.4f, 0.785f}},
      {"middle-left past the left",
       kComponentTeam,
       kHandleMiddleLeft,
       -1.0f,
       0.6f,
       {0.015f, 0.5f, 0.885f, 0.3f}},
      {"middle-right past the right",
       kComponentTeam,
       kHandleMiddleRight,
       2.5f,
       0.6f,
       {0.5f, 0.5f, 1.485f, 0.3f}},
      {"bottom-middle past the bottom",
       kComponentTeam,
       kHandleBottomMiddle,
       0.7f,
       2.5f,
       {0.5f, 0.5f, 0.4f, 1.485f}},
      {"process right past the margin",
       kComponentProcess,
       kHandleMiddleRight,
       1.98f,
       0.6f,
       {0.5f, 0.5f, 1.485f, 0.3f}},
      {"process bottom-left past the margin",
       kComponentProcess,
       kHandleBottomLeft,
       0.02f,
       0.8f,
       {0.045f, 0.5f, 0.855f, 0.3f}},
      // Below the minimum size a side stays where it was; the other still follows.
      {"corner too narrow", kComponentTeam, kHandleTopLeft, 0.85f, 0.4f, {0.5f, 0.4f, 0.4f, 0.4f}},
      {"corner too low", kComponentTeam, kHandleBottomRight, 1.0f, 0.55f, {0.5f, 0.5f, 0.5f, 0.3f}},
      {"corner too small both ways",
       kComponentTeam,
       kHandleBottomRight,
       0.55f,
       0.55f,
       {0.5f, 0.5f, 0.4f, 0.3f}},
      {"isr bottom-middle",
       kComponentIsr,
       kHandleBottomMiddle,
       0.6f,
       0.9f,
       {0.5f, 0.5f, 0.4f, 0.4f}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComponentReference* reference = Box(c.kind);
    ComponentHandle handle(c.position, reference);
    // The last argument chooses whether children keep their place. These boxes have none, so it
    // does not affect the result.
    handle.Drag(c.x, c.y, false);
    ExpectGeometry(reference, c.after);
  }
}

// A height of 0.1 is accepted and one of 0.05 is refused. The refused drag leaves the box as the
// last accepted one made it; it neither shrinks it to some limit nor returns it to the original
// 0.3.
TEST_F(ComponentHandleTest, ResizeStopsAtTheLastAcceptedHeight) {
  ComponentReference* reference = Box(kComponentTeam);
  ComponentHandle handle(kHandleBottomMiddle, reference);
  handle.Drag(0.7f, 0.6f, false);
  ExpectGeometry(reference, {0.5f, 0.5f, 0.4f, 0.1f});
  handle.Drag(0.7f, 0.55f, false);
  ExpectGeometry(reference, {0.5f, 0.5f, 0.4f, 0.1f});
}

struct ChildCase {
  int position;
  float x, y;
};

// Children follow their parent in a coupled resize, because they keep their fractions of it. A
// decoupled drag has to work out new fractions so that the same absolute place results, for the
// child and for figures bound to it.
TEST_F(ComponentHandleTest, DecoupledResizeLeavesChildrenWhereTheyAre) {
  // Parent spans 0.2 to 1.2 both ways; each drag moves its side or corner outwards by 0.1.
  const ChildCase cases[] = {
      {kHandleTopLeft, 0.1f, 0.1f},      {kHandleTopMiddle, 0.7f, 0.1f},
      {kHandleTopRight, 1.3f, 0.1f},     {kHandleMiddleLeft, 0.1f, 0.7f},
      {kHandleMiddleRight, 1.3f, 0.7f},  {kHandleBottomLeft, 0.1f, 1.3f},
      {kHandleBottomMiddle, 0.7f, 1.3f}, {kHandleBottomRight, 1.3f, 1.3f},
  };
  for (const ChildCase& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    ComponentReference* parent =
        Place(0.2f, 0.2f, 1.0f, 1.0f, nullptr, Define(kComponentTeam, "P"));
    ComponentReference* child =
        Place(0.4f, 0.5f, 0.2f, 0.3f, parent, Define(kComponentObject, "C"));
    // The point lies inside the child, which spans 0.4 to 0.6 and 0.5 to 0.8, as well as inside
    // the parent. Binding must choose the inner box, and the assertion below makes sure of it
    // before the drag.
    HyperedgeFigure* figure = FigureAt(0.45f, 0.6f);
    parent->BindEnclosedFigures();
    ASSERT_EQ(figure->GetComponentReference(), child);

    ComponentHandle(c.position, parent).Drag(c.x, c.y, true);

    ExpectGeometry(child, {0.4f, 0.5f, 0.2f, 0.3f});
    float fx, fy;
    figure->GetPosition(&fx, &fy);
    EXPECT_NEAR(fx, 0.45f, kTolerance);
    EXPECT_NEAR(fy, 0.6f, kTolerance);
    // Staying in place must not be reached by detaching the child from its parent.
    EXPECT_EQ(child->Parent(), parent);
    // The child goes first, so no child is left attached to a destroyed parent, and the next row
    // starts without this pair.
    Remove(child);
    Remove(parent);
  }
}

TEST_F(ComponentHandleTest, CoupledResizeCarriesChildrenAlong) {
  ComponentReference* parent = Place(0.2f, 0.2f, 1.0f, 1.0f, nullptr, Define(kComponentTeam, "P"));
  ComponentReference* child = Place(0.4f, 0.5f, 0.2f, 0.3f, parent, Define(kComponentObject, "C"));
  // The pointer at x 0.0 lies beyond the margin, so the left side stops at 0.015 and not at 0.
  ComponentHandle(kHandleTopLeft, parent).Drag(0.0f, 0.1f, false);
  // The parent now spans 0.015 to 1.2 and 0.1 to 1.2; the child keeps its fractions of it.
  const float w = 1.2f - 0.015f;
  const float h = 1.1f;
  // The child began at fractions 0.2 and 0.3 with size 0.2 by 0.3 of a unit parent. With w = 1.185
  // its x becomes 0.015 + 0.237 = 0.252, and with h = 1.1 its y becomes 0.1 + 0.33 = 0.43.
  ExpectGeometry(child, {0.015f + 0.2f * w, 0.1f + 0.3f * h, 0.2f * w, 0.3f * h});
}

// Takes the route of the editor: the manager makes handles for the active reference, FindHandleAt
// grabs the one under the pointer, and Drag then resizes instead of moving. The pointer at (1.1,
// 1.0) gives the size 0.6 by 0.5.
TEST_F(ComponentHandleTest, ManagerDragsTheGrabbedHandle) {
  ComponentReference* reference = Box(kComponentTeam);
  gSelectedComponent = reference;
  gDecoupleResizing = 0;
  gComponentManager->CreateHandles();
  ASSERT_EQ(gComponentManager->FindHandleAt(0.9f, 0.8f), 1);  // bottom-right
  gComponentManager->Drag(1.1f, 1.0f);
  ExpectGeometry(reference, {0.5f, 0.5f, 0.6f, 0.5f});
  // The manager is a global and its handles point to this test's box, so they are dropped before
  // the box goes.
  gComponentManager->ClearHandles();
}

}  // namespace
