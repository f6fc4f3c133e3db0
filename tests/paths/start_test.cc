/*
 * Checks the start point of a path: its dialogs and guard, its workload settings, being triggered
 * by or merged with another path, deletion of its whole path, its output, and its traversal steps.
 * Two paths, a and b, are drawn for each test, and a pair operation is called on the start with
 * the triggering or preceding element as argument. Calls with false only ask and calls with true
 * act, and Problems() is expected to stay empty after the graph has changed. Dialog answers are
 * queued in Script() before the call that uses them. Some tests switch global flags or options and
 * have to put them back.
 */
#include "paths/start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/point_figure.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/path_data.h"
#include "paths/path_ends_fixture.h"
#include "paths/waiting_place.h"
#include "scenarios/scenario_definition.h"
#include "support/captured_file.h"
#include "support/element_output.h"

namespace {

using T = Transformation;

// Sets the kind, both parameters and the expert text together, so that a table row inherits
// nothing from the row before it. Leaving out the expert text clears it. The parameters are
// numbered from 1.
void SetArrival(Start* start, int kind, float parameter1, float parameter2,
                const char* expert = nullptr) {
  start->SetArrivalDistribution(kind);
  start->SetArrivalParameter(parameter1, 1);
  start->SetArrivalParameter(parameter2, 2);
  start->SetExpertDistribution(expert);
}

// A waiting place of another kind (a timer, as far as the shared waiting-place code can tell),
// with a figure on the current path.
class TimerLike : public WaitingPlace {
 public:
  // A point figure of another kind, so that moving it asks nothing of a real timer.
  TimerLike() { figure_ = new PointFigure(this, kPointWait); }
  int EdgeType() const override { return kEdgeTimer; }
  void SaveXMLDetails(FILE*) override {}
};

// Gives each test two unconnected paths, each with a start, one empty point and an end. That is
// enough to set the start of one against the elements of the other.
class StartTest : public PathEndsTest {
 protected:
  // Path a is drawn first, which makes its start element h0 in the expected design file text. The
  // final check stops a test before its body if the drawing itself is inconsistent.
  void SetUp() override {
    PathEndsTest::SetUp();
    a_ = Draw(0.3f, "a");
    b_ = Draw(0.7f, "b");
    ASSERT_EQ(Problems(), "");
  }

  // Returns the codes that apply to the start right now, in the order of the list below, which
  // expected vectors have to follow. It only asks, so the start is left as it was.
  std::vector<T> Applicable(Start* start) {
    std::vector<T> codes;
    for (T code : {T::kFollowPathInParentMap, T::kEditStartName, T::kEditLogicalGuardCondition,
                   T::kListBoundParentMaps, T::kEditArrivalCharacteristics, T::kDeletePath,
                   T::kCenterLabel, T::kFlushLabel, T::kGenerateAllMscPaths, T::kListScenarios,
                   T::kEditPathLabel, T::kEditPathEndName}) {
      if (start->Perform(code, false) == Applicability::kYes) codes.push_back(code);
    }
    return codes;
  }

  DrawnPath a_;
  DrawnPath b_;
};

// ---- Single selection

TEST_F(StartTest, OffersTheTransformationsItsStateAllows) {
  const std::vector<T> always = {T::kEditStartName, T::kEditLogicalGuardCondition,
                                 T::kEditArrivalCharacteristics, T::kDeletePath};
  std::vector<T> expected = always;
  expected.push_back(T::kFlushLabel);
  expected.push_back(T::kGenerateAllMscPaths);
  EXPECT_EQ(Applicable(a_.start), expected);
  a_.start->Perform(T::kFlushLabel, true);
  // The list has six entries and the alignment code is the last but one, at index 4. Centre and
  // flush are neighbours in the probe list, so one replaces the other without changing the order.
  expected[expected.size() - 2] = T::kCenterLabel;
  EXPECT_EQ(Applicable(a_.start), expected);
  // Generate All MSC Paths runs the engine and leaves the design unchanged.
  EXPECT_EQ(a_.start->Perform(T::kGenerateAllMscPaths, true), Applicability::kNo);
  // The engine is expected to be started once, with this start as the origin of the paths.
  EXPECT_EQ(Engine().Calls("Msc.GenerateAllPaths"),
            std::vector<std::string>{"Msc.GenerateAllPaths(h" + std::to_string(a_.start->Number()) +
                                     ")"});
}

TEST_F(StartTest, NewStartPointDefaults) {
  Start* start = a_.start;
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalNone);
  EXPECT_EQ(start->StreamType(), 0);
  EXPECT_EQ(start->PopulationSize(), 0);
  EXPECT_EQ(start->ArrivalParameter(1), 0.0f);
  EXPECT_EQ(start->ArrivalParameter(2), 0.0f);
  EXPECT_EQ(start->ExpertDistribution(), nullptr);
  EXPECT_EQ(start->Guard(), nullptr);
  EXPECT_TRUE(start->IsLabelCentered());
  // The mark is 1 although the start has neither a name nor an arrival process, because no
  // annotation check has run yet.
  EXPECT_EQ(start->AnnotationMark(), 1);
  EXPECT_FALSE(start->IsBound());
  EXPECT_FALSE(start->IsConnected());
  // The path knows both of its ends from the drawing on.
  EXPECT_EQ(a_.path->StartEdge(), a_.start);
  EXPECT_EQ(a_.path->EndEdge(), a_.end);
}

TEST_F(StartTest, EditNamePromptsWithTheKindAndCutsLongNames) {
  // The answer has 27 characters, and the first 19 are kept, including the blank after "at".
  Script().QueueInputText(true, "Request arrives at the desk");
  EXPECT_EQ(a_.start->Perform(T::kEditStartName, true), Applicability::kYes);
  EXPECT_STREQ(a_.start->HyperedgeName(), "Request arrives at ");
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the Start Name|)");
  Script().QueueInputText(false);
  // The cancelled dialog changes nothing, yet Edit() still returns 1.
  EXPECT_EQ(a_.start->Edit(), 1);  // the double click at the top level edits the name
  EXPECT_STREQ(a_.start->HyperedgeName(), "Request arrives at ");
}

TEST_F(StartTest, EditArrivalCharacteristicsOpensTheWorkloadDialog) {
  EXPECT_EQ(a_.start->Perform(T::kEditArrivalCharacteristics, true), Applicability::kYes);
  EXPECT_EQ(Script().CountOf("EditArrivalCharacteristics"), 1);
}

TEST_F(StartTest, GuardIsEditedInNamesAndStoredWithReferences) {
  auto* ready = new BooleanVariable("ready", false);
  // A stored guard refers to a variable by its id and not by its name. A variable with id 5, for
  // instance, would be stored as bv5.
  const std::string stored = "bv" + std::to_string(ready->Id());
  Script().QueueEditLogicalCondition(true, "ready");
  EXPECT_EQ(a_.start->Perform(T::kEditLogicalGuardCondition, true), Applicability::kYes);
  EXPECT_EQ(Script().LastCall("EditLogicalCondition"), "EditLogicalCondition()");
  ASSERT_NE(a_.start->Guard(), nullptr);
  // Guard() returns a character pointer, but comparing it with a std::string compares the text.
  EXPECT_EQ(a_.start->Guard(), stored);
  // Using the variable in a guard counts as a reference to it, and the count has to fall back to 0
  // when the guard goes.
  EXPECT_EQ(ready->ReferenceCount(), 1);

  Script().QueueEditLogicalCondition(false);
  EXPECT_EQ(a_.start->Perform(T::kEditLogicalGuardCondition, true),
            Applicability::kYes);  // cancelled: unchanged, still reported
  // The dialog opens with the name "ready", so the stored reference is translated back for
  // editing.
  EXPECT_EQ(Script().LastCall("EditLogicalCondition"), "EditLogicalCondition(ready)");
  EXPECT_EQ(a_.start->Guard(), stored);

  // Confirming an empty text removes the guard altogether: the pointer becomes null, not an empty
  // string, and the reference is given back. Only then is the variable deleted.
  Script().QueueEditLogicalCondition(true, "");
  EXPECT_EQ(a_.start->Perform(T::kEditLogicalGuardCondition, true), Applicability::kYes);
  EXPECT_EQ(a_.start->Guard(), nullptr);
  EXPECT_EQ(ready->ReferenceCount(), 0);
  delete ready;
}

TEST_F(StartTest, ListScenariosAppliesOnlyToAStartThatADefinitionLists) {
  ScenarioDefinition definition("s", nullptr);
  EXPECT_EQ(a_.start->Perform(T::kListScenarios, false), Applicability::kNo);
  a_.start->AddScenarioDefinition(&definition);
  // Adding the same definition twice must leave one entry, so that the single removal below is
  // enough to empty the list.
  a_.start->AddScenarioDefinition(&definition);  // listed once
  EXPECT_EQ(a_.start->ScenarioDefinitions()->Size(), 1);
  EXPECT_EQ(a_.start->Perform(T::kListScenarios, false), Applicability::kYes);
  a_.start->RemoveScenarioDefinition(&definition);
  EXPECT_EQ(a_.start->Perform(T::kListScenarios, false), Applicability::kNo);
}

TEST_F(StartTest, AnnotationCheckInARootMap) {
  // A mark of 1 means that the annotations are complete, and 0 means that something is wanting.
  struct Case {
    const char* name;
    const char* start_name;
    int kind;
    float parameter1;
    float parameter2;
    const char* expert;
    int mark;
  };
  // The kind decides which values count. A deterministic arrival needs its first parameter, so 0
  // with a second parameter of 1 still fails. A uniform arrival may have a low of 0 as long as the
  // high is not 0, and an expert arrival needs a text that is not empty.
  const Case cases[] = {
      {"no name", "", kArrivalExponential, 2.0f, 0.0f, nullptr, 0},
      {"no arrival process", "S", kArrivalNone, 0.0f, 0.0f, nullptr, 0},
      {"exponential, mean 0", "S", kArrivalExponential, 0.0f, 0.0f, nullptr, 0},
      {"exponential, mean 2", "S", kArrivalExponential, 2.0f, 0.0f, nullptr, 1},
      {"deterministic, value 0", "S", kArrivalDeterministic, 0.0f, 1.0f, nullptr, 0},
      {"uniform, low 0, high 4", "S", kArrivalUniform, 0.0f, 4.0f, nullptr, 1},
      {"erlang, both 0", "S", kArrivalErlang, 0.0f, 0.0f, nullptr, 0},
      {"expert, empty text", "S", kArrivalExpert, 0.0f, 0.0f, "", 0},
      {"expert, with text", "S", kArrivalExpert, 0.0f, 0.0f, "gamma(2)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    a_.start->SetName(c.start_name);
    SetArrival(a_.start, c.kind, c.parameter1, c.parameter2, c.expert);
    // The reset undoes the mark of the row before. Without it, a 0 from one row could be taken for
    // the result of the next.
    a_.start->ResetAnnotationHighlight();
    a_.start->VerifyAnnotations();
    EXPECT_EQ(a_.start->AnnotationMark(), c.mark);
  }
}

TEST_F(StartTest, AnnotationCheckLeavesStartPointsOfPluginMapsAlone) {
  map_->SetKind(kPluginMap);
  // Highlight() sets the mark to 0 by hand. In a plug-in map the check then changes neither this 0
  // nor the 1 of b's start, although neither start has a name or an arrival process.
  a_.start->Highlight();
  a_.start->VerifyAnnotations();
  EXPECT_EQ(a_.start->AnnotationMark(), 0);
  b_.start->VerifyAnnotations();
  EXPECT_EQ(b_.start->AnnotationMark(), 1);
}

// ---- Connect, disconnect and merge

TEST_F(StartTest, ConnectAndDisconnectApplyToPathEndsOfOtherPaths) {
  // An end point and an empty point of another path can both trigger a start. The next two
  // questions show the limits: the element may not be on the start's own path, and it may not be
  // another start.
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, a_.end, false), Applicability::kYes);
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, a_.point, false), Applicability::kYes);
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, b_.end, false),
            Applicability::kNo);  // its own path
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, a_.start, false),
            Applicability::kNo);  // not a path end
  EXPECT_EQ(b_.start->PerformDouble(T::kDisconnect, a_.end, false),
            Applicability::kNo);  // nothing to disconnect
  // Carrying out a disconnection that does not apply is refused in the same way as asking for it.
  EXPECT_EQ(b_.start->PerformDouble(T::kDisconnect, a_.end, true), Applicability::kNo);
  EXPECT_EQ(b_.start->PerformDouble(T::kDeleteResponseTimeRequirement, a_.end, false),
            Applicability::kNotOffered);  // not one of its codes

  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, a_.end, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  // Walking from a's start now goes through its end and the connect element into path b, up to b's
  // end.
  EXPECT_EQ(Walk(a_.start),
            "Start -1- Empty Point -0- Result -3- Connect -2- Start -1- Empty Point -0- Result");
  EXPECT_TRUE(b_.start->IsConnected());
  // The figures are linked as well as the elements, and disconnecting has to clear this link
  // again.
  EXPECT_EQ(a_.end->GetFigure()->LinkedFigure(), b_.start->GetFigure());

  // The third path shows that a trigger is exclusive on both sides: b's start takes no second
  // trigger, and a's end triggers no second start. Only the end that is really connected can be
  // disconnected.
  DrawnPath c = Draw(0.5f, "c");
  EXPECT_EQ(b_.start->PerformDouble(T::kConnect, c.end, false),
            Applicability::kNo);  // already triggered
  EXPECT_EQ(c.start->PerformDouble(T::kConnect, a_.end, false),
            Applicability::kNo);  // that end already triggers
  EXPECT_EQ(b_.start->PerformDouble(T::kDisconnect, c.end, false),
            Applicability::kNo);  // not its trigger
  EXPECT_EQ(b_.start->PerformDouble(T::kDisconnect, a_.end, false), Applicability::kYes);

  EXPECT_EQ(b_.start->PerformDouble(T::kDisconnect, a_.end, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  EXPECT_EQ(Walk(a_.start), "Start -1- Empty Point -0- Result");
  EXPECT_FALSE(b_.start->IsConnected());
  EXPECT_EQ(a_.end->GetFigure()->LinkedFigure(), nullptr);
}

TEST_F(StartTest, AnEmptyPointAlongAPathTriggersLikeAPathEnd) {
  ASSERT_EQ(b_.start->PerformDouble(T::kConnect, a_.point, true), Applicability::kYes);
  // The empty point has two targets now, the node of its own path and the one that leads to the
  // connect element.
  EXPECT_EQ(a_.point->TargetCount(), 2);
  // The first step from the node reaches the connect element and the second the triggered start.
  EXPECT_EQ(a_.point->ConnectTargetNode()->NextEdge()->NextEdge(), b_.start);
  EXPECT_EQ(a_.point->NextEdge(), a_.end);  // its path goes on as before
  EXPECT_EQ(b_.start->PerformDouble(T::kDisconnect, a_.point, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
}

TEST_F(StartTest, DeletingATriggeredStartCutsTheTrigger) {
  ASSERT_EQ(b_.start->PerformDouble(T::kConnect, a_.end, true), Applicability::kYes);
  ASSERT_EQ(Problems(), "");
  // The deletion of the path is confirmed in advance, as Delete() asks the same question as the
  // menu code.
  Script().QueueAskQuestion(1);
  EXPECT_EQ(b_.start->Delete(), 1);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  // The trigger has to be cut at a's end too, or that end would keep a node leading to a deleted
  // start.
  EXPECT_FALSE(a_.end->HasTargetNodeOfType(kNodeConnection));
  EXPECT_EQ(Walk(a_.start), "Start -1- Empty Point -0- Result");
}

TEST_F(StartTest, MergeContinuesAnEndPointsPathWithTheStartsPath) {
  EXPECT_EQ(b_.start->PerformDouble(T::kMerge, a_.end, false), Applicability::kYes);
  EXPECT_EQ(b_.start->PerformDouble(T::kMerge, b_.end, false), Applicability::kNo);  // its own path
  EXPECT_EQ(b_.start->PerformDouble(T::kMerge, a_.point, false),
            Applicability::kNo);  // not an end point
  // Both elements at the seam are selected, so the condition panel has to be cleared once for each
  // when the merge deletes them.
  a_.end->GetFigure()->SetSelected();
  b_.start->GetFigure()->SetSelected();
  EXPECT_EQ(b_.start->PerformDouble(T::kMerge, a_.end, true), Applicability::kYes);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(Script().CountOf("ClearConditionPanel"), 2);  // both were selected when deleted
  EXPECT_FALSE(Alive(b_.start));
  EXPECT_FALSE(Alive(a_.end));
  // The end of a and the start of b disappear, and the two empty points become neighbours. Start,
  // a's point, b's point and b's end remain.
  EXPECT_EQ(Walk(a_.start), "Start -1- Empty Point -0- Empty Point -0- Result");
  EXPECT_EQ(a_.point->NextEdge(), b_.point);
  EXPECT_EQ(CountOf(kEdgeStart), 1);
  EXPECT_EQ(CountOf(kEdgeResult), 1);
}

TEST_F(StartTest, MergeIsRefusedForTriggeredStartsAndTriggeringEnds) {
  DrawnPath c = Draw(0.5f, "c");
  // This one connection covers both refusals: a's end triggers something, and c's start is
  // triggered. Merging would delete either of them while the connection is still attached.
  ASSERT_EQ(c.start->PerformDouble(T::kConnect, a_.end, true),
            Applicability::kYes);  // a's end triggers c
  EXPECT_EQ(b_.start->PerformDouble(T::kMerge, a_.end, false), Applicability::kNo);
  EXPECT_EQ(c.start->PerformDouble(T::kMerge, b_.end, false), Applicability::kNo);
  EXPECT_EQ(c.start->PerformDouble(T::kMerge, b_.end, true), Applicability::kNo);
  EXPECT_EQ(Problems(), "");
}

TEST_F(StartTest, AWaitingPlaceReplacedByAnEmptyPointTakesItsTriggerAlong) {
  // The timer puts its figure on the current path when it is constructed, so a's path must be
  // current before it takes the place of a's empty point.
  gDisplayManager->SetCurrentPath(a_.path);
  auto* timer = new TimerLike();
  a_.point->ReplaceWith(timer, true, true);
  ASSERT_EQ(Problems(), "");
  ASSERT_EQ(timer->Connect(b_.end, true), Applicability::kYes);
  timer->SetName("T");
  ASSERT_EQ(Problems(), "");
  // The count is taken after the timer has been put in, since that step may itself change the
  // number of empty points. Only the later replacement is then measured, and it must add exactly
  // one.
  const int empty_points = CountOf(kEdgeEmpty);

  timer->ReplaceWithEmpty();
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeTimer), 0);
  // An empty point does not wait for a trigger, so the connection from b's end has to go together
  // with the timer.
  EXPECT_EQ(CountOf(kEdgeConnect), 0);
  EXPECT_EQ(CountOf(kEdgeEmpty), empty_points + 1);
  EXPECT_FALSE(b_.end->HasTargetNodeOfType(kNodeConnection));
  // Four steps lead from the start to the end, so three elements still stand between them and the
  // path was not broken.
  EXPECT_EQ(a_.start->NextEdge()->NextEdge()->NextEdge()->NextEdge(), a_.end);
}

// ---- Delete Path and the Delete key

TEST_F(StartTest, DeletePathAsksFirstAndRemovesTheWholePath) {
  // The scripted answer 0 cancels and 1 confirms. A cancelled deletion is reported as no change.
  Script().QueueAskQuestion(0);
  EXPECT_EQ(a_.start->Perform(T::kDeletePath, true), Applicability::kNo);
  EXPECT_TRUE(Alive(a_.start));
  EXPECT_EQ(Script().LastCall("AskQuestion"),
            "AskQuestion(Confirm Path Deletion|Do you wish to delete this path ?||Delete "
            "Path|Cancel Operation|1)");

  Script().QueueAskQuestion(1);
  EXPECT_EQ(a_.start->Delete(), 1);
  EXPECT_EQ(Problems(), "");
  EXPECT_FALSE(Alive(a_.start));
  EXPECT_FALSE(Alive(a_.point));
  EXPECT_FALSE(Alive(a_.end));
  // The two paths had six elements in all, and the three of path a are gone.
  EXPECT_EQ(Graph()->Edges()->Size(), 3);  // path b only
}

TEST_F(StartTest, DeletePathIsRefusedWhenThePathReachesAnotherStart) {
  // Path a ends in a join bar on path b: a's empty point and b's empty point both lead into it.
  auto* bar = new Probe(kEdgeSynchronization);
  bar->GiveFigure();
  Node* from_a = a_.point->TargetNodes()->FirstItem();
  Node* from_b = b_.point->TargetNodes()->FirstItem();
  // The two nodes that led into the ends are released and become the inputs of the bar. Path b's
  // end is then joined on behind the bar, while a's end has no node left and is removed.
  a_.end->DetachSource(from_a);
  b_.end->DetachSource(from_b);
  bar->AttachSource(from_b);
  bar->AttachSource(from_a);
  Join(bar, b_.end);
  Graph()->RemoveEdge(a_.end);
  ASSERT_EQ(Problems(), "");

  // The search from either start goes backwards through the bar and meets the other start, so
  // neither path can be deleted on its own.
  EXPECT_EQ(a_.start->Perform(T::kDeletePath, false), Applicability::kNo);
  EXPECT_EQ(b_.start->Perform(T::kDeletePath, false), Applicability::kNo);
  // The Delete key is refused before the question is put, which is why no AskQuestion call is
  // recorded.
  EXPECT_EQ(a_.start->Delete(), 0);
  EXPECT_EQ(Script().CountOf("AskQuestion"), 0);
  EXPECT_TRUE(Alive(a_.start));
}

TEST_F(StartTest, DeletePathIsOfferedForAPathThatForksBackToNoOtherStart) {
  // Path a forks right after its start at a bar into two ends; the search, which goes both ways
  // at a bar, comes back to a's own start.
  auto* bar = new Probe(kEdgeSynchronization);
  bar->GiveFigure();
  Node* into_point = a_.start->TargetNodes()->FirstItem();
  Node* into_end = a_.point->TargetNodes()->FirstItem();
  // The empty point is cut off on both sides, and the bar takes over its nodes: the incoming one
  // as source and the outgoing one as target. Only then is the point removed, because it no longer
  // holds anything the path needs.
  a_.point->DetachSource(into_point);
  a_.point->DetachTarget(into_end);
  bar->AttachSource(into_point);
  bar->AttachTarget(into_end);
  Graph()->RemoveEdge(a_.point);
  // The second end gives the bar two outputs, so the path really forks.
  auto* second_end = new Result(false);
  Join(bar, second_end);
  ASSERT_EQ(Problems(), "");
  // The search does meet a start here, but it is the one that asked. That must not count as
  // another start, or a forked path could not be deleted.
  EXPECT_EQ(a_.start->Perform(T::kDeletePath, false), Applicability::kYes);
  Script().QueueAskQuestion(1);
  EXPECT_EQ(a_.start->Delete(), 1);
  EXPECT_EQ(Problems(), "");
  // Both branches and the bar have gone with the start, leaving the three elements of b.
  EXPECT_EQ(Graph()->Edges()->Size(), 3);  // path b only
}

TEST_F(StartTest, SearchForStartFindsAStartOnce) {
  // The visited marks and the global counter keep their values between searches, so both have to
  // be reset before one begins.
  Graph()->ResetVisited();
  gStartFound = 0;
  EXPECT_EQ(a_.start->SearchForStart(kSearchForward), 2);
  EXPECT_EQ(gStartFound, 1);
  // The start was visited by the first call, so it gives 0 and is not found again, even though the
  // direction is different.
  EXPECT_EQ(a_.start->SearchForStart(kSearchBackward), 0);
}

TEST_F(StartTest, DeletingAStartTakesItOffItsScenarioDefinitions) {
  auto* definition = new ScenarioDefinition("s", nullptr);
  // Adding a start to a definition also enters the definition in the start's own list, so both
  // sides have to be kept in step when either goes.
  definition->AddStartPoint(a_.start);
  definition->AddStartPoint(b_.start);
  ASSERT_EQ(definition->StartPoints()->Size(), 2);
  Script().QueueAskQuestion(1);
  EXPECT_EQ(a_.start->Delete(), 1);
  ASSERT_EQ(definition->StartPoints()->Size(), 1);
  EXPECT_EQ(definition->StartPoints()->FirstItem(), b_.start);
  // The remaining start is taken off before the definition is deleted, and the check below shows
  // that its own list is emptied by that.
  definition->RemoveStartPoint(b_.start);
  EXPECT_EQ(b_.start->ScenarioDefinitions()->Size(), 0);
  delete definition;
}

TEST_F(StartTest, WhileItsMapIsDeletedTheStartLeavesItsTriggerAloneButNotItsDefinitions) {
  ASSERT_EQ(b_.start->PerformDouble(T::kConnect, a_.end, true), Applicability::kYes);
  auto* definition = new ScenarioDefinition("s", nullptr);
  definition->AddStartPoint(b_.start);
  ASSERT_EQ(definition->StartPoints()->Size(), 1);
  // The start is cut off from its path by hand, leaving the trigger and the definition as its only
  // ties when it is removed.
  Node* output = b_.start->TargetNodes()->FirstItem();
  b_.point->DetachSource(output);
  b_.start->DetachTarget(output);
  Graph()->RemoveNode(output);
  // The raised counter marks the deletion of a whole map. The start then leaves the connection in
  // place, because its neighbours are being deleted as well, but it still signs off from its
  // definition, which does not belong to the graph.
  ++gDeletingMap;
  Graph()->RemoveEdge(b_.start);
  --gDeletingMap;
  EXPECT_EQ(CountOf(kEdgeConnect), 1);
  EXPECT_TRUE(a_.end->HasTargetNodeOfType(kNodeConnection));
  // A definition must never keep a start point that is gone.
  EXPECT_EQ(definition->StartPoints()->Size(), 0);
  delete definition;
}

// ---- Path label

TEST_F(StartTest, PathLabelIsTheOneOfTheElementAfterIt) {
  // The start returns the label of the element that follows it and not a copy. The pointers are
  // equal, so a change to one is seen through the other.
  EXPECT_EQ(a_.start->GetPathLabel(), a_.point->GetPathLabel());
  ASSERT_NE(a_.start->GetPathLabel(), nullptr);
  EXPECT_STREQ(a_.start->GetPathLabel()->GetLabel(), "a");
}

// ---- Design file

TEST_F(StartTest, NewStartPointWritesItsElement) {
  // Without an arrival process no arrival attribute is written at all, while stream type and label
  // alignment are always given a value here, "open" and "centered".
  EXPECT_EQ(XmlOf(a_.start),
            "<hyperedge hyperedge-id=\"h0\" hyperedge-name=\"\" fx=\"0.100000\" fy=\"0.150000\" >\n"
            "   <start stream-type=\"open\" label-alignment=\"centered\" >\n"
            "   </start>\n"
            "</hyperedge>\n"
            "\n");
}

TEST_F(StartTest, StartElementCarriesTheArrivalStreamGuardAndAlignment) {
  // The expected tag is the whole opening tag, so an attribute that is written needlessly or in
  // another order fails the row.
  struct Case {
    const char* name;
    int kind;
    float parameter1;
    float parameter2;
    const char* expert;
    int stream;
    int population;
    const char* guard;
    bool flush;
    const char* tag;
  };
  // The rows differ in which attributes appear. For Erlang the first parameter is the mean and the
  // second the kernel, but the kernel is written first: 2 and 3 become kernel 3, mean 2. An expert
  // arrival without text still gets an empty attribute, and the population size appears for the
  // closed stream.
  const Case cases[] = {
      {"exponential", kArrivalExponential, 2.5f, 0.0f, nullptr, 0, 0, nullptr, false,
       "<start arrival=\"exponential\" mean=\"2.500000\" stream-type=\"open\" "
       "label-alignment=\"centered\" >"},
      {"deterministic", kArrivalDeterministic, 1.0f, 0.0f, nullptr, 0, 0, nullptr, true,
       "<start arrival=\"deterministic\" value=\"1.000000\" stream-type=\"open\" "
       "label-alignment=\"flush\" >"},
      {"uniform", kArrivalUniform, 0.0f, 4.0f, nullptr, 0, 0, nullptr, false,
       "<start arrival=\"uniform\" low=\"0.000000\" high=\"4.000000\" stream-type=\"open\" "
       "label-alignment=\"centered\" >"},
      {"erlang: kernel before mean", kArrivalErlang, 2.0f, 3.0f, nullptr, 0, 0, nullptr, false,
       "<start arrival=\"erlang\" kernel=\"3.000000\" mean=\"2.000000\" stream-type=\"open\" "
       "label-alignment=\"centered\" >"},
      {"expert, escaped", kArrivalExpert, 0.0f, 0.0f, "a<b & \"c\"", 0, 0, nullptr, false,
       "<start arrival=\"expert\" expert-distribution=\"a&lt;b &amp; &quot;c&quot;\" "
       "stream-type=\"open\" "
       "label-alignment=\"centered\" >"},
      {"expert without text", kArrivalExpert, 0.0f, 0.0f, nullptr, 0, 0, nullptr, false,
       "<start arrival=\"expert\" expert-distribution=\"\" stream-type=\"open\" "
       "label-alignment=\"centered\" >"},
      {"closed stream", kArrivalNone, 0.0f, 0.0f, nullptr, 1, 5, nullptr, false,
       "<start stream-type=\"closed\" population-size=\"5\" label-alignment=\"centered\" >"},
      {"guard", kArrivalNone, 0.0f, 0.0f, nullptr, 0, 0, "bv1 & !bv2", false,
       "<start stream-type=\"open\" logical-condition=\"bv1 &amp; !bv2\" "
       "label-alignment=\"centered\" >"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each property is set anew in every row, including the alignment, so the start can be shared.
    // Centring a label that is centred already does nothing, and its answer is ignored.
    SetArrival(a_.start, c.kind, c.parameter1, c.parameter2, c.expert);
    a_.start->SetStreamType(c.stream);
    a_.start->SetPopulationSize(c.population);
    a_.start->SetGuard(c.guard);
    a_.start->Perform(c.flush ? T::kFlushLabel : T::kCenterLabel, true);
    EXPECT_EQ(DetailsOf(a_.start), std::string(c.tag) + "\n</start>\n");
  }
}

TEST_F(StartTest, StartElementWritesItsConditionListsInside) {
  a_.start->AddPrecondition(ConditionManager::NewText("ready", ""));
  a_.start->AddTriggeringEvent(ConditionManager::NewText("ring", ""));
  const std::string xml = DetailsOf(a_.start);
  EXPECT_NE(xml.find("precondition-list"), std::string::npos) << xml;
  EXPECT_NE(xml.find("triggering-event-list"), std::string::npos) << xml;
  // The closing tag with its line break has 9 characters, so finding it 9 before the end means
  // that nothing follows it and both lists are inside the element.
  EXPECT_EQ(xml.rfind("</start>\n"), xml.size() - 9) << xml;
}

TEST_F(StartTest, LoaderTakesTheFileValues) {
  // This is the constructor that takes values as read from a design file. Each argument has a
  // different value, so that swapped ones would be noticed.
  auto* start = new Start(17, "Arrival of requests here", 0.4f, 0.3f, "desc", "bv3", kArrivalErlang,
                          1, 7, 2.0f, 3.0f, "unused", "flush");
  EXPECT_EQ(start->LoadNumber(), 17);
  // The name is cut to 19 characters, which here falls exactly after "requests".
  EXPECT_STREQ(start->HyperedgeName(), "Arrival of requests");
  EXPECT_STREQ(start->GetDescription(), "desc");
  EXPECT_STREQ(start->Guard(), "bv3");
  EXPECT_EQ(start->ArrivalDistribution(), kArrivalErlang);
  EXPECT_EQ(start->StreamType(), 1);
  EXPECT_EQ(start->PopulationSize(), 7);
  EXPECT_EQ(start->ArrivalParameter(1), 2.0f);
  EXPECT_EQ(start->ArrivalParameter(2), 3.0f);
  // The expert text is kept although the arrival kind is Erlang and does not use it.
  EXPECT_STREQ(start->ExpertDistribution(), "unused");
  EXPECT_FALSE(start->IsLabelCentered());
  EXPECT_EQ(start->AnnotationMark(), 1);
  float x = 0.0f;
  float y = 0.0f;
  start->GetFigure()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.4f);
  EXPECT_FLOAT_EQ(y, 0.3f);
  // Absent texts are passed as null. The label is then centred, and the guard stays null and does
  // not become an empty string.
  auto* centred = new Start(18, nullptr, 0.4f, 0.6f, nullptr, nullptr, kArrivalNone, 0, 0, 0.0f,
                            0.0f, nullptr, nullptr);
  EXPECT_TRUE(centred->IsLabelCentered());
  EXPECT_EQ(centred->Guard(), nullptr);
}

// ---- Performance data and report

TEST_F(StartTest, PerformanceDataLinesByArrivalKind) {
  struct Case {
    int kind;
    float parameter1;
    float parameter2;
    const char* expert;
    const char* lines;
  };
  // The first row has parameters but no arrival process, and so gives no lines at all. Numbers are
  // written in short form, 2.5 and 4, unlike the six decimals of the design file. Erlang lists the
  // mean before the kernel here, the reverse of the design file.
  const Case cases[] = {
      {kArrivalNone, 1.0f, 1.0f, nullptr, ""},
      {kArrivalExponential, 2.5f, 0.0f, nullptr,
       "Start\t\"S\"\nArrival Process\tExponential\nMean\t2.5\n"},
      {kArrivalDeterministic, 4.0f, 0.0f, nullptr,
       "Start\t\"S\"\nArrival Process\tDeterministic\nValue\t4\n"},
      {kArrivalUniform, 0.5f, 1.25f, nullptr,
       "Start\t\"S\"\nArrival Process\tUniform\nLow\t0.5\nHigh\t1.25\n"},
      {kArrivalErlang, 2.0f, 3.0f, nullptr,
       "Start\t\"S\"\nArrival Process\tErlang\nMean\t2\nKernel\t3\n"},
      {kArrivalExpert, 0.0f, 0.0f, "gamma",
       "Start\t\"S\"\nArrival Process\tExpert\nExpert\tgamma\n"},
      {kArrivalExpert, 0.0f, 0.0f, nullptr, "Start\t\"S\"\nArrival Process\tExpert\nExpert\t\n"},
  };
  // The name is set once for all rows, as it appears in quotes on the first line of each block.
  a_.start->SetName("S");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SetArrival(a_.start, c.kind, c.parameter1, c.parameter2, c.expert);
    EXPECT_EQ(PerformanceOf(a_.start), c.lines);
  }
}

TEST_F(StartTest, ReportSectionOfAnErlangStart) {
  a_.start->SetName("S(1)");
  SetArrival(a_.start, kArrivalErlang, 2.0f, 3.0f);
  // Apart from its name the start has only its arrival process, so it is the performance data that
  // earns it a section.
  EXPECT_TRUE(a_.start->HasReportContent());
  EXPECT_EQ(
      ReportOf(a_.start),
      "10 rom (Start Point - ) S\n10 bol (S\\(1\\) ) P\n"
      "10 rom\n1 IN ID (Interarrival-time distribution - ) S \n10 bol (Erlang ) P OD\n2 IN ID\n"
      "10 rom (Mean - ) S 10 bol (2.000000 ) P\n"
      "10 rom (Kernel - ) S 10 bol (3.000000 ) P\n"
      "L OD\n");
  // With the performance option off, nothing is left to report and even the heading goes. The
  // options are global, so the value is restored for later tests.
  gReportOptions[kReportPerformanceAnnotations] = 0;
  EXPECT_FALSE(a_.start->HasReportContent());
  EXPECT_EQ(ReportOf(a_.start), "");
  gReportOptions[kReportPerformanceAnnotations] = 1;
}

TEST_F(StartTest, ReportSectionShowsTheGuardInNamesWithScenarioDefinitions) {
  auto* ready = new BooleanVariable("ready", false);
  a_.start->SetName("S");
  // The guard is given in its stored form with the variable's id, and the report has to print it
  // as "!ready".
  a_.start->SetGuard(("!bv" + std::to_string(ready->Id())).c_str());
  EXPECT_FALSE(a_.start->HasReportContent());  // a guard alone does not count for the section list
  EXPECT_EQ(ReportOf(a_.start),
            "10 rom (Start Point - ) S\n10 bol (S ) P\n"
            "10 rom 1 IN ID (Guard Condition ) P OD\n2 IN ID\n10 bol (!ready ) P OD\n");
  // Turning off the scenario option drops the guard but keeps the heading with the name.
  gReportOptions[kReportScenarioDefinitions] = 0;
  EXPECT_EQ(ReportOf(a_.start), "10 rom (Start Point - ) S\n10 bol (S ) P\n");
  gReportOptions[kReportScenarioDefinitions] = 1;
  // The guard is cleared before the variable is deleted, so that the start does not keep a
  // reference to it.
  a_.start->SetGuard(nullptr);
  delete ready;
}

TEST_F(StartTest, ReportSectionOfExpertAndUniformStarts) {
  a_.start->SetName("S");
  // The parentheses in the expert text have to be escaped, just as in a name.
  SetArrival(a_.start, kArrivalExpert, 0.0f, 0.0f, "f(x)");
  const std::string expert = ReportOf(a_.start);
  EXPECT_NE(expert.find("10 bol (Expert ) P OD\n2 IN ID\n10 rom (Expert distribution - ) S 10 bol "
                        "(f\\(x\\) ) P\nL OD\n"),
            std::string::npos)
      << expert;
  // This call also clears the expert text, so the second report shows the uniform parameters
  // alone.
  SetArrival(a_.start, kArrivalUniform, 1.0f, 2.0f);
  const std::string uniform = ReportOf(a_.start);
  EXPECT_NE(uniform.find("10 rom (Low - ) S 10 bol (1.000000 ) P\n10 rom (High - ) S 10 bol "
                         "(2.000000 ) P\nL OD\n"),
            std::string::npos)
      << uniform;
}

// ---- Traversal steps, against the engine's test double

TEST_F(StartTest, MscAndHighlightStepsPassOnlyWhenTheGuardHolds) {
  // A start without a guard lets the scan through, and so does the guard "T", which is the
  // constant for true.
  EXPECT_EQ(a_.start->ScanMSC(kScanCount), a_.point);
  EXPECT_EQ(a_.start->ScanHighlight(), a_.point);
  a_.start->SetGuard("T");
  EXPECT_EQ(a_.start->ScanMSC(kScanWrite), a_.point);
  EXPECT_TRUE(Engine().calls.empty());

  a_.start->SetName("Go");
  // The constant "F" is false, so the scan must stop: it returns nullptr, aborts the engine once
  // and logs the start's name together with its map.
  a_.start->SetGuard("F");
  EXPECT_EQ(a_.start->ScanMSC(kScanWrite), nullptr);
  EXPECT_EQ(Engine().Calls("Msc."), std::vector<std::string>{"Msc.Abort"});
  EXPECT_EQ(Script().LastCall("LogScanError"),
            "LogScanError(The guard condition of the Start point \"Go\" in Map \"root\" evaluated "
            "to false.|1)");
  EXPECT_EQ(a_.start->ScanHighlight(), nullptr);
  // The highlighting step logs the same refusal again, which brings the total to two.
  EXPECT_EQ(Script().CountOf("LogScanError"), 2);
}

TEST_F(StartTest, MscWritingPassTakesTheDefaultStep) {
  // The default step simply moves on to the next element.
  EXPECT_EQ(a_.start->GenerateMSC(0), a_.point);
}

TEST_F(StartTest, ScenarioStepAppendsAStartActionAfterAGuardThatHolds) {
  a_.start->SetName("Go");
  EXPECT_EQ(a_.start->ScanScenarioXML(), a_.point);
  // This is the first action, with no tail before it, so it becomes the root and then the tail for
  // the next one.
  ASSERT_EQ(Engine().roots.size(), 1u);
  auto* action = static_cast<Action*>(Engine().roots[0]);
  EXPECT_EQ(action->Name(), "Go");
  EXPECT_EQ(action->Type(), kActionStart);
  EXPECT_EQ(action->ElementNumber(), a_.start->Number());
  EXPECT_EQ(Engine().tail, action);
  EXPECT_EQ(Engine().registered.size(), 1u);

  ASSERT_EQ(b_.start->PerformDouble(T::kConnect, a_.end, true), Applicability::kYes);
  // Start b is triggered now, so its action is of the connecting type. It is attached behind the
  // first action, which was the tail.
  EXPECT_EQ(b_.start->ScanScenarioXML(), b_.point);
  ASSERT_EQ(action->Successors()->Size(), 1);
  EXPECT_EQ(static_cast<Action*>(action->Successors()->FirstItem())->Type(), kActionConnectStart);

  b_.start->SetGuard("F");
  EXPECT_EQ(b_.start->ScanScenarioXML(), nullptr);
  EXPECT_EQ(Engine().Calls("Xml."), std::vector<std::string>{"Xml.Abort"});
  // A guard that fails stops the step before an action is made, so the count stays at the two from
  // the earlier steps.
  EXPECT_EQ(Engine().registered.size(), 2u);
}

}  // namespace
