/*
 * Exercises the component manager on a root map, from naming, finding and saving definitions to
 * picking, dragging, copying and lining up boxes. Tests place boxes, call the manager, and then
 * read back geometry, parent links, lists, reference counts or recorded calls. Three pieces of
 * state have to agree: the active reference in gSelectedComponent, the manager's selection list
 * with the marks on the boxes, and the resize handles. Copying and cutting work on the active
 * reference, whereas moving, aligning, distributing and deleting work on the list. A drag needs a
 * preceding pick, which sets the active box and the click point, and FindHandleAt decides whether
 * the drag resizes or moves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_handle.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "editor_fixture.h"
#include "support/captured_file.h"
#include "support/cltn_items.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

constexpr float kTolerance = 1e-5f;

class ComponentManagerTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    manager_ = gComponentManager;
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
  }

  // Takes absolute coordinates even with a parent. The box has no component until BoxOf or a test
  // sets one.
  ComponentReference* Box(float x, float y, float width, float height,
                          ComponentReference* parent = nullptr) {
    auto* reference = new ComponentReference(x, y, width, height, parent);
    map_->AddComponentReference(reference);
    return reference;
  }

  // Uses the constructor with a load id, so the definition can be found by that id, unlike one
  // made with the default constructor. The manager lists it without a further call. Most tests
  // leave the load id at 1 because they do not look it up.
  Component* Definition(const char* name, int kind = kComponentTeam, int load_id = 1) {
    auto* component = new Component(load_id, name, false, 0, nullptr);
    component->SetKind(kind);
    return component;
  }

  // Setting the component raises its reference count by one, which the counting tests rely on.
  ComponentReference* BoxOf(Component* component, float x, float y, float width, float height,
                            ComponentReference* parent = nullptr) {
    ComponentReference* reference = Box(x, y, width, height, parent);
    reference->SetComponent(component);
    return reference;
  }

  static float X(const ComponentReference* reference) {
    float x, y;
    reference->GetPosition(&x, &y);
    return x;
  }
  static float Y(const ComponentReference* reference) {
    float x, y;
    reference->GetPosition(&x, &y);
    return y;
  }

  // Does the two halves of a selection by hand, the mark on the box and the entry in the list. It
  // adds to what is already selected and sets neither gSelectedComponent nor the handles, so a
  // test that needs an active box has to set it.
  void Select(std::vector<ComponentReference*> references) {
    for (ComponentReference* reference : references) {
      reference->MarkSelected();
      manager_->Selection()->Add(reference);
    }
  }

  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    for (Component* component : Items(*manager_->Components())) names.push_back(component->Name());
    return names;
  }

  ComponentManager* manager_ = nullptr;
  Map* map_ = nullptr;
};

}  // namespace

// ==== Registry ===========================================================================

TEST_F(ComponentManagerTest, UniqueNamesFitIn64CharactersAndNeverClash) {
  EXPECT_EQ(manager_->UniqueName("Server"), "Server");
  Definition("Server");
  EXPECT_EQ(manager_->UniqueName("Server"), "Server-1");
  Definition("Server-1");
  const std::string second = manager_->UniqueName("Server");
  EXPECT_EQ(second, "Server-2");
  EXPECT_EQ(manager_->UniqueName(nullptr), "");

  // A name is cut to 64 characters before its test, so it cannot clash once stored.
  const std::string long_name(70, 'y');
  EXPECT_EQ(manager_->UniqueName(long_name.c_str()), std::string(64, 'y'));
  Definition(long_name.c_str());
  // The base is cut to 61 characters, which leaves room for suffixes up to "-99": 61 + 3 = 64.
  EXPECT_EQ(manager_->UniqueName(long_name.c_str()), std::string(61, 'y') + "-1");

  // From "-100" on the base gets shorter, so that the suffix still fits.
  for (int n = 1; n < 100; ++n)
    Definition((std::string(61, 'y') + "-" + std::to_string(n)).c_str());
  const std::string hundredth = manager_->UniqueName(long_name.c_str());
  // All names up to "-99" are taken by now. The suffix "-100" needs four characters, so the base
  // drops to 60 and the total stays at 64.
  EXPECT_EQ(hundredth, std::string(60, 'y') + "-100");
  // The constructor passes its name through the same rule, so the stored name is the unique one
  // and not the text given.
  Component* stored = Definition(long_name.c_str());
  EXPECT_EQ(std::string(stored->Name()), hundredth);
}

// The result is 1 for a usable name and 0 for a refused one. The second argument is the name the
// definition already has, which does not count as a clash with itself.
TEST_F(ComponentManagerTest, CheckComponentNameCompressesBlanksAndRefusesClashes) {
  Definition("Web Server");
  const struct {
    const char* text;
    const char* current;
    int result;
    std::string name;
  } cases[] = {
      {"  Web   Server ", "Web Server", 1, "Web Server"},  // its own name
      {"  Web   Server ", nullptr, 0, "Web Server"},       // another definition's
      {"Web  Client", nullptr, 1, "Web Client"},
      {"Web Client  ", "Web Server", 1, "Web Client"},
      {"", nullptr, 0, ""},
      {"    ", nullptr, 0, ""},
      {nullptr, nullptr, 0, ""},
  };
  for (const auto& c : cases) {
    // The output must be written even when the name is refused: a clash still returns the
    // compressed "Web Server", and blank or null text returns an empty name in place of this one.
    std::string name = "unchanged";
    EXPECT_EQ(manager_->CheckComponentName(c.text, c.current, &name), c.result)
        << (c.text ? c.text : "null");
    EXPECT_EQ(name, c.name) << (c.text ? c.text : "null");
  }
  std::string name;
  EXPECT_EQ(manager_->CheckComponentName(std::string(70, 'n').c_str(), nullptr, &name), 1);
  EXPECT_EQ(name, std::string(64, 'n'));
}

// Load ids 7 and 8 are given so that a mix-up with the manager's own ids would show. The start
// value -5 shows whether the id was written.
TEST_F(ComponentManagerTest, FindComponentIdByNameGivesTheIdNotTheLoadId) {
  Definition("A", kComponentTeam, 7);
  Component* b = Definition("B", kComponentTeam, 8);
  int id = -5;
  EXPECT_EQ(manager_->FindComponentIdByName("B", &id), 1);
  EXPECT_EQ(id, b->Id());
  EXPECT_EQ(manager_->FindComponentIdByName("C", &id), 0);
}

TEST_F(ComponentManagerTest, LoadIdLookupsIgnoreDefinitionsMadeInTheEditor) {
  EXPECT_EQ(manager_->NextLoadId(), 1);
  // A definition from the default constructor does not count towards the load ids: the next one
  // stays 1, and looking for -1 does not find it either.
  Component* made = new Component();
  made->SetName("made in the dialog");
  EXPECT_EQ(manager_->NextLoadId(), 1);
  EXPECT_EQ(manager_->LookupComponentByLoadId(-1), nullptr);

  Component* first = Definition("first", kComponentTeam, 1);
  Component* fourth = Definition("fourth", kComponentTeam, 4);
  // One more than the highest load id in use; the gap at 2 and 3 is not filled.
  EXPECT_EQ(manager_->NextLoadId(), 5);
  EXPECT_EQ(manager_->FindComponentByLoadId(4), fourth);
  EXPECT_EQ(manager_->LookupComponentByLoadId(3), nullptr);

  // An import that substitutes clashing definitions maps its ids onto existing ones first.
  manager_->AddIdRemap(10, first->Id());
  manager_->AddIdRemap(11, made->Id());
  EXPECT_EQ(manager_->FindComponentByLoadId(10), first);
  EXPECT_EQ(manager_->FindComponentByLoadId(11), made);
  manager_->ClearIdRemap();
  // After clearing, 10 is unknown again. Lookup answers null for an unknown id, where
  // FindComponentByLoadId stops the program.
  EXPECT_EQ(manager_->LookupComponentByLoadId(10), nullptr);
}

TEST_F(ComponentManagerTest, MissingComponentIdIsAFatalStop) {
  Definition("first", kComponentTeam, 1);
  // The death test runs the call in a child process, so the stop does not end the test program.
  EXPECT_DEATH(manager_->FindComponentByLoadId(2), "");
}

TEST_F(ComponentManagerTest, ComponentSpecificationBlockPurgesUnreferencedDefinitions) {
  Component* used = Definition("Used");
  used->SetRegularAttributes("team", 0, 0, "2", 0, -1);
  Definition("Unused");
  // This one reference is what keeps "Used" through the save.
  Box(0.1f, 0.1f, 0.3f, 0.3f)->SetComponent(used);

  CapturedFile file;
  // With null in place of a list of maps, all definitions that have references are written. Those
  // without any are dropped first.
  manager_->SaveXML(file.get(), nullptr);
  EXPECT_EQ(
      file.Text(),
      "<component-specification>\n"
      "   <component component-id=\"c0\" component-name=\"Used\" formal=\"no\" colour=\"0\">\n"
      "      <regular type=\"team\" protected=\"no\" replicated=\"no\" replication-factor=\"2\" "
      "slot=\"no\" />\n"
      "   </component>\n"
      "\n"
      "</component-specification>\n"
      "\n");
  // The purge changes the manager's list and not just the file.
  EXPECT_EQ(ListedNames(), std::vector<std::string>({"Used"}));
}

// Without a definition left, even the enclosing element is omitted, but the purge still takes
// place.
TEST_F(ComponentManagerTest, SavingOnlyUnreferencedDefinitionsWritesNothing) {
  Definition("Unused");
  CapturedFile file;
  manager_->SaveXML(file.get(), nullptr);
  EXPECT_EQ(file.Text(), "");
  EXPECT_TRUE(manager_->Components()->IsEmpty());
}

// An export writes the definitions used on the listed maps. "There" has a reference as well, but
// on a map that is not listed.
TEST_F(ComponentManagerTest, ExportWritesOnlyTheDefinitionsOfTheExportedMaps) {
  Component* here = Definition("Here");
  Component* there = Definition("There");
  Box(0.1f, 0.1f, 0.3f, 0.3f)->SetComponent(here);
  Map* other = new Map("other", kRootMap);
  auto* elsewhere = new ComponentReference(0.1f, 0.1f, 0.3f, 0.3f, nullptr);
  other->AddComponentReference(elsewhere);
  elsewhere->SetComponent(there);
  Map* empty = new Map("empty", kRootMap);

  Cltn<Map*> exported;
  exported.Add(map_);
  CapturedFile file;
  manager_->SaveXML(file.get(), &exported);
  EXPECT_NE(file.Text().find("component-name=\"Here\""), std::string::npos);
  EXPECT_EQ(file.Text().find("There"), std::string::npos);

  // A map without references gives an empty file, just as a save without definitions does.
  Cltn<Map*> without_references;
  without_references.Add(empty);
  CapturedFile nothing;
  manager_->SaveXML(nothing.get(), &without_references);
  EXPECT_EQ(nothing.Text(), "");
}

// ==== Reference counts ===================================================================

TEST_F(ComponentManagerTest, ClipboardCountsAreReleasedWhenItIsDroppedOrReplaced) {
  Component* server = Definition("Server");
  ComponentReference* box = BoxOf(server, 0.1f, 0.1f, 0.3f, 0.3f);
  // CopyComponent takes the active reference, so no selection mark is needed.
  gSelectedComponent = box;
  manager_->CopyComponent();
  EXPECT_EQ(server->ReferenceCount(), 2);
  manager_->CopyComponent();  // the old copy goes
  EXPECT_EQ(server->ReferenceCount(), 2);
  manager_->ForgetSelection();
  EXPECT_EQ(manager_->Clipboard(), nullptr);
  EXPECT_EQ(server->ReferenceCount(), 1);

  // Deleting the one selected box leaves only the clipboard's copy to hold the definition.
  manager_->ToggleSelection(box);
  // Deleting a single box puts a copy on the clipboard. The box's own reference goes and the
  // copy's comes, so the count stays at 1.
  manager_->DeleteSelectedReferences();
  ASSERT_NE(manager_->Clipboard(), nullptr);
  EXPECT_EQ(server->ReferenceCount(), 1);
  // The copy was the last reference. Once it goes, the definition leaves the list at once, without
  // waiting for a save.
  manager_->ForgetSelection();
  EXPECT_TRUE(manager_->Components()->IsEmpty());
}

TEST_F(ComponentManagerTest, DeletingAMapReleasesTheDefinitionsItsReferencesHold) {
  Component* shared = Definition("Shared");
  Component* own = Definition("Own");
  BoxOf(shared, 0.1f, 0.1f, 0.3f, 0.3f);
  Map* other = new Map("other", kRootMap);
  for (Component* component : {shared, own}) {
    auto* reference = new ComponentReference(0.5f, 0.5f, 0.3f, 0.3f, nullptr);
    other->AddComponentReference(reference);
    reference->SetComponent(component);
  }
  // The references go with their map. "Own" loses its only one and is removed, while "Shared" is
  // still held by the box on the first map.
  delete other;
  EXPECT_EQ(ListedNames(), std::vector<std::string>({"Shared"}));
  EXPECT_EQ(shared->ReferenceCount(), 1);
}

TEST_F(ComponentManagerTest, DefinitionLeftWithoutReferencesIsPurgedAtTheNextSave) {
  Component* server = Definition("Server");
  ComponentReference* box = BoxOf(server, 0.1f, 0.1f, 0.3f, 0.3f);
  Component* fresh = new Component();  // named in the dialog, never given to a box
  fresh->SetName("Fresh");
  map_->RemoveComponentReference(box);
  delete box;
  // Two cases differ: "Server" fell from one reference to none and was removed at once, while
  // "Fresh" never had any and stays until a save purges it.
  EXPECT_EQ(ListedNames(), std::vector<std::string>({"Fresh"}));
  CapturedFile file;
  manager_->SaveXML(file.get(), nullptr);
  EXPECT_TRUE(manager_->Components()->IsEmpty());
}

// ==== Picking, selection, handles ========================================================

TEST_F(ComponentManagerTest, PickingTakesTheBoxSmallerInBothDirections) {
  // At (0.35, 0.35) the inner box wins, being smaller both ways. At (1.35, 0.15) the wide box (0.6
  // x 0.2) and the tall one (0.2 x 0.6) overlap; neither is smaller in both directions, so the one
  // placed first stays chosen. At (1.35, 0.5) only the tall one is hit.
  ComponentReference* outer = Box(0.1f, 0.1f, 1.0f, 1.0f);
  ComponentReference* inner = Box(0.3f, 0.3f, 0.2f, 0.2f, outer);
  ComponentReference* wide = Box(1.2f, 0.1f, 0.6f, 0.2f);
  ComponentReference* tall = Box(1.3f, 0.05f, 0.2f, 0.6f);
  const struct {
    float x, y;
    ComponentReference* picked;
  } cases[] = {{0.35f, 0.35f, inner},
               {0.2f, 0.2f, outer},
               {1.35f, 0.15f, wide},
               {1.35f, 0.5f, tall},
               {1.9f, 1.9f, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(manager_->SelectReferenceAt(c.x, c.y), c.picked) << c.x << "," << c.y;
    // A pick that hits nothing clears the active reference, as the last row expects null.
    EXPECT_EQ(gSelectedComponent, c.picked);
    if (c.picked != nullptr) {
      EXPECT_TRUE(c.picked->IsSelected());
    }
  }
  EXPECT_EQ(manager_->FindEnclosingReference(0.35f, 0.35f, map_), inner);
}

TEST_F(ComponentManagerTest, HandlesOnlyForAMovableActiveReference) {
  ComponentReference* box = Box(0.2f, 0.2f, 0.4f, 0.4f);
  ComponentReference* fixed = Box(1.0f, 1.0f, 0.4f, 0.4f);
  fixed->SetFixed(true);
  manager_->SelectReferenceAt(0.3f, 0.3f);
  EXPECT_EQ(manager_->Handles()->Size(), kHandleCount);
  manager_->SelectReferenceAt(1.1f, 1.1f);
  EXPECT_EQ(manager_->Handles()->Size(), 0);

  manager_->SelectReferenceAt(0.3f, 0.3f);
  // Changing the flag does not touch the handles by itself; RefreshHandles applies it to the
  // active box.
  gFixComponents = true;
  manager_->RefreshHandles();
  EXPECT_EQ(manager_->Handles()->Size(), 0);
  // Set back within the test, both to see the handles return and because the flag is a global.
  gFixComponents = false;
  manager_->RefreshHandles();
  EXPECT_EQ(manager_->Handles()->Size(), kHandleCount);
  EXPECT_EQ(manager_->Handles()->FirstItem()->Reference(), box);

  manager_->ClearSelection();
  EXPECT_EQ(manager_->Handles()->Size(), 0);
  EXPECT_EQ(gSelectedComponent, nullptr);
}

// One selected box is active and has handles; a second one takes the handles away. Selecting a box
// again removes its mark and its list entry together, and the list keeps the order of selection.
TEST_F(ComponentManagerTest, ToggleSelectionKeepsMarksAndListInStep) {
  ComponentReference* a = Box(0.2f, 0.2f, 0.2f, 0.2f);
  ComponentReference* b = Box(0.6f, 0.6f, 0.2f, 0.2f);
  manager_->ToggleSelection(a);
  EXPECT_EQ(gSelectedComponent, a);
  EXPECT_EQ(manager_->Handles()->Size(), kHandleCount);
  manager_->ToggleSelection(b);
  EXPECT_EQ(manager_->Handles()->Size(), 0);
  EXPECT_EQ(Items(*manager_->Selection()), std::vector<ComponentReference*>({a, b}));
  manager_->ToggleSelection(a);
  EXPECT_FALSE(a->IsSelected());
  EXPECT_TRUE(b->IsSelected());
  EXPECT_EQ(Items(*manager_->Selection()), std::vector<ComponentReference*>({b}));
}

TEST_F(ComponentManagerTest, DrawingPutsTopLevelBoxesThenHandles) {
  ComponentReference* outer = Box(0.2f, 0.2f, 0.8f, 0.8f);
  Box(0.3f, 0.3f, 0.2f, 0.2f, outer);
  // The point lies in the outer box but before the inner one starts at 0.3, so the outer box
  // becomes active.
  manager_->SelectReferenceAt(0.25f, 0.25f);
  RecordingPresentation presentation;
  manager_->Draw(&presentation);
  EXPECT_EQ(presentation.CountOf("DrawHandle"), kHandleCount);
  EXPECT_LT(presentation.IndexOf("DrawPoly"), presentation.IndexOf("DrawHandle"));
}

// ==== Moving, dragging, new boxes ========================================================

TEST_F(ComponentManagerTest, MovingIntoAndOutOfABoxChangesTheParent) {
  // The box moves from 0.2 to 1.2, inside the container's 1.0 to 1.8. Its absolute width must stay
  // 0.2 although its parent has changed, and moving back must clear the link on both sides.
  ComponentReference* container = Box(1.0f, 1.0f, 0.8f, 0.8f);
  ComponentReference* box = Box(0.2f, 0.2f, 0.2f, 0.2f);
  Select({box});
  manager_->MoveSelectionBy(1.0f, 1.0f);
  EXPECT_EQ(box->Parent(), container);
  EXPECT_NEAR(X(box), 1.2f, kTolerance);
  EXPECT_NEAR(box->Width(), 0.2f, kTolerance);
  manager_->MoveSelectionBy(-1.0f, -1.0f);
  EXPECT_EQ(box->Parent(), nullptr);
  EXPECT_EQ(container->ChildCount(), 0);
  EXPECT_NEAR(Y(box), 0.2f, kTolerance);
}

TEST_F(ComponentManagerTest, InvalidContainmentOnlyWarnsAndOnlyWhenAsked) {
  // An isr inside a process is not a valid nesting, but the manager makes it a child anyway. The
  // flag decides only whether a message is shown.
  ComponentReference* process = BoxOf(Definition("P", kComponentProcess), 1.0f, 1.0f, 0.8f, 0.8f);
  ComponentReference* isr = BoxOf(Definition("I", kComponentIsr), 0.2f, 0.2f, 0.2f, 0.2f);
  gShowEnclosingWarnings = 0;
  Select({isr});
  manager_->MoveSelectionBy(1.0f, 1.0f);
  EXPECT_EQ(isr->Parent(), process);
  EXPECT_EQ(Script().CountOf("ShowMessage"), 0);
  gShowEnclosingWarnings = 1;
  // Called directly so that the warning can be checked without another move; the parent stays the
  // process.
  manager_->FixContainment(isr);
  EXPECT_EQ(isr->Parent(), process);
  EXPECT_EQ(Script().LastCall("ShowMessage"),
            "ShowMessage(Warning:|Invalid component containment.|)");
}

TEST_F(ComponentManagerTest, DraggingKeepsTheClickOffsetAndAdoptsTheBoxUnderThePointer) {
  ComponentReference* container = Box(1.0f, 1.0f, 0.8f, 0.8f);
  ComponentReference* box = Box(0.2f, 0.2f, 0.2f, 0.2f);
  // The click lies 0.05 right of and 0.1 below the corner of the box. A drag to (1.25, 1.3) keeps
  // that distance and so puts the corner at (1.2, 1.2).
  manager_->SelectReferenceAt(0.25f, 0.3f);
  ASSERT_EQ(gSelectedComponent, box);
  // A result of 0 means that no handle was grabbed, which makes the following drag move the box
  // and not resize it.
  EXPECT_EQ(manager_->FindHandleAt(0.3f, 0.3f), 0);
  manager_->Drag(1.25f, 1.3f);
  EXPECT_EQ(box->Parent(), container);
  EXPECT_NEAR(X(box), 1.2f, kTolerance);
  EXPECT_NEAR(Y(box), 1.2f, kTolerance);
  EXPECT_GE(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(ComponentManagerTest, HandleDragResizesAndFinishingNormalizes) {
  ComponentReference* box = Box(0.2f, 0.2f, 0.4f, 0.4f);
  manager_->SelectReferenceAt(0.3f, 0.3f);
  // The bottom-right handle's square starts half a handle left of and above the corner.
  ASSERT_EQ(manager_->FindHandleAt(0.6f, 0.6f), 1);
  EXPECT_EQ(manager_->GrabbedHandle()->Position(), kHandleBottomRight);
  // With the handle grabbed, the pointer gives the new corner: 0.9 - 0.2 = 0.7 wide and 0.7 - 0.2
  // = 0.5 high.
  manager_->Drag(0.9f, 0.7f);
  EXPECT_NEAR(box->Width(), 0.7f, kTolerance);
  EXPECT_NEAR(box->Height(), 0.5f, kTolerance);
  // Releases the grabbed handle, but the box stays active and so keeps its set of handles.
  manager_->FinishDrag();
  EXPECT_EQ(manager_->GrabbedHandle(), nullptr);
  EXPECT_EQ(manager_->Handles()->Size(), kHandleCount);
  EXPECT_NEAR(X(box), 0.2f, kTolerance);
}

TEST_F(ComponentManagerTest, NewReferenceFromAPixelRectangleJoinsTheBoxAroundItsCorner) {
  ComponentReference* container = Box(0.05f, 0.05f, 1.0f, 1.0f);
  // The scale is 660 pixels per map unit across and 550 down: 66 / 660 = 0.1 and 165 / 550 = 0.3.
  // The parent is the box around the first corner.
  manager_->CreateReference(66.0f, 55.0f, 198.0f, 165.0f);  // (0.1, 0.1) to (0.3, 0.3)
  ASSERT_EQ(map_->ComponentReferences()->Size(), 2);
  ComponentReference* created = map_->ComponentReferences()->LastItem();
  EXPECT_EQ(created->Parent(), container);
  EXPECT_EQ(created->ReferencedComponent(), nullptr);
  EXPECT_NEAR(X(created), 0.1f, kTolerance);
  EXPECT_NEAR(Y(created), 0.1f, kTolerance);
  EXPECT_NEAR(created->Width(), 0.2f, kTolerance);
  // The new box does not become active; the one around its corner does, or none if the corner lies
  // outside all boxes.
  EXPECT_EQ(gSelectedComponent, container);

  // The point is (2.0, 2.0), and 10 pixels across are only about 0.015 of a unit, so the width is
  // raised to the minimum.
  manager_->CreateReference(1320.0f, 1100.0f, 1330.0f, 1105.0f);  // a click: the minimum size
  EXPECT_NEAR(map_->ComponentReferences()->LastItem()->Width(), kMinimumComponentSize, kTolerance);
  EXPECT_EQ(gSelectedComponent, nullptr);
}

TEST_F(ComponentManagerTest, RubberBandErasesThePreviousRectangleAndDrawsTheNewOne) {
  // Three points in pixels: the fixed corner, the previous opposite corner and the new one. The
  // rectangle to the second point is drawn over in white before the one to the third is drawn in
  // black.
  int rectangle[6] = {66, 55, 132, 110, 198, 165};
  RecordingPresentation presentation;
  manager_->DrawRubberBand(&presentation, rectangle);
  EXPECT_EQ(
      presentation.Calls(),
      std::vector<std::string>(
          {"SetColour(7)", "DrawPoly((0.100,0.100),(0.200,0.100),(0.200,0.200),(0.100,0.200))",
           "SetColour(0)", "DrawPoly((0.100,0.100),(0.300,0.100),(0.300,0.300),(0.100,0.300))",
           "Refresh()"}))
      << presentation.Text();
}

TEST_F(ComponentManagerTest, AdoptingEnclosedReferencesMakesThemDirectChildren) {
  ComponentReference* around = Box(0.05f, 0.05f, 1.8f, 1.8f);
  ComponentReference* active = Box(0.2f, 0.2f, 1.0f, 1.0f, around);
  ComponentReference* free = Box(0.3f, 0.3f, 0.4f, 0.4f);
  ComponentReference* nested = Box(0.4f, 0.4f, 0.1f, 0.1f, free);
  ComponentReference* outside = Box(1.5f, 1.5f, 0.2f, 0.2f);
  // Adoption works for the active box alone, so it is set directly without a pick.
  gSelectedComponent = active;
  manager_->AdoptEnclosedReferences();
  EXPECT_EQ(free->Parent(), active);
  // The nested box leaves its former parent and hangs directly under the active one, yet keeps its
  // absolute place and size.
  EXPECT_EQ(nested->Parent(), active);
  // A box that surrounds the active one must not be adopted, which would make a loop of parents.
  EXPECT_EQ(around->Parent(), nullptr);
  EXPECT_EQ(active->Parent(), around);
  EXPECT_EQ(outside->Parent(), nullptr);
  EXPECT_NEAR(X(nested), 0.4f, kTolerance);
  EXPECT_NEAR(nested->Width(), 0.1f, kTolerance);
}

// ==== Clipboard and deletion =============================================================

TEST_F(ComponentManagerTest, PastingStepsDownAndRightAndSelectsOnlyTheCopy) {
  Component* server = Definition("Server");
  ComponentReference* box = BoxOf(server, 0.5f, 0.5f, 0.4f, 0.4f);
  ComponentReference* child = Box(0.6f, 0.6f, 0.1f, 0.1f, box);
  ComponentReference* other = Box(1.5f, 1.5f, 0.2f, 0.2f);
  // Selected before the paste to show that pasting clears the earlier selection, and that copying
  // follows the active box and not the list.
  Select({other});
  gSelectedComponent = box;
  manager_->CopyComponent();
  manager_->PasteComponent();
  manager_->PasteComponent();

  ASSERT_EQ(map_->ComponentReferences()->Size(), 7);  // three boxes, two copies with their children
  // Each paste adds the copy and then its child: indices 3 and 4 for the first, 5 and 6 for the
  // second. Each step is 0.02, so the second copy lies at 0.54.
  ComponentReference* first = map_->ComponentReferences()->GetAt(3);
  ComponentReference* second = map_->ComponentReferences()->GetAt(5);
  EXPECT_EQ(map_->ComponentReferences()->GetAt(4)->Parent(), first);
  EXPECT_NEAR(X(first), 0.52f, kTolerance);
  EXPECT_NEAR(Y(second), 0.54f, kTolerance);
  EXPECT_EQ(second->ReferencedComponent(), server);
  EXPECT_EQ(server->ReferenceCount(), 4);  // the box, two copies, the clipboard

  EXPECT_EQ(gSelectedComponent, second);
  EXPECT_EQ(Items(*manager_->Selection()), std::vector<ComponentReference*>({second}));
  for (ComponentReference* reference : Items(*map_->ComponentReferences())) {
    EXPECT_EQ(reference->IsSelected(), reference == second);
  }
  EXPECT_EQ(manager_->Handles()->Size(), kHandleCount);
  // The original's child has not moved, so the copies have children of their own.
  EXPECT_NEAR(X(child), 0.6f, kTolerance);
}

TEST_F(ComponentManagerTest, CuttingABoxLeavesItsChildrenOnTheMap) {
  ComponentReference* box = Box(0.5f, 0.5f, 0.6f, 0.6f);
  ComponentReference* child = Box(0.6f, 0.7f, 0.2f, 0.2f, box);
  EXPECT_EQ(manager_->CutComponent(), 0);  // nothing active
  manager_->SelectReferenceAt(0.55f, 0.55f);
  // Also puts the box on the selection list, so the test can check that cutting takes it off again
  // and leaves no entry for a destroyed box.
  manager_->ToggleSelection(box);
  EXPECT_EQ(manager_->CutComponent(), 1);
  EXPECT_EQ(Items(*map_->ComponentReferences()), std::vector<ComponentReference*>({child}));
  // The child loses its parent but keeps its absolute place, so its fractions of the old parent
  // are turned back into map coordinates. The clipboard copy has a child of its own.
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_NEAR(X(child), 0.6f, kTolerance);
  EXPECT_NEAR(Y(child), 0.7f, kTolerance);
  EXPECT_TRUE(manager_->Selection()->IsEmpty());
  EXPECT_EQ(gSelectedComponent, nullptr);
  EXPECT_EQ(manager_->Handles()->Size(), 0);
  ASSERT_NE(manager_->Clipboard(), nullptr);
  EXPECT_EQ(manager_->Clipboard()->ChildCount(), 1);
}

TEST_F(ComponentManagerTest, DeletingSelectedReferences) {
  ComponentReference* a = Box(0.2f, 0.2f, 0.2f, 0.2f);
  ComponentReference* b = Box(0.6f, 0.6f, 0.2f, 0.2f);
  ComponentReference* c = Box(1.0f, 1.0f, 0.2f, 0.2f);
  manager_->DeleteSelectedReferences();
  // Deleting with an empty selection must not mark the design as changed.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);

  Select({a, b});
  manager_->DeleteSelectedReferences();
  EXPECT_EQ(Items(*map_->ComponentReferences()), std::vector<ComponentReference*>({c}));
  // Deleting several boxes leaves the clipboard empty and reports one change for the whole group;
  // only a single box is copied to the clipboard.
  EXPECT_EQ(manager_->Clipboard(), nullptr);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  Select({c});
  manager_->DeleteSelectedReferences();
  EXPECT_TRUE(map_->ComponentReferences()->IsEmpty());
  EXPECT_NE(manager_->Clipboard(), nullptr);
}

// ==== Drawing order and layout ===========================================================

TEST_F(ComponentManagerTest, LastReferenceMovesToTheFrontOfTheDrawingOrder) {
  ComponentReference* a = Box(0.2f, 0.2f, 0.2f, 0.2f);
  ComponentReference* b = Box(0.6f, 0.6f, 0.2f, 0.2f);
  manager_->MoveLastReferenceToFront();
  // Front means the head of the list: the box added last now comes before the others.
  EXPECT_EQ(Items(*map_->ComponentReferences()), std::vector<ComponentReference*>({b, a}));
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

// Bottoms meet at the lowest one, 0.5 + 0.4 = 0.9, so box a goes to 0.9 - 0.2 = 0.7. The middle is
// that of the whole extent and not the mean of the two centres: y runs from 0.3 to 0.9, which
// gives 0.6, so a starts at 0.5 and b at 0.4.
TEST_F(ComponentManagerTest, AlignmentOfTwoBoxes) {
  // Box a at (0.2, 0.3) 0.2 x 0.2; box b at (0.6, 0.5) 0.4 x 0.4.
  const struct {
    const char* name;
    AlignAxis axis;
    AlignTarget target;
    float ax, ay, bx, by;
  } cases[] = {
      {"tops", AlignAxis::kY, AlignTarget::kSmallest, 0.2f, 0.3f, 0.6f, 0.3f},
      {"bottoms", AlignAxis::kY, AlignTarget::kLargest, 0.2f, 0.7f, 0.6f, 0.5f},
      {"centre vertically", AlignAxis::kY, AlignTarget::kMiddle, 0.2f, 0.5f, 0.6f, 0.4f},
      {"lefts", AlignAxis::kX, AlignTarget::kSmallest, 0.2f, 0.3f, 0.2f, 0.5f},
      {"rights", AlignAxis::kX, AlignTarget::kLargest, 0.8f, 0.3f, 0.6f, 0.5f},
      {"centre horizontally", AlignAxis::kX, AlignTarget::kMiddle, 0.5f, 0.3f, 0.4f, 0.5f},
  };
  for (const auto& c : cases) {
    ComponentReference* a = Box(0.2f, 0.3f, 0.2f, 0.2f);
    ComponentReference* b = Box(0.6f, 0.5f, 0.4f, 0.4f);
    // The pairs of earlier rows stay on the map and in the list; left selected, they would take
    // part in the alignment.
    manager_->ClearSelection();
    Select({a});
    manager_->Align(c.axis, c.target);
    EXPECT_NEAR(X(a), 0.2f, kTolerance) << c.name << ": one box stays";
    EXPECT_NEAR(Y(a), 0.3f, kTolerance) << c.name << ": one box stays";
    // Adds b to the selection, which still holds a, so the second call has two boxes to align.
    Select({b});
    manager_->Align(c.axis, c.target);
    EXPECT_NEAR(X(a), c.ax, kTolerance) << c.name;
    EXPECT_NEAR(Y(a), c.ay, kTolerance) << c.name;
    EXPECT_NEAR(X(b), c.bx, kTolerance) << c.name;
    EXPECT_NEAR(Y(b), c.by, kTolerance) << c.name;
  }
}

TEST_F(ComponentManagerTest, DistributingMovesOnlyTheInnerBoxes) {
  ComponentReference* right = Box(1.0f, 0.2f, 0.1f, 0.1f);
  ComponentReference* left = Box(0.1f, 0.4f, 0.1f, 0.1f);
  ComponentReference* middle = Box(0.3f, 0.6f, 0.2f, 0.1f);
  // Selected from right to left to show that the order comes from the positions and not from the
  // list.
  Select({right, left});
  manager_->Distribute(AlignAxis::kX);  // two boxes: nothing
  EXPECT_NEAR(X(middle), 0.3f, kTolerance);
  Select({middle});
  manager_->Distribute(AlignAxis::kX);
  EXPECT_NEAR(X(left), 0.1f, kTolerance);
  // The gaps are made equal, not the distances between left sides: from 0.2 to 1.0 there is 0.8,
  // less the width 0.2 leaves 0.6, so each gap is 0.3 and the middle box starts at 0.5.
  EXPECT_NEAR(X(middle), 0.5f, kTolerance);
  EXPECT_NEAR(X(right), 1.0f, kTolerance);
  EXPECT_NEAR(Y(middle), 0.6f, kTolerance);

  manager_->Distribute(AlignAxis::kY);  // y 0.2, 0.4, 0.6, heights 0.1: already even
  EXPECT_NEAR(Y(left), 0.4f, kTolerance);
}

TEST_F(ComponentManagerTest, DistributingAnyNumberOfBoxes) {
  // 60 boxes, more than any fixed table of 52, selected in reverse order of their x.
  std::vector<ComponentReference*> boxes;
  // The squared index makes the spacing uneven: x runs from 0.02 to 1.79, with the boxes crowded
  // at the left.
  for (int i = 59; i >= 0; --i)
    boxes.push_back(Box(0.02f + 0.03f * i * i / 59.0f, 0.2f, 0.02f, 0.1f));
  Select(boxes);
  manager_->Distribute(AlignAxis::kX);
  const float first = X(boxes.back());
  const float last = X(boxes.front());
  const float step = (last - first) / 59.0f;
  // With equal widths, equal gaps mean equal steps, 1.77 / 59 = 0.03. boxes[59 - i] is the box
  // made with index i, so the check runs from left to right.
  for (int i = 0; i < 60; ++i) EXPECT_NEAR(X(boxes[59 - i]), first + step * i, 1e-4f) << i;
}
