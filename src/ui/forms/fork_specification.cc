// "Specification of Or Fork %s": the form, its callbacks and the opener. What the dialog keeps and
// applies is controllers/fork_specification's.
#include "ui/forms/fork_specification.h"

#include <string>

#include "controllers/fork_specification.h"
#include "paths/or_fork.h"
#include "seam/dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

FL_OBJECT* AddButtonCalling(int x, int y, int w, int h, const char* label,
                            FL_CALLBACKPTR callback) {
  FL_OBJECT* button = AddBoldButton(x, y, w, h, label);
  fl_set_object_callback(button, callback, 0);
  return button;
}

// One form, one window and one edited fork serve the whole program, so a single fork can be
// specified at a time. The widgets hold only the branch on show; gFork is handed their texts when
// the branch changes or the dialog is accepted.
ForkSpecificationForm* gForkSpecification = nullptr;
DialogWindow gForkSpecificationWindow;
ForkSpecification gFork;

ForkBranchFields ShownFields() {
  return {FieldText(gForkSpecification->probability), FieldText(gForkSpecification->selection)};
}

void ShowCondition() {
  FL_OBJECT* browser = gForkSpecification->condition;
  fl_clear_browser(browser);
  const std::string condition = gFork.CurrentCondition();
  // An empty condition leaves the list without lines instead of with one blank line.
  if (!condition.empty()) fl_addto_browser(browser, ToolkitText(condition).c_str());
}

void ShowCurrentBranch() {
  const ForkBranchFields fields = gFork.CurrentFields();
  SetFieldText(gForkSpecification->probability, fields.probability);
  SetFieldText(gForkSpecification->selection, fields.selection);
  ShowCondition();
}

void OnForkSpecificationForkOutputBranch(FL_OBJECT* object, long) {
  const int chosen = fl_get_choice(object);
  // Choosing the branch already shown must do nothing: a reload would replace the texts in the
  // fields with the ones gFork holds.
  if (chosen == gFork.CurrentBranch()) return;
  // The fields still show the old branch here, so their texts go to gFork together with the new
  // number. ShowCurrentBranch overwrites them next; in the other order the old branch's typing
  // would be lost.
  gFork.ChooseBranch(chosen, ShownFields());
  ShowCurrentBranch();
}

// Called while the user types, not just on leaving the field, because the form's builder sets
// FL_RETURN_CHANGED on this input.
void OnForkSpecificationBranchSelection(FL_OBJECT*, long) { gFork.NoteSelectionTyped(); }

void OnForkSpecificationEditCondition(FL_OBJECT*, long) {
  // Only the condition list is shown again. ShowCurrentBranch would also refill the probability
  // and selection fields and drop what has been typed there.
  if (gFork.EditCondition()) ShowCondition();
}

void OnForkSpecificationAccept(FL_OBJECT*, long) {
  // Both reads come before the window closes and before gFork.Accept, which works on these copies
  // and not on the widgets.
  const std::string name = FieldText(gForkSpecification->name);
  const ForkBranchFields shown = ShownFields();
  // Closed first, so that the design-changed hook's autosave is no longer held back.
  gForkSpecificationWindow.Close();
  gFork.Accept(name, shown);
}

// Both the window and gFork are told, since EditForkSpecification refuses to open while either of
// them still counts as open.
void OnForkSpecificationCancel(FL_OBJECT*, long) {
  gForkSpecificationWindow.Close();
  gFork.Cancel();
}

}  // namespace

// Builds the form and returns a newly allocated record that the caller keeps. Objects added
// between fl_bgn_form and fl_end_form belong to the form and are drawn in the order they are
// added, so the background box has to come first.
ForkSpecificationForm* create_form_ForkSpecification(const ForkSpecificationCallbacks& callbacks) {
  auto* record = new ForkSpecificationForm;
  // Wider than it was drawn: "Edit Condition" needs the room right of the condition list's
  // label, and the choice's label the room left of the choice.
  record->form = fl_bgn_form(FL_NO_BOX, 382, 426);
  fl_add_box(FL_UP_BOX, 0, 0, 382, 426, "");
  record->frame = fl_add_frame(FL_ENGRAVED_FRAME, 17, 109, 355, 258, "");
  record->branch = fl_add_choice(FL_NORMAL_CHOICE, 168, 65, 79, 35, "Fork Output Branch");
  SetBoldLabel(record->branch);
  MakeBoldChoice(record->branch);
  fl_set_object_callback(record->branch, callbacks.branch, 0);
  record->selection = AddInput(FL_MULTILINE_INPUT, 26, 240, 332, 66, "Branch Selection");
  // By default an input reports a change only when the user leaves it; this makes it report each
  // change as it happens.
  fl_set_input_return(record->selection, FL_RETURN_CHANGED);
  fl_set_object_callback(record->selection, callbacks.selection, 0);
  record->probability = AddInput(FL_FLOAT_INPUT, 26, 328, 129, 32, "Probability");
  fl_set_object_callback(record->probability, IgnoreObjectEvent, 0);
  record->name = AddInput(FL_NORMAL_INPUT, 16, 26, 354, 28, "Fork Name");
  // The field stops taking characters at the fork's own name limit, so a longer name can't be
  // typed.
  fl_set_input_maxchars(record->name, OrFork::kMaxNameLength);
  fl_set_object_callback(record->name, IgnoreObjectEvent, 0);
  record->accept = AddButtonCalling(71, 377, 105, 34, "Accept", callbacks.accept);
  record->cancel = AddButtonCalling(208, 377, 105, 34, "Cancel", callbacks.cancel);
  record->condition = AddList(FL_NORMAL_BROWSER, 28, 146, 330, 71, "Logical Selection Condition");
  LabelAbove(record->condition);
  MakeChoosableList(record->condition);
  fl_set_object_callback(record->condition, IgnoreObjectEvent, 0);
  // Right of the list's label and clear of the frame's lines.
  record->edit_condition =
      AddButtonCalling(247, 116, 119, 24, "Edit Condition", callbacks.edit_condition);
  fl_end_form();
  return record;
}

void EditForkSpecification(OrFork* fork) {
  if (fork == nullptr) return;
  if (gForkSpecification == nullptr) {
    gForkSpecification = create_form_ForkSpecification(
        {OnForkSpecificationForkOutputBranch, OnForkSpecificationBranchSelection,
         OnForkSpecificationEditCondition, OnForkSpecificationAccept, OnForkSpecificationCancel});
    gForkSpecificationWindow.Attach(gForkSpecification->form, gForkSpecification->cancel);
  }
  // A call while a specification is open is dropped, whichever fork it names. Opening another one
  // here would replace the state behind the fields the user is editing.
  if (gForkSpecificationWindow.Shown() || gFork.IsOpen()) return;
  // gFork must be opened first: the name, the branch labels, the current branch and the title
  // below are all asked of it.
  gFork.Open(fork);
  SetFieldText(gForkSpecification->name, gFork.ForkName());
  FL_OBJECT* choice = gForkSpecification->branch;
  fl_clear_choice(choice);
  for (const std::string& label : gFork.BranchChoices()) fl_addto_choice(choice, label.c_str());
  // The toolkit numbers a choice's items from 1, so a current branch of 0 has no item to set.
  if (gFork.CurrentBranch() > 0) fl_set_choice(choice, gFork.CurrentBranch());
  ShowCurrentBranch();
  gForkSpecificationWindow.Open(gFork.Title());
}
