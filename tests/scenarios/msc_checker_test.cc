// The structural checker that every chart the tests write goes through: a sound chart passes,
// and each kind of broken chart is caught.
#include "support/msc_checker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kHead =
    "mscdocument s;\nmsc s;\n\n/* UCM Design: d\nscenario: s\n*/\n\nA: instance;\nB: "
    "instance;\n\ntext 'scenario: s';\n\n";

TEST(MscCheckerTest, PassesASoundChartAndCatchesEachFault) {
  const struct {
    const char* name;
    const char* events;
    const char* problem;  // the start of the report, "" for a sound chart
  } cases[] = {
      {"sound",
       "A: condition [s];\n   out m1,1 to B;\nB: in m1,1 from A;\nall: par begin;\nB: action "
       "'x';\npar;\nB: action 'y';\npar end;\nA: endinstance;\nB: endinstance;\nendmsc;\n",
       ""},
      {"never received", "A: out m1,1 to B;\nA: endinstance;\nB: endinstance;\nendmsc;\n",
       "line 14: instance ended while a message is in flight"},
      {"received twice",
       "A: out m1,1 to B;\nB: in m1,1 from A;\nB: in m1,1 from A;\nA: endinstance;\nB: "
       "endinstance;\nendmsc;\n",
       "line 15: a message received that was not sent"},
      {"received elsewhere",
       "A: out m1,1 to B;\nA: in m1,1 from B;\nA: endinstance;\nB: endinstance;\nendmsc;\n",
       "line 14: a message received by another instance"},
      {"ended twice", "A: endinstance;\nA: endinstance;\nB: endinstance;\nendmsc;\n",
       "line 14: event of an ended instance"},
      {"never ended", "A: endinstance;\nendmsc;\n", "line 15: instance never ended: B"},
      {"undeclared", "C: action 'x';\nA: endinstance;\nB: endinstance;\nendmsc;\n",
       "line 13: event of an undeclared instance"},
      {"open inline", "all: loop begin;\nA: endinstance;\nB: endinstance;\nendmsc;\n",
       "line 17: an inline expression is not closed"},
      {"two endmsc", "A: endinstance;\nB: endinstance;\nendmsc;\nendmsc;\n",
       "line 16: text after endmsc"},
      {"no endmsc", "A: endinstance;\nB: endinstance;\n", "line 15: no endmsc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string problem = MscProblems(std::string(kHead) + c.events);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
  }
}

}  // namespace
