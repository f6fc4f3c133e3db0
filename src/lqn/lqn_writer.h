// The LQN model file: the text input of layered queueing network solvers, with its sections for
// the general parameters, processors, tasks, entries and one activity graph per task.
//
// Every name is written as an identifier the format can hold, made here and nowhere else: each
// character other than an ASCII letter, digit or "_" becomes "_", a name that would begin with a
// digit gets a leading "_", a name of one character a trailing "_" (solvers read no shorter
// name), and an identifier another object of its kind took already gets "_2", "_3", ... appended,
// so that two objects never share one.
#ifndef TARVIK_LQN_LQN_WRITER_H
#define TARVIK_LQN_LQN_WRITER_H

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lqn/lqn_identifiers.h"

class Lqn;
class LqnActivity;
class LqnDevice;
class LqnEntry;
class LqnTask;

// The probabilities of an or-fork's branches in millionths, as the model file gives them: each
// as "%lf" rounds it, then the fewest of them moved by a millionth (those that rounding moved
// furthest) so that they add up to exactly one million, and none is left at 0; and when the
// shares so read into doubles add up to less than 1, a millionth moved from one to another so
// that they do not. A solver refuses a fork whose written probabilities fall short of 1 by one
// in the last place, and counts an entry's replies through the fork by adding its shares in
// doubles: a count a hair below 1 is no reply.
std::vector<long> WrittenShares(const std::vector<double>& probabilities);
// The index of the share that an or-fork that pads its shares writes a billionth above its six
// decimals: the largest, the first of equals.
std::size_t PaddedShare(const std::vector<long>& shares);
// The shares of the or-fork's branches as a solver reads them from the model file.
std::vector<double> ReadShares(const LqnActivity& fork);

// Whether the shares, read as a solver reads them and added in any order, reach 1 and stay within
// 1 + 0.000001.
bool SharesReachOne(const std::vector<long>& shares);
// What "%lf" writes of a probability, in millionths.
long WrittenMillionths(double probability);

class LqnWriter {
 public:
  // Names every object of the model; the model must not change while the writer is in use.
  explicit LqnWriter(const Lqn& model);
  ~LqnWriter();

  LqnWriter(const LqnWriter&) = delete;
  LqnWriter& operator=(const LqnWriter&) = delete;

  // Writes the whole model file; false when a write failed.
  bool Write(FILE* file);
  // A solver option the file carries in its head, as "#pragma " and `pragma` (null: none).
  void SetPragma(const char* pragma) { pragma_ = pragma; }

  // The identifier a name becomes, before it is made unique.
  static std::string Identifier(const std::string& name);
  static void MakeSafe(std::string* name);
  // MakeSafe but for the padding of a name of one character.
  static void MakeStem(std::string* name);
  // The activity's name with the words of its call type and connection appended.
  static std::string DecoratedName(const LqnActivity& activity);
  static void AppendDecoration(const LqnActivity& activity, std::string* name);

  // The identifier of an object of the model, valid while the writer lives.
  const char* NameOf(const LqnDevice* device) const;
  const char* NameOf(const LqnTask* task) const;
  const char* NameOf(const LqnEntry* entry) const;
  const char* NameOf(const LqnActivity* activity) const;

 private:
  void WriteProcessors();
  void WriteTasks();
  void WriteEntries();
  void WriteActivities(const LqnTask& task);
  void WriteActivity(const LqnActivity& activity);
  // The activity's precedence statement; false when it has none.
  bool WriteConnections(const LqnActivity& activity);
  // `reply`: the entry the join replies to as it goes on, or null. A gathered activity that
  // replies and leads nowhere else names its reply in the join's list.
  void WriteJoin(const LqnActivity& join, bool and_join, const char* reply);
  // Whether the activity's statement is written: not when its reply is in a join's list.
  bool WritesStatement(const LqnActivity& activity) const;
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  const Lqn& model_;
  const char* pragma_ = nullptr;
  FILE* file_ = nullptr;
  bool failed_ = false;
  unsigned long size_ = 0;  // bytes written
  static constexpr unsigned long kReaderBlock = 4096;
  // The identifiers of a task and of its entries and listed activities, by their places.
  struct TaskNames {
    const LqnTask* named = nullptr;  // the task, null in the place of a task not named
    const char* task = nullptr;
    std::vector<const char*> entries;
    std::vector<const char*> activities;
  };
  const TaskNames* NamesOf(const LqnTask* task) const;
  // An object the writer did not name (not in the model, or an activity outside its task's
  // list) is written under its own name made safe.
  template <typename Object>
  const char* Unnamed(const Object* object) const;

  std::unique_ptr<IdentifierTexts> texts_;
  std::unordered_map<const LqnDevice*, const char*> devices_;
  std::vector<TaskNames> tasks_;  // by the task's number in the model
  // The activities of the task being written whose reply is written in the list of the join that
  // gathers them.
  std::unordered_set<const LqnActivity*> replies_in_joins_;
};

#endif
