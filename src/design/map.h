// One map of the design: a root map, or a plug-in map that stubs of other maps bind to.
//
// A map owns its path model (the Hypergraph with its elements and nodes), the list of element
// figures (the figures belong to their elements), its path splines, its component references and
// its path labels. It knows the stubs that hold it as a plug-in and the UCM sets that hold it.
// Every map joins the editor state's sorted map list when constructed and leaves it when
// destroyed.
#ifndef TARVIK_DESIGN_MAP_H
#define TARVIK_DESIGN_MAP_H

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

class FigureGrid;
class Hypergraph;
class Hyperedge;
class HyperedgeFigure;
class Path;
class PathLabel;
class ComponentReference;
class Component;
class ResponsibilityReference;
class Responsibility;
class Stub;
class UcmSet;

// Longest map name; the name array holds one more character for the terminator.
constexpr int kMapNameLength = 64;

class Map {
 public:
  // A new map (kind -2 root, -3 plug-in) in the editor's map list; it is not made current.
  Map(const char* name, int kind);
  // The design reader's form: the name is made unique, empty title or description stored as
  // none, and the map becomes the editor's current map so that the elements read next join it.
  Map(int load_id, const char* name, int kind, const char* title, const char* description);
  // Deletes the path model, figures list, paths, component references and path labels, leaves
  // every UCM set and the editor's map list, and clears every editor pointer that names the map.
  ~Map();

  Map(const Map&) = delete;
  Map& operator=(const Map&) = delete;

  // ---- Accessors
  Hypergraph* GetHypergraph() const { return hypergraph_; }
  Cltn<HyperedgeFigure*>* Figures() const { return figures_; }
  // The spatial index beside the figure list, made when first asked for and kept up to date from
  // then on.
  FigureGrid* Grid();
  // Null until Grid was first asked for.
  FigureGrid* ExistingGrid() const { return grid_.get(); }
  Cltn<Path*>* Paths() const { return paths_; }
  // Whether the paths have let go of their figures, as the map is being deleted: none lists one.
  bool PathsReleased() const { return paths_released_; }
  // Every reference of the map, nested ones too.
  Cltn<ComponentReference*>* ComponentReferences() const { return component_references_; }
  Cltn<ResponsibilityReference*>* ResponsibilityReferences() const {
    return responsibility_references_;
  }
  Cltn<Stub*>* ParentStubs() const { return parent_stubs_; }
  Cltn<PathLabel*>* PathLabels() const { return path_labels_; }
  Cltn<UcmSet*>* UcmSets() { return &ucm_sets_; }
  const char* GetName() const { return name_; }
  // Null when absent.
  const char* GetTitle() const;
  const char* GetDescription() const;
  int Kind() const { return kind_; }
  int Id() const { return number_; }
  int LoadId() const { return load_id_; }
  Stub* CurrentParentStub() const { return current_parent_stub_; }
  void SetCurrentParentStub(Stub* stub) { current_parent_stub_ = stub; }
  bool IsRootMap() const { return kind_ == -2; }
  bool IsPluginMap() const { return kind_ == -3; }
  // With plugin set: kind -3; otherwise kind -2.
  bool IsOfKind(bool plugin) const { return plugin ? kind_ == -3 : kind_ == -2; }
  bool HasNoParents() const;
  bool IsUnreferenced() const { return parent_stub_count_ == 0; }
  int ParentStubCount() const { return parent_stub_count_; }

  static int RootMapCount();
  static int PluginMapCount();
  static void ResetCounter();

  // The one mark byte: visited (CollectWithSubmaps), UCM-set member, report "written".
  void ClearVisited() { mark_ = 0; }
  void SetVisited() { mark_ = 1; }
  void SetUcmSetMark() { mark_ = 1; }
  bool IsMarked() const { return mark_ != 0; }

  void AddUcmSet(UcmSet* set);
  void RemoveUcmSet(UcmSet* set);
  void AddComponentReference(ComponentReference* reference);
  void RemoveComponentReference(ComponentReference* reference);
  void AddParentStub(Stub* stub);
  // Removes the stub when listed and lowers the parent-stub count.
  void RemoveParentStub(Stub* stub);
  void DecrementParentStubCount() { --parent_stub_count_; }

  // ---- Changing a map
  void SetTitle(const char* text);
  void SetDescription(const char* text);
  // At most 64 characters; the editor's map list and the map's UCM sets re-sort.
  void SetName(const char* text);
  // Between root and plug-in, moving one count between the two map counters.
  void SetKind(int kind);
  void ReplaceComponent(Component* from, Component* to);
  void ReplaceResponsibility(Responsibility* from, Responsibility* to);

  // ---- Path labels
  void AddPathLabel(PathLabel* label);
  void RemovePathLabel(PathLabel* label);
  PathLabel* FindPathLabel(int load_id);
  // The label prompt: the answer without blanks, cut at 40 characters; empty when cancelled or
  // equal to the default. Empty and clashing answers are refused and asked again.
  std::string PromptPathLabel(const char* message, const char* default_text);
  PathLabel* PromptNewPathLabel(Hyperedge* element);
  // 1 when the label of the element's path was changed, 2 when not.
  int EditPathLabel(Hyperedge* element, const char* message);

  // ---- Design file
  // The "model" element; the stubs written are added to `stubs` when it is given (see
  // Hypergraph::SaveXML).
  void SaveXML(FILE* file, std::vector<Stub*>* stubs = nullptr);
  bool HasGoals();
  void SaveGoalsXML(FILE* file);
  void SavePluginPoolsXML(FILE* file);
  int MarkUsedComponents();
  int MarkUsedResponsibilities();
  // The reference with that load id; a missing one is a fatal stop.
  ComponentReference* FindComponentReference(int load_id);
  // The same, null when there is none (for what a design file names).
  ComponentReference* LookupComponentReference(int load_id);

  // ---- Other services
  // The name itself when no map has it, else "name-1", "name-2", ... (the base shortened so that
  // the result fits in 64 characters).
  static std::string UniqueMapName(const char* name);
  Hyperedge* FindElement(int type, const char* name);
  void BoundingBox(float* top, float* bottom, float* left, float* right);
  void RecalculateEndPaths();
  int ResponsibilityOnOneProcessor(Responsibility* responsibility);
  bool HasParentStubBinding(Hyperedge* point);
  void VerifyAnnotations();
  void ResetAnnotationHighlight();
  void HighlightParentStubs();
  // This map and, depth first, every plug-in map reachable through its stubs, each once.
  void CollectWithSubmaps(Cltn<Map*>* maps);

  // ---- Highlight marks between a stub and its plug-in
  // A point of the map whose mark was set or cleared (Hyperedge::NoteMark).
  void NoteMarkedPoint(Hyperedge* point, bool marked);
  // The points whose mark is set, in no particular order.
  std::vector<Hyperedge*> MarkedPoints() const;
  void HighlightPluginBinding(Hyperedge* element, Stub* stub);
  void HighlightEndPoint(Hyperedge* end_point);
  void HighlightStartPoint(Hyperedge* start);
  void HighlightStubExit(Hyperedge* element);
  void HighlightStubEntry(Hyperedge* element);

  // ---- Performance data, DXL, report
  void WritePerformanceListing(FILE* file);
  void WriteDXL(FILE* file);
  int SelectReportSections();
  void PrintReport(FILE* file);

  // ---- Rebuilding the paths after loading
  void BuildPaths();
  void TracePath(Path* path, Hyperedge* element);

 private:
  void Construct(const char* name, int kind);

  int kind_;
  Hypergraph* hypergraph_ = nullptr;
  Cltn<HyperedgeFigure*>* figures_ = nullptr;
  std::unique_ptr<FigureGrid> grid_;
  Cltn<Path*>* paths_ = nullptr;
  bool paths_released_ = false;
  Cltn<ComponentReference*>* component_references_ = nullptr;
  Cltn<ResponsibilityReference*>* responsibility_references_ = nullptr;
  Cltn<PathLabel*>* path_labels_ = nullptr;
  Cltn<Stub*>* parent_stubs_ = nullptr;
  Cltn<UcmSet*> ucm_sets_;
  std::string title_;
  bool has_title_ = false;
  std::string description_;
  bool has_description_ = false;
  char name_[Utf8Room(kMapNameLength)] = {};
  int number_ = 0;
  int load_id_ = 0;
  int parent_stub_count_ = 0;
  unsigned char mark_ = 0;
  unsigned char report_sections_[7] = {};
  Stub* current_parent_stub_ = nullptr;

  // Lookups by load id, so that reading a map stays linear. A reference's load id doubles as its
  // MSC instance count, so an entry is checked before it is trusted; a label registers before
  // its constructor sets the load id, so labels wait in `unindexed_labels_` for the next lookup.
  std::unordered_set<ComponentReference*> reference_set_;
  std::unordered_map<int, ComponentReference*> reference_by_load_id_;
  std::unordered_set<PathLabel*> label_set_;
  std::vector<PathLabel*> unindexed_labels_;
  std::unordered_map<int, PathLabel*> label_by_load_id_;
  std::unordered_set<int> shared_label_ids_;

  // The start, end and empty points whose highlight or binding mark is set.
  std::unordered_set<Hyperedge*> marked_points_;
};

extern int gNextMapNumber;
extern int gRootMapCount;
extern int gPluginMapCount;

#endif
