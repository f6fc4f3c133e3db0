#include "lqn/lqn_graph_mend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_solver_rules.h"
#include "lqn/lqn_task.h"

namespace {

// Sends the replies of one entry that a solver would drop at a fork after them from the head of
// that fork's branches instead, at the same moment. An or-fork that the way reaches only after
// some work is chosen at the reply instead, each of its branches doing that work first: the
// same work on the same ways, as often.
class ReplyMover {
 public:
  // `call_out` takes a fork and its join (null: its branches meet at none) out of the graph into
  // a task of their own, which the entry calls in their place; false when it cannot.
  using CallOut = std::function<bool(LqnActivity* fork, LqnActivity* join)>;
  ReplyMover(LqnTask* task, LqnEntry* entry, const LqnNote& note, const SolverWalk& walk,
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
    Judgements()[0].Clear();
    Judgements()[1].Clear();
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
      std::vector<Placing> placing;
      placing.push_back(Hoist(ahead.fork, choice, path));
      Place(&placing);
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
  // branch of an and-fork. The forks nested on the branches are judged with a stack of their own,
  // not the program's, each once in a move, however many forks around it are placed in.
  bool Branches(const LqnActivity* fork, bool idle) {
    if (const char* known = Judgements()[idle].Find(fork)) return *known != 0;
    struct Judging {
      const LqnActivity* fork;
      bool idle;
      std::size_t next = 0;
      bool any = false;
      bool all = true;
    };
    std::vector<Judging> judging{Judging{fork, idle}};
    for (;;) {
      Judging& top = judging.back();
      const LqnActivity::Links& branches = top.fork->Successors();
      if ((IsOrFork(top.fork) || top.idle) && top.next < branches.size()) {
        const Judged branch = JudgeBranch(branches[top.next++], top.idle);
        const char* known =
            branch.inner != nullptr ? Judgements()[branch.inner_idle].Find(branch.inner) : nullptr;
        if (branch.inner != nullptr && known == nullptr) {
          judging.push_back(Judging{branch.inner, branch.inner_idle});
        } else {
          const bool counted = known != nullptr ? *known != 0 : branch.counted;
          top.any = top.any || counted;
          top.all = top.all && counted;
        }
        continue;
      }
      const bool counted =
          (IsOrFork(top.fork) || top.idle) && (IsOrFork(top.fork) ? top.all : top.any);
      Judgements()[top.idle].Add(top.fork, 0) = counted ? 1 : 0;
      judging.pop_back();
      if (judging.empty()) return counted;
      judging.back().any = judging.back().any || counted;
      judging.back().all = judging.back().all && counted;
    }
  }

  // What the branch alone tells of a reply at its head: counted or not, or, where the branch
  // goes on to a fork of its own, that fork and the `idle` to judge its branches with.
  struct Judged {
    bool counted = false;
    const LqnActivity* inner = nullptr;
    bool inner_idle = false;
  };
  Judged JudgeBranch(LqnActivity* branch, bool idle) const {
    Judged judged;
    if (!walk_.Walked(branch)) return judged;
    const SolverWalk::Ahead ahead = walk_.AheadOf(branch, false);
    if (ahead.fork == nullptr) {
      judged.counted = true;
    } else if (ahead.same_branch) {
      judged.inner = ahead.fork;
      judged.inner_idle = idle && ahead.idle;
    }
    return judged;
  }

  bool Counted(LqnActivity* branch, bool idle) {
    const Judged judged = JudgeBranch(branch, idle);
    return judged.inner != nullptr ? Branches(judged.inner, judged.inner_idle) : judged.counted;
  }

  // The activities from `from` to `fork`, the fork included, one after the other.
  static Steps PathTo(const LqnActivity* from, const LqnActivity* fork) {
    Steps path;
    for (const LqnActivity* at = from; at != nullptr;
         at = at == fork ? nullptr : FirstSuccessor(at))
      path.push_back(at);
    return path;
  }

  // The reply placed at the head of the branches of a fork, one branch after the other, after
  // `carried`, the work each branch does first: a frame of a stack of its own in place of
  // recursion, as forks nest on the branches. A fork hoisted to a choice (Hoist) has its branches
  // under the choice, and the steps carried leave the graph once every branch has them.
  struct Placing {
    LqnActivity* fork;
    std::vector<LqnActivity*> branches;
    Steps carried;
    bool hoisted;
    std::size_t next = 0;
    bool done = false;
  };

  // The reply goes at the head of the fork's branches, after `carried`: the work each of them
  // does first.
  void PlaceInBranches(LqnActivity* fork, const Steps& carried) {
    std::vector<Placing> placing;
    placing.push_back(Placing{fork, Listed(fork->Successors()), carried, false});
    Place(&placing);
  }

  // Places the reply in the branches of the forks on the stack, the top first.
  void Place(std::vector<Placing>* placing) {
    while (!placing->empty()) {
      Placing& top = placing->back();
      if (top.done || top.next == top.branches.size()) {
        if (top.hoisted) LeaveOut(top.carried);
        placing->pop_back();
        continue;
      }
      LqnActivity* branch = top.branches[top.next++];
      const bool idle = !top.hoisted && top.carried.empty();
      if (!Counted(branch, idle)) continue;
      // An and-fork's reply goes at the head of one branch.
      if (!top.hoisted && !IsOrFork(top.fork)) top.done = true;
      LqnActivity* fork = top.fork;
      const Steps carried = top.carried;
      Place(fork, branch, carried, placing);
    }
  }

  // The reply at the head of the branch, or, where a fork follows on the branch, in that fork's
  // branches: a frame pushed on `placing`.
  void Place(LqnActivity* fork, LqnActivity* branch, const Steps& carried,
             std::vector<Placing>* placing) {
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
      placing->push_back(Placing{ahead.fork, Listed(ahead.fork->Successors()), {}, false});
      return;
    }
    // The branch does work before its or-fork: the fork chooses at the head of the branch.
    LqnActivity* choice = task_->NewBranchHead(fork, branch);
    choice->SetConnection(LqnActivity::OR_FORK);
    LqnTask::Unlink(choice, branch);
    Steps path = carried;
    const Steps own = PathTo(branch, ahead.fork);
    path.insert(path.end(), own.begin(), own.end());
    placing->push_back(Hoist(ahead.fork, choice, path));
  }

  // `choice` takes the branches of `fork`, each of which is to do the work of `path` first: the
  // frame that places the reply in them.
  static Placing Hoist(LqnActivity* fork, LqnActivity* choice, const Steps& path) {
    std::vector<LqnActivity*> branches = Listed(fork->Successors());
    for (LqnActivity* branch : branches) {
      LqnTask::Unlink(fork, branch);
      LqnTask::LinkActivities(choice, branch);
    }
    return Placing{choice, std::move(branches), path, true};
  }

  // The activities of the path that are in the task's graph leave it.
  void LeaveOut(const Steps& path) {
    std::vector<LqnActivity*> left;
    for (const LqnActivity* step : path) {
      if (step->IsConnected() && step->Task() == task_)
        left.push_back(const_cast<LqnActivity*>(step));
    }
    task_->Unlist(left);
  }

  LqnTask* task_;
  LqnEntry* entry_;
  const LqnNote& note_;
  const SolverWalk& walk_;
  const CallOut& call_out_;
  bool reshaped_ = false;
  std::vector<std::string> heads_;
  // Of each fork judged in the move (Branches), after work and after none, whether a reply at
  // the head of its branches is counted (1) or not (0): kept from move to move, so that a move
  // allocates nothing once they have grown.
  static ActivityMarks* Judgements() {
    static ActivityMarks judged[2];
    return judged;
  }
};

// A fork, its branches and their join go into a task of their own on the same processor, which
// the entry calls where the fork stood: the same work, as often, and a graph a solver takes. So
// where a solver, matching a join to its fork, meets another join twice on its way up the graph
// (branches that meet again three times in a row), and where a reply comes before the fork. Not
// when an activity among them replies, or leads out of them, or is led to from outside them.
// `why` begins the note. True when they went.
bool CallOutBranches(Lqn* model, LqnTask* task, LqnEntry* entry, LqnActivity* fork,
                     LqnActivity* join, const std::string& why, const LqnNote& note) {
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
    // A join made for a fork in a branch ends it through a step of no work.
    std::vector<LqnActivity*> ends;
    for (LqnActivity* branch : Listed((*at)->Successors())) ends.push_back(end_of(branch));
    closed[*at] =
        JoinBranches(task, ends, IsOrFork(*at) ? LqnActivity::OR_JOIN : LqnActivity::AND_JOIN,
                     IsOrFork(*at) ? "OrJoin" : "AndJoin");
  }
  return closed.at(fork);
}

// A count of replies as a solver writes it, with two decimals.
std::string ReplyCount(double replies) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", replies);
  return text;
}

}  // namespace

void MendRepliesAsSolverCounts(Lqn* model, const LqnNote& note) {
  SolverWalk walk_of_entry;
  // Tasks made here for the branches of forks are mended in turn.
  for (std::size_t t = 0; t < model->Tasks().size(); ++t) {
    LqnTask* const task = model->Tasks()[t].get();
    for (std::size_t e = 0; e < task->Entries().size(); ++e) {
      LqnEntry* const entry = task->Entries()[e].get();
      if (entry->FirstActivity() == nullptr) continue;
      SolverWalk* const walk = &walk_of_entry;
      walk->Start(entry->FirstActivity());
      const ReplyMover::CallOut call_out = [&](LqnActivity* fork, LqnActivity* join) {
        if (join == nullptr) join = GatherBranchEnds(task, entry, fork);
        return join != nullptr &&
               CallOutBranches(model, task, entry, fork, join,
                               "a reply comes before fork " + fork->Description() +
                                   " on its way, and a solver counts no reply made before a fork",
                               note);
      };
      // Each reshape takes a fork out of the graph or off a reply.
      for (std::size_t moves = 0; moves <= task->ActivityCount(); ++moves) {
        ReplyMover mover(task, entry, note, *walk, call_out);
        const bool moved = mover.MoveAll();
        if (moved) walk->Start(entry->FirstActivity());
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
        walk->Start(entry->FirstActivity());
      const auto met = walk->JoinMetTwice();
      if (met.first != nullptr) {
        note("Entry " + entry->Name() + ": to match join " + met.first->Description() +
             " to its fork a solver goes up its graph and meets join " + met.second->Description() +
             " twice, and refuses the graph as a cycle in the activity graph; branches meet "
             "again three times in a row there, and the model keeps them.");
      }
      const double replies = walk->Replies(entry);
      if (replies > 1.0) {
        note("Entry " + entry->Name() + ": a solver counts " + ReplyCount(replies) +
             " replies on the ways through it: a reply comes after a fork one branch of which " +
             "replied before it, and a solver refuses the model (a duplicate reply); the model " +
             "keeps the replies where the paths make them.");
        continue;
      }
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
