// An assignment of a global boolean variable that runs when a scenario passes the responsibility:
// false, true, or the value of a logical expression kept in stored form ("bv%d" references).
#ifndef TARVIK_DESIGN_VARIABLE_OPERATION_H
#define TARVIK_DESIGN_VARIABLE_OPERATION_H

#include <cstdio>
#include <string>

#include "collections/cltn.h"

class BooleanVariable;

enum VariableOperationKind : int { kAssignFalse = 0, kAssignTrue = 1, kAssignExpression = 2 };

class VariableOperation {
 public:
  // With `convert` (the dialog) the variable gains a count and the expression, given in names, is
  // turned into stored form with counts on its variables. Without it (the design reader) the
  // stored expression is kept as it is: the file restores every variable's count.
  VariableOperation(BooleanVariable* variable, int value_kind, const char* expression,
                    bool convert);
  // Gives back the count on the variable and those on the variables its expression names.
  ~VariableOperation();

  VariableOperation(const VariableOperation&) = delete;
  VariableOperation& operator=(const VariableOperation&) = delete;

  // Null when the variable no longer exists.
  BooleanVariable* Variable() const;
  int VariableId() const { return variable_id_; }
  int ValueKind() const { return value_kind_; }
  void SetOperation(int value_kind) { value_kind_ = value_kind; }
  // Null when there is none.
  const char* StoredExpression() const {
    return expression_.empty() ? nullptr : expression_.c_str();
  }
  // Takes an expression in names; the counts move from the old expression's variables to the new.
  void SetExpression(const char* text);
  // The expression with names in place of the references; empty when there is none.
  std::string ExpressionText() const;
  void Execute();

 private:
  int variable_id_ = -1;  // looked up on use, so a deleted variable is never reached
  int value_kind_ = kAssignFalse;
  std::string expression_;  // stored form; empty = none
};

// The "variable-operation-list" block; nothing for an empty list.
void SaveVariableOperations(Cltn<VariableOperation*>* operations, FILE* file);
// The report lines of the operations; nothing for an empty list.
void PrintVariableOperations(Cltn<VariableOperation*>* operations, FILE* file);

#endif  // TARVIK_DESIGN_VARIABLE_OPERATION_H
