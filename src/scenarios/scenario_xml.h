// The scenario-XML generator: runs a scenario definition (or every scenario of a group) over the
// maps as the MSC engine does, but the path elements' scenario-XML steps build a graph of the
// steps taken (paths/path_data.h) instead of writing events; the graph is then written as
// nested "seq" and "par" blocks of a file of the DTD "scenarios1.dtd", into the working folder.
#ifndef TARVIK_SCENARIOS_SCENARIO_XML_H
#define TARVIK_SCENARIOS_SCENARIO_XML_H

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "scenarios/scenario_definition.h"
#include "scenarios/scenario_run.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

class ScenarioGroup;

// The file, in the working folder, that a scenario's XML or a group's goes into: its name made
// safe for a file name (SafeFileBase) and ".xml". Names that two of the design's scenarios and
// groups would share (scenarios of one name in two groups, names that differ only in characters a
// file name cannot hold or beyond what it holds, a group named as a scenario) are told apart, so
// that no export replaces another's file: in the design's order, its scenarios first (group by
// group) and then its groups, the first keeps the name and each later one gets "-2", "-3", ...
// before ".xml", the first that no earlier one has. A scenario or group keeps its file name from
// one export to the next while the design's names stay.
std::string ScenarioXmlFileName(const ScenarioDefinition* scenario);
std::string ScenarioXmlFileName(const ScenarioGroup* group);

class ScenarioXmlGenerator : public ScenarioGenerator {
 public:
  // Stacks deeper than these end the run with a message (a design that nests so deep is broken).
  static constexpr int kMaxStubDepth = 1000;
  static constexpr int kMaxForkDepth = 100000;

  static ScenarioXmlGenerator* Instance();

  // "<scenario>.xml" (ScenarioXmlFileName) with the one scenario; written only when every start
  // point was begun.
  void GenerateScenario(ScenarioDefinition* definition);
  // "<group>.xml" (ScenarioXmlFileName) with every scenario of the group, up to the first that
  // fails.
  void GenerateGroup(ScenarioGroup* group);

  // What the latest run did: the files written (names as created) and the elements visited.
  const std::vector<std::string>& FilesWritten() const { return files_written_; }
  long long ElementsVisited() const { return elements_visited_; }
  // The clock of the files' date attribute (tests fix it).
  void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

  // ---- The services of ScenarioGenerator
  void Abort() override;
  bool Aborted() const override { return aborted_; }
  ScenarioDefinition* CurrentScenario() const override { return scenario_; }
  Cltn<Start*>* ScenarioStartPoints() const override {
    return scenario_ != nullptr ? scenario_->StartPoints() : nullptr;
  }
  int StartIndex() const override { return start_index_; }
  void AdvanceStartPoint() override { ++start_index_; }
  Hyperedge* PreviousEdge() const override { return previous_edge_; }
  void SetPreviousEdge(Hyperedge* element) override { previous_edge_ = element; }
  int CountArrival(Hyperedge* element) override;
  bool PassAgain(Hyperedge* element, const std::function<std::string()>& what) override;
  Stub* CurrentStub() const override { return current_stub_; }
  void SetCurrentStub(Stub* stub) override { current_stub_ = stub; }

  void PushStub(Stub* stub) override;
  Stub* PopStub() override;
  std::vector<Stub*> StubPath() const override { return stub_path_; }
  std::vector<int> StubPathIds() const override;
  bool MapOnStubPath(Map* map) const override;

  void AppendNode(Path_data* node) override;
  Path_data* TailNode() const override { return tail_; }
  void SetTail(Path_data* node) override { tail_ = node; }
  void RegisterNode(Path_data* node) override;

  void PushFork(Hyperedge* element, Path_data* fork_node) override;
  Hyperedge* TopForkContext(int* branch) override;
  void AdvanceForkBranch() override;
  void PopForkContext() override;
  Hyperedge* NextForkBranch() override;
  void InsertForkNode(Path_data* fork_node, Path_data* join_node) override;
  void ReplaceForkNode(Path_data* old_node, Path_data* new_node) override;

  void AddVisitedSynchronization(Synchronization* bar) override;
  void AddVisitedElement(Hyperedge* element) override;

 private:
  // One and-fork whose branches are walked one after the other: the 1-based branch being
  // walked, the graph node at which the branches split and the stub path at the fork.
  struct ForkContext {
    Hyperedge* element = nullptr;
    int branch = 1;
    Path_data* fork_node = nullptr;
    std::vector<Stub*> stub_path;
  };

  ScenarioXmlGenerator() = default;

  // Variables initialised and every list of the generator emptied for a new scenario.
  void BeginScenario(ScenarioDefinition* definition);
  void Traverse();
  void Walk(Hyperedge* element);
  // After a scenario: the elements' per-run data reset, the postconditions checked, the graph
  // deleted.
  void EndScenario();
  void ResetVisitedElements();
  void ResetVisitedSynchronizations();
  void DeleteGraph();
  // Logs the message with a separator and aborts the run.
  void Fail(const std::string& message);
  // The scenario's "par" blocks nest deeper than its file may hold them.
  void FailTooDeep();

  // The file's parts.
  void WriteHead(FILE* file, ScenarioGroup* group, bool single);
  // False when the steps nest too deep to be written whole: they are written up to that depth.
  bool WriteScenario(FILE* file);
  static void WriteTail(FILE* file);
  // The text goes to a temporary beside `name`, renamed into place; a failure is logged.
  bool WriteFile(const std::string& name, const std::string& text);
  std::string Date() const;

  bool aborted_ = false;
  ScenarioDefinition* scenario_ = nullptr;
  int start_index_ = 0;
  Hyperedge* previous_edge_ = nullptr;
  Stub* current_stub_ = nullptr;
  std::vector<Stub*> stub_path_;
  std::vector<ForkContext> forks_;
  StubContexts contexts_;  // of the scenario
  VisitCounts visits_;
  long long steps_ = 0;  // of the scenario
  VisitedElements visited_;
  std::vector<Synchronization*> visited_bars_;

  // The scenario graph: every node made for the scenario (owned), the first node of each
  // independent sequence, and the node after which the next step is appended.
  std::vector<Path_data*> registered_;
  std::unordered_set<Path_data*> registered_set_;
  std::vector<Path_data*> roots_;
  Path_data* tail_ = nullptr;

  std::vector<std::string> files_written_;
  long long elements_visited_ = 0;
  std::function<std::time_t()> clock_;
};

#endif  // TARVIK_SCENARIOS_SCENARIO_XML_H
