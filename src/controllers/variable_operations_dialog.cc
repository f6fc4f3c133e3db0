// The variable operations dialog's lists, choices and edits.
#include "controllers/variable_operations_dialog.h"

#include "controllers/responsibility_dialog.h"
#include "design/browser_line.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/variable_operation.h"
#include "logic/boolean_variable.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

// A null responsibility is allowed: the title then shows an empty name, no operation is listed and
// every global variable is offered.
void VariableOperationsDialog::Open(Responsibility* responsibility) {
  responsibility_ = responsibility;
  Fill();
}

std::string VariableOperationsDialog::Title() const {
  return std::string("Variable operations by responsibility \"") +
         (responsibility_ != nullptr ? responsibility_->Name() : "") + "\"";
}

void VariableOperationsDialog::Fill() {
  operation_lines_.clear();
  variable_lines_.clear();
  variable_ids_.clear();
  // Marks left by another list would hide variables that this responsibility does not assign, so
  // they go before the first pass.
  BooleanVariable::ClearListedMarks();
  if (responsibility_ != nullptr) {
    Cltn<VariableOperation*>* operations = responsibility_->VariableOperations();
    for (int i = 0; i < operations->Size(); ++i) {
      VariableOperation* operation = operations->GetAtDirect(i);
      operation_lines_.push_back(BrowserLine("", VariableOperationLine(*operation)));
      // An operation without a variable still gets its line, which keeps line n matched to
      // operation n - 1.
      if (BooleanVariable* variable = operation->Variable()) variable->SetListed();
    }
  }
  // A chosen line is resolved through the ids kept here rather than through the listed marks,
  // which every list of variables shares.
  for (int i = 0; i < gBooleanVariables.Size(); ++i) {
    BooleanVariable* variable = gBooleanVariables.GetAtDirect(i);
    if (variable->IsListed()) continue;
    variable_lines_.push_back(BrowserLine("", variable->Name()));
    variable_ids_.push_back(variable->Id());
  }
  add_edit_label_ = "Add/Edit Variable Operation";
  // DeleteSelected calls this after deleting the operation, so the pointer must not outlive the
  // refill.
  operation_ = nullptr;
  operation_line_ = 0;
  variable_line_ = 0;
  expression_.clear();
  value_kind_ = kAssignFalse;
}

// Choosing the current line again returns early, so a value kind or expression changed but not yet
// stored is not overwritten.
void VariableOperationsDialog::ChooseOperation(int line) {
  if (responsibility_ == nullptr || line == operation_line_) return;
  Cltn<VariableOperation*>* operations = responsibility_->VariableOperations();
  if (line < 1 || line > operations->Size()) return;
  operation_ = operations->GetAtDirect(line - 1);
  operation_line_ = line;
  add_edit_label_ = "Edit Selected Variable Operation";
  variable_line_ = 0;
  value_kind_ = operation_->ValueKind();
  // An operation set to true or false keeps the expression it once had, but offers none.
  expression_ = value_kind_ == kAssignExpression ? operation_->ExpressionText() : std::string();
}

// An operation and a variable are never selected together, as AddOrEdit decides by operation_
// whether to edit or add. The value kind and expression stay, so a new operation starts from those
// last shown.
void VariableOperationsDialog::ChooseVariable(int line) {
  if (line == variable_line_ || line < 1 || line > static_cast<int>(variable_ids_.size())) return;
  variable_line_ = line;
  operation_ = nullptr;
  operation_line_ = 0;
  add_edit_label_ = "Add New Variable Operation";
}

// Changes the form only; the operation gets the kind in AddOrEdit.
void VariableOperationsDialog::SetValueKind(int kind) {
  if (kind == kAssignFalse || kind == kAssignTrue || kind == kAssignExpression) value_kind_ = kind;
}

void VariableOperationsDialog::EditExpression() {
  if (operation_ == nullptr && variable_line_ == 0) return;
  std::string accepted;
  if (!EditLogicalCondition(expression_, accepted)) return;
  expression_ = accepted;
  MarkDesignModified();
}

void VariableOperationsDialog::AddOrEdit() {
  if (responsibility_ == nullptr || (operation_ == nullptr && variable_line_ == 0)) return;
  if (value_kind_ == kAssignExpression && expression_.empty()) {
    ShowAlert("Error: Empty logical expression entered",
              "An empty logical expression has been entered.",
              "As this results in indeterminate operations it is disallowed.",
              "Please enter a meaningful expression.");
    return;
  }
  if (operation_ != nullptr) {
    operation_->SetOperation(value_kind_);
    if (value_kind_ == kAssignExpression) operation_->SetExpression(expression_.c_str());
  } else {
    BooleanVariable* variable =
        BooleanVariable::GetVariable(variable_ids_[static_cast<std::size_t>(variable_line_ - 1)]);
    if (variable == nullptr) return;
    responsibility_->VariableOperations()->Add(new VariableOperation(
        variable, value_kind_, value_kind_ == kAssignExpression ? expression_.c_str() : nullptr,
        true));
  }
  // After an add, the refill moves the variable from the offered lines to the operations.
  Fill();
  MarkDesignModified();
}

void VariableOperationsDialog::DeleteSelected() {
  if (responsibility_ == nullptr || operation_ == nullptr) return;
  // Taken off the list before the delete, because Fill walks that list next.
  responsibility_->VariableOperations()->Remove(operation_);
  // Gives back the count the operation held on its variable.
  delete operation_;
  Fill();
  MarkDesignModified();
}
