// LQN models on which the mends after the walk search far, built in memory for the LQN tests and
// for bench/lqn_mend_bench.cc: call graphs whose chains of requests from the reference task
// double at every level, an entry whose forks are nested deep, and long chains of calls or
// forwards.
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

// An entry (DefaultTask1_E1), called by the reference task (synchronously unless `waits` is
// false), whose fork of kind `fork_kind` (an or-fork or an and-fork) has as its first branch a
// fork of that kind, `depth` deep;
// each fork's second branch ends at once. The branches meet again in joins of the fork's kind
// from the inside out, each followed by a step; it returns the last step, for the caller to go on
// from or to reply at.
inline LqnActivity* NestedForks(Lqn* model, int depth, int fork_kind, bool waits = true) {
  const int join_kind =
      fork_kind == LqnActivity::OR_FORK ? LqnActivity::OR_JOIN : LqnActivity::AND_JOIN;
  const double share = fork_kind == LqnActivity::OR_FORK ? 0.5 : 1.0;
  LqnTask* client = model->NewRefTask();
  client->NewRefEntry();
  LqnTask* server = model->NewDefaultTask();
  LqnEntry* entry = server->NewEntry();
  LqnActivity* call = client->AppendActivity();
  call->SetCallTarget(entry);
  call->SetCallType(waits ? LqnActivity::SYNC : LqnActivity::ASYNC);
  LqnActivity* fork = server->AppendActivity();
  fork->SetConnection(fork_kind);
  std::vector<LqnActivity*> quick;
  LqnActivity* end = nullptr;
  for (int level = 0; level < depth; ++level) {
    LqnActivity* inner = level + 1 < depth ? After(server, fork, fork_kind, share)
                                           : After(server, fork, LqnActivity::BRANCH_END, share);
    quick.push_back(After(server, fork, LqnActivity::BRANCH_END, share));
    if (level + 1 < depth) {
      fork = inner;
    } else {
      end = inner;
    }
  }
  while (!quick.empty()) {
    LqnActivity* join = server->NewActivity();
    join->SetConnection(join_kind);
    LqnTask::LinkActivities(end, join);
    LqnTask::LinkActivities(quick.back(), join);
    server->AddActivity(join);
    quick.pop_back();
    end = After(server, join, quick.empty() ? LqnActivity::SEQUENCE : LqnActivity::BRANCH_END);
  }
  return end;
}

// The same of or-forks.
inline LqnActivity* NestedOrForks(Lqn* model, int depth) {
  return NestedForks(model, depth, LqnActivity::OR_FORK);
}

enum class Chain {
  CALLS,     // each entry's step calls the next task's entry
  FORWARDS,  // each entry forwards to the next task's entry
};

// The reference task calls the first of `length` tasks in a row, each of whose one entry takes
// some time and calls the next task's entry, or forwards the request to it.
inline std::unique_ptr<Lqn> TaskChain(Chain kind, int length) {
  auto model = std::make_unique<Lqn>();
  LqnTask* reference = model->NewRefTask();
  reference->NewRefEntry();
  std::vector<LqnEntry*> entries;
  std::vector<LqnActivity*> steps;
  for (int i = 0; i < length; ++i) {
    LqnTask* task = model->NewDefaultTask();
    entries.push_back(task->NewEntry());
    steps.push_back(task->AppendActivity());
    steps.back()->SetServiceTime(1.0);
  }
  for (int i = 0; i + 1 < length; ++i) {
    if (kind == Chain::CALLS) {
      steps[static_cast<std::size_t>(i)]->SetSyncCall(entries[static_cast<std::size_t>(i) + 1]);
    } else {
      entries[static_cast<std::size_t>(i)]->SetForwarding(entries[static_cast<std::size_t>(i) + 1]);
    }
  }
  reference->AppendActivity()->SetSyncCall(entries.front());
  return model;
}

}  // namespace lqn_deep

#endif
