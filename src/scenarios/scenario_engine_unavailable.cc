// The scenario engine (MSC and scenario-XML generation, scenario highlighting) is not part of the
// program yet. The path elements' traversal steps refer to it, so the program carries this inert
// stand-in: no scenario run can start (nothing in the window offers one), and should a step be
// reached anyway, every run counts as aborted and writes nothing. It goes when the engine comes.
#include <vector>

#include "scenarios/scenario_highlight.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

Synchronization* gLastJoinEmitted = nullptr;

int HighlightGeneration() { return 0; }
int NextHighlightGeneration() { return 0; }
bool ScenarioHighlightActive() { return false; }
void SetScenarioHighlightActive(bool) {}
void ClearScenarioHighlight() {}

MscContext::MscContext() = default;
MscContext::~MscContext() = default;

MscGenerator::MscGenerator() = default;

MscGenerator* MscGenerator::Instance() {
  static MscGenerator generator;
  return &generator;
}

bool MscGenerator::ScenarioMode() const { return false; }
bool MscGenerator::Highlighting() const { return false; }
bool MscGenerator::Aborted() const { return true; }
void MscGenerator::Abort() {}
ScenarioDefinition* MscGenerator::CurrentScenario() const { return nullptr; }
int MscGenerator::StartIndex() const { return 0; }
void MscGenerator::AdvanceStartPoint() {}
void MscGenerator::CountScenario() {}
Hyperedge* MscGenerator::PreviousEdge() const { return nullptr; }
void MscGenerator::SetPreviousEdge(Hyperedge*) {}
void MscGenerator::AddVisitedElement(Hyperedge*) {}
void MscGenerator::PushStub(Stub*) {}
Stub* MscGenerator::PopStub() { return nullptr; }
bool MscGenerator::StubPathEmpty() const { return true; }
std::vector<Stub*> MscGenerator::CopyStubPath() const { return {}; }
void MscGenerator::RestoreStubPath(const std::vector<Stub*>&) {}
std::vector<int> MscGenerator::StubPathIds() const { return {}; }
bool MscGenerator::MapOnStubPath(Map*) const { return false; }
ComponentReference* MscGenerator::StubComponent() const { return nullptr; }
void MscGenerator::PushFork(Hyperedge*) {}
Hyperedge* MscGenerator::TopForkContext(int* branch) {
  if (branch != nullptr) *branch = 0;
  return nullptr;
}
void MscGenerator::AdvanceForkBranch() {}
void MscGenerator::PopForkContext() {}
Hyperedge* MscGenerator::NextForkBranch() { return nullptr; }
void MscGenerator::RestoreContext(MscContext*) {}
Hyperedge* MscGenerator::FindTriggeringPath(Hyperedge*) { return nullptr; }
bool MscGenerator::EnvironmentNeeded() const { return false; }
void MscGenerator::SetEnvironmentNeeded(bool) {}
WaitingPlace* MscGenerator::SearchTarget() const { return nullptr; }
bool MscGenerator::SearchFound() const { return false; }
void MscGenerator::SetSearchFound(bool) {}
bool MscGenerator::WaitTriggered() const { return false; }
void MscGenerator::SetWaitTriggered(bool) {}
void MscGenerator::StartPath(Hyperedge*, int) {}
ComponentReference* MscGenerator::CurrentInstance() const { return nullptr; }
void MscGenerator::SetCurrentInstance(ComponentReference*) {}
void MscGenerator::ClearCurrentInstance() {}
int MscGenerator::IsNewInstance(ComponentReference*) const { return 0; }
void MscGenerator::DeclareInstance(ComponentReference*) {}
void MscGenerator::ChangeInstance(ComponentReference*, int) {}
void MscGenerator::WriteAction(const char*) {}
void MscGenerator::WriteCondition(const char*) {}
void MscGenerator::WriteTimerSet(const char*) {}
void MscGenerator::WriteTimerReset(const char*) {}
void MscGenerator::WriteTimeout(const char*) {}
void MscGenerator::WriteTriggeredTimerReset(const char*, ComponentReference*, Hyperedge*) {}
void MscGenerator::WriteMessage(ComponentReference*, Hyperedge*) {}
void MscGenerator::BeginInlineExpression(int) {}
void MscGenerator::NextInlineOperand(int, const std::vector<Stub*>&, int) {}
void MscGenerator::EndInlineExpression(int) {}
void MscGenerator::WriteMSC() {}

ScenarioGenerator::ScenarioGenerator() = default;

ScenarioGenerator* ScenarioGenerator::Instance() {
  static ScenarioGenerator generator;
  return &generator;
}

void ScenarioGenerator::Abort() {}
bool ScenarioGenerator::Aborted() const { return true; }
ScenarioDefinition* ScenarioGenerator::CurrentScenario() const { return nullptr; }
int ScenarioGenerator::StartIndex() const { return 0; }
void ScenarioGenerator::AdvanceStartPoint() {}
Hyperedge* ScenarioGenerator::PreviousEdge() const { return nullptr; }
void ScenarioGenerator::SetPreviousEdge(Hyperedge*) {}
Stub* ScenarioGenerator::CurrentStub() const { return nullptr; }
void ScenarioGenerator::SetCurrentStub(Stub*) {}
bool ScenarioGenerator::IsStartMap(Map*) const { return false; }
void ScenarioGenerator::AppendNode(Path_data*) {}
Path_data* ScenarioGenerator::TailNode() const { return nullptr; }
void ScenarioGenerator::SetTail(Path_data*) {}
void ScenarioGenerator::RegisterNode(Path_data*) {}
void ScenarioGenerator::PushFork(Hyperedge*, Path_data*) {}
Hyperedge* ScenarioGenerator::TopForkContext(int* branch) {
  if (branch != nullptr) *branch = 0;
  return nullptr;
}
void ScenarioGenerator::AdvanceForkBranch() {}
void ScenarioGenerator::PopForkContext() {}
Hyperedge* ScenarioGenerator::NextForkBranch() { return nullptr; }
void ScenarioGenerator::InsertForkNode(Path_data*, Path_data*) {}
void ScenarioGenerator::ReplaceForkNode(Path_data*, Path_data*) {}
void ScenarioGenerator::AddVisitedSynchronization(Synchronization*) {}
