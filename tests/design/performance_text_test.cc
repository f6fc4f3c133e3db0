// Texts and numbers of the performance data file: what is written reads back as it was, and what
// needs no escape is written as it always was.
#include "design/performance_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "collections/number_text.h"
#include "output/formatted.h"

namespace {

TEST(PerformanceTextTest, LineBreaksAndTheBackslashesBeforeThemAreEscapedAndReadBack) {
  const struct {
    std::string text;
    std::string written;
  } cases[] = {
      {"plain name", "plain name"},
      {"", ""},
      {"two\nlines", "two\\nlines"},
      {"ends in a break\n", "ends in a break\\n"},
      {"dos\r\nline", "dos\\r\\nline"},
      // A backslash stands as it is unless it would start an escape.
      {"C:\\temp", "C:\\temp"},
      {"\\", "\\"},
      {"a\\b\\", "a\\b\\"},
      {"a\\nb", "a\\\\nb"},
      {"a\\rb", "a\\\\rb"},
      {"a\\\\b", "a\\\\\\b"},
      {"a\\\nb", "a\\\\\\nb"},
      {"\"quoted\"\ttab", "\"quoted\"\ttab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(PerformanceText(c.text.c_str()), c.written);
    EXPECT_EQ(TextFromPerformanceFile(c.written), c.text);
  }
  EXPECT_EQ(PerformanceText(nullptr), "");

  // Every text of backslashes, "n", "r" and line breaks up to five characters comes back.
  const char kAlphabet[] = {'\\', 'n', 'r', '\n', '\r', 'x'};
  for (int length = 1; length <= 5; ++length) {
    int count = 1;
    for (int i = 0; i < length; ++i) count *= 6;
    for (int code = 0; code < count; ++code) {
      std::string text;
      for (int i = 0, rest = code; i < length; ++i, rest /= 6) text += kAlphabet[rest % 6];
      const std::string written = PerformanceText(text.c_str());
      ASSERT_EQ(written.find_first_of("\n\r"), std::string::npos);
      ASSERT_EQ(TextFromPerformanceFile(written), text);
    }
  }
}

TEST(PerformanceTextTest, NumbersTakeTheDigitsTheyNeedToReadBackUnchanged) {
  const struct {
    float value;
    const char* written;
  } cases[] = {
      {0.5f, "0.5"},
      {1.0f, "1"},
      {1e-5f, "1e-05"},
      {100000.0f, "100000"},
      {8.799472f, "8.799472"},
      {1234.567871f, "1234.5679"},
      {-0.333333f, "-0.333333"},
      {16777216.0f, "16777216"},
      {1e15f, "1e+15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(PerformanceNumber(c.value), c.written);
  }

  // Values a design file holds (six decimals) come back exactly, in the short form wherever that
  // comes back too.
  std::uint32_t state = 12345;
  for (int i = 0; i < 100000; ++i) {
    state = state * 1664525u + 1013904223u;
    char decimals[32];
    std::snprintf(decimals, sizeof decimals, "%f", (state % 100000000u) / 1e6 * ((i % 7) + 1));
    double read = 0.0;
    ASSERT_TRUE(ReadNumberText(decimals, &read));
    const float value = static_cast<float>(read);
    const std::string written = PerformanceNumber(value);
    double back = 0.0;
    ASSERT_TRUE(ReadNumberText(written, &back)) << written;
    ASSERT_EQ(static_cast<float>(back), value) << decimals << " written " << written;
    double short_form = 0.0;
    ASSERT_TRUE(ReadNumberText(ShortNumber(value), &short_form));
    if (static_cast<float>(short_form) == value) {
      ASSERT_EQ(written, ShortNumber(value));
    }
  }
}

}  // namespace
