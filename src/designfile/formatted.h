// printf-style formatting into a std::string of whatever length the text needs.
#ifndef TARVIK_DESIGNFILE_FORMATTED_H
#define TARVIK_DESIGNFILE_FORMATTED_H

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

#endif
