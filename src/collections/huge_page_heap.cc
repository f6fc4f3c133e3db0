#include "collections/huge_page_heap.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <sys/auxv.h>
#endif

namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr char kChoice[] = "glibc.malloc.hugetlb";
// Set for the restarted program only, which takes it out of its environment at once: however the
// C library treats GLIBC_TUNABLES, the program never starts itself a second time.
constexpr char kRestarted[] = "TARVIK_HEAP_RESTARTED";

}  // namespace

std::string HugePageHeapTunables(const char* tunables) {
  const std::string current = tunables != nullptr ? tunables : "";
  // A list of name=value pairs separated by colons.
  for (std::size_t start = 0; start < current.size();) {
    std::size_t end = current.find(':', start);
    if (end == std::string::npos) end = current.size();
    const std::string pair = current.substr(start, end - start);
    if (pair.compare(0, pair.find('='), kChoice) == 0) return std::string();
    start = end + 1;
  }
  const std::string choice = std::string(kChoice) + "=1";
  return current.empty() ? choice : current + ":" + choice;
}

void StartWithHugePageHeap(char** argv) {
#if defined(__GLIBC__)
  if (argv == nullptr || argv[0] == nullptr || getauxval(AT_SECURE) != 0) return;
  if (std::getenv(kRestarted) != nullptr) {
    unsetenv(kRestarted);
    return;
  }
  const char* tunables = std::getenv(kTunables);
  const std::string wanted = HugePageHeapTunables(tunables);
  if (wanted.empty()) return;
  const bool had_tunables = tunables != nullptr;
  const std::string previous = had_tunables ? tunables : "";
  if (setenv(kTunables, wanted.c_str(), 1) == 0 && setenv(kRestarted, "1", 1) == 0)
    execv("/proc/self/exe", argv);
  // Not started again: the program goes on with the heap and the environment it has.
  if (had_tunables) {
    setenv(kTunables, previous.c_str(), 1);
  } else {
    unsetenv(kTunables);
  }
  unsetenv(kRestarted);
#else
  (void)argv;
#endif
}
