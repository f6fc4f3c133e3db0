/*
 * Turns the text of a dialog field into a number, or raises an alert and gives back nullopt.
 * ReadFloatField and ReadDoubleField both go through ReadDecimalField with kLargestDesignNumber as
 * the bound, while whole numbers are parsed here with strtol. The sign rule is applied after the
 * parse, so a negative number gets the same alert as a text that is no number. Callers must test
 * the optional and not the value, since 0 is a valid answer.
 */
#include "controllers/number_input.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "collections/number_text.h"
#include "seam/toolkit.h"

namespace {

std::string Trimmed(const std::string& text) {
  // For " 12 " the first kept character is at 1 and the last at 2, giving a length of 2.
  const char* blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void ReportInvalidNumber(const std::string& text, const std::string& label) {
  ShowAlert("Error: Invalid Number Entered", "The value \"" + text + "\"",
            "of \"" + Trimmed(label) + "\" is not a valid number.");
}

std::optional<double> ReadDecimalField(const std::string& text, const std::string& label,
                                       NumberSign sign, double largest) {
  const std::string number = Trimmed(text);
  if (number.empty()) return 0.0;
  double value = 0.0;
  bool valid = ReadNumberText(number, &value, largest);
  if (sign == NumberSign::kNotNegative && value < 0.0) valid = false;
  if (!valid) {
    ReportInvalidNumber(text, label);
    return std::nullopt;
  }
  return value;
}

std::optional<float> ReadFloatField(const std::string& text, const std::string& label,
                                    NumberSign sign) {
  const std::optional<double> value = ReadDecimalField(text, label, sign, kLargestDesignNumber);
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

std::optional<double> ReadDoubleField(const std::string& text, const std::string& label,
                                      NumberSign sign) {
  return ReadDecimalField(text, label, sign, kLargestDesignNumber);
}

std::optional<int> ReadWholeField(const std::string& text, const std::string& label,
                                  NumberSign sign) {
  const std::string number = Trimmed(text);
  if (number.empty()) return 0;
  char* end = nullptr;
  // strtol leaves errno alone on success, so an ERANGE from an earlier call would otherwise reject
  // a good number.
  errno = 0;
  const long value = std::strtol(number.c_str(), &end, 10);
  // The end test rejects "12a" and "2.5", where strtol stops early. ERANGE catches what overflows
  // a long, and the int limits catch a value such as 3000000000 where long is wider than int.
  bool valid =
      end != nullptr && *end == '\0' && errno != ERANGE && value >= INT_MIN && value <= INT_MAX;
  if (sign == NumberSign::kNotNegative && value < 0) valid = false;
  if (!valid) {
    ReportInvalidNumber(text, label);
    return std::nullopt;
  }
  return static_cast<int>(value);
}
