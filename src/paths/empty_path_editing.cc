// Cutting, deleting and decomposing paths at an empty point, following a path into a stub's
// plug-in, and the point's Delete key and double click built on them.
#include <unordered_set>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/path.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/multipath_edge.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/path_label.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/waiting_place.h"
#include "seam/main_window.h"

namespace {

Node* FirstOf(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

Empty* AsEmpty(Hyperedge* element) {
  return IsOfType(element, kEdgeEmpty) ? static_cast<Empty*>(element) : nullptr;
}

bool IsAndFork(Hyperedge* element) {
  return IsOfType(element, kEdgeSynchronization) && element->TargetCount() >= 2;
}

bool IsAndJoin(Hyperedge* element) {
  return IsOfType(element, kEdgeSynchronization) && element->SourceCount() >= 2;
}

// With labels shown, a fork or join that keeps several branches asks for its path's new label.
void AskForLabel(Hyperedge* element, const char* prompt) {
  if (gShowPathLabels == 0 || element == nullptr || element->GetMap() == nullptr) return;
  element->GetMap()->EditPathLabel(element, prompt);
}

// The path drawing follows the edit at once; without an editor (the loader, tests of the bare
// model) there is nothing to draw.
void MakeCurrent(Hyperedge* element) {
  if (gDisplayManager == nullptr || element->GetPath() == nullptr) return;
  gDisplayManager->SetCurrentPath(element->GetPath());
  gDisplayManager->UpdateCurrentPath();
}

// New figures join the current path, so the point's own path is made current before any is made.
void FocusPathOf(Hyperedge* element) {
  if (gDisplayManager != nullptr && element->GetPath() != nullptr)
    gDisplayManager->SetCurrentPath(element->GetPath());
}

// The elements from `first` up to `end` that trigger waiting places on other paths give up those
// connections, so that removing them leaves no connection hanging from a deleted element.
void DisconnectTriggers(Hyperedge* first, Hyperedge* end) {
  std::unordered_set<Hyperedge*> seen;
  for (Hyperedge* element = first; element != nullptr && seen.insert(element).second;) {
    Node* connection = element->TargetNodeOfType(kNodeConnection);
    Hyperedge* connect = connection != nullptr ? connection->NextEdge() : nullptr;
    Hyperedge* waiting = IsOfType(connect, kEdgeConnect) ? connect->NextEdge() : nullptr;
    if (IsOfType(waiting, kEdgeStart) || IsOfType(waiting, kEdgeTimer) ||
        IsOfType(waiting, kEdgeWait)) {
      static_cast<WaitingPlace*>(waiting)->Disconnect(element, true);
    }
    if (element == end) break;
    Node* next = element->PrimaryTargetNode();
    element = next != nullptr ? next->NextEdge() : nullptr;
  }
}

void RemoveFromModel(Hyperedge* element) {
  Hypergraph* graph = element->GetMap() != nullptr ? element->GetMap()->GetHypergraph() : nullptr;
  if (graph != nullptr) {
    graph->RemoveEdge(element);
  } else {
    delete element;
  }
}

void RemoveFromModel(Map* map, Node* node) {
  Hypergraph* graph = map != nullptr ? map->GetHypergraph() : nullptr;
  if (graph != nullptr) {
    graph->RemoveNode(node);
  } else {
    delete node;
  }
}

}  // namespace

Hyperedge* Empty::NextAfterFirstTarget() {
  Node* target = FirstOf(&target_nodes_);
  return target != nullptr ? target->NextEdge() : nullptr;
}

Hyperedge* Empty::NextAfterPrimaryTarget() {
  Node* primary = PrimaryTargetNode();
  return primary != nullptr ? primary->NextEdge() : nullptr;
}

// ---- Cut Path

Applicability Empty::CutPath(bool execute) {
  if (!execute) return YesIf(!HasTargetNodeOfType(kNodeConnection));
  Node* source = FirstOf(&source_nodes_);
  Node* target = FirstOf(&target_nodes_);
  if (source == nullptr || target == nullptr) return Applicability::kYes;
  FocusPathOf(this);

  // Creation order fixes the numbering.
  Node* first_end = new Node(kNodeAfterEmpty);
  Node* second_start = new Node(kNodeOrdinary);
  Empty* before = new Empty();
  Empty* after = new Empty();
  Result* result = new Result(false);
  Start* start = new Start(false);

  // The point keeps its own hold on S and T until it goes, so that the placing below still finds
  // its neighbours P and N.
  before->AttachSource(source);
  before->AttachTarget(first_end);
  result->AttachSource(first_end);
  start->AttachTarget(second_start);
  after->AttachSource(second_start);
  after->AttachTarget(target);

  if (gDisplayManager != nullptr) {
    gDisplayManager->PlaceEmptyBefore(before, this);
    gDisplayManager->PlaceEmptyAfter(after, this);
    gDisplayManager->PlaceBetween(result, before, this);
    gDisplayManager->PlaceBetween(start, this, after);
  }
  Map* map = map_;
  RemoveFromModel(this);
  // The point is gone from here on.
  if (gDisplayManager == nullptr) return Applicability::kYes;
  gDisplayManager->SplitPath(result, start);
  MakeCurrent(result);
  RedrawCanvas();
  if (gShowPathLabels != 0 && map != nullptr)
    map->EditPathLabel(start, "Enter unique label for second path");
  return Applicability::kYes;
}

// ---- Delete Point

Applicability Empty::DeletePoint(bool execute) {
  Hyperedge* previous = PreviousEdge();
  Hyperedge* next = NextAfterFirstTarget();
  // A stub keeps an empty point of its own on each side.
  Empty* previous_empty = AsEmpty(previous);
  Empty* next_empty = AsEmpty(next);
  if (IsOfType(previous, kEdgeStub) && next_empty != nullptr &&
      IsOfType(next_empty->NextEdge(), kEdgeStub))
    return Applicability::kNo;
  if (previous_empty != nullptr && IsOfType(previous_empty->PreviousEdge(), kEdgeStub) &&
      IsOfType(next, kEdgeStub))
    return Applicability::kNo;
  if (previous_empty == nullptr && next_empty == nullptr) return Applicability::kNo;
  if (source_nodes_.IsEmpty() || target_nodes_.IsEmpty()) return Applicability::kNo;
  if (HasTargetNodeOfType(kNodeConnection)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;

  Node* source = FirstOf(&source_nodes_);
  Node* target = FirstOf(&target_nodes_);
  Empty* absorber = nullptr;
  Node* gone = nullptr;
  if (previous_empty != nullptr) {
    previous_empty->ReplaceTarget(source, target);
    absorber = previous_empty;
    gone = source;
  } else {
    next_empty->ReplaceSource(target, source);
    absorber = next_empty;
    gone = target;
  }
  // The nodes now belong to the absorbing point; the deleted point keeps no hold on them.
  source_nodes_.Remove(source);
  target_nodes_.Remove(target);
  absorber->SetCharacteristic(characteristic_);
  absorber->SetShowLabel(show_label_ != 0);
  absorber->CopyConditions(conditions_);
  if (Path* path = GetPath()) path->SetChanged();
  Map* map = map_;
  RemoveFromModel(this);
  RemoveFromModel(map, gone);
  return Applicability::kYes;
}

// ---- Delete Branch

Applicability Empty::DeleteBranch(bool execute) {
  Path* path = GetPath();
  Hyperedge* end = path != nullptr ? path->EndEdge() : nullptr;
  if (end == nullptr) return Applicability::kNo;
  if (IsOfType(end, kEdgeOrFork) || IsOfType(end, kEdgeStub)) return Applicability::kNo;
  // Only an end point or a join can be taken away with the branch: a timer, wait or loop there
  // goes on into further paths that would be left hanging from a deleted element.
  if (!IsOfType(end, kEdgeResult) && !IsOfType(end, kEdgeOrJoin) &&
      !IsOfType(end, kEdgeSynchronization))
    return Applicability::kNo;
  // A branch that runs into an and-fork stays.
  if (IsOfType(end, kEdgeSynchronization) && end->SourceCount() == 1) return Applicability::kNo;
  Hyperedge* fork = PreviousEdge();
  if (!IsOfType(fork, kEdgeOrFork) && !IsAndFork(fork)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;

  DisconnectTriggers(this, end);
  Node* source = FirstOf(&source_nodes_);
  Hyperedge* branch_start = path->StartEdge();
  const bool join_end = IsOfType(end, kEdgeOrJoin) || IsOfType(end, kEdgeSynchronization);

  // Where the branch ends: the join's input whose element lies on this branch's path, or the
  // branch's end point's input. Found before anything changes, so that a branch that never
  // reaches its end is left as it is.
  Node* last = nullptr;
  if (join_end) {
    Cltn<Node*>* inputs = end->SourceNodes();
    for (inputs->Reset(); !inputs->IsDone(); inputs->Advance()) {
      Node* input = inputs->CurrentItem();
      Hyperedge* before = input->PreviousEdge();
      if (before != nullptr && before->GetPath() == path) {
        last = input;
        break;
      }
    }
  } else {
    last = FirstOf(end->SourceNodes());
  }
  if (source == nullptr || last == nullptr) return Applicability::kYes;

  fork->DetachTarget(source);
  if (gDisplayManager != nullptr) gDisplayManager->DeletePathStartFigure(this);

  if (join_end) {
    Hyperedge* last_element = last->PreviousEdge();
    end->DetachSource(last);
    if (gDisplayManager != nullptr) gDisplayManager->DeletePathEndFigure(last_element);
    auto* join = static_cast<MultipathEdge*>(end);
    if (IsOfType(end, kEdgeSynchronization)) {
      if (join->BranchCount() == 1) {
        join->Collapse();
      } else {
        AskForLabel(end, "Enter new label for And Join path");
      }
    } else if (end->SourceCount() == 1) {
      join->Collapse();
    } else {
      AskForLabel(end, "Enter new label for Or Join path");
    }
  } else {
    RemoveFromModel(end);
  }

  auto* multipath = static_cast<MultipathEdge*>(fork);
  if (IsOfType(branch_start, kEdgeSynchronization)) {
    if (multipath->BranchCount() == 1) {
      multipath->Collapse();
    } else {
      AskForLabel(fork, "Enter new Label for And Fork");
    }
  } else if (IsOfType(branch_start, kEdgeOrFork)) {
    if (fork->TargetCount() == 1) {
      multipath->Collapse();
    } else {
      AskForLabel(fork, "Enter new label for Or Fork");
    }
  }

  Hypergraph* graph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  if (graph != nullptr) graph->PurgePathSection(source, last);
  return Applicability::kYes;
}

// ---- Decompose From Join

Applicability Empty::DecomposeFromJoin(bool execute) {
  Hyperedge* join = NextAfterPrimaryTarget();
  if (!IsOfType(join, kEdgeOrJoin) && !IsAndJoin(join)) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  DecomposeFromJoinExecute(static_cast<MultipathEdge*>(join));
  return Applicability::kYes;
}

void Empty::DecomposeFromJoinExecute(MultipathEdge* join) {
  Node* primary = PrimaryTargetNode();
  if (join == nullptr || primary == nullptr) return;
  FocusPathOf(this);
  Result* result = new Result(true);
  if (gDisplayManager != nullptr) gDisplayManager->PlaceEndBetween(result, this);
  join->DetachSource(primary);
  result->AttachSource(primary);
  if (gDisplayManager != nullptr) gDisplayManager->EndPathAt(this, result);

  if (join->BranchCount() == 1) {
    join->Collapse();
  } else {
    AskForLabel(join, IsOfType(join, kEdgeOrJoin) ? "Enter new label for Or Join output path"
                                                  : "Enter new label for And Join output path");
  }
  gCurrentPathLabel = path_label_;
  MakeCurrent(this);
}

// ---- Decompose From Stub

Applicability Empty::DecomposeFromStub(bool execute) {
  Hyperedge* next = NextAfterPrimaryTarget();
  Hyperedge* previous = PreviousEdge();
  if (IsOfType(next, kEdgeStub)) {
    if (!execute) return YesIf(next->SourceCount() > 1);
    Node* primary = PrimaryTargetNode();
    FocusPathOf(this);
    Result* result = new Result(true);
    if (gDisplayManager != nullptr) {
      gDisplayManager->PlaceEndBetween(result, this);
      gDisplayManager->DetachFromPathEnd(this, next, result);
    }
    next->DetachSource(primary);
    result->AttachSource(primary);
  } else if (IsOfType(previous, kEdgeStub)) {
    if (!execute) return YesIf(previous->TargetCount() > 1);
    Node* source = FirstOf(&source_nodes_);
    FocusPathOf(this);
    Start* start = new Start(true);
    if (gDisplayManager != nullptr) {
      gDisplayManager->PlaceEmptyBefore(start, this);
      gDisplayManager->DetachFromPathStart(this, previous, start);
    }
    previous->DetachTarget(source);
    start->AttachTarget(source);
  } else {
    return Applicability::kNo;
  }
  MakeCurrent(this);
  // No longer one of the stub's inputs or outputs; the stub renumbers the rest.
  label_number_ = 0;
  return Applicability::kYes;
}

// ---- The Delete key and the double click

int Empty::Delete() {
  Hyperedge* previous = PreviousEdge();
  if ((IsOfType(previous, kEdgeOrFork) || IsOfType(previous, kEdgeSynchronization)) &&
      DeleteBranch(false) == Applicability::kYes) {
    return Perform(Transformation::kDeleteBranch, true) == Applicability::kYes ? 1 : 0;
  }
  if (DeletePoint(false) == Applicability::kYes)
    return Perform(Transformation::kDeletePoint, true) == Applicability::kYes ? 1 : 0;
  return 0;
}

int Empty::Edit() {
  if (FollowPathInSubmap(false) == Applicability::kYes) {
    Perform(Transformation::kFollowPathInSubmap, true);
    return 2;
  }
  if ((gShowPathLabels == 0 && show_label_ == 0) || map_ == nullptr) return 2;
  return map_->EditPathLabel(this, "Enter new label for this path") == 1 ? 1 : 2;
}
