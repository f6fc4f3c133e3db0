// The editor state of the one open design.
//
// DisplayManager owns the design's maps (kept sorted by name), knows the current map and points
// every collaborator at that map's lists, holds the selection of element figures, the active
// figure and the current path, the navigation stack into plug-in maps and the view modes (UCM set,
// scenario trace, Display Only Mode), the design's name, description and version counter; and it
// carries out the geometry of every path transformation. Exactly one exists, reached through
// gDisplayManager.
#ifndef TARVIK_DESIGN_DISPLAY_MANAGER_H
#define TARVIK_DESIGN_DISPLAY_MANAGER_H

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "paths/transformation.h"

class Map;
class Hyperedge;
class OrFork;
struct PerformanceBlock;
class Start;
class HyperedgeFigure;
class Path;
class PathLabel;
class Presentation;
class ResponsibilityReference;
class Responsibility;
class Component;
class Stub;
enum SynchSide : int;
class UcmSet;
class ScenarioDefinition;
class TransformationManager;

// The deepest navigation level is kMaxNavigationLevel (100 levels, 0 to 99).
constexpr int kMaxNavigationLevel = 99;

// Longest design name, in characters.
constexpr int kDesignNameLength = 64;

// Map kinds (Map::Kind).
constexpr int kRootMap = -2;
constexpr int kPluginMap = -3;

// One entry of DisplayManager::ListCandidateMaps.
struct MapCandidate {
  Map* map;
  bool on_navigation_path;  // the map stands at a level from 0 to the shown level
};

class DisplayManager {
 public:
  // Tells the transformation manager about this editor state, creates gComponentManager, and
  // starts with no map, no UCM set and level 0.
  explicit DisplayManager(TransformationManager* transformations);
  ~DisplayManager();

  DisplayManager(const DisplayManager&) = delete;
  DisplayManager& operator=(const DisplayManager&) = delete;

  // ==== Maps of the design ==========================================================
  Cltn<Map*>* GetMaps() { return &maps_; }
  Map* CurrentMap() const { return current_map_; }
  // The map of navigation level 0.
  Map* TopMap() const;
  // Sorted insert (equal names after the existing ones); with a UCM set chosen the map joins it.
  void AddMap(Map* map);
  void RemoveMap(Map* map);
  // After a rename: the map moves to its sorted place; UCM-set membership is unchanged.
  void ResortMap(Map* map);
  // Adds the map to the chosen UCM set unless it is there (plug-in installed in a stub).
  void AddMapToUcmSet(Map* map);
  bool MapNameExists(const char* name) const;
  Map* FindMap(const char* name) const;
  // A root map other than the map of level 0 exists.
  bool HasOtherRootMap() const;

  // Points the editor (and the transformation manager and component manager) at a map without
  // touching the window.
  void SetCurrentMap(Map* map);
  // Makes a map current and shows its data in the main window; the caller redraws.
  void ShowMap(Map* map);

  // ==== The current map's lists =====================================================
  Cltn<HyperedgeFigure*>* Figures() const { return figures_; }
  Cltn<Path*>* Paths() const { return paths_; }
  Cltn<ResponsibilityReference*>* ResponsibilityReferences() const {
    return responsibility_references_;
  }
  void AddFigure(HyperedgeFigure* figure);
  // Out of the figure list and out of the selection (and no longer the active figure).
  void RemoveFigure(HyperedgeFigure* figure);
  void AddPath(Path* path);
  // Out of the path list (and no longer the current path).
  void RemovePath(Path* path);
  Path* CurrentPath() const { return current_path_; }
  void SetCurrentPath(Path* path) { current_path_ = path; }
  // Marks the current path changed; nothing without one.
  void UpdateCurrentPath();

  // The main window's description field shows the current map's description again.
  void ShowMapDescription();

  // Splines, figures, the path being drawn and a pending rubber band of the current map.
  void Draw(Presentation* presentation);

  // ==== The design ==================================================================
  // Deletes every map and every design-wide object and resets the id counters; with create_root
  // a new root map "root" becomes current at level 0.
  void ClearDesign(bool create_root = false);
  // After a design was read: the first root map (or else the first map) at level 0.
  void ShowFirstRootMap();
  void SetDesignName(const char* name);
  // Null changes nothing; an empty text leaves no description.
  void SetDesignDescription(const char* text);
  const char* DesignName() const { return design_name_; }
  // Null when the design has no description.
  const char* DesignDescription() const;
  int NextDesignVersion() { return next_design_id_++; }
  void SetDesignId(int n) { next_design_id_ = n + 1; }
  int DesignId() const { return next_design_id_; }

  // A map, set or scenario about to be destroyed: no editor pointer may keep naming it.
  void ForgetMap(Map* map);
  void ForgetUcmSet(UcmSet* set);
  void ForgetScenario(ScenarioDefinition* scenario);

  void ReplaceComponentReferences(Component* from, Component* to);
  void ReplaceResponsibilityReferences(Responsibility* from, Responsibility* to);
  void VerifyAnnotationCompleteness();
  void DeactivateAnnotationHighlighting();

  TransformationManager* GetTransformationManager() const { return transformations_; }
  float NewFigureOffsetX() const { return offset_x_; }
  float NewFigureOffsetY() const { return offset_y_; }

  // ==== Navigation and view modes ===================================================
  // The map becomes level 0 of a new navigation (the parent map of the shown level goes back).
  void SetMap(Map* map);
  void GoToLevel(int level);
  void GoBack();
  void GoForward();
  // Pushes the plug-in map entered through the stub; refused with an alert at level 99.
  void EnterSubmap(Map* map, Stub* stub, Hyperedge* element);
  // The "Decomposition Level" lines from the navigation stack, the shown level's selected.
  void UpdateHierarchyBrowser();
  // The same, or in Display Only Mode the one line of the map displayed: after a change to the
  // maps the lines name.
  void RefreshHierarchyBrowser();
  // A destroyed stub that is the entry stub of a level cuts the stack below that level; with a
  // plug-in given, only a level of that plug-in entered through the stub (the stub let it go).
  void RemoveStubFromNavigation(Stub* stub, Map* plugin = nullptr);
  void RenameMap(Map* map, const char* name);
  void FollowSelectedPath();
  Hyperedge* FindBoundEdgeInParent(Hyperedge* point);
  // kind 6: the element is the stub exit followed out; otherwise the entry. Then GoBack.
  void ReturnToParentAt(Hyperedge* element, int kind);
  void SetUcmSet(UcmSet* set, bool redraw);
  // The scenario-trace view mode for `scenario`, named in the window by `trace_line` and shown
  // from `first_map` (its first start point's map, when it has one); a null scenario ends it.
  void SetScenarioTrace(ScenarioDefinition* scenario, const std::string& trace_line,
                        Map* first_map);
  void DisplayMapOnly(Map* map);
  void RestoreFromDisplayOnly();
  bool IsPluginVisible(Stub* stub, Map* map);
  Map* GetVisiblePlugin(Stub* stub, int n);
  bool HasVisiblePlugin(Stub* stub);
  Map* ChooseVisiblePlugin(Stub* stub, Hyperedge* entry);
  // Every map not yet a plug-in of the stub (every map without one), in list order.
  void ListCandidateMaps(std::vector<MapCandidate>& table, Stub* stub);
  bool HasInstallableMap(Stub* stub);
  // The map-name prompt; empty when cancelled or when the default of an existing map was kept.
  std::string RequestUniqueMapName(const char* message, const char* default_name);
  int CreateNewRootMap();
  void ListParentMaps();
  // The stub's View Sub Map transformation: applicable while a plug-in of the stub can be
  // entered in the current view mode; run, it enters that plug-in (or lets the user choose one)
  // and answers no, since the design is unchanged.
  Applicability ViewSubmap(Stub* stub, bool execute);

  UcmSet* GetUcmSet() const { return ucm_set_; }
  ScenarioDefinition* TracedScenario() const { return traced_scenario_; }
  Map* DisplayOnlyMap() const { return display_only_map_; }
  int ShownLevel() const { return shown_level_; }
  int DeepestLevel() const { return deepest_level_; }
  Map* LevelMap(int level) const;
  Stub* LevelStub(int level) const;

  // ==== Selection, picking and moving ===============================================
  Cltn<HyperedgeFigure*>* Selection() { return &selection_; }
  HyperedgeFigure* ActiveFigure() const { return active_figure_; }
  HyperedgeFigure* FindFigureAt(float x, float y);
  void SetActiveFigure(HyperedgeFigure* figure);
  void ToggleSelection(HyperedgeFigure* figure);
  bool HasSingleSelection() const;
  HyperedgeFigure* FirstSelectedFigure() const;
  HyperedgeFigure* SecondSelectedFigure() const;
  void ClearSelection();
  void SelectAll();
  void RubberBandSelect(Presentation* presentation, float x1, float y1, float x2, float y2);
  int UseSelectedPath();
  bool OnlyComponentSelected();
  void MoveSelection(float dx, float dy);
  void EditFigureAt(float x, float y);
  void DeleteSelection();
  void SingleSelectionMenu(Hyperedge* element);
  void DoubleSelectionMenu(Hyperedge* first, Hyperedge* second);
  // The rectangle drawn once by the next redraw.
  void SetRubberBand(float x1, float y1, float x2, float y2);
  bool HasRubberBand() const { return rubber_x1_ != -1.0f; }

  // ==== Path drawing and element geometry ===========================================
  void StartPathLine(float x, float y);
  void AddPathPoint(float x, float y);
  // A new current path and a new path label "-" made current; returns the label.
  PathLabel* StartNewPath();

  void PlaceBefore(Hyperedge* new_element, Hyperedge* element);
  void PlaceEmptyBefore(Hyperedge* empty, Hyperedge* element);
  void PlaceEmptyAfter(Hyperedge* empty, Hyperedge* element);
  void PlaceBetween(Hyperedge* new_element, Hyperedge* a, Hyperedge* b);
  void PlaceEndAfter(Hyperedge* end_point, Hyperedge* element);
  void PlaceEndBetween(Hyperedge* end_point, Hyperedge* element);
  void PlaceEmptyAtFork(Hyperedge* empty, Hyperedge* fork, Hyperedge* element);
  void AppendEmptyNearFork(Hyperedge* empty, Hyperedge* fork);

  void SplitPath(Hyperedge* a, Hyperedge* b);
  void MergePaths(Hyperedge* a, Hyperedge* b);
  void SplitPathAtStub(Stub* stub);
  void JoinPathsAtStub(Stub* stub);
  void SplitPathAtWait(Hyperedge* waiting);
  void JoinPathsAtWait(Hyperedge* element);
  void ConnectPathToMultipath(Hyperedge* element, Hyperedge* multipath);
  void DetachFromPathEnd(Hyperedge* element, Hyperedge* other, Hyperedge* new_end);
  void DetachFromPathStart(Hyperedge* element, Hyperedge* other, Hyperedge* new_start);
  void DeleteLastFigureOfPath(Hyperedge* element);
  void DeleteFirstFigureOfPath(Hyperedge* empty);
  void DeletePathEnd(Hyperedge* element, Hyperedge* new_end);
  // The names the path model uses for the three above.
  void DeletePathEndFigure(Hyperedge* element) { DeleteLastFigureOfPath(element); }
  void DeletePathStartFigure(Hyperedge* element) { DeleteFirstFigureOfPath(element); }
  void EndPathAt(Hyperedge* element, Hyperedge* new_end) { DeletePathEnd(element, new_end); }
  void RemoveFigureFromNextPath(Hyperedge* element);

  void AddAndForkGeometry(Hyperedge* fork, Hyperedge* branch);
  void AddOrForkGeometry(Hyperedge* fork, Hyperedge* branch);
  void AddOrForkBranchGeometry(Hyperedge* fork, Hyperedge* branch);
  void AddAndForkBranchGeometry(Hyperedge* fork, Hyperedge* branch, Hyperedge* end_point);
  void AddOrJoinGeometry(Hyperedge* join, Hyperedge* other);
  void AddAndJoinGeometry(Hyperedge* join, Hyperedge* other);
  void MergeIntoAndJoin(Hyperedge* join, Hyperedge* element);
  void MergeIntoOrJoin(Hyperedge* join, Hyperedge* element);
  void AddLoopGeometry(Hyperedge* loop, Hyperedge* empty, Hyperedge* exit);
  void AddTimeoutPathGeometry(Hyperedge* timer, Hyperedge* timeout_element);
  void PlaceNearWaitingPlace(Hyperedge* element, Hyperedge* waiting_place);
  void UnlinkFigures(Hyperedge* element, Hyperedge* waiting_place);

  // ==== Alignment of selected elements ==============================================
  void AlignTop();
  void AlignBottom();
  void CenterVertically();
  void AlignLeft();
  void AlignRight();
  void CenterHorizontally();
  void DistributeHorizontally();
  void DistributeVertically();

  // ==== Performance data file and DXL ===============================================
  // The ".pfm" text of the design; `design_name` is used in the first line. The File menu's
  // command writes it beside the saved design file (ExportPerformanceDataFile).
  void WritePerformanceData(FILE* file, const char* design_name);
  // Reads a ".pfm" file chosen in the file selector into the design.
  void ImportPerformanceData();
  // Sets the values a ".pfm" text gives. A text that is not understood changes nothing; a block
  // that does not fit the design (an unknown map or element, another number of branches, ...)
  // is passed over. Both are reported, with their line numbers, in the scan-error log. True when
  // every block was read into the design.
  bool ReadPerformanceData(const std::string& text);
  // The element readers: each sets its element's values from the element's block and returns an
  // empty text, or changes nothing and says why the block does not fit the element.
  std::string ImportStartPerformanceData(Start* start, const PerformanceBlock& block);
  std::string ImportOrForkPerformanceData(OrFork* fork, const PerformanceBlock& block);
  std::string ImportStubPerformanceData(Stub* stub, const PerformanceBlock& block);
  std::string ImportResponsibilityPerformanceData(ResponsibilityReference* reference,
                                                  const PerformanceBlock& block);
  // The ".dxl" script of the design, written beside the saved design file as the performance
  // data above (ExportDXLFile).
  void WriteDXL(FILE* file, const char* design_name);

 private:
  // Sorted insert into the map list (equal names after the existing ones), and into the index by
  // name.
  void InsertMapSorted(Map* map);
  // Takes the map out of the index by name (under the name it was indexed with, which a rename
  // has changed since).
  void UnindexMap(Map* map);
  // A new and-fork or and-join splits the path through it; `lone_side` is the bar's side with
  // one path (a fork's input, a join's output) and `branch` the path added on the other side.
  void AddAndBarGeometry(Hyperedge* element, Hyperedge* branch, SynchSide lone_side);

  struct NavigationLevel {
    Map* map = nullptr;
    Stub* stub = nullptr;  // the stub of level n-1's map through which the map was entered
  };

  Cltn<Map*> maps_;
  // The maps by name, in the order of the list (equal names in the order they were added): a map
  // is found by its name, and a new one its place, without a walk of the list. A map is listed
  // under the name it had when it was inserted; a rename takes it out and inserts it again.
  std::multimap<std::string, Map*, std::less<>> maps_by_name_;
  Cltn<HyperedgeFigure*>* figures_ = nullptr;
  Cltn<HyperedgeFigure*> selection_;
  Cltn<Path*>* paths_ = nullptr;
  Cltn<ResponsibilityReference*>* responsibility_references_ = nullptr;
  float offset_x_ = 0.04f;
  float offset_y_ = 0.04f;
  Map* current_map_ = nullptr;
  HyperedgeFigure* active_figure_ = nullptr;
  Path* current_path_ = nullptr;
  UcmSet* ucm_set_ = nullptr;
  TransformationManager* transformations_ = nullptr;
  std::vector<NavigationLevel> levels_;  // index = level; size deepest_level_ + 1 at least
  int deepest_level_ = 0;
  int shown_level_ = 0;
  int next_design_id_ = 0;
  char design_name_[Utf8Room(kDesignNameLength)] = {};
  std::string design_description_;  // empty = none
  float rubber_x1_ = -1.0f;
  float rubber_y1_ = 0.0f;
  float rubber_x2_ = 0.0f;
  float rubber_y2_ = 0.0f;
  Map* display_only_map_ = nullptr;
  ScenarioDefinition* traced_scenario_ = nullptr;
  std::string trace_line_;  // "Scenario Trace: name (group)" of the traced scenario
};

#endif
