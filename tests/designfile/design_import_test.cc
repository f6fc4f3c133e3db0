/*
 * Reads small design files into an editor that may already hold a design and checks what an import
 * does with clashing names, clashing ids, the bindings between elements and the lookup of maps by
 * name. The tests build the file text from string helpers, load a first design plainly, then load
 * another text with LoadText's second argument true and compare the imported map's elements with
 * the design's own. Scripted answers stand in for the user: an answer must be queued before the
 * load that asks for it, and the recorded calls show how often the question came. The design, its
 * variables and its directories are shared by the whole process, so the order of loads within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "design/component_reference.h"
#include "design/data_store_access.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/service_request.h"
#include "design/variable_operation.h"
#include "designfile/design_reader_test_support.h"
#include "designfile/map_duplicate.h"
#include "paths/condition_manager.h"

namespace {

// A file with the component "Server" (c0), the responsibilities "handle" (r0, with a
// precondition) and "reply" (r1), and one root map "main" (m0) showing both on a path in Server.
std::string ImportedFile(const std::string& component = "Server") {
  // The map text uses the numbers 0, 1 and 0 for its responsibilities and its component, which are
  // the r0, r1 and c0 defined just above it, so its references resolve within this one file.
  return DesignText(
      "<component-specification><component component-id=\"c0\" component-name=\"" + component +
      "\" formal=\"no\" colour=\"0\"><regular /></component></component-specification>\n"
      "<responsibility-specification>\n"
      "<responsibility resp-id=\"r0\" resp-name=\"handle\"><precondition-list composition=\"AND\">"
      "<condition name=\"fresh\" /></precondition-list></responsibility>\n"
      "<responsibility resp-id=\"r1\" resp-name=\"reply\" />\n"
      "</responsibility-specification>\n" +
      RootMaps(MapText(0, "main", {0, 1}, 0)));
}

// A null entry becomes the text "null" instead of being dereferenced, so an unresolved reference
// shows up as a readable mismatch when the vectors are compared.
std::vector<std::string> Names(const std::vector<Responsibility*>& responsibilities) {
  std::vector<std::string> names;
  for (Responsibility* responsibility : responsibilities)
    names.push_back(responsibility ? responsibility->Name() : "null");
  return names;
}

// Looks only at the first component reference, so the map must have at least one.
Component* ComponentOf(Map* map) {
  return map->ComponentReferences()->FirstItem()->ReferencedComponent();
}

// Adds a starting design to ReaderTest that is read from ImportedFile, so that importing the same
// text afterwards clashes on Server, handle and reply.
class ImportTest : public ReaderTest {
 protected:
  // The design first holds what the file holds, read normally.
  void LoadFileOnce() {
    // A failed assertion leaves only this helper and not the test that called it.
    ASSERT_EQ(LoadText(ImportedFile()), 0);
    original_ = MapNamed("main");
    ASSERT_NE(original_, nullptr);
  }
  // A borrowed pointer that the fixture never deletes. It is set by LoadFileOnce, so a test that
  // does not call that first must not use it.
  Map* original_ = nullptr;
};

TEST_F(ImportTest, WithoutClashesNothingIsAskedAndIdsAreShifted) {
  // This design has other names but the same ids r0, r1 and c0 as the imported file, so only the
  // ids collide, which the import has to settle without asking.
  ASSERT_EQ(
      LoadText(DesignText(
          "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"other\" />"
          "<responsibility resp-id=\"r1\" resp-name=\"more\" /></responsibility-specification>\n"
          "<component-specification><component component-id=\"c0\" component-name=\"Box\" "
          "formal=\"no\" colour=\"0\"><regular /></component></component-specification>\n" +
          RootMaps(MapText(0, "first", {0, 1}, 0)))),
      0);
  Map* first = MapNamed("first");
  // With true as second argument the file is imported: the design's own map stays beside the new
  // one.
  ASSERT_EQ(LoadText(ImportedFile(), true), 0);

  EXPECT_EQ(Script().CountOf("AskQuestion"), 0);
  EXPECT_EQ(ImportMode(), 0);
  Map* imported = FirstImportedMap();
  ASSERT_NE(imported, nullptr);
  EXPECT_STREQ(imported->GetName(), "main");
  // The editor stays on its map after an import.
  EXPECT_EQ(gDisplayManager->CurrentMap(), first);
  // Without the shift, the imported map's r0 and r1 would find the design's "other" and "more"
  // instead of the definitions that came with it.
  EXPECT_EQ(Names(ReferencedResponsibilities(imported)),
            (std::vector<std::string>{"handle", "reply"}));
  EXPECT_EQ(Names(ReferencedResponsibilities(first)), (std::vector<std::string>{"other", "more"}));
  EXPECT_STREQ(ComponentOf(imported)->Name(), "Server");
  EXPECT_STREQ(ComponentOf(first)->Name(), "Box");
  EXPECT_EQ(ResponsibilityNamed("handle")->LoadId(), 2);  // r0 past the two load ids in use
}

TEST_F(ImportTest, SubstituteUsesTheExistingElements) {
  LoadFileOnce();
  Responsibility* handle = ResponsibilityNamed("handle");
  Component* server = ComponentOf(original_);
  // The answer 1 substitutes and 0 extends; ImportMode reports the same number after the load.
  Script().QueueAskQuestion(1);
  ASSERT_EQ(LoadText(ImportedFile(), true), 0);

  EXPECT_EQ(Script().CountOf("AskQuestion"), 1);
  EXPECT_EQ(Script().LastCall("AskQuestion"),
            "AskQuestion(Choose Import Mode|Name clashes between existing/importing elements have "
            "been detected.|"
            "Do you wish to substitute existing elements in place of imported elements ?|"
            "Substitute Conflicting Elements|Extend Names of Conflicting Elements|1)");
  EXPECT_EQ(ImportMode(), 1);
  // The file's definitions give way to the existing ones, so no second "handle" or "reply" appears
  // under any name.
  EXPECT_EQ(ResponsibilityNames(), (std::vector<std::string>{"handle", "reply"}));
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"Server"});
  Map* imported = FirstImportedMap();
  ASSERT_NE(imported, nullptr);
  EXPECT_NE(imported, original_);
  // This compares pointers and not names: both maps must hold the very same Responsibility
  // objects.
  EXPECT_EQ(ReferencedResponsibilities(imported), ReferencedResponsibilities(original_));
  EXPECT_EQ(ComponentOf(imported), server);
  // One reference comes from the original map and one from the imported map.
  EXPECT_EQ(handle->ReferenceCount(), 2);
  EXPECT_EQ(server->ReferenceCount(), 2);
  // The file's precondition of the substituted responsibility is not added to the existing one.
  EXPECT_EQ(handle->Conditions()->List(1)->Size(), 1);
}

TEST_F(ImportTest, ExtendAddsRenamedCopies) {
  LoadFileOnce();
  Script().QueueAskQuestion(0);
  ASSERT_EQ(LoadText(ImportedFile(), true), 0);

  EXPECT_EQ(Script().CountOf("AskQuestion"), 1);
  EXPECT_EQ(ImportMode(), 0);
  // The design's elements keep their names; the imported ones carry the suffix -1.
  EXPECT_EQ(ResponsibilityNames(),
            (std::vector<std::string>{"handle", "handle-1", "reply", "reply-1"}));
  EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"Server", "Server-1"}));
  Map* imported = FirstImportedMap();
  EXPECT_EQ(Names(ReferencedResponsibilities(imported)),
            (std::vector<std::string>{"handle-1", "reply-1"}));
  EXPECT_EQ(Names(ReferencedResponsibilities(original_)),
            (std::vector<std::string>{"handle", "reply"}));
  EXPECT_STREQ(ComponentOf(imported)->Name(), "Server-1");
  // The renamed copy brings its own precondition from the file, whereas substituting drops it.
  EXPECT_EQ(ResponsibilityNamed("handle-1")->Conditions()->List(1)->Size(), 1);
}

// The question comes at the first clash, a component here, and its answer serves the later
// clashing responsibilities of the same import; the next import asks again.
TEST_F(ImportTest, TheQuestionIsAskedOncePerImport) {
  ASSERT_EQ(
      LoadText(DesignText(
          "<component-specification><component component-id=\"c0\" component-name=\"Server\" "
          "formal=\"no\" colour=\"0\"><regular /></component></component-specification>\n"
          "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"other\" />"
          "</responsibility-specification>\n" +
          RootMaps(MapText(0, "first", {0}, 0)))),
      0);
  // In this first import only Server clashes. The names handle and reply are new to the design, so
  // both are added unchanged.
  Script().QueueAskQuestion(1);
  ASSERT_EQ(LoadText(ImportedFile(), true), 0);
  EXPECT_EQ(Script().CountOf("AskQuestion"), 1);
  EXPECT_EQ(ComponentNames(), std::vector<std::string>{"Server"});
  EXPECT_EQ(ResponsibilityNames(), (std::vector<std::string>{"handle", "other", "reply"}));

  // Now Server, handle and reply all clash, yet one queued answer has to serve the three of them.
  // The count of 2 below is the total of both imports.
  Script().QueueAskQuestion(0);
  ASSERT_EQ(LoadText(ImportedFile(), true), 0);
  EXPECT_EQ(Script().CountOf("AskQuestion"), 2);
  EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"Server", "Server-1"}));
  EXPECT_EQ(ResponsibilityNames(),
            (std::vector<std::string>{"handle", "handle-1", "other", "reply", "reply-1"}));
}

// Devices, data stores, access modes and variables of an imported file get ids past the design's,
// and the file's references bind to the imported ones.
TEST_F(ImportTest, ImportedAnnotationsBindToTheImportedObjects) {
  // The words in capitals are placeholders for names; the ids bv0, r0, dv0, ds0 and am1 are the
  // same in each file made from this text.
  const std::string annotated =
      "<path-variable-list><boolean-variable boolvar-id=\"bv0\" name=\"VARNAME\" ref-count=\"1\" "
      "/></path-variable-list>\n"
      "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"RESPNAME\">"
      "<data-store-spec><data-store-access data-store-id=\"ds0\" access-mode-id=\"am1\" "
      "/></data-store-spec>"
      "<service-request-spec><service-request service-type=\"dv0\" request-number=\"1\" "
      "/></service-request-spec>"
      "<variable-operation-list><variable-operation variable-id=\"bv0\" value=\"!bv0\" "
      "/></variable-operation-list>"
      "</responsibility></responsibility-specification>\n"
      "<device-directory><device device-id=\"dv0\" device-type=\"disk\" device-name=\"DEVNAME\" "
      "op-time=\"1\" />"
      "</device-directory>\n"
      "<data-store-directory><data-store data-store-id=\"ds0\" data-store-item=\"STORE\" />"
      "<access-mode access-mode-id=\"am1\" access-mode-item=\"MODE\" /></data-store-directory>\n";
  // Makes two files that differ in names but not in ids, so the import has to move the ids. With
  // the suffix B the device becomes DEVNAMEB and the map mainB.
  const auto file = [&annotated](const std::string& suffix) {
    std::string text = DesignText(annotated + RootMaps(MapText(0, "main" + suffix, {0})));
    for (const char* name : {"VARNAME", "RESPNAME", "DEVNAME", "STORE", "MODE"}) {
      // Only the first match is replaced. If a placeholder were missing, find would return npos
      // and replace would throw std::out_of_range.
      text.replace(text.find(name), std::string(name).size(), name + suffix);
    }
    return text;
  };
  ASSERT_EQ(LoadText(file("A")), 0);
  ASSERT_EQ(LoadText(file("B"), true), 0);
  EXPECT_EQ(Script().CountOf("AskQuestion"), 0);

  Responsibility* imported = ResponsibilityNamed("RESPNAMEB");
  ASSERT_NE(imported, nullptr);
  // The ids are taken from the imported responsibility and not written here as numbers, so the
  // test does not depend on how far the import shifted them.
  const int device = imported->ServiceRequests()->FirstItem()->DeviceId();
  ASSERT_NE(DeviceDirectory::Instance()->FindDevice(device), nullptr);
  EXPECT_STREQ(DeviceDirectory::Instance()->FindDevice(device)->Name(), "DEVNAMEB");
  DataStoreAccess* access = imported->DataStoreAccesses()->FirstItem();
  EXPECT_STREQ(DataStoreDirectory::Instance()->ItemName(kDataStores, access->DataStoreId()),
               "STOREB");
  EXPECT_STREQ(DataStoreDirectory::Instance()->ItemName(kAccessModes, access->AccessModeId()),
               "MODEB");
  VariableOperation* operation = imported->VariableOperations()->FirstItem();
  BooleanVariable* variable = BooleanVariable::GetVariable(operation->VariableId());
  ASSERT_NE(variable, nullptr);
  EXPECT_STREQ(variable->Name(), "VARNAMEB");
  // The expression text contains a variable id as well, so it has to be rewritten together with
  // the operation's own id: with the variable at id 1, "!bv0" from the file must read "!bv1".
  EXPECT_EQ(operation->StoredExpression(), "!bv" + std::to_string(variable->Id()));
  EXPECT_EQ(variable->ReferenceCount(), 2);

  // The design's own objects keep their ids and names.
  Responsibility* own = ResponsibilityNamed("RESPNAMEA");
  EXPECT_STREQ(DeviceDirectory::Instance()
                   ->FindDevice(own->ServiceRequests()->FirstItem()->DeviceId())
                   ->Name(),
               "DEVNAMEA");
  EXPECT_STREQ(
      BooleanVariable::GetVariable(own->VariableOperations()->FirstItem()->VariableId())->Name(),
      "VARNAMEA");
  // The two names differ, so neither variable is merged into the other.
  EXPECT_EQ(gBooleanVariables.Size(), 2);
}

// A variable whose name the design has is the design's variable: guards name variables by name.
TEST_F(ImportTest, AnImportedVariableOfAKnownNameIsTheKnownOne) {
  // The file knows "ready" as bv3 while the design below has it as bv1, so only the name connects
  // the two.
  const std::string text = DesignText(
      "<path-variable-list><boolean-variable boolvar-id=\"bv3\" name=\"ready\" ref-count=\"0\" "
      "/></path-variable-list>\n"
      "<responsibility-specification><responsibility resp-id=\"r0\" resp-name=\"set\">"
      "<variable-operation-list><variable-operation variable-id=\"bv3\" value=\"T\" "
      "/></variable-operation-list>"
      "</responsibility></responsibility-specification>\n" +
      RootMaps(MapText(0, "main", {0})));
  // "ready" is deliberately not the first variable: its id 1 can be told from the 0 of "other",
  // which a wrong match could give.
  ASSERT_EQ(LoadText(DesignText(
                "<path-variable-list><boolean-variable boolvar-id=\"bv0\" name=\"other\" />"
                "<boolean-variable boolvar-id=\"bv1\" name=\"ready\" /></path-variable-list>\n" +
                RootMaps(MapText(0, "first", {})))),
            0);
  // The answer 0 asks for renamed copies of clashing elements. Even so no third variable may
  // appear, which is why the size below stays 2.
  Script().QueueAskQuestion(0);
  ASSERT_EQ(LoadText(text, true), 0);
  EXPECT_EQ(gBooleanVariables.Size(), 2);
  Responsibility* set = ResponsibilityNamed("set");
  ASSERT_NE(set, nullptr);
  // The operation's bv3 must have been turned into 1, the id of the design's own "ready".
  EXPECT_EQ(set->VariableOperations()->FirstItem()->VariableId(), 1);
  EXPECT_EQ(BooleanVariable::GetVariable(1)->ReferenceCount(), 1);
}

}  // namespace

namespace {

// Ids at the end of the int range, moved by import offsets, neither wrap nor end the run: a file
// with the largest ids a file may hold, imported again and again, keeps being read.
TEST_F(ImportTest, IdsAtTheEndOfTheRangeDoNotWrap) {
  // The component, responsibility, device, data store and access mode all have the number
  // 99999999, and the references between them use it too, so each kind of id is shifted from the
  // same high value.
  const std::string sections =
      "<component-specification><component component-id=\"c99999999\" component-name=\"Far\" "
      "formal=\"no\" "
      "colour=\"0\"><regular processor-id=\"dv99999999\" /></component></component-specification>\n"
      "<responsibility-specification><responsibility resp-id=\"r99999999\" resp-name=\"far\">"
      "<data-store-spec><data-store-access data-store-id=\"ds99999999\" "
      "access-mode-id=\"am99999999\" />"
      "</data-store-spec><service-request-spec><service-request service-type=\"dv99999999\" "
      "request-number=\"1\" />"
      "</service-request-spec></responsibility></responsibility-specification>\n"
      "<device-directory><device device-id=\"dv99999999\" device-type=\"disk\" device-name=\"d\" "
      "op-time=\"1\" />"
      "</device-directory>\n"
      "<data-store-directory><data-store data-store-id=\"ds99999999\" data-store-item=\"s\" />"
      "<access-mode access-mode-id=\"am99999999\" access-mode-item=\"m\" "
      "/></data-store-directory>\n";
  const std::string file = DesignText(sections + RootMaps(MapText(0, "far", {99999999}, 99999999)));
  LoadFileOnce();
  // If each import simply added the highest id in use, ids would grow by about 100 million a
  // round. After 25 rounds they would be near 2.5 billion, past the 2147483647 a 32-bit int can
  // hold.
  for (int i = 0; i < 25; ++i) {
    // The first import brings "Far" and "far" as new names, so nothing is asked; an answer queued
    // then would be left over for a later question.
    if (i > 0) Script().QueueAskQuestion(0);
    ASSERT_EQ(LoadText(file, true), 0) << i;
    EXPECT_EQ(ReferencedResponsibilities(FirstImportedMap()).size(), 1u) << i;
  }
  // The editor still makes devices and data stores of its own.
  DeviceDirectory::Instance()->AddNewDevice(kDeviceDisk, "new", 1.0, "");
  DataStoreDirectory::Instance()->AddNamedItem("new");
  EXPECT_EQ(Names(ReferencedResponsibilities(original_)),
            (std::vector<std::string>{"handle", "reply"}));
}

// The editor finds a map by its name through an index kept beside its sorted list: after every
// way a map comes, goes or changes its name, each name finds the first map of that name in the
// list, and a name no map has finds none.
TEST_F(ImportTest, FindingAMapByNameFollowsEveryChangeOfTheMaps) {
  // The file lists b before a, so the maps have to be put in order as they are read.
  const std::string two_maps = DesignText(RootMaps(MapText(0, "b", {}) + MapText(1, "a", {})));
  // Names stay in this set after their map has gone, so that later steps also look up names that
  // must no longer be found.
  std::set<std::string> names_seen;
  // The list is taken as the truth: its names must be in strcmp order, FindMap must give the first
  // map of each name in it, and MapNameExists must be false for a name that has left it.
  const auto expect_index_true = [&names_seen](const std::string& step) {
    std::vector<std::string> listed;
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance())
      listed.push_back(maps->CurrentItem()->GetName());
    for (const std::string& name : listed) names_seen.insert(name);
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (i > 0) {
        EXPECT_LE(std::strcmp(listed[i - 1].c_str(), listed[i].c_str()), 0) << step;
        // Of maps with equal names only the first has to be found, so the later ones are passed
        // over: for a, a, b the lookups are compared at index 0 and 2.
        if (listed[i - 1] == listed[i]) continue;
      }
      EXPECT_EQ(gDisplayManager->FindMap(listed[i].c_str()), maps->GetAt(static_cast<int>(i)))
          << step << ": " << listed[i];
    }
    for (const std::string& name : names_seen) {
      const bool listed_now = std::find(listed.begin(), listed.end(), name) != listed.end();
      EXPECT_EQ(gDisplayManager->MapNameExists(name.c_str()), listed_now) << step << ": " << name;
    }
  };
  // Looks the map up anew in each step instead of keeping a pointer, since the reads and deletions
  // in between can end the life of a map.
  const auto map_named = [](const char* name) { return gDisplayManager->FindMap(name); };
  // The steps run in this order and build on each other. For instance, "duplicate" needs the map
  // renamed to "0" to be still there after the refused read, and "delete" takes away an a-1 that
  // only an import can have named.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"read", [&] { ASSERT_EQ(LoadText(two_maps), 0); }},
      {"new map of a name in use", [] { new Map("a", kPluginMap); }},
      {"import a map of a name in use",
       [&] { ASSERT_EQ(LoadText(DesignText(RootMaps(MapText(0, "a", {}))), true), 0); }},
      {"rename to the front", [&] { map_named("b")->SetName("0"); }},
      {"rename the first of two", [&] { gDisplayManager->RenameMap(map_named("a"), "zz"); }},
      {"convert", [&] { map_named("zz")->SetKind(kPluginMap); }},
      {"import", [&] { ASSERT_EQ(LoadText(two_maps, true), 0); }},
      {"refused read", [&] { EXPECT_NE(LoadText(DesignText(RootMaps("<model"))), 0); }},
      {"delete", [&] { delete map_named("a-1"); }},
      {"duplicate", [&] { ASSERT_NE(DuplicateMap(map_named("0"), "a-1"), nullptr); }},
      {"clear design", [] { gDisplayManager->ClearDesign(true); }},
      {"read over the design", [&] { ASSERT_EQ(LoadText(two_maps), 0); }},
  };
  for (const auto& [step, action] : steps) {
    // A failed assertion inside a step ends only that step's function, so the index is checked
    // even then.
    action();
    expect_index_true(step);
  }
  // After the clearing and a plain read just the file's two maps remain, with no renamed copies
  // from the earlier imports.
  EXPECT_EQ(MapNames(), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
