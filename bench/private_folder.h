// A private temporary folder for the files a bench writes: under $TMPDIR (or /tmp), made with
// mkdtemp, so that no two runs share a path.
#ifndef TARVIK_BENCH_PRIVATE_FOLDER_H
#define TARVIK_BENCH_PRIVATE_FOLDER_H

#include <cstdio>
#include <cstdlib>
#include <string>

// The new folder's path, "<tmp>/<prefix>-XXXXXX" made unique; empty (and said why) on failure.
inline std::string MakePrivateFolder(const std::string& prefix) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/" + prefix +
      "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror((prefix + ": cannot make a temporary folder").c_str());
    return "";
  }
  return pattern;
}

#endif  // TARVIK_BENCH_PRIVATE_FOLDER_H
