// "Edit Logical Selection Condition": what the editor lists, how a chosen variable's name goes
// into the text, and the check the text must pass before it is accepted.
#ifndef TARVIK_CONTROLLERS_LOGICAL_CONDITION_EDITOR_H
#define TARVIK_CONTROLLERS_LOGICAL_CONDITION_EDITOR_H

#include <cstddef>
#include <string>
#include <vector>

// The names of the design's boolean variables, in list order.
std::vector<std::string> LogicalConditionVariables();

// `text` with `name` put in at the cursor, which stands before the `cursor`-th character of the
// text (counted in characters, not bytes; beyond the end or negative: at the end). The text
// before and after the cursor stays; `*cursor_after` (may be null) is where the cursor stands
// after the name.
std::string InsertVariableName(const std::string& text, int cursor, const std::string& name,
                               int* cursor_after);

// Accept's check. An empty text is accepted as it is; any other must parse and name only defined
// variables, else an alert says what is wrong and the text is refused.
bool AcceptLogicalCondition(const std::string& text);

#endif
