#include "support/scratch_directory.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

void InScratchDirectory::SetUp() {
  char pattern[] = "/tmp/tarvik-gui-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
}

void InScratchDirectory::TearDown() {
  std::filesystem::current_path(previous_);
  // A failed test keeps its files and the harness's screenshot for a look.
  if (HasFailure()) {
    std::fprintf(stderr, "files of the failed test kept in %s\n", dir_.c_str());
    return;
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}
