/*
 * Writes small shell scripts that pose as print programs and reads back what they noted. The
 * constructor redirects the environment, Install adds a script, and Recorded then reads the files
 * it left. PATH and TMPDIR belong to the whole process, so two objects should not overlap.
 */
#include "support/fake_spoolers.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

FakeSpoolers::FakeSpoolers(const std::string& folder) : folder_(folder) {
  const char* path = std::getenv("PATH");
  // Copied before setenv, which may invalidate the pointer from getenv.
  saved_path_ = path != nullptr ? path : "";
  setenv("PATH", (folder_ + ":" + saved_path_).c_str(), 1);
  setenv("TMPDIR", folder_.c_str(), 1);
}

FakeSpoolers::~FakeSpoolers() {
  setenv("PATH", saved_path_.c_str(), 1);
  unsetenv("TMPDIR");
}

void FakeSpoolers::Install(const std::string& name, int status) {
  const std::string record = folder_ + "/" + name;
  const std::string path = folder_ + "/" + name;
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made executable.
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record
                      << ".args'\nstat -L -c %a /dev/stdin > '" << record << ".mode'\ncat > '"
                      << record << ".input'\nexit " << status << "\n";
  chmod(path.c_str(), 0755);
}

void FakeSpoolers::HideOtherPrograms() { setenv("PATH", folder_.c_str(), 1); }

std::string FakeSpoolers::Recorded(const std::string& what) const {
  std::ifstream in(folder_ + "/" + what, std::ios::binary);
  // An empty recording gives "", so it can be told from a program that did not run.
  if (!in) return "(not run)";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void FakeSpoolers::Clear() const {
  for (const char* name : {"lpr", "lp"}) {
    for (const char* what : {".args", ".mode", ".input"})
      std::filesystem::remove(folder_ + "/" + name + what);
  }
}

int FakeSpoolers::LeftOverReports() const {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder_))
    count += entry.path().filename().string().rfind("tarvik-report-", 0) == 0 ? 1 : 0;
  return count;
}
