// The LQN generator's walk at end points and loops: where a path ends, and a loop's body walked
// as a task of its own that the loop head calls, with stand-ins for the tasks that wait on it;
// a ring through an or-join goes round the same way.
#include "lqn/lqn_generator.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "design/map.h"
#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_walk_helpers.h"
#include "lqn/mstack.h"
#include "paths/hyperedge.h"
#include "paths/loop.h"
#include "paths/result.h"
#include "paths/stub.h"

using lqn_walk::NameOr;

namespace {

// Whether the graph of `entry` has an and-fork and more than one activity where a way ends.
bool EndsApart(const LqnEntry* entry) {
  if (entry->FirstActivity() == nullptr) return false;
  int ends = 0;
  bool and_fork = false;
  for (const LqnActivity* activity : Reached(entry->FirstActivity(), nullptr)) {
    if (activity->Successors().empty()) ++ends;
    and_fork = and_fork || activity->GetConnection() == LqnActivity::AND_FORK;
  }
  return and_fork && ends > 1;
}

}  // namespace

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
    LqnLog(log_,
           "Loop h%d: task %s waits on the calls that lead to the loop, so %s does its work in the "
           "loop body.\n",
           scope.loop->Number(), chosen->Name().c_str(), stand_in->Name().c_str());
  }
  LqnTrace("Task '%s' stands in for task '%s', which waits on the loop.\n",
           stand_in->Name().c_str(), chosen->Name().c_str());
  return stand_in;
}

bool LqnGenerator::WayToWalkLeftAfter(const LqnTask* task) const {
  return walks_on_ > 0 && std::any_of(work_.begin(), work_.end(), [task](const Work& work) {
           return work.kind == Work::WALK_ON && work.stack != nullptr &&
                  work.stack->FindTask(task) != 0 && work.at.activity != nullptr &&
                  work.at.activity->Task() != task;
         });
}

bool LqnGenerator::EndWhereWaitedFor(Hyperedge* end_point, const std::string& name,
                                     bool in_plugin) {
  if (loop_scopes_.empty()) return false;
  // A way of a loop's body that ends in another task than the body's: each pass of the body
  // waits for it, as for a way that comes back round to the loop, so its calls wait for their
  // answers, and it ends in the body's task.
  const LoopScope& scope = loop_scopes_.back();
  LqnTask* body_task = scope.body;
  if (PositionTask() == body_task || current_stack_->FindTask(body_task) == 0) return false;
  if (in_plugin) {
    // So does a way that ends inside a stub's plug-in, off the branches of the body's and-forks,
    // where the body's call is not sent already (by another of its ways that ended) and no way
    // still to walk shares the entries between.
    const LqnActivity* caller = current_stack_->MessageFrom(body_task)->SourceActivity();
    if (ways_.InnermostSideBySide(at_.lineage) != scope.side_by_side || caller == nullptr ||
        caller->GetCallType() == LqnActivity::ASYNC || WayToWalkLeftAfter(body_task))
      return false;
    LqnLog(log_,
           "Loop h%d: a way of its body ends inside a plug-in at %s h%d; it comes back to %s "
           "there, so that each pass waits for its calls.\n",
           scope.loop->Number(), name.c_str(), end_point->Number(), body_task->Name().c_str());
  }
  LqnTrace("The way ends back in task '%s', which waits for it.\n", body_task->Name().c_str());
  EnterAnew(body_task);
  Place(body_task, end_point, name)->SetConnection(LqnActivity::END_ACTIVITY);
  DrainStack();
  return true;
}

bool LqnGenerator::EndInAnsweredTask(Hyperedge* end_point, const std::string& name) {
  const LqnMessage* call = current_stack_->TopmostAnsweredCall();
  if (call == nullptr || PositionTask() == call->TargetTask()) return false;
  // A way on a branch of an and-fork parted since the call runs beside the others, which answer.
  const Lineage at_call = ways_.LineageOf(call->SourceActivity(), WaySharing::kNoLineage);
  if (ways_.InnermostSideBySide(at_.lineage) != ways_.InnermostSideBySide(at_call)) return false;
  // Every way that came back from the call waits for this one's calls too: only a choice between
  // them and this way shares the wait out as the design does.
  // So would a way still to walk from the caller, beside the call, which it does not wait for.
  if (!ways_.AlternativesCameBack(call->SourceActivity(), at_.lineage) ||
      WaysStillToGoOnFrom(call->SourceActivity()))
    return false;
  LqnTask* callee = call->TargetTask();
  LqnLog(log_,
         "End %s h%d: its way left %s, whose caller waits for the answer another way gives; it "
         "comes back to %s, so that the caller waits for its calls.\n",
         name.c_str(), end_point->Number(), callee->Name().c_str(), callee->Name().c_str());
  EnterAnew(callee);
  Place(callee, end_point, name)->SetConnection(LqnActivity::END_ACTIVITY);
  DrainStack();
  return true;
}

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
      if (!EndWhereWaitedFor(end_point, name, true) && !EndInAnsweredTask(end_point, name)) {
        Place(WorkingTask(end_point), end_point, name)->SetConnection(LqnActivity::END_ACTIVITY);
        DrainStack();
      }
    }
    LqnTrace("\n");
    return;
  }

  LqnTrace("End %s reached at h%d.\n", name.c_str(), end_point->Number());
  if (EndWhereWaitedFor(end_point, name, false) || EndInAnsweredTask(end_point, name)) {
    LqnTrace("\n");
    return;
  }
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

void LqnGenerator::BackRound() {
  LqnTask* body_task = loop_scopes_.back().body;
  if (current_stack_->MessageCount() > 0 && current_stack_->FindTask(body_task) != 0 &&
      PositionTask() != body_task)
    EnterAnew(body_task);
}

void LqnGenerator::Loop2Lqn(Hyperedge* loop, const std::vector<Hyperedge*>& following) {
  LqnTrace("Loop found at h%d.", loop->Number());
  if (loop->IsVisited()) {
    LqnTrace(" (done loop body)\n");
    // Back at a loop drawn outside every component, the way through the body comes back to the
    // body's task, as it would coming back into the loop's component: the calls it made on the
    // way wait for their answers, at each pass.
    if (!loop_scopes_.empty() && loop_scopes_.back().loop == loop) BackRound();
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
  WalkLoopBody(loop, task, head, following.back(), following.front(), Ring{});
}

void LqnGenerator::WalkLoopBody(Hyperedge* loop, LqnTask* task, LqnActivity* head,
                                Hyperedge* body_start, Hyperedge* exit, const Ring& ring) {
  const Position after_head = at_;
  LqnTask* body_task = model_->NewLoopTask(task);
  LoopScope scope{loop, body_task, {}, {}, ways_.InnermostSideBySide(at_.lineage)};
  scope.exits = ring.exits;
  if (!loop_scopes_.empty()) scope.waiting = loop_scopes_.back().waiting;
  scope.waiting.insert(task);
  for (const LqnTask* waiting : current_stack_->SourceTasks()) scope.waiting.insert(waiting);
  loop_scopes_.push_back(std::move(scope));
  LqnEntry* body = body_task->NewEntry();
  head->SetSyncCall(body);

  Mstack* kept_stack = current_stack_;
  current_stack_ = NewStack(nullptr);
  ComeInBy(body);
  PushThenAfterWaitingJoins([this, loop, exit, ring, body, body_task, kept_stack, after_head] {
    // The body's latest activity replies, unless it makes a call of its own or cannot end the
    // body: then an activity after it does. A body that ended elsewhere gets its replies where
    // its ways end (MendReplies).
    // A body whose and-fork branches end apart is answered once they have all ended
    // (MendReplies joins them): no one branch's end replies.
    const bool ends_apart = EndsApart(body);
    LqnActivity* closing = ends_apart ? nullptr : FreeStep(body_task);
    if (closing == nullptr && !ends_apart) {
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
    if (exit == nullptr) {
      LeaveRing(loop, ring);
      return;
    }
    PushTraverse(loop, exit);
  });
  PushTraverse(loop, body_start);
}

bool LqnGenerator::LeavesRing(const Hyperedge* from, const Hyperedge* to) const {
  if (loop_scopes_.empty()) return false;
  const std::vector<Branch>& exits = loop_scopes_.back().exits;
  return std::any_of(exits.begin(), exits.end(), [from, to](const Branch& exit) {
    return exit.next == to && exit.node->PreviousEdge() == from;
  });
}

void LqnGenerator::LeaveRing(Hyperedge* join, const Ring& ring) {
  if (ring.exits.size() == 1) {
    PushTraverse(ring.exits.front().node->PreviousEdge(), ring.exits.front().next);
    return;
  }
  // The ways out part where the ring is left, each as likely as the ways round bring it there.
  LqnTask* task = PositionTask();
  const std::size_t slot = fork_walks_used_++;
  if (slot == fork_walks_.size()) fork_walks_.emplace_back();
  ForkWalk& walk = fork_walks_[slot];
  walk = ForkWalk{join,           task,       Place(task, join, "OrFork"),
                  current_stack_, ring.exits, ring.exit_shares,
                  at_.weight,     at_.lineage};
  walk.activity->SetConnection(LqnActivity::OR_FORK);
  ForkBranch(slot, 0);
}

void LqnGenerator::GoOnFromJoinElement(Hyperedge* join, const Ring& ring) {
  Hyperedge* next = FirstFollowing(join);
  if (ring.inputs == 0 || next == nullptr) {
    PushTraverse(join, next);
    return;
  }
  // Round the ring as often as the ways from the join come back to it on the mean, then out
  // along the way that leaves it.
  LqnTask* task = PositionTask();
  const double rounds = 1.0 / (1.0 - ring.back);
  std::string ways_out;
  for (const Branch& exit : ring.exits)
    ways_out += (ways_out.empty() ? "h" : ", h") + std::to_string(exit.next->Number());
  LqnLog(log_,
         "Join h%d: ways from it come back to it, %g of each pass; the path after it goes round "
         "as a loop's body, %g times on the mean, and leaves by %s.\n",
         join->Number(), ring.back, rounds, ways_out.c_str());
  LqnActivity* head = Place(task, join, "Ring");
  head->SetStochastic();
  head->SetLoopCalls(rounds);
  WalkLoopBody(join, task, head, next, nullptr, ring);
}

LqnGenerator::Ring LqnGenerator::RingAt(Hyperedge* join) {
  Ring none;
  Hyperedge* first = FirstFollowing(join);
  if (first == nullptr || CountFollowing(join) != 1) return none;
  ComponentReference* home = ContainingReference(join);
  // The elements a way from the join reaches, in the join's map (a bounded search).
  constexpr std::size_t kMostElements = 400;
  std::unordered_set<Hyperedge*> reached{join};
  std::vector<Hyperedge*> todo{join};
  std::vector<Hyperedge*> next;
  while (!todo.empty()) {
    Hyperedge* element = todo.back();
    todo.pop_back();
    FollowingElements(element, &next);
    for (Hyperedge* after : next) {
      if (!reached.insert(after).second) continue;
      if (reached.size() > kMostElements) return none;
      todo.push_back(after);
    }
  }
  // Of them, those a way comes back to the join from: the ring.
  std::unordered_set<Hyperedge*> ring{join};
  todo.assign(1, join);
  while (!todo.empty()) {
    Hyperedge* element = todo.back();
    todo.pop_back();
    PrecedingElements(element, &next);
    for (Hyperedge* before : next) {
      if (reached.count(before) != 0 && ring.insert(before).second) todo.push_back(before);
    }
  }
  if (ring.size() < 2) return none;
  Ring found;
  // Each element of the ring, but the join, by the ways into it from the ring.
  std::unordered_map<Hyperedge*, int> inputs;
  // In the order of their numbers, so that the ways out, and the model, do not hang on where
  // the elements lie in memory.
  std::vector<Hyperedge*> members(ring.begin(), ring.end());
  std::sort(members.begin(), members.end(),
            [](const Hyperedge* a, const Hyperedge* b) { return a->Number() < b->Number(); });
  for (Hyperedge* element : members) {
    const int type = element->EdgeType();
    const bool parts = type == kEdgeOrFork;
    if (element != join) {
      // A way into the ring from elsewhere would come to it apart from the join.
      PrecedingElements(element, &next);
      for (Hyperedge* before : next) {
        if (ring.count(before) == 0) return none;
      }
      if (type == kEdgeLoop || type == kEdgeStart || type == kEdgeResult ||
          (type == kEdgeStub && static_cast<Stub*>(element)->HasPlugins()) ||
          (type == kEdgeSynchronization &&
           (CountFollowing(element) > 1 || CountPreceding(element) > 1)))
        return none;
      if (!parts && CountFollowing(element) != 1) return none;
    }
    Cltn<Node*>* nodes = element->TargetNodes();
    for (int i = 0; i < nodes->Size(); ++i) {
      Hyperedge* after = nodes->GetAt(i) != nullptr ? nodes->GetAt(i)->NextEdge() : nullptr;
      if (after == nullptr) continue;
      if (ring.count(after) == 0) {
        // A way out, from an or-fork in the join's component.
        if (!parts || ContainingReference(element) != home) return none;
        found.exits.push_back(Branch{nodes->GetAt(i), after});
      } else if (after == join) {
        ++found.inputs;
      } else {
        ++inputs[after];
      }
    }
  }
  if (found.exits.empty() || found.inputs == 0) return none;
  found.exit_shares.assign(found.exits.size(), 0.0f);
  // How much of a pass reaches each element, in an order where the ways into it come first; a
  // ring inside the ring leaves some element never ready.
  std::unordered_map<Hyperedge*, double> share{{join, 1.0}};
  std::vector<Hyperedge*> ready{join};
  std::size_t done = 0;
  while (!ready.empty()) {
    Hyperedge* element = ready.back();
    ready.pop_back();
    ++done;
    std::vector<Branch> branches;
    OutgoingBranches(element, &branches);
    std::vector<float> weights(branches.size(), 1.0f);
    if (element->EdgeType() == kEdgeOrFork) {
      // The walk through the fork warns of what the shares mend.
      BranchProbabilities(element, branches, &weights);
      MakeShares(&weights);
    }
    for (std::size_t i = 0; i < branches.size(); ++i) {
      Hyperedge* after = branches[i].next;
      const double part = share[element] * weights[i];
      if (after == join) {
        found.back += part;
      } else if (ring.count(after) != 0) {
        share[after] += part;
        if (--inputs[after] == 0) ready.push_back(after);
      } else {
        for (std::size_t j = 0; j < found.exits.size(); ++j) {
          if (found.exits[j].node == branches[i].node)
            found.exit_shares[j] += static_cast<float>(part);
        }
      }
    }
  }
  float out = 0.0f;
  for (float exit_share : found.exit_shares) out += exit_share;
  if (!(out > 0.0f)) return none;
  for (float& exit_share : found.exit_shares) exit_share /= out;
  if (done != ring.size() || !(found.back > 1e-6) || !(found.back < 1.0 - 1e-6)) return none;
  return found;
}
