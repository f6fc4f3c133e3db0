/*
 * Escapes in a single pass over the input, so a backslash added before a quote is not itself
 * escaped again: a"b becomes a\"b.
 */
#include "design/dxl_text.h"

std::string EscapeDXL(const char* text) {
  std::string escaped;
  if (text == nullptr) return escaped;
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '"':
        escaped += "\\\"";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += *c;
    }
  }
  return escaped;
}
