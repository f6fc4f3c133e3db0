/*
 * Escapes and unescapes texts for one line of the file, and finds the fewest digits, from six to
 * nine, that keep a float's value. TextFromPerformanceFile undoes PerformanceText, so the escape
 * rules of the two must change together.
 */
#include "design/performance_text.h"

#include "collections/number_text.h"
#include "output/formatted.h"

namespace {

// Whether a backslash before `next` would be read as the start of an escape.
bool StartsEscape(char next) {
  // Line breaks count because they are themselves written as escapes: a backslash before a line
  // feed, if not doubled, would come out as \\n and read back as a backslash and the letter n.
  return next == 'n' || next == 'r' || next == '\\' || next == '\n' || next == '\r';
}

// The most significant digits a float needs to read back as itself.
constexpr int kFloatDigits = 9;

}  // namespace

std::string PerformanceText(const char* text) {
  std::string written;
  if (text == nullptr) return written;
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '\n':
        written += "\\n";
        break;
      case '\r':
        written += "\\r";
        break;
      case '\\':
        written += StartsEscape(c[1]) ? "\\\\" : "\\";
        break;
      default:
        written += *c;
    }
  }
  return written;
}

std::string TextFromPerformanceFile(const std::string& written) {
  std::string text;
  for (std::size_t i = 0; i < written.size(); ++i) {
    // After the last character next is zero, so a final backslash stays as it is.
    const char next = i + 1 < written.size() ? written[i + 1] : '\0';
    if (written[i] != '\\' || (next != 'n' && next != 'r' && next != '\\')) {
      text += written[i];
      continue;
    }
    text += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
    ++i;
  }
  return text;
}

std::string PerformanceNumber(float value) {
  for (int digits = 6; digits < kFloatDigits; ++digits) {
    const std::string text = ShortNumber(value, digits);
    double number = 0.0;
    if (ReadNumberText(text, &number) && static_cast<float>(number) == value) return text;
  }
  return ShortNumber(value, kFloatDigits);
}
