// Shared by the design file tests: a fresh editor state, a scratch directory, saving to text and
// validating a saved file against our DTD.
#ifndef TARVIK_TESTS_DESIGNFILE_DESIGN_FILE_TEST_SUPPORT_H
#define TARVIK_TESTS_DESIGNFILE_DESIGN_FILE_TEST_SUPPORT_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/design_writer.h"
#include "logic/boolean_variable.h"
#include "paths/transformation_manager.h"

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteWholeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::string::size_type at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++count;
  return count;
}

// The xmllint verdict on a file against tests/data/ucm23xml.dtd: empty when valid, else its
// complaints.
inline std::string DtdProblems(const std::string& path) {
  const std::string report = path + ".xmllint";
  const std::string command = std::string("xmllint --noout --nonet --dtdvalid ") +
                              TARVIK_TEST_DATA + "/ucm23xml.dtd '" + path + "' > '" + report +
                              "' 2>&1";
  const int status = std::system(command.c_str());
  std::string text = ReadWholeFile(report);
  std::remove(report.c_str());
  if (status == 0) return "";
  return text.empty() ? "xmllint failed" : text;
}

namespace writer_test {

class WriterScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    char pattern[] = "/tmp/tarvik-designfile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    delete gDisplayManager;
    gDisplayManager = nullptr;
    // TARVIK_KEEP_TEST_FILES set: the scratch folder stays, for a look at what was written.
    if (std::getenv("TARVIK_KEEP_TEST_FILES") != nullptr) {
      std::fprintf(stderr, "kept %s\n", dir_.c_str());
      return;
    }
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
    if (error) ADD_FAILURE() << "could not remove " << dir_ << ": " << error.message();
  }

  std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

  // SaveDesign into a file of the scratch directory; the file's text.
  std::string Save(Cltn<Map*>* maps = nullptr, const char* name = nullptr,
                   const std::string& file = "saved.ucm") {
    FILE* stream = std::fopen(PathOf(file).c_str(), "w");
    EXPECT_NE(stream, nullptr);
    EXPECT_TRUE(SaveDesign(stream, maps, name));
    return ReadWholeFile(PathOf(file));
  }

  std::string dir_;
};

}  // namespace writer_test

// The fixture's first name, still used by other tests; the class itself lives in a namespace so
// that it cannot collide with another fixture of that name.
using DesignFileTest = writer_test::WriterScratchTest;

#endif
