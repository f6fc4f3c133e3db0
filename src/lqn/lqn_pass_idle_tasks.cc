#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

namespace {

// One round of the mend, on the model as the rounds before left it: the tasks that do no work
// and pass each request on or nowhere, then the entries of no work that only requests not
// waiting reach.
class IdleTaskRound {
 public:
  IdleTaskRound(Lqn* model, const LqnNote& note)
      : model_(model),
        note_(note),
        calls_(model->EntriesMade()),
        forwards_(model->EntriesMade()) {
    for (const auto& task : model->Tasks()) {
      for (LqnActivity* activity : task->Activities()) {
        if (Sends(activity)) calls_[activity->CallTarget()].push_back(activity);
      }
      for (const auto& entry : task->Entries()) {
        if (entry->Forwards() && entry->ForwardTarget() != nullptr)
          forwards_[entry->ForwardTarget()].push_back(entry.get());
      }
    }
  }

  // Whether the round left anything out.
  bool LeaveOut() {
    bool left = false;
    std::vector<LqnTask*> tasks;
    for (const auto& task : model_->Tasks()) tasks.push_back(task.get());
    for (LqnTask* task : tasks) {
      if (task->IsReference() || TaskWorks(*task) || !PassesRequestsOn(task) ||
          !RedirectWithoutRing(task))
        continue;
      LeaveOutTask(task);
      left = true;
    }
    return LeaveOutUnaskedEntries() || left;
  }

 private:
  // Whether each request to the task goes where the entry forwards it, or nowhere: a waiting call
  // to another task (a call to the caller's own task, or a forwarding that the entry would have
  // to answer itself, would mean something else).
  bool PassesRequestsOn(const LqnTask* task) {
    bool passes = true;
    for (const auto& entry : task->Entries()) {
      std::vector<LqnEntry*> forwarding;
      for (LqnEntry* from : forwards_[entry.get()]) {
        if (gone_.count(from->Task()) == 0) forwarding.push_back(from);
      }
      forwards_[entry.get()] = forwarding;
      LqnEntry* to = entry->Forwards() ? entry->ForwardTarget() : nullptr;
      if (to == nullptr) {
        passes = passes && forwarding.empty();
        continue;
      }
      passes = passes && to->Task() != task;
      for (const LqnActivity* call : calls_[entry.get()]) {
        passes = passes && call->GetCallType() == LqnActivity::SYNC && call->Task() != to->Task();
      }
      for (const LqnEntry* from : forwarding) passes = passes && from->Task() != to->Task();
    }
    return passes;
  }

  // Sends the requests to the task's entries where those forward them, unless one of them then
  // closes a ring: a solver takes a forwarding on in a chain of requests that comes back to a
  // task where it would refuse a call. Whether they went.
  bool RedirectWithoutRing(const LqnTask* task) {
    // The requests to pass on, and whom they went to, as often as they went. An entry that
    // forwards only a share of its requests answers the others at once: that share of them goes
    // on.
    std::vector<std::pair<LqnActivity*, LqnEntry*>> passed;
    std::vector<std::pair<LqnEntry*, LqnEntry*>> passed_on;
    std::vector<double> means;
    std::vector<double> shares;
    const RequestChains& reach = Reach();
    for (const auto& entry : task->Entries()) {
      LqnEntry* to = entry->Forwards() ? entry->ForwardTarget() : nullptr;
      if (to == nullptr) continue;
      const double share = entry->ForwardProbability();
      for (LqnActivity* call : calls_[entry.get()]) {
        passed.emplace_back(call, entry.get());
        means.push_back(call->MeanCalls());
        call->SetCallTarget(to);
        if (share < 1.0) call->SetMeanCalls(call->MeanCalls() * share);
      }
      for (LqnEntry* from : forwards_[entry.get()]) {
        passed_on.emplace_back(from, entry.get());
        shares.push_back(from->ForwardProbability());
        from->SetForwarding(to, from->ForwardProbability() * share);
      }
    }
    bool ring = false;
    for (const auto& call : passed)
      ring = ring || reach.ReachTask(call.first->CallTarget(), call.first->Task());
    for (const auto& from : passed_on)
      ring = ring || reach.ReachTask(from.first->ForwardTarget(), from.first->Task());
    if (!ring) return true;
    for (std::size_t i = 0; i < passed.size(); ++i) {
      passed[i].first->SetCallTarget(passed[i].second);
      passed[i].first->SetMeanCalls(means[i]);
    }
    for (std::size_t i = 0; i < passed_on.size(); ++i)
      passed_on[i].first->SetForwarding(passed_on[i].second, shares[i]);
    return false;
  }

  // Leaves out the task, whose requests went where its entries forward them, with the calls of
  // the entries that forward nothing.
  void LeaveOutTask(LqnTask* task) {
    std::vector<LqnActivity*> dropped;
    std::vector<LqnActivity*> callers;
    for (const auto& entry : task->Entries()) {
      LqnEntry* to = entry->Forwards() ? entry->ForwardTarget() : nullptr;
      for (LqnActivity* call : calls_[entry.get()]) {
        if (to == nullptr) {
          call->DropCall();
          dropped.push_back(call);
        } else {
          calls_[to].push_back(call);
          callers.push_back(call);
        }
      }
      if (to == nullptr) continue;
      for (LqnEntry* from : forwards_[entry.get()]) forwards_[to].push_back(from);
    }
    note_("Task " + task->Name() + ": it takes no time and sends no request, so it is left out" +
          (dropped.empty() ? "" : ", with the calls of " + Names(dropped) + " to it") +
          (callers.empty() ? "" : "; those of " + Names(callers) + " go where it forwards them") +
          ".");
    gone_.insert(task);
    model_->LeaveOut(task);
  }

  // Whether the entry does no work and only requests sent without waiting reach it: nobody waits
  // for it, and it keeps its task busy for no time.
  bool Unasked(const LqnEntry& entry) {
    const std::vector<LqnActivity*>& asking = calls_[&entry];
    const std::vector<LqnEntry*>& forwarding = forwards_[&entry];
    return !entry.Forwards() && !EntryWorks(entry) &&
           std::none_of(forwarding.begin(), forwarding.end(),
                        [&](const LqnEntry* from) { return gone_.count(from->Task()) == 0; }) &&
           std::all_of(asking.begin(), asking.end(), [](const LqnActivity* call) {
             return call->GetCallType() == LqnActivity::ASYNC;
           });
  }

  // Leaves out each such entry with the calls of it, and each task left with no entry; whether
  // any.
  bool LeaveOutUnaskedEntries() {
    bool left = false;
    std::vector<LqnTask*> emptied;
    for (const auto& task : model_->Tasks()) {
      if (task->IsReference()) continue;
      std::vector<LqnEntry*> unasked;
      for (const auto& entry : task->Entries()) {
        if (!Unasked(*entry)) continue;
        unasked.push_back(entry.get());
        std::vector<LqnActivity*> dropped;
        for (LqnActivity* call : calls_[entry.get()]) {
          call->DropCall();
          dropped.push_back(call);
        }
        note_("Entry " + entry->Name() +
              ": it takes no time, sends no request and is sent only requests that do not wait, "
              "so it is left out" +
              (dropped.empty() ? "" : ", with the calls of " + Names(dropped) + " to it") + ".");
      }
      if (unasked.empty()) continue;
      task->LeaveOut(unasked);
      left = true;
      if (!task->Entries().empty()) continue;
      note_("Task " + task->Name() + ": no entry of it is left, so it is left out.");
      emptied.push_back(task.get());
    }
    for (LqnTask* task : emptied) model_->LeaveOut(task);
    return left;
  }

  // Where chains of requests lead as the round found the model, made when first needed: that
  // is before the round changes the model, as only a redirection asks and it asks first.
  const RequestChains& Reach() {
    if (!reach_) reach_.emplace(*model_);
    return *reach_;
  }

  Lqn* model_;
  const LqnNote& note_;
  std::optional<RequestChains> reach_;
  // The requests each entry takes: the calls of activities and the forwardings of entries.
  // (Their values are references that stand: they have room for every entry of the model.)
  EntryTable<std::vector<LqnActivity*>> calls_;
  EntryTable<std::vector<LqnEntry*>> forwards_;
  // The tasks left out this round.
  std::unordered_set<const LqnTask*> gone_;
};

}  // namespace

void LeaveOutIdleTasks(Lqn* model, const LqnNote& note) {
  while (IdleTaskRound(model, note).LeaveOut()) {
  }
}
