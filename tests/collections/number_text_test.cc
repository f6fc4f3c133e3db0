/*
 * Checks the conversions between numbers and text by comparing them with answers known beforehand.
 * Reading goes through a table of texts, while both writers are held against the C and C++
 * libraries: snprintf's "%f" for six decimals and std::to_chars for whole numbers. What a writer
 * returns marks where its text stops, so no test counts on a terminating null.
 */
#include "collections/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Blanks around a number are allowed, but a decimal comma, a trailing letter or a second sign
// refuses the whole text. 1e39 would fit a double yet is expected to be refused; the largest float
// is about 3.4e38.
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
    // No row holds 7, so a refused read that still wrote to the number would show.
    double number = 7.0;
    EXPECT_EQ(ReadNumberText(c.text, &number), c.read);
    EXPECT_EQ(number, c.read ? c.number : 7.0);
  }
}

std::string PrintfFixed(double value) {
  // The longest text is that of the lowest double: a sign, 309 digits, the point and six decimals,
  // 317 characters before the null.
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// Every number a design file holds with six decimals is written as printf's "%f" wrote it.
TEST(NumberText, FixedNumbersAreWhatPrintfWrites) {
  const double limit = std::numeric_limits<double>::max();
  // Far below a millionth, it rounds to 0.000000, and its negative keeps the sign: -0.000000.
  const double tiny = std::numeric_limits<double>::denorm_min();
  const double infinity = std::numeric_limits<double>::infinity();
  // 0.0078125 and 0.0234375 lie halfway between two millionths: printf goes to the even one.
  const double cases[] = {0.0,
                          -0.0,
                          0.5,
                          1.0,
                          -3.0,
                          0.1,
                          1.0 / 3,
                          2.0 / 3,
                          0.0078125,
                          0.0234375,
                          -0.0078125,
                          2.5e-7,
                          -2.5e-7,
                          4e-7,
                          6e-7,
                          0.9999995,
                          999999.9999995,
                          123456.5,
                          999999999999.9999,
                          1e12,
                          -1e12,
                          1e15,
                          -1e300,
                          limit,
                          tiny,
                          -tiny,
                          infinity,
                          -infinity,
                          std::nan(""),
                          -std::nan(""),
                          0.95f / 2.0,
                          1.97f / 2.0,
                          0.016908f / 2.0};
  for (const double value : cases) {
    char text[kFixedNumberRoom];
    EXPECT_EQ(std::string(text, WriteFixedNumber(value, text)), PrintfFixed(value)) << value;
    EXPECT_EQ(FixedNumberText(value), PrintfFixed(value)) << value;
  }
  // Any bit pattern, and the coordinates of figures (floats, halved).
  std::mt19937_64 random(45);
  std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t bits = random();
    double any = 0.0;
    std::memcpy(&any, &bits, sizeof any);
    // The upper 52 bits make a fraction, giving a number from 1 up to 2, and the power runs from
    // -60 to 29. Plain bit patterns seldom fall in this range, where the six decimals matter.
    const double scaled =
        std::ldexp(1.0 + (bits >> 12) * 0x1p-52, static_cast<int>(bits % 90) - 60);
    for (const double value : {any, scaled, coordinate(random) / 2.0}) {
      char text[kFixedNumberRoom];
      ASSERT_EQ(std::string(text, WriteFixedNumber(value, text)), PrintfFixed(value)) << value;
    }
  }
}

TEST(NumberText, DecimalNumbersAreWhatToCharsWrites) {
  std::vector<std::uint64_t> cases = {0, std::numeric_limits<std::uint64_t>::max()};
  // The last power tried is 10^18. The step after it makes 10^19, which still fits 64 bits and
  // ends the loop; one more would wrap around.
  for (std::uint64_t power = 1; power <= 1000000000000000000u; power *= 10) {
    cases.insert(cases.end(), {power - 1, power, power + 1});
  }
  for (const std::uint64_t value : cases) {
    // Exactly the 20 digits of the largest 64-bit value, with no room for a null.
    char ours[20];
    char theirs[20];
    char* end = std::to_chars(theirs, theirs + sizeof theirs, value).ptr;
    EXPECT_EQ(std::string(ours, WriteDecimalNumber(value, ours)), std::string(theirs, end));
  }
}

}  // namespace
