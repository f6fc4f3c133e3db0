/*
 * Prints a last message and flushes it before std::abort, which need not write out buffered output
 * itself.
 */
#include "output/abort_program.h"

#include <cstdio>
#include <cstdlib>

void AbortProgram(std::string_view message) {
  std::fputc('\n', stdout);
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stdout);
  }
  std::fputs("\nProgram terminated.\n", stdout);
  std::fflush(stdout);
  std::abort();
}
