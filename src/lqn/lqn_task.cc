/*
 * Builds and edits the graph of activities inside one task. An activity is first made in the
 * task's store, which keeps it until the task goes, then linked to its neighbours at both ends,
 * and then filed in the activity list; being made, linked and listed are separate states, and the
 * methods here move an activity between them. An entry has to exist before the first activity can
 * be placed without a placement, since that activity becomes the entry's start. Taking activities
 * out drops their links and leaves nulls in the list, which are squeezed out before the list is
 * next read as a whole.
 */
#include "lqn/lqn_task.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_set>
#include <utility>

#include "design/responsibility.h"
#include "design/service_request.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_device.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_trace.h"
#include "paths/loop.h"
#include "paths/responsibility_reference.h"
#include "paths/stub.h"

namespace {

// The number a request or count text holds, as atof reads it; 0 when there is no text. A value
// the model cannot use (not above 0, or not finite) is for the caller to replace.
double TextValue(const char* text) { return text != nullptr ? std::atof(text) : 0.0; }

// The comparison alone rejects NaN, zero and negatives; infinity would pass it, so finiteness is
// tested as well.
bool Usable(double value) { return value > 0.0 && std::isfinite(value); }

// The service time of the first of the requests: 1.0 when there is none or it is not usable.
// `what` names the activity or stub in the diagnostics of `owner`.
double ServiceTimeOf(Cltn<ServiceRequest*>* requests, const char* owner, const char* kind,
                     const std::string& what) {
  if (requests == nullptr || requests->IsEmpty()) {
    LqnWarning("(LqnTask::%s: %s '%s' has no service requests specified, using 1.0.)\n", owner,
               kind, what.c_str());
    return 1.0;
  }
  // Only the first request counts, however many there are. Text such as "abc" reads as 0 and so
  // ends in the warning and 1.0, just as "0" or "-2" does.
  const double value = TextValue(requests->FirstItem()->RequestNumber());
  if (Usable(value)) return value;
  LqnWarning(
      "(LqnTask::%s: %s '%s' service requests are incorrectly specified as %lf, using 1.0 "
      "instead.)\n",
      owner, kind, what.c_str(), value);
  return 1.0;
}

// The activities a list of links holds, apart from it, so that the links may change.
std::vector<LqnActivity*> LinkedTo(const LqnActivity::Links& links) {
  std::vector<LqnActivity*> activities;
  for (LqnActivity* activity : links) activities.push_back(activity);
  return activities;
}

}  // namespace

// The stem is copied from the member, not from the parameter, which has been moved from by then.
// This relies on name_ being declared before stem_ in the class.
LqnTask::LqnTask(std::string name, LqnDevice* processor)
    : name_(std::move(name)), stem_(name_), processor_(processor) {
  LqnTrace("Task '%s' running on processor '%s' (id %d) created.\n", name_.c_str(),
           processor_ != nullptr ? processor_->Name().c_str() : "",
           processor_ != nullptr ? processor_->Id() : -1);
}

LqnTask::~LqnTask() {
  LqnTrace("Deleting task '%s' with %d entries", name_.c_str(), static_cast<int>(entries_.size()));
  // This empties the list only: the pointers delete nothing, and the entries themselves go with
  // made_entries_, after the activities.
  entries_.clear();
  LqnTrace("...%d activities", static_cast<int>(Activities().size()));
  for (LqnActivity* activity : Activities()) {
    if (activity->IsVerbose()) LqnTrace("%s ", activity->Name().c_str());
  }
  LqnTrace("...and %d unconnected activities", UnconnectedCount());
  // Each activity is destroyed right after the callback has seen it, so the callback may read that
  // one activity but must not follow links to others, which may be gone already.
  owned_.Clear([](const LqnActivity& activity) {
    if (!activity.IsConnected() && activity.IsVerbose()) LqnTrace("%s ", activity.Name().c_str());
  });
  LqnTrace("...done!\n");
}

void LqnTask::TakeIdentifier(std::string identifier, std::string stem) {
  name_ = std::move(identifier);
  stem_ = std::move(stem);
}

// The new task takes its name from the stem, so the first loop of a task with stem "T" is
// "T_Loop1". Unlike a fork task, it remembers this task as its parent.
std::unique_ptr<LqnTask> LqnTask::NewLoopTask() {
  auto task =
      std::make_unique<LqnTask>(stem_ + "_Loop" + std::to_string(++loop_counter_), processor_);
  task->parent_ = this;
  task->outside_ = outside_;
  return task;
}

std::unique_ptr<LqnTask> LqnTask::NewForkTask() {
  auto task =
      std::make_unique<LqnTask>(stem_ + "_Fork" + std::to_string(++fork_counter_), processor_);
  task->outside_ = outside_;
  return task;
}

// The name counter, the index and the number differ: the counter only rises, so names do not
// repeat after LeaveOut; the index is the place in entries_, taken before the entry is added; the
// number comes from the count that entries_made_ points to, which must still exist here.
LqnEntry* LqnTask::NewEntry() {
  entries_.emplace_back(made_entries_.Emplace(stem_ + "_E" + std::to_string(++entry_counter_), this,
                                              static_cast<int>(entries_.size())));
  entries_.back()->SetNumber((*entries_made_)++);
  return entries_.back().get();
}

// The first is named without a number and later ones from 2 on: "T_RefE", then "T_RefE2". The
// counter is separate from that of NewEntry, but index and number are drawn from the same sources.
LqnEntry* LqnTask::NewRefEntry() {
  std::string name = stem_ + "_RefE";
  if (++ref_entry_counter_ > 1) name += std::to_string(ref_entry_counter_);
  entries_.emplace_back(
      made_entries_.Emplace(std::move(name), this, static_cast<int>(entries_.size())));
  entries_.back()->SetNumber((*entries_made_)++);
  return entries_.back().get();
}

// The number is the activity's place in the store, counted from 0. Nothing leaves the store before
// the task goes, so a number is not reused and stays below ActivitiesMade(), even for activities
// that are later unlisted.
template <typename... Arguments>
LqnActivity* LqnTask::Adopt(Arguments&&... arguments) {
  LqnActivity* activity = owned_.Emplace(std::forward<Arguments>(arguments)...);
  activity->SetNumber(owned_.size() - 1);
  return activity;
}

LqnActivity* LqnTask::NewActivity(Hyperedge* source, const std::string& suffix) {
  std::string name = stem_ + "_A" + std::to_string(++activity_counter_);
  if (!suffix.empty()) name += "_" + suffix;
  return Adopt(std::move(name), this, false, source);
}

// Tries the placement first and falls back to the task's own rule when it does not fit: when it
// names another task's activity or entry, an entry that already has a start, or an entry for an
// activity that already has predecessors. An activity already listed is left as it is, so a second
// call changes nothing.
void LqnTask::AddActivity(LqnActivity* activity, const LqnPlacement& placement) {
  if (activity->IsConnected()) return;
  if (placement.after != nullptr && placement.after->Task() == this) {
    LinkActivities(placement.after, activity);
    List(activity);
    return;
  }
  if (placement.entry != nullptr && placement.entry->Task() == this &&
      placement.entry->FirstActivity() == nullptr && activity->Predecessors().empty()) {
    Begin(placement.entry, activity);
    return;
  }
  // The code below tests the raw list for emptiness and takes its last element. With holes left
  // in, a list of nulls would count as filled, and the last element could be null and be followed
  // by LinkActivities.
  if (holes_ != 0) CloseHoles();
  LqnEntry* waiting = entries_.empty() ? nullptr : entries_.back().get();
  if (waiting != nullptr && waiting->FirstActivity() != nullptr) waiting = nullptr;
  // An entry made since the last activity starts with this one, as the first entry does; an
  // activity already linked (a branch after its fork) cannot start an entry.
  const bool starts_entry =
      waiting != nullptr && (activities_.empty() || activity->Predecessors().empty());
  // Only the newest entry is considered, so an older one without a start is left to
  // StartIdleEntries. For example, with E1 started and E2 just made, an unlinked activity starts
  // E2, while a branch already linked to its fork is just listed.
  if (!starts_entry) {
    // The activity stays in the store, neither linked nor listed, and counts as unconnected.
    if (activities_.empty()) {
      LqnTrace("ERROR LqnTask::AddActivity: cannot add activity '%s' ", activity->Name().c_str());
      LqnTrace("to task '%s' with no entries.\n", name_.c_str());
      return;
    }
    // The activity keeps the links it has and gains none to the latest activity, but it is still
    // listed below.
    if (!activity->Predecessors().empty()) {
      LqnTrace("(LqnTask::AddActivity: cannot connect activity '%s', ", activity->Name().c_str());
      LqnTrace("it already has %d predecessors.)\n",
               static_cast<int>(activity->Predecessors().size()));
    } else {
      LinkActivities(activities_.back(), activity);
    }
    List(activity);
  } else {
    Begin(waiting, activity);
  }
}

LqnActivity* LqnTask::AppendActivity(Hyperedge* source, const std::string& suffix,
                                     const LqnPlacement& placement) {
  LqnActivity* activity = NewActivity(source, suffix);
  AddActivity(activity, placement);
  return activity;
}

// The reply takes over the end of a branch: a BRANCH_END activity becomes SEQUENCE and its reply
// BRANCH_END. An END_ACTIVITY also becomes SEQUENCE, because the reply now follows it; an activity
// with another connection keeps it.
LqnActivity* LqnTask::NewReplyAfter(LqnActivity* activity, LqnEntry* entry) {
  const int connection = activity->GetConnection();
  LqnActivity* reply = NewActivity();
  reply->SetConnection(connection == LqnActivity::BRANCH_END ? LqnActivity::BRANCH_END
                                                             : LqnActivity::SEQUENCE);
  if (connection == LqnActivity::BRANCH_END || connection == LqnActivity::END_ACTIVITY)
    activity->SetConnection(LqnActivity::SEQUENCE);
  InsertActivity(reply, activity);
  reply->SetReply(entry);
  return reply;
}

// The activity must not be listed yet, as List does not check and would file it twice. Successors
// A and B of `before` follow the activity in the same order afterwards.
void LqnTask::InsertActivity(LqnActivity* activity, LqnActivity* before) {
  // Copied first, because dropping links changes the list being walked.
  std::vector<LqnActivity*> following;
  for (LqnActivity* next : before->Successors()) following.push_back(next);
  for (LqnActivity* next : following) {
    before->DropSuccessor(next);
    next->DropPredecessor(before);
  }
  // This link comes before those to the followers, so that an activity without an entry has
  // received one from `before` when it is linked onward.
  LinkActivities(before, activity);
  for (LqnActivity* next : following) LinkActivities(activity, next);
  List(activity);
}

void LqnTask::LinkActivities(LqnActivity* before, LqnActivity* after) {
  // Both ends or neither: a link that one end refuses would leave the other pointing at it.
  if (!before->AddSuccessor(after)) return;
  if (!after->AddPredecessor(before)) {
    before->DropSuccessor(after);
    return;
  }
  // An entry already set is kept, so where two paths join, the first one linked decides. The entry
  // is not passed on to what already follows `after`, so a chain has to be linked from its front.
  if (after->Entry() == nullptr) after->SetEntry(before->Entry());
}

LqnActivity* LqnTask::AddResponsibilityActivity(ResponsibilityReference* reference,
                                                const LqnPlacement& placement) {
  Responsibility* responsibility = reference->GetResponsibility();
  const std::string name = std::string(responsibility != nullptr ? responsibility->Name() : "") +
                           "_h" + std::to_string(reference->Number());
  const double service_time =
      ServiceTimeOf(responsibility != nullptr ? responsibility->ServiceRequests() : nullptr,
                    "AddResponsibilityActivity", "activity", name);
  LqnActivity* activity = Adopt(name, this, true, reference, service_time);
  AddActivity(activity, placement);
  return activity;
}

// Made but neither linked nor listed; the caller has to file it, for instance with AddActivity.
LqnActivity* LqnTask::CreateStubActivity(Stub* stub) {
  const std::string name = std::string(stub->GetName()) + "_Stub" + std::to_string(stub->Number());
  const double service_time =
      ServiceTimeOf(stub->ServiceRequests(), "CreateStubActivity", "stub", name);
  return Adopt(name, this, true, stub, service_time);
}

LqnActivity* LqnTask::AddLoopHeadActivity(Loop* loop, const LqnPlacement& placement) {
  const std::string name = std::string(loop->HasName() ? loop->HyperedgeName() : "LoopHead") +
                           "_h" + std::to_string(loop->Number());
  LqnActivity* head = Adopt(name, this, true, loop, 0.0);
  head->SetStochastic();
  // Without a loop count the head's calls are not set here. A count that is present but unusable,
  // such as "0" or "abc", becomes 1.0 with a warning.
  if (loop->HasLoopCount()) {
    double count = TextValue(loop->LoopCount());
    if (!Usable(count)) {
      LqnWarning("(LqnTask::AddLoopHeadActivity: loop count of %lf is incorrect, using 1.0.)\n",
                 count);
      count = 1.0;
    }
    head->SetLoopCalls(count);
  }
  AddActivity(head, placement);
  return head;
}

// Uses Begin directly, since AddActivity without a placement would look at the newest entry only.
// Begin adds to the activity list and not to entries_, so the loop's range stays valid.
void LqnTask::StartIdleEntries() {
  for (const auto& entry : entries_) {
    if (entry->FirstActivity() != nullptr) continue;
    LqnActivity* activity = NewActivity();
    LqnWarning("(Warning: entry '%s' was never reached by a path, starting it with '%s'.)\n",
               entry->Name().c_str(), activity->Name().c_str());
    Begin(entry.get(), activity);
  }
}

void LqnTask::LeaveOut(const std::vector<LqnEntry*>& entries) {
  std::vector<LqnActivity*> graphs;
  std::unordered_set<const LqnActivity*> seen;
  for (const LqnEntry* entry : entries) {
    if (entry->FirstActivity() != nullptr && seen.insert(entry->FirstActivity()).second)
      graphs.push_back(entry->FirstActivity());
  }
  // Walks every graph breadth first. The vector grows during the loop, so it is indexed rather
  // than iterated, and `seen` stops the walk at joins and cycles. An activity that a kept entry
  // also leads to is taken out too.
  for (std::size_t i = 0; i < graphs.size(); ++i) {
    for (LqnActivity* next : graphs[i]->Successors()) {
      if (seen.insert(next).second) graphs.push_back(next);
    }
  }
  // Has to come after the walk, because it drops the very links the walk follows.
  Unlist(graphs);
  std::vector<LqnStore<LqnEntry>::Pointer> kept;
  for (auto& entry : entries_) {
    if (std::find(entries.begin(), entries.end(), entry.get()) != entries.end()) {
      left_out_.push_back(std::move(entry));
    } else {
      // Indexes are closed up over the entries that stay: with the second of three left out, the
      // third goes from index 2 to 1. Names and numbers do not change.
      entry->SetIndex(static_cast<int>(kept.size()));
      kept.push_back(std::move(entry));
    }
  }
  entries_.swap(kept);
}

void LqnTask::Unlist(const std::vector<LqnActivity*>& activities) {
  for (LqnActivity* activity : activities) {
    // Walks a copy, since each drop changes the activity's own list of links.
    for (LqnActivity* next : LinkedTo(activity->Successors())) {
      next->DropPredecessor(activity);
      activity->DropSuccessor(next);
    }
    for (LqnActivity* before : LinkedTo(activity->Predecessors())) {
      before->DropSuccessor(activity);
      activity->DropPredecessor(before);
    }
    if (activity->IsConnected()) {
      // The index must be the exact place in the raw list, holes included. Putting null there
      // instead of erasing keeps the indexes of the others valid; a caller still going through the
      // reference from Activities() will meet the null.
      activities_[static_cast<std::size_t>(activity->ListIndex())] = nullptr;
      ++holes_;
    }
    activity->SetListIndex(-1);
  }
}

// Compacts in place: the writing place never passes the reading one, and the resize waits until
// the loop is done. [A, null, B] becomes [A, B], with B's index going from 2 to 1. It is const so
// that Activities() can call it, which is why the list and the hole count are mutable.
void LqnTask::CloseHoles() const {
  std::size_t kept = 0;
  for (LqnActivity* activity : activities_) {
    if (activity == nullptr) continue;
    activity->SetListIndex(static_cast<int>(kept));
    activities_[kept++] = activity;
  }
  activities_.resize(kept);
  holes_ = 0;
}

// At least one of the branches must follow `fork`, or the new fork is never linked to it. Branches
// of 0.2 and 0.3 give the new fork 0.5 and become 0.4 and 0.6 under it, so each product is what
// the branch had before.
LqnActivity* LqnTask::GatherBranches(LqnActivity* fork, const std::vector<LqnActivity*>& branches,
                                     int connection) {
  LqnActivity* gathering =
      NewActivity(nullptr, connection == LqnActivity::AND_FORK ? "AndFork" : "OrFork");
  gathering->SetConnection(connection);
  // Summed before the loop at the end overwrites the branches' probabilities.
  double together = 0.0;
  for (const LqnActivity* branch : branches) together += branch->BranchProbability();
  const std::vector<LqnActivity*> successors = LinkedTo(fork->Successors());
  // All successors are dropped and linked again in their old order, so that the new fork comes
  // where the first gathered branch was and the rest keep their order around it.
  for (LqnActivity* next : successors) {
    fork->DropSuccessor(next);
    next->DropPredecessor(fork);
  }
  bool placed = false;
  for (LqnActivity* next : successors) {
    if (std::find(branches.begin(), branches.end(), next) == branches.end()) {
      LinkActivities(fork, next);
    } else if (!placed) {
      LinkActivities(fork, gathering);
      placed = true;
    }
  }
  for (LqnActivity* branch : branches) {
    // When the sum is 0 there is nothing to divide by, so the branches share equally: 0.25 each
    // for four.
    branch->SetBranchProbability(together > 0.0 ? branch->BranchProbability() / together
                                                : 1.0 / static_cast<double>(branches.size()));
    LinkActivities(gathering, branch);
  }
  gathering->SetBranchProbability(together);
  List(gathering);
  return gathering;
}

// Only the links go: both activities stay listed, and `after` keeps the entry it was given.
void LqnTask::Unlink(LqnActivity* before, LqnActivity* after) {
  before->DropSuccessor(after);
  after->DropPredecessor(before);
}

// The copy belongs to this task, whichever task the original is in. Links, connection, branch
// probability and reply are not carried over, so the caller has to set those it needs.
LqnActivity* LqnTask::CopyStep(const LqnActivity& activity) {
  LqnActivity* copy =
      Adopt(activity.Name(), this, false, activity.Source(), activity.ServiceTime());
  if (activity.IsStochastic()) copy->SetStochastic();
  if (activity.GetCallType() != LqnActivity::NOCALL) {
    copy->SetCallTarget(activity.CallTarget());
    copy->SetMeanCalls(activity.MeanCalls());
    copy->SetCallType(activity.GetCallType());
  }
  return copy;
}

LqnActivity* LqnTask::NewBranchHead(LqnActivity* fork, LqnActivity* branch) {
  LqnActivity* head = NewActivity();
  head->SetBranchProbability(branch->BranchProbability());
  const std::vector<LqnActivity*> successors = LinkedTo(fork->Successors());
  for (LqnActivity* next : successors) {
    fork->DropSuccessor(next);
    next->DropPredecessor(fork);
  }
  // Relinking in order puts the head in the branch's place: for successors A, B, C and branch B,
  // the fork leads to A, the head, C. B then follows the head and keeps its own probability.
  for (LqnActivity* next : successors) LinkActivities(fork, next == branch ? head : next);
  LinkActivities(head, branch);
  List(head);
  return head;
}

// Sets the activity's entry whatever it was before, unlike LinkActivities. It does not check for
// an earlier start or an earlier listing; callers do that first.
void LqnTask::Begin(LqnEntry* entry, LqnActivity* activity) {
  entry->SetFirstActivity(activity);
  activity->SetFirst();
  activity->SetEntry(entry);
  List(activity);
}

// The index counts holes too, matching the raw place that Unlist uses; CloseHoles rewrites it when
// it moves the activity. Callers make sure the activity is not listed already.
void LqnTask::List(LqnActivity* activity) {
  activity->SetListIndex(static_cast<int>(activities_.size()));
  activities_.push_back(activity);
}
