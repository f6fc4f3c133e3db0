// The spatial index of a map's figures (FigureGrid) held against the figure list it stands
// beside. Each problem found is one readable line; an empty list means index and list agree.
#ifndef TARVIK_TESTS_SUPPORT_FIGURE_GRID_CHECK_H
#define TARVIK_TESTS_SUPPORT_FIGURE_GRID_CHECK_H

#include <random>
#include <string>
#include <vector>

class Map;

// The grid files exactly the figures of the list, each under the cell of the position it has now
// and with that position, in the list's order; it holds as marked exactly the figures whose mark
// is set. Nothing to check while the map has no grid.
std::vector<std::string> CheckFigureGrid(Map* map);

// The grid's answers against plain walks of the figure list: the nearest figure within each pick
// radius, at figures' own positions, near them and anywhere, and the figures inside rectangles,
// in list order. `probes` points and as many rectangles are drawn with `random`.
std::vector<std::string> CompareGridAnswers(Map* map, std::mt19937& random, int probes);

#endif
