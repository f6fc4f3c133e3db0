/*
 * Follows a scenario, or the paths from one start point, through the path elements and writes MSC
 * charts as text files. BeginRun resets the run state, ExplorePaths takes the start points in
 * order, and Walk moves on by the successor each element returns. WriteMSC replays the run from
 * the first start point in two passes: one collects instances and counts entries into them, the
 * next appends events to out_. Both passes must take the same route, so forks, arrivals, variables
 * and join decisions are reset or replayed first. The first failure sets aborted_, which stops the
 * walking and writing.
 */
#include "scenarios/msc_engine.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string_view>
#include <utility>

#include "collections/text_encoding.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synch_arrival.h"
#include "paths/wait_synch.h"
#include "scenarios/msc_file.h"
#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_run.h"
#include "seam/prompts.h"

// Cleared by BeginRun and again at the start of each writing pass, so that a join from an earlier
// traversal does not carry over into the next.
Synchronization* gLastJoinEmitted = nullptr;

namespace {

// Not owned; null means that MscEngine itself is the generator.
MscGenerator* gInstalled = nullptr;

// Whatever is neither par nor alt is written as "loop", so a new operator needs a case of its own
// here.
const char* OperatorName(int op) {
  switch (op) {
    case kInlinePar:
      return "par";
    case kInlineAlt:
      return "alt";
    default:
      return "loop";
  }
}

// Null also for a reference without a component definition: callers then treat the element as
// lying outside every component, that is, in the environment.
ComponentReference* ReferenceUnder(Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(element);
  ComponentReference* reference = figure != nullptr ? figure->GetContainingComponent() : nullptr;
  return reference != nullptr && reference->ReferencedComponent() != nullptr ? reference : nullptr;
}

// Get counts from 1, while GetAt and GetAtDirect, used elsewhere here, count from 0.
std::vector<Hyperedge*> StartsOf(ScenarioDefinition* definition) {
  std::vector<Hyperedge*> starts;
  Cltn<Start*>* points = definition->StartPoints();
  for (int i = 1; i <= points->Size(); ++i) starts.push_back(points->Get(i));
  return starts;
}

// The arrival records of the timers and waits among `elements`, as values.
using ArrivalSnapshot = std::vector<std::pair<WaitSynch*, std::vector<SynchArrival>>>;

// Copies the records and then deletes them, so the elements' lists are empty afterwards. WriteMSC
// keeps the copies for PutArrivalsBack; TraversePaths calls this only for the emptying.
ArrivalSnapshot TakeArrivals(const std::vector<Hyperedge*>& elements) {
  ArrivalSnapshot snapshot;
  for (Hyperedge* element : elements) {
    auto* synch = dynamic_cast<WaitSynch*>(element);
    if (synch == nullptr) continue;
    std::vector<SynchArrival> records;
    Cltn<SynchArrival*>* list = synch->ArrivalRecords();
    for (int i = 0; i < list->Size(); ++i) records.push_back(*list->GetAt(i));
    while (!list->IsEmpty()) delete list->DetachLast();
    snapshot.emplace_back(synch, std::move(records));
  }
  return snapshot;
}

// Drops what the writing passes left in the lists and fills them with new copies. The records are
// new objects, so a pointer to a SynchArrival must not be kept across WriteMSC.
void PutArrivalsBack(const ArrivalSnapshot& snapshot) {
  for (const auto& [synch, records] : snapshot) {
    Cltn<SynchArrival*>* list = synch->ArrivalRecords();
    while (!list->IsEmpty()) delete list->DetachLast();
    for (const SynchArrival& record : records) list->Add(new SynchArrival(record));
  }
}

// The words of the chart format, in lower case: no name may be one of them.
const std::set<std::string> kFormatWords = {
    "action", "all",  "alt",   "begin",    "condition", "end",     "endinstance",
    "endmsc", "from", "in",    "instance", "loop",      "msc",     "mscdocument",
    "out",    "par",  "reset", "set",      "text",      "timeout", "to"};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes outside ASCII can have where char is signed.
bool IsFormatWord(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kFormatWords.count(lower) != 0;
}

// MscName but for the words of the format.
std::string SafeName(const char* text) {
  const std::string_view in = text != nullptr ? text : "";
  std::string name;
  // Steps by whole characters, not bytes, so a multi-byte character gives one underscore: "Café 1"
  // becomes "Caf__1", one for the accented letter and one for the space.
  for (std::size_t at = 0; at < in.size();) {
    char32_t c = 0;
    at += NextCharacter(in, at, &c);
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.';
    name += kept ? static_cast<char>(c) : '_';
  }
  return name.empty() ? "_" : name;
}

// `name`, or when `taken` says it is, the first of name_2, name_3, ... that is not.
template <typename Taken>
std::string UniqueName(const std::string& name, Taken taken) {
  std::string unique = name;
  for (int n = 2; taken(unique); ++n) unique = name + "_" + std::to_string(n);
  return unique;
}

// Text inside the chart's comment: it cannot close the comment early.
std::string CommentText(std::string text) {
  for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at))
    text.insert(at + 1, " ");
  return text;
}

// Text inside a quoted character string of the chart: on one line, a quote written twice.
std::string CharacterString(const std::string& text) {
  // For example "it's" becomes "it''s", and a line break or tab becomes a single space.
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r' || c == '\t') {
      out += ' ';
    } else {
      out += c;
      if (c == '\'') out += '\'';
    }
  }
  return out;
}

}  // namespace

// ---- Names

std::string MscName(const char* text) {
  // The comparison ignores case but the name keeps its own: "Loop" becomes "Loop_". No format word
  // ends in an underscore, so the result cannot be one again.
  const std::string name = SafeName(text);
  return IsFormatWord(name) ? name + "_" : name;
}

// Turning hyphens into underscores here keeps the hyphen free for the chart number that WriteMSC
// appends, as in "Login-1.msc".
std::string MscFileBase(const char* name) {
  std::string base = name != nullptr ? name : "";
  std::replace_if(
      base.begin(), base.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
  return SafeFileBase(base);
}

std::string ScenarioMscBase(const ScenarioDefinition* scenario) {
  const std::string base = DistinctFileBases().TakeScenarios(scenario, MscFileBase);
  return base.empty() ? MscFileBase(scenario->GetName()) : base;  // not part of the design
}

// Hands out bases to the start points in map and element order until it reaches the wanted one, so
// the result depends on the design and not on which start points were generated before.
std::string StartPathsMscBase(Hyperedge* start) {
  DistinctFileBases scenario_bases;
  scenario_bases.TakeScenarios(nullptr, MscFileBase);
  // A scenario's file "<base>-<n>.msc" (a name told apart, its own hyphens being "_") would be
  // the n-th chart of a start point of that base: no start point takes it.
  DistinctFileBases start_bases;
  for (const std::string& base : scenario_bases.Taken()) {
    const std::size_t dash = base.rfind('-');
    // A scenario base "Login-2" has its dash at 5 and only digits after it, so "Login" is reserved
    // and a start point of that name gets another base. "Login-02" reserves nothing, because chart
    // numbers are written without leading zeros.
    if (dash != std::string::npos && dash + 1 < base.size() && base[dash + 1] != '0' &&
        std::all_of(base.begin() + static_cast<std::ptrdiff_t>(dash) + 1, base.end(),
                    [](char c) { return c >= '0' && c <= '9'; }))
      start_bases.Reserve(base.substr(0, dash));
  }
  Cltn<Map*>* maps = gDisplayManager != nullptr ? gDisplayManager->GetMaps() : nullptr;
  for (int m = 1; maps != nullptr && m <= maps->Size(); ++m) {
    Cltn<Hyperedge*>* elements = maps->Get(m)->GetHypergraph()->Edges();
    for (int i = 0; i < elements->Size(); ++i) {
      Hyperedge* element = elements->GetAtDirect(i);
      if (element->EdgeType() != kEdgeStart) continue;
      // The call matters for the start points passed over too: it marks their bases as used before
      // the wanted one gets its turn.
      const std::string base = start_bases.Take(MscFileBase(ElementName(element)));
      if (element == start) return base;
    }
  }
  return MscFileBase(ElementName(start));  // not part of the design
}

// ---- The one generator

MscGenerator* MscGenerator::Instance() {
  // Code that wants the active generator must ask here rather than MscEngine::Instance, which
  // ignores an installed one.
  return gInstalled != nullptr ? gInstalled : MscEngine::Instance();
}

// Only the pointer is kept, so the generator must live until another is installed; null brings the
// engine back.
void MscGenerator::Install(MscGenerator* generator) { gInstalled = generator; }

// The snapshot is filled as it is constructed, from whichever generator is active at that moment,
// so declaring an MscContext is already the save.
MscContext::MscContext() { MscGenerator::Instance()->SaveContext(this); }

MscEngine* MscEngine::Instance() {
  // Created on first use and never deleted, so it stays usable while other static objects are
  // destroyed at exit.
  static MscEngine* engine = new MscEngine();
  return engine;
}

// ---- Runs

void MscEngine::BeginRun(ScenarioDefinition* definition, std::vector<Hyperedge*> starts, int mode) {
  ResetVisitedElements();  // whatever an earlier run of any kind left behind
  ++run_number_;
  BooleanVariable::InitializeVariables(definition != nullptr ? definition->VariableInits()
                                                             : nullptr);
  // A definition selects scenario mode and null selects the paths of one start point. The two
  // flags are opposites only here: GenerateAllPaths clears all_paths_ when it is done, so a false
  // all_paths_ does not mean that a scenario is running.
  scenario_mode_ = definition != nullptr;
  highlighting_ = mode == kScanHighlight;
  all_paths_ = definition == nullptr;
  aborted_ = false;
  scenario_ = definition;
  starts_ = std::move(starts);
  start_index_ = 0;
  mode_ = mode;
  current_start_ = nullptr;
  previous_edge_ = nullptr;
  waited_ = nullptr;
  trigger_found_ = false;
  stop_branch_ = false;
  stub_path_.clear();
  forks_.clear();
  visits_.Clear();
  walk_depth_ = 0;
  branch_flags_.Clear();
  join_decisions_.Clear();
  contexts_.Clear();
  environment_used_ = false;
  gLastJoinEmitted = nullptr;
  files_written_.clear();
  elements_visited_ = 0;
  paths_counted_ = 0;
  files_in_run_ = 0;
}

// With fresh_log false the earlier messages stay, so several scenarios can report into one log. A
// definition without start points is refused before BeginRun, which leaves the previous run's
// state untouched except for files_written_.
void MscEngine::GenerateScenario(ScenarioDefinition* definition, bool fresh_log) {
  if (fresh_log) ClearScanErrorLog();
  files_written_.clear();
  if (definition == nullptr) return;
  if (!definition->HasStartPoints()) {
    LogScanError(std::string("Scenario \"") + definition->GetName() +
                     "\" does not have a start point specified. MSC generation aborted",
                 true);
    return;
  }
  BeginRun(definition, StartsOf(definition), kScanWrite);
  // Must be set before the walk begins, since WriteMSC builds the file name from it.
  base_name_ = ScenarioMscBase(definition);
  ExplorePaths();
  ResetVisitedElements();
  CheckPostconditions();
}

// The mode makes Walk call ScanHighlight instead of ScanMSC. highlighting_ stays set until the
// postconditions are checked, because Abort chooses its wording by it.
void MscEngine::HighlightScenario(ScenarioDefinition* definition) {
  ClearScanErrorLog();
  files_written_.clear();
  if (definition == nullptr) return;
  BeginRun(definition, StartsOf(definition), kScanHighlight);
  ExplorePaths();
  ResetVisitedElements();
  CheckPostconditions();
  highlighting_ = false;
}

// Makes two complete runs over the same start point, one counting and one writing. paths_counted_
// has to be read between them because the second BeginRun sets it back to zero; exactly
// kMaxPathFiles paths are still written.
void MscEngine::GenerateAllPaths(Hyperedge* start) {
  ClearScanErrorLog();
  files_written_.clear();
  if (start == nullptr) return;
  // The paths are counted first: a start point with more of them than the limit gets no file at
  // all rather than the first thousand.
  BeginRun(nullptr, {start}, kScanCount);
  ExplorePaths();
  ResetVisitedElements();
  all_paths_ = false;
  if (paths_counted_ > kMaxPathFiles) {
    LogScanError("More than " + std::to_string(kMaxPathFiles) + " paths start at \"" +
                     ElementName(start) + "\"; no MSC file is written.",
                 true);
    return;
  }
  // The counting run has already logged its reason. Going on would clear aborted_ in BeginRun and
  // run into the same paths again.
  if (aborted_) return;
  BeginRun(nullptr, {start}, kScanWrite);
  base_name_ = StartPathsMscBase(start);
  ExplorePaths();
  ResetVisitedElements();
  all_paths_ = false;
}

std::string MscEngine::RunName() const {
  if (scenario_ != nullptr) return scenario_->GetName();
  return starts_.empty() ? "" : ElementName(starts_.front());
}

// start_index_ is the number of start points already begun, so the current one is at start_index_
// - 1. It is a member and not a loop counter because FindTriggeringPath may begin the next start
// point in the middle of a walk; the loop then does not walk that one again.
void MscEngine::ExplorePaths() {
  while (!aborted_ && start_index_ < static_cast<int>(starts_.size())) {
    ++start_index_;
    current_start_ = starts_[static_cast<std::size_t>(start_index_ - 1)];
    Walk(current_start_, mode_);
  }
  // Checked only after the last start point, since a later path may still bring the other side of
  // a wait.
  if (!aborted_) CheckOpenArrivals();
}

// A null successor ends the path. CountStep is asked before each element, so an abort or an
// exhausted step limit also ends it, and LeaveNestedWalk is reached only if the depth was raised.
void MscEngine::Walk(Hyperedge* element, int mode) {
  if (!EnterNestedWalk()) return;
  while (element != nullptr && CountStep())
    element = mode == kScanHighlight ? element->ScanHighlight() : element->ScanMSC(mode);
  LeaveNestedWalk();
}

// Only a call that returned true may be paired with LeaveNestedWalk; a refusal leaves walk_depth_
// as it was. The depth also tells OpenExpression which par or alt belongs to the current walk.
bool MscEngine::EnterNestedWalk() {
  if (walk_depth_ >= kMaxWalkDepth) {
    Fail("The scenario follows more than " + std::to_string(kMaxWalkDepth) +
         " alternatives or fork branches inside each other.");
    return false;
  }
  ++walk_depth_;
  return true;
}

void MscEngine::LeaveNestedWalk() {
  if (walk_depth_ > 0) --walk_depth_;
}

bool MscEngine::CountStep() {
  if (aborted_) return false;
  // Exploring adds to elements_visited_, against kMaxRunSteps; a writing pass has its own counter,
  // which TraversePaths zeroes. After 200 explored elements a pass may take 2 * 200 + 1000 = 1400
  // steps, unless kMaxRunSteps is lower.
  if (!replaying_) {
    if (++elements_visited_ <= kMaxRunSteps) return true;
    Fail(EndlessRunMessage());
    return false;
  }
  // A writing pass follows the paths the run has followed so far: one that goes on much longer
  // than the run went elsewhere (and may never end).
  if (++replay_steps_ <= std::min(kMaxRunSteps, 2 * elements_visited_ + 1000)) return true;
  Fail(
      "Writing the MSC file passes more path elements than the scenario run did: it may run "
      "round for ever, and no file is written.");
  return false;
}

// Counted by element and stub context together, so that an element in a map entered through
// different stubs is not taken for a repeated visit.
int MscEngine::CountArrival(Hyperedge* element) { return ++visits_[{element, StubContext()}]; }

// The arrival is counted even when it is refused. An empty refusal text means that the path may go
// on; otherwise the whole run is aborted, not just this path.
bool MscEngine::PassAgain(Hyperedge* element, const std::function<std::string()>& what) {
  const std::string refused = PassAgainRefusal(CountArrival(element), what);
  if (refused.empty()) return true;
  Fail(refused);
  return false;
}

void MscEngine::CheckOpenArrivals() {
  const std::string message = OpenArrivalMessage(visited_.Elements());
  if (!message.empty()) Fail(message);
}

void MscEngine::ResetVisitedElements() { visited_.ClearScanData(); }

// The leading :: is needed: inside the class the plain name finds this member, which takes no
// argument. An aborted run is not checked, since its variables stopped part of the way.
void MscEngine::CheckPostconditions() {
  if (!aborted_) ::CheckPostconditions(scenario_);
}

// Only sets the flag and logs; it does not unwind anything. Walks end at their next CountStep, and
// callers have to return by themselves.
void MscEngine::Abort() {
  if (aborted_) return;  // one abort line per run
  aborted_ = true;
  if (!scenario_mode_) {
    LogScanError("MSC generation aborted.", false);  // every path from one start point
    return;
  }
  LogScanError(
      (highlighting_ ? "Scenario Highlighting of scenario \"" : "MSC generation of scenario \"") +
          RunName() + "\" aborted.",
      false);
}

// Later failures of the same run are dropped, so the log shows the first cause, followed by the
// abort line.
void MscEngine::Fail(const std::string& message) {
  if (aborted_) return;
  LogScanError(message, true);
  Abort();
}

// Only elements added here have their arrivals emptied for a writing pass, put back after it and
// checked for a wait left open.
void MscEngine::AddVisitedElement(Hyperedge* element) { visited_.Add(element); }

// ---- Stub path

void MscEngine::PushStub(Stub* stub) {
  const std::string refused = EnterStub(stub_path_, stub, kMaxStubDepth);
  if (!refused.empty()) Fail(refused);
}

Stub* MscEngine::PopStub() { return LeaveStub(stub_path_); }

std::vector<int> MscEngine::StubPathIds() const { return StubNumbers(stub_path_); }

int MscEngine::StubContext() const { return contexts_.Of(stub_path_); }

// The map of the current start point counts as well: no stub leads into it, so the stub path alone
// would miss it.
bool MscEngine::MapOnStubPath(Map* map) const {
  if (map == nullptr) return false;
  if (current_start_ != nullptr && current_start_->GetMap() == map) return true;
  return StubInMap(stub_path_, map);
}

// Searches from the innermost stub outwards, so the nearest stub that lies in a defined component
// decides.
ComponentReference* MscEngine::StubComponent() const {
  for (auto stub = stub_path_.rbegin(); stub != stub_path_.rend(); ++stub) {
    if (ComponentReference* reference = ReferenceUnder(*stub)) return reference;
  }
  return nullptr;
}

// ---- Fork contexts

void MscEngine::PushFork(Hyperedge* element) {
  // Branches count from 1. The context takes a copy of the stub path at the fork, because
  // stub_path_ changes while the first branch is followed.
  const std::string refused =
      PushForkContext(forks_, ForkContext{element, 1, stub_path_}, kMaxForkDepth);
  if (!refused.empty()) Fail(refused);
}

// Branch 0 goes with the null result; a real context starts at 1, so the two cannot be confused.
Hyperedge* MscEngine::TopForkContext(int* branch) {
  if (forks_.empty()) {
    if (branch != nullptr) *branch = 0;
    return nullptr;
  }
  if (branch != nullptr) *branch = forks_.back().branch;
  return forks_.back().element;
}

void MscEngine::AdvanceForkBranch() { AdvanceForkContext(forks_, stub_path_); }

void MscEngine::PopForkContext() {
  if (!forks_.empty()) forks_.pop_back();
}

Hyperedge* MscEngine::NextForkBranch() {
  ForkContext taken;
  return NextForkBranchOf(forks_, stub_path_, &taken);
}

// Variables, arrival records and branch flags are not part of a snapshot, nor is waited_, which
// FindTriggeringPath saves for itself.
void MscEngine::SaveContext(MscContext* snapshot) const {
  snapshot->forks = forks_;
  snapshot->stub_path = stub_path_;
  snapshot->start_index = start_index_;
  snapshot->visits = visits_;
  snapshot->joins = join_decisions_;
}

// Copies out of the snapshot and leaves it intact, so the same one can be restored again for
// another alternative.
void MscEngine::RestoreContext(MscContext* snapshot) {
  if (snapshot == nullptr) return;
  forks_ = snapshot->forks;
  stub_path_ = snapshot->stub_path;
  start_index_ = snapshot->start_index;
  visits_ = snapshot->visits;
  join_decisions_ = snapshot->joins;
  // The current start point is not stored but found again from the index. Index 0, before the
  // first start point, leaves it unchanged.
  if (start_index_ >= 1 && start_index_ <= static_cast<int>(starts_.size()))
    current_start_ = starts_[static_cast<std::size_t>(start_index_ - 1)];
}

// ---- Triggering paths

Hyperedge* MscEngine::FindTriggeringPath(Hyperedge* element) {
  // Looks ahead in the top fork before turning to another start point. With 3 targets and branch 1
  // current, it advances to 2 and walks that branch as a trial. The snapshot is taken after the
  // advance, so restoring it gives 2 again: a hit keeps that, while a miss lowers it to 1 so that
  // branch 2 is still followed later.
  if (element != nullptr && !forks_.empty() &&
      forks_.back().branch < forks_.back().element->TargetCount()) {
    // Try the fork's next branch: it may be the path that triggers the element.
    AdvanceForkBranch();
    Hyperedge* first = AfterOutput(forks_.back().element, forks_.back().branch);
    MscContext saved;
    // Saved because a trial walk may itself start a search for another element; the outer search
    // must find its own target again afterwards.
    WaitingPlace* outer_waited = waited_;
    waited_ = dynamic_cast<WaitingPlace*>(element);
    trigger_found_ = false;
    Walk(first, kScanSearchTrigger);
    const bool found = trigger_found_;
    trigger_found_ = false;
    waited_ = outer_waited;
    RestoreContext(&saved);
    if (found) return first;  // followed for real now
    // The tried branch stays pending and is followed later in the ordinary way.
    --forks_.back().branch;
  }
  // Only a scenario has further start points to offer. Raising start_index_ marks this one as
  // begun, so neither ExplorePaths nor TraversePaths starts it a second time.
  if (scenario_ != nullptr && start_index_ < static_cast<int>(starts_.size())) {
    ++start_index_;
    current_start_ = starts_[static_cast<std::size_t>(start_index_ - 1)];
    return current_start_;
  }
  return nullptr;
}

void MscEngine::SetTriggeredByBranch(Hyperedge* element, bool flag) {
  branch_flags_[{element, StubContext()}] = flag;
}

// A pair that was never recorded reads as false.
bool MscEngine::TriggeredByBranch(Hyperedge* element) const {
  const bool* flag = branch_flags_.Find({element, StubContext()});
  return flag != nullptr && *flag;
}

void MscEngine::RecordJoinDecision(Hyperedge* join, int decision) {
  join_decisions_.Record({join, StubContext()}, decision);
}

// Reads back what RecordJoinDecision stored under the same key. The reading positions are in
// joins_replayed_, which each pass clears, so both passes see the decisions from the first one on.
int MscEngine::ReplayJoinDecision(Hyperedge* join) {
  return join_decisions_.ReadNext({join, StubContext()}, &joins_replayed_);
}

// ---- Instances

MscEngine::InstanceKey MscEngine::KeyOf(ComponentReference* reference) {
  // Component and role together make an instance: two references to one component with the same
  // role share a lifeline, and different roles give separate ones. A null role counts as an empty
  // one.
  const char* role = reference->Role();
  return {reference->ReferencedComponent(), HasText(role) ? role : ""};
}

bool MscEngine::SameInstance(ComponentReference* a, ComponentReference* b) {
  if (a == b) return true;
  if (a == nullptr || b == nullptr) return false;
  return KeyOf(a) == KeyOf(b);
}

// A name is fixed at the first request and cached, so the order of requests decides who gets a
// suffix: two components called "User" become "User" and "User_2". Names stay the same for the
// rest of the file, until WriteFile clears the tables.
std::string MscEngine::InstanceName(ComponentReference* reference) {
  if (reference == nullptr || reference->ReferencedComponent() == nullptr) {
    // Named in the chart: the environment is one of its instances.
    if (writing_) environment_used_ = true;
    return "Environment";
  }
  const InstanceKey key = KeyOf(reference);
  const auto found = instance_names_.find(key);
  if (found != instance_names_.end()) return found->second;
  Component* component = key.first;
  auto named = component_names_.find(component);
  if (named == component_names_.end()) {
    // The environment's name is taken from the start.
    const std::string name = UniqueName(MscName(component->Name()), [this](const std::string& c) {
      return c == "Environment" || names_taken_.count(c) != 0;
    });
    names_taken_.insert(name);
    named = component_names_.emplace(component, name).first;
  }
  std::string name = named->second;
  // Roles need to differ only within their component. Component "Bank Server" with role "main"
  // gives "Bank_Server[main]"; without a role there are no brackets.
  if (!key.second.empty()) {
    const std::string role =
        UniqueName(MscName(key.second.c_str()), [this, component](const std::string& c) {
          return roles_taken_.count({component, c}) != 0;
        });
    roles_taken_.insert({component, role});
    name += "[" + role + "]";
  }
  instance_names_.emplace(key, name);
  return name;
}

// Pass 1 is the collecting pass, and only it declares the instance: declaring again while writing
// would count one entry too many. The start point's name is held back until ChangeInstance or
// WriteMessage uses it.
void MscEngine::StartPath(Hyperedge* element, int pass) {
  first_message_pending_ = true;
  current_start_ = element;
  start_instance_ = ReferenceUnder(element);
  if (start_instance_ == nullptr) {
    environment_used_ = true;
  } else if (pass == 1) {
    DeclareInstance(start_instance_);
  }
  current_instance_ = start_instance_;
}

// Moves the path without writing a message or counting an entry, unlike ChangeInstance. A
// reference without a component means the environment.
void MscEngine::SetCurrentInstance(ComponentReference* reference) {
  current_instance_ =
      reference != nullptr && reference->ReferencedComponent() != nullptr ? reference : nullptr;
}

// Going from a component to the environment is a change as well; staying in the environment is
// not.
int MscEngine::IsNewInstance(ComponentReference* reference) const {
  if (reference == nullptr || reference->ReferencedComponent() == nullptr)
    return current_instance_ != nullptr ? 1 : 0;
  if (current_instance_ == nullptr) return 1;
  return SameInstance(reference, current_instance_) ? 0 : 1;
}

void MscEngine::DeclareInstance(ComponentReference* reference) {
  if (reference == nullptr || reference->ReferencedComponent() == nullptr) return;
  const bool known = std::any_of(declared_.begin(), declared_.end(),
                                 [&](ComponentReference* r) { return SameInstance(r, reference); });
  if (!known) {
    declared_.push_back(reference);
    // Set to zero and raised below, so the first entry counts as 1. An instance entered twice
    // stands at 2 and is ended when WriteMessage has left it twice.
    entry_counts_[KeyOf(reference)] = 0;
  }
  // Every entry into the instance is counted, the end points' too: an instance is ended only when
  // the path leaves it for the last time, so nothing reaches it after its end.
  ++entry_counts_[KeyOf(reference)];
}

void MscEngine::ChangeInstance(ComponentReference* reference, int collecting) {
  if (reference == nullptr || reference->ReferencedComponent() == nullptr) return;
  // When the path's first component is the one its start point lies in, a message would go from
  // the instance to itself; the start point's name is written as a condition instead.
  if (collecting == 0 && first_message_pending_ && SameInstance(reference, start_instance_)) {
    WriteCondition(ElementName(current_start_));
    first_message_pending_ = false;
    return;
  }
  if (SameInstance(reference, current_instance_)) return;
  if (collecting != 0) {
    DeclareInstance(reference);
  } else {
    WriteMessage(reference, nullptr);
  }
  // Changed last, because WriteMessage takes the old current_instance_ as the sender and lowers
  // its entry count.
  current_instance_ = reference;
}

// ---- Events

void MscEngine::Out(const std::string& text) {
  if (writing_) out_ += text;
}

// Consecutive events of one instance carry its name only on the first line; the others are
// indented by the name's length plus 2 for the colon and space, 8 spaces for "User_2". Setting
// last_written_ to null anywhere forces the full name on the next line.
void MscEngine::WritePrefix() {
  if (current_instance_ == nullptr) {
    // An event outside every component: the environment's, and written in full.
    Out(InstanceName(nullptr) + ": ");
    last_written_ = nullptr;
    return;
  }
  const std::string name = InstanceName(current_instance_);
  if (last_written_ == nullptr || !SameInstance(current_instance_, last_written_)) {
    Out(name + ": ");
    last_written_ = current_instance_;
  } else {
    Out(std::string(name.size() + 2, ' '));
  }
}

void MscEngine::WriteAction(const char* name) {
  WritePrefix();
  Out("action '" + MscName(name) + "';\n");
}

void MscEngine::WriteCondition(const char* label) {
  // Left before the prefix is written, since a prefix without an event would break the line
  // structure.
  if (!HasText(label)) return;
  WritePrefix();
  Out("condition [" + MscName(label) + "];\n");
}

void MscEngine::WriteTimerSet(const char* name) {
  WritePrefix();
  Out("set " + MscName(name) + "," + MscName(name) + ";\n");
}

void MscEngine::WriteTimerReset(const char* name) {
  WritePrefix();
  Out("reset " + MscName(name) + "," + MscName(name) + ";\n");
}

void MscEngine::WriteTimeout(const char* name) {
  WritePrefix();
  Out("timeout " + MscName(name) + "," + MscName(name) + ";\n");
}

void MscEngine::WriteTriggerMessage(ComponentReference* to, Hyperedge* element) {
  if (!writing_) {
    // Collecting: the sender is an instance of the chart too, though its path is not replayed.
    ComponentReference* source = ReferenceUnder(element);
    if (source != nullptr) {
      DeclareInstance(source);
    } else {
      environment_used_ = true;
    }
    return;
  }
  ++message_number_;
  const std::string label = MscName(ElementName(element)) + "," + std::to_string(message_number_);
  const std::string source = InstanceName(ReferenceUnder(element));
  std::string target;
  // Without a given receiver the message goes to the instance written last. If there is none
  // either, no message is written, though its number is used up.
  if (to != nullptr) {
    target = InstanceName(to);
    last_written_ = to;
  } else if (last_written_ != nullptr) {
    target = InstanceName(last_written_);
  }
  if (!target.empty()) {
    Out(source + ": out " + label + " to " + target + ";\n");
    Out(target + ": in " + label + " from " + source + ";\n");
  }
  // Leaves the line open: the caller has to add the event, as WriteTriggeredTimerReset does with
  // its reset.
  WritePrefix();
}

void MscEngine::WriteTriggeredTimerReset(const char* name, ComponentReference* reference,
                                         Hyperedge* start) {
  WriteTriggerMessage(reference, start);
  Out("reset " + MscName(name) + "," + MscName(name) + ";\n");
}

void MscEngine::WriteMessage(ComponentReference* to, Hyperedge* element) {
  // The first message of a path carries the start point's name and comes from the start's
  // instance, or from the environment if it has none. For a start "Pay now" and message number 3
  // the label is "Pay_now,3".
  if (first_message_pending_) {
    ++message_number_;
    const std::string label =
        MscName(ElementName(current_start_)) + "," + std::to_string(message_number_);
    const std::string source = InstanceName(start_instance_);
    const std::string target = InstanceName(to);
    Out(source + ": out " + label + " to " + target + ";\n");
    Out(target + ": in " + label + " from " + source + ";\n");
    first_message_pending_ = false;
    last_written_ = to;
    return;
  }
  // After the first message, a path that is outside every component sends nothing when it enters
  // one.
  if (current_instance_ == nullptr) return;
  ++message_number_;
  std::string label;
  if (element != nullptr) {
    label = MscName(ElementName(element)) + "," + std::to_string(message_number_);
  } else {
    // Unnamed messages have a counter of their own: the first of them, as fourth message of the
    // chart, is "m1,4".
    label = "m" + std::to_string(++anonymous_number_) + "," + std::to_string(message_number_);
  }
  const std::string target = InstanceName(to);
  WritePrefix();
  Out("out " + label + " to " + target + ";\n");
  Out(target + ": in " + label + " from " + InstanceName(current_instance_) + ";\n");
  last_written_ = to;
  int& entries = entry_counts_[KeyOf(current_instance_)];
  if (--entries != 0) return;
  // Inside an inline expression the instance cannot be ended yet. It is noted once in to_end_ and
  // ended when the outermost expression closes.
  if (!inline_ops_.empty()) {
    const bool listed = std::any_of(to_end_.begin(), to_end_.end(), [&](ComponentReference* r) {
      return SameInstance(r, current_instance_);
    });
    if (!listed) to_end_.push_back(current_instance_);
    return;
  }
  EndInstance(current_instance_);
  last_written_ = nullptr;
}

// Also takes the instance out of declared_, so that the closing loop in WriteFile does not end it
// a second time.
void MscEngine::EndInstance(ComponentReference* reference) {
  Out(InstanceName(reference) + ": endinstance;\n");
  declared_.erase(std::remove_if(declared_.begin(), declared_.end(),
                                 [&](ComponentReference* r) { return SameInstance(r, reference); }),
                  declared_.end());
}

void MscEngine::BeginInlineExpression(int op) {
  Out(std::string("all: ") + OperatorName(op) + " begin;\n");
  inline_ops_.push_back({op, walk_depth_});
  last_written_ = nullptr;
}

// Searches from the innermost expression outwards. A par or alt must have been opened at the
// current walk depth, while a loop matches at any depth. With a loop from depth 1 and an alt from
// depth 2 open, at depth 2 an alt gives index 1, a loop 0 and a par -1.
int MscEngine::OpenExpression(int op) const {
  for (int i = static_cast<int>(inline_ops_.size()) - 1; i >= 0; --i) {
    const InlineExpression& open = inline_ops_[static_cast<std::size_t>(i)];
    if (open.op == op && (op == kInlineLoop || open.depth == walk_depth_)) return i;
  }
  return -1;
}

// Closes from the innermost outwards so that the chart's blocks nest properly. The postponed
// instance ends are written only when no expression is left open.
void MscEngine::CloseInlineExpressionsDownTo(std::size_t count) {
  while (inline_ops_.size() > count) {
    Out(std::string(OperatorName(inline_ops_.back().op)) + " end;\n");
    last_written_ = nullptr;
    inline_ops_.pop_back();
  }
  if (!inline_ops_.empty()) return;
  for (ComponentReference* reference : to_end_) EndInstance(reference);
  to_end_.clear();
}

// `copy` is the stub path to continue the next operand with; an empty one leaves the present path
// as it is. The collecting pass changes only the entry count and the stub path, and writes no
// operand.
void MscEngine::NextInlineOperand(int op, const std::vector<Stub*>& copy, int collecting) {
  // Collecting: the operand begins in the instance the expression began in, which is one more
  // entry into it (the operand may leave it again).
  if (collecting != 0 && current_instance_ != nullptr) DeclareInstance(current_instance_);
  if (collecting == 0) {
    const int open = OpenExpression(op);
    if (open < 0) {
      // An earlier branch left an expression around the fork, which closed the fork's own: the
      // branches still to come get one of their own.
      BeginInlineExpression(op);
    } else {
      // The index plus 1 keeps the expression itself and closes only what is nested in it: at
      // index 1, two stay open. The operator's name alone then separates the operands.
      CloseInlineExpressionsDownTo(static_cast<std::size_t>(open) + 1);
      Out(std::string(OperatorName(op)) + ";\n");
    }
  }
  if (!copy.empty()) stub_path_ = copy;
  last_written_ = nullptr;
}

void MscEngine::EndInlineExpression(int op) {
  // Nothing to end when no such expression is open (a loop entered by its way back).
  const int open = OpenExpression(op);
  // Here the index itself is the count to keep, so the expression closes together with anything
  // still open inside it.
  if (open >= 0) CloseInlineExpressionsDownTo(static_cast<std::size_t>(open));
}

// ---- The MSC file

void MscEngine::WriteMSC() {
  if (aborted_) return;
  // A scenario's start points share one chart, so nothing is written until the last of them has
  // begun. Without a scenario each call writes a chart with the next number.
  if (scenario_mode_ && start_index_ < static_cast<int>(starts_.size())) return;
  if (scenario_mode_) {
    // A wait still waiting for its other side ends the run: no chart for it.
    CheckOpenArrivals();
    if (aborted_) return;
  }
  std::string name = base_name_;
  if (!scenario_mode_) name += "-" + std::to_string(++files_in_run_);
  name += ".msc";

  // The writing passes replay the run from its first start point; the exploration goes on
  // afterwards (every path from one start point) from where it stood.
  const std::vector<Stub*> stub_path = stub_path_;
  // Copies, because TraversePaths clears the members before it walks.
  const std::vector<ForkContext> forks = forks_;
  const int start_index = start_index_;
  Hyperedge* current_start = current_start_;
  Hyperedge* previous_edge = previous_edge_;
  // Taken before the passes, which empty the lists and fill them with arrivals of their own, and
  // put back even if no file was written.
  const ArrivalSnapshot arrivals = TakeArrivals(visited_.Elements());
  const bool written = WriteFile(name);
  PutArrivalsBack(arrivals);
  stub_path_ = stub_path;
  forks_ = forks;
  start_index_ = start_index;
  current_start_ = current_start;
  previous_edge_ = previous_edge;
  if (written) files_written_.push_back(name);
}

// Both passes begin from the same reset state and must follow the same route. The entry counts
// collected in pass 1 decide where pass 0 ends an instance, so a different route would end it too
// early or too late.
void MscEngine::TraversePaths(int pass) {
  gLastJoinEmitted = nullptr;
  current_instance_ = nullptr;
  last_written_ = nullptr;
  inline_ops_.clear();
  stop_branch_ = false;
  stub_path_.clear();
  forks_.clear();
  joins_replayed_.Clear();
  ++run_number_;
  TakeArrivals(visited_.Elements());  // each pass pairs the arrivals afresh
  BooleanVariable::InitializeVariables(scenario_ != nullptr ? scenario_->VariableInits() : nullptr);
  start_index_ = 0;
  replaying_ = true;
  replay_steps_ = 0;
  while (!aborted_ && start_index_ < static_cast<int>(starts_.size())) {
    // Counted the same way as in ExplorePaths, since FindTriggeringPath can begin a start point
    // during a replay too.
    ++start_index_;
    Hyperedge* element = starts_[static_cast<std::size_t>(start_index_ - 1)];
    StartPath(element, pass);
    while (element != nullptr && CountStep()) element = element->GenerateMSC(pass);
    // A path that ended inside a loop's body closes the loop's expression.
    CloseInlineExpressionsDownTo(0);
  }
  replaying_ = false;
}

// Must run after the events are written, when environment_used_ has its final value. `declared` is
// the full list from the collecting pass, including instances that the events have already ended.
std::string MscEngine::ChartHead(const std::vector<ComponentReference*>& declared) {
  const std::string scenario_name = RunName();
  // The file's base may be a word of the format ("loop.msc"); the chart's name may not.
  const std::string chart_name = MscName(base_name_.c_str());
  std::string head = "mscdocument " + chart_name + ";\nmsc " + chart_name + ";\n\n";
  const char* design_name = gDisplayManager != nullptr ? gDisplayManager->DesignName() : "";
  std::string comment = std::string("UCM Design: ") + design_name + "\n";
  const char* design_description =
      gDisplayManager != nullptr ? gDisplayManager->DesignDescription() : nullptr;
  if (design_description != nullptr) comment += std::string(design_description) + "\n";
  // A set clock_ replaces the system time, which gives a repeatable date. ctime ends its text with
  // a line break, so the fallback below is a line break as well.
  std::time_t now = clock_ ? clock_() : std::time(nullptr);
  const char* date = std::ctime(&now);
  comment += date != nullptr ? date : "\n";
  comment += "scenario: " + scenario_name + "\n";
  ScenarioGroup* group = scenario_ != nullptr ? scenario_->GetGroup() : nullptr;
  comment += std::string("scenario group: ") + (group != nullptr ? group->GetName() : "") + "\n";
  const char* description = scenario_ != nullptr ? scenario_->Description() : nullptr;
  if (description != nullptr) comment += std::string("scenario description: ") + description + "\n";
  comment += "variable initializations:\n";
  if (scenario_ != nullptr) {
    Cltn<VariableValue*>* inits = scenario_->VariableInits();
    for (int i = 1; i <= inits->Size(); ++i) {
      VariableValue* pair = inits->Get(i);
      if (pair->Variable() == nullptr) continue;
      comment +=
          std::string(pair->Variable()->Name()) + " = " + (pair->Value() == 1 ? "T" : "F") + "\n";
    }
  }
  // The whole text is treated at once, since names and descriptions may contain the closing mark;
  // the real one is added afterwards.
  head += "/* " + CommentText(comment) + "*/\n\n";
  if (environment_used_) head += "Environment: instance;\n";
  for (ComponentReference* reference : declared) head += InstanceName(reference) + ": instance;\n";
  head += "\ntext '" + CharacterString("scenario: " + scenario_name);
  if (description != nullptr) head += CharacterString(std::string(" description: ") + description);
  head += "';\n\n";
  return head;
}

// Clears names, counts and numbers first, so that each file is complete in itself and its
// numbering starts at 1. False means that the run has been aborted and the reason logged.
bool MscEngine::WriteFile(const std::string& name) {
  out_.clear();
  declared_.clear();
  instance_names_.clear();
  component_names_.clear();
  names_taken_.clear();
  roles_taken_.clear();
  entry_counts_.clear();
  to_end_.clear();
  message_number_ = 0;
  anonymous_number_ = 0;
  environment_used_ = false;

  writing_ = false;
  TraversePaths(1);
  if (aborted_) return false;
  // The names follow the order of the declarations.
  const std::vector<ComponentReference*> declared = declared_;
  // Called for its side effect of assigning the names. The list is a copy because the writing pass
  // removes ended instances from declared_, while the chart's head has to name them too.
  for (ComponentReference* reference : declared) InstanceName(reference);

  // The events first: an event outside every component makes the environment an instance of the
  // chart, which the declarations above the events then include.
  writing_ = true;
  message_number_ = 0;
  anonymous_number_ = 0;
  TraversePaths(0);
  // Only instances that the path did not leave for the last time are still listed, for example the
  // one in which it ended.
  for (ComponentReference* reference : declared_) Out(InstanceName(reference) + ": endinstance;\n");
  if (environment_used_) Out("Environment: endinstance;\n");
  Out("endmsc;\n");
  // Switched off before the abort check, so that a failed pass does not leave Out collecting text.
  writing_ = false;
  declared_.clear();
  if (aborted_) return false;
  const std::string events = std::move(out_);

  out_ = ChartHead(declared) + events;

  std::string why;
  // Reached only with the complete text, so an aborted pass creates no file. A failed write aborts
  // the whole run, and no charts of further paths follow.
  if (!WriteTextFileSafely(name, out_, &why)) {
    Fail("The MSC file \"" + name + "\" could not be written: " + why);
    return false;
  }
  return true;
}
