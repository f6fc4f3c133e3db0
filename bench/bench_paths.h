// Wiring path elements together for the benches that build designs without the editor.
#ifndef TARVIK_BENCH_BENCH_PATHS_H
#define TARVIK_BENCH_BENCH_PATHS_H

#include "paths/hyperedge.h"
#include "paths/node.h"

// A new node from `from` to `to`, of the type the loader gives it.
inline void Join(Hyperedge* from, Hyperedge* to) {
  Node* node = new Node(from->EdgeType() == kEdgeEmpty ? kNodeAfterEmpty : kNodeOrdinary);
  from->AttachTarget(node);
  to->AttachSource(node);
}

#endif  // TARVIK_BENCH_BENCH_PATHS_H
