// Least definitions so the design links; the element itself is built with its own work.
#include "paths/multipath_edge.h"

int MultipathEdge::SearchForStart(int direction) { return Hyperedge::SearchForStart(direction); }
