// A test that works in a fresh directory of its own, made the current directory while it runs
// (the program under test and its file selector start there). A failed test keeps the directory
// and its files for a look; a passed one removes it.
#ifndef TARVIK_TESTS_SUPPORT_SCRATCH_DIRECTORY_H
#define TARVIK_TESTS_SUPPORT_SCRATCH_DIRECTORY_H

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;

 private:
  std::filesystem::path previous_;
};

#endif
