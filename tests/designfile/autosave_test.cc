#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "design/component_manager.h"
#include "design/component_reference.h"
#include "designfile/design_file_fixture.h"
#include "designfile/design_writer.h"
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
  EXPECT_TRUE(WaitForAutosave());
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
  EXPECT_TRUE(WaitForAutosave());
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
    EXPECT_TRUE(WaitForAutosave());
  }
  EXPECT_TRUE(Holds(Path("plan.uas"), "design-name=\"third\""));
  EXPECT_TRUE(Holds(Path("plan1.uas"), "design-name=\"second\""));
  EXPECT_FALSE(Exists(Path("plan.ucm")));
}

// The copy is written beside the window, begun when it is idle: changes that come faster than a
// copy is written end in a copy of the latest design.
TEST_F(AutosaveTest, ChangesWhileACopyIsWrittenEndInACopyOfTheLatest) {
  NameDesign();
  gAutosaveInterval = kAutosaveEveryChange;
  for (int i = 0; i < 300; ++i) new Map(("extra " + std::to_string(i)).c_str(), kRootMap);
  for (const char* name : {"first", "second", "third"}) {
    gDisplayManager->SetDesignName(name);
    EXPECT_TRUE(Autosave());
    PollAutosave();  // idle between the changes
  }
  EXPECT_TRUE(WaitForAutosave());
  EXPECT_TRUE(Holds(Path("plan.uas"), "design-name=\"third\""));
  EXPECT_TRUE(Holds(Path("plan.uas"), "extra 299"));
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
}

// A writer that dies (killed by the file size limit's signal) or that cannot write (the limit's
// signal ignored: the disk is full) leaves the previous copy whole, no temporary file, and the
// design in the window as it was.
TEST_F(AutosaveTest, AFailedCopyAlertsAndKeepsTheOldCopyAndTheDesign) {
  NameDesign();
  gAutosaveInterval = kAutosaveEveryChange;
  gDisplayManager->SetDesignName("good");
  ASSERT_TRUE(Autosave());
  ASSERT_TRUE(WaitForAutosave());
  const std::string good_copy = Read(Path("plan.uas"));
  LimitFileSize();
  for (bool writer_killed : {true, false}) {
    SCOPED_TRACE(writer_killed ? "writer killed" : "disk full");
    Script().Reset();
    gDisplayManager->SetDesignName("bad");
    EXPECT_TRUE(Autosave());
    std::signal(SIGXFSZ, writer_killed ? SIG_DFL : SIG_IGN);
    PollAutosave();                 // the window is idle: the writer starts
    std::signal(SIGXFSZ, SIG_IGN);  // this process writes nothing meanwhile
    EXPECT_FALSE(WaitForAutosave());
    EXPECT_EQ(Read(Path("plan.uas")), good_copy);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"plan.uas", "plan1.uas"}));
    EXPECT_EQ(Script().LastCall("ShowAlert"),
              "ShowAlert(Error: Autosave of Design Failed|An autosave of the design could not be "
              "performed.|"
              "Check the permissions of the current directory|and edit designs in a writable "
              "directory.)");
    EXPECT_STREQ(gDisplayManager->DesignName(), "bad");
    EXPECT_EQ(FirstMapName(), "mine");
  }
}

TEST_F(AutosaveTest, RevertWithEveryChangeGoesBackOneChange) {
  NameDesign();
  gAutosaveInterval = kAutosaveEveryChange;
  for (const char* map : {"first", "second", "third"}) {
    gDisplayManager->ClearDesign(false);
    gDisplayManager->SetMap(new Map(map, kRootMap));
    ASSERT_TRUE(Autosave());
    ASSERT_TRUE(WaitForAutosave());
  }
  SetDesignModified(true);
  EXPECT_TRUE(RevertFromAutosave());
  EXPECT_EQ(FirstMapName(), "second");
  EXPECT_EQ(gDesignFilePath, Path("plan.ucm"));
  EXPECT_TRUE(DesignModified());
}

TEST_F(AutosaveTest, RevertReadsTheCopyEvenWithAutosaveDisabled) {
  gAutosaveInterval = 10;
  ASSERT_TRUE(Autosave());
  ASSERT_TRUE(WaitForAutosave());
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

// The relative name and the full path are longer than any fixed name buffer would hold.
TEST_F(AutosaveTest, LoadTakesNamesFromARelativePath) {
  const std::string sub = std::string(200, 'd');
  ASSERT_EQ(mkdir(Path(sub).c_str(), 0700), 0);
  gDesignFilePath = Path(sub + "/plan.ucm");
  ASSERT_TRUE(SaveDesignFile(false));
  gDesignFileName.clear();
  gDesignFilePath.clear();
  gDisplayManager->ClearDesign(true);
  SetDesignModified(true);
  Script().Reset();

  EXPECT_TRUE(LoadDesignFile(sub + "/plan.ucm"));
  EXPECT_EQ(FirstMapName(), "mine");
  EXPECT_EQ(gDesignFileName, "plan.ucm");
  EXPECT_EQ(gDesignFilePath, Path(sub + "/plan.ucm"));
  EXPECT_FALSE(DesignModified());
  EXPECT_EQ(Script().CountOf("UpdateWindowTitle"), 1);
  EXPECT_EQ(AutosaveFileName(), Path(sub + "/plan.uas"));
}

// Opening is a long piece of work for the window: it begins before the file is read, goes on as
// the file is read and the old design goes, and ends before any alert.
TEST_F(AutosaveTest, OpeningIsALongPieceOfWorkThatEndsBeforeTheAlert) {
  gDesignFilePath = Path("plan.ucm");
  ASSERT_TRUE(SaveDesignFile(false));
  Write(Path("broken.ucm"), "<?xml version=\"1.0\"?>\n<ucm-design><nonsense/>");
  for (const char* name : {"plan.ucm", "broken.ucm"}) {
    Script().Reset();
    LoadDesignFile(Path(name));
    std::vector<std::string> calls;
    for (const RecordedCall& call : Script().Records()) {
      if (call.name.find("LongWork") == std::string::npos && call.name != "ShowAlert") continue;
      const std::string line = call.name == "BeginLongWork" ? call.Line() : call.name;
      if (calls.empty() || calls.back() != line) calls.push_back(line);
    }
    const bool refused = std::string(name) == "broken.ucm";
    std::vector<std::string> expected{"BeginLongWork(Opening " + std::string(name) + ")",
                                      "LongWorkGoesOn", "EndLongWork"};
    if (refused) expected.push_back("ShowAlert");
    EXPECT_EQ(calls, expected) << name;
  }
}

TEST_F(AutosaveTest, LoadRefusalsAlertAndLeaveTheDesign) {
  NameDesign();
  SetDesignModified(true);
  Write(Path("notes.ucm"), "plain text\n");
  Write(Path("broken.ucm"), "<?xml version=\"1.0\"?>\n<ucm-design><nonsense/>");
  struct Case {
    std::string name;
    std::string alert;
  };
  const Case cases[] = {
      {Path("missing.ucm"), "ShowAlert(Error: File Load Failed|The file " + Path("missing.ucm") +
                                " |could not be found.|)"},
      {"notes.ucm",
       "ShowAlert(Error: File Format Not Understood|The format of the following file was not "
       "understood:|"
       "notes.ucm|)"},
      {Path("broken.ucm"),
       "ShowAlert(Error: File Format Not Understood|The format of the following file was not "
       "understood:|" +
           Path("broken.ucm") + "|)"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadDesignFile(c.name));
    EXPECT_EQ(Script().LastCall("ShowAlert"), c.alert);
    EXPECT_EQ(FirstMapName(), "mine");
    EXPECT_EQ(gDesignFilePath, Path("plan.ucm"));
    EXPECT_TRUE(DesignModified());
  }
}

TEST_F(AutosaveTest, OpenReplacesTheDesignOnlyWhenRead) {
  gDesignFilePath = Path("plan.ucm");
  ASSERT_TRUE(SaveDesignFile(false));
  gDisplayManager->ClearDesign(false);
  gDisplayManager->SetMap(new Map("unsaved", kRootMap));
  SetDesignModified(true);

  Script().QueueChooseOfThree(2);
  Script().QueueChooseFile(false);
  EXPECT_FALSE(OpenDesign());
  EXPECT_EQ(FirstMapName(), "unsaved");
  EXPECT_EQ(gDialogOpen, 0);

  Script().QueueChooseOfThree(2);
  Script().QueueChooseFile(true, Path("plan.ucm"));
  EXPECT_TRUE(OpenDesign());
  EXPECT_EQ(FirstMapName(), "mine");
  EXPECT_FALSE(DesignModified());
  EXPECT_EQ(gDialogOpen, 0);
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
