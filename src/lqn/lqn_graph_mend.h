// The activity graphs as a solver takes them, mended once the walk is done. A solver goes
// through an entry's activities fork by fork: it passes a join only from the innermost fork of
// the join's own kind whose branches lead to everything the join gathers, once those branches
// are done, and goes on from the join as often as it came to that fork. So:
// - a branch of an or-fork that is never taken (its probability is written as 0) is left out,
//   with the activities that only it leads to;
// - a join whose branches come from a fork of the other kind takes that fork's kind: the walk
//   went on from it once, when every branch had come;
// - an or-join that gathers some of an or-fork's branches gets a fork of its own for them,
//   between the or-fork and those branches, so that what follows it runs as often as they do.
#ifndef TARVIK_LQN_LQN_GRAPH_MEND_H
#define TARVIK_LQN_LQN_GRAPH_MEND_H

#include <functional>
#include <string>
#include <vector>

class Lqn;
class LqnTask;

// Every mend below, in turn, of a model whose walk is done, as the table of passes orders them
// (lqn_passes.h), but those named in `passes_off` (a test's or a bench's choice): what a solver is
// given. `note` is told each change, after the name of the pass that made it in brackets.
void MendForSolver(Lqn* model, const std::function<void(const std::string&)>& note,
                   const std::vector<std::string>& passes_off = {});

// Leaves out the branches of the task's or-forks that are never taken (their probability is
// written as 0), and what only they lead to. `note` is told each.
void DropBranchesNeverTaken(LqnTask* task, const std::function<void(const std::string&)>& note);

// Walks the graph of each entry of the task as a solver does, mending each join it cannot pass:
// the join takes its fork's kind, or an or-join that gathers some of an or-fork's branches gets
// a fork of its own for them. `note` is told each change.
void MatchJoinsToForks(LqnTask* task, const std::function<void(const std::string&)>& note);

// Both of the above, task by task. `note` is told each change.
void MendActivityGraphs(Lqn* model, const std::function<void(const std::string&)>& note);

// Where a solver matches several joins to one fork, it goes on only from the last it matched
// and never walks what follows the others. Of two such or-joins, the one after the other (else
// the one not gone on from) is parted: each way into it goes on through a copy of it and of what
// follows, which nothing else leads into. Any other such join is noted.
void PartJoinsNotGoneOnFrom(LqnTask* task, const std::function<void(const std::string&)>& note);

// Leaves out every entry that no request reaches from the reference tasks (following every call
// and forwarding), with the activities of its graph, and every task left with no entry: they
// carry no throughput, and a solver stops on some models whose such entries send requests. A task
// that had no entry before stays. `note` is told each one left out.
void LeaveOutUnrequested(Lqn* model, const std::function<void(const std::string&)>& note);

// An entry of no time (its steps take none and wait for no reply, and it does not forward): a
// request of it that waits for no reply waits for nothing, and so does a call of it (waiting for
// the reply) in a task never busy (none of its entries takes time or waits for a reply). In a busy
// task the call waits in the task's queue for the work ahead of it, and stays, unless the calling
// entry takes no time either: a solver, given a chain of requests that takes no time, takes its
// throughput as infinite and fails. Each request mended (until none is left, as its caller's entry
// may then be of no time in turn) is left out where the entry sends no request, and where it sends
// requests that wait for no reply, the caller sends them itself, as often. A call that waits, of an
// entry of no time that forwards in a task that works, goes where the entry forwards it on the
// same terms (the task never busy, or the calling entry of no time), unless that is the caller's
// task or closes a ring of requests. `note` is told each call mended; the entries no longer
// requested go with LeaveOutUnrequested.
void LeaveOutWaitsForIdle(Lqn* model, const std::function<void(const std::string&)>& note);

// Leaves out every task but a reference task whose activities take no time and send no
// request, with the calls to it: it is never busy, and a request to it waits for nothing. A call
// to an entry of it that forwards goes where the entry forwards it, as does a forwarding to it;
// a task whose entry is called without waiting, or by its caller's own task, or forwarded to
// without forwarding on, stays. Then the tasks that only called such tasks, in turn. `note` is
// told each task left out.
void LeaveOutIdleTasks(Lqn* model, const std::function<void(const std::string&)>& note);

// Leaves out each branch of the task's and-forks that takes no time, sends no request, does not
// reply and ends without a join (a fork keeps one branch): nothing waits for it. `note` is told
// each.
void DropEmptyAndBranches(LqnTask* task, const std::function<void(const std::string&)>& note);

// Leaves out the steps of the task's entries that come after a reply on every way to them and
// take no time, send no request and do not reply, nor lead to a step that does (a second phase
// of no work); a step one branch of an or-fork, not every one, leads to stays. `note` is told
// each entry's.
void DropEmptySecondPhases(LqnTask* task, const std::function<void(const std::string&)>& note);

// A solver counts an entry's replies along its graph, in doubles, but at each fork it takes only
// what the fork's branches add, so a reply made before a fork on the same way counts as none. Of
// each entry:
// - a reply made just before a fork is sent instead from new activities of no service time at
//   the head of each branch of an or-fork (of one branch of an and-fork), at the same moment; an
//   or-fork that the way reaches after some work chooses at the reply instead, each branch doing
//   that work first. Where a later fork on the way would drop the reply again, or no such move
//   is counted, the fork after the reply (a fork that replies itself first becomes a step that
//   replies and a fork after it) goes with its branches (which meet at its join, or end and meet
//   at joins made for them) into a task of its own, which the entry calls in its place; where
//   they cannot (a branch replies, or is entered from elsewhere), the reply stays;
// - where the replies, the shares of the or-forks on the way multiplied and added in doubles as
//   the solver does, come a hair short of 1 (floored at five decimals, 0.99999), every or-fork of
//   the entry writes its largest share a billionth above its six decimals;
// - a solver matches each join to its fork by going up the graph from the join's other branches,
//   and refuses the graph as a cycle should it meet one join twice on the way up from one of them
//   (as it does where branches meet again three times in a row): the entry is named.
// `note` is told each reply moved or kept, each entry whose shares are so written and each entry
// so refused.
void MendRepliesAsSolverCounts(Lqn* model, const std::function<void(const std::string&)>& note);

// A solver counts the calls of an activity whose calls are deterministic (not stochastic) in
// whole numbers: the number of each call, and of a call that waits, that number times the shares
// of the forwardings down the chain from the called entry, each as the file writes it. Each such
// activity whose numbers are not whole is made stochastic: the same calls on average. `note` is
// told each.
void MakeCallsWhole(LqnTask* task, const std::function<void(const std::string&)>& note);

// Tells `note` of the first chain of requests that a solver refuses as a cycle in the call
// graph (lqn_call_graph.h), which no mend here undoes.
void NoteCallCycles(const Lqn& model, const std::function<void(const std::string&)>& note);

// Tells `note` of each entry that takes both requests that wait for its reply (calls and
// forwards) and requests that do not, which a solver refuses.
void NoteMixedRequests(const Lqn& model, const std::function<void(const std::string&)>& note);

#endif
