// The call graph of an LQN model as a solver follows it: from each entry of a reference task,
// chain by chain along the requests the entries send (their activities' calls and their
// forwarding). A chain that comes back to a task already on it is refused when both requests to
// that task are synchronous and no asynchronous request lies on the chain below the first of
// them (the task would wait for itself), or when both go to the same entry; any other such chain
// stops there.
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

// Where a solver starts the chains it judges: the roots, then every other entry in turn (as it
// reads a model it follows the requests of each entry's graph with nothing below it).
std::vector<std::size_t> CallChainStarts(const LqnCallGraph& graph);

// The first chain a solver refuses, from one of CallChainStarts, as the entries it passes from
// there to the entry that its last request goes to; empty when there is none. Chains that share a
// state (lqn_call_graph.cc) are followed on once, so the time grows with the states, not with the
// chains, which double at every level of entries that call two of the next.
std::vector<std::size_t> RefusedCallChain(const LqnCallGraph& graph);

#endif
