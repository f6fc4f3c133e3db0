// The text of a performance data file (".pfm"), read into its blocks before anything of the
// design is touched: a file that is not understood changes nothing. Numbers are those a design
// file holds (kLargestDesignNumber), so that what the export writes reads back; names, labels and
// texts come back from their escaped form in the file (performance_text.h). Files of the format's
// first form wrote names without escapes, so each name is kept as written too: a name that the
// design lacks once read with the escapes is looked up as written.
//
// The file is line oriented: a map line, then the blocks of that map's elements, each a header
// line naming the element and the value lines below it. Lines that are neither (the title, the
// group headings, blank lines) are passed over. Lines may end in a newline or in a carriage return
// and a newline, and the last one needs no line end.
#ifndef TARVIK_DESIGN_PERFORMANCE_DATA_H
#define TARVIK_DESIGN_PERFORMANCE_DATA_H

#include <string>
#include <vector>

enum class PerformanceBlockKind { kMap, kStart, kOrFork, kStub, kLoop, kResponsibility };

// A label line in double quotes and the value line below it: an or-fork branch and its
// probability, a plug-in map and its probability, a device and the request number text.
struct PerformanceEntry {
  int line = 0;  // of the value
  std::string label;
  std::string written_label;  // as the file holds it
  std::string text;           // the value line as written
  double number = 0.0;        // its number, for probabilities
};

struct PerformanceBlock {
  PerformanceBlockKind kind = PerformanceBlockKind::kMap;
  int line = 0;  // of the header
  std::string name;
  std::string written_name;  // as the file holds it
  // The values of a start point's arrival process, as written below its "Arrival Process" line:
  // one or two numbers, or the expert text.
  std::vector<std::string> arrival_values;
  // A loop's count text, whole.
  std::string loop_count;
  std::vector<PerformanceEntry> entries;
};

// A text of the file as messages quote it: a long one is cut (at a character's start) and ends
// in "...".
std::string ShownText(const std::string& text);

// A name, label or text read from the file, as messages quote it: written as in the file (its
// line breaks escaped), cut as ShownText cuts.
std::string ShownName(const std::string& name);

// The header of a block as messages show it: the element word and the name in double quotes.
std::string ShownHeader(const PerformanceBlock& block);

// The header line of a block without its closing double quote, as the file holds it, as a message
// that the design has no such map or element quotes it.
std::string CutHeaderLine(const PerformanceBlock& block);

// Reads the whole text. False when a line is not understood: `error_line` is its number
// (counted from 1) and `error` says what is wrong; `blocks` then holds what came before it.
bool ParsePerformanceData(const std::string& text, std::vector<PerformanceBlock>* blocks,
                          int* error_line, std::string* error);

#endif  // TARVIK_DESIGN_PERFORMANCE_DATA_H
