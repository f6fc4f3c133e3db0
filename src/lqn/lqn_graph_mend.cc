#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_writer.h"

namespace {

using Note = std::function<void(const std::string&)>;

bool IsOrFork(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::OR_FORK && !activity->Successors().empty();
}

// An activity whose statement leads to several at once or to alternatives, as the file gives it.
bool IsFork(const LqnActivity* activity) {
  return IsOrFork(activity) ||
         (activity->GetConnection() == LqnActivity::AND_FORK && activity->Successors().size() > 1);
}

bool IsOrJoin(const LqnActivity* activity) {
  return activity->GetConnection() == LqnActivity::OR_JOIN;
}

// An activity whose statement gathers several.
bool IsJoin(const LqnActivity* activity) {
  return (IsOrJoin(activity) || activity->GetConnection() == LqnActivity::AND_JOIN) &&
         activity->Predecessors().size() > 1;
}

std::vector<LqnActivity*> Listed(const LqnActivity::Links& links) {
  std::vector<LqnActivity*> activities;
  for (LqnActivity* activity : links) activities.push_back(activity);
  return activities;
}

// What the file has the activity lead to: every branch of a fork, else its first successor.
std::vector<LqnActivity*> Following(const LqnActivity* activity) {
  if (IsFork(activity)) return Listed(activity->Successors());
  if (activity->Successors().empty()) return {};
  return {activity->Successors().front()};
}

// The activities reached from `from`, itself included, without going beyond `stop`.
std::unordered_set<const LqnActivity*> Reached(const LqnActivity* from, const LqnActivity* stop) {
  std::unordered_set<const LqnActivity*> reached{from};
  std::vector<const LqnActivity*> ahead{from};
  while (!ahead.empty()) {
    const LqnActivity* activity = ahead.back();
    ahead.pop_back();
    if (activity == stop) continue;
    for (LqnActivity* next : Following(activity)) {
      if (reached.insert(next).second) ahead.push_back(next);
    }
  }
  return reached;
}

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
      std::unordered_set<const LqnActivity*> reached;
      for (LqnActivity* branch : Listed((*at)->Successors())) {
        for (const LqnActivity* activity : Reached(branch, next)) reached.insert(activity);
      }
      bool gathers = true;
      for (const LqnActivity* before : next->Predecessors())
        gathers = gathers && reached.count(before) != 0;
      if (gathers) fork = *at;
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
      for (LqnActivity* branch : Listed(fork->Successors())) {
        ++branches;
        const std::unordered_set<const LqnActivity*> reached = Reached(branch, next);
        bool leads = false;
        for (const LqnActivity* before : next->Predecessors())
          leads = leads || reached.count(before) != 0;
        if (leads) gathered.push_back(branch);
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
    // A solver matches the join to its fork from the fork's first branch: should that branch
    // reach it without passing another join while another branch passes one, the solver finds
    // a cycle. A branch that passes one goes first.
    const std::vector<LqnActivity*> branches = Listed(fork->Successors());
    if (!PassesJoin(branches.front(), next)) {
      for (LqnActivity* branch : branches) {
        if (!PassesJoin(branch, next)) continue;
        LqnTask::PutFirst(fork, branch);
        note_("Fork " + fork->Description() + ": its branch to " + branch->Description() +
              " passes a join before join " + next->Description() + ", so it is written first.");
        return true;
      }
    }
    join_of_.emplace(fork, next);
    return false;
  }

  // Whether the way from `branch` to `join` passes another join.
  static bool PassesJoin(const LqnActivity* branch, const LqnActivity* join) {
    for (const LqnActivity* activity : Reached(branch, join)) {
      if (activity == join || !IsJoin(activity)) continue;
      if (Reached(activity, join).count(join) != 0) return true;
    }
    return false;
  }

  LqnTask* task_;
  const Note& note_;
  std::vector<LqnActivity*> forks_;
  std::unordered_map<const LqnActivity*, LqnActivity*> join_of_;
  std::unordered_set<const LqnActivity*> on_way_;
};

}  // namespace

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
