/*
 * Drives the editor's central object through building, showing, renaming, clearing and deleting
 * maps, and checks that its collaborators follow. A map enters the editor's list when it is
 * constructed and leaves it when it is deleted, so many tests create maps without keeping the
 * pointer. The results are read from the editor, from global counters and singletons, and from the
 * calls the recording window wrote down. Much of the checking concerns stale state: after a clear
 * or a delete, no pointer may still lead to a map that is gone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "display/scenario_highlight.h"
#include "editor_fixture.h"
#include "logic/boolean_variable.h"
#include "paths/hypergraph.h"

using DisplayManagerTest = EditorTest;

TEST_F(DisplayManagerTest, ConstructionWiresTheCollaborators) {
  // The fixture has already built the editor, so these checks look at what its constructor did,
  // including the calls it made on the window.
  EXPECT_EQ(TransformationManager::Instance()->GetDisplayManager(), editor_);
  ASSERT_NE(gComponentManager, nullptr);
  EXPECT_EQ(editor_->CurrentMap(), nullptr);
  EXPECT_EQ(editor_->GetUcmSet(), nullptr);
  EXPECT_EQ(editor_->ShownLevel(), 0);
  EXPECT_STREQ(editor_->DesignName(), "");
  EXPECT_EQ(editor_->DesignDescription(), nullptr);
  EXPECT_EQ(window_.navigation_mode, "Full UCM Design Navigation");
  EXPECT_TRUE(window_.Saw("EnableRestoreNavigation(0)"));
}

// Byte order puts capitals before small letters, so "B" comes ahead of "a". With two maps of one
// name, FindMap returns the one added first.
TEST_F(DisplayManagerTest, MapsStaySortedByByteOrderWithEqualNamesAfterOnesPresent) {
  new Map("b", kRootMap);
  Map* first_a = new Map("a", kRootMap);
  new Map("B", kPluginMap);
  Map* second_a = new Map("a", kRootMap);
  EXPECT_EQ(MapNames(), (std::vector<std::string>{"B", "a", "a", "b"}));
  EXPECT_EQ(editor_->GetMaps()->GetAt(1), first_a);
  EXPECT_EQ(editor_->GetMaps()->GetAt(2), second_a);
  EXPECT_EQ(editor_->FindMap("a"), first_a);
  EXPECT_EQ(editor_->FindMap("A"), nullptr);
  // Names are compared exactly; the trailing blank makes "b " a different name from "b".
  EXPECT_FALSE(editor_->MapNameExists("b "));

  // Names after the last one's (as a saved design is read) go at the end; one renamed to the
  // front leaves the next last map to decide.
  Map* c = new Map("c", kRootMap);
  Map* d = new Map("d", kPluginMap);
  EXPECT_EQ(editor_->FindMap("d"), d);
  EXPECT_EQ(editor_->FindMap("c"), c);
  EXPECT_EQ(editor_->FindMap("e"), nullptr);
  // The last map moves to the front, so "c" is last again. "bb" must then go before "c"; comparing
  // it with the renamed map would wrongly put it at the end.
  d->SetName("0");
  new Map("bb", kPluginMap);
  EXPECT_EQ(MapNames(), (std::vector<std::string>{"0", "B", "a", "a", "b", "bb", "c"}));
  EXPECT_EQ(editor_->FindMap("d"), nullptr);
  EXPECT_EQ(editor_->FindMap("0"), d);
}

TEST_F(DisplayManagerTest, RenamingResortsAndKeepsUcmSetMembership) {
  Map* top = new Map("top", kRootMap);
  auto* set = new UcmSet("set", top, nullptr);
  UcmSet::InsertSorted(set);
  // This map was built before a set was chosen, so it has to be added by hand.
  set->AddMap(top, nullptr);
  editor_->SetUcmSet(set, false);
  EXPECT_EQ(editor_->CurrentMap(), top);
  EXPECT_EQ(window_.navigation_mode, "UCM Set: set");
  Map* zeta = new Map("zeta", kRootMap);  // joins the chosen set
  Map* other = new Map("other", kRootMap);
  ASSERT_TRUE(set->ContainsMap(zeta));
  // It joined the set on construction like "zeta". Taking it out leaves a map that the later
  // renaming must not bring back.
  set->RemoveMap(other);

  zeta->SetName("alpha");
  EXPECT_EQ(MapNames(), (std::vector<std::string>{"alpha", "other", "top"}));
  EXPECT_TRUE(set->ContainsMap(zeta));
  EXPECT_FALSE(set->ContainsMap(other));
  EXPECT_EQ(set->MemberList(kRootMap)->Size(), 2);
  // The set's own list is sorted again too: as "alpha" the map comes before "top", where "zeta"
  // came after it.
  EXPECT_EQ(set->MemberList(kRootMap)->GetAt(0)->GetMap(), zeta);
}

TEST_F(DisplayManagerTest, DesignDescriptionNullKeepsEmptyRemoves) {
  editor_->SetDesignDescription("about the design");
  // Null means "no change", while an empty string removes the description, which then reads back
  // as null.
  editor_->SetDesignDescription(nullptr);
  EXPECT_STREQ(editor_->DesignDescription(), "about the design");
  editor_->SetDesignDescription("");
  EXPECT_EQ(editor_->DesignDescription(), nullptr);
}

TEST_F(DisplayManagerTest, DesignNameKeepsAtMost64Characters) {
  const std::string long_name(80, 'n');
  editor_->SetDesignName(long_name.c_str());
  EXPECT_EQ(std::string(editor_->DesignName()), std::string(64, 'n'));
}

TEST_F(DisplayManagerTest, DesignVersionCounter) {
  EXPECT_EQ(editor_->NextDesignVersion(), 0);
  EXPECT_EQ(editor_->NextDesignVersion(), 1);
  // The id set is the one already in use, so the next version is 41 + 1 = 42. A fresh editor
  // starts at 0.
  editor_->SetDesignId(41);
  EXPECT_EQ(editor_->NextDesignVersion(), 42);
}

TEST_F(DisplayManagerTest, SetCurrentMapPointsEveryCollaboratorAtTheMap) {
  Map* map = new Map("m", kRootMap);
  // The figures, paths and references that the editor and its helpers work on belong to one map,
  // so they must switch together; a helper left behind would edit the previous map.
  editor_->SetCurrentMap(map);
  EXPECT_EQ(editor_->CurrentMap(), map);
  EXPECT_EQ(editor_->Figures(), map->Figures());
  EXPECT_EQ(editor_->Paths(), map->Paths());
  EXPECT_EQ(editor_->ResponsibilityReferences(), map->ResponsibilityReferences());
  EXPECT_EQ(TransformationManager::Instance()->GetHypergraph(), map->GetHypergraph());
  EXPECT_EQ(gComponentManager->ComponentReferences(), map->ComponentReferences());
  EXPECT_TRUE(window_.calls.empty() || !window_.Saw("ShowMapFields(|)"));
}

TEST_F(DisplayManagerTest, ShowMapFillsTheMainWindowFields) {
  Map* map = new Map(7, "shown", kRootMap, "The title", "");
  gAutomaticMapScaling = 1;
  // Drops the calls recorded so far, so the counts below cover ShowMap alone.
  Script().Reset();
  editor_->ShowMap(map);
  EXPECT_TRUE(window_.Saw("ShowMapFields(The title|)"));
  EXPECT_TRUE(window_.Saw("EnableListParentMaps(0)"));
  EXPECT_TRUE(window_.Saw("FitMapToWindow()"));
  EXPECT_EQ(Script().CountOf("UpdateResponsibilityList"), 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);  // the callers redraw
}

TEST_F(DisplayManagerTest, ClearDesignLeavesOneRootMapAndFreshCounters) {
  // The first clear supplies a root map to fill. What follows dirties the design in many places,
  // so that the second clear has something to undo in each.
  editor_->ClearDesign(true);
  Map* first_root = editor_->CurrentMap();
  new Map("plug", kPluginMap);
  auto* component = new Component(3, "Server", false, 0, nullptr);
  auto* reference = new ComponentReference(0.2f, 0.2f, 0.3f, 0.3f, nullptr);
  reference->SetComponent(component);
  first_root->AddComponentReference(reference);
  new Responsibility(1, "work", nullptr, nullptr);
  UcmSet::InsertSorted(new UcmSet("set", first_root, nullptr));
  new BooleanVariable("ready", false);
  editor_->SetDesignName("named");
  editor_->SetDesignDescription("described");
  editor_->NextDesignVersion();
  editor_->SetRubberBand(0.1f, 0.1f, 0.4f, 0.4f);

  // The first clear made window calls as well; without emptying the record, they could satisfy the
  // checks below.
  window_.calls.clear();
  editor_->ClearDesign(true);

  ASSERT_EQ(MapNames(), std::vector<std::string>{"root"});
  // The root is fetched again because the clear replaces the old one; first_root must not be used
  // from here on.
  Map* root = editor_->CurrentMap();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Id(), 0);
  EXPECT_TRUE(root->IsRootMap());
  EXPECT_EQ(editor_->TopMap(), root);
  EXPECT_EQ(editor_->ShownLevel(), 0);
  EXPECT_EQ(editor_->DeepestLevel(), 0);
  // Asking for the version also advances it, so this check can stand just once.
  EXPECT_EQ(editor_->NextDesignVersion(), 0);
  EXPECT_FALSE(editor_->HasRubberBand());
  EXPECT_STREQ(editor_->DesignName(), "");
  EXPECT_EQ(editor_->DesignDescription(), nullptr);
  EXPECT_EQ(Map::RootMapCount(), 1);
  EXPECT_EQ(Map::PluginMapCount(), 0);
  EXPECT_TRUE(gComponentManager->Components()->IsEmpty());
  EXPECT_TRUE(ResponsibilityManager::Instance()->Responsibilities()->IsEmpty());
  EXPECT_TRUE(UcmSet::AllSets()->IsEmpty());
  EXPECT_TRUE(gBooleanVariables.IsEmpty());
  EXPECT_EQ(gNextComponentNumber, 0);
  EXPECT_EQ(gNextComponentReferenceNumber, 0);
  EXPECT_EQ(gNextResponsibilityNumber, 0);
  // The new root took number 0, so the next map gets 1, while the other counters are back at 0.
  EXPECT_EQ(gNextMapNumber, 1);
  EXPECT_EQ(gSelectionKind, kSelectionMap);
  EXPECT_TRUE(window_.Saw("ResetScrolling()"));
  EXPECT_TRUE(window_.Saw("ShowDescription(|Description of Map)"));
  EXPECT_EQ(window_.hierarchy, std::vector<std::string>{"0   root"});
  EXPECT_EQ(TransformationManager::Instance()->GetHypergraph(), root->GetHypergraph());
}

TEST_F(DisplayManagerTest, ClearDesignWithoutRootLeavesNoPointerAtADeletedMap) {
  Map* top = new Map("top", kRootMap);
  editor_->SetMap(top);
  Map* side = new Map("side", kRootMap);
  editor_->DisplayMapOnly(side);
  // DisplayOnlyMap gives the map to return to, not the one being shown: "side" is on screen and
  // "top" is remembered.
  ASSERT_EQ(editor_->DisplayOnlyMap(), top);
  auto* set = new UcmSet("set", top, nullptr);
  UcmSet::InsertSorted(set);
  editor_->SetUcmSet(set, false);

  // With false no new root is made, so there is no map to fall back on and every pointer below has
  // to become null.
  editor_->ClearDesign(false);

  EXPECT_TRUE(editor_->GetMaps()->IsEmpty());
  EXPECT_EQ(editor_->CurrentMap(), nullptr);
  EXPECT_EQ(editor_->TopMap(), nullptr);
  EXPECT_EQ(editor_->DisplayOnlyMap(), nullptr);
  EXPECT_EQ(editor_->TracedScenario(), nullptr);
  EXPECT_EQ(editor_->GetUcmSet(), nullptr);
  EXPECT_EQ(editor_->Figures(), nullptr);
  EXPECT_EQ(TransformationManager::Instance()->GetHypergraph(), nullptr);
  EXPECT_EQ(gComponentManager->ComponentReferences(), nullptr);
  EXPECT_EQ(Map::RootMapCount(), 0);
  // The flags raised during the clear must be lowered again, or later work would still run as if
  // maps were being deleted.
  EXPECT_EQ(gDeletingMap, 0);
  EXPECT_FALSE(gClearingDesign);

  // The reader then shows the design it built.
  Map* loaded = new Map(3, "loaded", kRootMap, nullptr, nullptr);
  editor_->ShowFirstRootMap();
  EXPECT_EQ(editor_->CurrentMap(), loaded);
  EXPECT_EQ(editor_->TopMap(), loaded);
}

TEST_F(DisplayManagerTest, ShowFirstRootMapPrefersRootsThenAnyMapThenANewRoot) {
  // The names put the plug-in map first in the list, so choosing "z-root" shows that the map's
  // kind counts before list order.
  Map* plug = new Map("a-plug", kPluginMap);
  Map* root = new Map("z-root", kRootMap);
  editor_->ShowFirstRootMap();
  EXPECT_EQ(editor_->CurrentMap(), root);

  delete root;
  editor_->ShowFirstRootMap();
  EXPECT_EQ(editor_->CurrentMap(), plug);
  EXPECT_EQ(window_.hierarchy, std::vector<std::string>{"N       a-plug (Plugin)"});

  delete plug;
  // Deleting the last map leaves no current map. ShowFirstRootMap then has to create one, called
  // "root".
  ASSERT_EQ(editor_->CurrentMap(), nullptr);
  editor_->ShowFirstRootMap();
  ASSERT_NE(editor_->CurrentMap(), nullptr);
  EXPECT_STREQ(editor_->CurrentMap()->GetName(), "root");
}

TEST_F(DisplayManagerTest, HasOtherRootMapIgnoresTheTopMapAndPluginMaps) {
  Map* top = new Map("top", kRootMap);
  // "top" is a root map itself but does not count as another one, and the plug-in map does not
  // count either, so a second root is needed for true.
  editor_->SetMap(top);
  new Map("plug", kPluginMap);
  EXPECT_FALSE(editor_->HasOtherRootMap());
  new Map("second", kRootMap);
  EXPECT_TRUE(editor_->HasOtherRootMap());
}

TEST_F(DisplayManagerTest, ReplaceComponentReferencesRepointsEveryMap) {
  auto* from = new Component(1, "From", false, 0, nullptr);
  auto* to = new Component(2, "To", false, 0, nullptr);
  Map* one = new Map("one", kRootMap);
  Map* two = new Map("two", kRootMap);
  // One reference in each of two maps shows that the replacement reaches beyond the current map.
  for (Map* map : {one, two}) {
    auto* reference = new ComponentReference(0.2f, 0.2f, 0.3f, 0.3f, nullptr);
    reference->SetComponent(from);
    map->AddComponentReference(reference);
  }
  to->AddRef();  // keeps To alive whatever happens
  // Replacing a component by itself must leave the count at 2. Letting go of the old references
  // before taking new ones could bring it to 0 and delete the component.
  editor_->ReplaceComponentReferences(from, from);
  EXPECT_EQ(from->ReferenceCount(), 2);

  editor_->ReplaceComponentReferences(from, to);
  EXPECT_EQ(one->ComponentReferences()->FirstItem()->ReferencedComponent(), to);
  EXPECT_EQ(two->ComponentReferences()->FirstItem()->ReferencedComponent(), to);
  // One count from AddRef and two from the repointed references make 3. From has lost both of its
  // references and is deleted, so its pointer must not be used after this point.
  EXPECT_EQ(to->ReferenceCount(), 3);
  // The last release deleted From.
  EXPECT_EQ(gComponentManager->Components()->Size(), 1);
}

TEST_F(DisplayManagerTest, DestroyingAMapCutsTheNavigationAndTheDisplayOnlyMode) {
  Map* top = new Map("top", kRootMap);
  editor_->SetMap(top);
  Map* other = new Map("other", kRootMap);
  editor_->DisplayMapOnly(other);
  ASSERT_EQ(editor_->CurrentMap(), other);

  delete top;  // remembered by Display Only Mode and at level 0
  EXPECT_EQ(editor_->DisplayOnlyMap(), nullptr);
  EXPECT_EQ(editor_->TopMap(), nullptr);
  EXPECT_EQ(editor_->CurrentMap(), other);
  // With level 0 deleted, the map still on screen takes over the first line of the hierarchy.
  EXPECT_EQ(window_.hierarchy, std::vector<std::string>{"0   other"});
  editor_->RestoreFromDisplayOnly();  // nothing remembered: nothing happens
  EXPECT_EQ(editor_->CurrentMap(), other);

  delete other;
  EXPECT_EQ(editor_->CurrentMap(), nullptr);
  EXPECT_EQ(editor_->Paths(), nullptr);
}
