#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "design/editor_reset.h"
#include "designfile/design_file_fixture.h"

using DesignCommandsTest = files_test::ScratchDesignTest;

TEST(WindowTitleTest, ShowsNameOrPathAndTheStar) {
  struct Case {
    const char* name;
    const char* path;
    int complete;
    bool modified;
    const char* title;
  };
  const Case cases[] = {
      {"", "", 0, false, "Tarvik : NoName"},
      {"", "", 1, true, "Tarvik : NoName *"},
      {"a.ucm", "/home/ann/a.ucm", 0, false, "Tarvik : a.ucm"},
      {"a.ucm", "/home/ann/a.ucm", 0, true, "Tarvik : a.ucm *"},
      {"a.ucm", "/home/ann/a.ucm", 1, true, "Tarvik : /home/ann/a.ucm *"},
  };
  for (const Case& c : cases) {
    gDesignFileName = c.name;
    gDesignFilePath = c.path;
    gShowCompletePathname = c.complete;
    SetDesignModified(c.modified);
    EXPECT_EQ(WindowTitleText(), c.title);
  }
}

TEST_F(DesignCommandsTest, OnlyTheFirstChangeRetitles) {
  NoteDesignChanged(false);
  NoteDesignChanged(false);
  EXPECT_TRUE(DesignModified());
  EXPECT_EQ(Script().CountOf("UpdateWindowTitle"), 1);
}

TEST_F(DesignCommandsTest, ChangeDuringADragMarksButDoesNotAutosave) {
  gAutosaveInterval = kAutosaveEveryChange;
  NoteDesignChanged(true);
  EXPECT_TRUE(DesignModified());
  EXPECT_FALSE(Exists(Path("NoName.uas")));
  NoteDesignChanged(false);
  EXPECT_TRUE(Exists(Path("NoName.uas")));
}

TEST_F(DesignCommandsTest, SaveQuestionOnlyWhenModified) {
  EXPECT_EQ(AskSaveOptions(), 2);
  EXPECT_EQ(Script().CountOf("ChooseOfThree"), 0);

  SetDesignModified(true);
  Script().QueueChooseOfThree(3);
  EXPECT_EQ(AskSaveOptions(), 3);
  EXPECT_EQ(Script().LastCall("ChooseOfThree"),
            "ChooseOfThree(Save Options|Modifications to current file have not been "
            "saved!!|Save|Don't Save|"
            "Cancel Operation|1)");
}

// New after each answer of the save question, for a modified design that has a file.
TEST_F(DesignCommandsTest, NewActsOnTheSaveAnswer) {
  struct Case {
    int answer;
    bool replaced;
    bool saved;
  };
  const Case cases[] = {{1, true, true}, {2, true, false}, {3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    if (FirstMapName() != "mine") {
      gDisplayManager->ClearDesign(false);
      gDisplayManager->SetMap(new Map("mine", kRootMap));
    }
    std::remove(Path("plan.ucm").c_str());
    gDesignFileName = "plan.ucm";
    gDesignFilePath = Path("plan.ucm");
    SetDesignModified(true);
    Script().QueueChooseOfThree(c.answer);

    EXPECT_EQ(NewDesign(), c.replaced);
    EXPECT_EQ(FirstMapName(), c.replaced ? "root" : "mine");
    EXPECT_EQ(Exists(Path("plan.ucm")), c.saved);
    EXPECT_EQ(DesignModified(), !c.replaced);
    EXPECT_EQ(gDesignFilePath.empty(), c.replaced);
  }
}

TEST_F(DesignCommandsTest, CancelledFileSelectorCancelsTheCommand) {
  SetDesignModified(true);
  Script().QueueChooseOfThree(1);
  Script().QueueChooseFile(false);
  EXPECT_FALSE(ConfirmDiscardDesign());
  EXPECT_TRUE(DesignModified());
  EXPECT_EQ(gDialogOpen, 0);

  Script().QueueChooseOfThree(1);
  Script().QueueChooseFile(false);
  EXPECT_FALSE(NewDesign());
  EXPECT_EQ(FirstMapName(), "mine");
}

// A save beyond the file-size limit fails as on a full disk, whether the limit is met when the
// writer's buffer is flushed at the end (a small design) or while the design is being written (one
// larger than the buffer): the alert names the system's cause, not the permissions, the design
// stays modified, the previous file and its backup stay as they were and no temporary file is
// left beside them.
TEST_F(DesignCommandsTest, ASaveBeyondTheFileSizeLimitAlertsAndKeepsFlagFileAndBackup) {
  for (const std::size_t description_size : {std::size_t{0}, std::size_t{200000}}) {
    SCOPED_TRACE(description_size);
    Write(Path("plan.ucm"), "old");
    Write(Path("plan.ucm.bak"), "older");
    gDisplayManager->SetDesignDescription(std::string(description_size, 'd').c_str());
    gDesignFileName = "plan.ucm";
    gDesignFilePath = Path("plan.ucm");
    SetDesignModified(true);
    LimitFileSize();

    EXPECT_FALSE(SaveDesignFile(false));
    RestoreFileSizeLimit();
    EXPECT_TRUE(DesignModified());
    EXPECT_EQ(Read(Path("plan.ucm")), "old");
    EXPECT_EQ(Read(Path("plan.ucm.bak")), "older");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory_))
      files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"plan.ucm", "plan.ucm.bak"}));
    EXPECT_EQ(Script().LastCall("ShowAlert"),
              "ShowAlert(Error: File Save Failed|The file " + Path("plan.ucm") +
                  " |could not be saved: File too large.|cannot write " + Path("plan.ucm") +
                  ": File too large)");
  }

  // The quit question's "Save" then stops the quit.
  LimitFileSize();
  Script().QueueChooseOfThree(1);
  EXPECT_FALSE(ConfirmDiscardDesign());
}

// The folder is writable, the design file is not: Save leaves it as it was, says why and keeps
// the design marked modified (root too, whom the system would let write it).
TEST_F(DesignCommandsTest, SaveOverAReadOnlyFileAlertsAndKeepsFlagAndFile) {
  Write(Path("plan.ucm"), "old");
  ASSERT_EQ(chmod(Path("plan.ucm").c_str(), 0444), 0);
  gDesignFileName = "plan.ucm";
  gDesignFilePath = Path("plan.ucm");
  SetDesignModified(true);

  EXPECT_FALSE(SaveDesignFile(false));
  EXPECT_TRUE(DesignModified());
  EXPECT_EQ(Read(Path("plan.ucm")), "old");
  EXPECT_FALSE(Exists(Path("plan.ucm.bak")));
  struct stat info;
  ASSERT_EQ(stat(Path("plan.ucm").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: File Save Failed|The file " + Path("plan.ucm") +
                " |could not be opened. Check file/directory permissions.|cannot replace " +
                Path("plan.ucm") + ": Permission denied)");
}

TEST_F(DesignCommandsTest, SaveAsNamesTheFileAndKeepsABackup) {
  struct Case {
    std::string chosen;
    std::string name;
  };
  const std::string long_name = std::string(120, 'p');  // longer than any fixed name buffer
  const Case cases[] = {
      {long_name, long_name + ".ucm"}, {"plan", "plan.ucm"}, {"other.ucm", "other.ucm"}};
  for (const Case& c : cases) {
    SetDesignModified(true);
    Script().QueueChooseFile(true, Path(c.chosen));
    EXPECT_TRUE(SaveDesignFile(true));
    EXPECT_EQ(gDesignFileName, c.name);
    EXPECT_EQ(gDesignFilePath, Path(c.name));
    EXPECT_FALSE(DesignModified());
    EXPECT_NE(Read(Path(c.name)).find("design-name=\"mine\""), std::string::npos);
  }
  EXPECT_EQ(Script().LastCall("ChooseFile"),
            "ChooseFile(Save File|Save as Filename||*.ucm|plan.ucm)");
  EXPECT_EQ(Script().CountOf("ForgetFileSelectorCache"), 3);

  // A plain save writes to the same file without asking and keeps the previous version.
  const std::string first = Read(Path("other.ucm"));
  gDisplayManager->SetDesignName("changed");
  EXPECT_TRUE(SaveDesignFile(false));
  EXPECT_EQ(Script().CountOf("ChooseFile"), 3);
  EXPECT_EQ(Read(Path("other.ucm.bak")), first);
  EXPECT_NE(Read(Path("other.ucm")).find("design-name=\"changed\""), std::string::npos);
}

// A new design saved under a name takes the name its file was given, so that the scenario files
// and MSC written from it later name it as its file does, and the safety copies this run made of
// it while it had no name go; a copy another run left in the folder stays.
TEST_F(DesignCommandsTest, ANewDesignSavedTakesItsFilesNameAndDropsItsUnnamedCopies) {
  struct Case {
    bool copied_by_this_run;
    const char* chosen;
  };
  for (const Case c : {Case{true, "shop"}, Case{false, "till.ucm"}}) {
    SCOPED_TRACE(c.chosen);
    ResetDesignAndEditor(true);
    if (c.copied_by_this_run) {
      gAutosaveInterval = kAutosaveEveryChange;
      NoteDesignChanged(false);
      NoteDesignChanged(false);
      gAutosaveInterval = kAutosaveDisabled;
      ASSERT_TRUE(Exists(Path("NoName1.uas")));
    } else {
      Write(Path("NoName.uas"), "another run's");
    }
    ASSERT_TRUE(Exists(Path("NoName.uas")));
    const std::string base = std::string(c.chosen).substr(0, 4);
    Script().QueueChooseFile(true, Path(c.chosen));

    ASSERT_TRUE(SaveDesignFile(false));
    EXPECT_EQ(gDisplayManager->DesignName(), base);
    EXPECT_NE(Read(Path(base + ".ucm")).find("design-name=\"" + base + "\""), std::string::npos);
    EXPECT_EQ(Exists(Path("NoName.uas")), !c.copied_by_this_run);
    EXPECT_FALSE(Exists(Path("NoName1.uas")));
  }
  // A design that has a name keeps it under another file's name.
  Script().QueueChooseFile(true, Path("shop2.ucm"));
  ASSERT_TRUE(SaveDesignFile(true));
  EXPECT_STREQ(gDisplayManager->DesignName(), "till");
  EXPECT_NE(Read(Path("shop2.ucm")).find("design-name=\"till\""), std::string::npos);
}

TEST_F(DesignCommandsTest, CancelledSaveAsKeepsNameAndFlag) {
  gDesignFileName = "plan.ucm";
  gDesignFilePath = Path("plan.ucm");
  SetDesignModified(true);
  Script().QueueChooseFile(false);
  EXPECT_FALSE(SaveDesignFile(true));
  EXPECT_EQ(gDesignFilePath, Path("plan.ucm"));
  EXPECT_TRUE(DesignModified());
  EXPECT_FALSE(Exists(Path("plan.ucm")));
}

TEST_F(DesignCommandsTest, DesignInformationIsCutAndMarksTheDesign) {
  gDisplayManager->SetDesignDescription("old text");
  ApplyDesignInformation(std::string(80, 'n'), "");
  EXPECT_EQ(std::string(gDisplayManager->DesignName()), std::string(64, 'n'));
  EXPECT_EQ(gDisplayManager->DesignDescription(), nullptr);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}
