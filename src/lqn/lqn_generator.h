// The generator of the LQN model: one processor per processor device, one task per component,
// then a walk of every path of the top-level root maps from its start point, through forks and
// joins, into the plug-in maps of stubs and around loops, making activities in the task of the
// component each element lies in. A path that leaves one component for another leaves a pending
// call on the branch's message stack; coming back to a component that waits on the stack
// resolves it as a synchronous call or a chain of forwardings, and calls never answered become
// asynchronous.
//
// Each branch of the walk knows where it stands in the task it is in (the activity it made there
// last, or the entry it came in by), and its next activity there goes after it, so that the
// activities of one entry form one graph that every one of them is reached in. Where the design
// has a shape the model cannot hold as the walk makes it (branches that reach one join through
// two entries, two ways back from one call, a way through a synchronously called entry that ends
// without its reply, replies twice or replies where a solver does not count it, a loop body that
// does work in a task waiting on the loop, forks and joins that a solver does not match, entries
// that no request reaches), the generator writes the nearest model a solver reads and says in the
// log what it changed, and what a solver would still refuse. Every warning goes to the log too.
//
// The walk keeps its own stack of what is still to do, so that a path of any length is walked
// without the program's stack growing with it.
#ifndef TARVIK_LQN_LQN_GENERATOR_H
#define TARVIK_LQN_LQN_GENERATOR_H

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collections/cltn.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_way_sharing.h"

class ComponentReference;
class DeviceDirectory;
class Hyperedge;
class Lqn;
class LqnActivity;
class LqnEntry;
class LqnMessage;
class Map;
class Mstack;
class Node;
class Stub;

class LqnGenerator {
 public:
  // How a step from one element to the next crosses component borders.
  enum Crossing : int { NO_COMPONENT = 0, STAY = 1, ENTER = 2, LEAVE = 3, CHANGE = 4 };

  static LqnGenerator* Instance();

  LqnGenerator(const LqnGenerator&) = delete;
  LqnGenerator& operator=(const LqnGenerator&) = delete;

  // What a run gave.
  enum Outcome : int {
    WRITTEN = 0,
    WRITE_FAILED = 1,     // a write of the model failed
    NOTHING_TO_MODEL = 2  // no path starts in a top-level root map: no model is written
  };

  // One complete run over the design's maps: the log gets the maps' statistics and the run's
  // warnings and changes as it goes, and the model file is written to `model` at the end.
  // Nothing of the model outlives the call.
  Outcome Transmorgrify(Cltn<Map*>* maps, DeviceDirectory* devices, const std::string& design_path,
                        FILE* model, FILE* log);

  // The kind of an and-bar as the walk sees it: 5 and-fork, 6 and-join, 7 anything else.
  static int SynchronizationKind(Hyperedge* synchronization);

 private:
  // One branch leaving an element: the node and the element after it.
  struct Branch {
    Node* node;
    Hyperedge* next;
  };
  struct PluginWalk;
  // The fork branches (of forks, or of a dynamic stub's plug-ins) that the branch being walked
  // lies on: where two ways that come back to one activity parted, and whether they run side by
  // side there or are alternatives. How likely a way is, and its lineage.
  using Lineage = WaySharing::Lineage;
  using Way = WaySharing::Way;
  // Where the branch being walked stands in the task it is in.
  struct Position {
    LqnActivity* activity = nullptr;  // the branch's latest activity there
    LqnEntry* entry = nullptr;  // the entry it came in by, while it has made no activity there
    bool sends = false;         // the activity may send the branch's next call
    bool joins = false;         // the activity may end the branch at a join
    double weight = 1.0;        // how likely the branch's way is, as its or-forks share it out
    Lineage lineage = WaySharing::kNoLineage;  // the fork branches it lies on
    // How the branch came to the activity: it has just placed it, or come back to it from its
    // call (neither: it came there otherwise, by a join or out of a plug-in, say).
    bool placed_here = false;
    bool came_back = false;
  };
  // A way out of a stub's plug-in map: where the branch stood once back in the stub's task, its
  // pending calls, and the element after the exit it came out of (null: any of the stub's).
  struct StubExit {
    Position position;
    Mstack* stack;
    Hyperedge* next;
    bool ended;  // the position's activity ends the way itself (the stand-in of a plug-in)
  };
  // A ring through an or-join: ways from it that come back to it, `back` of each pass (by the
  // shares of the or-forks on the way), by `inputs` of its inputs, and the ways that leave the
  // ring, from or-forks in the join's component, each with its share of the ways out. No ring:
  // `inputs` 0.
  struct Ring {
    double back = 0.0;
    int inputs = 0;
    std::vector<Branch> exits = {};
    std::vector<float> exit_shares;
  };
  // A join the walk has reached, with the activities that ended the branches that arrived.
  // A way that came to a join: the activity that ends its branch there and its pending calls
  // (none for the ways out of a stub's plug-ins, which never walk on by themselves).
  struct Arrival {
    Way way;
    LqnActivity* end = nullptr;
    Mstack* stack = nullptr;
  };
  struct Join {
    LqnActivity* activity;
    std::vector<LqnActivity*> branch_ends;
    std::vector<Arrival> arrivals;  // in the order they came
    std::vector<Mstack*> waiting;   // the pending calls of the branches that wait at it
    bool gone_on = false;           // the path has gone on from it
    // Arrivals it waits for beyond its branches: those of the path after another or-join, walked
    // again for a branch that could not join it (Rewalk).
    int extra = 0;
    // An and-join that the paths of earlier start points came to, waiting for the others.
    bool earlier_paths = false;
    // An and-join gathered in the task of the and-fork that parted its branches, in place of
    // its own (ForkTaskOfJoin).
    bool in_fork_task = false;
    // The elements the path after an or-join marked visited once it went on: from after_begin
    // to after_end of visit_log_, known once that walk is done, while no Unwalk since (from the
    // after_unwalks-th on) cut the log below after_end.
    std::size_t after_begin = 0;
    std::size_t after_end = 0;
    std::size_t after_unwalks = 0;
    bool after_known = false;
    Stub* after_stub = nullptr;  // the stub whose plug-in the path after it was walked in
    bool walking_again = false;  // a later branch walks the path after it again
    // An or-join that a way from it comes back to (RingAt): the path after it goes round as a
    // loop's body, and the inputs that come back round are not waited for.
    Ring ring = Ring{};
  };
  // A branch that comes to an or-join through another entry than the one the join goes on in:
  // an activity graph cannot join another entry's graph, so the branch walks the path after the
  // join by itself, from its own end, with its own pending calls.
  struct Rewalk {
    LqnActivity* end;
    Mstack* stack;
    Way way;
  };
  // How far the walk's undoable marks went: the elements it marked visited, the joins it
  // arrived at and the stubs it reached.
  struct WalkMark {
    std::size_t visits;
    std::size_t arrivals;
    std::size_t stubs;
  };
  // An or-fork or and-fork whose branches are walked one after the other.
  struct ForkWalk {
    Hyperedge* fork;
    LqnTask* task;
    LqnActivity* activity;
    Mstack* stack;  // the stack at the fork, which the last branch goes on with
    std::vector<Branch> branches;
    std::vector<float> shares;  // or-forks only
    double weight;              // of the way at the fork
    Lineage lineage;            // of the way at the fork
  };
  // A step still to do, the latest on top of work_: walking from one element into the next;
  // walking into the next of the elements after a split (WalkEach), from where the branch stood
  // there; the next branch of the fork in fork_walks_[slot]; or the rest of a conversion that
  // waits for a walk to finish, the latest of thens_. Items are plain values: pushing and
  // popping one allocates nothing once work_ has grown.
  struct Work {
    enum Kind : unsigned char { TRAVERSE, WALK_ON, FORK_BRANCH, THEN };
    Kind kind;
    bool last;  // WALK_ON: the last of the elements, which goes on with the calls themselves
    Hyperedge* from;
    Hyperedge* to;
    std::size_t slot;  // FORK_BRANCH: the fork's slot; the branch is `index`
    std::size_t index;
    Position at;    // WALK_ON: where the branch stood at the split
    Mstack* stack;  // WALK_ON: its pending calls there
  };

  LqnGenerator();

  void Reset();
  void Cleanup();
  void CreateDevices(DeviceDirectory* directory);
  void CreateTasks(Cltn<ComponentReference*>* references);
  void LogMapStatistics(Map* map, int start_count);

  ComponentReference* ContainingReference(Hyperedge* element);
  LqnTask* TaskOf(Hyperedge* element);
  LqnTask* LoopBodyTask(LqnTask* task);
  LqnTask* WorkingTask(Hyperedge* element);
  // The task the branch stands in; null when it stands nowhere.
  LqnTask* PositionTask() const;
  // Where a new activity of `task` goes: after the branch's latest activity there, or first in
  // the entry it came in by; neither when the branch stands elsewhere.
  LqnPlacement FindPlacement(LqnTask* task) const;
  // The same, making the activity it follows a fork when it leads on already.
  LqnPlacement PlacementIn(LqnTask* task);
  // A new activity of `task` where the branch stands, which it then stands at.
  LqnActivity* Place(LqnTask* task, Hyperedge* source = nullptr, const std::string& suffix = "");
  // The branch stands at an activity just put where `placement` said.
  void Placed(const LqnPlacement& placement, LqnActivity* activity, bool pending);
  // The branch goes on from a join that the ways came to.
  void GoOnFromJoin(const std::vector<Way>& arrivals);
  // The lineage of a branch of `fork` taken from a way of lineage `at_fork`.
  Lineage BranchLineage(Hyperedge* fork, bool side_by_side, Lineage at_fork);
  // `pending`: the activity may send the next call and end the branch at a join.
  void StandAt(LqnActivity* activity, bool pending);
  void ComeInBy(LqnEntry* entry);
  // The branch's latest activity when it is a plain step of `task` that may send the branch's
  // next call and calls nobody yet; null otherwise.
  LqnActivity* FreeStep(LqnTask* task) const;
  // The activity of `task` that sends the call of a path leaving it.
  LqnActivity* Departure(LqnTask* task);
  // Brings the branch into `task` through a new entry, which the pending call reaches.
  void EnterAnew(LqnTask* task);
  // The join gathers the branches that arrived through the entry of the last one; the others
  // end where they are, but for those of an or-join with a path after it, which walk that path
  // again, each by itself, once the walk after the join is done (PushRewalks).
  void FinishJoin(Join* join, Hyperedge* element);
  // The join the branch comes to: made on its first arrival, or reached again; null when the
  // branch ends before it.
  Join* JoinArrivedAt(Hyperedge* join, const char* word, int kind);
  Join* NewJoin(Hyperedge* join, const char* word, int kind);
  Join* JoinReachedAgain(Hyperedge* join, Join* state);
  // Whether `activity` ends a branch that came to the join already.
  static bool EndsBranchAt(const Join& join, const LqnActivity* activity);
  // The activity that ends the arriving branch at the join, listed among its branch ends.
  LqnActivity* NewBranchEnd(Join* join, const char* branch_word);
  // A branch that comes to a join the path went on from already joins it, walks the path after
  // it again by itself (an or-join's, from another entry: true), or ends.
  bool JoinAfterGoingOn(Join* join, Hyperedge* element, LqnActivity* branch_end, int kind,
                        const Way& way);
  // Keeps the elements that the path after the or-join at `element`, about to be walked, marks
  // visited, once that walk is done.
  void KeepWalkAfter(Hyperedge* element);
  // Whether a branch that comes to the or-join after the path went on from it may walk that path
  // again: the elements it marked are known, and the bounds on walking again allow it.
  bool MayWalkAfterAgain(const Join& join, Hyperedge* element) const;
  // The branch ending with `branch_end` walks the path after the or-join again by itself.
  void WalkAfterAgain(Join* join, Hyperedge* element, LqnActivity* branch_end, const Way& way);
  // The branch waits at the join for the others.
  void WaitAtJoin(Join* join, Hyperedge* element, int kind);
  // The task of the and-fork that parted the branch now coming to the and-join `join`, where the
  // join gathers the branches, when they would come into the join's own task each through an
  // entry of its own (whose graphs cannot join) and the branch can come back to the fork's task;
  // null where the join is in its own task. A branch that comes back there waits for the calls
  // it made on the way, so that the path after the join waits for every branch.
  LqnTask* ForkTaskOfJoin(Hyperedge* join);
  // The path after an and-join gathered in the fork's task goes on from where the join lies.
  void LeaveForkTask(Hyperedge* join);
  // The task an and-fork outside every component parts its branches in when the path has just
  // left that task for it, reaching no other, and a branch comes back there before any and-join:
  // the fork stays in that task, which then waits for every branch (in a task of its own, the
  // branch that came back would answer the call to it, and the others would go on unwaited for).
  // Null where the fork takes a task of its own; otherwise the call left pending for the fork is
  // withdrawn, as the path never left the task.
  LqnTask* CallerToForkIn(Hyperedge* fork);
  // Whether a way from `fork` reaches an element of `task`'s component before any and-join.
  bool BranchComesBackTo(Hyperedge* fork, const LqnTask* task);
  // Whether the branch ending with `end` is in `entry`'s graph of `task`, where a join goes on.
  static bool JoinsIn(const LqnActivity* end, const LqnTask* task, const LqnEntry* entry) {
    return end->Task() == task && end->Entry() == entry;
  }
  // Whether an arrival goes on with the walk after the join the branch that came last is in.
  bool GoesOnFromJoin(const Arrival& arrival, const LqnTask* task, const LqnEntry* entry) const;
  // The branches of an or-join that cannot join it and walk the path after it by themselves.
  std::vector<Rewalk> BranchesThatWalkOn(const Join& join, const LqnEntry* entry,
                                         Hyperedge* element);
  // Links the branches in the join's graph to it and ends the others, but for those that walk
  // on; how many it linked, the last of them in `gathered`.
  int GatherBranches(const Join& join, const LqnEntry* entry, const std::vector<Rewalk>& rewalks,
                     Hyperedge* element, LqnActivity** gathered);
  void PushRewalks(Hyperedge* join, const std::vector<Rewalk>& rewalks);
  // Marks `element` visited, as a walk after an or-join that is walked again undoes (Unwalk).
  void Visit(Hyperedge* element);
  WalkMark MarkWalk() const;
  // Undoes the marks the walk made since `mark`: its elements are unvisited, the joins it made
  // and went on from are forgotten, those it left waiting wait for as many arrivals more, and
  // the stubs it reached may be reached again.
  void Unwalk(const WalkMark& mark);
  // A join at `element` that the path went on from is forgotten, as though never reached; whether
  // there was one.
  bool ForgetGoneOnJoin(Hyperedge* element);
  // The elements of a walk to be walked again are unvisited: the joins there that the path went
  // on from are forgotten, and the stubs there may be reached again.
  void ForgetWalked(const std::vector<Hyperedge*>& elements);
  // Goes on from the first or-join that some of its branches wait at, once nothing else is left
  // to walk from a start point (or from a loop's body): the other branches do not come to it on
  // this walk. Only the joins from the `first` of waiting_joins_ on are taken. False when no
  // branch waits at one.
  bool GoOnFromWaitingJoin(std::size_t first = 0);
  // Whether a branch waits at one of the or-joins from the `first` of waiting_joins_ on.
  bool HasWaitingJoin(std::size_t first) const;
  // Whether following every successor link (each branch of a fork, whatever its connection)
  // leads from `from` to `to`.
  static bool ReachesBySuccessors(const LqnActivity* from, const LqnActivity* to);
  // Pops every call still pending on a branch that waits at a join, but for `except`'s and
  // those of the branches that walk on by themselves (DrainStack).
  void DrainWaiting(Join* join, const Mstack* except,
                    const std::vector<Rewalk>& rewalks = std::vector<Rewalk>());
  // Walks from `from` into each of `following` in turn, each from where the branch stands now
  // and with a copy of the calls pending now (the last one with these calls themselves).
  void WalkEach(Hyperedge* from, const std::vector<Hyperedge*>& following);
  // Walks from `from` into `to` later, from where the branch stands now and with the calls
  // pending now (`last`) or a copy of them.
  void PushWalkOn(Hyperedge* from, Hyperedge* to, bool last);
  // Whether ways after a split at `from` wait in work_ to be walked: a walk that reaches `from`
  // meanwhile came round a ring from one of its ways.
  bool WaysStillToWalk(const Hyperedge* from) const;
  // Whether ways after a split wait in work_ to go on from `activity`.
  bool WaysStillToGoOnFrom(const LqnActivity* activity) const;
  Mstack* NewStack(const Mstack* copy_of);
  // Shares of branch weights that add up to 1; weights below 0 count as 0 and weights adding
  // up to nothing are split equally, each with a warning in the log naming `what`.
  std::vector<float> Shares(std::vector<float> weights, const char* what, Hyperedge* element);
  void ShareInPlace(std::vector<float>* weights, const char* what, Hyperedge* element);
  // The same, with no warning; what had to be mended of the weights.
  struct ShareMends {
    bool below_zero = false;  // a weight below 0, or not a number, taken as 0
    bool split = false;       // weights adding up to nothing, split equally
  };
  static ShareMends MakeShares(std::vector<float>* weights);
  // The probability drawn on each of `branches` of or-fork `fork`, 1 where a branch has none.
  static void BranchProbabilities(Hyperedge* fork, const std::vector<Branch>& branches,
                                  std::vector<float>* probabilities);

  void PushTraverse(Hyperedge* from, Hyperedge* to);
  void PushThen(std::function<void()> then);
  // Pushes `then` to run once the or-joins that branches come to from now on and wait at went
  // on: the path after such a join in a loop's body is walked there, before the body replies,
  // and in a plug-in before the stub's walk of it is done.
  void PushThenAfterWaitingJoins(std::function<void()> then);
  void PushThenAfterWaitingJoins(std::size_t first, std::function<void()> then);
  void RunWork();

  void Start2Lqn(Hyperedge* start);
  void Traverse(Hyperedge* from, Hyperedge* to);
  int FindXing(Hyperedge* from, Hyperedge* to);
  void HandleCrossing(Hyperedge* from, Hyperedge* to);
  void LeaveComponent2Lqn(Hyperedge* element);
  // On a step into a component from outside every component.
  void LeaveOutsideTask();
  void EnterComponent2Lqn(Hyperedge* element);
  // The path comes into `task`: back to a call it made (answered, or forwarded on), or anew,
  // through a new entry that the pending call reaches.
  void ArriveIn(LqnTask* task);
  // Pops the reply of a call that the path has come back from: false when there is none, else
  // its sending activity in `replier`. `kind` names the interaction in the account.
  bool PopReply(const char* kind, LqnActivity** replier);
  void SendReply(LqnActivity* replier, LqnEntry* entry);
  // The branch is back in `task` after the call popped off the stack.
  void ReturnTo(const LqnMessage* call, LqnTask* task);
  // `call` is answered back to its caller: an entry that forwarded it on another way stops.
  void Answered(const LqnMessage& call);
  void ResolveSyncCall(LqnTask* task);
  void ResolveForwarding(LqnTask* task);
  // `entry`'s request, sent on by `sender` (null: by no activity the walk knows) to `target`:
  // a forward where the entry can pass it on, else a call of the sender's.
  void Forward(LqnActivity* sender, LqnEntry* entry, LqnEntry* target);
  // `entry` passes on to `target` the share of its requests that comes on the way walked, as
  // well as those it passed on there before; `sender` answers the others.
  void ForwardShare(LqnActivity* sender, LqnEntry* entry, LqnEntry* target);
  void Edge2Lqn(Hyperedge* element, Hyperedge* from);
  void Responsibility2Lqn(Hyperedge* element, const std::vector<Hyperedge*>& following);
  void Fork2Lqn(Hyperedge* fork, int kind);
  // Walks branch `index` of the fork in fork_walks_[slot], and the others after it.
  void ForkBranch(std::size_t slot, std::size_t index);
  void Join2Lqn(Hyperedge* join, const char* word, int kind, const char* branch_word, int incoming,
                const std::vector<Hyperedge*>& following);
  void Stub2Lqn(Stub* stub, Hyperedge* from, const std::vector<Hyperedge*>& following);
  // `first_reach`: whether the walk reached the stub for the first time.
  void DynamicStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                       const std::vector<Hyperedge*>& following, bool first_reach);
  void PluginBranch(const std::shared_ptr<PluginWalk>& walk, std::size_t index);
  void FinishPluginBranch(const std::shared_ptr<PluginWalk>& walk, std::size_t index);
  // The path after a stub, from the ways out of its plug-ins: one goes on where it stands, more
  // meet in `join` (one made for a static stub) first, or in the caller (CallerToMeetIn).
  void GoOnAfterStub(Stub* stub, LqnTask* task, const std::vector<StubExit>& exits,
                     LqnActivity* join, const std::vector<Hyperedge*>& following);
  // The task that called the stub's `task`, where the ways out, which only the stub's plug-ins
  // part, meet when some stand there, answered already, and the others in `task` with a call
  // of it pending, or in two entries of `task`. Null where the ways out are not so.
  LqnTask* CallerToMeetIn(const LqnTask* task, const std::vector<StubExit>& exits);
  // Brings `exits`, ways out of the stub's plug-ins, together in `meeting` (in `join`, or in
  // an or-join of their own where they are several) and stands where they meet.
  void GatherWaysOut(Stub* stub, LqnTask* task, LqnTask* meeting,
                     const std::vector<StubExit>& exits, LqnActivity* join);
  // Whether each two of `exits`, ways out of a stub's plug-ins, that leave by different exits
  // were parted by a choice, not run side by side.
  bool AlternativeWaysOut(const std::vector<StubExit>& exits) const;
  // The path after a stub whose ways out leave by several of its exits (`nexts`, the elements
  // after them): each exit's path goes on from its own ways out, as often as they are taken.
  void GoOnThroughEachExit(Stub* stub, LqnTask* task, const std::vector<StubExit>& exits,
                           LqnActivity* join, const std::vector<Hyperedge*>& nexts);
  // The map being walked, the stub it is a plug-in of and the ways out of that stub found so far.
  struct PluginScope {
    Map* map;
    Stub* stub;
    std::vector<StubExit>* exits;
  };
  // The walk goes into `plugin` of `stub`, gathering the ways out in `exits`; what it was in
  // before is given back for LeavePlugin.
  PluginScope EnterPlugin(Map* plugin, Stub* stub, std::vector<StubExit>* exits);
  void LeavePlugin(const PluginScope& kept);
  // Whether the walk in a plug-in map stopped, without ending, in the stub's task: at elements
  // walked before, where the path is taken to go through the stub.
  bool WentOnInside(LqnTask* task, Stub* stub, Map* plugin);
  // A walk through `plugin` from `start` came out by `exits` (from `first` on) or none; `walked`:
  // whether it walked anything. One that walked is kept for the walks after it. One that
  // stopped at once, its start walked before, where the walk before came out by no exit, ends
  // inside as that one did: true (the log says so). False where no such walk before says.
  bool FollowEarlierWalk(Stub* stub, Map* plugin, Hyperedge* start, bool walked,
                         std::vector<StubExit>* exits, std::size_t first);
  // A plug-in with no start bound to the way in: the log says the stub works in its place.
  void LogStubInPlace(Stub* stub, Map* plugin);
  // Whether `plugin` is a map whose walk is under way around the stub (the stub lies in it, or
  // in a plug-in entered from it): entered again, it would be walked inside itself without
  // bound, so the way ends at the stub, which the log says (for the plug-in's share of a
  // dynamic stub).
  bool EntersOwnPlugin(Stub* stub, Map* plugin);
  void StaticStub2Lqn(Stub* stub, Hyperedge* from, LqnTask* task,
                      const std::vector<Hyperedge*>& following, bool first_reach);
  // A plug-in that another stub on this path walked whole is walked again for `stub`, reached
  // for the first time (`first_reach`), or by another entry where none of its walks on this path
  // walked the plug-in from that start (WalkedFrom): the marks of its last walk are undone. Not
  // while its walk is under way, nor for a stub that walk reached (a ring through the plug-in),
  // nor past the bounds on walking again that the or-joins' walks share.
  void WalkPluginAgain(Map* plugin, Stub* stub, bool first_reach);
  // Whether a walk of this start point's path through `plugin` of `stub` walked on from `start`.
  bool WalkedFrom(Stub* stub, Map* plugin, Hyperedge* start) const;
  // Where the walk from a stub, reached for the first time, begins its marks: they end once its
  // plug-ins and the path after it are walked. (Not one without plug-ins that its ways meet at.)
  void KeepStubWalk(Stub* stub);
  // A stub reached again, from `from`, by another way than the one whose walk through it and on
  // after it is done: the elements of that walk are unvisited, and the stubs it reached are
  // reached anew, so that this way walks them too, as the design runs them once for each way.
  // False (nothing unvisited) where the way came round a ring from the stub (its map leads from
  // the stub to `from`, or a walk begun before the stub's, through a stub with plug-ins, is not
  // done), where that walk came to an and-join (which gathers the two ways), or to an or-join
  // after a stub without plug-ins, was cut short since, or where the walking again is past its
  // bounds.
  bool WalkStubAgain(Stub* stub, Hyperedge* from);
  // The walk goes into `plugin` (BeginPluginWalk gives where its marks begin) and comes out of
  // it: what it visited is kept for WalkPluginAgain.
  std::size_t BeginPluginWalk(Map* plugin);
  void EndPluginWalk(Map* plugin, std::size_t begun);
  void End2Lqn(Hyperedge* end_point);
  // A way of a loop's body that ends at `end_point` (named `name`) away from the body's task,
  // which waits for it, comes back to that task, its calls since waited for, and ends there.
  // False, and nothing done, otherwise. `in_plugin`: the way ends inside a stub's plug-in.
  bool EndWhereWaitedFor(Hyperedge* end_point, const std::string& name, bool in_plugin);
  // A way that ends after leaving a task whose call another way answered comes back to that task,
  // its calls since waited for, and ends there. False, and nothing done, otherwise.
  bool EndInAnsweredTask(Hyperedge* end_point, const std::string& name);
  // Whether a way still to walk parted from the branch's after it left `task`, with the calls
  // since: the entries that would bring this way back to `task` are that way's too.
  bool WayToWalkLeftAfter(const LqnTask* task) const;
  void Loop2Lqn(Hyperedge* loop, const std::vector<Hyperedge*>& following);
  // The body of a loop or ring whose head is `head` in `task`: walked from `body` in a task of
  // its own that the head calls, then the path goes on from `loop` to `exit` (for a ring, along
  // its ways out: `exit` null).
  void WalkLoopBody(Hyperedge* loop, LqnTask* task, LqnActivity* head, Hyperedge* body,
                    Hyperedge* exit, const Ring& ring);
  // After a ring's body: on along its way out, or its ways out as alternatives by their shares.
  void LeaveRing(Hyperedge* join, const Ring& ring);
  // A way of the innermost loop's body back at its loop or ring: the calls it made on the way
  // wait for their answers, at each pass.
  void BackRound();
  // The ring through or-join `join` (see Ring), or none where the design holds none the model
  // can go round: ways that part other than at or-forks, stubs with plug-ins, loops, rings
  // inside it, another way in, a way out from another component, or none.
  Ring RingAt(Hyperedge* join);
  // The path goes on from an or-join: round its ring as a loop, or on.
  void GoOnFromJoinElement(Hyperedge* join, const Ring& ring);
  // Whether the walk from `from` to `to` leaves the ring whose body is being walked.
  bool LeavesRing(const Hyperedge* from, const Hyperedge* to) const;
  void Pass2Lqn(Hyperedge* element, const std::vector<Hyperedge*>& following, const char* error);
  // Pops every message of `stack` (the current one by default); calls never answered become
  // asynchronous.
  void DrainStack(Mstack* stack = nullptr);

  // The branches leaving `element`, in node order, into `branches`.
  static void OutgoingBranches(Hyperedge* element, std::vector<Branch>* branches);
  // The elements after `element`, in node order, into `elements`; the first of them (null: none);
  // how many there are, and how many before it.
  static void FollowingElements(Hyperedge* element, std::vector<Hyperedge*>* elements);
  // The elements before `element`, in node order, into `elements`.
  static void PrecedingElements(Hyperedge* element, std::vector<Hyperedge*>* elements);
  static Hyperedge* FirstFollowing(Hyperedge* element);
  static int CountFollowing(Hyperedge* element);
  static int CountPreceding(Hyperedge* element);

  std::unique_ptr<Lqn> model_;
  std::vector<std::unique_ptr<Mstack>> stacks_;
  Mstack* current_stack_ = nullptr;
  int last_stack_number_ = 1;
  Map* current_map_ = nullptr;
  // A loop body being walked: the task standing in for the loop's task, the tasks that wait on
  // the calls that led to the loop (its own task among them), and the tasks standing in for
  // those in the body. A waiting task called from the body would call itself in the end.
  struct LoopScope {
    Hyperedge* loop;
    LqnTask* body;
    std::unordered_set<const LqnTask*> waiting;
    std::unordered_map<const LqnTask*, LqnTask*> stand_ins;
    // The innermost and-fork whose branch the loop lies on; null for none.
    const void* side_by_side;
    // For a ring through an or-join (`loop`): the ways that leave it, which the body does not
    // walk.
    std::vector<Branch> exits = {};
  };
  // The loop bodies being walked, the innermost last.
  std::vector<LoopScope> loop_scopes_;
  std::vector<Hyperedge*> root_starts_;
  Stub* current_stub_ = nullptr;
  // The ways out of the current stub's plug-ins found so far.
  std::vector<StubExit>* stub_exits_ = nullptr;
  FILE* log_ = nullptr;
  std::vector<Work> work_;
  std::size_t walks_on_ = 0;  // the WALK_ON items in work_
  std::vector<std::function<void()>> thens_;
  // The forks whose branches are being walked, the innermost last: fork_walks_used_ of them,
  // the slots above kept with their lists for the next forks.
  std::vector<ForkWalk> fork_walks_;
  std::size_t fork_walks_used_ = 0;
  // The elements after the one being walked.
  std::vector<Hyperedge*> following_;
  Position at_;
  // The ways the walk takes, shared out once it is done.
  WaySharing ways_;
  // Every join the walk from the current start point has reached, and the or-joins that
  // branches wait at, in the order they were first reached.
  std::unordered_map<Hyperedge*, Join> joins_;
  std::vector<Hyperedge*> waiting_joins_;
  // The activity of each and-fork walked, and the task the next join made goes in (null: its
  // own), as ForkTaskOfJoin found.
  std::unordered_map<const Hyperedge*, LqnActivity*> and_forks_;
  LqnTask* join_task_ = nullptr;
  // The and-forks outside every component whose branches part in the task the path came from
  // (CallerToForkIn), with that task.
  std::unordered_map<const Hyperedge*, LqnTask*> forks_in_caller_;
  Hyperedge* walking_start_ = nullptr;  // the start point whose paths are being walked
  // The ways the walk goes on with from a join, kept for the next join.
  std::vector<Way> join_ways_;
  // Every stub the walk has reached, with the element it came from.
  std::set<std::pair<Hyperedge*, Hyperedge*>> stub_arrivals_;
  // Each plug-in's last whole walk on the walk from the current start point: the elements it
  // visited; and the plug-ins whose walk is under way.
  // A walk's elements are a stretch of visit_log_ while that stays as it was (the walks of
  // plug-ins nested in each other share it), and a list of their own once Unwalk would cut the
  // stretch short.
  struct PluginWalkMarks {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool own = false;  // the elements are in `elements`, not in visit_log_
    std::vector<Hyperedge*> elements;
  };
  std::unordered_map<Map*, PluginWalkMarks> plugin_walks_;
  // The elements of a plug-in's last whole walk.
  std::pair<Hyperedge* const*, Hyperedge* const*> PluginWalkElements(
      const PluginWalkMarks& marks) const;
  std::unordered_map<Map*, int> plugins_walking_;
  // Whether the walks of this start point's path through a stub's plug-in, begun at a start
  // point of it, came out by an exit of the stub (false: they ended inside).
  std::map<std::tuple<Stub*, Map*, Hyperedge*>, bool> plugin_walks_out_;
  // The elements each stub with plug-ins marked visited, from its first reach through the walk
  // after it: from begin to end of visit_log_, known once that walk is done, while no Unwalk
  // since (from the unwalks-th on) cut the log below end.
  struct StubWalkMarks {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t unwalks = 0;
    bool known = false;
    // The stubs it reached: stub_arrival_log_ from `arrivals` to `arrivals_end`.
    std::size_t arrivals = 0;
    std::size_t arrivals_end = 0;
  };
  std::unordered_map<Stub*, StubWalkMarks> stub_walks_;
  // What the walk marked, in order, for Unwalk: the elements it visited first, the joins it
  // came to again and the stubs it reached.
  std::vector<Hyperedge*> visit_log_;
  std::vector<Hyperedge*> join_arrival_log_;
  std::vector<std::pair<Hyperedge*, Hyperedge*>> stub_arrival_log_;
  // Where each Unwalk cut visit_log_, in order.
  std::vector<std::size_t> unwalk_cuts_;
  // The branches walked on by themselves after or-joins; past a bound, such a branch ends at
  // its join, so that joins after joins cannot make the walk grow without end.
  int rewalks_ = 0;
  // The elements the walk marked visited, and how many of those marks Unwalk undid: a bound on
  // the walking again, as the walks after joins may each walk a whole map.
  std::size_t walked_ = 0;
  std::size_t walked_again_ = 0;
  // The element TaskOf was last asked about, and its task.
  Hyperedge* task_of_element_ = nullptr;
  LqnTask* task_of_ = nullptr;
  // The last two elements ContainingReference found the component of, and those components: a
  // crossing asks about the elements on either side of it once to find it and once to make it.
  struct Contained {
    Hyperedge* element = nullptr;
    ComponentReference* reference = nullptr;
  };
  Contained contained_[2];
  int contained_last_ = 0;
};

#endif
