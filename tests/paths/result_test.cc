/*
 * Checks how an end point answers questions about its state, joins its path into another, is
 * written to the design file and the report, is deleted, and is walked by the scenario traversals.
 * Each test starts from two freshly drawn paths, a and b, and acts mainly on a's end. An operation
 * is called with false to ask whether it applies and with true to carry it out. After changes to
 * the graph, an empty string from Problems() shows that elements, nodes and figures still agree.
 * The traversal tests set up the answers of Engine() first and then read back the calls it
 * recorded, while dialogs are answered through Script() in the order queued.
 */
#include "paths/result.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_reference.h"
#include "display/point_figure.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/connect.h"
#include "paths/or_join.h"
#include "paths/path_data.h"
#include "paths/path_ends_fixture.h"
#include "paths/synchronization.h"
#include "paths/waiting_place.h"
#include "support/captured_file.h"
#include "support/element_output.h"
#include "support/figure_consistency.h"
#include "support/map_consistency.h"

namespace {

using T = Transformation;

// A waiting place of another kind than a start point (a timer, as far as the end point can
// tell), with a figure on the current path.
class TimerLike : public WaitingPlace {
 public:
  // A point figure of another kind, so that moving it asks nothing of a real timer.
  TimerLike() { figure_ = new PointFigure(this, kPointWait); }
  int EdgeType() const override { return kEdgeTimer; }
  void SaveXMLDetails(FILE*) override {}
};

// Holds two separate paths, each with a start, one empty point and an end, so that a test can try
// an operation within one path and across two. Further paths are drawn by the tests that need
// them.
class ResultTest : public PathEndsTest {
 protected:
  // Path a has to be drawn before path b, because expected texts further down contain element
  // numbers: a's empty point is h1 and its end is h2. An extra element made before these would
  // shift them.
  void SetUp() override {
    PathEndsTest::SetUp();
    a_ = Draw(0.3f, "a");
    b_ = Draw(0.7f, "b");
    // A fatal failure here keeps the test body from running, so a later Problems() failure can be
    // put down to the step under test and not to the drawing.
    ASSERT_EQ(Problems(), "");
  }

  // Path a's end triggers path b's start.
  void ConnectAToB() {
    // The waiting place receives the call and the triggering end is the argument, which is the
    // reverse of the direction in which the path runs. A failed ASSERT leaves only this helper, so
    // the calling test would carry on.
    ASSERT_EQ(b_.start->PerformDouble(T::kConnect, a_.end, true), Applicability::kYes);
    ASSERT_EQ(Problems(), "");
  }

  // The pointers are not cleared when an operation deletes an element. Tests ask Alive() about a
  // consumed element before or instead of using it.
  DrawnPath a_;
  DrawnPath b_;
};

// ---- Single selection

TEST_F(ResultTest, OffersTheTransformationsItsStateAllows) {
  // The expected codes must stand in the order of the probe loop below, since the two vectors are
  // compared element by element.
  struct Case {
    const char* name;
    bool flush;
    std::vector<T> applicable;
  };
  // Just one of the two alignment codes applies at a time, namely the one that would change
  // something. The centred row has to come first: it relies on the state of a new end point, and
  // no row turns a flush label back.
  const Case cases[] = {{"centred label", false, {T::kEditPathEndName, T::kFlushLabel}},
                        {"flush label", true, {T::kEditPathEndName, T::kCenterLabel}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.flush) a_.end->Perform(T::kFlushLabel, true);
    std::vector<T> applicable;
    // The list also holds codes that must not apply here, such as deleting the path or making an
    // and-join without a second element. If one of them became applicable, it would show up as an
    // extra entry.
    for (T code :
         {T::kFollowPathInParentMap, T::kListBoundParentMaps, T::kEditPathEndName, T::kCenterLabel,
          T::kFlushLabel, T::kEditPathLabel, T::kDeletePath, T::kViewResponseTimes, T::kAndJoin}) {
      // Both kNo and kNotOffered count as not applicable here, and this test does not tell them
      // apart.
      if (a_.end->Perform(code, false) == Applicability::kYes) applicable.push_back(code);
    }
    EXPECT_EQ(applicable, c.applicable);
  }
}

TEST_F(ResultTest, LabelAlignmentTogglesBetweenCentredAndFlush) {
  EXPECT_TRUE(a_.end->IsLabelCentered());
  EXPECT_EQ(a_.end->Perform(T::kFlushLabel, true), Applicability::kYes);
  EXPECT_FALSE(a_.end->IsLabelCentered());
  // Asking for the alignment the label already has gives kNo, so a repeated command is not
  // reported as a change.
  EXPECT_EQ(a_.end->Perform(T::kFlushLabel, false), Applicability::kNo);
  EXPECT_EQ(a_.end->Perform(T::kCenterLabel, true), Applicability::kYes);
  EXPECT_TRUE(a_.end->IsLabelCentered());
}

TEST_F(ResultTest, EditNameCutsLongNamesAndKeepsTheNameOnCancel) {
  // The answer has 24 characters and the name keeps the first 19, which cuts it in the middle of
  // "five".
  Script().QueueInputText(true, "a name of twenty-five ch");
  EXPECT_EQ(a_.end->Perform(T::kEditPathEndName, true), Applicability::kYes);
  EXPECT_STREQ(a_.end->HyperedgeName(), "a name of twenty-fi");
  // The text after the bar is what the dialog is opened with. It is the current name, so it is
  // empty here and holds the cut name the second time.
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the Path End Name|)");

  // An answer of false is the user cancelling the dialog. The name must then survive unchanged.
  Script().QueueInputText(false);
  EXPECT_EQ(a_.end->Perform(T::kEditPathEndName, true),
            Applicability::kYes);  // still reported as a change
  EXPECT_STREQ(a_.end->HyperedgeName(), "a name of twenty-fi");
  EXPECT_EQ(Script().LastCall("InputText"),
            "InputText(Enter the Path End Name|a name of twenty-fi)");
}

// The double click takes the same route as the edit-name code, so it uses one queued dialog answer
// and returns 1 for a change.
TEST_F(ResultTest, DoubleClickAtTheTopLevelEditsTheName) {
  Script().QueueInputText(true, "Done");
  EXPECT_EQ(a_.end->Edit(), 1);
  EXPECT_STREQ(a_.end->HyperedgeName(), "Done");
}

// The asking call is what finds the parent map to go to, and the acting call uses what was found.
// With no parent map to find, both give kNo, and acting without a find must do no harm.
TEST_F(ResultTest, FollowingIntoAParentMapNeedsASuccessfulTestFirst) {
  EXPECT_EQ(a_.end->Perform(T::kFollowPathInParentMap, false), Applicability::kNo);
  EXPECT_EQ(a_.end->Perform(T::kFollowPathInParentMap, true),
            Applicability::kNo);  // nothing remembered: nothing happens
  EXPECT_EQ(a_.end->Perform(T::kListBoundParentMaps, false), Applicability::kNo);
}

// ---- Double selection: joining the path it ends into another

TEST_F(ResultTest, JoinsApplyOnlyToSuitableElementsOnAnotherPath) {
  // The other element is given as a callable returning Hyperedge*, so that rows can name points,
  // ends and starts although their classes differ.
  struct Case {
    const char* name;
    std::function<Hyperedge*()> other;
    Applicability and_join;
    Applicability or_join;
    Applicability join_with_stub;
  };
  // Whether the two joins are offered is a constant of Result, so the expected answers are derived
  // from it and the table holds for either setting.
  const Applicability and_join = YesIf(Result::kAndJoinOffered);
  const Applicability or_join = YesIf(Result::kOrJoinOffered);
  const Applicability no = Applicability::kNo;
  // Joining with a stub is refused in each row because no row supplies a stub. The two real joins
  // need an empty point or an end, and it must lie on another path.
  const Case cases[] = {
      {"empty point on another path", [&] { return b_.point; }, and_join, or_join, no},
      {"end point on another path", [&] { return b_.end; }, and_join, or_join, no},
      {"empty point on its own path", [&] { return a_.point; }, no, no, no},
      {"start point on another path", [&] { return b_.start; }, no, no, no},
      {"itself", [&] { return a_.end; }, no, no, no},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows only ask, so nothing is joined and they can share the same two paths in any order.
    EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, c.other(), false), c.and_join);
    EXPECT_EQ(a_.end->PerformDouble(T::kOrJoin, c.other(), false), c.or_join);
    EXPECT_EQ(a_.end->PerformDouble(T::kJoinWithStub, c.other(), false), c.join_with_stub);
    // kNo means the code is known but does not apply now, while kNotOffered means the element does
    // not handle the code for a pair at all. Merging is asked of the start point instead.
    EXPECT_EQ(a_.end->PerformDouble(T::kMerge, c.other(), false),
              Applicability::kNotOffered);  // not one of its codes
  }
}

// An end that triggers a waiting place already has something after it, so it cannot run into a
// join as well. The empty point of b would be a suitable partner otherwise, which leaves the
// trigger as the reason for the refusal.
TEST_F(ResultTest, AnEndPointThatTriggersAWaitingPlaceJoinsNothing) {
  DrawnPath c = Draw(0.5f, "c");
  ASSERT_EQ(c.start->PerformDouble(T::kConnect, a_.end, true), Applicability::kYes);
  EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, b_.point, false), Applicability::kNo);
  EXPECT_EQ(a_.end->PerformDouble(T::kOrJoin, b_.point, false), Applicability::kNo);
  EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, b_.point, true),
            Applicability::kNo);  // refused, nothing changes
  EXPECT_EQ(Problems(), "");
}

TEST_F(ResultTest, AndJoinWithAnEmptyPointMakesAnAndJoinBar) {
  if (!Result::kAndJoinOffered) GTEST_SKIP() << "And Join comes with the and-join bar";
  // Selecting the end first makes its deletion visible: the join uses the end up, and the
  // condition panel that showed it has to be cleared once.
  a_.end->GetFigure()->SetSelected();
  EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, b_.point, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(Script().CountOf("ClearConditionPanel"), 1);  // it was selected when deleted
  // Two ends become one. Path a's end is gone and b's end closes both paths.
  EXPECT_EQ(CountOf(kEdgeResult), 1);
  // The bar takes the place of b's empty point, so b_.point must not be used after this.
  EXPECT_FALSE(Alive(b_.point));
  ASSERT_EQ(CountOf(kEdgeSynchronization), 1);
  // The bar is reached by walking on from a's empty point, which also proves that a's path leads
  // into it. The type is asserted before the static_cast, since that cast checks nothing at run
  // time.
  Hyperedge* found = a_.point->NextEdge();
  ASSERT_EQ(found->EdgeType(), kEdgeSynchronization);
  auto* bar = static_cast<Synchronization*>(found);
  EXPECT_EQ(bar->Kind(), kAndJoin);
  // The inputs are a's path and the first part of b's path, and the single output is the rest of
  // b's path.
  EXPECT_EQ(bar->SourceCount(), 2);
  EXPECT_EQ(bar->TargetCount(), 1);
  EXPECT_EQ(a_.point->NextEdge(), bar);  // this end's path runs into the bar
}

TEST_F(ResultTest, AndJoinWithAnotherEndPointKeepsThatEndPoint) {
  if (!Result::kAndJoinOffered) GTEST_SKIP() << "And Join comes with the and-join bar";
  // Here the selected element is the one that survives. It must stay alive but lose its selection.
  b_.end->GetFigure()->SetSelected();
  EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, b_.end, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_TRUE(Alive(b_.end));
  EXPECT_FALSE(b_.end->GetFigure()->IsSelected());
  // Stepping back once gives the empty point placed between the bar and b's end, and stepping back
  // twice gives the bar.
  Hyperedge* bar = b_.end->PreviousEdge()->PreviousEdge();  // an empty point stands between
  ASSERT_EQ(bar->EdgeType(), kEdgeSynchronization);
  EXPECT_EQ(bar->SourceCount(), 2);
  // The walk begins on path a, passes the bar and finishes at an end point, so a's path now shares
  // the last part of b.
  EXPECT_EQ(Walk(a_.start), "Start -1- Empty Point -0- Synchronization -1- Empty Point -0- Result");
}

TEST_F(ResultTest, AndJoinIntoAnAndJoinBarAddsAnInput) {
  if (!Result::kAndJoinOffered) GTEST_SKIP() << "And Join comes with the and-join bar";
  // The first join makes a bar with two inputs, to which the third path is then added.
  ASSERT_EQ(a_.end->PerformDouble(T::kAndJoin, b_.point, true), Applicability::kYes);
  // The search goes backwards from b's end because b's empty point was replaced by the bar. The
  // loop below skips whatever stands in between and has no other stop, so it needs a bar upstream
  // of the end.
  Hyperedge* bar = b_.end->PreviousEdge();
  while (bar->EdgeType() != kEdgeSynchronization) bar = bar->PreviousEdge();
  DrawnPath c = Draw(0.5f, "c");
  EXPECT_EQ(c.end->PerformDouble(T::kAndJoin, bar, false), Applicability::kYes);
  EXPECT_EQ(c.end->PerformDouble(T::kAndJoin, bar, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_FALSE(Alive(c.end));
  // Two inputs from the first join and one from path c make three. The existing bar is extended
  // and no second one is put in series.
  EXPECT_EQ(bar->SourceCount(), 3);
  EXPECT_EQ(c.point->NextEdge(), bar);
}

// A bar is judged by its kind as well as its type: a joining bar accepts a further input, as the
// test above shows, and a forking one does not. The answer is kNo whether or not the and-join is
// offered, so this test needs no skip.
TEST_F(ResultTest, AndJoinRefusesABarThatForks) {
  auto* fork = new Synchronization(kAndFork);
  EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, fork, false), Applicability::kNo);
}

TEST_F(ResultTest, OrJoinWithAnEmptyPointMakesAnOrJoin) {
  if (!Result::kOrJoinOffered) GTEST_SKIP() << "Or Join comes with the or-join";
  EXPECT_EQ(a_.end->PerformDouble(T::kOrJoin, b_.point, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  // As with the and-join, a's end is used up and only b's end is left.
  EXPECT_EQ(CountOf(kEdgeResult), 1);
  ASSERT_EQ(CountOf(kEdgeOrJoin), 1);
  // Walking on from a's empty point must reach the join directly. Its two sources are a's path and
  // the incoming part of b's path.
  Hyperedge* join = a_.point->NextEdge();
  ASSERT_EQ(join->EdgeType(), kEdgeOrJoin);
  EXPECT_EQ(join->SourceCount(), 2);
}

// The end of a fork branch joins another path: the join and the points made around it go on the
// path they join, not on the branch that asked.
class ForkBranchJoinTest : public ResultTest, public ::testing::WithParamInterface<T> {};

TEST_P(ForkBranchJoinTest, PutsEveryNewFigureOnTheJoinedPath) {
  // The figure check is installed for the length of this test and taken out by the last statement,
  // so that it does not carry over into tests that do not ask for it.
  SetFigureConsistencyCheck(CheckPathFigures);
  // These two paths are drawn in addition to a_ and b_ from SetUp, so the map holds four paths
  // during this test.
  DrawnPath a = Draw(0.3f, "a");
  DrawnPath b = Draw(1.2f, "b");
  // The current path decides where new figures go, so a's path is made current before its empty
  // point is turned into a fork.
  gDisplayManager->SetCurrentPath(a.path);
  ASSERT_EQ(a.point->Perform(T::kAddOrFork, true), Applicability::kYes);
  Result* branch_end = nullptr;
  Cltn<Hyperedge*>* edges = map_->GetHypergraph()->Edges();
  // The loop runs to the end of the list and keeps the last match. The ends of a_ and b_ pass the
  // condition too, so finding the new branch's end depends on it standing after them in Edges().
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (element->EdgeType() == kEdgeResult && element != a.end && element != b.end) {
      branch_end = static_cast<Result*>(element);
    }
  }
  ASSERT_NE(branch_end, nullptr);
  gDisplayManager->SetCurrentPath(branch_end->GetPath());  // as selecting the end point does
  EXPECT_EQ(branch_end->PerformDouble(GetParam(), b.point, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  SetFigureConsistencyCheck(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Joins, ForkBranchJoinTest, ::testing::Values(T::kAndJoin, T::kOrJoin),
                         [](const ::testing::TestParamInfo<T>& info) {
                           // The test framework accepts only letters, digits and underscores in
                           // these names and wants them unique. A third join code in the list
                           // above would also get "OrJoin" here and clash, so it needs a case of
                           // its own.
                           return std::string(info.param == T::kAndJoin ? "AndJoin" : "OrJoin");
                         });

TEST_F(ResultTest, OrJoinWithAnotherEndPointKeepsThatEndPoint) {
  if (!Result::kOrJoinOffered) GTEST_SKIP() << "Or Join comes with the or-join";
  EXPECT_EQ(a_.end->PerformDouble(T::kOrJoin, b_.end, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_TRUE(Alive(b_.end));
  // Of the two ends, the one that asked for the join is deleted and the one named as the argument
  // stays.
  EXPECT_FALSE(Alive(a_.end));
  // Joining at an end leaves b's empty point where it was. The join goes in before the end, with a
  // new empty point between them, so the walk has two empty points.
  EXPECT_EQ(Walk(b_.start), "Start -1- Empty Point -0- Or Join -1- Empty Point -0- Result");
}

TEST_F(ResultTest, OrJoinIntoAnOrJoinAddsAnInputAndAsksForTheOutputLabelWithLabelsShown) {
  if (!Result::kOrJoinOffered) GTEST_SKIP() << "Or Join comes with the or-join";
  ASSERT_EQ(a_.end->PerformDouble(T::kOrJoin, b_.point, true), Applicability::kYes);
  Hyperedge* join = a_.point->NextEdge();
  ASSERT_EQ(join->EdgeType(), kEdgeOrJoin);
  DrawnPath c = Draw(0.5f, "c");
  // The flag is global. It is raised only after the paths and the first join are in place, so that
  // just the step under test asks for labels, and it is put back to 0 directly afterwards.
  gShowPathLabels = 1;
  // Answers are used up in the order queued, so "input" goes to the new branch and "joined" to the
  // output of the join.
  Script().QueueInputText(true, "input");
  Script().QueueInputText(true, "joined");
  EXPECT_EQ(c.end->PerformDouble(T::kOrJoin, join, true), Applicability::kYes);
  gShowPathLabels = 0;
  EXPECT_EQ(Problems(), "");
  EXPECT_FALSE(Alive(c.end));
  EXPECT_EQ(join->SourceCount(), 3);
  // The new input's label is asked first, then the output's.
  EXPECT_EQ(Script().CountOf("InputText"), 2);
  // This is a lower bound, so further redraws do not break the test.
  EXPECT_GE(Script().CountOf("RedrawCanvas"), 2);
  // With two prompts in total, finding the output label in the last one shows that the input label
  // was asked before it.
  EXPECT_NE(Script().LastCall("InputText").find("Enter new label for or join output path"),
            std::string::npos);
}

// ---- Design file and report

TEST_F(ResultTest, NewEndPointWritesItsElementWithAnEmptyName) {
  EXPECT_STREQ(a_.end->HyperedgeName(), "");
  // An end point counts as having a name even while that name is empty, which is why the empty
  // hyperedge-name attribute is still written below.
  EXPECT_TRUE(a_.end->HasName());
  // The whole text is compared, including indentation, the blank at the end of each tag and the
  // closing empty line. Any change to the writer's layout shows up here.
  EXPECT_EQ(XmlOf(a_.end),
            "<hyperedge hyperedge-id=\"h2\" hyperedge-name=\"\" fx=\"0.300000\" fy=\"0.150000\" >\n"
            "   <end-point label-alignment=\"centered\" >\n"
            "   </end-point>\n"
            "</hyperedge>\n"
            "\n");
}

TEST_F(ResultTest, FlushEndPointWritesItsConditionListsInsideItsElement) {
  a_.end->Perform(T::kFlushLabel, true);
  // The postcondition is added before the event, yet the file must list the events first. The
  // writer fixes the order, not the sequence of the calls.
  a_.end->AddPostcondition(ConditionManager::NewText("done", ""));
  a_.end->AddResultingEvent(ConditionManager::NewText("fired", ""));
  const std::string xml = XmlOf(a_.end);
  const std::size_t open = xml.find("   <end-point label-alignment=\"flush\" >\n");
  const std::size_t events = xml.find("resulting-event-list");
  const std::size_t conditions = xml.find("postcondition-list");
  const std::size_t close = xml.find("   </end-point>\n");
  ASSERT_NE(open, std::string::npos);
  ASSERT_NE(close, std::string::npos);
  // A list that was not written gives npos, the largest value, and then the chain of comparisons
  // fails. That is why only the two tags are asserted beforehand.
  EXPECT_TRUE(open < events && events < conditions && conditions < close) << xml;
}

TEST_F(ResultTest, LoaderTakesTheFileValues) {
  struct Case {
    const char* alignment;
    bool centred;
  };
  // Only "flush" gives a flush label. The known word "centered", an unknown word and an absent
  // attribute all end up centred.
  const Case cases[] = {{"flush", false}, {"centered", true}, {"left", true}, {nullptr, true}};
  // The rows are loaded under the numbers 41 to 44, so a number kept from an earlier row would be
  // noticed.
  int load_number = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment == nullptr ? "absent" : c.alignment);
    auto* end =
        new Result(++load_number, "an end point named too long", 0.5f, 0.25f, "why", c.alignment);
    EXPECT_EQ(end->IsLabelCentered(), c.centred);
    EXPECT_EQ(end->LoadNumber(), load_number);
    // The loader applies the same limit of 19 characters as the dialog, and here the cut leaves a
    // blank at the end of the name.
    EXPECT_STREQ(end->HyperedgeName(), "an end point named ");
    EXPECT_STREQ(end->GetDescription(), "why");
    EXPECT_FALSE(end->IsBound());
    EXPECT_FALSE(end->IsHighlighted());
    float x = 0.0f;
    float y = 0.0f;
    end->GetFigure()->GetPosition(&x, &y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.25f);
  }
}

TEST_F(ResultTest, ReportSectionOnlyWithADescriptionOrConditions) {
  // The report encloses text in parentheses, so those inside the name have to be escaped: E(1) is
  // expected as E\(1\) below.
  a_.end->SetName("E(1)");
  EXPECT_EQ(ReportOf(a_.end), "");  // a name alone is not reported
  EXPECT_FALSE(a_.end->HasReportContent());

  a_.end->SetDescription("Leaves.");
  EXPECT_EQ(ReportOf(a_.end),
            "10 rom (End Point - ) S\n10 bol (E\\(1\\) ) P\n"
            "1 IN ID 10 rom (Description ) P OD\n2 IN ID\n(Leaves. ) P\nOD\n");

  // The description is emptied again so that the postcondition alone has to bring the section
  // back.
  a_.end->SetDescription("");
  a_.end->AddPostcondition(ConditionManager::NewText("done", ""));
  EXPECT_TRUE(a_.end->HasReportContent());
  const std::string report = ReportOf(a_.end);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the report begins with this text.
  EXPECT_EQ(report.rfind("10 rom (End Point - ) S\n10 bol (E\\(1\\) ) P\n1 IN ID 10 rom (", 0), 0u)
      << report;
  EXPECT_NE(report.find("(done ) P OD"), std::string::npos) << report;
}

TEST_F(ResultTest, ShowsItsConditionsInThePanel) {
  a_.end->DisplayConditions();
  EXPECT_EQ(Script().ConditionPanel(), a_.end->Conditions());
}

// ---- Deletion

TEST_F(ResultTest, DeletingATriggeringEndPointRemovesTheConnection) {
  ConnectAToB();
  ASSERT_EQ(CountOf(kEdgeConnect), 1);
  // Cut the end point off its path, then delete it the way the joins do.
  Node* input = a_.end->SourceNodes()->FirstItem();
  a_.point->DetachTarget(input);
  a_.end->DetachSource(input);
  Graph()->RemoveNode(input);
  Graph()->RemoveEdge(a_.end);
  // Removing the end must take the connect element with it and free the input of b's start.
  // Otherwise that start would go on counting as triggered.
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  EXPECT_EQ(b_.start->SourceCount(), 0);
  EXPECT_FALSE(b_.start->HasSourceNodeOfType(kNodeTriggerInput));
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, b_.point, false),
            Applicability::kNo);  // same path: still not offered
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, a_.point, false),
            Applicability::kYes);  // no longer triggered
}

TEST_F(ResultTest, DeletingAPathThatTriggersAWaitingPlaceLeavesThatPlaceAlone) {
  ConnectAToB();
  // The scripted answer 1 confirms the deletion question.
  Script().QueueAskQuestion(1);
  EXPECT_EQ(a_.start->Perform(T::kDeletePath, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  EXPECT_FALSE(Alive(a_.end));
  EXPECT_TRUE(Alive(b_.start));
  // The deletion stops at the trigger: the connection goes, but b's path is still complete from
  // start to end.
  EXPECT_EQ(Walk(b_.start), "Start -1- Empty Point -0- Result");
}

TEST_F(ResultTest, WhileItsMapIsDeletedTheEndPointLeavesTheConnectionAlone) {
  ConnectAToB();
  Node* input = a_.end->SourceNodes()->FirstItem();
  a_.point->DetachTarget(input);
  a_.end->DetachSource(input);
  Graph()->RemoveNode(input);
  // While this counter is above zero, a deleted end leaves its neighbours alone, since they may be
  // gone already. It is lowered right after the one call under test, so the checks run in the
  // normal state.
  ++gDeletingMap;
  Graph()->RemoveEdge(a_.end);
  --gDeletingMap;
  EXPECT_EQ(CountOf(kEdgeConnect), 1);
  EXPECT_TRUE(b_.start->HasSourceNodeOfType(kNodeTriggerInput));
}

// There is nothing to compare afterwards. The test passes if the deletion runs through, and map_
// is cleared so that nothing later reaches the deleted map.
TEST_F(ResultTest, DeletingTheMapWithAConnectionInPlace) {
  ConnectAToB();
  delete map_;  // every element goes; none reaches for a neighbour already deleted
  map_ = nullptr;
}

// ---- Traversal steps, against the engine's test double

TEST_F(ResultTest, MscScanFollowsTheTriggerOrTheNextBranchOrEndsTheScenario) {
  struct Case {
    const char* name;
    bool connected;
    int mode;
    bool pending_branch;
    std::vector<std::string> calls;
  };
  // A trigger has priority, and no branch is asked for then. Without one, the next waiting fork
  // branch is taken. If there is none, the scenario is over and is counted or written according to
  // the mode, while a search does neither.
  const Case cases[] = {
      {"triggered start, counting", true, kScanCount, false, {}},
      {"triggered start, searching", true, kScanSearchTrigger, false, {}},
      {"pending branch", false, kScanWrite, true, {"Msc.NextForkBranch(h1)"}},
      {"last branch, counting",
       false,
       kScanCount,
       false,
       {"Msc.NextForkBranch(null)", "Msc.CountScenario"}},
      {"last branch, writing",
       false,
       kScanWrite,
       false,
       {"Msc.NextForkBranch(null)", "Msc.WriteMSC"}},
      {"last branch, searching", false, kScanSearchTrigger, false, {"Msc.NextForkBranch(null)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded calls are cleared for each row, so every row is compared with its own calls
    // only.
    Engine().Reset();
    // The connection outlasts a row. The second row finds it in place, and the third removes it,
    // after which the remaining rows run unconnected.
    if (c.connected && !a_.end->HasTargetNodeOfType(kNodeConnection)) ConnectAToB();
    if (!c.connected && a_.end->HasTargetNodeOfType(kNodeConnection))
      b_.start->PerformDouble(T::kDisconnect, a_.end, true);
    if (c.pending_branch) Engine().msc_branches.push_back(a_.point);
    Hyperedge* next = a_.end->ScanMSC(c.mode);
    if (c.connected) {
      // The scan returns the triggered start itself, stepping over the connect element in between.
      EXPECT_EQ(next, b_.start);
    } else if (c.pending_branch) {
      EXPECT_EQ(next, a_.point);
    } else {
      EXPECT_EQ(next, nullptr);
    }
    EXPECT_EQ(Engine().Calls("Msc."), c.calls);
  }
}

TEST_F(ResultTest, MscSearchForATriggeringPathStopsAtATimerAndSaysWhetherItIsTheOneSought) {
  // The constructor of TimerLike puts its figure on the current path, so a fresh path is made
  // current to keep that figure off a and b.
  gDisplayManager->SetCurrentPath(new Path(gDisplayManager, true));
  auto* timer = new TimerLike();
  ASSERT_EQ(timer->Connect(a_.end, true), Applicability::kYes);
  EXPECT_EQ(a_.end->ScanMSC(kScanCount), timer);
  // A search ends at a timer with nullptr whether or not it is the right one. The answer is in
  // search_found, which is set only once search_target names this timer.
  EXPECT_EQ(a_.end->ScanMSC(kScanSearchTrigger), nullptr);
  EXPECT_FALSE(Engine().search_found);
  Engine().search_target = timer;
  EXPECT_EQ(a_.end->ScanMSC(kScanSearchTrigger), nullptr);
  EXPECT_TRUE(Engine().search_found);
  timer->Disconnect(a_.end, true);
}

TEST_F(ResultTest, MscWritingPassWritesAConditionOrAMessage) {
  a_.end->SetName("Done");
  // The call with 1 only notes that the environment is needed. It writes nothing, as the list of
  // calls checked after the call with 0 holds a single entry.
  EXPECT_EQ(a_.end->GenerateMSC(1), nullptr);
  EXPECT_TRUE(Engine().environment_needed);
  EXPECT_EQ(a_.end->GenerateMSC(0), nullptr);
  EXPECT_EQ(Engine().Calls("Msc."), std::vector<std::string>{"Msc.WriteCondition(Done)"});

  Engine().Reset();
  ComponentReference other(0.7f, 0.7f, 0.2f, 0.2f, nullptr);
  // With another component as the current instance, the scenario has to leave it to reach this
  // unbound end, so a message is written in place of the condition.
  Engine().current_instance = &other;
  EXPECT_EQ(a_.end->GenerateMSC(0), nullptr);
  EXPECT_EQ(Engine().Calls("Msc."), std::vector<std::string>{"Msc.WriteMessage(null|h2)"});
  // The reference is a local object, so the engine must let go of it before the test ends.
  Engine().current_instance = nullptr;

  ConnectAToB();
  // The writing pass returns the connect element itself, whereas the scan goes straight on to the
  // start behind it.
  Hyperedge* connect = a_.end->GenerateMSC(0);
  ASSERT_NE(connect, nullptr);
  EXPECT_EQ(connect->EdgeType(), kEdgeConnect);
}

TEST_F(ResultTest, HighlightFollowsTheTriggerOrTakesTheNextBranch) {
  // One branch is queued and the first call uses it up, so the second call finds nothing and
  // returns nullptr.
  Engine().msc_branches.push_back(b_.point);
  EXPECT_EQ(a_.end->ScanHighlight(), b_.point);
  EXPECT_EQ(a_.end->ScanHighlight(), nullptr);
  ConnectAToB();
  EXPECT_EQ(a_.end->ScanHighlight(), b_.start);
}

TEST_F(ResultTest, ScenarioStepAppendsAnEndActionAndTakesTheNextBranch) {
  a_.end->SetName("Done");
  auto* before = new Action(9, "before", kActionResp);
  // Tail and registered list are filled as an earlier step would have left them. The new action
  // must then be linked behind "before" and registered as the second one.
  Engine().tail = before;
  Engine().registered.push_back(before);
  Engine().xml_branches.push_back(b_.point);
  EXPECT_EQ(a_.end->ScanScenarioXML(), b_.point);
  ASSERT_EQ(before->Successors()->Size(), 1);
  auto* action = static_cast<Action*>(before->Successors()->FirstItem());
  EXPECT_EQ(action->Name(), "Done");
  EXPECT_EQ(action->Type(), kActionEndPoint);
  EXPECT_EQ(action->ElementNumber(), a_.end->Number());
  EXPECT_FALSE(action->HasComponent());
  EXPECT_EQ(Engine().registered.size(), 2u);
}

TEST_F(ResultTest, ScenarioStepOfATriggeringEndGoesToTheWaitingPlace) {
  ConnectAToB();
  EXPECT_EQ(a_.end->ScanScenarioXML(), b_.start);
  // No tail is set here, so the action has nothing to follow and becomes a root.
  ASSERT_EQ(Engine().roots.size(), 1u);
  // A triggering end gets its own action type, and the walk goes to the triggered start without
  // asking for a fork branch.
  EXPECT_EQ(static_cast<Action*>(Engine().roots[0])->Type(), kActionTriggerEnd);
  EXPECT_TRUE(Engine().Calls("Xml.NextForkBranch").empty());
}

TEST_F(ResultTest, ScenarioActionTakesTheComponentTheFigureIsBoundTo) {
  auto* component = new Component(1, "Server", false, 0, nullptr);
  ComponentReference reference(0.5f, 0.2f, 0.3f, 0.3f, nullptr);
  reference.SetComponent(component);
  reference.SetRole("primary");
  a_.end->GetFigure()->SetComponentReference(&reference);
  a_.end->ScanScenarioXML();
  // The reference is local, so the figure gives it up before any check can leave the test. The
  // checks below thus also show that the action keeps the component's values itself.
  a_.end->GetFigure()->SetComponentReference(nullptr);
  ASSERT_EQ(Engine().roots.size(), 1u);
  auto* action = static_cast<Action*>(Engine().roots[0]);
  EXPECT_EQ(action->ComponentName(), "Server");
  EXPECT_EQ(action->ComponentId(), component->Id());
  EXPECT_EQ(action->ComponentRole(), "primary");
}

}  // namespace
