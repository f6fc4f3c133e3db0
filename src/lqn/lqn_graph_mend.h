// The activity graphs as a solver takes them, mended once the walk is done. A solver goes
// through an entry's activities fork by fork: it passes a join only from the innermost fork of
// the join's own kind whose branches lead to everything the join gathers, once those branches
// are done, and goes on from the join as often as it came to that fork. So:
// - a branch of an or-fork that is never taken (its probability is written as 0) is left out,
//   with the activities that only it leads to;
// - a join whose branches come from a fork of the other kind takes that fork's kind: the walk
//   went on from it once, when every branch had come;
// - an or-join that gathers some of an or-fork's branches gets a fork of its own for them,
//   between the or-fork and those branches, so that what follows it runs as often as they do;
// - a solver matches a join to its fork as the fork's first branch reaches it, and finds a
//   cycle when that branch goes to the join directly while another passes a join of its own on
//   the way: such a branch is written first.
#ifndef TARVIK_LQN_LQN_GRAPH_MEND_H
#define TARVIK_LQN_LQN_GRAPH_MEND_H

#include <functional>
#include <string>

class Lqn;

// `note` is told each change.
void MendActivityGraphs(Lqn* model, const std::function<void(const std::string&)>& note);

#endif
