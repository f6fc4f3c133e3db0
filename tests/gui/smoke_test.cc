// The program starts, shows its main window and ends cleanly when the window is closed.
#include <gtest/gtest.h>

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
  ASSERT_TRUE(gui.WaitForExit(20, status)) << "tarvik did not end after the close request";
  EXPECT_EQ(status, 0);
}
