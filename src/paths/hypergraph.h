// The registry of one map's path elements and nodes.
//
// The hypergraph owns every element and node in its lists and deletes them, either at once
// (RemoveEdge, RemoveNode) or in batches: an operation that removes a connected piece marks its
// nodes and elements into a purge list (0 for whole paths, 1 for sections and loops) and then
// flushes that list, elements first. A purge list is empty between two operations.
#ifndef TARVIK_PATHS_HYPERGRAPH_H
#define TARVIK_PATHS_HYPERGRAPH_H

#include <cstdio>
#include <vector>

#include "collections/cltn.h"

class Hyperedge;
class Node;
class Stub;

class Hypergraph {
 public:
  Hypergraph();
  ~Hypergraph();

  Hypergraph(const Hypergraph&) = delete;
  Hypergraph& operator=(const Hypergraph&) = delete;

  // Registering reports an element or node that is registered already.
  void RegisterEdge(Hyperedge* edge);
  void RegisterNode(Node* node);
  // The same for one that is being made: it cannot be registered yet, so the lists, which may be
  // long, are not searched for it.
  void RegisterNewEdge(Hyperedge* edge);
  void RegisterNewNode(Node* node);
  void RemoveEdge(Hyperedge* edge);  // takes it out and deletes it
  void RemoveNode(Node* node);       // takes it out and deletes it

  // 0 when already in that purge list; otherwise moves it there from the main list and returns 1.
  int MarkEdgeForPurge(Hyperedge* edge, int list);
  void MarkNodeForPurge(Node* node, int list);
  Cltn<Node*>* NodePurgeList() { return &node_purge_[0]; }
  Cltn<Node*>* NodePurgeList(int list) { return &node_purge_[list]; }
  Cltn<Hyperedge*>* EdgePurgeList(int list) { return &edge_purge_[list]; }
  bool IsNodeMarked(Node* node, int list) const;
  bool IsEdgeMarked(Hyperedge* edge, int list) const;
  bool HasNode(Node* node) const { return nodes_.Contains(node); }
  bool HasEdge(Hyperedge* edge) const { return edges_.Contains(edge); }
  // Deletes every element of that purge list, then every node, each list emptied from its end.
  void FlushPurgeList(int list);

  // Marks everything from `from` up to `to` for purge list 1 (`to` itself is deleted at once).
  void MarkPathSection(Node* from, Node* to);
  void PurgePathSection(Node* from, Node* to);
  // Removes a loop (already bridged out of its main path) with its loop-back segment.
  void PurgeLoopSection(Node* entry, Node* exit);

  // No element is visited any more (those of other maps neither): a new walk may begin.
  void ResetVisited();
  // The map's elements, connections, branch specifications and path bindings; the stubs written
  // are added to `stubs` when it is given, in the order written, for the plug-in bindings that
  // the design file lists after every map.
  void SaveXML(FILE* file, std::vector<Stub*>* stubs = nullptr);
  // The loader's connection step: a new node from the element loaded as `source_load_number` to
  // the one loaded as `target_load_number`. Unknown numbers are reported and change nothing.
  void ConnectEdges(int source_load_number, int target_load_number);
  // The first element registered with that load number, or null.
  Hyperedge* FindEdgeByLoadNumber(int load_number);
  // While a design file is read into the map the reader looks its elements up by load number
  // often: the elements registered meanwhile are kept in a table by number, which goes again
  // when the reader is done (false). Otherwise a lookup walks the list.
  void KeepLoadNumbers(bool keep);

  Cltn<Hyperedge*>* Edges() { return &edges_; }
  Cltn<Node*>* Nodes() { return &nodes_; }
  bool HasEdges() const { return !edges_.IsEmpty(); }

 private:
  // Long lists index their items (Cltn), so that registering, marking and removing stay cheap
  // on long paths: membership is asked of the lists themselves.
  Cltn<Node*> nodes_;
  Cltn<Node*> node_purge_[2];
  Cltn<Hyperedge*> edges_;
  Cltn<Hyperedge*> edge_purge_[2];

  // Lookup by load number while a file is read. An element registers from the base
  // constructor, before its own constructor has set the load number, so new elements wait in
  // `unsorted_edges_` until the next lookup sorts them in. Among elements of one number the
  // first registered comes first, as in the list.
  struct LoadNumbered {
    int number;
    Hyperedge* edge;
  };
  void SortNewEdges();
  // The first entry of `by_load_number_` numbered `number` or higher.
  std::vector<LoadNumbered>::iterator FirstWithNumber(int number);
  void ForgetLoadNumber(Hyperedge* edge);
  bool keep_load_numbers_ = false;
  std::vector<Hyperedge*> unsorted_edges_;
  std::vector<LoadNumbered> by_load_number_;
};

#endif  // TARVIK_PATHS_HYPERGRAPH_H
