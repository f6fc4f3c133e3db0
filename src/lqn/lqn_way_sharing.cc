#include "lqn/lqn_way_sharing.h"

#include <algorithm>
#include <unordered_set>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"

namespace {

// Whether ways meet at the activity: more than one comes to it, or it is a join.
bool MeetsWays(const LqnActivity* activity) {
  return activity->Predecessors().size() > 1 || activity->GetConnection() == LqnActivity::OR_JOIN ||
         activity->GetConnection() == LqnActivity::AND_JOIN;
}

// A way that goes on from `from` straight into a join ends its branch there: it gets a step of
// its own before the join, so that `from` can fork its ways.
void StepBeforeJoins(LqnActivity* from) {
  std::vector<LqnActivity*> joins;
  for (LqnActivity* way : from->Successors()) {
    if (MeetsWays(way)) joins.push_back(way);
  }
  if (joins.empty()) return;
  for (LqnActivity* join : joins)
    from->Task()->NewBranchHead(from, join)->SetConnection(LqnActivity::BRANCH_END);
  if (from->GetConnection() == LqnActivity::BRANCH_END) from->SetConnection(LqnActivity::SEQUENCE);
}

}  // namespace

WaySharing::WaySharing() { Clear(); }

void WaySharing::Clear() {
  tags_.clear();
  tags_.push_back(ForkTag{kNoLineage, nullptr, 0, false, 0});
  ways_out_.clear();
  is_way_out_.Clear();
  placed_.Clear();
  after_.Clear();
  moved_calls_.Clear();
  answered_through_.Clear();
  returns_.clear();
  return_index_.Clear();
  entry_weights_.Clear();
}

double WaySharing::ShareOf(const LqnEntry* entry, double weight) const {
  const double* into = entry_weights_.Find(entry);
  if (into == nullptr || !(*into > 0.0)) return 1.0;
  return std::clamp(weight / *into, 0.0, 1.0);
}

WaySharing::Lineage WaySharing::BranchLineage(const void* fork, int fork_number, bool side_by_side,
                                              Lineage at_fork) {
  tags_.push_back(ForkTag{at_fork, fork, fork_number, side_by_side, Depth(at_fork) + 1});
  return static_cast<Lineage>(tags_.size() - 1);
}

WaySharing::Lineage WaySharing::WayOutLineage(const void* element, int number, Lineage at_element) {
  const Lineage lineage = BranchLineage(element, number, true, at_element);
  tags_[lineage].way_out = true;
  return lineage;
}

void WaySharing::GoesOnFrom(LqnActivity* fork) {
  if (is_way_out_.Mark(fork)) ways_out_.push_back(fork);
}

void WaySharing::CameBackTo(LqnActivity* caller, const Way& way) {
  std::size_t& index = return_index_[caller];
  if (index == 0) {
    returns_.emplace_back(caller, std::vector<Way>());
    index = returns_.size();
  }
  returns_[index - 1].second.push_back(way);
}

bool WaySharing::AlternativesCameBack(const LqnActivity* caller, Lineage lineage) const {
  const std::size_t* index = return_index_.Find(caller);
  if (index == nullptr) return false;
  for (const Way& way : returns_[*index - 1].second) {
    const Parting parting = PartingOf({way.lineage, lineage});
    if (!parting.parted || parting.side_by_side) return false;
  }
  return true;
}

WaySharing::Lineage WaySharing::CommonLineage(const std::vector<Lineage>& lineages) const {
  Lineage common = lineages.empty() ? kNoLineage : lineages.front();
  for (Lineage other : lineages) {
    while (Depth(common) > Depth(other)) common = Parent(common);
    while (Depth(other) > Depth(common)) other = Parent(other);
    while (common != other) {
      common = Parent(common);
      other = Parent(other);
    }
  }
  return common;
}

WaySharing::Parting WaySharing::PartingOf(const std::vector<Lineage>& lineages) const {
  // Where the ways parted: the innermost fork branch that all of their lineages lie within,
  // and below it the branch of the next fork that each way took; none for a way that came back
  // from before that fork.
  const int depth = Depth(CommonLineage(lineages));
  Parting parting;
  parting.parted = true;
  parting.taken.reserve(lineages.size());
  for (Lineage tag : lineages) {
    while (tag != kNoLineage && Depth(tag) > depth + 1) tag = Parent(tag);
    parting.parted = parting.parted && tag != kNoLineage && Depth(tag) == depth + 1;
    parting.taken.push_back(tag);
  }
  // Ways that took branches of different forks there (one way went through a join that ended
  // its fork before the other fork) were not parted by one fork.
  for (Lineage tag : parting.taken) {
    const ForkTag& first = tags_[parting.taken.front()];
    parting.parted =
        parting.parted && tags_[tag].fork == first.fork && tags_[tag].way_out == first.way_out;
  }
  parting.side_by_side = parting.parted && tags_[parting.taken.front()].side_by_side;
  parting.way_out = parting.parted && tags_[parting.taken.front()].way_out;
  return parting;
}

double WaySharing::Together(const std::vector<Way>& ways) const {
  if (ways.size() == 1) return ways.front().weight;
  std::vector<Lineage> lineages;
  lineages.reserve(ways.size());
  for (const Way& way : ways) lineages.push_back(way.lineage);
  const Parting parting = PartingOf(lineages);
  // Ways out of an element that is no fork, as ways no one fork parted (PartWays).
  const bool parted = parting.parted && !parting.way_out;
  double together = 0.0;
  std::vector<bool> done(ways.size(), false);
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (done[i]) continue;
    std::vector<Way> group;
    for (std::size_t j = i; j < ways.size(); ++j) {
      if (done[j] || (j != i && (!parted || parting.taken[j] != parting.taken[i]))) continue;
      done[j] = true;
      group.push_back(ways[j]);
    }
    const double weight = Together(group);
    // Ways that no one fork parted run side by side (PartWays).
    together = parting.side_by_side || !parted ? std::max(together, weight) : together + weight;
  }
  return together;
}

void WaySharing::ShareOut(FILE* log, const Lqn* model) {
  log_ = log;
  requesters_.Clear();
  if (model != nullptr) {
    for (const auto& task : model->Tasks()) {
      for (const LqnActivity* activity : task->Activities()) {
        if (activity->CallTarget() != nullptr) ++requesters_[activity->CallTarget()];
      }
      for (const auto& entry : task->Entries()) {
        if (entry->Forwards() && entry->ForwardTarget() != nullptr)
          ++requesters_[entry->ForwardTarget()];
      }
    }
  }
  for (LqnActivity* fork : ways_out_) StepBeforeJoins(fork);
  for (const auto& [call, ways] : returns_) StepBeforeJoins(call);
  std::unordered_set<const LqnActivity*> each_as_taken;
  for (LqnActivity* fork : ways_out_) {
    std::vector<LqnActivity*> ways;
    double sum = 0.0;
    for (LqnActivity* way : fork->Successors()) {
      ways.push_back(way);
      sum += way->BranchProbability();
    }
    const Way* placed = PlacedOn(fork);
    const double weight = placed != nullptr ? placed->weight : sum;
    if (CallOnWaysBack(fork) != nullptr) {
      ways.clear();
      for (LqnActivity* way : fork->Successors()) ways.push_back(way);
    }
    if (PartWays(fork, ways, weight)) each_as_taken.insert(fork);
  }
  // A call that some of the ways through the called tasks do not come back from: the caller
  // goes on only as often as the ways that do.
  for (const auto& [caller, ways] : returns_) {
    const Way* placed = PlacedOn(caller);
    LqnActivity* const* moved = moved_calls_.Find(caller);
    LqnActivity* call = moved != nullptr ? *moved : caller;
    if (placed == nullptr || !(placed->weight > 0.0) || call->Successors().empty() ||
        each_as_taken.count(call) != 0)
      continue;
    const double share = Together(ways) / placed->weight;
    if (share < 1.0 - 1e-6) GoOnOnlyAt(call, std::max(share, 0.0));
  }
  log_ = nullptr;
  Clear();
}

void WaySharing::GoOnOnlyAt(LqnActivity* from, double share) {
  LqnTask* task = from->Task();
  const int connection = from->GetConnection();
  if (connection != LqnActivity::OR_FORK) {
    // The ways on become one branch of the choice.
    if (connection == LqnActivity::AND_FORK || from->Successors().size() > 1) {
      std::vector<LqnActivity*> ways;
      for (LqnActivity* way : from->Successors()) ways.push_back(way);
      task->GatherBranches(from, ways, LqnActivity::AND_FORK);
    }
    from->SetConnection(LqnActivity::OR_FORK);
    from->Successors().front()->SetBranchProbability(1.0);
  }
  for (LqnActivity* way : from->Successors())
    way->SetBranchProbability(way->BranchProbability() * share);
  LqnActivity* elsewhere = task->NewActivity();
  LqnTask::LinkActivities(from, elsewhere);
  task->AddActivity(elsewhere);
  elsewhere->SetBranchProbability(1.0 - share);
  LqnLog(
      log_,
      "Activity %s: the path goes on from it only as often as %f of the times it runs; %s, of no "
      "work, stands for the others.\n",
      from->Name().c_str(), share, elsewhere->Name().c_str());
}

bool WaySharing::PartWays(LqnActivity* from, const std::vector<LqnActivity*>& ways,
                          double from_weight) {
  std::vector<Lineage> lineages;
  lineages.reserve(ways.size());
  for (const LqnActivity* way : ways) {
    const Way* placed = PlacedOn(way);
    lineages.push_back(placed != nullptr ? placed->lineage : kNoLineage);
  }
  const Parting parting = PartingOf(lineages);
  // Ways out of an element that is no fork run side by side as ways no one fork parts do; each
  // may still have come back from a branch of its own of the entry called.
  const bool way_out = parting.way_out;
  const bool side_by_side = parting.side_by_side && !way_out;
  const bool parted = parting.parted && !way_out;
  const std::vector<Lineage>& taken = parting.taken;
  double sum = 0.0;
  for (const LqnActivity* way : ways) sum += way->BranchProbability();
  const auto share = [&](double weight) {
    return sum > 0.0 ? weight / sum : 1.0 / static_cast<double>(ways.size());
  };
  LqnTask* task = from->Task();
  if (!parted) {
    // No one fork parted the ways (one of them left before the fork where the others parted):
    // they run side by side, each as often as the design takes it.
    from->SetConnection(LqnActivity::AND_FORK);
    LqnLog(log_,
           "Activity %s: the path goes on from it on %d ways that no one fork parts; they run side "
           "by side, each as often as its way is taken.\n",
           from->Name().c_str(), static_cast<int>(ways.size()));
    std::vector<std::pair<LqnActivity*, Lineage>> heads;
    for (std::size_t i = 0; i < ways.size(); ++i) {
      LqnActivity* head = ways[i];
      const double weight = head->BranchProbability();
      head->SetBranchProbability(1.0);
      if (from_weight > 0.0 && weight < from_weight * (1.0 - 1e-6)) {
        head = task->GatherBranches(from, {head}, LqnActivity::OR_FORK);
        GoOnOnlyAt(head, weight / from_weight);
      }
      heads.emplace_back(head, way_out ? parting.taken[i] : kNoLineage);
    }
    if (way_out) CallEachBranch(from, heads);
    return from_weight > 0.0;
  }
  if (side_by_side) {
    from->SetConnection(LqnActivity::AND_FORK);
    LqnLog(
        log_,
        "Activity %s: the path goes on from it on %d ways, which run side by side as the branches "
        "of and-fork h%d do.\n",
        from->Name().c_str(), static_cast<int>(ways.size()), tags_[taken.front()].fork_number);
  } else {
    from->SetConnection(LqnActivity::OR_FORK);
    LqnLog(log_,
           "Activity %s: the path goes on from it on %d ways; they become alternatives, each as "
           "likely as the way that led back to it.\n",
           from->Name().c_str(), static_cast<int>(ways.size()));
  }
  // Ways that took one branch where they parted part again further in: they are gathered
  // behind a fork of their own. Such a branch is as likely as its ways together (ways that part
  // again side by side run together), and the branches' shares are measured against the sum of
  // the branches so valued.
  std::vector<std::size_t> branch_of(ways.size(), ways.size());
  std::vector<double> branch_weight;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (branch_of[i] != ways.size()) continue;
    std::vector<Way> group_ways;
    for (std::size_t j = i; j < ways.size(); ++j) {
      if (branch_of[j] != ways.size() || (j != i && (!parted || taken[j] != taken[i]))) continue;
      branch_of[j] = branch_weight.size();
      group_ways.push_back(Way{ways[j]->BranchProbability(), lineages[j]});
    }
    branch_weight.push_back(Together(group_ways));
  }
  double branches_sum = 0.0;
  for (double weight : branch_weight) branches_sum += weight;
  const auto branch_share = [&](double weight) {
    return branches_sum > 0.0 ? weight / branches_sum : share(weight);
  };
  std::vector<bool> done(ways.size(), false);
  std::vector<std::pair<LqnActivity*, Lineage>> heads;
  for (std::size_t i = 0; i < ways.size(); ++i) {
    if (done[i]) continue;
    std::vector<LqnActivity*> group;
    std::vector<Lineage> group_lineages;
    double weight = 0.0;
    for (std::size_t j = i; j < ways.size(); ++j) {
      if (done[j] || !parted || taken[j] != taken[i]) continue;
      done[j] = true;
      group.push_back(ways[j]);
      group_lineages.push_back(lineages[j]);
      weight += ways[j]->BranchProbability();
    }
    if (group.size() <= 1) {
      done[i] = true;
      ways[i]->SetBranchProbability(side_by_side ? 1.0
                                                 : branch_share(ways[i]->BranchProbability()));
      heads.emplace_back(ways[i], taken[i]);
      continue;
    }
    LqnActivity* gathering = task->GatherBranches(
        from, group,
        PartingOf(group_lineages).side_by_side ? LqnActivity::AND_FORK : LqnActivity::OR_FORK);
    heads.emplace_back(gathering, taken[i]);
    gathering->SetBranchProbability(side_by_side ? 1.0 : branch_share(branch_weight[branch_of[i]]));
    // The gathered ways keep their weights until they are parted in turn.
    std::vector<Way> group_ways;
    for (std::size_t k = 0; k < group.size(); ++k) {
      group[k]->SetBranchProbability(group[k]->BranchProbability() * weight);
      group_ways.push_back(Way{group[k]->BranchProbability(), group_lineages[k]});
    }
    PartWays(gathering, group, Together(group_ways));
  }
  if (side_by_side) CallEachBranch(from, heads);
  return false;
}

LqnActivity* WaySharing::CallOnWaysBack(LqnActivity* from) {
  const Way* placed_on = PlacedOn(from);
  if (from->GetCallType() != LqnActivity::SYNC || from->CallTarget() == nullptr ||
      from->IsStochastic() || placed_on == nullptr || !CameBackTo(from))
    return nullptr;
  const Way placed = *placed_on;
  // One way came back from the call; the others went on from the activity without it.
  LqnActivity* back = nullptr;
  bool others = false;
  for (LqnActivity* way : from->Successors()) {
    const char* after = after_.Find(way);
    if (after == nullptr) return nullptr;  // a way that came to it otherwise (a join's)
    if (*after == kAfterReturn) {
      if (back != nullptr) return nullptr;
      back = way;
    } else {
      others = true;
    }
  }
  if (back == nullptr || !others) return nullptr;
  // The step takes the way's place among the ways on, so that they keep their order.
  LqnActivity* call = from->Task()->NewBranchHead(from, back);
  call->SetSyncCall(from->CallTarget());
  call->SetMeanCalls(from->MeanCalls());
  call->SetBranchProbability(placed.weight);
  from->DropCall();
  Placed(call, placed);
  moved_calls_.Add(from, call);
  LqnLog(log_,
         "Activity %s: of the %d ways that go on from it, one comes back from its call of %s; %s "
         "makes the call before that way, beside the others, which do not wait for it.\n",
         from->Name().c_str(), static_cast<int>(from->Successors().size()),
         call->CallTarget()->Name().c_str(), call->Name().c_str());
  return call;
}

void WaySharing::CallEachBranch(LqnActivity* from,
                                const std::vector<std::pair<LqnActivity*, Lineage>>& heads) {
  LqnEntry* entry = from->CallTarget();
  if (from->GetCallType() != LqnActivity::SYNC || entry == nullptr ||
      entry->Task() == from->Task() || entry->Forwards() || from->MeanCalls() != 1.0 ||
      heads.size() < 2) {
    return;
  }
  const int* requesters = requesters_.Find(entry);
  if (requesters == nullptr || *requesters != 1) return;
  // The and-fork the ways parted at, reached from the entry's start over steps of no work.
  const void* parted_at = tags_[heads.front().second].fork;
  LqnActivity* fork = entry->FirstActivity();
  while (fork != nullptr && fork->GetConnection() == LqnActivity::SEQUENCE &&
         fork->Successors().size() == 1 && fork->ServiceTime() == 0.0 &&
         fork->GetCallType() == LqnActivity::NOCALL && fork->ReplyTo() == nullptr) {
    fork = fork->Successors().front();
  }
  if (fork == nullptr || fork->GetConnection() != LqnActivity::AND_FORK ||
      fork->Source() != parted_at || fork->ReplyTo() != nullptr)
    return;
  // Each branch of the fork, with the fork branch it lies on and the one its reply lies on: the
  // branches must not meet again, each must answer at most once, on its own fork branch, and
  // no two on the same.
  const int depth = Depth(heads.front().second);
  const auto at_depth = [this, depth, parted_at](const Way* placed) {
    Lineage tag = placed != nullptr ? placed->lineage : kNoLineage;
    while (tag != kNoLineage && Depth(tag) > depth) tag = Parent(tag);
    return tag != kNoLineage && Depth(tag) == depth && tags_[tag].fork == parted_at ? tag
                                                                                    : kNoLineage;
  };
  std::vector<LqnActivity*> branches;
  for (LqnActivity* branch : fork->Successors()) branches.push_back(branch);
  std::vector<Lineage> answered(branches.size(), kNoLineage);
  std::vector<Lineage> own(branches.size(), kNoLineage);
  std::vector<LqnActivity*> through(branches.size(), nullptr);
  std::vector<std::vector<const LqnActivity*>> reached(branches.size());
  std::unordered_set<const LqnActivity*> seen;
  for (std::size_t b = 0; b < branches.size(); ++b) {
    own[b] = at_depth(PlacedOn(branches[b]));
    reached[b] = Reached(branches[b], nullptr);
    for (const LqnActivity* activity : reached[b]) {
      if (activity == fork || !seen.insert(activity).second) return;
      if (answered_through_.Has(activity))
        through[b] = through[b] == nullptr ? const_cast<LqnActivity*>(activity) : fork;
      if (activity->ReplyTo() != entry) continue;
      if (activity->GetCallType() != LqnActivity::NOCALL) return;
      const Lineage tag = at_depth(PlacedOn(activity));
      // A branch that answers more than once parts further in, and its ways would wait for
      // one another's replies in turn: it is left as it is.
      if (tag == kNoLineage || answered[b] != kNoLineage) return;
      answered[b] = tag;
    }
  }
  // The branch each way on came back from; every way on must have one, each its own. A branch
  // that came back without answering (its way came back through a call it makes, which passed
  // the answer on) answers after that call once it is an entry of its own.
  std::vector<std::size_t> branch_of(heads.size(), branches.size());
  std::size_t kept = heads.size();
  for (std::size_t h = 0; h < heads.size(); ++h) {
    for (std::size_t b = 0; b < branches.size(); ++b) {
      if (answered[b] == heads[h].second) branch_of[h] = b;
    }
    for (std::size_t b = 0; b < branches.size() && branch_of[h] == branches.size(); ++b) {
      if (answered[b] == kNoLineage && own[b] == heads[h].second) branch_of[h] = b;
    }
    if (branch_of[h] == branches.size()) return;
    const std::size_t b = branch_of[h];
    // Of a branch that does not answer, one call must have passed the answer back, on the
    // branch's own way, not parted further in.
    const Way* through_way =
        through[b] != nullptr && through[b] != fork ? PlacedOn(through[b]) : nullptr;
    if (answered[b] == kNoLineage &&
        (through_way == nullptr || through[b]->ReplyTo() != nullptr ||
         through_way->lineage != own[b] || PlacedOn(branches[b]) == nullptr ||
         PlacedOn(branches[b])->lineage != own[b]))
      return;
    for (std::size_t k = 0; k < h; ++k) {
      if (branch_of[k] == branch_of[h]) return;
    }
    if (kept == heads.size() && answered[branch_of[h]] != kNoLineage) kept = h;
  }
  // A branch that answers keeps the entry called (the first, where none does), the others
  // leaving its fork.
  if (kept == heads.size()) kept = 0;
  LqnTask* callee = entry->Task();
  LqnTask* caller = from->Task();
  // Where the fork works itself (an element that leads several ways, a stub with several exits),
  // that work is the entry's, answered before the branches: the caller waits for it first, then
  // calls every branch on its own way.
  const bool works_first = Works(fork);
  std::string entries;
  // The branch `b` leaves the fork and starts an entry of its own, which it answers.
  const auto own_entry = [&](std::size_t b) {
    LqnEntry* called = callee->NewEntry();
    LqnActivity* start = callee->NewActivity();
    LqnTask::Unlink(fork, branches[b]);
    callee->AddActivity(start, LqnPlacement{nullptr, called});
    LqnTask::LinkActivities(start, branches[b]);
    for (const LqnActivity* reached_activity : reached[b]) {
      LqnActivity* activity = const_cast<LqnActivity*>(reached_activity);
      activity->SetEntry(called);
      if (activity->ReplyTo() == entry) activity->SetReply(called);
    }
    entries += (entries.empty() ? "" : ", ") + called->Name();
    return called;
  };
  for (std::size_t h = 0; h < heads.size(); ++h) {
    const std::size_t b = branch_of[h];
    LqnEntry* called = h != kept || works_first ? own_entry(b) : entry;
    if (answered[b] == kNoLineage) {
      // A step of no work after the call answers; the call keeps its own place.
      callee->NewReplyAfter(through[b], called);
    }
    caller->NewBranchHead(from, heads[h].first)->SetSyncCall(called);
  }
  if (works_first) {
    // A branch that does not come back to the caller but answers it (the path's end lies there)
    // is an entry of its own too, which the caller calls beside its ways; one that does not
    // answer stays on the fork beside the answer.
    std::vector<bool> left(branches.size(), true);
    for (std::size_t h = 0; h < heads.size(); ++h) left[branch_of[h]] = false;
    for (std::size_t b = 0; b < branches.size(); ++b) {
      if (!left[b] || answered[b] == kNoLineage) continue;
      LqnActivity* call = caller->NewActivity();
      caller->AddActivity(call, LqnPlacement{from, nullptr});
      call->SetSyncCall(own_entry(b));
    }
    LqnActivity* reply = callee->NewActivity();
    callee->AddActivity(reply, LqnPlacement{fork, nullptr});
    reply->SetReply(entry);
  } else {
    from->DropCall();
  }
  if (fork->Successors().size() == 1) fork->SetConnection(LqnActivity::SEQUENCE);
  if (works_first) {
    LqnLog(log_,
           "Activity %s: the ways on from h%d in %s each come back to it on a way of its own; it "
           "waits for %s, which answers once h%d has worked, and then calls %s, one on each of "
           "those ways, so that no way waits for another way's reply.\n",
           from->Name().c_str(), tags_[heads.front().second].fork_number, entry->Name().c_str(),
           entry->Name().c_str(), tags_[heads.front().second].fork_number, entries.c_str());
    return;
  }
  LqnLog(log_,
         "Activity %s: the branches of and-fork h%d in %s each come back to it on a way of its "
         "own; it calls %s on %s and %s on the others, so that no way waits for another "
         "branch's reply.\n",
         from->Name().c_str(), tags_[heads.front().second].fork_number, entry->Name().c_str(),
         entry->Name().c_str(),
         kept == 0 ? "the first of those ways" : "the way its answer comes back on",
         entries.c_str());
}
