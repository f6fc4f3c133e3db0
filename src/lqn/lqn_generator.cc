#include "lqn/lqn_generator.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <utility>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/device_directory.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_device.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph_mend.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_writer.h"
#include "lqn/mstack.h"
#include "paths/hyperedge.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"

namespace {

// The most walks again in a model: branches that walk the path after an or-join by themselves
// (Rewalk) and plug-ins walked again for another stub (WalkPluginAgain). Each walks a whole path,
// so joins after joins would multiply the walks.
constexpr int kMostRewalks = 64;
// How many elements those walks may walk again beyond as many as the walk itself took: past
// that, a branch that would walk on ends at its join, and a plug-in is not walked again.
constexpr std::size_t kRewalkSlack = 10000;

const char* NameOf(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

// An element's own name for the activities made for it, or `fallback` when it has none.
std::string NameOr(Hyperedge* element, const char* fallback) {
  const char* name = NameOf(element);
  return name[0] != '\0' ? name : fallback;
}

// A step of a path that leads to one activity at most (a reply besides).
bool IsStep(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::SEQUENCE ||
         activity->GetConnection() == LqnActivity::SEND_REPLY;
}

template <typename T>
std::vector<T> ListOf(Cltn<T>* list) {
  std::vector<T> items;
  if (list == nullptr) return items;
  items.reserve(static_cast<std::size_t>(list->Size()));
  for (int i = 0; i < list->Size(); ++i) items.push_back(list->GetAt(i));
  return items;
}

// The element across each of the nodes (that has one), in node order.
template <typename Step>
std::vector<Hyperedge*> Across(Cltn<Node*>* nodes, Step step) {
  std::vector<Hyperedge*> elements;
  for (int i = 0; i < nodes->Size(); ++i) {
    const Node* node = nodes->GetAt(i);
    if (Hyperedge* element = node != nullptr ? step(node) : nullptr) elements.push_back(element);
  }
  return elements;
}

}  // namespace

// The state of an or-fork or and-fork whose branches are walked one after the other.
struct LqnGenerator::ForkWalk {
  Hyperedge* fork;
  LqnTask* task;
  LqnActivity* activity;
  Mstack* stack;  // the stack at the fork, which the last branch goes on with
  std::vector<Branch> branches;
  std::vector<float> shares;  // or-forks only
  double weight;              // of the way at the fork
  Lineage lineage;            // of the way at the fork
};

// The state of a dynamic stub whose plug-in maps are walked one after the other.
struct LqnGenerator::PluginWalk {
  Stub* stub;
  Hyperedge* from;
  LqnTask* task;
  Mstack* stack;
  LqnActivity* fork;
  LqnActivity* join;
  std::vector<Map*> plugins;
  std::vector<float> shares;
  std::vector<Hyperedge*> following;
  std::vector<StubExit> exits;
  double weight;     // of the way at the stub
  Lineage lineage;   // of the way at the stub
  bool first_reach;  // whether the walk reached the stub for the first time
};

LqnGenerator* LqnGenerator::Instance() {
  static LqnGenerator* generator = nullptr;
  if (generator == nullptr) {
    LqnTrace("------------------------------------------------------------\n");
    LqnTrace("                 Begin LqnGenerator\n");
    LqnTrace("------------------------------------------------------------\n\n");
    generator = new LqnGenerator();
  }
  return generator;
}

LqnGenerator::LqnGenerator() = default;

void LqnGenerator::Log(const char* format, ...) {
  if (log_ == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(log_, format, arguments);
  va_end(arguments);
}

// ---- The run

LqnGenerator::Outcome LqnGenerator::Transmorgrify(Cltn<Map*>* maps, DeviceDirectory* devices,
                                                  const std::string& design_path, FILE* model,
                                                  FILE* log) {
  log_ = log;
  // Every warning of the run is in the log as well.
  FILE* const previous_warning_log = SetLqnWarningLog(log);
  LqnTrace("==================== Begin Transmorgrify ===================\n\n");
  Reset();
  CreateDevices(devices);
  // No element of any map is visited when the traversal begins.
  Hyperedge::ClearAllVisited();
  for (Map* map : ListOf(maps)) {
    std::vector<Hyperedge*> map_starts;
    for (Path* path : ListOf(map->Paths())) {
      if (IsOfType(path->StartEdge(), kEdgeStart)) map_starts.push_back(path->StartEdge());
    }
    LogMapStatistics(map, static_cast<int>(map_starts.size()));
    if (map->IsRootMap() && map->HasNoParents()) {
      current_map_ = map;
      current_stub_ = nullptr;
      Log("Map%d '%s' is the top level root map!\n", map->Id(), map->GetName());
      root_starts_.insert(root_starts_.end(), map_starts.begin(), map_starts.end());
    }
    CreateTasks(map->ComponentReferences());
  }
  LqnTrace("*** Converting file '%s' ***\n\n", design_path.c_str());
  Log("*** Converting file '%s' ***\n\n", design_path.c_str());
  if (root_starts_.empty()) {
    // A model without a task is no model a solver reads.
    LqnTrace("No path starts in a top-level root map: there is nothing to model.\n");
    Cleanup();
    log_ = nullptr;
    SetLqnWarningLog(previous_warning_log);
    return NOTHING_TO_MODEL;
  }

  LqnTrace("\n*** Begin Path Traversal ***\n");
  for (Hyperedge* start : root_starts_) {
    // Each start point's paths are walked whole, through elements the paths of another walked
    // already: its work is its own.
    Hyperedge::ClearAllVisited();
    // An and-join that the paths of several start points come to joins them: it stays waiting
    // for the others.
    for (auto join = joins_.begin(); join != joins_.end();) {
      const bool waits =
          join->second.activity->GetConnection() == LqnActivity::AND_JOIN && !join->second.gone_on;
      join = waits ? std::next(join) : joins_.erase(join);
    }
    waiting_joins_.clear();
    stub_arrivals_.clear();
    plugin_walks_.clear();
    visit_log_.clear();
    join_arrival_log_.clear();
    stub_arrival_log_.clear();
    Start2Lqn(start);
    RunWork();
    while (GoOnFromWaitingJoin()) RunWork();
    // A path stopped where it met elements walked before, or at an and-join not all of whose
    // branches came, leaves its calls unanswered; the next path starts with none pending.
    for (auto& [element, join] : joins_) DrainWaiting(&join, nullptr);
    DrainStack();
    at_ = Position();
  }
  LqnTrace("\n*** End Path Traversal ***");
  ShareOutWays();
  const auto note = [this](const std::string& change) { Log("%s\n", change.c_str()); };
  MendForSolver(model_.get(), note);
  LqnWriter writer(*model_);
  // A call the walk left unresolved is written as asynchronous; the log says so, as the file does.
  for (const auto& task : model_->Tasks()) {
    for (const LqnActivity* activity : task->Activities()) {
      if (activity->GetCallType() == LqnActivity::UNRESOLVED && activity->CallTarget() != nullptr)
        Log("Activity %s makes a call to %s that was not properly resolved, assuming "
            "asynchronous.\n",
            writer.NameOf(activity), writer.NameOf(activity->CallTarget()));
    }
  }
  const bool written = writer.Write(model);
  LqnTrace("\n==================== End Transmorgrify ===================\n\n");
  Cleanup();
  log_ = nullptr;
  SetLqnWarningLog(previous_warning_log);
  return written ? WRITTEN : WRITE_FAILED;
}

void LqnGenerator::Reset() {
  model_ = std::make_unique<Lqn>();
  stacks_.clear();
  stacks_.push_back(std::make_unique<Mstack>(1));
  current_stack_ = stacks_.back().get();
  last_stack_number_ = 1;
  root_starts_.clear();
  current_map_ = nullptr;
  loop_scopes_.clear();
  current_stub_ = nullptr;
  stub_exits_ = nullptr;
  work_.clear();
  at_ = Position();
  ways_out_.clear();
  placed_.clear();
  returns_.clear();
  return_index_.clear();
  joins_.clear();
  stub_arrivals_.clear();
  plugin_walks_.clear();
  plugins_walking_.clear();
  visit_log_.clear();
  join_arrival_log_.clear();
  stub_arrival_log_.clear();
  rewalks_ = 0;
  walked_ = 0;
  walked_again_ = 0;
  task_of_element_ = nullptr;
  task_of_ = nullptr;
}

void LqnGenerator::Cleanup() {
  // The traversal's marks are not left for the editor's own walks.
  Hyperedge::ClearAllVisited();
  stacks_.clear();
  current_stack_ = nullptr;
  root_starts_.clear();
  at_ = Position();
  ways_out_.clear();
  placed_.clear();
  returns_.clear();
  return_index_.clear();
  joins_.clear();
  stub_arrivals_.clear();
  visit_log_.clear();
  join_arrival_log_.clear();
  stub_arrival_log_.clear();
  task_of_element_ = nullptr;
  task_of_ = nullptr;
  model_.reset();
}

void LqnGenerator::LogMapStatistics(Map* map, int start_count) {
  if (map->IsRootMap())
    Log("Root map%d '%s' has:\n", map->Id(), map->GetName());
  else if (map->IsPluginMap())
    Log("Plug-in map%d '%s' has:\n", map->Id(), map->GetName());
  else
    Log("Map%d '%s' has:\n", map->Id(), map->GetName());
  Log("\t%d component references\n", map->ComponentReferences()->Size());
  Log("\t%d paths\n", map->Paths()->Size());
  Log("\t%d start points\n", start_count);
  Log("\t%d responsibilities\n", map->ResponsibilityReferences()->Size());
}

void LqnGenerator::CreateDevices(DeviceDirectory* directory) {
  Cltn<Device*>* devices = directory->Devices();
  LqnTrace("CreateDevices: %d devices.\n", devices->Size());
  for (Device* device : ListOf(devices)) {
    if (device->Type() != kDeviceProcessor) {
      LqnWarning("(Warning: device '%s' is not a processor.)\n", device->Name());
      continue;
    }
    std::string name = device->Name();
    if (name.empty()) {
      name = "P" + std::to_string(device->Id());
      LqnWarning("(Warning: processor (id %d) has no name, using '%s'.)\n", device->Id(),
                 name.c_str());
    }
    const double op_time = device->OpTime();
    float speed_factor = 1.0f / static_cast<float>(op_time);
    // A time the model cannot turn into a rate (none, or so small that the rate overflows) is
    // taken as 1.
    if (!(op_time > 0.0) || !std::isfinite(speed_factor)) {
      LqnWarning(
          "(Warning: processor '%s' (id %d): op time improperly specified as %lf, using 1.0.)\n",
          name.c_str(), device->Id(), op_time);
      speed_factor = 1.0f;
    }
    model_->AddDevice(name, device->Id(), speed_factor);
  }
  LqnTrace("\n");
}

void LqnGenerator::CreateTasks(Cltn<ComponentReference*>* references) {
  LqnTrace("CreateTasks: %d component references.\n", references->Size());
  for (ComponentReference* reference : ListOf(references)) {
    if (model_->GetTask(reference) != nullptr) continue;
    Component* component = reference->ReferencedComponent();
    if (component == nullptr) {
      LqnWarning(
          "(Warning: component reference '%s' (id %d) does not point to a logical component.)\n",
          reference->DisplayName().c_str(), reference->Id());
      model_->AddTaskInfProc(reference);
      continue;
    }
    if (component->Kind() != kComponentProcess) {
      LqnWarning("(Warning: component '%s' (id %d) is not defined as a process.)\n",
                 component->Name(), component->Id());
    }
    if (component->ProcessorId() == -1) {
      LqnWarning(
          "(Warning: component '%s' (id %d) has no processor specified, assigning to infinite "
          "processor.)\n",
          component->Name(), component->Id());
      model_->AddTaskInfProc(reference);
    } else {
      model_->AddTask(reference, model_->GetDevice(component->ProcessorId()));
    }
  }
  LqnTrace("\n");
}

// ---- Tasks, stacks and shares

ComponentReference* LqnGenerator::ContainingReference(Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(element);
  return figure != nullptr ? figure->GetContainingComponent() : nullptr;
}

LqnTask* LqnGenerator::TaskOf(Hyperedge* element) {
  // A step's first element was the previous step's second: asked for twice in a row.
  if (element != task_of_element_) {
    task_of_element_ = element;
    task_of_ = model_->GetTask(ContainingReference(element));
  }
  return task_of_;
}

LqnTask* LqnGenerator::LoopBodyTask(LqnTask* task) {
  if (loop_scopes_.empty()) return task;
  LqnTrace("Processing loop body, ");
  // The innermost body that the task's loops lead to: a loop of a loop body's task has a body
  // of its own, whose parent is that body task.
  LqnTask* chosen = nullptr;
  for (auto scope = loop_scopes_.rbegin(); scope != loop_scopes_.rend() && !chosen; ++scope) {
    for (const LqnTask* parent = scope->body->Parent(); parent != nullptr;
         parent = parent->Parent()) {
      if (parent != task) continue;
      LqnTrace("using loop body task '%s' for task '%s'.\n", scope->body->Name().c_str(),
               task->Name().c_str());
      chosen = scope->body;
      break;
    }
  }
  if (chosen == nullptr) {
    LqnTrace("no loop body task '%s' for task '%s'.\n", loop_scopes_.back().body->Name().c_str(),
             task->Name().c_str());
    chosen = task;
  }
  LoopScope& scope = loop_scopes_.back();
  if (scope.waiting.count(chosen) == 0) return chosen;
  // A task that waits on the loop does the body's work in a task of its own.
  LqnTask*& stand_in = scope.stand_ins[chosen];
  if (stand_in == nullptr) {
    stand_in = model_->NewLoopTask(chosen);
    Log("Loop h%d: task %s waits on the calls that lead to the loop, so %s does its work in the "
        "loop body.\n",
        scope.loop->Number(), chosen->Name().c_str(), stand_in->Name().c_str());
  }
  LqnTrace("Task '%s' stands in for task '%s', which waits on the loop.\n",
           stand_in->Name().c_str(), chosen->Name().c_str());
  return stand_in;
}

LqnTask* LqnGenerator::WorkingTask(Hyperedge* element) {
  if (LqnTask* task = TaskOf(element)) return LoopBodyTask(task);
  // The elements outside every component that a path passes in a row share one task: the
  // branch goes on in the task made for the first of them, where its calls leave from.
  if (LqnTask* here = PositionTask(); here != nullptr && here->IsOutside()) return here;
  // The first of them gets a task of its own, with an entry that the pending call goes to.
  LqnTask* task = model_->NewDefaultTask();
  LqnEntry* entry = task->NewEntry();
  if (current_stack_->MessageCount() > 0) current_stack_->GetLastMessage()->SetTarget(entry);
  ComeInBy(entry);
  return task;
}

void LqnGenerator::EnterAnew(LqnTask* task) {
  LqnTask* here = PositionTask();
  const LqnMessage* top =
      current_stack_->MessageCount() > 0 ? current_stack_->GetLastMessage() : nullptr;
  const bool leaving = top != nullptr && top->TargetEntry() == nullptr &&
                       top->SourceActivity() != nullptr && top->SourceActivity() == at_.activity;
  // Unless the path has just left the task it is in, it leaves it now, as it would leave a
  // component.
  if (here != nullptr && here != task && !leaving && !here->IsReference()) {
    LqnTrace("Leaving task %s.\n", here->Name().c_str());
    current_stack_->Push(std::make_unique<LqnMessage>(Departure(here)));
  }
  ArriveIn(task);
}

LqnTask* LqnGenerator::PositionTask() const {
  if (at_.activity != nullptr) return at_.activity->Task();
  return at_.entry != nullptr ? at_.entry->Task() : nullptr;
}

LqnPlacement LqnGenerator::FindPlacement(LqnTask* task) const {
  LqnActivity* before = at_.activity;
  if (before != nullptr && before->Task() == task) {
    const int connection = before->GetConnection();
    const bool join = connection == LqnActivity::OR_JOIN || connection == LqnActivity::AND_JOIN;
    // A step that leads on already becomes the fork of the ways that go on from it.
    if (IsStep(before) || connection == LqnActivity::OR_FORK ||
        (join && before->Successors().empty()))
      return {before, nullptr};
  }
  if (before == nullptr && at_.entry != nullptr && at_.entry->Task() == task &&
      at_.entry->FirstActivity() == nullptr)
    return {nullptr, at_.entry};
  return {};
}

LqnPlacement LqnGenerator::PlacementIn(LqnTask* task) {
  const LqnPlacement placement = FindPlacement(task);
  LqnActivity* before = placement.after;
  if (before != nullptr && IsStep(before) && !before->Successors().empty()) {
    // The path goes on from one activity a second time (two ways come back from one call):
    // the activity forks, its ways parted once the walk is done (PartWays).
    before->SetConnection(LqnActivity::OR_FORK);
  }
  if (placement.after != nullptr || placement.entry != nullptr) return placement;
  // The branch stands at an activity that nothing can follow (it ends a branch already), or in
  // another task: it goes on in this task through an entry of its own.
  LqnEntry* entry = task->NewEntry();
  if (at_.activity != nullptr && at_.activity->Task() == task) {
    Log("Task %s: the path comes back to %s, which ends a branch already; it goes on through a "
        "new entry, %s.\n",
        task->Name().c_str(), at_.activity->Name().c_str(), entry->Name().c_str());
  } else {
    Log("Task %s: the path has no place among its activities; it goes on through a new entry, "
        "%s.\n",
        task->Name().c_str(), entry->Name().c_str());
  }
  ComeInBy(entry);
  return {nullptr, entry};
}

LqnActivity* LqnGenerator::Place(LqnTask* task, Hyperedge* source, const std::string& suffix) {
  const LqnPlacement placement = PlacementIn(task);
  LqnActivity* activity = task->AppendActivity(source, suffix, placement);
  Placed(placement, activity, false);
  return activity;
}

void LqnGenerator::Placed(const LqnPlacement& placement, LqnActivity* activity, bool pending) {
  // Until the walk ends, an activity placed after another keeps how likely its way is: should
  // the path go on from that activity on other ways too, the ways are shared out by it.
  activity->SetBranchProbability(at_.weight);
  placed_[activity] = Way{at_.weight, at_.lineage};
  if (placement.after != nullptr) {
    if (placement.after->GetConnection() == LqnActivity::OR_FORK &&
        std::find(ways_out_.begin(), ways_out_.end(), placement.after) == ways_out_.end())
      ways_out_.push_back(placement.after);
  }
  StandAt(activity, pending);
}

namespace {

bool IsJoin(const LqnActivity* activity) {
  return activity->Predecessors().size() > 1 || activity->GetConnection() == LqnActivity::OR_JOIN ||
         activity->GetConnection() == LqnActivity::AND_JOIN;
}

// A way that goes on from `from` straight into a join ends its branch there: it gets a step of
// its own before the join, so that `from` can fork its ways.
void StepBeforeJoins(LqnActivity* from) {
  std::vector<LqnActivity*> joins;
  for (LqnActivity* way : from->Successors()) {
    if (IsJoin(way)) joins.push_back(way);
  }
  if (joins.empty()) return;
  for (LqnActivity* join : joins)
    from->Task()->NewBranchHead(from, join)->SetConnection(LqnActivity::BRANCH_END);
  if (from->GetConnection() == LqnActivity::BRANCH_END) from->SetConnection(LqnActivity::SEQUENCE);
}

}  // namespace

void LqnGenerator::ShareOutWays() {
  for (LqnActivity* fork : ways_out_) StepBeforeJoins(fork);
  for (const auto& [call, ways] : returns_) StepBeforeJoins(call);
  std::unordered_set<const LqnActivity*> each_as_taken;
  for (LqnActivity* fork : ways_out_) {
    std::vector<LqnActivity*> ways;
    double sum = 0.0;
    for (LqnActivity* way : fork->Successors()) {
      ways.push_back(way);
      sum += way->BranchProbability();
    }
    const auto placed = placed_.find(fork);
    if (PartWays(fork, ways, placed != placed_.end() ? placed->second.weight : sum))
      each_as_taken.insert(fork);
  }
  // A call that some of the ways through the called tasks do not come back from: the caller
  // goes on only as often as the ways that do.
  for (const auto& [call, ways] : returns_) {
    const auto placed = placed_.find(call);
    if (placed == placed_.end() || !(placed->second.weight > 0.0) || call->Successors().empty() ||
        each_as_taken.count(call) != 0)
      continue;
    const double share = Together(ways) / placed->second.weight;
    if (share < 1.0 - 1e-6) GoOnOnlyAt(call, std::max(share, 0.0));
  }
  ways_out_.clear();
  placed_.clear();
  returns_.clear();
  return_index_.clear();
}

LqnGenerator::Lineage LqnGenerator::BranchLineage(Hyperedge* fork, bool side_by_side,
                                                  const Lineage& at_fork) {
  return std::make_shared<const ForkTag>(
      ForkTag{at_fork, fork, side_by_side, at_fork != nullptr ? at_fork->depth + 1 : 1});
}

int LqnGenerator::LineageDepth(const Lineage& lineage) { return lineage ? lineage->depth : 0; }

LqnGenerator::Lineage LqnGenerator::CommonLineage(const std::vector<Lineage>& lineages) {
  Lineage common = lineages.empty() ? nullptr : lineages.front();
  for (const Lineage& lineage : lineages) {
    Lineage other = lineage;
    while (LineageDepth(common) > LineageDepth(other)) common = common->parent;
    while (LineageDepth(other) > LineageDepth(common)) other = other->parent;
    while (common != other) {
      common = common->parent;
      other = other->parent;
    }
  }
  return common;
}

LqnGenerator::Parting LqnGenerator::PartingOf(const std::vector<Lineage>& lineages) {
  // Where the ways parted: the innermost fork branch that all of their lineages lie within,
  // and below it the branch of the next fork that each way took; none for a way that came back
  // from before that fork.
  const int depth = LineageDepth(CommonLineage(lineages));
  Parting parting;
  parting.parted = true;
  for (const Lineage& lineage : lineages) {
    const ForkTag* tag = lineage.get();
    while (tag != nullptr && tag->depth > depth + 1) tag = tag->parent.get();
    parting.parted = parting.parted && tag != nullptr && tag->depth == depth + 1;
    parting.taken.push_back(tag);
  }
  // Ways that took branches of different forks there (one way went through a join that ended
  // its fork before the other fork) were not parted by one fork.
  for (const ForkTag* tag : parting.taken) {
    parting.parted = parting.parted && tag->fork == parting.taken.front()->fork;
  }
  parting.side_by_side = parting.parted && parting.taken.front()->side_by_side;
  return parting;
}

double LqnGenerator::Together(const std::vector<Way>& ways) {
  if (ways.size() == 1) return ways.front().weight;
  std::vector<Lineage> lineages;
  for (const Way& way : ways) lineages.push_back(way.lineage);
  const Parting parting = PartingOf(lineages);
  double together = 0.0;
  std::vector<bool> done(ways.size(), false);
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (done[i]) continue;
    std::vector<Way> group;
    for (std::size_t j = i; j < ways.size(); ++j) {
      if (done[j] || (j != i && (!parting.parted || parting.taken[j] != parting.taken[i])))
        continue;
      done[j] = true;
      group.push_back(ways[j]);
    }
    const double weight = Together(group);
    // Ways that no one fork parted run side by side (PartWays).
    together =
        parting.side_by_side || !parting.parted ? std::max(together, weight) : together + weight;
  }
  return together;
}

void LqnGenerator::GoOnFromJoin(const std::vector<Way>& arrivals) {
  if (arrivals.empty()) return;
  at_.weight = Together(arrivals);
  std::vector<Lineage> lineages;
  for (const Way& way : arrivals) lineages.push_back(way.lineage);
  at_.lineage = CommonLineage(lineages);
}

void LqnGenerator::GoOnOnlyAt(LqnActivity* from, double share) {
  LqnTask* task = from->Task();
  const int connection = from->GetConnection();
  if (connection != LqnActivity::OR_FORK) {
    // The ways on become one branch of the choice.
    if (connection == LqnActivity::AND_FORK || from->Successors().size() > 1) {
      std::vector<LqnActivity*> ways;
      for (LqnActivity* way : from->Successors()) ways.push_back(way);
      task->GatherBranches(from, ways, LqnActivity::AND_FORK);
    }
    from->SetConnection(LqnActivity::OR_FORK);
    from->Successors().front()->SetBranchProbability(1.0);
  }
  for (LqnActivity* way : from->Successors())
    way->SetBranchProbability(way->BranchProbability() * share);
  LqnActivity* elsewhere = task->NewActivity();
  LqnTask::LinkActivities(from, elsewhere);
  task->AddActivity(elsewhere);
  elsewhere->SetBranchProbability(1.0 - share);
  Log("Activity %s: the path goes on from it only as often as %f of the times it runs; %s, of no "
      "work, stands for the others.\n",
      from->Name().c_str(), share, elsewhere->Name().c_str());
}

bool LqnGenerator::PartWays(LqnActivity* from, const std::vector<LqnActivity*>& ways,
                            double from_weight) {
  std::vector<Lineage> lineages;
  lineages.reserve(ways.size());
  for (const LqnActivity* way : ways) {
    const auto found = placed_.find(way);
    lineages.push_back(found != placed_.end() ? found->second.lineage : nullptr);
  }
  const Parting parting = PartingOf(lineages);
  const bool side_by_side = parting.side_by_side;
  const bool parted = parting.parted;
  const std::vector<const ForkTag*>& taken = parting.taken;
  double sum = 0.0;
  for (const LqnActivity* way : ways) sum += way->BranchProbability();
  const auto share = [&](double weight) {
    return sum > 0.0 ? weight / sum : 1.0 / static_cast<double>(ways.size());
  };
  LqnTask* task = from->Task();
  if (!parted) {
    // No one fork parted the ways (one of them left before the fork where the others parted):
    // they run side by side, each as often as the design takes it.
    from->SetConnection(LqnActivity::AND_FORK);
    Log("Activity %s: the path goes on from it on %d ways that no one fork parts; they run side "
        "by side, each as often as its way is taken.\n",
        from->Name().c_str(), static_cast<int>(ways.size()));
    for (LqnActivity* way : ways) {
      const double weight = way->BranchProbability();
      way->SetBranchProbability(1.0);
      if (from_weight > 0.0 && weight < from_weight * (1.0 - 1e-6))
        GoOnOnlyAt(task->GatherBranches(from, {way}, LqnActivity::OR_FORK), weight / from_weight);
    }
    return from_weight > 0.0;
  }
  if (side_by_side) {
    from->SetConnection(LqnActivity::AND_FORK);
    Log("Activity %s: the path goes on from it on %d ways, which run side by side as the branches "
        "of and-fork h%d do.\n",
        from->Name().c_str(), static_cast<int>(ways.size()), taken.front()->fork->Number());
  } else {
    from->SetConnection(LqnActivity::OR_FORK);
    Log("Activity %s: the path goes on from it on %d ways; they become alternatives, each as "
        "likely as the way that led back to it.\n",
        from->Name().c_str(), static_cast<int>(ways.size()));
  }
  // Ways that took one branch where they parted part again further in: they are gathered
  // behind a fork of their own.
  std::vector<bool> done(ways.size(), false);
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (done[i]) continue;
    std::vector<LqnActivity*> group;
    std::vector<Lineage> group_lineages;
    double weight = 0.0;
    for (std::size_t j = i; j < ways.size(); ++j) {
      if (done[j] || !parted || taken[j] != taken[i]) continue;
      done[j] = true;
      group.push_back(ways[j]);
      group_lineages.push_back(lineages[j]);
      weight += ways[j]->BranchProbability();
    }
    if (group.size() <= 1) {
      done[i] = true;
      ways[i]->SetBranchProbability(side_by_side ? 1.0 : share(ways[i]->BranchProbability()));
      continue;
    }
    LqnActivity* gathering = task->GatherBranches(
        from, group,
        PartingOf(group_lineages).side_by_side ? LqnActivity::AND_FORK : LqnActivity::OR_FORK);
    gathering->SetBranchProbability(side_by_side ? 1.0 : share(weight));
    // The gathered ways keep their weights until they are parted in turn.
    std::vector<Way> group_ways;
    for (std::size_t k = 0; k < group.size(); ++k) {
      group[k]->SetBranchProbability(group[k]->BranchProbability() * weight);
      group_ways.push_back(Way{group[k]->BranchProbability(), group_lineages[k]});
    }
    PartWays(gathering, group, Together(group_ways));
  }
  return false;
}

void LqnGenerator::StandAt(LqnActivity* activity, bool pending) {
  at_ = Position{activity, nullptr, pending, pending, at_.weight, at_.lineage};
}

void LqnGenerator::ComeInBy(LqnEntry* entry) {
  at_ = Position{nullptr, entry, false, false, at_.weight, at_.lineage};
}

LqnActivity* LqnGenerator::FreeStep(LqnTask* task) const {
  LqnActivity* step = at_.activity;
  if (!at_.sends || step == nullptr || step->Task() != task ||
      step->GetCallType() != LqnActivity::NOCALL ||
      step->GetConnection() != LqnActivity::SEQUENCE || !step->Successors().empty())
    return nullptr;
  return step;
}

LqnActivity* LqnGenerator::Departure(LqnTask* task) {
  // The branch's latest activity sends the call when it is a plain step that calls nobody yet:
  // the reply to the call may come from it.
  LqnActivity* sender = FreeStep(task);
  if (sender == nullptr) sender = Place(task);
  StandAt(sender, false);
  return sender;
}

Mstack* LqnGenerator::NewStack(const Mstack* copy_of) {
  ++last_stack_number_;
  stacks_.push_back(copy_of != nullptr ? copy_of->Copy(last_stack_number_)
                                       : std::make_unique<Mstack>(last_stack_number_));
  return stacks_.back().get();
}

std::vector<float> LqnGenerator::Shares(std::vector<float> weights, const char* what,
                                        Hyperedge* element) {
  float sum = 0.0f;
  bool below_zero = false;
  for (float& weight : weights) {
    if (!(weight >= 0.0f) || !std::isfinite(weight)) {
      weight = 0.0f;
      below_zero = true;
    }
    sum += weight;
  }
  if (below_zero) {
    LqnWarning("(Warning: %s '%s' h%d has a probability below 0, taken as 0.)\n", what,
               NameOf(element), element->Number());
  }
  if (!(sum > 0.0f) || !std::isfinite(sum)) {
    LqnWarning("(Warning: %s '%s' h%d has probabilities that add up to 0, split equally.)\n", what,
               NameOf(element), element->Number());
    for (float& weight : weights) weight = 1.0f / static_cast<float>(weights.size());
    return weights;
  }
  for (float& weight : weights) weight /= sum;
  return weights;
}

// ---- The work still to do

void LqnGenerator::PushTraverse(Hyperedge* from, Hyperedge* to) {
  if (to != nullptr) work_.push_back(Work{from, to, nullptr});
}

void LqnGenerator::WalkEach(Hyperedge* from, const std::vector<Hyperedge*>& following) {
  if (following.size() == 1) {
    PushTraverse(from, following.front());
    return;
  }
  const Position position = at_;
  Mstack* stack = current_stack_;
  // The first is walked first: it goes on top.
  for (std::size_t i = following.size(); i-- > 0;) {
    const bool last = i + 1 == following.size();
    Hyperedge* next = following[i];
    PushThen([this, from, next, position, stack, last] {
      at_ = position;
      current_stack_ = last ? stack : NewStack(stack);
      PushTraverse(from, next);
    });
  }
}

LqnGenerator::PluginScope LqnGenerator::EnterPlugin(Map* plugin, Stub* stub,
                                                    std::vector<StubExit>* exits) {
  const PluginScope kept{current_map_, current_stub_, stub_exits_};
  current_map_ = plugin;
  current_stub_ = stub;
  stub_exits_ = exits;
  return kept;
}

void LqnGenerator::LeavePlugin(const PluginScope& kept) {
  current_map_ = kept.map;
  current_stub_ = kept.stub;
  stub_exits_ = kept.exits;
}

bool LqnGenerator::WentOnInside(LqnTask* task, Stub* stub, Map* plugin) {
  LqnActivity* at = at_.activity;
  if (at == nullptr || at->Task() != task || at->GetConnection() != LqnActivity::SEQUENCE ||
      !at->Successors().empty())
    return false;
  Log("Stub %s h%d: the walk in plug-in map %s stopped before an exit, at elements walked "
      "before, so the path is taken to go through the stub.\n",
      stub->GetName(), stub->Number(), plugin->GetName());
  return true;
}

void LqnGenerator::PushThen(std::function<void()> then) {
  work_.push_back(Work{nullptr, nullptr, std::move(then)});
}

void LqnGenerator::RunWork() {
  while (!work_.empty()) {
    Work work = std::move(work_.back());
    work_.pop_back();
    if (work.then) {
      work.then();
    } else {
      Traverse(work.from, work.to);
    }
  }
}

// ---- Neighbours

std::vector<LqnGenerator::Branch> LqnGenerator::Branches(Hyperedge* element) {
  std::vector<Branch> branches;
  Cltn<Node*>* nodes = element->TargetNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    Node* node = nodes->GetAt(i);
    if (node != nullptr && node->NextEdge() != nullptr)
      branches.push_back(Branch{node, node->NextEdge()});
  }
  return branches;
}

std::vector<Hyperedge*> LqnGenerator::NextEdges(Hyperedge* element) {
  return Across(element->TargetNodes(), [](const Node* node) { return node->NextEdge(); });
}

std::vector<Hyperedge*> LqnGenerator::PreviousEdges(Hyperedge* element) {
  return Across(element->SourceNodes(), [](const Node* node) { return node->PreviousEdge(); });
}

int LqnGenerator::SynchronizationKind(Hyperedge* synchronization) {
  const std::size_t following = NextEdges(synchronization).size();
  const std::size_t preceding = PreviousEdges(synchronization).size();
  if (following > 1 && preceding == 1) return 5;
  if (following == 1 && preceding > 1) return 6;
  return 7;
}

// ---- Start points

void LqnGenerator::Start2Lqn(Hyperedge* element) {
  auto* start = static_cast<Start*>(element);
  const char* name = NameOf(start);
  const int number = start->Number();
  Visit(start);
  double mean = 1.0;
  const double parameter = start->ArrivalParameter(1);
  switch (start->ArrivalDistribution()) {
    case kArrivalNone:
      LqnWarning("(Warning: start '%s' h%d has an UNDEFINED arrival rate.)\n", name, number);
      break;
    case kArrivalExponential:
      if (parameter < 0.0) {
        LqnWarning(
            "(Warning: start '%s' h%d has an EXPONENTIAL arrival rate with negative mean, using "
            "1.0 instead.)\n",
            name, number);
      } else if (parameter == 0.0) {
        LqnWarning(
            "(Warning: start '%s' h%d has an EXPONENTIAL arrival rate with 0 mean, using 1.0 "
            "instead.)\n",
            name, number);
      } else {
        mean = parameter;
      }
      break;
    case kArrivalDeterministic:
      if (parameter < 0.0) {
        LqnWarning(
            "(Warning: start '%s' h%d has a DETERMINISTIC arrival rate with a negative value, "
            "using 1.0 instead.)\n",
            name, number);
      } else if (parameter == 0.0) {
        LqnWarning(
            "(Warning: start '%s' h%d has a DETERMINISTIC arrival rate with zero value, using 1.0 "
            "instead.)\n",
            name, number);
      } else {
        mean = parameter;
      }
      break;
    case kArrivalUniform:
    case kArrivalErlang:
    case kArrivalExpert: {
      static const char* const kKinds[] = {"UNIFORM", "ERLANG", "EXPERT"};
      LqnWarning(
          "(Warning: start '%s' h%d cannot use %s arrivals, using exponential arrivals with mean "
          "1.0.)\n",
          name, number, kKinds[start->ArrivalDistribution() - kArrivalUniform]);
      break;
    }
    default:
      break;
  }
  if (start->StreamType() == 1 && start->PopulationSize() < 1) {
    LqnWarning(
        "(Warning: start '%s' h%d has Closed Arrivals with a population size of %d, using 1 "
        "instead.)\n",
        name, number, start->PopulationSize());
  }

  LqnTask* reference_task = model_->NewRefTask();
  reference_task->NewRefEntry();
  LqnActivity* arrival = reference_task->AppendActivity();
  arrival->SetStochastic();
  arrival->SetServiceTime(mean);

  StandAt(arrival, false);
  if (ComponentReference* reference = ContainingReference(start)) {
    if (LqnTask* task = model_->GetTask(reference)) {
      LqnTrace("Start '%s' h%d is contained in task '%s'.\n", name, number, task->Name().c_str());
      LqnEntry* entry = task->NewRefEntry();
      current_stack_->Push(std::make_unique<LqnMessage>(arrival, entry));
      ComeInBy(entry);
    } else {
      LqnTrace("ERROR: no task found for component '%s' (id %d)!\n\n",
               reference->DisplayName().c_str(), reference->Id());
    }
  } else {
    LqnTrace("Start '%s' h%d is not contained in a component.\n", name, number);
    current_stack_->Push(std::make_unique<LqnMessage>(arrival));
  }

  const std::vector<Hyperedge*> following = NextEdges(start);
  if (following.size() > 1) {
    LqnTrace("ERROR: start point at hyperedge h%d has %d next edges!\n\n", number,
             static_cast<int>(following.size()));
  }
  if (!following.empty()) PushTraverse(start, following.front());
}

// ---- Walking from one element into the next

void LqnGenerator::Traverse(Hyperedge* from, Hyperedge* to) {
  const int type = to->EdgeType();
  const bool may_return = type == kEdgeLoop || type == kEdgeStub || type == kEdgeOrJoin ||
                          (type == kEdgeSynchronization && SynchronizationKind(to) == 6);
  if (to->IsVisited() && !may_return) {
    LqnWarning("(Warning: h%d has already been visited - traversal stopped.)\n", to->Number());
    if (HyperedgeFigure* figure = FigureOf(to)) figure->SetSelected();
    return;
  }
  HandleCrossing(from, to);
  Edge2Lqn(to, from);
}

int LqnGenerator::FindXing(Hyperedge* from, Hyperedge* to) {
  LqnTask* from_task = TaskOf(from);
  LqnTask* to_task = TaskOf(to);
  if (from_task == nullptr && to_task == nullptr) return NO_COMPONENT;
  if (from_task == to_task) return STAY;
  if (from_task == nullptr) return ENTER;
  if (to_task == nullptr) return LEAVE;
  return CHANGE;
}

void LqnGenerator::HandleCrossing(Hyperedge* from, Hyperedge* to) {
  switch (FindXing(from, to)) {
    case LEAVE:
      LeaveComponent2Lqn(from);
      break;
    case ENTER:
      LeaveOutsideTask();
      EnterComponent2Lqn(to);
      break;
    case CHANGE:
      LeaveComponent2Lqn(from);
      EnterComponent2Lqn(to);
      break;
    default:
      break;
  }
}

void LqnGenerator::LeaveComponent2Lqn(Hyperedge* element) {
  ComponentReference* reference = ContainingReference(element);
  if (reference == nullptr) {
    LqnTrace("ERROR: no component reference was found for h%d!\n\n", element->Number());
    return;
  }
  LqnTask* task = model_->GetTask(reference);
  if (task == nullptr) {
    LqnTrace("ERROR: no task was found for component %s (id %d)!\n\n",
             reference->DisplayName().c_str(), reference->Id());
    return;
  }
  task = LoopBodyTask(task);
  LqnTrace("Leaving task %s.\n", task->Name().c_str());
  current_stack_->Push(std::make_unique<LqnMessage>(Departure(task)));
}

void LqnGenerator::LeaveOutsideTask() {
  LqnTask* outside = PositionTask();
  if (outside == nullptr || !outside->IsOutside()) return;
  // The branch is in a task made for elements outside every component, and the path now goes
  // into a component: it leaves that task as it would leave a component, so that coming back
  // to a caller is answered from there.
  LqnTrace("Leaving task %s.\n", outside->Name().c_str());
  current_stack_->Push(std::make_unique<LqnMessage>(Departure(outside)));
}

void LqnGenerator::EnterComponent2Lqn(Hyperedge* element) {
  ComponentReference* reference = ContainingReference(element);
  if (reference == nullptr) {
    LqnTrace("ERROR EnterComponent2Lqn: no component reference was found for hyperedge (h%d)!\n\n",
             element->Number());
    return;
  }
  LqnTask* task = model_->GetTask(reference);
  if (task == nullptr) {
    LqnTrace(
        "ERROR EnterComponent2Lqn: no task was found for component reference '%s' (id %d)!\n\n",
        reference->DisplayName().c_str(), reference->Id());
    return;
  }
  LqnTrace("Entering task '%s'.\n", task->Name().c_str());
  ArriveIn(LoopBodyTask(task));
}

void LqnGenerator::ArriveIn(LqnTask* task) {
  Mstack* stack = current_stack_;
  LqnMessage* top = stack->MessageCount() > 0 ? stack->GetLastMessage() : nullptr;
  if (top != nullptr && top->TargetEntry() == nullptr && top->SourceTask() == task &&
      top->SourceActivity() != nullptr) {
    // Back in the task it left, having reached no other: the path never left it.
    LqnTrace("Back in task '%s' without having reached another.\n", task->Name().c_str());
    StandAt(stack->Pop()->SourceActivity(), true);
  } else if (stack->FindTask(task) == 0) {
    LqnTask* last = stack->MessageCount() > 0 ? stack->GetLastTask() : nullptr;
    LqnTrace("Undetermined call detected from task '%s' to task '%s'.\n",
             last != nullptr ? last->Name().c_str() : "", task->Name().c_str());
    stack->Print();
    LqnEntry* entry = task->NewEntry();
    if (stack->MessageCount() > 0) stack->GetLastMessage()->SetTarget(entry);
    ComeInBy(entry);
  } else if (stack->GetTaskPreviousTo(stack->GetLastTask()) == task) {
    ResolveSyncCall(task);
  } else {
    ResolveForwarding(task);
  }
}

void LqnGenerator::ReturnTo(const LqnMessage* call, LqnTask* task) {
  // The path is back with the caller, after the activity that made the call.
  if (call != nullptr && call->SourceActivity() != nullptr &&
      call->SourceActivity()->Task() == task) {
    LqnActivity* caller = call->SourceActivity();
    const auto [index, first] = return_index_.emplace(caller, returns_.size());
    if (first) returns_.emplace_back(caller, std::vector<Way>());
    returns_[index->second].second.push_back(Way{at_.weight, at_.lineage});
    at_ = Position{call->SourceActivity(), nullptr, false, true, at_.weight, at_.lineage};
    return;
  }
  // The pending calls did not lead back to the task: the path comes into it anew.
  LqnWarning("(Warning: no call of task '%s' was found to come back to.)\n", task->Name().c_str());
  ComeInBy(task->NewEntry());
}

void LqnGenerator::SendReply(LqnActivity* replier, LqnEntry* entry) {
  if (replier == nullptr || entry == nullptr) return;
  // A reply comes from the graph of the entry it answers; a way that came into the task through
  // another entry leaves it to MendReplies to answer the call where its ways end.
  if (replier->Entry() != entry) {
    LqnWarning(
        "(Warning: activity '%s' is not in the graph of entry '%s' and cannot reply to it.)\n",
        replier->Name().c_str(), entry->Name().c_str());
    return;
  }
  replier->SetReply(entry);
}

bool LqnGenerator::PopReply(const char* kind, LqnActivity** replier) {
  LqnTrace("%s interaction detected.\n", kind);
  current_stack_->Print();
  std::unique_ptr<LqnMessage> reply = current_stack_->PopAndSetType(LqnMessage::REPLY_MSG);
  if (reply == nullptr) return false;
  if (reply->TargetEntry() != nullptr)
    LqnTrace("ERROR %s interaction: reply message should not have a target entry!\n\n", kind);
  if (reply->SourceActivity() == nullptr)
    LqnTrace("ERROR %s interaction: reply message does not have a source activity!\n\n", kind);
  *replier = reply->SourceActivity();
  return true;
}

void LqnGenerator::Answered(const LqnMessage& call) {
  // On another way the caller's entry forwarded this request: as the answer comes back to the
  // caller here, it calls and waits on every way, and its entry is answered where its ways end.
  LqnActivity* caller = call.SourceActivity();
  LqnEntry* forwarding = caller != nullptr ? caller->ReplyTo() : nullptr;
  if (forwarding == nullptr || !forwarding->Forwards() ||
      forwarding->ForwardTarget() != call.TargetEntry())
    return;
  forwarding->StopForwarding();
  caller->DropReply();
  Log("Entry %s: %s calls %s and waits for its answer, as another way comes back from it to the "
      "caller; the entry does not forward it.\n",
      forwarding->Name().c_str(), caller->Name().c_str(), call.TargetEntry()->Name().c_str());
}

void LqnGenerator::ResolveSyncCall(LqnTask* task) {
  Mstack* stack = current_stack_;
  LqnActivity* replier = nullptr;
  if (!PopReply("SYNC", &replier)) {
    ReturnTo(nullptr, task);
    return;
  }
  std::unique_ptr<LqnMessage> call = stack->PopAndSetType(LqnMessage::SYNC_MSG);
  if (call != nullptr) {
    SendReply(replier, call->TargetEntry());
    Answered(*call);
  }
  ReturnTo(call.get(), task);
  call.reset();
  stack->Print();
  LqnTrace("SYNC interaction processed.\n");
}

void LqnGenerator::ResolveForwarding(LqnTask* task) {
  Mstack* stack = current_stack_;
  LqnActivity* replier = nullptr;
  if (!PopReply("FWD", &replier)) {
    ReturnTo(nullptr, task);
    return;
  }

  // Each task of the chain replies to its own entry and its entry forwards to the next one.
  // The chain ends at the task the path is back in: at the call it made, should the path have
  // come into a task of the chain without a call (out of a stub's plug-in, say).
  LqnEntry* forwarded_to = stack->PopEntry();
  SendReply(replier, forwarded_to);
  while (stack->MessageCount() > 1 && forwarded_to != nullptr && stack->GetLastTask() != task &&
         stack->GetTaskPreviousTo(stack->GetLastTask()) != task) {
    LqnActivity* sender = stack->PopActivity();
    LqnEntry* entry = stack->PopEntry();
    if (sender == nullptr || entry == nullptr) break;
    Forward(sender, entry, forwarded_to);
    forwarded_to = entry;
  }
  const bool own_call = stack->MessageCount() > 0 && stack->GetLastTask() == task;
  LqnActivity* sender = stack->MessageCount() > 0 && !own_call ? stack->PopActivity() : nullptr;
  std::unique_ptr<LqnMessage> call = stack->PopAndSetType(LqnMessage::SYNC_MSG);
  if (call != nullptr && call->TargetEntry() != nullptr) {
    LqnEntry* called = call->TargetEntry();
    if (forwarded_to != nullptr) {
      Forward(sender, called, forwarded_to);
    } else {
      SendReply(sender, called);
    }
    // The path is back in the task that made the call: the call is answered.
    LqnActivity* caller = call->SourceActivity();
    if (caller != nullptr && caller->Task() == task) Answered(*call);
  }
  ReturnTo(call.get(), task);
  call.reset();
  stack->Print();
  LqnTrace("FWD interaction processed.\n");
}

namespace {

// Whether every way through the activity's entry passes the activity: no fork lies before it on
// its way whose branches have not met again by then.
bool OnEveryWay(const LqnActivity* activity) {
  int joins_passed = 0;
  // A graph holds no circle; the bound only keeps a broken one from holding the walk.
  std::size_t steps = activity->Task() != nullptr ? activity->Task()->Activities().size() + 1 : 1;
  for (const LqnActivity* at = activity; steps-- > 0;) {
    const auto& before = at->Predecessors();
    if (before.empty()) return joins_passed == 0;
    if (before.size() > 1) ++joins_passed;
    const LqnActivity* previous = before.front();
    if (previous->Successors().size() > 1 || previous->GetConnection() == LqnActivity::OR_FORK ||
        previous->GetConnection() == LqnActivity::AND_FORK) {
      if (joins_passed == 0) return false;
      --joins_passed;
    }
    at = previous;
  }
  return false;
}

}  // namespace

void LqnGenerator::Forward(LqnActivity* sender, LqnEntry* entry, LqnEntry* target) {
  // The entry passes its request on to the target, which answers the entry's caller: so it does
  // when every request to the entry is passed on, from the one way through its graph, and no
  // other way comes back from the target to the sender. Else the request is a call the target
  // answers back to the sender, and the entry is answered where its ways end (MendReplies).
  const bool every_way = sender == nullptr || (sender->Entry() == entry && OnEveryWay(sender));
  const bool answered = sender != nullptr && sender->GetCallType() == LqnActivity::SYNC &&
                        sender->CallTarget() == target;
  if (every_way && !answered && (!entry->Forwards() || entry->ForwardTarget() == target)) {
    entry->SetForwarding(target);
    SendReply(sender, entry);
    return;
  }
  sender->SetCallTarget(target);
  sender->SetCallType(LqnActivity::SYNC);
  Log("Entry %s: %s calls %s and waits for its answer, as %s; the entry does not forward it.\n",
      entry->Name().c_str(), sender->Name().c_str(), target->Name().c_str(),
      answered                   ? "another way comes back from it to the caller"
      : every_way                ? "the entry forwards its requests elsewhere already"
      : sender->Entry() == entry ? "it is sent from a branch of a fork"
                                 : "it is sent from the graph of another entry");
}

// ---- Elements

void LqnGenerator::Edge2Lqn(Hyperedge* element, Hyperedge* from) {
  const std::vector<Hyperedge*> following = NextEdges(element);
  switch (element->EdgeType()) {
    case kEdgeResponsibility:
      Responsibility2Lqn(element, following);
      break;
    case kEdgeOrFork:
      LqnTrace("Or Fork with %d branches found at h%d.", static_cast<int>(following.size()),
               element->Number());
      Fork2Lqn(element, LqnActivity::OR_FORK);
      break;
    case kEdgeOrJoin: {
      const int incoming = static_cast<OrJoin*>(element)->BranchCount();
      LqnTrace("Or Join with %d branches found at h%d.",
               static_cast<int>(PreviousEdges(element).size()), element->Number());
      Join2Lqn(element, "OrJoin", LqnActivity::OR_JOIN, "OrJoinBranch", incoming, following);
      break;
    }
    case kEdgeSynchronization: {
      const int preceding = static_cast<int>(PreviousEdges(element).size());
      switch (SynchronizationKind(element)) {
        case 5:
          LqnTrace("And Fork with %d branches found at h%d.", static_cast<int>(following.size()),
                   element->Number());
          Fork2Lqn(element, LqnActivity::AND_FORK);
          break;
        case 6:
          LqnTrace("And Join with %d branches found at h%d.", preceding, element->Number());
          Join2Lqn(element, "AndJoin", LqnActivity::AND_JOIN, "AndBranch", element->SourceCount(),
                   following);
          break;
        default:
          LqnTrace("And Synchronization found at h%d ", element->Number());
          LqnTrace("[branch in = %d, branch out = %d].", preceding,
                   static_cast<int>(following.size()));
          LqnTrace(element->IsVisited() ? " (already visited)\n" : " (first visit)\n");
          // A bar with one branch in and one out synchronises nothing: the path goes through it.
          if (preceding <= 1 && following.size() <= 1) {
            Pass2Lqn(element, following, "");
            break;
          }
          Visit(element);
          break;
      }
      break;
    }
    case kEdgeResult:
      End2Lqn(element);
      break;
    case kEdgeStub:
      Stub2Lqn(static_cast<Stub*>(element), from, following);
      break;
    case kEdgeTimer:
      LqnTrace("Timer found at h%d.\n", element->Number());
      Pass2Lqn(element, following, "ERROR: timer at h%d should not have %d next edges!\n\n");
      break;
    case kEdgeWait:
      LqnTrace("Wait found at h%d.\n", element->Number());
      Pass2Lqn(element, following, "ERROR: wait at h%d should not have %d next edges!\n\n");
      break;
    case kEdgeLoop:
      Loop2Lqn(element, following);
      break;
    default:
      Pass2Lqn(element, following, "ERROR: h%d should only have one, not %d next edges!\n\n");
      break;
  }
}

void LqnGenerator::Pass2Lqn(Hyperedge* element, const std::vector<Hyperedge*>& following,
                            const char* error) {
  Visit(element);
  if (following.size() > 1) LqnTrace(error, element->Number(), static_cast<int>(following.size()));
  if (!following.empty()) PushTraverse(element, following.front());
}

void LqnGenerator::Responsibility2Lqn(Hyperedge* element,
                                      const std::vector<Hyperedge*>& following) {
  Visit(element);
  LqnTask* task = WorkingTask(element);
  const LqnPlacement placement = PlacementIn(task);
  Placed(placement,
         task->AddResponsibilityActivity(static_cast<ResponsibilityReference*>(element), placement),
         true);
  if (following.size() > 1) {
    LqnTrace("ERROR: responsibility %s at h%d should have only one, ", NameOf(element),
             element->Number());
    LqnTrace("not %d next edges!\n\n", static_cast<int>(following.size()));
  }
  if (!following.empty()) PushTraverse(element, following.front());
}

void LqnGenerator::Fork2Lqn(Hyperedge* fork, int kind) {
  Mstack* fork_stack = current_stack_;
  if (fork->IsVisited()) {
    LqnTrace(" (already visited)\n");
    return;
  }
  LqnTrace(" (first visit)\n");
  Visit(fork);
  auto walk = std::make_shared<ForkWalk>();
  walk->fork = fork;
  walk->task = WorkingTask(fork);
  walk->stack = fork_stack;
  walk->weight = at_.weight;
  walk->lineage = at_.lineage;
  walk->branches = Branches(fork);
  const bool alternatives = kind == LqnActivity::OR_FORK;
  walk->activity = Place(walk->task, fork, alternatives ? "OrFork" : "AndFork");
  walk->activity->SetConnection(kind);
  if (alternatives) {
    std::vector<float> weights;
    for (const Branch& branch : walk->branches) {
      const BranchCharacteristic* characteristic =
          static_cast<OrFork*>(fork)->BranchOf(branch.node);
      weights.push_back(characteristic != nullptr ? characteristic->Probability() : 1.0f);
    }
    walk->shares = Shares(std::move(weights), "or-fork", fork);
  }
  if (!walk->branches.empty()) ForkBranch(walk, 0);
}

void LqnGenerator::ForkBranch(const std::shared_ptr<ForkWalk>& walk, std::size_t index) {
  const Branch& branch = walk->branches[index];
  LqnTask* task = walk->task;
  // Each branch starts with an activity of its own after the fork, an and-fork's too: were a
  // branch to go on from the task's latest activity, it would follow the branch before it.
  const bool alternatives = !walk->shares.empty();
  LqnActivity* start = task->NewActivity(branch.next, alternatives ? "OrBranch" : "AndBranch");
  if (alternatives) start->SetBranchProbability(walk->shares[index]);
  LqnTask::LinkActivities(walk->activity, start);
  task->AddActivity(start);
  StandAt(start, true);
  at_.weight = walk->weight * (alternatives ? walk->shares[index] : 1.0);
  at_.lineage = BranchLineage(walk->fork, !alternatives, walk->lineage);
  // A call the branch makes from its first step is shared out as the calls made further on are.
  placed_[start] = Way{at_.weight, at_.lineage};
  // Every branch but the last walks on a copy of the calls pending at the fork.
  const bool last = index + 1 == walk->branches.size();
  current_stack_ = last ? walk->stack : NewStack(walk->stack);
  if (!last) PushThen([this, walk, index] { ForkBranch(walk, index + 1); });
  PushTraverse(walk->fork, branch.next);
}

void LqnGenerator::Join2Lqn(Hyperedge* join, const char* word, int kind, const char* branch_word,
                            int incoming, const std::vector<Hyperedge*>& following) {
  LqnTask* task = nullptr;
  Join* state = nullptr;
  // How likely the way that comes is, and the fork branches it lies on, as it comes.
  const Way way{at_.weight, at_.lineage};
  auto found = joins_.find(join);
  if (join->IsVisited() || found != joins_.end()) {
    LqnTrace(" (already visited)\n");
    if (found == joins_.end()) return;
    state = &found->second;
    task = state->activity->Task();
    if (!loop_scopes_.empty() && loop_scopes_.back().waiting.count(task) != 0) {
      // The join is in a task that waits on the loop whose body the path is in: the body cannot
      // come back into it, so the path ends where it is.
      Log("Join h%d: the body of loop h%d comes to it in task %s, which waits on the loop; the "
          "path ends before it.\n",
          join->Number(), loop_scopes_.back().loop->Number(), task->Name().c_str());
      DrainStack();
      return;
    }
    state->activity->CountArrival();
    join_arrival_log_.push_back(join);
    // A join is in the task of its first arrival (for a join outside every component, the task
    // made for it); a later branch that stands elsewhere comes into that task through an entry
    // of its own.
    if (PositionTask() != task) EnterAnew(task);
  } else {
    LqnTrace(" (first visit)\n");
    Visit(join);
    task = WorkingTask(join);
    LqnActivity* activity = task->NewActivity(join, word);
    activity->SetConnection(kind);
    state = &joins_.emplace(join, Join{activity, {}, {}, {}, false, 0}).first->second;
  }

  // The branch ends with its latest activity in the join's task, or with one of its own there;
  // a way that comes to the join again from the same activity (two ways back from one call) is
  // one arrival more on the branch it ended already.
  LqnActivity* branch_end = at_.activity;
  const auto& ends = state->branch_ends;
  const bool new_end = std::find(ends.begin(), ends.end(), branch_end) == ends.end();
  if (new_end) {
    // A way back from a call ends its branch with a step of its own, as likely as it is: other
    // ways may come back from that call too.
    if (!at_.joins || branch_end == nullptr || branch_end->Task() != task || !IsStep(branch_end) ||
        !branch_end->Successors().empty() || return_index_.count(branch_end) != 0)
      branch_end = Place(task, nullptr, branch_word);
    branch_end->SetConnection(LqnActivity::BRANCH_END);
    state->branch_ends.push_back(branch_end);
  }
  state->arrivals.push_back(Arrival{way, branch_end, current_stack_});

  if (state->gone_on) {
    // The path went on from the join before this branch came (see GoOnFromWaitingJoin): the
    // branch joins it where it can.
    LqnActivity* activity = state->activity;
    const bool same_graph =
        branch_end->Entry() == activity->Entry() && activity->GetConnection() == kind;
    if (new_end && same_graph && !Leads(activity, branch_end)) {
      LqnTask::LinkActivities(branch_end, activity);
    } else if (new_end && same_graph) {
      branch_end->SetConnection(LqnActivity::END_ACTIVITY);
      Log("Join h%d: the branch ending with %s comes after the path went on from it, on a way "
          "that runs round from the join; that branch ends there.\n",
          join->Number(), branch_end->Name().c_str());
    } else if (new_end) {
      branch_end->SetConnection(LqnActivity::END_ACTIVITY);
      Log("Join h%d: the branch ending with %s comes after the path went on from it, through "
          "entry %s; an activity graph cannot join the graph of another entry, so that branch "
          "ends there.\n",
          join->Number(), branch_end->Name().c_str(),
          branch_end->Entry() != nullptr ? branch_end->Entry()->Name().c_str() : "(none)");
    }
    DrainStack();
    return;
  }
  if (state->activity->Arrivals() != incoming + state->extra) {
    // The branch waits for the others, with its pending calls.
    state->waiting.push_back(current_stack_);
    if (kind == LqnActivity::OR_JOIN &&
        std::find(waiting_joins_.begin(), waiting_joins_.end(), join) == waiting_joins_.end())
      waiting_joins_.push_back(join);
    return;
  }
  state->gone_on = true;
  FinishJoin(state, join);
  if (following.size() > 1) {
    if (kind == LqnActivity::OR_JOIN) {
      LqnTrace("ERROR LqnGenerator::Join2Lqn: Or Join at h%d has %d next edges!\n\n",
               join->Number(), static_cast<int>(following.size()));
    } else {
      LqnTrace("ERROR: And Join at h%d has %d next edges!\n\n", join->Number(),
               static_cast<int>(following.size()));
    }
  }
  if (!following.empty()) PushTraverse(join, following.front());
}

void LqnGenerator::FinishJoin(Join* join, Hyperedge* element) {
  LqnActivity* activity = join->activity;
  LqnTask* task = activity->Task();
  const bool or_join = activity->GetConnection() == LqnActivity::OR_JOIN;
  // The walk goes on with the calls of the branch that arrived last, so the join is in the
  // graph of the entry that branch came in by.
  LqnEntry* entry = join->branch_ends.empty() ? nullptr : join->branch_ends.back()->Entry();
  const auto joins_here = [task, entry](const LqnActivity* end) {
    return end->Task() == task && end->Entry() == entry;
  };
  // An or-join's branch that cannot join that graph walks the path after the join by itself;
  // ways that came back from one call walk it once, as likely as all of them.
  std::vector<Rewalk> rewalks;
  std::vector<Way> ways;
  std::vector<Way> joined;
  const bool goes_on = !NextEdges(element).empty();
  for (const Arrival& arrival : join->arrivals) {
    ways.push_back(arrival.way);
    if (arrival.stack == nullptr || joins_here(arrival.end) || arrival.stack == current_stack_) {
      joined.push_back(arrival.way);
      continue;
    }
    auto same = std::find_if(rewalks.begin(), rewalks.end(),
                             [&](const Rewalk& rewalk) { return rewalk.end == arrival.end; });
    if (same != rewalks.end()) {
      same->way.weight += arrival.way.weight;
    } else if (or_join && goes_on && rewalks_ < kMostRewalks) {
      ++rewalks_;
      rewalks.push_back(Rewalk{arrival.end, arrival.stack, arrival.way});
    }
  }
  DrainWaiting(join, current_stack_, rewalks);
  LqnActivity* gathered = nullptr;
  int count = 0;
  for (LqnActivity* end : join->branch_ends) {
    if (joins_here(end)) {
      LqnTask::LinkActivities(end, activity);
      gathered = end;
      ++count;
      continue;
    }
    const bool walks_on = std::any_of(rewalks.begin(), rewalks.end(),
                                      [end](const Rewalk& rewalk) { return rewalk.end == end; });
    if (!walks_on) end->SetConnection(LqnActivity::END_ACTIVITY);
    Log("Join h%d: the branch ending with %s comes in through entry %s, not %s; an activity "
        "graph cannot join the graph of another entry, so that branch %s.\n",
        element->Number(), end->Name().c_str(),
        end->Entry() != nullptr ? end->Entry()->Name().c_str() : "(none)",
        entry != nullptr ? entry->Name().c_str() : "(none)",
        walks_on ? "walks the path after the join by itself" : "ends there");
  }
  if (count == 1 && join->branch_ends.size() > 1) {
    activity->SetConnection(LqnActivity::SEQUENCE);
    gathered->SetConnection(LqnActivity::SEQUENCE);
    Log("Join h%d: only the branch ending with %s is left to it, so it is a step of that "
        "branch.\n",
        element->Number(), gathered->Name().c_str());
  }
  task->AddActivity(activity, count == 0 ? PlacementIn(task) : LqnPlacement{});
  StandAt(activity, true);
  // Without branches that walk on by themselves, the path goes on as often as every way that
  // came, as it did before such walks.
  GoOnFromJoin(rewalks.empty() ? ways : joined);
  PushRewalks(element, rewalks);
}

void LqnGenerator::PushRewalks(Hyperedge* join, const std::vector<Rewalk>& rewalks) {
  if (rewalks.empty()) return;
  Hyperedge* next = NextEdges(join).front();
  const WalkMark mark = MarkWalk();
  const PluginScope scope{current_map_, current_stub_, stub_exits_};
  const std::vector<LoopScope> loops = loop_scopes_;
  // Each runs once the walk after the join (pushed next, on top) is done: the first first.
  for (auto rewalk = rewalks.rbegin(); rewalk != rewalks.rend(); ++rewalk) {
    PushThen([this, join, next, mark, scope, loops, rewalk = *rewalk] {
      if (walked_again_ > walked_ - walked_again_ + kRewalkSlack) {
        // The walks after joins have walked again as much as the walk itself: the branch ends.
        rewalk.end->SetConnection(LqnActivity::END_ACTIVITY);
        DrainStack(rewalk.stack);
        Log("Join h%d: the paths after joins were walked again as often as the model allows, so "
            "the branch ending with %s ends there.\n",
            join->Number(), rewalk.end->Name().c_str());
        return;
      }
      Unwalk(mark);
      LeavePlugin(scope);
      loop_scopes_ = loops;
      current_stack_ = rewalk.stack;
      rewalk.end->SetConnection(LqnActivity::SEQUENCE);
      at_ = Position{rewalk.end, nullptr, true, true, rewalk.way.weight, rewalk.way.lineage};
      LqnTrace("Walking the path after join h%d again from %s.\n", join->Number(),
               rewalk.end->Name().c_str());
      PushTraverse(join, next);
    });
  }
}

void LqnGenerator::Visit(Hyperedge* element) {
  if (!element->IsVisited()) {
    visit_log_.push_back(element);
    ++walked_;
  }
  element->SetVisited();
}

bool LqnGenerator::ForgetGoneOnJoin(Hyperedge* element) {
  const auto found = joins_.find(element);
  if (found == joins_.end() || !found->second.gone_on) return false;
  joins_.erase(found);
  waiting_joins_.erase(std::remove(waiting_joins_.begin(), waiting_joins_.end(), element),
                       waiting_joins_.end());
  return true;
}

LqnGenerator::WalkMark LqnGenerator::MarkWalk() const {
  return WalkMark{visit_log_.size(), join_arrival_log_.size(), stub_arrival_log_.size()};
}

void LqnGenerator::Unwalk(const WalkMark& mark) {
  std::unordered_map<Hyperedge*, int> arrivals;
  walked_again_ += visit_log_.size() - mark.visits;
  for (std::size_t i = mark.visits; i < visit_log_.size(); ++i) {
    Hyperedge* element = visit_log_[i];
    element->ClearVisited();
    if (joins_.count(element) != 0 && !ForgetGoneOnJoin(element)) ++arrivals[element];
  }
  for (std::size_t i = mark.arrivals; i < join_arrival_log_.size(); ++i) {
    auto found = joins_.find(join_arrival_log_[i]);
    if (found != joins_.end() && !found->second.gone_on) ++arrivals[join_arrival_log_[i]];
  }
  for (const auto& [element, count] : arrivals) joins_.at(element).extra += count;
  for (std::size_t i = mark.stubs; i < stub_arrival_log_.size(); ++i)
    stub_arrivals_.erase(stub_arrival_log_[i]);
  visit_log_.resize(mark.visits);
  join_arrival_log_.resize(mark.arrivals);
  stub_arrival_log_.resize(mark.stubs);
}

bool LqnGenerator::Leads(const LqnActivity* from, const LqnActivity* to) {
  std::vector<const LqnActivity*> next{from};
  std::unordered_set<const LqnActivity*> seen{from};
  while (!next.empty()) {
    const LqnActivity* at = next.back();
    next.pop_back();
    if (at == to) return true;
    for (const LqnActivity* after : at->Successors()) {
      if (seen.insert(after).second) next.push_back(after);
    }
  }
  return false;
}

void LqnGenerator::DrainWaiting(Join* join, const Mstack* except,
                                const std::vector<Rewalk>& rewalks) {
  for (Mstack* stack : join->waiting) {
    if (stack != except && std::none_of(rewalks.begin(), rewalks.end(),
                                        [stack](const Rewalk& r) { return r.stack == stack; }))
      DrainStack(stack);
  }
  join->waiting.clear();
}

bool LqnGenerator::GoOnFromWaitingJoin() {
  for (Hyperedge* element : waiting_joins_) {
    Join& join = joins_.at(element);
    if (join.gone_on || join.waiting.empty()) continue;
    // Every branch that this walk brings to the or-join has come: the path goes on from it with
    // the calls of the last.
    current_stack_ = join.waiting.back();
    join.gone_on = true;
    Log("Join h%d: %d of its %d branches come to it on the walk from this start point; the path "
        "goes on from them.\n",
        element->Number(), join.activity->Arrivals(),
        element->EdgeType() == kEdgeOrJoin ? static_cast<OrJoin*>(element)->BranchCount()
                                           : static_cast<int>(PreviousEdges(element).size()));
    FinishJoin(&join, element);
    const std::vector<Hyperedge*> following = NextEdges(element);
    if (!following.empty()) PushTraverse(element, following.front());
    return true;
  }
  return false;
}

void LqnGenerator::DrainStack(Mstack* stack) {
  if (stack == nullptr) stack = current_stack_;
  while (stack->MessageCount() > 0) {
    std::unique_ptr<LqnMessage> message = stack->Pop();
    LqnActivity* source = message->SourceActivity();
    if (source != nullptr && source->GetCallType() == LqnActivity::UNRESOLVED)
      source->SetCallType(LqnActivity::ASYNC);
  }
}

// ---- Stubs

void LqnGenerator::Stub2Lqn(Stub* stub, Hyperedge* from, const std::vector<Hyperedge*>& following) {
  if (stub == current_stub_) {
    // The walk inside the plug-in has left it through an end bound to one of the stub's exits.
    LqnTrace(stub->HasMultiplePlugins() ? "Exiting plugin map%d '%s' for dynamic stub %s h%d."
                                        : "Exiting plugin map%d '%s' for static STUB %s h%d.",
             current_map_ != nullptr ? current_map_->Id() : -1,
             current_map_ != nullptr ? current_map_->GetName() : "", stub->GetName(),
             stub->Number());
    if (stub_exits_ != nullptr) {
      Hyperedge* next = from != nullptr && from->EdgeType() == kEdgeResult
                            ? stub->BoundStubExit(static_cast<Result*>(from), current_map_)
                            : nullptr;
      stub_exits_->push_back(StubExit{at_, current_stack_, next, false});
    }
    return;
  }
  // A stub reached again from the element it was reached from before lies on a path that runs
  // round in a circle (no loop element on it): walking on would never end.
  if (stub_arrivals_.emplace(stub, from).second) {
    stub_arrival_log_.emplace_back(stub, from);
  } else {
    LqnWarning("(Warning: stub %s h%d has already been reached from h%d - traversal stopped.)\n",
               stub->GetName(), stub->Number(), from != nullptr ? from->Number() : -1);
    if (HyperedgeFigure* figure = FigureOf(stub)) figure->SetSelected();
    return;
  }
  LqnTrace("Stub %s found at h%d.", stub->GetName(), stub->Number());
  LqnTrace(stub->IsVisited() ? " (already visited)\n" : " (first visit)\n");
  // The ways into a stub without a plug-in meet after its work, as at an or-join that the first
  // way goes on from at once. A later way joins it from the same graph; one from another entry,
  // or round a ring from the join, stops, as at any element walked before.
  bool meets = !stub->HasPlugins() && PreviousEdges(stub).size() > 1 && following.size() <= 1;
  const auto joined = joins_.find(stub);
  if (meets && joined != joins_.end()) {
    const LqnActivity* join = joined->second.activity;
    const LqnActivity* at = at_.activity;
    meets = at != nullptr && at->Task() == join->Task() && at->Entry() == join->Entry() &&
            !Leads(join, at);
  }
  const bool first_reach = !stub->IsVisited();
  if (!meets) Visit(stub);
  LqnTask* task = WorkingTask(stub);
  if (stub->HasMultiplePlugins()) {
    DynamicStub2Lqn(stub, from, task, following, first_reach);
  } else if (stub->HasPlugins()) {
    StaticStub2Lqn(stub, from, task, following, first_reach);
  } else {
    LqnTrace("Stub %s h%d is empty - treat as a responsibility.\n", stub->GetName(),
             stub->Number());
    LqnActivity* activity = task->CreateStubActivity(stub);
    const LqnPlacement placement = PlacementIn(task);
    task->AddActivity(activity, placement);
    Placed(placement, activity, true);
    if (meets) {
      Join2Lqn(stub, "OrJoin", LqnActivity::OR_JOIN, "OrJoinBranch", 1, following);
    } else {
      WalkEach(stub, following);
    }
  }
}

void LqnGenerator::DynamicStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                                   const std::vector<Hyperedge*>& following, bool first_reach) {
  auto walk = std::make_shared<PluginWalk>();
  walk->stub = stub;
  walk->from = from;
  walk->task = task;
  walk->stack = current_stack_;
  walk->following = following;
  walk->weight = at_.weight;
  walk->lineage = at_.lineage;
  walk->plugins = ListOf(stub->Plugins());
  walk->first_reach = first_reach;
  walk->fork = Place(task, stub);
  walk->fork->SetConnection(LqnActivity::OR_FORK);
  walk->join = task->NewActivity(stub);
  walk->join->SetConnection(LqnActivity::OR_JOIN);
  LqnTrace("Stub %s h%d is a dynamic stub with %d plugins.\n", stub->GetName(), stub->Number(),
           static_cast<int>(walk->plugins.size()));
  std::vector<float> weights;
  for (Map* plugin : walk->plugins) {
    const PluginBinding* binding = stub->BindingOf(plugin);
    weights.push_back(binding != nullptr ? binding->Probability() : 1.0f);
  }
  walk->shares = Shares(std::move(weights), "dynamic stub", stub);
  PluginBranch(walk, 0);
}

void LqnGenerator::PluginBranch(const std::shared_ptr<PluginWalk>& walk, std::size_t index) {
  Stub* stub = walk->stub;
  LqnTask* task = walk->task;
  Map* plugin = walk->plugins[index];
  const bool last = index + 1 == walk->plugins.size();
  current_stack_ = last ? walk->stack : NewStack(walk->stack);
  Start* start = stub->BoundPluginStart(walk->from, plugin);
  if (start == nullptr) {
    LqnWarning("(Warning: plugin map%d %s is not bound to dynamic stub %s h%d.)\n", plugin->Id(),
               plugin->GetName(), stub->GetName(), stub->Number());
    LqnActivity* stand_in = task->CreateStubActivity(stub);
    stand_in->SetBranchProbability(walk->shares[index]);
    LqnTask::LinkActivities(walk->fork, stand_in);
    task->AddActivity(stand_in);
    walk->exits.push_back(
        StubExit{Position{stand_in, nullptr, false, false, walk->weight * walk->shares[index],
                          BranchLineage(walk->stub, false, walk->lineage)},
                 current_stack_, nullptr, true});
    FinishPluginBranch(walk, index);
    return;
  }
  if (start->IsVisited()) WalkPluginAgain(plugin, stub, walk->first_reach);
  LqnActivity* entry = task->NewActivity(start, NameOr(start, "PluginIn"));
  entry->SetBranchProbability(walk->shares[index]);
  LqnTask::LinkActivities(walk->fork, entry);
  task->AddActivity(entry);
  StandAt(entry, false);
  at_.weight = walk->weight * walk->shares[index];
  at_.lineage = BranchLineage(walk->stub, false, walk->lineage);
  const PluginScope kept = EnterPlugin(plugin, stub, &walk->exits);
  const std::size_t exits_before = walk->exits.size();
  LqnTrace("Traversing into plugin map%d %s ", plugin->Id(), plugin->GetName());
  LqnTrace("for dynamic stub %s h%d at start point '%s' (h%d).\n", stub->GetName(), stub->Number(),
           NameOf(start), start->Number());
  const std::size_t begun = BeginPluginWalk(plugin);
  PushThen([this, walk, index, kept, exits_before, start, plugin, begun] {
    EndPluginWalk(plugin, begun);
    LeavePlugin(kept);
    if (walk->exits.size() == exits_before) {
      LqnTrace("ERROR in dynamic stub %s hid%d: ", walk->stub->GetName(), walk->stub->Number());
      LqnTrace("plugin map%d %s starting at start point '%s' h%d ", plugin->Id(), plugin->GetName(),
               NameOf(start), start->Number());
      LqnTrace("does not have a bound exit!\n\n");
      if (WentOnInside(walk->task, walk->stub, plugin)) {
        walk->exits.push_back(StubExit{at_, current_stack_, nullptr, false});
      } else {
        DrainStack();
      }
    }
    FinishPluginBranch(walk, index);
  });
  PushTraverse(stub, start);
}

void LqnGenerator::FinishPluginBranch(const std::shared_ptr<PluginWalk>& walk, std::size_t index) {
  if (index + 1 < walk->plugins.size()) {
    PluginBranch(walk, index + 1);
    return;
  }
  GoOnAfterStub(walk->stub, walk->task, walk->exits, walk->join, walk->following);
}

void LqnGenerator::StaticStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                                  const std::vector<Hyperedge*>& following, bool first_reach) {
  LqnTrace("Stub %s h%d is a static stub.\n", stub->GetName(), stub->Number());
  Map* plugin = stub->Plugins()->FirstItem();
  Start* start = stub->DefaultPluginStart(from);
  if (start == nullptr) {
    LqnWarning("(Warning: plugin map%d %s is not bound to static stub %s h%d.\n", plugin->Id(),
               plugin->GetName(), stub->GetName(), stub->Number());
    LqnActivity* activity = task->CreateStubActivity(stub);
    const LqnPlacement placement = PlacementIn(task);
    task->AddActivity(activity, placement);
    Placed(placement, activity, false);
    WalkEach(stub, following);
    return;
  }
  if (start->IsVisited()) WalkPluginAgain(plugin, stub, first_reach);
  Place(task, start, NameOr(start, "PluginIn"));
  auto exits = std::make_shared<std::vector<StubExit>>();
  const PluginScope kept = EnterPlugin(plugin, stub, exits.get());
  const std::size_t begun = BeginPluginWalk(plugin);
  LqnTrace("Traversing into plugin map%d '%s' for static stub %s h%d ", plugin->Id(),
           plugin->GetName(), stub->GetName(), stub->Number());
  LqnTrace("at start point %s h%d.\n", NameOf(start), start->Number());
  PushThen([this, stub, task, plugin, start, following, exits, kept, begun] {
    EndPluginWalk(plugin, begun);
    LeavePlugin(kept);
    if (exits->empty()) {
      LqnTrace("ERROR in static stub %s h%d: plugin map%d %s ", stub->GetName(), stub->Number(),
               plugin->Id(), plugin->GetName());
      LqnTrace("starting at start point %s h%d ", NameOf(start), start->Number());
      LqnTrace("does not have a bound exit!\n\n");
      if (WentOnInside(task, stub, plugin))
        exits->push_back(StubExit{at_, current_stack_, nullptr, false});
    }
    GoOnAfterStub(stub, task, *exits, nullptr, following);
  });
  PushTraverse(stub, start);
}

std::size_t LqnGenerator::BeginPluginWalk(Map* plugin) {
  ++plugins_walking_[plugin];
  return visit_log_.size();
}

void LqnGenerator::EndPluginWalk(Map* plugin, std::size_t begun) {
  --plugins_walking_[plugin];
  // A walk that stopped at once (its start walked before) leaves the last whole walk's marks.
  if (begun < visit_log_.size())
    plugin_walks_[plugin].assign(visit_log_.begin() + static_cast<std::ptrdiff_t>(begun),
                                 visit_log_.end());
}

void LqnGenerator::WalkPluginAgain(Map* plugin, Stub* stub, bool first_reach) {
  const auto walked = plugin_walks_.find(plugin);
  if (!first_reach || walked == plugin_walks_.end() || plugins_walking_[plugin] > 0) return;
  const std::vector<Hyperedge*>& elements = walked->second;
  // A stub that the plug-in's own walk reached lies on a ring through the plug-in: walking it
  // again would reach the stub again.
  if (std::find(elements.begin(), elements.end(), stub) != elements.end()) return;
  if (rewalks_ >= kMostRewalks ||
      walked_again_ + elements.size() > walked_ - walked_again_ + kRewalkSlack)
    return;
  ++rewalks_;
  walked_again_ += elements.size();
  const std::unordered_set<Hyperedge*> undone(elements.begin(), elements.end());
  for (Hyperedge* element : elements) {
    element->ClearVisited();
    ForgetGoneOnJoin(element);
  }
  for (auto arrival = stub_arrivals_.begin(); arrival != stub_arrivals_.end();) {
    arrival =
        undone.count(arrival->first) != 0 ? stub_arrivals_.erase(arrival) : std::next(arrival);
  }
  Log("Stub %s h%d: plug-in map %s, walked whole for another stub on this path, is walked again "
      "for this one.\n",
      stub->GetName(), stub->Number(), plugin->GetName());
}

void LqnGenerator::GoOnAfterStub(Stub* stub, LqnTask* task, const std::vector<StubExit>& exits,
                                 LqnActivity* join, const std::vector<Hyperedge*>& following) {
  if (exits.empty()) {
    Log("Stub %s h%d: no path in its plug-in maps leads to one of its exits, so the path after "
        "it is not modelled from here.\n",
        stub->GetName(), stub->Number());
    return;
  }
  // The path goes on with the calls of the way out that came last; the others' calls are
  // never answered.
  const StubExit& last = exits.back();
  for (const StubExit& exit : exits) {
    if (exit.stack != last.stack) DrainStack(exit.stack);
  }
  current_stack_ = last.stack;
  if (join == nullptr && exits.size() == 1) {
    at_ = last.position;
  } else {
    // The ways out meet again after the stub.
    if (join == nullptr) {
      join = task->NewActivity(stub);
      join->SetConnection(LqnActivity::OR_JOIN);
    }
    Join gathered{join, {}, {}, {}, false, 0};
    for (const StubExit& exit : exits) {
      gathered.arrivals.push_back(Arrival{Way{exit.position.weight, exit.position.lineage}});
      LqnActivity* end = exit.position.activity;
      if (!exit.ended) {
        at_ = exit.position;
        end = Place(task, stub, "PluginOut");
      }
      end->SetConnection(LqnActivity::BRANCH_END);
      gathered.branch_ends.push_back(end);
    }
    FinishJoin(&gathered, stub);
  }
  // On through the exits the plug-ins' paths came out of (all of them for a way out that names
  // none).
  std::vector<Hyperedge*> nexts;
  bool every_exit = false;
  for (const StubExit& exit : exits) {
    if (exit.next == nullptr) {
      every_exit = true;
    } else if (std::find(nexts.begin(), nexts.end(), exit.next) == nexts.end()) {
      nexts.push_back(exit.next);
    }
  }
  WalkEach(stub, every_exit ? following : nexts);
}

// ---- End points and loops

void LqnGenerator::End2Lqn(Hyperedge* end_point) {
  Visit(end_point);
  const std::string name = NameOr(end_point, "End");
  auto* result = static_cast<Result*>(end_point);
  if (current_stub_ != nullptr) {
    Stub* stub = current_stub_;
    // An end point that is not bound still leaves the stub where it has one exit and the
    // plug-in one end point (Stub::BoundStubExit).
    if (Hyperedge* exit = stub->BoundStubExit(result, current_map_)) {
      LqnTrace("End %s h%d exits from stub %s h%d at h%d.\n", name.c_str(), end_point->Number(),
               stub->GetName(), stub->Number(), exit->Number());
      PushThen([] { LqnTrace("\n"); });
      PushTraverse(end_point, stub);
      return;
    }
    if (!stub->IsPluginPointBound(result, current_map_)) {
      LqnTrace("End %s h%d terminates inside stub %s h%d.\n", name.c_str(), end_point->Number(),
               stub->GetName(), stub->Number());
      Place(WorkingTask(end_point), end_point, name)->SetConnection(LqnActivity::END_ACTIVITY);
      DrainStack();
    }
    LqnTrace("\n");
    return;
  }

  LqnTrace("End %s reached at h%d.\n", name.c_str(), end_point->Number());
  LqnTask* task = TaskOf(end_point);
  if (task != nullptr) {
    task = LoopBodyTask(task);
  } else if (PositionTask() != nullptr && PositionTask()->IsOutside()) {
    // The branch is in a task made for elements outside every component: the end is that
    // task's, and the call that reached it stays a call.
    task = PositionTask();
  } else if (current_stack_->MessageCount() > 0 &&
             current_stack_->GetLastMessage()->TargetEntry() == nullptr) {
    // The end belongs to the task the path last left, which called nobody.
    std::unique_ptr<LqnMessage> left = current_stack_->Pop();
    if (LqnActivity* source = left->SourceActivity()) {
      source->SetCallType(LqnActivity::NOCALL);
      task = source->Task();
      StandAt(source, false);
    }
  }
  if (task != nullptr) Place(task, end_point, name)->SetConnection(LqnActivity::END_ACTIVITY);
  DrainStack();
  LqnTrace("\n");
}

void LqnGenerator::Loop2Lqn(Hyperedge* loop, const std::vector<Hyperedge*>& following) {
  LqnTrace("Loop found at h%d.", loop->Number());
  if (loop->IsVisited()) {
    LqnTrace(" (done loop body)\n");
    return;
  }
  LqnTrace(" (first visit)\n");
  Visit(loop);
  if (following.size() != 2) {
    LqnTrace("ERROR: loop at h%d should have exaclty 2, ", loop->Number());
    LqnTrace("not %d next edges!\n\n", static_cast<int>(following.size()));
    return;
  }
  LqnTrace("Processing loop body.\n");
  // Outside every component the loop gets a task of its own that the pending call reaches, as
  // every other element does; without it the loop and its body would hang in the air.
  LqnTask* task = WorkingTask(loop);
  const LqnPlacement placement = PlacementIn(task);
  LqnActivity* head = task->AddLoopHeadActivity(static_cast<Loop*>(loop), placement);
  Placed(placement, head, false);
  const Position after_head = at_;

  LqnTask* body_task = model_->NewLoopTask(task);
  LoopScope scope{loop, body_task, {}, {}};
  if (!loop_scopes_.empty()) scope.waiting = loop_scopes_.back().waiting;
  scope.waiting.insert(task);
  for (const LqnTask* waiting : current_stack_->SourceTasks()) scope.waiting.insert(waiting);
  loop_scopes_.push_back(std::move(scope));
  LqnEntry* body = body_task->NewEntry();
  head->SetSyncCall(body);

  Mstack* kept_stack = current_stack_;
  current_stack_ = NewStack(nullptr);
  ComeInBy(body);
  Hyperedge* exit = following.front();
  PushThen([this, loop, exit, body, body_task, kept_stack, after_head] {
    // The body's latest activity replies, unless it makes a call of its own or cannot end the
    // body: then an activity after it does. A body that ended elsewhere gets its replies where
    // its ways end (MendReplies).
    LqnActivity* closing = FreeStep(body_task);
    if (closing == nullptr) {
      const LqnPlacement placement = FindPlacement(body_task);
      closing =
          placement.after != nullptr || placement.entry != nullptr ? Place(body_task) : nullptr;
    }
    SendReply(closing, body);
    if (current_stack_->MessageCount() > 0) {
      LqnTrace("ERROR: loop body done with unresolved messages!\n\n");
      current_stack_->Print();
      DrainStack();
    }
    at_ = after_head;
    current_stack_ = kept_stack;
    loop_scopes_.pop_back();
    LqnTrace("Loop body processed.\n");
    PushTraverse(loop, exit);
  });
  PushTraverse(loop, following.back());
}
