// A stub: a path element standing for one (static) or several (dynamic) plug-in maps, with its
// inputs and outputs bound to the plug-ins' start and end points.
#ifndef TARVIK_PATHS_STUB_H
#define TARVIK_PATHS_STUB_H

#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "paths/condition_manager.h"
#include "paths/hyperedge.h"
#include "paths/plugin_binding.h"

class Empty;
class Map;
class Result;
class ServiceRequest;
class Start;

enum StubKind : int { kStaticStub = 0, kDynamicStub = 1 };

// The five browsers of the "Bind Plugin to Stub" dialog, line by line.
struct BindingBrowsers {
  std::vector<std::string> bindings;        // "IN%d <-> %s", then "OUT%d <-> %s"
  std::vector<std::string> stub_entries;    // unbound inputs, "IN%d"
  std::vector<std::string> stub_exits;      // unbound outputs, "OUT%d"
  std::vector<std::string> plugin_entries;  // names of the plug-in's start points not bound
  std::vector<std::string> plugin_exits;    // names of the plug-in's end points not bound
};

class Stub : public Hyperedge {
 public:
  static constexpr int kMaxNameLength = 40;

  Stub();
  // Loader; texts may be null.
  Stub(int load_number, const char* name, float x, float y, const char* description, int type,
       int shared, const char* selection_policy);
  ~Stub() override;

  void AttachSource(Node* node) override;
  void AttachTarget(Node* node) override;
  void DetachSource(Node* node) override;
  void DetachTarget(Node* node) override;
  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeStub; }
  void DisplayConditions() override;
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  void ClearScanData() override;
  void SavePerformanceData(FILE* file) override;
  const char* HyperedgeName() override { return name_; }
  int SearchForStart(int direction) override;
  bool HasName() override { return true; }
  void GeneratePostScriptDescription(FILE* file) override;
  // The pdfmark destination of the stub's entry in the report, which a link over the stub in its
  // map's drawing leads to.
  std::string ReportDestination() const;
  bool ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) override;
  Path* GetPath() override;
  int Delete() override;
  int Edit() override;
  void VerifyAnnotations() override;
  void ResetAnnotationHighlight() override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;

  // Attributes.
  const char* GetName() const { return name_; }
  void SetName(const char* name);  // at most 40 characters
  int StubType() const { return type_; }
  void SetStubType(int type) { type_ = type; }
  bool IsShared() const { return shared_ != 0; }
  void SetShared(bool shared) { shared_ = shared ? 1 : 0; }
  const char* SelectionPolicy() const { return has_policy_ ? selection_policy_.c_str() : nullptr; }
  void SetSelectionPolicy(const char* text);
  ConditionManager* Conditions() { return &conditions_; }
  void AddPrecondition(char* text) { conditions_.AddCondition(kPrecondition, text); }
  void AddPostcondition(char* text) { conditions_.AddCondition(kPostcondition, text); }
  Cltn<ServiceRequest*>* ServiceRequests() { return &service_requests_; }
  void AddServiceRequest(int device_id, const char* request_number);
  bool AnnotationsIncomplete() const { return annotation_mark_ != 1; }
  int AnnotationMark() const { return annotation_mark_; }
  void MarkIncomplete();

  // Plug-ins.
  Cltn<Map*>* Plugins() { return &plugins_; }
  bool HasPlugins() const { return !plugins_.IsEmpty(); }
  bool HasPlugin(Map* map);
  bool HasMultiplePlugins() const { return plugins_.Size() > 1; }
  Cltn<PluginBinding*>* Bindings() { return &bindings_; }
  void InstallPlugin(Map* map);
  void AddPluginBinding(PluginBinding* binding);
  void InstallExistingPlugin(Map* map);
  void TransferRootMap(Map* map);
  void RemovePlugin(Map* map);
  void EnterPluginMap(Hyperedge* entry);
  void ViewPlugin(Map* map, Hyperedge* entry);
  bool CanViewPlugin();
  Cltn<Map*>* HighlightedPlugins() { return &highlighted_plugins_; }
  bool HasHighlightedPlugins() const { return !highlighted_plugins_.IsEmpty(); }

  // Inputs and outputs.
  void FinishAddStub();
  void NumberInputs();
  void NumberOutputs();
  void RenumberConnections();
  // The loader's order of the inputs and outputs, as the file lists them: the nodes given come
  // first, in that order, the others after them as they were. Only before any plug-in is bound,
  // as the bindings' connections follow the nodes' order; nothing changes otherwise.
  void OrderConnections(const std::vector<Node*>& inputs, const std::vector<Node*>& outputs);
  Cltn<PathBinding*>* EnforceBindings() { return &path_bindings_; }
  void AddPathBinding(Hyperedge* entry, Hyperedge* exit);
  void AddContinuityPath(Node* input, Node* output);
  // The stub dialog's "Unbind Path": the pair at that 0-based position.
  void RemoveContinuityPath(int index);
  // The label number of the empty point before an input (after an output); 0 when none.
  static int InputNumberOf(Node* input);
  static int OutputNumberOf(Node* output);
  Applicability DeleteStub(bool execute);

  // The binding dialog.
  void PrepareBindings(Map* map);
  // The lines of the dialog's browsers for the binding under edit.
  BindingBrowsers FillBindingBrowsers();
  void BindInput(int entry, int start);
  void BindOutput(int exit, int end_point);
  void Unbind(int binding);
  static bool IsCollectedStart(Start* start);
  static bool IsCollectedResult(Result* end_point);

  // Lookups in the bindings.
  PluginBinding* BindingOf(Map* map);
  Cltn<PluginConnection*>* InConnections(Map* map);
  Cltn<PluginConnection*>* OutConnections(Map* map);
  Start* BoundPluginStart(Hyperedge* entry, Map* map);
  Result* BoundPluginResult(Hyperedge* exit, Map* map);
  Start* DefaultPluginStart(Hyperedge* entry);
  Hyperedge* BoundStubExit(Result* end_point, Map* map);
  Hyperedge* BoundStubSegment(Hyperedge* point, Map* map);
  bool IsPluginPointBound(Hyperedge* element, Map* map);
  bool IsEntryBound(Map* map, Hyperedge* entry);
  void UnbindPluginStart(Start* start, Map* map);
  void UnbindPluginResult(Result* end_point, Map* map);

  // Traversal. Entering a plug-in gives the start point bound to the input the walk arrived by
  // (the walk goes on there); null when the run stops here.
  Hyperedge* EnterPlugin(Map* map, int mode);
  Hyperedge* EnterPluginScenarioXML(Map* map);

  // Writers.
  void SavePluginBindings(FILE* file);
  void SaveEnforceBindings(FILE* file);

 private:
  void DropStaleContinuityPaths();
  bool OffersNewPlugins() const;
  bool RememberVisiblePlugin();
  Applicability CreateNewSubMap(bool execute);
  Applicability RemovePluginTransformation(bool execute);
  Applicability RenamePlugin(bool execute);
  bool ConfirmDeletion();
  // Traversal helpers (stub_traversal.cc).
  void RefreshHighlightedPlugins();
  Map* ChoosePlugin(bool scenario_xml);
  Hyperedge* ScanStep(int mode);
  Hyperedge* TryEveryPlugin(int mode);
  // The start point of `map` bound to the input the walk arrived by (after `previous`); null when
  // the plug-in is a parent on the route or the input is not bound (logged, run aborted).
  Start* PluginEntry(Map* map, Hyperedge* previous, bool parent, bool scenario_xml);

  int type_ = kStaticStub;
  unsigned char shared_ = 0;
  char name_[Utf8Room(kMaxNameLength)] = {};
  Cltn<Map*> plugins_;                // not owned
  Cltn<PathBinding*> path_bindings_;  // owned
  ConditionManager conditions_;
  Cltn<PluginBinding*> bindings_;  // owned; one per plug-in
  std::string selection_policy_;
  bool has_policy_ = false;
  PluginBinding* binding_under_edit_ = nullptr;
  int annotation_mark_ = 1;
  Cltn<PluginBinding*> traversal_bindings_;  // refers to bindings_
  int traversal_run_ = 0;                    // the run that the traversal bindings belong to
  int visit_counter_ = 0;
  unsigned char last_pass_ = 0;
  Cltn<ServiceRequest*> service_requests_;  // owned
  Cltn<Map*> highlighted_plugins_;          // not owned
  int highlight_stamp_ = 0;
};

// The empty point's Add Stub: a new stub takes the point's place, with an empty point of its own
// on each side, and its "Create Stub" dialog opens.
Applicability AddStubAt(Empty* point, bool execute);

#endif  // TARVIK_PATHS_STUB_H
