#include "controllers/boolean_variables_dialog.h"

#include <cstring>

#include "collections/text_encoding.h"
#include "controllers/browser_lines.h"
#include "design/editor_reset.h"
#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

BooleanVariablesDialog& TheBooleanVariablesDialog() {
  static BooleanVariablesDialog dialog;
  return dialog;
}

namespace {

// The dialogs hold parts of the design between their uses: those go with the design.
void ForgetDialogState() { TheBooleanVariablesDialog() = BooleanVariablesDialog(); }

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

}  // namespace

bool BooleanVariablesDialog::AcceptsCharacter(const std::string& before, char typed) {
  if (!HoldsInVariableName(typed)) return false;
  if (before.empty() && std::strchr("0123456789-_", typed) != nullptr) return false;
  return true;
}

void BooleanVariablesDialog::Open() {
  Refresh();
  MarkOpen();
}

void BooleanVariablesDialog::Refresh() {
  std::vector<std::string> lines;
  for (int i = 0; i < gBooleanVariables.Size(); ++i)
    lines.push_back(BrowserLine("", gBooleanVariables.GetAtDirect(i)->Name()));
  selected_ = nullptr;
  ShowIdle(std::move(lines));
}

BooleanVariable* BooleanVariablesDialog::Selected() const {
  if (selected_ == nullptr || gBooleanVariables.IndexOf(selected_) < 0) return nullptr;
  return selected_;
}

bool BooleanVariablesDialog::SelectLine(int line) {
  if (line < 1 || line > gBooleanVariables.Size()) return false;
  BooleanVariable* variable = gBooleanVariables.GetAtDirect(line - 1);
  if (variable == Selected() && CurrentState() == State::kEditing) return false;
  selected_ = variable;
  // A timer's own variable and a variable still in use stay.
  ShowChosen("Edit Existing Variable Name", selected_->Name(),
             !selected_->IsTimerVariable() && selected_->ReferenceCount() == 0);
  return true;
}

void BooleanVariablesDialog::Add() {
  if (CurrentState() == State::kAdding) return;
  StartAdding("Specify New Variable Name");
}

void BooleanVariablesDialog::Accept(const std::string& typed) {
  // What the variable would keep of a longer name is what is checked.
  const std::string text = CutToCharacters(typed, BooleanVariable::kMaxNameLength);
  if (CurrentState() == State::kIdle || text.empty()) return;
  BooleanVariable* selected = Selected();
  const bool editing = CurrentState() == State::kEditing;
  if (editing) {
    if (selected == nullptr || selected->IsTimerVariable() || text == selected->Name()) return;
  }
  if (text == "T" || text == "F") {
    ShowAlert("Error: Invalid Variable Name Specified",
              "The specified name \"" + text + "\" is not allowed.",
              "The letters \"T\" and \"F\" are reserved to represent true and false values",
              "in logical expressions. Please choose another name.");
    return;
  }
  // The field takes no blank or operator and no digit, "-" or "_" first, but a name may still
  // begin with a letter beyond ASCII, or come otherwise than typed: a condition could never name
  // it.
  if (!IsReadableVariableName(text)) {
    ShowAlert("Error: Invalid Variable Name Specified",
              "The specified name \"" + text + "\" is not allowed.",
              "A variable name must start with a letter from A to Z or a to z (no accent)",
              "and hold no blank and none of ( ) + & ! = ~. Please choose another name.");
    return;
  }
  if (BooleanVariable::IsDefined(text.c_str())) {
    ShowAlert("Error: Duplicate Variable Name Detected",
              "The specified name \"" + text + "\" already exists.", "Please choose a unique name.",
              "");
    return;
  }
  if (editing) {
    selected->Rename(text.c_str());
  } else {
    new BooleanVariable(text.c_str(), false);  // the global list owns it
  }
  Refresh();
  MarkDesignModified();
}

void BooleanVariablesDialog::Cancel() {
  if (CurrentState() == State::kAdding) {
    // Back to where nothing is being edited, the input greyed as before Add.
    StopAdding();
  } else if (CurrentState() == State::kEditing) {
    const BooleanVariable* selected = Selected();
    ShowName(selected != nullptr ? selected->Name() : "");
  }
}

void BooleanVariablesDialog::Delete() {
  BooleanVariable* selected = Selected();
  if (selected == nullptr || selected->IsTimerVariable() || selected->ReferenceCount() != 0) return;
  delete selected;
  Refresh();
  MarkDesignModified();
}
