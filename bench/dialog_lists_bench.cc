// Time per entry to fill the dialogs' lists through their controllers, headless, from designs of
// 100, 1,000 and 10,000 entries: Select Map, Choose Plug-ins, Existing Components and the parent
// maps, the main window's responsibility list (each responsibility shown
// by two references, with a description), "Edit Responsibility"'s existing responsibilities and
// "Replace Responsibility References". Every fill starts with cold caches, as when a person opens
// the dialog; each time is the best of several runs, as the machine may be busy.
// Goal: at 10,000 entries within 1.5 times the time per entry at 100.
// Build: cmake -DCMAKE_BUILD_TYPE=Release, target dialog_lists_bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "controllers/component_attributes.h"
#include "controllers/map_selection.h"
#include "controllers/replace_references_dialog.h"
#include "controllers/responsibility_dialog.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "paths/responsibility_reference.h"
#include "paths/stub.h"
#include "paths/transformation_manager.h"

// ---- The program's main window and dialogs are not part of a benchmark: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 9;

// The current map with `count` responsibilities, named in an order the list must sort, each
// shown by two references.
Map* Design(int count) {
  ResetDesignAndEditor(true);
  Map* map = gDisplayManager->CurrentMap();
  for (int i = 0; i < count; ++i) {
    auto* responsibility = new Responsibility();
    const int n = (i * 7919) % count;
    responsibility->SetName(((n % 2 == 0 ? "r" : "R") + std::to_string(n)).c_str());
    responsibility->SetDescription("does its part\nof the work");
    for (int copy = 0; copy < 2; ++copy) {
      auto* reference = new ResponsibilityReference();
      reference->SetResponsibility(responsibility);
    }
    ResponsibilityManager::Instance()->AddResponsibility(responsibility);
  }
  return map;
}

// A person opens a dialog long after the design was last walked: every fill starts with the
// processor's caches holding something else, whatever the size of the design.
void EvictCaches() {
  static std::vector<unsigned char> other(64u << 20);
  for (std::size_t i = 0; i < other.size(); i += 64) ++other[i];
}

// Microseconds per entry of the best of the runs.
double PerEntry(int count, const std::function<void()>& fill) {
  double best = 1e30;
  for (int run = 0; run < kRuns; ++run) {
    EvictCaches();
    const Clock::time_point start = Clock::now();
    fill();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best / count * 1e6;
}

// The map and plug-in lists: Select Map (with and without a UCM set restricting the view),
// Choose Plug-ins, Component Attributes' "Existing Components" and the parent maps dialog, for
// designs of `n` root maps, `n` plug-in maps and `n` component definitions.
void MapLists(const std::vector<int>& sizes, std::vector<std::vector<double>>& times) {
  for (int n : sizes) {
    ResetDesignAndEditor(false);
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

    times[0].push_back(PerEntry(2 * n, [] { TheSelectMapDialog().Open(nullptr); }));
    TheComponentAttributesDialog().Open(reference);
    times[2].push_back(PerEntry(2 * n, [] { TheComponentAttributesDialog().OpenPluginPool(); }));
    times[3].push_back(
        PerEntry(n, [reference] { TheComponentAttributesDialog().Open(reference); }));
    times[4].push_back(
        PerEntry(n, [&plugins] { TheParentMapsDialog().Open(plugins[0], nullptr); }));

    // Every map in a UCM set that restricts the view.
    auto* set = new UcmSet("all", top, nullptr);
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance()) set->AddMap(maps->CurrentItem(), nullptr);
    UcmSet::InsertSorted(set);
    gDisplayManager->SetUcmSet(set, false);
    times[1].push_back(PerEntry(2 * n, [] { TheSelectMapDialog().Open(nullptr); }));
    gDisplayManager->SetUcmSet(nullptr, false);
    TheComponentAttributesDialog().Forget();
    TheSelectMapDialog().Forget();
    TheParentMapsDialog().Forget();
  }
}

}  // namespace

int main() {
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  const std::vector<int> sizes = {100, 1000, 10000};
  const std::vector<std::string> lists = {"Select Map, root maps",
                                          "Select Map, in a UCM set",
                                          "Choose Plug-ins",
                                          "Existing Components",
                                          "parent maps",
                                          "responsibility list",
                                          "existing responsibilities",
                                          "replace references"};
  std::vector<std::vector<double>> times(lists.size());
  std::size_t sink = 0;
  MapLists(sizes, times);
  for (int count : sizes) {
    Map* map = Design(count);
    ResponsibilityDialog dialog([] {});
    ReplaceReferencesDialog replace([] {});
    ResponsibilityReference* first = map->ResponsibilityReferences()->FirstItem();
    const std::vector<std::function<void()>> fills = {
        [&] { sink += ResponsibilityListFor(map).lines.size(); },
        [&] {
          dialog.Open(first, false, kOpenedFromList);
          sink += dialog.ExistingNames().size();
        },
        [&] {
          replace.Open(kReplaceResponsibilities);
          sink += replace.Names().size();
        },
    };
    for (std::size_t i = 0; i < fills.size(); ++i)
      times[5 + i].push_back(PerEntry(count, fills[i]));
  }

  std::printf("%-28s", "us per entry");
  for (int count : sizes) std::printf("%10d", count);
  std::printf("%10s\n", "ratio");
  bool within = true;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    std::printf("%-28s", lists[i].c_str());
    for (double time : times[i]) std::printf("%10.3f", time);
    const double ratio = times[i].back() / times[i].front();
    within = within && ratio <= 1.5;
    std::printf("%10.2f\n", ratio);
  }
  std::printf("%s (%zu)\n", within ? "within 1.5 times" : "NOT within 1.5 times", sink);
  return 0;
}
