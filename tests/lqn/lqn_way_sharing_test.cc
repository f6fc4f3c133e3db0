// Sharing out the ways after the generator's walk, alone: where ways parted and how likely they
// are together, on lineages of an or-fork whose first branch holds an and-fork; and what
// ShareOut makes of an activity that two such ways go on from.
#include "lqn/lqn_way_sharing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"

namespace {

using Lineage = WaySharing::Lineage;
using Way = WaySharing::Way;

// The or-fork h1 with branches `a` and `b`; in `a`, the and-fork h2 with branches `a1` and `a2`.
struct Lineages {
  explicit Lineages(WaySharing* ways)
      : a(ways->BranchLineage(&or_fork, 1, false, WaySharing::kNoLineage)),
        b(ways->BranchLineage(&or_fork, 1, false, WaySharing::kNoLineage)),
        a1(ways->BranchLineage(&and_fork, 2, true, a)),
        a2(ways->BranchLineage(&and_fork, 2, true, a)) {}
  // Which lineage a case names: 0 none, 1 a, 2 b, 3 a1, 4 a2.
  Lineage Named(int name) const {
    const Lineage all[] = {WaySharing::kNoLineage, a, b, a1, a2};
    return all[name];
  }
  int or_fork = 0;
  int and_fork = 0;
  Lineage a, b, a1, a2;
};

// The running account of the tasks made goes to a scratch file.
class WaySharingTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetLqnTraceStream(trace_); }
  void TearDown() override {
    SetLqnTraceStream(previous_);
    std::fclose(trace_);
  }
  FILE* trace_ = std::tmpfile();
  FILE* previous_ = nullptr;
};

TEST_F(WaySharingTest, WaysPartAndComeTogetherAsTheirForksDo) {
  const struct {
    const char* what;
    std::vector<int> lineages;
    std::vector<double> weights;
    bool parted;
    bool side_by_side;
    double together;
  } cases[] = {
      {"the or-fork's two branches: alternatives add up", {1, 2}, {0.3, 0.7}, true, false, 1.0},
      {"the and-fork's two branches: side by side, as often as one",
       {3, 4},
       {0.3, 0.3},
       true,
       true,
       0.3},
      {"both and-branches and the other or-branch", {3, 4, 2}, {0.3, 0.3, 0.7}, true, false, 1.0},
      {"a way from before the forks and one in a branch: no one fork parts them",
       {0, 1},
       {0.5, 0.3},
       false,
       false,
       0.5},
      {"an and-branch and the other or-branch: parted at the or-fork",
       {3, 2},
       {0.3, 0.7},
       true,
       false,
       1.0},
      {"one way alone", {2}, {0.7}, false, false, 0.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaySharing ways;
    const Lineages lineages(&ways);
    std::vector<Lineage> named;
    std::vector<Way> weighted;
    for (std::size_t i = 0; i < c.lineages.size(); ++i) {
      named.push_back(lineages.Named(c.lineages[i]));
      weighted.push_back(Way{c.weights[i], named.back()});
    }
    if (named.size() > 1) {
      const WaySharing::Parting parting = ways.PartingOf(named);
      EXPECT_EQ(parting.parted, c.parted);
      EXPECT_EQ(parting.side_by_side, c.side_by_side);
    }
    EXPECT_DOUBLE_EQ(ways.Together(weighted), c.together);
  }
}

TEST_F(WaySharingTest, CommonLineageIsTheInnermostBranchAllLieOn) {
  WaySharing ways;
  const Lineages lineages(&ways);
  EXPECT_EQ(ways.CommonLineage({lineages.a1, lineages.a2}), lineages.a);
  EXPECT_EQ(ways.CommonLineage({lineages.a1, lineages.b}), WaySharing::kNoLineage);
  EXPECT_EQ(ways.CommonLineage({lineages.a1}), lineages.a1);
}

std::string ReadAll(FILE* file) {
  std::string text;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

// An activity that two ways go on from, placed on the lineages and as likely as a case says,
// becomes the fork they parted at; ways that no one fork parted run side by side, each chosen
// against a way of no work as often as it is taken.
TEST_F(WaySharingTest, ShareOutPartsTheWaysOnFromAnActivity) {
  const struct {
    const char* what;
    int lineage_a, lineage_b;
    double weight_a, weight_b;
    int connection;
    double probability_a, probability_b;
    std::size_t ways_on;
    const char* log_line;
  } cases[] = {
      {"or-fork branches", 1, 2, 0.3, 0.7, LqnActivity::OR_FORK, 0.3, 0.7, 2,
       "the path goes on from it on 2 ways; they become alternatives"},
      {"and-fork branches", 3, 4, 0.5, 0.5, LqnActivity::AND_FORK, 1.0, 1.0, 2,
       "which run side by side as the branches of and-fork h2 do"},
      // Each way is gathered behind an or-fork of its own that does nothing otherwise.
      {"no one fork", 0, 1, 1.0, 0.3, LqnActivity::AND_FORK, 1.0, 0.3, 2,
       "the path goes on from it only as often as 0.300000 of the times it runs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WaySharing ways;
    const Lineages lineages(&ways);
    LqnTask task("T", nullptr);
    LqnEntry* entry = task.NewEntry();
    LqnActivity* from = task.AppendActivity(nullptr, "from", LqnPlacement{nullptr, entry});
    LqnActivity* a = task.AppendActivity(nullptr, "a", LqnPlacement{from, nullptr});
    LqnActivity* b = task.AppendActivity(nullptr, "b", LqnPlacement{from, nullptr});
    a->SetBranchProbability(c.weight_a);
    b->SetBranchProbability(c.weight_b);
    ways.Placed(from, Way{1.0, WaySharing::kNoLineage});
    ways.Placed(a, Way{c.weight_a, lineages.Named(c.lineage_a)});
    ways.Placed(b, Way{c.weight_b, lineages.Named(c.lineage_b)});
    from->SetConnection(LqnActivity::OR_FORK);
    ways.GoesOnFrom(from);
    FILE* log = std::tmpfile();
    ways.ShareOut(log);
    const std::string said = ReadAll(log);
    std::fclose(log);
    EXPECT_EQ(from->GetConnection(), c.connection);
    EXPECT_EQ(from->Successors().size(), c.ways_on);
    EXPECT_DOUBLE_EQ(a->BranchProbability(), c.probability_a);
    EXPECT_DOUBLE_EQ(b->BranchProbability(), c.probability_b);
    EXPECT_NE(said.find(c.log_line), std::string::npos) << said;
  }
}

}  // namespace
