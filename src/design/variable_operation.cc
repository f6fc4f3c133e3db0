/*
 * Assigns global boolean variables and keeps their reference counts in step with the operations
 * that use them. Expressions arrive as names, are held as id references, and turn back into names
 * only for display. Execute works on the stored form, as does the design file, while the report
 * prints the name form. The target is held by id and looked up for each use.
 */
#include "design/variable_operation.h"

#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"

VariableOperation::VariableOperation(BooleanVariable* variable, int value_kind,
                                     const char* expression, bool convert)
    : variable_id_(variable != nullptr ? variable->Id() : -1), value_kind_(value_kind) {
  // No counts are touched on this path, yet the destructor gives them back all the same, so the
  // counts restored from the file must already include this operation.
  if (!convert) {
    if (expression != nullptr) expression_ = expression;
    return;
  }
  if (variable != nullptr) variable->IncrementReferenceCount();
  if (expression != nullptr) SetExpression(expression);
}

VariableOperation::~VariableOperation() {
  // A variable deleted meanwhile comes back null, and then there is no count to return.
  BooleanVariable* variable = Variable();
  if (variable != nullptr) variable->DecrementReferenceCount();
  if (!expression_.empty()) BooleanVariable::UpdateReferenceCounts(expression_.c_str(), true);
}

BooleanVariable* VariableOperation::Variable() const {
  return variable_id_ < 0 ? nullptr : BooleanVariable::GetVariable(variable_id_);
}

void VariableOperation::SetExpression(const char* text) {
  // The old expression's counts are given back here rather than through ConvertToReferences, which
  // would want the old text in a buffer of its own.
  if (!expression_.empty()) BooleanVariable::UpdateReferenceCounts(expression_.c_str(), true);
  char* stored = BooleanVariable::ConvertToReferences(text, nullptr);
  // A null result leaves the operation without an expression. The text is copied, so the converted
  // buffer can be freed at once.
  expression_ = stored != nullptr ? stored : "";
  BooleanVariable::FreeText(stored);
}

std::string VariableOperation::ExpressionText() const {
  if (expression_.empty()) return std::string();
  return BooleanVariable::NameForm(expression_.c_str());
}

void VariableOperation::Execute() {
  BooleanVariable* variable = Variable();
  if (variable == nullptr) return;
  switch (value_kind_) {
    case kAssignFalse:
      variable->SetValue(0);
      return;
    case kAssignTrue:
      variable->SetValue(1);
      return;
    // Without an expression the variable keeps its value.
    default:
      // An uninitialised variable in the expression makes it false.
      if (!expression_.empty()) variable->SetValue(EvaluateGuard(expression_.c_str()) ? 1 : 0);
      return;
  }
}

void SaveVariableOperations(Cltn<VariableOperation*>* operations, FILE* file) {
  if (operations->IsEmpty()) return;
  PrintNewXMLBlock(file, "variable-operation-list");
  for (int i = 0; i < operations->Size(); ++i) {
    VariableOperation* operation = operations->GetAtDirect(i);
    // Setting variable 7 to true writes variable-id="bv7" value="T"; an expression is written in
    // its stored form, so renaming a variable does not affect it.
    std::string value;
    if (operation->ValueKind() == kAssignTrue) {
      value = "T";
    } else if (operation->ValueKind() == kAssignFalse) {
      value = "F";
    } else {
      value = EscapeXML(operation->StoredExpression());
    }
    PrintXML(file, "variable-operation variable-id=\"bv" + std::to_string(operation->VariableId()) +
                       "\" value=\"" + value + "\" /");
  }
  PrintEndXMLBlock(file, "variable-operation-list");
}

void PrintVariableOperations(Cltn<VariableOperation*>* operations, FILE* file) {
  if (operations->IsEmpty()) return;
  std::fprintf(file, "%d rom\n1 IN ID (Variable Operations ) P OD\n2 IN ID \n", gReportTextSize);
  for (int i = 0; i < operations->Size(); ++i) {
    VariableOperation* operation = operations->GetAtDirect(i);
    BooleanVariable* variable = operation->Variable();
    // An operation whose variable is gone is still printed, with an empty name.
    const std::string name =
        EscapePostScript(variable != nullptr ? variable->Name() : "", kPostScriptString);
    if (operation->ValueKind() == kAssignExpression) {
      // An expression assignment with no expression has nothing to show and gets no line.
      if (operation->StoredExpression() == nullptr) continue;
      std::fprintf(file, "%d bol (%s -> EVAL(%s) ) P\n", gReportTextSize, name.c_str(),
                   EscapePostScript(operation->ExpressionText(), kPostScriptString).c_str());
    } else {
      std::fprintf(file, "%d bol (%s -> %s ) P\n", gReportTextSize, name.c_str(),
                   operation->ValueKind() == kAssignTrue ? "T" : "F");
    }
  }
  std::fputs("OD\n", file);
}
