// The figure part of the map consistency check: install it with SetFigureConsistencyCheck.
#ifndef TARVIK_TESTS_SUPPORT_FIGURE_CONSISTENCY_H
#define TARVIK_TESTS_SUPPORT_FIGURE_CONSISTENCY_H

#include <string>
#include <vector>

class Map;

// The figures and splines of a map: every figure listed on a live path names that path, no
// figure is listed twice, the element figures at a path's ends are its start and end elements'
// figures, and every figure of a start, empty or end point lies on a path.
void CheckPathFigures(Map* map, std::vector<std::string>& problems);

#endif  // TARVIK_TESTS_SUPPORT_FIGURE_CONSISTENCY_H
