// Keeping the scenario graph well nested when branches meet at an and-join.
//
// The scenario file writes the graph as "par" blocks of "seq" blocks, so the branches that arrive
// at one join node must leave one common fork node, which becomes the join's partner. A walk back
// from a node follows NextPathData: the single predecessor, or from a join node straight to its
// partner, so that it skips over a parallel section already closed.
#include <unordered_set>
#include <vector>

#include "paths/hyperedge.h"
#include "scenarios/path_data.h"
#include "seam/scenario_generator.h"

namespace {

// Bounds the depth counted as "shared": a node reached by 100 or more branches is not taken for a
// split point.
constexpr int kDepthBound = 100;

const char kForkName[] = "Addition";
const char kJoinName[] = "waiting_place";

std::vector<Path_data*> Items(Cltn<Path_data*>* list) {
  std::vector<Path_data*> items;
  if (list == nullptr) return items;
  for (int i = 0; i < list->Size(); ++i) items.push_back(list->GetAtDirect(i));
  return items;
}

Path_data* NewGraphNode(const char* name, int type) {
  Path_data* node = new Action(0, name, type);
  ScenarioGenerator::Instance()->RegisterNode(node);
  return node;
}

}  // namespace

// Walks back from `from`, calling `visit` on every node passed until `visit` returns false or the
// chain ends. A malformed graph with a cycle ends the walk where it closes.
template <typename Visit>
static void WalkBack(Hyperedge* element, Path_data* from, Visit visit) {
  std::unordered_set<Path_data*> passed;
  for (Path_data* node = from; node != nullptr; node = element->NextPathData(node)) {
    if (!passed.insert(node).second) return;
    if (!visit(node)) return;
  }
}

void Hyperedge::AddPathData(Path_data*) {}

Path_data* Hyperedge::NextPathData(Path_data* node) {
  if (node == nullptr) return nullptr;
  Cltn<Path_data*>* predecessors = node->Predecessors();
  if (predecessors->Size() == 1) return predecessors->FirstItem();
  if (predecessors->Size() > 1) return node->Partner();
  return nullptr;
}

void Hyperedge::ClearPathDataMarks(Cltn<Path_data*>* branches) {
  for (Path_data* tail : Items(branches)) {
    WalkBack(this, tail, [](Path_data* node) {
      node->ClearDepth();
      return true;
    });
  }
}

Path_data* Hyperedge::FindPathDataByDepth(int depth, Cltn<Path_data*>* branches) {
  for (Path_data* tail : Items(branches)) {
    Path_data* found = nullptr;
    WalkBack(this, tail, [&](Path_data* node) {
      if (node->Depth() == depth) found = node;
      return found == nullptr;
    });
    if (found != nullptr) return found;
  }
  return nullptr;
}

void Hyperedge::MarkPredecessors(Path_data* node) {
  if (node == nullptr) return;
  Path_data* partner = node->Partner();
  for (Path_data* predecessor : Items(node->Predecessors())) {
    WalkBack(this, predecessor, [&](Path_data* passed) {
      if (passed == partner) return false;
      passed->SetOwner(node);
      return true;
    });
  }
}

int Hyperedge::MergeBranchPathData(Cltn<Path_data*>* branches, Path_data* join) {
  if (branches == nullptr || join == nullptr) return 0;
  // Each node's depth becomes the number of arriving branches that run through it.
  std::vector<Path_data*> walked;
  for (Path_data* tail : Items(branches)) {
    WalkBack(this, tail, [&](Path_data* node) {
      node->IncrementDepth();
      walked.push_back(node);
      return true;
    });
  }
  int depth = kDepthBound;
  for (Path_data* node : walked) {
    if (node->Depth() > 1 && node->Depth() < depth) depth = node->Depth();
  }

  Path_data* merge = join;
  int result = 0;
  if (depth == kDepthBound) {
    join->SetPartner(nullptr);
  } else {
    Path_data* common = FindPathDataByDepth(depth, branches);
    if (depth < branches->Size()) {
      // Only some branches split at the common node: close their section first.
      merge = InsertWaitingPlaceAction(common, branches, join);
      result = 1;
    } else {
      join->SetPartner(common);
    }
  }
  ClearPathDataMarks(branches);
  InsertForkAction(merge, result, join);
  return result;
}

Path_data* Hyperedge::InsertWaitingPlaceAction(Path_data* common, Cltn<Path_data*>* branches,
                                               Path_data* join) {
  Path_data* waiting = NewGraphNode(kJoinName, kActionWaitingPlace);
  std::vector<Path_data*> moved;
  for (Path_data* tail : Items(branches)) {
    bool reaches = false;
    WalkBack(this, tail, [&](Path_data* node) {
      reaches = node == common;
      return !reaches;
    });
    if (!reaches) continue;
    moved.push_back(tail);
    tail->RemoveNext(join);
    Path_data::AddNext(tail, waiting);
  }
  for (Path_data* tail : moved) branches->Remove(tail);
  Path_data::AddNext(waiting, join);
  AddPathData(waiting);
  waiting->SetPartner(common);
  return waiting;
}

void Hyperedge::InsertForkAction(Path_data* merge, int flag, Path_data* join) {
  if (merge == nullptr) return;
  MarkPredecessors(merge);
  if (merge->Partner() == nullptr) {
    // Branches from different roots: one fork node in front of all of them.
    Path_data* fork = new Action(0, kForkName, kActionFork);
    ScenarioGenerator::Instance()->InsertForkNode(fork, merge);
    ScenarioGenerator::Instance()->RegisterNode(fork);
  }
  Path_data* partner = merge->Partner();
  if (partner == nullptr) return;
  if (flag == 1) CopyBranchData(partner, merge, join);

  // The jump mark carries over from one predecessor's walk to the next.
  bool jumped = false;
  for (Path_data* predecessor : Items(merge->Predecessors())) {
    std::unordered_set<Path_data*> passed;
    for (Path_data* node = predecessor; node != nullptr && node != partner;) {
      if (!passed.insert(node).second) break;
      ScenarioGenerator::Instance()->ReplaceForkNode(node, join);
      if (!jumped) CopyBranchData(node, merge, join);
      if (node->Predecessors()->Size() > 1) {
        jumped = true;
        node = node->Partner();
      } else {
        jumped = false;
        node = node->FirstPredecessor();
      }
    }
  }
  CollectBranchData(partner, merge);
}

void Hyperedge::CopyBranchData(Path_data* node, Path_data* merge, Path_data* join) {
  if (node == nullptr || join == nullptr) return;
  const std::vector<Path_data*> successors = Items(node->Successors());
  bool merge_follows = false;
  for (Path_data* successor : successors) merge_follows = merge_follows || successor == merge;
  for (Path_data* successor : successors) {
    const bool belongs = merge_follows ? successor == merge : successor->Owner() == merge;
    if (belongs || successor == join) continue;
    node->RemoveNext(successor);
    Path_data::AddNext(join, successor);
  }
}

void Hyperedge::CollectBranchData(Path_data* fork, Path_data* join) {
  if (fork == nullptr || join == nullptr) return;
  Path_data* gathering = NewGraphNode(kForkName, kActionFork);
  for (Path_data* successor : Items(fork->Successors())) {
    if (successor->Owner() != join) continue;
    fork->RemoveNext(successor);
    Path_data::AddNext(gathering, successor);
  }
  Path_data::AddNext(fork, gathering);
  join->SetPartner(gathering);
}
