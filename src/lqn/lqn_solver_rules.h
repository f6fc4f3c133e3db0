// The rules of the LQN solver that the mends make a model meet, as lqns 5.32 (the public LQN
// solver) follows them when it reads and solves a model:
// - it goes through an entry's activities fork by fork, an or-fork's first branch last;
// - before it walks, it goes down every way from the entry's first activity, through every join
//   from each activity it gathers, keeping the forks it passed on a stack (a fork stays on it
//   below its join, until the way down returns to it); the first time a join is met with a fork
//   on that stack whose branches lead to everything the join gathers, it is matched to the
//   innermost such fork of its kind, and that fork goes on from the LAST join so matched to it
//   (what follows the others is never walked); an and-join first met with no such fork is a
//   point where branches wait for each other and go on;
// - to match a join it goes up the graph from the join's other branches along first
//   predecessors, and refuses the graph as a cycle should it meet one join twice on the way up
//   from one of them;
// - it counts an entry's replies along that walk in doubles, each fork's branches starting from
//   the count the fork was reached with and leaving what they added (a reply before a fork on
//   the same way counts as none), floored at five decimals;
// - it reads an or-fork's shares as the file writes them (ReadShares, lqn_writer.h);
// - it runs each activity as often per request as the shares of the or-forks on the way give,
//   an and-join as often as each branch that meets there, an or-join as often as its branches
//   together.
#ifndef TARVIK_LQN_LQN_SOLVER_RULES_H
#define TARVIK_LQN_LQN_SOLVER_RULES_H

#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_graph.h"
#include "lqn/lqn_writer.h"

// Going up an entry's graph as a solver does to match a join to its fork: from an activity along
// first predecessors to the first join above it, and from a join up from each of its
// predecessors in turn. Each join met joins the joins met so far, which the ways up from its
// predecessors share, one after the other; meeting a join already among them is meeting it twice.
//
// What going up from a join J meets depends on the joins met before only through the joins above
// J: it meets one twice when it does so starting from J alone, or when a join above J is among
// those met before. Both are kept for each join, once found, so that each join is gone up from
// once, however many ways lead to it.
class JoinsAbove {
 public:
  // The join met twice going up from `activity`, as a solver meets it first; null when none is.
  const LqnActivity* MetTwice(const LqnActivity* activity);
  // Forgets every join, for a walk of another graph.
  void Clear();

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // A set of joins by their numbers, as runs of numbers in a row, in order: the joins above a
  // join nested in many are mostly numbered in a row, as they were first met one after the other,
  // so a set costs what it has runs, not what it has joins.
  using Runs = std::vector<std::pair<std::size_t, std::size_t>>;  // [first, last + 1)

  struct Facts {
    enum State { UNKNOWN, OPEN, DONE } state = UNKNOWN;
    bool twice = false;  // going up from the join alone meets one twice
    Runs above;          // the joins above it, when it does not
  };
  // A join being gone up from.
  struct Frame {
    std::size_t join;
    std::size_t at = 0;                 // the next predecessor to go up from
    std::vector<std::size_t> met = {};  // the joins above its predecessors so far
  };

  // The first join on the way up from `activity` along first predecessors, itself included;
  // null when the way ends, or runs in a circle, without one.
  const LqnActivity* JoinAbove(const LqnActivity* activity);
  std::size_t Index(const LqnActivity* join);
  void Meet(std::size_t join);
  static bool Has(const Runs& runs, std::size_t join);
  // The runs of both sets, merged where they touch or overlap.
  static void Unite(Runs* runs, const Runs& more, Runs* scratch);
  // Whether a join above `join` is among those met.
  bool MeetsAbove(std::size_t join) const;
  // Whether going up from the join alone meets one twice: its facts, found once, with a stack of
  // its own in place of recursion. Each join goes up from its predecessors; a join above that
  // meets one twice, is met already (the join itself, or one the predecessors before led to),
  // or has one of those above it, meets one twice, and so do all the joins the way up passed.
  bool GoesUpTwice(std::size_t start);
  // The join `next` above one of the frame's predecessors, gone up from: true when that meets a
  // join twice; else the joins above it are above the frame's join too.
  bool Joins(const Frame& frame, std::size_t next);

  Runs scratch_;
  // Of each activity gone up from, the join above it (null: none, or none found yet while it is
  // on the way up).
  ActivityTable<const LqnActivity*> join_above_;
  std::vector<const LqnActivity*> way_;
  ActivityTable<std::size_t> index_;
  std::vector<const LqnActivity*> joins_;
  std::vector<Facts> facts_;
  // The joins met going up again to the join met twice.
  std::vector<unsigned> marks_;
  unsigned stamp_ = 0;
  std::vector<std::size_t> met_;
};

// The branches of a fork in the order a solver reads them: an or-fork's first branch last.
std::vector<LqnActivity*> SolverOrder(const LqnActivity* fork);

// A solver's walk through the graph of one entry, as it counts the entry's replies: the joins
// it goes on from after each fork, and the forks each activity lies in a branch of. One walk may
// go through graph after graph, reusing what it holds.
class SolverWalk {
 public:
  SolverWalk() = default;
  explicit SolverWalk(LqnActivity* first) { Start(first); }
  // Walks the graph from `first` afresh, forgetting the last.
  void Start(LqnActivity* first);

  // The activities the walk passes that reply to `entry`, in the order it passed them.
  std::vector<LqnActivity*> Repliers(const LqnEntry* entry) const;
  bool Walked(const LqnActivity* activity) const { return fork_of_.Has(activity); }
  LqnActivity* JoinOf(const LqnActivity* fork) const {
    LqnActivity* const* join = join_of_.Find(fork);
    return join != nullptr ? *join : nullptr;
  }
  // The joins matched to a fork that it does not go on from: what follows them is never walked.
  std::vector<const LqnActivity*> JoinsNotGoneOnFrom() const;
  // The fork the walk matched the join to; null when none.
  const LqnActivity* ForkOf(const LqnActivity* join) const {
    const LqnActivity* const* fork = fork_matched_.Find(join);
    return fork != nullptr ? *fork : nullptr;
  }
  // A join that a solver, matching it to its fork, finds a cycle at, and the join it meets twice
  // going up the graph; null when there is none.
  std::pair<const LqnActivity*, const LqnActivity*> JoinMetTwice() const { return met_twice_; }

  // The or-forks the walk passes.
  std::vector<LqnActivity*> OrForks() const;

  // The replies to `entry` as a solver counts them: in doubles along the way, each fork's
  // branches starting from the count it was reached with and leaving what they added; floored
  // at five decimals.
  double Replies(const LqnEntry* entry) const {
    return std::floor(Count(entry) * 100000.0) / 100000.0;
  }

  // What a reply sent at `at` (after its work when `done` is set, else before it) meets on the
  // solver's way on to the end of the entry: the first fork, where the solver drops it; whether
  // that fork is on the reply's own branch, and whether nothing there takes time or calls.
  struct Ahead {
    LqnActivity* fork = nullptr;
    bool same_branch = true;
    bool idle = true;
  };
  Ahead AheadOf(LqnActivity* at, bool done) const;

 private:
  // Walks on from `first`: along a path in a loop, and into the branches of each fork with a
  // stack of ways of its own, so that neither a long path nor forks nested deep take more of the
  // program's stack. A way goes on from `from` (null: not by a step) to `next`, in a branch of
  // `fork`; while it walks the branches of a fork of its own, `forking` is that fork.
  struct Way {
    const LqnActivity* from;
    LqnActivity* next;
    const LqnActivity* fork;
    LqnActivity* forking = nullptr;
    std::size_t branch = 0;
  };
  void Walk(LqnActivity* first);
  // Goes down every way from `first` as a solver does before it walks, matching each join to its
  // fork; with a stack of its own, a way down at an activity with the same forks on the solver's
  // stack as before taken once.
  void MatchJoins(LqnActivity* first);
  // The solver's stack of forks: each one a fork and the stack below it, made once.
  std::size_t Push(std::size_t stack, const LqnActivity* fork);
  // The innermost fork the activity, which the walk passed, lies in a branch of; null: none.
  const LqnActivity* InnermostFork(const LqnActivity* activity) const {
    return *fork_of_.Find(activity);
  }

  // A way down comes to an unmatched join from `from` with the forks on the way down on the
  // solver's stack: the join is matched to the innermost of them of its kind whose branches lead to all it
  // gathers; with none that leads there, an and-join is where branches wait for each other.
  void Match(const LqnActivity* from, LqnActivity* join);
  // The depth on the solver's stack of the deepest fork on it that leads to `activity` (0: none).
  std::size_t DeepestForkAbove(const LqnActivity* activity, const LqnActivity* join);
  // Whether the fork, `depth` deep on the way down, leads to the activity without going on from
  // the join.
  bool ForkLeadsTo(const LqnActivity* fork, std::size_t depth, const LqnActivity* activity,
             const LqnActivity* join);

  struct Tally {
    double count = 0.0;
    double rate = 1.0;
  };
  // A way counted: the activity it is at, its tally, from where it started (its activities
  // passed since are the last of `passed_`), and while it counts the branches of a fork, that
  // fork, the shares of its branches, the next branch and what the branches added.
  struct CountedWay {
    const LqnActivity* at;
    Tally tally;
    std::size_t passed_from;
    const LqnActivity* fork = nullptr;
    std::vector<double> shares = {};
    std::size_t first = 0;
    std::size_t branch = 0;
    double added = 0.0;
  };
  // Counts the replies on from the first activity: along a path in a loop, into the branches of
  // each fork with a stack of ways of its own.
  double Count(const LqnEntry* entry) const;

  // What the way on from the join of a fork it lay in meets: the first fork (null: none), and
  // whether nothing on the way there takes time or calls, the join included.
  struct Beyond {
    LqnActivity* fork = nullptr;
    bool idle = true;
  };
  // Keeps what the way on meets for each join in `joins_passed_`: those from `idle_from` on met
  // no work before it.
  void Remember(const Beyond& beyond, std::size_t idle_from) const;

  // Whether the way goes on to `next` by a step: to no join but one where branches of no fork
  // wait for each other.
  bool GoesOnTo(const LqnActivity* next) const { return !IsJoin(next) || waiting_.Has(next); }

  LqnActivity* first_ = nullptr;
  // A join whose matching goes up to another join twice, and that other join.
  std::pair<const LqnActivity*, const LqnActivity*> met_twice_{nullptr, nullptr};
  JoinsAbove joins_above_;
  // The innermost fork each activity walked lies in a branch of (null: none).
  ActivityTable<const LqnActivity*> fork_of_;
  std::vector<LqnActivity*> walked_;
  ActivityTable<LqnActivity*> join_of_;             // a fork's join
  ActivityTable<const LqnActivity*> fork_matched_;  // a join's fork
  ActivityMarks matched_;                           // the joins matched to a fork
  ActivityMarks waiting_;  // and-joins of no fork, where branches wait for each other
  std::vector<const LqnActivity*> joins_matched_;  // in the order they were matched
  std::vector<Way> ways_;
  // The solver's fork stacks: 0 is the empty one; each other one a fork and the stack below it.
  // The stacks pushed onto one are a list: the last pushed, and from each the one pushed before
  // it onto the same stack (0 ends the list, as the empty stack is pushed onto none).
  struct Stacked {
    const LqnActivity* fork;
    std::size_t below;
    std::size_t last_pushed = 0;
    std::size_t pushed_before = 0;
  };
  std::vector<Stacked> stacks_;
  // Of each activity, the fork stacks it was gone down from: a list in `gone_down_from_`, its
  // last place there plus one (0: none).
  struct GoneDown {
    std::size_t stack;
    std::size_t before;  // the place of the one before, plus one (0: none)
  };
  ActivityTable<std::size_t> gone_down_;
  std::vector<GoneDown> gone_down_from_;
  // A way down: the activity it is at, the forks on the solver's stack there, the next of its
  // successors to go down to, and whether every join below is settled so far.
  struct Down {
    LqnActivity* at;
    std::size_t stack;
    std::size_t next = 0;
    bool settled = true;
  };
  std::vector<Down> down_path_;
  ActivityMarks on_path_;
  // The activities below which every join is matched, or waits for its branches.
  ActivityMarks settled_;
  // The forks on the way down, outermost first, and the depth of each among them.
  std::vector<const LqnActivity*> path_forks_;
  ActivityTable<std::size_t> fork_depth_;
  ActivityMarks up_seen_;
  std::vector<const LqnActivity*> up_;
  ActivityMarks down_seen_;
  std::vector<const LqnActivity*> down_;
  std::size_t down_at_ = 0;
  // What a count and a look ahead use on their way, kept for the next.
  mutable ActivityMarks on_way_;
  mutable std::vector<const LqnActivity*> passed_;
  mutable std::vector<CountedWay> counted_;
  mutable ActivityMarks seen_;
  mutable ActivityTable<Beyond> beyond_join_;
  mutable std::vector<const LqnActivity*> joins_passed_;
};

// How often each activity of the entry's graph runs per request to the entry, as a solver goes
// through it: an or-fork's branches by their shares, an and-join as often as each branch that
// meets there, an or-join as often as its branches together. Empty where the file's steps come
// back to an activity.
std::unordered_map<const LqnActivity*, double> RunsPerRequest(const LqnEntry& entry);

#endif
