#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_graph_mend.h"
#include "lqn/lqn_solver_rules.h"
#include "lqn/lqn_task.h"

namespace {

// Copies of an or-join's way on past this many activities are not made: the model would grow
// by that much for each way into the join.
constexpr std::size_t kLargestWayOn = 400;

// The join and what follows it, when nothing else leads into them and they lead back to none
// of the join's ways in; empty otherwise.
std::vector<const LqnActivity*> WayOnAlone(const LqnActivity* join) {
  const std::vector<const LqnActivity*> way = Reached(join, nullptr);
  ActivityMarks on_way;
  for (const LqnActivity* activity : way) on_way.Mark(activity);
  for (const LqnActivity* before : join->Predecessors()) {
    if (on_way.Has(before)) return {};
  }
  for (const LqnActivity* activity : way) {
    if (activity == join) continue;
    for (const LqnActivity* before : activity->Predecessors()) {
      if (!on_way.Has(before)) return {};
    }
  }
  return way;
}

// A copy of the activity's work, reply and connection, not yet linked.
LqnActivity* CopyOf(LqnTask* task, const LqnActivity& activity) {
  LqnActivity* copy = task->CopyStep(activity);
  if (activity.ReplyTo() != nullptr) {
    const int call = copy->GetCallType();
    copy->SetReply(activity.ReplyTo());
    if (call != LqnActivity::NOCALL) copy->SetCallType(call);
  }
  copy->SetConnection(activity.GetConnection());
  copy->SetBranchProbability(activity.BranchProbability());
  if (activity.PadsShares()) copy->SetPadsShares();
  return copy;
}

// Puts `to` in the place of `from` among the successors of `before`, keeping their order.
void Relink(LqnActivity* before, LqnActivity* from, LqnActivity* to) {
  std::vector<LqnActivity*> after = Listed(before->Successors());
  for (LqnActivity* next : after) LqnTask::Unlink(before, next);
  for (LqnActivity* next : after) LqnTask::LinkActivities(before, next == from ? to : next);
}

// The or-join a way into it at a time: each way but the first goes on through a copy of the
// join and of what follows it; the join and its copies are steps.
void Part(LqnTask* task, LqnActivity* join, const std::vector<const LqnActivity*>& way) {
  const std::vector<LqnActivity*> ways_in = Listed(join->Predecessors());
  // Each way in now leads on by a step of its own, which the join no longer writes.
  for (LqnActivity* end : ways_in) {
    if (end->GetConnection() != LqnActivity::BRANCH_END) continue;
    end->SetConnection(end->ReplyTo() != nullptr ? LqnActivity::SEND_REPLY
                                                 : LqnActivity::SEQUENCE);
  }
  for (std::size_t i = 1; i < ways_in.size(); ++i) {
    std::unordered_map<const LqnActivity*, LqnActivity*> copy;
    for (const LqnActivity* activity : way) copy[activity] = CopyOf(task, *activity);
    Relink(ways_in[i], join, copy[join]);
    for (const LqnActivity* activity : way) {
      for (LqnActivity* next : Listed(activity->Successors()))
        LqnTask::LinkActivities(copy[activity], copy[next]);
    }
    for (const LqnActivity* activity : way) task->ListLinked(copy[activity]);
    copy[join]->SetConnection(join->ReplyTo() != nullptr ? LqnActivity::SEND_REPLY
                                                         : LqnActivity::SEQUENCE);
  }
  join->SetConnection(join->ReplyTo() != nullptr ? LqnActivity::SEND_REPLY
                                                 : LqnActivity::SEQUENCE);
}

// Whether what follows the join that the walk never reaches takes no time, sends no request and
// replies to no entry.
bool LosesNothing(const SolverWalk& walk, const LqnActivity* join) {
  for (const LqnActivity* activity : Reached(join, nullptr)) {
    if (walk.Walked(activity)) continue;
    if (Works(activity) || activity->ReplyTo() != nullptr) return false;
  }
  return true;
}

}  // namespace

void PartJoinsNotGoneOnFrom(LqnTask* task, const std::function<void(const std::string&)>& note) {
  // Kept for the next task: its tables, once grown, serve every task after.
  static SolverWalk walk;
  for (std::size_t e = 0; e < task->Entries().size(); ++e) {
    LqnEntry* const entry = task->Entries()[e].get();
    if (entry->FirstActivity() == nullptr) continue;
    // Each part takes a join out of the graph.
    for (std::size_t parts = 0; parts <= task->ActivityCount(); ++parts) {
      walk.Start(entry->FirstActivity());
      const std::vector<const LqnActivity*> lost = walk.JoinsNotGoneOnFrom();
      if (lost.empty()) break;
      const LqnActivity* fork = walk.ForkOf(lost.front());
      LqnActivity* last = walk.JoinOf(fork);
      // Of two joins, one after the other, the later is parted; else the one not gone on from.
      LqnActivity* parted = Leads({const_cast<LqnActivity*>(lost.front())}, {last}, nullptr)
                                ? last
                                : const_cast<LqnActivity*>(lost.front());
      const std::string found = "Entry " + entry->Name() + ": a solver matches joins " +
                                lost.front()->Description() + " and " + last->Description() +
                                " to fork " + fork->Description() +
                                " and goes on only from the last, never walking what follows "
                                "the other";
      const std::vector<const LqnActivity*> way =
          IsOrJoin(parted) ? WayOnAlone(parted) : std::vector<const LqnActivity*>();
      if (way.empty() || way.size() * (parted->Predecessors().size() - 1) > kLargestWayOn) {
        if (LosesNothing(walk, lost.front())) break;
        note(found + "; " +
             (IsOrJoin(parted) ? "what follows or-join " + parted->Description() +
                                     " is reached from elsewhere too, or is too large to copy"
                               : std::string("and-joins cannot be parted")) +
             ", so the model keeps them, and the solver loses the work and requests after " +
             lost.front()->Description() + ".");
        break;
      }
      note(found + "; or-join " + parted->Description() + " is parted: each of its " +
           std::to_string(parted->Predecessors().size()) + " ways in goes on through a copy of " +
           "it and of the " + std::to_string(way.size() - 1) + " activities after it.");
      Part(task, parted, way);
    }
  }
}
