// LQN models on which the mends after the walk search far, built in memory for the LQN tests and
// for bench/lqn_mend_bench.cc: call graphs whose chains of requests from the reference task
// double at every level, and an entry whose or-forks are nested deep.
#ifndef TARVIK_TESTS_SUPPORT_LQN_DEEP_MODELS_H
#define TARVIK_TESTS_SUPPORT_LQN_DEEP_MODELS_H

#include <memory>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"

namespace lqn_deep {

// A new entry of the task that does nothing but send requests: one activity for each entry it
// calls, synchronously unless `async` is set.
inline LqnEntry* CallingEntry(LqnTask* task, const std::vector<LqnEntry*>& calls,
                              bool async = false) {
  LqnEntry* entry = task->NewEntry();
  if (calls.empty()) task->AppendActivity();
  for (LqnEntry* call : calls) {
    LqnActivity* activity = task->AppendActivity();
    activity->SetCallTarget(call);
    activity->SetCallType(async ? LqnActivity::ASYNC : LqnActivity::SYNC);
  }
  return entry;
}

enum class Calls {
  // Each level has two tasks, each of whose entries calls both entries of the level below.
  LADDER,
  // The same, its bottom calling a second entry of its top task asynchronously (the chains
  // end there: it calls nothing); the reference task then calls into a ring of two tasks whose
  // second calls the first back, which a solver refuses.
  LADDER_AND_RING,
  // The generator's shape where a path leaves a component for the next and comes back: each
  // entry of a column of tasks both forwards to the entry below and calls it.
  FORWARD_AND_CALL,
};

// The model of a call graph of `levels` levels below the reference task's one entry
// (RefTask1_RefE). The ring's tasks, made last, are DefaultTask<N> and DefaultTask<N+1>.
inline std::unique_ptr<Lqn> CallGraph(Calls shape, int levels) {
  auto model = std::make_unique<Lqn>();
  LqnTask* reference = model->NewRefTask();
  reference->NewRefEntry();
  LqnTask* top = model->NewDefaultTask();
  std::vector<LqnEntry*> below;
  if (shape == Calls::FORWARD_AND_CALL) {
    std::vector<LqnTask*> column;
    for (int level = 0; level < levels; ++level) column.push_back(model->NewDefaultTask());
    below = {CallingEntry(model->NewDefaultTask(), {})};
    for (auto task = column.rbegin(); task != column.rend(); ++task) {
      LqnEntry* entry = CallingEntry(*task, below);
      entry->SetForwarding(below.front());
      below = {entry};
    }
  } else {
    // The top's second entry is made first, so that the ladder's is the task's newest entry and
    // starts with the activities made next for the task.
    std::vector<LqnEntry*> again;
    if (shape == Calls::LADDER_AND_RING) again.push_back(CallingEntry(top, {}));
    std::vector<LqnTask*> tasks;
    for (int task = 0; task < 2 * levels; ++task) tasks.push_back(model->NewDefaultTask());
    below = {CallingEntry(model->NewDefaultTask(), again, true)};
    for (auto pair = tasks.rbegin(); pair != tasks.rend(); pair += 2)
      below = {CallingEntry(*(pair + 1), below), CallingEntry(*pair, below)};
  }
  std::vector<LqnEntry*> calls{CallingEntry(top, below)};
  if (shape == Calls::LADDER_AND_RING) {
    LqnTask* ring = model->NewDefaultTask();
    LqnEntry* back = CallingEntry(ring, {});
    calls.push_back(CallingEntry(ring, {CallingEntry(model->NewDefaultTask(), {back})}));
  }
  for (LqnEntry* call : calls) reference->AppendActivity()->SetSyncCall(call);
  return model;
}

// A new activity after `before` in the task's graph.
inline LqnActivity* After(LqnTask* task, LqnActivity* before, int connection,
                          double probability = 1.0) {
  LqnActivity* activity = task->NewActivity();
  activity->SetConnection(connection);
  LqnTask::LinkActivities(before, activity);
  task->AddActivity(activity);
  activity->SetBranchProbability(probability);
  return activity;
}

// An entry (DefaultTask1_E1), called synchronously by the reference task, whose or-fork's first
// branch is an or-fork, `depth` deep; each or-fork's second branch ends at once. The branches
// meet again in or-joins from the inside out, each followed by a step; it returns the last step,
// for the caller to go on from or to reply at.
inline LqnActivity* NestedOrForks(Lqn* model, int depth) {
  LqnTask* client = model->NewRefTask();
  client->NewRefEntry();
  LqnTask* server = model->NewDefaultTask();
  LqnEntry* entry = server->NewEntry();
  client->AppendActivity()->SetSyncCall(entry);
  LqnActivity* fork = server->AppendActivity();
  fork->SetConnection(LqnActivity::OR_FORK);
  std::vector<LqnActivity*> quick;
  LqnActivity* end = nullptr;
  for (int level = 0; level < depth; ++level) {
    LqnActivity* inner = level + 1 < depth ? After(server, fork, LqnActivity::OR_FORK, 0.5)
                                           : After(server, fork, LqnActivity::BRANCH_END, 0.5);
    quick.push_back(After(server, fork, LqnActivity::BRANCH_END, 0.5));
    if (level + 1 < depth) {
      fork = inner;
    } else {
      end = inner;
    }
  }
  while (!quick.empty()) {
    LqnActivity* join = server->NewActivity();
    join->SetConnection(LqnActivity::OR_JOIN);
    LqnTask::LinkActivities(end, join);
    LqnTask::LinkActivities(quick.back(), join);
    server->AddActivity(join);
    quick.pop_back();
    end = After(server, join, quick.empty() ? LqnActivity::SEQUENCE : LqnActivity::BRANCH_END);
  }
  return end;
}

}  // namespace lqn_deep

#endif
