#include "ui/text_layout.h"

#include <cstddef>
#include <sstream>

namespace {

const char kEllipsis[] = "...";

// The number of characters at the start of `word` that a line of `width` holds; at least one.
std::size_t FittingStart(const std::string& word, int width, const TextMeasure& measure) {
  std::size_t low = 1, high = word.size();
  while (low < high) {
    const std::size_t length = (low + high + 1) / 2;
    if (measure(word.substr(0, length)) <= width) {
      low = length;
    } else {
      high = length - 1;
    }
  }
  return low;
}

// Adds the words of one line of text to `lines`, as many to a line as `width` holds.
void WrapLine(const std::string& text, int width, const TextMeasure& measure,
              std::vector<std::string>& lines) {
  std::istringstream words(text);
  std::string word;
  std::string line;
  const std::size_t before = lines.size();
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    if (measure(longer) <= width) {
      line = longer;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line = word;
    if (measure(word) <= width) continue;
    // A file name too long for a line keeps its start and its end; any other word (a name) goes
    // on over as many lines as it needs.
    if (word.find('/') != std::string::npos) {
      line = ShortenInMiddle(word, width, measure);
      continue;
    }
    while (measure(line) > width) {
      const std::size_t fitting = FittingStart(line, width, measure);
      lines.push_back(line.substr(0, fitting));
      line.erase(0, fitting);
    }
  }
  // A line without words stays, blank.
  if (!line.empty() || lines.size() == before) lines.push_back(line);
}

}  // namespace

std::string ShortenInMiddle(const std::string& text, int width, const TextMeasure& measure) {
  if (measure(text) <= width) return text;
  // The most characters kept, the start taking the odd one, that fit with the ellipsis.
  std::string best = kEllipsis;
  std::size_t low = 0, high = text.size();
  while (low < high) {
    const std::size_t kept = (low + high + 1) / 2;
    const std::size_t head = (kept + 1) / 2;
    const std::string shortened =
        text.substr(0, head) + kEllipsis + text.substr(text.size() - (kept - head));
    if (measure(shortened) <= width) {
      best = shortened;
      low = kept;
    } else {
      high = kept - 1;
    }
  }
  return best;
}

std::vector<std::string> WrapText(const std::string& text, int width, const TextMeasure& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), width,
             measure, lines);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}
