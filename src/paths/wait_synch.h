// The base of timers and wait points: waiting places whose main path waits for a triggering path.
// It holds what the two kinds share: the wait type, the transformations but the timer's timeout
// path, the design file element, and during a traversal run the arrival records of the two sides
// (kept by the scenario engine; deleted after each run) and the scenario-graph nodes.
#ifndef TARVIK_PATHS_WAIT_SYNCH_H
#define TARVIK_PATHS_WAIT_SYNCH_H

#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "paths/node.h"
#include "paths/waiting_place.h"

struct SynchArrival;
class Action;
class ComponentReference;

class WaitSynch : public WaitingPlace {
 public:
  static constexpr int kMaxWaitTypeLength = 40;

  // `edit_characteristics` and `deletion` are the kind's own transformations of those names.
  WaitSynch(Transformation edit_characteristics, Transformation deletion);
  ~WaitSynch() override;

  // The kind's Edit ... Characteristics and Delete ..., Edit Logical Guard Condition; any other
  // transformation is reported (ReportUnknownTransformation) and answered no.
  Applicability Perform(Transformation transformation, bool execute) override;
  // Connect and Disconnect; any other is reported and not offered.
  Applicability PerformDouble(Transformation transformation, Hyperedge* other,
                              bool execute) override;
  void SaveXMLDetails(FILE* file) override;
  bool HasReportContent() override;
  // The Delete key: refused (0) while the element has a timeout path; otherwise cuts the trigger,
  // joins the paths at the element, bridges the element out of its path and deletes it (1).
  int Delete() override;
  int Edit() override;  // the characteristics dialog
  void ClearScanData() override;
  void GeneratePostScriptDescription(FILE* file) override;
  void TriggerArrival(bool scenario_xml) override;
  // A new action for an arrival of the main path.
  virtual Action* CreateAction() = 0;

  // The characteristics dialog of the kind.
  virtual Applicability EditCharacteristics(bool execute) = 0;
  // The kind's Delete transformation: the path after the element is joined back to the one before
  // it and a new empty point takes the element's place.
  Applicability DeleteFromPath(bool execute);
  virtual bool HasTimeoutPath() { return false; }
  // After the figure moved or its path changed: the paths after the outputs (after the Abort of
  // a timeout path) are marked changed.
  void UpdateOutgoingPaths();

  // Arrival records (the scenario engine's side of the element).
  bool RecordArrival();
  // A scenario-XML arrival: `node` is the graph node that stands for it (the triggering path's
  // last node, or a new node of the main path appended to the graph); true when both sides have
  // now arrived.
  bool RecordScenarioArrival(Path_data** node);
  void SetTriggeredByBranch(int flag);
  int TriggeredByBranch();
  // The first node that the walks back from the two arrival nodes share becomes the partner of
  // `node` (none when they never meet).
  void FindCommonPredecessor(Cltn<Path_data*>* nodes, Path_data* node);
  // The branches that arrived at `node` become one parallel section ending in it, with a fork
  // node of their own where they split.
  void MergeScenarioPaths(Cltn<Path_data*>* nodes, Path_data* node);
  Cltn<SynchArrival*>* ArrivalRecords() { return &arrival_records_; }

  // The free-text wait type of a timer or wait ("" when none).
  const char* WaitType() const { return wait_type_; }
  void SetWaitType(const char* text);  // at most 40 characters
  Cltn<Path_data*>* SynchronizationNodes() { return &synchronization_nodes_; }
  // Empties the element's list of scenario-graph arrival nodes.
  void ClearSynchronizationData() { synchronization_nodes_.Clear(); }

 protected:
  // The attributes of the design file's "waiting-place" element that tell the kinds apart, each
  // followed by a blank.
  virtual std::string KindAttributes() = 0;
  // Perform or PerformDouble (`operation`) was asked for a transformation the kind does not have.
  virtual void ReportUnknownTransformation(const char* /*operation*/) {}
  // The loader constructors' fields after the figure; every text may be null.
  void SetLoadedFields(const char* name, float x, float y, const char* description,
                       const char* wait_type, const char* logical_condition);
  // The MSC generation's first step at the element: its component instance (or the stub's)
  // becomes current; returns it.
  ComponentReference* EnterMscInstance(int pass);
  // Takes the figure off every path of the map but its own.
  void ReleaseSharedFigure();
  // The element after the main output, or null.
  Hyperedge* MainElement();
  bool IsTriggered() { return HasSourceNodeOfType(kNodeTriggerInput); }
  // Whether the walk (the MSC walk, or the scenario-XML walk) now arrives by the triggering path
  // (through its end point).
  bool ArrivesByTrigger(bool scenario_xml = false);
  // "<kind> ... in Map "<map>"" texts of the traversal messages.
  std::string MapName() const;
  // The main path got here before the triggering path. A scan goes on along the path that will
  // trigger the element, noting whether it comes from a fork branch; the writing pass starts that
  // path. Null, with the run logged and aborted, when there is none.
  Hyperedge* ScanTriggeringPath();
  Hyperedge* StartTriggeringPath(int pass);
  // The scenario-XML step of a triggered element: the arrival is recorded; with only one side
  // there, the walk goes on with the next pending fork branch; once both are there, their graph
  // nodes meet in a new node of `join_type` ("WP_Leave", "Timer_Reset"), which the main path
  // continues from.
  Hyperedge* ScenarioArrival(int join_type);
  // "Both paths did not synchronize at the ..." of the kind.
  virtual std::string SynchronizationMessage() const = 0;

  Cltn<SynchArrival*> arrival_records_;
  char wait_type_[Utf8Room(kMaxWaitTypeLength)] = {};
  Cltn<Path_data*> synchronization_nodes_;  // not owned

 private:
  const Transformation edit_characteristics_;
  const Transformation deletion_;

  // The open record of `context`, or null.
  SynchArrival* MatchingRecord(const std::vector<int>& context);
  // One side arrives in `context` of the MSC run (or of the scenario-XML run); true when the
  // other side had arrived already.
  bool RecordSide(bool triggering_side, const std::vector<int>& context, bool scenario_xml);
};

#endif  // TARVIK_PATHS_WAIT_SYNCH_H
