/*
 * Writes transformations and their answers as plain words for diagnostics.
 */
#include "paths/transformation.h"

#include <cstring>
#include <ostream>

std::ostream& operator<<(std::ostream& out, Transformation transformation) {
  const char* text = MenuText(transformation);
  const std::size_t length = std::strlen(text);
  // Skips the first character and drops the last: " Rotate " has 8, so 6 are written from index 1.
  return out.write(text + 1, static_cast<std::streamsize>(length - 2));
}

std::ostream& operator<<(std::ostream& out, Applicability applicability) {
  switch (applicability) {
    case Applicability::kYes:
      return out << "yes";
    case Applicability::kNo:
      return out << "no";
    case Applicability::kNotOffered:
      break;
  }
  return out << "not offered";
}
