#include <gtest/gtest.h>

#include <vector>

#include "seam/msc_generator.h"

namespace {

// What a reader gets of the key until it has read everything.
std::vector<int> ReadAll(const JoinDecisions& decisions, const ElementInContext& key,
                         JoinDecisions::ReadPlaces* places) {
  std::vector<int> read;
  for (int decision; (decision = decisions.ReadNext(key, places)) != kJoinUnknown;)
    read.push_back(decision);
  return read;
}

}  // namespace

// Each join in each context is read back in the order its decisions were noted, whatever came
// between them; decisions noted after a reader read them all are read next, and a log put back
// to an earlier copy is read on from where the reader stands in it.
TEST(JoinDecisionsTest, EachJoinAndContextReadsBackInOrder) {
  auto* join = reinterpret_cast<Hyperedge*>(0x1000);
  const ElementInContext outside{join, 0};
  const ElementInContext in_stub{join, 1};
  JoinDecisions decisions;
  decisions.Record(outside, kJoinWaited);
  decisions.Record(in_stub, kJoinPassed);
  decisions.Record(outside, kJoinWaitedForStart);
  const JoinDecisions copy = decisions;
  decisions.Record(outside, kJoinPassed);

  JoinDecisions::ReadPlaces places;
  EXPECT_EQ(decisions.ReadNext(outside, &places), kJoinWaited);
  EXPECT_EQ(ReadAll(decisions, in_stub, &places), std::vector<int>{kJoinPassed});
  EXPECT_EQ(decisions.ReadNext(outside, &places), kJoinWaitedForStart);
  EXPECT_EQ(decisions.ReadNext({join, 2}, &places), kJoinUnknown);

  // Put back: the context's third decision gone, another context's noted where it stood.
  decisions = copy;
  decisions.Record(in_stub, kJoinWaited);
  decisions.Record(outside, kForkMetAgain);
  EXPECT_EQ(ReadAll(decisions, outside, &places), std::vector<int>{kForkMetAgain});
  decisions.Record(outside, kJoinPassed);
  EXPECT_EQ(ReadAll(decisions, outside, &places), std::vector<int>{kJoinPassed});

  JoinDecisions::ReadPlaces fresh;
  EXPECT_EQ(ReadAll(decisions, outside, &fresh),
            (std::vector<int>{kJoinWaited, kJoinWaitedForStart, kForkMetAgain, kJoinPassed}));
  decisions.Clear();
  EXPECT_EQ(decisions.ReadNext(outside, &fresh), kJoinUnknown);
}
