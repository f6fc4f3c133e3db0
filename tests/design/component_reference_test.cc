// Component references: geometry, nesting, containment rules, bound figures and the texts they
// write (design file, report, DXL).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "component_fixture.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "display/figure_grid.h"
#include "display/path.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "support/captured_file.h"
#include "support/figure_grid_check.h"

namespace {

// Positions pass through conversions between map coordinates and parent-relative fractions in
// float, so they are compared within this tolerance rather than for equality.
constexpr float kTolerance = 1e-4f;

// Checks the place in map coordinates, also for a nested box, whose stored geometry is relative to
// its parent. A mismatch is reported at these lines, not at the caller, which is why the table
// loops set a trace first.
void ExpectAt(const ComponentReference* reference, float x, float y) {
  float rx, ry;
  reference->GetPosition(&rx, &ry);
  EXPECT_NEAR(rx, x, kTolerance);
  EXPECT_NEAR(ry, y, kTolerance);
}

// The same check for a figure. A figure bound to a box must still report map coordinates, so tests
// call this before and after binding.
void ExpectAt(const HyperedgeFigure* figure, float x, float y) {
  float fx, fy;
  figure->GetPosition(&fx, &fy);
  EXPECT_NEAR(fx, x, kTolerance);
  EXPECT_NEAR(fy, y, kTolerance);
}

using ComponentReferenceTest = ComponentFixture;

// The minimum is applied to each side by itself: the width of 0.05 is raised to 0.08, while the
// height of 0.3 stays as given.
TEST_F(ComponentReferenceTest, NewBoxIsAtLeastTheMinimumSize) {
  ComponentReference* reference = Place(0.5f, 0.5f, 0.05f, 0.3f);
  EXPECT_FLOAT_EQ(reference->Width(), 0.08f);
  EXPECT_FLOAT_EQ(reference->Height(), 0.3f);
  ExpectAt(reference, 0.5f, 0.5f);
}

// One move of a top-level box: its kind and size, the place asked for in to_x and to_y, and the
// place in x and y where it must end.
struct MarginCase {
  const char* what;
  int kind;
  float width, height;
  float to_x, to_y;
  float x, y;
};

TEST_F(ComponentReferenceTest, TopLevelBoxesStayInsideTheMargins) {
  const MarginCase cases[] = {
      {"object past the right margin", kComponentObject, 0.2f, 0.2f, 1.95f, 0.5f, 1.785f, 0.5f},
      {"process slanting past the left margin", kComponentProcess, 0.2f, 0.5f, 0.02f, 0.5f, 0.065f,
       0.5f},
      {"team above the top margin", kComponentTeam, 0.2f, 0.2f, 0.5f, 0.0f, 0.5f, 0.015f},
      {"team below the bottom margin", kComponentTeam, 0.2f, 0.3f, 0.5f, 1.9f, 0.5f, 1.685f},
      {"team left of the left margin", kComponentTeam, 0.2f, 0.2f, -0.3f, 0.5f, 0.015f, 0.5f},
      // No place keeps a box larger than the map inside both margins: it stays at the left or
      // top one, wherever it is put.
      {"team wider than the map", kComponentTeam, 2.5f, 0.2f, 0.3f, 0.5f, 0.015f, 0.5f},
      {"team taller than the map", kComponentTeam, 0.2f, 2.5f, 0.5f, -0.4f, 0.5f, 0.015f},
      {"process too wide with its slant", kComponentProcess, 1.9f, 0.8f, 0.5f, 0.5f, 0.095f, 0.5f},
  };
  for (const MarginCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComponentReference* reference =
        Place(0.5f, 0.5f, c.width, c.height, nullptr, Define(c.kind, c.what));
    // The box starts at (0.5, 0.5) and is then moved, so the limits are tested in SetPosition and
    // not just at creation.
    reference->SetPosition(c.to_x, c.to_y);
    ExpectAt(reference, c.x, c.y);
  }
}

// A box larger than the map cannot move along that axis: the whole move is overshoot, so that a
// selection holding it moves with it.
TEST_F(ComponentReferenceTest, ABoxLargerThanTheMapOvershootsByTheWholeMove) {
  ComponentReference* wide = Place(0.3f, 0.5f, 2.5f, 0.2f, nullptr, Define(kComponentTeam, "w"));
  for (const float dx : {0.2f, -0.2f}) {
    // Starting at -1 shows that both values are really written: an untouched output would fail the
    // checks below.
    float over_x = -1.0f, over_y = -1.0f;
    wide->ComputeOvershoot(dx, 0.1f, &over_x, &over_y);
    // The overshoot is a magnitude: a move of -0.2 gives 0.2 just as a move of +0.2 does. The
    // vertical part still fits on the map, so it gives exactly 0.
    EXPECT_NEAR(over_x, 0.2f, kTolerance);
    EXPECT_EQ(over_y, 0.0f);
  }
}

// The child is held as fractions of its parent: x is (0.4 - 0.2) / 1.0 = 0.2 and the width is 0.2.
// Moving the parent changes neither fraction, so the child follows without being touched itself.
TEST_F(ComponentReferenceTest, NestedBoxFollowsItsParent) {
  ComponentReference* parent = Place(0.2f, 0.2f, 1.0f, 0.8f);
  ComponentReference* child = Place(0.4f, 0.6f, 0.2f, 0.16f, parent);
  EXPECT_EQ(child->Parent(), parent);
  EXPECT_EQ(parent->ChildCount(), 1);
  ExpectAt(child, 0.4f, 0.6f);

  parent->MoveBy(0.1f, 0.05f);
  ExpectAt(child, 0.5f, 0.65f);

  // The parent now starts at 0.3, so the child lands at 0.3 + 0.2 * 0.5 = 0.4 and its width
  // becomes 0.2 * 0.5 = 0.1.
  parent->SetWidth(0.5f, false);  // the child scales with its parent
  EXPECT_NEAR(child->Width(), 0.1f, kTolerance);
  ExpectAt(child, 0.4f, 0.65f);

  // With true the child's fractions must be recomputed against the new width. If they were left
  // alone, the child would be 0.2 wide again and sit at x 0.5.
  parent->SetWidth(1.0f, true);  // the child keeps its place and size
  EXPECT_NEAR(child->Width(), 0.1f, kTolerance);
  ExpectAt(child, 0.4f, 0.65f);
}

// When a whole selection is dragged, the parent already carries its children. A child that also
// moved itself would travel twice the distance, so MoveBy does nothing on it while its parent is
// selected.
TEST_F(ComponentReferenceTest, ChildOfASelectedBoxDoesNotMoveOnItsOwn) {
  ComponentReference* parent = Place(0.2f, 0.2f, 1.0f, 0.8f);
  ComponentReference* child = Place(0.4f, 0.6f, 0.2f, 0.16f, parent);
  parent->MarkSelected();
  child->MoveBy(0.3f, 0.3f);
  ExpectAt(child, 0.4f, 0.6f);
  float over_x = -1.0f, over_y = -1.0f;
  child->ComputeOvershoot(5.0f, 5.0f, &over_x, &over_y);
  EXPECT_EQ(over_x, -1.0f);  // not written at all
  // The right edge would reach 0.2 + 1.0 + 0.9 = 2.1, which is 0.115 past 1.985. The top would
  // reach 0.2 - 0.3 = -0.1, which is 0.115 above 0.015. Both come back positive although the moves
  // have opposite signs.
  parent->ComputeOvershoot(0.9f, -0.3f, &over_x, &over_y);
  EXPECT_NEAR(over_x, 0.115f, kTolerance);
  EXPECT_NEAR(over_y, 0.115f, kTolerance);
}

TEST_F(ComponentReferenceTest, LoadedNegativeSizeIsNormalized) {
  auto* reference =
      new ComponentReference(4, 0.8f, 0.9f, -0.3f, -0.4f, nullptr, false, -1, nullptr, nullptr);
  map_->AddComponentReference(reference);
  ExpectAt(reference, 0.5f, 0.5f);
  EXPECT_NEAR(reference->Width(), 0.3f, kTolerance);
  EXPECT_NEAR(reference->Height(), 0.4f, kTolerance);
  // The id passed to the constructor is kept as the load id.
  EXPECT_EQ(reference->LoadId(), 4);

  ComponentReference* parent = Place(0.2f, 0.2f, 1.0f, 1.0f);
  ComponentReference* child = Place(0.3f, 0.4f, 0.2f, 0.1f, parent);
  // Mirroring keeps the size and swaps the distances to the two edges. In x the fraction 0.1 with
  // width 0.2 becomes 1 - 0.1 - 0.2 = 0.7, which is 0.2 + 0.7 = 0.9 on the map. In y, 1 - 0.2 -
  // 0.1 gives the same.
  child->NormalizeRelative(true, true);  // mirrored inside the parent
  ExpectAt(child, 0.9f, 0.9f);
}

// One point tested against a box of the given kind, with the answer Contains must give.
struct HitCase {
  const char* what;
  int kind;  // -1: no component
  float x, y;
  bool inside;
};

// The process leans by a tenth of its height, so near the bottom its sides run from about 0.461 to
// 0.861: 0.47 is inside and 0.89 is not. The ISR is a triangle with its apex at (0.7, 0.5). At y
// 0.52 it reaches only 0.01 to each side of the middle, which leaves 0.52 outside.
TEST_F(ComponentReferenceTest, HitTestFollowsTheShape) {
  // Every box: (0.5, 0.5), 0.4 x 0.4.
  const HitCase cases[] = {
      {"team inside", kComponentTeam, 0.7f, 0.7f, true},
      {"team within the tolerance", kComponentTeam, 0.9015f, 0.7f, true},
      {"team past the tolerance", kComponentTeam, 0.903f, 0.7f, false},
      {"team above", kComponentTeam, 0.7f, 0.49f, false},
      {"no component like a team", -1, 0.499f, 0.6f, true},
      {"process bottom-left slanted in", kComponentProcess, 0.47f, 0.89f, true},
      {"process bottom-right slanted away", kComponentProcess, 0.89f, 0.89f, false},
      {"isr apex", kComponentIsr, 0.7f, 0.51f, true},
      {"isr top corner is outside", kComponentIsr, 0.52f, 0.52f, false},
      {"isr base corner", kComponentIsr, 0.51f, 0.89f, true},
      {"agent wide tolerance", kComponentAgent, 0.904f, 0.7f, true},
      {"agent past it", kComponentAgent, 0.906f, 0.7f, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A negative kind places the box without a component; such a box is tested as a plain
    // rectangle, like a team.
    ComponentReference* reference =
        Place(0.5f, 0.5f, 0.4f, 0.4f, nullptr, c.kind < 0 ? nullptr : Define(c.kind, c.what));
    EXPECT_EQ(reference->Contains(c.x, c.y), c.inside);
  }
}

// The colon appears only when there is a role to show: a role of blanks alone counts as none.
// Without a component or role the name is empty, not a null or a placeholder.
TEST_F(ComponentReferenceTest, DisplayNameJoinsNameAndRole) {
  ComponentReference* reference = Place(0.5f, 0.5f, 0.4f, 0.4f);
  EXPECT_EQ(reference->DisplayName(), "");
  reference->SetComponent(Define(kComponentTeam, "Server"));
  reference->SetRole("  ");
  EXPECT_EQ(reference->DisplayName(), "Server");
  reference->SetRole("backup");
  EXPECT_EQ(reference->DisplayName(), "Server:backup");
  // Roles are cut to 40 characters, so text longer than that is shortened without an error.
  reference->SetRole(std::string(60, 'r').c_str());
  EXPECT_EQ(std::string(reference->Role()), std::string(40, 'r'));
}

// IsValidContainment asks whether this box could take the given kind where it now stands, looking
// both at the boxes around it and at those inside it. The nesting here is process, team, object.
TEST_F(ComponentReferenceTest, ContainmentRulesWarnAboutImpossibleNesting) {
  Component* process = Define(kComponentProcess, "P");
  Component* team = Define(kComponentTeam, "T");
  ComponentReference* outer = Place(0.1f, 0.1f, 1.5f, 1.5f, nullptr, process);
  ComponentReference* middle = Place(0.2f, 0.2f, 1.0f, 1.0f, outer, team);
  ComponentReference* inner = Place(0.3f, 0.3f, 0.3f, 0.3f, middle, Define(kComponentObject, "O"));
  // A process holding a team of objects is fine; an ISR inside it is not.
  EXPECT_TRUE(outer->IsValidContainment(kComponentProcess));
  EXPECT_TRUE(inner->IsValidContainment(kComponentObject));
  // The question is answered by trying the kind on the box itself. The old kind has to be restored
  // even when the answer is no, or a mere query would change the design.
  EXPECT_FALSE(inner->IsValidContainment(kComponentIsr));
  EXPECT_EQ(inner->ComponentKind(), kComponentObject);  // the trial kind is given back
  // An object may not hold anything.
  EXPECT_FALSE(middle->IsValidContainment(kComponentObject));
  // A tree is passive only if no active box is in it. The process makes the outer tree active,
  // while the team and object below it form a passive one.
  EXPECT_TRUE(outer->IsPassiveTree() == false);
  EXPECT_TRUE(middle->IsPassiveTree());

  // A box of kind other may take any kind its own children fit, whatever lies around it.
  Component* other = Define(kComponentOther, "X");
  middle->SetComponent(other);
  EXPECT_TRUE(middle->IsValidContainment(kComponentProcess));
  // The children still count for a box of kind other: a pool is refused because of the object
  // inside it.
  EXPECT_FALSE(middle->IsValidContainment(kComponentPool));

  // Without a component anything goes.
  ComponentReference* bare = Place(0.4f, 0.4f, 0.1f, 0.1f, inner);
  EXPECT_TRUE(bare->IsValidContainment(kComponentIsr));
}

// Parent links must never form a loop, since walks such as TopLevel and CollectTree follow them.
TEST_F(ComponentReferenceTest, NestingKeepsTheTreeSound) {
  ComponentReference* outer = Place(0.1f, 0.1f, 1.5f, 1.5f);
  ComponentReference* middle = Place(0.2f, 0.2f, 1.0f, 1.0f, outer);
  ComponentReference* inner = Place(0.3f, 0.3f, 0.3f, 0.3f, middle);
  EXPECT_TRUE(outer->HasDescendant(inner));
  EXPECT_FALSE(inner->HasDescendant(outer));
  EXPECT_EQ(inner->TopLevel(), outer);

  // A box cannot go inside its own descendant.
  EXPECT_EQ(outer->SetParent(inner), 0);
  EXPECT_EQ(outer->Parent(), nullptr);

  Cltn<ComponentReference*> tree;
  // The box itself is not part of the result. Each parent comes before its children, an order that
  // callers can rely on.
  outer->CollectTree(&tree);
  ASSERT_EQ(tree.Size(), 2);
  EXPECT_EQ(tree.GetAt(0), middle);
  EXPECT_EQ(tree.GetAt(1), inner);

  // Detached children become top-level boxes; they do not move up to the grandparent. Their
  // fractions are turned back into map coordinates, so place and size on the map stay the same.
  middle->DetachChildren();
  EXPECT_EQ(middle->ChildCount(), 0);
  EXPECT_EQ(inner->Parent(), nullptr);
  ExpectAt(inner, 0.3f, 0.3f);
  EXPECT_NEAR(inner->Width(), 0.3f, kTolerance);
}

// Removing a box must undo every link to it: its component's reference count, its children's
// parent, its figures' box and the global selection. Whatever link remained would point to freed
// memory.
TEST_F(ComponentReferenceTest, DestroyingABoxFreesWhatHungOnIt) {
  Component* component = Define(kComponentTeam, "T");
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f, nullptr, component);
  ComponentReference* inner = Place(0.3f, 0.3f, 0.3f, 0.3f, outer);
  HyperedgeFigure* figure = FigureAt(0.9f, 0.9f);
  outer->BindEnclosedFigures();
  ASSERT_EQ(figure->GetComponentReference(), outer);
  gSelectedComponent = outer;
  // Without this extra reference, the box's own would be the last one, and the count could not be
  // read after the removal. The 1 expected below is this reference alone.
  component->AddRef();  // keeps the definition alive to look at

  Remove(outer);

  EXPECT_EQ(component->ReferenceCount(), 1);
  component->Release();
  EXPECT_EQ(inner->Parent(), nullptr);
  // The child and the figure were stored relative to the removed box, so their map positions must
  // be worked out before it goes.
  ExpectAt(inner, 0.3f, 0.3f);
  EXPECT_EQ(figure->GetComponentReference(), nullptr);
  ExpectAt(figure, 0.9f, 0.9f);
  EXPECT_EQ(gSelectedComponent, nullptr);
}

// The copies share the components of the originals, so each component's count rises from 1 to 2.
// Role, anchored, fixed and bound figures belong to the one box and start empty on the copy.
TEST_F(ComponentReferenceTest, DuplicateCopiesTheTreeButNotTheFlags) {
  Component* team = Define(kComponentTeam, "T");
  Component* object = Define(kComponentObject, "O");
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f, nullptr, team);
  ComponentReference* inner = Place(0.3f, 0.4f, 0.3f, 0.2f, outer, object);
  outer->SetRole("main");
  outer->SetAnchored(true);
  outer->SetFixed(true);
  // Lies in the outer box but not in the inner one, which ends at x 0.6, so the original has a
  // bound figure that the copy must not take over.
  FigureAt(0.9f, 0.9f);
  outer->BindEnclosedFigures();
  (void)inner;

  ComponentReference* copy = outer->Duplicate(nullptr);
  Cltn<ComponentReference*> copies;
  // CollectTree leaves out the box it is called on, so the top copy is added by hand. Duplicate
  // does not enter the copies in the map; the caller does that for each box of the tree.
  copies.Add(copy);
  copy->CollectTree(&copies);
  for (int i = 0; i < copies.Size(); ++i) map_->AddComponentReference(copies.GetAt(i));

  ExpectAt(copy, 0.2f, 0.2f);
  EXPECT_EQ(copy->ReferencedComponent(), team);
  EXPECT_EQ(team->ReferenceCount(), 2);
  EXPECT_EQ(object->ReferenceCount(), 2);
  EXPECT_STREQ(copy->Role(), "");
  EXPECT_FALSE(copy->IsAnchored());
  EXPECT_FALSE(copy->IsFixed());
  EXPECT_TRUE(copy->DependentFigures()->IsEmpty());
  EXPECT_NE(copy->Id(), outer->Id());
  ASSERT_EQ(copy->ChildCount(), 1);
  ComponentReference* inner_copy = copy->Children()->GetAt(0);
  ExpectAt(inner_copy, 0.3f, 0.4f);
  EXPECT_NEAR(inner_copy->Height(), 0.2f, kTolerance);
  EXPECT_EQ(inner_copy->ReferencedComponent(), object);
}

// A double entry would make the list disagree with the figure's single link to its box, so the
// second call only prints a message. Removing a figure that is not in the list is handled the same
// way.
TEST_F(ComponentReferenceTest, RegisteringAFigureTwiceIsReportedAndIgnored) {
  ComponentReference* reference = Place(0.2f, 0.2f, 1.0f, 1.0f);
  HyperedgeFigure* figure = FigureAt(2.0f, 2.0f);  // outside, stays free
  reference->AddDependent(figure);
  testing::internal::CaptureStderr();
  reference->AddDependent(figure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Figure already registered as component dependent.\n");
  EXPECT_EQ(reference->DependentFigures()->Size(), 1);
  reference->RemoveDependent(figure);
  testing::internal::CaptureStderr();
  reference->RemoveDependent(figure);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Figure already removed as component dependent.\n");
  EXPECT_TRUE(reference->DependentFigures()->IsEmpty());
}

// Binding starts at the outer box and goes down through its children. A figure inside both boxes
// belongs to the inner one only, so each list holds one figure, and no figure is moved by being
// bound.
TEST_F(ComponentReferenceTest, BindingPutsEachFigureInTheInnermostBox) {
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f);
  ComponentReference* inner = Place(0.6f, 0.6f, 0.4f, 0.4f, outer);
  HyperedgeFigure* in_outer = FigureAt(0.3f, 0.3f);
  HyperedgeFigure* in_inner = FigureAt(0.7f, 0.8f);
  HyperedgeFigure* outside = FigureAt(1.5f, 1.5f);

  outer->BindEnclosedFigures();

  EXPECT_EQ(in_outer->GetComponentReference(), outer);
  EXPECT_EQ(in_inner->GetComponentReference(), inner);
  EXPECT_EQ(outside->GetComponentReference(), nullptr);
  EXPECT_EQ(outer->DependentFigures()->Size(), 1);
  EXPECT_EQ(inner->DependentFigures()->Size(), 1);
  ExpectAt(in_outer, 0.3f, 0.3f);
  ExpectAt(in_inner, 0.7f, 0.8f);

  // Dragging the outer box carries both figures along.
  outer->MoveBy(0.1f, 0.2f);
  ExpectAt(in_outer, 0.4f, 0.5f);
  ExpectAt(in_inner, 0.8f, 1.0f);
  ExpectAt(outside, 1.5f, 1.5f);
  // Resizing it scales them.
  outer->SetWidth(1.5f, false);
  // The box starts at x 0.3 after the drag, and the figure sits at a tenth of its width: 0.3 + 0.1
  // * 1.5 = 0.45. The height did not change, so y stays at 0.5.
  ExpectAt(in_outer, 0.3f + 0.1f * 1.5f, 0.5f);
}

// The map's spatial index files each figure under where it lies; a figure bound to a box moves
// with the box (and with the boxes around it), so every change of a box must file it again.
TEST_F(ComponentReferenceTest, TheFigureIndexFollowsFiguresCarriedByTheirBoxes) {
  // Asks for the grid before any box or figure exists, so that the steps below act on an index
  // already in use.
  map_->Grid();
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f);
  ComponentReference* inner = Place(0.6f, 0.6f, 0.4f, 0.4f, outer);
  HyperedgeFigure* in_outer = FigureAt(0.3f, 0.3f);
  HyperedgeFigure* in_inner = FigureAt(0.7f, 0.8f);
  outer->BindEnclosedFigures();
  ASSERT_EQ(in_inner->GetComponentReference(), inner);

  // A named change to the two boxes. The lambdas capture nothing, so they convert to plain
  // function pointers.
  struct Step {
    const char* what;
    void (*change)(ComponentReference* outer, ComponentReference* inner);
  };
  // The steps build on each other and their order matters: the last one puts back the inner box
  // that the step before it made top-level.
  const Step steps[] = {
      {"outer box dragged",
       [](ComponentReference* o, ComponentReference*) { o->MoveBy(0.5f, 0.4f); }},
      {"inner box dragged",
       [](ComponentReference*, ComponentReference* i) { i->MoveBy(-0.2f, 0.1f); }},
      {"outer box widened",
       [](ComponentReference* o, ComponentReference*) { o->SetWidth(0.6f, false); }},
      {"outer box heightened, children kept",
       [](ComponentReference* o, ComponentReference*) { o->SetHeight(1.3f, true); }},
      {"outer box placed",
       [](ComponentReference* o, ComponentReference*) { o->SetPosition(0.1f, 0.05f); }},
      {"inner box made top-level",
       [](ComponentReference*, ComponentReference* i) { i->SetParent(nullptr); }},
      {"inner box put back and dragged",
       [](ComponentReference* o, ComponentReference* i) {
         i->SetParent(o);
         o->MoveBy(0.3f, 0.3f);
       }},
  };
  for (const Step& step : steps) {
    step.change(outer, inner);
    // An empty list means that the checker found nothing wrong. The nearest-figure lookup then
    // shows that each figure is also found at the place it reports itself.
    EXPECT_EQ(CheckFigureGrid(map_), std::vector<std::string>()) << step.what;
    for (HyperedgeFigure* figure : {in_outer, in_inner}) {
      float x, y;
      figure->GetPosition(&x, &y);
      EXPECT_EQ(map_->Grid()->Nearest(x, y, kSelectionRadiusSmall), figure) << step.what;
    }
  }
  // Deleting a box leaves its figures where they are, free.
  Remove(inner);
  EXPECT_EQ(CheckFigureGrid(map_), std::vector<std::string>());
}

// A path depends on where its figures lie, so moving a box must reach the figures bound at any
// depth below it. The second path, whose figure is free, shows that unrelated paths are left
// alone.
TEST_F(ComponentReferenceTest, MovingABoxMarksThePathsOfItsFiguresChanged) {
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f);
  ComponentReference* inner = Place(0.6f, 0.6f, 0.4f, 0.4f, outer);
  HyperedgeFigure* deep = FigureAt(0.7f, 0.8f);
  HyperedgeFigure* away = FigureAt(1.5f, 1.5f);
  auto* through_box = new Path(editor_, true);
  through_box->AddFigure(deep);
  // The link goes both ways: the path lists the figure, and the figure knows its path, which is
  // how a moved figure finds what to mark.
  deep->SetPath(through_box, true);
  auto* elsewhere = new Path(editor_, true);
  elsewhere->AddFigure(away);
  away->SetPath(elsewhere, true);
  outer->BindEnclosedFigures();
  ASSERT_EQ(deep->GetComponentReference(), inner);
  // Recalculating comes after the figures are added and bound, so both paths start the move with a
  // clear flag.
  through_box->Recalculate();
  elsewhere->Recalculate();
  ASSERT_FALSE(through_box->IsChanged());

  outer->MoveBy(0.1f, 0.1f);

  EXPECT_TRUE(through_box->IsChanged());  // bound to a child of the moved box
  EXPECT_FALSE(elsewhere->IsChanged());
  // The map deletes its elements before its paths: the paths must not hold the figures then.
  through_box->RemoveFigure(deep);
  elsewhere->RemoveFigure(away);
}

// Binding for the inner box also takes figures already bound to its parent. The figure must leave
// the outer list as it enters the inner one, or both boxes would carry it.
TEST_F(ComponentReferenceTest, ANewInnerBoxTakesOverItsParentsFigures) {
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f);
  HyperedgeFigure* figure = FigureAt(0.7f, 0.8f);
  outer->BindEnclosedFigures();
  ASSERT_EQ(figure->GetComponentReference(), outer);

  ComponentReference* inner = Place(0.6f, 0.6f, 0.4f, 0.4f, outer);
  inner->BindEnclosedFigures();
  EXPECT_EQ(figure->GetComponentReference(), inner);
  EXPECT_TRUE(outer->DependentFigures()->IsEmpty());
  EXPECT_EQ(inner->DependentFigures()->Size(), 1);
  ExpectAt(figure, 0.7f, 0.8f);
}

TEST_F(ComponentReferenceTest, UnbindingLeavesFiguresWhereTheyAre) {
  ComponentReference* box = Place(0.2f, 0.2f, 1.0f, 1.0f);
  HyperedgeFigure* first = FigureAt(0.3f, 0.3f);
  HyperedgeFigure* second = FigureAt(0.9f, 1.1f);
  box->BindEnclosedFigures();
  box->UnbindAllFigures();
  EXPECT_TRUE(box->DependentFigures()->IsEmpty());
  EXPECT_EQ(first->GetComponentReference(), nullptr);
  EXPECT_EQ(second->GetComponentReference(), nullptr);
  // The move proves that the link is really gone: a figure still tied to the box would shift by
  // 0.3 with it.
  box->MoveBy(0.3f, 0.3f);
  ExpectAt(first, 0.3f, 0.3f);
  ExpectAt(second, 0.9f, 1.1f);
}

// AddDependentAtPosition is called on the outer box, yet hands the figure down to the child that
// encloses it. Only a figure that no child encloses stays with the box itself.
TEST_F(ComponentReferenceTest, LoadedFigureEndsInTheBoxThatEnclosesIt) {
  ComponentReference* outer = Place(0.2f, 0.2f, 1.0f, 1.0f);
  ComponentReference* inner = Place(0.6f, 0.6f, 0.4f, 0.4f, outer);
  HyperedgeFigure* figure = FigureAt(0.7f, 0.8f);
  HyperedgeFigure* plain = FigureAt(0.3f, 0.4f);

  outer->AddDependentAtPosition(figure);
  outer->AddDependentAtPosition(plain);

  EXPECT_EQ(figure->GetComponentReference(), inner);
  EXPECT_EQ(plain->GetComponentReference(), outer);
  EXPECT_EQ(outer->DependentFigures()->Size(), 1);
  EXPECT_TRUE(inner->DependentFigures()->Includes(figure));
  ExpectAt(figure, 0.7f, 0.8f);
  ExpectAt(plain, 0.3f, 0.4f);
}

// Saved numbers are half the internal ones: the outer x of 0.2 is written as 0.1. For a nested box
// it is the fraction of the parent that is halved: (0.45 - 0.2) / 1.0 = 0.25 becomes 0.125, and
// the height 0.2 / 0.8 = 0.25 does too.
TEST_F(ComponentReferenceTest, DesignFileElementIsWrittenExactly) {
  Component* team = Define(kComponentTeam, "T");
  ComponentReference* outer = Place(0.2f, 0.3f, 1.0f, 0.8f, nullptr, team);
  ComponentReference* inner = Place(0.45f, 0.5f, 0.25f, 0.2f, outer);
  outer->SetAnchored(true);
  outer->SetFixed(true);
  inner->SetRole("a<b");
  HyperedgeFigure* other = FigureAt(0.3f, 0.4f, kEdgeEmpty);
  HyperedgeFigure* task = FigureAt(0.3f, 0.9f, kEdgeResponsibility);
  outer->BindEnclosedFigures();

  const std::string h_other = std::to_string(other->GetHyperedge()->Number());
  const std::string h_task = std::to_string(task->GetHyperedge()->Number());
  const std::string c = std::to_string(team->Id());
  const std::string cr_outer = std::to_string(outer->Id());
  const std::string cr_inner = std::to_string(inner->Id());
  // Responsibility figures come first, although the other figure was created earlier. The
  // attributes for component, fixed, parent and role appear only when they apply, while anchored
  // is written both ways. The role must be escaped to keep the XML well formed.
  const std::string expected =
      "   <component-ref component-ref-id=\"cr" + cr_outer +
      "\" fx=\"0.100000\" fy=\"0.150000\" width=\"0.500000\" height=\"0.400000\" anchored=\"yes\" "
      "referenced-component=\"c" +
      c +
      "\" fixed=\"yes\">\n"
      "      <responsibility-list>\n"
      "         <hyperedge-ref hyperedge-id=\"h" +
      h_task +
      "\" />\n"
      "      </responsibility-list>\n"
      "      <other-hyperedge-list>\n"
      "         <hyperedge-ref hyperedge-id=\"h" +
      h_other +
      "\" />\n"
      "      </other-hyperedge-list>\n"
      "   </component-ref>\n"
      "\n"
      "   <component-ref component-ref-id=\"cr" +
      cr_inner +
      "\" fx=\"0.125000\" fy=\"0.125000\" width=\"0.125000\" height=\"0.125000\" anchored=\"no\" "
      "component-parent=\"cr" +
      cr_outer +
      "\" role=\"a&lt;b\">\n"
      "   </component-ref>\n"
      "\n";

  ResetXMLIndentation();
  IndentXML();
  CapturedFile file;
  inner->SaveXML(file.get(), true);  // a nested box is written by its parent
  outer->SaveXML(file.get(), true);
  EXPECT_EQ(file.Text(), expected);
  // Writing has to leave the indentation as it found it, or each later element would drift to the
  // right.
  EXPECT_EQ(XMLIndentation(), 3);
}

TEST_F(ComponentReferenceTest, DesignFileElementKeepsEveryAttributeOfHugeNumbers) {
  ComponentReference* parent = Place(0.2f, 0.2f, 1.0f, 1.0f);
  // Absurd relative geometry, as a damaged file could give: nothing of the line may be cut off.
  auto* child =
      new ComponentReference(7, 1e38f, 1e38f, 1e38f, 1e38f, parent, true, -1, nullptr, "role");
  map_->AddComponentReference(child);
  ResetXMLIndentation();
  CapturedFile file;
  // With false the nested box is written although its parent is not being saved.
  child->SaveXML(file.get(), false);
  const std::string text = file.Text();
  const std::string tail = "\" anchored=\"yes\" component-parent=\"cr" +
                           std::to_string(parent->Id()) + "\" role=\"role\">\n";
  // This check has to come with the next one: a missing tail gives npos, which is larger than any
  // length and would pass there.
  EXPECT_NE(text.find(tail), std::string::npos) << text;
  EXPECT_GT(text.find(tail), 4u * 38u);  // four numbers of 38 digits and more before it
}

// Only "yes" means fixed. A missing attribute, passed as null, reads as not fixed.
TEST_F(ComponentReferenceTest, FixedAttributeIsReadBack) {
  EXPECT_TRUE(ComponentReference::ParseFixedAttribute("yes"));
  EXPECT_FALSE(ComponentReference::ParseFixedAttribute("no"));
  EXPECT_FALSE(ComponentReference::ParseFixedAttribute(""));
  EXPECT_FALSE(ComponentReference::ParseFixedAttribute(nullptr));
}

// FindHandleAt gives 1 for the handle on the top left corner and 0 where there is none. A fixed
// box offers no handles, and clearing the flag brings them back at once.
TEST_F(ComponentReferenceTest, FixingTheActiveBoxRemovesItsHandles) {
  ComponentReference* box = Place(0.2f, 0.2f, 1.0f, 1.0f);
  gSelectedComponent = box;
  gComponentManager->CreateHandles();
  ASSERT_EQ(gComponentManager->FindHandleAt(0.2f, 0.2f), 1);
  box->SetFixed(true);
  EXPECT_EQ(gComponentManager->FindHandleAt(0.2f, 0.2f), 0);
  box->SetFixed(false);
  EXPECT_EQ(gComponentManager->FindHandleAt(0.2f, 0.2f), 1);

  // Only the active box's flag touches the handles.
  ComponentReference* other = Place(1.5f, 1.5f, 0.2f, 0.2f);
  other->SetFixed(true);
  EXPECT_EQ(gComponentManager->FindHandleAt(0.2f, 0.2f), 1);
  // The manager is global, so handles left here would still be there for the next test.
  gComponentManager->ClearHandles();
}

// A box without a component adds nothing to the report. In the name, parentheses are escaped
// because they delimit PostScript strings; in the description, a line break becomes a space.
TEST_F(ComponentReferenceTest, ReportEntryNamesAndDescribesTheComponent) {
  ComponentReference* bare = Place(0.2f, 0.2f, 0.5f, 0.5f);
  Component* component = Define(kComponentTeam, "Srv(1)");
  ComponentReference* box = Place(1.0f, 1.0f, 0.5f, 0.5f, nullptr, component);
  const std::string size = std::to_string(gReportTextSize);

  CapturedFile plain;
  bare->GeneratePostScript(plain.get());
  box->GeneratePostScript(plain.get());
  EXPECT_EQ(plain.Text(), size + " bol (Srv\\(1\\) ) P\nL\n");

  component->SetDescription("Line one\nline two");
  CapturedFile described;
  box->GeneratePostScript(described.get());
  EXPECT_EQ(described.Text(), size + " bol (Srv\\(1\\) ) P\n" + size +
                                  " rom 1 IN ID\n(Line one line two ) P\nOD\nL\n");
}

// The first field is the component's id, or the box's own id when it has no component. The
// processor field is "d" and the processor id, and stays empty when none is set.
TEST_F(ComponentReferenceTest, DxlLineNamesComponentKindAndProcessor) {
  ComponentReference* bare = Place(0.2f, 0.2f, 0.5f, 0.5f);
  Component* server = Define(kComponentProcess, "Server");
  server->SetProcessorId(3);
  ComponentReference* box = Place(1.0f, 1.0f, 0.5f, 0.5f, nullptr, server);
  ComponentReference* free_box =
      Place(1.0f, 0.2f, 0.5f, 0.5f, nullptr, Define(kComponentIsr, "Irq"));

  CapturedFile file;
  bare->SaveDXL(file.get());
  box->SaveDXL(file.get());
  free_box->SaveDXL(file.get());
  const std::string s = std::to_string(server->Id());
  const std::string i = std::to_string(free_box->ReferencedComponent()->Id());
  EXPECT_EQ(file.Text(), "\tcomponent( \"c" + std::to_string(bare->Id()) +
                             "\", \"\", \"\", \"\" )\n"
                             "\tcomponent( \"c" +
                             s +
                             "\", \"Server\", \"Process\", \"d3\" )\n"
                             "\tcomponent( \"c" +
                             i + "\", \"Irq\", \"ISR\", \"\" )\n");
}

TEST_F(ComponentReferenceTest, ExtentWidensForSlantAndCopies) {
  Component* process = Define(kComponentProcess, "P");
  process->SetFlags(0, 1, 0);
  process->SetReplicationFactor("2");
  ComponentReference* box = Place(0.5f, 0.5f, 0.4f, 0.3f, nullptr, process);
  float top, bottom, left, right;
  box->Extent(&top, &bottom, &left, &right);
  EXPECT_NEAR(top, 0.5f - 0.04f - 0.016f, kTolerance);
  EXPECT_NEAR(bottom, 0.8f, kTolerance);
  EXPECT_NEAR(left, 0.47f, kTolerance);
  EXPECT_NEAR(right, 0.9f + 0.016f, kTolerance);
}

}  // namespace
