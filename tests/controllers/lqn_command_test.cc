// Performance, Create LQN: where the model and its log go, what the user is told, and that a
// failed write leaves what was there before.
#include "controllers/lqn_command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "designfile/design_file_names.h"
#include "lqn/lqn_fixture.h"
#include "seam/dialogs.h"

namespace lqn_test {
namespace {

using LqnCommandTest = LqnDesignTest;

TEST(LqnFileNamesTest, ReplaceTheDesignEndingOrFollowTheName) {
  struct Case {
    const char* design;
    const char* model;
    const char* log;
  };
  const Case cases[] = {
      {"/home/u/shop.ucm", "/home/u/shop.lqn", "/home/u/shop.log"},
      {"/home/u/plan", "/home/u/plan.lqn", "/home/u/plan.log"},
      // Never the design file itself, whatever it is called.
      {"/home/u/model.lqn", "/home/u/model.lqn.lqn", "/home/u/model.lqn.log"},
      {"/home/u/notes.log", "/home/u/notes.log.lqn", "/home/u/notes.log.log"},
      {"a.ucm.ucm", "a.ucm.lqn", "a.ucm.log"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LqnModelFileName(c.design), c.model) << c.design;
    EXPECT_EQ(LqnLogFileName(c.design), c.log) << c.design;
  }
}

std::set<std::string> FilesIn(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  return names;
}

TEST_F(LqnCommandTest, MenuCommandWritesBesideTheDesignAndSaysWhere) {
  Load("worked-example");
  const std::string kept = gDesignFilePath;
  gDesignFilePath = Path("shop.ucm");
  CreateLqnModel();
  gDesignFilePath = kept;

  EXPECT_EQ(FilesIn(directory_), (std::set<std::string>{"shop.lqn", "shop.log"}));
  EXPECT_EQ(LqnModelReport(ReadWholeFile(Path("shop.lqn"))), "");
  EXPECT_EQ(Script().Calls(),
            (std::vector<std::string>{
                "ShowMessage(|LQN created and saved in file|" + Path("shop.lqn") + ")",
                "ShowMessage(|Log comments saved in file|" + Path("shop.log") + ")"}));
  EXPECT_EQ(Log("shop"),
            "Root map0 'root' has:\n"
            "\t1 component references\n"
            "\t1 paths\n"
            "\t1 start points\n"
            "\t1 responsibilities\n"
            "Map0 'root' is the top level root map!\n"
            "*** Converting file '" +
                Path("shop.ucm") +
                "' ***\n"
                "\n"
                "\n*** LQN saved in file '" +
                Path("shop.lqn") + "' ***\n");
}

TEST_F(LqnCommandTest, DesignNeverSavedIsReported) {
  Load("worked-example");
  EXPECT_FALSE(CreateLqnFiles(""));
  EXPECT_EQ(Script().Calls(),
            (std::vector<std::string>{"ShowAlert(Error: LQN Not Created|The design has not been "
                                      "saved yet.|Its LQN model is written beside its file:|save "
                                      "the design first.)"}));
}

// A design in which no path starts in a top-level root map has nothing to model: neither file is
// written, and nothing is reported as created.
TEST_F(LqnCommandTest, NothingToModelIsReportedAndWritesNoFile) {
  LoadFile(std::string(TARVIK_TEST_DATA) + "/designs/empty-design.ucm");
  EXPECT_FALSE(CreateLqnFiles(Path("empty.ucm")));
  EXPECT_EQ(Script().Calls(),
            (std::vector<std::string>{"ShowAlert(Error: LQN Not Created|There is nothing to "
                                      "model:|no path starts in a top-level root map.|)"}));
  EXPECT_TRUE(FilesIn(directory_).empty());
}

TEST_F(LqnCommandTest, FileThatCannotBeCreatedIsReported) {
  Load("worked-example");
  EXPECT_FALSE(CreateLqnFiles(Path("gone/shop.ucm")));
  EXPECT_EQ(Script()
                .LastCall("ShowAlert")
                .rfind("ShowAlert(Error: LQN Not Created|The file " + Path("gone/shop.lqn") +
                           "|could not be created:|",
                       0),
            0u)
      << Script().LastCall("ShowAlert");
  EXPECT_EQ(Script().CountOf("ShowMessage"), 0);
  EXPECT_TRUE(FilesIn(directory_).empty());
}

// In a child process that may write no file longer than a few bytes, the model cannot be
// written: the alert says so and the earlier files stay whole, with no temporary left.
TEST_F(LqnCommandTest, FailedWriteLeavesTheEarlierModel) {
  Load("worked-example");
  WriteWholeFile(Path("shop.lqn"), "earlier model\n");
  WriteWholeFile(Path("shop.log"), "earlier log\n");
  const std::string design = Path("shop.ucm");
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool created = CreateLqnFiles(design);
        const bool alerted =
            Script().LastCall("ShowAlert").find("|could not be written:|") != std::string::npos;
        std::exit(!created && alerted && Script().CountOf("ShowMessage") == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadWholeFile(Path("shop.lqn")), "earlier model\n");
  EXPECT_EQ(ReadWholeFile(Path("shop.log")), "earlier log\n");
  EXPECT_EQ(FilesIn(directory_), (std::set<std::string>{"shop.lqn", "shop.log"}));
}

}  // namespace
}  // namespace lqn_test
