#include "lqn/lqn_trace.h"

#include <cstdarg>

namespace {

FILE* gTraceStream = stdout;

}  // namespace

void LqnTrace(const char* format, ...) {
  if (gTraceStream == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(gTraceStream, format, arguments);
  va_end(arguments);
}

FILE* SetLqnTraceStream(FILE* stream) {
  FILE* previous = gTraceStream;
  gTraceStream = stream;
  return previous;
}
