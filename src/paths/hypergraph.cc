#include "paths/hypergraph.h"

#include <algorithm>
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
  RegisterNewEdge(edge);
}

void Hypergraph::RegisterNode(Node* node) {
  if (nodes_.Contains(node)) {
    std::fputs("Error: Node already registered.\n", stderr);
    return;
  }
  RegisterNewNode(node);
}

// While a file is read nothing is searched: a long list makes its index only when an edit first
// searches it. In the editor a long list keeps its index from the start (a search makes it), so
// that the first removal does not make it for the whole map.
void Hypergraph::RegisterNewEdge(Hyperedge* edge) {
  edges_.Add(edge);
  if (keep_load_numbers_) {
    unsorted_edges_.push_back(edge);
  } else {
    edges_.Contains(edge);
  }
}

void Hypergraph::RegisterNewNode(Node* node) {
  nodes_.Add(node);
  if (!keep_load_numbers_) nodes_.Contains(node);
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

// One in the main list is in no purge list, so only the others need a purge list searched: a walk
// that marks a long path then finds each of its elements and nodes once, in the main list.
int Hypergraph::MarkEdgeForPurge(Hyperedge* edge, int list) {
  if (edges_.Contains(edge)) {
    ForgetLoadNumber(edge);
    edges_.Remove(edge);
  } else if (edge_purge_[list].Contains(edge)) {
    return 0;
  }
  edge_purge_[list].Add(edge);
  return 1;
}

void Hypergraph::MarkNodeForPurge(Node* node, int list) {
  if (nodes_.Contains(node)) {
    nodes_.Remove(node);
  } else if (node_purge_[list].Contains(node)) {
    return;
  }
  node_purge_[list].Add(node);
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

void Hypergraph::SaveXML(FILE* file, std::vector<Stub*>* stubs_written) {
  // One walk over the elements sorts out the stubs, forks and loops, so that the later sections
  // visit only those: on a large map each visit of an element is a trip to memory. The writers
  // run after the walk, which keeps the list's cursor to itself.
  std::vector<Hyperedge*> edges;
  std::vector<Hyperedge*> others;
  std::vector<Stub*> stubs;
  std::vector<Hyperedge*> forks;
  std::vector<Hyperedge*> loop_back_ends;
  const auto walk = [&] {
    edges.clear();
    others.clear();
    stubs.clear();
    forks.clear();
    edges.reserve(static_cast<std::size_t>(edges_.Size()));
    others.reserve(static_cast<std::size_t>(edges_.Size()));
    for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) {
      Hyperedge* edge = edges_.CurrentItem();
      edges.push_back(edge);
      const int type = edge->EdgeType();
      if (type == kEdgeStub) {
        stubs.push_back(static_cast<Stub*>(edge));
        continue;
      }
      others.push_back(edge);
      if (type == kEdgeOrFork) forks.push_back(edge);
      if (type == kEdgeLoop && edge->SourceCount() >= 2) {
        Hyperedge* last = edge->SourceNodes()->Get(2)->PreviousEdge();
        if (last != nullptr) loop_back_ends.push_back(last);
      }
    }
  };
  walk();
  // The element that closes each loop-back segment goes last, so that reading the file attaches
  // each loop's main entry before its loop-back entry.
  if (!loop_back_ends.empty()) {
    for (Hyperedge* edge : loop_back_ends) {
      edges_.Remove(edge);
      edges_.Add(edge);
    }
    loop_back_ends.clear();
    walk();
  }
  for (Hyperedge* edge : others) edge->SaveXML(file);
  for (Stub* stub : stubs) stub->SaveXML(file);
  for (Hyperedge* edge : edges) edge->SaveXMLConnections(file);
  for (Hyperedge* fork : forks) fork->SaveBranchSpecification(file);
  for (Stub* stub : stubs) stub->SaveEnforceBindings(file);
  if (stubs_written != nullptr)
    stubs_written->insert(stubs_written->end(), stubs.begin(), stubs.end());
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
  if (!keep_load_numbers_) {
    for (edges_.Reset(); !edges_.IsDone(); edges_.Advance()) {
      if (edges_.CurrentItem()->LoadNumber() == load_number) return edges_.CurrentItem();
    }
    return nullptr;
  }
  SortNewEdges();
  const auto found = FirstWithNumber(load_number);
  return found != by_load_number_.end() && found->number == load_number ? found->edge : nullptr;
}

void Hypergraph::KeepLoadNumbers(bool keep) {
  keep_load_numbers_ = keep;
  if (keep) return;
  std::vector<Hyperedge*>().swap(unsorted_edges_);
  std::vector<LoadNumbered>().swap(by_load_number_);
}

void Hypergraph::SortNewEdges() {
  if (unsorted_edges_.empty()) return;
  // A file lists its elements mostly in the order of their numbers: then they are only appended.
  // Otherwise the new ones are sorted and merged in, stably, so that among elements of one number
  // the first registered stays first.
  const std::size_t sorted = by_load_number_.size();
  bool in_order = true;
  for (Hyperedge* edge : unsorted_edges_) {
    const int number = edge->LoadNumber();
    if (!by_load_number_.empty() && number < by_load_number_.back().number) in_order = false;
    by_load_number_.push_back({number, edge});
  }
  unsorted_edges_.clear();
  if (in_order) return;
  const auto by_number = [](const LoadNumbered& a, const LoadNumbered& b) {
    return a.number < b.number;
  };
  const auto middle = by_load_number_.begin() + static_cast<std::ptrdiff_t>(sorted);
  std::stable_sort(middle, by_load_number_.end(), by_number);
  std::inplace_merge(by_load_number_.begin(), middle, by_load_number_.end(), by_number);
}

std::vector<Hypergraph::LoadNumbered>::iterator Hypergraph::FirstWithNumber(int number) {
  return std::lower_bound(
      by_load_number_.begin(), by_load_number_.end(), number,
      [](const LoadNumbered& entry, int value) { return entry.number < value; });
}

void Hypergraph::ForgetLoadNumber(Hyperedge* edge) {
  if (!keep_load_numbers_) return;
  const auto waiting = std::find(unsorted_edges_.begin(), unsorted_edges_.end(), edge);
  if (waiting != unsorted_edges_.end()) {
    unsorted_edges_.erase(waiting);
    return;
  }
  const int number = edge->LoadNumber();
  auto entry = FirstWithNumber(number);
  for (; entry != by_load_number_.end() && entry->number == number; ++entry) {
    if (entry->edge != edge) continue;
    by_load_number_.erase(entry);
    return;
  }
}
