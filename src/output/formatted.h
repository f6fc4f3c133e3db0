// printf-style formatting into a std::string of whatever length the text needs.
#ifndef TARVIK_OUTPUT_FORMATTED_H
#define TARVIK_OUTPUT_FORMATTED_H

#include <charconv>
#include <cstdio>
#include <string>

template <typename... Args>
std::string Formatted(const char* format, Args... args) {
  const int length = std::snprintf(nullptr, 0, format, args...);
  if (length <= 0) return "";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&text[0], text.size(), format, args...);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A number in a C++ stream's default floating-point form ("0.5", "1", "1e-05": at most six
// significant digits, or `digits`, as printf's "%g"), always with a decimal point whatever the
// process's locale says, so that the files holding it read back anywhere.
inline std::string ShortNumber(double value, int digits = 6) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  return std::string(text, result.ptr);
}

#endif
