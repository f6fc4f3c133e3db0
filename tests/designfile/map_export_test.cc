// Exporting maps to a design file of their own and importing maps from one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "designfile/map_export.h"
#include "designfile/rich_design.h"
#include "seam/dialogs.h"
#include "support/scripted_toolkit.h"

namespace {

using T = Transformation;

using namespace writer_test;

// Fixture for tests that drive ExportMap and ImportMapFile through scripted dialogs. Answers are
// queued before the call, because the code under test asks for the file while it runs. What it
// asked, and what it reported, is read back from the script afterwards.
class MapExportTest : public WriterScratchTest {
 protected:
  // Writes the listed maps of the design as a file, then starts over with an empty design.
  void ExportThenClear(std::initializer_list<Map*> maps, const std::string& name) {
    auto* list = new Cltn<Map*>;
    for (Map* map : maps) list->Add(map);
    std::string error;
    // ASSERT_TRUE returns from this helper alone, so a failed write leaves the design uncleared
    // and the calling test still goes on.
    ASSERT_TRUE(WriteDesignFile(PathOf(name), list, nullptr, false, &error)) << error;
    gDisplayManager->ClearDesign(true);
  }

  // A recorded call reads as its name, "(" and arguments parted by "|", so the title is what lies
  // between the first "(" and the first "|". For "ShowAlert(Error: File Save Failed|The file ..."
  // the bracket is at 9 and the bar at 33, which gives the 23 characters of "Error: File Save
  // Failed".
  std::string LastAlertTitle() {
    const std::string line = Script().LastCall("ShowAlert");
    const auto open = line.find('(');
    return line.substr(open + 1, line.find('|') - open - 1);
  }
};

TEST_F(MapExportTest, PluginMapIsExportedAsARootMapAndStaysAPluginMap) {
  const RichDesign design = BuildRichDesign();
  // ExportMap takes no map argument: it works on the current map, so the plug-in map has to be
  // made current first.
  gDisplayManager->SetCurrentMap(design.plug);
  Script().QueueChooseFile(true, PathOf("out.ucm"));

  ExportMap(0);

  EXPECT_EQ(Script().LastCall("ChooseFile"),
            "ChooseFile(Export File|Export Filename||*.ucm|plug.ucm)");
  const std::string text = ReadWholeFile(PathOf("out.ucm"));
  EXPECT_NE(text.find("design-name=\"plug\""), std::string::npos);
  // A single model shows that the stub's other maps were not drawn in, and the missing plugin-maps
  // section shows that the map stands as a root map in the file.
  EXPECT_EQ(CountOf(text, "<model "), 1);
  EXPECT_EQ(text.find("<plugin-maps>"), std::string::npos);
  // Being a root map holds for the file alone. The map in memory must keep its type and its
  // binding to the stub, or the open design would be changed by an export.
  EXPECT_TRUE(design.plug->IsPluginMap());
  EXPECT_TRUE(design.stub->HasPlugin(design.plug));
  EXPECT_EQ(Script().CountOf("ForgetFileSelectorCache"), 1);
  EXPECT_EQ(gDialogOpen, 0);
  EXPECT_EQ(DtdProblems(PathOf("out.ucm")), "");
}

TEST_F(MapExportTest, MapWithSubmapsWritesAPluginSharedByTwoStubsOnce) {
  const RichDesign design = BuildRichDesign();
  // A second stub, on plug2, also uses plug.
  gDisplayManager->SetCurrentMap(design.plug2);
  // The constructor is given no map, so the new stub goes on the current one. That is why plug2 is
  // made current just before and the root map again just after.
  auto* second = new Stub(99, "again", 1.5f, 1.5f, nullptr, kDynamicStub, 0, nullptr);
  second->InstallExistingPlugin(design.plug);
  gDisplayManager->SetCurrentMap(design.root);
  Script().QueueChooseFile(true, PathOf("all.ucm"));

  // With 1 the submaps go along, where 0 exports the current map alone.
  ExportMap(1);

  const std::string text = ReadWholeFile(PathOf("all.ucm"));
  EXPECT_EQ(CountOf(text, "model-name=\"plug\""), 1);
  EXPECT_EQ(CountOf(text, "model-name=\"plug2\""), 1);
  EXPECT_EQ(CountOf(text, "model-name=\"spare\""), 0);
  // The first stub binds plug and plug2 and the second binds plug again: three bindings, though
  // plug's model is written once. "spare" is bound by neither stub and stays out.
  EXPECT_EQ(CountOf(text, "<plugin-binding "), 3);
  EXPECT_EQ(DtdProblems(PathOf("all.ucm")), "");
}

TEST_F(MapExportTest, DefaultFileNameComesFromTheMapNameAndStaysInTheFolder) {
  // Slashes in a map name become underscores while dots and blanks stay: "../up/and away" gives
  // ".._up_and away", which can't lead out of the chosen folder. The same cleaned name is used for
  // the design-name in the file.
  const struct {
    const char* map_name;
    const char* proposal;
    const char* design_name;
  } cases[] = {{"Checkout", "Checkout.ucm", "Checkout"},
               {"../up/and away", ".._up_and away.ucm", ".._up_and away"}};
  for (const auto& c : cases) {
    Map* map = new Map(c.map_name, kRootMap);
    gDisplayManager->SetCurrentMap(map);
    Script().QueueChooseFile(true, PathOf("named.ucm"));
    ExportMap(0);
    EXPECT_EQ(Script().LastCall("ChooseFile"),
              std::string("ChooseFile(Export File|Export Filename||*.ucm|") + c.proposal + ")");
    EXPECT_NE(ReadWholeFile(PathOf("named.ucm"))
                  .find(std::string("design-name=\"") + c.design_name + "\""),
              std::string::npos);
    // Both rounds write to the same path. Were the file left there, the second export would ask
    // whether to replace it, and no answer to that is queued.
    std::remove(PathOf("named.ucm").c_str());
  }
}

TEST_F(MapExportTest, ExportAsksBeforeReplacingAndNeverWritesTheOpenDesign) {
  Map* map = new Map("main", kRootMap);
  gDisplayManager->SetCurrentMap(map);
  WriteWholeFile(PathOf("there.ucm"), "keep\n");

  Script().QueueChooseFile(true, PathOf("there.ucm"));
  // Answer 0 declines the replacement and the old content must survive. The same export with
  // answer 1 further down overwrites it.
  Script().QueueAskQuestion(0);
  ExportMap(0);
  EXPECT_EQ(ReadWholeFile(PathOf("there.ucm")), "keep\n");
  EXPECT_EQ(gDialogOpen, 0);

  Script().QueueChooseFile(true, PathOf("there.ucm"));
  Script().QueueAskQuestion(1);
  ExportMap(0);
  EXPECT_NE(ReadWholeFile(PathOf("there.ucm")).find("<ucm-design "), std::string::npos);

  WriteWholeFile(PathOf("open.ucm"), "the design\n");
  gDesignFilePath = PathOf("open.ucm");
  // The "/./" spells the open design's path differently while naming the same file, so comparing
  // the two strings would not be enough to notice the clash.
  Script().QueueChooseFile(true, dir_ + "/./open.ucm");
  ExportMap(0);
  EXPECT_EQ(ReadWholeFile(PathOf("open.ucm")), "the design\n");
  EXPECT_EQ(LastAlertTitle(), "Error: File Save Failed");
  EXPECT_EQ(gDialogOpen, 0);
  // The path is a global, so the test takes back the value it set.
  gDesignFilePath.clear();
}

TEST_F(MapExportTest, CancelledOrFailedExportLeavesNothingBehind) {
  const RichDesign design = BuildRichDesign();
  gDisplayManager->SetCurrentMap(design.plug);

  // A cancelled file dialog is the user's choice and not a failure, hence no alert.
  Script().QueueChooseFile(false);
  ExportMap(1);
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);

  Script().QueueChooseFile(true, PathOf("no/such/folder/x.ucm"));
  ExportMap(1);
  // Finding the text from position 0 with rfind and getting 0 back means "starts with". What
  // follows the last bar of the expected text is left unchecked.
  EXPECT_EQ(
      Script()
          .LastCall("ShowAlert")
          .rfind("ShowAlert(Error: File Save Failed|The file " + PathOf("no/such/folder/x.ucm") +
                     " |could not be saved: No such file or directory.|",
                 0),
      0u);
  // Exporting a plug-in map writes it as a root map, so its type is checked after the failed write
  // as well.
  EXPECT_TRUE(design.plug->IsPluginMap());
  EXPECT_EQ(gDialogOpen, 0);
}

TEST_F(MapExportTest, UcmSetIsExportedUnderItsName) {
  BuildRichDesign();
  Script().QueueChooseFile(true, PathOf("set.ucm"));
  // The set comes from BuildRichDesign, and the proposed file name and the design-name are both
  // taken from the set's name instead of a map's.
  ExportUcmSet(UcmSet::AllSets()->FirstItem());
  EXPECT_EQ(Script().LastCall("ChooseFile"),
            "ChooseFile(Export File|Export Filename||*.ucm|Checkout.ucm)");
  const std::string text = ReadWholeFile(PathOf("set.ucm"));
  EXPECT_NE(text.find("design-name=\"Checkout\""), std::string::npos);
  EXPECT_EQ(CountOf(text, "<ucm-set "), 1);
  EXPECT_EQ(DtdProblems(PathOf("set.ucm")), "");
}

// A name typed without ".ucm" gets it, as Save gives it, so that Import's "*.ucm" shows the file;
// a folder chosen with no file name writes nothing.
TEST_F(MapExportTest, ANameWithoutTheEndingGetsItAndImportFindsTheFile) {
  const RichDesign design = BuildRichDesign();
  gDisplayManager->SetCurrentMap(design.plug2);
  // A path ending in "/" stands for a folder picked with the name left empty. The emptiness check
  // after it works because nothing has been written to the scratch folder yet.
  Script().QueueChooseFile(true, dir_ + "/");
  ExportMap(0);
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
  Script().QueueChooseFile(true, PathOf("bare"));
  ExportMap(0);
  EXPECT_EQ(DtdProblems(PathOf("bare.ucm")), "");
  // The ending is put on the name before the file is made, so no second file without it may turn
  // up beside "bare.ucm".
  EXPECT_FALSE(std::filesystem::exists(PathOf("bare")));
  EXPECT_EQ(gDialogOpen, 0);

  gDisplayManager->ClearDesign(true);
  Script().QueueChooseFile(true, PathOf("bare.ucm"));
  // The import asks for a name after the file has been chosen, so it needs two queued answers.
  Script().QueueInputText(true, "plug2");
  ImportMapFile(kRootMap, nullptr);
  ASSERT_NE(gDisplayManager->CurrentMap(), nullptr);
  EXPECT_STREQ(gDisplayManager->CurrentMap()->GetName(), "plug2");
}

TEST_F(MapExportTest, ImportedRootMapIsShownAtLevelZero) {
  const RichDesign design = BuildRichDesign();
  ExportThenClear({design.plug2}, "plug2.ucm");
  // Clearing leaves one fresh map in the design, so the count is taken after it and the import is
  // measured as one more.
  const int maps_before = gDisplayManager->GetMaps()->Size();
  Script().QueueChooseFile(true, PathOf("plug2.ucm"));
  Script().QueueInputText(true, "plug2");

  ImportMapFile(kRootMap, nullptr);

  EXPECT_EQ(Script().LastCall("ChooseFile"), "ChooseFile(Import File|Import File||*.ucm|)");
  ASSERT_EQ(gDisplayManager->GetMaps()->Size(), maps_before + 1);
  Map* imported = gDisplayManager->CurrentMap();
  ASSERT_NE(imported, nullptr);
  EXPECT_STREQ(imported->GetName(), "plug2");
  EXPECT_TRUE(imported->IsRootMap());
  // The imported root map becomes the current one and is shown at the top level, whatever was
  // shown before.
  EXPECT_EQ(gDisplayManager->ShownLevel(), 0);
  EXPECT_EQ(Script().LastCall("InputText"),
            "InputText(Enter the new name for the primary imported map. |plug2)");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(gDialogOpen, 0);
}

TEST_F(MapExportTest, ImportForAStubBindsTheMapAndKeepsTheCurrentMap) {
  const RichDesign design = BuildRichDesign();
  ExportThenClear({design.plug2}, "plug2.ucm");
  Map* root = gDisplayManager->CurrentMap();
  // The holder stub is built after the design was cleared, on the fresh root map that is current
  // now.
  auto* stub = new Stub(90, "holder", 1.0f, 1.0f, nullptr, kDynamicStub, 0, nullptr);
  Script().QueueChooseFile(true, PathOf("plug2.ucm"));
  Script().QueueInputText(true, "renamed");

  // One file and one name are queued for the two calls together, and a single plug-in is bound at
  // the end.
  EXPECT_EQ(stub->Perform(T::kImportPluginFromFile, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kImportPluginFromFile, true), Applicability::kNo);

  // Importing for a stub leaves the view where it was, unlike importing a root map, which switches
  // to the new map.
  EXPECT_EQ(gDisplayManager->CurrentMap(), root);
  ASSERT_EQ(stub->Plugins()->Size(), 1);
  Map* imported = stub->Plugins()->FirstItem();
  EXPECT_TRUE(imported->IsPluginMap());
  EXPECT_STREQ(imported->GetName(), "renamed");
  EXPECT_EQ(gDialogOpen, 0);
}

TEST_F(MapExportTest, FilesThatCannotBeReadLeaveTheDesignAsItWas) {
  gDisplayManager->ClearDesign(true);
  Map* root = gDisplayManager->CurrentMap();
  WriteWholeFile(PathOf("notes.ucm"), "<notes>not a design</notes>\n");
  // One file exists but holds something other than a design, the other doesn't exist. They end in
  // different alerts, and both must leave the one map of the cleared design current.
  const struct {
    std::string path;
    const char* alert;
  } cases[] = {{PathOf("notes.ucm"), "Error: File Format Not Understood"},
               {PathOf("missing.ucm"), "Error: File Load Failed"}};
  for (const auto& c : cases) {
    Script().QueueChooseFile(true, c.path);
    ImportMapFile(kRootMap, nullptr);
    EXPECT_EQ(LastAlertTitle(), c.alert);
    EXPECT_EQ(gDisplayManager->GetMaps()->Size(), 1);
    EXPECT_EQ(gDisplayManager->CurrentMap(), root);
    EXPECT_EQ(gDialogOpen, 0);
  }
  Script().QueueChooseFile(false);
  ImportMapFile(kRootMap, nullptr);
  // The count covers both failed imports and the cancelled one, so none of the three may mark the
  // design as changed.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

}  // namespace
