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

// What the command line asks for before any display is opened. A toolkit option and its value
// are no unknown option, nor is the shortened form the toolkit takes; "--help" anywhere wins.
TEST(StartUpArgumentsTest, HelpAndUnknownOptionsAreToldFromTheToolkitsOptionsAndFileNames) {
  struct Case {
    std::vector<const char*> words;  // after the program name
    StartUpRequest request;
    std::string unknown;
  };
  const std::vector<Case> cases = {
      {{}, StartUpRequest::kRun, ""},
      {{"plan.ucm"}, StartUpRequest::kRun, ""},
      {{"--help"}, StartUpRequest::kHelp, ""},
      {{"-h"}, StartUpRequest::kHelp, ""},
      {{"plan.ucm", "-bogus", "--help"}, StartUpRequest::kHelp, ""},
      {{"-display", ":3", "-sync", "plan.ucm"}, StartUpRequest::kRun, ""},
      // The value of an option may itself start with '-'.
      {{"-name", "-odd-", "-fldebug", "1"}, StartUpRequest::kRun, ""},
      {{"-disp", ":3", "-sy"}, StartUpRequest::kRun, ""},
      {{"--bogus"}, StartUpRequest::kUnknownOption, "--bogus"},
      {{"plan.ucm", "-x"}, StartUpRequest::kUnknownOption, "-x"},
      // The beginning of several options ("-display", "-depth", "-double") is none of them.
      {{"-d", ":3"}, StartUpRequest::kUnknownOption, "-d"},
      {{"-"}, StartUpRequest::kUnknownOption, "-"},
      {{"-displayed"}, StartUpRequest::kUnknownOption, "-displayed"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"tarvik"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    argv.push_back(nullptr);
    std::string unknown;
    EXPECT_EQ(ReadStartUpRequest(static_cast<int>(argv.size()) - 1, argv.data(), unknown),
              c.request)
        << (c.words.empty() ? "" : c.words[0]);
    EXPECT_EQ(unknown, c.unknown);
  }
}

}  // namespace
