// A timer: a waiting place whose main path is reset by a triggering path, or expires and takes
// its timeout path (timer, node of type 3, Abort, ..., Result). Its boolean timeout variable
// "%s_timeout" decides which way a traversal goes.
#ifndef TARVIK_PATHS_TIMER_H
#define TARVIK_PATHS_TIMER_H

#include <string>

#include "collections/cltn.h"
#include "paths/wait_synch.h"

class BooleanVariable;
class Empty;
class Result;

class Timer : public WaitSynch {
 public:
  // Add Timer on `empty_point`: makes the timer and runs its characteristics dialog. Accepted: the
  // timer has taken the point's place, is in gTimers and has its timeout variable. Cancelled: the
  // timer is deleted, the point stays, and the result is null.
  static Timer* Create(Empty* empty_point);
  // The timer of Create before its dialog runs: not on the path, not in gTimers, no variable.
  explicit Timer(Empty* empty_point);
  // Loader; every text may be null; appends the timer to gTimers.
  Timer(int load_number, const char* name, float x, float y, const char* description,
        BooleanVariable* timeout_variable, const char* wait_type, const char* logical_condition);
  ~Timer() override;

  // The timeout path's transformations; the others come with WaitSynch.
  Applicability Perform(Transformation transformation, bool execute) override;
  int EdgeType() const override { return kEdgeTimer; }
  Hyperedge* GenerateMSC(int pass) override;
  Hyperedge* ScanMSC(int mode) override;
  Hyperedge* ScanScenarioXML() override;
  Hyperedge* ScanHighlight() override;
  Action* CreateAction() override;

  Applicability EditCharacteristics(bool execute) override;
  Applicability AddTimeoutPath(bool execute);
  Applicability DeleteTimeoutPath(bool execute);
  bool HasTimeoutPath() override { return HasTargetNodeOfType(kNodeConnection); }
  // 0 for an empty name or one another timer has; 1 when it equals `current_name`.
  static int IsAcceptableName(const char* name, const char* current_name);
  void MakeUniqueName();
  // After a design is read: unique names and the missing timeout variables.
  static void CreateTimeoutVariables();
  void ReleaseTimeoutPathFigure();

  // The end point of the timeout path when the path after its Abort ends at one, else null.
  Result* TimeoutPathEnd();
  BooleanVariable* TimeoutVariable() const { return timeout_variable_; }
  void SetTimeoutVariable(BooleanVariable* variable) { timeout_variable_ = variable; }
  Empty* PendingEmptyPoint() const { return pending_empty_; }
  void ClearPendingEmptyPoint() { pending_empty_ = nullptr; }
  bool Alternative() const { return alternative_ != 0; }
  void SetAlternative(bool on) { alternative_ = on ? 1 : 0; }

 protected:
  std::string KindAttributes() override;
  std::string SynchronizationMessage() const override;
  // Says so on standard output.
  void ReportUnknownTransformation(const char* operation) override;

 private:
  // The characteristics dialog until a name is accepted (true) or it is cancelled (false).
  bool RunDialog();
  // Traversal helpers.
  bool VariableFalse() const;
  Hyperedge* TimeoutElement();
  // The guard, the variable and the timeout path decide where the path goes on.
  Hyperedge* TimeoutDecision(bool scenario_xml);
  // The start point of the path that triggers the timer, or null.
  Hyperedge* TriggeringStart();
  // The triggering path arrives (in the scenario-XML walk when `scenario_xml`) at a timer whose
  // variable is true: the timer has expired without waiting for it, so that path ends here.
  bool TriggerAfterExpiry(bool scenario_xml);

  unsigned char alternative_ = 0;
  // Every path from one start point: the timer's two outcomes are being explored; a path that
  // comes back to the timer then ends there, in the scan and, at its second visit in one pass
  // (`replayed_run_`), in the writing passes.
  bool exploring_ = false;
  int replayed_run_ = -1;
  BooleanVariable* timeout_variable_ = nullptr;
  Empty* pending_empty_ = nullptr;
  Path_data* timer_set_node_ = nullptr;    // not owned
  Path_data* timer_reset_node_ = nullptr;  // not owned
};

// Every timer of the design: loaded timers in load order, new ones when their dialog is accepted.
extern Cltn<Timer*> gTimers;

// The count behind the "timer%d" names of unnamed timers goes on across designs; this puts it
// back to where a program starts.
void ResetUnnamedTimerCount();

// The empty point's transformation "Add Timer": applicable when the point leads to no connection.
Applicability AddTimerAt(Empty* empty, bool execute);

#endif  // TARVIK_PATHS_TIMER_H
