// An entry of an LQN task: where calls into the task arrive. It starts with its first activity
// and may forward the requests it serves to an entry of another task: all of them, or only a
// share, the others answered by the entry itself.
#ifndef TARVIK_LQN_LQN_ENTRY_H
#define TARVIK_LQN_LQN_ENTRY_H

#include <cstddef>
#include <cstdint>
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
  // The entry's place among all the entries its model has made (its task's alone, before the
  // task is in a model): tables of every entry are kept in vectors by it.
  std::size_t Number() const { return number_; }
  void SetNumber(std::size_t number) { number_ = number; }
  void SetIndex(int index) { index_ = index; }
  LqnActivity* FirstActivity() const { return first_activity_; }
  void SetFirstActivity(LqnActivity* activity) { first_activity_ = activity; }
  bool Forwards() const { return forwards_; }
  LqnEntry* ForwardTarget() const { return forward_target_; }
  // The share of the entry's requests that it forwards.
  double ForwardProbability() const { return forward_probability_; }
  void SetForwarding(LqnEntry* target, double probability = 1.0) {
    forwards_ = true;
    forward_target_ = target;
    forward_probability_ = probability;
    ++forwardings_changed_;
  }
  void StopForwarding() {
    forwards_ = false;
    forward_target_ = nullptr;
    forward_probability_ = 1.0;
    ++forwardings_changed_;
  }
  // Whether each entry down the chain of forwardings from this one (itself first, each entry
  // once, up to one that forwards nowhere) forwards a share that the model file writes as 1, so
  // that each passes on as many requests as come to this one. Worked out for every entry of the
  // chain at once and kept until a forwarding changes: asking it of every entry costs what the
  // chains hold, not their lengths again for each entry.
  bool ForwardsAllDownTheChain() const;

 private:
  std::string name_;
  LqnTask* task_;
  int index_;
  std::size_t number_ = 0;
  LqnActivity* first_activity_ = nullptr;
  bool forwards_ = false;
  LqnEntry* forward_target_ = nullptr;
  double forward_probability_ = 1.0;
  // ForwardsAllDownTheChain, worked out when the count of changed forwardings was `chain_seen_`.
  mutable std::uint64_t chain_seen_ = 0;
  mutable bool chain_all_ = false;
  // Changes with every forwarding set or stopped, of any entry: never 0.
  static std::uint64_t forwardings_changed_;
};

#endif
