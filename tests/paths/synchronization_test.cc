#include "paths/synchronization.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/synchronization_figure.h"
#include "output/xml_output.h"
#include "paths/multipath_edge.h"
#include "paths/path_data.h"
#include "paths/path_ends_fixture.h"
#include "scenarios/scenario_definition.h"
#include "seam/scenario_generator.h"
#include "support/captured_file.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

class SynchronizationTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    Script().Reset();
    SetFigureConsistencyCheck(CheckPathFigures);
    a_ = Draw(0.3f, "a");
    b_ = Draw(0.7f, "b");
    ASSERT_EQ(Problems(), "");
  }

  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    PathEndsTest::TearDown();
  }

  // Problems of the map and of the bars' own figures: each bar's figure lies on no path, and
  // every path that ends (starts) at a bar ends (starts) with one of the bar's input (output)
  // attachments.
  std::string AllProblems() {
    std::string text = Problems();
    Cltn<Path*>* paths = map_->Paths();
    for (int i = 0; i < paths->Size(); ++i) {
      Path* path = paths->GetAt(i);
      if (path->IsDeleted()) continue;
      auto* last = dynamic_cast<SynchNullFigure*>(path->LastFigure());
      auto* first = dynamic_cast<SynchNullFigure*>(path->FirstFigure());
      if (IsBar(path->EndEdge()) && (last == nullptr || last->Side() != kSynchInput ||
                                     last->Parent() != path->EndEdge()->GetFigure())) {
        text += "a path into a bar does not end at its attachment\n";
      }
      if (IsBar(path->StartEdge()) && (first == nullptr || first->Side() != kSynchOutput ||
                                       first->Parent() != path->StartEdge()->GetFigure())) {
        text += "a path out of a bar does not start at its attachment\n";
      }
    }
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* edge = edges->GetAt(i);
      if (!IsBar(edge)) continue;
      auto* figure = static_cast<SynchronizationFigure*>(edge->GetFigure());
      if (figure->GetPath() != nullptr) text += "a bar's figure lies on a path\n";
      if (figure->Inputs()->Size() != edge->SourceCount())
        text += "a bar's inputs and attachments differ\n";
      if (figure->Outputs()->Size() != edge->TargetCount())
        text += "a bar's outputs and attachments differ\n";
    }
    return text;
  }

  static bool IsBar(Hyperedge* element) {
    return element != nullptr && element->EdgeType() == kEdgeSynchronization;
  }

  // Add And Fork on the empty point of `drawn`: start, point, bar, point, end.
  Synchronization* Fork(DrawnPath& drawn) {
    EXPECT_EQ(drawn.point->Perform(T::kAddAndFork, true), Applicability::kYes);
    Hyperedge* bar = drawn.start->NextEdge()->NextEdge();
    EXPECT_TRUE(IsBar(bar));
    return static_cast<Synchronization*>(bar);
  }

  // a's end and-joins into b's empty point: a and b meet at a bar of kind 1.
  Synchronization* Join() {
    EXPECT_EQ(a_.end->PerformDouble(T::kAndJoin, b_.point, true), Applicability::kYes);
    Hyperedge* bar = a_.point->NextEdge();
    EXPECT_TRUE(IsBar(bar));
    return static_cast<Synchronization*>(bar);
  }

  static Hyperedge* Output(Hyperedge* bar, int position) {
    return bar->TargetNodes()->Get(position)->NextEdge();
  }
  static Hyperedge* Input(Hyperedge* bar, int position) {
    return bar->SourceNodes()->Get(position)->PreviousEdge();
  }

  static void PositionOf(Hyperedge* element, float* x, float* y) {
    element->GetFigure()->GetPosition(x, y);
  }

  DrawnPath a_;
  DrawnPath b_;
};

// ---- Transformations

TEST_F(SynchronizationTest, TransformationsApplyAndExecuteOnSmallMaps) {
  struct Case {
    const char* name;
    std::function<Applicability(bool)> run;  // the transformation, with the execute flag
    int inputs, outputs, kind;               // the bar after execution
  };
  Synchronization* bar = nullptr;
  const Case cases[] = {
      {"add and fork on an empty point",
       [&](bool x) { return b_.point->Perform(T::kAddAndFork, x); }, 1, 2, kAndFork},
      {"add branch to the and-fork", [&](bool x) { return bar->Perform(T::kAddBranch, x); }, 1, 3,
       kAndFork},
      {"synchronize a path into the and-fork",
       [&](bool x) { return bar->PerformDouble(T::kSynchronizePath, a_.end, x); }, 2, 3,
       kAndForkJoin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(false), Applicability::kYes);
    EXPECT_EQ(c.run(true), Applicability::kYes);
    EXPECT_EQ(AllProblems(), "");
    if (bar == nullptr) bar = static_cast<Synchronization*>(b_.start->NextEdge()->NextEdge());
    ASSERT_TRUE(IsBar(bar));
    EXPECT_EQ(bar->SourceCount(), c.inputs);
    EXPECT_EQ(bar->TargetCount(), c.outputs);
    EXPECT_EQ(bar->Kind(), c.kind);
  }
  EXPECT_FALSE(Alive(a_.end));
  EXPECT_EQ(a_.point->NextEdge(), bar);  // a now runs into the bar as its second input
  EXPECT_EQ(bar->BranchCount(), 3);
}

TEST_F(SynchronizationTest, AddAndForkMakesASecondBranchWithAnActiveEndPoint) {
  Synchronization* bar = Fork(b_);
  EXPECT_EQ(AllProblems(), "");
  EXPECT_EQ(Walk(b_.start), "Start -1- Empty Point -0- Synchronization -1- Empty Point -0- Result");
  EXPECT_EQ(Output(bar, 1)->NextEdge(), b_.end);  // branch 1 continues the path
  Hyperedge* branch = Output(bar, 2);
  EXPECT_EQ(Walk(branch), "Empty Point -0- Result");
  HyperedgeFigure* new_end = branch->NextEdge()->GetFigure();
  EXPECT_TRUE(new_end->IsSelected());
  EXPECT_EQ(gDisplayManager->ActiveFigure(), new_end);
  EXPECT_EQ(branch->GetPathLabel()->GetLabel(), std::string("-"));

  // The continuation is lifted above the bar, the new branch lies below it.
  float bx, by, x, y;
  PositionOf(bar, &bx, &by);
  PositionOf(Output(bar, 1), &x, &y);
  EXPECT_NEAR(y, by - 0.013f, 1e-5);
  PositionOf(branch, &x, &y);
  EXPECT_NEAR(x, bx + 0.04f, 1e-5);
  EXPECT_NEAR(y, by + 0.04f, 1e-5);
  auto* figure = static_cast<SynchronizationFigure*>(bar->GetFigure());
  ASSERT_EQ(figure->Outputs()->Size(), 2);
  EXPECT_EQ(Output(bar, 1)->GetPath()->FirstFigure()->GetPath(), Output(bar, 1)->GetPath());
}

// Each path ends or starts at its own attachment of the bar, in its place at the bar's stubs.
TEST_F(SynchronizationTest, ForkAndJoinSplitTheirPathsAtTheBar) {
  DrawnPath c = Draw(1.1f, "c");
  Fork(c);
  Join();
  EXPECT_EQ(AllProblems(), "");
  // In the map's order: a into the join; c's new branch below the fork, c up to the fork, c on
  // from it lifted clear of the bar's upper stub; b into the join and on from it.
  EXPECT_EQ(Layout(),
            "Start .. Synchronization: Start(0.200,0.300) Empty Point(0.400,0.300) "
            "in 1(0.375,0.687)\n"
            "Synchronization .. Result: out 2(0.425,1.113) Empty Point(0.440,1.140) "
            "Result(0.480,1.180)\n"
            "Start .. Synchronization: Start(0.200,1.100) Empty Point(0.300,1.100) "
            "in 1(0.375,1.100)\n"
            "Synchronization .. Result: out 1(0.425,1.087) Empty Point(0.500,1.087) "
            "Result(0.600,1.100)\n"
            "Start .. Synchronization: Start(0.200,0.700) Empty Point(0.300,0.700) "
            "in 2(0.375,0.713)\n"
            "Synchronization .. Result: out 1(0.425,0.700) Empty Point(0.500,0.700) "
            "Result(0.600,0.700)\n");
}

TEST_F(SynchronizationTest, WithPathLabelsShownEachNewPathAsksForItsLabel) {
  gShowPathLabels = 1;
  Synchronization* bar = nullptr;
  struct Case {
    const char* name;
    std::function<Applicability()> run;
    const char* prompt;
    int redraws;
  };
  const Case cases[] = {
      {"add and fork", [&] { return b_.point->Perform(T::kAddAndFork, true); },
       "Enter new Label for And Fork path", 0},
      {"add branch", [&] { return bar->Perform(T::kAddBranch, true); },
       "Enter new Label for And Fork path", 1},
      {"synchronize path", [&] { return bar->PerformDouble(T::kSynchronizePath, a_.end, true); },
       "Enter new Label for And Join path", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script().Reset();
    Script().QueueInputText(true, c.name);  // labels are unique in a map
    EXPECT_EQ(c.run(), Applicability::kYes);
    if (bar == nullptr) bar = static_cast<Synchronization*>(b_.start->NextEdge()->NextEdge());
    EXPECT_EQ(Script().CountOf("InputText"), 1) << testing::PrintToString(Script().Calls());
    EXPECT_NE(Script().LastCall("InputText").find(c.prompt), std::string::npos);
    EXPECT_EQ(Script().CountOf("RedrawCanvas"), c.redraws);
    EXPECT_EQ(AllProblems(), "");
  }
  gShowPathLabels = 0;
}

TEST_F(SynchronizationTest, AddAndForkIsNotOfferedWhereThePointLeadsToAConnection) {
  b_.point->AttachTarget(new Node(kNodeConnection));
  EXPECT_EQ(b_.point->Perform(T::kAddAndFork, false), Applicability::kNo);
  EXPECT_EQ(b_.point->Perform(T::kAddAndFork, true), Applicability::kNo);
}

TEST_F(SynchronizationTest, FurtherBranchesDropByTheirNumber) {
  Synchronization* bar = Fork(b_);
  float bx, by;
  PositionOf(bar, &bx, &by);
  // With 3 or 4 outputs the new branch goes 0.039 below the plain offset, with 5 or 6 0.065.
  const float drops[] = {0.039f, 0.039f, 0.065f, 0.065f};
  for (float drop : drops) {
    SCOPED_TRACE(drop);
    ASSERT_EQ(bar->Perform(T::kAddBranch, true), Applicability::kYes);
    EXPECT_EQ(AllProblems(), "");
    Hyperedge* branch = Output(bar, bar->TargetCount());
    float x, y;
    PositionOf(branch, &x, &y);
    EXPECT_NEAR(x, bx + 0.04f, 1e-5);
    EXPECT_NEAR(y, by + 0.04f + drop, 1e-5);
    EXPECT_FALSE(bar->GetFigure()->IsSelected());
    EXPECT_EQ(gDisplayManager->ActiveFigure(), branch->NextEdge()->GetFigure());
  }
  EXPECT_EQ(bar->TargetCount(), 6);
}

TEST_F(SynchronizationTest, AddBranchOnAnAndJoinMakesItJoinAndFork) {
  Synchronization* bar = Join();
  EXPECT_EQ(AllProblems(), "");
  EXPECT_EQ(bar->Kind(), kAndJoin);
  EXPECT_EQ(bar->Perform(T::kAddBranch, false), Applicability::kYes);
  EXPECT_EQ(bar->Perform(T::kAddBranch, true), Applicability::kYes);
  EXPECT_EQ(AllProblems(), "");
  EXPECT_EQ(bar->Kind(), kAndForkJoin);
  EXPECT_EQ(bar->SourceCount(), 2);
  EXPECT_EQ(bar->TargetCount(), 2);
}

TEST_F(SynchronizationTest, SynchronizePathIsOfferedOnlyForASuitablePathEnd) {
  Synchronization* bar = Fork(b_);
  Hyperedge* own_branch_end = Output(bar, 2)->NextEdge();
  DrawnPath c = Draw(0.5f, "c");
  DrawnPath d = Draw(0.9f, "d");
  ASSERT_EQ(d.start->PerformDouble(T::kConnect, c.end, true),
            Applicability::kYes);  // c's end now triggers d's start
  ASSERT_EQ(AllProblems(), "");
  struct Case {
    const char* name;
    Hyperedge* other;
    Applicability answer;
  };
  const Case cases[] = {
      {"an end point of another path", a_.end, Applicability::kYes},
      {"an empty point", a_.point, Applicability::kNo},
      {"a start point", a_.start, Applicability::kNo},
      {"nothing", nullptr, Applicability::kNo},
      {"the end point of one of the bar's own branches", own_branch_end, Applicability::kNo},
      {"an end point that triggers a waiting place", c.end, Applicability::kNo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bar->PerformDouble(T::kSynchronizePath, c.other, false), c.answer);
    if (c.answer != Applicability::kYes) {
      EXPECT_EQ(bar->PerformDouble(T::kSynchronizePath, c.other, true), Applicability::kNo);
    }
    EXPECT_EQ(bar->PerformDouble(T::kDisconnect, c.other, false),
              Applicability::kNotOffered);  // not one of its codes
  }
  EXPECT_EQ(AllProblems(), "");

  // With two inputs the bar takes no further path this way (And Join on the end point does).
  ASSERT_EQ(bar->PerformDouble(T::kSynchronizePath, a_.end, true), Applicability::kYes);
  EXPECT_EQ(AllProblems(), "");
  DrawnPath e = Draw(1.1f, "e");
  EXPECT_EQ(bar->PerformDouble(T::kSynchronizePath, e.end, false), Applicability::kNo);
}

TEST_F(SynchronizationTest, RotateTurnsTheBarToEachOrientation) {
  Synchronization* bar = Fork(b_);
  auto* figure = static_cast<SynchronizationFigure*>(bar->GetFigure());
  EXPECT_EQ(bar->Perform(T::kRotate, false), Applicability::kYes);
  struct Case {
    int entry;
    int orientation;
    Applicability result;
  };
  // Entries: Forward, Backward, Upward, Downward; 0 dismisses the pop-up.
  const Case cases[] = {{2, 180, Applicability::kYes}, {3, 90, Applicability::kYes},
                        {4, 270, Applicability::kYes}, {4, 270, Applicability::kNo},
                        {0, 270, Applicability::kNo},  {1, 0, Applicability::kYes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Script().QueuePopUpMenu(c.entry);
    EXPECT_EQ(bar->Perform(T::kRotate, true), c.result);
    EXPECT_EQ(figure->Orientation(), c.orientation);
    EXPECT_EQ(AllProblems(), "");
  }
  EXPECT_EQ(bar->Perform(T::kAddWait, false), Applicability::kNo);  // not one of its codes
}

TEST_F(SynchronizationTest, CollapseLeavesOnePathWithTheOutputBranchLabel) {
  Synchronization* bar = Join();
  ASSERT_EQ(AllProblems(), "");
  // Take path a away from the bar's input 2, as deleting that branch does before the bar collapses.
  Node* input = bar->SourceNodes()->Get(2);
  ASSERT_EQ(input->PreviousEdge(), a_.point);
  gDisplayManager->DeleteLastFigureOfPath(a_.point);
  bar->DetachSource(input);
  a_.point->DetachTarget(input);
  Graph()->RemoveNode(input);
  Node* inner = a_.start->TargetNodes()->FirstItem();
  a_.start->DetachTarget(inner);
  a_.point->DetachSource(inner);
  Graph()->RemoveNode(inner);
  Graph()->RemoveEdge(a_.point);
  Graph()->RemoveEdge(a_.start);
  Output(bar, 1)->GetPathLabel()->SetLabel("after");
  ASSERT_EQ(bar->BranchCount(), 1);

  bar->Collapse();
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeSynchronization), 0);
  EXPECT_EQ(Walk(b_.start), "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result");
  Hyperedge* merged = b_.start->NextEdge()->NextEdge();
  EXPECT_STREQ(merged->GetPathLabel()->GetLabel(), "after");
  EXPECT_EQ(b_.start->GetPath(), b_.end->GetPath());
  EXPECT_EQ(gDisplayManager->ActiveFigure(), nullptr);
}

TEST_F(SynchronizationTest, SearchForStartSpreadsBothWays) {
  Synchronization* bar = Fork(b_);
  gStartFound = 0;
  bar->SearchForStart(kSearchForward);
  EXPECT_EQ(gStartFound, 1);  // the start lies behind the bar
}

// ---- Design file and report

TEST_F(SynchronizationTest, DesignFileElementHoldsCountsAndOrientation) {
  Synchronization* bar = Join();
  static_cast<SynchronizationFigure*>(bar->GetFigure())->SetOrientation(90);
  ResetXMLIndentation();
  CapturedFile file;
  bar->SaveXMLDetails(file.get());
  EXPECT_EQ(
      file.Text(),
      "<synchronization cardinality-source=\"2\" cardinality-target=\"1\" orientation=\"90\">\n"
      "</synchronization>\n");
}

TEST_F(SynchronizationTest, LoaderPlacesTheBarAndKeepsItsOrientation) {
  auto* bar = new Synchronization(7, 0.5f, 0.6f, "waits for both", 180);
  EXPECT_EQ(bar->LoadNumber(), 7);
  EXPECT_STREQ(bar->GetDescription(), "waits for both");
  auto* figure = static_cast<SynchronizationFigure*>(bar->GetFigure());
  EXPECT_EQ(figure->Orientation(), 180);
  float x, y;
  figure->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.6f);
  EXPECT_EQ(figure->GetPath(), nullptr);
  auto* odd = new Synchronization(8, 0.5f, 0.6f, nullptr, 45);  // no such orientation
  EXPECT_EQ(static_cast<SynchronizationFigure*>(odd->GetFigure())->Orientation(), 0);
  EXPECT_EQ(odd->GetDescription(), nullptr);
}

TEST_F(SynchronizationTest, ReportAndPerformanceDataHoldOnlyTheDescription) {
  Synchronization* bar = Fork(b_);
  CapturedFile plain;
  bar->GeneratePostScriptDescription(plain.get());
  EXPECT_EQ(plain.Text(), "");
  bar->SetDescription("both");
  CapturedFile described;
  bar->GeneratePostScriptDescription(described.get());
  EXPECT_NE(described.Text().find("(Synchronization ) P\n"), std::string::npos);
  EXPECT_NE(described.Text().find("both"), std::string::npos);
  CapturedFile performance;
  bar->SavePerformanceData(performance.get());
  EXPECT_EQ(performance.Text(), "");
}

// ---- Traversals: every step below runs against the engine's test double
// (support/engine_double.h), which stands in for the MSC and scenario-XML generators.

class SynchronizationScanTest : public SynchronizationTest {
 protected:
  // An and-fork on b whose two branches meet again at an and-join.
  void SetUp() override {
    SynchronizationTest::SetUp();
    fork_ = Fork(b_);
    Hyperedge* branch2_end = Output(fork_, 2)->NextEdge();
    // Branch 1 is "start, p, fork, q, end"; the second branch's end and-joins into q.
    Hyperedge* q = Output(fork_, 1);
    gDisplayManager->SetCurrentPath(q->GetPath());  // as when q is selected last
    ASSERT_EQ(static_cast<Result*>(branch2_end)->PerformDouble(T::kAndJoin, q, true),
              Applicability::kYes);
    ASSERT_EQ(AllProblems(), "");
    join_ = static_cast<Synchronization*>(b_.end->PreviousEdge()->PreviousEdge());
    ASSERT_TRUE(IsBar(join_));
    ASSERT_EQ(join_->SourceCount(), 2);
  }

  Synchronization* fork_ = nullptr;
  Synchronization* join_ = nullptr;
};

TEST_F(SynchronizationScanTest, MscScanWaitsAtTheJoinUntilTheOtherForkBranchArrives) {
  // Against the engine's test double.
  // Fork: pushes a context and follows branch 1.
  EXPECT_EQ(fork_->ScanMSC(0), Output(fork_, 1));
  ASSERT_EQ(Engine().msc_forks.size(), 1u);
  // Branch 1 arrives: the join waits and the scan goes on with the next pending branch.
  Engine().msc_branches = {Output(fork_, 2)};
  join_->SourceNodes()->Get(1)->SetTraversalMark(1);
  EXPECT_EQ(join_->ScanMSC(0), Output(fork_, 2));
  // Branch 2 arrives: all inputs are in, the marks are cleared and the scan goes on.
  join_->SourceNodes()->Get(2)->SetTraversalMark(1);
  EXPECT_EQ(join_->ScanHighlight(), join_->NextEdge());
  EXPECT_EQ(join_->SourceNodes()->Get(1)->TraversalMark(), 0);
  EXPECT_EQ(join_->SourceNodes()->Get(2)->TraversalMark(), 0);
  EXPECT_FALSE(Engine().msc_aborted);
}

TEST_F(SynchronizationScanTest, AJoinWithNoPendingBranchGoesOnAtTheNextStartPointOrFails) {
  // Against the engine's test double.
  ScenarioDefinition scenario("s", nullptr);
  scenario.StartPoints()->Append(a_.start);
  scenario.StartPoints()->Append(b_.start);
  Engine().msc_scenario = &scenario;
  Engine().msc_start_index = 1;
  join_->SourceNodes()->Get(1)->SetTraversalMark(1);
  EXPECT_EQ(join_->ScanMSC(0), b_.start);
  EXPECT_EQ(Engine().msc_start_index, 2);
  EXPECT_FALSE(Engine().msc_aborted);

  EXPECT_EQ(join_->ScanMSC(0), nullptr);
  EXPECT_TRUE(Engine().msc_aborted);
  EXPECT_EQ(Script().LastCall("LogScanError"),
            "LogScanError(Both paths did not synchronize at the and join in Map \"root\".|1)");
}

TEST_F(SynchronizationScanTest, MscEmissionWritesOneParallelExpressionAndStopsAtTheJoin) {
  // Against the engine's test double.
  Engine().Reset();
  EXPECT_EQ(fork_->GenerateMSC(0), join_);
  EXPECT_EQ(gLastJoinEmitted, join_);
  const std::vector<std::string> calls = Engine().Calls("Msc.");
  int begins = 0, operands = 0, ends = 0;
  for (const std::string& line : calls) {
    begins += line.rfind("Msc.BeginInlineExpression", 0) == 0 ? 1 : 0;
    operands += line.rfind("Msc.NextInlineOperand", 0) == 0 ? 1 : 0;
    ends += line.rfind("Msc.EndInlineExpression", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(operands, 1);
  EXPECT_EQ(ends, 1);
  // A fork whose branches meet at the join just emitted walks through it.
  Engine().Reset();
  EXPECT_EQ(fork_->GenerateMSC(1), nullptr);
  ResetSynchronizationComponent();
  EXPECT_EQ(gLastJoinEmitted, nullptr);
}

TEST_F(SynchronizationScanTest, ScenarioXmlPutsOneWaitingActionAfterEveryBranch) {
  // Against the engine's test double.
  auto* before = new Action(1, "before", 1);
  Engine().registered.push_back(before);
  ScenarioGenerator::Instance()->AppendNode(before);
  EXPECT_EQ(fork_->ScanScenarioXML(), Output(fork_, 1));
  ASSERT_EQ(Engine().xml_forks.size(), 1u);

  auto* branch1 = new Action(2, "one", 1);
  Engine().registered.push_back(branch1);
  ScenarioGenerator::Instance()->AppendNode(branch1);
  Engine().xml_branches = {Output(fork_, 2)};
  join_->SourceNodes()->Get(1)->SetTraversalMark(1);
  EXPECT_EQ(join_->ScanScenarioXML(), Output(fork_, 2));
  ASSERT_EQ(Engine().visited_bars.size(), 1u);
  EXPECT_EQ(Engine().tail, before);  // branch 2 starts from the fork node

  auto* branch2 = new Action(3, "two", 1);
  Engine().registered.push_back(branch2);
  ScenarioGenerator::Instance()->AppendNode(branch2);
  join_->SourceNodes()->Get(2)->SetTraversalMark(1);
  EXPECT_EQ(join_->ScanScenarioXML(), join_->NextEdge());
  int waiting = 0;
  for (Path_data* node : Engine().registered) {
    auto* action = dynamic_cast<Action*>(node);
    if (action != nullptr && action->Name() == "waiting_place") ++waiting;
  }
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(join_->SourceNodes()->Get(1)->TraversalMark(), 0);
  EXPECT_FALSE(Engine().xml_aborted);
}

}  // namespace
