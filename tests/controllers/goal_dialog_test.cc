/*
 * Checks how the goal dialog creates a goal between two tags, edits an existing one and manages
 * its preconditions and postconditions. Opened to create, it has no goal until Accept or the first
 * added condition makes one and puts it into the shared GoalList; from then on it works as an
 * edit. A condition is stored as a single text, name and description joined by "&&", but shown
 * over several lines, so selection has to map a line back to its condition. Prompts are answered
 * from the script's queue, which must be filled before Add or Edit is called.
 */
#include "controllers/goal_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/goal_list.h"
#include "support/cltn_items.h"
#include "support/named_element_double.h"
#include "support/scripted_toolkit.h"

namespace {

// Supplies two goal tags and counts how often the dialog asks to be closed.
class GoalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog_.SetCloser([this] { ++closed_; });
  }

  Cltn<Goal*>* Goals() { return GoalList::Instance()->Goals(); }

  NamedElementDouble a_{"A", kEdgeGoalTag};
  NamedElementDouble b_{"B", kEdgeGoalTag};
  GoalDialog dialog_;
  int closed_ = 0;
};

TEST_F(GoalDialogTest, CreatesTheGoalOnAcceptWithTheNameCutAndMarksTheDesignModified) {
  dialog_.OpenToCreate(&a_, &b_);
  EXPECT_EQ(dialog_.Title(), "Create Goal");
  EXPECT_EQ(dialog_.Caption(), "Create goal between goal tags\nA and B.");
  // No goal exists yet, so there are no conditions to list or edit.
  EXPECT_TRUE(dialog_.List(GoalDialog::kPreconditions).lines.empty());
  EXPECT_FALSE(dialog_.List(GoalDialog::kPostconditions).can_edit);

  dialog_.SetFields("a name of more than nineteen", "why");
  dialog_.Accept();
  EXPECT_EQ(closed_, 1);
  ASSERT_EQ(Goals()->Size(), 1);
  Goal* goal = Goals()->FirstItem();
  // The name is cut to 19 characters, which here ends exactly after "than".
  EXPECT_STREQ(goal->Name(), "a name of more than");
  EXPECT_STREQ(goal->Description(), "why");
  EXPECT_EQ(goal->StartTag(), &a_);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(GoalDialogTest, AddInCreateModeMakesTheGoalAtOnceAndCancelKeepsIt) {
  dialog_.OpenToCreate(&a_, &b_);
  dialog_.SetFields("g", "so far");
  Script().QueuePromptStringAndParagraph(true, "ready", "all set\nand checked");
  // A condition needs a goal to belong to, so Add first creates one from the fields typed so far
  // and leaves create mode.
  dialog_.Add(GoalDialog::kPreconditions);
  EXPECT_EQ(Script().LastCall("PromptStringAndParagraph"),
            "PromptStringAndParagraph(Enter Goal Precondition|Condition Name|Description|||1)");
  ASSERT_EQ(Goals()->Size(), 1);
  Goal* goal = Goals()->FirstItem();
  EXPECT_STREQ(goal->Name(), "g");
  EXPECT_EQ(Texts(goal->Preconditions()), std::vector<std::string>{"ready&&all set\nand checked"});
  EXPECT_FALSE(dialog_.CreateMode());
  // The name comes first with a "@b" prefix, then one line for each line of the description, then
  // an empty separator line.
  EXPECT_EQ(dialog_.List(GoalDialog::kPreconditions).lines,
            (std::vector<std::string>{"@bready", "all set", "and checked", ""}));

  // Cancel does not undo the creation: the goal was already in the list when its condition was
  // added.
  dialog_.Cancel();
  EXPECT_EQ(Goals()->Size(), 1);
  EXPECT_GE(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(GoalDialogTest, AClickOnAnyLineSelectsItsWholeConditionAndEditKeepsItsPlace) {
  auto* goal = new Goal(&a_, &b_, "g", "d");
  GoalList::Instance()->AddGoal(goal);
  for (const char* text : {"one&&first\nsecond", "two&&", "three&&x"}) goal->AddPostcondition(text);
  dialog_.OpenToEdit(goal);
  EXPECT_EQ(dialog_.Title(), "Edit Goal");
  EXPECT_EQ(dialog_.Name(), "g");
  const int list = GoalDialog::kPostconditions;
  // "@bone", "first", "second", "", "@btwo", "", "@bthree", "x", ""
  struct Click {
    int line;
    std::vector<int> selected;
  };
  for (const Click& click : std::vector<Click>{{2, {1, 2, 3}},
                                               {4, {1, 2, 3}},  // the separator below "one"
                                               {5, {5}},
                                               {9, {7, 8}},
                                               {0, {}}}) {
    dialog_.SelectLine(list, click.line);
    EXPECT_EQ(dialog_.List(list).selected_lines, click.selected) << "line " << click.line;
    EXPECT_EQ(dialog_.List(list).can_edit, !click.selected.empty());
  }

  // The last click of the loop cleared the selection, so a line has to be chosen again before
  // Edit.
  dialog_.SelectLine(list, 5);
  Script().QueuePromptStringAndParagraph(true, "TWO", "new");
  dialog_.Edit(list);
  EXPECT_EQ(Script().LastCall("PromptStringAndParagraph"),
            "PromptStringAndParagraph(Enter Goal Postcondition|Condition Name|Description|two||1)");
  EXPECT_EQ(Texts(goal->Postconditions()),
            (std::vector<std::string>{"one&&first\nsecond", "TWO&&new", "three&&x"}));
  EXPECT_FALSE(dialog_.List(list).can_edit) << "the list is filled again";

  dialog_.SelectLine(list, 1);
  dialog_.Delete(list);
  EXPECT_EQ(Texts(goal->Postconditions()), (std::vector<std::string>{"TWO&&new", "three&&x"}));
  // One mark for the edit and one for the delete; selecting lines marks nothing.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);

  // A cancelled prompt changes nothing.
  dialog_.SelectLine(list, 1);
  Script().QueuePromptStringAndParagraph(false);
  dialog_.Edit(list);
  EXPECT_EQ(Texts(goal->Postconditions()), (std::vector<std::string>{"TWO&&new", "three&&x"}));
}

TEST_F(GoalDialogTest, AcceptInEditModeStoresNameAndDescriptionAndAnEmptyDescriptionRemovesIt) {
  auto* goal = new Goal(&a_, &b_, "old", "text");
  GoalList::Instance()->AddGoal(goal);
  dialog_.OpenToEdit(goal);
  EXPECT_EQ(dialog_.Caption(), "Edit goal between goal tags\nA and B.");
  EXPECT_EQ(dialog_.Description(), "text");
  dialog_.SetFields("new", "");
  dialog_.Accept();
  EXPECT_STREQ(goal->Name(), "new");
  // An empty description is stored as a null pointer, not as an empty string.
  EXPECT_EQ(goal->Description(), nullptr);
  // Accept changed the goal that was opened and did not add a second one.
  EXPECT_EQ(Goals()->Size(), 1);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

}  // namespace
