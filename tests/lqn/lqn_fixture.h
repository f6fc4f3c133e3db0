// Shared by the LQN tests: a fresh editor state in a scratch directory of its own, the design
// fixtures of tests/data/lqn loaded through the design reader, a generation run whose model
// file always goes through the strict structural checker, and the golden model files.
#ifndef TARVIK_TESTS_LQN_LQN_FIXTURE_H
#define TARVIK_TESTS_LQN_LQN_FIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "controllers/lqn_command.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "lqn/lqn_trace.h"
#include "paths/transformation_manager.h"
#include "support/lqn_model_check.h"
#include "support/scripted_toolkit.h"

namespace lqn_test {

inline std::string FixturePath(const std::string& name) {
  return std::string(TARVIK_TEST_DATA) + "/lqn/" + name;
}

class LqnDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvik-lqn-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    // The running account of each run goes to a scratch file that a test may read.
    trace_ = std::tmpfile();
    previous_trace_ = SetLqnTraceStream(trace_);
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    gDisplayManager->ClearDesign(true);
    Script().Reset();
  }

  void TearDown() override {
    gDisplayManager->ClearDesign(false);
    delete gDisplayManager;
    gDisplayManager = nullptr;
    SetLqnTraceStream(previous_trace_);
    std::fclose(trace_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }

  // Reads the design file at `path` into the design.
  void LoadFile(const std::string& path) {
    std::string why;
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr) << path;
    ASSERT_EQ(LoadDesign(file, false, &why), 0) << path << ": " << why;
    Script().Reset();
  }

  // Reads tests/data/lqn/<name>.ucm into the design.
  void Load(const std::string& name) { LoadFile(FixturePath(name + ".ucm")); }

  // Create LQN for the design saved as <name>.ucm in the scratch directory: the model file's
  // text, checked for every problem a solver would find and for tasks that no request reaches
  // (the model leaves them out).
  std::string Generate(const std::string& name) {
    EXPECT_TRUE(CreateLqnFiles(Path(name + ".ucm"))) << Script().LastCall("ShowAlert");
    const std::string model = ReadWholeFile(Path(name + ".lqn"));
    const LqnModelCheck check = CheckLqnModel(model);
    EXPECT_EQ(LqnModelReport(model), "") << model;
    for (const std::string& entry : check.unrequested_entries)
      ADD_FAILURE() << entry << " receives no request:\n" << model;
    return model;
  }

  std::string Log(const std::string& name) const { return ReadWholeFile(Path(name + ".log")); }

  // What the generator said about the runs so far.
  std::string Trace() const {
    std::fflush(trace_);
    std::string text;
    std::rewind(trace_);
    for (int c = std::fgetc(trace_); c != EOF; c = std::fgetc(trace_)) text += static_cast<char>(c);
    return text;
  }

  // The golden model file of tests/data/lqn; with TARVIK_UPDATE_GOLDEN set it is written anew.
  static std::string Golden(const std::string& name, const std::string& generated) {
    const std::string path = FixturePath(name + ".lqn");
    if (std::getenv("TARVIK_UPDATE_GOLDEN") != nullptr) WriteWholeFile(path, generated);
    return ReadWholeFile(path);
  }

  std::string directory_;
  FILE* trace_ = nullptr;
  FILE* previous_trace_ = nullptr;
};

}  // namespace lqn_test

#endif
