/*
 * Drives the dialog for boolean variables without a screen, calling its methods as the buttons,
 * the list and the name field would. A dialog is opened, then put into adding by Add or into
 * editing by SelectLine, and after that Accept, Delete or Cancel acts on that state. The results
 * are read from the dialog, from the shared list gBooleanVariables and from the toolkit calls that
 * Script() recorded, such as alerts and marks of a modified design.
 */
#include "controllers/boolean_variables_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "support/scripted_toolkit.h"

namespace {

using State = BooleanVariablesDialog::State;

// Gives the names in the order of the shared list, which the tests expect to be sorted.
std::vector<std::string> VariableNames() {
  std::vector<std::string> names;
  for (int i = 0; i < gBooleanVariables.Size(); ++i)
    names.emplace_back(gBooleanVariables.GetAtDirect(i)->Name());
  return names;
}

// The answer depends on the text already in the field as well as on the character: a digit is
// refused in an empty field and accepted after "a".
TEST(BooleanVariablesDialog, TheNameFieldRefusesBlanksOperatorsAndALeadingDigitHyphenOrUnderscore) {
  struct Case {
    const char* before;
    char typed;
    bool accepted;
  };
  for (const Case& c : std::vector<Case>{{"", 'a', true},
                                         {"", '1', false},
                                         {"a", '1', true},
                                         {"", '-', false},
                                         {"", '_', false},
                                         {"a", '_', true},
                                         {"a", '-', true},
                                         {"a", ' ', false},
                                         {"a", '(', false},
                                         {"", ')', false},
                                         {"a", '+', false},
                                         {"a", '&', false},
                                         {"a", '!', false},
                                         {"a", '=', false},
                                         {"a", '~', false},
                                         {"", 'T', true}}) {
    EXPECT_EQ(BooleanVariablesDialog::AcceptsCharacter(c.before, c.typed), c.accepted)
        << "'" << c.typed << "' after \"" << c.before << "\"";
  }
}

// The dialog gives no name that a condition cannot name: each name below is offered to Add, and
// then, given to a variable whatever the dialog said, named in a condition.
TEST(BooleanVariablesDialog, TakesNoNameThatAConditionCannotName) {
  struct Case {
    const char* name;
    bool taken;  // by the dialog
    bool read;   // in a condition, by the expression reader
  };
  for (const Case& c : std::vector<Case>{{"paid", true, true},
                                         {"\u00e9t\u00e9_pay\u00e9", false, false},
                                         {"\u00c9t\u00e9", false, false},
                                         {"\u00dfeta", false, false},
                                         {"pay\u00e9", true, true},
                                         {"x1.b-c_\u00e9", true, true},
                                         {"TF", true, true},
                                         {"Z", true, true},
                                         {"1a", false, false},
                                         {"-a", false, false},
                                         {"a b", false, false},
                                         {"a&b", false, false},
                                         {"a=b", false, false},
                                         {"a\tb", false, false},
                                         // Read, as a timer's own variable may be so named.
                                         {"_x", false, true}}) {
    SCOPED_TRACE(c.name);
    // Forgets the calls of the name before, so that the alert looked up below belongs to this one.
    Script().Reset();
    BooleanVariablesDialog dialog;
    dialog.Open();
    dialog.Add();
    dialog.Accept(c.name);
    // Accept is judged by its effect, whether the variable now exists.
    const bool taken = BooleanVariable::IsDefined(c.name);
    EXPECT_EQ(taken, c.taken);
    if (!taken) {
      EXPECT_EQ(Script().LastCall("ShowAlert"),
                "ShowAlert(Error: Invalid Variable Name Specified|The specified name \"" +
                    std::string(c.name) +
                    "\" is not allowed.|A variable name must start with a letter from A to Z or a "
                    "to z (no accent)|and hold no blank and none of ( ) + & ! = ~. Please choose "
                    "another name.)");
      // A refused name is given to a variable all the same, so that the expression reader is tried
      // on it too. The constructor enters the variable in the shared list, which is why no pointer
      // is kept; DeleteAll removes it below.
      new BooleanVariable(c.name, false);
    }
    // The variable is false, so its negation is true and "+ F" leaves it so. The operators on both
    // sides of the name also show whether the reader stops at its right end: "a&b" is read as two
    // names and gives no true.
    const int result =
        EvaluateLogicalExpression((std::string("!") + c.name + " + F").c_str(), false);
    EXPECT_EQ(result == kExpressionTrue, c.read) << "result " << result;
    // Holds for the table as well: a row that wanted a name taken but not readable would pass the
    // two checks above and fail here.
    EXPECT_TRUE(!taken || c.read) << "the dialog took a name no condition can name";
    BooleanVariable::DeleteAll();
  }
}

TEST(BooleanVariablesDialog, AddsAndRenamesWithTheReservedAndDuplicateNamesRefused) {
  new BooleanVariable("busy", false);
  BooleanVariablesDialog dialog;
  dialog.Open();
  EXPECT_EQ(dialog.Lines(), std::vector<std::string>{"busy"});
  EXPECT_FALSE(dialog.InputActive());

  dialog.Add();
  EXPECT_EQ(dialog.InputLabel(), "Specify New Variable Name");
  EXPECT_TRUE(dialog.InputActive());
  // An empty name is passed over in silence: the two alerts counted further down are those for "T"
  // and "busy".
  dialog.Accept("");
  dialog.Accept("T");
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Invalid Variable Name Specified|The specified name \"T\" is not "
            "allowed.|The letters \"T\" and \"F\" are reserved to represent true and false "
            "values|in logical expressions. Please choose another name.)");
  dialog.Accept("busy");
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Duplicate Variable Name Detected|The specified name \"busy\" "
            "already exists.|Please choose a unique name.|)");
  EXPECT_EQ(dialog.CurrentState(), State::kAdding) << "the dialog stays as it was";
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  // Only the single letters T and F are reserved, so "TT" is a name like others. It sorts before
  // "busy" because capitals come first.
  dialog.Accept("TT");
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"TT", "busy"}));
  EXPECT_EQ(dialog.CurrentState(), State::kIdle);
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"TT", "busy"}));

  // Lines count from 1, so this is "busy", pushed down by "TT".
  EXPECT_TRUE(dialog.SelectLine(2));
  EXPECT_EQ(dialog.InputLabel(), "Edit Existing Variable Name");
  EXPECT_EQ(dialog.InputText(), "busy");
  EXPECT_TRUE(dialog.DeleteActive());
  // The list reports every click: the line chosen already changes nothing, a typed name stays.
  EXPECT_FALSE(dialog.SelectLine(2));
  // A line past the end is refused too and leaves "busy" chosen, as the next calls need.
  EXPECT_FALSE(dialog.SelectLine(3));
  dialog.Accept("busy");  // unchanged: nothing
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2);
  // Cancelling an edit brings back the variable's name and keeps the line chosen, while cancelling
  // an addition, further down, leaves the dialog idle.
  dialog.Cancel();
  EXPECT_EQ(dialog.InputText(), "busy");
  dialog.Accept("idle");
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"TT", "idle"}));
  // One mark for the addition and one for the renaming; the unchanged name and the cancelled edit
  // made none.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);

  dialog.Add();
  dialog.Cancel();
  EXPECT_EQ(dialog.CurrentState(), State::kIdle);
  EXPECT_EQ(dialog.InputLabel(), "");
}

TEST(BooleanVariablesDialog, ATimersVariableStaysAndAVariableInUseCanOnlyBeRenamed) {
  auto* timer = new BooleanVariable("timeout", true);
  auto* used = new BooleanVariable("used", false);
  // The count stands for a condition that uses the variable. It blocks deletion but not renaming.
  used->IncrementReferenceCount();
  new BooleanVariable("spare", false);
  BooleanVariablesDialog dialog;
  dialog.Open();
  ASSERT_EQ(dialog.Lines(), (std::vector<std::string>{"spare", "timeout", "used"}));

  dialog.SelectLine(2);
  EXPECT_FALSE(dialog.DeleteActive());
  // Called although the button is inactive: Delete and Accept must themselves refuse a timer's
  // variable.
  dialog.Delete();
  dialog.Accept("other");
  EXPECT_STREQ(timer->Name(), "timeout");

  dialog.SelectLine(3);
  EXPECT_FALSE(dialog.DeleteActive());
  dialog.Delete();
  EXPECT_EQ(gBooleanVariables.Size(), 3);
  dialog.Accept("inuse");
  EXPECT_STREQ(used->Name(), "inuse");

  dialog.SelectLine(2);  // "inuse" sorts first now
  ASSERT_EQ(dialog.InputText(), "spare");
  // Neither a timer's nor counted as used, "spare" is the one variable here that can go.
  dialog.Delete();
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"inuse", "timeout"}));
}

}  // namespace
