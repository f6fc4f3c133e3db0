// The seeds of a walk over many random designs, cut into slices that are test cases of their
// own: CTest runs each in a process of its own, side by side with the others, so that no one of
// them runs long. A test takes its slice as its parameter and is instantiated under the name
// "SeedSlices", which the whole-program shuffled runs leave out (they run alone already).
#ifndef TARVIK_TESTS_SUPPORT_SEED_SLICES_H
#define TARVIK_TESTS_SUPPORT_SEED_SLICES_H

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct SeedSlice {
  std::vector<std::uint32_t> seeds;
  std::string name;  // the last part of the test's name, such as "Seeds1To50"
};

// The seeds `first` to `last` in `parts` slices of (nearly) one size, in order.
std::vector<SeedSlice> SeedRange(std::uint32_t first, std::uint32_t last, int parts);

// The slice's name as the test's name ends.
std::string SeedSliceName(const ::testing::TestParamInfo<SeedSlice>& info);

// How GoogleTest shows the slice in its messages.
void PrintTo(const SeedSlice& slice, std::ostream* out);

#endif
