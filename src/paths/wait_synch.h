// The base of timers and wait points: waiting places whose main path waits for a triggering path.
// During a traversal run it keeps the arrival records of the two sides (kept by the scenario
// engine); they are deleted after each run.
#ifndef TARVIK_PATHS_WAIT_SYNCH_H
#define TARVIK_PATHS_WAIT_SYNCH_H

#include <string>
#include <vector>

#include "collections/cltn.h"
#include "paths/node.h"
#include "paths/waiting_place.h"

struct SynchArrival;
class Action;

class WaitSynch : public WaitingPlace {
 public:
  static constexpr int kMaxWaitTypeLength = 40;

  WaitSynch();
  ~WaitSynch() override;

  void ClearScanData() override;
  void GeneratePostScriptDescription(FILE* file) override;
  void CollectBranchData(Path_data* fork, Path_data* join) override;
  Path_data* NextPathData(Path_data* node) override;
  void TriggerArrival() override;
  // Empties the element's list of scenario-graph arrival nodes.
  virtual void ClearSynchronizationData() = 0;
  // A new action for an arrival of the main path.
  virtual Action* CreateAction() = 0;

  // Arrival records (the scenario engine's side of the element).
  bool RecordArrival();
  bool RecordScenarioArrival(Path_data** node);
  void RecordTriggerArrival();
  void SetTriggeredByBranch(int flag);
  int TriggeredByBranch();
  void FindCommonPredecessor(Cltn<Path_data*>* nodes, Path_data* node);
  void MergeScenarioPaths(Cltn<Path_data*>* nodes, Path_data* node);
  Cltn<SynchArrival*>* ArrivalRecords() { return &arrival_records_; }

  // The free-text wait type of a timer or wait ("" when none).
  virtual const char* WaitType() const = 0;

 protected:
  // The Delete key: cuts the trigger, joins the paths at the element, bridges the element out of
  // its path and deletes it; 1.
  int RemoveFromItsPath();
  // Takes the figure off every path of the map but its own.
  void ReleaseSharedFigure();
  // The element after the main output, or null.
  Hyperedge* MainElement();
  bool IsTriggered() { return HasSourceNodeOfType(kNodeTriggerInput); }
  // Whether the MSC walk now arrives by the triggering path (through its end point).
  bool ArrivesByTrigger();
  // "<kind> ... in Map "<map>"" texts of the traversal messages.
  std::string MapName() const;
  // The traversal messages of the MSC and highlight runs: the log line and the generator aborted.
  void LogAndAbortMsc(const std::string& message);
  void LogAndAbortScenario(const std::string& message);

  Cltn<SynchArrival*> arrival_records_;

 private:
  // The open record of `context`, or null.
  SynchArrival* MatchingRecord(const std::vector<int>& context);
  // One side arrives in `context`; true when the other side had arrived already.
  bool RecordSide(bool triggering_side, const std::vector<int>& context);
};

#endif  // TARVIK_PATHS_WAIT_SYNCH_H
