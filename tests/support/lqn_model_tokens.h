// The words of an LQN model file as a solver's reader cuts them: names and numbers, and each of
// "->", ":", ";", "+", "&", "(", ")", "[" and "]" on its own; comments ("#" to the line's end)
// left out. Shared by the tests' readings of the model files the generator writes.
#ifndef TARVIK_TESTS_SUPPORT_LQN_MODEL_TOKENS_H
#define TARVIK_TESTS_SUPPORT_LQN_MODEL_TOKENS_H

#include <string>
#include <vector>

struct LqnModelToken {
  std::string text;
  int line;
};

std::vector<LqnModelToken> LqnModelTokens(const std::string& text);

#endif
