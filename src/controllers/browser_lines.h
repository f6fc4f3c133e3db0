// Lines for the toolkit's browsers. A line that begins with "@" would be read as the browser's
// format codes; these put a model text on a line as it stands.
#ifndef TARVIK_CONTROLLERS_BROWSER_LINES_H
#define TARVIK_CONTROLLERS_BROWSER_LINES_H

#include <string>

#include "design/browser_line.h"

// One line per line of the text (an empty text gives none).
template <class Add>
void ForEachTextLine(const std::string& text, Add add) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    add(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

#endif
