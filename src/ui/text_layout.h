// Texts laid out in the room a window gives them, measured by the font they are shown in: lines
// broken at blanks; a file name too long for any line shortened in its middle, so that it keeps
// its start and its end; any other word too long for a line (a name) broken over lines, so that
// it is shown whole. Texts are the toolkit's (one byte a character).
#ifndef TARVIK_UI_TEXT_LAYOUT_H
#define TARVIK_UI_TEXT_LAYOUT_H

#include <functional>
#include <string>
#include <vector>

// The width in pixels of a text in the font it is shown in.
using TextMeasure = std::function<int(const std::string&)>;

// The text whole when it is at most `width` wide; otherwise its start and end with "..." between
// them, as much of both as the width holds.
std::string ShortenInMiddle(const std::string& text, int width, const TextMeasure& measure);

// The lines of `text` (which may hold line ends of its own), each at most `width` wide: broken at
// blanks; a word wider than a line on its own is shortened in its middle when it holds a '/' (a
// file name), and otherwise broken over lines.
std::vector<std::string> WrapText(const std::string& text, int width, const TextMeasure& measure);

#endif
