/*
 * Cuts an inclusive run of seeds into consecutive named slices, and hands GoogleTest that name for
 * both test names and messages.
 */
#include "support/seed_slices.h"

std::vector<SeedSlice> SeedRange(std::uint32_t first, std::uint32_t last, int parts) {
  std::vector<SeedSlice> slices;
  // Both ends count: seeds 1 to 10 in 3 parts give 1 to 4, 5 to 7 and 8 to 10.
  const std::uint32_t count = last - first + 1;
  const std::uint32_t cuts = static_cast<std::uint32_t>(parts);
  std::uint32_t next = first;
  for (std::uint32_t part = 0; part < cuts; ++part) {
    // The first `count % cuts` slices take one seed more.
    const std::uint32_t size = count / cuts + (part < count % cuts ? 1 : 0);
    // With more parts than seeds, the surplus parts are dropped.
    if (size == 0) continue;
    SeedSlice slice;
    for (std::uint32_t i = 0; i < size; ++i) slice.seeds.push_back(next + i);
    slice.name = "Seeds" + std::to_string(next) + "To" + std::to_string(next + size - 1);
    slices.push_back(slice);
    next += size;
  }
  return slices;
}

std::string SeedSliceName(const ::testing::TestParamInfo<SeedSlice>& info) {
  return info.param.name;
}

void PrintTo(const SeedSlice& slice, std::ostream* out) { *out << slice.name; }
