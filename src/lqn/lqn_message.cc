/*
 * Links an activity to the entry it calls: a target or kind set on the message is written through
 * to the source activity as its call target and call type. The kind only gains detail, from
 * unresolved through plain call and asynchronous to synchronous, possibly skipping steps, or from
 * unresolved to a reply, which is final. Activities, entries and tasks are borrowed pointers that
 * nothing here deletes. Inconsistent states are reported by trace or warning and the code carries
 * on, so callers get no failure back.
 */
#include "lqn/lqn_message.h"

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_trace.h"

namespace {

const char* TypeName(int type) {
  // Indexed by the values of LqnMessage::Type, so the order here must follow that enum.
  static const char* const kNames[] = {"UNRESOLVED_MSG", "CALL_MSG", "ASYNC_MSG", "SYNC_MSG",
                                       "REPLY_MSG"};
  return type >= 0 && type <= LqnMessage::REPLY_MSG ? kNames[type] : "?";
}

bool IsType(int type) {
  return type >= LqnMessage::UNRESOLVED_MSG && type <= LqnMessage::REPLY_MSG;
}

}  // namespace

// A null source, or one without a task, is reported, yet the message is still built, with a null
// source task.
LqnMessage::LqnMessage(LqnActivity* source) : source_activity_(source) {
  source_task_ = source != nullptr ? source->Task() : nullptr;
  if (source_task_ == nullptr)
    LqnTrace("ERROR LqnMessage( activity ): source activity has no task!\n");
}

LqnMessage::LqnMessage(LqnActivity* source, LqnEntry* target)
    : source_activity_(source), target_entry_(target), type_(CALL_MSG) {
  source_task_ = source != nullptr ? source->Task() : nullptr;
  target_task_ = target != nullptr ? target->Task() : nullptr;
  // The activity learns its target but no call type yet, since CALL_MSG leaves open whether the
  // call waits.
  if (source != nullptr) source->SetCallTarget(target);
  if (source_task_ == nullptr)
    LqnTrace("ERROR LqnMessage( activity, entry ): source activity has no task!\n");
  if (target_task_ == nullptr)
    LqnTrace("ERROR LqnMessage( activity, entry ): target entry has no task!\n");
}

// Both copies point at the same activity: a later SetType on one changes that activity's call,
// while the other keeps its old type.
LqnMessage::LqnMessage(const LqnMessage& other)
    : source_activity_(other.source_activity_),
      target_entry_(other.target_entry_),
      source_task_(other.source_task_),
      target_task_(other.target_task_),
      type_(other.type_) {
  if (source_activity_ != nullptr && source_activity_->Task() == nullptr)
    LqnTrace("ERROR LqnMessage( message ): source activity has no task!\n");
  if (target_entry_ != nullptr && target_entry_->Task() == nullptr)
    LqnTrace("ERROR LqnMessage( message ): target entry has no task!\n");
}

// `entry` must not be null. Setting the entry already held warns as well.
void LqnMessage::SetTarget(LqnEntry* entry) {
  if (target_entry_ != nullptr) {
    LqnWarning(
        "WARNING LqnMessage::SetTarget: message target entry is being changed from '%s' to "
        "'%s'.\n",
        target_entry_->Name().c_str(), entry->Name().c_str());
  }
  target_entry_ = entry;
  target_task_ = entry->Task();
  if (source_activity_ != nullptr) source_activity_->SetCallTarget(entry);
  // A type known already survives a new target: SYNC_MSG stays SYNC_MSG, and a reply stays a
  // reply.
  if (type_ == UNRESOLVED_MSG) type_ = CALL_MSG;
}

void LqnMessage::UnsetTarget(LqnEntry* entry) {
  if (target_entry_ == nullptr) {
    LqnTrace("ERROR LqnMessage::UnsetTarget: message does not have a target entry!\n");
  } else if (target_entry_ == entry) {
    // Only the message forgets the entry; its type and the source activity's call target stay as
    // they were.
    target_entry_ = nullptr;
    target_task_ = nullptr;
  } else {
    LqnTrace(
        "ERROR LqnMessage::UnsetTarget: message has target entry '%s', cannot unset entry "
        "'%s'!\n",
        target_entry_->Name().c_str(), entry != nullptr ? entry->Name().c_str() : "");
  }
}

void LqnMessage::Apply(int type, int call_type) {
  type_ = type;
  if (source_activity_ == nullptr) return;
  source_activity_->SetCallType(call_type);
  if (target_entry_ != nullptr) source_activity_->SetCallTarget(target_entry_);
}

void LqnMessage::CheckReplyTarget() const {
  if (target_entry_ == nullptr) return;
  LqnTrace("ERROR LqnMessage::SetType: REPLY_MSG  should not have a target entry '%s'!\n.",
           target_entry_->Name().c_str());
}

void LqnMessage::SetType(int type) {
  if (!IsType(type_)) return;
  // A repeated REPLY_MSG goes on, so that the check at the end can still report a target set
  // since.
  if (type == type_ && type != REPLY_MSG) return;
  if (type_ == UNRESOLVED_MSG && IsType(type)) {
    // The message is now known to be a call, but the activity's call type stays unresolved until
    // ASYNC_MSG or SYNC_MSG settles it.
    if (type == CALL_MSG) Apply(type, LqnActivity::UNRESOLVED);
    if (type == ASYNC_MSG) Apply(type, LqnActivity::ASYNC);
    if (type == SYNC_MSG) Apply(type, LqnActivity::SYNC);
    if (type == REPLY_MSG) {
      type_ = REPLY_MSG;
      if (source_activity_ != nullptr) {
        source_activity_->MarkReplying();
        source_activity_->SetCallType(LqnActivity::NOCALL);
      }
      if (target_entry_ != nullptr) {
        LqnTrace(
            "ERROR LqnMessage::SetType: reply activity '%s' should not make a call to entry "
            "'%s'!\n.",
            source_activity_ != nullptr ? source_activity_->Name().c_str() : "",
            target_entry_->Name().c_str());
      }
    }
    return;
  }
  // From CALL_MSG both kinds of call are open, from ASYNC_MSG only SYNC_MSG; SYNC_MSG to ASYNC_MSG
  // falls through and is refused with a trace.
  const bool strengthens = (type_ == CALL_MSG && (type == ASYNC_MSG || type == SYNC_MSG)) ||
                           (type_ == ASYNC_MSG && type == SYNC_MSG);
  if (strengthens) {
    if (type_ == ASYNC_MSG)
      LqnTrace("LqnMessage::SetType: changing message from ASYNC_MSG to SYNC_MSG.\n");
    Apply(type, type == SYNC_MSG ? LqnActivity::SYNC : LqnActivity::ASYNC);
    return;
  }
  if (IsType(type) && type != type_) {
    const bool no_line_end = type_ == CALL_MSG && type == UNRESOLVED_MSG;
    LqnTrace("ERROR LqnMessage::SetType: message cannot be changed from %s to %s!%s",
             TypeName(type_), TypeName(type), no_line_end ? "" : "\n");
  }
  if (type_ == REPLY_MSG) CheckReplyTarget();
}

// Messages with at least one end known are traced without a line end, so the caller must finish
// the line.
void LqnMessage::Print() const {
  if (source_activity_ != nullptr && target_entry_ != nullptr) {
    LqnTrace("message from '%s' to '%s'", source_activity_->Name().c_str(),
             target_entry_->Name().c_str());
  } else if (source_activity_ != nullptr) {
    LqnTrace("message from '%s' to <unknown target>", source_activity_->Name().c_str());
  } else if (target_entry_ != nullptr) {
    LqnTrace("message from <unknown source> to '%s'", target_entry_->Name().c_str());
  } else {
    LqnTrace("\nERROR LqnMessage::Print: message is empty!\n");
  }
}
