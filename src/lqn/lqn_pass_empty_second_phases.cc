#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

void DropEmptySecondPhases(LqnTask* task, const LqnNote& note) {
  const std::unordered_set<const LqnActivity*> firsts = Firsts(*task);
  // The steps that do nothing, until shown to be reached before a reply or to lead to work.
  std::unordered_set<const LqnActivity*> idle;
  for (const LqnActivity* activity : task->Activities()) {
    if (!Works(activity) && activity->ReplyTo() == nullptr && firsts.count(activity) == 0 &&
        !activity->Predecessors().empty())
      idle.insert(activity);
  }
  // Whether the step stays among them: every way to it comes from a reply or from another such
  // step (an or-fork that replies keeps its choice while a branch of it stays), and it leads to
  // such steps only.
  const auto stays = [&idle](const LqnActivity* activity) {
    for (const LqnActivity* before : activity->Predecessors()) {
      if (idle.count(before) != 0) continue;
      if (before->ReplyTo() == nullptr) return false;
      if (IsOrFork(before)) {
        for (const LqnActivity* branch : before->Successors()) {
          if (idle.count(branch) == 0) return false;
        }
      }
    }
    for (const LqnActivity* next : activity->Successors()) {
      if (idle.count(next) == 0) return false;
    }
    return true;
  };
  // A step that goes from them may take with it those it was judged by: the steps before and
  // after it, and the other branches of an or-fork before it. Each goes once, whatever the order.
  std::vector<const LqnActivity*> judged(idle.begin(), idle.end());
  while (!judged.empty()) {
    const LqnActivity* activity = judged.back();
    judged.pop_back();
    if (idle.count(activity) == 0 || stays(activity)) continue;
    idle.erase(activity);
    for (const LqnActivity* before : activity->Predecessors()) {
      if (idle.count(before) != 0) judged.push_back(before);
      if (!IsOrFork(before)) continue;
      for (const LqnActivity* branch : before->Successors()) {
        if (idle.count(branch) != 0) judged.push_back(branch);
      }
    }
    for (const LqnActivity* next : activity->Successors()) {
      if (idle.count(next) != 0) judged.push_back(next);
    }
  }
  if (idle.empty()) return;
  std::vector<LqnActivity*> steps;
  std::vector<LqnEntry*> entries;
  for (LqnActivity* activity : task->Activities()) {
    if (idle.count(activity) == 0) continue;
    steps.push_back(activity);
    if (activity->Entry() != nullptr &&
        std::find(entries.begin(), entries.end(), activity->Entry()) == entries.end())
      entries.push_back(activity->Entry());
  }
  task->Unlist(steps);
  note("Entry " + Names(entries) + ": the steps after its reply (" + Names(steps) +
       ") take no time and send no request, a second phase of no work; they are left out.");
}
