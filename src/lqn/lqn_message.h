// A call or a reply between two tasks, held on a message stack while the generator walks a path:
// from the activity that leaves a task to the entry it reaches, once that is known.
#ifndef TARVIK_LQN_LQN_MESSAGE_H
#define TARVIK_LQN_LQN_MESSAGE_H

class LqnActivity;
class LqnEntry;
class LqnTask;

class LqnMessage {
 public:
  enum Type : int { UNRESOLVED_MSG = 0, CALL_MSG = 1, ASYNC_MSG = 2, SYNC_MSG = 3, REPLY_MSG = 4 };

  // A message whose destination is still open.
  explicit LqnMessage(LqnActivity* source);
  // A call of `target` by `source`.
  LqnMessage(LqnActivity* source, LqnEntry* target);
  LqnMessage(const LqnMessage& other);
  LqnMessage& operator=(const LqnMessage&) = delete;

  LqnActivity* SourceActivity() const { return source_activity_; }
  LqnEntry* TargetEntry() const { return target_entry_; }
  LqnTask* SourceTask() const { return source_task_; }
  LqnTask* TargetTask() const { return target_task_; }
  int GetType() const { return type_; }

  void SetTarget(LqnEntry* entry);
  void UnsetTarget(LqnEntry* entry);
  // Changes the kind of the message and of the source activity's call; a change that would
  // weaken what is known already is refused.
  void SetType(int type);
  void Print() const;

 private:
  void Apply(int type, int call_type);
  void CheckReplyTarget() const;

  LqnActivity* source_activity_ = nullptr;
  LqnEntry* target_entry_ = nullptr;
  LqnTask* source_task_ = nullptr;
  LqnTask* target_task_ = nullptr;
  int type_ = UNRESOLVED_MSG;
};

#endif
