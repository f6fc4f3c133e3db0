/*
 * Keeps the shown dialogs in a chain linked through below_, with gTopmost at its head. Open puts a
 * window on the chain and deactivates its parent or the main window; Close unlinks it and undoes
 * the same branch, chosen by parent_. Attach has to come first, since Open does nothing without a
 * form.
 */
#include "ui/forms/dialog_window.h"

#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

DialogWindow* gTopmost = nullptr;

}  // namespace

DialogWindow::~DialogWindow() {
  if (gTopmost == this) gTopmost = below_;
}

void DialogWindow::Attach(FL_FORM* form, FL_OBJECT* cancel) {
  form_ = form;
  cancel_ = cancel;
  if (form_ != nullptr) fl_set_form_atclose(form_, OnWindowClose, this);
}

void DialogWindow::Open(const std::string& title, DialogWindow* parent) {
  if (form_ == nullptr) return;
  if (shown_) {
    fl_raise_form(form_);
    return;
  }
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->Deactivate();
  } else {
    DeactivateMainWindow();
    // The old value is kept because a parentless dialog may open over another: the flag is then
    // already 1 and must still be 1 after this one closes.
    previous_dialog_open_ = gDialogOpen;
    gDialogOpen = 1;
  }
  shown_ = true;
  below_ = gTopmost;
  gTopmost = this;
  fl_show_form(form_, FL_PLACE_CENTERFREE, FL_TRANSIENT, ToolkitText(title).c_str());
}

void DialogWindow::Close() {
  if (!shown_) return;
  // Cleared first, so a second Close reached from the steps below returns at once.
  shown_ = false;
  if (gTopmost == this) {
    gTopmost = below_;
  } else {
    // Closed out of order: take it out of the chain wherever it stands.
    for (DialogWindow* above = gTopmost; above != nullptr; above = above->below_) {
      if (above->below_ == this) {
        above->below_ = below_;
        break;
      }
    }
  }
  below_ = nullptr;
  if (fl_form_is_visible(form_)) fl_hide_form(form_);
  if (parent_ != nullptr) {
    parent_->Reactivate();
    parent_ = nullptr;
  } else {
    ReactivateMainWindow();
    gDialogOpen = previous_dialog_open_;
  }
}

void DialogWindow::Deactivate() {
  if (depth_.Enter() && form_ != nullptr) fl_deactivate_form(form_);
}

void DialogWindow::Reactivate() {
  if (depth_.Leave() && form_ != nullptr) fl_activate_form(form_);
}

DialogWindow* DialogWindow::Topmost() { return gTopmost; }

int DialogWindow::OnWindowClose(FL_FORM*, void* data) {
  auto* window = static_cast<DialogWindow*>(data);
  // Under a child dialog or a prompt the close button does nothing.
  if (window != nullptr && window->Active() && window->cancel_ != nullptr)
    fl_trigger_object(window->cancel_);
  // Keeps the toolkit from closing the form itself; hiding it is left to Close, which also
  // restores the windows underneath.
  return FL_IGNORE;
}

TopmostDialogInactive::TopmostDialogInactive() : dialog_(DialogWindow::Topmost()) {
  if (dialog_ != nullptr) dialog_->Deactivate();
}

TopmostDialogInactive::~TopmostDialogInactive() {
  if (dialog_ != nullptr) dialog_->Reactivate();
}
