#include "support/lqn_model_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "lqn/lqn_call_graph.h"
#include "lqn/lqn_replies.h"
#include "support/lqn_model_tokens.h"

namespace {

using Token = LqnModelToken;

bool IsIdentifier(const std::string& text) {
  static const std::regex kIdentifier("[A-Za-z_][A-Za-z0-9_]*");
  return std::regex_match(text, kIdentifier);
}

bool IsNumber(const std::string& text) {
  static const std::regex kNumber("-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?");
  return std::regex_match(text, kNumber);
}

struct Activity {
  int defined = 0;             // "s" lines
  double demand = 0.0;
  int kinds = 0;               // "f" lines
  bool deterministic = false;  // "f ... 1": its calls are made as many times as they say
  int as_successor = 0;
  // The line of the statement whose list before "->" (or whose reply) names the activity; a
  // solver takes no second one.
  int join_line = 0;
  std::vector<std::string> next;
  // For an or-fork, the probability of each activity of `next`.
  std::vector<double> shares;
  // How the activity leads to the ones after it: 0 one after the other, '+' or '&' a fork.
  char fork = 0;
  // For a join, how it gathers the activities before it ('+' or '&'), and those activities.
  char join = 0;
  std::vector<std::string> before;
  std::vector<std::string> replies;  // the entries it replies to
};

// A call of an activity, and the entry it calls.
struct Call {
  std::string activity;
  std::string entry;
  bool synchronous;
  double mean;
};

// A forwarding of an entry's requests to another entry, with its probability.
struct Forward {
  std::string entry;
  std::string to;
  double probability;
};

struct Task {
  std::string processor;
  bool reference = false;
  std::vector<std::string> entries;
  int blocks = 0;
  std::map<std::string, Activity> activities;
  std::vector<Call> calls;
};

// Counts of replies on the ways through an activity graph, as a set of 0, 1 and "2 or more".
using Counts = LqnReplyCounts;

Counts Sum(Counts a, Counts b) { return AddReplyCounts(a, b); }

std::string CountsText(Counts counts) {
  static const char* const kNames[] = {"0", "1", "2 or more"};
  std::string text;
  for (int i = 0; i < 3; ++i) {
    if ((counts & (1u << i)) == 0) continue;
    if (!text.empty()) text += " or ";
    text += kNames[i];
  }
  return text;
}

class Checker {
 public:
  explicit Checker(const std::string& text) : tokens_(LqnModelTokens(text)) {}

  std::vector<std::string> Run() {
    if (Section("G") && General() && Section("P") && Processors() && Section("T") && Tasks() &&
        Section("E") && Entries()) {
      while (at_ < tokens_.size() && Blocks()) {
      }
      if (at_ < tokens_.size() && problems_.empty()) Problem("text after the last section");
    }
    if (problems_.empty()) CheckWhole();
    return problems_;
  }

 private:
  void Problem(const std::string& what) {
    const int line =
        at_ < tokens_.size() ? tokens_[at_].line : (tokens_.empty() ? 0 : tokens_.back().line);
    problems_.push_back("line " + std::to_string(line) + ": " + what);
  }

  bool AtEnd() const { return at_ >= tokens_.size(); }
  const std::string& Peek() const {
    static const std::string kNone;
    return AtEnd() ? kNone : tokens_[at_].text;
  }

  bool Expect(const std::string& text) {
    if (Peek() == text) {
      ++at_;
      return true;
    }
    Problem("\"" + text + "\" expected, \"" + Peek() + "\" found");
    return false;
  }

  bool Take(bool (*test)(const std::string&), const char* what, std::string* value) {
    if (!AtEnd() && test(Peek())) {
      *value = Peek();
      ++at_;
      return true;
    }
    Problem(std::string(what) + " expected, \"" + Peek() + "\" found");
    return false;
  }
  // Every name of the format names a processor, task, entry or activity: a solver takes none of
  // one character.
  bool Name(std::string* value) {
    if (!Take(IsIdentifier, "an identifier", value)) return false;
    if (value->size() < 2) Problem("name " + *value + " is one character long");
    return true;
  }
  bool Number(std::string* value) { return Take(IsNumber, "a number", value); }
  bool Probability(std::string* value) {
    if (!Number(value)) return false;
    const double p = std::atof(value->c_str());
    if (p < 0.0 || p > 1.0) Problem("probability " + *value + " outside 0 to 1");
    return true;
  }

  // A section heading and its count.
  bool Section(const std::string& letter) {
    std::string count;
    return Expect(letter) && (letter == "G" || Number(&count));
  }

  bool General() {
    std::string value;
    return Expect("\"\"") && Number(&value) && Number(&value) && Number(&value) && Number(&value) &&
           Expect("-1");
  }

  bool Processors() {
    while (Peek() == "p") {
      ++at_;
      std::string name, rate;
      if (!Name(&name) || !Expect("f")) return false;
      if (Peek() == "i") ++at_;
      if (!Expect("R") || !Number(&rate)) return false;
      if (std::atof(rate.c_str()) <= 0.0) Problem("processor " + name + " has rate " + rate);
      if (!processors_.insert(name).second) Problem("processor " + name + " defined twice");
    }
    return Expect("-1");
  }

  bool Tasks() {
    while (Peek() == "t") {
      ++at_;
      std::string name;
      if (!Name(&name)) return false;
      if (Peek() != "r" && Peek() != "f") return Expect("f");
      const bool reference = Peek() == "r";
      ++at_;
      if (tasks_.count(name) != 0) Problem("task " + name + " defined twice");
      Task& task = tasks_[name];
      task.reference = reference;
      task_order_.push_back(name);
      while (Peek() != "-1") {
        std::string entry;
        if (!Name(&entry)) return false;
        if (!entry_task_.emplace(entry, name).second) Problem("entry " + entry + " defined twice");
        task.entries.push_back(entry);
      }
      ++at_;
      if (task.entries.empty()) Problem("task " + name + " has no entry");
      if (!Name(&task.processor)) return false;
      if (processors_.count(task.processor) == 0)
        Problem("task " + name + " runs on undefined processor " + task.processor);
    }
    if (tasks_.empty()) Problem("the model has no task");
    return Expect("-1");
  }

  bool Entries() {
    while (Peek() == "A" || Peek() == "F") {
      const bool start = Peek() == "A";
      ++at_;
      std::string entry, other, probability;
      if (!Name(&entry) || !Name(&other)) return false;
      if (entry_task_.count(entry) == 0) Problem("undefined entry " + entry);
      if (start) {
        if (!starts_.emplace(entry, other).second) Problem("entry " + entry + " started twice");
      } else {
        if (!Probability(&probability) || !Expect("-1")) return false;
        if (entry_task_.count(other) == 0)
          Problem("entry " + entry + " forwards to undefined " + other);
        forwards_.push_back(Forward{entry, other, std::atof(probability.c_str())});
      }
    }
    return Expect("-1");
  }

  Activity* Defined(Task& task, const std::string& name) {
    auto found = task.activities.find(name);
    if (found != task.activities.end() && found->second.defined == 1) return &found->second;
    Problem("activity " + name + " is not defined once in its task");
    return nullptr;
  }

  bool Blocks() {
    std::string name;
    if (!Expect("A") || !Name(&name)) return false;
    auto found = tasks_.find(name);
    if (found == tasks_.end()) {
      Problem("activities of undefined task " + name);
      return false;
    }
    Task& task = found->second;
    if (++task.blocks > 1) Problem("task " + name + " has two activity blocks");
    std::vector<Call> calls;
    std::vector<std::string> mentioned;
    while (Peek() == "f" || Peek() == "s" || Peek() == "y" || Peek() == "z") {
      const std::string kind = Peek();
      ++at_;
      std::string activity, value, entry;
      if (!Name(&activity)) return false;
      if (kind == "f") {
        if (Peek() != "0" && Peek() != "1") return Expect("1");
        task.activities[activity].deterministic = Peek() == "1";
        ++at_;
        ++task.activities[activity].kinds;
      } else if (kind == "s") {
        if (!Number(&value)) return false;
        if (std::atof(value.c_str()) < 0.0)
          Problem("activity " + activity + " has demand " + value);
        ++task.activities[activity].defined;
        task.activities[activity].demand = std::atof(value.c_str());
      } else {
        if (!Name(&entry) || !Number(&value)) return false;
        calls.push_back(Call{activity, entry, kind == "y", std::atof(value.c_str())});
        (kind == "y" ? called_synchronously_ : called_asynchronously_).insert(entry);
      }
      mentioned.push_back(activity);
    }
    for (const std::string& activity : mentioned) Defined(task, activity);
    for (const Call& call : calls) {
      auto target = entry_task_.find(call.entry);
      if (target == entry_task_.end()) {
        Problem("activity " + call.activity + " calls undefined entry " + call.entry);
      } else if (tasks_[target->second].reference) {
        Problem("activity " + call.activity + " calls reference entry " + call.entry);
      }
    }
    task.calls.insert(task.calls.end(), calls.begin(), calls.end());
    for (const auto& activity : task.activities) {
      if (activity.second.kinds > 1) Problem("activity " + activity.first + " has two kinds");
    }
    if (Peek() == ":") {
      ++at_;
      if (!Statement(name, task)) return false;
      while (Peek() == ";") {
        ++at_;
        if (!Statement(name, task)) return false;
      }
    }
    return Expect("-1");
  }

  // One precedence statement: a reply, or a list of activities before "->" and after it.
  bool Statement(const std::string& task_name, Task& task) {
    const int line = tokens_[at_].line;
    std::vector<std::string> before;
    std::string name;
    if (!Name(&name)) return false;
    before.push_back(name);
    char joiner = 0;
    // A reply: an activity of the list before "->" with the entry it replies to.
    const auto reply_of = [&](const std::string& activity) {
      if (Peek() != "[") return true;
      ++at_;
      std::string entry;
      if (!Name(&entry) || !Expect("]")) return false;
      auto owner = entry_task_.find(entry);
      if (owner == entry_task_.end() || owner->second != task_name)
        Problem("activity " + activity + " replies to " + entry + ", not an entry of " + task_name);
      task.activities[activity].replies.push_back(entry);
      return true;
    };
    const bool reply = Peek() == "[";
    if (!reply_of(name)) return false;
    if (Peek() == "+" || Peek() == "&") {
      joiner = Peek()[0];
      while (Peek()[0] == joiner) {
        ++at_;
        if (!Name(&name) || !reply_of(name)) return false;
        before.push_back(name);
      }
    }
    for (const std::string& activity : before) {
      if (Activity* defined = Defined(task, activity)) {
        if (defined->join_line != 0) {
          Problem("activity " + activity + " previously used in the join at line " +
                  std::to_string(defined->join_line));
        } else {
          defined->join_line = line;
        }
      }
    }
    if (Peek() != "->") return (reply && before.size() == 1) || Expect("->");
    ++at_;
    std::vector<std::string> after;
    std::vector<double> shares;
    const char fork = Peek() == "(" ? '+' : '&';
    if (Peek() == "(") {
      double sum = 0.0;
      do {
        std::string probability;
        if (!Expect("(") || !Probability(&probability) || !Expect(")") || !Name(&name))
          return false;
        const double share = std::atof(probability.c_str());
        // A solver's reader fails on a branch that is never taken.
        if (!(share > 0.0)) Problem("or-fork branch " + name + " has probability 0");
        sum += share;
        shares.push_back(share);
        after.push_back(name);
      } while (Peek() == "+" && ++at_ != 0);
      // A solver's grammar has no or-fork of one branch.
      if (after.size() < 2) Problem("syntax error: or-fork to " + name + " alone");
      // As a solver reads them: six decimals that fall short of 1 by one in the last place are
      // refused; a share may be written a billionth above its six decimals.
      if (sum < 1.0 - 1e-9 || sum > 1.0 + 1e-8) {
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", sum);
        Problem(std::string("or-fork probabilities add up to ") + text);
      }
    } else {
      if (!Name(&name)) return false;
      after.push_back(name);
      while (Peek() == "&") {
        ++at_;
        if (!Name(&name)) return false;
        after.push_back(name);
      }
    }
    for (const std::string& activity : after) {
      if (Activity* defined = Defined(task, activity)) {
        if (++defined->as_successor > 1) Problem("activity " + activity + " follows twice");
        if (before.size() > 1) {
          defined->join = joiner;
          defined->before = before;
        }
      }
    }
    for (const std::string& activity : before) {
      if (Activity* defined = Defined(task, activity)) {
        defined->next.insert(defined->next.end(), after.begin(), after.end());
        if (after.size() > 1 || fork == '+') {
          defined->fork = fork;
          defined->shares = shares;
        }
      }
    }
    return true;
  }

  // An activity whose calls are deterministic makes each a whole number of times, as a solver
  // counts them: a call's mean, and for a call that waits, the calls of each entry down the
  // chain of forwardings from the called entry, the mean times the forwardings' probabilities.
  void CheckDeterministicCalls() {
    for (const std::string& task_name : task_order_) {
      const Task& task = tasks_[task_name];
      for (const Call& call : task.calls) {
        auto activity = task.activities.find(call.activity);
        if (activity == task.activities.end() || !activity->second.deterministic) continue;
        std::set<std::string> passed;
        std::vector<std::pair<std::string, double>> chain{{call.entry, call.mean}};
        while (!chain.empty()) {
          const auto [entry, calls] = chain.back();
          chain.pop_back();
          if (calls != std::rint(calls)) {
            Problem("call from activity " + call.activity + " to entry " + entry +
                    " invalid mean value: invalid integer");
            break;
          }
          if (!call.synchronous || !passed.insert(entry).second) continue;
          for (const Forward& forward : forwards_) {
            if (forward.entry == entry) chain.emplace_back(forward.to, calls * forward.probability);
          }
        }
      }
    }
  }

  void CheckWhole() {
    for (const Forward& forward : forwards_) {
      if (tasks_[entry_task_[forward.to]].reference)
        Problem("entry " + forward.entry + " forwards to reference entry " + forward.to);
    }
    CheckDeterministicCalls();
    FindRendezvousEntries();
    // An entry takes requests of one kind: those that wait for its reply (a synchronous call or
    // a forwarding, whatever the request forwarded) or those that do not.
    for (const std::string& entry : called_asynchronously_) {
      bool forwarded_to = false;
      for (const Forward& forward : forwards_) forwarded_to = forwarded_to || forward.to == entry;
      if (called_synchronously_.count(entry) != 0 || forwarded_to)
        Problem("entry " + entry + " accepts both rendezvous and send-no-reply messages");
    }
    for (const std::string& task_name : task_order_) {
      Task& task = tasks_[task_name];
      // The entry whose graph each activity is in.
      std::map<std::string, std::string> owner;
      for (const std::string& entry : task.entries) {
        auto start = starts_.find(entry);
        if (start == starts_.end()) {
          Problem("entry " + entry + " has no first activity");
          continue;
        }
        auto activity = task.activities.find(start->second);
        if (activity == task.activities.end() || activity->second.defined != 1) {
          Problem("entry " + entry + " starts with " + start->second + ", not an activity of " +
                  task_name);
          continue;
        }
        if (activity->second.as_successor > 0)
          Problem("entry " + entry + " starts with " + start->second + ", which follows another");
        for (const std::string& reached : Reach(task, start->second, "")) {
          auto taken = owner.emplace(reached, entry);
          if (taken.second || taken.first->second == entry) continue;
          Problem(std::string(task.activities[reached].join != 0 ? "join " : "activity ") +
                  reached + " of " + task_name + " is reached from entries " + taken.first->second +
                  " and " + entry);
        }
      }
      for (const auto& activity : task.activities) {
        auto found = owner.find(activity.first);
        if (found == owner.end()) {
          Problem("activity " + activity.first + " of " + task_name + " is never reached");
          continue;
        }
        for (const std::string& entry : activity.second.replies) {
          if (entry != found->second)
            Problem("activity " + activity.first + " replies to " + entry + " from the graph of " +
                    found->second);
        }
      }
      if (HasCycle(task)) Problem("task " + task_name + " has a cycle in activity graph");
      for (const auto& activity : task.activities) {
        for (const std::string& entry : activity.second.replies) {
          if (rendezvous_.count(entry) == 0)
            Problem("activity " + activity.first + " makes an invalid reply for entry " + entry +
                    " which does not accept rendezvous requests");
        }
      }
      if (!problems_.empty()) continue;
      for (const std::string& entry : task.entries) {
        previous_.clear();
        for (const auto& activity : task.activities) {
          for (const std::string& next : activity.second.next)
            previous_.emplace(&task.activities[next], activity.first);
        }
        SolverWalk walk;
        walk.task = &task;
        walk.entry = entry;
        MatchJoins(&walk, starts_[entry]);
        Tally tally;
        Visit(&walk, starts_[entry], &tally);
        if (!walk.join_met_twice.empty())
          Problem("task " + task_name + " has a cycle in activity graph: " + walk.join_met_twice);
        if (!walk.unmatched_join.empty()) {
          Problem("or-join " + walk.unmatched_join + " of " + task_name +
                  " matches no fork: the solver aborts");
        }
        // What follows a join the solver does not go on from it never walks: it counts none of
        // that work and sends none of those requests (a task that only they reach gets no
        // customers, and the solver crashes on a submodel of it that has and-forks).
        std::set<std::string> calling;
        for (const Call& call : task.calls) calling.insert(call.activity);
        for (const auto& [activity, in_entry] : owner) {
          if (in_entry != entry || walk.walked.count(activity) != 0) continue;
          if (task.activities[activity].demand <= 0.0 && calling.count(activity) == 0) continue;
          Problem("activity " + activity + " of " + task_name +
                  " lies after a join a solver does not go on from: its work and requests are "
                  "lost");
          break;
        }
        if (rendezvous_.count(entry) == 0) continue;
        const Counts counts = Replies(task, entry, starts_[entry], "");
        if (counts != kOneReply) {
          Problem("entry " + entry + " is called synchronously but replies " + CountsText(counts) +
                  " times on some way through it");
        }
        if (!walk.duplicate.empty()) {
          Problem("activity " + walk.duplicate + " makes a duplicate reply for entry " + entry);
        }
        // As the solver sums the replies: in doubles, floored at five decimals.
        const double replies = std::floor(tally.count * 100000.0) / 100000.0;
        if (replies == 0.0) {
          Problem("entry " + entry +
                  " must reply; the reply is not specified in the activity graph");
        } else if (replies != 1.0) {
          char text[32];
          std::snprintf(text, sizeof text, "%4.2f", replies);
          Problem("entry " + entry + " generates " + text + " replies");
        }
      }
    }
    if (!problems_.empty()) return;
    BuildCallGraph();
    CheckCallCycles();
    FindUnrequestedEntries();
  }

  // The entries that owe a reply: those called synchronously, and those that requests are
  // forwarded to, whatever the request that reached the forwarding entry. A reply to any other
  // entry is refused.
  void FindRendezvousEntries() {
    rendezvous_ = called_synchronously_;
    for (const Forward& forward : forwards_) rendezvous_.insert(forward.to);
  }

  // Whether the precedence statements of the task lead round in a circle.
  static bool HasCycle(Task& task) {
    std::map<std::string, int> state;  // 1 while on the way walked, 2 once done
    for (const auto& start : task.activities) {
      if (state[start.first] != 0) continue;
      std::vector<std::pair<std::string, std::size_t>> way{{start.first, 0}};
      state[start.first] = 1;
      while (!way.empty()) {
        const std::vector<std::string>& next = task.activities[way.back().first].next;
        if (way.back().second == next.size()) {
          state[way.back().first] = 2;
          way.pop_back();
          continue;
        }
        const std::string& successor = next[way.back().second++];
        if (state[successor] == 1) return true;
        if (state[successor] == 0) {
          state[successor] = 1;
          way.emplace_back(successor, 0);
        }
      }
    }
    return false;
  }

  // How a solver goes through the activities of an entry counting its replies. It carries a
  // count and a rate along the way: a reply adds the rate to the count. At a fork each branch
  // starts with the count the fork was reached with, an or-fork's branch at the rate times its
  // probability, an and-fork's at the whole rate; the count after the fork is what its branches
  // added, so that a reply counted before the fork on the same way is dropped there. A join is
  // matched, the first time a branch reaches it, to the innermost fork of its own kind whose
  // branches lead to every activity it gathers. A fork goes on, once its branches are done, from
  // the last join matched to it: what follows any other join matched to it is never walked, and
  // a join met directly is not passed. An and-join that no fork above it leads to is a point
  // where the branches wait for each other and is passed from each, an or-join that no fork
  // leads to stops the solver, and a join that forks lead to, none of its kind, is left
  // unmatched and not passed. To match a join as a branch reaches it, the solver goes up the graph from
  // each of the join's other activities, and finds a cycle in the graph should it meet one join
  // twice on the way up from one of them (as above a join of branches that met after another
  // join). The count is floored at five decimals.
  struct SolverWalk {
    Task* task = nullptr;
    std::string entry;
    std::vector<std::string> forks;
    std::map<std::string, std::string> join_of;  // fork -> the join it goes on from
    std::set<std::string> matched;               // the joins matched to a fork
    std::set<std::string> waiting;               // and-joins below no fork: passed from each
    std::set<std::string> descended;             // activity and forks above it, once gone down
    std::set<std::string> on_way;
    std::set<std::string> walked;  // every activity the walk passed
    std::string join_met_twice;  // "join ... passes join ... twice" when that is so
    std::string unmatched_join;  // an or-join that no fork matches
    std::string duplicate;       // an activity that replies after a reply on its way
  };
  struct Tally {
    double count = 0.0;
    double rate = 1.0;
    bool replied = false;  // a reply came before, on the way
  };

  void Visit(SolverWalk* walk, const std::string& name, Tally* tally) {
    // A way that runs in a circle is refused on its own.
    if (!walk->on_way.insert(name).second) return;
    walk->walked.insert(name);
    const Activity& activity = walk->task->activities[name];
    for (const std::string& replied : activity.replies) {
      if (replied != walk->entry) continue;
      if (tally->replied && walk->duplicate.empty()) walk->duplicate = name;
      tally->count += tally->rate;
      tally->replied = true;
    }
    if (activity.next.size() > 1 || activity.fork == '+') {
      walk->forks.push_back(name);
      double added = 0.0;
      bool replied = tally->replied;
      for (std::size_t k = 0; k < activity.next.size(); ++k) {
        const std::size_t i = SolverBranch(activity, k);
        const bool shared = activity.fork == '+' && i < activity.shares.size();
        Tally branch{tally->count, shared ? tally->rate * activity.shares[i] : tally->rate,
                     tally->replied};
        Step(walk, activity.next[i], &branch);
        added += branch.count - tally->count;
        replied = replied || branch.replied;
      }
      walk->forks.pop_back();
      tally->count = added;
      tally->replied = replied;
      auto join = walk->join_of.find(name);
      if (join != walk->join_of.end()) Visit(walk, join->second, tally);
    } else if (!activity.next.empty()) {
      Step(walk, activity.next.front(), tally);
    }
    walk->on_way.erase(name);
  }

  // The activity after `activity` that a solver goes down `k`-th: it reads an or-fork's first
  // branch last.
  static std::size_t SolverBranch(const Activity& activity, std::size_t k) {
    const std::size_t first = activity.fork == '+' ? 1 : 0;
    return (first + k) % activity.next.size();
  }

  void Step(SolverWalk* walk, const std::string& to, Tally* tally) {
    const Activity& next = walk->task->activities[to];
    // A join matched to a fork is gone on from by that fork alone, and one left unmatched is not
    // passed: only an and-join below no fork is.
    if (next.before.size() < 2 || walk->waiting.count(to) != 0) Visit(walk, to, tally);
  }

  // Before it counts anything, a solver goes down every way from the entry's first activity,
  // through each join from every activity it gathers, and matches each join the first time it
  // comes to it while it is unmatched, to the innermost fork of the way there that is of its
  // kind and whose branches lead to every activity the join gathers. When such forks are there
  // but none of its kind, the join is left for the next time; when none is, an or-join stops the
  // solver and an and-join is where the branches wait for each other. A fork several joins match
  // goes on from the last.
  void MatchJoins(SolverWalk* walk, const std::string& name) {
    std::string key = name;
    for (const std::string& fork : walk->forks) key += " " + fork;
    if (!walk->descended.insert(key).second || !walk->on_way.insert(name).second) return;
    const Activity& activity = walk->task->activities[name];
    const bool fork = activity.next.size() > 1 || activity.fork == '+';
    if (fork) walk->forks.push_back(name);
    for (std::size_t k = 0; k < activity.next.size(); ++k) {
      const std::string& to = activity.next[SolverBranch(activity, k)];
      if (walk->task->activities[to].before.size() >= 2) MatchJoin(walk, name, to);
      MatchJoins(walk, to);
    }
    if (fork) walk->forks.pop_back();
    walk->on_way.erase(name);
  }

  void MatchJoin(SolverWalk* walk, const std::string& from, const std::string& to) {
    if (walk->matched.count(to) != 0) return;
    const Activity& next = walk->task->activities[to];
    for (const std::string& other : next.before) {
      std::set<std::string> joins;
      std::string twice;
      if (other != from && GoesUpTwice(*walk->task, other, &joins, &twice) &&
          walk->join_met_twice.empty())
        walk->join_met_twice = "matching join " + to + " passes join " + twice + " twice";
    }
    bool below_fork = false;
    for (auto fork = walk->forks.rbegin(); fork != walk->forks.rend(); ++fork) {
      std::set<std::string> reached;
      for (const std::string& branch : walk->task->activities[*fork].next) {
        for (const std::string& activity : Reach(*walk->task, branch, "")) reached.insert(activity);
      }
      bool gathers = true;
      for (const std::string& activity : next.before) gathers = gathers && reached.count(activity);
      below_fork = below_fork || gathers;
      if (!gathers || walk->task->activities[*fork].fork != next.join) continue;
      walk->join_of[*fork] = to;
      walk->matched.insert(to);
      return;
    }
    if (below_fork) return;
    if (next.join == '&') {
      walk->waiting.insert(to);
    } else if (walk->unmatched_join.empty()) {
      walk->unmatched_join = to;
    }
  }

  // Whether going up the graph from `activity` as a solver does meets one join twice: each join
  // met is added to the joins met so far, which its activities, gone up from one after the
  // other, share.
  bool GoesUpTwice(Task& task, const std::string& activity, std::set<std::string>* joins,
                   std::string* twice) {
    std::string at = activity;
    std::set<std::string> passed;
    while (passed.insert(at).second) {
      const Activity& here = task.activities[at];
      if (here.before.size() >= 2) {
        if (!joins->insert(at).second) {
          *twice = at;
          return true;
        }
        std::set<std::string> shared = *joins;
        for (const std::string& before : here.before) {
          if (GoesUpTwice(task, before, &shared, twice)) return true;
        }
        return false;
      }
      auto previous = previous_.find(&here);
      if (previous == previous_.end()) return false;
      at = previous->second;
    }
    return false;
  }

  // The requests of the model, entry by entry (its activities' calls, then its forwarding),
  // numbered in the order the tasks give them: the call graph a solver judges.
  void BuildCallGraph() {
    LqnCallGraph& graph = call_graph_;
    std::map<std::string, std::size_t> number;
    for (const std::string& task_name : task_order_) {
      for (const std::string& entry : tasks_[task_name].entries) {
        number[entry] = entry_names_.size();
        entry_names_.push_back(entry);
      }
    }
    std::map<std::string, std::size_t> task_number;
    for (const std::string& entry : entry_names_) {
      const std::string& task = entry_task_[entry];
      graph.task_of.push_back(task_number.emplace(task, task_number.size()).first->second);
      if (tasks_[task].reference) graph.roots.push_back(number[entry]);
    }
    graph.requests.resize(entry_names_.size());
    for (const std::string& task_name : task_order_) {
      Task& task = tasks_[task_name];
      for (const std::string& entry : task.entries) {
        const std::vector<std::string> reached = Reach(task, starts_[entry], "");
        const std::set<std::string> activities(reached.begin(), reached.end());
        for (const Call& call : task.calls) {
          if (activities.count(call.activity) == 0) continue;
          graph.requests[number[entry]].push_back(LqnRequest{
              number[call.entry], call.synchronous ? LqnRequest::SYNC : LqnRequest::ASYNC});
        }
      }
    }
    for (const Forward& forward : forwards_) {
      graph.requests[number[forward.entry]].push_back(
          LqnRequest{number[forward.to], LqnRequest::FORWARD});
    }
  }

  // The entries that no request from a reference task reaches.
  void FindUnrequestedEntries() {
    std::vector<bool> reached(entry_names_.size(), false);
    std::vector<std::size_t> ahead = call_graph_.roots;
    for (std::size_t root : ahead) reached[root] = true;
    while (!ahead.empty()) {
      const std::size_t entry = ahead.back();
      ahead.pop_back();
      for (const LqnRequest& request : call_graph_.requests[entry]) {
        if (!reached[request.to]) {
          reached[request.to] = true;
          ahead.push_back(request.to);
        }
      }
    }
    for (std::size_t entry = 0; entry < reached.size(); ++entry) {
      if (!reached[entry]) unrequested_entries_.push_back(entry_names_[entry]);
    }
  }

  void CheckCallCycles() {
    const LqnCallGraph& graph = call_graph_;
    const std::vector<std::string>& names = entry_names_;
    const LqnRefusedChain chain = RefusedCallChain(graph);
    if (chain.entries.empty()) return;
    std::string text;
    for (std::size_t entry : chain.entries) text += (text.empty() ? "" : ", ") + names[entry];
    Problem("entry " + names[chain.entries.back()] + " has a cycle in call graph: " + text +
            (chain.comes_round ? ", followed round without end" : ""));
  }

  // The activities reached from `from` in the order a breadth-first walk finds them, without
  // going beyond `stop`.
  std::vector<std::string> Reach(Task& task, const std::string& from, const std::string& stop) {
    std::vector<std::string> reached{from};
    std::set<std::string> seen{from};
    for (std::size_t i = 0; i < reached.size(); ++i) {
      if (reached[i] == stop) continue;
      for (const std::string& next : task.activities[reached[i]].next) {
        if (seen.insert(next).second) reached.push_back(next);
      }
    }
    return reached;
  }

  // The first activity that every one of the branches reaches: where they meet again.
  std::string Meeting(Task& task, const std::vector<std::string>& branches,
                      const std::string& stop) {
    std::vector<std::set<std::string>> reaches;
    for (std::size_t i = 1; i < branches.size(); ++i) {
      const std::vector<std::string> reached = Reach(task, branches[i], stop);
      reaches.emplace_back(reached.begin(), reached.end());
    }
    for (const std::string& candidate : Reach(task, branches.front(), stop)) {
      bool everywhere = true;
      for (const auto& reach : reaches) everywhere = everywhere && reach.count(candidate) != 0;
      if (everywhere) return candidate;
    }
    return "";
  }

  // The replies of branches that run side by side up to `stop`: where some of them meet again,
  // what follows runs once.
  Counts SideBySide(Task& task, const std::string& entry, std::vector<std::string> starts,
                    const std::string& stop) {
    std::vector<Counts> before(starts.size(), kNoReply);
    while (starts.size() > 1) {
      std::vector<std::set<std::string>> reaches;
      std::map<std::string, int> reached_by;
      for (const std::string& start : starts) {
        const std::vector<std::string> reached = Reach(task, start, stop);
        reaches.emplace_back(reached.begin(), reached.end());
        for (const std::string& activity : reached) {
          if (activity != stop) ++reached_by[activity];
        }
      }
      // A place where branches meet that no other such place leads to.
      std::string meeting;
      for (const auto& candidate : reached_by) {
        if (candidate.second < 2) continue;
        bool first = true;
        for (const auto& other : reached_by) {
          if (other.second < 2 || other.first == candidate.first) continue;
          const std::vector<std::string> from_other = Reach(task, other.first, stop);
          first = first && std::find(from_other.begin(), from_other.end(), candidate.first) ==
                               from_other.end();
        }
        if (first) {
          meeting = candidate.first;
          break;
        }
      }
      if (meeting.empty()) break;
      std::vector<std::string> rest;
      std::vector<Counts> rest_before;
      Counts met = kNoReply;
      for (std::size_t i = 0; i < starts.size(); ++i) {
        if (reaches[i].count(meeting) == 0) {
          rest.push_back(starts[i]);
          rest_before.push_back(before[i]);
        } else {
          met = Sum(met, Sum(before[i], Replies(task, entry, starts[i], meeting)));
        }
      }
      rest.push_back(meeting);
      rest_before.push_back(met);
      starts.swap(rest);
      before.swap(rest_before);
    }
    Counts counts = kNoReply;
    for (std::size_t i = 0; i < starts.size(); ++i)
      counts = Sum(counts, Sum(before[i], Replies(task, entry, starts[i], stop)));
    return counts;
  }

  // How many replies to `entry` the ways from `from` up to `stop` (not included; "" for the ends
  // of the graph) send: an or-fork takes one of its branches, an and-fork all of them, and the
  // activities after the point where the branches meet again run once.
  Counts Replies(Task& task, const std::string& entry, const std::string& from,
                 const std::string& stop) {
    const std::string key = entry + " " + from + " " + stop;
    auto known = replies_.find(key);
    if (known != replies_.end()) return known->second;
    if (!in_progress_.insert(key).second) {
      Problem("the activities of " + entry + " run in a circle through " + from);
      return kNoReply;
    }
    Counts counts = kNoReply;
    std::string at = from;
    while (!at.empty() && at != stop) {
      const Activity& activity = task.activities[at];
      for (const std::string& replied : activity.replies) {
        if (replied == entry) counts = Sum(counts, kOneReply);
      }
      if (activity.next.size() <= 1) {
        at = activity.next.empty() ? "" : activity.next.front();
        continue;
      }
      const std::string meeting = Meeting(task, activity.next, stop);
      const std::string until = meeting.empty() ? stop : meeting;
      Counts branches = 0;
      if (activity.fork == '+') {
        for (const std::string& branch : activity.next)
          branches |= Replies(task, entry, branch, until);
      } else {
        branches = SideBySide(task, entry, activity.next, until);
      }
      counts = Sum(counts, branches);
      at = meeting.empty() ? "" : meeting;
    }
    in_progress_.erase(key);
    replies_[key] = counts;
    return counts;
  }

  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  std::vector<std::string> problems_;
  std::set<std::string> processors_;
  std::map<std::string, Task> tasks_;
  std::vector<std::string> task_order_;
  std::map<std::string, std::string> entry_task_;
  std::map<std::string, std::string> starts_;
  std::vector<Forward> forwards_;
  std::set<std::string> called_synchronously_;   // entries of "y" calls
  std::set<std::string> called_asynchronously_;  // entries of "z" calls
  std::set<std::string> rendezvous_;             // entries that owe a reply
  std::map<std::string, Counts> replies_;
  std::set<std::string> in_progress_;
  // The activity before each that is no join's, within the task being walked.
  std::map<const Activity*, std::string> previous_;
  LqnCallGraph call_graph_;
  std::vector<std::string> entry_names_;  // by their numbers in the call graph

 public:
  std::vector<std::string> unrequested_entries_;
};

}  // namespace

LqnModelCheck CheckLqnModel(const std::string& text) {
  Checker checker(text);
  LqnModelCheck check;
  check.problems = checker.Run();
  // A solver's reader fails at the end of a file of whole 4,096-byte blocks.
  if (!text.empty() && text.size() % 4096 == 0)
    check.problems.push_back("the file is " + std::to_string(text.size()) +
                             " bytes long: syntax error at its end");
  check.unrequested_entries = checker.unrequested_entries_;
  return check;
}

std::vector<std::string> LqnModelProblems(const std::string& text) {
  return CheckLqnModel(text).problems;
}

std::string LqnModelReport(const std::string& text) {
  std::ostringstream report;
  for (const std::string& problem : LqnModelProblems(text)) report << problem << "\n";
  return report.str();
}
