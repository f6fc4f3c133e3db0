#include "design/browser_line.h"

#include <cctype>

std::string OnOneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

std::string BrowserLine(const std::string& codes, const std::string& text) {
  std::string line = codes;
  if (!text.empty() && text[0] == '@') {
    // "@@" stands for one "@" and ends the codes.
    line += "@";
  } else if (!text.empty() && !codes.empty() && std::isdigit(static_cast<unsigned char>(text[0])) &&
             std::isdigit(static_cast<unsigned char>(codes.back()))) {
    // "@ " ends a colour number, so the text's digits are not read as part of it.
    line += "@ ";
  }
  return line + OnOneLine(text);
}
