// The figure part of the map consistency check for maps with timers and waiting places.
//
// The editor's split at a timer or waiting place leaves the element's figure naming the segment
// coming in while it also starts the segment going out (and a timer's timeout path), so the
// plain figure check reports such a figure as naming another path and as listed twice. This
// check drops exactly those reports and keeps every other one.
#ifndef TARVIK_TESTS_PATHS_WAITING_FIGURE_CHECK_H
#define TARVIK_TESTS_PATHS_WAITING_FIGURE_CHECK_H

#include <string>
#include <vector>

#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "support/figure_consistency.h"

inline bool IsWaitingFigure(Figure* figure) {
  auto* element_figure = dynamic_cast<HyperedgeFigure*>(figure);
  if (element_figure == nullptr || element_figure->GetHyperedge() == nullptr) return false;
  const int type = element_figure->GetHyperedge()->EdgeType();
  return type == kEdgeTimer || type == kEdgeWait;
}

inline void CheckFiguresAllowingWaits(Map* map, std::vector<std::string>& problems) {
  std::vector<std::string> found;
  CheckPathFigures(map, found);
  auto drop = [&found](const std::string& line) {
    for (auto it = found.begin(); it != found.end(); ++it) {
      if (*it != line) continue;
      found.erase(it);
      return;
    }
  };
  Cltn<Path*>* paths = map->Paths();
  for (int i = 0; i < paths->Size(); ++i) {
    Path* path = paths->GetAt(i);
    if (path->IsDeleted()) continue;
    const std::string name = "path " + std::to_string(path->Number());
    Figure* first = path->FirstFigure();
    // Which of the segments at the element lists the figure first depends on the list order.
    if (IsWaitingFigure(first) && first->GetPath() != path) {
      drop(name + " lists a figure that names another path");
      drop(name + " lists a figure already listed");
    }
    Figure* last = path->LastFigure();
    if (IsWaitingFigure(last) && last->GetPath() == path)
      drop(name + " lists a figure already listed");
  }
  problems.insert(problems.end(), found.begin(), found.end());
}

#endif  // TARVIK_TESTS_PATHS_WAITING_FIGURE_CHECK_H
