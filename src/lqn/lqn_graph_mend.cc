#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_call_graph.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_replies.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_writer.h"

namespace {

using Note = std::function<void(const std::string&)>;

// Leaves out the branches of the task's or-forks that are never taken, and what only they lead
// to.
void DropBranchesNeverTaken(LqnTask* task, const Note& note) {
  bool dropped = false;
  for (LqnActivity* fork : std::vector<LqnActivity*>(task->Activities())) {
    if (!IsOrFork(fork)) continue;
    std::vector<LqnActivity*> taken;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (WrittenMillionths(branch->BranchProbability()) > 0) taken.push_back(branch);
    }
    if (taken.size() == fork->Successors().size() || taken.empty()) continue;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (std::find(taken.begin(), taken.end(), branch) != taken.end()) continue;
      fork->DropSuccessor(branch);
      branch->DropPredecessor(fork);
      note("Or-fork " + fork->Description() + ": the branch to " + branch->Description() +
           " has probability 0 and is never taken; it is left out.");
    }
    dropped = true;
    double together = 0.0;
    for (const LqnActivity* branch : taken) together += branch->BranchProbability();
    for (LqnActivity* branch : taken)
      branch->SetBranchProbability(branch->BranchProbability() / together);
    if (taken.size() == 1) {
      // One way is left: the fork is a step of it.
      fork->SetConnection(LqnActivity::SEQUENCE);
      if (fork->ReplyTo() != nullptr) fork->MarkReplying();
    }
  }
  if (!dropped) return;
  std::unordered_set<const LqnActivity*> reached;
  for (const auto& entry : task->Entries()) {
    if (entry->FirstActivity() == nullptr) continue;
    for (const LqnActivity* activity : Reached(entry->FirstActivity(), nullptr))
      reached.insert(activity);
  }
  std::vector<LqnActivity*> unreached;
  for (LqnActivity* activity : task->Activities()) {
    if (reached.count(activity) == 0) unreached.push_back(activity);
  }
  task->Unlist(unreached);
}

// Walks the graph of each entry of a task as a solver does, mending the first join it cannot
// pass.
class JoinMender {
 public:
  JoinMender(LqnTask* task, const Note& note) : task_(task), note_(note) {}

  // True when it changed a join or a fork: the walks start again.
  bool MendOne() {
    for (const auto& entry : task_->Entries()) {
      if (entry->FirstActivity() == nullptr) continue;
      forks_.clear();
      join_of_.clear();
      on_way_.clear();
      if (Visit(entry->FirstActivity())) return true;
    }
    return false;
  }

 private:
  // Walks on from `activity`: along a path in a loop, so that a path of any length takes no
  // more of the program's stack, and into the branches of each fork.
  bool Visit(LqnActivity* activity) {
    std::vector<const LqnActivity*> passed;
    bool changed = false;
    // A graph that runs in a circle is not a solver's.
    while (activity != nullptr && !changed && on_way_.insert(activity).second) {
      passed.push_back(activity);
      LqnActivity* next = nullptr;
      if (IsFork(activity)) {
        forks_.push_back(activity);
        for (LqnActivity* branch : Listed(activity->Successors())) {
          changed = Step(branch);
          if (changed) break;
        }
        forks_.pop_back();
        auto join = join_of_.find(activity);
        if (join != join_of_.end()) next = join->second;
      } else if (!activity->Successors().empty()) {
        next = activity->Successors().front();
        if (IsJoin(next)) {
          changed = Step(next);
          next = nullptr;
        }
      }
      activity = next;
    }
    for (const LqnActivity* walked : passed) on_way_.erase(walked);
    return changed;
  }

  bool Step(LqnActivity* next) {
    if (!IsJoin(next)) return Visit(next);
    // The innermost fork whose branches lead to everything the join gathers.
    LqnActivity* fork = nullptr;
    for (auto at = forks_.rbegin(); at != forks_.rend() && fork == nullptr; ++at) {
      if (Gathers(*at, next)) fork = *at;
    }
    // A join no fork leads to entirely is left as it is: the way ends there.
    if (fork == nullptr) return false;
    if (IsOrFork(fork) != IsOrJoin(next)) {
      next->SetConnection(IsOrFork(fork) ? LqnActivity::OR_JOIN : LqnActivity::AND_JOIN);
      note_("Join " + next->Description() + ": its branches come from " +
            (IsOrFork(fork) ? "or-fork " : "and-fork ") + fork->Description() + ", so it is " +
            (IsOrFork(fork) ? "an or-join." : "an and-join."));
      return true;
    }
    if (IsOrFork(fork)) {
      std::vector<LqnActivity*> gathered;
      std::size_t branches = 0;
      const std::vector<LqnActivity*> before = Listed(next->Predecessors());
      for (LqnActivity* branch : Listed(fork->Successors())) {
        ++branches;
        if (Leads({branch}, before, next)) gathered.push_back(branch);
      }
      if (gathered.size() > 1 && gathered.size() < branches) {
        const LqnActivity* gathering = task_->GatherBranches(fork, gathered);
        note_("Or-join " + next->Description() + " gathers " + std::to_string(gathered.size()) +
              " of the " + std::to_string(branches) + " branches of or-fork " +
              fork->Description() + "; " + gathering->Name() +
              " chooses among those branches, so that what follows the join runs as often as "
              "they are taken.");
        return true;
      }
    }
    join_of_.emplace(fork, next);
    return false;
  }

  LqnTask* task_;
  const Note& note_;
  std::vector<LqnActivity*> forks_;
  std::unordered_map<const LqnActivity*, LqnActivity*> join_of_;
  std::unordered_set<const LqnActivity*> on_way_;
};

// Going up an entry's graph as a solver does to match a join to its fork: from an activity along
// first predecessors to the first join above it, and from a join up from each of its
// predecessors in turn. Each join met joins the joins met so far, which the ways up from its
// predecessors share, one after the other; meeting a join already among them is meeting it twice.
//
// What going up from a join J meets depends on the joins met before only through the joins above
// J: it meets one twice when it does so starting from J alone, or when a join above J is among
// those met before. Both are kept for each join, once found, so that each join is gone up from
// once, however many ways lead to it.
class JoinsAbove {
 public:
  // The join met twice going up from `activity`, as a solver meets it first; null when none is.
  const LqnActivity* MetTwice(const LqnActivity* activity) {
    const LqnActivity* join = JoinAbove(activity);
    if (join == nullptr) return nullptr;
    const std::size_t start = Index(join);
    if (!GoesUpTwice(start)) return nullptr;
    // Go up again along the ways that meet one twice, with the joins a solver has met, to the
    // join it meets twice first.
    ++stamp_;
    met_.clear();
    Meet(start);
    for (std::size_t at = start;;) {
      std::size_t up = kNone;
      for (const LqnActivity* before : joins_[at]->Predecessors()) {
        const LqnActivity* above = JoinAbove(before);
        if (above == nullptr) continue;
        const std::size_t next = Index(above);
        if (marks_[next] == stamp_) return above;
        Meet(next);
        if (GoesUpTwice(next) || MeetsAbove(next)) {
          up = next;
          break;
        }
      }
      if (up == kNone) return nullptr;
      at = up;
    }
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  using Bits = std::vector<std::uint64_t>;

  struct Facts {
    enum State { UNKNOWN, OPEN, DONE } state = UNKNOWN;
    bool twice = false;  // going up from the join alone meets one twice
    Bits above;          // the joins above it, when it does not
  };
  // A join being gone up from.
  struct Frame {
    std::size_t join;
    std::size_t at = 0;                 // the next predecessor to go up from
    std::vector<std::size_t> met = {};  // the joins above its predecessors so far
  };

  // The first join on the way up from `activity` along first predecessors, itself included;
  // null when the way ends, or runs in a circle, without one.
  const LqnActivity* JoinAbove(const LqnActivity* activity) {
    way_.clear();
    const LqnActivity* found = nullptr;
    for (const LqnActivity* at = activity; at != nullptr;) {
      auto known = join_above_.find(at);
      if (known != join_above_.end()) {
        found = known->second;  // none when it is on this way: a circle
        break;
      }
      if (IsJoin(at)) {
        found = at;
        break;
      }
      join_above_[at] = nullptr;
      way_.push_back(at);
      at = at->Predecessors().empty() ? nullptr : at->Predecessors().front();
    }
    for (const LqnActivity* passed : way_) join_above_[passed] = found;
    return found;
  }

  std::size_t Index(const LqnActivity* join) {
    auto known = index_.emplace(join, joins_.size());
    if (known.second) {
      joins_.push_back(join);
      facts_.emplace_back();
      marks_.push_back(0);
    }
    return known.first->second;
  }

  void Meet(std::size_t join) {
    marks_[join] = stamp_;
    met_.push_back(join);
  }

  static bool Has(const Bits& bits, std::size_t join) {
    return join / 64 < bits.size() && (bits[join / 64] >> (join % 64) & 1u) != 0;
  }
  static void Add(Bits* bits, std::size_t join) {
    if (bits->size() <= join / 64) bits->resize(join / 64 + 1, 0);
    (*bits)[join / 64] |= std::uint64_t{1} << (join % 64);
  }

  // Whether a join above `join` is among those met.
  bool MeetsAbove(std::size_t join) const {
    const Bits& above = facts_[join].above;
    return std::any_of(met_.begin(), met_.end(),
                       [&above](std::size_t at) { return Has(above, at); });
  }

  // Whether going up from the join alone meets one twice: its facts, found once, with a stack of
  // its own in place of recursion. Each join goes up from its predecessors; a join above that
  // meets one twice, is met already (the join itself, or one the predecessors before led to),
  // or has one of those above it, meets one twice, and so do all the joins the way up passed.
  bool GoesUpTwice(std::size_t start) {
    if (facts_[start].state == Facts::DONE) return facts_[start].twice;
    std::vector<Frame> frames{Frame{start}};
    facts_[start].state = Facts::OPEN;
    bool twice = false;
    while (!frames.empty() && !twice) {
      Frame& frame = frames.back();
      const LqnActivity::Links& before = joins_[frame.join]->Predecessors();
      if (frame.at < before.size()) {
        const LqnActivity* above = JoinAbove(before[frame.at++]);
        if (above == nullptr) continue;
        const std::size_t next = Index(above);
        twice = next == frame.join ||
                std::find(frame.met.begin(), frame.met.end(), next) != frame.met.end() ||
                facts_[next].state == Facts::OPEN;
        frame.met.push_back(next);
        if (!twice && facts_[next].state == Facts::UNKNOWN) {
          facts_[next].state = Facts::OPEN;
          frames.push_back(Frame{next});
        } else if (!twice) {
          twice = Joins(frame, next);
        }
        continue;
      }
      const std::size_t done = frame.join;
      facts_[done].state = Facts::DONE;
      frames.pop_back();
      if (!frames.empty()) twice = Joins(frames.back(), done);
    }
    for (const Frame& frame : frames) {
      facts_[frame.join].state = Facts::DONE;
      facts_[frame.join].twice = true;
      facts_[frame.join].above.clear();
    }
    return facts_[start].twice;
  }

  // The join `next` above one of the frame's predecessors, gone up from: true when that meets a
  // join twice; else the joins above it are above the frame's join too.
  bool Joins(const Frame& frame, std::size_t next) {
    const Facts& facts = facts_[next];
    if (facts.twice || Has(facts.above, frame.join)) return true;
    for (std::size_t met : frame.met) {
      if (Has(facts.above, met)) return true;
    }
    Bits& above = facts_[frame.join].above;
    if (above.size() < facts.above.size()) above.resize(facts.above.size(), 0);
    for (std::size_t i = 0; i < facts.above.size(); ++i) above[i] |= facts.above[i];
    Add(&above, next);
    return false;
  }

  std::unordered_map<const LqnActivity*, const LqnActivity*> join_above_;
  std::vector<const LqnActivity*> way_;
  std::unordered_map<const LqnActivity*, std::size_t> index_;
  std::vector<const LqnActivity*> joins_;
  std::vector<Facts> facts_;
  // The joins met going up again to the join met twice.
  std::vector<unsigned> marks_;
  unsigned stamp_ = 0;
  std::vector<std::size_t> met_;
};

// The branches of a fork in the order a solver reads them: an or-fork's first branch last.
std::vector<LqnActivity*> SolverOrder(const LqnActivity* fork) {
  std::vector<LqnActivity*> branches = Listed(fork->Successors());
  if (IsOrFork(fork)) std::rotate(branches.begin(), branches.begin() + 1, branches.end());
  return branches;
}

// A solver's walk through the graph of one entry, as it counts the entry's replies: the joins
// it goes on from after each fork, and the forks each activity lies in a branch of.
class SolverWalk {
 public:
  explicit SolverWalk(LqnActivity* first) : first_(first) { Walk(nullptr, first, nullptr); }

  using Forks = std::vector<const LqnActivity*>;

  // The activities the walk passes that reply to `entry`, in the order it passed them.
  std::vector<LqnActivity*> Repliers(const LqnEntry* entry) const {
    std::vector<LqnActivity*> repliers;
    for (LqnActivity* activity : walked_) {
      if (activity->ReplyTo() == entry) repliers.push_back(activity);
    }
    return repliers;
  }
  bool Walked(const LqnActivity* activity) const { return fork_of_.count(activity) != 0; }
  // The forks the activity, which the walk passed, lies in a branch of, the innermost last.
  Forks ForksOf(const LqnActivity* activity) const {
    Forks forks;
    for (const LqnActivity* fork = fork_of_.at(activity); fork != nullptr; fork = fork_of_.at(fork))
      forks.push_back(fork);
    std::reverse(forks.begin(), forks.end());
    return forks;
  }
  LqnActivity* JoinOf(const LqnActivity* fork) const {
    auto found = join_of_.find(fork);
    return found != join_of_.end() ? found->second : nullptr;
  }
  // The fork the walk matched the join to; null when none.
  const LqnActivity* ForkOf(const LqnActivity* join) const {
    for (const auto& [fork, matched] : join_of_) {
      if (matched == join) return fork;
    }
    return nullptr;
  }
  // A join that a solver, matching it to its fork, finds a cycle at, and the join it meets twice
  // going up the graph; null when there is none.
  std::pair<const LqnActivity*, const LqnActivity*> JoinMetTwice() const { return met_twice_; }

  // The or-forks the walk passes.
  std::vector<LqnActivity*> OrForks() const {
    std::vector<LqnActivity*> forks;
    for (LqnActivity* activity : walked_) {
      if (IsOrFork(activity)) forks.push_back(activity);
    }
    return forks;
  }

  // The replies to `entry` as a solver counts them: in doubles along the way, each fork's
  // branches starting from the count it was reached with and leaving what they added; floored
  // at five decimals.
  double Replies(const LqnEntry* entry) const {
    Tally tally;
    std::unordered_set<const LqnActivity*> on_way;
    Count(entry, first_, &tally, &on_way);
    return std::floor(tally.count * 100000.0) / 100000.0;
  }

  // What a reply sent at `at` (after its work when `done` is set, else before it) meets on the
  // solver's way on to the end of the entry: the first fork, where the solver drops it; whether
  // that fork is on the reply's own branch, and whether nothing there takes time or calls.
  struct Ahead {
    LqnActivity* fork = nullptr;
    bool same_branch = true;
    bool idle = true;
  };
  Ahead AheadOf(LqnActivity* at, bool done) const {
    Ahead ahead;
    Forks forks = ForksOf(at);
    std::unordered_set<const LqnActivity*> seen;
    for (bool first = true; at != nullptr && seen.insert(at).second; first = false) {
      if (!(first && done) &&
          (at->ServiceTime() != 0.0 || at->GetCallType() != LqnActivity::NOCALL))
        ahead.idle = false;
      if (IsFork(at)) {
        ahead.fork = at;
        return ahead;
      }
      LqnActivity* next = FirstSuccessor(at);
      at = nullptr;
      if (next != nullptr && !IsJoin(next)) {
        at = next;
        continue;
      }
      ahead.same_branch = false;
      // The branch ends: at the join of a fork it lies in, or where it has no successor, so the
      // way goes on after the join of the innermost fork that has one.
      const auto matched = std::find_if(forks.begin(), forks.end(), [&](const LqnActivity* fork) {
        return next != nullptr && JoinOf(fork) == next;
      });
      if (matched != forks.end()) {
        forks.erase(matched, forks.end());
        at = next;
      } else if (next != nullptr && next->GetConnection() == LqnActivity::AND_JOIN) {
        at = next;  // branches that only wait for each other there
      } else {
        while (!forks.empty() && at == nullptr) {
          at = JoinOf(forks.back());
          forks.pop_back();
        }
      }
    }
    return ahead;
  }

 private:
  // Walks on from `next`, reached from `from` (null: not by a step), in a branch of `fork`: along
  // a path in a loop, so that a path of any length takes no more of the program's stack, and into
  // the branches of each fork.
  void Walk(const LqnActivity* from, LqnActivity* next, const LqnActivity* fork) {
    while (next != nullptr) {
      if (from != nullptr && IsJoin(next) && !Matches(from, next, fork)) return;
      // A graph that runs in a circle is walked once round.
      if (!fork_of_.emplace(next, fork).second) return;
      walked_.push_back(next);
      if (IsFork(next)) {
        for (LqnActivity* branch : SolverOrder(next)) Walk(next, branch, next);
        from = nullptr;
        next = JoinOf(next);
      } else {
        from = next;
        next = FirstSuccessor(next);
      }
    }
  }

  // A branch of `fork` comes to a join from `from`: false when the way ends there (the join
  // belongs to a fork, which goes on from it), true when it goes on through the join (branches
  // that meet at an and-join of no fork wait for each other there and go on).
  bool Matches(const LqnActivity* from, LqnActivity* join, const LqnActivity* fork) {
    if (matched_.count(join) != 0) return false;
    // To match it, a solver goes up the graph from each of the join's other activities.
    for (const LqnActivity* other : join->Predecessors()) {
      if (other == from || met_twice_.first != nullptr) continue;
      const LqnActivity* twice = joins_above_.MetTwice(other);
      if (twice != nullptr) met_twice_ = {join, twice};
    }
    // The innermost fork of the join's kind whose branches lead to everything it gathers.
    for (const LqnActivity* at = fork; at != nullptr; at = fork_of_.at(at)) {
      if (IsOrFork(at) != IsOrJoin(join) || !Gathers(at, join)) continue;
      join_of_.emplace(at, join);
      matched_.insert(join);
      return false;
    }
    return !IsOrJoin(join);
  }

  struct Tally {
    double count = 0.0;
    double rate = 1.0;
  };
  // Counts the replies on from `at`: along a path in a loop, into the branches of each fork.
  void Count(const LqnEntry* entry, const LqnActivity* at, Tally* tally,
             std::unordered_set<const LqnActivity*>* on_way) const {
    std::vector<const LqnActivity*> passed;
    while (at != nullptr && on_way->insert(at).second) {
      passed.push_back(at);
      if (at->ReplyTo() == entry) tally->count += tally->rate;
      if (IsFork(at)) {
        const std::vector<double> shares = IsOrFork(at) ? ReadShares(*at) : std::vector<double>();
        double added = 0.0;
        // A solver reads an or-fork's first branch last.
        const auto& branches = at->Successors();
        const std::size_t first = shares.empty() ? 0 : 1;
        for (std::size_t k = 0; k < branches.size(); ++k) {
          const std::size_t i = (first + k) % branches.size();
          Tally way{tally->count, shares.empty() ? tally->rate : tally->rate * shares[i]};
          if (GoesOnTo(branches[i])) Count(entry, branches[i], &way, on_way);
          added += way.count - tally->count;
        }
        tally->count = added;
        at = JoinOf(at);
      } else {
        const LqnActivity* next = FirstSuccessor(at);
        at = next != nullptr && GoesOnTo(next) ? next : nullptr;
      }
    }
    for (const LqnActivity* activity : passed) on_way->erase(activity);
  }

  // Whether the way goes on to `next` by a step: not to a join gone on from by its fork, nor to
  // an or-join of no fork.
  bool GoesOnTo(const LqnActivity* next) const {
    return !IsJoin(next) || (matched_.count(next) == 0 && !IsOrJoin(next));
  }

  LqnActivity* first_;
  // A join whose matching goes up to another join twice, and that other join.
  std::pair<const LqnActivity*, const LqnActivity*> met_twice_{nullptr, nullptr};
  JoinsAbove joins_above_;
  // The innermost fork each activity walked lies in a branch of (null: none).
  std::unordered_map<const LqnActivity*, const LqnActivity*> fork_of_;
  std::vector<LqnActivity*> walked_;
  std::unordered_map<const LqnActivity*, LqnActivity*> join_of_;
  std::unordered_set<const LqnActivity*> matched_;  // the joins in join_of_
};

// Sends the replies of one entry that a solver would drop at a fork after them from the head of
// that fork's branches instead, at the same moment. An or-fork that the way reaches only after
// some work is chosen at the reply instead, each of its branches doing that work first: the
// same work on the same ways, as often.
class ReplyMover {
 public:
  // `call_out` takes a fork and its join (null: its branches meet at none) out of the graph into
  // a task of their own, which the entry calls in their place; false when it cannot.
  using CallOut = std::function<bool(LqnActivity* fork, LqnActivity* join)>;
  ReplyMover(LqnTask* task, LqnEntry* entry, const Note& note, const SolverWalk& walk,
             const CallOut& call_out)
      : task_(task), entry_(entry), note_(note), walk_(walk), call_out_(call_out) {}

  // True when a reply moved or the graph was reshaped (a fork after a reply called out, or moved
  // off the reply); after a reshape the walk is out of date and the moves stop there.
  bool MoveAll() {
    bool moved = false;
    for (LqnActivity* replier : walk_.Repliers(entry_)) {
      moved = Move(replier) || moved;
      if (reshaped_) break;
    }
    return moved;
  }
  bool Reshaped() const { return reshaped_; }

 private:
  using Steps = std::vector<const LqnActivity*>;

  bool Move(LqnActivity* replier) {
    const SolverWalk::Ahead ahead = walk_.AheadOf(replier, true);
    if (ahead.fork == nullptr) return false;
    const bool counted = ahead.same_branch && Branches(ahead.fork, ahead.idle);
    if (!counted && ahead.fork == replier) {
      // The fork replies once its own work is done, before its branches start: the fork goes to
      // a step of its own after the reply, which the next walk takes as a fork after a reply.
      LqnActivity* fork = task_->NewActivity(nullptr, IsOrFork(replier) ? "OrFork" : "AndFork");
      const int connection = replier->GetConnection();
      task_->InsertActivity(fork, replier);
      fork->SetConnection(connection);
      replier->SetConnection(LqnActivity::SEQUENCE);
      reshaped_ = true;
      return true;
    }
    if (!counted) {
      // A fork whose branches, with no reply among them, meet again at a join or end as plain
      // steps is done by a task of its own that the entry calls after its reply: the same work,
      // as often, on the same ways, and no fork after the reply.
      if (call_out_(ahead.fork, walk_.JoinOf(ahead.fork))) {
        reshaped_ = true;
        return true;
      }
      note_("Entry " + entry_->Name() + ": " + replier->Description() + " replies before fork " +
            ahead.fork->Description() +
            " on its way, and a solver counts no reply made before a fork; no model that replies "
            "at the same moment has the reply after every fork, so it stays there and a solver "
            "refuses the model.");
      return false;
    }
    replier->DropReply();
    heads_.clear();
    if (ahead.fork == replier || ahead.idle) {
      PlaceInBranches(ahead.fork, {});
    } else {
      // The way from the reply to the or-fork does work: the fork chooses at the reply.
      const Steps path = PathTo(replier->Successors().front(), ahead.fork);
      LqnActivity* choice = task_->NewActivity(nullptr, "OrFork");
      choice->SetConnection(LqnActivity::OR_FORK);
      LqnTask::Unlink(replier, replier->Successors().front());
      // A reply that ended its branch at a join of that branch alone, which the path takes
      // away, now leads to the choice itself: a branch end's step is written by its join.
      if (replier->GetConnection() == LqnActivity::BRANCH_END)
        replier->SetConnection(LqnActivity::SEQUENCE);
      task_->AddActivity(choice, LqnPlacement{replier, nullptr});
      Hoist(ahead.fork, choice, path);
    }
    std::string names;
    for (const std::string& head : heads_) names += (names.empty() ? "" : ", ") + head;
    note_("Entry " + entry_->Name() + ": " + replier->Description() + " replies before fork " +
          ahead.fork->Description() + " on its way, and a solver counts no reply made before a " +
          "fork; " + names + ", of no service time at the head of the fork's branches, reply at " +
          "the same moment instead.");
    return true;
  }

  // Whether a reply at the head of the fork's branches, after `idle` (false: after some work
  // each branch then does first), is counted: at the head of every branch of an or-fork, of one
  // branch of an and-fork.
  bool Branches(const LqnActivity* fork, bool idle) const {
    if (!IsOrFork(fork) && !idle) return false;
    bool any = false;
    bool all = true;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      const bool counted = Counted(branch, idle);
      any = any || counted;
      all = all && counted;
    }
    return IsOrFork(fork) ? all : any;
  }

  bool Counted(LqnActivity* branch, bool idle) const {
    if (!walk_.Walked(branch)) return false;
    const SolverWalk::Ahead ahead = walk_.AheadOf(branch, false);
    if (ahead.fork == nullptr) return true;
    return ahead.same_branch && Branches(ahead.fork, idle && ahead.idle);
  }

  // The activities from `from` to `fork`, the fork included, one after the other.
  static Steps PathTo(const LqnActivity* from, const LqnActivity* fork) {
    Steps path;
    for (const LqnActivity* at = from; at != nullptr;
         at = at == fork ? nullptr : FirstSuccessor(at))
      path.push_back(at);
    return path;
  }

  // The reply goes at the head of the fork's branches, after `carried`: the work each of them
  // does first.
  void PlaceInBranches(LqnActivity* fork, const Steps& carried) {
    const bool idle = carried.empty();
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (!Counted(branch, idle)) continue;
      Place(fork, branch, carried);
      if (!IsOrFork(fork)) return;
    }
  }

  void Place(LqnActivity* fork, LqnActivity* branch, const Steps& carried) {
    const SolverWalk::Ahead ahead = walk_.AheadOf(branch, false);
    if (ahead.fork == nullptr) {
      LqnActivity* head = task_->NewBranchHead(fork, branch);
      head->SetReply(entry_);
      heads_.push_back(head->Name());
      LqnActivity* last = head;
      for (const LqnActivity* step : carried) {
        // A step that takes no time and makes no call has nothing to do again.
        if (step->ServiceTime() == 0.0 && step->GetCallType() == LqnActivity::NOCALL) continue;
        LqnActivity* copy = task_->CopyStep(*step);
        task_->InsertActivity(copy, last);
        last = copy;
      }
      return;
    }
    if (ahead.idle && carried.empty()) {
      PlaceInBranches(ahead.fork, {});
      return;
    }
    // The branch does work before its or-fork: the fork chooses at the head of the branch.
    LqnActivity* choice = task_->NewBranchHead(fork, branch);
    choice->SetConnection(LqnActivity::OR_FORK);
    LqnTask::Unlink(choice, branch);
    Steps path = carried;
    const Steps own = PathTo(branch, ahead.fork);
    path.insert(path.end(), own.begin(), own.end());
    Hoist(ahead.fork, choice, path);
  }

  // `choice` takes the branches of `fork` and each of them does the work of `path` first; the
  // activities of the path that were in the graph leave it.
  void Hoist(LqnActivity* fork, LqnActivity* choice, const Steps& path) {
    const std::vector<LqnActivity*> branches = Listed(fork->Successors());
    for (LqnActivity* branch : branches) {
      LqnTask::Unlink(fork, branch);
      LqnTask::LinkActivities(choice, branch);
    }
    for (LqnActivity* branch : branches) {
      if (Counted(branch, false)) Place(choice, branch, path);
    }
    std::vector<LqnActivity*> left;
    for (const LqnActivity* step : path) {
      if (step->IsConnected() && step->Task() == task_)
        left.push_back(const_cast<LqnActivity*>(step));
    }
    task_->Unlist(left);
  }

  LqnTask* task_;
  LqnEntry* entry_;
  const Note& note_;
  const SolverWalk& walk_;
  const CallOut& call_out_;
  bool reshaped_ = false;
  std::vector<std::string> heads_;
};

}  // namespace

void MendForSolver(Lqn* model, const Note& note) {
  MendActivityGraphs(model, note);
  for (const auto& task : model->Tasks()) task->StartIdleEntries();
  LeaveOutWaitsForIdle(model, note);
  LeaveOutUnrequested(model, note);
  LeaveOutIdleTasks(model, note);
  MendReplies(model, note);
  MendRepliesAsSolverCounts(model, note);
  // After the replies have their places.
  for (const auto& task : model->Tasks()) {
    DropEmptyAndBranches(task.get(), note);
    DropEmptySecondPhases(task.get(), note);
  }
  NoteCallCycles(*model, note);
  NoteMixedRequests(*model, note);
}

void MendActivityGraphs(Lqn* model, const Note& note) {
  for (const auto& task : model->Tasks()) {
    DropBranchesNeverTaken(task.get(), note);
    JoinMender mender(task.get(), note);
    // Each change settles a join for good; a graph has no more changes than activities.
    for (std::size_t changes = 0; changes <= task->Activities().size() && mender.MendOne();
         ++changes) {
    }
  }
}

void LeaveOutUnrequested(Lqn* model, const Note& note) {
  std::unordered_set<const LqnEntry*> requested;
  std::vector<const LqnEntry*> ahead;
  const auto request = [&](const LqnEntry* entry) {
    if (entry != nullptr && requested.insert(entry).second) ahead.push_back(entry);
  };
  for (const auto& task : model->Tasks()) {
    if (!task->IsReference()) continue;
    for (const auto& entry : task->Entries()) request(entry.get());
  }
  EntryRequests requests;
  while (!ahead.empty()) {
    const LqnEntry* entry = ahead.back();
    ahead.pop_back();
    requests.ForEach(*entry, [&](const EntryRequests::Sent& sent) { request(sent.to); });
  }
  std::vector<LqnTask*> tasks;
  for (const auto& task : model->Tasks()) tasks.push_back(task.get());
  for (LqnTask* task : tasks) {
    std::vector<LqnEntry*> unrequested;
    for (const auto& entry : task->Entries()) {
      if (requested.count(entry.get()) != 0) continue;
      unrequested.push_back(entry.get());
      // The work it held, in the order the file lists its activities.
      std::string held;
      const auto graph = entry->FirstActivity() != nullptr
                             ? Reached(entry->FirstActivity(), nullptr)
                             : std::unordered_set<const LqnActivity*>();
      for (const LqnActivity* activity : task->Activities()) {
        if (graph.count(activity) != 0 && activity->ServiceTime() > 0)
          held += (held.empty() ? " " : ", ") + activity->Name();
      }
      note("Entry " + entry->Name() + ": no request from a reference task reaches it, so it is " +
           "left out with its activities" +
           (held.empty() ? "." : ", among them the work of" + held + "."));
    }
    if (unrequested.empty()) continue;
    task->LeaveOut(unrequested);
    if (!task->Entries().empty()) continue;
    note("Task " + task->Name() + ": no entry of it is left, so it is left out.");
    model->LeaveOut(task);
  }
}

namespace {

// Whether the activity takes time or sends a request.
bool Works(const LqnActivity* activity) { return activity->ServiceTime() > 0.0 || Sends(activity); }

// Whether any activity of the task takes time or sends a request.
bool TaskWorks(const LqnTask& task) {
  return std::any_of(task.Activities().begin(), task.Activities().end(), Works);
}

// The first activities of the task's entries.
std::unordered_set<const LqnActivity*> Firsts(const LqnTask& task) {
  std::unordered_set<const LqnActivity*> firsts;
  for (const auto& entry : task.Entries()) firsts.insert(entry->FirstActivity());
  return firsts;
}

// Whether an activity of the entry's graph takes time or sends a request, or the entry forwards.
bool EntryWorks(const LqnEntry& entry) {
  if (entry.Forwards() && entry.ForwardTarget() != nullptr) return true;
  if (entry.FirstActivity() == nullptr) return false;
  const auto graph = Reached(entry.FirstActivity(), nullptr);
  return std::any_of(graph.begin(), graph.end(), Works);
}

// Named one after the other, in the order given.
template <typename Named>
std::string Names(const std::vector<Named*>& named) {
  std::string names;
  for (const Named* one : named) names += (names.empty() ? "" : ", ") + one->Name();
  return names;
}

// Which tasks the requests (calls and forwardings) of an entry lead to, in chains of requests
// from entry to entry, as the model stood when it was made. A chain goes on from the entry a
// request reaches, not from every entry of its task: a task's other entries are not on it.
class ChainReach {
 public:
  explicit ChainReach(const Lqn& model) {
    EntryRequests requests;
    for (const auto& task : model.Tasks()) {
      for (const auto& entry : task->Entries()) {
        std::vector<const LqnEntry*>& to = to_[entry.get()];
        requests.ForEach(*entry, [&](const EntryRequests::Sent& sent) { to.push_back(sent.to); });
      }
    }
  }

  // Whether a chain of requests from `from` (itself included) reaches an entry of `to`. Each
  // pair is searched once: many calls of one task may ask the same.
  bool Leads(const LqnEntry* from, const LqnTask* to) const {
    const auto known = known_.find({from, to});
    if (known != known_.end()) return known->second;
    const bool leads = Search(from, to);
    known_.emplace(std::make_pair(from, to), leads);
    return leads;
  }

 private:
  bool Search(const LqnEntry* from, const LqnTask* to) const {
    std::unordered_set<const LqnEntry*> seen{from};
    std::vector<const LqnEntry*> ahead{from};
    while (!ahead.empty()) {
      const LqnEntry* at = ahead.back();
      ahead.pop_back();
      if (at->Task() == to) return true;
      auto next = to_.find(at);
      if (next == to_.end()) continue;
      for (const LqnEntry* entry : next->second) {
        if (seen.insert(entry).second) ahead.push_back(entry);
      }
    }
    return false;
  }

  std::unordered_map<const LqnEntry*, std::vector<const LqnEntry*>> to_;
  mutable std::map<std::pair<const LqnEntry*, const LqnTask*>, bool> known_;
};

}  // namespace

void LeaveOutIdleTasks(Lqn* model, const Note& note) {
  for (bool left = true; left;) {
    left = false;
    // The requests each entry takes: the calls of activities and the forwardings of entries.
    std::unordered_map<const LqnEntry*, std::vector<LqnActivity*>> calls;
    std::unordered_map<const LqnEntry*, std::vector<LqnEntry*>> forwards;
    for (const auto& task : model->Tasks()) {
      for (LqnActivity* activity : task->Activities()) {
        if (Sends(activity)) calls[activity->CallTarget()].push_back(activity);
      }
      for (const auto& entry : task->Entries()) {
        if (entry->Forwards() && entry->ForwardTarget() != nullptr)
          forwards[entry->ForwardTarget()].push_back(entry.get());
      }
    }
    std::unordered_set<const LqnTask*> gone;
    const ChainReach reach(*model);
    std::vector<LqnTask*> tasks;
    for (const auto& task : model->Tasks()) tasks.push_back(task.get());
    for (LqnTask* task : tasks) {
      if (task->IsReference() || TaskWorks(*task)) continue;
      // Each request goes where the entry forwards it, or nowhere: a waiting call to another
      // task (a call to the caller's own task, or a forwarding that the entry would have to
      // answer itself, would mean something else).
      bool passes = true;
      for (const auto& entry : task->Entries()) {
        std::vector<LqnEntry*> forwarding;
        for (LqnEntry* from : forwards[entry.get()]) {
          if (gone.count(from->Task()) == 0) forwarding.push_back(from);
        }
        forwards[entry.get()] = forwarding;
        LqnEntry* to = entry->Forwards() ? entry->ForwardTarget() : nullptr;
        if (to == nullptr) {
          passes = passes && forwarding.empty();
          continue;
        }
        passes = passes && to->Task() != task;
        for (const LqnActivity* call : calls[entry.get()]) {
          passes = passes && call->GetCallType() == LqnActivity::SYNC && call->Task() != to->Task();
        }
        for (const LqnEntry* from : forwarding) passes = passes && from->Task() != to->Task();
      }
      if (!passes) continue;
      // The requests to pass on, and whom they went to.
      std::vector<std::pair<LqnActivity*, LqnEntry*>> passed;
      std::vector<std::pair<LqnEntry*, LqnEntry*>> passed_on;
      for (const auto& entry : task->Entries()) {
        LqnEntry* to = entry->Forwards() ? entry->ForwardTarget() : nullptr;
        if (to == nullptr) continue;
        for (LqnActivity* call : calls[entry.get()]) {
          passed.emplace_back(call, entry.get());
          call->SetCallTarget(to);
        }
        for (LqnEntry* from : forwards[entry.get()]) {
          passed_on.emplace_back(from, entry.get());
          from->SetForwarding(to);
        }
      }
      // A solver takes a forwarding on in a chain of requests that comes back to a task where
      // it would refuse a call: no request passed on may close such a ring.
      bool ring = false;
      for (const auto& call : passed)
        ring = ring || reach.Leads(call.first->CallTarget(), call.first->Task());
      for (const auto& from : passed_on)
        ring = ring || reach.Leads(from.first->ForwardTarget(), from.first->Task());
      if (ring) {
        for (const auto& call : passed) call.first->SetCallTarget(call.second);
        for (const auto& from : passed_on) from.first->SetForwarding(from.second);
        continue;
      }
      std::vector<LqnActivity*> dropped;
      std::vector<LqnActivity*> callers;
      for (const auto& entry : task->Entries()) {
        LqnEntry* to = entry->Forwards() ? entry->ForwardTarget() : nullptr;
        for (LqnActivity* call : calls[entry.get()]) {
          if (to == nullptr) {
            call->DropCall();
            dropped.push_back(call);
          } else {
            calls[to].push_back(call);
            callers.push_back(call);
          }
        }
        if (to == nullptr) continue;
        for (LqnEntry* from : forwards[entry.get()]) forwards[to].push_back(from);
      }
      note("Task " + task->Name() + ": it takes no time and sends no request, so it is left out" +
           (dropped.empty() ? "" : ", with the calls of " + Names(dropped) + " to it") +
           (callers.empty() ? "" : "; those of " + Names(callers) + " go where it forwards them") +
           ".");
      gone.insert(task);
      model->LeaveOut(task);
      left = true;
    }
    // An entry of no work that only requests sent without waiting reach: nobody waits for it,
    // and it keeps its task busy for no time.
    std::vector<LqnTask*> emptied;
    for (const auto& task : model->Tasks()) {
      if (task->IsReference()) continue;
      std::vector<LqnEntry*> unasked;
      for (const auto& entry : task->Entries()) {
        const std::vector<LqnActivity*>& asking = calls[entry.get()];
        if (entry->Forwards() || EntryWorks(*entry) ||
            std::any_of(forwards[entry.get()].begin(), forwards[entry.get()].end(),
                        [&](const LqnEntry* from) { return gone.count(from->Task()) == 0; }) ||
            std::any_of(asking.begin(), asking.end(), [](const LqnActivity* call) {
              return call->GetCallType() != LqnActivity::ASYNC;
            }))
          continue;
        unasked.push_back(entry.get());
        std::vector<LqnActivity*> dropped;
        for (LqnActivity* call : asking) {
          call->DropCall();
          dropped.push_back(call);
        }
        note("Entry " + entry->Name() +
             ": it takes no time, sends no request and is sent only requests that do not wait, "
             "so it is left out" +
             (dropped.empty() ? "" : ", with the calls of " + Names(dropped) + " to it") + ".");
      }
      if (unasked.empty()) continue;
      task->LeaveOut(unasked);
      left = true;
      if (!task->Entries().empty()) continue;
      note("Task " + task->Name() + ": no entry of it is left, so it is left out.");
      emptied.push_back(task.get());
    }
    for (LqnTask* task : emptied) model->LeaveOut(task);
  }
}

namespace {

// Leaves out each and-fork's branches of no work that end without a join; whether any went.
bool DropEmptyAndBranchesOnce(LqnTask* task, const std::unordered_set<const LqnActivity*>& firsts,
                              const Note& note) {
  bool dropped = false;
  for (LqnActivity* fork : std::vector<LqnActivity*>(task->Activities())) {
    if (!fork->IsConnected() || fork->GetConnection() != LqnActivity::AND_FORK) continue;
    for (LqnActivity* branch : Listed(fork->Successors())) {
      if (fork->Successors().size() < 2) break;
      // The branch's steps, up to its end.
      std::vector<LqnActivity*> steps;
      bool empty = true;
      for (LqnActivity* at = branch; at != nullptr;) {
        // (A way in a circle is no branch.)
        empty = !Works(at) && at->ReplyTo() == nullptr && at->Predecessors().size() == 1 &&
                at->Successors().size() < 2 && firsts.count(at) == 0 &&
                steps.size() < task->Activities().size();
        if (!empty) break;
        steps.push_back(at);
        LqnActivity* next = FirstSuccessor(at);
        // A branch into a join stays: a solver passes the join once per fork only while the
        // join gathers it, whether or not the others come.
        empty = next == nullptr || !IsJoin(next);
        if (!empty) break;
        at = next;
      }
      if (!empty) continue;
      task->Unlist(steps);
      dropped = true;
      note("And-fork " + fork->Description() + ": the branch " + Names(steps) +
           " takes no time and sends no request; it is left out.");
    }
  }
  return dropped;
}

}  // namespace

void DropEmptyAndBranches(LqnTask* task, const Note& note) {
  const std::unordered_set<const LqnActivity*> firsts = Firsts(*task);
  // A branch that holds an and-fork is judged again once that fork's own branches are gone.
  while (DropEmptyAndBranchesOnce(task, firsts, note)) {
  }
}

void DropEmptySecondPhases(LqnTask* task, const Note& note) {
  const std::unordered_set<const LqnActivity*> firsts = Firsts(*task);
  // The steps that do nothing, until shown to be reached before a reply or to lead to work.
  std::unordered_set<const LqnActivity*> idle;
  for (const LqnActivity* activity : task->Activities()) {
    if (!Works(activity) && activity->ReplyTo() == nullptr && firsts.count(activity) == 0 &&
        !activity->Predecessors().empty())
      idle.insert(activity);
  }
  for (bool changed = true; changed;) {
    changed = false;
    for (auto at = idle.begin(); at != idle.end();) {
      bool after_reply = true;
      for (const LqnActivity* before : (*at)->Predecessors()) {
        if (idle.count(before) != 0) continue;
        after_reply = after_reply && before->ReplyTo() != nullptr;
        // An or-fork that replies keeps its choice while a branch of it stays.
        if (IsOrFork(before)) {
          for (const LqnActivity* branch : before->Successors())
            after_reply = after_reply && idle.count(branch) != 0;
        }
      }
      for (const LqnActivity* next : (*at)->Successors())
        after_reply = after_reply && idle.count(next) != 0;
      if (after_reply) {
        ++at;
      } else {
        at = idle.erase(at);
        changed = true;
      }
    }
  }
  if (idle.empty()) return;
  std::vector<LqnActivity*> steps;
  std::vector<LqnEntry*> entries;
  for (LqnActivity* activity : task->Activities()) {
    if (idle.count(activity) == 0) continue;
    steps.push_back(activity);
    if (activity->Entry() != nullptr &&
        std::find(entries.begin(), entries.end(), activity->Entry()) == entries.end())
      entries.push_back(activity->Entry());
  }
  task->Unlist(steps);
  note("Entry " + Names(entries) + ": the steps after its reply (" + Names(steps) +
       ") take no time and send no request, a second phase of no work; they are left out.");
}

namespace {

// How often each activity of the entry's graph runs per request to the entry, as a solver goes
// through it: an or-fork's branches by their shares, an and-join as often as each branch that
// meets there, an or-join as often as its branches together. Empty where the file's steps come
// back to an activity.
std::unordered_map<const LqnActivity*, double> RunsPerRequest(const LqnEntry& entry) {
  const std::unordered_set<const LqnActivity*> graph = Reached(entry.FirstActivity(), nullptr);
  std::unordered_map<const LqnActivity*, int> waiting;
  for (const LqnActivity* activity : graph) {
    for (const LqnActivity* next : Following(activity)) ++waiting[next];
  }
  std::unordered_map<const LqnActivity*, double> runs{{entry.FirstActivity(), 1.0}};
  std::vector<const LqnActivity*> ready{entry.FirstActivity()};
  std::size_t done = 0;
  while (!ready.empty()) {
    const LqnActivity* activity = ready.back();
    ready.pop_back();
    ++done;
    const LqnFollowing following = Following(activity);
    double shares = 0.0;
    for (const LqnActivity* next : following) shares += next->BranchProbability();
    for (const LqnActivity* next : following) {
      double share = runs[activity];
      if (IsOrFork(activity)) share *= shares > 0.0 ? next->BranchProbability() / shares : 0.0;
      double& next_runs = runs[next];
      next_runs = next->GetConnection() == LqnActivity::AND_JOIN ? std::max(next_runs, share)
                                                                 : next_runs + share;
      if (--waiting[next] == 0) ready.push_back(next);
    }
  }
  if (done != graph.size()) runs.clear();
  return runs;
}

}  // namespace

void LeaveOutWaitsForIdle(Lqn* model, const Note& note) {
  // The requests that a call of an entry of no time comes to, none of them waiting: where to, and
  // how many per call. A request to such an entry, waiting for its reply or not, waits for
  // nothing there, in a busy task's queue too (a solver's wait for a call is in proportion to
  // the time it asks for): its caller sends those requests itself, as often.
  using Passed = std::vector<std::pair<LqnEntry*, double>>;
  // Calls that wait or not; a call the walk left unresolved stays as it is.
  const auto Requests = [](const LqnActivity& activity) {
    const int call = activity.GetCallType();
    return (call == LqnActivity::SYNC || call == LqnActivity::ASYNC) &&
           activity.CallTarget() != nullptr;
  };
  // The activities that send each entry a request, found once: the mends below only drop such
  // requests.
  std::unordered_map<const LqnEntry*, std::vector<LqnActivity*>> callers;
  std::unordered_map<const LqnTask*, std::size_t> task_order;
  std::vector<LqnTask*> judged;
  for (const auto& task : model->Tasks()) {
    task_order.emplace(task.get(), task_order.size());
    if (!task->IsReference()) judged.push_back(task.get());
    for (LqnActivity* activity : task->Activities()) {
      if (Requests(*activity)) callers[activity->CallTarget()].push_back(activity);
    }
  }
  // Tasks in the model's order, each once.
  const auto in_task_order = [&task_order](std::vector<LqnTask*>* tasks) {
    std::sort(tasks->begin(), tasks->end(), [&](const LqnTask* x, const LqnTask* y) {
      return task_order.at(x) < task_order.at(y);
    });
    tasks->erase(std::unique(tasks->begin(), tasks->end()), tasks->end());
  };
  // Where chains of requests lead, for the calls moved past a forwarding; the model loses
  // requests as it is mended, so this is never short of where they lead.
  const ChainReach reach(*model);
  // The entries each call was moved to, so that a ring of forwardings is followed once.
  std::unordered_map<const LqnActivity*, std::unordered_set<const LqnEntry*>> moved_to;
  // Each round mends the calls to such entries, which may leave their callers' entries of no
  // time in turn: the next round judges those callers' tasks only.
  while (!judged.empty()) {
    std::unordered_map<const LqnEntry*, Passed> passes;
    // Entries of no time that forward, in a task that works (a task that does not goes as a
    // whole, with LeaveOutIdleTasks): where to.
    std::unordered_map<const LqnEntry*, LqnEntry*> forwarding;
    std::unordered_set<const LqnTask*> busy;
    for (LqnTask* task : judged) {
      if (task->IsReference()) continue;
      // Where each activity stands in the task, so that the requests passed on are written in
      // the task's order at every run.
      std::unordered_map<const LqnActivity*, std::size_t> position;
      for (const LqnActivity* activity : task->Activities())
        position.emplace(activity, position.size());
      const bool works = TaskWorks(*task);
      for (const auto& entry : task->Entries()) {
        const bool forwards = entry->Forwards();
        if (entry->FirstActivity() == nullptr || (forwards && !works)) {
          busy.insert(task);
          continue;
        }
        const std::unordered_map<const LqnActivity*, double> runs = RunsPerRequest(*entry);
        Passed passed;
        const std::unordered_set<const LqnActivity*> graph =
            Reached(entry->FirstActivity(), nullptr);
        std::vector<const LqnActivity*> in_order(graph.begin(), graph.end());
        std::sort(in_order.begin(), in_order.end(),
                  [&](const LqnActivity* x, const LqnActivity* y) {
                    return position.at(x) < position.at(y);
                  });
        bool idle = true;
        for (const LqnActivity* activity : in_order) {
          const int call = activity->GetCallType();
          if (activity->ServiceTime() > 0.0 ||
              (call != LqnActivity::NOCALL && (forwards || call != LqnActivity::ASYNC))) {
            idle = false;
            break;
          }
          if (call != LqnActivity::ASYNC || activity->CallTarget() == nullptr || runs.empty())
            continue;
          // Requests to one entry are passed on as one, of as many calls: entries that pass on
          // what the entries they call pass on would otherwise double them at every level.
          const double sent = runs.at(activity) * activity->MeanCalls();
          auto same = std::find_if(passed.begin(), passed.end(), [&](const auto& request) {
            return request.first == activity->CallTarget();
          });
          if (same != passed.end()) {
            same->second += sent;
          } else {
            passed.emplace_back(activity->CallTarget(), sent);
          }
        }
        if (!idle || forwards) busy.insert(task);
        if (idle && forwards && entry->ForwardTarget() != nullptr) {
          forwarding.emplace(entry.get(), entry->ForwardTarget());
        } else if (idle && !forwards && !runs.empty()) {
          passes.emplace(entry.get(), std::move(passed));
        }
      }
    }
    // The calls to mend, in the order of the tasks and of their activities.
    std::vector<const LqnEntry*> mending;
    for (const auto& pass : passes) mending.push_back(pass.first);
    for (const auto& forward : forwarding) mending.push_back(forward.first);
    std::vector<LqnTask*> calling;
    for (const LqnEntry* entry : mending) {
      auto found = callers.find(entry);
      if (found == callers.end()) continue;
      for (LqnActivity* activity : found->second) {
        if (Requests(*activity) && activity->CallTarget() == entry)
          calling.push_back(activity->Task());
      }
    }
    in_task_order(&calling);
    judged.clear();
    for (LqnTask* task : calling) {
      bool mended = false;
      const std::vector<LqnActivity*> activities = task->Activities();
      for (LqnActivity* activity : activities) {
        if (!Requests(*activity)) continue;
        const bool waits = activity->GetCallType() == LqnActivity::SYNC;
        // A call of an entry of no time that forwards waits for where it forwards, as a call
        // of that entry would; not where it would be a call of the caller's own task, or close
        // a ring of requests a solver refuses.
        const auto forward = forwarding.find(activity->CallTarget());
        if (forward != forwarding.end()) {
          LqnEntry* to = forward->second;
          if (!waits || reach.Leads(to, task) || !moved_to[activity].insert(to).second) continue;
          note("Activity " + activity->Description() + ": it called " +
               activity->CallTarget()->Name() + ", which takes no time and forwards the call to " +
               to->Name() + "; it calls " + to->Name() + " itself.");
          activity->SetCallTarget(to);
          callers[to].push_back(activity);
          judged.push_back(to->Task());
          mended = true;
          continue;
        }
        const auto pass = passes.find(activity->CallTarget());
        if (pass == passes.end()) continue;
        const Passed& passed = pass->second;
        // The caller sends the first request itself where it can make as many calls, each other
        // from a step of no time of its own after it (which makes a number of calls other than
        // a whole one on average), where its way goes on to one activity at most.
        const auto whole = [](double calls) { return std::floor(calls) == calls; };
        const double calls = activity->MeanCalls();
        const bool in_place =
            !passed.empty() && (activity->IsStochastic() || whole(calls * passed.front().second));
        const int connection = activity->GetConnection();
        const bool step = connection == LqnActivity::SEQUENCE ||
                          connection == LqnActivity::END_ACTIVITY ||
                          connection == LqnActivity::BRANCH_END;
        if (passed.size() > (in_place ? 1u : 0u) && (!step || activity->Successors().size() > 1))
          continue;
        if (std::any_of(passed.begin(), passed.end(),
                        [&](const auto& sent) { return sent.first->Task() == task; }))
          continue;
        const std::string called = activity->CallTarget()->Name();
        const bool in_busy = busy.count(activity->CallTarget()->Task()) != 0;
        activity->DropCall();
        if (passed.empty()) {
          note("Activity " + activity->Description() + ": it " +
               (waits ? "called " + called +
                            (in_busy ? ", which only replies and takes no time in a busy task, "
                                       "waiting for nothing (a solver's wait for a call is in "
                                       "proportion to its time); the call is left out."
                                     : ", which only replies in a task never busy, waiting for "
                                       "nothing; the call is left out.")
                      : "sent " + called + " a request waiting for no reply, which does nothing " +
                            (in_busy ? "in a busy task" : "in a task never busy") +
                            "; the request is left out."));
        }
        LqnActivity* sender = activity;
        for (std::size_t i = 0; i < passed.size(); ++i) {
          if (i > 0 || !in_place) {
            LqnActivity* next = task->NewActivity(nullptr, "AsyncCall");
            task->InsertActivity(next, sender);
            next->SetConnection(connection);
            if (!whole(calls * passed[i].second)) next->SetStochastic();
            sender->SetConnection(LqnActivity::SEQUENCE);
            sender = next;
          }
          sender->SetCallTarget(passed[i].first);
          sender->SetCallType(LqnActivity::ASYNC);
          sender->SetMeanCalls(calls * passed[i].second);
          note("Activity " + sender->Description() + ": " + activity->Name() + " called " + called +
               (in_busy ? ", an entry of no time in a busy task"
                        : ", an entry of a task never busy") +
               " that sends " + passed[i].first->Name() +
               " a request waiting for no reply; it sends it itself.");
        }
        mended = true;
      }
      if (mended) judged.push_back(task);
    }
    in_task_order(&judged);
  }
}

namespace {

// A fork, its branches and their join go into a task of their own on the same processor, which
// the entry calls where the fork stood: the same work, as often, and a graph a solver takes. So
// where a solver, matching a join to its fork, meets another join twice on its way up the graph
// (branches that meet again three times in a row), and where a reply comes before the fork. Not
// when an activity among them replies, or leads out of them, or is led to from outside them.
// `why` begins the note. True when they went.
bool CallOutBranches(Lqn* model, LqnTask* task, LqnEntry* entry, LqnActivity* fork,
                     LqnActivity* join, const std::string& why, const Note& note) {
  std::vector<LqnActivity*> region{fork};
  std::unordered_set<const LqnActivity*> in{fork, join};
  for (std::size_t i = 0; i < region.size(); ++i) {
    for (LqnActivity* next : region[i]->Successors()) {
      if (in.insert(next).second) region.push_back(next);
    }
  }
  region.push_back(join);
  if (join->Successors().size() > 1) return false;
  for (const LqnActivity* activity : region) {
    if (activity->ReplyTo() != nullptr || activity->Task() != task || activity->Entry() != entry)
      return false;
    if (activity != fork) {
      for (const LqnActivity* before : activity->Predecessors())
        if (in.count(before) == 0) return false;
    }
    if (activity != join) {
      for (const LqnActivity* after : activity->Successors())
        if (in.count(after) == 0) return false;
    }
  }
  LqnTask* part = model->NewForkTask(task);
  LqnEntry* part_entry = part->NewEntry();
  std::unordered_map<const LqnActivity*, LqnActivity*> copy;
  for (const LqnActivity* activity : region) {
    LqnActivity* made = part->CopyStep(*activity);
    made->SetConnection(activity->GetConnection());
    made->SetBranchProbability(activity->BranchProbability());
    copy[activity] = made;
  }
  for (const LqnActivity* activity : region) {
    if (activity == join) continue;
    for (const LqnActivity* after : activity->Successors())
      LqnTask::LinkActivities(copy[activity], copy[after]);
  }
  part->AddActivity(copy[fork], LqnPlacement{nullptr, part_entry});
  for (const LqnActivity* activity : region) part->ListLinked(copy[activity]);
  // The branches' task answers when they have met again.
  LqnActivity* reply = part->NewActivity();
  part->AddActivity(reply, LqnPlacement{copy[join], nullptr});
  reply->SetReply(part_entry);

  // The entry calls it where the fork stood.
  LqnActivity* call = task->NewActivity(nullptr, "Fork");
  call->SetBranchProbability(fork->BranchProbability());
  const std::vector<LqnActivity*> before = Listed(fork->Predecessors());
  const std::vector<LqnActivity*> after = Listed(join->Successors());
  const bool first = entry->FirstActivity() == fork;
  task->Unlist(region);
  for (LqnActivity* at : before) LqnTask::LinkActivities(at, call);
  for (LqnActivity* at : after) LqnTask::LinkActivities(call, at);
  if (first) {
    entry->SetFirstActivity(nullptr);
    task->AddActivity(call, LqnPlacement{nullptr, entry});
  } else {
    task->ListLinked(call);
  }
  call->SetSyncCall(part_entry);
  note("Entry " + entry->Name() + ": " + why + "; fork " + fork->Description() +
       ", its branches and that join are done by " + part->Name() + ", which " + call->Name() +
       " calls in their place.");
  return true;
}

// A join of the fork's kind that the ends of its branches meet at, made where the branches are
// steps of the entry, none of which replies or is led to from more than one activity, that end
// without meeting; a fork among them gets such a join of its own first, which then ends its
// branch: the same ways, each as often. Null when they are not.
LqnActivity* GatherBranchEnds(LqnTask* task, LqnEntry* entry, LqnActivity* fork) {
  // The tree of activities from the fork, each reached once.
  std::vector<LqnActivity*> region{fork};
  std::unordered_set<const LqnActivity*> in{fork};
  for (std::size_t i = 0; i < region.size(); ++i) {
    LqnActivity* at = region[i];
    if (at->ReplyTo() != nullptr || at->Task() != task || at->Entry() != entry || IsJoin(at) ||
        (at != fork && at->Predecessors().size() != 1))
      return nullptr;
    if (!IsFork(at) && at->Successors().size() > 1) return nullptr;
    for (LqnActivity* next : at->Successors()) {
      if (!in.insert(next).second) return nullptr;
      region.push_back(next);
    }
  }
  // The forks close innermost first: a fork's branches were reached after it.
  std::unordered_map<const LqnActivity*, LqnActivity*> closed;  // a fork's join
  // The activity that ends the way from `at`: its last step, or the join of a fork it meets.
  const auto end_of = [&](LqnActivity* at) {
    while (!IsFork(at) && !at->Successors().empty()) at = at->Successors().front();
    return IsFork(at) ? closed.at(at) : at;
  };
  for (auto at = region.rbegin(); at != region.rend(); ++at) {
    if (!IsFork(*at)) continue;
    LqnActivity* join = task->NewActivity(nullptr, IsOrFork(*at) ? "OrJoin" : "AndJoin");
    join->SetConnection(IsOrFork(*at) ? LqnActivity::OR_JOIN : LqnActivity::AND_JOIN);
    for (LqnActivity* branch : Listed((*at)->Successors())) {
      LqnActivity* end = end_of(branch);
      if (end->GetConnection() == LqnActivity::OR_JOIN ||
          end->GetConnection() == LqnActivity::AND_JOIN) {
        // A join made for a fork in the branch ends it through a step of no work.
        LqnActivity* step = task->NewActivity();
        LqnTask::LinkActivities(end, step);
        task->ListLinked(step);
        end = step;
      }
      end->SetConnection(LqnActivity::BRANCH_END);
      LqnTask::LinkActivities(end, join);
    }
    task->ListLinked(join);
    closed[*at] = join;
  }
  return closed.at(fork);
}

}  // namespace

void MendRepliesAsSolverCounts(Lqn* model, const Note& note) {
  // Tasks made here for the branches of forks are mended in turn.
  for (std::size_t t = 0; t < model->Tasks().size(); ++t) {
    LqnTask* const task = model->Tasks()[t].get();
    for (std::size_t e = 0; e < task->Entries().size(); ++e) {
      LqnEntry* const entry = task->Entries()[e].get();
      if (entry->FirstActivity() == nullptr) continue;
      auto walk = std::make_unique<SolverWalk>(entry->FirstActivity());
      const ReplyMover::CallOut call_out = [&](LqnActivity* fork, LqnActivity* join) {
        if (join == nullptr) join = GatherBranchEnds(task, entry, fork);
        return join != nullptr &&
               CallOutBranches(model, task, entry, fork, join,
                               "a reply comes before fork " + fork->Description() +
                                   " on its way, and a solver counts no reply made before a fork",
                               note);
      };
      // Each reshape takes a fork out of the graph or off a reply.
      for (std::size_t moves = 0; moves <= task->Activities().size(); ++moves) {
        ReplyMover mover(task, entry, note, *walk, call_out);
        const bool moved = mover.MoveAll();
        if (moved) walk = std::make_unique<SolverWalk>(entry->FirstActivity());
        if (!mover.Reshaped()) break;
      }
      // Each call out takes a join out of the graph.
      for (auto met = walk->JoinMetTwice();
           met.first != nullptr && walk->ForkOf(met.second) != nullptr &&
           CallOutBranches(model, task, entry, const_cast<LqnActivity*>(walk->ForkOf(met.second)),
                           const_cast<LqnActivity*>(met.second),
                           "to match join " + met.second->Description() +
                               " to its fork a solver would go up its graph twice from a join "
                               "below",
                           note);
           met = walk->JoinMetTwice())
        walk = std::make_unique<SolverWalk>(entry->FirstActivity());
      const auto met = walk->JoinMetTwice();
      if (met.first != nullptr) {
        note("Entry " + entry->Name() + ": to match join " + met.first->Description() +
             " to its fork a solver goes up its graph and meets join " + met.second->Description() +
             " twice, and refuses the graph as a cycle in the activity graph; branches meet "
             "again three times in a row there, and the model keeps them.");
      }
      const double replies = walk->Replies(entry);
      // Only a count a hair below 1: a way without its reply is no matter of rounding.
      if (replies == 1.0 || replies < 0.99 || replies > 1.0) continue;
      const std::vector<LqnActivity*> forks = walk->OrForks();
      for (LqnActivity* fork : forks) fork->SetPadsShares();
      const double padded = walk->Replies(entry);
      note("Entry " + entry->Name() + ": its replies, as a solver adds the shares of its " +
           "or-forks in doubles, come a hair short of 1; the largest share of each of its " +
           std::to_string(forks.size()) + " or-forks is written a billionth above its six " +
           "decimals" + (padded == 1.0 ? "." : ", which is still not enough."));
    }
  }
}

void NoteCallCycles(const Lqn& model, const Note& note) {
  LqnCallGraph graph;
  std::unordered_map<const LqnEntry*, std::size_t> number;
  std::vector<const LqnEntry*> entries;
  std::size_t task_number = 0;
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      number[entry.get()] = entries.size();
      entries.push_back(entry.get());
      graph.task_of.push_back(task_number);
      if (task->IsReference()) graph.roots.push_back(number[entry.get()]);
    }
    ++task_number;
  }
  graph.requests.resize(entries.size());
  EntryRequests requests;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    requests.ForEach(*entries[i], [&](const EntryRequests::Sent& sent) {
      auto target = number.find(sent.to);
      if (target == number.end()) return;
      graph.requests[i].push_back(LqnRequest{target->second, sent.kind == -1 ? LqnRequest::FORWARD
                                                             : sent.kind == LqnActivity::SYNC
                                                                 ? LqnRequest::SYNC
                                                                 : LqnRequest::ASYNC});
    });
  }
  const LqnRefusedChain chain = RefusedCallChain(graph);
  if (chain.entries.empty()) return;
  std::string names;
  for (std::size_t entry : chain.entries)
    names += (names.empty() ? "" : ", ") + entries[entry]->Name();
  note("Entry " + entries[chain.entries.back()]->Name() + ": the chain of requests " + names +
       (chain.comes_round ? " comes back to this entry, a cycle in the call graph that a solver "
                            "refuses or follows round without end"
                          : " comes back to its task, a cycle in the call graph that a solver "
                            "refuses") +
       "; the paths of the design run in rings between components.");
}

void NoteMixedRequests(const Lqn& model, const Note& note) {
  constexpr int kWaits = 1, kDoesNotWait = 2;
  std::unordered_map<const LqnEntry*, int> kinds;
  EntryRequests requests;
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      requests.ForEach(*entry, [&](const EntryRequests::Sent& sent) {
        kinds[sent.to] |= sent.kind == -1 || sent.kind == LqnActivity::SYNC ? kWaits : kDoesNotWait;
      });
    }
  }
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      auto found = kinds.find(entry.get());
      if (found == kinds.end() || found->second != (kWaits | kDoesNotWait)) continue;
      note("Entry " + entry->Name() +
           ": it takes requests that wait for its reply and requests that do not, which a solver "
           "refuses.");
    }
  }
}
