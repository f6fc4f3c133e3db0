// "Global Boolean Variables": the form and its callbacks; the controller
// (controllers/boolean_variables_dialog) decides.
#include <string>
#include <utility>

#include "controllers/boolean_variables_dialog.h"
#include "logic/boolean_variable.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

// Built by the first ViewBooleanVariablesOver and reused by later ones. The callbacks use it
// without a null test because they are attached to its own widgets.
BooleanVariablesForm* gForm = nullptr;
DialogWindow gWindow;
// Run when the dialog closes, for the dialog it was opened over.
std::function<void()> gOnClosed;

BooleanVariablesDialog& Dialog() { return TheBooleanVariablesDialog(); }

// The Add, Accept, Cancel and Delete callbacks end here, so the widgets follow the controller's
// state rather than their own. The freeze holds back drawing until all the changes are made.
void ShowDialog() {
  fl_freeze_form(gForm->form);
  ShowNameList(Dialog(), {gForm->list, gForm->input, gForm->accept, gForm->cancel, gForm->remove});
  fl_unfreeze_form(gForm->form);
}

void OnBooleanVariablesBrowser(FL_OBJECT* browser, long) {
  if (Dialog().SelectLine(ChosenLine(browser))) ShowDialog();
}

void OnBooleanVariablesAdd(FL_OBJECT*, long) {
  Dialog().Add();
  ShowDialog();
}

void OnBooleanVariablesAccept(FL_OBJECT*, long) {
  // The typed text goes to the controller before the repaint, because ShowNameList is handed the
  // same input field.
  Dialog().Accept(FieldText(gForm->input));
  ShowDialog();
}

void OnBooleanVariablesCancel(FL_OBJECT*, long) {
  Dialog().Cancel();
  ShowDialog();
}

void OnBooleanVariablesDelete(FL_OBJECT*, long) {
  Dialog().Delete();
  ShowDialog();
}

void OnBooleanVariablesRemoveDialog(FL_OBJECT*, long) { Dialog().RemoveDialog(); }

// The toolkit hands over the text before the key and the key; the text is Latin-1, and only its
// being empty matters here.
int FilterBooleanVariablesInput(FL_OBJECT*, const char* before, const char*, int typed) {
  // A code such as 0x41 goes on to the controller's check, while 0x100 is accepted here unchecked.
  // The upper bound also means the cast to char below drops no bits.
  if (typed < 0 || typed > 0xFF) return FL_VALID;  // cursor and editing keys
  // Building a std::string from a null pointer is undefined, so null counts as empty text.
  const std::string text = before != nullptr ? before : "";
  return BooleanVariablesDialog::AcceptsCharacter(text, static_cast<char>(typed)) ? FL_VALID
                                                                                  : FL_INVALID;
}

void Closed() {
  gWindow.Close();
  // Moved to a local before the call, so a handler that opens this dialog again can store a new
  // one in gOnClosed without replacing the function being run.
  std::function<void()> on_closed = std::move(gOnClosed);
  // A moved-from std::function has an unspecified value; the reset makes sure an old handler
  // cannot run at the next close.
  gOnClosed = nullptr;
  if (on_closed) on_closed();
}

}  // namespace

BooleanVariablesForm* create_form_BooleanVariables() {
  auto* record = new BooleanVariablesForm;
  // Wide enough for the longest label of the name field ("Specify New Variable Name").
  record->form = fl_bgn_form(FL_NO_BOX, 258, 364);
  fl_add_box(FL_UP_BOX, 0, 0, 258, 364, "");
  fl_add_box(FL_FRAME_BOX, 17, 215, 224, 99, "");
  record->list = AddListBrowser(15, 14, 200, 152, "", FL_COL1);
  fl_set_object_callback(record->list, OnBooleanVariablesBrowser, 0);
  record->input = AddLabelledField(FL_NORMAL_INPUT, 20, 243, 218, 28, "Label", FL_ALIGN_TOP_LEFT);
  fl_set_input_maxchars(record->input, BooleanVariable::kMaxNameLength);
  fl_set_input_filter(record->input, FilterBooleanVariablesInput);
  record->accept = AddBoldButton(29, 279, 68, 27, "Accept");
  fl_set_object_callback(record->accept, OnBooleanVariablesAccept, 0);
  record->add = AddBoldButton(15, 173, 88, 27, "Add");
  fl_set_object_callback(record->add, OnBooleanVariablesAdd, 0);
  record->remove = AddBoldButton(129, 173, 88, 27, "Delete");
  fl_set_object_callback(record->remove, OnBooleanVariablesDelete, 0);
  record->cancel = AddBoldButton(131, 279, 68, 27, "Cancel");
  fl_set_object_callback(record->cancel, OnBooleanVariablesCancel, 0);
  const FormPlace& remove_dialog = kBooleanVariablesLayout.remove_dialog;
  record->remove_dialog = AddBoldButton(remove_dialog.x, remove_dialog.y, remove_dialog.w,
                                        remove_dialog.h, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnBooleanVariablesRemoveDialog, 0);
  fl_end_form();
  return record;
}

void ViewBooleanVariablesOver(DialogWindow* calling, std::function<void()> on_closed) {
  if (gForm == nullptr) {
    gForm = create_form_BooleanVariables();
    gWindow.Attach(gForm->form, gForm->remove_dialog);
  }
  // While the window is shown, a further call changes nothing, and its on_closed is dropped
  // without being run.
  if (gWindow.Shown()) return;
  gOnClosed = std::move(on_closed);
  Dialog().SetCloser(Closed);
  Dialog().Open();
  // The form outlives each showing, so the line highlighted last time would otherwise still be
  // marked.
  fl_deselect_browser(gForm->list);
  ShowDialog();
  gWindow.Open("Global Boolean Variables", calling);
}

// The null handler becomes an empty std::function, which Closed tests for before calling.
void ViewBooleanVariables() { ViewBooleanVariablesOver(nullptr, nullptr); }
