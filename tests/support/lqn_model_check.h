// A strict reading of an LQN model file, as a solver would read it: the sections in order, each
// closed by its -1; identifiers and numbers where they belong; every processor, task, entry and
// activity referred to defined exactly once; every entry started by an activity of its own task;
// probabilities between 0 and 1, those of an or-fork adding up to 1; every activity of a task
// reached from one of its entries.
#ifndef TARVIK_TESTS_SUPPORT_LQN_MODEL_CHECK_H
#define TARVIK_TESTS_SUPPORT_LQN_MODEL_CHECK_H

#include <string>
#include <vector>

// What is wrong with the model text, one line a problem; empty when nothing is.
std::vector<std::string> LqnModelProblems(const std::string& text);

// The problems as one text for a test's failure message.
std::string LqnModelReport(const std::string& text);

#endif
