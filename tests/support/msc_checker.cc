/*
 * Checks a chart line by line and stops at the first problem. The text is split into lines, then
 * the header, the declarations and the events are read in that order, each stage handing the next
 * the index of its first line. An empty string means "no problem" throughout. The declarations
 * fill the set of live instances; the events then take instances out of it, match each receipt to
 * its message, and keep a stack of open inline expressions. What is still left in these when the
 * lines run out is a problem too.
 */
#include "support/msc_checker.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A text shorter than the prefix compares unequal, so no length test is needed here.
bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The length test must come first: the unsigned subtraction would wrap for a shorter text, and
// compare would throw.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A name of the chart format: letters, digits, "_" and "." of ASCII, not empty, and no word of
// the format itself (in any case).
bool IsName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!allowed) return false;
  }
  static const std::set<std::string> kWords = {
      "action", "all",  "alt",   "begin",    "condition", "end",     "endinstance",
      "endmsc", "from", "in",    "instance", "loop",      "msc",     "mscdocument",
      "out",    "par",  "reset", "set",      "text",      "timeout", "to"};
  // The words are stored in lower case, so "Loop" and "LOOP" are refused like "loop".
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return kWords.count(lower) == 0;
}

// An instance's name: a name, or a name and a role in square brackets, "Name[role]".
bool IsInstanceName(const std::string& name) {
  // For "Bob[admin]" the bracket is at 3 and the size is 10, so the role is the 5 characters from
  // 4. A closing bracket at the end is required first, which keeps the length from wrapping.
  // IsName refuses further brackets in either part.
  const std::size_t open = name.find('[');
  if (open == std::string::npos) return IsName(name);
  return name.back() == ']' && IsName(name.substr(0, open)) &&
         IsName(name.substr(open + 1, name.size() - open - 2));
}

// A message's name and number: "<name>,<digits>".
bool IsMessageLabel(const std::string& label) {
  // "ping,12" passes; "ping," has no digits and ",12" has no name, so both fail.
  const std::size_t comma = label.rfind(',');
  if (comma == std::string::npos || comma + 1 == label.size()) return false;
  for (std::size_t i = comma + 1; i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9') return false;
  }
  return IsName(label.substr(0, comma));
}

// The text between the quotes of a character string: a quote inside is written twice.
bool IsQuotedText(const std::string& text) {
  // A quote must be followed by its twin, and the pair is skipped together: "it''s" passes, "it's"
  // fails, and so does a run of three quotes.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\'') continue;
    if (i + 1 == text.size() || text[i + 1] != '\'') return false;
    ++i;
  }
  return true;
}

// What stands between `open` and `close` at the ends of `text`, when it is framed so.
bool Framed(const std::string& text, const std::string& open, const std::string& close,
            std::string* inside) {
  // The two lengths are added so that the opening and the closing cannot share characters. On
  // failure the output string is left as it was.
  if (text.size() < open.size() + close.size() || text.compare(0, open.size(), open) != 0 ||
      text.compare(text.size() - close.size(), close.size(), close) != 0)
    return false;
  *inside = text.substr(open.size(), text.size() - open.size() - close.size());
  return true;
}

// An event's text after its instance: an action, a condition or a timer event.
bool IsEvent(const std::string& rest) {
  std::string inside;
  if (Framed(rest, "action '", "';", &inside)) return IsQuotedText(inside);
  if (Framed(rest, "condition [", "];", &inside)) return IsName(inside);
  // A timer event holds two names around a comma, as in "set T1,p;". IsName refuses commas, so a
  // second one fails. The frame is anchored at the start, so "set " does not match within "reset
  // ".
  for (const char* timer : {"set ", "reset ", "timeout "}) {
    if (!Framed(rest, timer, ";", &inside)) continue;
    const std::size_t comma = inside.find(',');
    return comma != std::string::npos && IsName(inside.substr(0, comma)) &&
           IsName(inside.substr(comma + 1));
  }
  return false;
}

// Holds the state of one chart. Run does not clear it, so each text needs a new object.
class Checker {
 public:
  std::string Run(const std::string& text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines_.push_back(line);
    // Tested on the text itself, since getline gives the same lines with or without a final line
    // end.
    if (text.empty() || text.back() != '\n') return "the file does not end with a line end";
    std::size_t at = 0;
    std::string problem = Header(&at);
    if (problem.empty()) problem = Declarations(&at);
    if (problem.empty()) problem = Events(&at);
    return problem;
  }

 private:
  // The index counts from 0 and the message from 1. An index past the last line is allowed and
  // shown as the end of the file, so callers may report a line that is not there.
  std::string At(std::size_t at, const std::string& what) const {
    return "line " + std::to_string(at + 1) + ": " + what +
           (at < lines_.size() ? " [" + lines_[at] + "]" : " [end of file]");
  }

  std::string Header(std::size_t* at) {
    // Makes the direct reads of the first four lines below valid.
    if (lines_.size() < 4) return At(0, "too short");
    if (!StartsWith(lines_[0], "mscdocument ") || !EndsWith(lines_[0], ";"))
      return At(0, "no mscdocument line");
    // 12 is the length of "mscdocument " and 13 adds the semicolon: "mscdocument A;" has 14
    // characters, which leaves the one-letter name.
    const std::string name = lines_[0].substr(12, lines_[0].size() - 13);
    if (!IsName(name)) return At(0, "bad chart name");
    if (lines_[1] != "msc " + name + ";") return At(1, "the msc line does not repeat the name");
    if (!lines_[2].empty()) return At(2, "no empty line after the header");
    if (!StartsWith(lines_[3], "/* UCM Design: ")) return At(3, "no comment block");
    // Starts on the opening line of the comment, so a close on that same line is caught as well.
    std::size_t i = 3;
    for (; i < lines_.size() && lines_[i] != "*/"; ++i) {
      if (lines_[i].find("*/") != std::string::npos) return At(i, "the comment is closed early");
    }
    if (i >= lines_.size()) return At(i, "the comment block is not closed");
    if (i + 1 >= lines_.size() || !lines_[i + 1].empty()) return At(i + 1, "no empty line");
    *at = i + 2;
    return "";
  }

  std::string Declarations(std::size_t* at) {
    std::size_t i = *at;
    // An empty line ends the list, which may itself be empty.
    for (; i < lines_.size() && !lines_[i].empty(); ++i) {
      const std::string& line = lines_[i];
      if (!EndsWith(line, ": instance;")) return At(i, "not an instance declaration");
      // 11 is the length of ": instance;".
      const std::string name = line.substr(0, line.size() - 11);
      if (!IsInstanceName(name)) return At(i, "bad instance name");
      if (!declared_.insert(name).second) return At(i, "instance declared twice");
      live_.insert(name);
    }
    if (i >= lines_.size()) return At(i, "no events");
    ++i;
    std::string text;
    if (i >= lines_.size() || !Framed(lines_[i], "text '", "';", &text))
      return At(i, "no text line");
    if (!IsQuotedText(text)) return At(i, "a quote ends the text early");
    ++i;
    if (i >= lines_.size() || !lines_[i].empty()) return At(i, "no empty line after the text");
    *at = i + 1;
    return "";
  }

  // The instance a line speaks for: its own name before ": ", or the one above it when the line
  // is indented by blanks as wide as that name and ": ".
  std::string Speaker(std::size_t i, std::string* rest) {
    const std::string& line = lines_[i];
    if (!line.empty() && line[0] == ' ') {
      // After "Bob: out ping,1 to Al;" the width is 5, so a following line of Bob's needs exactly
      // five blanks before its text. With no current speaker an indented line belongs to nobody
      // and is refused.
      const std::size_t width = current_.size() + 2;
      if (current_.empty() || line.size() <= width || line.find_first_not_of(' ') != width)
        return "";
      *rest = line.substr(width);
      return current_;
    }
    // The first ": " divides the line, so a later one inside an action's text stays in the rest.
    // An empty line has none and is refused by the caller.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) return "";
    *rest = line.substr(colon + 2);
    return line.substr(0, colon);
  }

  std::string Event(std::size_t i, const std::string& speaker, const std::string& rest) {
    // "all" stands for every instance and needs no declaration; it is a word of the format, so
    // IsName keeps any instance from being declared under it.
    if (speaker != "all" && live_.count(speaker) == 0) {
      return At(i, declared_.count(speaker) != 0 ? "event of an ended instance"
                                                 : "event of an undeclared instance");
    }
    if (rest == "endinstance;") {
      if (!pending_.empty()) return At(i, "instance ended while a message is in flight");
      live_.erase(speaker);
      ended_.insert(speaker);
      // The next line must name its instance again, as after the start, a separator or the end of
      // an inline expression.
      current_.clear();
      return "";
    }
    if (speaker == "all") {
      if (!EndsWith(rest, " begin;")) return At(i, "an inline expression that does not begin");
      // 7 is the length of " begin;". "all: alt begin;" leaves "alt" on the stack, which Events
      // later matches against "alt;" and "alt end;".
      inline_.push_back(rest.substr(0, rest.size() - 7));
      current_.clear();
      return "";
    }
    current_ = speaker;
    std::istringstream words(rest);
    std::string kind, label, direction, other;
    words >> kind;
    if (kind == "out" || kind == "in") {
      words >> label >> direction >> other;
      // Exactly four words are allowed, the last with its semicolon: "out ping,1 to Bob;" gives
      // the label "ping,1" and the other instance "Bob".
      std::string extra;
      if (other.empty() || other.back() != ';' || words >> extra)
        return At(i, "a message without its end");
      other.pop_back();
      if (!IsMessageLabel(label)) return At(i, "bad message name");
      if (live_.count(other) == 0) return At(i, "a message with an instance that is not live");
      if (kind == "out") {
        if (direction != "to") return At(i, "out without to");
        // Labels stay in this set after receipt, so one cannot be used again later in the chart.
        if (sent_.count(label) != 0) return At(i, "message label sent twice");
        sent_.insert(label);
        pending_[label] = {speaker, other};
        return "";
      }
      if (direction != "from") return At(i, "in without from");
      const auto found = pending_.find(label);
      if (found == pending_.end()) return At(i, "a message received that was not sent");
      // The roles are crossed on receipt: "Al: out ping,1 to Bob;" stores Al and Bob, and "Bob: in
      // ping,1 from Al;" has Bob speaking and Al as the other.
      if (found->second.first != other || found->second.second != speaker)
        return At(i, "a message received by another instance than it was sent to");
      pending_.erase(found);
      return "";
    }
    // Several messages may be under way at once, but an action, condition or timer event has to
    // wait until all are received.
    if (!pending_.empty()) return At(i, "an event while a message is in flight");
    return IsEvent(rest) ? "" : At(i, "not an event");
  }

  std::string Events(std::size_t* at) {
    std::size_t i = *at;
    bool ended = false;
    for (; i < lines_.size(); ++i) {
      const std::string& line = lines_[i];
      // Even an empty line after the end is refused.
      if (ended) return At(i, "text after endmsc");
      if (line == "endmsc;") {
        ended = true;
        continue;
      }
      // Tested before Speaker, because these lines name no instance. Only the innermost expression
      // is compared, so nested ones must close in reverse order.
      if (!inline_.empty() && (line == inline_.back() + ";" || line == inline_.back() + " end;")) {
        if (!pending_.empty()) return At(i, "an operand ends while a message is in flight");
        if (EndsWith(line, " end;")) inline_.pop_back();
        current_.clear();
        continue;
      }
      std::string rest;
      const std::string speaker = Speaker(i, &rest);
      if (speaker.empty()) return At(i, "no instance speaks here");
      std::string problem = Event(i, speaker, rest);
      if (!problem.empty()) return problem;
    }
    // The loop has run out here, so these problems are reported at the end of the file.
    if (!ended) return At(i, "no endmsc");
    if (!inline_.empty()) return At(i, "an inline expression is not closed");
    if (!pending_.empty()) return At(i, "a message was never received");
    if (!live_.empty()) return At(i, "instance never ended: " + *live_.begin());
    return "";
  }

  std::vector<std::string> lines_;
  // Keeps its names when instances end, which lets Event tell an ended instance from one never
  // declared.
  std::set<std::string> declared_;
  std::set<std::string> live_;
  std::set<std::string> ended_;
  std::set<std::string> sent_;
  // Messages sent and not yet received; an entry goes when its receipt is read.
  std::map<std::string, std::pair<std::string, std::string>> pending_;  // label: from, to
  // The operators of the open inline expressions, innermost last.
  std::vector<std::string> inline_;
  // The instance an indented line continues; empty when the next line has to give a name.
  std::string current_;
};

}  // namespace

std::string MscProblems(const std::string& text) { return Checker().Run(text); }
