// Keeping the scenario graph well nested when branches meet at an and-join.
//
// The scenario file writes the graph as "par" blocks of "seq" blocks, so the branches that arrive
// at one join node must leave one common fork node, which becomes the join's partner. A walk back
// from a node follows NextPathData: the single predecessor, or from a join node straight to its
// partner, so that it skips over a parallel section already closed.
//
// The branches' walks back are taken in step and end where they have all met: beyond that node
// every walk would go the same way, so the node shared by the fewest branches lies before it. A
// merge thus costs what the branches hold since they split, not the whole scenario before them.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "paths/hyperedge.h"
#include "paths/path_data.h"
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

namespace {

// Gives every node on the walks back from the branch tails a depth: the number of walks that pass
// it. The walks step in turn; a walk that reaches a node another walk has passed goes the other's
// way from there, so it adds its count along the other's path up to where that one stands and
// ends. Marking stops when all have met (or run out). Returns the nodes marked.
std::vector<Path_data*> MarkBranchDepths(Hyperedge* element, const std::vector<Path_data*>& tails) {
  struct Walk {
    Path_data* at;
    int weight;
    int joined;  // the walk this one went on with, or itself
    bool active;
  };
  std::vector<Walk> walks;
  for (Path_data* tail : tails)
    walks.push_back({tail, 1, static_cast<int>(walks.size()), tail != nullptr});
  auto group = [&walks](int w) {
    while (walks[w].joined != w) w = walks[w].joined;
    return w;
  };
  auto add = [](Path_data* node, int weight) {
    for (int i = 0; i < weight; ++i) node->IncrementDepth();
  };
  const int total = static_cast<int>(walks.size());
  std::unordered_map<Path_data*, int> passed_by;
  std::vector<Path_data*> marked;
  for (;;) {
    int active = 0;
    int last_active = -1;
    for (int w = 0; w < total; ++w) {
      if (!walks[w].active) continue;
      Path_data* node = walks[w].at;
      const auto passed = passed_by.find(node);
      if (node == nullptr) {
        walks[w].active = false;
      } else if (passed == passed_by.end()) {
        passed_by.emplace(node, w);
        add(node, walks[w].weight);
        marked.push_back(node);
        walks[w].at = element->NextPathData(node);
        ++active;
        last_active = w;
      } else {
        walks[w].active = false;
        const int other = group(passed->second);
        if (other == w) continue;  // the walk ran round into itself
        std::size_t steps = 0;
        for (Path_data* on = node; on != nullptr && steps <= marked.size();
             on = element->NextPathData(on), ++steps) {
          const auto by = passed_by.find(on);
          if (by == passed_by.end() || group(by->second) != other) break;
          add(on, walks[w].weight);
        }
        walks[other].weight += walks[w].weight;
        walks[w].joined = other;
      }
    }
    if (active == 0 || (active == 1 && walks[last_active].weight == total)) break;
  }
  return marked;
}

// Walks back from `from` while the nodes are marked; true when `target` is among them.
bool ReachesMarked(Hyperedge* element, Path_data* from, Path_data* target) {
  bool reaches = false;
  WalkBack(element, from, [&](Path_data* node) {
    reaches = node == target;
    return !reaches && node->Depth() > 0;
  });
  return reaches;
}

}  // namespace

int Hyperedge::MergeBranchPathData(Cltn<Path_data*>* branches, Path_data* join) {
  if (branches == nullptr || join == nullptr) return 0;
  const std::vector<Path_data*> tails = Items(branches);
  const std::vector<Path_data*> marked = MarkBranchDepths(this, tails);
  int depth = kDepthBound;
  for (Path_data* node : marked) {
    if (node->Depth() > 1 && node->Depth() < depth) depth = node->Depth();
  }

  Path_data* merge = join;
  int result = 0;
  if (depth == kDepthBound) {
    join->SetPartner(nullptr);
  } else {
    // The first node of that depth on the tails' walks, in the order of the tails.
    Path_data* common = nullptr;
    for (Path_data* tail : tails) {
      WalkBack(this, tail, [&](Path_data* node) {
        if (node->Depth() == depth) common = node;
        return common == nullptr && node->Depth() > 0;
      });
      if (common != nullptr) break;
    }
    if (depth < branches->Size()) {
      // Only some branches split at the common node: close their section first.
      merge = InsertWaitingPlaceAction(common, branches, join);
      result = 1;
    } else {
      join->SetPartner(common);
    }
  }
  for (Path_data* node : marked) node->ClearDepth();
  InsertForkAction(merge, result, join);
  return result;
}

Path_data* Hyperedge::InsertWaitingPlaceAction(Path_data* common, Cltn<Path_data*>* branches,
                                               Path_data* join) {
  Path_data* waiting = NewGraphNode(kJoinName, kActionWaitingPlace);
  std::vector<Path_data*> moved;
  for (Path_data* tail : Items(branches)) {
    // Called while the branches' depths are marked: a walk that leaves them cannot reach it.
    if (!ReachesMarked(this, tail, common)) continue;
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
