// A strict reading of an LQN model file, as a solver would read it: the sections in order, each
// closed by its -1; identifiers of two characters or more and numbers where they belong; at least
// one task; every processor, task, entry and activity referred to defined exactly once; every
// entry started by an activity of its own task; probabilities between 0 and 1, none 0, those of
// an or-fork adding up to 1 as read (six decimals a millionth short are refused); an activity in
// the list before "->" (or its reply) of one statement only; every activity of a task reached
// from exactly one of its entries, so that no join gathers the activities of two entries; no
// activity graph that runs in a circle; every entry called synchronously (or forwarded to by
// one) replying exactly once on every way through its activities, also as a solver counts
// replies, passing a join only from the innermost fork of its kind that leads to all it gathers
// (matched as the fork's first branch reaches it) at that fork's rate; replies only to such
// entries; and no chain of requests from a reference task that comes back to a task it passed.
#ifndef TARVIK_TESTS_SUPPORT_LQN_MODEL_CHECK_H
#define TARVIK_TESTS_SUPPORT_LQN_MODEL_CHECK_H

#include <string>
#include <vector>

struct LqnModelCheck {
  // What a solver refuses, one line a problem; empty when nothing is.
  std::vector<std::string> problems;
  // What a solver accepts with a warning: the tasks, other than reference tasks, that no call or
  // forwarding reaches.
  std::vector<std::string> tasks_without_requests;
};

LqnModelCheck CheckLqnModel(const std::string& text);

// The problems alone.
std::vector<std::string> LqnModelProblems(const std::string& text);

// The problems as one text for a test's failure message.
std::string LqnModelReport(const std::string& text);

#endif
