// The editor state: the map list, the current map and its lists, the design information, clearing
// the design, and the navigation steps that making a map current needs. Selection, path geometry,
// alignment, export and import live in the other display_manager_*.cc files.
#include "design/display_manager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "collections/text_encoding.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/response_time_manager.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "display/figure_grid.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/path_start_marker.h"
#include "display/scenario_highlight.h"
#include "logic/boolean_variable.h"
#include "paths/hyperedge.h"
#include "paths/stub.h"
#include "paths/transformation_manager.h"
#include "seam/editor_window.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

// Shared by SetUcmSet and RestoreFromDisplayOnly, so the mode line reads the same whichever of
// them returns the editor to unfiltered navigation.
constexpr const char* kFullNavigation = "Full UCM Design Navigation";

// "0   name" for a root map, "N       name (Plugin)" for a plug-in map.
std::string TopLevelLine(Map* map) {
  if (map->IsRootMap()) return std::string("0   ") + map->GetName();
  return std::string("N       ") + map->GetName() + " (Plugin)";
}

// Map texts may be null, and a std::string must not be built from a null pointer.
const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

DisplayManager::DisplayManager(TransformationManager* transformations)
    : transformations_(transformations) {
  if (transformations_ != nullptr) transformations_->SetDisplayManager(this);
  if (gComponentManager == nullptr) gComponentManager = new ComponentManager();
  // Level 0 exists from the start, though without a map, so TopMap answers null until SetMap fills
  // it.
  levels_.resize(1);
  SetUcmSet(nullptr, false);
}

DisplayManager::~DisplayManager() {
  // While this is set, ForgetMap does not rebuild the hierarchy browser, which would otherwise be
  // built from maps about to be deleted.
  gClearingDesign = true;
  while (!maps_.IsEmpty()) delete maps_.DetachLast();
  maps_by_name_.clear();
  gClearingDesign = false;
  // The links are cut only if they still lead to this manager; another one may have registered
  // itself since.
  if (transformations_ != nullptr && transformations_->GetDisplayManager() == this) {
    transformations_->SetDisplayManager(nullptr);
    transformations_->SetHypergraph(nullptr);
  }
  if (gDisplayManager == this) gDisplayManager = nullptr;
}

// ==== Maps of the design ==============================================================

Map* DisplayManager::TopMap() const { return levels_.empty() ? nullptr : levels_[0].map; }

void DisplayManager::AddMap(Map* map) {
  InsertMapSorted(map);
  if (ucm_set_ != nullptr) ucm_set_->AddMap(map, nullptr);
}

// Keeps maps_ and maps_by_name_ in the same order, by name and, among equal names, by insertion.
// With maps A, C, C, a new B goes before the first C and a new C goes to the end.
void DisplayManager::InsertMapSorted(Map* map) {
  // The index gives the first map whose name is greater, which the new one goes before.
  const auto after = maps_by_name_.upper_bound(map->GetName());
  if (after == maps_by_name_.end()) {
    maps_.Add(map);
  } else {
    maps_.AddBefore(map, after->second);
  }
  // The hint places the entry directly before the same neighbour as in maps_, so maps of equal
  // name stay in step too.
  maps_by_name_.emplace_hint(after, map->GetName(), map);
}

// Looks under the map's present name first and scans the whole index only if that fails. Entries
// are compared by pointer because several maps can have the same name.
void DisplayManager::UnindexMap(Map* map) {
  const auto [first, last] = maps_by_name_.equal_range(map->GetName());
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second != map) continue;
    maps_by_name_.erase(entry);
    return;
  }
  // Renamed since it was indexed.
  for (auto entry = maps_by_name_.begin(); entry != maps_by_name_.end(); ++entry) {
    if (entry->second != map) continue;
    maps_by_name_.erase(entry);
    return;
  }
}

// Only unlists the map: it is not deleted, and the navigation levels and the current map are left
// to ForgetMap.
void DisplayManager::RemoveMap(Map* map) {
  maps_.Remove(map);
  UnindexMap(map);
}

// Meant to run after the name has changed: UnindexMap still finds the entry under the old name,
// and the insertion files it under the new one. A map that is not listed stays unlisted.
void DisplayManager::ResortMap(Map* map) {
  if (!maps_.Includes(map)) return;
  maps_.Remove(map);
  UnindexMap(map);
  InsertMapSorted(map);
}

void DisplayManager::AddMapToUcmSet(Map* map) {
  if (ucm_set_ != nullptr) ucm_set_->AddMapIfAbsent(map);
}

bool DisplayManager::MapNameExists(const char* name) const { return FindMap(name) != nullptr; }

Map* DisplayManager::FindMap(const char* name) const {
  if (name == nullptr) return nullptr;
  // The first of the maps of that name.
  const auto found = maps_by_name_.lower_bound(name);
  // The lower bound is merely the first name not less than the one sought: with maps "a" and "c",
  // looking for "b" lands on "c". Hence the comparison before the map is returned.
  return found != maps_by_name_.end() && found->first == name ? found->second : nullptr;
}

// The map left out is the one at navigation level 0, which need not be the map currently shown.
bool DisplayManager::HasOtherRootMap() const {
  Map* top = TopMap();
  for (int i = 0; i < maps_.Size(); ++i) {
    Map* map = maps_.GetAt(i);
    if (map->IsRootMap() && map != top) return true;
  }
  return false;
}

// The figure, path and responsibility lists are pointers into the map, and the hypergraph and
// component references handed on come from it as well. They have to change together, or edits
// would go to the lists of another map; a null map clears them all.
void DisplayManager::SetCurrentMap(Map* map) {
  current_map_ = map;
  figures_ = map != nullptr ? map->Figures() : nullptr;
  paths_ = map != nullptr ? map->Paths() : nullptr;
  responsibility_references_ = map != nullptr ? map->ResponsibilityReferences() : nullptr;
  if (transformations_ != nullptr)
    transformations_->SetHypergraph(map != nullptr ? map->GetHypergraph() : nullptr);
  if (gComponentManager != nullptr)
    gComponentManager->SetComponentReferences(map != nullptr ? map->ComponentReferences()
                                                             : nullptr);
}

void DisplayManager::ShowMap(Map* map) {
  SetActiveFigure(nullptr);
  // Deleting null does nothing, so this also holds when no path is being drawn. The pointer is
  // cleared at once so that nothing reaches the freed path.
  delete gPathInProgress;
  gPathInProgress = nullptr;
  // Unmarked while the map left is still current, so that nothing of it shows selected when the
  // user comes back to it.
  ClearSelection();
  if (gComponentManager != nullptr) gComponentManager->ForgetSelection();
  SetCurrentMap(map);
  // Without a map the lists are already detached, and the window's fields are left as they are.
  if (map == nullptr) return;
  EditorWindow* window = GetEditorWindow();
  window->ShowMapFields(TextOrEmpty(map->GetTitle()), TextOrEmpty(map->GetDescription()));
  // Nothing is selected on the map just shown: the Description field is the map's.
  ShowMapDescription();
  window->EnableListParentMaps(!map->HasNoParents());
  UpdateResponsibilityList();
  if (gAutomaticMapScaling != 0) window->FitMapToWindow();
}

void DisplayManager::ShowMapDescription() {
  gSelectionKind = kSelectionMap;
  const char* description = current_map_ != nullptr ? current_map_->GetDescription() : nullptr;
  GetEditorWindow()->ShowDescription(TextOrEmpty(description), kMapDescriptionLabel);
}

// ==== The current map's lists ===========================================================

void DisplayManager::AddFigure(HyperedgeFigure* figure) {
  // Without a current map there is no list to join, and the figure is ignored. An existing grid
  // must learn of the figure here, or lookups through the grid would miss it.
  if (figures_ == nullptr) return;
  figures_->Add(figure);
  // The figure leaves the grid as it goes (~HyperedgeFigure).
  if (FigureGrid* grid = current_map_ != nullptr ? current_map_->ExistingGrid() : nullptr)
    grid->Add(figure);
}

// The figure is not deleted, only dropped from the map's list, the selection and the active slot.
void DisplayManager::RemoveFigure(HyperedgeFigure* figure) {
  if (figures_ != nullptr) figures_->Remove(figure);
  selection_.Remove(figure);
  if (active_figure_ == figure) active_figure_ = nullptr;
}

void DisplayManager::AddPath(Path* path) {
  if (paths_ != nullptr) paths_->Add(path);
}

// Here too the object stays alive; only the list entry and a matching current path are given up.
void DisplayManager::RemovePath(Path* path) {
  if (paths_ != nullptr) paths_->Remove(path);
  if (current_path_ == path) current_path_ = nullptr;
}

void DisplayManager::UpdateCurrentPath() {
  if (current_path_ != nullptr) current_path_->SetChanged();
}

// ==== Selection basics that showing a map needs ==========================================

void DisplayManager::SetActiveFigure(HyperedgeFigure* figure) {
  // Activating a figure adds it to the selection without deselecting the others, and the test
  // keeps it from being listed twice. Null drops the active figure but leaves the selection alone.
  active_figure_ = figure;
  gSelectedFigure = figure;
  if (figure != nullptr && !selection_.Includes(figure)) selection_.Add(figure);
}

void DisplayManager::ClearSelection() {
  // Each figure's own mark is cleared while the list still tells which figures are selected. The
  // active figure is not touched here, which is why ForgetMap and ShowMap reset it themselves.
  for (selection_.Reset(); !selection_.IsDone(); selection_.Advance())
    selection_.CurrentItem()->ClearSelected();
  selection_.Clear();
  if (gComponentManager != nullptr) gComponentManager->ClearSelection();
  current_path_ = nullptr;
}

void DisplayManager::SetRubberBand(float x1, float y1, float x2, float y2) {
  rubber_x1_ = x1;
  rubber_y1_ = y1;
  rubber_x2_ = x2;
  rubber_y2_ = y2;
}

// ==== The design ========================================================================

void DisplayManager::ClearDesign(bool create_root) {
  // First: the scenario definitions let go of their start points and variables, and the
  // response-time requirements of their timestamps, so that no timestamp looks for its own.
  BooleanVariable::DeleteUsers();
  ResponseTimeManager::Instance()->DeleteAll();
  gClearingDesign = true;
  while (!maps_.IsEmpty()) {
    delete maps_.DetachLast();
    LongWorkGoesOn();
  }
  maps_by_name_.clear();
  gClearingDesign = false;

  // The list is emptied directly because the figures went with their maps: ClearSelection would
  // call ClearSelected on each of them.
  selection_.Clear();
  current_path_ = nullptr;
  active_figure_ = nullptr;
  // A rubber band still to be drawn belongs to the old design.
  rubber_x1_ = -1.0f;
  ClearDesignWideObjects();

  // With a null set this only resets the mode line, the buttons and any scenario highlight; no map
  // is made current.
  SetUcmSet(nullptr, false);
  traced_scenario_ = nullptr;
  trace_line_.clear();
  display_only_map_ = nullptr;
  design_name_[0] = '\0';
  design_description_.clear();
  next_design_id_ = 0;

  EditorWindow* window = GetEditorWindow();
  window->ResetScrolling();
  gSelectionKind = kSelectionMap;
  window->ShowDescription("", kMapDescriptionLabel);

  // A caller passing false gets no map from here and has to supply one, for example through
  // ShowFirstRootMap.
  if (!create_root) return;
  Map* root = new Map("root", kRootMap);
  SetMap(root);
}

void DisplayManager::ShowFirstRootMap() {
  Map* chosen = nullptr;
  // The list is sorted by name, so this picks the root map that comes first alphabetically, not
  // the oldest one.
  for (maps_.Reset(); !maps_.IsDone(); maps_.Advance()) {
    if (maps_.CurrentItem()->IsRootMap()) {
      chosen = maps_.CurrentItem();
      break;
    }
  }
  // A design of plug-in maps only shows its first map; one without maps gets a root map, so that
  // the editor always edits a living map.
  if (chosen == nullptr && !maps_.IsEmpty()) chosen = maps_.FirstItem();
  if (chosen == nullptr) chosen = new Map("root", kRootMap);
  SetMap(chosen);
}

void DisplayManager::SetDesignName(const char* name) {
  CopyBounded<kDesignNameLength>(design_name_, name);
}

void DisplayManager::SetDesignDescription(const char* text) {
  // Null keeps the present description; an empty text clears it, after which DesignDescription
  // returns null.
  if (text == nullptr) return;
  design_description_ = text;
}

const char* DisplayManager::DesignDescription() const {
  return design_description_.empty() ? nullptr : design_description_.c_str();
}

// Deeper levels were reached through the lost map, so they go with it. With levels 0 to 3, level 3
// shown and the map at level 1, only level 0 remains and becomes the level shown. If the map is at
// level 0, one empty level is kept so that levels_[0] stays valid.
void DisplayManager::ForgetMap(Map* map) {
  if (display_only_map_ == map) display_only_map_ = nullptr;
  // Cut the navigation below the first level that shows the map.
  for (int level = 0; level <= deepest_level_ && level < static_cast<int>(levels_.size());
       ++level) {
    if (levels_[level].map != map) continue;
    if (level == 0) {
      levels_.assign(1, NavigationLevel());
      deepest_level_ = shown_level_ = 0;
    } else {
      deepest_level_ = level - 1;
      if (shown_level_ > deepest_level_) shown_level_ = deepest_level_;
      levels_.resize(static_cast<std::size_t>(level));
    }
    break;
  }
  if (current_map_ == map) {
    // Done before the current map is dropped, while the component manager still holds this map's
    // references.
    ClearSelection();
    active_figure_ = nullptr;
    SetCurrentMap(nullptr);
  }
  if (!gClearingDesign) RefreshHierarchyBrowser();
}

void DisplayManager::ForgetUcmSet(UcmSet* set) {
  if (ucm_set_ == set) ucm_set_ = nullptr;
}

void DisplayManager::ForgetScenario(ScenarioDefinition* scenario) {
  if (traced_scenario_ != scenario) return;
  traced_scenario_ = nullptr;
  trace_line_.clear();
}

void DisplayManager::ReplaceComponentReferences(Component* from, Component* to) {
  if (from == to) return;
  for (maps_.Reset(); !maps_.IsDone(); maps_.Advance())
    maps_.CurrentItem()->ReplaceComponent(from, to);
}

void DisplayManager::ReplaceResponsibilityReferences(Responsibility* from, Responsibility* to) {
  if (from == to) return;
  for (maps_.Reset(); !maps_.IsDone(); maps_.Advance())
    maps_.CurrentItem()->ReplaceResponsibility(from, to);
}

void DisplayManager::VerifyAnnotationCompleteness() {
  for (maps_.Reset(); !maps_.IsDone(); maps_.Advance()) maps_.CurrentItem()->VerifyAnnotations();
  RedrawCanvas();
}

void DisplayManager::DeactivateAnnotationHighlighting() {
  for (maps_.Reset(); !maps_.IsDone(); maps_.Advance())
    maps_.CurrentItem()->ResetAnnotationHighlight();
  ResponsibilityManager::Instance()->ResetAnnotationHighlight();
  RedrawCanvas();
}

// ==== Navigation: a map made current, the UCM-set filter ====================================

Map* DisplayManager::LevelMap(int level) const {
  // Both bounds are needed for callers that ask freely, such as SetMap and
  // RefreshHierarchyBrowser; any level outside the history gives null.
  if (level < 0 || level > deepest_level_ || level >= static_cast<int>(levels_.size()))
    return nullptr;
  return levels_[static_cast<std::size_t>(level)].map;
}

Stub* DisplayManager::LevelStub(int level) const {
  // Starts at 1 because the top map is not entered through a stub.
  if (level < 1 || level > deepest_level_ || level >= static_cast<int>(levels_.size()))
    return nullptr;
  return levels_[static_cast<std::size_t>(level)].stub;
}

// Usually starts a new history with the map at level 0. The exception is the map one level up:
// with levels 0 to 2 and level 2 shown, choosing the map of level 1 only steps back, and GoForward
// can still return to level 2.
void DisplayManager::SetMap(Map* map) {
  if (shown_level_ > 0 && map == LevelMap(shown_level_ - 1)) {
    // Choosing the parent map keeps the forward history.
    GoBack();
    return;
  }
  current_map_ = map;
  ShowMap(map);
  deepest_level_ = shown_level_ = 0;
  levels_.assign(1, NavigationLevel());
  levels_[0].map = map;
  if (map != nullptr) GetEditorWindow()->SetHierarchyLines({TopLevelLine(map)}, 1, 0);
  RedrawCanvas();
}

void DisplayManager::SetUcmSet(UcmSet* set, bool redraw) {
  ucm_set_ = set;
  // The highlight is dropped whenever the set changes. The constructor and ClearDesign pass redraw
  // as false to skip the redraw here.
  if (ScenarioHighlightActive()) {
    ClearScenarioHighlight();
    if (redraw) RedrawCanvas();
  }
  EditorWindow* window = GetEditorWindow();
  window->EnableRemoveHighlighting(false);
  window->EnableRestoreNavigation(set != nullptr);
  if (set == nullptr) {
    window->ShowNavigationMode(kFullNavigation);
    return;
  }
  window->ShowNavigationMode(std::string("UCM Set: ") + set->GetName());
  // A set without a primary map leaves the current map in place. With one, SetMap starts the
  // navigation afresh and redraws the canvas, whatever the redraw argument says.
  if (set->PrimaryMap() != nullptr) SetMap(set->PrimaryMap());
}

// Moves within the existing history: deepest_level_ and the levels stay as they are, which is what
// makes stepping back and forward possible. Requests for the level already shown or for one
// outside the history do nothing.
void DisplayManager::GoToLevel(int level) {
  if (level == shown_level_ || level < 0 || level > deepest_level_) return;
  shown_level_ = level;
  ClearConditionPanel();
  ShowMap(levels_[static_cast<std::size_t>(level)].map);
  RedrawCanvas();
}

void DisplayManager::GoBack() {
  if (shown_level_ == 0) return;
  GetEditorWindow()->SelectHierarchyLine(shown_level_, shown_level_ >= 2 ? shown_level_ - 1 : 1);
  GoToLevel(shown_level_ - 1);
  RedrawCanvas();
}

void DisplayManager::GoForward() {
  if (deepest_level_ <= shown_level_) return;
  GetEditorWindow()->SelectHierarchyLine(shown_level_ + 2, shown_level_);
  GoToLevel(shown_level_ + 1);
  RedrawCanvas();
}

// ==== Navigation: the hierarchy browser, Display Only Mode, naming maps =====================

namespace {

// The innermost component reference around a stub's figure (the one it is bound to first).
std::string ContainingComponentName(Stub* stub) {
  // A figure bound to a component reference answers at once; otherwise the reference is searched
  // for by the figure's position on the stub's own map. A stub without a figure or outside any box
  // gives an empty name.
  HyperedgeFigure* figure = stub->GetFigure();
  if (figure == nullptr) return "";
  ComponentReference* reference = figure->GetComponentReference();
  if (reference == nullptr && gComponentManager != nullptr) {
    float x, y;
    figure->GetPosition(&x, &y);
    reference = gComponentManager->FindEnclosingReference(x, y, stub->GetMap());
  }
  return reference != nullptr ? reference->DisplayName() : "";
}

}  // namespace

void DisplayManager::UpdateHierarchyBrowser() {
  std::vector<std::string> lines;
  Map* top = LevelMap(0);
  for (int level = 0; level <= deepest_level_ && level < static_cast<int>(levels_.size());
       ++level) {
    const NavigationLevel& entry = levels_[static_cast<std::size_t>(level)];
    // A level without a map ends the list, as after ForgetMap has emptied level 0.
    if (entry.map == nullptr) break;
    if (level == 0) {
      lines.push_back(TopLevelLine(entry.map));
      continue;
    }
    char number[16];
    // The width passed for the empty string pads with blanks, three after one digit and two after
    // two digits, so levels 3 and 12 both take four characters and the names line up.
    std::snprintf(number, sizeof number, "%d%*s", level, level < 10 ? 3 : 2, "");
    // The prefix shows that the history began at a plug-in map. A map Login entered through stub S
    // in component C reads "1   Login (S) [C]" below a root map and "N+1   Login (S) [C]"
    // otherwise.
    std::string line = (top != nullptr && top->IsRootMap()) ? "" : "N+";
    line += number;
    line += entry.map->GetName();
    line += std::string(" (") + (entry.stub != nullptr ? entry.stub->GetName() : "") + ")";
    line +=
        " [" + (entry.stub != nullptr ? ContainingComponentName(entry.stub) : std::string()) + "]";
    lines.push_back(line);
  }
  // The line of the level shown, also while later levels wait to be gone forward to.
  GetEditorWindow()->SetHierarchyLines(lines, shown_level_ + 1, 0);
}

void DisplayManager::RefreshHierarchyBrowser() {
  // A map shown outside the navigation (Display Only Mode) stands alone in the list.
  if (current_map_ != nullptr && current_map_ != LevelMap(shown_level_)) {
    GetEditorWindow()->SetHierarchyLines({TopLevelLine(current_map_)}, 1, 0);
    return;
  }
  UpdateHierarchyBrowser();
}

// Cuts the history at the first level entered through the stub, or through the stub into that
// plug-in when one is given. The map on the canvas is not changed: if its level was cut off, the
// refresh usually lists it alone as a map outside the navigation.
void DisplayManager::RemoveStubFromNavigation(Stub* stub, Map* plugin) {
  for (int level = 1; level <= deepest_level_ && level < static_cast<int>(levels_.size());
       ++level) {
    const NavigationLevel& entry = levels_[static_cast<std::size_t>(level)];
    if (entry.stub != stub || (plugin != nullptr && entry.map != plugin)) continue;
    deepest_level_ = level - 1;
    if (shown_level_ > deepest_level_) shown_level_ = deepest_level_;
    levels_.resize(static_cast<std::size_t>(level));
    RefreshHierarchyBrowser();
    return;
  }
}

void DisplayManager::RenameMap(Map* map, const char* name) {
  map->SetName(name);
  // The lines keep their level numbers, stubs and components: built again, not patched.
  RefreshHierarchyBrowser();
}

void DisplayManager::DisplayMapOnly(Map* map) {
  if (map == current_map_) return;
  EditorWindow* window = GetEditorWindow();
  // Only the first step into this mode records where to return. Moving on from one such map to
  // another keeps the original, and the navigation levels are not touched at all.
  if (display_only_map_ == nullptr) {
    display_only_map_ = current_map_;
    window->ShowNavigationMode("Display Only Mode");
  }
  window->SetHierarchyLines({TopLevelLine(map)}, 1, 0);
  ShowMap(map);
  RedrawCanvas();
}

// The levels survived the mode unchanged, so the browser can be rebuilt from them. If ForgetMap
// has cleared the recorded map in the meantime, nothing is restored.
void DisplayManager::RestoreFromDisplayOnly() {
  if (display_only_map_ == nullptr) return;
  current_map_ = display_only_map_;
  ShowMap(display_only_map_);
  RedrawCanvas();
  UpdateHierarchyBrowser();
  EditorWindow* window = GetEditorWindow();
  // The mode line is worked out again instead of being remembered: an active UCM set comes first,
  // then a traced scenario, then full navigation.
  if (ucm_set_ != nullptr) {
    window->ShowNavigationMode(std::string("UCM Set: ") + ucm_set_->GetName());
  } else if (traced_scenario_ != nullptr) {
    window->ShowNavigationMode(trace_line_);
  } else {
    window->ShowNavigationMode(kFullNavigation);
  }
  display_only_map_ = nullptr;
}

// Asks until the answer is usable or the user cancels. An empty result means either a cancelled
// dialog or an unchanged default that already names a map, so callers treat both as nothing to do.
std::string DisplayManager::RequestUniqueMapName(const char* message, const char* default_name) {
  const std::string fallback = TextOrEmpty(default_name);
  for (;;) {
    std::string answer;
    if (!InputText(TextOrEmpty(message), fallback, answer, kMapNameLength)) return "";
    // Tested as it will be stored.
    answer = CutToCharacters(answer, kMapNameLength);
    // The default itself is let through here even if it is taken, so that keeping a map's own name
    // raises no alert; the check after the alert turns that case into an empty result.
    const bool names_other_map = MapNameExists(answer.c_str()) && answer != fallback;
    if (answer.empty() || names_other_map) {
      ShowAlert("Error: Duplicate Map Name Entered", "The name \"" + answer + "\"",
                "is not a unique name for a new map. Please choose a new label");
      continue;
    }
    if (answer == fallback && MapNameExists(answer.c_str())) return "";
    return answer;
  }
}

int DisplayManager::CreateNewRootMap() {
  std::string proposal = "root";
  // Numbering starts at 2 because the plain name counts as the first: with "root" and "root2"
  // present, "root3" is proposed.
  for (int n = 2; MapNameExists(proposal.c_str()); ++n) proposal = "root" + std::to_string(n);
  const std::string name =
      RequestUniqueMapName("Enter the name of the new root map.", proposal.c_str());
  // The proposal was free when offered, so an empty name here means that the user cancelled.
  // Nothing has been changed by then, and 0 reports it.
  if (name.empty()) return 0;
  ClearConditionPanel();
  SetMap(new Map(name.c_str(), kRootMap));
  return 1;
}
