// The scenario-XML generator is not part of the program yet. The path elements' traversal steps
// refer to it, so the program carries this inert stand-in: no scenario-XML run can start (nothing
// in the window offers one), and should a step be reached anyway, every run counts as aborted and
// writes nothing. It goes when the generator comes.
#include "seam/scenario_generator.h"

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
