/*
 * Two scripted generators answer the path elements while these run their real traversal steps, and
 * both keep all their state in the one object that Engine() returns. A test fills its fields, runs
 * a step, then checks the fields or the recorded lines. Branches and triggering paths come from
 * queues filled beforehand, whereas stub paths, fork contexts, arrival counts and the scenario
 * graph are really worked on. The two generators have separate stub paths, forks and counts, but
 * share the call record and the table of context numbers.
 */
#include "support/engine_double.h"

#include <algorithm>

#include "design/component_reference.h"
#include "paths/hyperedge.h"
#include "paths/path_data.h"
#include "paths/stub.h"
#include "scenarios/scenario_definition.h"
#include "seam/prompts.h"
#include "seam/scenario_generator.h"

namespace {

Cltn<Start*>* StartsOf(ScenarioDefinition* scenario) {
  return scenario != nullptr ? scenario->StartPoints() : nullptr;
}

// Takes the element out of the queue, so a test's script is used up call by call: with h4 and h7
// queued, three calls give h4, h7 and null.
Hyperedge* TakeFront(std::deque<Hyperedge*>& queue) {
  if (queue.empty()) return nullptr;
  Hyperedge* front = queue.front();
  queue.pop_front();
  return front;
}

void Record(const std::string& line) { Engine().calls.push_back(line); }

}  // namespace

// Allocated on first use and kept until the process ends, so the reference stays valid and no
// destructor runs at exit.
EngineDouble& Engine() {
  static EngineDouble* engine = new EngineDouble();
  return *engine;
}

// The generators hold no data of their own and ask Engine() each time, so they stay installed and
// see the fresh values at once. Pointers to registered nodes that a test has kept dangle
// afterwards.
void EngineDouble::Reset() {
  // The nodes must go before the assignment below, which replaces the owning list with an empty
  // one and clears tail, roots and forks with it.
  for (Path_data* node : registered) delete node;
  *this = EngineDouble();
}

std::vector<std::string> EngineDouble::Calls(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : calls) {
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
  }
  return lines;
}

// Stubs take this overload too, since a Stub converts to a Hyperedge: stub number 5 shows as "h5".
// A bare nullptr would fit both overloads and not compile.
std::string EngineLabel(Hyperedge* element) {
  return element == nullptr ? "null" : "h" + std::to_string(element->Number());
}

std::string EngineLabel(ComponentReference* reference) {
  return reference == nullptr ? "null" : "r" + std::to_string(reference->Id());
}

// ---- MSC generator

namespace {

// The number of a stub context, as the generators number them.
int ContextOf(const std::vector<int>& stub_numbers) {
  std::map<std::vector<int>, int>& contexts = Engine().contexts;
  // The size is read before the insertion, and emplace ignores it when the key is already there.
  // Numbers therefore run from 0 in order of first meeting: {} gives 0, {4} gives 1, {4, 9} gives
  // 2, and {4} again still gives 1. Removing a single entry would let a number be given out twice.
  return contexts.emplace(stub_numbers, static_cast<int>(contexts.size())).first->second;
}

// Answers from the fields of Engine(), and writes down what acts on the run.
class ScriptedMscGenerator : public MscGenerator {
 public:
  void GenerateAllPaths(Hyperedge* start) override {
    Record("Msc.GenerateAllPaths(" + EngineLabel(start) + ")");
  }

  void Fail(const std::string& message) override {
    LogScanError(message, true);
    Abort();
  }

  int RunNumber() const override { return Engine().run_number; }

  // The flag belongs to the element within the current stub path, so the same element reached
  // through another stub has its own flag, which reads as false until set.
  void SetTriggeredByBranch(Hyperedge* element, bool flag) override {
    Engine().branch_flags[{element, StubPathIds()}] = flag;
  }

  bool TriggeredByBranch(Hyperedge* element) const override {
    const auto found = Engine().branch_flags.find({element, StubPathIds()});
    return found != Engine().branch_flags.end() && found->second;
  }

  void RecordJoinDecision(Hyperedge* join, int decision) override {
    Engine().msc_joins.Record({join, ContextOf(StubPathIds())}, decision);
  }

  // The key is built as in RecordJoinDecision, so the stub path must hold the same stubs as at
  // recording. The places read so far are kept apart from the decisions, in msc_joins_replayed.
  int ReplayJoinDecision(Hyperedge* join) override {
    return Engine().msc_joins.ReadNext({join, ContextOf(StubPathIds())},
                                       &Engine().msc_joins_replayed);
  }

  bool ScenarioMode() const override { return Engine().scenario_mode; }
  bool Highlighting() const override { return Engine().highlighting; }
  bool AllPaths() const override { return Engine().all_paths; }
  bool Aborted() const override { return Engine().msc_aborted; }

  void Abort() override {
    Engine().msc_aborted = true;
    Record("Msc.Abort");
  }

  ScenarioDefinition* CurrentScenario() const override { return Engine().msc_scenario; }
  Cltn<Start*>* ScenarioStartPoints() const override { return StartsOf(Engine().msc_scenario); }
  int StartIndex() const override { return Engine().msc_start_index; }
  void AdvanceStartPoint() override { ++Engine().msc_start_index; }
  void CountScenario() override { Record("Msc.CountScenario"); }
  Hyperedge* PreviousEdge() const override { return Engine().msc_previous_edge; }
  void SetPreviousEdge(Hyperedge* element) override { Engine().msc_previous_edge = element; }
  // The walks an element makes itself (the alternatives it tries) run the real steps.
  void Walk(Hyperedge* element, int mode) override {
    // Each step returns the next element, and null ends the walk. The abort flag is tested before
    // every step, so an element that aborts is the last one scanned even if it returns a
    // successor.
    while (element != nullptr && !Engine().msc_aborted)
      element = mode == kScanHighlight ? element->ScanHighlight() : element->ScanMSC(mode);
  }
  bool EnterNestedWalk() override { return true; }
  void LeaveNestedWalk() override {}
  bool CountStep() override { return !Engine().msc_aborted; }
  int CountArrival(Hyperedge* element) override {
    return ++Engine().msc_visits[{element, ContextOf(StubPathIds())}];
  }
  bool PassAgain(Hyperedge* element, const std::function<std::string()>& what) override {
    // The call itself counts as an arrival, so calling CountArrival as well would count one visit
    // twice. Arrivals 1 to 99 in one stub context pass, the 100th aborts, and what() is evaluated
    // only then.
    if (CountArrival(element) < 100) return true;
    Fail("Possibly endless path loop: the " + what() + " has been reached 100 times.");
    return false;
  }
  void AddVisitedElement(Hyperedge* element) override { Engine().msc_visited.push_back(element); }

  void PushStub(Stub* stub) override {
    std::vector<Stub*>& path = Engine().stub_path;
    // A stub already on top is neither pushed again nor recorded, so a single PopStub undoes
    // repeated pushes of it.
    if (!path.empty() && path.back() == stub) return;
    path.push_back(stub);
    Record("Msc.PushStub(" + EngineLabel(stub) + ")");
  }

  Stub* PopStub() override {
    std::vector<Stub*>& path = Engine().stub_path;
    if (path.empty()) return nullptr;
    Stub* stub = path.back();
    path.pop_back();
    Record("Msc.PopStub(" + EngineLabel(stub) + ")");
    return stub;
  }

  bool StubPathEmpty() const override { return Engine().stub_path.empty(); }
  std::vector<Stub*> CopyStubPath() const override { return Engine().stub_path; }
  void RestoreStubPath(const std::vector<Stub*>& copy) override { Engine().stub_path = copy; }

  std::vector<int> StubPathIds() const override {
    std::vector<int> ids;
    for (Stub* stub : Engine().stub_path) ids.push_back(stub->Number());
    return ids;
  }

  bool MapOnStubPath(Map* map) const override {
    for (Stub* stub : Engine().stub_path) {
      if (stub->GetMap() == map) return true;
    }
    return false;
  }

  ComponentReference* StubComponent() const override { return Engine().stub_component; }

  void PushFork(Hyperedge* element) override {
    std::vector<ForkContext>& forks = Engine().msc_forks;
    // Arriving again at the fork on top keeps its context and branch count. A new context starts
    // at branch 1 with a copy of the present stub path.
    if (!forks.empty() && forks.back().element == element) return;
    forks.push_back(ForkContext{element, 1, Engine().stub_path});
    Record("Msc.PushFork(" + EngineLabel(element) + ")");
  }

  Hyperedge* TopForkContext(int* branch) override {
    std::vector<ForkContext>& forks = Engine().msc_forks;
    if (forks.empty()) {
      if (branch != nullptr) *branch = 0;
      return nullptr;
    }
    if (branch != nullptr) *branch = forks.back().branch;
    return forks.back().element;
  }

  void AdvanceForkBranch() override {
    std::vector<ForkContext>& forks = Engine().msc_forks;
    if (forks.empty()) return;
    ++forks.back().branch;
    // The branch just finished may have entered or left stubs, so the next one starts from the
    // path saved at the fork: with {h3} saved and {h3, h8} now, branch 2 starts with {h3}.
    Engine().stub_path = forks.back().stub_path;
  }

  void PopForkContext() override {
    if (!Engine().msc_forks.empty()) Engine().msc_forks.pop_back();
  }

  Hyperedge* NextForkBranch() override {
    Hyperedge* next = TakeFront(Engine().msc_branches);
    Record("Msc.NextForkBranch(" + EngineLabel(next) + ")");
    return next;
  }

  // Whatever is not copied here, such as the branch flags, the replay places and the previous
  // edge, carries on unchanged across a restore. RestoreContext copies too, so one snapshot can be
  // restored several times.
  void SaveContext(MscContext* snapshot) const override {
    snapshot->forks = Engine().msc_forks;
    snapshot->stub_path = Engine().stub_path;
    snapshot->visits = Engine().msc_visits;
    snapshot->joins = Engine().msc_joins;
  }

  void RestoreContext(MscContext* snapshot) override {
    if (snapshot == nullptr) return;
    Engine().msc_forks = snapshot->forks;
    Engine().stub_path = snapshot->stub_path;
    Engine().msc_visits = snapshot->visits;
    Engine().msc_joins = snapshot->joins;
  }

  Hyperedge* FindTriggeringPath(Hyperedge* element) override {
    Hyperedge* path = TakeFront(Engine().triggering_paths);
    // The line names the element asked about, not the path handed out.
    Record("Msc.FindTriggeringPath(" + EngineLabel(element) + ")");
    return path;
  }

  void SetEnvironmentNeeded(bool needed) override { Engine().environment_needed = needed; }
  WaitingPlace* SearchTarget() const override { return Engine().search_target; }
  void SetSearchFound(bool found) override { Engine().search_found = found; }
  bool WaitTriggered() const override { return Engine().wait_triggered; }
  void SetWaitTriggered(bool triggered) override { Engine().wait_triggered = triggered; }

  void StartPath(Hyperedge* element, int pass) override {
    Record("Msc.StartPath(" + EngineLabel(element) + "|" + std::to_string(pass) + ")");
  }

  ComponentReference* CurrentInstance() const override { return Engine().current_instance; }

  void SetCurrentInstance(ComponentReference* reference) override {
    Engine().current_instance = reference;
    Record("Msc.SetCurrentInstance(" + EngineLabel(reference) + ")");
  }

  void ClearCurrentInstance() override { Engine().current_instance = nullptr; }

  int IsNewInstance(ComponentReference* reference) const override {
    return reference == Engine().current_instance ? 0 : 1;
  }

  void DeclareInstance(ComponentReference* reference) override {
    std::vector<ComponentReference*>& declared = Engine().declared_instances;
    // The list holds each instance once, in order of first declaration, whereas the line below is
    // written for every call.
    if (std::find(declared.begin(), declared.end(), reference) == declared.end())
      declared.push_back(reference);
    Record("Msc.DeclareInstance(" + EngineLabel(reference) + ")");
  }

  void ChangeInstance(ComponentReference* reference, int collecting) override {
    Record("Msc.ChangeInstance(" + EngineLabel(reference) + "|" + std::to_string(collecting) + ")");
    // A reference without a component leaves the current instance alone, though the request has
    // been recorded by then.
    if (reference != nullptr && reference->ReferencedComponent() != nullptr)
      Engine().current_instance = reference;
  }

  void WriteAction(const char* name) override {
    Record(std::string("Msc.WriteAction(") + name + ")");
  }
  void WriteCondition(const char* label) override {
    Record(std::string("Msc.WriteCondition(") + label + ")");
  }
  void WriteTimerSet(const char* name) override {
    Record(std::string("Msc.WriteTimerSet(") + name + ")");
  }
  void WriteTimerReset(const char* name) override {
    Record(std::string("Msc.WriteTimerReset(") + name + ")");
  }
  void WriteTimeout(const char* name) override {
    Record(std::string("Msc.WriteTimeout(") + name + ")");
  }

  void WriteTriggeredTimerReset(const char* name, ComponentReference* reference,
                                Hyperedge* start) override {
    Record(std::string("Msc.WriteTriggeredTimerReset(") + name + "|" + EngineLabel(reference) +
           "|" + EngineLabel(start) + ")");
  }

  void WriteMessage(ComponentReference* reference, Hyperedge* element) override {
    Record("Msc.WriteMessage(" + EngineLabel(reference) + "|" + EngineLabel(element) + ")");
  }

  void BeginInlineExpression(int op) override {
    ++Engine().inline_depth;
    Record("Msc.BeginInlineExpression(" + std::to_string(op) + ")");
  }

  void NextInlineOperand(int op, const std::vector<Stub*>& copy, int collecting) override {
    if (!copy.empty()) Engine().stub_path = copy;
    Record("Msc.NextInlineOperand(" + std::to_string(op) + "|" + std::to_string(collecting) + ")");
  }

  void EndInlineExpression(int op) override {
    // An end without a matching begin is still recorded, but the depth stops at 0.
    if (Engine().inline_depth > 0) --Engine().inline_depth;
    Record("Msc.EndInlineExpression(" + std::to_string(op) + ")");
  }

  void WriteMSC() override { Record("Msc.WriteMSC"); }
};

}  // namespace

// ---- Scenario-XML generator

namespace {

// Answers from the fields of Engine(), and writes down what acts on the run; the graph is built
// for real.
class ScriptedScenarioGenerator : public ScenarioGenerator {
 public:
  void Abort() override {
    Engine().xml_aborted = true;
    Record("Xml.Abort");
  }

  bool Aborted() const override { return Engine().xml_aborted; }
  ScenarioDefinition* CurrentScenario() const override { return Engine().xml_scenario; }
  Cltn<Start*>* ScenarioStartPoints() const override { return StartsOf(Engine().xml_scenario); }
  int StartIndex() const override { return Engine().xml_start_index; }
  void AdvanceStartPoint() override { ++Engine().xml_start_index; }
  Hyperedge* PreviousEdge() const override { return Engine().xml_previous_edge; }
  void SetPreviousEdge(Hyperedge* element) override { Engine().xml_previous_edge = element; }
  int CountArrival(Hyperedge* element) override {
    return ++Engine().xml_visits[{element, ContextOf(StubPathIds())}];
  }
  bool PassAgain(Hyperedge* element, const std::function<std::string()>& what) override {
    if (CountArrival(element) < 100) return true;
    LogScanError("Possibly endless path loop: the " + what() + " has been reached 100 times.",
                 true);
    Abort();
    return false;
  }
  Stub* CurrentStub() const override { return Engine().current_stub; }
  void SetCurrentStub(Stub* stub) override { Engine().current_stub = stub; }

  // A repeated stub is skipped as in the MSC generator, but stub moves are not recorded here: a
  // test reads xml_stub_path instead.
  void PushStub(Stub* stub) override {
    std::vector<Stub*>& path = Engine().xml_stub_path;
    if (path.empty() || path.back() != stub) path.push_back(stub);
  }

  Stub* PopStub() override {
    std::vector<Stub*>& path = Engine().xml_stub_path;
    if (path.empty()) return nullptr;
    Stub* stub = path.back();
    path.pop_back();
    return stub;
  }

  std::vector<Stub*> StubPath() const override { return Engine().xml_stub_path; }

  std::vector<int> StubPathIds() const override {
    std::vector<int> ids;
    for (Stub* stub : Engine().xml_stub_path) ids.push_back(stub->Number());
    return ids;
  }

  bool MapOnStubPath(Map* map) const override {
    // Without this test a null map would match start_map while that is still null.
    if (map == nullptr) return false;
    if (map == Engine().start_map) return true;
    for (Stub* stub : Engine().xml_stub_path) {
      if (stub->GetMap() == map) return true;
    }
    return false;
  }

  void AppendNode(Path_data* node) override {
    EngineDouble& engine = Engine();
    // A null tail makes the node the head of a new root sequence. Appending n1 and n2, then
    // calling SetTail(nullptr) and appending n3, gives the roots n1 and n3, with n2 linked after
    // n1.
    if (engine.tail != nullptr) {
      Path_data::AddNext(engine.tail, node);
    } else {
      engine.roots.push_back(node);
    }
    engine.tail = node;
  }

  Path_data* TailNode() const override { return Engine().tail; }
  void SetTail(Path_data* node) override { Engine().tail = node; }

  void RegisterNode(Path_data* node) override {
    std::vector<Path_data*>& registered = Engine().registered;
    // Reset deletes every entry, so a node listed twice would be deleted twice.
    if (std::find(registered.begin(), registered.end(), node) == registered.end())
      registered.push_back(node);
  }

  void PushFork(Hyperedge* element, Path_data* fork_node) override {
    std::vector<EngineDouble::XmlFork>& forks = Engine().xml_forks;
    if (!forks.empty() && forks.back().element == element) return;
    forks.push_back(EngineDouble::XmlFork{element, 1, fork_node});
  }

  // More than a query: it also moves the tail to the fork's node, so that the next AppendNode
  // begins a branch there. With no fork open the tail becomes null, and the next node starts a
  // root sequence.
  Hyperedge* TopForkContext(int* branch) override {
    std::vector<EngineDouble::XmlFork>& forks = Engine().xml_forks;
    if (forks.empty()) {
      if (branch != nullptr) *branch = 0;
      Engine().tail = nullptr;
      return nullptr;
    }
    if (branch != nullptr) *branch = forks.back().branch;
    Engine().tail = forks.back().fork_node;
    return forks.back().element;
  }

  void AdvanceForkBranch() override {
    if (!Engine().xml_forks.empty()) ++Engine().xml_forks.back().branch;
  }

  void PopForkContext() override {
    if (!Engine().xml_forks.empty()) Engine().xml_forks.pop_back();
  }

  Hyperedge* NextForkBranch() override {
    Hyperedge* next = TakeFront(Engine().xml_branches);
    // The new branch must hang from the fork node, not follow the end of the branch before it.
    // When no branch is left, the tail stays where it is.
    if (next != nullptr && !Engine().xml_forks.empty())
      Engine().tail = Engine().xml_forks.back().fork_node;
    Record("Xml.NextForkBranch(" + EngineLabel(next) + ")");
    return next;
  }

  // Gives sequences that began separately a common fork in front. With roots a, b and c, where the
  // join node owns a and c, the fork node is linked to a and then c, and the roots become b and
  // the fork node. The tail is not moved.
  void InsertForkNode(Path_data* fork_node, Path_data* join_node) override {
    std::vector<Path_data*>& roots = Engine().roots;
    std::vector<Path_data*> kept;
    for (Path_data* root : roots) {
      if (root->Owner() == join_node) {
        Path_data::AddNext(fork_node, root);
      } else {
        kept.push_back(root);
      }
    }
    kept.push_back(fork_node);
    roots = kept;
    join_node->SetPartner(fork_node);
  }

  // Open contexts refer to fork nodes by pointer. Each one holding the old node is switched, or
  // TopForkContext and NextForkBranch would set the tail back to the replaced node.
  void ReplaceForkNode(Path_data* old_node, Path_data* new_node) override {
    for (EngineDouble::XmlFork& fork : Engine().xml_forks) {
      if (fork.fork_node == old_node) fork.fork_node = new_node;
    }
  }

  void AddVisitedSynchronization(Synchronization* bar) override {
    std::vector<Synchronization*>& bars = Engine().visited_bars;
    if (std::find(bars.begin(), bars.end(), bar) == bars.end()) bars.push_back(bar);
  }

  void AddVisitedElement(Hyperedge* element) override {
    std::vector<Hyperedge*>& visited = Engine().xml_visited;
    if (std::find(visited.begin(), visited.end(), element) == visited.end())
      visited.push_back(element);
  }
};

}  // namespace

// The function statics are created on the first call, so later calls install the same two objects
// again. Data left in Engine() is not cleared by this; that takes Reset.
void InstallEngineDouble() {
  static ScriptedMscGenerator* generator = new ScriptedMscGenerator();
  MscGenerator::Install(generator);
  static ScriptedScenarioGenerator* xml = new ScriptedScenarioGenerator();
  ScenarioGenerator::Install(xml);
}
