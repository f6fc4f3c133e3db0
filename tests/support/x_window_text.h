// Finds a text where a window shows it, as a person reads it off the screen: drawn whole, in
// black, in one of the X server's fonts that match a pattern. Lets a test press a button by its
// label without knowing where the program placed it, and fails where the label is cut, covered
// or run into another.
#ifndef TARVIK_TESTS_SUPPORT_X_WINDOW_TEXT_H
#define TARVIK_TESTS_SUPPORT_X_WINDOW_TEXT_H

#include <string>

// The X font pattern of the labels of the program's buttons and boxes (the toolkit's bold,
// 12 points).
extern const char kBoldLabelFont[];

// The centre of `text` as `window` on `display` (":N") shows it, in window coordinates; false
// when it is not shown whole anywhere in the window in a font matching `font_pattern`.
bool FindTextInWindow(const std::string& display, unsigned long window, const std::string& text,
                      const std::string& font_pattern, int& x, int& y);

#endif
