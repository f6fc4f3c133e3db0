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
  for (bool changed = true; changed;) {
    changed = false;
    for (auto at = idle.begin(); at != idle.end();) {
      bool after_reply = true;
      for (const LqnActivity* before : (*at)->Predecessors()) {
        if (idle.count(before) != 0) continue;
        after_reply = after_reply && before->ReplyTo() != nullptr;
        // An or-fork that replies keeps its choice while a branch of it stays.
        if (IsOrFork(before)) {
          for (const LqnActivity* branch : before->Successors())
            after_reply = after_reply && idle.count(branch) != 0;
        }
      }
      for (const LqnActivity* next : (*at)->Successors())
        after_reply = after_reply && idle.count(next) != 0;
      if (after_reply) {
        ++at;
      } else {
        at = idle.erase(at);
        changed = true;
      }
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
