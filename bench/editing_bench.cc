// Editing times on maps of about 100, 1,000 and 10,000 path elements, without a window.
//
// Each operation is timed on fresh maps built with the path tool (one long path, or paths of ten
// points laid out over the map area), a batch of operations at a time; the figure printed is the
// median over several maps of the time per operation (or per deleted element), in microseconds,
// followed by `ratio R`, the time at 10,000 over the time at 100.
//
// Build: cmake -DCMAKE_BUILD_TYPE=Release, target editing_bench.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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
constexpr int kPointsPerPath = 10;

double Microseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::micro>(to - from).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Maps are cheap to build at the small sizes, so those take more runs to steady the median.
int Runs(int size) { return size <= 100 ? 41 : (size <= 1000 ? 15 : 7); }

// The dialog of a new responsibility answers OK with a responsibility of its own.
void AcceptNewResponsibility(ResponsibilityReference* reference, int mode) {
  if (mode != kResponsibilityNew) return;
  static int made = 0;
  auto* responsibility = new Responsibility();
  responsibility->SetName(("r" + std::to_string(++made)).c_str());
  reference->SetResponsibility(responsibility);
  reference->InstallOnPath();
}

void FreshDesign() {
  ResetDesignAndEditor(true);
  gShowPathLabels = 0;
}

Map* CurrentMap() { return gDisplayManager->CurrentMap(); }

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

// ---- The operations. Each builds its maps, runs its batch and returns microseconds per unit.

double PathToolClick(int size) {
  FreshDesign();
  DrawLongPath(size);
  const int clicks = std::max(10, size / 10);
  std::vector<std::pair<float, float>> spots;
  for (int i = 0; i < clicks; ++i)
    spots.emplace_back(0.1f + 0.8f * static_cast<float>(i % 97) / 97.0f,
                       0.1f + 0.8f * static_cast<float>(i % 89) / 89.0f);
  const Clock::time_point begin = Clock::now();
  for (const auto& spot : spots) gDisplayManager->AddPathPoint(spot.first, spot.second);
  return Microseconds(begin, Clock::now()) / clicks;
}

double AddResponsibility(int size) {
  FreshDesign();
  Start* start = DrawLongPath(size);
  const std::vector<Hyperedge*> points = MiddlePoints(start, std::max(10, size / 10));
  const Clock::time_point begin = Clock::now();
  for (Hyperedge* point : points) {
    Select(point);
    Apply(point, Transformation::kAddResponsibility);
  }
  return Microseconds(begin, Clock::now()) / static_cast<double>(points.size());
}

double DeletePoint(int size) {
  FreshDesign();
  Start* start = DrawLongPath(size);
  const std::vector<Hyperedge*> points = MiddlePoints(start, std::max(10, size / 10));
  const Clock::time_point begin = Clock::now();
  for (Hyperedge* point : points) {
    Select(point);
    Apply(point, Transformation::kDeletePoint);
  }
  return Microseconds(begin, Clock::now()) / static_cast<double>(points.size());
}

double DeleteShortPath(int size) {
  FreshDesign();
  std::vector<Start*> starts = DrawShortPaths(size);
  const int deletions = std::max(1, size / 100);
  // Spread over the map, not only the newest paths.
  std::vector<Start*> chosen;
  for (int i = 0; i < deletions; ++i)
    chosen.push_back(starts[static_cast<std::size_t>(i) * starts.size() / deletions]);
  const Clock::time_point begin = Clock::now();
  for (Start* start : chosen) {
    Select(start);
    Apply(start, Transformation::kDeletePath);
  }
  return Microseconds(begin, Clock::now()) / deletions;
}

double DeleteLongPath(int size) {
  FreshDesign();
  Start* start = DrawLongPath(size);
  const int elements = CurrentMap()->GetHypergraph()->Edges()->Size();
  const Clock::time_point begin = Clock::now();
  Select(start);
  Apply(start, Transformation::kDeletePath);
  return Microseconds(begin, Clock::now()) / elements;
}

double SelectAllAndDelete(int size) {
  FreshDesign();
  DrawShortPaths(size);
  const int elements = CurrentMap()->GetHypergraph()->Edges()->Size();
  const Clock::time_point begin = Clock::now();
  gDisplayManager->SelectAll();
  gDisplayManager->DeleteSelection();
  return Microseconds(begin, Clock::now()) / elements;
}

double Picking(int size) {
  FreshDesign();
  DrawShortPaths(size);
  Cltn<HyperedgeFigure*>* figures = gDisplayManager->Figures();
  std::mt19937 random(7);
  std::uniform_real_distribution<float> jitter(-0.005f, 0.005f);
  std::vector<std::pair<float, float>> clicks;
  for (int i = 0; i < 1000; ++i) {
    float x, y;
    figures->GetAt(static_cast<int>(random() % static_cast<unsigned>(figures->Size())))
        ->GetPosition(&x, &y);
    clicks.emplace_back(x + jitter(random), y + jitter(random));
  }
  int found = 0;
  // The map's spatial index is made by the first pick in it; the picks timed are the later ones.
  gDisplayManager->FindFigureAt(0.0f, 0.0f);
  const Clock::time_point begin = Clock::now();
  for (const auto& click : clicks)
    found += gDisplayManager->FindFigureAt(click.first, click.second) != nullptr;
  const double per_pick = Microseconds(begin, Clock::now()) / static_cast<double>(clicks.size());
  if (found == 0) std::fprintf(stderr, "picking found no figure\n");
  return per_pick;
}

double RubberBand(int size) {
  FreshDesign();
  DrawShortPaths(size);
  // A band around one path of ten points, wherever it lies.
  Cltn<HyperedgeFigure*>* figures = gDisplayManager->Figures();
  std::vector<std::vector<float>> bands;
  for (int i = 0; i < 100; ++i) {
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
    bands.push_back({x_min - 0.001f, y_min - 0.001f, x_max + 0.001f, y_max + 0.001f});
  }
  gDisplayManager->FindFigureAt(0.0f, 0.0f);  // the spatial index made, as in Picking
  const Clock::time_point begin = Clock::now();
  for (const auto& band : bands)
    gDisplayManager->RubberBandSelect(nullptr, band[0], band[1], band[2], band[3]);
  return Microseconds(begin, Clock::now()) / static_cast<double>(bands.size());
}

double ViewSubMap(int size) {
  FreshDesign();
  Map* root = CurrentMap();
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
    return 0.0;
  }
  Map* plugin = new Map("plug-in", kPluginMap);
  stub->InstallPlugin(plugin);
  gDisplayManager->SetCurrentMap(plugin);
  DrawLongPath(size);
  gDisplayManager->SetMap(root);
  const int entries = 20;
  double total = 0.0;
  for (int i = 0; i < entries; ++i) {
    Select(stub);
    const Clock::time_point begin = Clock::now();
    Apply(stub, Transformation::kViewSubMap);
    total += Microseconds(begin, Clock::now());
    if (CurrentMap() != plugin) std::fprintf(stderr, "View Sub Map did not enter the plug-in\n");
    gDisplayManager->GoBack();
  }
  return total / entries;
}

struct Operation {
  const char* name;
  std::function<double(int)> run;
};

}  // namespace

int main() {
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
    double medians[3] = {0, 0, 0};
    for (int s = 0; s < 3; ++s) {
      std::vector<double> runs;
      for (int r = 0; r < Runs(kSizes[s]); ++r) runs.push_back(operation.run(kSizes[s]));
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
