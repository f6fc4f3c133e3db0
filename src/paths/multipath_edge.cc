#include "paths/multipath_edge.h"

// A search that reaches a fork, join or bar goes on along all of its inputs and outputs.
int MultipathEdge::SearchForStart(int /*direction*/) {
  return Hyperedge::SearchForStart(kSearchBoth);
}
