/*
 * Checks a map in two passes and adds a sentence to the caller's list for each problem, without
 * stopping at the first. The pass over the paths also gathers the figures found there. The pass
 * over the map's own figures then uses that set to find elements that lie on no path.
 */
#include "support/figure_consistency.h"

#include <set>

#include "design/map.h"
#include "display/figure.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/stub_figure.h"
#include "paths/hyperedge.h"

static bool IsPathElement(Hyperedge* element) {
  const int type = element->EdgeType();
  return type == kEdgeStart || type == kEdgeEmpty || type == kEdgeResult;
}

void CheckPathFigures(Map* map, std::vector<std::string>& problems) {
  std::set<Figure*> on_paths;
  Cltn<Path*>* paths = map->Paths();
  for (paths->Reset(); !paths->IsDone(); paths->Advance()) {
    Path* path = paths->CurrentItem();
    // Figures on a deleted path are not gathered, so an empty point left only there is reported by
    // the second pass.
    if (path->IsDeleted()) continue;
    const std::string name = "path " + std::to_string(path->Number());
    Cltn<Figure*>* figures = path->FigureList();
    for (figures->Reset(); !figures->IsDone(); figures->Advance()) {
      Figure* figure = figures->CurrentItem();
      // A stub figure ends the segment of each input and starts that of each output: it names
      // no path itself and lists the segments it is on instead.
      if (auto* stub_figure = dynamic_cast<StubFigure*>(figure)) {
        if (!stub_figure->GetPaths()->Includes(path))
          problems.push_back(name + " is not listed by its stub figure");
        continue;
      }
      if (figure->GetPath() != path)
        problems.push_back(name + " lists a figure that names another path");
      // The set spans all paths, so this catches a repeat within one path as well as a figure
      // shared by two.
      if (!on_paths.insert(figure).second)
        problems.push_back(name + " lists a figure already listed");
    }
    // The cast gives null when there is no figure or it is of another kind, and the test of that
    // end is then skipped.
    auto* first = dynamic_cast<HyperedgeFigure*>(path->FirstFigure());
    auto* last = dynamic_cast<HyperedgeFigure*>(path->LastFigure());
    if (first != nullptr &&
        (path->StartEdge() == nullptr || path->StartEdge()->GetFigure() != first)) {
      problems.push_back(name + " does not start at its start element");
    }
    if (last != nullptr && (path->EndEdge() == nullptr || path->EndEdge()->GetFigure() != last)) {
      problems.push_back(name + " does not end at its end element");
    }
  }
  Cltn<HyperedgeFigure*>* figures = map->Figures();
  for (figures->Reset(); !figures->IsDone(); figures->Advance()) {
    HyperedgeFigure* figure = figures->CurrentItem();
    Hyperedge* element = figure->GetHyperedge();
    // Other element types are left out, since only start, empty and end points must lie on a path.
    if (element != nullptr && IsPathElement(element) && on_paths.count(figure) == 0) {
      problems.push_back("h" + std::to_string(element->Number()) + " lies on no path");
    }
  }
}
