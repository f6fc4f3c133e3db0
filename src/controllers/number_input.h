// Numbers typed into the dialogs' fields, read in the C locale whatever the user's locale, with
// the whole text checked. A text that is no number (or a negative one where only a time or a
// count makes sense) gets the alert "Error: Invalid Number Entered", naming the text and the
// field, and nothing is read: the caller stores nothing and its dialog stays open. An empty (or
// blank) field reads as 0.
#ifndef TARVIK_CONTROLLERS_NUMBER_INPUT_H
#define TARVIK_CONTROLLERS_NUMBER_INPUT_H

#include <optional>
#include <string>

enum class NumberSign { kAny, kNotNegative };

// A decimal number ("2.5", "1e-3"); at most `largest` in size.
std::optional<double> ReadDecimalField(const std::string& text, const std::string& label,
                                       NumberSign sign, double largest);
// A float stored by the model: a decimal number that a float holds.
std::optional<float> ReadFloatField(const std::string& text, const std::string& label,
                                    NumberSign sign);
// A double stored by the model.
std::optional<double> ReadDoubleField(const std::string& text, const std::string& label,
                                      NumberSign sign);
// A whole number that an int holds.
std::optional<int> ReadWholeField(const std::string& text, const std::string& label,
                                  NumberSign sign);

// The alert itself.
void ReportInvalidNumber(const std::string& text, const std::string& label);

#endif
