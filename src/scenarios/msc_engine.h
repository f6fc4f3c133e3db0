// The scenario traversal engine: runs a scenario definition over the maps of the design, following
// the path elements' traversal steps, and writes the scenario as an MSC file or highlights its
// paths. It keeps what spans several elements: the stub path, the fork contexts, the elements
// with per-run data, the arrival flags of timers and waits, and the MSC output state.
#ifndef TARVIK_SCENARIOS_MSC_ENGINE_H
#define TARVIK_SCENARIOS_MSC_ENGINE_H

#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_run.h"
#include "seam/msc_generator.h"

class Component;
class Start;

// The name of an MSC item as the chart format takes a name: every character but the ASCII letters
// and digits, "_" and "." (blanks, hyphens, ";", line ends, quotes, brackets, each character
// beyond ASCII) becomes one underscore; an empty text becomes "_", and a word of the format
// itself ("reset", "end", ...) gets a "_" at its end.
std::string MscName(const char* text);
// The base of an MSC file made from a scenario or start point name: the whole name, its blanks and
// hyphens made "_", and safe for a file name (SafeFileBase: no "/", no leading ".").
std::string MscFileBase(const char* name);
// The base of a scenario's MSC file ("<base>.msc"): MscFileBase of its name, told apart from the
// bases of the design's other scenarios (DistinctFileBases, group by group).
std::string ScenarioMscBase(const ScenarioDefinition* scenario);
// The base of the MSC files that Generate All MSC Paths writes from a start point ("<base>-1.msc",
// "<base>-2.msc", ...): MscFileBase of its name, told apart from the bases of the design's other
// start points (map by map) and from every base whose files a scenario's file would be one of (a
// scenario's "order-2.msc" is the second file of base "order").
std::string StartPathsMscBase(Hyperedge* start);

class MscEngine : public MscGenerator {
 public:
  // Stacks deeper than these end the run with a message (a design that nests so deep is broken).
  static constexpr int kMaxStubDepth = 1000;
  static constexpr int kMaxForkDepth = 100000;
  // Generate All MSC Paths writes no file for a start point with more paths than this.
  static constexpr int kMaxPathFiles = 1000;
  // Walks nested deeper than this (alternatives tried inside alternatives) end the run with a
  // message: each takes room on the call stack.
  static constexpr int kMaxWalkDepth = 1000;

  static MscEngine* Instance();

  // Writes the definition's MSC file into the working folder.
  // `fresh_log` clears the scan-error log first; a group's run clears it once for all of its
  // scenarios, so that the lines of each one that stopped stay to be read.
  void GenerateScenario(ScenarioDefinition* definition, bool fresh_log = true);
  // Marks the definition's paths for the canvas (the caller has raised the highlight generation).
  void HighlightScenario(ScenarioDefinition* definition);
  void GenerateAllPaths(Hyperedge* start) override;

  // What the latest run did: the files written (names as created) and the elements visited.
  const std::vector<std::string>& FilesWritten() const { return files_written_; }
  long long ElementsVisited() const { return elements_visited_; }
  // The clock of the MSC files' comment block (tests fix it).
  void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

  // ---- The services of MscGenerator
  bool ScenarioMode() const override { return scenario_mode_; }
  bool Highlighting() const override { return highlighting_; }
  bool AllPaths() const override { return all_paths_; }
  bool Aborted() const override { return aborted_; }
  void Abort() override;
  void Fail(const std::string& message) override;
  ScenarioDefinition* CurrentScenario() const override { return scenario_; }
  Cltn<Start*>* ScenarioStartPoints() const override {
    return scenario_ != nullptr ? scenario_->StartPoints() : nullptr;
  }
  int StartIndex() const override { return start_index_; }
  void AdvanceStartPoint() override { ++start_index_; }
  // Counting the paths of Generate All MSC Paths stops past the limit.
  void CountScenario() override { aborted_ = ++paths_counted_ > kMaxPathFiles || aborted_; }
  Hyperedge* PreviousEdge() const override { return previous_edge_; }
  void SetPreviousEdge(Hyperedge* element) override { previous_edge_ = element; }
  void Walk(Hyperedge* element, int mode) override;
  bool EnterNestedWalk() override;
  void LeaveNestedWalk() override;
  bool CountStep() override;
  int CountArrival(Hyperedge* element) override;
  bool PassAgain(Hyperedge* element, const std::function<std::string()>& what) override;
  void AddVisitedElement(Hyperedge* element) override;
  int RunNumber() const override { return run_number_; }

  void PushStub(Stub* stub) override;
  Stub* PopStub() override;
  bool StubPathEmpty() const override { return stub_path_.empty(); }
  std::vector<Stub*> CopyStubPath() const override { return stub_path_; }
  void RestoreStubPath(const std::vector<Stub*>& copy) override { stub_path_ = copy; }
  std::vector<int> StubPathIds() const override;
  // The number of the current stub path (StubContexts).
  int StubContext() const;
  bool MapOnStubPath(Map* map) const override;
  ComponentReference* StubComponent() const override;

  void PushFork(Hyperedge* element) override;
  Hyperedge* TopForkContext(int* branch) override;
  void AdvanceForkBranch() override;
  void PopForkContext() override;
  Hyperedge* NextForkBranch() override;
  void SaveContext(MscContext* snapshot) const override;
  void RestoreContext(MscContext* snapshot) override;

  Hyperedge* FindTriggeringPath(Hyperedge* element) override;
  void SetEnvironmentNeeded(bool needed) override { environment_used_ = needed; }
  WaitingPlace* SearchTarget() const override { return waited_; }
  void SetSearchFound(bool found) override { trigger_found_ = found; }
  bool WaitTriggered() const override { return stop_branch_; }
  void SetWaitTriggered(bool triggered) override { stop_branch_ = triggered; }
  void SetTriggeredByBranch(Hyperedge* element, bool flag) override;
  bool TriggeredByBranch(Hyperedge* element) const override;
  void RecordJoinDecision(Hyperedge* join, int decision) override;
  int ReplayJoinDecision(Hyperedge* join) override;

  void StartPath(Hyperedge* element, int pass) override;
  ComponentReference* CurrentInstance() const override { return current_instance_; }
  void SetCurrentInstance(ComponentReference* reference) override;
  void ClearCurrentInstance() override { current_instance_ = nullptr; }
  int IsNewInstance(ComponentReference* reference) const override;
  void DeclareInstance(ComponentReference* reference) override;
  void ChangeInstance(ComponentReference* reference, int collecting) override;

  void WriteAction(const char* name) override;
  void WriteCondition(const char* label) override;
  void WriteTimerSet(const char* name) override;
  void WriteTimerReset(const char* name) override;
  void WriteTimeout(const char* name) override;
  void WriteTriggeredTimerReset(const char* name, ComponentReference* reference,
                                Hyperedge* start) override;
  void WriteMessage(ComponentReference* reference, Hyperedge* element) override;
  void BeginInlineExpression(int op) override;
  void NextInlineOperand(int op, const std::vector<Stub*>& copy, int collecting) override;
  void EndInlineExpression(int op) override;
  void WriteMSC() override;

 private:
  MscEngine() = default;

  // An MSC instance: a component and a role.
  using InstanceKey = std::pair<Component*, std::string>;
  static InstanceKey KeyOf(ComponentReference* reference);
  static bool SameInstance(ComponentReference* a, ComponentReference* b);
  // The instance's name in the chart being written: the component's name, followed by the role in
  // square brackets when there is one ("Name[role]"). The component's name and the role are each
  // made an MSC name; the component's is then unique among the chart's components and the
  // environment, the role among the roles of its component ("_2", "_3", ... in the order the names
  // are first asked for).
  std::string InstanceName(ComponentReference* reference);

  // One run: everything reset, the start points given.
  void BeginRun(ScenarioDefinition* definition, std::vector<Hyperedge*> starts, int mode);
  void ExplorePaths();
  void CheckOpenArrivals();
  void ResetVisitedElements();
  void CheckPostconditions();
  // The MSC file: written to a temporary beside it and renamed into place.
  bool WriteFile(const std::string& name);
  // The chart's header, comment, declarations (the environment's when some event or message of the
  // chart is the environment's, then `declared`) and text line.
  std::string ChartHead(const std::vector<ComponentReference*>& declared);
  void TraversePaths(int pass);
  void Out(const std::string& text);
  void WritePrefix();
  void EndInstance(ComponentReference* reference);
  // The open inline expression `op` that an element continues or ends now, as a position in
  // inline_ops_; -1 when there is none. A loop's is the innermost open loop (its path leaves it
  // wherever it is); an and-fork's is the one begun at the fork's walk depth, which a branch that
  // left an expression around the fork has closed with that one.
  int OpenExpression(int op) const;
  // Ends the innermost inline expressions until `count` are left open: those left open inside the
  // one an element continues or ends (a path that ended in a loop's body, or a fork branch that
  // did).
  void CloseInlineExpressionsDownTo(std::size_t count);
  void WriteTriggerMessage(ComponentReference* to, Hyperedge* element);
  std::string RunName() const;

  bool scenario_mode_ = false;
  bool highlighting_ = false;
  bool all_paths_ = false;
  bool aborted_ = false;
  bool environment_used_ = false;
  bool first_message_pending_ = false;
  bool trigger_found_ = false;
  bool stop_branch_ = false;
  int mode_ = kScanWrite;
  int run_number_ = 0;
  ScenarioDefinition* scenario_ = nullptr;
  std::vector<Hyperedge*> starts_;  // the start points of the run, in order
  int start_index_ = 0;
  Hyperedge* current_start_ = nullptr;
  Hyperedge* previous_edge_ = nullptr;
  ComponentReference* start_instance_ = nullptr;
  ComponentReference* current_instance_ = nullptr;
  ComponentReference* last_written_ = nullptr;
  WaitingPlace* waited_ = nullptr;
  std::vector<Stub*> stub_path_;
  std::vector<ForkContext> forks_;
  // Numbered as they are met (also by a query), for the whole run, the writing passes included.
  mutable StubContexts contexts_;
  VisitCounts visits_;
  int walk_depth_ = 0;
  bool replaying_ = false;      // in a writing pass
  long long replay_steps_ = 0;  // of the writing pass
  VisitedElements visited_;
  // Triggered-by-branch flags by element and stub context, for the whole run.
  ByElementInContext<bool> branch_flags_;
  // The and-joins' decisions along the path (saved and restored with the context), and how many
  // of them the writing pass has read.
  JoinDecisions join_decisions_;
  JoinDecisions::ReadPlaces joins_replayed_;

  // MSC output.
  std::string out_;  // the file being written
  bool writing_ = false;
  std::string base_name_;
  int message_number_ = 0;
  int anonymous_number_ = 0;
  // The inline expressions open, innermost last: each one's operator and the walk depth at which
  // it began.
  struct InlineExpression {
    int op;
    int depth;
  };
  std::vector<InlineExpression> inline_ops_;
  std::vector<ComponentReference*> declared_;
  std::map<InstanceKey, std::string> instance_names_;
  // The names of the chart's components, and the roles each component's instances are named by.
  std::map<Component*, std::string> component_names_;
  std::set<std::string> names_taken_;
  std::set<InstanceKey> roles_taken_;
  std::map<InstanceKey, int> entry_counts_;
  std::vector<ComponentReference*> to_end_;
  int paths_counted_ = 0;
  int files_in_run_ = 0;

  std::vector<std::string> files_written_;
  long long elements_visited_ = 0;
  std::function<std::time_t()> clock_;
};

#endif  // TARVIK_SCENARIOS_MSC_ENGINE_H
