// Which design file start-up opens. Only a command line of exactly one word besides the program
// name names a design, and the count is taken before the toolkit removes its own options; so
// "tarvik plan.ucm -sync" opens nothing, and neither does "tarvik -sync", whose one word the
// toolkit takes. Kept free of the toolkit so the rule can be checked without a display.
#ifndef TARVIK_UI_START_UP_ARGUMENTS_H
#define TARVIK_UI_START_UP_ARGUMENTS_H

#include <string>

// Before the toolkit sees the command line.
inline bool HasSingleWord(int argc) { return argc == 2; }

// After the toolkit took its options: the design to open, or an empty text for none.
inline std::string DesignFileArgument(bool single_word_before, int argc_after,
                                      char* const argv_after[]) {
  if (!single_word_before || argc_after < 2 || argv_after == nullptr || argv_after[1] == nullptr)
    return "";
  return argv_after[1];
}

#endif
