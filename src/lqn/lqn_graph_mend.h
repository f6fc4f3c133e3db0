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

class Lqn;

// Every mend below, in turn, of a model whose walk is done, with the replies' (MendReplies) after
// the entries that no request reaches are left out: what a solver is given.
void MendForSolver(Lqn* model, const std::function<void(const std::string&)>& note);

// `note` is told each change.
void MendActivityGraphs(Lqn* model, const std::function<void(const std::string&)>& note);

// Leaves out every entry that no request reaches from the reference tasks (following every call
// and forwarding), with the activities of its graph, and every task left with no entry: they
// carry no throughput, and a solver stops on some models whose such entries send requests. A task
// that had no entry before stays. `note` is told each one left out.
void LeaveOutUnrequested(Lqn* model, const std::function<void(const std::string&)>& note);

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

// Tells `note` of the first chain of requests that a solver refuses as a cycle in the call
// graph (lqn_call_graph.h), which no mend here undoes.
void NoteCallCycles(const Lqn& model, const std::function<void(const std::string&)>& note);

// Tells `note` of each entry that takes both requests that wait for its reply (calls and
// forwards) and requests that do not, which a solver refuses.
void NoteMixedRequests(const Lqn& model, const std::function<void(const std::string&)>& note);

#endif
