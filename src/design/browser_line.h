// Lines for the toolkit's browsers, built from user text.
#ifndef TARVIK_DESIGN_BROWSER_LINE_H
#define TARVIK_DESIGN_BROWSER_LINE_H

#include <string>

// A browser line of `codes` (the toolkit's "@" format codes, possibly none) and user text that
// the toolkit shows as it stands: a leading "@" is doubled, a leading digit after a colour number
// is kept apart from it, and a line break or carriage return inside the text shows as a blank, so
// that one name stays one line of its list.
std::string BrowserLine(const std::string& codes, const std::string& text);

// The text with each line break and carriage return made a blank: one entry, one browser line.
std::string OnOneLine(std::string text);

#endif
