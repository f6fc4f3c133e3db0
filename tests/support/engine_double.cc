#include "support/engine_double.h"

#include <algorithm>

#include "design/component_reference.h"
#include "paths/hyperedge.h"
#include "paths/stub.h"
#include "scenarios/path_data.h"
#include "scenarios/scenario_highlight.h"
#include "seam/scenario_generator.h"

namespace {

Hyperedge* TakeFront(std::deque<Hyperedge*>& queue) {
  if (queue.empty()) return nullptr;
  Hyperedge* front = queue.front();
  queue.pop_front();
  return front;
}

void Record(const std::string& line) { Engine().calls.push_back(line); }

}  // namespace

EngineDouble& Engine() {
  static EngineDouble* engine = new EngineDouble();
  return *engine;
}

void EngineDouble::Reset() {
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

std::string EngineLabel(Hyperedge* element) {
  return element == nullptr ? "null" : "h" + std::to_string(element->Number());
}

std::string EngineLabel(ComponentReference* reference) {
  return reference == nullptr ? "null" : "r" + std::to_string(reference->Id());
}

// ---- MSC generator

Synchronization* gLastJoinEmitted = nullptr;

MscContext::MscContext() : forks_(Engine().msc_forks), stub_path_(Engine().stub_path) {}
MscContext::~MscContext() = default;

MscGenerator::MscGenerator() = default;

MscGenerator* MscGenerator::Instance() {
  static MscGenerator* generator = new MscGenerator();
  return generator;
}

bool MscGenerator::ScenarioMode() const { return Engine().scenario_mode; }
bool MscGenerator::Highlighting() const { return Engine().highlighting; }
bool MscGenerator::Aborted() const { return Engine().msc_aborted; }

void MscGenerator::Abort() {
  Engine().msc_aborted = true;
  Record("Msc.Abort");
}

ScenarioDefinition* MscGenerator::CurrentScenario() const { return Engine().msc_scenario; }
int MscGenerator::StartIndex() const { return Engine().msc_start_index; }
void MscGenerator::AdvanceStartPoint() { ++Engine().msc_start_index; }
void MscGenerator::CountScenario() { Record("Msc.CountScenario"); }
Hyperedge* MscGenerator::PreviousEdge() const { return Engine().msc_previous_edge; }
void MscGenerator::SetPreviousEdge(Hyperedge* element) { Engine().msc_previous_edge = element; }
void MscGenerator::AddVisitedElement(Hyperedge* element) {
  Engine().msc_visited.push_back(element);
}

void MscGenerator::PushStub(Stub* stub) {
  std::vector<Stub*>& path = Engine().stub_path;
  if (!path.empty() && path.back() == stub) return;
  path.push_back(stub);
  Record("Msc.PushStub(" + EngineLabel(stub) + ")");
}

Stub* MscGenerator::PopStub() {
  std::vector<Stub*>& path = Engine().stub_path;
  if (path.empty()) return nullptr;
  Stub* stub = path.back();
  path.pop_back();
  Record("Msc.PopStub(" + EngineLabel(stub) + ")");
  return stub;
}

bool MscGenerator::StubPathEmpty() const { return Engine().stub_path.empty(); }
std::vector<Stub*> MscGenerator::CopyStubPath() const { return Engine().stub_path; }
void MscGenerator::RestoreStubPath(const std::vector<Stub*>& copy) { Engine().stub_path = copy; }

std::vector<int> MscGenerator::StubPathIds() const {
  std::vector<int> ids;
  for (Stub* stub : Engine().stub_path) ids.push_back(stub->Number());
  return ids;
}

bool MscGenerator::MapOnStubPath(Map* map) const {
  for (Stub* stub : Engine().stub_path) {
    if (stub->GetMap() == map) return true;
  }
  return false;
}

ComponentReference* MscGenerator::StubComponent() const { return Engine().stub_component; }

void MscGenerator::PushFork(Hyperedge* element) {
  std::vector<ForkContext>& forks = Engine().msc_forks;
  if (!forks.empty() && forks.back().element == element) return;
  forks.push_back(ForkContext{element, 1, Engine().stub_path});
  Record("Msc.PushFork(" + EngineLabel(element) + ")");
}

Hyperedge* MscGenerator::TopForkContext(int* branch) {
  std::vector<ForkContext>& forks = Engine().msc_forks;
  if (forks.empty()) {
    if (branch != nullptr) *branch = 0;
    return nullptr;
  }
  if (branch != nullptr) *branch = forks.back().branch;
  return forks.back().element;
}

void MscGenerator::AdvanceForkBranch() {
  std::vector<ForkContext>& forks = Engine().msc_forks;
  if (forks.empty()) return;
  ++forks.back().branch;
  Engine().stub_path = forks.back().stub_path;
}

void MscGenerator::PopForkContext() {
  if (!Engine().msc_forks.empty()) Engine().msc_forks.pop_back();
}

Hyperedge* MscGenerator::NextForkBranch() {
  Hyperedge* next = TakeFront(Engine().msc_branches);
  Record("Msc.NextForkBranch(" + EngineLabel(next) + ")");
  return next;
}

void MscGenerator::RestoreContext(MscContext* snapshot) {
  if (snapshot == nullptr) return;
  Engine().msc_forks = snapshot->forks_;
  Engine().stub_path = snapshot->stub_path_;
}

Hyperedge* MscGenerator::FindTriggeringPath(Hyperedge* element) {
  Hyperedge* path = TakeFront(Engine().triggering_paths);
  Record("Msc.FindTriggeringPath(" + EngineLabel(element) + ")");
  return path;
}

bool MscGenerator::EnvironmentNeeded() const { return Engine().environment_needed; }
void MscGenerator::SetEnvironmentNeeded(bool needed) { Engine().environment_needed = needed; }
WaitingPlace* MscGenerator::SearchTarget() const { return Engine().search_target; }
bool MscGenerator::SearchFound() const { return Engine().search_found; }
void MscGenerator::SetSearchFound(bool found) { Engine().search_found = found; }
bool MscGenerator::WaitTriggered() const { return Engine().wait_triggered; }
void MscGenerator::SetWaitTriggered(bool triggered) { Engine().wait_triggered = triggered; }

void MscGenerator::StartPath(Hyperedge* element, int pass) {
  Record("Msc.StartPath(" + EngineLabel(element) + "|" + std::to_string(pass) + ")");
}

ComponentReference* MscGenerator::CurrentInstance() const { return Engine().current_instance; }

void MscGenerator::SetCurrentInstance(ComponentReference* reference) {
  Engine().current_instance = reference;
  Record("Msc.SetCurrentInstance(" + EngineLabel(reference) + ")");
}

void MscGenerator::ClearCurrentInstance() { Engine().current_instance = nullptr; }

int MscGenerator::IsNewInstance(ComponentReference* reference) const {
  return reference == Engine().current_instance ? 0 : 1;
}

void MscGenerator::DeclareInstance(ComponentReference* reference) {
  std::vector<ComponentReference*>& declared = Engine().declared_instances;
  if (std::find(declared.begin(), declared.end(), reference) == declared.end())
    declared.push_back(reference);
  Record("Msc.DeclareInstance(" + EngineLabel(reference) + ")");
}

void MscGenerator::ChangeInstance(ComponentReference* reference, int collecting) {
  Record("Msc.ChangeInstance(" + EngineLabel(reference) + "|" + std::to_string(collecting) + ")");
  if (reference != nullptr && reference->ReferencedComponent() != nullptr)
    Engine().current_instance = reference;
}

void MscGenerator::WriteAction(const char* name) {
  Record(std::string("Msc.WriteAction(") + name + ")");
}
void MscGenerator::WriteCondition(const char* label) {
  Record(std::string("Msc.WriteCondition(") + label + ")");
}
void MscGenerator::WriteTimerSet(const char* name) {
  Record(std::string("Msc.WriteTimerSet(") + name + ")");
}
void MscGenerator::WriteTimerReset(const char* name) {
  Record(std::string("Msc.WriteTimerReset(") + name + ")");
}
void MscGenerator::WriteTimeout(const char* name) {
  Record(std::string("Msc.WriteTimeout(") + name + ")");
}

void MscGenerator::WriteTriggeredTimerReset(const char* name, ComponentReference* reference,
                                            Hyperedge* start) {
  Record(std::string("Msc.WriteTriggeredTimerReset(") + name + "|" + EngineLabel(reference) + "|" +
         EngineLabel(start) + ")");
}

void MscGenerator::WriteMessage(ComponentReference* reference, Hyperedge* element) {
  Record("Msc.WriteMessage(" + EngineLabel(reference) + "|" + EngineLabel(element) + ")");
}

void MscGenerator::BeginInlineExpression(int op) {
  ++Engine().inline_depth;
  Record("Msc.BeginInlineExpression(" + std::to_string(op) + ")");
}

void MscGenerator::NextInlineOperand(int op, const std::vector<Stub*>& copy, int collecting) {
  if (!copy.empty()) Engine().stub_path = copy;
  Record("Msc.NextInlineOperand(" + std::to_string(op) + "|" + std::to_string(collecting) + ")");
}

void MscGenerator::EndInlineExpression(int op) {
  if (Engine().inline_depth > 0) --Engine().inline_depth;
  Record("Msc.EndInlineExpression(" + std::to_string(op) + ")");
}

void MscGenerator::WriteMSC() { Record("Msc.WriteMSC"); }

// ---- Scenario-XML generator

ScenarioGenerator::ScenarioGenerator() = default;

ScenarioGenerator* ScenarioGenerator::Instance() {
  static ScenarioGenerator* generator = new ScenarioGenerator();
  return generator;
}

void ScenarioGenerator::Abort() {
  Engine().xml_aborted = true;
  Record("Xml.Abort");
}

bool ScenarioGenerator::Aborted() const { return Engine().xml_aborted; }
ScenarioDefinition* ScenarioGenerator::CurrentScenario() const { return Engine().xml_scenario; }
int ScenarioGenerator::StartIndex() const { return Engine().xml_start_index; }
void ScenarioGenerator::AdvanceStartPoint() { ++Engine().xml_start_index; }
Hyperedge* ScenarioGenerator::PreviousEdge() const { return Engine().xml_previous_edge; }
void ScenarioGenerator::SetPreviousEdge(Hyperedge* element) {
  Engine().xml_previous_edge = element;
}
Stub* ScenarioGenerator::CurrentStub() const { return Engine().current_stub; }
void ScenarioGenerator::SetCurrentStub(Stub* stub) { Engine().current_stub = stub; }
bool ScenarioGenerator::IsStartMap(Map* map) const {
  return map != nullptr && map == Engine().start_map;
}

void ScenarioGenerator::AppendNode(Path_data* node) {
  EngineDouble& engine = Engine();
  if (engine.tail != nullptr) {
    Path_data::AddNext(engine.tail, node);
  } else {
    engine.roots.push_back(node);
  }
  engine.tail = node;
}

Path_data* ScenarioGenerator::TailNode() const { return Engine().tail; }
void ScenarioGenerator::SetTail(Path_data* node) { Engine().tail = node; }

void ScenarioGenerator::RegisterNode(Path_data* node) {
  std::vector<Path_data*>& registered = Engine().registered;
  if (std::find(registered.begin(), registered.end(), node) == registered.end())
    registered.push_back(node);
}

void ScenarioGenerator::PushFork(Hyperedge* element, Path_data* fork_node) {
  std::vector<EngineDouble::XmlFork>& forks = Engine().xml_forks;
  if (!forks.empty() && forks.back().element == element) return;
  forks.push_back(EngineDouble::XmlFork{element, 1, fork_node});
}

Hyperedge* ScenarioGenerator::TopForkContext(int* branch) {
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

void ScenarioGenerator::AdvanceForkBranch() {
  if (!Engine().xml_forks.empty()) ++Engine().xml_forks.back().branch;
}

void ScenarioGenerator::PopForkContext() {
  if (!Engine().xml_forks.empty()) Engine().xml_forks.pop_back();
}

Hyperedge* ScenarioGenerator::NextForkBranch() {
  Hyperedge* next = TakeFront(Engine().xml_branches);
  if (next != nullptr && !Engine().xml_forks.empty())
    Engine().tail = Engine().xml_forks.back().fork_node;
  Record("Xml.NextForkBranch(" + EngineLabel(next) + ")");
  return next;
}

void ScenarioGenerator::InsertForkNode(Path_data* fork_node, Path_data* join_node) {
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

void ScenarioGenerator::ReplaceForkNode(Path_data* old_node, Path_data* new_node) {
  for (EngineDouble::XmlFork& fork : Engine().xml_forks) {
    if (fork.fork_node == old_node) {
      fork.fork_node = new_node;
      return;
    }
  }
}

void ScenarioGenerator::AddVisitedSynchronization(Synchronization* bar) {
  std::vector<Synchronization*>& bars = Engine().visited_bars;
  if (std::find(bars.begin(), bars.end(), bar) == bars.end()) bars.push_back(bar);
}

// ---- Scenario highlight

int HighlightGeneration() { return Engine().highlight_generation; }
int NextHighlightGeneration() { return ++Engine().highlight_generation; }
bool ScenarioHighlightActive() { return Engine().highlight_active; }
void SetScenarioHighlightActive(bool active) { Engine().highlight_active = active; }

void ClearScenarioHighlight() {
  Engine().highlight_active = false;
  ++Engine().highlight_generation;
}
