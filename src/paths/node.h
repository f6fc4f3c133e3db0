// The junction between one preceding and one following path element.
//
// A node registers in the hypergraph that the TransformationManager holds as current (the current
// map's) and is owned by it; elements only point at nodes.
#ifndef TARVIK_PATHS_NODE_H
#define TARVIK_PATHS_NODE_H

#include <cstddef>

class Hyperedge;

// Node types. 0 and 1 are both ordinary junctions (the loader gives 0 after an empty point, 1
// elsewhere); 2 is the node from a Connect into the waiting place it triggers; 3 is the node from a
// path end into its Connect, or from a timer into the Abort of its timeout path.
enum NodeTypeCode : int {
  kNodeAfterEmpty = 0,
  kNodeOrdinary = 1,
  kNodeTriggerInput = 2,
  kNodeConnection = 3
};

class Node {
 public:
  explicit Node(int type);
  ~Node();

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Hyperedge* NextEdge() const { return next_edge_; }
  Hyperedge* PreviousEdge() const { return previous_edge_; }
  void SetNextEdge(Hyperedge* edge) { next_edge_ = edge; }
  void SetPreviousEdge(Hyperedge* edge) { previous_edge_ = edge; }
  void ClearNextEdge() { next_edge_ = nullptr; }
  void ClearPreviousEdge() { previous_edge_ = nullptr; }
  int Type() const { return type_; }
  int Number() const { return number_; }
  // The loader gives a stub's entry and exit nodes the numbers the file gave them.
  void SetNumber(int number) { number_ = number; }
  int TraversalMark() const { return traversal_mark_; }
  void SetTraversalMark(int mark) { traversal_mark_ = static_cast<unsigned char>(mark); }

  static void ResetCounter();

  // Nodes come from the block pool: a design holds one or two for every element.
  static void* operator new(std::size_t size);
  static void operator delete(void* node, std::size_t size);

 private:
  Hyperedge* next_edge_ = nullptr;      // the element of which this is a source node
  Hyperedge* previous_edge_ = nullptr;  // the element of which this is a target node
  int type_ = 0;
  int number_ = 0;
  unsigned char traversal_mark_ = 0;
};

// The number of the next node; 0 again after the design is cleared.
extern int gNextNodeNumber;

#endif  // TARVIK_PATHS_NODE_H
