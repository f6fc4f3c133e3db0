// The scenario-XML generator: walks the maps for each scenario and builds the scenario graph of
// Path_data nodes that it writes; it owns every node registered with it.
#ifndef TARVIK_SEAM_SCENARIO_GENERATOR_H
#define TARVIK_SEAM_SCENARIO_GENERATOR_H

#include "collections/cltn.h"

class Hyperedge;
class Map;
class Path_data;
class ScenarioDefinition;
class Stub;
class Synchronization;

class ScenarioGenerator {
 public:
  static ScenarioGenerator* Instance();

  void Abort();
  bool Aborted() const;
  ScenarioDefinition* CurrentScenario() const;
  int StartIndex() const;
  void AdvanceStartPoint();

  Hyperedge* PreviousEdge() const;
  void SetPreviousEdge(Hyperedge* element);
  Stub* CurrentStub() const;
  void SetCurrentStub(Stub* stub);
  bool IsStartMap(Map* map) const;

  // The scenario graph.
  void AppendNode(Path_data* node);
  Path_data* TailNode() const;
  void SetTail(Path_data* node);
  void RegisterNode(Path_data* node);

  // Fork contexts; the fork node becomes the tail when a context is taken up again.
  void PushFork(Hyperedge* element, Path_data* fork_node);
  Hyperedge* TopForkContext(int* branch);
  void AdvanceForkBranch();
  void PopForkContext();
  Hyperedge* NextForkBranch();
  void InsertForkNode(Path_data* fork_node, Path_data* join_node);
  void ReplaceForkNode(Path_data* old_node, Path_data* new_node);

  void AddVisitedSynchronization(Synchronization* bar);

 private:
  ScenarioGenerator();
};

#endif  // TARVIK_SEAM_SCENARIO_GENERATOR_H
