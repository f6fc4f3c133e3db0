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
#include "lqn/lqn_solver_rules.h"
#include "lqn/lqn_task.h"

namespace {

// The requests that a call of an entry of no time comes to, none of them waiting: where to, and
// how many per call. A request to such an entry that waits for no reply waits for nothing; one
// that waits for the reply waits for nothing in a task never busy, but in a busy task's queue it
// waits for the work ahead of it, as a solver's first-come-first-served queue has it: there the
// call stays, but in a chain of no time (the calling entry takes none either), which a solver
// takes as of infinite throughput. Where it goes, its caller sends those requests itself, as
// often.
using Passed = std::vector<std::pair<LqnEntry*, double>>;

// Calls that wait or not; a call the walk left unresolved stays as it is.
bool Requests(const LqnActivity& activity) {
  const int call = activity.GetCallType();
  return (call == LqnActivity::SYNC || call == LqnActivity::ASYNC) &&
         activity.CallTarget() != nullptr;
}

bool Whole(double calls) { return std::floor(calls) == calls; }

// Mends the calls of entries of no time round by round: each round judges the entries of some
// tasks, then mends the calls of those found of no time, which may leave their callers' entries
// of no time in turn: the next round judges those callers' tasks only.
class IdleWaitMender {
 public:
  IdleWaitMender(Lqn* model, const LqnNote& note)
      : note_(note), model_(model), callers_(model->EntriesMade()), busy_(model->TasksMade()) {
    for (const auto& task : model->Tasks()) {
      if (!task->IsReference()) judged_.push_back(task.get());
      for (LqnActivity* activity : task->Activities()) {
        if (Requests(*activity)) callers_[activity->CallTarget()].push_back(activity);
      }
    }
  }

  void Mend() {
    while (!judged_.empty()) {
      passes_.Clear();
      forwarding_.Clear();
      mending_.clear();
      busy_.Clear();
      for (LqnTask* task : judged_) {
        if (!task->IsReference()) JudgeTask(task);
      }
      std::vector<LqnTask*> calling = CallingTasks();
      judged_.clear();
      for (LqnTask* task : calling) {
        if (MendCallsOf(task)) judged_.push_back(task);
      }
      InTaskOrder(&judged_);
    }
  }

 private:
  // Tasks in the model's order (that of their numbers), each once.
  static void InTaskOrder(std::vector<LqnTask*>* tasks) {
    std::sort(tasks->begin(), tasks->end(), [](const LqnTask* x, const LqnTask* y) {
      return x->Number() < y->Number();
    });
    tasks->erase(std::unique(tasks->begin(), tasks->end()), tasks->end());
  }

  // Finds the task's entries of no time: those whose calls to mend, and those that forward.
  void JudgeTask(LqnTask* task) {
    const bool works = TaskWorks(*task);
    for (const auto& entry : task->Entries()) {
      if (entry->FirstActivity() == nullptr) busy_.Mark(task);
      if (entry->FirstActivity() == nullptr || (entry->Forwards() && !works)) continue;
      JudgeEntry(task, entry.get());
    }
  }

  void JudgeEntry(LqnTask* task, LqnEntry* entry) {
    const bool forwards = entry->Forwards();
    // How often each activity runs per request, found only for an entry that may turn out idle.
    std::optional<std::unordered_map<const LqnActivity*, double>> runs_found;
    const auto runs = [&]() -> const std::unordered_map<const LqnActivity*, double>& {
      if (!runs_found) runs_found = RunsPerRequest(*entry);
      return *runs_found;
    };
    Passed passed;
    // In the task's order, so that the requests passed on are written in that order at every
    // run: an activity's place in the task's list (TaskWorks read the list, which closed its
    // holes).
    std::vector<const LqnActivity*> in_order = Reached(entry->FirstActivity(), nullptr);
    std::sort(in_order.begin(), in_order.end(), [](const LqnActivity* x, const LqnActivity* y) {
      return x->ListIndex() < y->ListIndex();
    });
    bool idle = true;
    bool chooses = false;  // an or-fork chooses between its ways
    for (const LqnActivity* activity : in_order) {
      chooses = chooses || IsOrFork(activity);
      const int call = activity->GetCallType();
      if (activity->ServiceTime() > 0.0 ||
          (call != LqnActivity::NOCALL && (forwards || call != LqnActivity::ASYNC))) {
        idle = false;
        break;
      }
      if (call != LqnActivity::ASYNC || activity->CallTarget() == nullptr || runs().empty())
        continue;
      // Requests to one entry are passed on as one, of as many calls: entries that pass on what
      // the entries they call pass on would otherwise double them at every level.
      const double sent = runs().at(activity) * activity->MeanCalls();
      auto same = std::find_if(passed.begin(), passed.end(), [&](const auto& request) {
        return request.first == activity->CallTarget();
      });
      if (same != passed.end()) {
        same->second += sent;
      } else {
        passed.emplace_back(activity->CallTarget(), sent);
      }
    }
    // A forwarding of no time hands the request on at once: it keeps its task busy for none.
    if (!idle) busy_.Mark(task);
    bool added = false;
    if (idle && forwards && entry->ForwardTarget() != nullptr) {
      forwarding_.Add(entry, entry->ForwardTarget(), &added);
    } else if (idle && !forwards && !runs().empty() && (!chooses || passed.size() <= 1)) {
      // Requests sent on ways an or-fork chooses between, sent by the caller one after the
      // other, would each be sent apart from the others: at the end of the path the latest of
      // them, not one of them, would be awaited. Those stay in their entry.
      Passed& kept = passes_.Add(entry, Passed(), &added);
      if (added) kept = std::move(passed);
    }
    if (added) mending_.push_back(entry);
  }

  // The tasks whose calls to mend, in the model's order.
  std::vector<LqnTask*> CallingTasks() const {
    std::vector<LqnTask*> calling;
    for (const LqnEntry* entry : mending_) {
      const std::vector<LqnActivity*>* found = callers_.Find(entry);
      if (found == nullptr) continue;
      for (LqnActivity* activity : *found) {
        if (Requests(*activity) && activity->CallTarget() == entry)
          calling.push_back(activity->Task());
      }
    }
    InTaskOrder(&calling);
    return calling;
  }

  // Whether the task's entries that `activity` is a step of take no time, but for the calls
  // that wait for entries of no time: a call of it in a chain of no time.
  bool OfNoTime(const LqnTask& task, const LqnActivity* activity) {
    if (timed_task_ != &task) {
      timed_task_ = &task;
      timed_.Clear();
      for (const auto& entry : task.Entries()) {
        const std::vector<const LqnActivity*> graph = Reached(entry->FirstActivity(), nullptr);
        const bool no_time =
            !entry->Forwards() &&
            std::all_of(graph.begin(), graph.end(), [&](const LqnActivity* step) {
              const LqnEntry* called = step->CallTarget();
              return step->ServiceTime() <= 0.0 &&
                     (step->GetCallType() != LqnActivity::SYNC || called == nullptr ||
                      passes_.Has(called) || forwarding_.Has(called));
            });
        if (!no_time) {
          for (const LqnActivity* step : graph) timed_.Mark(step);
        }
      }
    }
    return !timed_.Has(activity);
  }

  // Whether a call of `activity` that waits for an entry of no time of the task `to` loses no
  // wait when it goes: the task is never busy, or the caller's entry takes no time either.
  bool LosesNoWait(const LqnTask& task, const LqnActivity* activity, const LqnTask* to) {
    return !busy_.Has(to) || OfNoTime(task, activity);
  }

  // Mends the task's calls of entries of no time, in the order of its activities; whether any.
  bool MendCallsOf(LqnTask* task) {
    bool mended = false;
    timed_task_ = nullptr;
    const std::vector<LqnActivity*> activities = task->Activities();
    for (LqnActivity* activity : activities) {
      if (!Requests(*activity)) continue;
      LqnEntry* const* forward = forwarding_.Find(activity->CallTarget());
      if (forward != nullptr) {
        mended = CallWhereForwarded(task, activity, *forward) || mended;
        continue;
      }
      const Passed* pass = passes_.Find(activity->CallTarget());
      if (pass != nullptr) mended = SendPassedRequests(task, activity, *pass) || mended;
    }
    return mended;
  }

  // A call of an entry of no time that forwards waits for where it forwards, as a call of that
  // entry would, where it loses no wait in the entry's task; not where it would be a call of the
  // caller's own task, or close a ring of requests a solver refuses. Whether it moved.
  bool CallWhereForwarded(LqnTask* task, LqnActivity* activity, LqnEntry* to) {
    const bool waits = activity->GetCallType() == LqnActivity::SYNC;
    const LqnTask* passing = activity->CallTarget()->Task();
    if (!waits || !LosesNoWait(*task, activity, passing) || Reach().ReachTask(to, task) ||
        !moved_to_[activity].insert(to).second)
      return false;
    note_("Activity " + activity->Description() + ": it called " + activity->CallTarget()->Name() +
          ", which takes no time and forwards the call to " + to->Name() +
          (!busy_.Has(passing) ? ", in a task never busy"
                                     : ", in a busy task, from an entry of no time") +
          "; it calls " + to->Name() + " itself.");
    // An entry that forwards only a share of its requests answers the others at once.
    const double share = activity->CallTarget()->ForwardProbability();
    activity->SetCallTarget(to);
    if (share < 1.0) activity->SetMeanCalls(activity->MeanCalls() * share);
    callers_[to].push_back(activity);
    judged_.push_back(to->Task());
    return true;
  }

  // A call of an entry of no time that forwards nothing: the caller sends the requests that
  // entry sends itself (none: the call is left out). It sends the first where it can make as
  // many calls, each other from a step of no time of its own after it (which makes a number of
  // calls other than a whole one on average), where its way goes on to one activity at most.
  // Whether it did.
  bool SendPassedRequests(LqnTask* task, LqnActivity* activity, const Passed& passed) {
    const double calls = activity->MeanCalls();
    const bool in_place =
        !passed.empty() && (activity->IsStochastic() || Whole(calls * passed.front().second));
    const int connection = activity->GetConnection();
    const bool step = connection == LqnActivity::SEQUENCE ||
                      connection == LqnActivity::END_ACTIVITY ||
                      connection == LqnActivity::BRANCH_END;
    if (passed.size() > (in_place ? 1u : 0u) && (!step || activity->Successors().size() > 1))
      return false;
    if (std::any_of(passed.begin(), passed.end(),
                    [&](const auto& sent) { return sent.first->Task() == task; }))
      return false;
    const bool waits = activity->GetCallType() == LqnActivity::SYNC;
    if (waits && !LosesNoWait(*task, activity, activity->CallTarget()->Task())) return false;
    const std::string called = activity->CallTarget()->Name();
    const bool in_busy = busy_.Has(activity->CallTarget()->Task());
    Reach();  // as the model stands before it changes
    activity->DropCall();
    if (passed.empty()) NoteCallLeftOut(*activity, called, waits, in_busy);
    LqnActivity* sender = activity;
    for (std::size_t i = 0; i < passed.size(); ++i) {
      if (i > 0 || !in_place) {
        LqnActivity* next = task->NewActivity(nullptr, "AsyncCall");
        task->InsertActivity(next, sender);
        next->SetConnection(connection);
        if (!Whole(calls * passed[i].second)) next->SetStochastic();
        sender->SetConnection(LqnActivity::SEQUENCE);
        sender = next;
      }
      sender->SetCallTarget(passed[i].first);
      sender->SetCallType(LqnActivity::ASYNC);
      sender->SetMeanCalls(calls * passed[i].second);
      note_("Activity " + sender->Description() + ": " + activity->Name() + " called " + called +
            (in_busy ? ", an entry of no time in a busy task" : ", an entry of a task never busy") +
            " that sends " + passed[i].first->Name() +
            " a request waiting for no reply; it sends it itself.");
    }
    return true;
  }

  void NoteCallLeftOut(const LqnActivity& activity, const std::string& called, bool waits,
                       bool in_busy) const {
    note_("Activity " + activity.Description() + ": it " +
          (waits ? "called " + called +
                       (in_busy ? ", which only replies and takes no time in a busy task, "
                                  "from an entry of no time (a chain of no time); the call is "
                                  "left out."
                                : ", which only replies in a task never busy, waiting for "
                                  "nothing; the call is left out.")
                 : "sent " + called + " a request waiting for no reply, which does nothing " +
                       (in_busy ? "in a busy task" : "in a task never busy") +
                       "; the request is left out."));
  }

  // Where chains of requests lead as the model stood before the first mend, made when first
  // needed: a call moved past a forwarding asks, and every mend makes it first.
  const RequestChains& Reach() {
    if (!reach_) reach_.emplace(*model_);
    return *reach_;
  }

  const LqnNote& note_;
  Lqn* const model_;
  // The activities that send each entry a request, found once: the mends only drop such
  // requests. (A value is a reference that stands: the table has room for every entry.)
  EntryTable<std::vector<LqnActivity*>> callers_;
  // The tasks the round judges.
  std::vector<LqnTask*> judged_;
  // Where chains of requests lead, for the calls moved past a forwarding; the model loses
  // requests as it is mended, so this is never short of where they lead.
  std::optional<RequestChains> reach_;
  // The entries each call was moved to, so that a ring of forwardings is followed once.
  std::unordered_map<const LqnActivity*, std::unordered_set<const LqnEntry*>> moved_to_;
  // What the round found: the entries of no time whose calls the callers send on, those that
  // forward (in a task that works: a task that does not goes as a whole, with
  // LeaveOutIdleTasks), and the busy tasks.
  EntryTable<Passed> passes_;
  EntryTable<LqnEntry*> forwarding_;
  std::vector<const LqnEntry*> mending_;  // the entries of either
  NumberedTable<LqnTask, char> busy_;
  // The steps of the entries of `timed_task_` that take time, found for the task mended.
  const LqnTask* timed_task_ = nullptr;
  ActivityMarks timed_;
};

}  // namespace

void LeaveOutWaitsForIdle(Lqn* model, const LqnNote& note) { IdleWaitMender(model, note).Mend(); }
