/*
 * Drives goal tags through the edits a user can make and checks the drawn path, the goal list and
 * the written text afterwards. The fixture draws one path, installs a figure check for the length
 * of a test and finds the tags by walking from the path's start. Answers to dialogs are queued on
 * the script before the action that asks for them, and the calls it recorded are compared
 * afterwards. Goals live in the one GoalList instance and are reached there or through either of
 * their tags. The editing table runs its steps on one path, so a step starts from what the step
 * before left.
 */
#include "paths/goal_tag.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/goal_list.h"
#include "display/goal_figure.h"
#include "output/xml_output.h"
#include "paths/connect.h"
#include "paths/path_ends_fixture.h"
#include "support/captured_file.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

GoalList* Goals() { return GoalList::Instance(); }

// One drawn path (start point, empty point, end point) on which goal tags are put as the user
// puts them: through the empty point's transformation, answering the name box.
class GoalTagTest : public PathEndsTest {
 protected:
  // The drawn path has to be free of problems before a test body runs, so that a later complaint
  // from Problems() points at the test's own edits.
  void SetUp() override {
    PathEndsTest::SetUp();
    SetFigureConsistencyCheck(CheckPathFigures);
    drawn_ = Draw(0.5f, "main");
    EXPECT_EQ(Problems(), "");
  }

  // The check is cleared so that the pointer does not outlast this fixture.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    PathEndsTest::TearDown();
  }

 public:  // the steps of the editing table call these
  // Follows NextEdge from the start until it gives null, so the tags come in path order and index
  // 0 is the one nearest the start. The steps call this again after each edit instead of keeping
  // an older result, because a deletion shifts the indexes.
  std::vector<GoalTag*> Tags() {
    std::vector<GoalTag*> found;
    for (Hyperedge* element = drawn_.start; element != nullptr; element = element->NextEdge()) {
      if (element->EdgeType() == kEdgeGoalTag) found.push_back(static_cast<GoalTag*>(element));
    }
    return found;
  }

  // A new tag in place of the last empty point, named through the name box; null name cancels.
  GoalTag* AddTag(const char* name) {
    // The element before the end must be an empty point. After one call the path reads empty
    // point, goal tag, empty point, so the next call finds an empty point here again and puts its
    // tag behind the first.
    Hyperedge* last = drawn_.end->PreviousEdge();
    EXPECT_EQ(last->EdgeType(), kEdgeEmpty);
    // Has to be queued before Perform, which opens the name box while it runs.
    Script().QueueInputText(name != nullptr, name != nullptr ? name : "");
    EXPECT_EQ(last->Perform(T::kAddGoalTag, true), Applicability::kYes);
    // The tag went in at the last empty point, so the last tag in path order is the new one.
    std::vector<GoalTag*> all = Tags();
    return all.empty() ? nullptr : all.back();
  }

  // What the goal dialog's OK does.
  static Goal* MakeGoal(GoalTag* from, GoalTag* to, const char* name) {
    // The goal stays with the list from here on. The tests lose it again through DeleteAll or by
    // deleting one of its tags, so the returned pointer must not be kept across those.
    auto* goal = new Goal(from, to, name, nullptr);
    Goals()->AddGoal(goal);
    return goal;
  }

  std::string Kinds() { return Walk(drawn_.start); }

  // The start and end elements stay in place through the edits and serve as anchors: Tags() walks
  // from the start, and AddTag() looks back from the end.
  DrawnPath drawn_;
};

TEST_F(GoalTagTest, AddGoalTagAsksForTheNameAndTakesThePointsPlace) {
  // With false the element only says whether the transformation is possible; with true, as in
  // AddTag, it carries it out.
  EXPECT_EQ(drawn_.point->Perform(T::kAddGoalTag, false), Applicability::kYes);
  GoalTag* tag = AddTag("G1");
  // The text after the bar is what the box opens with: nothing for a new tag, the old name for a
  // rename.
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the name for the goal tag|)");
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(Kinds(), "Start -1- Empty Point -0- Goal Tag -1- Empty Point -0- Result");
  ASSERT_NE(tag, nullptr);
  EXPECT_STREQ(tag->Name(), "G1");
  EXPECT_EQ(tag->GetFigure()->GetPath(), drawn_.path);
}

TEST_F(GoalTagTest, CancelledNameBoxLeavesTheTagUnnamed) {
  GoalTag* tag = AddTag(nullptr);
  // Cancelling refuses only the name. The tag still goes on the path, and its name is empty rather
  // than null.
  EXPECT_STREQ(tag->Name(), "");
  EXPECT_EQ(Problems(), "");
}

TEST_F(GoalTagTest, NotOfferedOnAPointThatLeadsToAConnection) {
  auto* start = new Probe(kEdgeStart);
  gCurrentPathLabel = new PathLabel("other", map_);
  auto* point = new Empty();
  auto* connect = new Connect();
  auto* waiting = new Probe(kEdgeWait);
  Join(start, point);
  Join(point, connect, kNodeConnection);
  Join(connect, waiting, kNodeTriggerInput);
  // The question and the attempt must both answer no, and the count below shows that the attempt
  // was refused without opening the name box.
  EXPECT_EQ(point->Perform(T::kAddGoalTag, false), Applicability::kNo);
  EXPECT_EQ(point->Perform(T::kAddGoalTag, true), Applicability::kNo);
  EXPECT_EQ(Script().CountOf("InputText"), 0);
}

TEST_F(GoalTagTest, RenameTakesTheAnswerAndACancelKeepsTheName) {
  GoalTag* tag = AddTag("Before");
  EXPECT_EQ(tag->Perform(T::kRenameGoalTag, false), Applicability::kYes);
  EXPECT_EQ(tag->Perform(T::kDeleteGoalTag, false), Applicability::kYes);
  Script().QueueInputText(false);
  tag->ExecuteTransformation(T::kRenameGoalTag);
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the name for the goal tag|Before)");
  EXPECT_STREQ(tag->Name(), "Before");
  // This answer has 32 characters and the tag keeps the first 19, which cuts "that" to "tha".
  Script().QueueInputText(true, "A goal tag name that is too long");
  tag->ExecuteTransformation(T::kRenameGoalTag);
  EXPECT_STREQ(tag->Name(), "A goal tag name tha");
  // Both ExecuteTransformation calls count, the cancelled rename included. AddTag goes through
  // Perform and adds no mark.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);
  tag->SetName(nullptr);
  EXPECT_STREQ(tag->HyperedgeName(), "A goal tag name tha");
}

// ---- Editing steps, each followed by the consistency check

struct EditingStep {
  const char* name;
  std::function<void(GoalTagTest&)> run;
  const char* kinds;  // the path afterwards
  int goals;          // in the design afterwards
};

TEST_F(GoalTagTest, EditingStepsKeepTheMapConsistent) {
  const char* const kTwo =
      "Start -1- Empty Point -0- Goal Tag -1- Empty Point -0- Goal Tag -1- Empty Point -0- Result";
  const char* const kThree =
      "Start -1- Empty Point -0- Goal Tag -1- Empty Point -0- Goal Tag -1- Empty Point -0- Goal "
      "Tag "
      "-1- Empty Point -0- Result";
  // The rows can't be reordered or run alone: the goal made in the second is edited in the third
  // and lost in the fourth.
  const EditingStep steps[] = {
      {"add two tags",
       [](GoalTagTest& t) {
         t.AddTag("from");
         t.AddTag("to");
       },
       kTwo, 0},
      {"create a goal through the pop-up",
       [](GoalTagTest& t) {
         std::vector<GoalTag*> tags = t.Tags();
         // These names are what the recorded calls show for the objects, as in
         // CreateGoal(from|to).
         Script().NameObject(tags[0], "from");
         Script().NameObject(tags[1], "to");
         Script().QueuePopUpMenu(1);
         TransformationManager::Instance()->DoubleSelectionMenu(tags[0], tags[1]);
         EXPECT_EQ(Script().LastCall("PopUpMenu"),
                   "PopUpMenu( Applicable Transformations | Create Goal )");
         EXPECT_EQ(Script().LastCall("CreateGoal"), "CreateGoal(from|to)");
         // Choosing the menu entry only asks for the dialog, so nothing is marked yet and no goal
         // exists until MakeGoal plays the dialog's OK.
         EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
         MakeGoal(tags[0], tags[1], "Reach");
       },
       kTwo, 1},
      {"add a third tag and edit the goal from the end tag",
       [](GoalTagTest& t) {
         t.AddTag("third");
         std::vector<GoalTag*> tags = t.Tags();
         // The goal is looked up from its end tag. Tag 1 already has this goal, so the menu for
         // tags 1 and 2 offers editing, although tag 2 has no part in it.
         Script().NameObject(Goals()->FindGoal(tags[1]), "Reach");
         Script().QueuePopUpMenu(1);
         TransformationManager::Instance()->DoubleSelectionMenu(tags[1], tags[2]);
         EXPECT_EQ(Script().LastCall("PopUpMenu"),
                   "PopUpMenu( Applicable Transformations | Edit Goal )");
         EXPECT_EQ(Script().LastCall("EditGoal"), "EditGoal(Reach)");
       },
       kThree, 1},
      {"delete the start tag: its goal goes",
       [](GoalTagTest& t) { t.Tags()[0]->ExecuteTransformation(T::kDeleteGoalTag); },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Goal Tag -1- Empty Point -0- "
       "Goal Tag -1- Empty Point "
       "-0- Result",
       0},
      {"the old end tag takes part in a new goal",
       [](GoalTagTest& t) {
         // With the first tag gone, index 0 is the old end tag and index 1 the third tag, so the
         // new goal runs against the path order. The yes shows that the deleted goal no longer
         // occupies the old end tag.
         std::vector<GoalTag*> tags = t.Tags();
         EXPECT_EQ(tags[1]->PerformDouble(T::kCreateGoal, tags[0], false), Applicability::kYes);
         MakeGoal(tags[1], tags[0], "Again");
       },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Goal Tag -1- Empty Point -0- "
       "Goal Tag -1- Empty Point "
       "-0- Result",
       1},
      {"delete a tag with the Delete key",
       [](GoalTagTest& t) { EXPECT_EQ(t.Tags()[1]->Delete(), 1); },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Goal Tag -1- Empty Point -1- "
       "Empty Point -0- Result",
       0},
  };
  for (const EditingStep& step : steps) {
    step.run(*this);
    EXPECT_EQ(Problems(), "") << step.name;
    EXPECT_EQ(Kinds(), step.kinds) << step.name;
    EXPECT_EQ(Goals()->Goals()->Size(), step.goals) << step.name;
  }
}

// ---- Double transformations

struct DoubleCase {
  const char* name;
  bool other_is_tag;
  int goal;  // 0 none, 1 this tag to the other, 2 this tag to a third tag, 3 the other to a third
  Applicability create, edit;
};

// Creating needs two tags that are both free. Editing needs the other element to be a tag and the
// asked tag to have a goal; a goal of the other tag alone is not enough.
TEST_F(GoalTagTest, DoubleTransformationsDependOnTheGoalsOfBothTags) {
  GoalTag* tag = AddTag("this");
  GoalTag* other = AddTag("other");
  GoalTag* third = AddTag("third");
  const DoubleCase cases[] = {
      {"two free tags", true, 0, Applicability::kYes, Applicability::kNo},
      {"a goal between them", true, 1, Applicability::kNo, Applicability::kYes},
      {"this tag has a goal elsewhere", true, 2, Applicability::kNo, Applicability::kYes},
      {"the other tag has a goal", true, 3, Applicability::kNo, Applicability::kNo},
      {"other kind of element", false, 0, Applicability::kNo, Applicability::kNo},
      {"other kind, this tag has a goal", false, 1, Applicability::kNo, Applicability::kNo},
  };
  for (const DoubleCase& c : cases) {
    // The same three tags serve all rows, so a goal left from the row before would change the
    // answers.
    Goals()->DeleteAll();
    if (c.goal == 1) MakeGoal(tag, other, "g");
    // This tag is the goal's end here and its start in the row before; editing is offered in both.
    if (c.goal == 2) MakeGoal(third, tag, "g");
    if (c.goal == 3) MakeGoal(other, third, "g");
    Hyperedge* second = c.other_is_tag ? static_cast<Hyperedge*>(other) : drawn_.end;
    EXPECT_EQ(tag->PerformDouble(T::kCreateGoal, second, false), c.create) << c.name;
    EXPECT_EQ(tag->PerformDouble(T::kEditGoal, second, false), c.edit) << c.name;
    EXPECT_EQ(tag->PerformDouble(T::kMerge, second, false), Applicability::kNotOffered) << c.name;
  }
  EXPECT_EQ(Script().CountOf("CreateGoal") + Script().CountOf("EditGoal"), 0);
}

// ---- Goals through their tags

TEST_F(GoalTagTest, GoalIsFoundAndWrittenOnceThroughEitherTag) {
  GoalTag* from = AddTag("from");
  GoalTag* to = AddTag("to");
  GoalTag* free_tag = AddTag("free");
  EXPECT_FALSE(from->HasGoal());
  MakeGoal(from, to, "Reach");
  EXPECT_TRUE(from->HasGoal());
  EXPECT_TRUE(to->HasGoal());
  EXPECT_FALSE(free_tag->HasGoal());

  CapturedFile file;
  ResetXMLIndentation();
  Goals()->ClearWrittenFlags();
  from->SaveGoalXML(file.get());
  to->SaveGoalXML(file.get());
  free_tag->SaveGoalXML(file.get());
  const std::string text = file.Text();
  EXPECT_EQ(
      text.find("<goal start-point=\"h" + std::to_string(from->Number()) + "\" end-point=\"h" +
                std::to_string(to->Number()) + "\" goal-name=\"Reach\" >\n"),
      0u)
      << text;
  // Equal first and last positions mean one occurrence. The check above has already ruled out that
  // both searches failed.
  EXPECT_EQ(text.find("<goal "), text.rfind("<goal ")) << text;

  CapturedFile report;
  // The XML pass has left the goal flagged as written, and without clearing the flag the report
  // would skip it. This pass also starts from the end tag, so each end gets its turn at writing
  // the goal.
  Goals()->ClearWrittenFlags();
  to->GeneratePostScriptDescription(report.get());
  from->GeneratePostScriptDescription(report.get());
  free_tag->GeneratePostScriptDescription(report.get());
  const std::string block = report.Text();
  EXPECT_NE(block.find("(Reach ) P"), std::string::npos) << block;
  EXPECT_EQ(block.find("(Goal - ) S"), block.rfind("(Goal - ) S")) << block;
}

// ---- Design file

TEST_F(GoalTagTest, WritesAnEmptyGoalTagElementNamedOrNot) {
  GoalTag* named = AddTag("Named");
  GoalTag* unnamed = AddTag(nullptr);
  for (GoalTag* tag : {named, unnamed}) {
    CapturedFile file;
    ResetXMLIndentation();
    tag->SaveXMLDetails(file.get());
    EXPECT_EQ(file.Text(), "<goal-tag></goal-tag>\n");
  }
}

TEST_F(GoalTagTest, LoaderTakesTheFileValuesAndWritesTheWholeElement) {
  auto* tag = new GoalTag(12, "Loaded tag & more than enough", 0.4f, 0.8f, "why");
  EXPECT_EQ(tag->LoadNumber(), 12);
  EXPECT_STREQ(tag->Name(), "Loaded tag & more t");
  EXPECT_STREQ(tag->GetDescription(), "why");
  EXPECT_EQ(Script().CountOf("InputText"), 0);
  CapturedFile file;
  ResetXMLIndentation();
  tag->SaveXML(file.get());
  // The id comes from the running number, not from the load number 12. The name is cut to 19
  // characters before the ampersand is escaped, and the position is halved: 0.4 and 0.8 become 0.2
  // and 0.4.
  EXPECT_EQ(file.Text(),
            "<hyperedge hyperedge-id=\"h" + std::to_string(tag->Number()) +
                "\" hyperedge-name=\"Loaded tag &amp; more t\" fx=\"0.200000\" fy=\"0.400000\" "
                "description=\"why\" >\n"
                "   <goal-tag></goal-tag>\n"
                "</hyperedge>\n\n");
  tag->RemoveFromMap();
}

}  // namespace
