/*
 * Keeps a branch's messages in a vector whose last element is the top, together with a count of
 * messages for each source task. Push and TakeTop are the two places that change both, so the
 * counts stay in step with the messages and FindTask answers without a search. The stack owns its
 * messages: Pop hands ownership to the caller, while the lookups return plain pointers that hold
 * only as long as the message stays on the stack. Misuse such as popping an empty stack is traced
 * and answered with null.
 */
#include "lqn/mstack.h"

#include <algorithm>
#include <utility>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"

Mstack::Mstack(int number) : number_(number) {}

namespace {

// How many of the topmost messages Print traces.
constexpr std::size_t kPrinted = 8;

}  // namespace

void Mstack::Push(std::unique_ptr<LqnMessage> message) {
  // The source task must stay the same while the message lies here, because TakeTop finds the
  // count to lower by it. A message without a source task is not counted.
  if (message->SourceTask() != nullptr) ++source_counts_[message->SourceTask()];
  messages_.push_back(std::move(message));
}

// The stack must not be empty; callers check that first. A count that falls to zero is erased, so
// the map holds only tasks with a message on the stack.
std::unique_ptr<LqnMessage> Mstack::TakeTop() {
  std::unique_ptr<LqnMessage> top = std::move(messages_.back());
  messages_.pop_back();
  if (top->SourceTask() != nullptr) {
    const auto count = source_counts_.find(top->SourceTask());
    if (--count->second == 0) source_counts_.erase(count);
  }
  return top;
}

std::unique_ptr<LqnMessage> Mstack::Pop() {
  if (messages_.empty()) {
    LqnTrace("ERROR stack%d POP: no messages on stack!\n\n", number_);
    return nullptr;
  }
  return TakeTop();
}

std::unique_ptr<LqnMessage> Mstack::PopAndSetType(int type) {
  std::unique_ptr<LqnMessage> message = Pop();
  if (message != nullptr) message->SetType(type);
  return message;
}

LqnActivity* Mstack::PopActivity() {
  if (messages_.empty()) {
    LqnTrace("ERROR Mstack%d PopActivity: no messages on stack!\n\n", number_);
    return nullptr;
  }
  // A message still bound for an entry is refused and stays on the stack; PopEntry has to take the
  // target off first. Null can also mean that the message was removed but had no source activity.
  if (messages_.back()->TargetEntry() != nullptr) {
    LqnTrace("ERROR Mstack%d PopActivity: the last message has a target entry!\n\n", number_);
    return nullptr;
  }
  return TakeTop()->SourceActivity();
}

LqnEntry* Mstack::PopEntry() {
  if (messages_.empty()) {
    LqnTrace("ERROR Mstack%d PopEntry: no messages on stack!\n\n", number_);
    return nullptr;
  }
  LqnMessage* top = messages_.back().get();
  // Read before the removal below, which destroys the message because nobody keeps what TakeTop
  // returns.
  LqnEntry* target = top->TargetEntry();
  if (top->SourceActivity() != nullptr) {
    if (target != nullptr) top->UnsetTarget(target);
  } else {
    TakeTop();
  }
  return target;
}

LqnMessage* Mstack::GetLastMessage() const {
  if (messages_.empty()) {
    LqnTrace("ERROR Mstack%d GetLastMessage: no messages on stack!\n\n", number_);
    return nullptr;
  }
  return messages_.back().get();
}

LqnTask* Mstack::GetLastTask() const {
  if (messages_.empty()) {
    LqnTrace("ERROR Mstack%d GetLastTask: no messages on stack!\n\n", number_);
    return nullptr;
  }
  const LqnMessage* top = messages_.back().get();
  // The target decides as soon as there is a target entry: if that entry has no task the answer is
  // null, not the source task.
  if (top->TargetEntry() != nullptr) {
    if (top->TargetTask() == nullptr)
      LqnTrace("ERROR Mstack%d GetLastTask: the last message has a target entry with no task!\n\n",
               number_);
    return top->TargetTask();
  }
  if (top->SourceActivity() != nullptr) {
    if (top->SourceTask() == nullptr)
      LqnTrace(
          "ERROR Mstack%d GetLastTask: the last message has a source activity with no task!\n\n",
          number_);
    return top->SourceTask();
  }
  LqnTrace(
      "ERROR Mstack%d GetLastTask: the last message on the stack has no target or source "
      "task!\n\n",
      number_);
  return nullptr;
}

std::vector<LqnTask*> Mstack::SourceTasks() const {
  std::vector<LqnTask*> tasks;
  for (const auto& message : messages_) {
    if (message->SourceTask() != nullptr) tasks.push_back(message->SourceTask());
  }
  return tasks;
}

const LqnMessage* Mstack::MessageFrom(const LqnTask* task) const {
  // The count spares a walk through a deep stack when the task has no message. It also turns away
  // a null task, which would otherwise match a message without a source task.
  if (FindTask(task) == 0) return nullptr;
  for (auto message = messages_.rbegin(); message != messages_.rend(); ++message) {
    if ((*message)->SourceTask() == task) return message->get();
  }
  return nullptr;
}

const LqnMessage* Mstack::TopmostAnsweredCall() const {
  // Walks down from the top, past open messages, to the first synchronous call. With a synchronous
  // call from T1 to T2 below an open message from T2, the open one is skipped and the call is
  // returned, since the message above it leaves T2. Were the upper message synchronous too, it
  // would be the top with nothing above it, and the result null. The test before the decrement
  // ends the unsigned index at 0 and skips an empty stack.
  for (std::size_t i = messages_.size(); i-- > 0;) {
    const LqnMessage* call = messages_[i].get();
    const LqnActivity* caller = call->SourceActivity();
    if (caller == nullptr) return nullptr;
    if (caller->GetCallType() != LqnActivity::SYNC) {
      // A call above it that another way answered, forwarded or sent already stops the search.
      const bool open = caller->GetCallType() == LqnActivity::NOCALL ||
                        caller->GetCallType() == LqnActivity::UNRESOLVED;
      if (!open || caller->ReplyTo() != nullptr) return nullptr;
      continue;
    }
    if (i + 1 == messages_.size() || call->TargetTask() == nullptr ||
        messages_[i + 1]->SourceTask() != call->TargetTask())
      return nullptr;
    return call;
  }
  return nullptr;
}

int Mstack::FindTask(const LqnTask* task) const {
  if (task == nullptr) {
    LqnTrace("ERROR Mstack%d FindTask: cannot find NULL task!\n", number_);
    return 0;
  }
  const auto found = source_counts_.find(task);
  const int count = found != source_counts_.end() ? found->second : 0;
  // More than one message is only traced; the caller still gets the true count.
  if (count > 1) {
    LqnTrace(
        "ERROR Mstack%d FindTask: found task %s %d times on the stack (it should not be there "
        "more than once)!\n\n",
        number_, task->Name().c_str(), count);
  }
  return count;
}

LqnTask* Mstack::GetTaskPreviousTo(const LqnTask* task) const {
  if (task == nullptr) {
    LqnTrace("ERROR Mstack%d GetTaskPreviousTo: cannot find task previous to NULL task!\n",
             number_);
    return nullptr;
  }
  if (messages_.empty()) {
    LqnTrace("ERROR Mstack%d GetTaskPreviousTo: no messages on stack!\n", number_);
    return nullptr;
  }
  // Searches from the top, so the latest message to the task wins. Finding none gives null without
  // a trace, unlike an empty stack.
  for (auto message = messages_.rbegin(); message != messages_.rend(); ++message) {
    if ((*message)->TargetTask() == task) return (*message)->SourceTask();
  }
  return nullptr;
}

std::unique_ptr<Mstack> Mstack::Copy(int number) const {
  auto copy = std::make_unique<Mstack>(number);
  // Each message is duplicated, so the two stacks share no message object. Going from bottom to
  // top through Push keeps the order and builds the copy's own counts.
  for (const auto& message : messages_) copy->Push(std::make_unique<LqnMessage>(*message));
  return copy;
}

void Mstack::Print() const {
  LqnTrace("\tMstack%d contents:\t", number_);
  if (messages_.empty()) {
    LqnTrace("-- empty --\n");
    return;
  }
  // The limit also keeps the iterator sum below within the stack. Of 11 messages, 8 are traced and
  // the last line says "3 more".
  const std::size_t printed = std::min(messages_.size(), kPrinted);
  for (auto message = messages_.rbegin(); message != messages_.rbegin() + printed; ++message) {
    if (message != messages_.rbegin()) LqnTrace("\n\t\t\t\t");
    (*message)->Print();
    if (message == messages_.rbegin()) LqnTrace(" [top]");
  }
  if (printed < messages_.size())
    LqnTrace("\n\t\t\t\t... %d more", static_cast<int>(messages_.size() - printed));
  LqnTrace(" [bottom]\n");
}
