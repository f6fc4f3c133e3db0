// Texts and numbers as the performance data file (".pfm") holds them, so that what the export
// writes the import reads back unchanged.
#ifndef TARVIK_DESIGN_PERFORMANCE_TEXT_H
#define TARVIK_DESIGN_PERFORMANCE_TEXT_H

#include <string>

// A name, label or value text on one line of the file: a line feed is written "\n" and a
// carriage return "\r"; a backslash that would otherwise be read as the start of one of these
// (one before "n", "r", another backslash or a line break) is written twice. Every other
// character, and every other backslash, stands as it is, so a text without line breaks is
// written as it always was. A null text gives "".
std::string PerformanceText(const char* text);

// The text that PerformanceText wrote: "\n", "\r" and "\\" are turned back, any other backslash
// stands for itself.
std::string TextFromPerformanceFile(const std::string& written);

// A value in the stream's default floating-point form ("0.5", "1", "1e-05": six significant
// digits) when that reads back as the same value, else with as many more digits as it needs to.
std::string PerformanceNumber(float value);

#endif  // TARVIK_DESIGN_PERFORMANCE_TEXT_H
