/*
 * Answers questions about a model by walking it breadth or depth first: within one task along the
 * steps that Following gives, and between entries along the requests they send. The walks inside a
 * task mark activities by their number in that task, so the activities handed to one call must
 * belong to a single task. Several walks keep their marks and queues in static buffers emptied at
 * the start, so one call has to finish before the same function is entered again. Request chains
 * are read from a table filled once at construction. Only JoinBranches changes a graph.
 */
#include "lqn/lqn_graph.h"

#include <algorithm>

#include "lqn/lqn.h"
#include "lqn/lqn_task.h"

std::vector<LqnActivity*> Listed(const LqnActivity::Links& links) {
  std::vector<LqnActivity*> activities;
  activities.reserve(links.size());
  for (LqnActivity* activity : links) activities.push_back(activity);
  return activities;
}

std::vector<const LqnActivity*> Reached(const LqnActivity* from, const LqnActivity* stop) {
  static ActivityMarks reached;
  reached.Clear();
  reached.Mark(from);
  std::vector<const LqnActivity*> found{from};
  // Goes by index because push_back may move the vector's storage during the loop. `found` is both
  // queue and result, which gives breadth-first order.
  for (std::size_t at = 0; at < found.size(); ++at) {
    // `stop` itself stays in the result; only what follows it is held back. With a null `stop`
    // nothing is.
    if (found[at] == stop) continue;
    for (const LqnActivity* next : Following(found[at])) {
      if (reached.Mark(next)) found.push_back(next);
    }
  }
  return found;
}

// Searched from both ends at once, a step from each in turn, so that it takes no longer than
// twice the shorter search: from a fork's branches to what a join gathers, the way back from the
// join is mostly short, while a fork nested deep has everything inside it ahead.
bool Leads(const std::vector<LqnActivity*>& from, const std::vector<LqnActivity*>& to,
           const LqnActivity* stop) {
  static ActivityMarks ahead_seen;
  static ActivityMarks behind_seen;
  static std::vector<const LqnActivity*> ahead;
  static std::vector<const LqnActivity*> behind;
  ahead_seen.Clear();
  behind_seen.Clear();
  ahead.clear();
  behind.clear();
  for (const LqnActivity* activity : from) {
    if (ahead_seen.Mark(activity)) ahead.push_back(activity);
  }
  for (const LqnActivity* activity : to) {
    if (ahead_seen.Has(activity)) return true;
    if (behind_seen.Mark(activity)) behind.push_back(activity);
  }
  // Either side running out settles the answer as no: its marks then cover all it can reach, and
  // each new mark was checked against the other side's. For steps A, B, C, D from {A} to {D}: A
  // marks B, D marks C going back, then B comes to C, already marked from behind, and the answer
  // is true.
  for (std::size_t forward = 0, back = 0; forward < ahead.size() && back < behind.size();) {
    const LqnActivity* at = ahead[forward++];
    if (at != stop) {
      for (const LqnActivity* next : Following(at)) {
        if (!ahead_seen.Mark(next)) continue;
        if (behind_seen.Has(next)) return true;
        ahead.push_back(next);
      }
    }
    const LqnActivity* after = behind[back++];
    for (const LqnActivity* before : after->Predecessors()) {
      // A step back to an activity that does not lead to `after`, or that the way does not go
      // on from.
      if (before == stop || (!IsFork(before) && before->Successors().front() != after)) continue;
      if (!behind_seen.Mark(before)) continue;
      if (ahead_seen.Has(before)) return true;
      behind.push_back(before);
    }
  }
  return false;
}

bool Gathers(const LqnActivity* fork, const LqnActivity* join) {
  const std::vector<LqnActivity*> branches = Listed(fork->Successors());
  for (LqnActivity* before : join->Predecessors()) {
    // Each predecessor is asked about alone, since Leads is content with any one of its targets.
    // Stopping at the join keeps out ways that come round through it. A join without predecessors
    // gives true.
    if (!Leads(branches, {before}, join)) return false;
  }
  return true;
}

bool TaskWorks(const LqnTask& task) {
  return std::any_of(task.Activities().begin(), task.Activities().end(), Works);
}

bool EntryWorks(const LqnEntry& entry) {
  // A forwarding counts as work even when the entry has no activities.
  if (entry.Forwards() && entry.ForwardTarget() != nullptr) return true;
  if (entry.FirstActivity() == nullptr) return false;
  // The graph as Reached goes through it, up to the first activity that works, in buffers kept
  // for the next entry.
  static ActivityMarks reached;
  static std::vector<const LqnActivity*> found;
  reached.Clear();
  reached.Mark(entry.FirstActivity());
  found.assign(1, entry.FirstActivity());
  for (std::size_t at = 0; at < found.size(); ++at) {
    if (Works(found[at])) return true;
    for (const LqnActivity* next : Following(found[at])) {
      if (reached.Mark(next)) found.push_back(next);
    }
  }
  return false;
}

ActivityMarks Firsts(const LqnTask& task) {
  ActivityMarks firsts(task.ActivitiesMade());
  for (const auto& entry : task.Entries()) {
    // Marking reads the activity's number, so an entry without a first activity must be skipped.
    if (entry->FirstActivity() != nullptr) firsts.Mark(entry->FirstActivity());
  }
  return firsts;
}

RequestChains::RequestChains(const Lqn& model) : to_(model.EntriesMade()) {
  EntryRequests requests;
  for (const auto& task : model.Tasks()) {
    for (const auto& entry : task->Entries()) {
      const std::size_t begin = requested_.size();
      requests.ForEach(*entry,
                       [this](const EntryRequests::Sent& sent) { requested_.push_back(sent.to); });
      // Spans hold indices, which stay right as `requested_` grows. Entries sending two, no and
      // one request get {0, 2}, {2, 2} and {2, 3}.
      to_.Add(entry.get(), Span{begin, requested_.size()});
    }
  }
}

bool RequestChains::ReachTask(const LqnEntry* from, const LqnTask* to) const {
  const auto known = known_.find({from, to});
  if (known != known_.end()) return known->second;
  const bool reaches = Search(from, to);
  // An answer once stored is never searched again, so requests changed later call for a new
  // RequestChains.
  known_.emplace(std::make_pair(from, to), reaches);
  return reaches;
}

bool RequestChains::Search(const LqnEntry* from, const LqnTask* to) const {
  seen_.Clear();
  seen_.Mark(from);
  std::vector<const LqnEntry*> ahead{from};
  while (!ahead.empty()) {
    const LqnEntry* at = ahead.back();
    ahead.pop_back();
    // Tested as an entry is taken up, so a `from` that belongs to `to` gives true without any
    // request.
    if (at->Task() == to) return true;
    const Span* next = to_.Find(at);
    // An entry that was not in the model at construction has no span, and the chain ends there.
    if (next == nullptr) continue;
    for (std::size_t i = next->begin; i < next->end; ++i) {
      if (seen_.Mark(requested_[i])) ahead.push_back(requested_[i]);
    }
  }
  return false;
}

LqnActivity* JoinBranches(LqnTask* task, const std::vector<LqnActivity*>& ends, int connection,
                          const char* suffix) {
  LqnActivity* join = task->NewActivity(nullptr, suffix);
  join->SetConnection(connection);
  for (LqnActivity* end : ends) {
    // Decided by the connection alone, so a join with a single predecessor gets a step too. An
    // activity has one connection: marking the join itself as a branch end below would make it no
    // longer a join.
    if (end->GetConnection() == LqnActivity::OR_JOIN ||
        end->GetConnection() == LqnActivity::AND_JOIN) {
      LqnActivity* step = task->NewActivity();
      LqnTask::LinkActivities(end, step);
      task->ListLinked(step);
      // Changes only the loop's copy; the caller's `ends` still names the join.
      end = step;
    }
    end->SetConnection(LqnActivity::BRANCH_END);
    LqnTask::LinkActivities(end, join);
  }
  task->ListLinked(join);
  return join;
}
