// The variable operations dialog's window, over "Edit Responsibility": the controller decides,
// the callbacks here only move values between the widgets and it.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controllers/variable_operations_dialog.h"
#include "design/browser_line.h"
#include "design/responsibility_manager.h"
#include "design/variable_operation.h"
#include "ui/canvas.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/responsibility_dialog.h"
#include "ui/forms/responsibility_forms.h"

namespace {

// Lets the user edit a responsibility's variable operations through one form, one window and one
// controller, all kept between openings. Callbacks pass the clicked line or value kind to the
// controller, and ShowState then redraws every widget from it, so the widgets hold no state of
// their own that counts. The form is built on first use, and the controller must be opened before
// the form is filled.
VariableOperationsForm* gForm = nullptr;
DialogWindow gWindow;
VariableOperationsDialog gDialog;
std::function<void()> gOnRemove;

void ShowState() {
  fl_freeze_form(gForm->form);
  ShowLines(gForm->operations, gDialog.OperationLines());
  // The highlight is moved only where it differs from the controller's line, so a selection that
  // already agrees is left undisturbed.
  if (fl_get_browser(gForm->operations) != gDialog.OperationLine())
    ShowSelectedLine(gForm->operations, gDialog.OperationLine());
  ShowLines(gForm->variables, gDialog.VariableLines());
  if (fl_get_browser(gForm->variables) != gDialog.VariableLine())
    ShowSelectedLine(gForm->variables, gDialog.VariableLine());
  // All three buttons are set from the same value, so the one for the old kind goes out as the new
  // one lights.
  fl_set_button(gForm->value_true, gDialog.ValueKind() == kAssignTrue);
  fl_set_button(gForm->value_false, gDialog.ValueKind() == kAssignFalse);
  fl_set_button(gForm->value_expression, gDialog.ValueKind() == kAssignExpression);
  // An empty expression gives an empty list, not a list with one blank line.
  std::vector<std::string> expression;
  if (!gDialog.Expression().empty()) expression.push_back(BrowserLine("", gDialog.Expression()));
  ShowLines(gForm->expression, expression);
  SetUsable(gForm->expression, gDialog.ExpressionActive());
  SetUsable(gForm->edit_expression, gDialog.ExpressionActive());
  // The toolkit copies the label, so the text need only last for this call.
  fl_set_object_label(gForm->add_edit, gDialog.AddEditLabel().c_str());
  SetUsable(gForm->add_edit, gDialog.AddEditEnabled());
  SetUsable(gForm->delete_operation, gDialog.DeleteEnabled());
  fl_unfreeze_form(gForm->form);
}

// Every callback but Remove Dialog acts through the controller and shows what follows.
template <void (*Action)(FL_OBJECT*)>
void Then(FL_OBJECT* object, long) {
  // The action is a template argument, so each use, such as Then<ChooseTrue>, is a plain function
  // that the toolkit accepts as a callback.
  Action(object);
  ShowState();
}


void ChooseOperation(FL_OBJECT* browser) { gDialog.ChooseOperation(ChosenLine(browser)); }
void ChooseVariable(FL_OBJECT* browser) { gDialog.ChooseVariable(ChosenLine(browser)); }
void ChooseTrue(FL_OBJECT*) { gDialog.SetValueKind(kAssignTrue); }
void ChooseFalse(FL_OBJECT*) { gDialog.SetValueKind(kAssignFalse); }
void ChooseExpression(FL_OBJECT*) { gDialog.SetValueKind(kAssignExpression); }
void EditExpression(FL_OBJECT*) { gDialog.EditExpression(); }
void AddOrEdit(FL_OBJECT*) { gDialog.AddOrEdit(); }
void DeleteSelected(FL_OBJECT*) { gDialog.DeleteSelected(); }

// The window closes first, so the caller's function runs with this dialog already gone. That
// function may be empty.
void OnRemoveDialog(FL_OBJECT*, long) {
  gWindow.Close();
  if (gOnRemove) gOnRemove();
}

void Build() {
  gForm = create_form_VariableOperations();
  // The expression list only displays text, yet it still gets a callback that does nothing, since
  // the event loop would otherwise return its events to the loop's caller.
  SetCallbacks({
      {gForm->operations, Then<ChooseOperation>},
      {gForm->variables, Then<ChooseVariable>},
      {gForm->value_true, Then<ChooseTrue>},
      {gForm->value_false, Then<ChooseFalse>},
      {gForm->value_expression, Then<ChooseExpression>},
      {gForm->expression, IgnoreObjectEvent},
      {gForm->edit_expression, Then<EditExpression>},
      {gForm->add_edit, Then<AddOrEdit>},
      {gForm->delete_operation, Then<DeleteSelected>},
      {gForm->remove_dialog, OnRemoveDialog},
  });
  gWindow.Attach(gForm->form, gForm->remove_dialog);
}

}  // namespace

void EditVariableOperations(Responsibility* responsibility, DialogWindow* calling,
                            std::function<void()> on_remove) {
  if (responsibility == nullptr) return;
  if (gForm == nullptr) Build();
  // While the dialog is shown, a new request only opens the window again under its present title;
  // the responsibility and the on_remove passed with it are ignored, and the edit in progress goes
  // on.
  if (gWindow.Shown()) {
    gWindow.Open(gDialog.Title());
    return;
  }
  gOnRemove = std::move(on_remove);
  gDialog.Open(responsibility);
  // Filled before the window opens, so the previous responsibility's lines do not appear.
  ShowState();
  gWindow.Open(gDialog.Title(), calling);
}
