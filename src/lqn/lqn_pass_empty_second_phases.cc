#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

void DropEmptySecondPhases(LqnTask* task, const LqnNote& note) {
  const ActivityMarks firsts = Firsts(*task);
  // The steps that do nothing, until shown to be reached before a reply or to lead to work.
  ActivityMarks idle(task->ActivitiesMade());
  std::size_t idle_count = 0;
  std::vector<const LqnActivity*> judged;
  for (const LqnActivity* activity : task->Activities()) {
    if (!Works(activity) && activity->ReplyTo() == nullptr && !firsts.Has(activity) &&
        !activity->Predecessors().empty()) {
      idle.Mark(activity);
      ++idle_count;
      judged.push_back(activity);
    }
  }
  // Whether the step stays among them: every way to it comes from a reply or from another such
  // step (an or-fork that replies keeps its choice while a branch of it stays), and it leads to
  // such steps only.
  const auto stays = [&idle](const LqnActivity* activity) {
    for (const LqnActivity* before : activity->Predecessors()) {
      if (idle.Has(before)) continue;
      if (before->ReplyTo() == nullptr) return false;
      if (IsOrFork(before)) {
        for (const LqnActivity* branch : before->Successors()) {
          if (!idle.Has(branch)) return false;
        }
      }
    }
    for (const LqnActivity* next : activity->Successors()) {
      if (!idle.Has(next)) return false;
    }
    return true;
  };
  // A step that goes from them may take with it those it was judged by: the steps before and
  // after it, and the other branches of an or-fork before it. Each goes once, whatever the order.
  while (!judged.empty()) {
    const LqnActivity* activity = judged.back();
    judged.pop_back();
    if (!idle.Has(activity) || stays(activity)) continue;
    idle.Forget(activity);
    --idle_count;
    for (const LqnActivity* before : activity->Predecessors()) {
      if (idle.Has(before)) judged.push_back(before);
      if (!IsOrFork(before)) continue;
      for (const LqnActivity* branch : before->Successors()) {
        if (idle.Has(branch)) judged.push_back(branch);
      }
    }
    for (const LqnActivity* next : activity->Successors()) {
      if (idle.Has(next)) judged.push_back(next);
    }
  }
  if (idle_count == 0) return;
  std::vector<LqnActivity*> steps;
  std::vector<LqnEntry*> entries;
  for (LqnActivity* activity : task->Activities()) {
    if (!idle.Has(activity)) continue;
    steps.push_back(activity);
    if (activity->Entry() != nullptr &&
        std::find(entries.begin(), entries.end(), activity->Entry()) == entries.end())
      entries.push_back(activity->Entry());
  }
  task->Unlist(steps);
  note("Entry " + Names(entries) + ": the steps after its reply (" + Names(steps) +
       ") take no time and send no request, a second phase of no work; they are left out.");
}
