/*
 * Exercises an or-fork from its creation on a drawn path to its scenario scans: editing, branch
 * records, saved and reported text, and the choice of a branch. The base fixture builds a
 * three-element path in a real map, and many tests then turn its middle point into a fork.
 * Branches are reached through the fork's target nodes, where output i leads to the first element
 * of branch i. The display, report and engine state is global, so fixtures and tests put it back
 * after changing it. The traversal tests add boolean variables and read the results from the calls
 * that the engine and toolkit doubles recorded.
 */
#include "paths/or_fork.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_label.h"
#include "paths/path_probe.h"
#include "paths/transformation_manager.h"
#include "support/captured_file.h"
#include "support/element_output.h"
#include "support/engine_double.h"
#include "support/figure_consistency.h"
#include "support/map_consistency.h"
#include "support/scripted_toolkit.h"

namespace {

using T = Transformation;

// Ends each line with a newline, so an empty list gives an empty string and a failed comparison
// prints one problem per line.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void Place(Hyperedge* element, float x, float y) {
  element->GetFigure()->SetPosition(x, y, true, true, true, true);
}

struct Point {
  float x, y;
};

Point At(const Figure* figure) {
  Point p{};
  figure->GetPosition(&p.x, &p.y);
  return p;
}

// A map holding one path, start point - empty point - end point from x 0.2 to 0.6 at y 0.5, made
// as path drawing makes it; picking the empty point made its path current. Each test may turn
// the empty point into an or-fork.
class OrForkTest : public PathModelTest {
 protected:
  void SetUp() override {
    PathModelTest::SetUp();
    // The engine double is reset here and once more in TearDown, so calls recorded by one test do
    // not count in the next.
    Engine().Reset();
    // Installed before the path is built, so the check is already in place for the figure changes
    // made below.
    SetFigureConsistencyCheck(CheckPathFigures);
    path_ = new Path(gDisplayManager, true);
    // CreatePath takes no arguments, so the current path and the current label have to be in these
    // globals before it is called.
    gDisplayManager->SetCurrentPath(path_);
    gCurrentPathLabel = new PathLabel("main", map_);
    Cltn<Hyperedge*>* elements = TransformationManager::Instance()->CreatePath();
    start_ = elements->FirstItem();
    // The cast is unchecked and relies on the element order start point, empty point, end point.
    point_ = static_cast<Empty*>(elements->GetAt(1));
    end_ = elements->LastItem();
    // Only the collection is deleted here; the three elements are used afterwards through the
    // members.
    delete elements;
    const float xs[] = {0.2f, 0.4f, 0.6f};
    Hyperedge* placed[] = {start_, point_, end_};
    // The figures join the path in drawing order, from start to end, each one already at its
    // position.
    for (int i = 0; i < 3; ++i) {
      Place(placed[i], xs[i], 0.5f);
      path_->AddFigure(placed[i]->GetFigure());
    }
    ExpectConsistent();
  }

  void TearDown() override {
    // Taken out before the base class tears the map down, so the check cannot run on a
    // half-dismantled path.
    SetFigureConsistencyCheck(nullptr);
    PathModelTest::TearDown();
    Engine().Reset();
  }

  // An empty text means that no problem was found; otherwise the failure message lists the
  // problems themselves.
  void ExpectConsistent() { EXPECT_EQ(Joined(CheckMapConsistency(map_)), ""); }

  // The point becomes a fork; returns it.
  OrFork* MakeFork() {
    // With false, Perform only answers whether the transformation applies; with true it carries it
    // out. The edit must therefore still be possible after the first call.
    EXPECT_EQ(point_->Perform(T::kAddOrFork, false), Applicability::kYes);
    EXPECT_EQ(point_->Perform(T::kAddOrFork, true), Applicability::kYes);
    // One element stands between the start point and the fork, hence two steps. The edge type is
    // checked before the cast that depends on it.
    Hyperedge* fork = start_->NextEdge()->NextEdge();
    EXPECT_EQ(fork->EdgeType(), kEdgeOrFork);
    return static_cast<OrFork*>(fork);
  }

  // The first element of the branch at output `index` (from 0).
  static Hyperedge* BranchStart(OrFork* fork, int index) {
    return fork->TargetNodes()->GetAt(index)->NextEdge();
  }

  // A branch path begins with an attachment rather than with the fork's own figure. The result is
  // null when the first figure is of another kind, which callers check.
  static OrNullFigure* AttachmentOf(Hyperedge* branch_start) {
    return dynamic_cast<OrNullFigure*>(branch_start->GetPath()->FirstFigure());
  }

  Path* path_ = nullptr;
  Hyperedge* start_ = nullptr;
  Empty* point_ = nullptr;
  Hyperedge* end_ = nullptr;
};

// ---- Editing

TEST_F(OrForkTest, AddOrForkMakesTwoDefaultBranchesEachOnItsOwnPath) {
  OrFork* fork = MakeFork();
  ExpectConsistent();
  ASSERT_EQ(fork->BranchCount(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The record is looked up by its output node, not by position, so it stays attached to its
    // branch when the outputs are reordered.
    BranchCharacteristic* branch = fork->BranchOf(fork->TargetNodes()->GetAt(i));
    ASSERT_NE(branch, nullptr);
    // Each branch starts at 1.0 on its own, so the defaults of two branches add up to 2 and are
    // not normalised.
    EXPECT_FLOAT_EQ(branch->Probability(), 1.0f);
    EXPECT_FALSE(branch->HasCondition());
    EXPECT_EQ(branch->Characteristic(), nullptr);
    Hyperedge* first = BranchStart(fork, i);
    EXPECT_EQ(first->EdgeType(), kEdgeEmpty);
    // The branch path names the fork as its start element, while its first figure is an attachment
    // whose parent is the fork's figure. The fork's figure itself lies on the input path.
    EXPECT_EQ(first->GetPath()->StartEdge(), fork);
    ASSERT_NE(AttachmentOf(first), nullptr);
    EXPECT_EQ(AttachmentOf(first)->Parent(), fork->GetFigure());
  }
  // The input path ends at the fork's figure; the branches run on separate paths.
  EXPECT_EQ(fork->GetPath()->LastFigure(), fork->GetFigure());
  EXPECT_EQ(fork->GetPath()->EndEdge(), fork);
  EXPECT_NE(BranchStart(fork, 0)->GetPath(), BranchStart(fork, 1)->GetPath());
  EXPECT_EQ(fork->ForkFigure()->Branches()->Size(), 2);
  // The new branch's end point is the figure being worked on.
  Hyperedge* new_end = BranchStart(fork, 1)->NextEdge();
  EXPECT_EQ(new_end->EdgeType(), kEdgeResult);
  EXPECT_EQ(gDisplayManager->ActiveFigure(), new_end->GetFigure());
  EXPECT_TRUE(new_end->GetFigure()->IsSelected());
  // The continuing branch lies above the new one, so it is branch 1 of the fan.
  EXPECT_EQ(AttachmentOf(BranchStart(fork, 0))->Index(), 1);
  EXPECT_EQ(AttachmentOf(BranchStart(fork, 1))->Index(), 2);
}

TEST_F(OrForkTest, TransformationsKeepTheMapConsistentAtEveryStep) {
  // Filled by the first step. The steps capture it by reference, so the later ones see the fork
  // made there.
  OrFork* fork = nullptr;
  struct Step {
    const char* name;
    std::function<Applicability()> run;
    int branches;
  };
  // The steps run in this order on one fork, and each starts from the map that the one before it
  // left. Reordering them changes the expected branch counts.
  const Step steps[] = {
      {"add or fork",
       [&] {
         fork = MakeFork();
         return Applicability::kYes;
       },
       2},
      {"add branch", [&] { return fork->Perform(T::kAddBranch, true); }, 3},
      {"rotate upward",
       [&] {
         // The answer must be queued before Perform, which opens the menu while it runs. Entry 3
         // turns the fork to 90 degrees.
         Script().QueuePopUpMenu(3);
         return fork->Perform(T::kRotate, true);
       },
       3},
      {"add branch facing up", [&] { return fork->Perform(T::kAddBranch, true); }, 4},
      {"add point on a branch",
       [&] {
         // Picking the point makes its path the current one.
         gDisplayManager->SetCurrentPath(BranchStart(fork, 1)->GetPath());
         // The new point lengthens an existing branch, so the number of branches stays at 4.
         return static_cast<Empty*>(BranchStart(fork, 1))->Perform(T::kAddPoint, true);
       },
       4},
      {"rotate backward",
       [&] {
         Script().QueuePopUpMenu(2);
         return fork->Perform(T::kRotate, true);
       },
       4},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_EQ(step.run(), Applicability::kYes);
    // Ends the test if the first step delivered no fork, because the lines below dereference it.
    ASSERT_NE(fork, nullptr);
    EXPECT_EQ(fork->BranchCount(), step.branches);
    // The outputs, the branch records and the attachments of the figure are separate collections
    // that must grow together. After "add branch", for example, all three hold 3.
    EXPECT_EQ(fork->Branches()->Size(), step.branches);
    EXPECT_EQ(fork->ForkFigure()->Branches()->Size(), step.branches);
    ExpectConsistent();
  }
  // Every attachment has its own index in the fan.
  std::set<int> indexes;
  // A set drops duplicates, so two attachments sharing an index would leave fewer than four
  // entries and fail the comparison.
  for (int i = 0; i < fork->BranchCount(); ++i)
    indexes.insert(AttachmentOf(BranchStart(fork, i))->Index());
  EXPECT_EQ(indexes, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(OrForkTest, AddBranchPlacesTheBranchBelowTheForkAndAsksForItsLabelWithLabelsShown) {
  OrFork* fork = MakeFork();
  // Gives the fork a known position, since the positions expected below are offsets from it.
  Place(fork, 0.4f, 0.5f);
  gShowPathLabels = 1;
  // Queued ahead of the edit because the prompt is answered from the script while Perform runs.
  Script().QueueInputText(true, "third");
  EXPECT_EQ(fork->Perform(T::kAddBranch, false), Applicability::kYes);
  EXPECT_EQ(fork->Perform(T::kAddBranch, true), Applicability::kYes);
  // The switch is global, so it goes back to 0 as soon as the edit is done.
  gShowPathLabels = 0;
  ExpectConsistent();
  Hyperedge* branch = BranchStart(fork, 2);
  // From the fork at (0.4, 0.5) the first element lies 0.04 to the right and 0.055 lower, at
  // (0.44, 0.555). The end point follows another 0.04 to the right and 0.04 lower, at (0.48,
  // 0.595).
  EXPECT_NEAR(At(branch->GetFigure()).x, 0.44f, 1e-5);
  EXPECT_NEAR(At(branch->GetFigure()).y, 0.555f, 1e-5);
  EXPECT_NEAR(At(branch->NextEdge()->GetFigure()).x, 0.48f, 1e-5);
  EXPECT_NEAR(At(branch->NextEdge()->GetFigure()).y, 0.595f, 1e-5);
  EXPECT_NE(Script().LastCall("InputText").find("Enter new Label for Or Fork branch"),
            std::string::npos);
  EXPECT_STREQ(branch->GetPathLabel()->GetLabel(), "third");
  EXPECT_FALSE(fork->GetFigure()->IsSelected());
  // The layout flag is global too and must be on when the edit returns, or later edits would run
  // with it off.
  EXPECT_TRUE(gBranchLayoutEnabled);
}

TEST_F(OrForkTest, RotateAsksForTheOrientationAndMarksTheDesignModifiedOnlyWhenItChanged) {
  OrFork* fork = MakeFork();
  // Asking alone opens no menu, so no answer is queued for this call.
  EXPECT_EQ(fork->Perform(T::kRotate, false), Applicability::kYes);
  struct Case {
    int entry;
    int orientation;
    Applicability result;
  };
  // Entries 1 to 4 select 0, 180, 90 and 270 degrees. The first 3 turns the fork to 90 and counts
  // as a change; the second 3 finds it at 90 already and gives kNo. Entry 0 selects nothing and
  // leaves the 90 in place.
  const Case cases[] = {{3, 90, Applicability::kYes},  {3, 90, Applicability::kNo},
                        {0, 90, Applicability::kNo},   {4, 270, Applicability::kYes},
                        {2, 180, Applicability::kYes}, {1, 0, Applicability::kYes}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Script().QueuePopUpMenu(c.entry);
    EXPECT_EQ(fork->Perform(T::kRotate, true), c.result);
    EXPECT_EQ(fork->ForkFigure()->Orientation(), c.orientation);
  }
  EXPECT_NE(Script().LastCall("PopUpMenu").find(" Forward "), std::string::npos);
  // A transformation that a fork does not offer gets kNo both when asked about and when requested.
  EXPECT_EQ(fork->Perform(T::kDeleteLoop, false), Applicability::kNo);
  EXPECT_EQ(fork->Perform(T::kDeleteLoop, true), Applicability::kNo);
}

TEST_F(OrForkTest, EditSpecificationSortsTheBranchesAndOpensTheDialog) {
  OrFork* fork = MakeFork();
  EXPECT_EQ(fork->Perform(T::kEditForkSpecification, false), Applicability::kYes);
  // The second branch moved above the first one: the dialog lists it first.
  Place(BranchStart(fork, 1), 0.5f, 0.1f);
  // The node is remembered rather than its index, because sorting is expected to move it from
  // output 1 to output 0.
  Node* moved = fork->TargetNodes()->GetAt(1);
  EXPECT_EQ(fork->Perform(T::kEditForkSpecification, true), Applicability::kYes);
  EXPECT_EQ(Script().CountOf("EditForkSpecification"), 1);
  EXPECT_EQ(fork->TargetNodes()->GetAt(0), moved);
  // Edit opens the same dialog by another route, so the count of recorded calls rises from 1 to 2.
  EXPECT_EQ(fork->Edit(), 1);
  EXPECT_EQ(Script().CountOf("EditForkSpecification"), 2);
}

TEST_F(OrForkTest, CollapseLeavesOneEmptyPointWithTheRemainingBranchsLabel) {
  OrFork* fork = MakeFork();
  // Take the new branch away as deleting it does: its attachment, its elements and its node.
  Hyperedge* branch = BranchStart(fork, 1);
  Hyperedge* branch_end = branch->NextEdge();
  Node* output = fork->TargetNodes()->GetAt(1);
  // The attachment is found through the branch's first element, so it has to go before that
  // element is removed.
  gDisplayManager->DeletePathStartFigure(branch);
  // A node is detached from the elements on both sides before it leaves the graph, so that neither
  // keeps a link to it.
  fork->DetachTarget(output);
  branch->DetachSource(output);
  Graph()->RemoveNode(output);
  // The node between the branch's first element and its end point, which has to go as well before
  // the two elements can.
  Node* inner = branch->TargetNodes()->FirstItem();
  branch->DetachTarget(inner);
  branch_end->DetachSource(inner);
  Graph()->RemoveNode(inner);
  Graph()->RemoveEdge(branch_end);
  Graph()->RemoveEdge(branch);
  // Marks the branch that stays, so that the check below can tell where the label of the resulting
  // point came from.
  BranchStart(fork, 0)->GetPathLabel()->SetLabel("kept");

  // Collapse is called with a single branch left on the fork. The fork pointer is not used after
  // this call.
  fork->Collapse();
  ExpectConsistent();
  for (int i = 0; i < Graph()->Edges()->Size(); ++i)
    EXPECT_NE(Graph()->Edges()->GetAt(i)->EdgeType(), kEdgeOrFork);
  // The point that took the fork's place is found by walking from the start point, which the
  // collapse leaves alone.
  Hyperedge* point = start_->NextEdge()->NextEdge();
  ASSERT_EQ(point->EdgeType(), kEdgeEmpty);
  EXPECT_STREQ(point->GetPathLabel()->GetLabel(), "kept");
  // One path again, from the start point to the end point.
  EXPECT_EQ(start_->GetPath(), end_->GetPath());
  EXPECT_EQ(gDisplayManager->ActiveFigure(), nullptr);
}

// ---- Branch records

TEST_F(OrForkTest, ARemovedBranchsCharacteristicIsOfferedToTheNextBranch) {
  auto* fork = new OrFork();
  Node* first = new Node(kNodeOrdinary);
  Node* second = new Node(kNodeOrdinary);
  Node* third = new Node(kNodeOrdinary);
  // Attaching a target creates its branch record, so BranchOf can be used on the node straight
  // away.
  fork->AttachTarget(first);
  fork->AttachTarget(second);
  // All three values of the second branch are set, but the text is the only one expected to
  // outlive the branch.
  fork->BranchOf(second)->SetCharacteristic("on failure");
  fork->BranchOf(second)->SetProbability(0.25f);
  fork->BranchOf(second)->SetCondition("");
  fork->DetachTarget(second);
  // The record goes with the detached node; its text is kept on the fork itself.
  EXPECT_EQ(fork->BranchOf(second), nullptr);
  EXPECT_STREQ(fork->KeptCharacteristic(), "on failure");
  // The third branch takes over the kept text but not the probability: it starts at 1.0, not at
  // the 0.25 of the removed branch.
  fork->AttachTarget(third);
  BranchCharacteristic* branch = fork->BranchOf(third);
  ASSERT_NE(branch, nullptr);
  EXPECT_STREQ(branch->Characteristic(), "on failure");
  EXPECT_FLOAT_EQ(branch->Probability(), 1.0f);
  EXPECT_FALSE(branch->HasCondition());
  // Attaching a node twice makes no second record.
  fork->AttachTarget(third);
  // Four attach calls and one detach leave the records of the first and the third node.
  EXPECT_EQ(fork->Branches()->Size(), 2);
}

TEST_F(OrForkTest, CharacteristicWithoutTextIsDropped) {
  // The record is used on its own here, with null for all three constructor arguments.
  BranchCharacteristic branch(nullptr, nullptr, nullptr);
  // Text made up only of spaces and tabs counts as no text and is stored as null, so callers need
  // a single test for "no characteristic".
  branch.SetCharacteristic("  \t");
  EXPECT_EQ(branch.Characteristic(), nullptr);
  branch.SetCharacteristic("busy");
  EXPECT_STREQ(branch.Characteristic(), "busy");
  // Null removes a text that was set before.
  branch.SetCharacteristic(nullptr);
  EXPECT_EQ(branch.Characteristic(), nullptr);
}

TEST_F(OrForkTest, ConditionIsStoredWithVariableIdsAndShownWithNames) {
  auto* ready = new BooleanVariable("ready", false);
  auto* busy = new BooleanVariable("busy", false);
  BranchCharacteristic branch(nullptr, nullptr, nullptr);
  branch.SetCondition("ready & !busy");
  // With ids 4 and 5, for example, "ready & !busy" is stored as "bv4 & !bv5". ConditionText turns
  // the ids back into names.
  const std::string stored =
      "bv" + std::to_string(ready->Id()) + " & !bv" + std::to_string(busy->Id());
  EXPECT_STREQ(branch.Condition(), stored.c_str());
  EXPECT_EQ(branch.ConditionText(), "ready & !busy");
  EXPECT_EQ(ready->ReferenceCount(), 1);
  EXPECT_EQ(busy->ReferenceCount(), 1);
  // Replacing a condition releases the variables of the old one and counts those of the new one.
  // So ready drops from 1 to 0, while busy is named in both and stays at 1.
  branch.SetCondition("busy");
  EXPECT_EQ(ready->ReferenceCount(), 0);
  EXPECT_EQ(busy->ReferenceCount(), 1);
  // An empty text removes the condition and with it the last reference to busy.
  branch.SetCondition("");
  EXPECT_FALSE(branch.HasCondition());
  EXPECT_EQ(busy->ReferenceCount(), 0);
  EXPECT_EQ(branch.ConditionText(), "");
  // The record outlives the variables, as it is destroyed at the end of the test, but its
  // condition was cleared above and it no longer names them.
  BooleanVariable::DeleteAll();
}

TEST_F(OrForkTest, SortingOrdersBranchesByTheirFirstElementsAlongTheFan) {
  struct Case {
    const char* name;
    int orientation;
    std::vector<Point> positions;  // of the branches' first elements, in output order
    std::vector<int> order;        // the old output positions in their new order
  };
  // At 0 and 180 degrees the branches sort by y, at 90 and 270 by x. For y values 0.6, 0.2 and 0.4
  // the old outputs 1, 2, 0 come out in that order. The first case has its x values out of order
  // to show that x plays no part there. In the last case outputs 1 and 2 share y 0.3 and must keep
  // their order.
  const Case cases[] = {
      {"forward, in order", 0, {{0.9f, 0.2f}, {0.1f, 0.4f}, {0.5f, 0.6f}}, {0, 1, 2}},
      {"forward, by y", 0, {{0.1f, 0.6f}, {0.2f, 0.2f}, {0.3f, 0.4f}}, {1, 2, 0}},
      {"backward, by y", 180, {{0.1f, 0.6f}, {0.2f, 0.2f}, {0.3f, 0.4f}}, {1, 2, 0}},
      {"upward, by x", 90, {{0.5f, 0.1f}, {0.1f, 0.3f}, {0.3f, 0.2f}}, {1, 2, 0}},
      {"downward, by x", 270, {{0.5f, 0.1f}, {0.1f, 0.3f}, {0.3f, 0.2f}}, {1, 2, 0}},
      {"equal keys keep their order", 0, {{0.1f, 0.6f}, {0.5f, 0.3f}, {0.2f, 0.3f}}, {1, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* fork = new OrFork();
    fork->ForkFigure()->SetOrientation(c.orientation);
    std::vector<Node*> nodes;
    for (const Point& p : c.positions) {
      // A probe with a figure is enough as a first element, since sorting needs nothing of it but
      // a position.
      auto* first = new Probe(kEdgeEmpty);
      first->GiveFigure();
      first->GetFigure()->SetPosition(p.x, p.y, false, false, false, false);
      // Join returns the node between the fork and the probe, so nodes[i] remembers which node was
      // output i before sorting.
      nodes.push_back(Join(fork, first));
    }
    fork->SortBranchesByPosition();
    for (std::size_t i = 0; i < c.order.size(); ++i)
      EXPECT_EQ(fork->TargetNodes()->GetAt(i), nodes[c.order[i]]) << i;
    // The records stay where they were; they are found through their nodes.
    EXPECT_EQ(fork->Branches()->GetAt(0)->OutputNode(), nodes[0]);
  }
}

TEST_F(OrForkTest, SortingHasNoLimitOnTheNumberOfBranches) {
  auto* fork = new OrFork();
  std::vector<Node*> nodes;
  const int count = 45;
  for (int i = 0; i < count; ++i) {
    auto* first = new Probe(kEdgeEmpty);
    first->GiveFigure();
    // The y values fall from 1.9 to 1.9 - 0.04 * 44 = 0.14. They are all different and in
    // descending order, so sorting has to reverse the whole list: old output 44 ends up first.
    first->GetFigure()->SetPosition(0.5f, 1.9f - 0.04f * static_cast<float>(i), false, false, false,
                                    false);
    nodes.push_back(Join(fork, first));
  }
  fork->SortBranchesByPosition();
  // Ends the test if an output was lost or added, before the loop reads the list by index.
  ASSERT_EQ(fork->TargetCount(), count);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(fork->TargetNodes()->GetAt(i), nodes[count - 1 - i]) << i;
}

TEST_F(OrForkTest, AnnotationCheck) {
  struct Case {
    const char* name;
    const char* fork_name;
    const char* characteristic;
    float probability;
    bool complete;
  };
  // A fork is complete when it has a name and each of its branches has either a text or a
  // probability other than 0. Text alone does not make up for the missing name in the first case.
  const Case cases[] = {
      {"unnamed", "", "every branch described", 1.0f, false},
      {"named, no text, probability 0", "F", nullptr, 0.0f, false},
      {"named, no text, probability 0.5", "F", nullptr, 0.5f, true},
      {"named, text, probability 0", "F", "rare", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* fork = new OrFork();
    fork->SetName(c.fork_name);
    for (int i = 0; i < 2; ++i) {
      fork->AttachTarget(new Node(kNodeOrdinary));
      fork->Branches()->GetAt(i)->SetCharacteristic(c.characteristic);
    }
    // Only the second branch varies; the first keeps its probability of 1.0. The second case thus
    // shows that one undescribed branch is enough to make the fork incomplete.
    fork->Branches()->GetAt(1)->SetProbability(c.probability);
    fork->VerifyAnnotations();
    EXPECT_EQ(fork->AnnotationsIncomplete(), !c.complete);
    // The reset clears the mark whatever the check found, so the next check starts from a clean
    // state.
    fork->ResetAnnotationHighlight();
    EXPECT_FALSE(fork->AnnotationsIncomplete());
  }
}

// ---- Design file, performance data, report

TEST_F(OrForkTest, ForkElementAndLoaderConstructor) {
  auto* fork = new OrFork(12, "a fork with a long name", 0.25f, 0.75f, "Chooses.", 90);
  EXPECT_EQ(fork->LoadNumber(), 12);
  // The name is cut to 19 characters, which here leaves the space after "long" at the end.
  EXPECT_STREQ(fork->HyperedgeName(), "a fork with a long ");
  EXPECT_TRUE(fork->HasName());
  EXPECT_STREQ(fork->GetDescription(), "Chooses.");
  EXPECT_EQ(fork->ForkFigure()->Orientation(), 90);
  EXPECT_FLOAT_EQ(At(fork->GetFigure()).x, 0.25f);
  EXPECT_FLOAT_EQ(At(fork->GetFigure()).y, 0.75f);
  // One indentation level accounts for the three spaces in the expected text. The level is global,
  // so it is reset after the capture.
  IndentXML();
  CapturedFile file;
  fork->SaveXMLDetails(file.get());
  EXPECT_EQ(file.Text(), "   <fork orientation=\"90\" />\n");
  ResetXMLIndentation();
  // The name is not part of the fork element; it is written as an attribute of the enclosing
  // element, in its shortened form.
  EXPECT_NE(XmlOf(fork).find("hyperedge-name=\"a fork with a long \""), std::string::npos);
  EXPECT_FALSE((new OrFork())->HasName());
}

TEST_F(OrForkTest, BranchSpecificationBytes) {
  auto* ready = new BooleanVariable("ready", false);
  OrFork* fork = MakeFork();
  // In the file a branch is identified by the number of its first element, written with an "h" in
  // front.
  const int first = BranchStart(fork, 0)->Number();
  const int second = BranchStart(fork, 1)->Number();
  const std::string head =
      "<path-branching-spec fork-id=\"h" + std::to_string(fork->Number()) + "\" >\n";
  const std::string tail = "</path-branching-spec>\n";
  // Builds the expected text of one branch. An empty characteristic is still written as an
  // attribute, whereas the condition attribute is left out altogether when there is no condition.
  auto line = [](const std::string& characteristic, int segment, const char* probability,
                 const std::string& condition) {
    std::string text = "   <path-branching-characteristic characteristic=\"" + characteristic +
                       "\" empty-segment=\"h" + std::to_string(segment) + "\" probability=\"" +
                       probability + "\"";
    if (!condition.empty()) text += " branch-condition=\"" + condition + "\"";
    return text + " />\n";
  };
  // Defaults are written too.
  EXPECT_EQ(BranchSpecOf(fork),
            head + line("", first, "1.000000", "") + line("", second, "1.000000", "") + tail);

  // Probabilities of 0 without texts are written as well, so they reload as 0.
  fork->Branches()->GetAt(0)->SetProbability(0.0f);
  fork->Branches()->GetAt(1)->SetProbability(0.0f);
  EXPECT_EQ(BranchSpecOf(fork),
            head + line("", first, "0.000000", "") + line("", second, "0.000000", "") + tail);

  // Contains the characters that XML reserves, so the expected line below shows each of them
  // escaped.
  fork->Branches()->GetAt(0)->SetCharacteristic("a<b & \"c\"");
  // Set by variable name but written with the id, as the stored form of the condition goes to the
  // file.
  fork->Branches()->GetAt(1)->SetCondition("ready");
  fork->Branches()->GetAt(1)->SetProbability(0.25f);
  const std::string stored = "bv" + std::to_string(ready->Id());
  EXPECT_EQ(BranchSpecOf(fork), head + line("a&lt;b &amp; &quot;c&quot;", first, "0.000000", "") +
                                    line("", second, "0.250000", stored) + tail);
  BooleanVariable::DeleteAll();
}

TEST_F(OrForkTest, LoadedBranchCharacteristicsGoToTheirBranches) {
  OrFork* fork = MakeFork();
  Hyperedge* second = BranchStart(fork, 1);
  // The condition is passed in its stored form, with ids, and is kept as it is; no variable has to
  // be looked up by name.
  fork->SetBranchCharacteristic(second, "bv3", "rarely", 0.0f);
  BranchCharacteristic* branch = fork->BranchOf(fork->TargetNodes()->GetAt(1));
  EXPECT_STREQ(branch->Condition(), "bv3");
  EXPECT_STREQ(branch->Characteristic(), "rarely");
  EXPECT_FLOAT_EQ(branch->Probability(), 0.0f);
  // A segment that starts no branch of the fork, or none at all, is ignored.
  fork->SetBranchCharacteristic(start_, "bv1", "x", 0.5f);
  fork->SetBranchCharacteristic(nullptr, "bv1", "x", 0.5f);
  // Output 0 still has its default values, so neither of the two ignored calls fell back to the
  // first branch.
  EXPECT_FLOAT_EQ(fork->Branches()->GetAt(0)->Probability(), 1.0f);
  EXPECT_EQ(fork->Branches()->GetAt(0)->Characteristic(), nullptr);
}

TEST_F(OrForkTest, PerformanceDataRecord) {
  OrFork* fork = MakeFork();
  fork->SetName("F1");
  // A label of "-" is treated as no label, so the record names this branch "Branch 1" by its
  // position, while the other one appears under its own label. Probabilities are written in short
  // form here, 1 and 0.25, not with six decimals as in the design file.
  BranchStart(fork, 0)->GetPathLabel()->SetLabel("-");
  BranchStart(fork, 1)->GetPathLabel()->SetLabel("retry");
  fork->Branches()->GetAt(1)->SetProbability(0.25f);
  EXPECT_EQ(PerformanceOf(fork), "\nOr Fork\t\"F1\"\n\n\"Branch 1\"\n1\n\"retry\"\n0.25");
}

TEST_F(OrForkTest, ReportSection) {
  auto* ready = new BooleanVariable("ready", false);
  OrFork* fork = MakeFork();
  fork->SetName("F(1)");
  fork->Branches()->GetAt(0)->SetCondition("ready");
  fork->Branches()->GetAt(0)->SetCharacteristic("when (ready)");
  // The second branch now has no condition, no text and a probability of 0, so the report shows
  // nothing but its heading.
  fork->Branches()->GetAt(1)->SetProbability(0.0f);
  EXPECT_TRUE(fork->HasReportContent());
  // Parentheses delimit strings in PostScript, so those in the name and in the characteristic are
  // expected with a backslash. The condition appears with the variable's name, not its id.
  EXPECT_EQ(ReportOf(fork),
            "10 rom (Or Fork - ) S\n10 bol (F\\(1\\) ) P\n"
            "10 rom\n"
            "(Output Path 1 ) P\n"
            "1 IN ID (Selection Condition ) P OD\n2 IN ID\n(ready ) P OD\n"
            "1 IN ID (Branch Selection ) P OD\n2 IN ID\n(when \\(ready\\) ) P OD\n"
            "1 IN ID (Probability ) P OD\n2 IN ID\n(1.000000 ) P L OD\n"
            "(Output Path 2 ) P\n");

  // With both options off the branch details do not count as content, and the fork's name alone
  // does not justify a section.
  gReportOptions[kReportPerformanceAnnotations] = 0;
  gReportOptions[kReportScenarioDefinitions] = 0;
  EXPECT_FALSE(fork->HasReportContent());
  EXPECT_EQ(ReportOf(fork), "");
  // A description brings the section back with its heading, but the output paths stay out while
  // the options are off.
  fork->SetDescription("Picks one.");
  EXPECT_TRUE(fork->HasReportContent());
  // rfind with position 0 matches only at the very beginning, so this tests for a prefix.
  EXPECT_EQ(ReportOf(fork).rfind("10 rom (Or Fork - ) S\n10 bol (F\\(1\\) ) P\n", 0), 0u);
  EXPECT_EQ(ReportOf(fork).find("Output Path"), std::string::npos);
  // The options are global and are switched on again for the tests that follow.
  gReportOptions[kReportPerformanceAnnotations] = 1;
  gReportOptions[kReportScenarioDefinitions] = 1;
  (void)ready;
  BooleanVariable::DeleteAll();
}

// ---- Traversals (against the scenario engine's test double)

class OrForkTraversalTest : public OrForkTest {
 protected:
  void SetUp() override {
    OrForkTest::SetUp();
    fork_ = MakeFork();
    fork_->SetName("F");
    map_->SetName("Root");
    up_ = new BooleanVariable("up", false);
    down_ = new BooleanVariable("down", false);
    broken_ = new BooleanVariable("broken", false);
    // For the conditions in these tests "up" holds and "down" does not.
    up_->SetValue(1);
    down_->SetValue(0);
  }
  void TearDown() override {
    // The variables are deleted by the test itself, before the base class takes the map down.
    BooleanVariable::DeleteAll();
    OrForkTest::TearDown();
  }

  // Sets the conditions by record position. The outputs are not sorted in these tests, so records
  // 0 and 1 belong to outputs 0 and 1.
  void SetConditions(const char* first, const char* second) {
    fork_->Branches()->GetAt(0)->SetCondition(first);
    fork_->Branches()->GetAt(1)->SetCondition(second);
  }

  OrFork* fork_ = nullptr;
  BooleanVariable* up_ = nullptr;
  BooleanVariable* down_ = nullptr;
  BooleanVariable* broken_ = nullptr;  // never given a value
};

TEST_F(OrForkTraversalTest, TheBranchWhoseConditionHoldsIsTaken) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    int taken;  // output index, or -1 for an aborted run
    const char* message;
  };
  const char* kMultiple =
      "Multiple logical selection conditions of the branches of the Or Fork\n\"F\" in Map \"Root\" "
      "evaluated to true.\n";
  const char* kNone =
      "None of the logical selection conditions of any of the branches of the Or Fork\n\"F\" in "
      "Map \"Root\" evaluate to "
      "true.\n";
  const char* kUnparsed =
      "The logical selection condition of a branch of the Or Fork \"F\" in Map \"Root\" cannot "
      "be evaluated: it cannot be parsed.";
  // Exactly one condition has to hold: with two or none the run is aborted. An empty condition
  // counts as not holding, as "none holds" shows. A condition that cannot be parsed stops the run
  // even though the other branch's condition holds.
  const Case cases[] = {
      {"second holds", "down", "up", 1, nullptr},
      {"first holds", "up & !down", "down", 0, nullptr},
      {"both hold", "up", "!down", -1, kMultiple},
      {"none holds", "down", "", -1, kNone},
      {"uninitialised variable never holds", "broken", "up", 1, nullptr},
      {"condition that does not parse stops the run", "up &", "up", -1, kUnparsed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both doubles start empty for each case, so the abort counts below belong to this case alone.
    Engine().Reset();
    Script().Reset();
    SetConditions(c.first, c.second);
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE(mode);
      // Drops the choices recorded by the previous mode, so that each scan decides afresh.
      fork_->ClearScanData();
      Hyperedge* next = mode == 0   ? fork_->ScanMSC(0)
                        : mode == 1 ? fork_->ScanHighlight()
                                    : fork_->ScanScenarioXML();
      if (c.taken < 0) {
        EXPECT_EQ(next, nullptr);
        EXPECT_EQ(Script().LastCall("LogScanError"),
                  std::string("LogScanError(") + c.message + "|1)");
      } else {
        EXPECT_EQ(next, BranchStart(fork_, c.taken));
      }
    }
    if (c.taken < 0) {
      // The MSC scan and the highlighting scan both abort through the MSC side, which makes two
      // calls; the XML scan aborts through its own, which makes one.
      EXPECT_EQ(Engine().Calls("Msc.Abort").size(), 2u);
      EXPECT_EQ(Engine().Calls("Xml.Abort").size(), 1u);
    } else {
      EXPECT_TRUE(Engine().Calls("Msc.Abort").empty());
      EXPECT_TRUE(Engine().Calls("Xml.Abort").empty());
    }
  }
}

TEST_F(OrForkTraversalTest, AStoredConditionNamingAMissingVariableStopsTheRun) {
  // The stored form is set directly, without translating names into ids, so it can refer to a
  // variable that does not exist.
  fork_->Branches()->GetAt(0)->SetStoredCondition("bv999");
  // This branch could be taken, yet the run stops. An unknown variable is an error, unlike an
  // uninitialised one, which merely does not hold.
  fork_->Branches()->GetAt(1)->SetCondition("up");
  EXPECT_EQ(fork_->ScanMSC(0), nullptr);
  EXPECT_EQ(Script().LastCall("LogScanError"),
            "LogScanError(The logical selection condition of a branch of the Or Fork \"F\" in Map "
            "\"Root\" cannot be evaluated: it names the unknown variable \"bv999\".|1)");
  EXPECT_EQ(Engine().Calls("Msc.Abort").size(), 1u);
}

TEST_F(OrForkTraversalTest, ScenarioXmlAppendsAConditionsNodeForTheChosenBranch) {
  BranchStart(fork_, 1)->GetPathLabel()->SetLabel("upward");
  SetConditions("down", "up");
  EXPECT_EQ(fork_->ScanScenarioXML(), BranchStart(fork_, 1));
  ASSERT_EQ(Engine().registered.size(), 1u);
  // The cast gives null if the engine was handed another kind of node, which the next line checks.
  auto* conditions = dynamic_cast<Conditions*>(Engine().registered[0]);
  ASSERT_NE(conditions, nullptr);
  EXPECT_EQ(conditions->ElementNumber(), fork_->Number());
  EXPECT_EQ(conditions->Label(), "upward");
  // The node carries the stored condition, with the variable's id, and the label of the chosen
  // branch's path.
  EXPECT_EQ(conditions->Condition(), "bv" + std::to_string(up_->Id()));
  // The new node must also become the tail, since that is where the scenario graph is extended.
  EXPECT_EQ(Engine().tail, conditions);
}

TEST_F(OrForkTraversalTest, TheScenarioGraphKeepsALongConditionWhole) {
  // Starts with 2 characters and grows by 5 each round, so 60 rounds give 302. An id such as "bv1"
  // is longer than "up", so the stored form is longer still.
  std::string longer = "up";
  while (longer.size() < 300) longer += " & up";
  SetConditions("down", longer.c_str());
  EXPECT_EQ(fork_->ScanScenarioXML(), BranchStart(fork_, 1));
  ASSERT_EQ(Engine().registered.size(), 1u);
  auto* conditions = dynamic_cast<Conditions*>(Engine().registered[0]);
  ASSERT_NE(conditions, nullptr);
  EXPECT_EQ(conditions->Condition(), fork_->Branches()->GetAt(1)->Condition());
  EXPECT_GT(conditions->Condition().size(), 300u);
}

TEST_F(OrForkTraversalTest, ALoopThroughTheForkIsReplayedInOrderByTheMscEmission) {
  BranchStart(fork_, 0)->GetPathLabel()->SetLabel("stay");
  BranchStart(fork_, 1)->GetPathLabel()->SetLabel("leave");
  SetConditions("up", "down");
  EXPECT_EQ(fork_->ScanMSC(0), BranchStart(fork_, 0));
  // Swapping the two values sends the second arrival to the other branch, as a loop that is left
  // after one round would.
  up_->SetValue(0);
  down_->SetValue(1);
  EXPECT_EQ(fork_->ScanMSC(0), BranchStart(fork_, 1));
  ASSERT_EQ(fork_->RunList()->Size(), 2);
  // Registered for clearing once per run.
  EXPECT_EQ(Engine().msc_visited, std::vector<Hyperedge*>{fork_});

  // The emission follows the recorded choices and not the current values: "up" is 0 by now, yet
  // the first replay still goes to branch 0. The pass with argument 0 begins again at the first
  // choice.
  EXPECT_EQ(fork_->GenerateMSC(1), BranchStart(fork_, 0));
  EXPECT_EQ(fork_->GenerateMSC(1), BranchStart(fork_, 1));
  EXPECT_EQ(fork_->GenerateMSC(0), BranchStart(fork_, 0));
  EXPECT_EQ(fork_->GenerateMSC(0), BranchStart(fork_, 1));
  // Only the pass with argument 0 writes conditions, one for each replayed choice, using the
  // labels of the branch paths.
  EXPECT_EQ(Engine().Calls("Msc."), (std::vector<std::string>{
                                        "Msc.ChangeInstance(null|1)",
                                        "Msc.ChangeInstance(null|1)",
                                        "Msc.ChangeInstance(null|0)",
                                        "Msc.WriteCondition(stay)",
                                        "Msc.ChangeInstance(null|0)",
                                        "Msc.WriteCondition(leave)",
                                    }));
  fork_->ClearScanData();
  EXPECT_TRUE(fork_->RunList()->IsEmpty());
  EXPECT_EQ(fork_->GenerateMSC(1), nullptr);  // nothing left to replay
}

}  // namespace
