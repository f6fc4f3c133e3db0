#include "support/lqn_model_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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
  int as_predecessor = 0;
  int as_successor = 0;
  std::vector<std::string> next;
  // How the activity leads to the ones after it: 0 one after the other, '+' or '&' a fork.
  char fork = 0;
  // For a join, how it gathers the activities before it ('+' or '&').
  char join = 0;
  std::vector<std::string> replies;  // the entries it replies to
};

struct Task {
  std::string processor;
  bool reference = false;
  std::vector<std::string> entries;
  int blocks = 0;
  std::map<std::string, Activity> activities;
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
    std::vector<std::pair<std::string, std::string>> calls;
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
        calls.emplace_back(activity, entry);
        called_.insert(entry);
        if (kind == "y") called_synchronously_.insert(entry);
      }
      mentioned.push_back(activity);
    }
    for (const std::string& activity : mentioned) Defined(task, activity);
    for (const auto& call : calls) {
      auto target = entry_task_.find(call.second);
      if (target == entry_task_.end()) {
        Problem("activity " + call.first + " calls undefined entry " + call.second);
      } else if (tasks_[target->second].reference) {
        Problem("activity " + call.first + " calls reference entry " + call.second);
      }
    }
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
    std::vector<std::string> before;
    std::string name;
    if (!Name(&name)) return false;
    before.push_back(name);
    bool reply = false;
    char joiner = 0;
    if (Peek() == "[") {
      ++at_;
      std::string entry;
      if (!Name(&entry) || !Expect("]")) return false;
      auto owner = entry_task_.find(entry);
      if (owner == entry_task_.end() || owner->second != task_name)
        Problem("activity " + name + " replies to " + entry + ", not an entry of " + task_name);
      task.activities[name].replies.push_back(entry);
      reply = true;
    } else if (Peek() == "+" || Peek() == "&") {
      joiner = Peek()[0];
      while (Peek()[0] == joiner) {
        ++at_;
        if (!Name(&name)) return false;
        before.push_back(name);
      }
    }
    if (Peek() != "->") {
      if (!reply) return Expect("->");
    } else {
      ++at_;
      std::vector<std::string> after;
      const char fork = Peek() == "(" ? '+' : '&';
      if (Peek() == "(") {
        double sum = 0.0;
        do {
          std::string probability;
          if (!Expect("(") || !Probability(&probability) || !Expect(")") || !Name(&name))
            return false;
          sum += std::atof(probability.c_str());
          after.push_back(name);
        } while (Peek() == "+" && ++at_ != 0);
        if (std::fabs(sum - 1.0) > 1e-5)
          Problem("or-fork probabilities add up to " + std::to_string(sum));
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
          if (before.size() > 1) defined->join = joiner;
        }
      }
      for (const std::string& activity : before) {
        if (Activity* defined = Defined(task, activity)) {
          if (++defined->as_predecessor > 1) Problem("activity " + activity + " leads twice");
          defined->next.insert(defined->next.end(), after.begin(), after.end());
          if (after.size() > 1 || fork == '+') defined->fork = fork;
        }
      }
      return true;
    }
    Defined(task, before.front());
    return true;
  }

  void CheckWhole() {
    for (const auto& forward : forwards_) {
      if (tasks_[entry_task_[forward.second]].reference)
        Problem("entry " + forward.first + " forwards to reference entry " + forward.second);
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
      if (!problems_.empty()) continue;
      for (const std::string& entry : task.entries) {
        if (!RepliesToEveryCall(entry)) continue;
        const Counts counts = Replies(task, entry, starts_[entry], "");
        if (counts != kOneReply) {
          Problem("entry " + entry + " is called synchronously but replies " + CountsText(counts) +
                  " times on some way through it");
        }
      }
    }
    for (const std::string& task_name : task_order_) {
      const Task& task = tasks_[task_name];
      if (task.reference) continue;
      bool requested = false;
      for (const std::string& entry : task.entries) requested = requested || called_.count(entry);
      if (!requested) tasks_without_requests_.push_back(task_name);
    }
  }

  // Whether the entry owes a reply: it is called synchronously, or a request that was is
  // forwarded to it.
  bool RepliesToEveryCall(const std::string& entry) {
    if (called_synchronously_.count(entry) != 0) return true;
    for (const auto& forward : forwards_) {
      if (forward.second == entry && forward.first != entry && RepliesToEveryCall(forward.first))
        return true;
    }
    return false;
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
