// The LQN generator's run and its bookkeeping: the devices and tasks of the design, the walk's
// stack of work still to do, where the branch being walked stands and where its next activity
// goes, the neighbours of an element, start points, responsibilities and the elements a path
// only passes. The walk's other cases live beside it: lqn_walk_calls.cc (crossing component
// borders: calls and forwards), lqn_walk_joins.cc (forks, joins, and the walks again after
// or-joins), lqn_walk_stubs.cc (stubs and plug-ins), lqn_walk_loops.cc (end points and loops);
// the ways are shared out after the walk by WaySharing (lqn_way_sharing.h).
#include "lqn/lqn_generator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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
#include "lqn/lqn_solver_limits.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_walk_helpers.h"
#include "lqn/lqn_writer.h"
#include "lqn/lqn_written_names.h"
#include "lqn/mstack.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/responsibility_reference.h"
#include "paths/start.h"
#include "paths/stub.h"

using lqn_walk::CountAcross;
using lqn_walk::IsStep;
using lqn_walk::ListOf;
using lqn_walk::NameOf;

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
      LqnLog(log_, "Map%d '%s' is the top level root map!\n", map->Id(), map->GetName());
      root_starts_.insert(root_starts_.end(), map_starts.begin(), map_starts.end());
    }
    CreateTasks(map->ComponentReferences());
  }
  LqnTrace("*** Converting file '%s' ***\n\n", design_path.c_str());
  LqnLog(log_, "*** Converting file '%s' ***\n\n", design_path.c_str());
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
      if (waits) join->second.earlier_paths = true;
      join = waits ? std::next(join) : joins_.erase(join);
    }
    waiting_joins_.clear();
    stub_arrivals_.clear();
    plugin_walks_.clear();
    plugin_walks_out_.clear();
    stub_walks_.clear();
    visit_log_.clear();
    join_arrival_log_.clear();
    stub_arrival_log_.clear();
    unwalk_cuts_.clear();
    walking_start_ = start;
    Start2Lqn(start);
    RunWork();
    while (GoOnFromWaitingJoin()) RunWork();
    // A path stopped where it met elements walked before, or at an and-join not all of whose
    // branches came, leaves its calls unanswered; the next path starts with none pending.
    for (auto& [element, join] : joins_) DrainWaiting(&join, nullptr);
    DrainStack();
    at_ = Position();
  }
  // An and-join goes on only once every branch has come to it: one that the paths of all start
  // points leave short never does. Told in the order of the elements' numbers, so that the log
  // reads the same from run to run.
  std::vector<std::pair<Hyperedge*, const Join*>> never_gone_on;
  for (const auto& [element, join] : joins_) {
    if (!join.gone_on && join.activity->GetConnection() == LqnActivity::AND_JOIN)
      never_gone_on.emplace_back(element, &join);
  }
  std::sort(never_gone_on.begin(), never_gone_on.end(),
            [](const auto& a, const auto& b) { return a.first->Number() < b.first->Number(); });
  for (const auto& [element, join] : never_gone_on) {
    LqnLog(log_,
           "Join h%d: the paths of the start points bring %d of its %d branches to it; it never "
           "goes on, so the path after it is not modelled.\n",
           element->Number(), join->activity->Arrivals(), element->SourceCount());
  }
  walking_start_ = nullptr;
  LqnTrace("\n*** End Path Traversal ***");
  ways_.ShareOut(log_, model_.get());
  // The mends' notes wait for the writer, which settles the names the file gives activities.
  std::vector<std::string> notes;
  MendForSolver(model_.get(), [&notes](const std::string& change) { notes.push_back(change); });
  LqnWriter writer(*model_);
  const LqnWrittenNames written_names(*model_, writer);
  for (const std::string& change : notes) LqnLog(log_, "%s\n", written_names.Of(change).c_str());
  const LqnSolverMemory solver_memory = SolverMemory(*model_);
  if (TooLargeForDefaultMethod(solver_memory)) {
    writer.SetPragma(kApproximateMethodPragma);
    LqnLog(log_, "%s\n", SolverMemoryNote(solver_memory).c_str());
  }
  // A call the walk left unresolved is written as asynchronous; the log says so, as the file does.
  for (const auto& task : model_->Tasks()) {
    for (const LqnActivity* activity : task->Activities()) {
      if (activity->GetCallType() == LqnActivity::UNRESOLVED && activity->CallTarget() != nullptr)
        LqnLog(log_,
               "Activity %s makes a call to %s that was not properly resolved, assuming "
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
  walks_on_ = 0;
  thens_.clear();
  fork_walks_used_ = 0;
  at_ = Position();
  ways_.Clear();
  joins_.clear();
  and_forks_.clear();
  forks_in_caller_.clear();
  join_task_ = nullptr;
  stub_arrivals_.clear();
  plugin_walks_.clear();
  plugin_walks_out_.clear();
  stub_walks_.clear();
  plugins_walking_.clear();
  visit_log_.clear();
  join_arrival_log_.clear();
  stub_arrival_log_.clear();
  unwalk_cuts_.clear();
  rewalks_ = 0;
  walked_ = 0;
  walked_again_ = 0;
  task_of_element_ = nullptr;
  task_of_ = nullptr;
  contained_[0] = contained_[1] = Contained();
}

void LqnGenerator::Cleanup() {
  // The traversal's marks are not left for the editor's own walks.
  Hyperedge::ClearAllVisited();
  stacks_.clear();
  current_stack_ = nullptr;
  root_starts_.clear();
  at_ = Position();
  ways_.Clear();
  joins_.clear();
  stub_arrivals_.clear();
  visit_log_.clear();
  join_arrival_log_.clear();
  stub_arrival_log_.clear();
  unwalk_cuts_.clear();
  task_of_element_ = nullptr;
  task_of_ = nullptr;
  contained_[0] = contained_[1] = Contained();
  model_.reset();
}

void LqnGenerator::LogMapStatistics(Map* map, int start_count) {
  if (map->IsRootMap())
    LqnLog(log_, "Root map%d '%s' has:\n", map->Id(), map->GetName());
  else if (map->IsPluginMap())
    LqnLog(log_, "Plug-in map%d '%s' has:\n", map->Id(), map->GetName());
  else
    LqnLog(log_, "Map%d '%s' has:\n", map->Id(), map->GetName());
  LqnLog(log_, "\t%d component references\n", map->ComponentReferences()->Size());
  LqnLog(log_, "\t%d paths\n", map->Paths()->Size());
  LqnLog(log_, "\t%d start points\n", start_count);
  LqnLog(log_, "\t%d responsibilities\n", map->ResponsibilityReferences()->Size());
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

ComponentReference* LqnGenerator::ContainingReference(Hyperedge* element) {
  for (const Contained& known : contained_) {
    if (known.element == element && element != nullptr) return known.reference;
  }
  HyperedgeFigure* figure = FigureOf(element);
  contained_last_ = 1 - contained_last_;
  contained_[contained_last_] =
      Contained{element, figure != nullptr ? figure->GetContainingComponent() : nullptr};
  return contained_[contained_last_].reference;
}

LqnTask* LqnGenerator::TaskOf(Hyperedge* element) {
  // A step's first element was the previous step's second: asked for twice in a row.
  if (element != task_of_element_) {
    task_of_element_ = element;
    task_of_ = model_->GetTask(ContainingReference(element));
  }
  return task_of_;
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
    // the activity forks, its ways parted once the walk is done (WaySharing).
    before->SetConnection(LqnActivity::OR_FORK);
  }
  if (placement.after != nullptr || placement.entry != nullptr) return placement;
  // The branch stands at an activity that nothing can follow (it ends a branch already), or in
  // another task: it goes on in this task through an entry of its own.
  LqnEntry* entry = task->NewEntry();
  if (at_.activity != nullptr && at_.activity->Task() == task) {
    LqnLog(log_,
           "Task %s: the path comes back to %s, which ends a branch already; it goes on through a "
           "new entry, %s.\n",
           task->Name().c_str(), at_.activity->Name().c_str(), entry->Name().c_str());
  } else {
    LqnLog(log_,
           "Task %s: the path has no place among its activities; it goes on through a new entry, "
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
  ways_.Placed(activity, Way{at_.weight, at_.lineage});
  if (placement.after != nullptr && placement.after == at_.activity &&
      (at_.placed_here || at_.came_back))
    ways_.PlacedAfter(activity, at_.came_back);
  if (placement.after != nullptr && placement.after->GetConnection() == LqnActivity::OR_FORK)
    ways_.GoesOnFrom(placement.after);
  StandAt(activity, pending);
  at_.placed_here = true;
}

void LqnGenerator::StandAt(LqnActivity* activity, bool pending) {
  at_ = Position{activity, nullptr, pending, pending, at_.weight, at_.lineage};
}

void LqnGenerator::ComeInBy(LqnEntry* entry) {
  at_ = Position{nullptr, entry, false, false, at_.weight, at_.lineage};
  ways_.CameInBy(entry, at_.weight);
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
  ShareInPlace(&weights, what, element);
  return weights;
}

LqnGenerator::ShareMends LqnGenerator::MakeShares(std::vector<float>* shares) {
  std::vector<float>& weights = *shares;
  ShareMends mends;
  float sum = 0.0f;
  for (float& weight : weights) {
    if (!(weight >= 0.0f) || !std::isfinite(weight)) {
      weight = 0.0f;
      mends.below_zero = true;
    }
    sum += weight;
  }
  mends.split = !(sum > 0.0f) || !std::isfinite(sum);
  for (float& weight : weights)
    weight = mends.split ? 1.0f / static_cast<float>(weights.size()) : weight / sum;
  return mends;
}

void LqnGenerator::ShareInPlace(std::vector<float>* shares, const char* what, Hyperedge* element) {
  const ShareMends mends = MakeShares(shares);
  if (mends.below_zero) {
    LqnWarning("(Warning: %s '%s' h%d has a probability below 0, taken as 0.)\n", what,
               NameOf(element), element->Number());
  }
  if (mends.split) {
    LqnWarning("(Warning: %s '%s' h%d has probabilities that add up to 0, split equally.)\n", what,
               NameOf(element), element->Number());
  }
}

void LqnGenerator::BranchProbabilities(Hyperedge* fork, const std::vector<Branch>& branches,
                                       std::vector<float>* probabilities) {
  probabilities->clear();
  for (const Branch& branch : branches) {
    const BranchCharacteristic* characteristic = static_cast<OrFork*>(fork)->BranchOf(branch.node);
    probabilities->push_back(characteristic != nullptr ? characteristic->Probability() : 1.0f);
  }
}

void LqnGenerator::PushTraverse(Hyperedge* from, Hyperedge* to) {
  if (to == nullptr) return;
  Work work{};
  work.kind = Work::TRAVERSE;
  work.from = from;
  work.to = to;
  work_.push_back(work);
}

void LqnGenerator::WalkEach(Hyperedge* from, const std::vector<Hyperedge*>& following) {
  if (following.size() == 1) {
    PushTraverse(from, following.front());
    return;
  }
  // The first is walked first: it goes on top. Each way lies on a branch of its own, parted
  // at `from` side by side.
  const Lineage at_split = at_.lineage;
  for (std::size_t i = following.size(); i-- > 0;) {
    at_.lineage = ways_.WayOutLineage(from, from->Number(), at_split);
    PushWalkOn(from, following[i], i + 1 == following.size());
  }
  at_.lineage = at_split;
}

void LqnGenerator::PushWalkOn(Hyperedge* from, Hyperedge* to, bool last) {
  Work work{};
  work.kind = Work::WALK_ON;
  work.last = last;
  work.from = from;
  work.to = to;
  work.at = at_;
  work.stack = current_stack_;
  work_.push_back(work);
  ++walks_on_;
}

bool LqnGenerator::WaysStillToWalk(const Hyperedge* from) const {
  return walks_on_ > 0 && std::any_of(work_.begin(), work_.end(), [from](const Work& work) {
           return work.kind == Work::WALK_ON && work.from == from;
         });
}

bool LqnGenerator::WaysStillToGoOnFrom(const LqnActivity* activity) const {
  return walks_on_ > 0 && std::any_of(work_.begin(), work_.end(), [activity](const Work& work) {
           return work.kind == Work::WALK_ON && work.at.activity == activity;
         });
}

void LqnGenerator::PushThen(std::function<void()> then) {
  thens_.push_back(std::move(then));
  Work work{};
  work.kind = Work::THEN;
  work_.push_back(work);
}

void LqnGenerator::PushThenAfterWaitingJoins(std::function<void()> then) {
  PushThenAfterWaitingJoins(waiting_joins_.size(), std::move(then));
}

void LqnGenerator::PushThenAfterWaitingJoins(std::size_t first, std::function<void()> then) {
  PushThen([this, first, then = std::move(then)] {
    if (!HasWaitingJoin(first)) {
      then();
      return;
    }
    PushThenAfterWaitingJoins(first, then);
    GoOnFromWaitingJoin(first);
  });
}

void LqnGenerator::RunWork() {
  while (!work_.empty()) {
    const Work work = work_.back();
    work_.pop_back();
    switch (work.kind) {
      case Work::TRAVERSE:
        Traverse(work.from, work.to);
        break;
      case Work::WALK_ON:
        --walks_on_;
        at_ = work.at;
        current_stack_ = work.last ? work.stack : NewStack(work.stack);
        Traverse(work.from, work.to);
        break;
      case Work::FORK_BRANCH:
        ForkBranch(work.slot, work.index);
        break;
      case Work::THEN: {
        // Items pushed after this one are done: the latest of thens_ is its own.
        const std::function<void()> then = std::move(thens_.back());
        thens_.pop_back();
        then();
        break;
      }
    }
  }
}

void LqnGenerator::OutgoingBranches(Hyperedge* element, std::vector<Branch>* branches) {
  branches->clear();
  Cltn<Node*>* nodes = element->TargetNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    Node* node = nodes->GetAt(i);
    if (node != nullptr && node->NextEdge() != nullptr)
      branches->push_back(Branch{node, node->NextEdge()});
  }
}

void LqnGenerator::FollowingElements(Hyperedge* element, std::vector<Hyperedge*>* elements) {
  elements->clear();
  Cltn<Node*>* nodes = element->TargetNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    const Node* node = nodes->GetAt(i);
    if (Hyperedge* next = node != nullptr ? node->NextEdge() : nullptr) elements->push_back(next);
  }
}

void LqnGenerator::PrecedingElements(Hyperedge* element, std::vector<Hyperedge*>* elements) {
  elements->clear();
  Cltn<Node*>* nodes = element->SourceNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    const Node* node = nodes->GetAt(i);
    if (Hyperedge* before = node != nullptr ? node->PreviousEdge() : nullptr)
      elements->push_back(before);
  }
}

Hyperedge* LqnGenerator::FirstFollowing(Hyperedge* element) {
  Cltn<Node*>* nodes = element->TargetNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    const Node* node = nodes->GetAt(i);
    if (Hyperedge* next = node != nullptr ? node->NextEdge() : nullptr) return next;
  }
  return nullptr;
}

int LqnGenerator::CountFollowing(Hyperedge* element) {
  return CountAcross(element->TargetNodes(), [](const Node* node) { return node->NextEdge(); });
}

int LqnGenerator::CountPreceding(Hyperedge* element) {
  return CountAcross(element->SourceNodes(), [](const Node* node) { return node->PreviousEdge(); });
}

int LqnGenerator::SynchronizationKind(Hyperedge* synchronization) {
  const int following = CountFollowing(synchronization);
  const int preceding = CountPreceding(synchronization);
  if (following > 1 && preceding == 1) return 5;
  if (following == 1 && preceding > 1) return 6;
  return 7;
}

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

  if (const int following = CountFollowing(start); following > 1)
    LqnTrace("ERROR: start point at hyperedge h%d has %d next edges!\n\n", number, following);
  PushTraverse(start, FirstFollowing(start));
}

void LqnGenerator::Traverse(Hyperedge* from, Hyperedge* to) {
  // The way out of a ring is walked once the ring's body is done.
  if (LeavesRing(from, to)) return;
  const int type = to->EdgeType();
  const bool may_return = type == kEdgeLoop || type == kEdgeStub || type == kEdgeOrJoin ||
                          (type == kEdgeSynchronization && SynchronizationKind(to) == 6);
  if (to->IsVisited() && !may_return) {
    LqnWarning("(Warning: h%d has already been visited - traversal stopped.)\n", to->Number());
    if (HyperedgeFigure* figure = FigureOf(to)) figure->SetSelected();
    return;
  }
  if (LqnTask* fork_task = ForkTaskOfJoin(to)) {
    // The branch comes back to the fork's task to join the others there, in place of crossing
    // into the join's own; one that has just left it, reaching no other task, is back there.
    const LqnMessage* top =
        current_stack_->MessageCount() > 0 ? current_stack_->GetLastMessage() : nullptr;
    const bool just_left = top != nullptr && top->TargetEntry() == nullptr &&
                           top->SourceActivity() != nullptr && top->SourceTask() == fork_task;
    if (PositionTask() != fork_task || just_left) EnterAnew(fork_task);
  } else {
    HandleCrossing(from, to);
  }
  Edge2Lqn(to, from);
}

void LqnGenerator::Edge2Lqn(Hyperedge* element, Hyperedge* from) {
  // No walk of an element begins before the last one's has ended: one list serves them all.
  FollowingElements(element, &following_);
  const std::vector<Hyperedge*>& following = following_;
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
      LqnTrace("Or Join with %d branches found at h%d.", CountPreceding(element),
               element->Number());
      Join2Lqn(element, "OrJoin", LqnActivity::OR_JOIN, "OrJoinBranch", incoming, following);
      break;
    }
    case kEdgeSynchronization: {
      const int preceding = CountPreceding(element);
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

void LqnGenerator::Visit(Hyperedge* element) {
  if (!element->IsVisited()) {
    visit_log_.push_back(element);
    ++walked_;
  }
  element->SetVisited();
}
