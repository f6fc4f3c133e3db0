#include "collections/number_text.h"

#include <charconv>
#include <cmath>

bool ReadNumberText(std::string_view text, double* number, double largest) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  double value = 0.0;
  // from_chars reads the C locale's form whatever the process's locale says.
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) ||
      std::fabs(value) > largest)
    return false;
  *number = value;
  return true;
}
