// Numbers written as text by a person or a file, read the same whatever the process's locale says.
#ifndef TARVIK_COLLECTIONS_NUMBER_TEXT_H
#define TARVIK_COLLECTIONS_NUMBER_TEXT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The number the whole text holds, in the C locale's form (blanks and tabs around it allowed, one
// leading "+" too): finite and at most `largest` in size (a float's range unless said otherwise).
// False, with `number` untouched, for anything else: an empty text, trailing words, "nan", "inf",
// a number too large.
bool ReadNumberText(std::string_view text, double* number, double largest = 3.402823466e+38);

// The largest size of a time, probability, length or arrival parameter that a design keeps: the
// design file's reader refuses a larger one, and the other readers of such values keep to it.
constexpr double kLargestDesignNumber = 1e15;

// Room for every text WriteFixedNumber writes: the largest double has 309 digits before the point.
constexpr std::size_t kFixedNumberRoom = 330;

// `value` as printf's "%f" writes it in the C locale, whatever the process's locale says: six
// decimals after a point, rounded as printf rounds ("0.500000", "-3.000000", "inf", "-nan").
// Writes into `text`, which has room for kFixedNumberRoom characters, and returns the end of
// what it wrote (no terminating zero).
char* WriteFixedNumber(double value, char* text);

// The same as a string.
std::string FixedNumberText(double value);

// `value` in decimal ("0", "42"), into `text`, which has room for 20 characters; returns the end
// of what it wrote (no terminating zero).
char* WriteDecimalNumber(std::uint64_t value, char* text);

#endif
