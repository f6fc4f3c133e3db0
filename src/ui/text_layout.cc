#include "ui/text_layout.h"

#include <cstddef>
#include <sstream>

namespace {

const char kEllipsis[] = "...";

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
    line = ShortenInMiddle(word, width, measure);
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
