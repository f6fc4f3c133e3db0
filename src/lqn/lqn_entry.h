// An entry of an LQN task: where calls into the task arrive. It starts with its first activity
// and may forward the requests it serves to an entry of another task.
#ifndef TARVIK_LQN_LQN_ENTRY_H
#define TARVIK_LQN_LQN_ENTRY_H

#include <string>

class LqnActivity;
class LqnTask;

class LqnEntry {
 public:
  // `index`: the entry's place among its task's entries.
  LqnEntry(std::string name, LqnTask* task, int index);

  LqnEntry(const LqnEntry&) = delete;
  LqnEntry& operator=(const LqnEntry&) = delete;

  const std::string& Name() const { return name_; }
  LqnTask* Task() const { return task_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  LqnActivity* FirstActivity() const { return first_activity_; }
  void SetFirstActivity(LqnActivity* activity) { first_activity_ = activity; }
  bool Forwards() const { return forwards_; }
  LqnEntry* ForwardTarget() const { return forward_target_; }
  void SetForwarding(LqnEntry* target) {
    forwards_ = true;
    forward_target_ = target;
  }
  void StopForwarding() {
    forwards_ = false;
    forward_target_ = nullptr;
  }

 private:
  std::string name_;
  LqnTask* task_;
  int index_;
  LqnActivity* first_activity_ = nullptr;
  bool forwards_ = false;
  LqnEntry* forward_target_ = nullptr;
};

#endif
