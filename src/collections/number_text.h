// Numbers written as text by a person or a file, read the same whatever the process's locale says.
#ifndef TARVIK_COLLECTIONS_NUMBER_TEXT_H
#define TARVIK_COLLECTIONS_NUMBER_TEXT_H

#include <string_view>

// The number the whole text holds, in the C locale's form (blanks and tabs around it allowed, one
// leading "+" too): finite and at most `largest` in size (a float's range unless said otherwise).
// False, with `number` untouched, for anything else: an empty text, trailing words, "nan", "inf",
// a number too large.
bool ReadNumberText(std::string_view text, double* number, double largest = 3.402823466e+38);

// The largest size of a time, probability, length or arrival parameter that a design keeps: the
// design file's reader refuses a larger one, and the other readers of such values keep to it.
constexpr double kLargestDesignNumber = 1e15;

#endif
