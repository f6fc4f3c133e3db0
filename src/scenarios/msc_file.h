// Writing a generated text file (an MSC file, a scenario file) safely: the text goes to a
// temporary file beside the target, which replaces the target only after a checked write, so a
// failed write never leaves a half-written file in place of a good one.
#ifndef TARVIK_SCENARIOS_MSC_FILE_H
#define TARVIK_SCENARIOS_MSC_FILE_H

#include <string>

// True when `path` now holds `text`; otherwise false with the reason in `why` and the old file,
// if any, untouched.
bool WriteTextFileSafely(const std::string& path, const std::string& text, std::string* why);

#endif  // TARVIK_SCENARIOS_MSC_FILE_H
