// The "Edit Dynamic Arrow" dialog's values: the arrow's kind, direction, length and source pool,
// which belong to the responsibility, and where the arrow sits, which belongs to the reference.
#ifndef TARVIK_CONTROLLERS_DYNAMIC_ARROW_DIALOG_H
#define TARVIK_CONTROLLERS_DYNAMIC_ARROW_DIALOG_H

#include <array>
#include <string>

class DynamicArrow;
class ResponsibilityReference;

// The length slider's bounds, in map units.
constexpr double kArrowLengthMinimum = 0.01;
constexpr double kArrowLengthMaximum = 0.1;

struct DynamicArrowValues {
  double length = 0.05;
  int type = 0;       // DynamicArrowType
  int position = 0;   // 0 up, 1 down, 2 right-hand side, 3 left-hand side
  int direction = 0;  // 0 into the path, 1 out of it
  std::string source_pool;
};

DynamicArrowValues LoadDynamicArrow(const DynamicArrow& arrow,
                                    const ResponsibilityReference& reference);

// OK: stores the values (the pool cut to its 19 characters), runs the design-changed hook and
// redraws.
void StoreDynamicArrow(DynamicArrow* arrow, ResponsibilityReference* reference,
                       const DynamicArrowValues& values);

// The picture of a type on its button: 40 x 20 pixels, one bit each, rows of 5 bytes with the
// leftmost pixel in the lowest bit. Every type shows a right-pointing arrow; "move-stay" and
// "copy" add a bar across the tail, "create" and "copy" a plus sign, "destroy" a minus sign.
constexpr int kArrowBitmapWidth = 40;
constexpr int kArrowBitmapHeight = 20;
using ArrowTypeBitmap = std::array<unsigned char, kArrowBitmapWidth / 8 * kArrowBitmapHeight>;
ArrowTypeBitmap DynamicArrowTypeBitmap(int type);

#endif
