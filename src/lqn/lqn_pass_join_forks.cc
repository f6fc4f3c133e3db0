#include "lqn/lqn_graph_mend.h"

#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_task.h"

namespace {

// Walks the graph of each entry of a task as a solver does, mending the first join it cannot
// pass.
class JoinMender {
 public:
  JoinMender(LqnTask* task, const LqnNote& note) : task_(task), note_(note) {}

  // True when it changed a join or a fork: the walks start again.
  bool MendOne() {
    for (const auto& entry : task_->Entries()) {
      if (entry->FirstActivity() == nullptr) continue;
      forks_.clear();
      join_of_.Clear();
      on_way_.Clear();
      if (Visit(entry->FirstActivity())) return true;
    }
    return false;
  }

 private:
  // A way being walked: from where it started (its activities passed since are the last of
  // passed_), the activity it is at and, while it walks a fork's branches, that fork and its next
  // branch.
  struct Way {
    std::size_t passed_from;
    LqnActivity* at;
    LqnActivity* fork = nullptr;
    std::size_t branch = 0;
  };

  // Walks on from `first`: along a path in a loop, and into the branches of each fork with a
  // stack of ways of its own, so that neither a long path nor forks nested deep take more of the
  // program's stack. A graph that runs in a circle is not a solver's: a way stops where it comes
  // back to an activity on its way.
  bool Visit(LqnActivity* first) {
    bool changed = false;
    ways_.clear();
    ways_.push_back(Way{passed_.size(), first});
    while (!ways_.empty()) {
      Way& way = ways_.back();
      if (way.fork != nullptr) {
        if (!changed && way.branch < way.fork->Successors().size()) {
          LqnActivity* branch = way.fork->Successors()[way.branch++];
          if (IsJoin(branch)) {
            changed = Step(branch);
          } else {
            ways_.push_back(Way{passed_.size(), branch});
          }
          continue;
        }
        forks_.pop_back();
        LqnActivity* const* join = join_of_.Find(way.fork);
        way.at = join != nullptr ? *join : nullptr;
        way.fork = nullptr;
      }
      while (way.at != nullptr && !changed && on_way_.Mark(way.at)) {
        LqnActivity* activity = way.at;
        passed_.push_back(activity);
        if (IsFork(activity)) {
          forks_.push_back(activity);
          way.fork = activity;
          way.branch = 0;
          break;
        }
        LqnActivity* next = FirstSuccessor(activity);
        if (next != nullptr && IsJoin(next)) {
          changed = Step(next);
          next = nullptr;
        }
        way.at = next;
      }
      if (way.fork != nullptr) continue;
      for (std::size_t i = way.passed_from; i < passed_.size(); ++i) on_way_.Forget(passed_[i]);
      passed_.resize(way.passed_from);
      ways_.pop_back();
    }
    return changed;
  }

  // The way comes to a join: it is matched to its fork, or mended (true).
  bool Step(LqnActivity* next) {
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
    join_of_.Add(fork, next);
    return false;
  }

  LqnTask* task_;
  const LqnNote& note_;
  std::vector<LqnActivity*> forks_;
  ActivityTable<LqnActivity*> join_of_;
  ActivityMarks on_way_;
  std::vector<const LqnActivity*> passed_;
  std::vector<Way> ways_;
};

}  // namespace

void MatchJoinsToForks(LqnTask* task, const LqnNote& note) {
  JoinMender mender(task, note);
  // Each change settles a join for good; a graph has no more changes than activities.
  for (std::size_t changes = 0; changes <= task->ActivityCount() && mender.MendOne(); ++changes) {
  }
}

void MendActivityGraphs(Lqn* model, const LqnNote& note) {
  for (const auto& task : model->Tasks()) {
    DropBranchesNeverTaken(task.get(), note);
    MatchJoinsToForks(task.get(), note);
  }
}
