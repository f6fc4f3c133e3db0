/*
 * Reads MIF text in one pass, then judges the collected statements in two more. The first pass
 * keeps a stack of open statements and gives each value to the innermost one, while a list
 * parallel to the statements remembers which values were quoted. A problem is noted and reading
 * goes on, so one call can report several. Rules that need a statement's whole value list or the
 * whole colour catalog wait until the text has been read: string and inch values first, then
 * object colours, and last the opening statement.
 */
#include "support/mif_tokenizer.h"

#include <cctype>
#include <cstring>
#include <regex>
#include <set>

namespace {

// A token that is not in this set is reported, but its statement is still read, so a new kind of
// statement in the written files needs an entry here.
const std::set<std::string>& KnownTokens() {
  static const std::set<std::string> tokens = {
      "MIFFile",     "ColorCatalog", "Color",          "ColorTag",    "ColorCyan",   "ColorMagenta",
      "ColorYellow", "ColorBlack",   "ColorAttribute", "PenWidth",    "PolyLine",    "NumPoints",
      "Point",       "Polygon",      "Fill",           "Arc",         "ArcRect",     "ArcTheta",
      "ArcDTheta",   "TextLine",     "TLOrigin",       "TLAlignment", "Font",        "FAngle",
      "FSize",       "String",       "DashedPattern",  "DashedStyle", "NumSegments", "DashSegment",
      "ObColor"};
  return tokens;
}

// Tokens whose one value is a string, and those whose values are all lengths in inches.
const std::set<std::string> kStringTokens = {"ColorTag", "ObColor", "String", "FAngle"};
const std::set<std::string> kInchTokens = {"Point", "TLOrigin", "ArcRect"};

// Ends an unquoted value. The double quote is not a delimiter, so 1.5" stays one value together
// with its inch mark.
bool IsDelimiter(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '<' || c == '>' || c == '`' ||
         c == '#';
}

// The quotes are gone from the text, so the flag is what tells the string `12' from the number 12
// in the later checks.
struct Value {
  std::string text;
  bool quoted = false;
};

}  // namespace

MifReading ReadMif(const std::string& text) {
  MifReading reading;
  std::vector<std::string>& problems = reading.problems;
  std::vector<std::vector<Value>> values;  // per statement
  // Holds indexes into the statements and values rather than pointers, because both vectors may
  // move their contents as they grow.
  std::vector<std::size_t> open;
  // Takes 12, -0.25", .5 and 12pt. The digits must end in a digit, so "4." is refused.
  const std::regex number(R"(-?[0-9]*\.?[0-9]+(\"|pt|mm|cm|in|pc)?)");
  const std::regex word("[A-Za-z][A-Za-z0-9]*");
  const auto add_value = [&](const Value& value) {
    if (open.empty()) {
      problems.push_back("a value outside any statement: " + value.text);
      return;
    }
    values[open.back()].push_back(value);
  };

  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (c == '#') {
      while (at < text.size() && text[at] != '\n') ++at;
    } else if (c == '<') {
      ++at;
      const std::size_t start = at;
      while (at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]))) ++at;
      MifStatement statement;
      statement.token = text.substr(start, at - start);
      // Taken before this statement is pushed: in <Font <FSize 12pt>> Font gets 0 and FSize gets
      // 1.
      statement.depth = static_cast<int>(open.size());
      if (statement.token.empty()) problems.push_back("a statement without a token");
      if (!statement.token.empty() && KnownTokens().count(statement.token) == 0) {
        problems.push_back("unknown token " + statement.token);
      }
      // The size before the append is the index the new statement is about to have; the two
      // appends below keep statements and values in step.
      open.push_back(reading.statements.size());
      reading.statements.push_back(statement);
      values.emplace_back();
    } else if (c == '>') {
      ++at;
      if (open.empty()) {
        problems.push_back("a > that closes nothing at byte " + std::to_string(at - 1));
      } else {
        open.pop_back();
      }
    } else if (c == '`') {
      ++at;
      Value value;
      value.quoted = true;
      bool closed = false;
      while (at < text.size()) {
        const char d = text[at++];
        if (d == '\'') {
          closed = true;
          break;
        }
        // Without the cast, a byte from 0x80 up could be negative where char is signed and pass
        // for a control character.
        if (static_cast<unsigned char>(d) < 0x20 || d == '`') {
          problems.push_back("a raw control character or grave accent in a string");
        }
        if (d != '\\') {
          value.text += d;
          continue;
        }
        // A backslash as the last byte yields a null character here, which lands in the default
        // case; the string is then also reported as not ended.
        const char e = at < text.size() ? text[at++] : '\0';
        switch (e) {
          case '\\':
            value.text += '\\';
            break;
          case 'Q':
            value.text += '`';
            break;
          case 'q':
            value.text += '\'';
            break;
          case '>':
            value.text += '>';
            break;
          case 't':
            value.text += '\t';
            break;
          default:
            problems.push_back(std::string("an unknown escape \\") + e + " in a string");
        }
      }
      if (!closed) problems.push_back("a string that does not end");
      add_value(value);
    } else {
      // The branches above have taken every delimiter, so at least one byte is consumed here and
      // the outer loop always advances.
      const std::size_t start = at;
      while (at < text.size() && !IsDelimiter(text[at])) ++at;
      Value value;
      value.text = text.substr(start, at - start);
      if (!std::regex_match(value.text, number) && !std::regex_match(value.text, word)) {
        problems.push_back("neither a number nor a word: " + value.text);
      }
      add_value(value);
    }
  }
  if (!open.empty()) problems.push_back(std::to_string(open.size()) + " statements left open");

  // Tags are gathered from all statements before any ObColor is looked up, so the catalog may
  // stand anywhere in the text.
  std::set<std::string> tags;
  for (std::size_t i = 0; i < reading.statements.size(); ++i) {
    MifStatement& statement = reading.statements[i];
    for (const Value& value : values[i]) statement.values.push_back(value.text);
    const std::string& token = statement.token;
    // The count is tested first, so the first value is read only when there is one.
    if (kStringTokens.count(token) != 0 && (values[i].size() != 1 || !values[i][0].quoted)) {
      problems.push_back(token + " without its one string");
    }
    if (kInchTokens.count(token) != 0) {
      for (const Value& value : values[i]) {
        // An inch value such as 1.5" passes, while 1.5 and 36pt are reported. The test for empty
        // text guards back().
        if (value.quoted || value.text.empty() || value.text.back() != '"') {
          problems.push_back(token + " value without its inch mark: " + value.text);
        }
      }
    }
    if (token == "ColorTag" && !statement.values.empty()) tags.insert(statement.values[0]);
  }
  for (const MifStatement& statement : reading.statements) {
    if (statement.token == "ObColor" && !statement.values.empty() &&
        tags.count(statement.values[0]) == 0) {
      problems.push_back("the colour " + statement.values[0] + " is not in the catalog");
    }
  }
  if (reading.statements.empty() || reading.statements[0].token != "MIFFile" ||
      reading.statements[0].values != std::vector<std::string>{"4.0"}) {
    problems.push_back("the file does not begin with <MIFFile 4.0>");
  }
  return reading;
}
