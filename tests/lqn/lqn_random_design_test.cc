// Create LQN over many random designs (rings through stubs, joins reached from other paths,
// loops, forks, plug-ins bound in nests, awkward names): every model it writes is one a solver
// accepts, and a design it writes none for gets the alert that says why.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lqn/lqn_fixture.h"
#include "support/random_design.h"
#include "support/seed_slices.h"

namespace lqn_test {
namespace {

class LqnRandomDesignTest : public LqnDesignTest,
                            public ::testing::WithParamInterface<SeedSlice> {};

TEST_P(LqnRandomDesignTest, EveryModelPassesTheCheckerOrIsRefusedClearly) {
  int written = 0;
  for (const std::uint32_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::string why;
    ASSERT_EQ(LoadRandomDesign(seed, &why), 0) << why;
    Script().Reset();
    const std::string name = "random" + std::to_string(seed);
    if (!CreateLqnFiles(Path(name + ".ucm"))) {
      EXPECT_NE(Script().LastCall("ShowAlert").find("|There is nothing to model:|"),
                std::string::npos)
          << Script().LastCall("ShowAlert");
      continue;
    }
    const std::string model = ReadWholeFile(Path(name + ".lqn"));
    EXPECT_EQ(LqnModelReport(model), "") << model;
    ++written;
  }
  // Nearly every random design (more than five in six) has a path in a top-level root map.
  EXPECT_GT(6 * written, 5 * static_cast<int>(GetParam().seeds.size()));
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, LqnRandomDesignTest, ::testing::ValuesIn(SeedRange(1, 300, 6)),
                         SeedSliceName);

}  // namespace
}  // namespace lqn_test
