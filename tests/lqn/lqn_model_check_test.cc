// The structural checker that every model the tests write goes through finds what a solver
// would refuse.
#include "support/lqn_model_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kValid[] =
    "# LqnGenerator output\n\nG\n\"\"\n1e-05\n50\n5\n0.9\n-1\n\n"
    "P 0\np P_Infinite f i R 1.000000\np cpu f R 0.500000\n-1\n\n"
    "T 0\nt A f A_RefE -1  cpu\nt RefTask1 r RefTask1_RefE -1  P_Infinite\n-1\n\n"
    "E 0\nA A_RefE R_h3\nA RefTask1_RefE RefTask1_A1_AsyncCall\n-1\n\n"
    "A A\nf R_h3 1\ns R_h3 0.500000\nf A_A1_E 1\ns A_A1_E 0.000000\n:\nR_h3 -> A_A1_E\n-1\n\n"
    "A RefTask1\nf RefTask1_A1_AsyncCall 0\ns RefTask1_A1_AsyncCall 1.000000\n"
    "z RefTask1_A1_AsyncCall A_RefE 1.000000\n\n-1\n\n";

TEST(LqnModelCheckTest, ValidModelHasNoProblem) { EXPECT_EQ(LqnModelReport(kValid), ""); }

TEST(LqnModelCheckTest, FindsWhatASolverWouldRefuse) {
  struct Case {
    const char* from;  // replaced in the valid model...
    const char* to;    // ...by this
    const char* problem;
  };
  const Case cases[] = {
      {"p cpu f R 0.500000\n-1\n", "p cpu f R 0.500000\n", "\"-1\" expected"},
      {"T 0\n", "E 0\n", "\"T\" expected"},
      {"t A f A_RefE", "t A-B f A_RefE", "an identifier expected"},
      {"-1  cpu", "-1  gpu", "runs on undefined processor gpu"},
      {"s R_h3 0.500000", "s R_h3 nan", "a number expected"},
      {"s R_h3 0.500000\n", "s R_h3 0.500000\ns R_h3 0.500000\n", "R_h3 is not defined once"},
      {"A_RefE 1.000000\n", "A_Nowhere 1.000000\n", "calls undefined entry A_Nowhere"},
      {"A A_RefE R_h3\n", "", "entry A_RefE has no first activity"},
      {"R_h3 -> A_A1_E", "R_h3 -> (0.5) A_A1_E", "or-fork probabilities add up to 0.5"},
      {"R_h3 -> A_A1_E", "R_h3[ RefTask1_RefE ]", "not an entry of A"},
      {"R_h3 -> A_A1_E", "R_h3 -> A_A2", "A_A2 is not defined once"},
      {":\nR_h3 -> A_A1_E\n", "", "A_A1_E of A is never reached"},
      {"A A_RefE R_h3\n", "A A_RefE R_h3\nF A_RefE RefTask1_RefE 1.0 -1\n",
       "forwards to reference entry"},
  };
  const std::string valid = kValid;
  for (const Case& c : cases) {
    std::string text = valid;
    const std::string::size_type at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    EXPECT_NE(LqnModelReport(text).find(c.problem), std::string::npos) << c.problem << " not in:\n"
                                                                       << LqnModelReport(text);
  }
}

}  // namespace
