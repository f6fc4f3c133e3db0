/*
 * Keeps an activity's links to its neighbours and the state of its call and reply. Links are
 * one-sided: adding or dropping a successor here does not touch the other activity's predecessors,
 * so the caller must update both ends. SetCallType guards the call type against being weakened,
 * while SetReply and DropCall assign it directly to get past that guard.
 */
#include "lqn/lqn_activity.h"

#include <algorithm>
#include <utility>

#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "paths/hyperedge.h"

namespace {

const char* CallTypeName(int type) {
  switch (type) {
    case LqnActivity::UNRESOLVED:
      return "UNRESOLVED";
    case LqnActivity::NOCALL:
      return "NOCALL";
    case LqnActivity::ASYNC:
      return "ASYNC";
    case LqnActivity::SYNC:
      return "SYNC";
    default:
      return "?";
  }
}

}  // namespace

bool LqnActivity::Links::Holds(const LqnActivity* activity) const {
  return first_ == activity || std::find(more_.begin(), more_.end(), activity) != more_.end();
}

// Does not look for duplicates; AddPredecessor and AddSuccessor ask Holds first. A null first_ has
// to mean an empty list, so `activity` must not be null.
void LqnActivity::Links::Add(LqnActivity* activity) {
  if (first_ == nullptr) {
    first_ = activity;
  } else {
    more_.push_back(activity);
  }
}

void LqnActivity::Links::Remove(const LqnActivity* activity) {
  if (first_ == activity) {
    // The next link moves up so that first_ is null only when nothing is left: removing a from a,
    // [b, c] leaves b, [c].
    first_ = more_.empty() ? nullptr : more_.front();
    if (!more_.empty()) more_.erase(more_.begin());
    return;
  }
  more_.erase(std::remove(more_.begin(), more_.end(), activity), more_.end());
}

LqnActivity::LqnActivity(std::string name, LqnTask* task, bool verbose, Hyperedge* source,
                         double service_time)
    : verbose_(verbose),
      service_time_(service_time),
      task_(task),
      name_(std::move(name)),
      source_(source) {
  // Silences only this creation message; later warnings and errors are traced regardless.
  if (!verbose_) return;
  LqnTrace("Activity '%s' for task '%s' created ", name_.c_str(),
           task_ != nullptr ? task_->Name().c_str() : "");
  LqnTrace("with service time %lf.\n", service_time_);
}

std::string LqnActivity::Description() const {
  if (source_ == nullptr) return name_;
  return name_ + " (h" + std::to_string(source_->Number()) + ")";
}

bool LqnActivity::AddPredecessor(LqnActivity* activity) {
  if (predecessors_.Holds(activity)) {
    LqnWarning("(Warning: activity '%s' already has a predecessor '%s'.)\n", name_.c_str(),
               activity->Name().c_str());
    return false;
  }
  // This is the activity's own flag, not the first_ of Links. False from this method means that
  // nothing was linked.
  if (first_) {
    LqnTrace("ERROR: first activity '%s' cannot have a predecessor '%s'.\n", name_.c_str(),
             activity->Name().c_str());
    return false;
  }
  predecessors_.Add(activity);
  return true;
}

bool LqnActivity::AddSuccessor(LqnActivity* activity) {
  if (successors_.Holds(activity)) {
    LqnWarning("(Warning: activity '%s' already has a successor '%s'.\n", name_.c_str(),
               activity->Name().c_str());
    return false;
  }
  if (connection_ == END_ACTIVITY) {
    LqnTrace("ERROR: end activity '%s' cannot have a successor '%s'.\n", name_.c_str(),
             activity->Name().c_str());
    return false;
  }
  successors_.Add(activity);
  return true;
}

void LqnActivity::DropSuccessor(LqnActivity* activity) { successors_.Remove(activity); }

void LqnActivity::DropPredecessor(LqnActivity* activity) { predecessors_.Remove(activity); }

// SYNC is final and ASYNC can only become SYNC; UNRESOLVED and NOCALL accept any type. False
// covers both a refused change and a repeated SYNC or ASYNC, which passes without a message, so it
// does not by itself signal an error.
bool LqnActivity::SetCallType(int type) {
  if (call_type_ == SYNC || (call_type_ == ASYNC && type != SYNC)) {
    if (type == call_type_) return false;
    LqnTrace("ERROR: call type for %s cannot be changed ", name_.c_str());
    LqnTrace("from %s to %s!\n", CallTypeName(call_type_), CallTypeName(type));
    return false;
  }
  if ((call_type_ == UNRESOLVED && type == NOCALL) || (call_type_ == ASYNC && type == SYNC)) {
    LqnWarning("(Warning: call type for %s changed from %s to %s.)\n", name_.c_str(),
               CallTypeName(call_type_), CallTypeName(type));
  }
  call_type_ = type;
  return true;
}

void LqnActivity::SetCallTarget(LqnEntry* entry) {
  call_target_ = entry;
  // An activity given a target can no longer count as making no call; a type already chosen stays.
  if (call_type_ == NOCALL) call_type_ = UNRESOLVED;
}

// Other connection kinds are left as they are, so the caller cannot assume SEND_REPLY afterwards.
void LqnActivity::MarkReplying() {
  if (connection_ == SEQUENCE || connection_ == END_ACTIVITY) connection_ = SEND_REPLY;
}

// The kind before the reply is not remembered: a former END_ACTIVITY also comes back as SEQUENCE,
// and AddSuccessor then accepts successors for it.
void LqnActivity::DropReply() {
  reply_to_ = nullptr;
  if (connection_ == SEND_REPLY) connection_ = SEQUENCE;
}

void LqnActivity::SetReply(LqnEntry* entry) {
  MarkReplying();
  // Assigned directly because SetCallType would refuse to go from SYNC or ASYNC to NOCALL. The
  // call target and mean calls keep their values.
  call_type_ = NOCALL;
  reply_to_ = entry;
}

void LqnActivity::SetSyncCall(LqnEntry* entry) {
  SetCallTarget(entry);
  SetCallType(SYNC);
}

// Resets the type directly, as SetCallType would keep a SYNC call.
void LqnActivity::DropCall() {
  call_target_ = nullptr;
  call_type_ = NOCALL;
  mean_calls_ = 1.0;
}

// The mean is stored even when the call is already SYNC and SetCallType returns false.
void LqnActivity::SetLoopCalls(double mean_calls) {
  mean_calls_ = mean_calls;
  SetCallType(SYNC);
}
