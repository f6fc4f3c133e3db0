/*
 * Checks the colour table through its lookups: by index to red, green and blue, to a colour that
 * falls back to black, and to a name. One test compares whole rows, one samples names along the
 * table to catch shifted rows, and one tries indices outside it. The tests share no state and can
 * run in any order.
 */
#include "display/colour_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct ColourCase {
  int index;
  const char* name;
  int red;
  int green;
  int blue;
};

TEST(ColourTableTest, KnownIndicesGiveTheToolkitDefaults) {
  const ColourCase cases[] = {
      {0, "FL_BLACK", 0, 0, 0},
      {1, "FL_RED", 255, 0, 0},
      {4, "FL_BLUE", 0, 0, 255},
      {7, "FL_WHITE", 255, 255, 255},
      {11, "FL_COL1", 173, 173, 173},
      {21, "FL_DARKCYAN", 40, 170, 175},
      {24, "FL_DARKORANGE", 255, 128, 0},
      {30, "FL_LIGHTER_COL1", 204, 204, 204},
      {31, "FL_DARKER_COL1", 161, 161, 161},
      {32, "FL_ALICEBLUE", 240, 248, 255},
      {157, "FL_YELLOWGREEN", 154, 205, 50},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The parts start at -1, which no colour has, so a lookup that returned true without writing
    // them would fail even for black.
    int r = -1, g = -1, b = -1;
    ASSERT_TRUE(ColourRgb(c.index, r, g, b));
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
    const RgbColour colour = ColourRgbOrBlack(c.index);
    EXPECT_EQ(colour.red, c.red);
    EXPECT_EQ(colour.green, c.green);
    EXPECT_EQ(colour.blue, c.blue);
    // A null name has to end the test here, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(ColourName(c.index), nullptr);
    EXPECT_EQ(std::string(ColourName(c.index)), c.name);
  }
}

// The table is indexed by position, so one missing or doubled row would shift
// every colour after it. The numbers are those of the toolkit's enumeration.
TEST(ColourTableTest, IndicesLineUpWithTheToolkitEnumeration) {
  EXPECT_EQ(ColourTableSize(), 158);  // FL_YELLOWGREEN + 1
  const struct {
    int index;
    const char* name;
  } cases[] = {
      {kColourBlack, "FL_BLACK"},
      {kColourRed, "FL_RED"},
      {kColourBlue, "FL_BLUE"},
      {kColourWhite, "FL_WHITE"},
      {kColourDefaultGrey, "FL_COL1"},
      {kColourDarkCyan, "FL_DARKCYAN"},
      {kColourDarkOrange, "FL_DARKORANGE"},
      {29, "FL_DODGERBLUE"},
      {48, "FL_CRIMSON"},
      {111, "FL_MEDIUMSEAGREEN"},
      {152, "FL_TEAL"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(ColourName(c.index), nullptr) << c.name;
    EXPECT_EQ(std::string(ColourName(c.index)), c.name);
  }
}

TEST(ColourTableTest, UnknownIndicesAreRefusedAndReadAsBlack) {
  // Valid indices run from 0 to 157, so the size itself is the first one past the end.
  for (int index : {-1, ColourTableSize(), 256 /* FL_FREE_COL1 */, INT_MAX}) {
    SCOPED_TRACE(index);
    // A refused lookup must leave the caller's variables as they were, hence a start value other
    // than black's 0.
    int r = 9, g = 9, b = 9;
    EXPECT_FALSE(ColourRgb(index, r, g, b));
    EXPECT_EQ(r, 9);
    EXPECT_EQ(g, 9);
    EXPECT_EQ(b, 9);
    const RgbColour colour = ColourRgbOrBlack(index);
    EXPECT_EQ(colour.red + colour.green + colour.blue, 0);
    EXPECT_EQ(ColourName(index), nullptr);
  }
}

}  // namespace
