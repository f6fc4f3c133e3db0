/*
 * Splits the text of a performance data file into lines and reads them in one forward pass into
 * blocks. Parser::Run looks for header lines, and ReadBlock takes the name and passes the lines
 * below to the reader for that kind; the readers share one cursor, next_. The first line that
 * cannot be understood ends the pass through Fail, whose line number and message Run hands to the
 * caller. The free functions at the end shorten names and texts for messages.
 */
#include "design/performance_data.h"

#include <cstddef>
#include <utility>

#include "collections/number_text.h"
#include "collections/text_encoding.h"
#include "design/performance_text.h"
#include "paths/loop.h"
#include "paths/start.h"

namespace {

struct HeaderKind {
  const char* prefix;  // up to and with the opening double quote
  const char* word;    // as messages show the block
  PerformanceBlockKind kind;
};

// Each prefix runs through the tab and the opening quote, so a title or heading that merely starts
// with a word such as "Map" is no header.
const HeaderKind kHeaders[] = {
    {"Map\t\"", "Map", PerformanceBlockKind::kMap},
    {"Start\t\"", "Start", PerformanceBlockKind::kStart},
    {"Or Fork\t\"", "Or Fork", PerformanceBlockKind::kOrFork},
    {"Stub\t\"", "Stub", PerformanceBlockKind::kStub},
    {"Loop\t\"", "Loop", PerformanceBlockKind::kLoop},
    {"Responsibility\t\"", "Responsibility", PerformanceBlockKind::kResponsibility},
};

// The labels of the parameter lines of each arrival kind, in file order.
struct ArrivalLayout {
  int kind;
  const char* labels[2];
};

// A null second label means the kind has one parameter line: exponential reads "Mean" only,
// uniform reads "Low" and then "High".
const ArrivalLayout kArrivalLayouts[] = {
    {kArrivalExponential, {"Mean", nullptr}}, {kArrivalDeterministic, {"Value", nullptr}},
    {kArrivalUniform, {"Low", "High"}},       {kArrivalErlang, {"Mean", "Kernel"}},
    {kArrivalExpert, {"Expert", nullptr}},
};

// Longest piece of the file's text a message quotes.
constexpr std::size_t kShownLength = 64;

// Longest request number text a service request keeps.
constexpr std::size_t kMaxRequestNumberLength = 29;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// A label line: a text between two double quotes that are the line's first and last characters.
bool IsQuoted(const std::string& line) {
  // The length test keeps a lone double quote, which is both first and last character, from
  // passing as a label.
  return line.size() >= 2 && line.front() == '"' && line.back() == '"';
}

// Holds the lines and the cursor of one run. The blocks go into the caller's vector, which is not
// owned and must outlive the parser.
class Parser {
 public:
  Parser(const std::string& text, std::vector<PerformanceBlock>* blocks) : blocks_(blocks) {
    std::size_t at = 0;
    // Text that ends in a newline yields no extra empty line: "a\r\nb\n" gives "a" and "b", after
    // which at equals the text's size.
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(std::move(line));
      at = end + 1;
    }
  }

  bool Run(int* error_line, std::string* error) {
    for (next_ = 0; next_ < lines_.size();) {
      const std::size_t index = next_++;
      const HeaderKind* header = HeaderOf(lines_[index]);
      if (header == nullptr) continue;  // a title, a group heading, a blank line
      if (!ReadBlock(index, *header)) {
        *error_line = error_line_;
        *error = error_;
        return false;
      }
    }
    return true;
  }

 private:
  static const HeaderKind* HeaderOf(const std::string& line) {
    for (const HeaderKind& header : kHeaders) {
      if (StartsWith(line, header.prefix)) return &header;
    }
    return nullptr;
  }

  // Records the error and returns false, so that a reader can stop with a single return statement.
  // The index counts from 0, the reported line from 1.
  bool Fail(std::size_t index, const std::string& why) {
    error_line_ = static_cast<int>(index) + 1;
    error_ = why;
    return false;
  }

  // The index of the next line with text, from next_ on; lines_.size() at the end.
  std::size_t NextContent() {
    while (next_ < lines_.size() && IsBlank(lines_[next_])) ++next_;
    return next_;
  }

  bool ReadBlock(std::size_t index, const HeaderKind& header) {
    const std::string& line = lines_[index];
    const std::size_t prefix = std::string(header.prefix).size();
    // The length test is needed because in a line that is just the prefix, the last character is
    // the opening quote. "Map", a tab and two quotes make 6 characters against a prefix of 5,
    // which passes with an empty name.
    if (line.size() <= prefix || line.back() != '"')
      return Fail(index, "the closing double quote is missing");
    PerformanceBlock block;
    block.kind = header.kind;
    block.line = static_cast<int>(index) + 1;
    block.written_name = line.substr(prefix, line.size() - prefix - 1);
    block.name = TextFromPerformanceFile(block.written_name);
    // Checked after decoding: a std::string can hold a zero byte, but ShownName goes through a C
    // string and would stop at it.
    if (block.name.find('\0') != std::string::npos)
      return Fail(index, "the name holds a zero byte");
    bool read = true;
    switch (header.kind) {
      case PerformanceBlockKind::kMap:
        break;
      case PerformanceBlockKind::kStart:
        read = ReadArrival(index, &block);
        break;
      case PerformanceBlockKind::kLoop:
        read = ReadLoopCount(index, &block);
        break;
      case PerformanceBlockKind::kOrFork:
      case PerformanceBlockKind::kStub:
      case PerformanceBlockKind::kResponsibility:
        read = ReadEntries(&block);
        break;
    }
    // A block that fails is not stored, so the vector receives complete blocks only.
    if (!read) return false;
    blocks_->push_back(std::move(block));
    return true;
  }

  // The next line with text, which begins with `label` and a tab; `rest` is what follows, and
  // `at` becomes the index after that line.
  bool ReadLabelled(std::size_t header, const std::string& label, std::string* rest,
                    std::size_t* at) {
    *at = NextContent();
    // The error points to the block's header, since there is no further line to name.
    if (*at >= lines_.size())
      return Fail(header, "the file ends before the line \"" + label + "\" of this block");
    const std::string& line = lines_[(*at)++];
    next_ = *at;
    // A line that is the label alone had its tab and an empty value trimmed away by an editor.
    if (line == label) {
      rest->clear();
      return true;
    }
    if (!StartsWith(line, label + "\t"))
      return Fail(*at - 1, "the line \"" + label + "\" with its value was expected");
    *rest = line.substr(label.size() + 1);
    if (rest->find('\0') != std::string::npos) return Fail(*at - 1, "the line holds a zero byte");
    return true;
  }

  bool ReadArrival(std::size_t header, PerformanceBlock* block) {
    std::string kind_name;
    std::size_t at = 0;
    if (!ReadLabelled(header, "Arrival Process", &kind_name, &at)) return false;
    const ArrivalLayout* layout = nullptr;
    for (const ArrivalLayout& candidate : kArrivalLayouts) {
      if (kind_name == Start::ArrivalKindName(candidate.kind)) layout = &candidate;
    }
    if (layout == nullptr)
      return Fail(at - 1, "\"" + ShownText(kind_name) + "\" is not an arrival process");
    for (int i = 0; i < 2 && layout->labels[i] != nullptr; ++i) {
      std::string value;
      if (!ReadLabelled(header, layout->labels[i], &value, &at)) return false;
      double number = 0.0;
      // The number is parsed only to reject bad input; what is kept is the text. An expert
      // arrival's value does not have to be a number.
      if (layout->kind != kArrivalExpert && !ReadNumberText(value, &number, kLargestDesignNumber))
        return Fail(at - 1, "\"" + ShownText(value) + "\" is not a number");
      block->arrival_values.push_back(TextFromPerformanceFile(value));
    }
    return true;
  }

  bool ReadLoopCount(std::size_t header, PerformanceBlock* block) {
    std::size_t at = 0;
    if (!ReadLabelled(header, "loop count", &block->loop_count, &at)) return false;
    block->loop_count = TextFromPerformanceFile(block->loop_count);
    // Measured on the decoded text, so a line feed written as \n counts as one and not two.
    if (CharacterCount(block->loop_count) > static_cast<std::size_t>(Loop::kMaxLoopCountLength)) {
      return Fail(at - 1, "the loop count is longer than " +
                              std::to_string(Loop::kMaxLoopCountLength) + " characters");
    }
    return true;
  }

  // Label lines in double quotes, each with its value on the line below, up to the first other
  // line.
  bool ReadEntries(PerformanceBlock* block) {
    // Or-fork and stub values are probabilities; those of a responsibility are request number
    // texts.
    const bool numbers = block->kind != PerformanceBlockKind::kResponsibility;
    for (;;) {
      const std::size_t label_at = NextContent();
      // The line that ends the list is not consumed: the cursor stays on it, so that Run can test
      // it as the next header.
      if (label_at >= lines_.size() || !IsQuoted(lines_[label_at])) return true;
      const std::string& label_line = lines_[label_at];
      PerformanceEntry entry;
      entry.written_label = label_line.substr(1, label_line.size() - 2);
      entry.label = TextFromPerformanceFile(entry.written_label);
      if (entry.label.find('\0') != std::string::npos)
        return Fail(label_at, "the name holds a zero byte");
      // The value has no label of its own: it is the very next line (a request number may be
      // empty).
      const std::size_t value_at = ++next_;
      // Blank lines are not skipped here, unlike before a label: skipping would take the next
      // label as the value of an empty request number.
      if (value_at >= lines_.size()) {
        return Fail(label_at, numbers ? "the file ends before the probability of this line"
                                      : "the file ends before the request number of this line");
      }
      entry.line = static_cast<int>(value_at) + 1;
      entry.text = numbers ? lines_[value_at] : TextFromPerformanceFile(lines_[value_at]);
      next_ = value_at + 1;
      if (numbers) {
        if (!ReadNumberText(entry.text, &entry.number, kLargestDesignNumber))
          return Fail(value_at, "\"" + ShownText(entry.text) + "\" is not a probability");
      } else if (entry.text.find('\0') != std::string::npos) {
        return Fail(value_at, "the line holds a zero byte");
      } else if (entry.text.size() > kMaxRequestNumberLength) {
        return Fail(value_at, "the request number is longer than " +
                                  std::to_string(kMaxRequestNumberLength) + " characters");
      }
      block->entries.push_back(std::move(entry));
    }
  }

  std::vector<std::string> lines_;
  std::vector<PerformanceBlock>* blocks_;
  std::size_t next_ = 0;
  int error_line_ = 0;
  std::string error_;
};

}  // namespace

std::string ShownText(const std::string& text) {
  if (text.size() <= kShownLength) return text;
  // Backs up while the byte at the cut continues a UTF-8 character: with a two-byte character at
  // 63 and 64, the cut moves from 64 to 63 and drops it whole.
  std::size_t cut = kShownLength;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

std::string ShownName(const std::string& name) { return ShownText(PerformanceText(name.c_str())); }

std::string ShownHeader(const PerformanceBlock& block) {
  for (const HeaderKind& header : kHeaders) {
    if (header.kind == block.kind)
      return std::string(header.word) + " \"" + ShownName(block.name) + "\"";
  }
  return "\"" + ShownName(block.name) + "\"";
}

std::string CutHeaderLine(const PerformanceBlock& block) {
  for (const HeaderKind& header : kHeaders) {
    // The prefix brings the opening quote and written_name keeps the file's own spelling, so a map
    // named Root gives Map, a tab and "Root with no quote after it.
    if (header.kind == block.kind) return header.prefix + ShownText(block.written_name);
  }
  return ShownText(block.written_name);
}

bool ParsePerformanceData(const std::string& text, std::vector<PerformanceBlock>* blocks,
                          int* error_line, std::string* error) {
  // Blocks are appended to the vector without clearing it first; error_line and error are set only
  // on failure.
  Parser parser(text, blocks);
  return parser.Run(error_line, error);
}
