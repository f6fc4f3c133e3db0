/*
 * Cuts a model text into tokens in one pass from left to right, giving each the number of its
 * line, counted from 1.
 */
#include "support/lqn_model_tokens.h"

#include <cctype>

std::vector<LqnModelToken> LqnModelTokens(const std::string& text) {
  std::vector<LqnModelToken> tokens;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Tested before the other blanks: isspace also accepts a newline, and the line count would
    // then be lost.
    if (c == '\n') {
      ++line;
      ++i;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '>') {
      tokens.push_back({"->", line});
      i += 2;
    } else if (std::string(":;+&()[]").find(c) != std::string::npos) {
      tokens.push_back({std::string(1, c), line});
      ++i;
    } else {
      std::size_t end = i;
      // The tests above have ruled out each of these stops at i, so a word has at least one
      // character and the scan moves on. A "-" stops it only before ">": "-1" stays whole, "a->b"
      // gives "a", "->", "b", and "1e+5" is cut at its "+".
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             std::string("#:;+&()[]").find(text[end]) == std::string::npos &&
             !(text[end] == '-' && end + 1 < text.size() && text[end + 1] == '>'))
        ++end;
      tokens.push_back({text.substr(i, end - i), line});
      i = end;
    }
  }
  return tokens;
}
