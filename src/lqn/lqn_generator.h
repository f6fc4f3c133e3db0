// The generator of the LQN model: one processor per processor device, one task per component,
// then a walk of every path of the top-level root maps from its start point, through forks and
// joins, into the plug-in maps of stubs and around loops, making activities in the task of the
// component each element lies in. A path that leaves one component for another leaves a pending
// call on the branch's message stack; coming back to a component that waits on the stack
// resolves it as a synchronous call or a chain of forwardings, and calls never answered become
// asynchronous.
//
// The walk keeps its own stack of what is still to do, so that a path of any length is walked
// without the program's stack growing with it.
#ifndef TARVIK_LQN_LQN_GENERATOR_H
#define TARVIK_LQN_LQN_GENERATOR_H

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "collections/cltn.h"

class ComponentReference;
class DeviceDirectory;
class Hyperedge;
class Lqn;
class LqnActivity;
class LqnTask;
class Map;
class Mstack;
class Node;
class Stub;

class LqnGenerator {
 public:
  // How a step from one element to the next crosses component borders.
  enum Crossing : int { NO_COMPONENT = 0, STAY = 1, ENTER = 2, LEAVE = 3, CHANGE = 4 };

  static LqnGenerator* Instance();

  LqnGenerator(const LqnGenerator&) = delete;
  LqnGenerator& operator=(const LqnGenerator&) = delete;

  // One complete run over the design's maps: the log gets the maps' statistics and the run's
  // warnings as it goes, and the model file is written to `model` at the end. False when a write
  // of the model failed. Nothing of the model outlives the call.
  bool Transmorgrify(Cltn<Map*>* maps, DeviceDirectory* devices, const std::string& design_path,
                     FILE* model, FILE* log);

  // The kind of an and-bar as the walk sees it: 5 and-fork, 6 and-join, 7 anything else.
  static int SynchronizationKind(Hyperedge* synchronization);

 private:
  // One branch leaving an element: the node and the element after it.
  struct Branch {
    Node* node;
    Hyperedge* next;
  };
  struct ForkWalk;
  struct PluginWalk;
  // A step still to do: walking from one element into the next, or the rest of a conversion
  // that waits for a walk to finish.
  struct Work {
    Hyperedge* from;
    Hyperedge* to;
    std::function<void()> then;
  };

  LqnGenerator();

  void Reset();
  void Cleanup();
  void CreateDevices(DeviceDirectory* directory);
  void CreateTasks(Cltn<ComponentReference*>* references);
  void LogMapStatistics(Map* map, int start_count);
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

  ComponentReference* ContainingReference(Hyperedge* element);
  LqnTask* TaskOf(Hyperedge* element);
  LqnTask* LoopBodyTask(LqnTask* task);
  LqnTask* WorkingTask(Hyperedge* element);
  Mstack* NewStack(const Mstack* copy_of);
  // Shares of branch weights that add up to 1; weights below 0 count as 0 and weights adding
  // up to nothing are split equally, each with a warning in the log naming `what`.
  std::vector<float> Shares(std::vector<float> weights, const char* what, Hyperedge* element);

  void PushTraverse(Hyperedge* from, Hyperedge* to);
  void PushTraverseAll(Hyperedge* from, const std::vector<Hyperedge*>& following);
  void PushThen(std::function<void()> then);
  void RunWork();

  void Start2Lqn(Hyperedge* start);
  void Traverse(Hyperedge* from, Hyperedge* to);
  int FindXing(Hyperedge* from, Hyperedge* to);
  void HandleCrossing(Hyperedge* from, Hyperedge* to);
  void LeaveComponent2Lqn(Hyperedge* element);
  // On a step into a component from outside every component.
  void LeaveOutsideTask();
  void EnterComponent2Lqn(Hyperedge* element);
  // Pops the reply of a call that the path has come back from: false when there is none, else
  // its sending activity in `replier`. `kind` names the interaction in the account.
  bool PopReply(const char* kind, LqnActivity** replier);
  void ResolveSyncCall();
  void ResolveForwarding(LqnTask* task);
  void Edge2Lqn(Hyperedge* element, Hyperedge* from);
  void Responsibility2Lqn(Hyperedge* element, const std::vector<Hyperedge*>& following);
  void Fork2Lqn(Hyperedge* fork, int kind);
  void ForkBranch(const std::shared_ptr<ForkWalk>& walk, std::size_t index);
  void Join2Lqn(Hyperedge* join, const char* word, int kind, const char* branch_word, int incoming,
                const std::vector<Hyperedge*>& following);
  void Stub2Lqn(Stub* stub, Hyperedge* from, const std::vector<Hyperedge*>& following);
  void DynamicStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                       const std::vector<Hyperedge*>& following);
  void PluginBranch(const std::shared_ptr<PluginWalk>& walk, std::size_t index);
  void FinishPluginBranch(const std::shared_ptr<PluginWalk>& walk, std::size_t index,
                          bool kept_exit_reached);
  void StaticStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                      const std::vector<Hyperedge*>& following);
  void End2Lqn(Hyperedge* end_point);
  void Loop2Lqn(Hyperedge* loop, const std::vector<Hyperedge*>& following);
  void Pass2Lqn(Hyperedge* element, const std::vector<Hyperedge*>& following, const char* error);
  // Pops every message of the current stack; calls never answered become asynchronous.
  void DrainStack();

  static std::vector<Branch> Branches(Hyperedge* element);
  static std::vector<Hyperedge*> NextEdges(Hyperedge* element);
  static std::vector<Hyperedge*> PreviousEdges(Hyperedge* element);

  std::unique_ptr<Lqn> model_;
  std::vector<std::unique_ptr<Mstack>> stacks_;
  Mstack* current_stack_ = nullptr;
  int last_stack_number_ = 1;
  bool in_loop_body_ = false;
  Map* current_map_ = nullptr;
  LqnTask* loop_body_task_ = nullptr;
  std::vector<Hyperedge*> root_starts_;
  Stub* current_stub_ = nullptr;
  LqnActivity* stub_join_activity_ = nullptr;
  bool exit_reached_ = false;
  FILE* log_ = nullptr;
  std::vector<Work> work_;
  // The join activity of every join the walk has reached.
  std::unordered_map<Hyperedge*, LqnActivity*> join_activities_;
  // Every stub the walk has reached, with the element it came from.
  std::set<std::pair<Hyperedge*, Hyperedge*>> stub_arrivals_;
  // The element TaskOf was last asked about, and its task.
  Hyperedge* task_of_element_ = nullptr;
  LqnTask* task_of_ = nullptr;
};

#endif
