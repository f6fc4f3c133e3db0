// A consistency check of one map's path model, run by editing tests after each transformation.
// Each problem found is one readable line; an empty list means the map is consistent.
#ifndef TARVIK_TESTS_SUPPORT_MAP_CONSISTENCY_H
#define TARVIK_TESTS_SUPPORT_MAP_CONSISTENCY_H

#include <functional>
#include <string>
#include <vector>

class Hypergraph;
class Map;

// The hypergraph alone: every element and node registered once and nothing left in a purge list;
// both sides of every link agree; every node joins two live elements on the sides its type
// says (type 2 from a Connect into a start, timer or wait; type 3 into a Connect from an empty
// point or end point, or into an Abort from a timer); every element has the inputs and outputs
// its kind allows.
std::vector<std::string> CheckHypergraphConsistency(Hypergraph* hypergraph);

// The whole map: the hypergraph as above, every element belonging to this map, every element
// but Connect and Abort with a figure, every empty point's path label in the map's label list
// with a reference count equal to the number of empty points holding it; the map's spatial index
// in step with its figure list (CheckFigureGrid); then the figure check hook below.
std::vector<std::string> CheckMapConsistency(Map* map);

// Checks of the map's figures and splines (every figure on a live path, ...), installed by the
// design-side tests; none by default.
using FigureConsistencyCheck = std::function<void(Map* map, std::vector<std::string>& problems)>;
void SetFigureConsistencyCheck(FigureConsistencyCheck check);

#endif  // TARVIK_TESTS_SUPPORT_MAP_CONSISTENCY_H
