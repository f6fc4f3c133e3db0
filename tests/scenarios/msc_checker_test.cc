// The structural checker that every chart the tests write goes through: a sound chart passes,
// and each kind of broken chart is caught.
#include "support/msc_checker.h"

#include <gtest/gtest.h>

#include <sstream>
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
      // Names and texts the format cannot read.
      {"message name of no name", "A: out a;b,1 to B;\n", "line 13: bad message name"},
      {"message without its number", "A: out m1 to B;\n", "line 13: bad message name"},
      {"quote in an action", "A: action 'l'ete';\n", "line 13: not an event"},
      {"condition of no name", "A: condition [a b];\n", "line 13: not an event"},
      {"timer of no name", "A: set t;\n", "line 13: not an event"},
  };
  for (const auto& c : cases) {
    // All cases share the same expectations, so the trace is what tells which one failed.
    SCOPED_TRACE(c.name);
    const std::string problem = MscProblems(std::string(kHead) + c.events);
    if (std::string(c.problem).empty()) {
      // A sound chart needs the exact comparison: an empty prefix matches every string, so the
      // test below would let any report through.
      EXPECT_EQ(problem, "");
    } else {
      // With a start position of 0, rfind can match only at the beginning, so this tests for a
      // prefix and leaves the rest of the report free.
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
  }
}

// Here the faults lie in the parts before the events, so each case supplies its own head,
// declarations and text, and the endings are derived from the declarations.
TEST(MscCheckerTest, CatchesNamesAndTextsTheFormatCannotRead) {
  const struct {
    const char* name;
    // Must be two full lines, since the expected line numbers count on it.
    const char* head;  // up to the declarations
    // One instance per line, each with ": " after its name, because the loop below cuts the name
    // there.
    const char* declarations;
    const char* text;
    const char* problem;
  } cases[] = {
      {"sound", "mscdocument s.1;\nmsc s.1;\n", "A_2: instance;\n", "text 'it''s';", ""},
      {"chart of no name", "mscdocument a b;\nmsc a b;\n", "A_2: instance;\n", "text 's';",
       "line 1: bad chart name"},
      {"instance of no name", "mscdocument s;\nmsc s;\n", "front desk: instance;\n", "text 's';",
       "line 7: bad instance name"},
      {"instance named like a word of the format", "mscdocument s;\nmsc s;\n", "All: instance;\n",
       "text 's';", "line 7: bad instance name"},
      {"instance beyond ASCII", "mscdocument s;\nmsc s;\n", "Gr\u00F6\u00DFe: instance;\n",
       "text 's';", "line 7: bad instance name"},
      {"quote in the text", "mscdocument s;\nmsc s;\n", "A_2: instance;\n", "text 'it's';",
       "line 9: a quote ends the text early"},
      // A component with a role: each of the two is a name.
      {"role", "mscdocument s;\nmsc s;\n", "A_2: instance;\nData_Base[main_db]: instance;\n",
       "text 's';", ""},
      {"empty role", "mscdocument s;\nmsc s;\n", "A_2[]: instance;\n", "text 's';",
       "line 7: bad instance name"},
      {"role named like a word of the format", "mscdocument s;\nmsc s;\n", "A_2[end]: instance;\n",
       "text 's';", "line 7: bad instance name"},
      {"role with a blank", "mscdocument s;\nmsc s;\n", "A_2[main db]: instance;\n", "text 's';",
       "line 7: bad instance name"},
      {"role not closed", "mscdocument s;\nmsc s;\n", "A_2[main: instance;\n", "text 's';",
       "line 7: bad instance name"},
      {"role of no component", "mscdocument s;\nmsc s;\n", "[main]: instance;\n", "text 's';",
       "line 7: bad instance name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every declared instance ends.
    std::string ends;
    std::istringstream declared(c.declarations);
    // "A_2: instance;" yields "A_2: endinstance;", and a role stays part of the name. Without
    // these lines a sound case would be reported for instances that never ended.
    for (std::string line; std::getline(declared, line);)
      ends += line.substr(0, line.find(": ")) + ": endinstance;\n";
    const std::string chart = std::string(c.head) + "\n/* UCM Design: d\n*/\n\n" + c.declarations +
                              "\n" + c.text + "\n\n" + ends + "endmsc;\n";
    const std::string problem = MscProblems(chart);
    if (std::string(c.problem).empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
  }
  // A comment cannot close early.
  EXPECT_EQ(MscProblems("mscdocument s;\nmsc s;\n\n/* UCM Design: a */ b\n*/\n\nA: "
                        "instance;\n\ntext 's';\n\nA: endinstance;\nendmsc;\n")
                .rfind("line 4: the comment is closed early", 0),
            0u);
}

}  // namespace
