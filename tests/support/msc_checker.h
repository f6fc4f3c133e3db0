// A strict structural check of an MSC file as the scenario engine writes it: the header, the
// instance declarations (each a name, or a name and a role as "Name[role]"), every message sent
// received exactly once (and by the instance it was sent to), inline expressions balanced, no event
// of an instance that is not declared or has ended, every declared instance ended once, and one
// "endmsc;" as the last line.
#ifndef TARVIK_TESTS_SUPPORT_MSC_CHECKER_H
#define TARVIK_TESTS_SUPPORT_MSC_CHECKER_H

#include <string>

// Empty when the text is a well-formed chart; otherwise the first problem with its line number.
std::string MscProblems(const std::string& text);

#endif  // TARVIK_TESTS_SUPPORT_MSC_CHECKER_H
