// The words the LQN room reads an activity graph with, as the model file gives it: what a fork
// and a join are, where the way goes on from an activity, what it reaches, what does work and
// what the entries request. They are defined here only.
#ifndef TARVIK_LQN_LQN_GRAPH_H
#define TARVIK_LQN_LQN_GRAPH_H

#include <algorithm>
#include <cstddef>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"

class Lqn;

// An or-fork of more than one branch: a fork of one branch is written as a step.
inline bool IsOrFork(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::OR_FORK && activity->Successors().size() > 1;
}

// An activity whose statement leads to several at once or to alternatives, as the file gives it.
inline bool IsFork(const LqnActivity* activity) {
  return activity->Successors().size() > 1 && (activity->GetConnection() == LqnActivity::OR_FORK ||
                                               activity->GetConnection() == LqnActivity::AND_FORK);
}

// Whether the activity's connection is a fork's, whatever number of branches it has left.
inline bool HasForkConnection(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::OR_FORK ||
         activity->GetConnection() == LqnActivity::AND_FORK;
}

// Whether the activity's connection is an or-join's, whatever number of ways it gathers.
inline bool IsOrJoin(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::OR_JOIN;
}

// An activity whose statement gathers several: a join's connection and more than one
// predecessor.
inline bool IsJoin(const LqnActivity* activity) {
  return (IsOrJoin(activity) || activity->GetConnection() == LqnActivity::AND_JOIN) &&
         activity->Predecessors().size() > 1;
}

// The activity a step goes on to: its first successor; null where its way ends.
inline LqnActivity* FirstSuccessor(const LqnActivity* activity) {
  return activity->Successors().empty() ? nullptr : activity->Successors().front();
}

// Whether the activity sends a request (a call of an entry, waiting or not).
inline bool Sends(const LqnActivity* activity) {
  return activity->GetCallType() != LqnActivity::NOCALL && activity->CallTarget() != nullptr;
}

// What a walk learns of each object numbered densely (Number()), kept in a vector by that
// number: kept from walk to walk, so that a walk allocates nothing once the table has grown, and
// emptied in one step. An activity's number is its place in its task (a walk stays in its task:
// a link joins two activities of one task), an entry's its place in the model.
template <typename Numbered, typename T>
class NumberedTable {
 public:
  // Room for the objects numbered below `size` from the start: a reference to a value stands
  // while only those are added.
  explicit NumberedTable(std::size_t size = 0) : slots_(size) {}
  // Forgets everything.
  void Clear() {
    if (++stamp_ != 0) return;
    for (Slot& slot : slots_) slot.stamp = 0;
    stamp_ = 1;
  }
  // Room for the objects numbered below `size` at once, rather than by doubling as they come.
  void Reserve(std::size_t size) {
    if (slots_.size() < size) slots_.resize(size);
  }
  bool Has(const Numbered* object) const { return Find(object) != nullptr; }
  const T* Find(const Numbered* object) const {
    const std::size_t at = object->Number();
    return at < slots_.size() && slots_[at].stamp == stamp_ ? &slots_[at].value : nullptr;
  }
  T* Find(const Numbered* object) {
    return const_cast<T*>(static_cast<const NumberedTable&>(*this).Find(object));
  }
  // What it holds of the object, `value` when it held nothing (then `added`).
  T& Add(const Numbered* object, const T& value, bool* added = nullptr) {
    const std::size_t at = object->Number();
    if (at >= slots_.size()) slots_.resize(std::max(at + 1, 2 * slots_.size()));
    Slot& slot = slots_[at];
    const bool fresh = slot.stamp != stamp_;
    if (fresh) {
      slot.stamp = stamp_;
      slot.value = value;
    }
    if (added != nullptr) *added = fresh;
    return slot.value;
  }
  T& operator[](const Numbered* object) { return Add(object, T()); }
  // Holds the object: false when it did already.
  bool Mark(const Numbered* object) {
    bool added = false;
    Add(object, T(), &added);
    return added;
  }
  void Forget(const Numbered* object) {
    const std::size_t at = object->Number();
    if (at < slots_.size()) slots_[at].stamp = 0;
  }

 private:
  struct Slot {
    unsigned stamp = 0;
    T value = T();
  };
  std::vector<Slot> slots_;
  unsigned stamp_ = 1;
};
template <typename T>
using ActivityTable = NumberedTable<LqnActivity, T>;
using ActivityMarks = ActivityTable<char>;
// What a walk learns of each activity of a model, whatever its task: a table of each task's
// activities, by the task's number in the model.
template <typename T>
class ModelActivityTable {
 public:
  void Clear() {
    for (ActivityTable<T>& table : by_task_) table.Clear();
  }
  const T* Find(const LqnActivity* activity) const {
    const std::size_t task = activity->Task()->Number();
    return task < by_task_.size() ? by_task_[task].Find(activity) : nullptr;
  }
  T* Find(const LqnActivity* activity) {
    return const_cast<T*>(static_cast<const ModelActivityTable&>(*this).Find(activity));
  }
  T& Add(const LqnActivity* activity, const T& value, bool* added = nullptr) {
    const std::size_t task = activity->Task()->Number();
    if (task >= by_task_.size()) by_task_.resize(task + 1);
    return by_task_[task].Add(activity, value, added);
  }
  T& operator[](const LqnActivity* activity) { return Add(activity, T()); }
  bool Has(const LqnActivity* activity) const { return Find(activity) != nullptr; }
  // Holds the activity: false when it did already.
  bool Mark(const LqnActivity* activity) {
    bool added = false;
    Add(activity, T(), &added);
    return added;
  }

 private:
  std::vector<ActivityTable<T>> by_task_;
};
// What a pass learns of each entry of the model.
template <typename T>
using EntryTable = NumberedTable<LqnEntry, T>;
using EntryMarks = EntryTable<char>;

// The links as a list of their own, for a caller that changes them as it goes.
std::vector<LqnActivity*> Listed(const LqnActivity::Links& links);

// What the file has the activity lead to: every branch of a fork, else its first successor. A
// view of the activity's successors, valid while they do not change.
class LqnFollowing {
 public:
  explicit LqnFollowing(const LqnActivity* activity)
      : links_(&activity->Successors()),
        count_(IsFork(activity) ? links_->size() : (links_->empty() ? 0 : 1)) {}
  LqnActivity::Links::Iterator begin() const { return LqnActivity::Links::Iterator(links_, 0); }
  LqnActivity::Links::Iterator end() const { return LqnActivity::Links::Iterator(links_, count_); }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  const LqnActivity::Links* links_;
  std::size_t count_;
};
inline LqnFollowing Following(const LqnActivity* activity) { return LqnFollowing(activity); }

// A new join of `connection` (named with `suffix`) in `task`, gathering `ends`, each the end of a
// branch; a join among them ends its branch through a step of no work after it.
LqnActivity* JoinBranches(LqnTask* task, const std::vector<LqnActivity*>& ends, int connection,
                          const char* suffix);

// The activities reached from `from`, itself included, without going on from `stop`, in the order
// found.
std::vector<const LqnActivity*> Reached(const LqnActivity* from, const LqnActivity* stop);

// Whether the file's steps lead from one of `from` to one of `to` without going on from `stop`
// (as Reached goes).
bool Leads(const std::vector<LqnActivity*>& from, const std::vector<LqnActivity*>& to,
           const LqnActivity* stop);

// Whether the fork's branches lead to every activity the join gathers.
bool Gathers(const LqnActivity* fork, const LqnActivity* join);

// The requests each entry of the model sends, found in one walk of each entry's graph as the
// file gives it, with one mark per activity of a task in place of a set per walk.
class EntryRequests {
 public:
  struct Sent {
    const LqnEntry* to;
    int kind;  // the call type of a call; -1 for a forwarding
  };

  template <typename Visit>
  void ForEach(const LqnEntry& entry, Visit visit) {
    if (entry.Forwards() && entry.ForwardTarget() != nullptr)
      visit(Sent{entry.ForwardTarget(), -1});
    marks_.Clear();
    ahead_.clear();
    Push(entry.FirstActivity());
    while (!ahead_.empty()) {
      const LqnActivity* activity = ahead_.back();
      ahead_.pop_back();
      if (Sends(activity)) visit(Sent{activity->CallTarget(), activity->GetCallType()});
      for (const LqnActivity* next : Following(activity)) Push(next);
    }
  }

 private:
  void Push(const LqnActivity* activity) {
    if (activity == nullptr || activity->ListIndex() < 0 || !marks_.Mark(activity)) return;
    ahead_.push_back(activity);
  }

  ActivityMarks marks_;
  std::vector<const LqnActivity*> ahead_;
};

// Whether the activity takes time or sends a request.
inline bool Works(const LqnActivity* activity) {
  return activity->ServiceTime() > 0.0 || Sends(activity);
}

// Whether any activity of the task takes time or sends a request.
bool TaskWorks(const LqnTask& task);

// Whether an activity of the entry's graph takes time or sends a request, or the entry forwards.
bool EntryWorks(const LqnEntry& entry);

// The first activities of the task's entries.
ActivityMarks Firsts(const LqnTask& task);

// Which tasks the requests (calls and forwardings) of an entry lead to, in chains of requests
// from entry to entry, as the model stood when it was made. A chain goes on from the entry a
// request reaches, not from every entry of its task: a task's other entries are not on it.
class RequestChains {
 public:
  explicit RequestChains(const Lqn& model);

  // Whether a chain of requests from `from` (itself included) reaches an entry of `to`. Each
  // pair is searched once: many calls of one task may ask the same.
  bool ReachTask(const LqnEntry* from, const LqnTask* to) const;

 private:
  bool Search(const LqnEntry* from, const LqnTask* to) const;

  // The entries each entry requests: its span of `requested_`, where they lie one entry's after
  // another's.
  struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  EntryTable<Span> to_;
  std::vector<const LqnEntry*> requested_;
  // The entries a search has met, kept from search to search.
  mutable EntryMarks seen_;
  mutable std::map<std::pair<const LqnEntry*, const LqnTask*>, bool> known_;
};

#endif
