#include "lqn/lqn_graph_mend.h"

#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

namespace {

// Leaves out each and-fork's branches of no work that end without a join; whether any went.
bool DropEmptyAndBranchesOnce(LqnTask* task, const ActivityMarks& firsts, const LqnNote& note) {
  bool dropped = false;
  for (LqnActivity* fork : std::vector<LqnActivity*>(task->Activities())) {
    if (!fork->IsConnected() || fork->GetConnection() != LqnActivity::AND_FORK) continue;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (fork->Successors().size() < 2) break;
      // The branch's steps, up to its end.
      std::vector<LqnActivity*> steps;
      bool empty = true;
      for (LqnActivity* at = branch; at != nullptr;) {
        // (A way in a circle is no branch.)
        empty = !Works(at) && at->ReplyTo() == nullptr && at->Predecessors().size() == 1 &&
                at->Successors().size() < 2 && !firsts.Has(at) &&
                steps.size() < task->ActivityCount();
        if (!empty) break;
        steps.push_back(at);
        LqnActivity* next = FirstSuccessor(at);
        // A branch into a join stays: a solver passes the join once per fork only while the
        // join gathers it, whether or not the others come.
        empty = next == nullptr || !IsJoin(next);
        if (!empty) break;
        at = next;
      }
      if (!empty) continue;
      task->Unlist(steps);
      dropped = true;
      note("And-fork " + fork->Description() + ": the branch " + Names(steps) +
           " takes no time and sends no request; it is left out.");
    }
  }
  return dropped;
}

}  // namespace

void DropEmptyAndBranches(LqnTask* task, const LqnNote& note) {
  const ActivityMarks firsts = Firsts(*task);
  // A branch that holds an and-fork is judged again once that fork's own branches are gone.
  while (DropEmptyAndBranchesOnce(task, firsts, note)) {
  }
}
