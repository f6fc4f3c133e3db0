#include "lqn/lqn_solver_rules.h"

#include <algorithm>
#include <iterator>

#include "lqn/lqn_writer.h"

const LqnActivity* JoinsAbove::MetTwice(const LqnActivity* activity) {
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

void JoinsAbove::Clear() {
  join_above_.Clear();
  index_.Clear();
  joins_.clear();
  facts_.clear();
  marks_.clear();
  met_.clear();
}

const LqnActivity* JoinsAbove::JoinAbove(const LqnActivity* activity) {
  way_.clear();
  const LqnActivity* found = nullptr;
  for (const LqnActivity* at = activity; at != nullptr;) {
    const LqnActivity* const* known = join_above_.Find(at);
    if (known != nullptr) {
      found = *known;  // none when it is on this way: a circle
      break;
    }
    if (IsJoin(at)) {
      found = at;
      break;
    }
    join_above_.Add(at, nullptr);
    way_.push_back(at);
    at = at->Predecessors().empty() ? nullptr : at->Predecessors().front();
  }
  for (const LqnActivity* passed : way_) *join_above_.Find(passed) = found;
  return found;
}

std::size_t JoinsAbove::Index(const LqnActivity* join) {
  bool added = false;
  const std::size_t index = index_.Add(join, joins_.size(), &added);
  if (added) {
    joins_.push_back(join);
    facts_.emplace_back();
    marks_.push_back(0);
  }
  return index;
}

void JoinsAbove::Meet(std::size_t join) {
  marks_[join] = stamp_;
  met_.push_back(join);
}

bool JoinsAbove::Has(const Runs& runs, std::size_t join) {
  auto after =
      std::upper_bound(runs.begin(), runs.end(), join,
                       [](std::size_t value, const std::pair<std::size_t, std::size_t>& run) {
                         return value < run.first;
                       });
  return after != runs.begin() && join < std::prev(after)->second;
}

void JoinsAbove::Unite(Runs* runs, const Runs& more, Runs* scratch) {
  scratch->clear();
  std::merge(runs->begin(), runs->end(), more.begin(), more.end(), std::back_inserter(*scratch));
  runs->clear();
  for (const auto& run : *scratch) {
    if (!runs->empty() && run.first <= runs->back().second) {
      runs->back().second = std::max(runs->back().second, run.second);
    } else {
      runs->push_back(run);
    }
  }
}

bool JoinsAbove::MeetsAbove(std::size_t join) const {
  const Runs& above = facts_[join].above;
  return std::any_of(met_.begin(), met_.end(), [&above](std::size_t at) { return Has(above, at); });
}

bool JoinsAbove::GoesUpTwice(std::size_t start) {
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

bool JoinsAbove::Joins(const Frame& frame, std::size_t next) {
  const Facts& facts = facts_[next];
  if (facts.twice || Has(facts.above, frame.join)) return true;
  for (std::size_t met : frame.met) {
    if (Has(facts.above, met)) return true;
  }
  Runs& above = facts_[frame.join].above;
  Unite(&above, facts.above, &scratch_);
  Unite(&above, Runs{{next, next + 1}}, &scratch_);
  return false;
}

// The branches of a fork in the order a solver reads them: an or-fork's first branch last.
std::vector<LqnActivity*> SolverOrder(const LqnActivity* fork) {
  std::vector<LqnActivity*> branches = Listed(fork->Successors());
  if (IsOrFork(fork)) std::rotate(branches.begin(), branches.begin() + 1, branches.end());
  return branches;
}

std::unordered_map<const LqnActivity*, double> RunsPerRequest(const LqnEntry& entry) {
  static ActivityTable<int> waiting;
  static ActivityTable<double> runs;
  waiting.Clear();
  runs.Clear();
  const std::vector<const LqnActivity*> graph = Reached(entry.FirstActivity(), nullptr);
  for (const LqnActivity* activity : graph) {
    for (const LqnActivity* next : Following(activity)) ++waiting.Add(next, 0);
  }
  runs.Add(entry.FirstActivity(), 1.0);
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
      double share = runs.Add(activity, 0.0);
      if (IsOrFork(activity)) share *= shares > 0.0 ? next->BranchProbability() / shares : 0.0;
      double& next_runs = runs.Add(next, 0.0);
      next_runs = next->GetConnection() == LqnActivity::AND_JOIN ? std::max(next_runs, share)
                                                                 : next_runs + share;
      if (--waiting.Add(next, 0) == 0) ready.push_back(next);
    }
  }
  std::unordered_map<const LqnActivity*, double> found;
  if (done != graph.size()) return found;
  found.reserve(graph.size());
  for (const LqnActivity* activity : graph) found.emplace(activity, *runs.Find(activity));
  return found;
}

std::vector<LqnActivity*> SolverWalk::Repliers(const LqnEntry* entry) const {
  std::vector<LqnActivity*> repliers;
  for (LqnActivity* activity : walked_) {
    if (activity->ReplyTo() == entry) repliers.push_back(activity);
  }
  return repliers;
}

void SolverWalk::Start(LqnActivity* first) {
  first_ = first;
  met_twice_ = {nullptr, nullptr};
  joins_above_.Clear();
  fork_of_.Clear();
  walked_.clear();
  join_of_.Clear();
  fork_matched_.Clear();
  matched_.Clear();
  beyond_join_.Clear();
  Walk(first);
}

std::vector<LqnActivity*> SolverWalk::OrForks() const {
  std::vector<LqnActivity*> forks;
  for (LqnActivity* activity : walked_) {
    if (IsOrFork(activity)) forks.push_back(activity);
  }
  return forks;
}

SolverWalk::Ahead SolverWalk::AheadOf(LqnActivity* at, bool done) const {
  Ahead ahead;
  // The innermost of the forks the way still lies in a branch of: those the activity lies in at
  // first, each left once the way passes its join.
  const LqnActivity* inner = InnermostFork(at);
  seen_.Clear();
  // The joins of forks the way lay in that it passed, and from which of them on it met no work.
  std::vector<const LqnActivity*>& joins = joins_passed_;
  joins.clear();
  std::size_t idle_from = 0;
  // Whether the way came to a fork or to its end, not back to an activity it passed.
  bool whole = false;
  for (bool first = true;; first = false) {
    if (at == nullptr) {
      whole = true;
      break;
    }
    if (!seen_.Mark(at)) break;
    if (!(first && done) &&
        (at->ServiceTime() != 0.0 || at->GetCallType() != LqnActivity::NOCALL)) {
      ahead.idle = false;
      idle_from = joins.size();
    }
    if (IsFork(at)) {
      ahead.fork = at;
      whole = true;
      break;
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
    const LqnActivity* matched = next != nullptr ? ForkOf(next) : nullptr;
    const LqnActivity* lying_in = inner;
    while (matched != nullptr && lying_in != nullptr && lying_in != matched)
      lying_in = InnermostFork(lying_in);
    if (matched != nullptr && lying_in == matched) {
      // The way on from the join of a fork it lay in is the same whatever way came to it: found
      // once, for every join it passes.
      if (const Beyond* known = beyond_join_.Find(next)) {
        const Beyond beyond = *known;
        ahead.fork = beyond.fork;
        ahead.idle = ahead.idle && beyond.idle;
        Remember(beyond, idle_from);
        return ahead;
      }
      joins.push_back(next);
      inner = InnermostFork(matched);
      at = next;
    } else if (next != nullptr && next->GetConnection() == LqnActivity::AND_JOIN) {
      at = next;  // branches that only wait for each other there
    } else {
      while (inner != nullptr && at == nullptr) {
        at = JoinOf(inner);
        inner = InnermostFork(inner);
      }
    }
  }
  if (whole) Remember(Beyond{ahead.fork, true}, idle_from);
  return ahead;
}

void SolverWalk::Remember(const Beyond& beyond, std::size_t idle_from) const {
  for (std::size_t i = 0; i < joins_passed_.size(); ++i)
    beyond_join_.Add(joins_passed_[i], Beyond{}) =
        Beyond{beyond.fork, beyond.idle && i >= idle_from};
}

bool SolverWalk::Matches(const LqnActivity* from, LqnActivity* join, const LqnActivity* fork) {
  if (matched_.Has(join)) return false;
  // To match it, a solver goes up the graph from each of the join's other activities.
  for (const LqnActivity* other : join->Predecessors()) {
    if (other == from || met_twice_.first != nullptr) continue;
    const LqnActivity* twice = joins_above_.MetTwice(other);
    if (twice != nullptr) met_twice_ = {join, twice};
  }
  // The innermost fork of the join's kind whose branches lead to everything it gathers.
  for (const LqnActivity* at = fork; at != nullptr; at = InnermostFork(at)) {
    if (IsOrFork(at) != IsOrJoin(join) || !Gathers(at, join)) continue;
    bool added = false;
    join_of_.Add(at, join, &added);
    if (added) fork_matched_.Add(join, at);
    matched_.Mark(join);
    return false;
  }
  return !IsOrJoin(join);
}

void SolverWalk::Walk(LqnActivity* first) {
  std::vector<Way>& ways = ways_;
  ways.assign(1, Way{nullptr, first, nullptr});
  while (!ways.empty()) {
    Way& way = ways.back();
    if (way.forking != nullptr) {
      const LqnActivity::Links& branches = way.forking->Successors();
      if (way.branch < branches.size()) {
        // A solver reads an or-fork's first branch last.
        const std::size_t at =
            IsOrFork(way.forking) ? (way.branch + 1) % branches.size() : way.branch;
        ++way.branch;
        LqnActivity* forking = way.forking;
        ways.push_back(Way{forking, branches[at], forking});
        continue;
      }
      way.from = nullptr;
      way.next = JoinOf(way.forking);
      way.forking = nullptr;
    }
    while (way.next != nullptr) {
      if (way.from != nullptr && IsJoin(way.next) && !Matches(way.from, way.next, way.fork)) break;
      // A graph that runs in a circle is walked once round.
      bool added = false;
      fork_of_.Add(way.next, way.fork, &added);
      if (!added) break;
      walked_.push_back(way.next);
      if (IsFork(way.next)) {
        way.forking = way.next;
        way.branch = 0;
        break;
      }
      way.from = way.next;
      way.next = FirstSuccessor(way.next);
    }
    if (way.forking == nullptr) ways.pop_back();
  }
}

double SolverWalk::Count(const LqnEntry* entry) const {
  ActivityMarks& on_way = on_way_;
  std::vector<const LqnActivity*>& passed = passed_;
  std::vector<CountedWay>& ways = counted_;
  on_way.Clear();
  passed.clear();
  ways.assign(1, CountedWay{first_, Tally{}, 0});
  double count = 0.0;
  while (!ways.empty()) {
    CountedWay& way = ways.back();
    if (way.fork != nullptr) {
      const LqnActivity::Links& branches = way.fork->Successors();
      if (way.branch < branches.size()) {
        const std::size_t i = (way.first + way.branch) % branches.size();
        ++way.branch;
        const Tally branch{way.tally.count,
                           way.shares.empty() ? way.tally.rate : way.tally.rate * way.shares[i]};
        if (GoesOnTo(branches[i])) {
          ways.push_back(CountedWay{branches[i], branch, passed.size()});
        } else {
          way.added += branch.count - way.tally.count;
        }
        continue;
      }
      way.tally.count = way.added;
      way.at = JoinOf(way.fork);
      way.fork = nullptr;
    }
    while (way.at != nullptr && on_way.Mark(way.at)) {
      passed.push_back(way.at);
      if (way.at->ReplyTo() == entry) way.tally.count += way.tally.rate;
      if (IsFork(way.at)) {
        way.fork = way.at;
        way.shares = IsOrFork(way.at) ? ReadShares(*way.at) : std::vector<double>();
        // A solver reads an or-fork's first branch last.
        way.first = way.shares.empty() ? 0 : 1;
        way.branch = 0;
        way.added = 0.0;
        break;
      }
      const LqnActivity* next = FirstSuccessor(way.at);
      way.at = next != nullptr && GoesOnTo(next) ? next : nullptr;
    }
    if (way.fork != nullptr) continue;
    for (std::size_t i = way.passed_from; i < passed.size(); ++i) on_way.Forget(passed[i]);
    passed.resize(way.passed_from);
    const double counted = way.tally.count;
    ways.pop_back();
    if (ways.empty()) {
      count = counted;
    } else {
      ways.back().added += counted - ways.back().tally.count;
    }
  }
  return count;
}
