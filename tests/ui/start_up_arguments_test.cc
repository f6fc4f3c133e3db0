#include "ui/start_up_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// argv as the toolkit leaves it: `removed` of the words after the program name taken away.
std::string Opened(std::vector<std::string> words, const std::vector<std::string>& left) {
  const bool single = HasSingleWord(static_cast<int>(words.size()));
  std::vector<char*> argv;
  std::vector<std::string> kept = left;
  for (std::string& word : kept) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  return DesignFileArgument(single, static_cast<int>(kept.size()), argv.data());
}

TEST(StartUpArgumentsTest, OnlyASingleWordLeftInPlaceNamesTheDesign) {
  struct Case {
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::string opened;
  };
  const std::vector<Case> cases = {
      {{"tarvik"}, {"tarvik"}, ""},
      {{"tarvik", "plan.ucm"}, {"tarvik", "plan.ucm"}, "plan.ucm"},
      // A file name with toolkit options: the count before the toolkit decides.
      {{"tarvik", "plan.ucm", "-display", ":1"}, {"tarvik", "plan.ucm"}, ""},
      {{"tarvik", "-sync"}, {"tarvik"}, ""},
      {{"tarvik", "a.ucm", "b.ucm"}, {"tarvik", "a.ucm", "b.ucm"}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Opened(c.before, c.after), c.opened) << c.before.size() << " words";
  EXPECT_EQ(DesignFileArgument(true, 2, nullptr), "");
}

}  // namespace
