/*
 * Checks goals, which join a start tag and an end tag under a name, through the one shared
 * GoalList. The fixture makes four tag doubles, and the tests add goals between them, then look
 * them up, remove them, or write them out. Output goes to a captured file and is compared as text,
 * once as the XML block of the design file and once as the PostScript of the report. Both writers
 * share a written flag on the goal, so the order of saves, reports and ClearWrittenFlags decides
 * what a test sees.
 */
#include "design/goal_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "output/report_text.h"
#include "paths/hyperedge.h"
#include "support/captured_file.h"
#include "support/cltn_items.h"
#include "support/named_element_double.h"

namespace {

using TagDouble = NamedElementDouble;

class GoalTest : public ::testing::Test {
 protected:
  // The counter is reset before the doubles are built, so Tag(0) to Tag(3) are written as h0 to
  // h3, the ids that the expected XML spells out.
  void SetUp() override {
    Hyperedge::ResetCounter();
    for (const char* name : {"G0", "G1", "G2", "G3"})
      tags_.push_back(std::make_unique<TagDouble>(name));
    // The report's expected lines carry this size, as in "10 rom" and "10 bol", so it is fixed
    // here and not left to an earlier test.
    gReportTextSize = 10;
  }
  // The list outlives the fixture, so goals left in it would reach the next test. TearDown runs
  // before tags_ is destroyed, so the goals go while their tags still exist.
  void TearDown() override { goals_->DeleteAll(); }

  Hyperedge* Tag(int i) { return tags_[i].get(); }
  // Returns the goal just made by taking the last item, which holds only as long as AddGoal
  // appends to the end of the list.
  Goal* Add(int start, int end, const char* name, const char* description = nullptr) {
    goals_->AddGoal(new Goal(Tag(start), Tag(end), name, description));
    return goals_->Goals()->LastItem();
  }

  GoalList* goals_ = GoalList::Instance();
  std::vector<std::unique_ptr<TagDouble>> tags_;
};

TEST_F(GoalTest, NameAndDescription) {
  Goal* goal = Add(0, 1, "a goal with a very long name", "");
  // The name is cut to 19 characters, and the blank that happens to be the nineteenth is kept.
  EXPECT_STREQ(goal->Name(), "a goal with a very ");
  EXPECT_EQ(goal->Description(), nullptr);
  goal->SetDescription("why");
  // Null leaves the description as it was, while an empty text clears it to null; the two must not
  // be treated alike.
  goal->SetDescription(nullptr);
  EXPECT_STREQ(goal->Description(), "why");
  goal->SetDescription("");
  EXPECT_EQ(goal->Description(), nullptr);
}

TEST_F(GoalTest, EditingAConditionReplacesTheStoredTextItselfOnly) {
  Goal* goal = Add(0, 1, "g");
  goal->AddPrecondition("a&&first");
  goal->AddPrecondition("b");
  goal->AddPostcondition("post");
  // This is the pointer held by the list, not a copy. AddCondition recognises the condition to
  // edit by this address.
  char* stored_b = goal->Preconditions()->GetAtDirect(1);

  // The new text takes the place of "b" at index 1, so editing does not change the order of the
  // conditions.
  goal->AddCondition(Goal::kPreconditions, stored_b, "c&&new");
  EXPECT_EQ(Texts(goal->Preconditions()), (std::vector<std::string>{"a&&first", "c&&new"}));

  // An equal text that is not the stored one is added, not replaced.
  const std::string equal = "c&&new";
  goal->AddCondition(Goal::kPreconditions, equal.c_str(), "d");
  // With null for the old text there is nothing to replace, so "e" is appended to the list named
  // by the first argument.
  goal->AddCondition(Goal::kPostconditions, nullptr, "e");
  EXPECT_EQ(Texts(goal->Preconditions()), (std::vector<std::string>{"a&&first", "c&&new", "d"}));
  EXPECT_EQ(Texts(goal->Postconditions()), (std::vector<std::string>{"post", "e"}));
}

TEST_F(GoalTest, FindAndRemoveByEitherTag) {
  Goal* first = Add(0, 1, "first");
  Goal* second = Add(2, 3, "second");
  EXPECT_EQ(goals_->FindGoal(Tag(1)), first);
  EXPECT_EQ(goals_->FindGoal(Tag(2)), second);

  // Tag 3 is only the end of the second goal, yet the whole goal goes, so its start, tag 2, finds
  // nothing afterwards.
  goals_->RemoveGoal(Tag(3));
  EXPECT_EQ(Items(*goals_->Goals()), (std::vector<Goal*>{first}));
  EXPECT_EQ(goals_->FindGoal(Tag(2)), nullptr);
  goals_->RemoveGoal(Tag(2));  // no goal left there: nothing happens
  goals_->RemoveGoal(Tag(0));
  EXPECT_TRUE(goals_->Goals()->IsEmpty());
}

// A tag's goal is found through an index kept beside the list: with two goals on one tag the
// first made answers, then the one left; a goal from a tag to itself is found and removed once.
TEST_F(GoalTest, TheFirstGoalOfASharedTagAnswersUntilItGoes) {
  Goal* first = Add(0, 1, "first");
  Goal* second = Add(1, 2, "second");
  Goal* loop = Add(3, 3, "loop");
  EXPECT_EQ(goals_->FindGoal(Tag(1)), first);
  // Tag 1 ends the first goal and starts the second. Removing the first through tag 0 must
  // therefore also update the entry of tag 1, or it would still answer with the removed goal.
  goals_->RemoveGoal(Tag(0));
  EXPECT_EQ(goals_->FindGoal(Tag(1)), second);
  EXPECT_EQ(goals_->FindGoal(Tag(3)), loop);
  goals_->RemoveGoal(Tag(3));
  EXPECT_EQ(goals_->FindGoal(Tag(3)), nullptr);
  EXPECT_EQ(Items(*goals_->Goals()), (std::vector<Goal*>{second}));
  // Tag 2 belonged to the second goal, still listed until now. DeleteAll has to empty the index
  // along with the list for the next lookup to give null.
  goals_->DeleteAll();
  EXPECT_EQ(goals_->FindGoal(Tag(2)), nullptr);
}

TEST_F(GoalTest, DesignFileBlock) {
  {
    // With no goals even the enclosing agent-annotations element is left out.
    CapturedFile empty;
    goals_->SaveXML(empty.get());
    EXPECT_EQ(empty.Text(), "");
  }
  Goal* full = Add(0, 1, "serve & go", "fast \"service\"");
  // The text before "&&" becomes the name, with blanks turned into hyphens, and the rest becomes
  // the description with its blanks kept. Without "&&", as in "open", no description is written.
  full->AddPrecondition("user waits&&at the desk");
  full->AddPrecondition("open");
  full->AddPostcondition("served");
  Add(2, 3, "bare");

  CapturedFile file;
  goals_->SaveXML(file.get());
  EXPECT_EQ(file.Text(),
            "<agent-annotations>\n"
            "   <goal-list>\n"
            "      <goal start-point=\"h0\" end-point=\"h1\" goal-name=\"serve &amp; go\" "
            "description=\"fast &quot;service&quot;\" >\n"
            "         <precondition-list composition=\"AND\">\n"
            "            <condition name=\"user-waits\" description=\"at the desk\" />\n"
            "            <condition name=\"open\" />\n"
            "         </precondition-list>\n"
            "         <postcondition-list composition=\"AND\">\n"
            "            <condition name=\"served\" />\n"
            "         </postcondition-list>\n"
            "      </goal>\n"
            "      <goal start-point=\"h2\" end-point=\"h3\" goal-name=\"bare\" >\n"
            "      </goal>\n"
            "   </goal-list>\n"
            "</agent-annotations>\n");
}

TEST_F(GoalTest, WrittenOnceUntilTheFlagsAreCleared) {
  Goal* goal = Add(0, 1, "g");
  CapturedFile file;
  // With true the save sets the written flag and is skipped once the flag is set, so two calls
  // leave one element.
  goal->SaveXML(file.get(), true);
  goal->SaveXML(file.get(), true);
  goal->GeneratePostScript(file.get());  // the partial save counts for the report too
  EXPECT_EQ(file.Text(), "<goal start-point=\"h0\" end-point=\"h1\" goal-name=\"g\" >\n</goal>\n");

  goals_->ClearWrittenFlags();
  EXPECT_FALSE(goal->IsWritten());
  CapturedFile again;
  // With false the goal is written on each call and the flag stays clear, which is why the text
  // below is the first file's text twice.
  goal->SaveXML(again.get(), false);
  goal->SaveXML(again.get(), false);
  EXPECT_FALSE(goal->IsWritten());
  EXPECT_EQ(again.Text(), file.Text() + file.Text());
}

TEST_F(GoalTest, ReportBlockIsPrintedOncePerReport) {
  Goal* goal = Add(0, 1, "g(1)", "needs care");
  goal->AddPrecondition("ready&&all set");
  goal->AddPostcondition("done");

  CapturedFile file;
  goal->GeneratePostScript(file.get());
  goal->GeneratePostScript(file.get());  // the other tag of the goal prints it too
  // Parentheses delimit PostScript strings, so those in the name "g(1)" have to appear escaped.
  EXPECT_EQ(file.Text(),
            "10 rom (Goal - ) S\n"
            "10 bol (g\\(1\\) ) P\n"
            "1 IN ID 10 rom (Goal Tags ) P OD\n"
            "2 IN ID 10 bol (G0 ) P\n"
            "(G1 ) P OD\n"
            "1 IN ID 10 rom (Description ) P OD\n"
            "2 IN ID (needs care ) P OD\n"
            "1 IN ID 10 rom (Preconditions ) P OD\n"
            "2 IN ID 10 bol (ready ) P OD\n"
            "3 IN ID 10 rom\n"
            "(all set ) P\n"
            "OD\n"
            "1 IN ID 10 rom (Postconditions ) P OD\n"
            "2 IN ID 10 bol (done ) P OD\n"
            "L\n");

  // Without clearing the flag the second report would be empty, and the search for "Description"
  // would fail to find it for the wrong reason.
  goals_->ClearWrittenFlags();
  goal->SetDescription("");
  CapturedFile next;
  goal->GeneratePostScript(next.get());
  EXPECT_EQ(next.Text().find("Description"), std::string::npos);
}

}  // namespace
