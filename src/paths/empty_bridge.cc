/*
 * Builds an empty point with two nodes of its own, then swaps those into the neighbouring
 * elements' node lists.
 */
#include "paths/empty_bridge.h"

#include "paths/empty.h"
#include "paths/node.h"

Empty* BridgeWithEmpty(Node* input, Node* output) {
  auto* point = new Empty();
  Node* into_point = new Node(kNodeOrdinary);
  Node* out_of_point = new Node(kNodeAfterEmpty);
  point->AttachSource(into_point);
  point->AttachTarget(out_of_point);
  Hyperedge* previous = input->PreviousEdge();
  Hyperedge* next = output->NextEdge();
  // Without a neighbour on one side, the point's node there stays unconnected.
  if (next != nullptr) next->ReplaceSource(output, out_of_point);
  if (previous != nullptr) previous->ReplaceTarget(input, into_point);
  return point;
}
