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

// Every mend below, in turn, of a model whose walk is done: what a solver is given.
void MendForSolver(Lqn* model, const std::function<void(const std::string&)>& note);

// `note` is told each change.
void MendActivityGraphs(Lqn* model, const std::function<void(const std::string&)>& note);

// A solver counts an entry's replies along its graph, but at each fork it takes only what the
// fork's branches send, so a reply made before a fork on the same way counts as none. Such a
// reply that reaches the fork through activities that take no time and make no call is sent
// instead from a new activity of no service time at the head of each branch of an or-fork (of
// one branch of an and-fork), which replies at the same moment: unless a later fork on the way
// would drop it again, when it stays where it is. `note` is told each reply moved or kept.
void MoveRepliesPastForks(Lqn* model, const std::function<void(const std::string&)>& note);

// A solver adds up an entry's replies in doubles, the share of each or-fork on the way times the
// rate the fork was reached at, and floors the sum at five decimals: shares that add up to
// exactly 1 in decimals can give 0.99999. Every or-fork of such an entry then writes its largest
// share a billionth above its six decimals, which no rounding of the sums undoes. `note` is told
// each entry whose shares are so written.
void PadShares(Lqn* model, const std::function<void(const std::string&)>& note);

// Leaves out every entry that no request reaches from the reference tasks (following every call
// and forwarding), with the activities of its graph, and every task left with no entry: they
// carry no throughput, and a solver stops on a request sent from such an entry. A task that had
// no entry before stays. `note` is told each one left out.
void LeaveOutUnrequested(Lqn* model, const std::function<void(const std::string&)>& note);

// A solver matches each join to its fork by going up the graph from the join's other branches,
// and refuses the graph as a cycle should it meet one join twice on the way up from one of them:
// as it does when branches that meet again follow a join and are followed by another join (three
// forks whose branches meet again, one after the other). Tells `note` of each entry so refused,
// which no mend here undoes.
void NoteActivityCycles(const Lqn& model, const std::function<void(const std::string&)>& note);

// Tells `note` of the first chain of requests that a solver refuses as a cycle in the call
// graph (lqn_call_graph.h), which no mend here undoes.
void NoteCallCycles(const Lqn& model, const std::function<void(const std::string&)>& note);

#endif
