#include "paths/transformation.h"

#include <cstring>
#include <ostream>

std::ostream& operator<<(std::ostream& out, Transformation transformation) {
  const char* text = MenuText(transformation);
  const std::size_t length = std::strlen(text);
  return out.write(text + 1, static_cast<std::streamsize>(length - 2));
}
