#include "lqn/lqn_replies.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_task.h"

LqnReplyCounts AddReplyCounts(LqnReplyCounts a, LqnReplyCounts b) {
  LqnReplyCounts sum = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if ((a & (1u << i)) != 0 && (b & (1u << j)) != 0) sum |= 1u << std::min(i + j, 2);
    }
  }
  return sum;
}

namespace {

using Counts = LqnReplyCounts;
constexpr Counts kNone = kNoReply;
constexpr Counts kOne = kOneReply;

Counts Sum(Counts a, Counts b) { return AddReplyCounts(a, b); }

// Mends the replies of one entry.
class ReplyMender {
 public:
  ReplyMender(LqnEntry* entry, const std::function<void(const std::string&)>& note)
      : entry_(entry), note_(note) {}

  void Mend() {
    LqnActivity* first = entry_->FirstActivity();
    comes_back_ = ComesBack(first);
    Ensure(first, nullptr);
    if (Count(first, nullptr) == kOne) return;
    // The replies lie where the ways do not come apart along them: each way gets one at its end
    // instead.
    Strip(first, nullptr);
    Add(first, nullptr);
  }

 private:
  bool Replies(const LqnActivity* activity) const { return activity->ReplyTo() == entry_; }

  // Calls `visit` on each activity reached from `from`, in the order a breadth-first walk finds
  // them, without going beyond `stop`, until it returns true (then true). `seen` and `queue` are
  // the walk's, kept for the next.
  template <typename Visit>
  static bool ReachEach(LqnActivity* from, const LqnActivity* stop, ActivityMarks* seen,
                        std::vector<LqnActivity*>* queue, Visit visit) {
    seen->Clear();
    queue->assign(1, from);
    seen->Mark(from);
    for (std::size_t i = 0; i < queue->size(); ++i) {
      LqnActivity* at = (*queue)[i];
      if (visit(at)) return true;
      if (at == stop) continue;
      const bool fork = HasForkConnection(at);
      for (LqnActivity* next : at->Successors()) {
        if (seen->Mark(next)) queue->push_back(next);
        if (!fork) break;
      }
    }
    return false;
  }

  // The activities reached from `from`, in the order a breadth-first walk finds them, without
  // going beyond `stop`.
  static std::vector<LqnActivity*> Reach(LqnActivity* from, const LqnActivity* stop) {
    static ActivityMarks seen;
    std::vector<LqnActivity*> reached;
    ReachEach(from, stop, &seen, &reached, [](const LqnActivity*) { return false; });
    return reached;
  }

  // Where the branches of a fork meet again: the first activity every one of them reaches. The
  // first branch is walked only as far as that activity.
  static LqnActivity* Meeting(const LqnActivity* fork, const LqnActivity* stop) {
    static ActivityMarks seen;
    static std::vector<LqnActivity*> queue;
    static ActivityTable<std::size_t> reached_by;  // how many of the other branches reach it
    const auto& branches = fork->Successors();
    reached_by.Clear();
    for (std::size_t i = 1; i < branches.size(); ++i) {
      ReachEach(branches[i], stop, &seen, &queue, [](const LqnActivity* at) {
        ++reached_by.Add(at, 0);
        return false;
      });
    }
    const std::size_t others = branches.size() - 1;
    LqnActivity* meeting = nullptr;
    ReachEach(branches.front(), stop, &seen, &queue, [&](LqnActivity* at) {
      const std::size_t* count = reached_by.Find(at);
      if ((count != nullptr ? *count : 0) != others) return false;
      meeting = at;
      return true;
    });
    return meeting;
  }

  using Key = std::pair<const LqnActivity*, const LqnActivity*>;

  // A count under way: of the ways from `from` up to `stop`, at `at` with `counts` so far.
  struct Counting {
    LqnActivity* from;
    const LqnActivity* stop;
    LqnActivity* at;
    Counts counts;
  };

  // The replies of the ways from `from` up to `stop` (not included; null: to their ends). Each
  // count is made once; one that needs another not yet made waits on a stack of its own, not the
  // program's, while that one is made, and goes on from the fork it stopped at.
  Counts Count(LqnActivity* from, const LqnActivity* stop) {
    const Key key(from, stop);
    auto known = counts_.find(key);
    if (known != counts_.end()) return known->second;
    if (counting_.count(key) != 0) return kNone;
    const std::size_t base = under_way_.size();
    Begin(from, stop);
    while (under_way_.size() > base) {
      Counting& counting = under_way_.back();
      missing_ = false;
      if (!GoOn(&counting)) {
        Begin(const_cast<LqnActivity*>(missing_key_.first), missing_key_.second);
        continue;
      }
      const Key done(counting.from, counting.stop);
      counting_.erase(done);
      counts_[done] = counting.counts;
      under_way_.pop_back();
    }
    return counts_.at(key);
  }

  void Begin(LqnActivity* from, const LqnActivity* stop) {
    counting_.insert(Key(from, stop));
    under_way_.push_back(Counting{from, stop, from, kNone});
  }

  // The count of the ways from `from` up to `stop` when it is made; one under way is a graph that
  // runs in a circle, counted once round. One not yet made sets `missing_` (and the count is
  // none of use).
  Counts Known(LqnActivity* from, const LqnActivity* stop) {
    const Key key(from, stop);
    auto known = counts_.find(key);
    if (known != counts_.end()) return known->second;
    if (counting_.count(key) != 0) return kNone;
    missing_ = true;
    missing_key_ = key;
    return kNone;
  }

  // Counts on along the way; false where it needs a count not yet made, at the fork it stands
  // at.
  bool GoOn(Counting* counting) {
    while (counting->at != nullptr && counting->at != counting->stop) {
      LqnActivity* at = counting->at;
      Counts counts = counting->counts;
      if (Replies(at)) counts = Sum(counts, kOne);
      if (!HasForkConnection(at) || at->Successors().empty()) {
        counting->at = FirstSuccessor(at);
        counting->counts = counts;
        continue;
      }
      LqnActivity* meeting = Meeting(at, counting->stop);
      const LqnActivity* until = meeting != nullptr ? meeting : counting->stop;
      Counts branches = 0;
      if (at->GetConnection() == LqnActivity::OR_FORK) {
        for (LqnActivity* branch : at->Successors()) {
          branches |= Known(branch, until);
          if (missing_) return false;
        }
      } else {
        branches = CountSideBySide(at, until);
        if (missing_) return false;
      }
      counting->counts = Sum(counts, branches);
      counting->at = meeting;
    }
    return true;
  }

  // The replies of the branches of an and-fork up to `stop`: where some of them meet again,
  // what follows runs once.
  Counts CountSideBySide(const LqnActivity* fork, const LqnActivity* stop) {
    struct Part {
      LqnActivity* start;
      Counts before;  // the replies of the branches that met at its start
    };
    std::vector<Part> parts;
    for (LqnActivity* branch : fork->Successors()) parts.push_back(Part{branch, kNone});
    while (parts.size() > 1) {
      if (Apart(fork, parts, stop)) break;
      std::vector<std::vector<LqnActivity*>> reaches;
      std::map<LqnActivity*, int> reached_by;
      for (const Part& part : parts) {
        reaches.push_back(Reach(part.start, stop));
        for (LqnActivity* activity : reaches.back()) {
          if (activity != stop) ++reached_by[activity];
        }
      }
      // The first place where branches meet: one that no other such place leads to.
      LqnActivity* meeting = nullptr;
      for (const auto& reach : reaches) {
        for (LqnActivity* candidate : reach) {
          if (candidate == stop || reached_by[candidate] < 2) continue;
          bool first = true;
          for (const auto& other : reached_by) {
            if (other.second < 2 || other.first == candidate) continue;
            const auto from_other = Reach(other.first, stop);
            first = first &&
                    std::find(from_other.begin(), from_other.end(), candidate) == from_other.end();
          }
          if (first) {
            meeting = candidate;
            break;
          }
        }
        if (meeting != nullptr) break;
      }
      if (meeting == nullptr) break;
      Part met{meeting, kNone};
      std::vector<Part> rest;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (std::find(reaches[i].begin(), reaches[i].end(), meeting) == reaches[i].end()) {
          rest.push_back(parts[i]);
        } else {
          const Counts counted = Known(parts[i].start, meeting);
          if (missing_) return kNone;
          met.before = Sum(met.before, Sum(parts[i].before, counted));
        }
      }
      rest.push_back(met);
      parts.swap(rest);
    }
    Counts counts = kNone;
    for (const Part& part : parts) {
      const Counts counted = Known(part.start, stop);
      if (missing_) return kNone;
      counts = Sum(counts, Sum(part.before, counted));
    }
    return counts;
  }

  // Whether no activity but `stop` is reached from more than one of the starts up to `stop`,
  // as far as can be told without walking the whole of the largest part: the parts are walked
  // a step at a time each, in turn, until all but one are done; then every activity the others
  // reached is one that only they, `stop` or the fork lead to. In a graph that never comes back
  // to an activity the fork is reached from none of its parts, so the last part reaches none of
  // them either. False where that cannot be told.
  template <typename Part>
  bool Apart(const LqnActivity* fork, const std::vector<Part>& parts, const LqnActivity* stop) {
    if (comes_back_) return false;
    // Kept for the next, so that a walk allocates nothing once they have grown.
    static ActivityTable<std::size_t> owners;
    static std::vector<PartWalk> walks;
    const std::size_t count = parts.size();
    owners.Clear();
    if (walks.size() < count) walks.resize(count);
    std::size_t walking = 0;
    for (std::size_t i = 0; i < count; ++i) {
      walks[i].queue.assign(1, parts[i].start);
      walks[i].at = 0;
      if (parts[i].start != stop && owners.Add(parts[i].start, i) != i) return false;
      ++walking;
    }
    while (walking > 1) {
      for (std::size_t i = 0; i < count && walking > 1; ++i) {
        PartWalk& walk = walks[i];
        if (walk.at == walk.queue.size()) continue;
        const LqnActivity* at = walk.queue[walk.at++];
        if (at != stop) {
          const bool forks = HasForkConnection(at);
          for (LqnActivity* next : at->Successors()) {
            if (next == stop) {
              if (!forks) break;
              continue;
            }
            bool added = false;
            const std::size_t owner = owners.Add(next, i, &added);
            if (added) walk.queue.push_back(next);
            if (owner != i) return false;
            if (!forks) break;
          }
        }
        if (walk.at == walk.queue.size()) --walking;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const PartWalk& walk = walks[i];
      if (walk.at != walk.queue.size()) continue;
      for (const LqnActivity* reached : walk.queue) {
        if (reached == stop) continue;
        for (const LqnActivity* before : reached->Predecessors()) {
          const std::size_t* owner = owners.Find(before);
          if (before != fork && before != stop && (owner == nullptr || *owner != i)) return false;
        }
      }
    }
    return true;
  }

  // Whether a way from the entry's first activity comes back to an activity it passed.
  static bool ComesBack(LqnActivity* first) {
    // Of each activity reached, its predecessors not done; kept for the next entry.
    static ActivityTable<std::size_t> waiting;
    static std::vector<LqnActivity*> reached;
    static std::vector<LqnActivity*> ready;
    waiting.Clear();
    reached.assign(1, first);
    ready.clear();
    waiting.Add(first, 0);
    for (std::size_t i = 0; i < reached.size(); ++i) {
      for (LqnActivity* next : reached[i]->Successors()) {
        bool added = false;
        ++waiting.Add(next, 0, &added);
        if (added) reached.push_back(next);
      }
    }
    if (*waiting.Find(first) == 0) ready.push_back(first);
    std::size_t done = 0;
    while (!ready.empty()) {
      LqnActivity* at = ready.back();
      ready.pop_back();
      ++done;
      for (LqnActivity* next : at->Successors()) {
        if (--*waiting.Find(next) == 0) ready.push_back(next);
      }
    }
    return done != reached.size();
  }

  // Parts of the graph to mend, the next last: from an activity up to another.
  using Parts = std::vector<std::pair<LqnActivity*, const LqnActivity*>>;

  // Pushes the branches of `fork` up to `until` for a mend, the first to be mended first.
  static void PushBranches(const LqnActivity* fork, const LqnActivity* until, Parts* parts) {
    const std::vector<LqnActivity*> branches = Listed(fork->Successors());
    for (auto branch = branches.rbegin(); branch != branches.rend(); ++branch)
      parts->emplace_back(*branch, until);
  }

  // Mends the ways from `from` up to `stop` part by part, with a stack of its own in place of
  // recursion: `mend` mends a part and leaves the parts further in, each mended in the order the
  // ways reach it.
  void ByParts(LqnActivity* from, const LqnActivity* stop,
               void (ReplyMender::*mend)(LqnActivity*, const LqnActivity*, Parts*)) {
    Parts parts{{from, stop}};
    while (!parts.empty()) {
      const auto part = parts.back();
      parts.pop_back();
      (this->*mend)(part.first, part.second, &parts);
    }
  }

  // Makes every way from `from` up to `stop` send exactly one reply.
  void Ensure(LqnActivity* from, const LqnActivity* stop) {
    ByParts(from, stop, &ReplyMender::EnsureOne);
  }

  // Mends the ways from `from` up to `stop`, leaving parts further in to `parts`.
  void EnsureOne(LqnActivity* from, const LqnActivity* stop, Parts* parts) {
    if (from == nullptr || from == stop) return;
    const Counts counts = Count(from, stop);
    if (counts == kOne) return;
    if (counts == kNone) {
      Add(from, stop);
      return;
    }
    for (LqnActivity* at = from; at != nullptr && at != stop;) {
      if (Replies(at)) {
        // The first reply of every way stays; none may follow it.
        for (LqnActivity* next : at->Successors()) Strip(next, stop);
        return;
      }
      if (!HasForkConnection(at) || at->Successors().empty()) {
        at = FirstSuccessor(at);
        continue;
      }
      LqnActivity* meeting = Meeting(at, stop);
      const LqnActivity* until = meeting != nullptr ? meeting : stop;
      if (meeting != nullptr && Count(meeting, stop) != kNone) {
        // Where the branches meet again a reply follows: it is the one.
        for (LqnActivity* branch : at->Successors()) Strip(branch, until);
        parts->emplace_back(meeting, stop);
        return;
      }
      if (at->GetConnection() == LqnActivity::OR_FORK) {
        PushBranches(at, until, parts);
        return;
      }
      // Branches that run side by side: the first that replies keeps its reply.
      LqnActivity* keeper = at->Successors().front();
      for (LqnActivity* branch : at->Successors()) {
        if ((Count(branch, until) & kOne) != 0) {
          keeper = branch;
          break;
        }
      }
      for (LqnActivity* branch : at->Successors()) {
        if (branch != keeper) Strip(branch, until);
      }
      parts->emplace_back(keeper, until);
      return;
    }
  }

  // Adds one reply to every way from `from` up to `stop`, none of which replies.
  void Add(LqnActivity* from, const LqnActivity* stop) {
    ByParts(from, stop, &ReplyMender::AddOne);
  }

  void AddOne(LqnActivity* from, const LqnActivity* stop, Parts* parts) {
    for (LqnActivity* at = from; at != nullptr && at != stop;) {
      if (at->Successors().empty() || (!HasForkConnection(at) && FirstSuccessor(at) == stop)) {
        ReplyAt(at);
        return;
      }
      if (!HasForkConnection(at)) {
        at = FirstSuccessor(at);
        continue;
      }
      LqnActivity* meeting = Meeting(at, stop);
      if (meeting != nullptr && meeting != stop) {
        // One reply after the branches meet again serves every way.
        at = meeting;
        continue;
      }
      const LqnActivity* until = meeting != nullptr ? meeting : stop;
      if (at->GetConnection() == LqnActivity::OR_FORK) {
        PushBranches(at, until, parts);
      } else if (LqnActivity* join =
                     until == nullptr && InLoopBody() ? JoinBranchEnds(at) : nullptr) {
        // A loop's next pass, and the path after the loop, wait for every branch of its body:
        // the reply follows their join. (Elsewhere the first branch replies: the caller goes on
        // with the way that comes back to it.)
        at = join;
        continue;
      } else {
        parts->emplace_back(at->Successors().front(), until);
      }
      return;
    }
  }

  // Whether the entry is a loop body's, or that of a task standing in for another in a body.
  bool InLoopBody() const {
    return entry_->Task() != nullptr && entry_->Task()->Parent() != nullptr;
  }

  // The branches of an and-fork that each run as one chain (a fork of one branch is a step, an
  // and-fork whose branches are joined so a chain too) to an end of their own meet at a new
  // and-join; null when a branch or-forks, joins or replies.
  static constexpr int kJoinDepth = 8;
  LqnActivity* JoinBranchEnds(LqnActivity* fork, int depth = 0) {
    std::vector<LqnActivity*> ends;
    for (LqnActivity* at : fork->Successors()) {
      while (at->Successors().size() == 1 && !IsJoin(at)) at = at->Successors().front();
      // An and-fork within the branch, as far down as a few levels, is joined first.
      if (at->GetConnection() == LqnActivity::AND_FORK && at->Successors().size() > 1 &&
          depth < kJoinDepth) {
        at = JoinBranchEnds(at, depth + 1);
        if (at == nullptr) return nullptr;
        ends.push_back(at);
        continue;
      }
      const int connection = at->GetConnection();
      if (!at->Successors().empty() || at->Predecessors().size() != 1 || at->ReplyTo() != nullptr ||
          (connection != LqnActivity::END_ACTIVITY && connection != LqnActivity::SEQUENCE &&
           connection != LqnActivity::BRANCH_END) ||
          std::find(ends.begin(), ends.end(), at) != ends.end())
        return nullptr;
      ends.push_back(at);
    }
    LqnActivity* join = JoinBranches(fork->Task(), ends, LqnActivity::AND_JOIN, "");
    counts_.clear();
    note_("Entry " + entry_->Name() + ": the branches of " + fork->Description() +
          " end apart and none replies; they meet at " + join->Name() +
          ", so that the loop waits for them all.");
    return join;
  }

  // The way ends at `activity` (or goes on from it to a join): it, or an activity right after
  // it, sends the reply.
  void ReplyAt(LqnActivity* activity) {
    counts_.clear();
    const int connection = activity->GetConnection();
    const bool free =
        activity->GetCallType() == LqnActivity::NOCALL && activity->ReplyTo() == nullptr &&
        (connection == LqnActivity::END_ACTIVITY || connection == LqnActivity::BRANCH_END ||
         (connection == LqnActivity::SEQUENCE && activity->Successors().empty()));
    if (free) {
      activity->SetReply(entry_);
      note_("Entry " + entry_->Name() + ": the way through it that ends at " +
            activity->Description() + " sent no reply to its synchronous call; " +
            activity->Name() + " replies.");
      return;
    }
    if (connection == LqnActivity::SEND_REPLY) return;  // it replies to another entry
    LqnActivity* reply = activity->Task()->NewReplyAfter(activity, entry_);
    note_("Entry " + entry_->Name() + ": the way through it that ends at " +
          activity->Description() + " sent no reply to its synchronous call; " + reply->Name() +
          ", added after it, replies.");
  }

  // Takes every reply to the entry from the activities from `from` up to `stop`.
  void Strip(LqnActivity* from, const LqnActivity* stop) {
    if (from == stop) return;
    for (LqnActivity* activity : Reach(from, stop)) {
      if (activity == stop || !Replies(activity)) continue;
      counts_.clear();
      activity->DropReply();
      note_("Entry " + entry_->Name() + ": " + activity->Description() +
            " would send a second reply on one way through it; it no longer replies.");
    }
  }

  LqnEntry* entry_;
  const std::function<void(const std::string&)>& note_;
  std::map<std::pair<const LqnActivity*, const LqnActivity*>, Counts> counts_;
  std::set<std::pair<const LqnActivity*, const LqnActivity*>> counting_;
  std::vector<Counting> under_way_;
  bool missing_ = false;
  Key missing_key_;
  // Whether a way through the entry comes back to an activity it passed (Apart tells nothing
  // then): the mends add no such way.
  bool comes_back_ = false;
  // A part's walk in Apart.
  struct PartWalk {
    std::vector<const LqnActivity*> queue;
    std::size_t at = 0;
  };
};

}  // namespace

void MendReplies(Lqn* model, const std::function<void(const std::string&)>& note) {
  // The entries owing a reply: those called synchronously, and those that requests are
  // forwarded to (a solver takes a forwarded request as one that waits for its reply, whatever
  // the request that reached the forwarding entry).
  EntryMarks owing(model->EntriesMade());
  for (const auto& task : model->Tasks()) {
    for (const LqnActivity* activity : task->Activities()) {
      if (activity->GetCallType() == LqnActivity::SYNC && activity->CallTarget() != nullptr)
        owing.Mark(activity->CallTarget());
    }
    for (const auto& entry : task->Entries()) {
      if (entry->Forwards() && entry->ForwardTarget() != nullptr)
        owing.Mark(entry->ForwardTarget());
    }
  }
  for (const auto& task : model->Tasks()) {
    for (const auto& entry : task->Entries()) {
      if (owing.Has(entry.get()) && entry->FirstActivity() != nullptr)
        ReplyMender(entry.get(), note).Mend();
    }
    // A solver refuses a reply to an entry that no synchronous request reaches.
    for (LqnActivity* activity : task->Activities()) {
      if (activity->ReplyTo() == nullptr || owing.Has(activity->ReplyTo())) continue;
      note("Entry " + activity->ReplyTo()->Name() + " takes no synchronous request, so " +
           activity->Description() + " does not reply to it.");
      activity->DropReply();
    }
  }
}
