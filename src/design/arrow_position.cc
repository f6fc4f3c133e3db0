#include "design/arrow_position.h"

#include <cstring>

namespace {

// Position 2 is drawn to the right of the point and 3 to the left, yet their names are "left"
// and "right" in that order: the design file stores these names, so the table cannot change.
const char* const kArrowPositionNames[kArrowPositionCount] = {"up", "down", "left", "right"};

int FindArrowPosition(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kArrowPositionCount; ++i) {
    if (std::strcmp(kArrowPositionNames[i], name) == 0) return i;
  }
  return -1;
}

}  // namespace

const char* ArrowPositionName(int position) {
  if (position < 0 || position >= kArrowPositionCount) return kArrowPositionNames[0];
  return kArrowPositionNames[position];
}

int ArrowPositionIndex(const char* name) {
  const int index = FindArrowPosition(name);
  return index < 0 ? 0 : index;
}

bool IsArrowPositionName(const char* name) { return FindArrowPosition(name) >= 0; }
