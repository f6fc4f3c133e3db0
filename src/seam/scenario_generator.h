// The scenario-XML generator: walks the maps for each scenario and builds the scenario graph of
// Path_data nodes that it writes; it owns every node registered with it. The path elements call
// back into it through the operations below.
//
// It is an interface so that the element tests can put a scripted stand-in in its place
// (Install); the program and the engine's own tests use the generator of src/scenarios.
#ifndef TARVIK_SEAM_SCENARIO_GENERATOR_H
#define TARVIK_SEAM_SCENARIO_GENERATOR_H

#include <functional>
#include <string>
#include <vector>

#include "collections/cltn.h"

class Hyperedge;
class Map;
class Path_data;
class ScenarioDefinition;
class Start;
class Stub;
class Synchronization;

class ScenarioGenerator {
 public:
  // The installed stand-in, else the generator.
  static ScenarioGenerator* Instance();
  // Tests of the elements put a scripted generator in place; null puts the generator back.
  static void Install(ScenarioGenerator* generator);

  virtual ~ScenarioGenerator() = default;

  virtual void Abort() = 0;
  virtual bool Aborted() const = 0;
  virtual ScenarioDefinition* CurrentScenario() const = 0;
  // The current scenario's start points; null without a scenario.
  virtual Cltn<Start*>* ScenarioStartPoints() const = 0;
  virtual int StartIndex() const = 0;
  virtual void AdvanceStartPoint() = 0;

  virtual Hyperedge* PreviousEdge() const = 0;
  virtual void SetPreviousEdge(Hyperedge* element) = 0;
  // The walk reaches `element` once more in the current stub context: the number of times this
  // scenario has.
  virtual int CountArrival(Hyperedge* element) = 0;
  // CountArrival with the limit of stubs and start points (`what` names the element in
  // messages; asked only for a message): true to go on; false (logged, the run aborted) when this
  // scenario has reached it so often that its path must be running round for ever.
  virtual bool PassAgain(Hyperedge* element, const std::function<std::string()>& what) = 0;
  virtual Stub* CurrentStub() const = 0;
  virtual void SetCurrentStub(Stub* stub) = 0;

  // The stubs through which the walk entered the plug-in maps it is in, innermost last.
  virtual void PushStub(Stub* stub) = 0;
  virtual Stub* PopStub() = 0;  // null when the walk is in no plug-in
  virtual std::vector<Stub*> StubPath() const = 0;
  // The element numbers of those stubs: the context in which a wait's arrivals meet.
  virtual std::vector<int> StubPathIds() const = 0;
  // The map is the map of a stub on the stub path or of the current start point: entering it
  // again would make the walk endless.
  virtual bool MapOnStubPath(Map* map) const = 0;

  // The scenario graph.
  virtual void AppendNode(Path_data* node) = 0;
  virtual Path_data* TailNode() const = 0;
  virtual void SetTail(Path_data* node) = 0;
  virtual void RegisterNode(Path_data* node) = 0;

  // Fork contexts; the fork node becomes the tail when a context is taken up again.
  virtual void PushFork(Hyperedge* element, Path_data* fork_node) = 0;
  virtual Hyperedge* TopForkContext(int* branch) = 0;
  virtual void AdvanceForkBranch() = 0;
  virtual void PopForkContext() = 0;
  virtual Hyperedge* NextForkBranch() = 0;
  virtual void InsertForkNode(Path_data* fork_node, Path_data* join_node) = 0;
  virtual void ReplaceForkNode(Path_data* old_node, Path_data* new_node) = 0;

  // Elements with per-run data. And-bars keep graph nodes (ResetPathData after every scenario and
  // on abort); timers, waits and or-joins keep arrival records or loop counts (ClearScanData
  // after every scenario). Each listed once.
  virtual void AddVisitedSynchronization(Synchronization* bar) = 0;
  virtual void AddVisitedElement(Hyperedge* element) = 0;
};

#endif  // TARVIK_SEAM_SCENARIO_GENERATOR_H
