#include "paths/hypergraph.h"

#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "output/xml_output.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "paths/stub.h"

namespace {

// Deletes every item of a list, taking them from its end.
template <typename T>
void DeleteAll(Cltn<T*>& list) {
  while (!list.IsEmpty()) delete list.DetachLast();
}

}  // namespace

Hypergraph::Hypergraph() = default;

Hypergraph::~Hypergraph() {
  // A timer's figure also serves as a control point of its timeout path's spline; take it off
  // before either goes.
  if (gDisplayManager != nullptr) {
    for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) {
      Hyperedge* edge = edges_.CurrentItem();
      if (edge->EdgeType() == kEdgeTimer && edge->HasTargetNodeOfType(kNodeConnection)) {
        gDisplayManager->RemoveFigureFromNextPath(edge);
      }
    }
  }
  DeleteAll(nodes_);
  DeleteAll(edges_);
  for (int list = 0; list < 2; ++list) {
    DeleteAll(node_purge_[list]);
    DeleteAll(edge_purge_[list]);
  }
}

void Hypergraph::RegisterEdge(Hyperedge* edge) {
  if (edges_.Contains(edge)) {
    std::fputs("Error: Edge already registered.\n", stderr);
    return;
  }
  edges_.Add(edge);
  // Those waiting are complete by now (only the newest may still be in its constructor), so a
  // long editing session does not let the waiting list grow without end.
  if (unindexed_edges_.size() >= 1024) IndexNewEdges();
  unindexed_edges_.push_back(edge);
}

void Hypergraph::RegisterNode(Node* node) {
  if (nodes_.Contains(node)) {
    std::fputs("Error: Node already registered.\n", stderr);
    return;
  }
  nodes_.Add(node);
}

void Hypergraph::RemoveEdge(Hyperedge* edge) {
  if (!edges_.Contains(edge)) {
    std::fputs("Error: edge already removed.\n", stderr);
    return;
  }
  ForgetLoadNumber(edge);
  edges_.Remove(edge);
  delete edge;
}

void Hypergraph::RemoveNode(Node* node) {
  if (!nodes_.Contains(node)) {
    std::fputs("Error: node already removed.\n", stderr);
    return;
  }
  nodes_.Remove(node);
  delete node;
}

int Hypergraph::MarkEdgeForPurge(Hyperedge* edge, int list) {
  if (edge_purge_[list].Contains(edge)) return 0;
  edge_purge_[list].Add(edge);
  if (edges_.Contains(edge)) {
    ForgetLoadNumber(edge);
    edges_.Remove(edge);
  }
  return 1;
}

void Hypergraph::MarkNodeForPurge(Node* node, int list) {
  if (node_purge_[list].Contains(node)) return;
  node_purge_[list].Add(node);
  if (nodes_.Contains(node)) nodes_.Remove(node);
}

bool Hypergraph::IsNodeMarked(Node* node, int list) const {
  return node_purge_[list].Contains(node);
}

bool Hypergraph::IsEdgeMarked(Hyperedge* edge, int list) const {
  return edge_purge_[list].Contains(edge);
}

void Hypergraph::FlushPurgeList(int list) {
  // Elements first: their destructors never touch nodes, while some of them still read their
  // own node lists.
  DeleteAll(edge_purge_[list]);
  DeleteAll(node_purge_[list]);
}

void Hypergraph::MarkPathSection(Node* from, Node* to) {
  // Everything reachable from `from` up to `to`. An element and its source nodes are marked when
  // the walk reaches it, so that branches meeting again are walked once and marking a long
  // section stays cheap; an explicit stack keeps long paths off the call stack.
  std::vector<Node*> pending{from};
  while (!pending.empty()) {
    Node* node = pending.back();
    pending.pop_back();
    if (node == to) {
      if (nodes_.Contains(node)) RemoveNode(node);
      continue;
    }
    Hyperedge* edge = node->NextEdge();
    if (edge == nullptr || IsEdgeMarked(edge, 1)) continue;
    MarkEdgeForPurge(edge, 1);
    Cltn<Node*>* sources = edge->SourceNodes();
    std::vector<Node*> inputs;
    for (sources->Reset(); !sources->IsDone(); sources->Advance())
      inputs.push_back(sources->CurrentItem());
    for (Node* input : inputs) {
      if (input != to) MarkNodeForPurge(input, 1);
    }
    Cltn<Node*>* targets = edge->TargetNodes();
    std::vector<Node*> outputs;
    for (targets->Reset(); !targets->IsDone(); targets->Advance())
      outputs.push_back(targets->CurrentItem());
    // Taken in list order.
    for (auto output = outputs.rbegin(); output != outputs.rend(); ++output) {
      if (*output == to || !IsNodeMarked(*output, 1)) pending.push_back(*output);
    }
  }
}

void Hypergraph::PurgePathSection(Node* from, Node* to) {
  MarkPathSection(from, to);
  FlushPurgeList(1);
}

void Hypergraph::PurgeLoopSection(Node* entry, Node* exit) {
  Hyperedge* loop = entry->NextEdge();
  MarkNodeForPurge(exit, 1);
  MarkNodeForPurge(entry, 1);
  if (loop == nullptr) {
    FlushPurgeList(1);
    return;
  }
  MarkEdgeForPurge(loop, 1);

  // Forward along the loop-back segment from the loop-back exit.
  Node* node = loop->TargetCount() > 1 ? loop->TargetNodes()->Get(2) : nullptr;
  while (node != nullptr && !IsNodeMarked(node, 1)) {
    MarkNodeForPurge(node, 1);
    Hyperedge* edge = node->NextEdge();
    if (edge == nullptr || IsEdgeMarked(edge, 1)) break;
    MarkEdgeForPurge(edge, 1);
    if (edge->TargetCount() == 0) break;
    node = edge->TargetNodes()->Get(1);
    if (node->Type() == kNodeConnection) break;
  }

  // Backward from the loop-back entry.
  node = loop->SourceCount() > 1 ? loop->SourceNodes()->Get(2) : nullptr;
  while (node != nullptr && !IsNodeMarked(node, 1)) {
    MarkNodeForPurge(node, 1);
    Hyperedge* edge = node->PreviousEdge();
    if (edge == nullptr || IsEdgeMarked(edge, 1)) break;
    MarkEdgeForPurge(edge, 1);
    if (edge->SourceCount() == 0) break;
    node = edge->SourceNodes()->Get(1);
    if (node->Type() == kNodeTriggerInput) break;
  }
  FlushPurgeList(1);
}

void Hypergraph::ResetVisited() { Hyperedge::ClearAllVisited(); }

void Hypergraph::SaveXML(FILE* file) {
  // The element that closes each loop-back segment goes last, so that reading the file attaches
  // each loop's main entry before its loop-back entry.
  std::vector<Hyperedge*> loop_back_ends;
  for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) {
    Hyperedge* edge = edges_.CurrentItem();
    if (edge->EdgeType() != kEdgeLoop || edge->SourceCount() < 2) continue;
    Hyperedge* last = edge->SourceNodes()->Get(2)->PreviousEdge();
    if (last != nullptr) loop_back_ends.push_back(last);
  }
  for (Hyperedge* edge : loop_back_ends) {
    edges_.Remove(edge);
    edges_.Add(edge);
  }

  std::vector<Hyperedge*> edges;
  for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) edges.push_back(edges_.CurrentItem());
  for (Hyperedge* edge : edges) {
    if (edge->EdgeType() != kEdgeStub) edge->SaveXML(file);
  }
  for (Hyperedge* edge : edges) {
    if (edge->EdgeType() == kEdgeStub) edge->SaveXML(file);
  }
  for (Hyperedge* edge : edges) edge->SaveXMLConnections(file);
  for (Hyperedge* edge : edges) edge->SaveBranchSpecification(file);
  for (Hyperedge* edge : edges) {
    if (edge->EdgeType() == kEdgeStub) static_cast<Stub*>(edge)->SaveEnforceBindings(file);
  }
}

void Hypergraph::SavePluginBindings(FILE* file) {
  std::vector<Hyperedge*> edges;
  for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) edges.push_back(edges_.CurrentItem());
  for (Hyperedge* edge : edges) {
    if (edge->EdgeType() == kEdgeStub) static_cast<Stub*>(edge)->SavePluginBindings(file);
  }
}

void Hypergraph::ConnectEdges(int source_load_number, int target_load_number) {
  Hyperedge* source = FindEdgeByLoadNumber(source_load_number);
  Hyperedge* target = FindEdgeByLoadNumber(target_load_number);
  if (source == nullptr || target == nullptr) {
    std::fprintf(stderr, "Error: connection from h%d to h%d names a missing hyperedge.\n",
                 source_load_number, target_load_number);
    return;
  }
  int type = kNodeOrdinary;
  if (source->EdgeType() == kEdgeConnect) {
    type = kNodeTriggerInput;
  } else if (target->EdgeType() == kEdgeConnect || target->EdgeType() == kEdgeAbort) {
    type = kNodeConnection;
  } else if (source->EdgeType() == kEdgeEmpty) {
    type = kNodeAfterEmpty;
  }
  // The node registers in the current hypergraph, which while loading is the map being read.
  Node* node = new Node(type);
  source->AttachTarget(node);
  target->AttachSource(node);
}

Hyperedge* Hypergraph::FindEdgeByLoadNumber(int load_number) {
  IndexNewEdges();
  const auto found = edge_by_load_number_.find(load_number);
  if (found != edge_by_load_number_.end()) return found->second;
  if (shared_load_numbers_.count(load_number) == 0) return nullptr;
  for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) {
    Hyperedge* edge = edges_.CurrentItem();
    if (edge->LoadNumber() != load_number) continue;
    edge_by_load_number_[load_number] = edge;
    return edge;
  }
  return nullptr;
}

void Hypergraph::IndexNewEdges() {
  for (Hyperedge* edge : unindexed_edges_) {
    // One that has left the list since it registered is not looked at: it may be gone.
    if (!edges_.Contains(edge)) continue;
    const auto inserted = edge_by_load_number_.emplace(edge->LoadNumber(), edge);
    if (!inserted.second && inserted.first->second != edge)
      shared_load_numbers_.insert(edge->LoadNumber());
  }
  unindexed_edges_.clear();
}

void Hypergraph::ForgetLoadNumber(Hyperedge* edge) {
  const auto found = edge_by_load_number_.find(edge->LoadNumber());
  if (found != edge_by_load_number_.end() && found->second == edge)
    edge_by_load_number_.erase(found);
}
