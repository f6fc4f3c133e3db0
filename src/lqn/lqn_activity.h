// An activity of an LQN task: a piece of work with its host demand, the call it makes, and its
// place in the task's precedence graph.
#ifndef TARVIK_LQN_LQN_ACTIVITY_H
#define TARVIK_LQN_LQN_ACTIVITY_H

#include <cstddef>
#include <string>
#include <vector>

class Hyperedge;
class LqnEntry;
class LqnTask;

class LqnActivity {
 public:
  // Predecessors or successors in the order linked: the first one kept in place and any more
  // on the heap, as most activities have one of each.
  class Links {
   public:
    class Iterator {
     public:
      Iterator(const Links* links, std::size_t index) : links_(links), index_(index) {}
      LqnActivity* operator*() const { return (*links_)[index_]; }
      Iterator& operator++() {
        ++index_;
        return *this;
      }
      bool operator!=(const Iterator& other) const { return index_ != other.index_; }

     private:
      const Links* links_;
      std::size_t index_;
    };

    std::size_t size() const { return first_ == nullptr ? 0 : 1 + more_.size(); }
    bool empty() const { return first_ == nullptr; }
    LqnActivity* front() const { return first_; }
    LqnActivity* operator[](std::size_t index) const {
      return index == 0 ? first_ : more_[index - 1];
    }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }
    bool Holds(const LqnActivity* activity) const;
    void Add(LqnActivity* activity);
    void Remove(const LqnActivity* activity);

   private:
    LqnActivity* first_ = nullptr;
    std::vector<LqnActivity*> more_;
  };

  // How the activity's successors or predecessors are written.
  enum Connection : int {
    END_ACTIVITY = 0,  // ends a path; takes no successor
    SEQUENCE = 1,      // followed by its first successor
    SEND_REPLY = 2,    // sends the reply of its reply-to entry
    OR_FORK = 3,
    OR_JOIN = 4,
    AND_FORK = 5,
    AND_JOIN = 6,
    BRANCH_END = 8  // ends a branch; the join after it writes the connection
  };
  enum CallType : int { UNRESOLVED = 0, NOCALL = 1, ASYNC = 2, SYNC = 3 };

  LqnActivity(std::string name, LqnTask* task, bool verbose, Hyperedge* source = nullptr,
              double service_time = 0.0);

  LqnActivity(const LqnActivity&) = delete;
  LqnActivity& operator=(const LqnActivity&) = delete;

  const std::string& Name() const { return name_; }
  // The name and, for an activity made for a path element, the element's number, as the log
  // names the activity.
  std::string Description() const;
  LqnTask* Task() const { return task_; }
  Hyperedge* Source() const { return source_; }
  bool IsVerbose() const { return verbose_; }

  // The precedence graph; a repeated link or one that the activity's role forbids is refused
  // with a diagnostic (false).
  bool AddPredecessor(LqnActivity* activity);
  bool AddSuccessor(LqnActivity* activity);
  void DropSuccessor(LqnActivity* activity);
  void DropPredecessor(LqnActivity* activity);
  const Links& Predecessors() const { return predecessors_; }
  const Links& Successors() const { return successors_; }

  // True when the call type changed; a synchronous call is never weakened, an asynchronous one
  // only strengthened.
  bool SetCallType(int type);
  int GetCallType() const { return call_type_; }
  // The entry called; an activity that made no call now makes one of still open kind.
  void SetCallTarget(LqnEntry* entry);
  LqnEntry* CallTarget() const { return call_target_; }
  void SetReply(LqnEntry* entry);

  LqnEntry* ReplyTo() const { return reply_to_; }
  // A plain step that sends a reply becomes SEND_REPLY; a fork, a join or a branch end keeps its
  // connection and replies beside it.
  void MarkReplying();
  void DropReply();
  void SetSyncCall(LqnEntry* entry);
  // The activity calls nothing any more.
  void DropCall();
  // The loop head's call of the loop body, `mean_calls` times per execution.
  void SetLoopCalls(double mean_calls);
  double MeanCalls() const { return mean_calls_; }
  void SetMeanCalls(double mean_calls) { mean_calls_ = mean_calls; }

  double ServiceTime() const { return service_time_; }
  void SetServiceTime(double time) { service_time_ = time; }
  int GetConnection() const { return connection_; }
  void SetConnection(int connection) { connection_ = connection; }
  bool IsFirst() const { return first_; }
  void SetFirst() { first_ = true; }
  bool IsStochastic() const { return stochastic_; }
  void SetStochastic() { stochastic_ = true; }
  int Arrivals() const { return arrivals_; }
  void CountArrival() { ++arrivals_; }
  double BranchProbability() const { return branch_probability_; }
  void SetBranchProbability(double probability) { branch_probability_ = probability; }
  // For an or-fork: its largest share is written a billionth above its six decimals, so that
  // the shares, added in doubles, are never a hair below 1 whatever the rate they share out.
  bool PadsShares() const { return pads_shares_; }
  void SetPadsShares() { pads_shares_ = true; }

  // The entry whose graph the activity is in: the one it starts, or that of the activity it
  // follows. Null while it is in none.
  LqnEntry* Entry() const { return entry_; }
  void SetEntry(LqnEntry* entry) { entry_ = entry; }

  // The activity's number in its task, from 0 in the order the task made its activities: dense
  // and for good, so that a walk keeps what it learns of each activity in a vector.
  std::size_t Number() const { return number_; }
  void SetNumber(std::size_t number) { number_ = number; }

  // The activity's place in its task's activity list; -1 while it is not in it.
  bool IsConnected() const { return list_index_ >= 0; }
  int ListIndex() const { return list_index_; }
  void SetListIndex(int index) { list_index_ = index; }

 private:
  // What the passes read of every activity they walk lies together at its start, so that a walk
  // of a large model reads few cache lines of each.
  Links successors_;
  Links predecessors_;
  int connection_ = SEQUENCE;
  int call_type_ = NOCALL;
  int list_index_ = -1;
  bool first_ = false;
  bool stochastic_ = false;
  bool verbose_;
  bool pads_shares_ = false;
  double service_time_;
  LqnEntry* call_target_ = nullptr;
  LqnEntry* reply_to_ = nullptr;
  LqnTask* task_;
  std::size_t number_ = 0;
  double branch_probability_ = 1.0;
  LqnEntry* entry_ = nullptr;
  std::string name_;
  Hyperedge* source_;
  double mean_calls_ = 1.0;
  int arrivals_ = 1;
};

#endif
