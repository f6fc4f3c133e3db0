// The language of guards, selection conditions and variable operations: "T", "F", variables,
// "!" (not), "=", "!=" and "~" (equal, different, different), "+" (or) and "&" (and), and
// parentheses. "!" binds tightest; "=", "!=" and "~" come next; "+" and "&" share the lowest
// level; both binary levels group to the left.
//
// Texts come in two forms: the user form names variables (and is validated, not evaluated: every
// name reads as false), the stored form writes them "bv%d" with the variable's id and evaluates
// with the variables' current values.
#ifndef TARVIK_LOGIC_LOGICAL_EXPRESSION_H
#define TARVIK_LOGIC_LOGICAL_EXPRESSION_H

#include <string>
#include <string_view>

enum ExpressionResult {
  kExpressionFalse = 0,
  kExpressionTrue = 1,
  kExpressionSyntaxError = 2,
  kExpressionUndefinedVariable = 3
};

// A variable's name as the reader reads it in a condition: from an ASCII letter to the next blank,
// tab, line end or operator character ("!", "&", "(", ")", "+", "~", "="). The variables dialog
// asks the same of every name it gives. (The reader also reads a name that starts with "_", which
// only a timer's own variable has: one made from a timer's name that starts otherwise.)
bool StartsVariableName(char c);
bool HoldsInVariableName(char c);
// Whether a condition can name a variable of that name: it starts and goes on as above.
bool IsReadableVariableName(std::string_view name);

// Nesting deeper than this (open parentheses, "!" and pending operators together) is refused as
// a syntax error.
constexpr int kMaxExpressionDepth = 10000;

// Scans and parses the whole of `text` (null reads as empty) in the stored form when
// `stored_form` is set, else in the user form; one of ExpressionResult. Scanning stops at the first
// name that no variable has, and the result is then kExpressionUndefinedVariable.
int EvaluateLogicalExpression(const char* text, bool stored_form);

// The first undefined name of the last evaluation that met one (at most 99 characters).
std::string UndefinedVariableName();

// Why a stored condition cannot be evaluated at all ("it cannot be parsed", "it names the unknown
// variable \"bv7\""); empty when it parses and names only variables that exist (their values do
// not matter). A traversal stops at such a condition instead of reading it as false.
std::string GuardFault(const char* stored_condition);

// True only when the stored condition exists, names no uninitialised or missing variable, parses
// and holds.
bool EvaluateGuard(const char* stored_condition);

#endif  // TARVIK_LOGIC_LOGICAL_EXPRESSION_H
