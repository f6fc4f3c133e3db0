// The sharing-out of ways once the LQN generator's walk is done. The walk tells it, as it goes,
// the fork branches each way lies on (its lineage), how likely each activity's way is, the
// activities the path goes on from on several ways and the calling activities it came back to.
// Afterwards the ways that go on from one activity are parted as they parted in the design: an
// and-fork for ways that parted at an and-fork, alternatives as likely as the ways were for ways
// that parted at an or-fork, and side by side ways that no one fork parted; an activity that
// fewer ways came back to than left it chooses between them and a way of no work. It keeps too
// how likely the way into each entry was, against which the share of the entry's requests that
// a way through it passes on is measured.
//
// A lineage is an index into the fork branches the walk has taken so far, each of which knows
// the branch it was taken from: no branch holds another alive, and none is freed by recursion.
#ifndef TARVIK_LQN_LQN_WAY_SHARING_H
#define TARVIK_LQN_LQN_WAY_SHARING_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "lqn/lqn_graph.h"

class Lqn;

class WaySharing {
 public:
  // The fork branches a way lies on: the innermost one's index, 0 for none.
  using Lineage = std::uint32_t;
  static constexpr Lineage kNoLineage = 0;

  // How likely a way is, and the fork branches it lies on.
  struct Way {
    double weight = 1.0;
    Lineage lineage = kNoLineage;
  };
  // Where ways parted: whether at one fork, the branch each took there (kNoLineage for a way
  // that came back from before that fork), and whether those are an and-fork's.
  struct Parting {
    bool parted = false;
    bool side_by_side = false;
    bool way_out = false;  // parted as the ways out of an element that is no fork
    std::vector<Lineage> taken;
  };

  WaySharing();

  // Forgets every lineage and everything the walk told.
  void Clear();

  // The lineage of a branch of the fork `fork` (numbered `fork_number` in the log; any element
  // that parts ways, a dynamic stub too) taken from a way of lineage `at_fork`.
  Lineage BranchLineage(const void* fork, int fork_number, bool side_by_side, Lineage at_fork);
  // The lineage of one of the ways out of `element` (numbered `number`), an element that is no
  // fork and leads several ways, all of the way down each: they part side by side, though no
  // and-fork parts them (InnermostSideBySide passes them by).
  Lineage WayOutLineage(const void* element, int number, Lineage at_element);
  // The lineage without the ways out it lies on last: the fork branch it lies on innermost.
  Lineage PastWaysOut(Lineage lineage) const {
    while (lineage != kNoLineage && tags_[lineage].way_out) lineage = tags_[lineage].parent;
    return lineage;
  }
  int Depth(Lineage lineage) const { return tags_[lineage].depth; }
  Lineage Parent(Lineage lineage) const { return tags_[lineage].parent; }
  // The fork of the innermost branch the lineage lies on whose ways run side by side (an
  // and-fork's); null for none.
  const void* InnermostSideBySide(Lineage lineage) const {
    for (; lineage != kNoLineage; lineage = tags_[lineage].parent) {
      if (tags_[lineage].side_by_side && !tags_[lineage].way_out) return tags_[lineage].fork;
    }
    return nullptr;
  }
  // The fork branches that all the lineages lie on.
  Lineage CommonLineage(const std::vector<Lineage>& lineages) const;
  Parting PartingOf(const std::vector<Lineage>& lineages) const;
  // How likely the ways are together: alternatives add up, ways side by side run together.
  double Together(const std::vector<Way>& ways) const;

  // What the walk tells: an activity placed on `way`; an activity the path goes on from on
  // several ways; a calling activity that the path came back to on `way`.
  void Placed(const LqnActivity* activity, const Way& way) { placed_[activity] = way; }
  void GoesOnFrom(LqnActivity* fork);
  void CameBackTo(LqnActivity* caller, const Way& way);
  // `activity` was placed right after another, on a way that had just come back to that one from
  // its call (`came_back`) or on one that had just placed it.
  void PlacedAfter(const LqnActivity* activity, bool came_back) {
    after_[activity] = came_back ? kAfterReturn : kAfterStep;
  }
  // The path came into `entry` on a way as likely as `weight`.
  void CameInBy(const LqnEntry* entry, double weight) { entry_weights_.Add(entry, weight); }
  // The path came back to a caller from the call `sender` makes, the answer passed back to the
  // caller through it: its entry would be answered there, had it no other reply.
  void AnsweredThrough(const LqnActivity* sender) { answered_through_.Add(sender, 1); }
  // How likely the way `activity` was placed on is; `otherwise` when none was told.
  double WeightOf(const LqnActivity* activity, double otherwise) const {
    const Way* placed = PlacedOn(activity);
    return placed != nullptr ? placed->weight : otherwise;
  }
  // The fork branches the way `activity` was placed on lies on; `otherwise` when none was told.
  Lineage LineageOf(const LqnActivity* activity, Lineage otherwise) const {
    const Way* placed = PlacedOn(activity);
    return placed != nullptr ? placed->lineage : otherwise;
  }
  // The share of the requests to `entry` that a way through it as likely as `weight` stands for,
  // at most 1; 1 where the way into the entry is not known or is never taken.
  double ShareOf(const LqnEntry* entry, double weight) const;
  // Whether the path came back to `caller` from a call.
  bool CameBackTo(const LqnActivity* caller) const { return return_index_.Has(caller); }
  // Whether it came back to `caller`, and only on ways that an or-fork parted from a way of
  // `lineage`: ways that a way of `lineage` is an alternative to.
  bool AlternativesCameBack(const LqnActivity* caller, Lineage lineage) const;

  // Once the walk is done: shares out the ways, saying in `log` (may be null) what it changed,
  // and forgets what the walk told. Without the `model` no entry is known to have only one
  // caller, so none is parted (CallEachBranch).
  void ShareOut(FILE* log, const Lqn* model = nullptr);

 private:
  // The way an activity was placed on, null when none was told.
  const Way* PlacedOn(const LqnActivity* activity) const { return placed_.Find(activity); }

  struct ForkTag {
    Lineage parent;
    const void* fork;
    int fork_number;
    bool side_by_side;  // the branches of an and-fork
    int depth;
    bool way_out = false;  // the ways out of an element that is no fork
  };

  // The ways that go on from `from` (as likely as `from_weight`), parted as their lineages part.
  // True when the ways are side by side ways that no one fork parted, each going on as often as
  // it is taken against `from_weight` already.
  bool PartWays(LqnActivity* from, const std::vector<LqnActivity*>& ways, double from_weight);
  // An activity whose synchronous call one of its ways on came back from, the others going on
  // from it without passing the call: the call moves to a new step before the way that came
  // back from it (returned; null when nothing moves), so that the others do not wait for it.
  LqnActivity* CallOnWaysBack(LqnActivity* from);
  // A caller whose ways on came back, side by side, from the branches of an and-fork in the
  // entry it calls (`heads`: its ways on, with the fork branch each came back from): the entry
  // answers once, so the later branches' ways would wait for the first branch's reply. Each
  // branch that answers becomes an entry of its own, which the caller calls on the way that
  // branch came back on; a branch whose way came back through one call it makes, the answer
  // passed back through it, answers after that call. Only for an entry no one else calls or
  // forwards to.
  void CallEachBranch(LqnActivity* from,
                      const std::vector<std::pair<LqnActivity*, Lineage>>& heads);
  // `from` goes on only as likely as `share` of the times it runs: an or-fork chooses between
  // its ways and one of no work.
  void GoOnOnlyAt(LqnActivity* from, double share);

  std::vector<ForkTag> tags_;  // tags_[0] stands for no lineage
  FILE* log_ = nullptr;
  // The activities the path goes on from on several ways, in the order first told.
  std::vector<LqnActivity*> ways_out_;
  ModelActivityTable<char> is_way_out_;
  // The way of each activity placed, for the ways that turn out to go on from it.
  ModelActivityTable<Way> placed_;
  // The calling activities that the path came back to, in the order it first did, with the ways
  // it came back on.
  std::vector<std::pair<LqnActivity*, std::vector<Way>>> returns_;
  ModelActivityTable<std::size_t> return_index_;  // the place in returns_ plus 1
  // How likely the way each entry was first come in by is.
  EntryTable<double> entry_weights_;
  // Of each activity placed right after another, how the way it lies on came to that one (none
  // told: otherwise).
  static constexpr char kAfterStep = 1;
  static constexpr char kAfterReturn = 2;
  ModelActivityTable<char> after_;
  // The calls the answer to a caller came back through (AnsweredThrough).
  ModelActivityTable<char> answered_through_;
  // The steps that calls moved to (CallOnWaysBack), by the activity that made them.
  ModelActivityTable<LqnActivity*> moved_calls_;
  // How many activities call each entry, and entries forward to it, once the walk is done.
  EntryTable<int> requesters_;
};

#endif
