// The fatal stop for states that our own code and a sound design file can never produce.
#ifndef TARVIK_OUTPUT_ABORT_PROGRAM_H
#define TARVIK_OUTPUT_ABORT_PROGRAM_H

#include <string_view>

// Writes the message and "Program terminated." on standard output and aborts (leaving a core image
// where the system allows one). Bad input must never get here: it is refused with an alert.
[[noreturn]] void AbortProgram(std::string_view message);

#endif
