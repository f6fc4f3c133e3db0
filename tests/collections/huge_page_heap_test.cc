#include "collections/huge_page_heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/gui_harness.h"

namespace {

TEST(HugePageHeapTest, TheChoiceJoinsTheTunablesUnlessTheyMakeIt) {
  const struct {
    const char* tunables;
    const char* wanted;
  } cases[] = {
      {nullptr, "glibc.malloc.hugetlb=1"},
      {"", "glibc.malloc.hugetlb=1"},
      {"glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlbx=1", "glibc.malloc.hugetlbx=1:glibc.malloc.hugetlb=1"},
      {"glibc.malloc.hugetlb=0", ""},
      {"glibc.malloc.check=3:glibc.malloc.hugetlb=2", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HugePageHeapTunables(c.tunables), c.wanted)
        << (c.tunables != nullptr ? c.tunables : "(none)");
  }
}

// The probe starts itself again as the editor does: once at most, with its arguments exactly, the
// choice joining what the environment gave, and nothing left in its environment to show it.
TEST(HugePageHeapTest, TheProgramStartsItselfAgainOnceWithItsArguments) {
  const std::vector<std::string> arguments = {"a b", "", "Café €", "-x", "--display=:1"};
  std::string listed;
  for (const std::string& argument : arguments) listed += "[" + argument + "]\n";
  const struct {
    std::vector<std::string> environment;
    int starts;
    const char* tunables;
  } cases[] = {
      {{"GLIBC_TUNABLES="}, 2, "glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES=glibc.malloc.check=3"}, 2, "glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
      {{"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}, 1, "glibc.malloc.hugetlb=0"},
      // A restarted program whose C library dropped the choice does not start once more.
      {{"GLIBC_TUNABLES=", "TARVIK_HEAP_RESTARTED=1"}, 1, ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {TARVIK_HEAP_RESTART_PROBE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const CommandResult result = RunCommand(argv, c.environment, 30);
    std::string expected;
    for (int i = 0; i < c.starts; ++i) expected += "start\n";
    expected += listed + "tunables " + c.tunables + "\nrestart hidden\n";
    EXPECT_EQ(result.status, 0) << c.environment.back();
    EXPECT_EQ(result.output, expected) << c.environment.back();
  }
}

}  // namespace
