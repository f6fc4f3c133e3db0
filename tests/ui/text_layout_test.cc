// Texts laid out in a window's room, measured here with a font of 10 pixels a character.
#include "ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int TenPerCharacter(const std::string& text) { return 10 * static_cast<int>(text.size()); }

TEST(TextLayout, LinesBreakAtBlanksANameGoesOnOverLinesAndAFileNameKeepsItsStartAndEnd) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"fits whole", 100, {"fits whole"}},
      {"", 100, {""}},
      {"Name clashes between existing elements",
       200,
       {"Name clashes between", "existing elements"}},
      // Blanks at the ends and between words do not make lines of their own.
      {"  two   words ", 100, {"two words"}},
      // A line end of the text ends a line; an empty line stays.
      {"first\n\nthird", 100, {"first", "", "third"}},
      // A name longer than a line goes on over the next, and the words after it follow it.
      {"The name abcdefghijklmnop is taken", 100, {"The name", "abcdefghij", "klmnop is", "taken"}},
      // A file name longer than a line is shortened in its middle, on a line of its own.
      {"The file /home/user/designs/atm.ucm exists",
       150,
       {"The file", "/home/...tm.ucm", "exists"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::string> lines = WrapText(c.text, c.width, TenPerCharacter);
    EXPECT_EQ(lines, c.lines);
    for (const std::string& line : lines) EXPECT_LE(TenPerCharacter(line), c.width);
  }
}

TEST(TextLayout, ShorteningKeepsAsMuchOfBothEndsAsTheWidthHolds) {
  EXPECT_EQ(ShortenInMiddle("/a/b/c.ucm", 100, TenPerCharacter), "/a/b/c.ucm");
  EXPECT_EQ(ShortenInMiddle("/a/b/c.ucm", 90, TenPerCharacter), "/a/...ucm");
  EXPECT_EQ(ShortenInMiddle("/a/b/c.ucm", 40, TenPerCharacter), "/...");
  // No room even for the ellipsis: the ellipsis alone.
  EXPECT_EQ(ShortenInMiddle("/a/b/c.ucm", 20, TenPerCharacter), "...");
}

}  // namespace
