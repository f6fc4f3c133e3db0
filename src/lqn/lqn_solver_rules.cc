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
  waiting_.Clear();
  joins_matched_.clear();
  beyond_join_.Clear();
  if (first != nullptr && first->Task() != nullptr) {
    // A walk of a large graph marks most of its task's activities: room for them all at once.
    const std::size_t activities = first->Task()->ActivitiesMade();
    for (ActivityMarks* marks : {&matched_, &waiting_, &on_path_, &settled_, &up_seen_})
      marks->Reserve(activities);
    fork_of_.Reserve(activities);
    gone_down_.Reserve(activities);
    fork_depth_.Reserve(activities);
  }
  MatchJoins(first);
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

std::size_t SolverWalk::Push(std::size_t stack, const LqnActivity* fork) {
  for (std::size_t pushed = stacks_[stack].last_pushed; pushed != 0;
       pushed = stacks_[pushed].pushed_before) {
    if (stacks_[pushed].fork == fork) return pushed;
  }
  stacks_.push_back(Stacked{fork, stack, 0, stacks_[stack].last_pushed});
  stacks_[stack].last_pushed = stacks_.size() - 1;
  return stacks_.size() - 1;
}

std::size_t SolverWalk::DeepestForkAbove(const LqnActivity* activity, const LqnActivity* join) {
  // Going up stops at the forks on the way down: those above one lie higher on it. Where that
  // goes up a long way, the forks on the way down are tried from the deepest, each by going
  // down from it and up from the activity at once, until one of the two ways ends.
  constexpr std::size_t kShortWay = 64;
  std::size_t deepest = 0;
  up_seen_.Clear();
  up_.assign(1, activity);
  up_seen_.Mark(activity);
  for (std::size_t steps = 0; !up_.empty(); ++steps) {
    if (steps == kShortWay) {
      for (std::size_t depth = path_forks_.size(); depth > 0; --depth) {
        if (ForkLeadsTo(path_forks_[depth - 1], depth, activity, join)) return depth;
      }
      return 0;
    }
    const LqnActivity* at = up_.back();
    up_.pop_back();
    if (const std::size_t* depth = fork_depth_.Find(at)) {
      deepest = std::max(deepest, *depth);
      continue;
    }
    for (const LqnActivity* before : at->Predecessors()) {
      if (up_seen_.Mark(before)) up_.push_back(before);
    }
  }
  return deepest;
}

bool SolverWalk::ForkLeadsTo(const LqnActivity* fork, std::size_t depth, const LqnActivity* activity,
                       const LqnActivity* join) {
  up_seen_.Clear();
  down_seen_.Clear();
  up_.assign(1, activity);
  up_seen_.Mark(activity);
  down_.clear();
  down_at_ = 0;
  for (const LqnActivity* branch : fork->Successors()) {
    if (down_seen_.Mark(branch)) down_.push_back(branch);
  }
  while (!up_.empty() && down_at_ < down_.size()) {
    // Down from the fork, breadth first, not going on from the join.
    const LqnActivity* down = down_[down_at_++];
    if (down == activity) return true;
    if (down != join) {
      for (const LqnActivity* next : down->Successors()) {
        if (down_seen_.Mark(next)) down_.push_back(next);
      }
    }
    // Up from the activity: a fork on the way down as deep as this one or deeper leads to it;
    // one higher up does not.
    const LqnActivity* up = up_.back();
    up_.pop_back();
    if (const std::size_t* at_depth = fork_depth_.Find(up)) {
      if (*at_depth >= depth) return true;
      continue;
    }
    for (const LqnActivity* before : up->Predecessors()) {
      if (up_seen_.Mark(before)) up_.push_back(before);
    }
  }
  return down_at_ < down_.size() && !up_.empty();
}

void SolverWalk::Match(const LqnActivity* from, LqnActivity* join) {
  // To match it, a solver goes up the graph from each of the join's other activities.
  for (const LqnActivity* other : join->Predecessors()) {
    if (other == from || met_twice_.first != nullptr) continue;
    const LqnActivity* twice = joins_above_.MetTwice(other);
    if (twice != nullptr) met_twice_ = {join, twice};
  }
  // The forks on the way down that lead to all the join gathers: each one above the deepest that
  // leads to each of the join's other activities (the way down came through all of them to the
  // activity it came from).
  std::size_t gathering = path_forks_.size();
  for (const LqnActivity* other : join->Predecessors()) {
    if (other != from) gathering = std::min(gathering, DeepestForkAbove(other, join));
  }
  for (std::size_t depth = gathering; depth > 0; --depth) {
    const LqnActivity* fork = path_forks_[depth - 1];
    if (IsOrFork(fork) != IsOrJoin(join)) continue;
    // A fork goes on from the last join matched to it.
    join_of_.Add(fork, join) = join;
    fork_matched_.Add(join, fork);
    matched_.Mark(join);
    joins_matched_.push_back(join);
    return;
  }
  if (gathering == 0 && !IsOrJoin(join)) waiting_.Mark(join);
}

void SolverWalk::MatchJoins(LqnActivity* first) {
  stacks_.assign(1, Stacked{nullptr, 0});
  gone_down_.Clear();
  gone_down_from_.clear();
  on_path_.Clear();
  settled_.Clear();
  fork_depth_.Clear();
  path_forks_.clear();
  std::vector<Down>& path = down_path_;
  path.assign(1, Down{first, 0});
  on_path_.Mark(first);
  gone_down_from_.push_back(GoneDown{0, 0});
  gone_down_.Add(first, 0) = gone_down_from_.size();
  while (!path.empty()) {
    Down& down = path.back();
    LqnActivity* const at = down.at;
    const bool fork = IsFork(at);
    const std::size_t count = fork ? at->Successors().size() : (at->Successors().empty() ? 0 : 1);
    if (down.next == count) {
      // Going down again from an activity below which every join is matched, or waits for its
      // branches, changes nothing: a join is matched once.
      const bool settled =
          down.settled && !(IsJoin(at) && !matched_.Has(at) && !waiting_.Has(at));
      if (settled) settled_.Mark(at);
      on_path_.Forget(at);
      if (fork) {
        fork_depth_.Forget(at);
        path_forks_.pop_back();
      }
      path.pop_back();
      if (!path.empty()) path.back().settled = path.back().settled && settled;
      continue;
    }
    // A solver reads an or-fork's first branch last.
    const std::size_t i = IsOrFork(at) ? (down.next + 1) % count : down.next;
    ++down.next;
    LqnActivity* const next = at->Successors()[i];
    const std::size_t stack = fork ? Push(down.stack, at) : down.stack;
    if (down.next == 1 && fork) {
      path_forks_.push_back(at);
      fork_depth_.Add(at, path_forks_.size());
    }
    if (IsJoin(next) && !matched_.Has(next)) Match(at, next);
    if (settled_.Has(next)) continue;
    // A way down that comes back to an activity on it runs in a circle, and goes no further.
    if (on_path_.Has(next)) {
      down.settled = false;
      continue;
    }
    std::size_t& last = gone_down_.Add(next, 0);
    std::size_t gone = last;
    while (gone != 0 && gone_down_from_[gone - 1].stack != stack)
      gone = gone_down_from_[gone - 1].before;
    if (gone != 0) {
      down.settled = false;
      continue;
    }
    gone_down_from_.push_back(GoneDown{stack, last});
    last = gone_down_from_.size();
    on_path_.Mark(next);
    path.push_back(Down{next, stack});
  }
}

std::vector<const LqnActivity*> SolverWalk::JoinsNotGoneOnFrom() const {
  std::vector<const LqnActivity*> joins;
  for (const LqnActivity* join : joins_matched_) {
    if (JoinOf(ForkOf(join)) != join) joins.push_back(join);
  }
  return joins;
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
      // A branch ends at a join, but for one where branches of no fork wait for each other.
      if (way.from != nullptr && IsJoin(way.next) && !waiting_.Has(way.next)) break;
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
