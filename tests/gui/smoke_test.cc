// The program starts, shows its main window and ends cleanly when the window is closed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/gui_harness.h"

TEST(Smoke, StartsShowsItsWindowAndExitsZeroWhenClosed) {
  GuiHarness gui;
  ASSERT_TRUE(gui.Ready()) << gui.Error();
  ASSERT_TRUE(gui.StartProgram()) << gui.Error();

  const unsigned long window = gui.WaitForWindow("^Tarvik$");
  ASSERT_NE(window, 0UL) << "no window titled Tarvik appeared";
  EXPECT_EQ(gui.WindowName(window), "Tarvik");
  EXPECT_TRUE(gui.ProgramRunning());

  ASSERT_TRUE(gui.CloseWindow(window));
  int status = -1;
  ASSERT_TRUE(gui.WaitForExit(status)) << "tarvik did not end after the close request";
  EXPECT_EQ(status, 0);
}

// A design with boolean variables, stubs and plug-in maps, opened from the command line: the
// program ends cleanly and its leak checker finds nothing of ours (the harness fails the test on
// a leak report).
TEST(Smoke, OpensADesignAndEndsWithoutLeakingIt) {
  char pattern[] = "/tmp/tarvik-smoke-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path directory = pattern;
  const std::filesystem::path design = directory / "stub-and-plugin.ucm";
  std::filesystem::copy_file(std::string(TARVIK_TEST_DATA) + "/designs/stub-and-plugin.ucm",
                             design);
  {
    GuiHarness gui;
    ASSERT_TRUE(gui.Ready()) << gui.Error();
    ASSERT_TRUE(gui.StartProgram({design.string()})) << gui.Error();

    const unsigned long window = gui.WaitForWindow("^Tarvik : stub-and-plugin.ucm$");
    ASSERT_NE(window, 0UL) << "the design was not opened";
    ASSERT_TRUE(gui.CloseWindow(window));
    int status = -1;
    ASSERT_TRUE(gui.WaitForExit(status)) << "tarvik did not end after the close request";
    EXPECT_EQ(status, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(directory, ignored);
}

// "--help" prints how to start the program and ends with 0; an unknown option ends with 2, its
// name and the same text on standard error. Neither needs a display (DISPLAY is empty here).
// (Both opened the editor, which said that a file "--help" could not be found.)
TEST(Smoke, HelpAndAnUnknownOptionPrintHowToStartWithoutADisplay) {
  const std::string usage = "Usage: tarvik [toolkit options] [design.ucm]\n";
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string starts;  // the text's beginning: on standard output at 0, else on standard error
  } cases[] = {
      {{"--help"}, 0, usage},
      {{"plan.ucm", "--help"}, 0, usage},
      {{"--bogus"}, 2, "tarvik: unknown option \"--bogus\"\n\n" + usage},
      {{"-display", ":1", "-q", "plan.ucm"}, 2, "tarvik: unknown option \"-q\"\n\n" + usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    // The program's standard output, then its standard error, each alone.
    const char* redirections[2] = {"2>/dev/null", "2>&1 >/dev/null"};
    std::string streams[2];
    for (int i = 0; i < 2; ++i) {
      std::vector<std::string> argv = {
          "sh", "-c", std::string("exec \"$0\" \"$@\" ") + redirections[i], TARVIK_PROGRAM};
      argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
      const CommandResult result = RunCommand(argv, {"DISPLAY="}, kGuiWaitSeconds);
      ASSERT_FALSE(result.timed_out) << "the program waited";
      EXPECT_EQ(result.status, c.status);
      streams[i] = result.output;
    }
    const std::string& text = c.status == 0 ? streams[0] : streams[1];
    EXPECT_EQ(text.substr(0, c.starts.size()), c.starts);
    EXPECT_NE(text.find("  --help             print this text and exit\n"), std::string::npos)
        << text;
    EXPECT_EQ(c.status == 0 ? streams[1] : streams[0], "");
  }
}
