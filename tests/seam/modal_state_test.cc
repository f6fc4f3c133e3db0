#include <gtest/gtest.h>

#include "design/editor_globals.h"
#include "seam/modal_state.h"

// A dialog deactivates the main window and then asks a question that deactivates it too: the
// end of the question must not wake the main window under the dialog still open.
TEST(ActivationDepthTest, NestedDeactivationsEndWithTheOutermost) {
  ActivationDepth main_window;
  EXPECT_TRUE(main_window.Enter());   // the dialog: deactivate now
  EXPECT_FALSE(main_window.Enter());  // the question inside it: already inactive
  EXPECT_FALSE(main_window.Leave());  // question answered: stays inactive
  EXPECT_FALSE(main_window.Active());
  EXPECT_TRUE(main_window.Leave());  // dialog closed: activate now
  EXPECT_TRUE(main_window.Active());
  EXPECT_FALSE(main_window.Leave());  // an unmatched reactivation changes nothing
  EXPECT_EQ(main_window.Depth(), 0);
}

TEST(DialogOpenScopeTest, PutsBackTheFlagItFound) {
  gDialogOpen = 0;
  {
    DialogOpenScope dialog;
    EXPECT_EQ(gDialogOpen, 1);
  }
  EXPECT_EQ(gDialogOpen, 0);

  gDialogOpen = 1;  // a dialog is open and asks a question
  { DialogOpenScope question; }
  EXPECT_EQ(gDialogOpen, 1);
}
