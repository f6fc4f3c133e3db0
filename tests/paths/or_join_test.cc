/*
 * Exercises an or-join from the moment one path's end is joined into another path to the guard
 * that stops endless loops. The fixture draws two paths and joins them; the tests then add, cut
 * off and rotate inputs, collapse the join, and check its saved element and its scans. Inputs are
 * reached backwards, from the join's source nodes to the element before each. Every input path
 * ends in an attachment, while the join's own figure starts the output path.
 */
#include "paths/or_join.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/or_figure.h"
#include "output/xml_output.h"
#include "paths/path_ends_fixture.h"
#include "paths/stub.h"
#include "support/captured_file.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

struct Point {
  float x, y;
};

Point At(const Figure* figure) {
  Point p{};
  figure->GetPosition(&p.x, &p.y);
  return p;
}

// Two drawn paths, a at y 0.3 and b at y 0.7; path a's end is joined into b's empty point, which
// becomes an or-join.
class OrJoinTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    SetFigureConsistencyCheck(CheckPathFigures);
    a_ = Draw(0.3f, "a");
    b_ = Draw(0.7f, "b");
    ASSERT_EQ(a_.end->PerformDouble(T::kOrJoin, b_.point, true), Applicability::kYes);
    // The joined end point is gone after the transformation, so the join is reached from the
    // element that stood before it.
    join_ = static_cast<OrJoin*>(a_.point->NextEdge());
    ASSERT_EQ(join_->EdgeType(), kEdgeOrJoin);
    EXPECT_EQ(Problems(), "");
  }
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    PathEndsTest::TearDown();
  }

  // Gives null when the path of the element does not end in an attachment, which the test checks.
  static OrNullFigure* AttachmentAtEnd(Hyperedge* element) {
    return dynamic_cast<OrNullFigure*>(element->GetPath()->LastFigure());
  }

  // Cuts the input that arrives from `element` off the join, as deleting that branch does.
  void RemoveInput(Hyperedge* element) {
    // The element must have the join as its only successor, since its first target node is taken.
    // The attachment is deleted while the element is still linked, and the node is detached on
    // both sides before it is removed.
    Node* input = element->TargetNodes()->FirstItem();
    gDisplayManager->DeletePathEndFigure(element);
    join_->DetachSource(input);
    element->DetachTarget(input);
    Graph()->RemoveNode(input);
  }

  // After SetUp a_.end points to an element that no longer exists; a_.start and a_.point remain
  // usable.
  DrawnPath a_;
  DrawnPath b_;
  OrJoin* join_ = nullptr;
};

TEST_F(OrJoinTest, JoiningAPathEndMakesAJoinWithAnAttachmentOnEachInputPath) {
  EXPECT_EQ(join_->BranchCount(), 2);
  EXPECT_EQ(join_->SourceCount(), 2);
  EXPECT_FALSE(Alive(a_.end));
  // The path that already ran through the point supplies input 0, and the path joined to it
  // becomes input 1. The index in the fan follows the position instead, so input 1, arriving from
  // y 0.3, gets index 1.
  Hyperedge* from_b = join_->SourceNodes()->GetAt(0)->PreviousEdge();
  Hyperedge* from_a = join_->SourceNodes()->GetAt(1)->PreviousEdge();
  EXPECT_EQ(from_a, a_.point);
  for (Hyperedge* input : {from_a, from_b}) {
    ASSERT_NE(AttachmentAtEnd(input), nullptr);
    EXPECT_EQ(AttachmentAtEnd(input)->Parent(), join_->GetFigure());
    EXPECT_EQ(input->GetPath()->EndEdge(), join_);
  }
  // The output path starts at the join's figure.
  EXPECT_EQ(join_->GetPath()->FirstFigure(), join_->GetFigure());
  EXPECT_NE(join_->GetPath(), from_a->GetPath());
  EXPECT_NE(join_->GetPath(), from_b->GetPath());
  // Path a arrives from above: it is branch 1.
  EXPECT_EQ(AttachmentAtEnd(from_a)->Index(), 1);
  EXPECT_EQ(AttachmentAtEnd(from_b)->Index(), 2);
  // An empty point stands directly before and directly after the join.
  EXPECT_EQ(Walk(b_.start), "Start -1- Empty Point -0- Or Join -1- Empty Point -0- Result");
}

TEST_F(OrJoinTest, FurtherInputsAndEditsKeepTheMapConsistent) {
  // Holds the paths drawn by the steps, so that a later step can get at the latest one through
  // back().
  std::vector<DrawnPath> more;
  struct Step {
    const char* name;
    std::function<Applicability()> run;
    int inputs;
  };
  // The steps build on each other and must run in this order; starting from 2, the number of
  // inputs goes 3, 3, 4, 4, 3.
  const Step steps[] = {
      {"a third path joins",
       [&] {
         more.push_back(Draw(0.5f, "c"));
         return more.back().end->PerformDouble(T::kOrJoin, join_, true);
       },
       3},
      {"rotate backward",
       [&] {
         Script().QueuePopUpMenu(2);
         return join_->Perform(T::kRotate, true);
       },
       3},
      {"a fourth path joins",
       [&] {
         more.push_back(Draw(0.9f, "d"));
         return more.back().end->PerformDouble(T::kOrJoin, join_, true);
       },
       4},
      {"a point after the join", [&] { return join_->NextEdge()->Perform(T::kAddPoint, true); }, 4},
      {"an input is cut off",
       [&] {
         // The latest path is the fourth one, so this takes away the input added two steps
         // earlier.
         RemoveInput(more.back().point);
         Graph()->RemoveEdge(more.back().point->PreviousEdge());
         return Applicability::kYes;
       },
       3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.run(), Applicability::kYes);
    EXPECT_EQ(join_->SourceCount(), step.inputs);
  }
}

TEST_F(OrJoinTest, AnotherInputAsksForTheInputAndTheOutputLabelsWithLabelsShown) {
  DrawnPath c = Draw(0.5f, "c");
  gShowPathLabels = 1;
  // The answers are used up in the order of the prompts: first the label of the arriving path,
  // then that of the output.
  Script().QueueInputText(true, "input");
  Script().QueueInputText(true, "output");
  EXPECT_EQ(c.end->PerformDouble(T::kOrJoin, join_, true), Applicability::kYes);
  gShowPathLabels = 0;
  EXPECT_EQ(Problems(), "");
  std::vector<std::string> prompts;
  for (const std::string& call : Script().Calls()) {
    // Everything from the first separator on is cut off, which leaves the call's name and its
    // prompt text.
    if (call.rfind("InputText(", 0) == 0) prompts.push_back(call.substr(0, call.find('|')));
  }
  EXPECT_EQ(prompts,
            (std::vector<std::string>{"InputText(Enter new Label for Or Join path",
                                      "InputText(Enter new label for or join output path"}));
  EXPECT_EQ(join_->ReplacePath(nullptr, nullptr, nullptr, 0), false);
}

TEST_F(OrJoinTest, RotateMarksTheDesignModifiedOnlyWhenTheOrientationChanged) {
  EXPECT_EQ(join_->Perform(T::kRotate, false), Applicability::kYes);
  // Editing a path label is not something a join offers.
  EXPECT_EQ(join_->Perform(T::kEditPathLabel, false), Applicability::kNo);
  struct Case {
    int entry;
    int orientation;
    Applicability result;
  };
  // Entry 4 turns the join to 270 degrees. Choosing it again, or choosing entry 0, leaves the 270
  // as it is and gives kNo.
  const Case cases[] = {{4, 270, Applicability::kYes},
                        {4, 270, Applicability::kNo},
                        {0, 270, Applicability::kNo},
                        {1, 0, Applicability::kYes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Script().QueuePopUpMenu(c.entry);
    EXPECT_EQ(join_->Perform(T::kRotate, true), c.result);
    EXPECT_EQ(join_->JoinFigure()->Orientation(), c.orientation);
  }
}

TEST_F(OrJoinTest, JoinElementAndLoaderConstructor) {
  auto* join = new OrJoin(7, 0.3f, 0.4f, "Merges.", 180);
  EXPECT_EQ(join->LoadNumber(), 7);
  EXPECT_STREQ(join->GetDescription(), "Merges.");
  EXPECT_EQ(join->JoinFigure()->Orientation(), 180);
  EXPECT_FLOAT_EQ(At(join->GetFigure()).x, 0.3f);
  EXPECT_FLOAT_EQ(At(join->GetFigure()).y, 0.4f);
  // Starts from a known level, so the single indentation below gives exactly three spaces whatever
  // ran before.
  ResetXMLIndentation();
  IndentXML();
  CapturedFile file;
  join->SaveXMLDetails(file.get());
  EXPECT_EQ(file.Text(), "   <join orientation=\"180\" />\n");
  ResetXMLIndentation();
}

TEST_F(OrJoinTest, CollapseLeavesAnEmptyPointOnOnePathWithTheRemainingInputsLabel) {
  // Remembered before the collapse, because the join will be replaced and cannot be used to find
  // its successor afterwards.
  Hyperedge* output_next = join_->NextEdge();
  RemoveInput(a_.point);
  // Path a is now a path without an end; drop it from the map as the branch deletion does.
  Graph()->RemoveEdge(a_.point);
  Graph()->RemoveNode(a_.start->TargetNodes()->FirstItem());
  Graph()->RemoveEdge(a_.start);
  // Collapse is meant for a join with one input left, so the test ends here if there are more.
  ASSERT_EQ(join_->BranchCount(), 1);
  join_->Collapse();
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeOrJoin), 0);
  // The replacement is found from its successor, going backwards.
  Hyperedge* point = output_next->PreviousEdge();
  ASSERT_EQ(point->EdgeType(), kEdgeEmpty);
  EXPECT_STREQ(point->GetPathLabel()->GetLabel(), "b");
  EXPECT_EQ(b_.start->GetPath(), b_.end->GetPath());
  // The join has become the middle one of three empty points on a single path.
  EXPECT_EQ(Walk(b_.start), "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result");
}

// ---- The loop guard of the scans (against the scenario engine's test double)

TEST_F(OrJoinTest, TheHundredAndFirstArrivalAlongThePathStopsTheRun) {
  map_->SetName("Loops");
  Hyperedge* after = join_->NextEdge();
  // Copied before the first arrival, so restoring it also takes the arrival count back to where it
  // was.
  const MscContext before;  // where an alternative tried from here begins
  for (int arrival = 1; arrival <= 100; ++arrival) {
    // Mixes the two scans, 50 arrivals each; all 100 must pass through to the element after the
    // join.
    ASSERT_EQ(arrival % 2 == 0 ? join_->ScanMSC(0) : join_->ScanHighlight(), after) << arrival;
  }
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);

  // The arrivals of one alternative do not count against the next.
  MscContext again = before;
  MscGenerator::Instance()->RestoreContext(&again);
  // Another 100 arrivals pass after the restore. Without it, the first of them would already be
  // number 101.
  for (int arrival = 1; arrival <= 100; ++arrival) ASSERT_EQ(join_->ScanMSC(0), after) << arrival;
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);

  // Arrival 101 since the restore: the scan returns null, shows one alert and aborts the run once.
  EXPECT_EQ(join_->ScanMSC(0), nullptr);
  ASSERT_EQ(Script().CountOf("ShowAlert"), 1);
  const std::string alert = Script().LastCall("ShowAlert");
  EXPECT_NE(alert.find("|Possibly Endless Path Loop Detected in Map Loops|"
                       "The same context of an Or Join has been reached 100 times.|"
                       " Please use the path control data model to control path looping.)"),
            std::string::npos)
      << alert;
  EXPECT_EQ(Engine().Calls("Msc.Abort").size(), 1u);
}

}  // namespace
