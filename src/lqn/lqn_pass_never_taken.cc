/*
 * Takes branches whose probability is written as 0 off a task's or-forks and scales the shares
 * left to a sum of 1. Links are cut fork by fork; only after the last fork are the activities that
 * no entry reaches taken off the task's list, so one still reached another way stays.
 */
#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_writer.h"

// Leaves out the branches of the task's or-forks that are never taken, and what only they lead
// to.
void DropBranchesNeverTaken(LqnTask* task, const LqnNote& note) {
  bool dropped = false;
  for (LqnActivity* fork : std::vector<LqnActivity*>(task->Activities())) {
    if (!IsOrFork(fork)) continue;
    std::vector<LqnActivity*> taken;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (WrittenMillionths(branch->BranchProbability()) > 0) taken.push_back(branch);
    }
    // A fork with no branch above 0 keeps them all: dropping them would leave it no way on and a
    // sum of 0 to divide by.
    if (taken.size() == fork->Successors().size() || taken.empty()) continue;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (std::find(taken.begin(), taken.end(), branch) != taken.end()) continue;
      fork->DropSuccessor(branch);
      branch->DropPredecessor(fork);
      note("Or-fork " + fork->Description() + ": the branch to " + branch->Description() +
           " has probability 0 and is never taken; it is left out.");
    }
    dropped = true;
    // Shares of 0.2 and 0.6 add up to 0.8 and become 0.25 and 0.75; a single one left becomes 1.
    double together = 0.0;
    for (const LqnActivity* branch : taken) together += branch->BranchProbability();
    for (LqnActivity* branch : taken)
      branch->SetBranchProbability(branch->BranchProbability() / together);
    if (taken.size() == 1) {
      // One way is left: the fork is a step of it.
      fork->SetConnection(LqnActivity::SEQUENCE);
      if (fork->ReplyTo() != nullptr) fork->MarkReplying();
    }
  }
  if (!dropped) return;
  ActivityMarks reached;
  for (const auto& entry : task->Entries()) {
    if (entry->FirstActivity() == nullptr) continue;
    for (const LqnActivity* activity : Reached(entry->FirstActivity(), nullptr))
      reached.Mark(activity);
  }
  std::vector<LqnActivity*> unreached;
  for (LqnActivity* activity : task->Activities()) {
    if (!reached.Has(activity)) unreached.push_back(activity);
  }
  task->Unlist(unreached);
}
