// A strict reading of an LQN model file, as a solver would read it: the sections in order, each
// closed by its -1; identifiers of two characters or more and numbers where they belong; at least
// one task; every processor, task, entry and activity referred to defined exactly once; every
// entry started by an activity of its own task; probabilities between 0 and 1, none 0, those of
// an or-fork adding up to 1 as read (six decimals a millionth short are refused), no or-fork of
// one branch; an activity in the list before "->" (or its reply) of one statement only; every
// activity of a task reached from exactly one of its entries, so that no join gathers the
// activities of two entries; no activity graph that runs in a circle; every entry called
// synchronously (or forwarded to) replying exactly once on every way through its activities, and
// its replies adding up to 1 as a solver counts them (in doubles, floored at five decimals, each
// fork's branches leaving only what they add, so that a reply before a fork on the same way
// counts as none), passing a join only from the innermost fork of its kind that leads to all it
// gathers (matched the first time a way comes to it, and of the joins a fork matches, the last
// so matched), and no work or request after a join that fork does not go on from, which a solver
// never walks and so loses; replies only to such entries; no
// entry called both with and without a reply; and no chain of requests that a solver refuses as
// a cycle in the call graph (lqn/lqn_call_graph.h); and no file of a whole number of 4,096-byte
// blocks, at whose end a solver's reader fails.
#ifndef TARVIK_TESTS_SUPPORT_LQN_MODEL_CHECK_H
#define TARVIK_TESTS_SUPPORT_LQN_MODEL_CHECK_H

#include <string>
#include <vector>

struct LqnModelCheck {
  // What a solver refuses, one line a problem; empty when nothing is.
  std::vector<std::string> problems;
  // The entries that no request from a reference task reaches (the model leaves them out: they
  // carry no throughput, and a solver stops on some models whose such entries send requests).
  std::vector<std::string> unrequested_entries;
};

LqnModelCheck CheckLqnModel(const std::string& text);

// The problems alone.
std::vector<std::string> LqnModelProblems(const std::string& text);

// The problems as one text for a test's failure message.
std::string LqnModelReport(const std::string& text);

#endif
