// The dialog protocol: what opening and closing a dialog take and give back, for a dialog over
// the main window and one opened from it, and the close button's rule under a child.
#include <gtest/gtest.h>

#include <string>

#include "ui/forms/dialog_window.h"

#include "seam/modal_state.h"
#include "ui/main_form.h"
#include "xforms/form_walk.h"

namespace {

// The count of cancellations lets a test tell a close button that was ignored from one that ran
// the Cancel callback.
struct TinyDialog {
  FL_FORM* form = nullptr;
  FL_OBJECT* cancel = nullptr;
  DialogWindow window;
  int cancelled = 0;
};

void OnCancel(FL_OBJECT* object, long) {
  auto* dialog = static_cast<TinyDialog*>(object->u_vdata);
  ++dialog->cancelled;
  dialog->window.Close();
}

void Build(TinyDialog& dialog) {
  dialog.form = fl_bgn_form(FL_UP_BOX, 200, 80);
  dialog.cancel = fl_add_button(FL_NORMAL_BUTTON, 50, 20, 100, 30, "Cancel");
  // The callback finds its dialog through this address, so a TinyDialog must stay where it is once
  // built; the fixture's members do.
  dialog.cancel->u_vdata = &dialog;
  fl_set_object_callback(dialog.cancel, OnCancel, 0);
  fl_end_form();
  dialog.window.Attach(dialog.form, dialog.cancel);
}

// What the window manager's close button runs, and the event loop's turn that follows.
void PressCloseButton(FL_FORM* form) {
  form->close_callback(form, form->close_data);
  fl_check_forms();
}

class DialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ToolkitReady(error)) << error;
    gDialogOpen = 0;
    Build(parent_);
    Build(child_);
  }
  // Both dialogs are closed whether or not the test left them open, so Close has to accept a
  // dialog that is already closed. The child goes first, as it may lie over the parent, and the
  // forms are freed only after both windows are closed.
  void TearDown() override {
    child_.window.Close();
    parent_.window.Close();
    fl_free_form(child_.form);
    fl_free_form(parent_.form);
  }

  TinyDialog parent_;
  TinyDialog child_;
};

TEST_F(DialogWindowTest, AChildTakesItsParentsButtonsAndGivesBackWhatEachOpeningTook) {
  parent_.window.Open("Parent");
  EXPECT_FALSE(MainWindowActive());
  EXPECT_EQ(gDialogOpen, 1);
  EXPECT_EQ(DialogWindow::Topmost(), &parent_.window);

  child_.window.Open("Child", &parent_.window);
  EXPECT_FALSE(parent_.window.Active());
  EXPECT_EQ(DialogWindow::Topmost(), &child_.window);

  // Closing the child undoes only the child's opening: the parent's buttons return, while the main
  // window stays inactive and the flag stays 1 until the parent closes too.
  child_.window.Close();
  EXPECT_TRUE(parent_.window.Active());
  EXPECT_FALSE(MainWindowActive()) << "the parent still holds the main window";
  EXPECT_EQ(gDialogOpen, 1);
  EXPECT_EQ(DialogWindow::Topmost(), &parent_.window);

  parent_.window.Close();
  EXPECT_TRUE(MainWindowActive());
  EXPECT_EQ(gDialogOpen, 0);
  EXPECT_EQ(DialogWindow::Topmost(), nullptr);
}

TEST_F(DialogWindowTest, TheCloseButtonCancelsOnlyADialogThatIsActive) {
  parent_.window.Open("Parent");
  child_.window.Open("Child", &parent_.window);

  PressCloseButton(parent_.form);
  EXPECT_EQ(parent_.cancelled, 0) << "cancelled under its child";
  EXPECT_TRUE(parent_.window.Shown());

  PressCloseButton(child_.form);
  EXPECT_EQ(child_.cancelled, 1);
  // The same press that was ignored under the child now counts, because closing the child made the
  // parent active again.
  PressCloseButton(parent_.form);
  EXPECT_EQ(parent_.cancelled, 1);
  EXPECT_FALSE(parent_.window.Shown());
  EXPECT_TRUE(MainWindowActive());
}

TEST_F(DialogWindowTest, APromptTakesTheTopmostDialogsButtonsWhileItAsks) {
  parent_.window.Open("Parent");
  {
    // The guard holds the parent's buttons for as long as it lives; the end of the inner block
    // destroys it and gives them back, which the check after the block relies on.
    TopmostDialogInactive prompt;
    EXPECT_FALSE(parent_.window.Active());
    PressCloseButton(parent_.form);
    EXPECT_EQ(parent_.cancelled, 0);
  }
  EXPECT_TRUE(parent_.window.Active());
}

TEST_F(DialogWindowTest, ADialogOpenedTwiceIsOpenedOnce) {
  gDialogOpen = 0;
  parent_.window.Open("Parent");
  parent_.window.Open("Parent");
  // One Close must undo both calls to Open. Had the second call taken the main window again, it
  // would still be inactive here and the flag would not be back at 0.
  parent_.window.Close();
  EXPECT_TRUE(MainWindowActive());
  EXPECT_EQ(gDialogOpen, 0);
}

}  // namespace
