// The logical condition editor's list of variables, the insertion of a chosen name, and the check
// that Accept makes.
#include "controllers/logical_condition_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "support/scripted_toolkit.h"

namespace {

class LogicalConditionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointers are not kept: constructing a variable is enough to enter it in the list the
    // editor reads. The third name ends in a two-byte UTF-8 character, so bytes and characters
    // differ.
    for (const char* name : {"b", "a", "caf\xC3\xA9"}) new BooleanVariable(name, false);
  }
};

TEST_F(LogicalConditionEditorTest, ListsTheVariablesInTheirListsOrder) {
  // "b" was created before "a", so the result shows a sorted list and not the order of creation.
  EXPECT_EQ(LogicalConditionVariables(), (std::vector<std::string>{"a", "b", "caf\xC3\xA9"}));
}

TEST_F(LogicalConditionEditorTest, AChosenNameGoesInAtTheCursorKeepingTheTextAround) {
  // A cursor of -1 or beyond the end inserts at the end. In "( + b)" cursor 2 lies after the first
  // space, so "a" goes there and the cursor ends at 3; no space is added.
  const struct {
    std::string text;
    int cursor;
    std::string name;
    std::string result;
    int after;
  } cases[] = {
      {"a & ", 4, "b", "a & b", 5},
      {"a & ", -1, "b", "a & b", 5},  // the field had no cursor
      {"a & ", 99, "b", "a & b", 5},
      {"( + b)", 2, "a", "( a+ b)", 3},
      {"a\n& ", 0, "b", "ba\n& ", 1},
      // Counted in characters: "é" is one character and two bytes.
      {"\xC3\xA9 + ", 4, "caf\xC3\xA9", "\xC3\xA9 + caf\xC3\xA9", 8},
      {"\xC3\xA9!", 1, "a",
       "\xC3\xA9"
       "a!",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " at " + std::to_string(c.cursor));
    // No case expects -7, so a cursor that was never set would fail the check.
    int after = -7;
    EXPECT_EQ(InsertVariableName(c.text, c.cursor, c.name, &after), c.result);
    EXPECT_EQ(after, c.after);
  }
}

TEST_F(LogicalConditionEditorTest, AcceptTakesAnEmptyOrValidTextAndExplainsAnyOther) {
  // An accepted text expects an empty alert, meaning that none was shown. The refused ones
  // separate a text that cannot be parsed from one that parses but names an unknown variable.
  const struct {
    std::string text;
    bool accepted;
    std::string alert;
  } cases[] = {
      {"", true, ""},
      {"a + !b", true, ""},  // whatever the values
      {"(a & caf\xC3\xA9) = T", true, ""},
      {"a & ", false,
       "ShowAlert(Error:Invalid Logical Expression|The entered logical expression could not be "
       "parsed successfully.|Please re-edit the condition|)"},
      {"a & zz", false,
       "ShowAlert(Error:Invalid Variable Name Specified|The variable \"zz\" has not been "
       "defined.|Please use only defined variables.|)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Clears the recorded calls, so an alert from an earlier case cannot be taken for this one's.
    Script().Reset();
    EXPECT_EQ(AcceptLogicalCondition(c.text), c.accepted);
    EXPECT_EQ(Script().LastCall("ShowAlert"), c.alert);
  }
}

}  // namespace
