// Time of a scenario run (the traversal, the two writing passes and the MSC file), of a scenario
// highlight and of a scenario file (the traversal building the scenario graph, and the file) over
// generated maps of about 1,000, 10,000 and 100,000 path elements, per element visited, and for
// each the ratio of the largest to the smallest.
//
// Each map is one long path of sections in turn: a run of responsibilities, a wide and-fork whose
// eight branches meet at an and-join, and a stub whose plug-in holds a stub whose plug-in holds a
// third (nested stubs three deep). The goal: the time per element stays flat, a ratio of at most
// 1.5. Build: cmake -DCMAKE_BUILD_TYPE=Release, target scenario_bench; sizes may be given as
// arguments ("scenario_bench 1000 100000").
//
// The work per element is flat: counted by valgrind's callgrind, a run takes about 750 instructions
// per element visited at 1,000 and at 100,000 elements alike. A scenario file's work is flat too:
// where branches meet, the walks back that find their split end where the branches meet, and a
// step inside a plug-in finds its component through the stub the walk came in by, however many
// stubs share the plug-in. The time is not quite: a design of
// 100,000 elements no longer fits in the processor's caches, and each step of the walk (element,
// node list, node, next element) then waits for memory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "display/scenario_highlight.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/transformation_manager.h"
#include "scenarios/msc_engine.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_xml.h"

#include "bench_paths.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;  // the best of them: a busy machine disturbs it less
constexpr int kBranches = 8;
constexpr int kRun = 10;   // responsibilities in a run
constexpr int kDepth = 3;  // nested stubs

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `work` with the standard output going nowhere: the scenario graph names every step it
// makes there.
template <class Work>
void Quietly(Work work) {
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  const int nowhere = open("/dev/null", O_WRONLY);
  if (saved >= 0 && nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
  work();
  std::fflush(stdout);
  if (saved >= 0) {
    dup2(saved, STDOUT_FILENO);
    close(saved);
  }
  if (nowhere >= 0) close(nowhere);
}

// Builds path elements into one map, left to right.
class Builder {
 public:
  explicit Builder(Map* map) : map_(map) { label_ = new PathLabel(++labels_, "p", map); }

  Hyperedge* Point() { return Add(new Empty(++id_, X(), 0.5f, label_, nullptr, 0, 0)); }
  Hyperedge* Work() { return Add(new ResponsibilityReference(++id_, X(), 0.5f, "UP", 1, nullptr)); }
  Start* Begin() {
    auto* start = new Start(++id_, "begin", X(), 0.5f, nullptr, nullptr, 5, 0, 0, 0.0f, 0.0f,
                            nullptr, nullptr);
    last_ = start;
    return start;
  }
  Result* End() {
    auto* end = new Result(++id_, "end", X(), 0.5f, nullptr, nullptr);
    Join(last_, end);
    last_ = end;
    return end;
  }
  void Responsibilities(int count) {
    for (int i = 0; i < count; ++i) {
      Point();
      Work();
    }
  }
  void WideFork() {
    Point();
    auto* fork = new Synchronization(++id_, X(), 0.5f, nullptr, 0);
    Join(last_, fork);
    auto* join = new Synchronization(++id_, X(), 0.5f, nullptr, 0);
    for (int b = 0; b < kBranches; ++b) {
      last_ = fork;
      Point();
      Work();
      Point();
      Join(last_, join);
    }
    last_ = join;
  }
  // A stub bound to `plugin` (start and end point given).
  Stub* StubInto(Map* plugin, Start* start, Result* end) {
    Hyperedge* before = Point();
    auto* stub = new Stub(++id_, "nest", X(), 0.5f, nullptr, kStaticStub, 0, nullptr);
    Join(before, stub);
    last_ = stub;
    Hyperedge* after = Point();
    auto* binding = new PluginBinding(stub, plugin, nullptr, 1.0f);
    stub->AddPluginBinding(binding);
    binding->Bind(start, before, 0);
    binding->Bind(end, after, 1);
    return stub;
  }
  int Count() const { return id_; }

 private:
  Hyperedge* Add(Hyperedge* element) {
    if (last_ != nullptr) Join(last_, element);
    last_ = element;
    return element;
  }
  float X() {
    x_ = x_ > 1.9f ? 0.05f : x_ + 0.001f;
    return x_;
  }

  Map* map_;
  PathLabel* label_;
  Hyperedge* last_ = nullptr;
  int id_ = 0;
  float x_ = 0.05f;
  static int labels_;
};

int Builder::labels_ = 0;

Component* gComponent = nullptr;

void PlaceInComponent(Map* map) {
  map->AddComponentReference(
      new ComponentReference(1, 0.0f, 0.0f, 2.0f, 2.0f, nullptr, false, -1, gComponent, nullptr));
}

struct Generated {
  ScenarioDefinition* scenario = nullptr;
  int elements = 0;
};

// A design of about `target` elements in its root map.
Generated Generate(int target, int serial) {
  gDisplayManager->ClearDesign(false);
  gComponent = new Component(1, "Server", false, 0, nullptr);
  new Responsibility(1, "work", nullptr, nullptr);
  Generated result;

  // The nested plug-ins, innermost first: each holds a stub into the next one inward.
  Map* inner = nullptr;
  Start* inner_start = nullptr;
  Result* inner_end = nullptr;
  for (int level = kDepth; level >= 1; --level) {
    Map* plugin = new Map(100 + level, ("level " + std::to_string(level)).c_str(), kPluginMap,
                          nullptr, nullptr);
    gDisplayManager->SetMap(plugin);
    Builder builder(plugin);
    Start* start = builder.Begin();
    builder.Responsibilities(2);
    if (inner != nullptr) builder.StubInto(inner, inner_start, inner_end);
    Result* end = builder.End();
    plugin->BuildPaths();
    PlaceInComponent(plugin);
    inner = plugin;
    inner_start = start;
    inner_end = end;
    result.elements += builder.Count();
  }

  Map* root = new Map(1, ("root " + std::to_string(serial)).c_str(), kRootMap, nullptr, nullptr);
  gDisplayManager->SetMap(root);
  Builder builder(root);
  Start* start = builder.Begin();
  while (builder.Count() < target) {
    builder.Responsibilities(kRun);
    builder.WideFork();
    builder.StubInto(inner, inner_start, inner_end);
  }
  builder.Point();
  builder.End();
  root->BuildPaths();
  PlaceInComponent(root);
  result.elements += builder.Count();

  ScenarioGroup* group = ScenarioList::AddGroup("bench", nullptr);
  result.scenario = group->AddScenario("bench", nullptr);
  result.scenario->AddStartPoint(start);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The sizes may be given (elements, smallest first); 1,000, 10,000 and 100,000 otherwise.
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 10000, 100000};
  char folder[] = "/tmp/tarvik-scenario-bench-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  std::filesystem::current_path(folder);
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  MscEngine* engine = MscEngine::Instance();
  ScenarioXmlGenerator* xml = ScenarioXmlGenerator::Instance();

  std::printf("%9s %9s %8s %11s %15s %11s\n", "elements", "visited", "MSC KB", "run ns/el",
              "highlight ns/el", "XML ns/el");
  std::vector<double> run_per_element;
  std::vector<double> highlight_per_element;
  std::vector<double> xml_per_element;
  int serial = 0;
  for (int target : sizes) {
    const Generated design = Generate(target, ++serial);
    double run = 1e30;
    double highlight = 1e30;
    double file = 1e30;
    long long visited = 0;
    long long xml_visited = 0;
    for (int i = 0; i < kRuns; ++i) {
      Clock::time_point begin = Clock::now();
      engine->GenerateScenario(design.scenario);
      run = std::min(run, SecondsSince(begin));
      visited = engine->ElementsVisited();
      if (engine->Aborted() || engine->FilesWritten().size() != 1) {
        std::fprintf(stderr, "the scenario run did not write its chart\n");
        return 1;
      }
      NextHighlightGeneration();
      begin = Clock::now();
      engine->HighlightScenario(design.scenario);
      highlight = std::min(highlight, SecondsSince(begin));
      if (engine->Aborted()) {
        std::fprintf(stderr, "the highlight did not run through\n");
        return 1;
      }
      Quietly([&] {
        begin = Clock::now();
        xml->GenerateScenario(design.scenario);
        file = std::min(file, SecondsSince(begin));
      });
      xml_visited = xml->ElementsVisited();
      if (xml->Aborted() || xml->FilesWritten().size() != 1) {
        std::fprintf(stderr, "the scenario file was not written\n");
        return 1;
      }
    }
    const double per = 1e9 / static_cast<double>(visited);
    const double xml_per = 1e9 / static_cast<double>(xml_visited);
    run_per_element.push_back(run * per);
    highlight_per_element.push_back(highlight * per);
    xml_per_element.push_back(file * xml_per);
    std::printf("%9d %9lld %8.0f %11.1f %15.1f %11.1f\n", design.elements, visited,
                std::filesystem::file_size("bench.msc") / 1024.0, run * per, highlight * per,
                file * xml_per);
  }
  std::printf("time per element visited, %d to %d elements: %.2f (goal: at most 1.5)\n",
              sizes.back(), sizes.front(), run_per_element.back() / run_per_element.front());
  std::printf(
      "highlight time per element visited, %d to %d elements: ratio %.2f (goal: at most "
      "1.5)\n",
      sizes.back(), sizes.front(), highlight_per_element.back() / highlight_per_element.front());
  std::printf("the same for the scenario file: %.2f\n",
              xml_per_element.back() / xml_per_element.front());
  // The design is left to the end of the process: deleting a map of 100,000 elements is not what
  // is measured here.
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
