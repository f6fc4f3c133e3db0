#include "collections/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberText, ReadsTheWholeTextInTheCLocalesFormOrNothing) {
  const struct {
    const char* text;
    bool read;
    double number;
  } cases[] = {
      {"0.25", true, 0.25}, {" \t-3 ", true, -3.0}, {"+1e2", true, 100.0}, {"", false, 0},
      {"  ", false, 0},     {"0,5", false, 0},      {"0.5x", false, 0},    {"+-1", false, 0},
      {"nan", false, 0},    {"inf", false, 0},      {"1e39", false, 0},    {"abc", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double number = 7.0;
    EXPECT_EQ(ReadNumberText(c.text, &number), c.read);
    EXPECT_EQ(number, c.read ? c.number : 7.0);
  }
}

}  // namespace
