// Every traversal over random designs (tests/support/random_design.h): each scenario's MSC run,
// scenario file and highlight, each group's scenario file and Generate All MSC Paths from each
// start point end, with their result or a message; every chart they write passes the chart
// checker and every scenario file xmllint with our DTD (the fixture's Collect and CollectXml).
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "scenarios/scenario_run_fixture.h"
#include "support/random_design.h"
#include "support/seed_slices.h"

namespace {

using namespace scenario_test;

constexpr std::uint32_t kSeeds = 80;
// Further seeds whose designs once went wrong: a run that ended with neither chart nor message
// (5919, 9516), a scenario file nested deeper than XML readers take (2028), and writing passes
// that went other ways than their run (5061, 5344).
constexpr std::uint32_t kMoreSeeds[] = {2028, 5061, 5344, 5919, 9516};

// A chart's writing passes take the decisions of their run, so they never pass more elements.
bool WritingOutranItsRun(const RunResult& result) {
  for (const std::string& line : result.log) {
    if (line.rfind("Writing the MSC file passes more path elements", 0) == 0) return true;
  }
  return false;
}

class RandomTraversalTest : public ScenarioRunTest,
                            public ::testing::WithParamInterface<SeedSlice> {
 protected:
  void UseRandom(std::uint32_t seed) {
    gDisplayManager->ClearDesign(false);
    BooleanVariable::DeleteAll();
    std::string why;
    ASSERT_EQ(LoadRandomDesign(seed, &why), 0) << why;
    Script().Reset();
  }
};

TEST_P(RandomTraversalTest, EveryTraversalEndsAndWritesWhatItsReadersAccept) {
  for (std::uint32_t seed : GetParam().seeds) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    UseRandom(seed);
    Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
    for (int g = 1; g <= groups->Size(); ++g) {
      ScenarioGroup* group = groups->Get(g);
      Cltn<ScenarioDefinition*>* scenarios = group->Scenarios();
      for (int s = 1; s <= scenarios->Size(); ++s) {
        ScenarioDefinition* scenario = scenarios->Get(s);
        // Each run ends with its file or says why there is none.
        MscEngine::Instance()->GenerateScenario(scenario);
        const RunResult chart = Collect();
        EXPECT_TRUE(!chart.files.empty() || !chart.log.empty()) << scenario->GetName();
        EXPECT_FALSE(WritingOutranItsRun(chart)) << scenario->GetName();
        ScenarioXmlGenerator::Instance()->GenerateScenario(scenario);
        const RunResult file = CollectXml();
        EXPECT_TRUE(!file.files.empty() || !file.log.empty()) << scenario->GetName();
        ScenarioList::HighlightScenario(scenario);
        TakeLog();
      }
      ScenarioXmlGenerator::Instance()->GenerateGroup(group);
      CollectXml();
    }
    for (Start* start : StartPoints()) {
      MscEngine::Instance()->GenerateAllPaths(start);
      EXPECT_FALSE(WritingOutranItsRun(Collect())) << start->HyperedgeName();
    }
    EXPECT_EQ(FolderContents(), std::vector<std::string>{});
  }
}

// The further seeds in a slice of their own, then the seeds 1 to kSeeds.
std::vector<SeedSlice> TraversalSlices() {
  std::vector<SeedSlice> slices{
      {std::vector<std::uint32_t>(std::begin(kMoreSeeds), std::end(kMoreSeeds)), "FurtherSeeds"}};
  for (const SeedSlice& slice : SeedRange(1, kSeeds, 4)) slices.push_back(slice);
  return slices;
}

INSTANTIATE_TEST_SUITE_P(SeedSlices, RandomTraversalTest, ::testing::ValuesIn(TraversalSlices()),
                         SeedSliceName);

}  // namespace
