// The call graph of an LQN model as a solver follows it: chain by chain along the requests the
// entries send (their activities' calls and their forwarding), from each entry of a reference
// task and, with its activities' calls only, from every other entry. Each request is judged by
// the first request on the chain to the same task, if any: the chain is refused when both wait
// (both synchronous, with no asynchronous request on the chain at or below the first) or when
// both go to the same entry; otherwise the chain follows the request on all the same. A chain
// that comes back in that way to an entry it has requested before would go round without end
// (the solver either refuses it further on or never ends): it is refused too.
#ifndef TARVIK_LQN_LQN_CALL_GRAPH_H
#define TARVIK_LQN_LQN_CALL_GRAPH_H

#include <cstddef>
#include <vector>

struct LqnRequest {
  enum Kind : int { SYNC = 0, ASYNC = 1, FORWARD = 2 };
  std::size_t to;  // the entry requested
  Kind kind;
};

struct LqnCallGraph {
  std::vector<std::size_t> task_of;               // the task of each entry
  std::vector<std::vector<LqnRequest>> requests;  // the requests each entry sends
  std::vector<std::size_t> roots;                 // the entries of the reference tasks
};

// Where a solver starts the chains it judges, each with nothing below it: the roots, with all
// their requests, then every other entry in turn with its activities' calls but not its
// forwarding (as it reads a model it follows the calls of each entry's activities).
struct LqnChainStart {
  std::size_t entry;
  bool forwards;  // whether the entry's forwarding is followed too
};
std::vector<LqnChainStart> CallChainStarts(const LqnCallGraph& graph);

// The first chain a solver refuses, from one of CallChainStarts, as the entries it passes from
// there to the entry that its last request goes to; empty when there is none.
struct LqnRefusedChain {
  std::vector<std::size_t> entries;
  bool comes_round = false;  // its last request goes to an entry it has requested before
};

// Chains that share a state (lqn_call_graph.cc) are followed on once, so the time grows with the
// states, not with the chains, which double at every level of entries that call two of the next.
LqnRefusedChain RefusedCallChain(const LqnCallGraph& graph);
// The same, with the tasks of each state in a ring searched for from its entry on its own, as the
// search does where the tasks that chains can come back to would be too many to keep for every
// entry (for the tests of both ways).
LqnRefusedChain RefusedCallChainSearchingEachState(const LqnCallGraph& graph);

#endif
