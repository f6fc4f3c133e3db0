#include "support/lqn_model_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "lqn/lqn_replies.h"

namespace {

struct Token {
  std::string text;
  int line;
};

std::vector<Token> Tokens(const std::string& text) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
      tokens.push_back({"->", line});
      i += 2;
    } else if (std::string(":;+&()[]").find(c) != std::string::npos) {
      tokens.push_back({std::string(1, c), line});
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string("#:;+&()[]").find(text[end]) == std::string::npos &&
             !(text[end] == '-' && end + 1 < text.size() && text[end + 1] == '>'))
        ++end;
      tokens.push_back({text.substr(i, end - i), line});
      i = end;
    }
  }
  return tokens;
}

bool IsIdentifier(const std::string& text) {
  static const std::regex kIdentifier("[A-Za-z_][A-Za-z0-9_]*");
  return std::regex_match(text, kIdentifier);
}

bool IsNumber(const std::string& text) {
  static const std::regex kNumber("-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?");
  return std::regex_match(text, kNumber);
}

struct Activity {
  int defined = 0;  // "s" lines
  int kinds = 0;    // "f" lines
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
  explicit Checker(const std::string& text) : tokens_(Tokens(text)) {}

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
        forwards_.emplace_back(entry, other);
        called_.insert(other);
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
        ++at_;
        ++task.activities[activity].kinds;
      } else if (kind == "s") {
        if (!Number(&value)) return false;
        if (std::atof(value.c_str()) < 0.0)
          Problem("activity " + activity + " has demand " + value);
        ++task.activities[activity].defined;
      } else {
        if (!Name(&entry) || !Number(&value)) return false;
        calls.push_back(Call{activity, entry});
        called_.insert(entry);
        if (kind == "y") called_synchronously_.insert(entry);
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
      // As a solver reads them: six decimals that fall short of 1 by one in the last place are
      // refused.
      if (std::fabs(sum - 1.0) > 1e-9) {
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

  void CheckWhole() {
    for (const auto& forward : forwards_) {
      if (tasks_[entry_task_[forward.second]].reference)
        Problem("entry " + forward.first + " forwards to reference entry " + forward.second);
    }
    FindRendezvousEntries();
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
        SolverWalk walk;
        walk.task = &task;
        walk.entry = entry;
        Visit(&walk, starts_[entry], 1.0);
        if (!walk.misplaced_join.empty()) {
          Problem("task " + task_name + " has a cycle in activity graph: the first branch of " +
                  walk.misplaced_join + " before the branches that pass a join");
        }
        if (rendezvous_.count(entry) == 0) continue;
        const Counts counts = Replies(task, entry, starts_[entry], "");
        if (counts != kOneReply) {
          Problem("entry " + entry + " is called synchronously but replies " + CountsText(counts) +
                  " times on some way through it");
        }
        if (!walk.replied) {
          Problem("entry " + entry +
                  " must reply; the reply is not specified in the activity graph");
        } else if (std::fabs(walk.replies - 1.0) > 1e-9) {
          char text[32];
          std::snprintf(text, sizeof text, "%.6g", walk.replies);
          Problem("entry " + entry + " generates " + text + " replies");
        }
      }
    }
    if (problems_.empty()) CheckCallCycles();
    for (const std::string& task_name : task_order_) {
      const Task& task = tasks_[task_name];
      if (task.reference) continue;
      bool requested = false;
      for (const std::string& entry : task.entries) requested = requested || called_.count(entry);
      if (!requested) tasks_without_requests_.push_back(task_name);
    }
  }

  // The entries that owe a reply: those called synchronously, and those that such a request is
  // forwarded to. A reply to any other entry is refused.
  void FindRendezvousEntries() {
    rendezvous_ = called_synchronously_;
    for (bool grew = true; grew;) {
      grew = false;
      for (const auto& forward : forwards_) {
        if (rendezvous_.count(forward.first) != 0 && rendezvous_.insert(forward.second).second)
          grew = true;
      }
    }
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

  // How a solver goes through the activities of an entry counting its replies: an or-fork shares
  // the rate it is reached at among its branches by their probabilities, an and-fork gives each
  // branch the whole; a join is passed only from the innermost fork of its own kind whose
  // branches lead to every activity it gathers, once those branches are done and at that fork's
  // rate, so that a join without such a fork ends the way there. The solver matches the join
  // to that fork as the fork's first branch reaches it, and finds a cycle in the graph when
  // that branch goes to the join directly while another branch passes a join on its way.
  struct SolverWalk {
    Task* task = nullptr;
    std::string entry;
    double replies = 0.0;
    bool replied = false;
    std::vector<std::string> forks;
    std::map<std::string, std::string> join_of;  // fork -> the join it goes on from
    std::set<std::string> on_way;
    std::string misplaced_join;  // "fork ... is reached by ..." when a join is matched too soon
  };

  void Visit(SolverWalk* walk, const std::string& name, double rate) {
    // A way that runs in a circle is refused on its own.
    if (!walk->on_way.insert(name).second) return;
    const Activity& activity = walk->task->activities[name];
    for (const std::string& replied : activity.replies) {
      if (replied != walk->entry) continue;
      walk->replies += rate;
      walk->replied = true;
    }
    if (activity.next.size() > 1 || activity.fork == '+') {
      walk->forks.push_back(name);
      for (std::size_t i = 0; i < activity.next.size(); ++i) {
        const bool shared = activity.fork == '+' && i < activity.shares.size();
        Step(walk, activity.next[i], shared ? rate * activity.shares[i] : rate);
      }
      walk->forks.pop_back();
      auto join = walk->join_of.find(name);
      if (join != walk->join_of.end()) Visit(walk, join->second, rate);
    } else if (!activity.next.empty()) {
      Step(walk, activity.next.front(), rate);
    }
    walk->on_way.erase(name);
  }

  void Step(SolverWalk* walk, const std::string& to, double rate) {
    const Activity& next = walk->task->activities[to];
    if (next.before.size() < 2) {
      Visit(walk, to, rate);
      return;
    }
    for (auto fork = walk->forks.rbegin(); fork != walk->forks.rend(); ++fork) {
      if (walk->task->activities[*fork].fork != next.join) continue;
      std::set<std::string> reached;
      for (const std::string& branch : walk->task->activities[*fork].next) {
        for (const std::string& activity : Reach(*walk->task, branch, "")) reached.insert(activity);
      }
      bool gathers = true;
      for (const std::string& activity : next.before) gathers = gathers && reached.count(activity);
      if (!gathers) continue;
      if (walk->join_of.emplace(*fork, to).second && walk->misplaced_join.empty()) {
        const std::vector<std::string>& branches = walk->task->activities[*fork].next;
        bool later = false;
        for (std::size_t i = 1; i < branches.size(); ++i)
          later = later || PassesJoin(*walk->task, branches[i], to);
        if (later && !PassesJoin(*walk->task, branches.front(), to))
          walk->misplaced_join = *fork + " reaches join " + to;
      }
      return;
    }
  }

  // Whether the way from `branch` to `join` passes another join.
  bool PassesJoin(Task& task, const std::string& branch, const std::string& join) {
    for (const std::string& activity : Reach(task, branch, join)) {
      if (activity == join || task.activities[activity].before.size() < 2) continue;
      const std::vector<std::string> on = Reach(task, activity, join);
      if (std::find(on.begin(), on.end(), join) != on.end()) return true;
    }
    return false;
  }

  // A solver follows the calls and forwardings from the entries of the reference tasks, entry by
  // entry: a chain of them that comes back to a task it has passed is refused, whatever the
  // kinds of the requests on it.
  void CheckCallCycles() {
    // The entries each entry's requests go to, with the activity that sends each ("" for a
    // forwarding).
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> requests;
    for (const std::string& task_name : task_order_) {
      Task& task = tasks_[task_name];
      for (const std::string& entry : task.entries) {
        const std::vector<std::string> graph = Reach(task, starts_[entry], "");
        const std::set<std::string> activities(graph.begin(), graph.end());
        for (const Call& call : task.calls) {
          if (activities.count(call.activity) != 0)
            requests[entry].emplace_back(call.entry, call.activity);
        }
      }
    }
    for (const auto& forward : forwards_) requests[forward.first].emplace_back(forward.second, "");
    std::vector<std::string> reached;
    std::set<std::string> seen;
    for (const std::string& task_name : task_order_) {
      if (!tasks_[task_name].reference) continue;
      for (const std::string& entry : tasks_[task_name].entries) {
        if (seen.insert(entry).second) reached.push_back(entry);
      }
    }
    for (std::size_t i = 0; i < reached.size(); ++i) {
      for (const auto& request : requests[reached[i]]) {
        if (seen.insert(request.first).second) reached.push_back(request.first);
      }
    }
    std::set<std::string> reported;
    for (const std::string& from : reached) {
      const std::string& task = entry_task_[from];
      std::vector<std::string> chain{from};
      std::set<std::string> passed{from};
      for (std::size_t i = 0; i < chain.size(); ++i) {
        for (const auto& request : requests[chain[i]]) {
          if (entry_task_[request.first] == task) {
            const std::string sender = request.second.empty()
                                           ? "entry " + chain[i] + " forwarding to " + request.first
                                           : "activity " + request.second;
            if (reported.insert(sender).second) Problem(sender + " has a cycle in call graph");
          } else if (passed.insert(request.first).second) {
            chain.push_back(request.first);
          }
        }
      }
    }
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
  std::vector<std::pair<std::string, std::string>> forwards_;
  std::set<std::string> called_;                // entries that some call or forwarding reaches
  std::set<std::string> called_synchronously_;  // entries of "y" calls
  std::set<std::string> rendezvous_;            // entries that owe a reply
  std::map<std::string, Counts> replies_;
  std::set<std::string> in_progress_;

 public:
  std::vector<std::string> tasks_without_requests_;
};

}  // namespace

LqnModelCheck CheckLqnModel(const std::string& text) {
  Checker checker(text);
  LqnModelCheck check;
  check.problems = checker.Run();
  check.tasks_without_requests = checker.tasks_without_requests_;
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
