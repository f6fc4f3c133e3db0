// A task of the LQN model: one per component (or made for a start point, a loop body, or an
// element outside every component), with its entries and the graph of its activities.
#ifndef TARVIK_LQN_LQN_TASK_H
#define TARVIK_LQN_LQN_TASK_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_store.h"

class Hyperedge;
class LqnDevice;
class Loop;
class ResponsibilityReference;
class Stub;

// Where a new activity goes in its task's graph: after an activity of the task, or first in an
// entry of the task that has none yet. With neither, the task's own rule places it (AddActivity).
struct LqnPlacement {
  LqnActivity* after = nullptr;
  LqnEntry* entry = nullptr;
};

class LqnTask {
 public:
  LqnTask(std::string name, LqnDevice* processor);
  // Deletes its entries and activities, with an account of them.
  ~LqnTask();

  LqnTask(const LqnTask&) = delete;
  LqnTask& operator=(const LqnTask&) = delete;

  // The identifier the model file writes (see Lqn::Append).
  const std::string& Name() const { return name_; }
  // Takes the identifier the model gives it, before it has entries or activities: `stem` is
  // what the names of its entries, activities and helper tasks begin with (the identifier, or
  // the one character a name of one character was padded from).
  void TakeIdentifier(std::string identifier, std::string stem);
  // Numbers the entries it makes from the model's count of entries made (`entries_made`).
  void NumberEntriesFrom(std::size_t* entries_made) { entries_made_ = entries_made; }
  // The task's place among all the tasks its model has made, left out or not (0 before it is in
  // a model): tables of every task, or of every activity by task, are kept in vectors by it.
  std::size_t Number() const { return number_; }
  void SetNumber(std::size_t number) { number_ = number; }
  LqnDevice* Processor() const { return processor_; }
  LqnTask* Parent() const { return parent_; }
  bool IsReference() const { return reference_; }
  void SetReference() { reference_ = true; }
  // Made for the elements outside every component (or for a loop body of such a task).
  bool IsOutside() const { return outside_; }
  void SetOutside() { outside_ = true; }

  // A new task for the body of one of this task's loops, on the same processor; the caller
  // owns it (the model takes it through Lqn::NewLoopTask).
  std::unique_ptr<LqnTask> NewLoopTask();
  // A new task, on the same processor, that does the work of a fork's branches for this one
  // (the caller owns it; the model takes it through Lqn::NewForkTask).
  std::unique_ptr<LqnTask> NewForkTask();
  LqnEntry* NewEntry();
  LqnEntry* NewRefEntry();
  const std::vector<LqnStore<LqnEntry>::Pointer>& Entries() const { return entries_; }
  // Takes the entries out of the task, with the activities of their graphs: they are no longer
  // listed or written, and live on until the task goes.
  void LeaveOut(const std::vector<LqnEntry*>& entries);

  // A new activity named after the task and its activity counter (then "_" and the suffix),
  // not yet in the activity graph.
  LqnActivity* NewActivity(Hyperedge* source = nullptr, const std::string& suffix = "");
  // Files the activity in the activity list, where `placement` says. Without a placement it
  // starts the task's newest entry when that entry has none yet (and the activity has no
  // predecessor); otherwise it follows the task's latest activity unless it is linked already.
  void AddActivity(LqnActivity* activity, const LqnPlacement& placement = {});
  LqnActivity* AppendActivity(Hyperedge* source = nullptr, const std::string& suffix = "",
                              const LqnPlacement& placement = {});
  // Files an activity already linked after activities of the task in the activity list.
  void ListLinked(LqnActivity* activity) {
    if (!activity->IsConnected()) List(activity);
  }
  // Puts the activity right after `before`, which it leads to whatever followed `before`.
  void InsertActivity(LqnActivity* activity, LqnActivity* before);
  // A new step of no work right after `activity` that replies to `entry`; it ends the way, or its
  // branch, where `activity` did.
  LqnActivity* NewReplyAfter(LqnActivity* activity, LqnEntry* entry);
  // Links both ways, or not at all when either activity refuses the link; the later activity
  // joins the graph of the entry the earlier one is in.
  static void LinkActivities(LqnActivity* before, LqnActivity* after);
  static void Unlink(LqnActivity* before, LqnActivity* after);
  // The activity of a responsibility, with the demand of its first service request. A walk
  // reaches each element once, so no earlier activity is looked for: one found would be a fork
  // branch's that starts at the element, and it would stand in for the element's own work.
  LqnActivity* AddResponsibilityActivity(ResponsibilityReference* reference,
                                         const LqnPlacement& placement = {});
  LqnActivity* CreateStubActivity(Stub* stub);
  LqnActivity* AddLoopHeadActivity(Loop* loop, const LqnPlacement& placement = {});
  // Gives every entry still without a first activity one of its own, an empty one, so that no
  // entry of the model lacks a start.
  void StartIdleEntries();
  // Takes the activities out of the activity graph and the activity list; they are not written.
  void Unlist(const std::vector<LqnActivity*>& activities);
  // A new or-fork (or and-fork) in the place of the first of `branches` among the successors of
  // `fork`, which the branches follow instead, each as likely as it was within them; it is as
  // likely as they were together.
  LqnActivity* GatherBranches(LqnActivity* fork, const std::vector<LqnActivity*>& branches,
                              int connection = LqnActivity::OR_FORK);
  // A new activity of no service time between the fork and its branch, in the branch's place
  // among the fork's branches and as likely as it was.
  LqnActivity* NewBranchHead(LqnActivity* fork, LqnActivity* branch);
  // A new activity, not yet in the graph, that does the work of `activity` as a plain step:
  // named as it is, with its service time and its call.
  LqnActivity* CopyStep(const LqnActivity& activity);

  // The linked activities in the order they were added.
  const std::vector<LqnActivity*>& Activities() const {
    if (holes_ != 0) CloseHoles();
    return activities_;
  }
  // Calls `visit` on every activity the task made, linked, unlisted or left out with an entry.
  template <typename Visit>
  void ForEachMadeActivity(Visit visit) const {
    owned_.ForEach([&visit](const LqnActivity& activity) { visit(activity); });
  }
  // How many there are, without closing the list's holes.
  std::size_t ActivityCount() const { return activities_.size() - holes_; }
  // How many activities the task has made, linked or not: their numbers are below it.
  std::size_t ActivitiesMade() const { return owned_.size(); }
  int UnconnectedCount() const { return static_cast<int>(owned_.size() - ActivityCount()); }

 private:
  template <typename... Arguments>
  LqnActivity* Adopt(Arguments&&... arguments);
  // The activity starts the entry's graph and goes in the activity list.
  void Begin(LqnEntry* entry, LqnActivity* activity);
  // Appends the activity to the activity list.
  void List(LqnActivity* activity);
  // Takes the activities unlisted since out of the activity list, keeping the order of the rest.
  void CloseHoles() const;

  std::string name_;
  std::string stem_;
  std::size_t number_ = 0;
  int entry_counter_ = 0;
  int ref_entry_counter_ = 0;
  int loop_counter_ = 0;
  int fork_counter_ = 0;
  int activity_counter_ = 0;
  // Every entry, listed or left out; they lie together, each task's, and go with the task.
  LqnStore<LqnEntry> made_entries_;
  std::vector<LqnStore<LqnEntry>::Pointer> entries_;
  // The count its entries are numbered from: the model's, or the task's own.
  std::size_t own_entries_made_ = 0;
  std::size_t* entries_made_ = &own_entries_made_;
  std::vector<LqnStore<LqnEntry>::Pointer> left_out_;
  LqnStore<LqnActivity> owned_;  // every activity, linked or not
  // Unlist leaves a hole (null) where each activity was, closed when the list is next read:
  // unlisting costs what it takes out, however many times a mend unlists in a row. An activity's
  // list index is its place here, holes and all.
  mutable std::vector<LqnActivity*> activities_;
  mutable std::size_t holes_ = 0;
  LqnDevice* processor_;
  LqnTask* parent_ = nullptr;
  bool reference_ = false;
  bool outside_ = false;
};

#endif
