/*
 * Checks what path elements have in common, using Probe elements whose kind, label and answers a
 * test can set, along with real Connect, Abort and Start elements. The tests build small graphs
 * with Chain and Join, act on one element and then compare node links, the map's counts, captured
 * warnings or written text. DeletePath asks for confirmation, so an answer is queued before it is
 * called. SearchForStart relies on visit marks in the map and reports through a global, so both
 * are reset before a search.
 */
#include "paths/hyperedge.h"

#include <gtest/gtest.h>

#include "display/path.h"
#include "output/report_text.h"
#include "path_probe.h"
#include "paths/abort.h"
#include "paths/connect.h"
#include "paths/start.h"
#include "support/captured_file.h"

namespace {

using HyperedgeTest = PathModelTest;

// Indentation is state outside the element, so it is reset to get the same leading spaces whatever
// was written before. An element without targets adds nothing in the connection step, as the
// Connect and Abort texts show.
std::string SavedXML(Hyperedge* element) {
  ResetXMLIndentation();
  CapturedFile file;
  element->SaveXML(file.get());
  element->SaveXMLConnections(file.get());
  return file.Text();
}

TEST_F(HyperedgeTest, EdgeNamesFollowTheKindCode) {
  // The index is the kind code, so a new kind needs its name at the position of its code. A
  // missing entry would be a null pointer here and fail the comparison.
  const char* names[kEdgeTypeCount] = {
      "Connect",        "Abort",  "Empty Point",     "Or Fork",  "Or Join",
      "Responsibility", "Result", "Start",           "Stub",     "Synchronization",
      "Timer",          "Wait",   "Timestamp Point", "Goal Tag", "Loop"};
  for (int type = 0; type < kEdgeTypeCount; ++type)
    EXPECT_STREQ((new Probe(type))->EdgeName(), names[type]);
}

TEST_F(HyperedgeTest, AttachingTwiceKeepsOneEntryAndWarns) {
  Probe* a = new Probe();
  Node* node = new Node(kNodeOrdinary);
  a->AttachSource(node);
  // Capturing starts after the first attach as a source, so that the one legitimate call before it
  // is known to be outside the expected text. The first attach as a target falls inside and must
  // stay silent.
  testing::internal::CaptureStderr();
  a->AttachSource(node);
  a->AttachTarget(node);
  a->AttachTarget(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Source node to add already included.\nTarget node to add already included.\n");
  EXPECT_EQ(a->SourceCount(), 1);
  EXPECT_EQ(a->TargetCount(), 1);
  // A source node leads into the element, so attaching it sets the node's next edge; attaching a
  // target sets the previous edge. One node can therefore carry both links to the same element.
  EXPECT_EQ(node->NextEdge(), a);
  EXPECT_EQ(node->PreviousEdge(), a);
}

TEST_F(HyperedgeTest, DetachingAMissingNodeWarns) {
  Probe* a = new Probe();
  Node* node = new Node(kNodeOrdinary);
  testing::internal::CaptureStderr();
  a->DetachSource(node);
  a->DetachTarget(node);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Source node to remove doesn't exist.\nTarget node to remove doesn't exist.\n");
  a->AttachSource(node);
  a->DetachSource(node);
  // Detaching has to clear the node's link as well as the list entry, or the node would still lead
  // to an element that no longer knows it.
  EXPECT_EQ(node->NextEdge(), nullptr);
  EXPECT_EQ(a->SourceCount(), 0);
}

TEST_F(HyperedgeTest, ReplaceKeepsThePositionOrAppends) {
  Probe* a = new Probe(kEdgeOrJoin);
  Node* n1 = new Node(kNodeOrdinary);
  Node* n2 = new Node(kNodeOrdinary);
  Node* n3 = new Node(kNodeOrdinary);
  Node* stranger = new Node(kNodeOrdinary);
  a->AttachSource(n1);
  a->AttachSource(n2);
  // Positions count from 1, so n3 takes over position 1 and n2 stays at 2. The position matters
  // because PreviousEdge and NextEdge go through the first node in the list.
  a->ReplaceSource(n1, n3);
  EXPECT_EQ(a->SourceNodes()->Get(1), n3);
  EXPECT_EQ(a->SourceNodes()->Get(2), n2);
  EXPECT_EQ(n3->NextEdge(), a);
  EXPECT_EQ(n1->NextEdge(), a);  // the old node's links are left alone
  // The stranger is not among the targets, so there is no position to take over and n1 goes to the
  // end of the list.
  a->ReplaceTarget(stranger, n1);
  EXPECT_EQ(a->TargetNodes()->LastItem(), n1);
  EXPECT_EQ(n1->PreviousEdge(), a);
}

TEST_F(HyperedgeTest, PrimaryNodesSkipConnectionsAndTriggers) {
  Probe* timer = new Probe(kEdgeTimer);
  Probe* connect = new Probe(kEdgeConnect);
  Probe* before = new Probe();
  Probe* after = new Probe();
  Probe* abort = new Probe(kEdgeAbort);
  // The trigger and the timeout are joined before the ordinary nodes on purpose. They come first
  // in their lists, so a primary lookup that simply took the first node would give the wrong one.
  Node* trigger = Join(connect, timer, kNodeTriggerInput);
  Node* in = Join(before, timer);
  Node* timeout = Join(timer, abort, kNodeConnection);
  Node* out = Join(timer, after);
  EXPECT_EQ(timer->PrimarySourceNode(), in);
  EXPECT_EQ(timer->PrimaryTargetNode(), out);
  EXPECT_EQ(timer->ConnectTargetNode(), timeout);
  EXPECT_EQ(timer->SourceNodeOfType(kNodeTriggerInput), trigger);
  EXPECT_TRUE(timer->HasTargetNodeOfType(kNodeConnection));
  EXPECT_FALSE(timer->HasSourceNodeOfType(kNodeConnection));
  EXPECT_EQ(timer->PreviousEdge(), connect);  // through the first source node
  // NextEdge takes the first target whatever its type, here the timeout, so it must not be used
  // where the main path is meant; PrimaryTargetNode is for that.
  EXPECT_EQ(timer->NextEdge(), abort);
  // The default traversal steps go on after the primary output.
  EXPECT_EQ(timer->ScanMSC(1), after);
  EXPECT_EQ(timer->GenerateMSC(0), after);
  EXPECT_EQ(timer->ScanScenarioXML(), after);
  EXPECT_EQ(timer->ScanHighlight(), after);
  // Without a target node the step gives null, which is how a traversal learns that the path has
  // ended.
  EXPECT_EQ(after->ScanMSC(1), nullptr);
}

TEST_F(HyperedgeTest, FirstElementAfterResetIsH0WithItsPositionHalved) {
  Probe* a = new Probe();
  a->GiveFigure();
  // The file holds half of each coordinate: 0.5 is written as 0.250000 and 0.25 as 0.125000.
  a->GetFigure()->StorePosition(0.5f, 0.25f);
  a->name = "R&D";
  // An XML reader turns a raw line break inside an attribute into a space, so it has to be written
  // as a character reference to survive.
  a->SetDescription("two\nlines");
  EXPECT_EQ(
      SavedXML(a),
      "<hyperedge hyperedge-id=\"h0\" hyperedge-name=\"R&amp;D\" fx=\"0.250000\" fy=\"0.125000\" "
      "description=\"two&#xA;lines\" >\n"
      "   <probe />\n"
      "</hyperedge>\n"
      "\n");
}

TEST_F(HyperedgeTest, NoFigureAndBlankDescriptionWriteNoAttributes) {
  Probe* a = new Probe();
  Probe* b = new Probe();
  Probe* c = new Probe();
  // The third element is joined before the second, so h2 is written before h1: the references
  // follow the target list, not the numbers.
  Join(a, c);
  Join(a, b);
  // Text of blanks alone counts as no description, and the attribute is left out.
  a->SetDescription("   ");
  EXPECT_FALSE(a->HasDescription());
  EXPECT_EQ(SavedXML(a),
            "<hyperedge hyperedge-id=\"h0\" >\n"
            "   <probe />\n"
            "</hyperedge>\n"
            "\n"
            "<hyperedge-connection source-hyperedge=\"h0\" >\n"
            "   <hyperedge-ref hyperedge-id=\"h2\" />\n"
            "   <hyperedge-ref hyperedge-id=\"h1\" />\n"
            "</hyperedge-connection>\n");
}

TEST_F(HyperedgeTest, DescriptionIsAbsentWhenEmptyAndNullLeavesIt) {
  Probe* a = new Probe();
  EXPECT_EQ(a->GetDescription(), nullptr);
  a->SetDescription("text");
  a->SetDescription(nullptr);
  EXPECT_STREQ(a->GetDescription(), "text");
  a->SetDescription("");
  // The getter gives null rather than empty text, so a caller has to test the result before using
  // it as a string.
  EXPECT_EQ(a->GetDescription(), nullptr);
}

TEST_F(HyperedgeTest, ConnectAndAbortWriteTheirOneLine) {
  // The 7 is kept as the load number only. The id in the written text is the running number, which
  // gives h0.
  Connect* connect = new Connect(7);
  Abort* abort = new Abort();
  EXPECT_EQ(connect->LoadNumber(), 7);
  EXPECT_EQ(connect->GetFigure(), nullptr);
  // An Abort has no figure of its own. It gives null while it is not joined to a timer.
  EXPECT_EQ(abort->GetFigure(), nullptr);
  EXPECT_EQ(SavedXML(connect),
            "<hyperedge hyperedge-id=\"h0\" >\n"
            "   <connect></connect>\n"
            "</hyperedge>\n"
            "\n");
  EXPECT_EQ(SavedXML(abort),
            "<hyperedge hyperedge-id=\"h1\" >\n"
            "   <abort></abort>\n"
            "</hyperedge>\n"
            "\n");
  EXPECT_FALSE(connect->ReplacePath(nullptr, nullptr, nullptr, kWalkForward));
  EXPECT_STREQ(connect->EdgeName(), "Connect");
  EXPECT_EQ(connect->Perform(Transformation::kEditPathLabel, false), Applicability::kNo);
}

TEST_F(HyperedgeTest, AbortAnswersWithItsTimersFigure) {
  Probe* timer = new Probe(kEdgeTimer);
  timer->GiveFigure();
  Abort* abort = new Abort();
  Join(timer, abort, kNodeConnection);
  EXPECT_EQ(abort->GetFigure(), timer->GetFigure());
}

TEST_F(HyperedgeTest, ReportSectionOnlyWithDescription) {
  Probe* a = new Probe(kEdgeOrJoin);
  CapturedFile none;
  a->GeneratePostScriptDescription(none.get());
  EXPECT_EQ(none.Text(), "");
  EXPECT_FALSE(a->HasReportContent());
  a->SetDescription("Joins (all)");
  CapturedFile file;
  a->GeneratePostScriptDescription(file.get());
  // Parentheses delimit PostScript strings, so the ones in the description are written with a
  // backslash in front.
  EXPECT_EQ(file.Text(),
            "10 rom (Or Join ) P\n"
            "1 IN ID 10 rom (Description ) P OD\n"
            "2 IN ID\n"
            "(Joins \\(all\\) ) P\n"
            "OD\n");
  EXPECT_TRUE(a->HasReportContent());
}

TEST_F(HyperedgeTest, SearchFindsAStartThroughAJoin) {
  // start1 - a - join - b - end, start2 - c - join: searching forward from a finds start2.
  std::vector<Probe*> main = Chain(3, kEdgeStart, kEdgeOrJoin);
  Probe* b = new Probe();
  Probe* end = new Probe(kEdgeResult);
  Join(main[2], b);
  Join(b, end);
  std::vector<Probe*> other = Chain(2, kEdgeStart, kEdgeResponsibility);
  // This is the join's second source. A search that arrives at the join going forward has to turn
  // back along this branch to reach the second start.
  Join(other[1], main[2]);
  Graph()->ResetVisited();
  gStartFound = 0;
  EXPECT_EQ(main[1]->SearchForStart(kSearchForward), 2);
  EXPECT_EQ(gStartFound, 1);

  // A path that only reaches an end point finds nothing.
  std::vector<Probe*> lone = Chain(4);
  Graph()->ResetVisited();
  gStartFound = 0;
  EXPECT_EQ(lone[1]->SearchForStart(kSearchForward), 0);
  EXPECT_EQ(gStartFound, 0);
}

TEST_F(HyperedgeTest, SearchDoesNotCrossConnections) {
  // end point - Connect - start: the start beyond the connection is not found.
  std::vector<Probe*> path = Chain(3, kEdgeStart, kEdgeEmpty);
  Probe* connect = new Probe(kEdgeConnect);
  Probe* triggered = new Probe(kEdgeStart);
  // The graph does lead on to a start from here, but only over a connection node and a trigger
  // node, and the search must stop at them.
  Join(path[2], connect, kNodeConnection);
  Join(connect, triggered, kNodeTriggerInput);
  Graph()->ResetVisited();
  gStartFound = 0;
  EXPECT_EQ(path[1]->SearchForStart(kSearchForward), 0);
}

// A path far longer than the call stack could walk element by element.
TEST_F(HyperedgeTest, LongPathIsSearchedDeletedAndLabelledWithoutRecursion) {
  constexpr int kLength = 200000;
  std::vector<Probe*> path = Chain(kLength);
  PathLabel* label = new PathLabel("long", map_);
  path[0]->label = label;
  // The label sits on the first element and the question is put to the last, so the walk back
  // covers all 199999 nodes in between.
  EXPECT_EQ(path[kLength - 1]->GetPathLabel(), label);

  Graph()->ResetVisited();
  gStartFound = 0;
  EXPECT_EQ(path[1]->SearchForStart(kSearchForward), 0);

  Script().QueueAskQuestion(1);
  EXPECT_EQ(path[0]->DeletePath(), 1);
  EXPECT_FALSE(Graph()->HasEdges());
  EXPECT_TRUE(Graph()->Nodes()->IsEmpty());
}

TEST_F(HyperedgeTest, PathLabelIsFoundBackwards) {
  std::vector<Probe*> path = Chain(4);
  EXPECT_EQ(path[3]->GetPathLabel(), nullptr);
  PathLabel* label = new PathLabel("p", map_);
  path[1]->label = label;
  EXPECT_EQ(path[3]->GetPathLabel(), label);
  // The labelled element lies after this one, and the lookup never turns forward.
  EXPECT_EQ(path[0]->GetPathLabel(), nullptr);  // nothing before the start
}

TEST_F(HyperedgeTest, CancelledPathDeletionChangesNothing) {
  std::vector<Probe*> path = Chain(4);
  Script().QueueAskQuestion(0);
  EXPECT_EQ(path[0]->DeletePath(), 0);
  EXPECT_EQ(Script().LastCall("AskQuestion"),
            "AskQuestion(Confirm Path Deletion|Do you wish to delete this path ?||Delete "
            "Path|Cancel Operation|1)");
  // A chain of four has three nodes between its elements, so these are the counts from before the
  // question.
  EXPECT_EQ(Graph()->Edges()->Size(), 4);
  EXPECT_EQ(Graph()->Nodes()->Size(), 3);
  EXPECT_EQ(Script().CountOf("UpdateResponsibilityList"), 0);
}

TEST_F(HyperedgeTest, DeletingAPathMarksItsSplineDeleted) {
  Path* spline = new Path(gDisplayManager, false);
  gDisplayManager->AddPath(spline);
  // Made the current path so that the deletion also has to clear this pointer; otherwise the
  // display manager would go on drawing to a deleted spline.
  gDisplayManager->SetCurrentPath(spline);
  std::vector<Probe*> path = Chain(3);
  for (Probe* probe : path) {
    // The spline is reached through the figures of the path's elements, so each of them is placed
    // on it.
    probe->GiveFigure();
    probe->GetFigure()->SetPath(spline, true);
  }
  std::vector<Probe*> other = Chain(3);  // stays
  Script().QueueAskQuestion(1);
  EXPECT_EQ(path[0]->DeletePath(), 1);
  EXPECT_TRUE(spline->IsDeleted());
  EXPECT_EQ(gDisplayManager->CurrentPath(), nullptr);
  // The list is refreshed once for the whole deletion, not once for each of the three elements.
  EXPECT_EQ(Script().CountOf("UpdateResponsibilityList"), 1);
  EXPECT_EQ(Graph()->Edges()->Size(), 3);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

TEST_F(HyperedgeTest, DeletingAPathThroughATimerDeletesItsTimeoutPath) {
  // start - timer - end, timer - Abort - e - timeout end.
  std::vector<Probe*> path = Chain(3, kEdgeStart, kEdgeResult);
  Probe* timer = new Probe(kEdgeTimer);
  // The node into the end is kept and moved behind the timer. It is detached from its old element
  // first, so that two elements never list it as a target.
  Node* into_end = path[2]->SourceNodes()->FirstItem();
  path[1]->DetachTarget(into_end);
  Join(path[1], timer);
  timer->AttachTarget(into_end);
  Abort* abort = new Abort();
  Join(timer, abort, kNodeConnection);
  std::vector<Probe*> timeout = Chain(2, kEdgeEmpty, kEdgeResult);
  Join(abort, timeout[0]);
  std::vector<Probe*> other = Chain(3);
  Script().QueueAskQuestion(1);
  EXPECT_EQ(path[0]->DeletePath(), 1);
  // Seven elements go: the start, the middle element, the timer, the end, the Abort and the two
  // behind it. The three left are the unrelated chain.
  EXPECT_EQ(Graph()->Edges()->Size(), 3);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

TEST_F(HyperedgeTest, DeletingAPathWithALoopDeletesTheLoopOnce) {
  // start - a - loop - end, loop-back segment e1 - e2 - e3 back into the loop.
  std::vector<Probe*> path = Chain(2, kEdgeStart, kEdgeResponsibility);
  Probe* loop = new Probe(kEdgeLoop);
  Probe* end = new Probe(kEdgeResult);
  // The main exit is joined before the loop-back segment, which makes it the loop's first target.
  Join(path[1], loop);
  Join(loop, end);
  std::vector<Probe*> back = {new Probe(kEdgeEmpty), new Probe(kEdgeEmpty), new Probe(kEdgeEmpty)};
  Join(loop, back[0]);
  Join(back[0], back[1], kNodeAfterEmpty);
  Join(back[1], back[2], kNodeAfterEmpty);
  Join(back[2], loop, kNodeAfterEmpty);
  Script().QueueAskQuestion(1);
  // The loop is reached from the start and again from the end of its loop-back segment. Removing
  // an element twice only prints a warning, so the captured text has to be checked to notice it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(path[0]->DeletePath(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(Graph()->HasEdges());
  EXPECT_TRUE(Graph()->Nodes()->IsEmpty());
}

TEST_F(HyperedgeTest, RemoveFromPathBridgesTheElement) {
  std::vector<Probe*> path = Chain(3);
  // This node survives the removal. It is attached to the element before, and the node that led
  // into the removed element goes.
  Node* out = path[1]->TargetNodes()->FirstItem();
  EXPECT_EQ(path[1]->RemoveFromPath(), 1);
  EXPECT_EQ(path[0]->TargetNodes()->FirstItem(), out);
  EXPECT_EQ(out->PreviousEdge(), path[0]);
  EXPECT_EQ(path[0]->NextEdge(), path[2]);
  EXPECT_EQ(Graph()->Edges()->Size(), 2);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

TEST_F(HyperedgeTest, RemoveFromMapTouchesNoNode) {
  Probe* lone = new Probe();
  lone->RemoveFromMap();
  EXPECT_FALSE(Graph()->HasEdges());
}

// One and two selected elements answer alike: the entry points pass the answer on, and only a
// carried-out transformation that answers yes marks the design modified.
TEST_F(HyperedgeTest, TransformationEntryPointsGiveTheAnswerAndMarkOnlyAChange) {
  Probe* a = new Probe(kEdgeEmpty);
  Probe* b = new Probe(kEdgeEmpty);
  using T = Transformation;
  for (Applicability answer :
       {Applicability::kYes, Applicability::kNo, Applicability::kNotOffered}) {
    SCOPED_TRACE(testing::PrintToString(answer));
    // Clears the recorded calls, so the counts below start from zero for each answer.
    Script().Reset();
    a->perform = [answer](T, bool) { return answer; };
    a->perform_double = [answer](T, Hyperedge*, bool) { return answer; };
    EXPECT_EQ(a->TransformationApplicable(T::kAddWait), answer);
    EXPECT_EQ(a->DoubleTransformationApplicable(T::kDisconnect, b), answer);
    const int marks = answer == Applicability::kYes ? 1 : 0;
    a->ExecuteTransformation(T::kAddWait);
    // Two questions and one execution have been made by now. A count of one shows that the
    // questions add no mark; the double execution below then brings it to two.
    EXPECT_EQ(Script().CountOf("MarkDesignModified"), marks);
    a->ExecuteDoubleTransformation(T::kDisconnect, b);
    EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2 * marks);
  }
}

}  // namespace

namespace {

TEST_F(HyperedgeTest, ReplaceWithEmptyPutsANewPointInThePlace) {
  std::vector<Probe*> path = Chain(3, kEdgeStart, kEdgeResult);
  Probe* tag = new Probe(kEdgeGoalTag);
  // Splices the tag in before the end, giving start, middle element, tag, end, with the old node
  // now leaving the tag.
  Node* into_end = path[2]->SourceNodes()->FirstItem();
  path[1]->DetachTarget(into_end);
  Join(path[1], tag);
  tag->AttachTarget(into_end);
  for (Probe* probe : path) probe->GiveFigure();
  tag->GiveFigure();
  tag->GetFigure()->StorePosition(0.4f, 0.6f);
  gCurrentPathLabel = new PathLabel("p", map_);
  // Read before the replacement, so that the new point and the node leading into it can be
  // recognised by the numbers they take.
  const int next_number = gNextHyperedgeNumber;
  const int next_node = gNextNodeNumber;

  tag->ReplaceWithEmpty();
  Hyperedge* empty = path[1]->NextEdge();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->EdgeType(), kEdgeEmpty);
  EXPECT_EQ(empty->Number(), next_number);
  EXPECT_EQ(empty->SourceNodes()->FirstItem()->Number(), next_node);
  EXPECT_EQ(empty->SourceNodes()->FirstItem()->Type(), kNodeOrdinary);
  // The type follows the element a node leaves, so the node behind the new point must be of the
  // after-empty type, whatever stood there before.
  EXPECT_EQ(empty->TargetNodes()->FirstItem()->Type(), kNodeAfterEmpty);
  EXPECT_EQ(empty->NextEdge(), path[2]);
  float x = 0;
  float y = 0;
  empty->GetFigure()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.4f);
  EXPECT_FLOAT_EQ(y, 0.6f);
  // The totals are those from before the call: the tag went and one point came, and the number of
  // nodes is unchanged.
  EXPECT_EQ(Graph()->Edges()->Size(), 4);
  EXPECT_EQ(Graph()->Nodes()->Size(), 3);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

// A path end connected to another path's start: the connection goes, the other path stays.
class ConnectedPathTest : public PathModelTest {
 protected:
  // Each test calls this itself. The assertion at the end only returns from Build, so a test would
  // still run on after it fails.
  void Build() {
    main_ = Chain(3, kEdgeStart, kEdgeResult);
    main_[2]->GiveFigure();
    triggered_ = new Start(false);
    std::vector<Probe*> rest = Chain(2, kEdgeEmpty, kEdgeResult);
    other_ = rest;
    Join(triggered_, rest[0]);
    connect_ = new Connect();
    Join(main_[2], connect_, kNodeConnection);
    Join(connect_, triggered_, kNodeTriggerInput);
    ASSERT_TRUE(triggered_->HasSourceNodeOfType(kNodeTriggerInput));
  }

  std::vector<Probe*> main_;
  // Holds only the two elements behind the triggered start, not the start itself.
  std::vector<Probe*> other_;
  Start* triggered_ = nullptr;
  Connect* connect_ = nullptr;
};

TEST_F(ConnectedPathTest, DeletingTheTriggeringPathKeepsTheTriggeredOne) {
  Build();
  Script().QueueAskQuestion(1);
  EXPECT_EQ(main_[0]->DeletePath(), 1);
  // The main path's three elements and the Connect are gone. The triggered start and its two
  // followers remain.
  EXPECT_EQ(Graph()->Edges()->Size(), 3);
  // The trigger node must go with the Connect, or the start would keep a source that leads
  // nowhere.
  EXPECT_FALSE(triggered_->HasSourceNodeOfType(kNodeTriggerInput));
  EXPECT_EQ(triggered_->NextEdge(), other_[0]);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

// Nodes listed after a dissolved connection are still followed.
TEST_F(ConnectedPathTest, PathAfterAConnectionIsDeletedToo) {
  Build();
  std::vector<Probe*> beyond = Chain(2, kEdgeEmpty, kEdgeResult);
  // Gives the end a second target, listed after the connection node.
  Join(main_[2], beyond[0]);
  Script().QueueAskQuestion(1);
  EXPECT_EQ(main_[0]->DeletePath(), 1);
  // Of nine elements six go, now including the two beyond the connection; the count left is again
  // that of the triggered path.
  EXPECT_EQ(Graph()->Edges()->Size(), 3);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

}  // namespace
