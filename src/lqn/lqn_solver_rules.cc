#include "lqn/lqn_solver_rules.h"

// The branches of a fork in the order a solver reads them: an or-fork's first branch last.
std::vector<LqnActivity*> SolverOrder(const LqnActivity* fork) {
  std::vector<LqnActivity*> branches = Listed(fork->Successors());
  if (IsOrFork(fork)) std::rotate(branches.begin(), branches.begin() + 1, branches.end());
  return branches;
}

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

void SolverWalk::Walk(LqnActivity* first) {
  std::vector<Way> ways{Way{nullptr, first, nullptr}};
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
      if (!fork_of_.emplace(way.next, way.fork).second) break;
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
  std::unordered_set<const LqnActivity*> on_way;
  std::vector<const LqnActivity*> passed;
  std::vector<CountedWay> ways{CountedWay{first_, Tally{}, 0}};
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
    while (way.at != nullptr && on_way.insert(way.at).second) {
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
    for (std::size_t i = way.passed_from; i < passed.size(); ++i) on_way.erase(passed[i]);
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
