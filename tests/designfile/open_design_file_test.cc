/*
 * Checks how a design file is opened, both directly by path through LoadDesignFile and through the
 * dialogs of OpenDesign. The tests first save the fixture's design, whose first map is "mine",
 * then disturb the global name, path and modified flag, so that a later load has to set them
 * again. A load that succeeds replaces the design and these globals together; one that is refused
 * must leave them all alone and raise an alert. Dialog answers are queued on the script before the
 * call, and the recorded calls are read after it.
 */
#include "designfile/open_design_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "designfile/design_file_fixture.h"

using OpenDesignFileTest = files_test::ScratchDesignTest;

// The relative name and the full path are longer than any fixed name buffer would hold.
TEST_F(OpenDesignFileTest, LoadTakesNamesFromARelativePath) {
  const std::string sub = std::string(200, 'd');
  ASSERT_EQ(mkdir(Path(sub).c_str(), 0700), 0);
  gDesignFilePath = Path(sub + "/plan.ucm");
  ASSERT_TRUE(SaveDesignFile(false));
  // Name, path, design and modified flag are all put in a state the load has to change, so that
  // values left by the save can't satisfy the checks below.
  gDesignFileName.clear();
  gDesignFilePath.clear();
  gDisplayManager->ClearDesign(true);
  SetDesignModified(true);
  // Forgets the calls made by the save and the clearing, so that the count of title updates
  // belongs to the load alone.
  Script().Reset();

  EXPECT_TRUE(LoadDesignFile(sub + "/plan.ucm"));
  EXPECT_EQ(FirstMapName(), "mine");
  EXPECT_EQ(gDesignFileName, "plan.ucm");
  EXPECT_EQ(gDesignFilePath, Path(sub + "/plan.ucm"));
  EXPECT_FALSE(DesignModified());
  EXPECT_EQ(Script().CountOf("UpdateWindowTitle"), 1);
  // The autosave name follows the full path that was worked out, with "uas" in place of "ucm".
  EXPECT_EQ(AutosaveFileName(), Path(sub + "/plan.uas"));
}

// Opening is a long piece of work for the window: it begins before the file is read, goes on as
// the file is read and the old design goes, and ends before any alert.
TEST_F(OpenDesignFileTest, OpeningIsALongPieceOfWorkThatEndsBeforeTheAlert) {
  gDesignFilePath = Path("plan.ucm");
  ASSERT_TRUE(SaveDesignFile(false));
  // Well-formed at its start and then broken by an unknown element, so the reader is already at
  // work when it refuses.
  Write(Path("broken.ucm"), "<?xml version=\"1.0\"?>\n<ucm-design><nonsense/>");
  for (const char* name : {"plan.ucm", "broken.ucm"}) {
    Script().Reset();
    LoadDesignFile(Path(name));
    std::vector<std::string> calls;
    for (const RecordedCall& call : Script().Records()) {
      if (call.name.find("LongWork") == std::string::npos && call.name != "ShowAlert") continue;
      const std::string line = call.name == "BeginLongWork" ? call.Line() : call.name;
      // How often LongWorkGoesOn comes depends on the amount of work, so runs of the same call
      // count once: begin, on, on, on, end becomes begin, on, end.
      if (calls.empty() || calls.back() != line) calls.push_back(line);
    }
    const bool refused = std::string(name) == "broken.ucm";
    std::vector<std::string> expected{"BeginLongWork(Opening " + std::string(name) + ")",
                                      "LongWorkGoesOn", "EndLongWork"};
    if (refused) expected.push_back("ShowAlert");
    EXPECT_EQ(calls, expected) << name;
  }
}

TEST_F(OpenDesignFileTest, LoadRefusalsAlertAndLeaveTheDesign) {
  gDesignFileName = "plan.ucm";
  gDesignFilePath = Path("plan.ucm");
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
  // The alert repeats the name as it was passed, which is why "notes.ucm" is given without a
  // folder and the others with their full path.
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadDesignFile(c.name));
    EXPECT_EQ(Script().LastCall("ShowAlert"), c.alert);
    EXPECT_EQ(FirstMapName(), "mine");
    EXPECT_EQ(gDesignFilePath, Path("plan.ucm"));
    EXPECT_TRUE(DesignModified());
  }
}

TEST_F(OpenDesignFileTest, OpenReplacesTheDesignOnlyWhenRead) {
  gDesignFilePath = Path("plan.ucm");
  ASSERT_TRUE(SaveDesignFile(false));
  gDisplayManager->ClearDesign(false);
  gDisplayManager->SetMap(new Map("unsaved", kRootMap));
  SetDesignModified(true);

  // Answer 2 goes on without saving. Had "unsaved" been saved to plan.ucm here, the second
  // OpenDesign below would read it back instead of "mine".
  Script().QueueChooseOfThree(2);
  // Cancelling at the file dialog comes after the question about unsaved changes, and the old
  // design must still be there.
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
