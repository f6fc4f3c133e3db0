// The window of one dialog and the rules every dialog of the program follows when it opens and
// closes, so that dialogs opened from one another agree on who is active.
//
// Opening over the main window deactivates it and sets the dialog-open flag (the canvas ignores
// presses and the autosave waits); opening over another dialog deactivates that dialog's form
// instead (the main window and the flag stay as the parent set them). Closing hides the form and
// gives back exactly what opening took. The window manager's close button presses the dialog's
// Cancel object — but only while the dialog is active: under an open child dialog or prompt it is
// ignored, so the parent cannot cancel or apply under a child that still holds its objects.
//
// The form is built by its form-building function on first use and kept; the dialog's view then
// attaches it here once. Texts shown are model texts (UTF-8); the window converts them.
#ifndef TARVIK_UI_FORMS_DIALOG_WINDOW_H
#define TARVIK_UI_FORMS_DIALOG_WINDOW_H

#include <forms.h>

#include <string>

#include "seam/modal_state.h"

class DialogWindow {
 public:
  DialogWindow() = default;
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Takes the built form; `cancel` is the object the close button presses (null: the close
  // button is ignored). Installs the close handler. Call once, after the first build.
  void Attach(FL_FORM* form, FL_OBJECT* cancel);
  bool Attached() const { return form_ != nullptr; }
  FL_FORM* Form() const { return form_; }

  // Shows the form centred, freely resizable, with a transient border and the title, over the
  // main window (parent null) or over the parent dialog. Opening a shown dialog only raises it.
  void Open(const std::string& title, DialogWindow* parent = nullptr);
  // Hides the form and reactivates what Open deactivated. Harmless when not shown.
  void Close();
  bool Shown() const { return shown_; }

  // Counted deactivation of this dialog's form while a child dialog or a prompt is over it.
  void Deactivate();
  void Reactivate();
  bool Active() const { return depth_.Active(); }

  // The most recently opened dialog still shown, or null. Prompts deactivate it while they ask.
  static DialogWindow* Topmost();

 private:
  static int OnWindowClose(FL_FORM* form, void* window);

  FL_FORM* form_ = nullptr;
  FL_OBJECT* cancel_ = nullptr;
  DialogWindow* parent_ = nullptr;
  DialogWindow* below_ = nullptr;  // the dialog that was topmost when this one opened
  bool shown_ = false;
  int previous_dialog_open_ = 0;
  ActivationDepth depth_;
};

// Deactivates the topmost shown dialog (if any) for its lifetime: a prompt asked from a dialog
// takes the dialog's buttons away while it waits for its answer.
class TopmostDialogInactive {
 public:
  TopmostDialogInactive();
  ~TopmostDialogInactive();
  TopmostDialogInactive(const TopmostDialogInactive&) = delete;
  TopmostDialogInactive& operator=(const TopmostDialogInactive&) = delete;

 private:
  DialogWindow* dialog_;
};

// Marks a modal prompt's one form as asking for its lifetime. A press queued before the prompt
// took the windows away still reaches its callback while the prompt waits, and may ask again: the
// form cannot be shown twice (the inner answer would hide it while the outer call still waits for
// it, behind inactive windows). A second asking gets the prompt's Cancel answer at once.
class AskingOnce {
 public:
  explicit AskingOnce(bool& asking) : asking_(asking), first_(!asking) { asking_ = true; }
  ~AskingOnce() {
    if (first_) asking_ = false;
  }
  AskingOnce(const AskingOnce&) = delete;
  AskingOnce& operator=(const AskingOnce&) = delete;
  // False for a second asking, which must return Cancel without touching the form.
  bool First() const { return first_; }

 private:
  bool& asking_;
  bool first_;
};

#endif
