#include "controllers/boolean_variables_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "support/scripted_toolkit.h"

namespace {

using State = BooleanVariablesDialog::State;

std::vector<std::string> VariableNames() {
  std::vector<std::string> names;
  for (int i = 0; i < gBooleanVariables.Size(); ++i)
    names.emplace_back(gBooleanVariables.GetAtDirect(i)->Name());
  return names;
}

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

TEST(BooleanVariablesDialog, AddsAndRenamesWithTheReservedAndDuplicateNamesRefused) {
  new BooleanVariable("busy", false);
  BooleanVariablesDialog dialog;
  dialog.Open();
  EXPECT_EQ(dialog.Lines(), std::vector<std::string>{"busy"});
  EXPECT_FALSE(dialog.InputActive());

  dialog.Add();
  EXPECT_EQ(dialog.InputLabel(), "Specify New Variable Name");
  EXPECT_TRUE(dialog.InputActive());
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
  dialog.Accept("TT");
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"TT", "busy"}));
  EXPECT_EQ(dialog.CurrentState(), State::kIdle);
  EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"TT", "busy"}));

  EXPECT_TRUE(dialog.SelectLine(2));
  EXPECT_EQ(dialog.InputLabel(), "Edit Existing Variable Name");
  EXPECT_EQ(dialog.InputText(), "busy");
  EXPECT_TRUE(dialog.DeleteActive());
  // The list reports every click: the line chosen already changes nothing, a typed name stays.
  EXPECT_FALSE(dialog.SelectLine(2));
  EXPECT_FALSE(dialog.SelectLine(3));
  dialog.Accept("busy");  // unchanged: nothing
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2);
  dialog.Cancel();
  EXPECT_EQ(dialog.InputText(), "busy");
  dialog.Accept("idle");
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"TT", "idle"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);

  dialog.Add();
  dialog.Cancel();
  EXPECT_EQ(dialog.CurrentState(), State::kIdle);
  EXPECT_EQ(dialog.InputLabel(), "");
}

TEST(BooleanVariablesDialog, ATimersVariableStaysAndAVariableInUseCanOnlyBeRenamed) {
  auto* timer = new BooleanVariable("timeout", true);
  auto* used = new BooleanVariable("used", false);
  used->IncrementReferenceCount();
  new BooleanVariable("spare", false);
  BooleanVariablesDialog dialog;
  dialog.Open();
  ASSERT_EQ(dialog.Lines(), (std::vector<std::string>{"spare", "timeout", "used"}));

  dialog.SelectLine(2);
  EXPECT_FALSE(dialog.DeleteActive());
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
  dialog.Delete();
  EXPECT_EQ(VariableNames(), (std::vector<std::string>{"inuse", "timeout"}));
}

}  // namespace
