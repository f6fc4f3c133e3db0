// "Edit Dynamic Arrow": what it loads from the arrow and the reference, what OK stores, and the
// type buttons' pictures.
#include "controllers/dynamic_arrow_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "design/dynamic_arrow.h"
#include "paths/responsibility_reference.h"
#include "support/scripted_toolkit.h"

namespace {

TEST(DynamicArrowDialogTest, OkStoresEveryValueAndThePoolCutToNineteenCharacters) {
  DynamicArrow arrow(kArrowCopy, kArrowIntoPath, "pool");
  arrow.SetLength(0.07f);
  ResponsibilityReference reference;
  reference.SetArrowPosition(kArrowDown);
  // The values come from two objects: the position from the reference, the rest from the arrow.
  // Loading must not mark the design, as checked below.
  DynamicArrowValues values = LoadDynamicArrow(arrow, reference);
  // The arrow keeps a float and the dialog a wider value, so it is narrowed again before comparing
  // with 0.07f.
  EXPECT_FLOAT_EQ(static_cast<float>(values.length), 0.07f);
  EXPECT_EQ(values.type, kArrowCopy);
  EXPECT_EQ(values.direction, kArrowIntoPath);
  EXPECT_EQ(values.position, kArrowDown);
  EXPECT_EQ(values.source_pool, "pool");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);

  // In this initializer the position comes before the direction, unlike the order of the checks.
  values = {0.02, kArrowDestroy, kArrowRight, kArrowOutOfPath, std::string(25, 'p')};
  StoreDynamicArrow(&arrow, &reference, values);
  EXPECT_FLOAT_EQ(arrow.Length(), 0.02f);
  EXPECT_EQ(arrow.Type(), kArrowDestroy);
  EXPECT_EQ(arrow.Direction(), kArrowOutOfPath);
  EXPECT_EQ(reference.ArrowPosition(), kArrowRight);
  EXPECT_EQ(std::string(arrow.SourcePool()), std::string(19, 'p'));
  // Storing five values gives one mark and one redraw, in that order.
  EXPECT_EQ(Script().Calls(), (std::vector<std::string>{"MarkDesignModified()", "RedrawCanvas()"}));
}

// Pixel (column, row) of a type's picture.
bool Pixel(const ArrowTypeBitmap& bitmap, int column, int row) {
  // Each row takes 5 bytes, with the leftmost pixel in the lowest bit. Column 20 of row 9 is byte
  // 9 * 5 + 2 = 47, bit 4.
  return (bitmap[static_cast<std::size_t>(row * 5 + column / 8)] >> (column % 8)) & 1;
}

TEST(DynamicArrowDialogTest, EachTypeButtonShowsTheArrowWithItsMarks) {
  const struct {
    int type;
    bool bar, plus, minus;
  } cases[] = {
      {kArrowMove, false, false, false},  {kArrowMoveStay, true, false, false},
      {kArrowCreate, false, true, false}, {kArrowDestroy, false, false, true},
      {kArrowCopy, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const ArrowTypeBitmap bitmap = DynamicArrowTypeBitmap(c.type);
    // The shaft, the head's base and its tip.
    EXPECT_TRUE(Pixel(bitmap, 3, 9) && Pixel(bitmap, 20, 9) && Pixel(bitmap, 35, 9));
    // The head is widest at column 28, from row 2 to row 16, and narrows to its tip at column 35
    // in row 9; the pixels tested next lie just outside it.
    EXPECT_TRUE(Pixel(bitmap, 28, 2) && Pixel(bitmap, 28, 16) && Pixel(bitmap, 31, 5));
    EXPECT_FALSE(Pixel(bitmap, 35, 8) || Pixel(bitmap, 36, 9) || Pixel(bitmap, 27, 2));
    EXPECT_EQ(Pixel(bitmap, 3, 2), c.bar);
    EXPECT_EQ(Pixel(bitmap, 7, 3), c.plus);
    // This pixel is set for a plus and for a minus, while the one at (7, 3) is set for a plus
    // only; the two together tell the marks apart.
    EXPECT_EQ(Pixel(bitmap, 5, 5), c.plus || c.minus);
  }
}

}  // namespace
