// A reader of the MIF files we write, strict about what we use of the language.
//
// The text is split into statements "<Token values ... >": every statement must be closed, its
// token one we write, its values numbers (with a unit mark or not), plain words or strings
// between a grave accent and an apostrophe with only MIF's escapes inside; comments run from "#"
// to the line's end. The file must begin with <MIFFile 4.0>; the tokens that take a string must
// get one, and every colour an object names must be a tag of the file's colour catalog.
#ifndef TARVIK_TESTS_SUPPORT_MIF_TOKENIZER_H
#define TARVIK_TESTS_SUPPORT_MIF_TOKENIZER_H

#include <string>
#include <vector>

struct MifStatement {
  std::string token;
  std::vector<std::string> values;  // strings without their quotes, escapes undone
  int depth = 0;                    // 0 at the top level
};

struct MifReading {
  std::vector<MifStatement> statements;  // in the order they open
  std::vector<std::string> problems;
};

MifReading ReadMif(const std::string& text);

#endif
