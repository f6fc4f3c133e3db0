#include "output/abort_program.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// The message goes to standard output; the death test reads standard error, so the dying child
// sends the one into the other first.
void AbortWithStdoutOnStderr(const char* message) {
  std::fflush(stdout);
  dup2(STDERR_FILENO, STDOUT_FILENO);
  AbortProgram(message);
}

TEST(AbortProgramDeathTest, PrintsMessageAndAborts) {
  EXPECT_EXIT(
      AbortWithStdoutOnStderr("Stub entry/exit list corresponding to plugin binding not found"),
      testing::KilledBySignal(SIGABRT),
      "\nStub entry/exit list corresponding to plugin binding not found\n"
      "Program terminated\\.\n");
}

}  // namespace
