#include "controllers/browser_lines.h"

std::string BrowserLine(const std::string& codes, const std::string& text) {
  // "@." ends the codes: what follows is text, whatever it begins with.
  if (!text.empty() && text[0] == '@') return codes + "@." + text;
  return codes + text;
}
