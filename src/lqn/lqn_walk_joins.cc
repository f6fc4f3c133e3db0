// The LQN generator's walk at forks and joins: the branches of a fork walked one after the other,
// the arrivals a join waits for, the branches that cannot join it and walk the path after an
// or-join again by themselves, and the marks of a walk that such a walk undoes.
#include "lqn/lqn_generator.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <unordered_set>
#include <utility>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_walk_helpers.h"
#include "lqn/mstack.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "paths/or_join.h"

using lqn_walk::IsStep;
using lqn_walk::kMostRewalks;
using lqn_walk::kRewalkSlack;

void LqnGenerator::GoOnFromJoin(const std::vector<Way>& arrivals) {
  if (arrivals.empty()) return;
  at_.weight = ways_.Together(arrivals);
  std::vector<Lineage> lineages;
  lineages.reserve(arrivals.size());
  for (const Way& way : arrivals) lineages.push_back(way.lineage);
  at_.lineage = ways_.CommonLineage(lineages);
}

void LqnGenerator::Fork2Lqn(Hyperedge* fork, int kind) {
  Mstack* fork_stack = current_stack_;
  if (fork->IsVisited()) {
    LqnTrace(" (already visited)\n");
    return;
  }
  LqnTrace(" (first visit)\n");
  Visit(fork);
  const std::size_t slot = fork_walks_used_++;
  if (slot == fork_walks_.size()) fork_walks_.emplace_back();
  ForkWalk& walk = fork_walks_[slot];
  walk.fork = fork;
  LqnTask* caller = kind == LqnActivity::AND_FORK ? CallerToForkIn(fork) : nullptr;
  walk.task = caller != nullptr ? caller : WorkingTask(fork);
  walk.stack = fork_stack;
  walk.weight = at_.weight;
  walk.lineage = at_.lineage;
  OutgoingBranches(fork, &walk.branches);
  walk.shares.clear();
  const bool alternatives = kind == LqnActivity::OR_FORK;
  walk.activity = Place(walk.task, fork, alternatives ? "OrFork" : "AndFork");
  walk.activity->SetConnection(kind);
  if (!alternatives) and_forks_[fork] = walk.activity;
  if (alternatives) {
    BranchProbabilities(fork, walk.branches, &walk.shares);
    ShareInPlace(&walk.shares, "or-fork", fork);
  }
  if (walk.branches.empty()) {
    fork_walks_used_ = slot;
    return;
  }
  ForkBranch(slot, 0);
}

LqnTask* LqnGenerator::CallerToForkIn(Hyperedge* fork) {
  if (TaskOf(fork) != nullptr) return nullptr;
  LqnTask* here = PositionTask();
  if (here == nullptr || here->IsOutside() || here->IsReference() || at_.activity == nullptr)
    return nullptr;
  const LqnMessage* top =
      current_stack_->MessageCount() > 0 ? current_stack_->GetLastMessage() : nullptr;
  if (top == nullptr || top->TargetEntry() != nullptr || top->SourceActivity() != at_.activity)
    return nullptr;
  if (!BranchComesBackTo(fork, here)) return nullptr;
  StandAt(current_stack_->Pop()->SourceActivity(), true);
  forks_in_caller_[fork] = here;
  LqnLog(log_,
         "And-fork h%d: a branch of it comes back to task %s, which the path has just left for "
         "it; the fork parts its branches in that task, which waits for them.\n",
         fork->Number(), here->Name().c_str());
  return here;
}

bool LqnGenerator::BranchComesBackTo(Hyperedge* fork, const LqnTask* task) {
  // A bounded look along the ways ahead, stopping at and-joins.
  constexpr std::size_t kMostLooked = 4096;
  std::vector<Hyperedge*> ahead;
  std::unordered_set<const Hyperedge*> seen;
  const auto look_past = [&](Hyperedge* element) {
    Cltn<Node*>* nodes = element->TargetNodes();
    for (int i = 0; i < nodes->Size(); ++i) {
      Node* node = nodes->GetAt(i);
      Hyperedge* next = node != nullptr ? node->NextEdge() : nullptr;
      if (next != nullptr && seen.insert(next).second) ahead.push_back(next);
    }
  };
  look_past(fork);
  while (!ahead.empty() && seen.size() <= kMostLooked) {
    Hyperedge* element = ahead.back();
    ahead.pop_back();
    if (element->EdgeType() == kEdgeSynchronization && SynchronizationKind(element) == 6) continue;
    if (const LqnTask* own = TaskOf(element)) {
      for (const LqnTask* body = task; body != nullptr; body = body->Parent()) {
        if (body == own) return true;
      }
    }
    look_past(element);
  }
  return false;
}

void LqnGenerator::ForkBranch(std::size_t slot, std::size_t index) {
  const ForkWalk& walk = fork_walks_[slot];
  Hyperedge* const fork = walk.fork;
  const Branch branch = walk.branches[index];
  LqnTask* task = walk.task;
  // Each branch starts with an activity of its own after the fork, an and-fork's too: were a
  // branch to go on from the task's latest activity, it would follow the branch before it.
  const bool alternatives = !walk.shares.empty();
  const double share = alternatives ? walk.shares[index] : 1.0;
  LqnActivity* start = task->NewActivity(branch.next, alternatives ? "OrBranch" : "AndBranch");
  if (alternatives) start->SetBranchProbability(walk.shares[index]);
  LqnTask::LinkActivities(walk.activity, start);
  task->AddActivity(start);
  StandAt(start, true);
  at_.weight = walk.weight * share;
  at_.lineage = BranchLineage(fork, !alternatives, walk.lineage);
  // A call the branch makes from its first step is shared out as the calls made further on are.
  ways_.Placed(start, Way{at_.weight, at_.lineage});
  // Every branch but the last walks on a copy of the calls pending at the fork; the fork's slot
  // is free once its last branch is under way.
  const bool last = index + 1 == walk.branches.size();
  current_stack_ = last ? walk.stack : NewStack(walk.stack);
  if (last) {
    fork_walks_used_ = slot;
  } else {
    Work next{};
    next.kind = Work::FORK_BRANCH;
    next.slot = slot;
    next.index = index + 1;
    work_.push_back(next);
  }
  PushTraverse(fork, branch.next);
}

void LqnGenerator::Join2Lqn(Hyperedge* join, const char* word, int kind, const char* branch_word,
                            int incoming, const std::vector<Hyperedge*>& following) {
  // How likely the way that comes is, and the fork branches it lies on, as it comes.
  const Way way{at_.weight, at_.lineage};
  if (kind == LqnActivity::OR_JOIN && !loop_scopes_.empty() && loop_scopes_.back().loop == join) {
    // A way round the ring whose body is being walked: the pass ends.
    LqnTrace(" (round the ring)\n");
    BackRound();
    return;
  }
  Join* state = JoinArrivedAt(join, word, kind);
  if (state == nullptr) return;
  // The branch ends with its latest activity in the join's task, or with one of its own there;
  // a way that comes to the join again from the same activity (two ways back from one call) is
  // one arrival more on the branch it ended already.
  LqnActivity* branch_end = at_.activity;
  const bool new_end = !EndsBranchAt(*state, branch_end);
  if (new_end) branch_end = NewBranchEnd(state, branch_word);
  state->arrivals.push_back(Arrival{way, branch_end, current_stack_});
  if (state->gone_on) {
    if (new_end && JoinAfterGoingOn(state, join, branch_end, kind, way)) return;
    DrainStack();
    return;
  }
  if (state->activity->Arrivals() != incoming + state->extra - state->ring.inputs) {
    WaitAtJoin(state, join, kind);
    return;
  }
  state->gone_on = true;
  const bool in_fork_task = state->in_fork_task;
  if (state->earlier_paths && walking_start_ != nullptr)
    LqnLog(
        log_,
        "Join h%d: branches from the paths of earlier start points wait at it; the path after it "
        "goes on from the path of start point %s h%d, which brings the last, and the earlier "
        "ones end there.\n",
        join->Number(), lqn_walk::NameOf(walking_start_), walking_start_->Number());
  FinishJoin(state, join);
  if (following.size() > 1) {
    if (kind == LqnActivity::OR_JOIN) {
      LqnTrace("ERROR LqnGenerator::Join2Lqn: Or Join at h%d has %d next edges!\n\n",
               join->Number(), static_cast<int>(following.size()));
    } else {
      LqnTrace("ERROR: And Join at h%d has %d next edges!\n\n", join->Number(),
               static_cast<int>(following.size()));
    }
  }
  if (following.empty()) return;
  if (in_fork_task) LeaveForkTask(join);
  GoOnFromJoinElement(join, state->ring);
}

LqnTask* LqnGenerator::ForkTaskOfJoin(Hyperedge* join) {
  if (join->EdgeType() != kEdgeSynchronization || SynchronizationKind(join) != 6) return nullptr;
  LqnTask* fork_task = nullptr;
  const auto found = joins_.find(join);
  if (found != joins_.end()) {
    if (!found->second.in_fork_task) return nullptr;
    fork_task = found->second.activity->Task();
  } else {
    if (join->IsVisited()) return nullptr;
    const auto* fork = static_cast<const Hyperedge*>(ways_.InnermostSideBySide(at_.lineage));
    const auto activity = and_forks_.find(fork);
    if (activity == and_forks_.end()) return nullptr;
    fork_task = activity->second->Task();
    // The join goes in the fork's task already: that of its component (or a loop body's task
    // standing in for it), or the task of the elements outside every component the branch
    // stands in. A join whose task called the fork's comes back to that call on each branch,
    // in one graph.
    if (LqnTask* own = TaskOf(join)) {
      for (const LqnTask* task = fork_task; task != nullptr; task = task->Parent()) {
        if (task == own) return nullptr;
      }
      // Only the tasks that called the fork's task count: a call the branch made after it left
      // that task is answered before the branch comes back to it.
      const std::vector<LqnTask*> callers = current_stack_->SourceTasks();
      const auto last_out = std::find(callers.rbegin(), callers.rend(), fork_task);
      // (A loop body's task answers its loop once: there every caller counts.)
      const auto below = last_out == callers.rend() || fork_task->Parent() != nullptr
                             ? callers.end()
                             : std::prev(last_out.base());
      for (auto caller = callers.begin(); caller != below; ++caller) {
        for (const LqnTask* task = *caller; task != nullptr; task = task->Parent()) {
          if (task == own) return nullptr;
        }
      }
    } else if (PositionTask() == fork_task && fork_task->IsOutside()) {
      return nullptr;
    }
  }
  if (PositionTask() != fork_task && current_stack_->FindTask(fork_task) == 0) return nullptr;
  if (!loop_scopes_.empty() && loop_scopes_.back().waiting.count(fork_task) != 0) return nullptr;
  if (found == joins_.end()) {
    join_task_ = fork_task;
    LqnLog(log_,
           "Join h%d: its branches would come into its task each through an entry of its own, "
           "whose graphs cannot join; they come back to task %s, whose and-fork parted them, and "
           "join there.\n",
           join->Number(), fork_task->Name().c_str());
  }
  return fork_task;
}

void LqnGenerator::LeaveForkTask(Hyperedge* join) {
  if (LqnTask* own = TaskOf(join)) {
    EnterAnew(LoopBodyTask(own));
    return;
  }
  // Outside every component: the path leaves the fork's task as it would leave a component.
  LqnTask* here = PositionTask();
  if (here == nullptr || here->IsOutside()) return;
  LqnTrace("Leaving task %s.\n", here->Name().c_str());
  current_stack_->Push(std::make_unique<LqnMessage>(Departure(here)));
}

LqnGenerator::Join* LqnGenerator::JoinArrivedAt(Hyperedge* join, const char* word, int kind) {
  const auto found = joins_.find(join);
  if (!join->IsVisited() && found == joins_.end()) {
    LqnTrace(" (first visit)\n");
    return NewJoin(join, word, kind);
  }
  LqnTrace(" (already visited)\n");
  return found != joins_.end() ? JoinReachedAgain(join, &found->second) : nullptr;
}

LqnGenerator::Join* LqnGenerator::NewJoin(Hyperedge* join, const char* word, int kind) {
  Visit(join);
  LqnTask* const fork_task = join_task_;
  join_task_ = nullptr;
  LqnTask* task = fork_task != nullptr ? fork_task : WorkingTask(join);
  LqnActivity* activity = task->NewActivity(join, word);
  activity->SetConnection(kind);
  Join& state = joins_.emplace(join, Join{activity, {}, {}, {}, false, 0}).first->second;
  state.in_fork_task = fork_task != nullptr;
  if (kind == LqnActivity::OR_JOIN) state.ring = RingAt(join);
  return &state;
}

LqnGenerator::Join* LqnGenerator::JoinReachedAgain(Hyperedge* join, Join* state) {
  LqnTask* task = state->activity->Task();
  if (!loop_scopes_.empty() && loop_scopes_.back().waiting.count(task) != 0) {
    // The join is in a task that waits on the loop whose body the path is in: the body cannot
    // come back into it, so the path ends where it is.
    LqnLog(log_,
           "Join h%d: the body of loop h%d comes to it in task %s, which waits on the loop; the "
           "path ends before it.\n",
           join->Number(), loop_scopes_.back().loop->Number(), task->Name().c_str());
    DrainStack();
    return nullptr;
  }
  state->activity->CountArrival();
  join_arrival_log_.push_back(join);
  // A join is in the task of its first arrival (for a join outside every component, the task
  // made for it); a later branch that stands elsewhere comes into that task through an entry
  // of its own.
  if (PositionTask() != task) EnterAnew(task);
  return state;
}

bool LqnGenerator::EndsBranchAt(const Join& join, const LqnActivity* activity) {
  const auto& ends = join.branch_ends;
  return std::find(ends.begin(), ends.end(), activity) != ends.end();
}

LqnActivity* LqnGenerator::NewBranchEnd(Join* join, const char* branch_word) {
  LqnTask* task = join->activity->Task();
  LqnActivity* end = at_.activity;
  // A way back from a call ends its branch with a step of its own, as likely as it is: other
  // ways may come back from that call too. So does a way from an element that leads several
  // ways, the others still to go on from the same activity.
  if (!at_.joins || end == nullptr || end->Task() != task || !IsStep(end) ||
      !end->Successors().empty() || ways_.CameBackTo(end) || WaysStillToGoOnFrom(end))
    end = Place(task, nullptr, branch_word);
  end->SetConnection(LqnActivity::BRANCH_END);
  join->branch_ends.push_back(end);
  return end;
}

bool LqnGenerator::JoinAfterGoingOn(Join* join, Hyperedge* element, LqnActivity* branch_end,
                                    int kind, const Way& way) {
  // The path went on from the join before this branch came (see GoOnFromWaitingJoin): the
  // branch joins it where it can.
  LqnActivity* activity = join->activity;
  const bool same_graph =
      branch_end->Entry() == activity->Entry() && activity->GetConnection() == kind;
  if (same_graph && !ReachesBySuccessors(activity, branch_end)) {
    LqnTask::LinkActivities(branch_end, activity);
    return false;
  }
  if (same_graph) {
    // A way that comes back to the join from the path after it, within the same walk of the
    // join's map, runs round; one from the walk of the map for another stub walks on.
    if (join->after_stub != current_stub_ && kind == LqnActivity::OR_JOIN &&
        MayWalkAfterAgain(*join, element)) {
      LqnLog(log_,
             "Join h%d: the branch ending with %s comes after the path went on from it, from the "
             "walk of its plug-in map for another stub; that branch walks the path after the "
             "join by itself.\n",
             element->Number(), branch_end->Name().c_str());
      WalkAfterAgain(join, element, branch_end, way);
      return true;
    }
    branch_end->SetConnection(LqnActivity::END_ACTIVITY);
    LqnLog(log_,
           "Join h%d: the branch ending with %s comes after the path went on from it, on a way "
           "that runs round from the join; that branch ends there.\n",
           element->Number(), branch_end->Name().c_str());
    return false;
  }
  const bool walks_on = kind == LqnActivity::OR_JOIN && MayWalkAfterAgain(*join, element);
  LqnLog(log_,
         "Join h%d: the branch ending with %s comes after the path went on from it, through "
         "entry %s; an activity graph cannot join the graph of another entry, so that branch "
         "%s.\n",
         element->Number(), branch_end->Name().c_str(),
         branch_end->Entry() != nullptr ? branch_end->Entry()->Name().c_str() : "(none)",
         walks_on ? "walks the path after the join by itself" : "ends there");
  if (!walks_on) {
    branch_end->SetConnection(LqnActivity::END_ACTIVITY);
    return false;
  }
  WalkAfterAgain(join, element, branch_end, way);
  return true;
}

void LqnGenerator::KeepWalkAfter(Hyperedge* element) {
  const auto found = joins_.find(element);
  if (found == joins_.end() || found->second.activity->GetConnection() != LqnActivity::OR_JOIN)
    return;
  Join& join = found->second;
  join.after_begin = visit_log_.size();
  join.after_unwalks = unwalk_cuts_.size();
  join.after_known = false;
  join.after_stub = current_stub_;
  // Runs once everything pushed after it, the walk after the join among it, is done.
  PushThen([this, element] {
    const auto kept = joins_.find(element);
    if (kept == joins_.end()) return;
    kept->second.after_end = visit_log_.size();
    kept->second.after_known = kept->second.after_begin <= kept->second.after_end;
  });
}

bool LqnGenerator::MayWalkAfterAgain(const Join& join, Hyperedge* element) const {
  if (!join.after_known || join.walking_again || FirstFollowing(element) == nullptr ||
      rewalks_ >= kMostRewalks)
    return false;
  const std::size_t count = join.after_end - join.after_begin;
  if (walked_again_ + count > walked_ - walked_again_ + kRewalkSlack) return false;
  for (std::size_t i = join.after_unwalks; i < unwalk_cuts_.size(); ++i) {
    if (unwalk_cuts_[i] < join.after_end) return false;
  }
  return join.after_end <= visit_log_.size();
}

void LqnGenerator::WalkAfterAgain(Join* join, Hyperedge* element, LqnActivity* branch_end,
                                  const Way& way) {
  ++rewalks_;
  walked_again_ += join->after_end - join->after_begin;
  // Copied: the walk again adds to visit_log_.
  const std::vector<Hyperedge*> elements(
      visit_log_.begin() + static_cast<std::ptrdiff_t>(join->after_begin),
      visit_log_.begin() + static_cast<std::ptrdiff_t>(join->after_end));
  ForgetWalked(elements);
  join->walking_again = true;
  PushThen([this, element] {
    const auto found = joins_.find(element);
    if (found != joins_.end()) found->second.walking_again = false;
  });
  branch_end->SetConnection(LqnActivity::SEQUENCE);
  at_ = Position{branch_end, nullptr, true, true, way.weight, way.lineage};
  LqnTrace("Walking the path after join h%d again from %s.\n", element->Number(),
           branch_end->Name().c_str());
  PushTraverse(element, FirstFollowing(element));
}

void LqnGenerator::WaitAtJoin(Join* join, Hyperedge* element, int kind) {
  // The branch waits for the others, with its pending calls.
  join->waiting.push_back(current_stack_);
  if (kind == LqnActivity::OR_JOIN &&
      std::find(waiting_joins_.begin(), waiting_joins_.end(), element) == waiting_joins_.end())
    waiting_joins_.push_back(element);
}

void LqnGenerator::FinishJoin(Join* join, Hyperedge* element) {
  KeepWalkAfter(element);
  LqnActivity* activity = join->activity;
  LqnTask* task = activity->Task();
  // The walk goes on with the calls of the branch that arrived last, so the join is in the
  // graph of the entry that branch came in by.
  LqnEntry* entry = join->branch_ends.empty() ? nullptr : join->branch_ends.back()->Entry();
  const std::vector<Rewalk> rewalks = BranchesThatWalkOn(*join, entry, element);
  DrainWaiting(join, current_stack_, rewalks);
  LqnActivity* gathered = nullptr;
  const int count = GatherBranches(*join, entry, rewalks, element, &gathered);
  if (count == 1 && join->branch_ends.size() > 1) {
    activity->SetConnection(LqnActivity::SEQUENCE);
    gathered->SetConnection(LqnActivity::SEQUENCE);
    LqnLog(log_,
           "Join h%d: only the branch ending with %s is left to it, so it is a step of that "
           "branch.\n",
           element->Number(), gathered->Name().c_str());
  }
  task->AddActivity(activity, count == 0 ? PlacementIn(task) : LqnPlacement{});
  StandAt(activity, true);
  // Without branches that walk on by themselves, the path goes on as often as every way that
  // came, as it did before such walks.
  join_ways_.clear();
  for (const Arrival& arrival : join->arrivals) {
    if (rewalks.empty() || GoesOnFromJoin(arrival, task, entry)) join_ways_.push_back(arrival.way);
  }
  GoOnFromJoin(join_ways_);
  PushRewalks(element, rewalks);
}

bool LqnGenerator::GoesOnFromJoin(const Arrival& arrival, const LqnTask* task,
                                  const LqnEntry* entry) const {
  // The ways out of a stub's plug-ins, the branches in the graph the join goes on in, and the
  // branch that came last.
  return arrival.stack == nullptr || JoinsIn(arrival.end, task, entry) ||
         arrival.stack == current_stack_;
}

std::vector<LqnGenerator::Rewalk> LqnGenerator::BranchesThatWalkOn(const Join& join,
                                                                   const LqnEntry* entry,
                                                                   Hyperedge* element) {
  // An or-join's branch that cannot join the graph the join goes on in walks the path after the
  // join by itself; ways that came back from one call walk it once, as likely as all of them.
  std::vector<Rewalk> rewalks;
  const LqnTask* task = join.activity->Task();
  const bool or_join = join.activity->GetConnection() == LqnActivity::OR_JOIN;
  const bool goes_on = FirstFollowing(element) != nullptr;
  for (const Arrival& arrival : join.arrivals) {
    if (GoesOnFromJoin(arrival, task, entry)) continue;
    auto same = std::find_if(rewalks.begin(), rewalks.end(),
                             [&](const Rewalk& rewalk) { return rewalk.end == arrival.end; });
    if (same != rewalks.end()) {
      same->way.weight += arrival.way.weight;
    } else if (or_join && goes_on && rewalks_ < kMostRewalks) {
      ++rewalks_;
      rewalks.push_back(Rewalk{arrival.end, arrival.stack, arrival.way});
    }
  }
  return rewalks;
}

int LqnGenerator::GatherBranches(const Join& join, const LqnEntry* entry,
                                 const std::vector<Rewalk>& rewalks, Hyperedge* element,
                                 LqnActivity** gathered) {
  LqnActivity* activity = join.activity;
  const LqnTask* task = activity->Task();
  int count = 0;
  for (LqnActivity* end : join.branch_ends) {
    if (JoinsIn(end, task, entry)) {
      LqnTask::LinkActivities(end, activity);
      *gathered = end;
      ++count;
      continue;
    }
    const bool walks_on = std::any_of(rewalks.begin(), rewalks.end(),
                                      [end](const Rewalk& rewalk) { return rewalk.end == end; });
    if (!walks_on) end->SetConnection(LqnActivity::END_ACTIVITY);
    LqnLog(log_,
           "Join h%d: the branch ending with %s comes in through entry %s, not %s; an activity "
           "graph cannot join the graph of another entry, so that branch %s.\n",
           element->Number(), end->Name().c_str(),
           end->Entry() != nullptr ? end->Entry()->Name().c_str() : "(none)",
           entry != nullptr ? entry->Name().c_str() : "(none)",
           walks_on ? "walks the path after the join by itself" : "ends there");
  }
  return count;
}

void LqnGenerator::PushRewalks(Hyperedge* join, const std::vector<Rewalk>& rewalks) {
  if (rewalks.empty()) return;
  Hyperedge* next = FirstFollowing(join);
  const WalkMark mark = MarkWalk();
  const PluginScope scope{current_map_, current_stub_, stub_exits_};
  const std::vector<LoopScope> loops = loop_scopes_;
  // Each runs once the walk after the join (pushed next, on top) is done: the first first.
  for (auto rewalk = rewalks.rbegin(); rewalk != rewalks.rend(); ++rewalk) {
    PushThen([this, join, next, mark, scope, loops, rewalk = *rewalk] {
      if (walked_again_ > walked_ - walked_again_ + kRewalkSlack) {
        // The walks after joins have walked again as much as the walk itself: the branch ends.
        rewalk.end->SetConnection(LqnActivity::END_ACTIVITY);
        DrainStack(rewalk.stack);
        LqnLog(log_,
               "Join h%d: the paths after joins were walked again as often as the model allows, so "
               "the branch ending with %s ends there.\n",
               join->Number(), rewalk.end->Name().c_str());
        return;
      }
      Unwalk(mark);
      LeavePlugin(scope);
      loop_scopes_ = loops;
      current_stack_ = rewalk.stack;
      rewalk.end->SetConnection(LqnActivity::SEQUENCE);
      at_ = Position{rewalk.end, nullptr, true, true, rewalk.way.weight, rewalk.way.lineage};
      LqnTrace("Walking the path after join h%d again from %s.\n", join->Number(),
               rewalk.end->Name().c_str());
      PushTraverse(join, next);
    });
  }
}

void LqnGenerator::ForgetWalked(const std::vector<Hyperedge*>& elements) {
  const std::unordered_set<Hyperedge*> undone(elements.begin(), elements.end());
  for (Hyperedge* element : elements) {
    element->ClearVisited();
    ForgetGoneOnJoin(element);
  }
  for (auto arrival = stub_arrivals_.begin(); arrival != stub_arrivals_.end();) {
    arrival =
        undone.count(arrival->first) != 0 ? stub_arrivals_.erase(arrival) : std::next(arrival);
  }
}

bool LqnGenerator::ForgetGoneOnJoin(Hyperedge* element) {
  const auto found = joins_.find(element);
  if (found == joins_.end() || !found->second.gone_on) return false;
  joins_.erase(found);
  waiting_joins_.erase(std::remove(waiting_joins_.begin(), waiting_joins_.end(), element),
                       waiting_joins_.end());
  return true;
}

LqnGenerator::WalkMark LqnGenerator::MarkWalk() const {
  return WalkMark{visit_log_.size(), join_arrival_log_.size(), stub_arrival_log_.size()};
}

void LqnGenerator::Unwalk(const WalkMark& mark) {
  std::unordered_map<Hyperedge*, int> arrivals;
  walked_again_ += visit_log_.size() - mark.visits;
  for (std::size_t i = mark.visits; i < visit_log_.size(); ++i) {
    Hyperedge* element = visit_log_[i];
    element->ClearVisited();
    if (joins_.count(element) != 0 && !ForgetGoneOnJoin(element)) ++arrivals[element];
  }
  for (std::size_t i = mark.arrivals; i < join_arrival_log_.size(); ++i) {
    auto found = joins_.find(join_arrival_log_[i]);
    if (found != joins_.end() && !found->second.gone_on) ++arrivals[join_arrival_log_[i]];
  }
  for (const auto& [element, count] : arrivals) joins_.at(element).extra += count;
  for (std::size_t i = mark.stubs; i < stub_arrival_log_.size(); ++i)
    stub_arrivals_.erase(stub_arrival_log_[i]);
  // The plug-in walks whose elements lie beyond the mark keep lists of their own.
  for (auto& [plugin, marks] : plugin_walks_) {
    if (marks.own || marks.end <= mark.visits) continue;
    marks.elements.assign(visit_log_.begin() + static_cast<std::ptrdiff_t>(marks.begin),
                          visit_log_.begin() + static_cast<std::ptrdiff_t>(marks.end));
    marks.own = true;
  }
  unwalk_cuts_.push_back(mark.visits);
  visit_log_.resize(mark.visits);
  join_arrival_log_.resize(mark.arrivals);
  stub_arrival_log_.resize(mark.stubs);
}

bool LqnGenerator::ReachesBySuccessors(const LqnActivity* from, const LqnActivity* to) {
  std::vector<const LqnActivity*> next{from};
  std::unordered_set<const LqnActivity*> seen{from};
  while (!next.empty()) {
    const LqnActivity* at = next.back();
    next.pop_back();
    if (at == to) return true;
    for (const LqnActivity* after : at->Successors()) {
      if (seen.insert(after).second) next.push_back(after);
    }
  }
  return false;
}

void LqnGenerator::DrainWaiting(Join* join, const Mstack* except,
                                const std::vector<Rewalk>& rewalks) {
  for (Mstack* stack : join->waiting) {
    if (stack != except && std::none_of(rewalks.begin(), rewalks.end(),
                                        [stack](const Rewalk& r) { return r.stack == stack; }))
      DrainStack(stack);
  }
  join->waiting.clear();
}

bool LqnGenerator::HasWaitingJoin(std::size_t first) const {
  for (std::size_t i = first; i < waiting_joins_.size(); ++i) {
    const Join& join = joins_.at(waiting_joins_[i]);
    if (!join.gone_on && !join.waiting.empty()) return true;
  }
  return false;
}

bool LqnGenerator::GoOnFromWaitingJoin(std::size_t first) {
  for (std::size_t i = first; i < waiting_joins_.size(); ++i) {
    Hyperedge* element = waiting_joins_[i];
    Join& join = joins_.at(element);
    if (join.gone_on || join.waiting.empty()) continue;
    // Every branch that this walk brings to the or-join has come: the path goes on from it with
    // the calls of the last.
    current_stack_ = join.waiting.back();
    join.gone_on = true;
    LqnLog(log_,
           "Join h%d: %d of its %d branches come to it on the walk from this start point; the path "
           "goes on from them.\n",
           element->Number(), join.activity->Arrivals(),
           element->EdgeType() == kEdgeOrJoin ? static_cast<OrJoin*>(element)->BranchCount()
                                              : CountPreceding(element));
    FinishJoin(&join, element);
    GoOnFromJoinElement(element, join.ring);
    return true;
  }
  return false;
}

LqnGenerator::Lineage LqnGenerator::BranchLineage(Hyperedge* fork, bool side_by_side,
                                                  Lineage at_fork) {
  return ways_.BranchLineage(fork, fork->Number(), side_by_side, at_fork);
}
