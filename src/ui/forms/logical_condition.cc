// "Edit Logical Selection Condition": the form, and the opener that runs it until Accept or
// Cancel. What it lists and checks is controllers/logical_condition_editor's.
#include "ui/forms/logical_condition.h"

#include <string>

#include "controllers/logical_condition_editor.h"
#include "seam/prompts.h"
#include "ui/event_loop.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

LogicalConditionForm* gLogicalCondition = nullptr;
DialogWindow gLogicalConditionWindow;

// Puts the cursor before the `position`-th character of the field (newlines count).
void PlaceCursor(FL_OBJECT* input, int position) {
  const char* shown = fl_get_input(input);
  int line = 1;
  int column = 0;
  for (int i = 0; shown != nullptr && shown[i] != '\0' && i < position; ++i) {
    if (shown[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  fl_set_input_cursorpos(input, column, line);
}

// A click on a variable puts its name into the condition where the cursor stands. The list comes
// back more than once for one click (AddList): only a line still selected is new.
void InsertChosenVariable() {
  const int line = fl_get_browser(gLogicalCondition->variables);
  const bool chosen = line > 0 && fl_isselected_browser_line(gLogicalCondition->variables, line);
  fl_deselect_browser(gLogicalCondition->variables);
  if (!chosen) return;
  const std::vector<std::string> names = LogicalConditionVariables();
  if (line < 1 || static_cast<std::size_t>(line) > names.size()) return;
  FL_OBJECT* input = gLogicalCondition->condition;
  int column = 0;
  int row = 0;
  // The field shows one byte for each character of the model's text, so the cursor's place in
  // the field counts characters. Without the focus the field has no cursor (-1): the name goes
  // at the end.
  const int cursor = fl_get_input_cursorpos(input, &column, &row);
  int after = 0;
  SetFieldText(input, InsertVariableName(FieldText(input), cursor,
                                         names[static_cast<std::size_t>(line) - 1], &after));
  PlaceCursor(input, after);
}

}  // namespace

LogicalConditionForm* create_form_LogicalCondition() {
  auto* record = new LogicalConditionForm;
  // Wide enough for the field's label, the fields and the buttons spread with it.
  record->form = fl_bgn_form(FL_NO_BOX, 485, 301);
  fl_add_box(FL_UP_BOX, 0, 0, 485, 301, "");
  record->condition = AddInput(FL_MULTILINE_INPUT, 15, 25, 455, 92,
                               "Edit Selection Condition ( use variables, &,+,! ,= ,!=, ~, ( ) )");
  // A list that holds the line clicked until its name is in: a select browser lets go of it at
  // the release, before a quick click (press and release at once) comes back from the loop.
  record->variables =
      AddList(FL_HOLD_BROWSER, 14, 141, 451, 100, "Global Boolean Variables (select to insert)");
  LabelAbove(record->variables);
  MakeChoosableList(record->variables);
  record->accept = AddBoldButton(108, 253, 96, 33, "Accept");
  record->cancel = AddBoldButton(277, 253, 96, 33, "Cancel");
  fl_end_form();
  return record;
}

// Opened over the dialog that asks (its buttons are taken while the editor is up), or over the
// main window when no dialog is open: the main window is then inactive and the dialog-open flag
// set, so the canvas cannot delete the element whose condition is being edited.
bool EditLogicalCondition(const std::string& current, std::string& accepted) {
  if (gLogicalCondition == nullptr) {
    gLogicalCondition = create_form_LogicalCondition();
    gLogicalConditionWindow.Attach(gLogicalCondition->form, gLogicalCondition->cancel);
  }
  if (gLogicalConditionWindow.Shown()) return false;
  SetFieldText(gLogicalCondition->condition, current);
  FL_OBJECT* variables = gLogicalCondition->variables;
  fl_freeze_form(gLogicalCondition->form);
  fl_clear_browser(variables);
  for (const std::string& name : LogicalConditionVariables())
    AddLiteralLine(variables, name);
  fl_unfreeze_form(gLogicalCondition->form);
  gLogicalConditionWindow.Open("Edit Logical Selection Condition", DialogWindow::Topmost());
  bool accept = false;
  for (;;) {
    FL_OBJECT* returned = NextFormsObject();
    if (returned == gLogicalCondition->variables) {
      InsertChosenVariable();
    } else if (returned == gLogicalCondition->accept) {
      const std::string text = FieldText(gLogicalCondition->condition);
      if (!AcceptLogicalCondition(text)) continue;
      accepted = text;
      accept = true;
      break;
    } else if (returned == gLogicalCondition->cancel) {
      break;
    }
  }
  gLogicalConditionWindow.Close();
  return accept;
}
