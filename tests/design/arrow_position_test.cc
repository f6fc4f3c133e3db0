/*
 * Checks that the four arrow position names and their indexes convert into each other, and that
 * unknown input falls back to index 0.
 */
#include <gtest/gtest.h>

#include "design/arrow_position.h"

TEST(ArrowPosition, NamesAndIndexesMatchBothWays) {
  const char* const names[] = {"up", "down", "left", "right"};
  for (int position = 0; position < kArrowPositionCount; ++position) {
    EXPECT_STREQ(ArrowPositionName(position), names[position]);
    EXPECT_EQ(ArrowPositionIndex(names[position]), position);
    EXPECT_TRUE(IsArrowPositionName(names[position]));
  }
}

TEST(ArrowPosition, DamagedValuesStayInsideTheTable) {
  // Case and a trailing space count. Index 0 is also the real "up", so only IsArrowPositionName
  // tells the two apart.
  for (const char* name : {"", "UP", "middle", "left "}) {
    EXPECT_EQ(ArrowPositionIndex(name), 0) << name;
    EXPECT_FALSE(IsArrowPositionName(name)) << name;
  }
  EXPECT_EQ(ArrowPositionIndex(nullptr), 0);
  EXPECT_FALSE(IsArrowPositionName(nullptr));
  EXPECT_STREQ(ArrowPositionName(-1), "up");
  EXPECT_STREQ(ArrowPositionName(4), "up");
}
