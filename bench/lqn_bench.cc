// LQN generation time of designs of about 1,000, 10,000 and 100,000 path elements, per element,
// and the ratio of the largest design's time per element to the smallest's; then the same for
// designs of many components at 10,000, 100,000 and 1,000,000 elements.
//
// Every path of a design starts in component A, runs through an or-fork and its join, calls B
// and comes back, goes from A through B and C back to A (a forwarding chain) and round a loop
// before it ends; maps hold 35 such paths each. In the first designs the three components are
// shared by every map, so the tasks grow with the design; in the designs of many components each
// map has three components of its own, so the tasks stay small and their number grows.
// Times are processor times. Build: cmake -DCMAKE_BUILD_TYPE=Release, target lqn_bench ("--only
// N" or "--many N": the one design of about N elements, for a profiler). The running account of
// the generator goes to /dev/null.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/design_reader.h"
#include "display/hyperedge_figure.h"
#include "lqn/lqn_generator.h"
#include "lqn/lqn_trace.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/transformation_manager.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

// The processor time of this process, not the time on the wall: the machine may be shared, and
// the other programs' share of it is not the generator's.
struct Clock {
  using time_point = double;
  static double now() {
    timespec at{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &at);
    return static_cast<double>(at.tv_sec) + 1e-9 * static_cast<double>(at.tv_nsec);
  }
};
// The designs are taken in turn, in three rounds; in each round a design is generated at least
// three times and for at least a third of a second. Its time is the best run's of all rounds, so
// that a busy machine, which slows one stretch of time, disturbs the sizes alike and the best
// runs less. The best of many runs lies further into the fast tail than the best of a few, and
// the smallest design is run hundreds of times where the largest is run a few: its best favours
// it, which raises the ratio. So each size also gets the median of its runs, which does not move
// with their number, and the ratio is given of both. Before each run the processor's caches are filled with other data, as they are when
// the user asks for a model: no run of a small design finds the data of the run before it still
// at hand.
constexpr int kRounds = 3;
constexpr int kLeastRuns = 3;
constexpr double kLeastSeconds = 0.35;
constexpr std::size_t kCacheFlushBytes = 256u << 20;

void FillCaches() {
  static std::vector<unsigned char> other(kCacheFlushBytes);
  static unsigned char round = 0;
  ++round;
  for (std::size_t i = 0; i < other.size(); i += 64)
    other[i] = static_cast<unsigned char>(round + i);
}
constexpr int kPathsPerMap = 35;

double SecondsSince(Clock::time_point start) { return Clock::now() - start; }

// The elements of one path, each with the x of the component it lies in (A, B or C), and the
// connections between them by their place in the path.
struct Step {
  const char* body;
  double x;
};

const double kA = 0.15;
const double kB = 0.45;
const double kC = 0.75;
const char kEmpty[] = "<empty-segment path-label-id=\"pl0\" />";
const char kWork[] = "<responsibility-ref resp-id=\"r0\" direction=\"UP\" />";

const std::vector<Step>& PathSteps() {
  static const std::vector<Step> steps = {
      {"<start arrival=\"exponential\" mean=\"2.0\" stream-type=\"open\" />", kA},  // 0
      {kEmpty, kA},                                                                 // 1
      {kWork, kA},                                                                  // 2
      {kEmpty, kA},                                                                 // 3
      {"<fork orientation=\"0\" />", kA},                                           // 4
      {kEmpty, kA},                                                                 // 5
      {kWork, kA},                                                                  // 6
      {kEmpty, kA},                                                                 // 7
      {kEmpty, kA},                                                                 // 8
      {kWork, kA},                                                                  // 9
      {kEmpty, kA},                                                                 // 10
      {"<join orientation=\"0\" />", kA},                                           // 11
      {kEmpty, kA},                                                                 // 12
      {kWork, kB},                                                                  // 13
      {kEmpty, kB},                                                                 // 14
      {kWork, kA},                                                                  // 15
      {kEmpty, kA},                                                                 // 16
      {kWork, kB},                                                                  // 17
      {kEmpty, kB},                                                                 // 18
      {kWork, kC},                                                                  // 19
      {kEmpty, kC},                                                                 // 20
      {kWork, kA},                                                                  // 21
      {kEmpty, kA},                                                                 // 22
      {"<loop orientation=\"FORWARD_DOWN\" exit-condition=\"4\" />", kA},           // 23
      {kEmpty, kA},                                                                 // 24
      {"<end-point />", kA},                                                        // 25
      {kEmpty, kA},                                                                 // 26: loop body
      {kWork, kA},                                                                  // 27
      {kEmpty, kA},                                                                 // 28
  };
  return steps;
}

const std::vector<std::vector<int>>& PathConnections() {
  // For each element, the elements after it; the fork has two branches, the loop its exit
  // first and its body second.
  static const std::vector<std::vector<int>> next = {
      {1},  {2},  {3},  {4},      {5, 8}, {6},  {7},  {11}, {9},  {10},
      {11}, {12}, {13}, {14},     {15},   {16}, {17}, {18}, {19}, {20},
      {21}, {22}, {23}, {24, 26}, {25},   {},   {27}, {28}, {23},
  };
  return next;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

// A design of about `target` elements: its text and how many elements it holds. With
// `own_components` each map has components of its own, else all share three.
std::string DesignText(int target, bool own_components, int* elements) {
  const std::vector<Step>& steps = PathSteps();
  const std::vector<std::vector<int>>& next = PathConnections();
  const int paths = std::max(1, target / static_cast<int>(steps.size()));
  *elements = paths * static_cast<int>(steps.size());
  std::string maps;
  std::string components;
  int id = 0;
  for (int first = 0, map = 0; first < paths; first += kPathsPerMap, ++map) {
    std::string hyperedges;
    std::string connections;
    const int count = std::min(kPathsPerMap, paths - first);
    for (int path = 0; path < count; ++path) {
      const double y = 0.04 + 0.025 * path;
      const int base = id;
      for (std::size_t i = 0; i < steps.size(); ++i) {
        hyperedges += "<hyperedge hyperedge-id=\"h" + std::to_string(id++) + "\" fx=\"" +
                      Number(steps[i].x + 0.001 * static_cast<double>(i)) + "\" fy=\"" + Number(y) +
                      "\">" + steps[i].body + "</hyperedge>\n";
        if (next[i].empty()) continue;
        connections += "<hyperedge-connection source-hyperedge=\"h" +
                       std::to_string(base + static_cast<int>(i)) + "\">";
        for (int to : next[i])
          connections += "<hyperedge-ref hyperedge-id=\"h" + std::to_string(base + to) + "\" />";
        connections += "</hyperedge-connection>\n";
      }
    }
    const std::string box = "\" fy=\"0.02\" width=\"0.28\" height=\"0.9\" anchored=\"no\" ";
    std::string references;
    const int first_component = own_components ? 3 * map : 0;
    for (int c = 0; c < 3; ++c) {
      const std::string component = std::to_string(first_component + c);
      references += "<component-ref component-ref-id=\"cr" + std::to_string(c) + "\" fx=\"" +
                    Number(0.02 + 0.3 * c) + box + "referenced-component=\"c" + component + "\" />";
      if (map > 0 && !own_components) continue;
      components += "<component component-id=\"c" + component + "\" component-name=\"" +
                    std::string(1, static_cast<char>('A' + c)) + (own_components ? component : "") +
                    "\" formal=\"no\" colour=\"0\"><regular type=\"process\" protected=\"no\" "
                    "replicated=\"no\" replication-factor=\"1\" slot=\"no\" "
                    "processor-id=\"dv0\" /></component>";
    }
    maps += "<model model-id=\"m" + std::to_string(map) + "\" model-name=\"map" +
            std::to_string(map) +
            "\" title=\"\" description=\"\"><path-spec><path-label-list>"
            "<path-label path-label-id=\"pl0\" label=\"p\" /></path-label-list><hypergraph>\n" +
            hyperedges + connections + "</hypergraph></path-spec><structure-spec>" + references +
            "</structure-spec></model>\n";
  }
  return "<?xml version='1.0' standalone='no'?>\n<ucm-design design-id=\"design1\" "
         "dtd-version=\"23\" design-name=\"bench\" description=\"\" notation=\"Kesh-UCM\" "
         "width=\"1320\" height=\"1100\">\n<component-specification>" +
         components +
         "</component-specification>\n<responsibility-specification><responsibility "
         "resp-id=\"r0\" resp-name=\"work\" description=\"\"><service-request-spec>"
         "<service-request service-type=\"dv0\" request-number=\"0.5\" /></service-request-spec>"
         "</responsibility></responsibility-specification>\n"
         "<device-directory><device device-id=\"dv0\" device-type=\"processor\" "
         "device-name=\"cpu\" description=\"\" op-time=\"1.0\"/></device-directory>\n"
         "<root-maps>\n" +
         maps + "</root-maps>\n</ucm-design>\n";
}

// One generation run of the loaded design, the model written to `model`.
bool Generate(FILE* model) {
  FILE* log = std::tmpfile();
  const LqnGenerator::Outcome outcome = LqnGenerator::Instance()->Transmorgrify(
      gDisplayManager->GetMaps(), DeviceDirectory::Instance(), "/tmp/bench.ucm", model, log);
  std::fclose(log);
  return outcome == LqnGenerator::WRITTEN;
}

bool LoadText(const std::string& text) {
  FILE* file = std::tmpfile();
  if (file == nullptr) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  std::string why;
  if (LoadDesign(file, false, &why) == 0) return true;
  std::fprintf(stderr, "design refused: %s\n", why.c_str());
  return false;
}

// What reading the design alone costs: every element, the component around it and the
// elements after it, as the generator reads them, without making anything.
double ReadDesignOnce() {
  FillCaches();
  const Clock::time_point start = Clock::now();
  std::size_t seen = 0;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (int m = 0; m < maps->Size(); ++m) {
    Cltn<Hyperedge*>* edges = maps->GetAt(m)->GetHypergraph()->Edges();
    for (int e = 0; e < edges->Size(); ++e) {
      Hyperedge* element = edges->GetAt(e);
      HyperedgeFigure* figure = FigureOf(element);
      if (figure != nullptr && figure->GetContainingComponent() != nullptr) ++seen;
      Cltn<Node*>* nodes = element->TargetNodes();
      for (int n = 0; n < nodes->Size(); ++n) seen += nodes->GetAt(n)->NextEdge() != nullptr;
      element->SetVisited();
    }
  }
  const double seconds = SecondsSince(start);
  return seen > 0 ? seconds : -1.0;
}

int CountElements() {
  int count = 0;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (int i = 0; i < maps->Size(); ++i) count += maps->GetAt(i)->GetHypergraph()->Edges()->Size();
  return count;
}

// One design size: what it holds and its best times.
struct Size {
  Size(int target_elements, bool own) : target(target_elements), own_components(own) {}
  int target;
  bool own_components;
  int elements = 0;
  int maps = 0;
  long model_size = 0;
  double best = 1e30;
  double read = 1e30;
  std::vector<double> runs;  // every timed run's seconds

  double Median() const {
    std::vector<double> sorted = runs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t half = sorted.size() / 2;
    return sorted.size() % 2 != 0 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2.0;
  }
};

// Measures the sizes in turn, `rounds` times, each at least `least_runs` times, and prints a line
// for each. False when a design could not be loaded or its model written.
bool Measure(std::vector<Size>* sizes, int rounds, int least_runs, FILE* quiet) {
  for (int round = 0; round < rounds; ++round) {
    for (Size& size : *sizes) {
      if (!LoadText(DesignText(size.target, size.own_components, &size.elements))) return false;
      if (CountElements() != size.elements) {
        std::fprintf(stderr, "design holds %d elements, not %d\n", CountElements(), size.elements);
        return false;
      }
      // The model goes to /dev/null in the timed runs, so that what the file system does with
      // a few megabytes of text does not count; one more run into a file gives the model's size.
      double total = 0.0;
      for (int run = 0; run < least_runs || total < kLeastSeconds; ++run) {
        FillCaches();
        const Clock::time_point start = Clock::now();
        const bool written = Generate(quiet);
        const double seconds = SecondsSince(start);
        size.best = std::min(size.best, seconds);
        size.runs.push_back(seconds);
        total += seconds;
        if (!written) {
          std::fprintf(stderr, "the model could not be written\n");
          return false;
        }
      }
      if (round == 0) {
        FILE* sized = std::tmpfile();
        Generate(sized);
        size.model_size = std::ftell(sized);
        std::fclose(sized);
        size.maps = gDisplayManager->GetMaps()->Size();
      }
      for (int run = 0; run < least_runs; ++run) size.read = std::min(size.read, ReadDesignOnce());
    }
  }
  for (const Size& size : *sizes) {
    std::printf("%9d %6d %10.2f %10.4f %11.3f %14.3f %6zu %12.3f\n", size.elements, size.maps,
                size.model_size / 1048576.0, size.best, size.best / size.elements * 1e6,
                size.read / size.elements * 1e6, size.runs.size(),
                size.Median() / size.elements * 1e6);
  }
  return true;
}

double PerElement(const Size& size) { return size.best / size.elements; }
double MedianPerElement(const Size& size) { return size.Median() / size.elements; }
double ReadPerElement(const Size& size) { return size.read / size.elements; }

}  // namespace

int main(int argc, char** argv) {
  // "--only N" ("--many N"): the design of about N elements (of many components) alone.
  int only = 0;
  int many = 0;
  if (argc == 3 && std::string(argv[1]) == "--only") only = std::atoi(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "--many") many = std::atoi(argv[2]);
  FILE* quiet = std::fopen("/dev/null", "w");
  SetLqnTraceStream(quiet);
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  std::printf("%9s %6s %10s %10s %11s %14s %6s %12s\n", "elements", "maps", "model MB", "seconds",
              "us/element", "read us/el", "runs", "median us/el");
  std::vector<Size> sizes;
  std::vector<Size> many_sizes;
  for (int target : {1000, 10000, 100000}) {
    if ((only == 0 && many == 0) || target == only) sizes.push_back(Size{target, false});
  }
  for (int target : {10000, 100000, 1000000}) {
    if ((only == 0 && many == 0) || target == many) many_sizes.push_back(Size{target, true});
  }
  int status = 0;
  if (!sizes.empty() && !Measure(&sizes, kRounds, kLeastRuns, quiet)) status = 1;
  if (status == 0 && sizes.size() == 3) {
    std::printf("time per element, 100,000 to 1,000: %.2f (goal: at most 1.2); of the medians: %.2f\n",
                PerElement(sizes.back()) / PerElement(sizes.front()),
                MedianPerElement(sizes.back()) / MedianPerElement(sizes.front()));
    std::printf("reading the design alone, 100,000 to 1,000: %.2f\n",
                ReadPerElement(sizes.back()) / ReadPerElement(sizes.front()));
  }
  // The designs of many components are large: one round, each design at least twice.
  if (status == 0 && !many_sizes.empty()) {
    std::printf("designs of many components (three a map):\n");
    if (!Measure(&many_sizes, 1, 2, quiet)) status = 1;
  }
  if (status == 0 && many_sizes.size() == 3) {
    std::printf(
        "time per element, many components, 100,000 to 10,000: %.2f; 1,000,000 to "
        "100,000: %.2f (goal: at most 1.2); of the medians: %.2f, %.2f\n",
        PerElement(many_sizes[1]) / PerElement(many_sizes[0]),
        PerElement(many_sizes[2]) / PerElement(many_sizes[1]),
        MedianPerElement(many_sizes[1]) / MedianPerElement(many_sizes[0]),
        MedianPerElement(many_sizes[2]) / MedianPerElement(many_sizes[1]));
  }
  gDisplayManager->ClearDesign(false);
  delete gDisplayManager;
  std::fclose(quiet);
  return status;
}
