// Create LQN over many random designs (rings through stubs, joins reached from other paths,
// loops, forks, plug-ins bound in nests, awkward names): every model it writes is one a solver
// accepts, or one refused for a kind its log names, and a design it writes none for gets the
// alert that says why; and every model holds the work its design gives each responsibility, at
// every start point whose work the design makes clear.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <string>

#include "lqn/lqn_fixture.h"
#include "support/lqn_work_check.h"
#include "support/random_design.h"
#include "support/seed_slices.h"

namespace lqn_test {
namespace {

class LqnRandomDesignTest : public LqnDesignTest,
                            public ::testing::WithParamInterface<SeedSlice> {};

// What a solver refuses that no mend undoes, and the line of the log that names it.
struct NamedRefusal {
  const char* problem;
  const char* log;
};
constexpr NamedRefusal kNamedRefusals[] = {
    {"must reply", "and a solver counts no reply made before a fork"},
    {"replies", "and a solver counts no reply made before a fork"},
    {"has a cycle in activity graph", "refuses the graph as a cycle in the activity graph"},
    {"has a cycle in call graph", "a cycle in the call graph that a solver refuses"},
    {"accepts both rendezvous and send-no-reply", "wait for its reply and requests that do not"},
};

TEST_P(LqnRandomDesignTest, EveryModelPassesTheCheckerOrIsRefusedForAKindItsLogNames) {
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
    const std::string log = Log(name);
    const LqnModelCheck check = CheckLqnModel(model);
    for (const std::string& problem : check.problems) {
      bool named = false;
      for (const NamedRefusal& refusal : kNamedRefusals) {
        named = named || (problem.find(refusal.problem) != std::string::npos &&
                          log.find(refusal.log) != std::string::npos);
      }
      EXPECT_TRUE(named) << problem << "\n" << log << model;
    }
    EXPECT_TRUE(check.unrequested_entries.empty()) << check.unrequested_entries.front();
    // Each call the model file writes as not properly resolved is told in the log as well.
    EXPECT_EQ(CountOf(log, "that was not properly resolved"),
              CountOf(model, "that was not properly resolved"))
        << log;
    ++written;
  }
  // Nearly every random design (more than five in six) has a path in a top-level root map.
  EXPECT_GT(6 * written, 5 * static_cast<int>(GetParam().seeds.size()));
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, LqnRandomDesignTest, ::testing::ValuesIn(SeedRange(1, 300, 6)),
                         SeedSliceName);

class LqnRandomWorkTest : public LqnDesignTest, public ::testing::WithParamInterface<SeedSlice> {};

TEST_P(LqnRandomWorkTest, EveryModelHoldsTheWorkOfItsDesign) {
  int judged = 0;
  std::map<std::string, int> skipped;  // start points not judged, by the reason
  for (const std::uint32_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(LoadRandomDesign(seed), 0);
    Script().Reset();
    const std::string name = "random" + std::to_string(seed);
    if (!CreateLqnFiles(Path(name + ".ucm"))) continue;
    const LqnWorkCheck check =
        CheckLqnWork(gDisplayManager->GetMaps(), ReadWholeFile(Path(name + ".lqn")));
    judged += check.judged;
    for (const LqnWorkSkip& skip : check.skipped) ++skipped[skip.reason];
    EXPECT_TRUE(check.mismatches.empty()) << check.Report();
  }
  // The start points left unjudged are told, never passed in silence.
  std::cout << "[ JUDGED     ] " << judged << " start points\n";
  RecordProperty("judged", judged);
  for (const auto& reason : skipped) {
    std::cout << "[ NOT JUDGED ] " << reason.second << " start points: " << reason.first << "\n";
    RecordProperty("not_judged: " + reason.first, reason.second);
  }
  EXPECT_GT(judged, 0);
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, LqnRandomWorkTest, ::testing::ValuesIn(SeedRange(1, 2000, 25)),
                         SeedSliceName);

}  // namespace
}  // namespace lqn_test
