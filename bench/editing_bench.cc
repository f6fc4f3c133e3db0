// Editing times in maps of about 100, 1,000 and 10,000 path elements, without a window.
//
// At every size the design holds about 10,000 elements: 100 maps of 100, 10 maps of 1,000 or one
// map of 10,000, built with the path tool (one long path per map, or paths of ten points laid out
// over the map area). The operations go round the maps one at a time, so that every size works in
// as much memory and only the size of the map an operation works in differs; each operation is
// timed alone, the clock's own cost taken off. The figure printed is the median over several
// designs of the time per operation (or per deleted element), in microseconds, followed by
// `ratio R`, the time at 10,000 over the time at 100. Words given as arguments choose the
// operations whose names hold one of them ("Delete" for the three deletions).
//
// Build: cmake -DCMAKE_BUILD_TYPE=Release, target editing_bench.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/responsibility_reference.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/transformation_manager.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {100, 1000, 10000};
constexpr int kDesignElements = 10000;
constexpr int kRuns = 11;
constexpr int kPointsPerPath = 10;

double Microseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The dialog of a new responsibility answers OK with a responsibility of its own, named so that
// it sorts after every earlier one: what grows here is the path, not the design's alphabetical
// list of responsibilities.
void AcceptNewResponsibility(ResponsibilityReference* reference, int mode) {
  if (mode != kResponsibilityNew) return;
  static int made = 0;
  char name[16];
  std::snprintf(name, sizeof name, "r%08d", ++made);
  auto* responsibility = new Responsibility();
  responsibility->SetName(name);
  reference->SetResponsibility(responsibility);
  reference->InstallOnPath();
}

// ---- Designs

// The editor works in the map, as after a click on its level in the navigation.
void Enter(Map* map) {
  gDisplayManager->SetCurrentMap(map);
  gDisplayManager->ClearSelection();
}

// A fresh design of `count` maps of the kind; `fill` draws each while it is current.
std::vector<Map*> FreshDesign(int count, int kind, const std::function<void(Map*)>& fill) {
  ResetDesignAndEditor(false);
  gShowPathLabels = 0;
  std::vector<Map*> maps;
  for (int i = 0; i < count; ++i) {
    Map* map = new Map(("m" + std::to_string(i)).c_str(), kind);
    Enter(map);
    fill(map);
    maps.push_back(map);
  }
  return maps;
}

int MapsOf(int size) { return std::max(1, kDesignElements / size); }

// One path of `elements` elements drawn with the path tool, snaking over the map area: the first
// click pair makes start, point and end, each further click one more point.
Start* DrawLongPath(int elements) {
  const int columns = std::max(2, static_cast<int>(std::ceil(std::sqrt(elements))));
  const float step = 1.9f / static_cast<float>(columns);
  auto place = [&](int i, float* x, float* y) {
    const int row = i / columns;
    const int column = row % 2 == 0 ? i % columns : columns - 1 - i % columns;
    *x = 0.05f + step * static_cast<float>(column);
    *y = 0.05f + step * static_cast<float>(row);
  };
  float x, y;
  gDisplayManager->ClearSelection();
  place(0, &x, &y);
  gDisplayManager->StartPathLine(x, y);
  place(2, &x, &y);
  gDisplayManager->AddPathPoint(x, y);
  Path* path = gDisplayManager->CurrentPath();
  for (int i = 3; i < elements; ++i) {
    place(i, &x, &y);
    gDisplayManager->AddPathPoint(x, y);
  }
  return static_cast<Start*>(path->StartEdge());
}

// Paths of ten elements over the map area; their starts in drawing order.
std::vector<Start*> DrawShortPaths(int elements) {
  const int paths = std::max(1, elements / kPointsPerPath);
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(paths / 2.0))));
  const int rows = (paths + columns - 1) / columns;
  const float cell_w = 1.9f / static_cast<float>(columns);
  const float cell_h = 1.9f / static_cast<float>(rows);
  const float step = cell_w * 0.9f / static_cast<float>(kPointsPerPath - 1);
  std::vector<Start*> starts;
  for (int p = 0; p < paths; ++p) {
    const float left = 0.05f + cell_w * static_cast<float>(p % columns);
    const float y = 0.05f + cell_h * (static_cast<float>(p / columns) + 0.5f);
    gDisplayManager->ClearSelection();
    gDisplayManager->StartPathLine(left, y);
    gDisplayManager->AddPathPoint(left + step * 2, y + cell_h * 0.1f);
    starts.push_back(static_cast<Start*>(gDisplayManager->CurrentPath()->StartEdge()));
    for (int i = 3; i < kPointsPerPath; ++i)
      gDisplayManager->AddPathPoint(left + step * static_cast<float>(i),
                                    y + cell_h * 0.1f * ((i % 2) != 0 ? -1.0f : 1.0f));
  }
  gDisplayManager->ClearSelection();
  return starts;
}

// The elements from the start along the first targets, start and end included.
std::vector<Hyperedge*> AlongPath(Hyperedge* start) {
  std::vector<Hyperedge*> elements;
  for (Hyperedge* element = start; element != nullptr; element = element->NextEdge())
    elements.push_back(element);
  return elements;
}

// The empty points of the path from its middle on, every other one, so that each operation finds
// a point with empty neighbours.
std::vector<Hyperedge*> MiddlePoints(Hyperedge* start, int count) {
  std::vector<Hyperedge*> elements = AlongPath(start);
  std::vector<Hyperedge*> points;
  for (std::size_t i = elements.size() / 4; i + 1 < elements.size(); i += 2) {
    if (elements[i]->EdgeType() == kEdgeEmpty) points.push_back(elements[i]);
    if (static_cast<int>(points.size()) == count) break;
  }
  return points;
}

int ElementsOf(const std::vector<Map*>& maps) {
  int elements = 0;
  for (Map* map : maps) elements += map->GetHypergraph()->Edges()->Size();
  return elements;
}

// ---- Editing as the canvas does it

// Selects the element's figure as a click does before a pop-up.
void Select(Hyperedge* element) {
  gDisplayManager->ClearSelection();
  HyperedgeFigure* figure = element->GetFigure();
  figure->SetSelected();
  gDisplayManager->ToggleSelection(figure);
  gDisplayManager->SetActiveFigure(figure);
  gCurrentPathLabel = element->GetPathLabel();
  gDisplayManager->UseSelectedPath();
}

// The pop-up's question whether the transformation applies, then the transformation.
bool Apply(Hyperedge* element, Transformation transformation) {
  if (element->Perform(transformation, false) != Applicability::kYes) return false;
  element->Perform(transformation, true);
  return true;
}

// The clock's own cost for one timed operation, taken off every operation timed.
double ClockCost() {
  static const double cost = [] {
    std::vector<double> empty;
    for (int i = 0; i < 1001; ++i) {
      const Clock::time_point begin = Clock::now();
      empty.push_back(Microseconds(begin, Clock::now()));
    }
    return Median(empty);
  }();
  return cost;
}

// Rounds of one operation in each map in turn, so that no operation finds its map still in the
// caches from the one before more at one size than at another: map m is entered and
// prepare(m, round) runs untimed, then op(m, round) is timed. The total time in microseconds.
double TimeRounds(const std::vector<Map*>& maps, int rounds,
                  const std::function<void(std::size_t, int)>& prepare,
                  const std::function<void(std::size_t, int)>& op) {
  double total = 0.0;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t m = 0; m < maps.size(); ++m) {
      Enter(maps[m]);
      prepare(m, round);
      const Clock::time_point begin = Clock::now();
      op(m, round);
      total += Microseconds(begin, Clock::now()) - ClockCost();
    }
  }
  return total;
}

void NoPreparation(std::size_t, int) {}

// Select then Apply at each point of each map's list (all lists of one length), as a click and a
// pop-up choice do.
double OnPoints(const std::vector<Map*>& maps, const std::vector<std::vector<Hyperedge*>>& points,
                Transformation transformation) {
  const int rounds = static_cast<int>(points.front().size());
  return TimeRounds(maps, rounds, NoPreparation,
                    [&](std::size_t m, int round) {
                      Hyperedge* point = points[m][static_cast<std::size_t>(round)];
                      Select(point);
                      Apply(point, transformation);
                    }) /
         (rounds * static_cast<double>(maps.size()));
}

// A tenth of the design's elements, shared out among its maps.
int PerMap(int size) { return std::max(1, kDesignElements / 10 / MapsOf(size)); }

// ---- The operations. Each builds its design, runs its rounds and returns microseconds per unit.

double PathToolClick(int size) {
  std::vector<Path*> paths;
  const std::vector<Map*> maps = FreshDesign(MapsOf(size), kRootMap, [&](Map*) {
    DrawLongPath(size);
    paths.push_back(gDisplayManager->CurrentPath());
  });
  const int clicks = PerMap(size);
  return TimeRounds(
             maps, clicks, [&](std::size_t m, int) { gDisplayManager->SetCurrentPath(paths[m]); },
             [](std::size_t, int i) {
               gDisplayManager->AddPathPoint(0.1f + 0.8f * static_cast<float>(i % 97) / 97.0f,
                                             0.1f + 0.8f * static_cast<float>(i % 89) / 89.0f);
             }) /
         static_cast<double>(clicks * static_cast<int>(maps.size()));
}

// Points in the middle of each map's long path.
double OnLongPaths(int size, Transformation transformation) {
  std::vector<std::vector<Hyperedge*>> points;
  const std::vector<Map*> maps = FreshDesign(MapsOf(size), kRootMap, [&](Map*) {
    points.push_back(MiddlePoints(DrawLongPath(size), PerMap(size)));
  });
  return OnPoints(maps, points, transformation);
}

double AddResponsibility(int size) { return OnLongPaths(size, Transformation::kAddResponsibility); }

double DeletePoint(int size) { return OnLongPaths(size, Transformation::kDeletePoint); }

double DeleteShortPath(int size) {
  // A hundredth of the design's paths of ten, spread over each map, not only its newest paths.
  const int per_map = std::max(1, size / 100);
  std::vector<std::vector<Hyperedge*>> chosen;
  const std::vector<Map*> maps = FreshDesign(MapsOf(size), kRootMap, [&](Map*) {
    const std::vector<Start*> starts = DrawShortPaths(size);
    chosen.emplace_back();
    for (int i = 0; i < per_map; ++i)
      chosen.back().push_back(starts[static_cast<std::size_t>(i) * starts.size() / per_map]);
  });
  return OnPoints(maps, chosen, Transformation::kDeletePath);
}

double DeleteLongPath(int size) {
  std::vector<std::vector<Hyperedge*>> starts;
  const std::vector<Map*> maps =
      FreshDesign(MapsOf(size), kRootMap, [&](Map*) { starts.push_back({DrawLongPath(size)}); });
  const int elements = ElementsOf(maps);
  return OnPoints(maps, starts, Transformation::kDeletePath) * static_cast<double>(maps.size()) /
         elements;
}

double SelectAllAndDelete(int size) {
  const std::vector<Map*> maps =
      FreshDesign(MapsOf(size), kRootMap, [&](Map*) { DrawShortPaths(size); });
  const int elements = ElementsOf(maps);
  return TimeRounds(maps, 1, NoPreparation,
                    [](std::size_t, int) {
                      gDisplayManager->SelectAll();
                      gDisplayManager->DeleteSelection();
                    }) /
         elements;
}

double Picking(int size) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-0.005f, 0.005f);
  std::vector<std::vector<std::pair<float, float>>> clicks;
  const std::vector<Map*> maps = FreshDesign(MapsOf(size), kRootMap, [&](Map* map) {
    DrawShortPaths(size);
    Cltn<HyperedgeFigure*>* figures = map->Figures();
    clicks.emplace_back();
    for (int i = 0; i < PerMap(size); ++i) {
      float x, y;
      figures->GetAt(static_cast<int>(random() % static_cast<unsigned>(figures->Size())))
          ->GetPosition(&x, &y);
      clicks.back().emplace_back(x + jitter(random), y + jitter(random));
    }
    // A map's spatial index is made by the first pick in it; the picks timed are later ones.
    gDisplayManager->FindFigureAt(0.0f, 0.0f);
  });
  int found = 0;
  // As a click with the select tool: the selection cleared (on entering), the figure picked and
  // selected.
  const double total = TimeRounds(maps, PerMap(size), NoPreparation, [&](std::size_t m, int round) {
    const auto& click = clicks[m][static_cast<std::size_t>(round)];
    HyperedgeFigure* figure = gDisplayManager->FindFigureAt(click.first, click.second);
    if (figure == nullptr) return;
    gDisplayManager->ToggleSelection(figure);
    ++found;
  });
  if (found == 0) std::fprintf(stderr, "picking found no figure\n");
  return total / (PerMap(size) * static_cast<double>(maps.size()));
}

double RubberBand(int size) {
  // Bands around one path of ten points each, wherever they lie; a hundred in the design.
  const int per_map = std::max(1, 100 / MapsOf(size));
  std::vector<std::vector<std::vector<float>>> bands;
  const std::vector<Map*> maps = FreshDesign(MapsOf(size), kRootMap, [&](Map* map) {
    DrawShortPaths(size);
    Cltn<HyperedgeFigure*>* figures = map->Figures();
    bands.emplace_back();
    for (int i = 0; i < per_map; ++i) {
      const int first = (i * 7919 % std::max(1, figures->Size() / kPointsPerPath)) * kPointsPerPath;
      float x_min = 2.0f, x_max = 0.0f, y_min = 2.0f, y_max = 0.0f;
      for (int k = first; k < first + kPointsPerPath && k < figures->Size(); ++k) {
        float x, y;
        figures->GetAt(k)->GetPosition(&x, &y);
        x_min = std::min(x_min, x);
        x_max = std::max(x_max, x);
        y_min = std::min(y_min, y);
        y_max = std::max(y_max, y);
      }
      bands.back().push_back({x_min - 0.001f, y_min - 0.001f, x_max + 0.001f, y_max + 0.001f});
    }
    gDisplayManager->FindFigureAt(0.0f, 0.0f);  // the spatial index made, as in Picking
  });
  return TimeRounds(maps, per_map, NoPreparation,
                    [&](std::size_t m, int round) {
                      const std::vector<float>& band = bands[m][static_cast<std::size_t>(round)];
                      gDisplayManager->RubberBandSelect(nullptr, band[0], band[1], band[2],
                                                        band[3]);
                    }) /
         (per_map * static_cast<double>(maps.size()));
}

double ViewSubMap(int size) {
  // Pairs of maps: a root map whose long path has a stub, and the stub's plug-in map.
  const int pairs = std::max(1, MapsOf(size) / 2);
  // A hundred entries at every size, as the other operations time as many at every size: with
  // fewer at one size, the one slow entry a busy machine gives now and then weighs more there.
  const int per_pair = std::max(1, 100 / pairs);
  std::vector<Stub*> stubs;
  std::vector<Map*> plugins;
  const std::vector<Map*> maps = FreshDesign(pairs, kRootMap, [&](Map* root) {
    Start* start = DrawLongPath(size);
    Hyperedge* point = MiddlePoints(start, 1).front();
    Select(point);
    Apply(point, Transformation::kAddStub);
    Stub* stub = nullptr;
    for (Hyperedge* element : AlongPath(start)) {
      if (element->EdgeType() == kEdgeStub) stub = static_cast<Stub*>(element);
    }
    if (stub == nullptr) {
      std::fprintf(stderr, "no stub was added\n");
      return;
    }
    Map* plugin = new Map((std::string(root->GetName()) + " plug-in").c_str(), kPluginMap);
    stub->InstallPlugin(plugin);
    Enter(plugin);
    DrawLongPath(size);
    stubs.push_back(stub);
    plugins.push_back(plugin);
  });
  if (stubs.size() != maps.size()) return 0.0;
  const double total = TimeRounds(
      maps, per_pair,
      [&](std::size_t m, int) {
        gDisplayManager->SetMap(maps[m]);
        Select(stubs[m]);
      },
      [&](std::size_t m, int) {
        Apply(stubs[m], Transformation::kViewSubMap);
        if (gDisplayManager->CurrentMap() != plugins[m])
          std::fprintf(stderr, "View Sub Map did not enter the plug-in\n");
      });
  return total / (per_pair * static_cast<double>(maps.size()));
}

struct Operation {
  const char* name;
  std::function<double(int)> run;
};

}  // namespace

int main(int argc, char** argv) {
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  gBenchQuestionAnswer = 1;
  gBenchEditResponsibility = AcceptNewResponsibility;

  const std::vector<Operation> operations = {
      {"path-tool click extending a path", PathToolClick},
      {"Add Responsibility on a long path", AddResponsibility},
      {"Delete Point on a long path", DeletePoint},
      {"Delete Path of a 10-point path in a map of N", DeleteShortPath},
      {"Delete Path of a path of N, per element", DeleteLongPath},
      {"select all and Delete, per element", SelectAllAndDelete},
      {"picking the figure under a click", Picking},
      {"rubber band around ten figures", RubberBand},
      {"View Sub Map, both maps of N", ViewSubMap},
  };
  std::printf("%-46s %10s %10s %10s   (us per operation, median)\n", "operation", "100", "1,000",
              "10,000");
  for (const Operation& operation : operations) {
    // Words given on the command line choose the operations whose names hold one of them.
    bool chosen = argc < 2;
    for (int i = 1; i < argc; ++i)
      chosen = chosen || std::strstr(operation.name, argv[i]) != nullptr;
    if (!chosen) continue;
    double medians[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
      std::vector<double> runs;
      for (int r = 0; r < kRuns; ++r) runs.push_back(operation.run(kSizes[s]));
      medians[s] = Median(runs);
    }
    std::printf("%-46s %10.3f %10.3f %10.3f   ratio %.2f\n", operation.name, medians[0], medians[1],
                medians[2], medians[0] > 0.0 ? medians[2] / medians[0] : 0.0);
    std::fflush(stdout);
  }
  ResetDesignAndEditor(false);
  delete gDisplayManager;
  return 0;
}
