#include "collections/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

bool ReadNumberText(std::string_view text, double* number, double largest) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t last = text.find_last_not_of(" \t");
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  if (*begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  double value = 0.0;
  // from_chars reads the C locale's form whatever the process's locale says.
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value) ||
      std::fabs(value) > largest)
    return false;
  *number = value;
  return true;
}

namespace {

// "00" to "99", for writing two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The positions and probabilities a design holds take the short way below this size: six
// decimals of it still fit a 64-bit integer.
constexpr double kShortWayLimit = 1e12;

// `value` times a million rounded to the nearest integer, ties to the even one, computed exactly
// from the binary value as printf does; `value` is finite, positive or zero, below the limit.
std::uint64_t MillionthsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // value = mantissa * 2^-shift exactly, with the mantissa's trailing zero bits dropped: the
  // coordinates of a design are floats, whose mantissas then take 24 bits at most.
  std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  int shift = biased == 0 ? 1074 : 1075 - biased;
  if (mantissa == 0) return 0;
  const int zeros = __builtin_ctzll(mantissa);
  mantissa >>= zeros;
  shift -= zeros;
  // A whole number: below the limit its millionths fit 64 bits.
  if (shift <= 0) return mantissa * 1000000 << -shift;
  if (mantissa < (std::uint64_t{1} << 44)) {
    // The product fits 64 bits, below 2^64 <= 2^(shift - 1) when the shift passes 64.
    const std::uint64_t scaled = mantissa * 1000000;
    if (shift > 64) return 0;
    if (shift == 64) return scaled > (std::uint64_t{1} << 63) ? 1 : 0;
    std::uint64_t whole = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return whole;
  }
  // The product takes up to 73 bits: a larger shift leaves less than a half.
  if (shift > 73) return 0;
  const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
  std::uint64_t whole = static_cast<std::uint64_t>(scaled >> shift);
  const unsigned __int128 rest = scaled & ((static_cast<unsigned __int128>(1) << shift) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
  return whole;
}

}  // namespace

char* WriteFixedNumber(double value, char* text) {
  if (!(std::fabs(value) < kShortWayLimit)) {
    // to_chars rounds the exact binary value as printf does, ties to even, and ignores the
    // locale; the room holds the longest such text, so it never runs short.
    const auto result =
        std::to_chars(text, text + kFixedNumberRoom, value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? result.ptr : text;
  }
  char* at = text;
  // printf keeps the sign of a negative number that rounds to zero, and of -0.
  if (std::signbit(value)) *at++ = '-';
  const std::uint64_t millionths = MillionthsOf(std::fabs(value));
  if (millionths < 1000000) {
    *at++ = '0';  // the usual coordinate or probability
  } else {
    at = WriteDecimalNumber(millionths / 1000000, at);
  }
  *at++ = '.';
  const auto decimals = static_cast<unsigned>(millionths % 1000000);
  std::memcpy(at, kDigitPairs + 2 * (decimals / 10000), 2);
  std::memcpy(at + 2, kDigitPairs + 2 * (decimals / 100 % 100), 2);
  std::memcpy(at + 4, kDigitPairs + 2 * (decimals % 100), 2);
  return at + 6;
}

char* WriteDecimalNumber(std::uint64_t value, char* text) {
  // The numbers of a design's elements have a few digits: their count is found by comparing.
  int length = value < 100 ? (value < 10 ? 1 : 2) : value < 10000 ? (value < 1000 ? 3 : 4) : 5;
  for (std::uint64_t rest = value / 100000; rest > 0; rest /= 10) ++length;
  char* const end = text + length;
  char* at = end;
  while (value >= 100) {
    at -= 2;
    std::memcpy(at, kDigitPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    std::memcpy(at - 2, kDigitPairs + 2 * value, 2);
  } else {
    at[-1] = static_cast<char>('0' + value);
  }
  return end;
}

std::string FixedNumberText(double value) {
  char text[kFixedNumberRoom];
  return std::string(text, WriteFixedNumber(value, text));
}
