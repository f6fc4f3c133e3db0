/*
 * Prints the list template's complaints on standard error and returns, so the calling list
 * operation carries on.
 */
#include "collections/cltn.h"

#include <cstdio>

namespace cltn_internal {

void ReportMisuse(const char* operation, const char* problem) {
  std::fprintf(stderr, "Cltn::%s: %s.\n", operation, problem);
}

// The value is the caller's own argument: Get(0) reports position 0, not index -1.
void ReportOutOfRange(const char* operation, const char* what, int value) {
  std::fprintf(stderr, "Cltn::%s: %s %d is out of range.\n", operation, what, value);
}

void ReportMissingElement() { std::fputs("Element does not exist in collection.\n", stderr); }

}  // namespace cltn_internal
