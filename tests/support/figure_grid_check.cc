/*
 * Holds a map's spatial grid against its figure list in two ways. The structural check walks the
 * list and tests how each figure is filed: grid, cell, slot, stored position, order and mark. The
 * behavioural check puts the same random questions to the grid and to plain loops over the list,
 * which serve as the reference. Both collect readable lines and carry on after a mismatch, so one
 * run can report several problems. The structural check accepts a null map or a map without a
 * grid; the comparison needs a map.
 */
#include "support/figure_grid_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <sstream>

#include "design/editor_globals.h"
#include "design/map.h"
#include "display/figure_grid.h"
#include "display/hyperedge_figure.h"
#include "paths/hyperedge.h"

namespace {

// With a hyperedge the text reads like "figure 7 (h3)", without one just "figure 7".
std::string Name(const HyperedgeFigure* figure) {
  std::ostringstream text;
  text << "figure " << figure->Number();
  if (figure->GetHyperedge() != nullptr) text << " (h" << figure->GetHyperedge()->Number() << ")";
  return text.str();
}

// Keeps the list's order, on which the tie rule of WalkNearest and the comparison in
// CompareGridAnswers depend. The pointers are borrowed and hold only while the figures live.
std::vector<HyperedgeFigure*> Listed(Map* map) {
  std::vector<HyperedgeFigure*> figures;
  Cltn<HyperedgeFigure*>* list = map->Figures();
  for (int i = 0; i < list->Size(); ++i) figures.push_back(list->GetAtDirect(i));
  return figures;
}

// The picking rule as a walk of the list: the nearest figure, the earlier of equally near ones,
// provided it lies within the radius.
HyperedgeFigure* WalkNearest(const std::vector<HyperedgeFigure*>& figures, float x, float y,
                             float radius) {
  // Starting at 2 caps the search: a figure 2 or more away is not picked, however large the
  // radius.
  float best_distance = 2.0f;
  HyperedgeFigure* best = nullptr;
  for (HyperedgeFigure* figure : figures) {
    float fx, fy;
    figure->GetPosition(&fx, &fy);
    const float distance = std::hypot(x - fx, y - fy);
    // The strict comparison keeps the earlier of two equally near figures. A distance that is not
    // a number compares false, so such a figure is passed over.
    if (distance < best_distance) {
      best_distance = distance;
      best = figure;
    }
  }
  return best != nullptr && best_distance < radius ? best : nullptr;
}

std::vector<HyperedgeFigure*> WalkInside(const std::vector<HyperedgeFigure*>& figures, float left,
                                         float right, float top, float bottom) {
  std::vector<HyperedgeFigure*> inside;
  for (HyperedgeFigure* figure : figures) {
    float fx, fy;
    figure->GetPosition(&fx, &fy);
    // All four bounds are strict, so a figure lying exactly on an edge is outside.
    if (fx > left && fx < right && fy > top && fy < bottom) inside.push_back(figure);
  }
  return inside;
}

std::string Describe(const HyperedgeFigure* figure) {
  return figure == nullptr ? std::string("none") : Name(figure);
}

}  // namespace

std::vector<std::string> CheckFigureGrid(Map* map) {
  std::vector<std::string> problems;
  FigureGrid* grid = map != nullptr ? map->ExistingGrid() : nullptr;
  if (grid == nullptr) return problems;
  const std::vector<HyperedgeFigure*> figures = Listed(map);
  // The loop below starts from the list and cannot see a surplus entry in the grid; the counts
  // reveal it.
  if (grid->Size() != static_cast<int>(figures.size())) {
    problems.push_back("the grid files " + std::to_string(grid->Size()) +
                       " figures, the list has " + std::to_string(figures.size()));
  }
  const FigureGrid::Entry* previous = nullptr;
  const std::vector<HyperedgeFigure*> held_marked = grid->MarkedFigures();
  std::set<const HyperedgeFigure*> marked(held_marked.begin(), held_marked.end());
  for (HyperedgeFigure* figure : figures) {
    const GridFiling& filing = figure->Filing();
    // Cell and slot mean nothing in another grid, so the remaining checks are skipped for this
    // figure.
    if (filing.grid != grid) {
      problems.push_back(Name(figure) + " is not filed in its map's grid");
      continue;
    }
    float x, y;
    figure->GetPosition(&x, &y);
    // The cell is worked out again from the present position, so a move across a cell border
    // without refiling shows here. A move within the cell shows in the position comparison further
    // down.
    if (filing.cell != grid->CellAt(x, y)) {
      problems.push_back(Name(figure) + " is filed under cell " + std::to_string(filing.cell) +
                         ", it lies in cell " + std::to_string(grid->CellAt(x, y)));
      continue;
    }
    const std::vector<FigureGrid::Entry>& entries = grid->CellEntries(filing.cell);
    // The range is tested before the slot is used as an index, and the entry found there must
    // point back to this figure.
    const bool slot_ok = filing.slot >= 0 && filing.slot < static_cast<int>(entries.size()) &&
                         entries[static_cast<std::size_t>(filing.slot)].figure == figure;
    if (!slot_ok) {
      problems.push_back(Name(figure) + " is not in the slot its filing names");
      continue;
    }
    const FigureGrid::Entry& entry = entries[static_cast<std::size_t>(filing.slot)];
    // Compared as bits, so that a position that is not a number agrees with itself.
    if (std::memcmp(&entry.x, &x, sizeof x) != 0 || std::memcmp(&entry.y, &y, sizeof y) != 0)
      problems.push_back(Name(figure) + " is filed with a stale position");
    // Order values must rise strictly along the list, though gaps are fine: 1, 5, 9 passes, while
    // 1, 5, 5 reports the third figure.
    if (previous != nullptr && previous->order >= entry.order)
      problems.push_back(Name(figure) + " is filed out of the list's order");
    previous = &entry;
    if (figure->IsSelected() != (marked.count(figure) != 0))
      problems.push_back(Name(figure) + (figure->IsSelected() ? " is marked but not held marked"
                                                              : " is held marked but unmarked"));
  }
  return problems;
}

std::vector<std::string> CompareGridAnswers(Map* map, std::mt19937& random, int probes) {
  std::vector<std::string> problems;
  const std::vector<HyperedgeFigure*> figures = Listed(map);
  FigureGrid* grid = map->Grid();
  std::uniform_real_distribution<float> anywhere(-0.1f, 2.1f);
  std::uniform_real_distribution<float> near(-0.04f, 0.04f);
  for (int probe = 0; probe < probes; ++probe) {
    float x = anywhere(random);
    float y = anywhere(random);
    // Probes go round in threes: 0 lies on a figure, 1 close to one, 2 keeps the point drawn
    // above. Without figures each probe keeps its drawn point, which also avoids a remainder by
    // zero.
    if (!figures.empty() && probe % 3 != 2) {
      figures[random() % figures.size()]->GetPosition(&x, &y);
      // Exactly on a figure (where figures that share a place tie), or close by.
      if (probe % 3 == 1) {
        x += near(random);
        y += near(random);
      }
    }
    for (float radius : {kSelectionRadiusSmall, kSelectionRadiusLarge}) {
      // The limit of 2 matches the starting distance in WalkNearest, so both sides search the same
      // range.
      HyperedgeFigure* indexed = grid->Nearest(x, y, std::min(2.0f, radius));
      HyperedgeFigure* walked = WalkNearest(figures, x, y, radius);
      // Pointers are compared, not distances: of two figures on one spot, both sides must choose
      // the same one.
      if (indexed != walked) {
        std::ostringstream text;
        text << "at (" << x << ", " << y << ") within " << radius << " the grid picks "
             << Describe(indexed) << ", the list " << Describe(walked);
        problems.push_back(text.str());
      }
    }
    // The absolute value times ten gives sides from 0 to about 0.4, so the right and bottom edges
    // do not fall before the left and top ones.
    const float x1 = anywhere(random), x2 = x1 + std::abs(near(random)) * 10.0f;
    const float y1 = anywhere(random), y2 = y1 + std::abs(near(random)) * 10.0f;
    // Vector equality includes the order, so the right figures in another order than the list's
    // are reported too.
    if (grid->Inside(x1, x2, y1, y2) != WalkInside(figures, x1, x2, y1, y2)) {
      std::ostringstream text;
      text << "the rectangle (" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2
           << ") holds other figures in the grid than in the list";
      problems.push_back(text.str());
    }
  }
  return problems;
}
