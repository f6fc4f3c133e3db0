// Branch merging in the scenario graph, run against the engine's test double. The graph nodes are
// the real Path_data and Action nodes (their basics live in scenarios/path_data.cc); the double
// stands for the scenario-XML generator that owns them and keeps the root sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/hyperedge.h"
#include "paths/path_data.h"
#include "support/engine_double.h"

namespace {

// A join element that keeps its arriving branch tails, as the and-join bar does.
class JoinElement : public Hyperedge {
 public:
  int EdgeType() const override { return kEdgeSynchronization; }
  void SaveXMLDetails(FILE*) override {}
  void AddPathData(Path_data* node) override { branches.Add(node); }

  // The tails in order of arrival. Merging rewrites this list, so after a partial merge it holds
  // the tails that are still to be joined.
  Cltn<Path_data*> branches;
};

// Every element but one of the base class keeps no branch tails.
class PlainElement : public Hyperedge {
 public:
  int EdgeType() const override { return kEdgeEmpty; }
  void SaveXMLDetails(FILE*) override {}
};

std::vector<Path_data*> Items(Cltn<Path_data*>* list) {
  std::vector<Path_data*> items;
  for (int i = 0; i < list->Size(); ++i) items.push_back(list->GetAtDirect(i));
  return items;
}

std::string NameOf(Path_data* node) {
  if (node == nullptr) return "null";
  // The cast is unchecked. It holds because the nodes named here are Action nodes; any other
  // Path_data would make it undefined behaviour.
  return static_cast<Action*>(node)->Name();
}

std::string Names(Cltn<Path_data*>* list) {
  std::string text;
  for (Path_data* node : Items(list)) text += (text.empty() ? "" : " ") + NameOf(node);
  return text;
}

// The engine double is one object shared by all tests, so its roots, registered nodes and fork
// contexts are reset before and after each of them.
class BranchMergingTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine().Reset(); }
  void TearDown() override { Engine().Reset(); }

  Action* NewNode(const char* name) {
    auto* node = new Action(1, name, kActionResp);
    Engine().registered.push_back(node);
    return node;
  }

  // A chain of new nodes after `from` (a new root when null); returns the last one.
  Path_data* Chain(Path_data* from, std::initializer_list<const char*> names) {
    // With a null start the first name becomes a root and the rest follow it. Calling this twice
    // with the same start makes a fork.
    Path_data* last = from;
    for (const char* name : names) {
      Path_data* node = NewNode(name);
      if (last == nullptr) {
        Engine().roots.push_back(node);
      } else {
        Path_data::AddNext(last, node);
      }
      last = node;
    }
    return last;
  }

  // A tail has to be both linked to the join and listed in the element, since merging is given the
  // list and the join separately. The order of the calls is the order of the branches.
  void ArriveAt(Path_data* tail, Path_data* join) {
    Path_data::AddNext(tail, join);
    element_.branches.Add(tail);
  }

  // Depth marks are counters kept in the nodes themselves. A mark left over from one search would
  // be counted by the next, so merging has to bring them back to 0.
  bool AllDepthsClear(std::initializer_list<Path_data*> nodes) {
    for (Path_data* node : nodes) {
      if (node->Depth() != 0) return false;
    }
    return true;
  }

  JoinElement element_;
};

TEST_F(BranchMergingTest, GraphLinksAreKeptOnBothSides) {
  Path_data* a = NewNode("a");
  Path_data* b = NewNode("b");
  Path_data* c = NewNode("c");
  Path_data::AddNext(a, b);
  Path_data::AddNext(a, c);
  EXPECT_EQ(Names(a->Successors()), "b c");
  EXPECT_EQ(b->FirstPredecessor(), a);
  a->RemoveNext(b);
  EXPECT_EQ(Names(a->Successors()), "c");
  EXPECT_EQ(b->FirstPredecessor(), nullptr);
  // c does have a predecessor, but it is a. Removing a link that does not exist must not disturb
  // that one.
  b->RemoveNext(c);  // not linked: nothing happens
  EXPECT_EQ(c->FirstPredecessor(), a);
}

TEST_F(BranchMergingTest, WalkingBackJumpsFromAJoinToItsPartner) {
  PlainElement element;
  Path_data* start = Chain(nullptr, {"start"});
  Path_data* fork = Chain(start, {"fork"});
  Path_data* left = Chain(fork, {"left"});
  Path_data* right = Chain(fork, {"right"});
  Path_data* join = NewNode("join");
  Path_data::AddNext(left, join);
  Path_data::AddNext(right, join);
  // An ordinary node leads back to its predecessor and a root to null. A join has several ways
  // back, so the walk ends there until a partner is set, and then skips the branches and lands on
  // the fork.
  EXPECT_EQ(element.NextPathData(left), fork);
  EXPECT_EQ(element.NextPathData(start), nullptr);
  EXPECT_EQ(element.NextPathData(join), nullptr);  // no partner yet
  join->SetPartner(fork);
  EXPECT_EQ(element.NextPathData(join), fork);
}

TEST_F(BranchMergingTest, DepthSearchTakesTheFirstTailsWalkFirst) {
  Path_data* root = Chain(nullptr, {"root"});
  Path_data* x = Chain(root, {"x1", "x2"});
  Path_data* y = Chain(root, {"y1"});
  element_.branches.Add(x);
  element_.branches.Add(y);
  // root and y1 both get depth 2. The walk from x2 passes x1 and reaches root before the walk from
  // y1 begins, so root is the answer although y1 is itself a tail with that depth.
  root->IncrementDepth();
  root->IncrementDepth();
  y->IncrementDepth();
  y->IncrementDepth();
  EXPECT_EQ(element_.FindPathDataByDepth(2, &element_.branches), root);
  EXPECT_EQ(element_.FindPathDataByDepth(3, &element_.branches), nullptr);
  // Clearing follows the same ways back from the tails, so it reaches the shared root as well as
  // the nodes of each branch.
  element_.ClearPathDataMarks(&element_.branches);
  EXPECT_TRUE(AllDepthsClear({root, x, y}));
}

TEST_F(BranchMergingTest, BranchesFromTwoStartsGetANewForkInFrontOfBoth) {
  Path_data* first = Chain(nullptr, {"s1"});
  Path_data* t1 = Chain(first, {"t1"});
  Path_data* second = Chain(nullptr, {"s2"});
  Path_data* t2 = Chain(second, {"t2"});
  Path_data* join = NewNode("join");
  ArriveAt(t1, join);
  ArriveAt(t2, join);

  // The two branches share no ancestor. Merging has to make one, and it takes the place of both
  // old roots: fork, gathering node, then s1 and s2. The result 0 says that no further step is
  // needed.
  EXPECT_EQ(element_.MergeBranchPathData(&element_.branches, join), 0);

  ASSERT_EQ(Engine().roots.size(), 1u);
  Path_data* front = Engine().roots[0];
  EXPECT_EQ(NameOf(front), "Addition");
  EXPECT_EQ(static_cast<Action*>(front)->Type(), kActionFork);
  ASSERT_EQ(front->Successors()->Size(), 1);
  Path_data* gathering = front->Successors()->FirstItem();
  EXPECT_EQ(NameOf(gathering), "Addition");
  EXPECT_EQ(Names(gathering->Successors()), "s1 s2");
  // The partner is the gathering node and not the new root, so a later walk back from the join
  // lands directly above the branches. The join also becomes the owner of the branch nodes from
  // tail to start.
  EXPECT_EQ(join->Partner(), gathering);
  EXPECT_EQ(t1->Owner(), join);
  EXPECT_EQ(first->Owner(), join);
  EXPECT_TRUE(AllDepthsClear({first, t1, second, t2}));
}

TEST_F(BranchMergingTest, BranchesOfOneForkAreGatheredUnderANewForkBelowIt) {
  Path_data* start = Chain(nullptr, {"start"});
  Path_data* fork = Chain(start, {"fork"});
  Path_data* t1 = Chain(fork, {"a1", "a2"});
  Path_data* t2 = Chain(fork, {"b1"});
  Path_data* join = NewNode("join");
  ArriveAt(t1, join);
  ArriveAt(t2, join);
  // Chain returns only the last node, a2, so the first node of the branch is fetched through its
  // link.
  Path_data* a1 = t1->FirstPredecessor();
  Engine().xml_forks.push_back(EngineDouble::XmlFork{nullptr, 1, a1});

  EXPECT_EQ(element_.MergeBranchPathData(&element_.branches, join), 0);

  // The old fork stays in place but now has a single successor. The gathering node slips in
  // between, giving fork, Addition, then a1 and b1, while the tails stay linked to the join.
  ASSERT_EQ(fork->Successors()->Size(), 1);
  Path_data* gathering = fork->Successors()->FirstItem();
  EXPECT_EQ(NameOf(gathering), "Addition");
  EXPECT_EQ(Names(gathering->Successors()), "a1 b1");
  EXPECT_EQ(join->Partner(), gathering);
  EXPECT_EQ(Names(join->Predecessors()), "a2 b1");
  EXPECT_EQ(Engine().roots, std::vector<Path_data*>{start});
  EXPECT_EQ(Engine().xml_forks[0].fork_node, join);  // a pending fork context moved to the join
  EXPECT_TRUE(AllDepthsClear({start, fork, a1, t1, t2}));
}

TEST_F(BranchMergingTest, ThreeBranchesOfWhichTwoSplitLaterMergeInTwoSteps) {
  Path_data* start = Chain(nullptr, {"start"});
  Path_data* outer = Chain(start, {"outer"});
  Path_data* t3 = Chain(outer, {"t3"});
  Path_data* inner = Chain(outer, {"inner"});
  Path_data* t1 = Chain(inner, {"t1"});
  Path_data* t2 = Chain(inner, {"t2"});
  Path_data* join = NewNode("join");
  ArriveAt(t1, join);
  ArriveAt(t2, join);
  ArriveAt(t3, join);

  // t1 and t2 meet at inner, while t3 meets them only at outer. The first call merges just the
  // inner pair and returns 1, which asks for another call with the rewritten list.
  EXPECT_EQ(element_.MergeBranchPathData(&element_.branches, join), 1);
  // The new node takes over the join's part for the inner pair: both tails lead to it, it leads to
  // the join, and it has the inner gathering node as partner. In the list it replaces t1 and t2,
  // behind t3.
  Path_data* waiting = t1->Successors()->FirstItem();
  EXPECT_EQ(NameOf(waiting), "waiting_place");
  EXPECT_EQ(static_cast<Action*>(waiting)->Type(), kActionWaitingPlace);
  EXPECT_EQ(Names(t2->Successors()), "waiting_place");
  EXPECT_EQ(Names(waiting->Successors()), "join");
  EXPECT_EQ(Names(&element_.branches), "t3 waiting_place");
  ASSERT_EQ(inner->Successors()->Size(), 1);
  Path_data* inner_gathering = inner->Successors()->FirstItem();
  EXPECT_EQ(Names(inner_gathering->Successors()), "t1 t2");
  EXPECT_EQ(waiting->Partner(), inner_gathering);

  // Two tails are left. The walk back from waiting_place can use its partner to pass the merged
  // pair, so this round meets at outer and completes the join.
  EXPECT_EQ(element_.MergeBranchPathData(&element_.branches, join), 0);
  ASSERT_EQ(outer->Successors()->Size(), 1);
  Path_data* outer_gathering = outer->Successors()->FirstItem();
  EXPECT_EQ(Names(outer_gathering->Successors()), "t3 inner");
  EXPECT_EQ(join->Partner(), outer_gathering);
  EXPECT_EQ(Names(join->Predecessors()), "t3 waiting_place");
  EXPECT_TRUE(AllDepthsClear({start, outer, inner, t3}));
}

TEST_F(BranchMergingTest, BranchDataThatLeadsElsewhereMovesBehindTheJoin) {
  Path_data* merge = NewNode("merge");
  Path_data* join = NewNode("join");
  Path_data* node = NewNode("node");
  Path_data* other = NewNode("other");
  Path_data* owned = NewNode("owned");
  Path_data* stray = NewNode("stray");
  Path_data::AddNext(node, merge);
  Path_data::AddNext(node, other);
  // Of the two successors, merge stays and other moves to the join, so nothing but the merge
  // follows the branch node.
  element_.CopyBranchData(node, merge, join);
  EXPECT_EQ(Names(node->Successors()), "merge");
  EXPECT_EQ(Names(join->Successors()), "other");

  Path_data* split = NewNode("split");
  // A successor that merge owns counts as part of the merged branches and stays, although it is
  // not merge itself. stray has no such owner and is moved, added behind what the join already
  // leads to.
  owned->SetOwner(merge);
  Path_data::AddNext(split, owned);
  Path_data::AddNext(split, stray);
  element_.CopyBranchData(split, merge, join);
  EXPECT_EQ(Names(split->Successors()), "owned");
  EXPECT_EQ(Names(join->Successors()), "other stray");
  EXPECT_EQ(stray->FirstPredecessor(), join);
}

TEST_F(BranchMergingTest, ABaseElementKeepsNoBranchTails) {
  PlainElement element;
  Path_data* node = NewNode("node");
  element.AddPathData(node);  // nothing to keep, nothing happens
  EXPECT_EQ(node->Predecessors()->Size(), 0);
}

}  // namespace
