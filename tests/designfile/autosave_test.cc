#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "design/component_manager.h"
#include "design/component_reference.h"
#include "designfile/design_file_fixture.h"
#include "designfile/design_writer.h"
#include "designfile/open_design_file.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "logic/boolean_variable.h"

namespace {

std::time_t gNow = 0;

}  // namespace

class AutosaveTest : public files_test::ScratchDesignTest {
 protected:
  void SetUp() override {
    ScratchDesignTest::SetUp();
    gNow = 1000;
    SetAutosaveClock([] { return gNow; });
  }

  void TearDown() override {
    SetAutosaveClock(nullptr);
    ScratchDesignTest::TearDown();
  }

  // A design saved as plan.ucm in the test directory.
  void NameDesign() {
    gDesignFileName = "plan.ucm";
    gDesignFilePath = Path("plan.ucm");
  }

  static bool Holds(const std::string& path, const std::string& text) {
    return Read(path).find(text) != std::string::npos;
  }
};

TEST_F(AutosaveTest, IntervalCountsFromTheLastCopy) {
  NameDesign();
  gAutosaveInterval = 10;
  EXPECT_TRUE(Autosave());  // the first change after start-up always writes
  EXPECT_TRUE(Exists(Path("plan.uas")));
  gNow += 599;
  EXPECT_FALSE(Autosave());
  gNow += 1;
  EXPECT_TRUE(Autosave());
  gNow += 60;
  gAutosaveInterval = 5;
  EXPECT_FALSE(Autosave());
}

TEST_F(AutosaveTest, NothingWhenDisabledOrWhileADialogIsOpen) {
  gAutosaveInterval = kAutosaveDisabled;
  EXPECT_FALSE(Autosave());
  gAutosaveInterval = kAutosaveEveryChange;
  gDialogOpen = 1;
  EXPECT_FALSE(Autosave());
  EXPECT_FALSE(Exists(Path("NoName.uas")));
}

TEST_F(AutosaveTest, UnnamedDesignSavesAsNoName) {
  gAutosaveInterval = kAutosaveEveryChange;
  EXPECT_TRUE(Autosave());
  EXPECT_TRUE(Holds(Path("NoName.uas"), "design-name=\"NoName\""));
  EXPECT_FALSE(DesignModified());
  EXPECT_EQ(Script().CountOf("UpdateWindowTitle"), 0);
}

TEST_F(AutosaveTest, EveryChangeKeepsThePreviousCopy) {
  NameDesign();
  gAutosaveInterval = kAutosaveEveryChange;
  for (const char* name : {"first", "second", "third"}) {
    gDisplayManager->SetDesignName(name);
    EXPECT_TRUE(Autosave());
  }
  EXPECT_TRUE(Holds(Path("plan.uas"), "design-name=\"third\""));
  EXPECT_TRUE(Holds(Path("plan1.uas"), "design-name=\"second\""));
  EXPECT_FALSE(Exists(Path("plan.ucm")));
}

// Each change is copied as it is made, however fast the changes come: after three, reverting
// gives the design as it was after the second.
TEST_F(AutosaveTest, RevertAfterThreeChangesGivesTheDesignAfterTheSecond) {
  NameDesign();
  gAutosaveInterval = kAutosaveEveryChange;
  for (const char* map : {"first", "second", "third"}) {
    gDisplayManager->ClearDesign(false);
    gDisplayManager->SetMap(new Map(map, kRootMap));
    NoteDesignChanged(false);
  }
  EXPECT_TRUE(RevertFromAutosave());
  EXPECT_EQ(FirstMapName(), "second");
  EXPECT_EQ(gDesignFilePath, Path("plan.ucm"));
  EXPECT_TRUE(DesignModified());
}

// The copy of a design without a file carries "NoName" in place of the design's name. Reverted
// from it, the design keeps the name it had, none or its own, and saved under a name it then takes
// the file's, as a design never reverted does. (It was named "NoName" from then on, and so were
// its scenario files.)
TEST_F(AutosaveTest, ADesignWithoutAFileRevertedKeepsItsOwnName) {
  gAutosaveInterval = kAutosaveEveryChange;
  for (const char* name : {"mine", ""}) {
    SCOPED_TRACE(name);
    gDisplayManager->SetDesignName(name);
    ASSERT_TRUE(Autosave());
    ASSERT_TRUE(Holds(Path("NoName.uas"), "design-name=\"NoName\""));
    ASSERT_TRUE(RevertFromAutosave());
    EXPECT_STREQ(gDisplayManager->DesignName(), name);
  }
  Script().QueueChooseFile(true, Path("shop"));
  ASSERT_TRUE(SaveDesignFile(true));
  EXPECT_STREQ(gDisplayManager->DesignName(), "shop");
  EXPECT_TRUE(Holds(Path("shop.ucm"), "design-name=\"shop\""));
}

// A copy that cannot be written (the disk is full, or the old copy may not be replaced) is
// alerted once the change has been drawn, with the system's cause or the permissions' advice; the
// previous copy stays whole, no temporary file is left, and the design in the window is as it was.
TEST_F(AutosaveTest, AFailedCopyAlertsAndKeepsTheOldCopyAndTheDesign) {
  // The disk fills last: the limit on file sizes holds until the test ends.
  for (const bool disk_full : {false, true}) {
    SCOPED_TRACE(disk_full ? "disk full" : "copy write-protected");
    NameDesign();
    gAutosaveInterval = kAutosaveEveryChange;
    gDisplayManager->SetDesignName("good");
    ASSERT_TRUE(Autosave());
    const std::string good_copy = Read(Path("plan.uas"));
    if (disk_full)
      LimitFileSize();
    else
      ASSERT_EQ(chmod(Path("plan.uas").c_str(), 0444), 0);
    Script().Reset();
    gDisplayManager->SetDesignName("bad");

    EXPECT_FALSE(Autosave());
    EXPECT_EQ(Read(Path("plan.uas")), good_copy);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"plan.uas", "plan1.uas"}));
    const std::string why =
        disk_full ? "The copy could not be saved: File too large.|cannot write " +
                        Path("plan.uas") + ": File too large"
                  : "Check the permissions of the current directory|and edit designs in a "
                    "writable directory.";
    EXPECT_EQ(Script().Calls(),
              (std::vector<std::string>{"RedrawCanvas()",
                                        "ShowAlert(Error: Autosave of Design Failed|An autosave of "
                                        "the design could not be performed.|" +
                                            why + ")"}));
    EXPECT_STREQ(gDisplayManager->DesignName(), "bad");
    EXPECT_EQ(FirstMapName(), "mine");
    for (const char* name : {"plan.uas", "plan1.uas"}) std::filesystem::remove(Path(name));
  }
}

TEST_F(AutosaveTest, RevertReadsTheCopyEvenWithAutosaveDisabled) {
  gAutosaveInterval = 10;
  ASSERT_TRUE(Autosave());
  gDisplayManager->ClearDesign(false);
  gDisplayManager->SetMap(new Map("later", kRootMap));
  gAutosaveInterval = kAutosaveDisabled;
  EXPECT_TRUE(RevertFromAutosave());
  EXPECT_EQ(FirstMapName(), "mine");
}

TEST_F(AutosaveTest, RevertWithoutAUsableCopyLeavesTheDesign) {
  EXPECT_FALSE(RevertFromAutosave());
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);

  Write(Path("NoName.uas"), "<?xml version=\"1.0\"?>\n<ucm-design");
  EXPECT_FALSE(RevertFromAutosave());
  EXPECT_EQ(FirstMapName(), "mine");
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: File Format Not Understood|The format of the following file was not "
            "understood:|"
            "NoName.uas|)");
}

// New, and Open of a file the reader accepts, start from nothing: the old design's variables,
// the component clipboard, a pending rubber band, the scroll position and the time of the last
// safety copy are gone. What the user chose for the run stays.
TEST_F(AutosaveTest, NewAndOpenStartTheEditorAfreshAndKeepTheUsersChoices) {
  std::string error;
  ASSERT_TRUE(WriteDesignFile(Path("plan.ucm"), nullptr, nullptr, false, &error)) << error;
  struct Case {
    const char* command;
    std::function<bool()> run;
    std::string file_name;
  };
  const Case cases[] = {
      {"New", [] { return NewDesign(); }, ""},
      {"Open", [this] { return LoadDesignFile(Path("plan.ucm")); }, "plan.ucm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    gShowPathLabels = 1;
    gAutosaveInterval = 20;
    gFixComponents = true;
    SetZoom(8);
    const float scale = gScale;

    auto* box = new ComponentReference(0.1f, 0.1f, 0.3f, 0.3f, nullptr);
    gDisplayManager->CurrentMap()->AddComponentReference(box);
    gSelectedComponent = box;
    gComponentManager->CopyComponent();
    ASSERT_NE(gComponentManager->Clipboard(), nullptr);
    new BooleanVariable("left", false);
    gDisplayManager->SetRubberBand(0.1f, 0.1f, 0.5f, 0.5f);
    OnHorizontalScroll(0.5, 0);
    ASSERT_NE(gScrollX, 0);
    gNow += 3600;
    ASSERT_TRUE(Autosave());
    ASSERT_FALSE(Autosave());  // within the interval
    SetDesignModified(false);

    EXPECT_TRUE(c.run());
    EXPECT_EQ(gComponentManager->Clipboard(), nullptr);
    EXPECT_TRUE(gBooleanVariables.IsEmpty());
    EXPECT_FALSE(gDisplayManager->HasRubberBand());
    EXPECT_EQ(gScrollX, 0);
    EXPECT_EQ(gDesignFileName, c.file_name);
    EXPECT_TRUE(Autosave()) << "the new design's first change must be copied at once";

    EXPECT_EQ(gShowPathLabels, 1);
    EXPECT_EQ(gAutosaveInterval, 20);
    EXPECT_TRUE(gFixComponents);
    EXPECT_EQ(gScale, scale);
  }
}
