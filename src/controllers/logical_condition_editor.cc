/*
 * Supports the editing of a logical condition as text: it lists the variable names, inserts a
 * chosen one at the cursor and checks the result before it is accepted. The functions keep no
 * state of their own; the variables come from a global list.
 */
#include "controllers/logical_condition_editor.h"

#include "collections/text_encoding.h"
#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "seam/toolkit.h"

// The walk uses the position kept inside the global list itself, so it must not be called in the
// middle of another walk over that list.
std::vector<std::string> LogicalConditionVariables() {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(gBooleanVariables.Size()));
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance())
    names.emplace_back(gBooleanVariables.CurrentItem()->Name());
  return names;
}

// Converts the cursor from characters to a byte offset. If the second character of a text takes
// two bytes and the first one, cursor 2 gives byte offset 3; inserting a two-character name there
// puts the cursor after it at 4.
std::string InsertVariableName(const std::string& text, int cursor, const std::string& name,
                               int* cursor_after) {
  std::size_t at = 0;
  int before = 0;  // characters before the cursor
  while (at < text.size() && (cursor < 0 || before < cursor)) {
    at += NextCharacter(text, at, nullptr);
    ++before;
  }
  if (cursor_after != nullptr) {
    int length = 0;
    for (std::size_t i = 0; i < name.size(); i += NextCharacter(name, i, nullptr)) ++length;
    *cursor_after = before + length;
  }
  std::string result = text;
  result.insert(at, name);
  return result;
}

bool AcceptLogicalCondition(const std::string& text) {
  if (text.empty()) return true;
  switch (EvaluateLogicalExpression(text.c_str(), false)) {
    case kExpressionSyntaxError:
      ShowAlert("Error:Invalid Logical Expression",
                "The entered logical expression could not be parsed successfully.",
                "Please re-edit the condition", "");
      return false;
    case kExpressionUndefinedVariable:
      ShowAlert("Error:Invalid Variable Name Specified",
                "The variable \"" + UndefinedVariableName() + "\" has not been defined.",
                "Please use only defined variables.", "");
      return false;
    // Any other result passes, whatever value the expression has.
    default:
      return true;
  }
}
