// Navigation into plug-in maps and back, and the filter that decides which plug-in maps of a stub
// the user can enter in the current view mode.
#include <string>
#include <unordered_set>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "display/hyperedge_figure.h"
#include "display/scenario_highlight.h"
#include "paths/empty.h"
#include "paths/hyperedge.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "seam/dialogs.h"
#include "seam/editor_window.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

// Of the maps, the only one that the stub binds to the entry element; null for none or several.
Map* OnlyBoundTo(Stub* stub, Hyperedge* entry, const std::vector<Map*>& maps) {
  Map* found = nullptr;
  for (Map* map : maps) {
    if (!stub->IsEntryBound(map, entry)) continue;
    // A second match settles the answer at once: an entry bound in two of the maps has no single
    // way in.
    if (found != nullptr) return nullptr;
    found = map;
  }
  return found;
}

// The stub's plug-ins (none without a stub) and the maps of the levels from the root to the one
// shown, as sets: the lists of candidate maps look every map of the design up in both, in time
// that does not grow with the design.
std::unordered_set<Map*> PluginsOf(Stub* stub) {
  std::unordered_set<Map*> plugins;
  if (stub == nullptr) return plugins;
  for (int i = 0; i < stub->Plugins()->Size(); ++i) plugins.insert(stub->Plugins()->GetAt(i));
  return plugins;
}

std::unordered_set<Map*> MapsUpToShownLevel(const DisplayManager& editor) {
  std::unordered_set<Map*> maps;
  // The bound is inclusive, so the shown map counts as on the path. Levels deeper than the shown
  // one are left out.
  for (int level = 0; level <= editor.ShownLevel(); ++level) maps.insert(editor.LevelMap(level));
  return maps;
}

std::vector<Map*> ListOf(Cltn<Map*>* maps) {
  std::vector<Map*> result;
  for (int i = 0; i < maps->Size(); ++i) result.push_back(maps->GetAt(i));
  return result;
}

}  // namespace

// At the depth limit the user gets an alert and nothing changes. Otherwise the new level is
// recorded first, and the browser, description and binding highlight are brought up to date before
// the map is shown.
void DisplayManager::EnterSubmap(Map* map, Stub* stub, Hyperedge* element) {
  if (shown_level_ >= kMaxNavigationLevel) {
    ShowAlert("Maximum hierarchy levels reached",
              "The maximum level of decomposition has been reached.",
              "This Install Submap operation is disallowed.");
    return;
  }
  shown_level_ = deepest_level_ = shown_level_ + 1;  // the forward history is cut
  // Cuts or grows the list to end at the new level. Going from level 1 with levels up to 3
  // recorded, it shrinks to three entries, 0 to 2, and entry 2 is then overwritten.
  levels_.resize(static_cast<std::size_t>(shown_level_) + 1);
  levels_[static_cast<std::size_t>(shown_level_)].map = map;
  levels_[static_cast<std::size_t>(shown_level_)].stub = stub;
  UpdateHierarchyBrowser();
  gSelectionKind = kSelectionMap;
  const char* description = map->GetDescription();
  GetEditorWindow()->ShowDescription(description != nullptr ? description : "",
                                     kMapDescriptionLabel);
  ClearConditionPanel();
  map->HighlightPluginBinding(element, stub);
  ShowMap(map);
}

// Works on a single selected figure only. Each case first calls with false and goes on to the call
// with true only after a kYes; the second answer alone decides whether the canvas is redrawn.
void DisplayManager::FollowSelectedPath() {
  if (selection_.Size() != 1) return;
  Hyperedge* element = selection_.FirstItem()->GetHyperedge();
  Applicability done = Applicability::kNo;
  switch (element->EdgeType()) {
    case kEdgeEmpty: {
      auto* empty = static_cast<Empty*>(element);
      if (empty->FollowPathInSubmap(false) == Applicability::kYes)
        done = empty->FollowPathInSubmap(true);
      break;
    }
    case kEdgeResult: {
      auto* end_point = static_cast<Result*>(element);
      if (end_point->FollowPathInParentMap(false) == Applicability::kYes)
        done = end_point->FollowPathInParentMap(true);
      break;
    }
    case kEdgeStart: {
      auto* start = static_cast<Start*>(element);
      if (start->FollowPathInParentMap(false) == Applicability::kYes)
        done = start->FollowPathInParentMap(true);
      break;
    }
    default:
      return;
  }
  if (done == Applicability::kYes) RedrawCanvas();
}

// The root level was not entered through a stub, so it has no bound segment. Deeper down, the stub
// and map of the shown level are used together to look the point up.
Hyperedge* DisplayManager::FindBoundEdgeInParent(Hyperedge* point) {
  if (shown_level_ == 0) return nullptr;
  Stub* stub = LevelStub(shown_level_);
  Map* plugin = LevelMap(shown_level_);
  if (stub == nullptr || plugin == nullptr) return nullptr;
  return stub->BoundStubSegment(point, plugin);
}

// The highlight is set on the parent before GoBack, while the parent is still one above the shown
// level. Kind 6 marks a stub exit, every other kind an entry; without a parent map GoBack is still
// called.
void DisplayManager::ReturnToParentAt(Hyperedge* element, int kind) {
  Map* parent = LevelMap(shown_level_ - 1);
  if (parent != nullptr) {
    if (kind == 6) {
      parent->HighlightStubExit(element);
    } else {
      parent->HighlightStubEntry(element);
    }
  }
  GoBack();
}

// Scenario highlighting outranks the map set: while it is active and a stub is given, the set is
// not consulted. With neither in force every map passes.
bool DisplayManager::IsPluginVisible(Stub* stub, Map* map) {
  if (ScenarioHighlightActive() && stub != nullptr)
    return stub->HighlightedPlugins()->Includes(map);
  if (ucm_set_ != nullptr) return ucm_set_->ContainsMap(map);
  return true;
}

// Here n counts from 1 over the visible plug-ins. If only the second and third of three are
// visible, 1 gives the second and 2 the third.
Map* DisplayManager::GetVisiblePlugin(Stub* stub, int n) {
  Cltn<Map*>* plugins = stub->Plugins();
  int seen = 0;
  for (int i = 0; i < plugins->Size(); ++i) {
    if (!IsPluginVisible(stub, plugins->GetAt(i))) continue;
    if (++seen == n) return plugins->GetAt(i);
  }
  // Reached when fewer than n plug-ins are visible; n is then looked up in the full list, provided
  // it lies within 1 to its size.
  if (n < 1 || n > plugins->Size()) return nullptr;
  return plugins->Get(n);
}

bool DisplayManager::HasVisiblePlugin(Stub* stub) {
  Cltn<Map*>* plugins = stub->Plugins();
  if (plugins->IsEmpty()) return false;
  // Highlighting is asked only when the stub has several plug-ins; a lone plug-in is judged by the
  // map set, or accepted when there is none.
  if (ScenarioHighlightActive() && plugins->Size() > 1) return stub->HasHighlightedPlugins();
  if (ucm_set_ == nullptr) return true;
  for (int i = 0; i < plugins->Size(); ++i) {
    if (ucm_set_->ContainsMap(plugins->GetAt(i))) return true;
  }
  return false;
}

// Gives a map only when the choice is unambiguous, otherwise null.
Map* DisplayManager::ChooseVisiblePlugin(Stub* stub, Hyperedge* entry) {
  std::vector<Map*> candidates;
  if (ScenarioHighlightActive()) {
    candidates = ListOf(stub->HighlightedPlugins());
  } else if (ucm_set_ == nullptr) {
    candidates = ListOf(stub->Plugins());
  } else {
    for (Map* map : ListOf(stub->Plugins())) {
      if (ucm_set_->ContainsMap(map)) candidates.push_back(map);
    }
    if (entry == nullptr) return candidates.size() == 1 ? candidates[0] : nullptr;
    // With a map set and an entry, even a lone candidate must be bound to that entry; in the other
    // modes a lone candidate is returned without asking.
    return OnlyBoundTo(stub, entry, candidates);
  }
  if (candidates.size() == 1) return candidates[0];
  if (entry == nullptr) return nullptr;
  return OnlyBoundTo(stub, entry, candidates);
}

// Maps on the path from the root stay in the table, marked by the flag, while the stub's own
// plug-ins are left out.
void DisplayManager::ListCandidateMaps(std::vector<MapCandidate>& table, Stub* stub) {
  table.clear();
  const std::unordered_set<Map*> plugins = PluginsOf(stub);
  const std::unordered_set<Map*> on_path = MapsUpToShownLevel(*this);
  for (int i = 0; i < maps_.Size(); ++i) {
    Map* map = maps_.GetAt(i);
    if (plugins.count(map) == 0) table.push_back({map, on_path.count(map) != 0});
  }
}

// Stricter than the table of ListCandidateMaps: the map must also be of the plug-in kind and not
// on the path to the shown level, so this can be false while that table has entries.
bool DisplayManager::HasInstallableMap(Stub* stub) {
  const std::unordered_set<Map*> plugins = PluginsOf(stub);
  const std::unordered_set<Map*> on_path = MapsUpToShownLevel(*this);
  for (int i = 0; i < maps_.Size(); ++i) {
    Map* map = maps_.GetAt(i);
    if (map->Kind() == kPluginMap && plugins.count(map) == 0 && on_path.count(map) == 0)
      return true;
  }
  return false;
}

void DisplayManager::ListParentMaps() {
  // The leading :: is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  if (current_map_ != nullptr) ::ListParentMaps(current_map_, nullptr);
}
