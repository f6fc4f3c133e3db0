// The program starts, shows its main window and ends cleanly when the window is closed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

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
