// The base of elements with several inputs or outputs: and-bars, or-forks and or-joins.
#ifndef TARVIK_PATHS_MULTIPATH_EDGE_H
#define TARVIK_PATHS_MULTIPATH_EDGE_H

#include "paths/hyperedge.h"

class MultipathEdge : public Hyperedge {
 public:
  MultipathEdge() = default;
  ~MultipathEdge() override = default;

  // Searches both ways whatever direction it is asked.
  int SearchForStart(int direction) override;
  // Turns the element back into an empty point once it has one input and one output.
  virtual void Collapse() = 0;
  virtual int BranchCount() = 0;
};

#endif  // TARVIK_PATHS_MULTIPATH_EDGE_H
