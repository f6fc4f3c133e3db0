/*
 * Carries a dynamic arrow's settings between the design and a plain struct, and draws the button
 * picture of each arrow type. Load and Store mirror each other, so a field added to one belongs in
 * the other; the design changes only in Store.
 */
#include "controllers/dynamic_arrow_dialog.h"

#include "design/dynamic_arrow.h"
#include "paths/responsibility_reference.h"
#include "seam/main_window.h"

DynamicArrowValues LoadDynamicArrow(const DynamicArrow& arrow,
                                    const ResponsibilityReference& reference) {
  DynamicArrowValues values;
  values.length = arrow.Length();
  values.type = arrow.Type();
  values.position = reference.ArrowPosition();
  values.direction = arrow.Direction();
  values.source_pool = arrow.SourcePool();
  return values;
}

void StoreDynamicArrow(DynamicArrow* arrow, ResponsibilityReference* reference,
                       const DynamicArrowValues& values) {
  if (arrow == nullptr || reference == nullptr) return;
  arrow->SetLength(static_cast<float>(values.length));
  arrow->SetTypeAndDirection(values.type, values.direction);
  reference->SetArrowPosition(values.position);
  arrow->SetSourcePool(values.source_pool.c_str());
  MarkDesignModified();
  RedrawCanvas();
}

namespace {

// Does no range check: column must be 0 to 39 and row 0 to 19. Column 28 in row 9 is byte 9 * 5 +
// 3 = 48, bit 4.
void SetPixel(ArrowTypeBitmap& bitmap, int column, int row) {
  bitmap[static_cast<std::size_t>(row * (kArrowBitmapWidth / 8) + column / 8)] |=
      static_cast<unsigned char>(1u << (column % 8));
}

void VerticalLine(ArrowTypeBitmap& bitmap, int column, int top, int bottom) {
  for (int row = top; row <= bottom; ++row) SetPixel(bitmap, column, row);
}

void HorizontalLine(ArrowTypeBitmap& bitmap, int row, int left, int right) {
  for (int column = left; column <= right; ++column) SetPixel(bitmap, column, row);
}

}  // namespace

ArrowTypeBitmap DynamicArrowTypeBitmap(int type) {
  ArrowTypeBitmap bitmap{};
  // Row 9 is the shaft. The head covers rows 2 to 16 at column 28 and narrows to row 9 alone at
  // column 35, so its tip ends the shaft.
  HorizontalLine(bitmap, 9, 3, 35);
  // The head: 15 rows high at its base, one row less on each side per column to the tip.
  for (int column = 28; column <= 35; ++column)
    VerticalLine(bitmap, column, 2 + (column - 28), 16 - (column - 28));
  if (type == kArrowMoveStay || type == kArrowCopy) VerticalLine(bitmap, 3, 2, 16);
  if (type == kArrowCreate || type == kArrowCopy || type == kArrowDestroy)
    HorizontalLine(bitmap, 5, 5, 9);
  // Crosses the stroke in row 5 at its middle column, turning the minus into a plus.
  if (type == kArrowCreate || type == kArrowCopy) VerticalLine(bitmap, 7, 3, 7);
  return bitmap;
}
