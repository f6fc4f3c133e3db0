// The variable operations of one responsibility, as their dialog lists and edits them: each sets a
// global boolean variable to true, to false or to a logical expression's value when a scenario
// passes the responsibility. Every change is written to the responsibility at once; the dialog
// has no Cancel.
#ifndef TARVIK_CONTROLLERS_VARIABLE_OPERATIONS_DIALOG_H
#define TARVIK_CONTROLLERS_VARIABLE_OPERATIONS_DIALOG_H

#include <string>
#include <vector>

class Responsibility;
class VariableOperation;

class VariableOperationsDialog {
 public:
  // Loads the responsibility's operations and the variables it does not assign yet.
  void Open(Responsibility* responsibility);
  Responsibility* Edited() const { return responsibility_; }
  // `Variable operations by responsibility "name"`.
  std::string Title() const;

  // ---- What the view shows
  const std::vector<std::string>& OperationLines() const { return operation_lines_; }
  const std::vector<std::string>& VariableLines() const { return variable_lines_; }
  int OperationLine() const { return operation_line_; }  // 1-based, 0 none
  int VariableLine() const { return variable_line_; }    // 1-based, 0 none
  int ValueKind() const { return value_kind_; }          // 0 false, 1 true, 2 expression
  // "Edit Expression" and the expression's browser take clicks only for an expression.
  bool ExpressionActive() const { return value_kind_ == 2; }
  // The working expression, with variable names; empty for none.
  const std::string& Expression() const { return expression_; }
  std::string AddEditLabel() const { return add_edit_label_; }
  bool AddEditEnabled() const { return operation_ != nullptr || variable_line_ != 0; }
  bool DeleteEnabled() const { return operation_ != nullptr; }

  // ---- What the user does
  void ChooseOperation(int line);
  void ChooseVariable(int line);
  void SetValueKind(int kind);
  void EditExpression();
  void AddOrEdit();
  void DeleteSelected();

 private:
  // Both lists again from the responsibility, nothing selected.
  void Fill();

  Responsibility* responsibility_ = nullptr;
  std::vector<std::string> operation_lines_;
  std::vector<std::string> variable_lines_;
  std::vector<int> variable_ids_;  // the unassigned variables' ids, in list order
  VariableOperation* operation_ = nullptr;
  int operation_line_ = 0;
  int variable_line_ = 0;
  int value_kind_ = 0;
  std::string expression_;
  std::string add_edit_label_;
};

#endif
