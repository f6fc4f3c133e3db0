// Cutting, deleting and decomposing paths at an empty point, and the point's Delete key and
// double click. Each scenario is a short run of editing steps on drawn paths; the map (with its
// figures and splines) is checked after every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/path.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/path_ends_fixture.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

// Gives a test a freshly drawn path "a", with a start, one empty point and a result, path labels
// hidden and the figure check installed. The helpers step from element to element and run a
// transformation as the pop-up would.
class EmptyPathEditingTest : public PathEndsTest {
 protected:
  // The label flag is a global, so it is cleared here and in TearDown; a test that shows labels
  // would otherwise change the prompts of the next one.
  void SetUp() override {
    PathEndsTest::SetUp();
    SetFigureConsistencyCheck(CheckPathFigures);
    gShowPathLabels = 0;
    a_ = Draw(0.3f, "a");
  }
  // Undoes SetUp in reverse, taking the figure check out before the base fixture is torn down. The
  // scenario test also calls this pair by hand, so it must stay repeatable.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    gShowPathLabels = 0;
    PathEndsTest::TearDown();
  }

  // Picking the point makes its path current, as the pop-up does before it runs a code.
  static int Run(Empty* point, T code) {
    gDisplayManager->SetCurrentPath(point->GetFigure()->GetPath());
    // With false, Perform just answers whether the code is offered; with true it carries it out. A
    // code that is not offered is therefore not run and gives 0, which fails a caller that expects
    // 1.
    if (point->Perform(code, false) != Applicability::kYes) return 0;
    return ChangedFlag(point->Perform(code, true));
  }

  // Goes one hop along the path, through the target node at `position` to the element behind it.
  // Positions count from 1; on a fork, 1 is the branch that goes on along the old path and 2 the
  // first added one.
  static Hyperedge* After(Hyperedge* element, int position = 1) {
    return element->TargetNodes()->Get(position)->NextEdge();
  }
  // The same hop backwards, where `position` picks an input: a join or a stub may have several.
  static Hyperedge* Before(Hyperedge* element, int position = 1) {
    return element->SourceNodes()->Get(position)->PreviousEdge();
  }
  // The cast is unchecked: use this only where the neighbour is known to be an empty point, as
  // beside a fork or a stub.
  static Empty* PointAfter(Hyperedge* element, int position = 1) {
    return static_cast<Empty*>(After(element, position));
  }
  static Empty* PointBefore(Hyperedge* element, int position = 1) {
    return static_cast<Empty*>(Before(element, position));
  }

  // Searches from the back to find the element made most recently, which relies on new elements
  // being added at the end. Call it straight after the edit that makes the element. GetAt counts
  // from 0, unlike Get in the hops above. Gives null if there is none of that type.
  Hyperedge* Last(int type) {
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = edges->Size() - 1; i >= 0; --i) {
      if (edges->GetAt(i)->EdgeType() == type) return edges->GetAt(i);
    }
    return nullptr;
  }

  // Adds a point after `point` and returns the new one.
  Empty* AddPointAfter(Empty* point) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns one.
    EXPECT_EQ(Run(point, T::kAddPoint), 1);
    return PointAfter(point);
  }

  // Counts the distinct paths that the map's elements belong to. The elements of a path share its
  // pointer, so the set counts it once; elements without a path are skipped. A path that has lost
  // its elements does not count.
  int LivePaths() {
    std::set<Path*> paths;
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      if (Path* path = edges->GetAt(i)->GetPath()) paths.insert(path);
    }
    return static_cast<int>(paths.size());
  }

  // SetUp draws this anew, so pointers copied from it do not outlive a TearDown. The scenario
  // steps read it when they run and so see the current drawing.
  DrawnPath a_;
};

// One scenario: steps run in order, the map checked after each; then the walks from the named
// start points and the count of each element kind.
struct Step {
  const char* name;
  // An ASSERT that fails in a step leaves that step's function alone; the caller carries on with
  // its check of the map.
  std::function<void()> run;
};

struct Expected {
  // One walk for each start point, in the order in which the scenario names them.
  std::vector<std::string> walks;
  int empties, starts, results, paths;
};

TEST_F(EmptyPathEditingTest, EditingScenariosKeepTheMapConsistent) {
  // Steps and start points are functions, not ready lists, because the table is built before any
  // edit has run. A lookup such as Last(kEdgeStart) must wait until the steps have made the
  // element.
  struct Scenario {
    const char* name;
    std::function<std::vector<Step>()> steps;
    std::function<std::vector<Hyperedge*>()> starts;
    Expected expected;
  };
  // Shared by the scenarios through capture by reference, so that one step can pass elements on to
  // the next. They hold stale pointers once the map is redrawn, so a scenario has to set those it
  // uses before reading them.
  DrawnPath b;
  Hyperedge* fork = nullptr;
  Empty* extra = nullptr;
  // Path a joined into a new path b by `join`, then decomposed from the join again.
  const auto DecomposeFromJoin = [&](const char* name, Transformation join) {
    // `join` is captured by value because it is a parameter of this function, which has long
    // returned when the steps run; a reference would dangle.
    return Scenario{name,
                    [&, join] {
                      return std::vector<Step>{
                          {"draw b and join a into it",
                           [&, join] {
                             b = Draw(0.7f, "b");
                             ASSERT_EQ(a_.end->PerformDouble(join, b.point, true),
                                       Applicability::kYes);
                           }},
                          {"decompose a from the join",
                           [&] { EXPECT_EQ(Run(a_.point, T::kDecomposeFromJoin), 1); }}};
                    },
                    [&] {
                      // Path b was drawn with one point and comes out with three, since the points
                      // beside the join stay when it collapses. With the one on a that makes 4
                      // empty points, on 2 paths.
                      return std::vector<Hyperedge*>{a_.start, b.start};
                    },
                    {{"Start -1- Empty Point -0- Result",
                      "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result"},
                     4,
                     2,
                     2,
                     2}};
  };
  const std::vector<Scenario> scenarios = {
      {"cut a path in two",
       [&] {
         return std::vector<Step>{{"cut", [&] { EXPECT_EQ(Run(a_.point, T::kCutPath), 1); }}};
       },
       [&] {
         // The cut makes a new start for the second half, which is found as the last start in the
         // map.
         return std::vector<Hyperedge*>{a_.start, Last(kEdgeStart)};
       },
       {{"Start -1- Empty Point -0- Result", "Start -1- Empty Point -0- Result"}, 2, 2, 2, 2}},
      {"delete an added point, then the last one is not offered",
       [&] {
         return std::vector<Step>{
             {"add a point", [&] { extra = AddPointAfter(a_.point); }},
             {"delete it", [&] { EXPECT_EQ(Run(extra, T::kDeletePoint), 1); }},
             {"the only point stays",
              [&] { EXPECT_EQ(a_.point->Perform(T::kDeletePoint, false), Applicability::kNo); }}};
       },
       [&] { return std::vector<Hyperedge*>{a_.start}; },
       {{"Start -1- Empty Point -0- Result"}, 1, 1, 1, 1}},
      {"delete an or-fork branch down to the collapse",
       [&] {
         return std::vector<Step>{{"add an or-fork",
                                   [&] {
                                     ASSERT_EQ(Run(a_.point, T::kAddOrFork), 1);
                                     fork = Last(kEdgeOrFork);
                                   }},
                                  {"delete the new branch", [&] {
                                     // Position 2 is the new branch. Without it the fork has a
                                     // single output left and collapses, so the walk runs straight
                                     // through three points on one path.
                                     EXPECT_EQ(Run(PointAfter(fork, 2), T::kDeleteBranch), 1);
                                   }}};
       },
       [&] { return std::vector<Hyperedge*>{a_.start}; },
       {{"Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result"}, 3, 1, 1, 1}},
      {"delete an or-fork branch that runs into an or-join",
       [&] {
         return std::vector<Step>{{"add a point and or-join a into path b",
                                   [&] {
                                     // This point sits between a's point and the join. The fork is
                                     // later added at a's point, which puts `extra` on branch 1,
                                     // the one that runs into the join.
                                     extra = AddPointAfter(a_.point);
                                     b = Draw(0.7f, "b");
                                     ASSERT_EQ(a_.end->PerformDouble(T::kOrJoin, b.point, true),
                                               Applicability::kYes);
                                   }},
                                  {"add an or-fork before the join",
                                   [&] {
                                     // False scripts a cancelled prompt. It has to be queued
                                     // before the edit that asks.
                                     Script().QueueInputText(false);  // the new branch's label
                                     ASSERT_EQ(Run(a_.point, T::kAddOrFork), 1);
                                     fork = Last(kEdgeOrFork);
                                     // Makes sure of the setting before the deletion: the branch
                                     // really ends at the join and not at a result.
                                     ASSERT_EQ(extra->GetPath()->EndEdge(), Last(kEdgeOrJoin));
                                   }},
                                  {"delete the branch that runs into the join", [&] {
                                     // The branch is one of two outputs of the fork and one of two
                                     // inputs of the join, so removing it leaves both with one in
                                     // and one out, and both collapse. That leaves three points on
                                     // each path, 6 in all.
                                     EXPECT_EQ(Run(PointAfter(fork, 1), T::kDeleteBranch), 1);
                                     EXPECT_EQ(CountOf(kEdgeOrJoin), 0);
                                     EXPECT_EQ(CountOf(kEdgeOrFork), 0);
                                     EXPECT_FALSE(Alive(extra));
                                   }}};
       },
       [&] {
         return std::vector<Hyperedge*>{a_.start, b.start};
       },
       {{"Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result",
         "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result"},
        6,
        2,
        2,
        2}},
      {"delete an and-fork branch down to the collapse",
       [&] {
         return std::vector<Step>{{"add an and-fork",
                                   [&] {
                                     ASSERT_EQ(Run(a_.point, T::kAddAndFork), 1);
                                     // Fork and join bars share the type kEdgeSynchronization; an
                                     // and-fork is the one with a single input.
                                     fork = Last(kEdgeSynchronization);
                                   }},
                                  {"delete the new branch", [&] {
                                     EXPECT_EQ(Run(PointAfter(fork, 2), T::kDeleteBranch), 1);
                                   }}};
       },
       [&] { return std::vector<Hyperedge*>{a_.start}; },
       {{"Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result"}, 3, 1, 1, 1}},
      DecomposeFromJoin("decompose from an or-join", T::kOrJoin),
      DecomposeFromJoin("decompose from an and-join", T::kAndJoin),
      {"decompose from a stub's input",
       [&] {
         return std::vector<Step>{
             {"add a stub on a", [&] { ASSERT_EQ(Run(a_.point, T::kAddStub), 1); }},
             {"draw b and join it with the stub",
              [&] {
                b = Draw(0.7f, "b");
                // Path b's end goes into the stub, which makes b's point the stub's second input.
                ASSERT_EQ(b.end->PerformDouble(T::kJoinWithStub, Last(kEdgeStub), true),
                          Applicability::kYes);
                ASSERT_EQ(Last(kEdgeStub)->SourceCount(), 2);
              }},
             {"decompose b from the stub",
              [&] { EXPECT_EQ(Run(b.point, T::kDecomposeFromStub), 1); }},
             {"a single input stays", [&] {
                EXPECT_EQ(PointBefore(Last(kEdgeStub))->Perform(T::kDecomposeFromStub, false),
                          Applicability::kNo);
                // LabelNumber ties a point to its stub: inputs count 1, 2 and so on, outputs -1,
                // -2, and a point not beside a stub has 0. When b leaves, its point falls back to
                // 0 and the remaining input has number 1.
                EXPECT_EQ(PointBefore(Last(kEdgeStub))->LabelNumber(), 1);
                EXPECT_EQ(b.point->LabelNumber(), 0);
              }}};
       },
       [&] {
         // The stub divides a into two paths, one before it and one after, and b is the third. The
         // empty points are the two beside the stub and the one on b.
         return std::vector<Hyperedge*>{a_.start, b.start};
       },
       {{"Start -1- Empty Point -0- Stub -1- Empty Point -0- Result",
         "Start -1- Empty Point -0- Result"},
        3,
        2,
        2,
        3}},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    // gtest has already run SetUp once and will run TearDown once more at the end. Tearing down
    // first and then setting up keeps the calls paired and gives each scenario an untouched map.
    TearDown();
    SetUp();
    for (const Step& step : scenario.steps()) {
      SCOPED_TRACE(step.name);
      step.run();
      // ASSERT ends the whole test here, as further steps on an inconsistent map would tell
      // nothing.
      ASSERT_EQ(Problems(), "");
    }
    std::vector<std::string> walks;
    for (Hyperedge* start : scenario.starts()) walks.push_back(Walk(start));
    EXPECT_EQ(walks, scenario.expected.walks);
    EXPECT_EQ(CountOf(kEdgeEmpty), scenario.expected.empties);
    EXPECT_EQ(CountOf(kEdgeStart), scenario.expected.starts);
    EXPECT_EQ(CountOf(kEdgeResult), scenario.expected.results);
    EXPECT_EQ(LivePaths(), scenario.expected.paths);
  }
}

TEST_F(EmptyPathEditingTest, CutPathWithLabelsShownAsksOnceForTheSecondPathsLabel) {
  gShowPathLabels = 1;
  // The prompt comes up inside the cut itself, so its answer must be waiting beforehand. The
  // prompt offers the old label "a" as its starting text.
  Script().QueueInputText(true, "second");
  ASSERT_EQ(Run(a_.point, T::kCutPath), 1);
  EXPECT_EQ(Script().CountOf("InputText"), 1);
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter unique label for second path|a)");
  auto* second_start = static_cast<Start*>(Last(kEdgeStart));
  Hyperedge* first_end = Last(kEdgeResult);
  // The first half stays the current path and keeps the label "a"; the second half, with the new
  // start, takes the label typed in.
  EXPECT_EQ(gDisplayManager->CurrentPath(), first_end->GetPath());
  EXPECT_NE(first_end->GetPath(), second_start->GetPath());
  EXPECT_EQ(first_end->GetPath()->EndEdge(), first_end);
  EXPECT_EQ(second_start->GetPath()->StartEdge(), second_start);
  EXPECT_STREQ(After(second_start)->GetPathLabel()->GetLabel(), "second");
  EXPECT_STREQ(Before(first_end)->GetPathLabel()->GetLabel(), "a");
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, CutPathIsNotOfferedOnAConnectedPointButAddPointIs) {
  Empty* second = AddPointAfter(a_.point);
  // The point now has a second target, a connection node, and so refuses to be cut or deleted. The
  // last check shows that the refusal belongs to the point and not to the whole path.
  second->AttachTarget(new Node(kNodeConnection));  // the path's end triggers a waiting place
  EXPECT_EQ(second->Perform(T::kCutPath, false), Applicability::kNo);
  EXPECT_EQ(second->Perform(T::kDeletePoint, false), Applicability::kNo);
  EXPECT_EQ(second->Perform(T::kAddPoint, false), Applicability::kYes);
  EXPECT_EQ(a_.point->Perform(T::kCutPath, false), Applicability::kYes);
}

// The point before takes over the deleted point's target node, and the node between the two goes.
// The chain point, middle_source, middle, middle_target, last becomes point, middle_target, last,
// one node fewer.
TEST_F(EmptyPathEditingTest, DeletePointAbsorbsThePointIntoThePointBeforeIt) {
  Empty* middle = AddPointAfter(a_.point);
  Empty* last = AddPointAfter(middle);
  Node* middle_source = middle->SourceNodes()->FirstItem();
  Node* middle_target = middle->TargetNodes()->FirstItem();
  // Marks the point with a characteristic, a shown label and a condition, to see that the
  // absorbing point takes them over.
  middle->SetCharacteristic(kFailurePoint);
  middle->SetShowLabel(true);
  // Six characters: five for "ready" and one for the terminating zero. The array is handed to the
  // point, and the test does not free it.
  char* condition = new char[6];
  std::snprintf(condition, 6, "%s", "ready");
  middle->AddPrecondition(condition);
  const int nodes = Graph()->Nodes()->Size();

  ASSERT_EQ(Run(middle, T::kDeletePoint), 1);
  EXPECT_FALSE(Alive(middle));
  EXPECT_FALSE(Graph()->HasNode(middle_source));
  EXPECT_EQ(Graph()->Nodes()->Size(), nodes - 1);
  EXPECT_EQ(a_.point->TargetNodes()->FirstItem(), middle_target);
  EXPECT_EQ(middle_target->PreviousEdge(), a_.point);
  EXPECT_EQ(PointAfter(a_.point), last);
  EXPECT_EQ(a_.point->Characteristic(), kFailurePoint);
  EXPECT_TRUE(a_.point->ShowLabel());
  // The sum over both lists must be 1: the condition has moved over and was neither lost nor
  // doubled.
  EXPECT_EQ(a_.point->Conditions()->List(1)->Size() + a_.point->Conditions()->List(2)->Size(), 1);
  EXPECT_EQ(Problems(), "");

  // The first point of the path has no empty point before it: the one after absorbs it.
  Node* first_target = a_.point->TargetNodes()->FirstItem();
  Node* first_source = a_.point->SourceNodes()->FirstItem();
  // The mirror case: `last` takes over the source node, and the node between the two goes. The
  // start therefore still leads to the same node, now followed by `last`.
  ASSERT_EQ(a_.point->Delete(), 1);
  EXPECT_FALSE(Graph()->HasNode(first_target));
  EXPECT_EQ(last->SourceNodes()->FirstItem(), first_source);
  EXPECT_EQ(first_source->NextEdge(), last);
  EXPECT_EQ(Walk(a_.start), "Start -1- Empty Point -0- Result");
  EXPECT_EQ(last->Delete(), 0);  // the only point left stays
  EXPECT_EQ(Problems(), "");
}

// Adding a stub at a point leaves an empty point on each side of it. Between two neighbouring
// stubs, the output of the first and the input of the second are different points, numbered -1 and
// 1. Deleting either would leave one point to carry both numbers.
TEST_F(EmptyPathEditingTest, AStubKeepsAnEmptyPointOfItsOwnOnEachSide) {
  ASSERT_EQ(Run(a_.point, T::kAddStub), 1);
  auto* first = static_cast<Stub*>(Last(kEdgeStub));
  ASSERT_EQ(Run(PointAfter(first), T::kAddStub), 1);
  auto* second = static_cast<Stub*>(Last(kEdgeStub));
  Empty* output = PointAfter(first);
  Empty* input = PointBefore(second);
  ASSERT_EQ(PointAfter(output), input);
  EXPECT_EQ(output->Perform(T::kDeletePoint, false), Applicability::kNo);
  EXPECT_EQ(input->Perform(T::kDeletePoint, false), Applicability::kNo);
  EXPECT_EQ(input->Delete(), 0);

  // With a third point between them, the middle one may go, and the stubs keep their numbers.
  Empty* middle = AddPointAfter(output);
  // Number 0 means the point serves neither stub, so it is free to go.
  ASSERT_EQ(middle->LabelNumber(), 0);
  EXPECT_EQ(Run(middle, T::kDeletePoint), 1);
  EXPECT_EQ(PointAfter(first)->LabelNumber(), -1);
  EXPECT_EQ(PointBefore(second)->LabelNumber(), 1);
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, DeleteBranchOfAThreeBranchOrForkAsksForTheForksLabel) {
  gShowPathLabels = 1;
  Script().QueueInputText(false);  // the new branches' labels
  Script().QueueInputText(false);
  ASSERT_EQ(Run(a_.point, T::kAddOrFork), 1);
  Hyperedge* fork = Last(kEdgeOrFork);
  ASSERT_EQ(fork->Perform(T::kAddBranch, true), Applicability::kYes);
  ASSERT_EQ(fork->TargetCount(), 3);
  ASSERT_EQ(Problems(), "");
  Empty* branch = PointAfter(fork, 2);
  Hyperedge* branch_end = After(branch);
  ASSERT_EQ(branch_end->EdgeType(), kEdgeResult);
  // Counted after the set-up, whose prompts would otherwise blur the check that the deletion asks
  // exactly once.
  const int prompts = Script().CountOf("InputText");

  Script().QueueInputText(false);
  EXPECT_EQ(branch->Perform(T::kDeleteBranch, false), Applicability::kYes);
  EXPECT_EQ(PointBefore(fork)->Perform(T::kDeleteBranch, false),
            Applicability::kNo);   // not a branch's first point
  ASSERT_EQ(branch->Delete(), 1);  // the Delete key on a branch's first point deletes the branch
  EXPECT_FALSE(Alive(branch));
  EXPECT_FALSE(Alive(branch_end));
  // Two branches remain, so the fork stays and needs no collapse, unlike in the two-branch
  // scenarios.
  EXPECT_EQ(fork->TargetCount(), 2);
  EXPECT_EQ(Script().CountOf("InputText"), prompts + 1);
  EXPECT_NE(Script().LastCall("InputText").find("Enter new label for Or Fork"), std::string::npos);
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, DeleteBranchIsNotOfferedOnABranchThatEndsAtAStub) {
  Script().QueueInputText(false);  // the new branch's label
  ASSERT_EQ(Run(a_.point, T::kAddOrFork), 1);
  Hyperedge* fork = Last(kEdgeOrFork);
  Empty* branch = PointAfter(fork, 2);
  // The same point is offered the deletion while its branch still ends at a result, so the later
  // refusal comes from the stub alone.
  ASSERT_EQ(branch->Perform(T::kDeleteBranch, false), Applicability::kYes);
  // The stub goes on a further point, so `branch` remains the first point behind the fork, and the
  // branch's path now ends at the stub.
  ASSERT_EQ(Run(AddPointAfter(branch), T::kAddStub), 1);
  ASSERT_EQ(branch->GetPath()->EndEdge(), Last(kEdgeStub));
  EXPECT_EQ(branch->Perform(T::kDeleteBranch, false), Applicability::kNo);
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, DeleteBranchIsNotOfferedOnABranchThatRunsIntoAnAndFork) {
  Script().QueueInputText(false);  // the new or-fork branch's label
  ASSERT_EQ(Run(a_.point, T::kAddOrFork), 1);
  Hyperedge* fork = Last(kEdgeOrFork);
  Empty* branch = PointAfter(fork, 2);
  Script().QueueInputText(false);  // the new and-fork branch's label
  // Again a second point carries the new element, which leaves `branch` first behind the or-fork,
  // with its path ending at the bar.
  ASSERT_EQ(Run(AddPointAfter(branch), T::kAddAndFork), 1);
  Hyperedge* bar = Last(kEdgeSynchronization);
  ASSERT_EQ(branch->GetPath()->EndEdge(), bar);
  EXPECT_EQ(branch->Perform(T::kDeleteBranch, false), Applicability::kNo);
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, DecomposeFromJoinOnlyBeforeAJoin) {
  // Labels asked for by the fork and the joins as they are made.
  for (int i = 0; i < 4; ++i) Script().QueueInputText(false);
  ASSERT_EQ(Run(a_.point, T::kAddAndFork), 1);
  Hyperedge* bar = Last(kEdgeSynchronization);
  // Before an and-fork bar (one input) there is no join to leave.
  EXPECT_EQ(PointBefore(bar)->Perform(T::kDecomposeFromJoin, false), Applicability::kNo);
  EXPECT_EQ(PointAfter(bar)->Perform(T::kDecomposeFromJoin, false), Applicability::kNo);

  DrawnPath b = Draw(0.7f, "b");
  DrawnPath c = Draw(0.9f, "c");
  ASSERT_EQ(b.end->PerformDouble(T::kOrJoin, c.point, true), Applicability::kYes);
  DrawnPath d = Draw(0.1f, "d");
  Hyperedge* join = After(b.point);
  ASSERT_EQ(join->EdgeType(), kEdgeOrJoin);
  // Joining to the join itself, instead of to a point, adds a third input to it and makes no
  // second join.
  ASSERT_EQ(d.end->PerformDouble(T::kOrJoin, join, true), Applicability::kYes);
  ASSERT_EQ(join->SourceCount(), 3);
  ASSERT_EQ(Problems(), "");

  // Three inputs: one leaves, the join stays and with labels shown asks for its output's label.
  gShowPathLabels = 1;
  Script().QueueInputText(false);
  // Three inputs less one leaves two, so the join does not collapse. Path b gets a result of its
  // own in place of the join.
  ASSERT_EQ(Run(b.point, T::kDecomposeFromJoin), 1);
  EXPECT_TRUE(Alive(join));
  EXPECT_EQ(join->SourceCount(), 2);
  EXPECT_NE(Script().LastCall("InputText").find("Enter new label for Or Join output path"),
            std::string::npos);
  EXPECT_EQ(Walk(b.start), "Start -1- Empty Point -0- Result");
  EXPECT_EQ(b.point->GetPath()->EndEdge(), After(b.point));
  // The path that has left becomes the current one, and the current label follows it; both are
  // globals that later edits read.
  EXPECT_EQ(gDisplayManager->CurrentPath(), b.point->GetPath());
  EXPECT_EQ(gCurrentPathLabel, b.point->GetPathLabel());
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, DecomposeFromAStubsOutputStartsThePathAnew) {
  ASSERT_EQ(Run(a_.point, T::kAddStub), 1);
  auto* stub = static_cast<Stub*>(Last(kEdgeStub));
  EXPECT_EQ(PointAfter(stub)->Perform(T::kDecomposeFromStub, false),
            Applicability::kNo);  // a single output
  DrawnPath c = Draw(0.9f, "c");
  // Merging by c's start makes the rest of c an output of the stub: its point becomes the second
  // output, number -2.
  ASSERT_EQ(c.start->PerformDouble(T::kMerge, stub, true),
            Applicability::kYes);  // c's start merges into the stub
  ASSERT_EQ(stub->TargetCount(), 2);
  Empty* second_output = PointAfter(stub, 2);
  ASSERT_EQ(second_output->LabelNumber(), -2);
  ASSERT_EQ(Problems(), "");

  // Leaving on the output side is the reverse of leaving on the input side: the freed path lacks a
  // beginning, so it gets a new start, as a freed input gets a new result. Its point returns to 0,
  // and the other output keeps -1.
  ASSERT_EQ(Run(second_output, T::kDecomposeFromStub), 1);
  EXPECT_EQ(stub->TargetCount(), 1);
  EXPECT_EQ(second_output->LabelNumber(), 0);
  EXPECT_EQ(PointAfter(stub)->LabelNumber(), -1);
  Hyperedge* new_start = Before(second_output);
  ASSERT_EQ(new_start->EdgeType(), kEdgeStart);
  EXPECT_EQ(second_output->GetPath()->StartEdge(), new_start);
  EXPECT_EQ(Walk(new_start), "Start -1- Empty Point -0- Result");
  EXPECT_EQ(Problems(), "");
}

TEST_F(EmptyPathEditingTest, DoubleClickEntersAStubsPluginElseEditsTheShownLabel) {
  // Together with the path labels that SetUp has hidden, this leaves no label for a double click
  // to edit.
  a_.point->SetShowLabel(false);
  EXPECT_EQ(a_.point->Edit(), 2);  // labels hidden: nothing to do
  gShowPathLabels = 1;
  Script().QueueInputText(true, "renamed");
  // Edit gives 1 when a label was changed and 2 when nothing in the map was, be it for want of a
  // label or after a cancel.
  EXPECT_EQ(a_.point->Edit(), 1);
  EXPECT_STREQ(a_.point->GetPathLabel()->GetLabel(), "renamed");
  Script().QueueInputText(false);
  EXPECT_EQ(a_.point->Edit(), 2);  // the prompt cancelled

  ASSERT_EQ(Run(a_.point, T::kAddStub), 1);
  auto* stub = static_cast<Stub*>(Last(kEdgeStub));
  Empty* input = PointBefore(stub);
  EXPECT_EQ(input->Perform(T::kFollowPathInSubmap, false), Applicability::kNo);  // no plug-in yet
  Map* plugin = new Map("plug", kPluginMap);
  // The stub now has a map to enter, so following the path is offered at its output as well as at
  // its input.
  stub->InstallPlugin(plugin);
  EXPECT_EQ(input->Perform(T::kFollowPathInSubmap, false), Applicability::kYes);
  EXPECT_EQ(PointAfter(stub)->Perform(T::kFollowPathInSubmap, false), Applicability::kYes);
  // Path labels are still shown, so without the plug-in this double click would ask for a label.
  // The unchanged count shows that entering the plug-in comes first; the result is 2 because just
  // the current map switches.
  const int prompts = Script().CountOf("InputText");
  EXPECT_EQ(input->Edit(), 2);
  EXPECT_EQ(gDisplayManager->CurrentMap(), plugin);
  EXPECT_EQ(Script().CountOf("InputText"), prompts);
}

}  // namespace
