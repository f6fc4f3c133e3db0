/*
 * Checks maps from construction to destruction: unique names, the counts of root and plug-in maps,
 * extent, path labels, XML output, and what is unlinked when a map is deleted. Maps are made with
 * plain new and join the editor's list by themselves, which is why the tests can ask the editor
 * about them afterwards. There are two constructors: the one with a load id also makes the map
 * current, the other does not. Prompts are answered from a queue in the script, which also records
 * the calls for checking.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "editor_fixture.h"
#include "paths/path_label.h"

using MapTest = EditorTest;

namespace {

// What a writer puts into a file, as text.
template <class Writer>
std::string Written(Writer write) {
  // The temporary file disappears when closed. Between writing and reading the same stream must be
  // flushed and repositioned, hence the flush and rewind before the loop.
  FILE* file = std::tmpfile();
  write(file);
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[512];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
  std::fclose(file);
  return text;
}

}  // namespace

// The suffix counts across both kinds, so a plug-in map also gives way to root maps of the same
// name. The load id stays as given.
TEST_F(MapTest, LoadedMapsWithOneNameBecomeUnique) {
  Map* first = new Map(1, "design", kRootMap, nullptr, nullptr);
  Map* second = new Map(2, "design", kRootMap, nullptr, nullptr);
  Map* third = new Map(3, "design", kPluginMap, nullptr, nullptr);
  EXPECT_STREQ(first->GetName(), "design");
  EXPECT_STREQ(second->GetName(), "design-1");
  EXPECT_STREQ(third->GetName(), "design-2");
  EXPECT_EQ(third->LoadId(), 3);
}

TEST_F(MapTest, UniqueNamesOfLongNamesStayWithin64CharactersAndUnique) {
  const std::string long_name(70, 'x');
  Map* first = new Map(1, long_name.c_str(), kRootMap, nullptr, nullptr);
  // A name of 70 characters is cut to 64 even when nothing clashes with it.
  EXPECT_EQ(std::string(first->GetName()), std::string(64, 'x'));
  std::vector<std::string> names = {first->GetName()};
  // The first map is names[0], and the eleven made here get the suffixes -1 to -11.
  for (int i = 0; i < 11; ++i) {
    Map* next = new Map(2 + i, long_name.c_str(), kRootMap, nullptr, nullptr);
    names.push_back(next->GetName());
  }
  // The name is shortened further to make room for the suffix: 62 characters plus "-1" is 64, and
  // 61 plus "-11" is 64 again. Cutting after adding the suffix would lose it and leave equal
  // names.
  EXPECT_EQ(names[1], std::string(62, 'x') + "-1");
  EXPECT_EQ(names[11], std::string(61, 'x') + "-11");
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_LE(names[i].size(), 64u);
    for (std::size_t j = i + 1; j < names.size(); ++j) EXPECT_NE(names[i], names[j]);
  }
  // The result is the caller's own text, not a shared buffer.
  const std::string a = Map::UniqueMapName("fresh");
  // Asking for a name makes no map, so this gives the next number after the eleven above.
  const std::string b = Map::UniqueMapName(long_name.c_str());
  EXPECT_EQ(a, "fresh");
  EXPECT_EQ(b, std::string(61, 'x') + "-12");
}

TEST_F(MapTest, ConstructorsJoinTheEditorAndOnlyTheLoaderMakesItCurrent) {
  Map* made = new Map("made", kRootMap);
  // The short constructor adds the map to the editor but leaves the choice of the current map to
  // the caller.
  EXPECT_EQ(editor_->CurrentMap(), nullptr);
  EXPECT_EQ(made->GetTitle(), nullptr);
  EXPECT_EQ(made->GetDescription(), nullptr);
  Map* loaded = new Map(5, "loaded", kPluginMap, "", "words");
  EXPECT_EQ(editor_->CurrentMap(), loaded);
  // An empty title given to the loading constructor is stored as null, unlike one set later
  // through SetTitle, which stays an empty text.
  EXPECT_EQ(loaded->GetTitle(), nullptr);
  EXPECT_STREQ(loaded->GetDescription(), "words");
  // The id follows the order of creation and has nothing to do with the load id 5.
  EXPECT_EQ(made->Id(), 0);
  EXPECT_EQ(loaded->Id(), 1);
  EXPECT_TRUE(loaded->IsPluginMap());
  EXPECT_TRUE(loaded->IsOfKind(true));
  EXPECT_FALSE(made->IsOfKind(true));
}

TEST_F(MapTest, SetKindMovesOneCountBetweenRootAndPluginMaps) {
  Map* map = new Map("m", kRootMap);
  new Map("p", kPluginMap);
  ASSERT_EQ(Map::RootMapCount(), 1);
  ASSERT_EQ(Map::PluginMapCount(), 1);
  map->SetKind(kPluginMap);
  EXPECT_EQ(Map::RootMapCount(), 0);
  EXPECT_EQ(Map::PluginMapCount(), 2);
  // Setting the kind a map already has must not count it a second time.
  map->SetKind(kPluginMap);
  EXPECT_EQ(Map::PluginMapCount(), 2);
  map->SetKind(kRootMap);
  EXPECT_EQ(Map::RootMapCount(), 1);
  EXPECT_EQ(Map::PluginMapCount(), 1);
  // The destructor takes the map out of the count of its present kind, which is root again by now.
  delete map;
  EXPECT_EQ(Map::RootMapCount(), 0);
}

TEST_F(MapTest, TitleAndDescriptionKeepEmptyTexts) {
  Map* map = new Map("m", kRootMap);
  // The empty text stays distinct from null here, so GetTitle returns "" and not a null pointer.
  map->SetTitle("");
  map->SetDescription("about");
  EXPECT_STREQ(map->GetTitle(), "");
  EXPECT_STREQ(map->GetDescription(), "about");
}

TEST_F(MapTest, EmptyMapExtent) {
  Map* map = new Map("m", kRootMap);
  float top, bottom, left, right;
  // With nothing to measure the extent falls back to a fixed area from 0 to 0.985 in both
  // directions.
  map->BoundingBox(&top, &bottom, &left, &right);
  EXPECT_FLOAT_EQ(top, 0.0f);
  EXPECT_FLOAT_EQ(bottom, 0.985f);
  EXPECT_FLOAT_EQ(left, 0.0f);
  EXPECT_FLOAT_EQ(right, 0.985f);
}

TEST_F(MapTest, ExtentCoversTopLevelComponentReferences) {
  Map* map = new Map("m", kRootMap);
  // The arguments are left, top, width and height, so this reference reaches from 0.2 to 0.7
  // across and from 0.3 to 0.7 down. The inner one lies within it.
  auto* outer = new ComponentReference(0.2f, 0.3f, 0.5f, 0.4f, nullptr);
  auto* inner = new ComponentReference(0.3f, 0.4f, 0.1f, 0.1f, outer);
  map->AddComponentReference(outer);
  map->AddComponentReference(inner);
  float top, bottom, left, right;
  map->BoundingBox(&top, &bottom, &left, &right);
  // The extent leaves 0.04 of extra room above the topmost reference; the other three sides fit
  // exactly.
  EXPECT_FLOAT_EQ(top, 0.3f - 0.04f);
  EXPECT_FLOAT_EQ(bottom, 0.7f);
  EXPECT_FLOAT_EQ(left, 0.2f);
  EXPECT_FLOAT_EQ(right, 0.7f);
}

TEST_F(MapTest, PathLabelPromptStripsBlanksCutsAndRetriesAfterEmptyOrClashingAnswers) {
  Map* map = new Map("m", kRootMap);
  new PathLabel("taken", map);
  // The three answers end differently: the first is empty once its blanks are gone, the second
  // becomes "taken" and clashes, and the third becomes "mylabel" and is accepted. Blanks must go
  // before the checks, or "ta ken" would pass.
  Script().QueueInputText(true, "   ");
  Script().QueueInputText(true, "ta ken");
  Script().QueueInputText(true, " my label ");
  EXPECT_EQ(map->PromptPathLabel(" Enter label for new path ", ""), "mylabel");
  EXPECT_EQ(Script().CountOf("InputText"), 3);
  std::vector<std::string> messages;
  for (const RecordedCall& call : Script().Records()) {
    if (call.name == "ShowMessage") messages.push_back(call.arguments.at(0));
  }
  EXPECT_EQ(messages, (std::vector<std::string>{" Label Is Empty ", " Label Already Exists "}));

  // A label is cut to 40 characters without a message or another prompt.
  Script().QueueInputText(true, std::string(45, 'q'));
  EXPECT_EQ(map->PromptPathLabel("msg", ""), std::string(40, 'q'));
}

TEST_F(MapTest, PathLabelPromptGivesNothingWhenCancelledOrUnchanged) {
  Map* map = new Map("m", kRootMap);
  new PathLabel("current", map);
  Script().QueueInputText(false);
  EXPECT_EQ(map->PromptPathLabel("msg", "current"), "");
  // Without its blank the answer equals the current label. That label exists in the map, so the
  // comparison with it has to come before the clash check, or the user would be told it is taken.
  Script().QueueInputText(true, "cur rent");
  EXPECT_EQ(map->PromptPathLabel("msg", "current"), "");
  EXPECT_EQ(Script().CountOf("ShowMessage"), 0);
}

TEST_F(MapTest, PathLabelsAreFoundByLoadId) {
  Map* map = new Map("m", kRootMap);
  PathLabel* label = new PathLabel(12, "twelve", map);
  EXPECT_EQ(map->FindPathLabel(12), label);
  EXPECT_EQ(map->FindPathLabel(13), nullptr);
  // The constructor has already put the label into its map, and adding it again must not list it
  // twice.
  map->AddPathLabel(label);
  EXPECT_EQ(map->PathLabels()->Size(), 1);
}

TEST_F(MapTest, SaveXMLOfAnEmptyMapWritesNeitherPathNorStructureBlock) {
  Map* map = new Map(0, "Top & <sub>", kRootMap, "T", nullptr);
  const std::string text = Written([&](FILE* file) { map->SaveXML(file); });
  // A missing description is still written as an empty attribute, and markup characters in the
  // name are escaped.
  EXPECT_EQ(
      text,
      "<model model-id=\"m0\" model-name=\"Top &amp; &lt;sub&gt;\" title=\"T\" description=\"\" >\n"
      "\n"
      "</model>\n"
      "\n");
}

TEST_F(MapTest, SaveXMLWritesTopLevelReferencesWithTheirChildren) {
  Map* map = new Map("m", kRootMap);
  auto* component = new Component(4, "Server", false, 0, nullptr);
  auto* outer = new ComponentReference(0.2f, 0.2f, 1.0f, 1.0f, nullptr);
  outer->SetComponent(component);
  // Written sizes are half the editor's, and a child's position counts from its parent. For the
  // inner reference (0.4 - 0.2) / 2 gives 0.100000, the same figure as the outer one's 0.2 / 2.
  auto* inner = new ComponentReference(0.4f, 0.4f, 0.2f, 0.2f, outer);
  inner->SetRole("backup");
  map->AddComponentReference(outer);
  map->AddComponentReference(inner);
  const std::string text = Written([&](FILE* file) { map->SaveXML(file); });
  // The child is not nested in its parent's element. It follows as a sibling and names the parent
  // through component-parent, so the parent comes first.
  EXPECT_EQ(text,
            "<model model-id=\"m0\" model-name=\"m\" title=\"\" description=\"\" >\n"
            "\n"
            "   <structure-spec>\n"
            "      <component-ref component-ref-id=\"cr0\" fx=\"0.100000\" fy=\"0.100000\" "
            "width=\"0.500000\" "
            "height=\"0.500000\" anchored=\"no\" referenced-component=\"c0\">\n"
            "      </component-ref>\n"
            "\n"
            "      <component-ref component-ref-id=\"cr1\" fx=\"0.100000\" fy=\"0.100000\" "
            "width=\"0.100000\" "
            "height=\"0.100000\" anchored=\"no\" component-parent=\"cr0\" role=\"backup\">\n"
            "      </component-ref>\n"
            "\n"
            "   </structure-spec>\n"
            "\n"
            "</model>\n"
            "\n");
}

TEST_F(MapTest, DestroyingAMapLeavesItsUcmSetsAndTheEditor) {
  Map* keep = new Map("keep", kRootMap);
  Map* gone = new Map("gone", kPluginMap);
  auto* set = new UcmSet("set", gone, nullptr);
  UcmSet::InsertSorted(set);
  set->AddMap(keep, nullptr);
  // The map is both the primary map of the set and a member of it, so its destructor has two
  // separate links to undo.
  set->AddMap(gone, "its comment");
  editor_->SetCurrentMap(gone);

  delete gone;

  EXPECT_FALSE(set->ContainsMap(gone));
  EXPECT_TRUE(set->ContainsMap(keep));
  EXPECT_EQ(set->PrimaryMap(), nullptr);
  EXPECT_TRUE(set->MemberList(kPluginMap)->IsEmpty());
  EXPECT_EQ(editor_->GetMaps()->Size(), 1);
  // The editor does not choose a replacement when the current map is deleted, even though another
  // map is left.
  EXPECT_EQ(editor_->CurrentMap(), nullptr);
  // The flag must be back at zero, because a value left over would make later deletions look like
  // part of a map's destruction.
  EXPECT_EQ(gDeletingMap, 0);
  EXPECT_EQ(Map::PluginMapCount(), 0);
}

TEST_F(MapTest, DestroyingAnotherMapPointsTheEditorBackAtTheCurrentOne) {
  Map* current = new Map("current", kRootMap);
  Map* other = new Map("other", kRootMap);
  editor_->SetCurrentMap(current);
  delete other;
  // The editor, its figures and the transformation manager each refer to a map or its contents.
  // They must agree on the surviving map again, or edits would go to the deleted one.
  EXPECT_EQ(editor_->CurrentMap(), current);
  EXPECT_EQ(editor_->Figures(), current->Figures());
  EXPECT_EQ(TransformationManager::Instance()->GetHypergraph(), current->GetHypergraph());
}

TEST_F(MapTest, DestroyingAMapReleasesTheDefinitionsOfItsComponentReferences) {
  Map* map = new Map("m", kRootMap);
  auto* component = new Component(4, "Server", false, 0, nullptr);
  // One count is taken here and one by SetComponent. Deleting the map gives back only the
  // reference's own, so 1 remains.
  component->AddRef();  // held by something else too
  auto* reference = new ComponentReference(0.2f, 0.2f, 0.3f, 0.3f, nullptr);
  reference->SetComponent(component);
  map->AddComponentReference(reference);
  // The selection points into the map about to be deleted and has to be cleared with it.
  gSelectedComponent = reference;
  delete map;
  EXPECT_EQ(gSelectedComponent, nullptr);
  // References of a deleted map skip their unlinking but give back their definition.
  EXPECT_EQ(component->ReferenceCount(), 1);
}

TEST_F(MapTest, RemoveParentStubKeepsTheCountInStepWithTheList) {
  Map* map = new Map("m", kPluginMap);
  char somewhere = 0;
  auto* stub = reinterpret_cast<Stub*>(&somewhere);  // an address only; never used as a stub
  map->AddParentStub(stub);
  EXPECT_EQ(map->ParentStubCount(), 1);
  EXPECT_FALSE(map->HasNoParents());
  map->RemoveParentStub(stub);
  // The stub is no longer listed, so this call must leave the count alone; lowering it regardless
  // would give -1 and make HasNoParents wrong.
  map->RemoveParentStub(stub);
  EXPECT_EQ(map->ParentStubCount(), 0);
  EXPECT_TRUE(map->HasNoParents());
  EXPECT_TRUE(map->IsUnreferenced());
}
