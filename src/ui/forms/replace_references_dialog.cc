// The "Replace References" dialog's window: the controller decides, the callbacks here only move
// values between the widgets and it.
#include "controllers/replace_references_dialog.h"
#include "seam/dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/responsibility_forms.h"

namespace {

// Lets the user pick references to replace in one list and their replacement in another, both
// filled with the same names. Callbacks other than Dismiss report to the controller and then call
// ShowState, which brings the lists and buttons into line with it.
ReplaceReferencesForm* gForm = nullptr;
DialogWindow gWindow;
ReplaceReferencesDialog gDialog([] { gWindow.Close(); });
// Differs from a count of 0 or more, so the first ShowState fills the lists.
int gFillShown = -1;

void ShowState() {
  fl_freeze_form(gForm->form);
  // Refilling drops the selection, so it is done only when the count has moved: with 3 shown and
  // FillCount() at 3 the lists stay, at 4 they are filled again.
  if (gFillShown != gDialog.FillCount()) {
    // Filled anew: nothing selected on either side.
    for (FL_OBJECT* browser : {gForm->replace_from, gForm->replace_with}) {
      fl_clear_browser(browser);
      ShowLines(browser, gDialog.Names());
    }
    gFillShown = gDialog.FillCount();
  }
  SetUsable(gForm->replace, gDialog.ReplaceEnabled());
  SetUsable(gForm->deselect, gDialog.DeselectEnabled());
  fl_unfreeze_form(gForm->form);
}

void OnReplaceFrom(FL_OBJECT* browser, long) {
  gDialog.SetSelectedCount(static_cast<int>(SelectedBrowserLines(browser).size()));
  ShowState();
}

void OnReplaceWith(FL_OBJECT* browser, long) {
  const int line = fl_get_browser(browser);
  gDialog.ChooseTarget(line > 0 ? line : 0);
  ShowState();
}

void OnDeselect(FL_OBJECT*, long) {
  fl_deselect_browser(gForm->replace_from);
  gDialog.DeselectAll();
  ShowState();
}

void OnReplace(FL_OBJECT*, long) {
  gDialog.Replace(SelectedBrowserLines(gForm->replace_from));
  ShowState();
}

void OnDismiss(FL_OBJECT*, long) { gDialog.Dismiss(); }

void Build() {
  gForm = create_form_ReplaceReferences();
  SetCallbacks({{gForm->replace_from, OnReplaceFrom},
                {gForm->replace_with, OnReplaceWith},
                {gForm->deselect, OnDeselect},
                {gForm->replace, OnReplace},
                {gForm->dismiss, OnDismiss}});
  gWindow.Attach(gForm->form, gForm->dismiss);
}

}  // namespace

void ReplaceReferences(int kind) {
  if (gForm == nullptr) Build();
  // While the dialog is up, `kind` is not used and the controller keeps what it has.
  if (gWindow.Shown()) {
    gWindow.Open(gDialog.Title());
    return;
  }
  gDialog.Open(kind);
  ShowState();
  gWindow.Open(gDialog.Title());
}
