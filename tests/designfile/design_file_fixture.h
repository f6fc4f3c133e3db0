// A fresh editor with one root map, run inside a temporary directory of its own that is removed
// afterwards, and the scripted toolkit emptied of what setting up recorded.
#ifndef TARVIK_TESTS_DESIGNFILE_DESIGN_FILE_FIXTURE_H
#define TARVIK_TESTS_DESIGNFILE_DESIGN_FILE_FIXTURE_H

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/autosave.h"
#include "designfile/design_commands.h"
#include "designfile/design_file_names.h"
#include "designfile/design_file_test_support.h"
#include "paths/transformation_manager.h"
#include "support/scripted_toolkit.h"

namespace files_test {

class ScratchDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvik-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    previous_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);

    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    Map* map = new Map("mine", kRootMap);
    gDisplayManager->SetMap(map);
    gDisplayManager->SetDesignName("mine");
    gAutosaveInterval = kAutosaveDisabled;
    Script().Reset();
  }

  void TearDown() override {
    // The limit belongs to the process: the tests after this one write files again.
    RestoreFileSizeLimit();
    delete gDisplayManager;
    gDisplayManager = nullptr;
    std::filesystem::current_path(previous_directory_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  static bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

  static std::string Read(const std::string& path) { return ReadWholeFile(path); }
  static void Write(const std::string& path, const std::string& text) {
    WriteWholeFile(path, text);
  }

  // The name of the root map the design now holds first.
  static std::string FirstMapName() {
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    maps->Reset();
    return maps->IsDone() ? "" : maps->CurrentItem()->GetName();
  }

  // Until the test ends, files of more than a few bytes can no longer be written by this process
  // (as root a read-only directory would not stop a write); the write fails instead of the
  // process dying.
  void LimitFileSize() {
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_file_size_limit_), 0);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_file_size_limit_;
    limit.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    file_size_limited_ = true;
  }

  // Lifts the limit LimitFileSize set, if it is set.
  void RestoreFileSizeLimit() {
    if (!file_size_limited_) return;
    setrlimit(RLIMIT_FSIZE, &saved_file_size_limit_);
    std::signal(SIGXFSZ, SIG_DFL);
    file_size_limited_ = false;
  }

  std::string directory_;
  std::filesystem::path previous_directory_;
  rlimit saved_file_size_limit_{};
  bool file_size_limited_ = false;
};

}  // namespace files_test

#endif
