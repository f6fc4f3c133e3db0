// Where a responsibility reference places its dynamic arrow around the point: the names the
// design file stores and the index each reference keeps (0 above, 1 below, 2 right, 3 left).
#ifndef TARVIK_DESIGN_ARROW_POSITION_H
#define TARVIK_DESIGN_ARROW_POSITION_H

constexpr int kArrowPositionCount = 4;

// "up", "down", "left" or "right" for 0 to 3; "up" for any other index.
const char* ArrowPositionName(int position);

// The index of one of the four names; 0 for null or any other text, so a damaged file never
// yields an index outside the table. IsArrowPositionName tells a reader that wants to refuse it.
int ArrowPositionIndex(const char* name);
bool IsArrowPositionName(const char* name);

#endif
