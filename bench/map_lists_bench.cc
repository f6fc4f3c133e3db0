// Time per entry to fill the lists of Select Map (with and without a UCM set restricting the
// view), of Choose Plugin(s), of Component Attributes' "Existing Components" and of the parent
// maps dialog, through their controllers, headless, for designs of 100, 1,000 and 10,000 entries.
// Filling is linear when the time per entry at 10,000 stays within 1.5 times that at 100.
// Build: cmake -DCMAKE_BUILD_TYPE=Release, target map_lists_bench.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controllers/component_attributes.h"
#include "controllers/map_selection.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "paths/stub.h"
#include "paths/transformation_manager.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

void EditComponentAttributes(ComponentReference*) {}
void ShowPrintDialog() {}
void CreateGraphicsFiles(int) {}
void ReplaceReferences(int) {}
void EditDeviceCharacteristics() {}
void EditDataStoreCharacteristics() {}
void CreateLqnModel() {}
void NewUcmSetDialog() {}
void ChooseUcmSetToEdit() {}
void AddCurrentMapToUcmSetDialog() {}
void ViewBooleanVariables() {}
void ViewScenarioDefinitions() {}

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per entry of the fastest of a few fills.
double MicrosecondsPerEntry(int entries, const std::function<void()>& fill) {
  const int runs = entries >= 10000 ? 5 : entries >= 1000 ? 20 : 200;
  double best = 1e30;
  for (int round = 0; round < 3; ++round) {
    const Clock::time_point start = Clock::now();
    for (int run = 0; run < runs; ++run) fill();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds / runs < best) best = seconds / runs;
  }
  return best * 1e6 / entries;
}

struct Row {
  const char* list;
  double per_entry[3];
};

}  // namespace

int main() {
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  const int sizes[3] = {100, 1000, 10000};
  Row rows[] = {{"Select Map, root maps", {}},
                {"Select Map, in a UCM set", {}},
                {"Choose Plugin(s)", {}},
                {"Existing Components", {}},
                {"parent maps", {}}};
  for (int s = 0; s < 3; ++s) {
    const int n = sizes[s];
    gDisplayManager->ClearDesign(false);
    std::vector<Map*> plugins;
    Map* top = nullptr;
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "root%05d", i);
      Map* map = new Map(name, kRootMap);
      if (top == nullptr) top = map;
      std::snprintf(name, sizeof name, "plug%05d", i);
      plugins.push_back(new Map(name, kPluginMap));
    }
    gDisplayManager->SetMap(top);

    // One reference on the top map, showing a pool that holds every plug-in map, among n
    // definitions.
    auto* pool = new Component();
    pool->SetName("pool");
    pool->SetKind(kComponentPool);
    for (Map* map : plugins) pool->AddPluginMap(map);
    for (int i = 1; i < n; ++i) (new Component())->SetName(("c" + std::to_string(i)).c_str());
    auto* reference = new ComponentReference(0.1f, 0.1f, 0.3f, 0.3f, nullptr);
    top->AddComponentReference(reference);
    reference->SetComponent(pool);

    // n stubs on the top map hold the first plug-in map.
    for (int i = 0; i < n; ++i) {
      auto* stub = new Stub(i + 1, "st", 0.5f, 0.5f, nullptr, 0, 0, nullptr);
      stub->InstallPlugin(plugins[0]);
    }

    rows[0].per_entry[s] = MicrosecondsPerEntry(2 * n, [] { TheSelectMapDialog().Open(nullptr); });
    TheComponentAttributesDialog().Open(reference);
    rows[2].per_entry[s] =
        MicrosecondsPerEntry(2 * n, [] { TheComponentAttributesDialog().OpenPluginPool(); });
    rows[3].per_entry[s] =
        MicrosecondsPerEntry(n, [reference] { TheComponentAttributesDialog().Open(reference); });
    rows[4].per_entry[s] =
        MicrosecondsPerEntry(n, [&plugins] { TheParentMapsDialog().Open(plugins[0], nullptr); });

    // Every map in a UCM set that restricts the view.
    auto* set = new UcmSet("all", top, nullptr);
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance()) set->AddMap(maps->CurrentItem(), nullptr);
    UcmSet::InsertSorted(set);
    gDisplayManager->SetUcmSet(set, false);
    rows[1].per_entry[s] = MicrosecondsPerEntry(2 * n, [] { TheSelectMapDialog().Open(nullptr); });
    gDisplayManager->SetUcmSet(nullptr, false);
    TheComponentAttributesDialog().Forget();
    TheSelectMapDialog().Forget();
    TheParentMapsDialog().Forget();
  }

  std::printf("%-28s %12s %12s %12s %8s\n", "list (us per entry)", "100", "1,000", "10,000",
              "ratio");
  bool linear = true;
  for (const Row& row : rows) {
    const double ratio = row.per_entry[2] / row.per_entry[0];
    if (ratio > 1.5) linear = false;
    std::printf("%-28s %12.4f %12.4f %12.4f %8.2f\n", row.list, row.per_entry[0], row.per_entry[1],
                row.per_entry[2], ratio);
  }
  std::printf(linear ? "every list fills in linear time\n"
                     : "a list fills slower per entry as it grows\n");
  return 0;
}
