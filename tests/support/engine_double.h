// The tests' stand-in for the scenario engine: the MSC generator and the scenario-XML generator,
// as the path elements' traversal steps call them.
//
// Both are scripted generators that InstallEngineDouble puts in the engine's place. Calls that act
// on the run (events written, aborts, counted scenarios, popped stubs, branches taken) are written
// down as readable lines, "Msc.WriteMessage(r3|h5)"; what the engine answers comes from the fields
// below, which a test sets before it runs a step. Elements are shown as "h%d" with their number,
// component references as "r%d" with their id, null as "null".
//
// The scenario graph part is real enough to build and check graphs: AppendNode links after the
// tail or starts a root sequence, InsertForkNode moves the owned root sequences under the fork
// node, and every registered node is owned here.
#ifndef TARVIK_TESTS_SUPPORT_ENGINE_DOUBLE_H
#define TARVIK_TESTS_SUPPORT_ENGINE_DOUBLE_H

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "seam/msc_generator.h"

class ComponentReference;
class Hyperedge;
class Map;
class Path_data;
class ScenarioDefinition;
class Stub;
class Synchronization;
class WaitingPlace;

struct EngineDouble {
  // ---- MSC generator (also drives the highlight)
  bool scenario_mode = false;
  bool highlighting = false;
  bool all_paths = false;
  bool msc_aborted = false;
  ScenarioDefinition* msc_scenario = nullptr;
  int msc_start_index = 1;
  Hyperedge* msc_previous_edge = nullptr;
  std::vector<Hyperedge*> msc_visited;
  std::vector<Stub*> stub_path;        // the top is the back
  std::vector<ForkContext> msc_forks;  // the top is the back
  VisitCounts msc_visits;              // CountArrival's, saved and restored with the context
  JoinDecisions msc_joins;             // RecordJoinDecision's, saved and restored too
  JoinDecisions::ReadPlaces msc_joins_replayed;
  std::deque<Hyperedge*> msc_branches;      // what NextForkBranch hands out in turn, then null
  std::deque<Hyperedge*> triggering_paths;  // what FindTriggeringPath hands out in turn, then null
  bool environment_needed = false;
  WaitingPlace* search_target = nullptr;
  bool search_found = false;
  bool wait_triggered = false;
  ComponentReference* current_instance = nullptr;
  ComponentReference* stub_component = nullptr;
  std::vector<ComponentReference*> declared_instances;
  int inline_depth = 0;

  // ---- Scenario-XML generator and its graph
  struct XmlFork {
    Hyperedge* element = nullptr;
    int branch = 1;
    Path_data* fork_node = nullptr;
  };
  bool xml_aborted = false;
  ScenarioDefinition* xml_scenario = nullptr;
  int xml_start_index = 1;
  Hyperedge* xml_previous_edge = nullptr;
  Stub* current_stub = nullptr;
  Map* start_map = nullptr;
  std::vector<Stub*> xml_stub_path;  // the top is the back
  std::vector<Hyperedge*> xml_visited;
  VisitCounts xml_visits;
  std::deque<Hyperedge*> xml_branches;  // what NextForkBranch hands out in turn, then null
  std::vector<XmlFork> xml_forks;       // the top is the back
  Path_data* tail = nullptr;
  std::vector<Path_data*> roots;       // first nodes of the root sequences, in order
  std::vector<Path_data*> registered;  // owned
  std::vector<Synchronization*> visited_bars;

  // Per-run data the generator keeps for the elements.
  int run_number = 0;
  std::map<std::pair<Hyperedge*, std::vector<int>>, bool> branch_flags;
  // The numbers of the stub contexts (the stubs' numbers) met, for ElementInContext.
  std::map<std::vector<int>, int> contexts;

  std::vector<std::string> calls;

  // Deletes the registered nodes and starts afresh.
  void Reset();
  // The recorded lines that begin with `prefix` ("Msc." or "Xml."); all with an empty prefix.
  std::vector<std::string> Calls(const std::string& prefix = "") const;
};

// The one engine double of this test process.
EngineDouble& Engine();

// Puts the scripted generators in the engine's place (the element tests do so once).
void InstallEngineDouble();

// "h%d" for an element, "r%d" for a component reference, "null" for none.
std::string EngineLabel(Hyperedge* element);
std::string EngineLabel(ComponentReference* reference);

#endif  // TARVIK_TESTS_SUPPORT_ENGINE_DOUBLE_H
