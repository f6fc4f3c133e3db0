// The start point of a path, with its arrival workload for performance analysis and the scenario
// definitions that start there. In a plug-in map it can be bound to a stub input.
#ifndef TARVIK_PATHS_START_H
#define TARVIK_PATHS_START_H

#include "collections/cltn.h"
#include "paths/waiting_place.h"

class ScenarioDefinition;

// Arrival kinds of a start point.
enum ArrivalKind : int {
  kArrivalExponential = 0,
  kArrivalDeterministic = 1,
  kArrivalUniform = 2,
  kArrivalErlang = 3,
  kArrivalExpert = 4,
  kArrivalNone = 5
};

class Start : public WaitingPlace {
 public:
  // Stubs are built with their own element; until then a start point does not merge into one.
  static constexpr bool kMergeWithStubOffered = true;

  // Editing: with `attach` the new figure's Path gets this start point as its start element.
  explicit Start(bool attach = true);
  // Loader; `guard` is already in stored form; texts may be null.
  Start(int load_number, const char* name, float x, float y, const char* description,
        const char* guard, int arrival_kind, int stream_type, int population, float parameter1,
        float parameter2, const char* expert_text, const char* alignment);
  ~Start() override;

  Applicability Perform(Transformation transformation, bool execute) override;
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
  int EdgeType() const override { return kEdgeStart; }
  void SaveXMLDetails(FILE* file) override;
  Hyperedge* ScanMSC(int mode) override;
  void SavePerformanceData(FILE* file) override;
  int SearchForStart(int direction) override;  // sets gStartFound, returns 2
  bool IsLabelCentered() override { return label_centred_ == 1; }
  void GeneratePostScriptDescription(FILE* file) override;
  bool HasReportContent() override;
  int Delete() override;
  int Edit() override;
  void VerifyAnnotations() override;
  void ResetAnnotationHighlight() override { MarkAnnotationsIncomplete(false); }
  PathLabel* GetPathLabel() override;  // the label of the element after the start
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;

  // Arrival workload.
  int ArrivalDistribution() const { return arrival_kind_; }
  void SetArrivalDistribution(int kind) { arrival_kind_ = kind; }
  int StreamType() const { return stream_type_; }
  void SetStreamType(int type) { stream_type_ = type; }
  int PopulationSize() const { return population_; }
  void SetPopulationSize(int size) { population_ = size; }
  float ArrivalParameter(int i) const { return i == 2 ? parameter2_ : parameter1_; }  // 1 or 2
  void SetArrivalParameter(float value, int i);
  const char* ExpertDistribution() const {
    return expert_text_.empty() ? nullptr : expert_text_.c_str();
  }
  const char* ExpertText() const { return ExpertDistribution(); }
  void SetExpertDistribution(const char* text);
  // Name of an arrival kind for the report and the performance-data file ("" for none).
  static const char* ArrivalKindName(int kind);

  // Scenario definitions that start here (back-links kept by ScenarioDefinition).
  Cltn<ScenarioDefinition*>* ScenarioDefinitions() { return &scenario_definitions_; }
  void AddScenarioDefinition(ScenarioDefinition* definition);
  void RemoveScenarioDefinition(ScenarioDefinition* definition);
  // How a definition lets go of a start point that is deleted: set once, by the room that keeps
  // the definitions, when the program starts.
  using DropFromScenario = void (*)(ScenarioDefinition* definition, Start* start);
  static void SetDropFromScenario(DropFromScenario drop);

  // Marks.
  void Highlight() { MarkAnnotationsIncomplete(true); }
  bool AnnotationsIncomplete() const { return annotation_mark_ == 0; }
  int AnnotationMark() const { return annotation_mark_; }
  bool IsBound() const { return bound_ != 0; }
  void SetBound() { bound_ = 1; }
  void ClearBound() { bound_ = 0; }
  // A start with a trigger, or in a plug-in map entered through a parent stub.
  bool IsConnected();

  // Transformations (execute 0 tests).
  Applicability FollowPathInParentMap(bool execute);
  Applicability ListBoundParentMaps(bool execute);
  Applicability EditArrivalCharacteristics(bool execute);
  Applicability DeletePath(bool execute);
  Applicability CenterLabel(bool execute);
  Applicability FlushLabel(bool execute);
  Applicability ListScenarios(bool execute);
  Applicability Merge(Hyperedge* other, bool execute);
  void MergeWithEndPoint(Hyperedge* end_point);
  void MergeWithStub(Hyperedge* stub);
  // The guard test of the scenario-XML traversal: 1 when there is no guard or it holds.
  int EvaluateGuardScenarioXML();

 private:
  int arrival_kind_ = kArrivalNone;
  int stream_type_ = 0;
  float parameter1_ = 0.0f;
  float parameter2_ = 0.0f;
  int population_ = 0;
  std::string expert_text_;
  unsigned char bound_ = 0;
  unsigned char label_centred_ = 1;
  unsigned char annotation_mark_ = 1;  // 0: highlighted as incomplete
  Cltn<ScenarioDefinition*> scenario_definitions_;

  // Sets or clears the highlight, noted by the map as every point's mark is.
  void MarkAnnotationsIncomplete(bool incomplete) {
    annotation_mark_ = incomplete ? 0 : 1;
    NoteMark(incomplete);
  }
};

#endif  // TARVIK_PATHS_START_H
