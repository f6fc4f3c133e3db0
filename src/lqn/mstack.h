// The stack of pending messages of one traversal branch: every task the branch has left and not
// yet come back to has its call on it, the latest on top.
#ifndef TARVIK_LQN_MSTACK_H
#define TARVIK_LQN_MSTACK_H

#include <memory>
#include <unordered_map>
#include <vector>

class LqnActivity;
class LqnEntry;
class LqnMessage;
class LqnTask;

class Mstack {
 public:
  explicit Mstack(int number);

  Mstack(const Mstack&) = delete;
  Mstack& operator=(const Mstack&) = delete;

  int Number() const { return number_; }
  int MessageCount() const { return static_cast<int>(messages_.size()); }

  void Push(std::unique_ptr<LqnMessage> message);
  // The top message, now the caller's; null on an empty stack.
  std::unique_ptr<LqnMessage> Pop();
  std::unique_ptr<LqnMessage> PopAndSetType(int type);
  // Removes a top message that has no target and gives its source activity.
  LqnActivity* PopActivity();
  // The entry the top message goes to. A top message with a source activity stays, without
  // target; one without source activity is removed.
  LqnEntry* PopEntry();
  LqnMessage* GetLastMessage() const;
  // The task the top message goes to, else the one it comes from.
  LqnTask* GetLastTask() const;
  // How many messages come from the task.
  int FindTask(const LqnTask* task) const;
  // The task the topmost message to `task` comes from.
  LqnTask* GetTaskPreviousTo(const LqnTask* task) const;
  // The topmost message that comes from `task`; null for none.
  const LqnMessage* MessageFrom(const LqnTask* task) const;
  // The topmost call that its caller waits on (its sending activity calls synchronously), where
  // the message above it leaves its target task and no call above it is answered, forwarded or
  // sent yet; null for none, or where it is the top.
  const LqnMessage* TopmostAnsweredCall() const;
  // The tasks the messages come from, the bottom one's first.
  std::vector<LqnTask*> SourceTasks() const;
  std::unique_ptr<Mstack> Copy(int number) const;
  // Traces the topmost messages (a few: the stack of a deep path holds very many).
  void Print() const;

 private:
  // Takes the top message off, counting it out of its source task's messages.
  std::unique_ptr<LqnMessage> TakeTop();

  int number_;
  std::vector<std::unique_ptr<LqnMessage>> messages_;  // the last is the top
  // How many messages come from each task, so that a deep stack is not searched for it.
  std::unordered_map<const LqnTask*, int> source_counts_;
};

#endif
