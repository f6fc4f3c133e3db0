// The LQN generator's walk through stubs: into the plug-in maps of a static or dynamic stub and
// out again through the exits the plug-ins' paths came out of, and a plug-in walked again for
// another stub.
#include "lqn/lqn_generator.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_walk_helpers.h"
#include "lqn/mstack.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/plugin_binding.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"

using lqn_walk::kMostRewalks;
using lqn_walk::kRewalkSlack;
using lqn_walk::ListOf;
using lqn_walk::NameOf;
using lqn_walk::NameOr;

namespace {

// The one exit of `stub` that the end points of `plugin` leave by (each by the first exit the
// binding gives it, as a scenario run leaves), or null where they leave by several or by none.
Hyperedge* ExitOfEnds(Stub* stub, Map* plugin) {
  Hyperedge* only = nullptr;
  Cltn<Hyperedge*>* edges = plugin->GetHypergraph()->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    if (edges->GetAt(i)->EdgeType() != kEdgeResult) continue;
    Hyperedge* exit = stub->BoundStubExit(static_cast<Result*>(edges->GetAt(i)), plugin);
    if (exit == nullptr) continue;
    if (only != nullptr && exit != only) return nullptr;
    only = exit;
  }
  return only;
}

bool IsAndJoin(Hyperedge* element) {
  return element->EdgeType() == kEdgeSynchronization && element->SourceCount() > 1;
}

// Whether the path from `stub` on, within its map, leads to `element` (a way from there that
// comes to the stub has come round a ring through it) or to an and-join.
bool LeadsToOrJoins(Hyperedge* stub, Hyperedge* element) {
  std::vector<Hyperedge*> ahead{stub};
  std::unordered_set<Hyperedge*> seen{stub};
  while (!ahead.empty()) {
    Hyperedge* at = ahead.back();
    ahead.pop_back();
    if (at == element || IsAndJoin(at)) return true;
    Cltn<Node*>* nodes = at->TargetNodes();
    for (int i = 0; i < nodes->Size(); ++i) {
      const Node* node = nodes->GetAt(i);
      Hyperedge* next = node != nullptr ? node->NextEdge() : nullptr;
      if (next != nullptr && seen.insert(next).second) ahead.push_back(next);
    }
  }
  return false;
}

}  // namespace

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
  LqnLog(log_,
         "Stub %s h%d: the walk in plug-in map %s stopped before an exit, at elements walked "
         "before, so the path is taken to go through the stub.\n",
         stub->GetName(), stub->Number(), plugin->GetName());
  return true;
}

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
  // way goes on from at once. A later way joins it from the same graph, and one from another
  // entry walks the path after it again by itself, as at an or-join; one round a ring from the
  // join stops, as at any element walked before.
  bool meets = !stub->HasPlugins() && CountPreceding(stub) > 1 && following.size() <= 1;
  const auto joined = joins_.find(stub);
  if (meets && joined != joins_.end()) {
    const LqnActivity* join = joined->second.activity;
    const LqnActivity* at = at_.activity;
    // A way just come into a task stands at its entry, with no activity there yet.
    const LqnEntry* entry = at != nullptr ? at->Entry() : at_.entry;
    const bool same_graph = PositionTask() == join->Task() && entry == join->Entry();
    meets = entry != nullptr && (!same_graph || (at != nullptr && !ReachesBySuccessors(join, at)));
  }
  bool first_reach = !stub->IsVisited();
  if (!meets) Visit(stub);
  // One without plug-ins that its ways meet at is walked on once, as an or-join is.
  const bool walks_again = stub->HasPlugins() || !meets;
  if (walks_again && !first_reach) first_reach = WalkStubAgain(stub, from);
  if (walks_again && first_reach) KeepStubWalk(stub);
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
    } else if (!first_reach && loop_scopes_.empty() &&
               ways_.InnermostSideBySide(at_.lineage) == nullptr && WaysStillToWalk(stub)) {
      // Reached again round a ring from one of its own ways while others are still to walk
      // from its first reach: it works once more and this way ends, as at any element walked
      // before. Walking its ways again from here would put them after this round. (In a loop's
      // body they still are: the body's reply then follows the round, which the loop waits for;
      // and so they are on a branch of an and-fork, whose joins would otherwise gather ways a
      // solver does not go on from.)
      LqnWarning(
          "(Warning: stub %s h%d is reached again round a ring; it works once more and the way "
          "ends there.)\n",
          stub->GetName(), stub->Number());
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
    LogStubInPlace(stub, plugin);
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
  const bool again = EntersOwnPlugin(stub, plugin);
  if (!again && start->IsVisited())
    WalkPluginAgain(plugin, stub, walk->first_reach || !WalkedFrom(stub, plugin, start));
  LqnActivity* entry = task->NewActivity(start, NameOr(start, "PluginIn"));
  entry->SetBranchProbability(walk->shares[index]);
  LqnTask::LinkActivities(walk->fork, entry);
  task->AddActivity(entry);
  StandAt(entry, false);
  at_.weight = walk->weight * walk->shares[index];
  at_.lineage = BranchLineage(walk->stub, false, walk->lineage);
  if (again) {
    if (!EndWhereWaitedFor(start, NameOr(start, "PluginIn"), true)) {
      entry->SetConnection(LqnActivity::END_ACTIVITY);
      DrainStack();
    }
    FinishPluginBranch(walk, index);
    return;
  }
  const PluginScope kept = EnterPlugin(plugin, stub, &walk->exits);
  const std::size_t exits_before = walk->exits.size();
  LqnTrace("Traversing into plugin map%d %s ", plugin->Id(), plugin->GetName());
  LqnTrace("for dynamic stub %s h%d at start point '%s' (h%d).\n", stub->GetName(), stub->Number(),
           NameOf(start), start->Number());
  const std::size_t begun = BeginPluginWalk(plugin);
  PushThenAfterWaitingJoins([this, walk, index, kept, exits_before, start, plugin, begun] {
    const bool walked = begun < visit_log_.size();
    EndPluginWalk(plugin, begun);
    LeavePlugin(kept);
    if (!walked &&
        FollowEarlierWalk(walk->stub, plugin, start, false, &walk->exits, exits_before)) {
      DrainStack();
    } else if (walk->exits.size() == exits_before) {
      LqnTrace("ERROR in dynamic stub %s hid%d: ", walk->stub->GetName(), walk->stub->Number());
      LqnTrace("plugin map%d %s starting at start point '%s' h%d ", plugin->Id(), plugin->GetName(),
               NameOf(start), start->Number());
      LqnTrace("does not have a bound exit!\n\n");
      if (WentOnInside(walk->task, walk->stub, plugin)) {
        walk->exits.push_back(
            StubExit{at_, current_stack_, ExitOfEnds(walk->stub, plugin), false});
      } else {
        DrainStack();
      }
    }
    if (walked) FollowEarlierWalk(walk->stub, plugin, start, true, &walk->exits, exits_before);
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

bool LqnGenerator::FollowEarlierWalk(Stub* stub, Map* plugin, Hyperedge* start, bool walked,
                                     std::vector<StubExit>* exits, std::size_t first) {
  const auto key = std::make_tuple(stub, plugin, start);
  if (walked) {
    plugin_walks_out_[key] = exits->size() > first;
    return false;
  }
  const auto earlier = plugin_walks_out_.find(key);
  if (exits->size() != first || earlier == plugin_walks_out_.end() || earlier->second) return false;
  LqnLog(log_,
         "Stub %s h%d: the walk in plug-in map %s stopped at once, at elements walked before; "
         "the walk before ended inside it, and so does this way.\n",
         stub->GetName(), stub->Number(), plugin->GetName());
  return true;
}

bool LqnGenerator::WalkedFrom(Stub* stub, Map* plugin, Hyperedge* start) const {
  return plugin_walks_out_.count(std::make_tuple(stub, plugin, start)) != 0;
}

void LqnGenerator::LogStubInPlace(Stub* stub, Map* plugin) {
  LqnLog(log_,
         "Stub %s h%d: plug-in map %s has no start point bound to the way in; for its share the "
         "stub does its own work in its place, and the path goes on through each of its exits.\n",
         stub->GetName(), stub->Number(), plugin->GetName());
}

bool LqnGenerator::EntersOwnPlugin(Stub* stub, Map* plugin) {
  const auto walking = plugins_walking_.find(plugin);
  if (walking == plugins_walking_.end() || walking->second == 0) return false;
  LqnLog(log_,
         "Stub %s h%d: plug-in map %s is a map the path is already inside; it is not entered "
         "again, and the way ends at the stub%s.\n",
         stub->GetName(), stub->Number(), plugin->GetName(),
         stub->HasMultiplePlugins() ? " for that plug-in's share" : "");
  return true;
}

void LqnGenerator::StaticStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                                  const std::vector<Hyperedge*>& following, bool first_reach) {
  LqnTrace("Stub %s h%d is a static stub.\n", stub->GetName(), stub->Number());
  Map* plugin = stub->Plugins()->FirstItem();
  Start* start = stub->DefaultPluginStart(from);
  if (start == nullptr) {
    LqnWarning("(Warning: plugin map%d %s is not bound to static stub %s h%d.\n", plugin->Id(),
               plugin->GetName(), stub->GetName(), stub->Number());
    LogStubInPlace(stub, plugin);
    LqnActivity* activity = task->CreateStubActivity(stub);
    const LqnPlacement placement = PlacementIn(task);
    task->AddActivity(activity, placement);
    Placed(placement, activity, false);
    WalkEach(stub, following);
    return;
  }
  if (EntersOwnPlugin(stub, plugin)) {
    if (!EndWhereWaitedFor(start, NameOr(start, "PluginIn"), true)) {
      Place(task, start, NameOr(start, "PluginIn"))->SetConnection(LqnActivity::END_ACTIVITY);
      DrainStack();
    }
    return;
  }
  if (start->IsVisited())
    WalkPluginAgain(plugin, stub, first_reach || !WalkedFrom(stub, plugin, start));
  Place(task, start, NameOr(start, "PluginIn"));
  auto exits = std::make_shared<std::vector<StubExit>>();
  const PluginScope kept = EnterPlugin(plugin, stub, exits.get());
  const std::size_t begun = BeginPluginWalk(plugin);
  LqnTrace("Traversing into plugin map%d '%s' for static stub %s h%d ", plugin->Id(),
           plugin->GetName(), stub->GetName(), stub->Number());
  LqnTrace("at start point %s h%d.\n", NameOf(start), start->Number());
  PushThenAfterWaitingJoins([this, stub, task, plugin, start, following, exits, kept, begun] {
    const bool walked = begun < visit_log_.size();
    EndPluginWalk(plugin, begun);
    LeavePlugin(kept);
    if (!walked && FollowEarlierWalk(stub, plugin, start, false, exits.get(), 0)) {
      DrainStack();
    } else if (exits->empty()) {
      LqnTrace("ERROR in static stub %s h%d: plugin map%d %s ", stub->GetName(), stub->Number(),
               plugin->Id(), plugin->GetName());
      LqnTrace("starting at start point %s h%d ", NameOf(start), start->Number());
      LqnTrace("does not have a bound exit!\n\n");
      if (WentOnInside(task, stub, plugin))
        exits->push_back(StubExit{at_, current_stack_, ExitOfEnds(stub, plugin), false});
    }
    if (walked) FollowEarlierWalk(stub, plugin, start, true, exits.get(), 0);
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
    plugin_walks_[plugin] = PluginWalkMarks{begun, visit_log_.size(), false, {}};
}

void LqnGenerator::KeepStubWalk(Stub* stub) {
  stub_walks_[stub] =
      StubWalkMarks{visit_log_.size(), 0, unwalk_cuts_.size(), false, stub_arrival_log_.size(), 0};
  // Runs once everything pushed after it, the plug-ins' walks and the walk after the stub among
  // it, is done.
  PushThen([this, stub] {
    const auto kept = stub_walks_.find(stub);
    if (kept == stub_walks_.end()) return;
    kept->second.end = visit_log_.size();
    kept->second.arrivals_end = stub_arrival_log_.size();
    kept->second.known = kept->second.begin <= kept->second.end;
  });
}

bool LqnGenerator::WalkStubAgain(Stub* stub, Hyperedge* from) {
  const auto found = stub_walks_.find(stub);
  if (found == stub_walks_.end() || !found->second.known || rewalks_ >= kMostRewalks) return false;
  const StubWalkMarks& marks = found->second;
  if (marks.end > visit_log_.size() || LeadsToOrJoins(stub, from)) return false;
  // A walk begun before it and still under way (a stub whose plug-in it lies in, or whose path
  // after it leads here) may have brought the way round a ring to it. One without plug-ins only
  // parts the path, as a fork does: its ways coming here are ways of their own.
  for (const auto& [other, other_marks] : stub_walks_) {
    if (other != stub && other->HasPlugins() && !other_marks.known &&
        other_marks.begin <= marks.begin)
      return false;
  }
  for (std::size_t i = marks.unwalks; i < unwalk_cuts_.size(); ++i) {
    if (unwalk_cuts_[i] < marks.end) return false;
  }
  const std::size_t count = marks.end - marks.begin;
  if (walked_again_ + count > walked_ - walked_again_ + kRewalkSlack) return false;
  // Copied: the walk again adds to visit_log_.
  const std::vector<Hyperedge*> elements(
      visit_log_.begin() + static_cast<std::ptrdiff_t>(marks.begin),
      visit_log_.begin() + static_cast<std::ptrdiff_t>(marks.end));
  // An and-join after it gathers this way with the first: the path after the join goes on once.
  // So may an or-join after a stub without plug-ins, whose ways a fork before it parted.
  for (Hyperedge* element : elements) {
    if (IsAndJoin(element)) return false;
    if (!stub->HasPlugins() && element->EdgeType() == kEdgeOrJoin) return false;
  }
  ++rewalks_;
  walked_again_ += count;
  ForgetWalked(elements);
  // The stubs that walk reached, walked before it (the way stopped there), and this one, reached
  // round a ring from it, are reached anew on this way: each works once more there.
  const std::size_t arrivals_end = std::min(marks.arrivals_end, stub_arrival_log_.size());
  for (std::size_t i = std::min(marks.arrivals, arrivals_end); i < arrivals_end; ++i)
    stub_arrivals_.erase(stub_arrival_log_[i]);
  for (auto arrival = stub_arrivals_.begin(); arrival != stub_arrivals_.end();) {
    const bool round = arrival->first == stub && arrival->second != from;
    arrival = round ? stub_arrivals_.erase(arrival) : std::next(arrival);
  }
  LqnLog(log_,
         "Stub %s h%d: reached again by another way once the walk through it and on after it was "
         "done; %sthe path after it %s walked again for this way.\n",
         stub->GetName(), stub->Number(), stub->HasPlugins() ? "its plug-ins and " : "",
         stub->HasPlugins() ? "are" : "is");
  return true;
}

void LqnGenerator::WalkPluginAgain(Map* plugin, Stub* stub, bool first_reach) {
  const auto walked = plugin_walks_.find(plugin);
  if (!first_reach || walked == plugin_walks_.end() || plugins_walking_[plugin] > 0) return;
  const auto [first, last] = PluginWalkElements(walked->second);
  const std::size_t count = static_cast<std::size_t>(last - first);
  // A stub that the plug-in's own walk reached lies on a ring through the plug-in: walking it
  // again would reach the stub again.
  if (std::find(first, last, stub) != last) return;
  if (rewalks_ >= kMostRewalks || walked_again_ + count > walked_ - walked_again_ + kRewalkSlack)
    return;
  ++rewalks_;
  walked_again_ += count;
  // Copied: clearing the marks does not change visit_log_, but the walk again will.
  const std::vector<Hyperedge*> elements(first, last);
  ForgetWalked(elements);
  LqnLog(log_,
         "Stub %s h%d: plug-in map %s, walked whole for another stub on this path, is walked again "
         "for this one.\n",
         stub->GetName(), stub->Number(), plugin->GetName());
}

void LqnGenerator::GoOnAfterStub(Stub* stub, LqnTask* task,
                                 const std::vector<StubExit>& plugin_exits, LqnActivity* join,
                                 const std::vector<Hyperedge*>& following) {
  if (plugin_exits.empty()) {
    LqnLog(log_,
           "Stub %s h%d: no path in its plug-in maps leads to one of its exits, so the path after "
           "it is not modelled from here.\n",
           stub->GetName(), stub->Number());
    return;
  }
  // A way out of a plug-in whose path went on in another component comes back to the stub's task
  // before the path goes on after the stub: the calls it made there wait for their answers.
  std::vector<StubExit> exits = plugin_exits;
  // The way out comes back into `to`, where it is not already, with the calls it made waited for.
  const auto come_back_to = [this](LqnTask* to, StubExit* exit) {
    current_stack_ = exit->stack;
    at_ = exit->position;
    if (PositionTask() == to) return;
    EnterAnew(to);
    exit->position = at_;
  };
  for (StubExit& exit : exits) {
    if (exit.ended || exit.stack->MessageCount() == 0 || exit.stack->FindTask(task) == 0) continue;
    come_back_to(task, &exit);
  }
  // A way out that went on in the task calling the stub's task, answered there already, cannot
  // meet the others in the stub's task: they answer the caller too and all meet there, and the
  // path after the stub (through its one exit) comes into the stub's task anew. The caller's
  // work after the stub then follows the plug-ins' work on every way.
  LqnTask* caller = following.size() == 1 ? CallerToMeetIn(task, exits) : nullptr;
  if (caller != nullptr) {
    for (StubExit& exit : exits) come_back_to(caller, &exit);
    join = caller->NewActivity(stub);
    join->SetConnection(LqnActivity::OR_JOIN);
    LqnLog(log_,
           "Stub %s h%d: a way out of its plug-ins went on in task %s, which called %s; the ways "
           "out meet in %s, and the path after the stub calls %s anew.\n",
           stub->GetName(), stub->Number(), caller->Name().c_str(), task->Name().c_str(),
           caller->Name().c_str(), task->Name().c_str());
  }
  LqnTask* meeting = caller != nullptr ? caller : task;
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
  if (caller == nullptr && !every_exit && nexts.size() > 1 && AlternativeWaysOut(exits)) {
    GoOnThroughEachExit(stub, task, exits, join, nexts);
    return;
  }
  // The path goes on with the calls of the way out that came last; the others' calls are
  // never answered. Ways out never taken (of plug-ins of no share) do not come last while
  // another is taken: the path after the stub goes on in the graph of the last that is.
  if (!(exits.back().position.weight > 0.0)) {
    std::stable_partition(exits.begin(), exits.end(),
                          [](const StubExit& exit) { return !(exit.position.weight > 0.0); });
  }
  for (const StubExit& exit : exits) {
    if (exit.stack != exits.back().stack) DrainStack(exit.stack);
  }
  GatherWaysOut(stub, task, meeting, exits, join);
  if (caller != nullptr) EnterAnew(task);
  WalkEach(stub, every_exit ? following : nexts);
}

void LqnGenerator::GatherWaysOut(Stub* stub, LqnTask* task, LqnTask* meeting,
                                 const std::vector<StubExit>& exits, LqnActivity* join) {
  const StubExit& last = exits.back();
  current_stack_ = last.stack;
  if (join == nullptr && exits.size() == 1) {
    at_ = last.position;
    return;
  }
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
      end = Place(meeting, stub, "PluginOut");
    }
    end->SetConnection(LqnActivity::BRANCH_END);
    gathered.branch_ends.push_back(end);
  }
  FinishJoin(&gathered, stub);
}

bool LqnGenerator::AlternativeWaysOut(const std::vector<StubExit>& exits) const {
  // Each two ways out by different exits were parted by a choice, not run side by side.
  for (std::size_t i = 0; i < exits.size(); ++i) {
    for (std::size_t j = i + 1; j < exits.size(); ++j) {
      if (exits[i].next == exits[j].next) continue;
      const WaySharing::Parting parting =
          ways_.PartingOf({exits[i].position.lineage, exits[j].position.lineage});
      if (!parting.parted || parting.side_by_side) return false;
    }
  }
  return true;
}

void LqnGenerator::GoOnThroughEachExit(Stub* stub, LqnTask* task,
                                       const std::vector<StubExit>& exits, LqnActivity* join,
                                       const std::vector<Hyperedge*>& nexts) {
  // The ways out by each exit, in the order the exits were first reached.
  std::vector<std::vector<StubExit>> groups(nexts.size());
  for (const StubExit& exit : exits) {
    const auto at = std::find(nexts.begin(), nexts.end(), exit.next);
    groups[static_cast<std::size_t>(at - nexts.begin())].push_back(exit);
  }
  // Each exit goes on with the calls of its way out that came last; the other calls are never
  // answered.
  std::vector<const Mstack*> going_on;
  for (const auto& group : groups) going_on.push_back(group.back().stack);
  for (const StubExit& exit : exits) {
    if (std::find(going_on.begin(), going_on.end(), exit.stack) == going_on.end())
      DrainStack(exit.stack);
  }
  // Each exit's path is walked from where its own ways out meet, as often as they are taken.
  struct Out {
    Position at;
    Mstack* stack;
  };
  std::vector<Out> outs;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    GatherWaysOut(stub, task, task, groups[i], i == 0 ? join : nullptr);
    outs.push_back(Out{at_, current_stack_});
  }
  LqnLog(log_,
         "Stub %s h%d: the ways out of its plug-ins leave by %d of its exits; each exit's path "
         "goes on as often as the ways out by it.\n",
         stub->GetName(), stub->Number(), static_cast<int>(nexts.size()));
  // The first is walked first: it goes on top.
  for (std::size_t i = outs.size(); i-- > 0;) {
    at_ = outs[i].at;
    current_stack_ = outs[i].stack;
    PushWalkOn(stub, nexts[i], i + 1 == outs.size());
  }
}

LqnTask* LqnGenerator::CallerToMeetIn(const LqnTask* task, const std::vector<StubExit>& exits) {
  const auto task_of = [](const Position& position) -> LqnTask* {
    if (position.activity != nullptr) return position.activity->Task();
    return position.entry != nullptr ? position.entry->Task() : nullptr;
  };
  // Each way out stands either in the caller, its call of the stub's task answered, or in the
  // stub's task with a call of the caller's on top of its stack. Ways that came into the stub's
  // task by two entries, or stand in both tasks, cannot meet in the stub's task.
  LqnTask* caller = nullptr;
  const LqnEntry* entry = nullptr;
  bool apart = false;
  for (const StubExit& exit : exits) {
    if (exit.ended) return nullptr;
    LqnTask* here = task_of(exit.position);
    const Mstack* stack = exit.stack;
    LqnTask* calling = here;
    const LqnEntry* by = nullptr;
    if (here == task) {
      const LqnMessage* top = stack->MessageCount() > 0 ? stack->GetLastMessage() : nullptr;
      if (top == nullptr || top->TargetTask() != task || top->TargetEntry() == nullptr)
        return nullptr;
      calling = top->SourceTask();
      by = top->TargetEntry();
    } else if (here == nullptr || stack->FindTask(task) != 0) {
      return nullptr;
    }
    if (calling == nullptr || calling == task || (caller != nullptr && calling != caller))
      return nullptr;
    apart = apart || (caller != nullptr && by != entry);
    caller = calling;
    entry = by;
  }
  if (!apart || caller->IsReference()) return nullptr;
  // Only ways that the stub's plug-ins alone part, no fork of theirs still open where they come
  // out: those meet at one or-join wherever they stand.
  std::vector<Lineage> lineages;
  for (const StubExit& exit : exits) lineages.push_back(ways_.PastWaysOut(exit.position.lineage));
  const WaySharing::Parting parting = ways_.PartingOf(lineages);
  if (!parting.parted || parting.side_by_side || parting.taken != lineages) return nullptr;
  return caller;
}

std::pair<Hyperedge* const*, Hyperedge* const*> LqnGenerator::PluginWalkElements(
    const PluginWalkMarks& marks) const {
  if (marks.own) return {marks.elements.data(), marks.elements.data() + marks.elements.size()};
  return {visit_log_.data() + marks.begin, visit_log_.data() + marks.end};
}
