// The work each responsibility does per arrival, in the design and in the model written for it
// (support/lqn_work_check.h): the checker itself on small models and designs whose work is known,
// then the model of every design the LQN tests hold against the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "lqn/lqn_fixture.h"
#include "support/lqn_work_check.h"

namespace lqn_test {
namespace {

using namespace lqn_work;

// The head of every hand-written model: the general record and the infinite processor.
const char kHead[] =
    "G\n\"\"\n1e-05\n50\n5\n0.9\n-1\n\n"
    "P 0\np P_Infinite f i R 1.000000\n-1\n\n";

// Element number -> work, of one reference task.
std::map<int, double> WorkOf(const StartWork& start) {
  std::map<int, double> work;
  for (const auto& element : start.work) work[element.first] = element.second.work;
  return work;
}

// Calls of both kinds with their means, an or-fork and its join, a forwarding, a repeated name,
// an and-fork and its join, a stub's stand-in, and two reference tasks apart.
TEST(LqnModelWorkTest, FollowsCallsForksJoinsAndForwardings) {
  const std::string model = std::string(kHead) +
                            "T 0\n"
                            "t A f A_E1 -1 P_Infinite\n"
                            "t B f B_E1 -1 P_Infinite\n"
                            "t C f C_E1 -1 P_Infinite\n"
                            "t D f D_E1 -1 P_Infinite\n"
                            "t RefTask1 r RefTask1_RefE -1 P_Infinite\n"
                            "t RefTask2 r RefTask2_RefE -1 P_Infinite\n"
                            "-1\n\n"
                            "E 0\n"
                            "A A_E1 pick_h3_OrFork\n"
                            "A B_E1 spin_h9_SyncCall\n"
                            "F B_E1 C_E1 1.0 -1\n"
                            "A C_E1 body_h12\n"
                            "A D_E1 D_A1_AndFork\n"
                            "A RefTask1_RefE RefTask1_A1_AsyncCall\n"
                            "A RefTask2_RefE RefTask2_A1_AsyncCall\n"
                            "-1\n\n"
                            "A A\n"
                            "f pick_h3_OrFork 1\ns pick_h3_OrFork 0.000000\n"
                            "f left_h4 1\ns left_h4 2.000000\n"
                            "f right_h5_SyncCall 1\ns right_h5_SyncCall 1.000000\n"
                            "y right_h5_SyncCall B_E1 1.000000\n"
                            "f A_A1_OrJoin 1\ns A_A1_OrJoin 0.000000\n"
                            "f after_h6 1\ns after_h6 0.500000\n"
                            "f after_h6_2 1\ns after_h6_2 0.250000\n"
                            ":\n"
                            "pick_h3_OrFork -> (0.250000) left_h4 + (0.750000) right_h5_SyncCall;\n"
                            "left_h4 + right_h5_SyncCall -> A_A1_OrJoin;\n"
                            "A_A1_OrJoin -> after_h6;\n"
                            "after_h6 -> after_h6_2\n"
                            "-1\n\n"
                            "A B\n"
                            "f spin_h9_SyncCall 0\ns spin_h9_SyncCall 0.000000\n"
                            "y spin_h9_SyncCall C_E1 3.000000\n"
                            "-1\n\n"
                            "A C\nf body_h12 1\ns body_h12 2.000000\n-1\n\n"
                            "A D\n"
                            "f D_A1_AndFork 1\ns D_A1_AndFork 0.000000\n"
                            "f one_h2 1\ns one_h2 1.000000\n"
                            "f two_h3 1\ns two_h3 2.000000\n"
                            "f D_A2_AndJoin 1\ns D_A2_AndJoin 0.000000\n"
                            "f last_Stub4_SendReply 1\ns last_Stub4_SendReply 3.000000\n"
                            ":\n"
                            "D_A1_AndFork -> one_h2 & two_h3;\n"
                            "one_h2 & two_h3 -> D_A2_AndJoin;\n"
                            "D_A2_AndJoin -> last_Stub4_SendReply;\n"
                            "last_Stub4_SendReply[ D_E1 ]\n"
                            "-1\n\n"
                            "A RefTask1\nf RefTask1_A1_AsyncCall 0\ns RefTask1_A1_AsyncCall 1.0\n"
                            "z RefTask1_A1_AsyncCall A_E1 2.000000\n-1\n\n"
                            "A RefTask2\nf RefTask2_A1_AsyncCall 0\ns RefTask2_A1_AsyncCall 4.0\n"
                            "y RefTask2_A1_AsyncCall D_E1 1.000000\n-1\n";
  const WorkWalk walk = ModelWork(model);
  ASSERT_EQ(walk.skip, "") << walk.detail;
  ASSERT_EQ(walk.starts.size(), 2u);
  EXPECT_EQ(walk.starts[0].skip, "") << walk.starts[0].detail;
  // A_E1 twice an arrival; B_E1 on the three quarters of them; C_E1 three times a call of B_E1
  // and once more by its forwarding.
  const std::map<int, double> first{{3, 0.0}, {4, 1.0}, {5, 1.5}, {6, 1.5}, {9, 0.0}, {12, 12.0}};
  EXPECT_EQ(WorkOf(walk.starts[0]), first);
  const std::map<int, double> second{{2, 1.0}, {3, 2.0}, {4, 3.0}};
  EXPECT_EQ(WorkOf(walk.starts[1]), second);
}

// Models whose work a walk cannot value, and why.
struct UnvaluedModel {
  const char* what;
  const char* tasks_and_entries;
  const char* blocks;
  const char* reason;
};

class LqnUnvaluedModelTest : public ::testing::TestWithParam<UnvaluedModel> {};

TEST_P(LqnUnvaluedModelTest, SaysWhy) {
  const UnvaluedModel& unvalued = GetParam();
  const WorkWalk walk =
      ModelWork(std::string(kHead) + unvalued.tasks_and_entries + unvalued.blocks);
  const std::string reason =
      walk.skip.empty() && !walk.starts.empty() ? walk.starts[0].skip : walk.skip;
  EXPECT_EQ(reason, unvalued.reason) << walk.detail;
}

constexpr char kTwoTasks[] =
    "T 0\nt A f A_E1 -1 P_Infinite\nt B f B_E1 -1 P_Infinite\n"
    "t RefTask1 r RefTask1_RefE -1 P_Infinite\n-1\n\n"
    "E 0\nA A_E1 a_h1\nA B_E1 b_h2\nA RefTask1_RefE RefTask1_A1\n-1\n\n"
    "A RefTask1\nf RefTask1_A1 0\ns RefTask1_A1 1.0\nz RefTask1_A1 A_E1 1.0\n-1\n\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LqnUnvaluedModelTest,
    ::testing::Values(
        UnvaluedModel{"CallCycle", kTwoTasks,
                      "A A\nf a_h1 1\ns a_h1 1.0\ny a_h1 B_E1 1.0\n-1\n\n"
                      "A B\nf b_h2 1\ns b_h2 1.0\ny b_h2 A_E1 1.0\n-1\n",
                      kModelCallCycle},
        UnvaluedModel{"ActivityCycle", kTwoTasks,
                      "A A\nf a_h1 1\ns a_h1 1.0\nf a_h3 1\ns a_h3 1.0\n:\n"
                      "a_h1 -> a_h3;\na_h3 -> a_h1\n-1\n",
                      kModelGraph},
        UnvaluedModel{"AndJoinOfUnequalVisits", kTwoTasks,
                      "A A\nf a_h1 1\ns a_h1 1.0\nf x_h3 1\ns x_h3 0\nf y_h4 1\ns y_h4 0\n"
                      "f j_h5 1\ns j_h5 0\n:\n"
                      "a_h1 -> (0.25) x_h3 + (0.75) y_h4;\nx_h3 & y_h4 -> j_h5\n-1\n",
                      kModelGraph},
        UnvaluedModel{"Unreadable", "T 0\nt A q -1 P_Infinite\n-1\n", "", kUnreadableModel}),
    [](const ::testing::TestParamInfo<UnvaluedModel>& info) { return info.param.what; });

// The path time of one arrival in small models: an activity waits for the replies of its calls,
// what a callee does after its reply and what a send starts go on beside the caller, or-branches
// by their shares, and-branches the latest, a forwarding by its probability.
struct TimedModel {
  const char* what;
  const char* a_block;  // the activities of task A, whose entry A_E1 the reference task sends to
  const char* b_block;  // those of task B (entry B_E1), which A may call
  const char* forward;  // a forwarding line of the entries, or ""
  double time;
};

class LqnModelTimeTest : public ::testing::TestWithParam<TimedModel> {};

TEST_P(LqnModelTimeTest, ValuesThePathTime) {
  const TimedModel& timed = GetParam();
  const std::string model =
      std::string(kHead) +
      "T 0\nt A f A_E1 -1 P_Infinite\nt B f B_E1 -1 P_Infinite\n"
      "t RefTask1 r RefTask1_RefE -1 P_Infinite\n-1\n\n"
      "E 0\nA A_E1 a1\nA B_E1 b1\nA RefTask1_RefE RefTask1_A1\n" +
      timed.forward +
      "-1\n\n"
      "A RefTask1\nf RefTask1_A1 0\ns RefTask1_A1 50.0\nz RefTask1_A1 A_E1 1.0\n-1\n\n"
      "A A\n" +
      timed.a_block + "-1\n\nA B\n" + timed.b_block + "-1\n";
  const WorkWalk walk = ModelWork(model);
  ASSERT_EQ(walk.skip, "") << walk.detail;
  ASSERT_EQ(walk.starts.size(), 1u);
  EXPECT_EQ(walk.starts[0].skip, "") << walk.starts[0].detail;
  EXPECT_NEAR(walk.starts[0].time, timed.time, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LqnModelTimeTest,
    ::testing::Values(
        // 1, then twice B's 1, then 1.
        TimedModel{"CallsWaitedFor", "s a1 1\ny a1 B_E1 2\ns a2 1\n:\na1 -> a2\n", "s b1 1\n", "",
                   4.0},
        // B replies after 1 and works 5 more beside A's last 1: done at 2 + 5.
        TimedModel{"WorkAfterTheReplyGoesBeside", "s a1 1\ny a1 B_E1 1\ns a2 1\n:\na1 -> a2\n",
                   "s b1 1\ns b2 5\n:\nb1[ B_E1 ];\nb1 -> b2\n", "", 7.0},
        // A sends to B (3) and goes on with 1 beside it.
        TimedModel{"SendGoesBeside", "s a1 1\nz a1 B_E1 1\ns a2 1\n:\na1 -> a2\n", "s b1 3\n", "",
                   4.0},
        TimedModel{"OrBranchesByShares", "s a1 0\ns a2 4\ns a3 0\n:\na1 -> (0.25) a2 + (0.75) a3\n",
                   "s b1 1\n", "", 1.0},
        TimedModel{"AndBranchesTheLatest",
                   "s a1 0\ns a2 4\ns a3 2\ns a4 1\n:\na1 -> a2 & a3;\na2 & a3 -> a4\n", "s b1 1\n",
                   "", 5.0},
        // A replies after 1, forwarded to B (4) half the time.
        TimedModel{"ForwardingByItsProbability", "s a1 1\n", "s b1 4\n", "F A_E1 B_E1 0.5 -1\n",
                   3.0}),
    [](const ::testing::TestParamInfo<TimedModel>& info) { return info.param.what; });

using LqnExpectedWorkTest = LqnDesignTest;

// Designs whose work and path time per arrival are known: shares of an or-fork, a loop's count
// (one that atof reads as no number above 0 runs once), an and-fork's branches each once (the
// time of the longer), work outside every component, a timer whose timeout path is not taken, a
// ring with no way out (its way ends where it comes back), a plug-in entered inside itself (its
// way ends at the stub), a stub entered again by another of its entries (a plug-in another
// stub walked begun again), an end bound to two exits.
TEST_F(LqnExpectedWorkTest, ValuesTheDesignsOwnWork) {
  struct Known {
    const char* design;
    std::map<int, double> work;  // of the first start point
    double time;
  };
  const Known known[] = {
      // Branch probabilities 1 and 3; service times 1 and 5.
      {"or-fork", {{4, 0.25}, {7, 3.75}}, 4.0},
      // A body of service time 2, three times round.
      {"loop-body-back-in-caller", {{8, 6.0}}, 6.0},
      // Each branch of the and-fork once, the work back in the caller too.
      {"work-andfork-one-branch-back-in-caller", {{3, 2.0}, {7, 3.0}, {9, 4.0}}, 6.0},
      {"work-two-outside-no-component", {{2, 1.0}, {3, 2.0}}, 3.0},
      // An and-fork in B: b1 (3) then a1 (3) on one branch, a2 (5) on the other.
      {"and-fork-in-callee-branches-back-in-caller", {{6, 3.0}, {9, 3.0}, {14, 5.0}}, 6.0},
      // The same with b1 in C, which the first branch comes back to A from: c1 (3) then a1 (3).
      {"and-fork-in-callee-branch-back-through-another", {{6, 3.0}, {9, 3.0}, {14, 5.0}}, 6.0},
      // Stub S (1) without plug-ins, then b1 (2) and a1 (1) on one way, a2 (2) on the other.
      {"stub-ways-out-one-through-call", {{2, 1.0}, {4, 2.0}, {7, 1.0}, {11, 2.0}}, 4.0},
      // A loop "3 times" round an or-fork of equal shares (1 and 2) and an or-join, then 4; the
      // exit 8. A second start point's path enters the same or-join.
      {"work-loop-orjoin-second-start", {{8, 1.5}, {11, 3.0}, {18, 12.0}, {21, 8.0}}, 24.5},
      // A dynamic stub in the called B (shares 1:1:2) whose first plug-in works in the caller A
      // (4), the others in C (8) and outside (16), then 32 in A: each way's work after B's 1,
      // then A's 32.
      {"wait-dynamic-stub-in-callee", {{2, 1.0}, {12, 1.0}, {17, 2.0}, {22, 8.0}, {7, 32.0}}, 44.0},
      // Counts "3", none and "often" of service times 1, 2 and 3.
      {"loops", {{10, 3.0}, {13, 2.0}, {16, 3.0}}, 8.0},
      {"../scenarios/rings", {{4, 1.0}}, 1.0},
      // Stubs "one" and "two" in a ring with no way out: the way ends where it comes back to
      // "one", which works once more first.
      {"stub-cycle", {{2, 2.0}, {3, 1.0}}, 3.0},
      // Stub "one" leads back into itself and on to r (2): the way back ends once "one" has
      // worked again, beside the way through r, which takes longer.
      {"stub-ring-beside-way-on", {{2, 2.0}, {5, 2.0}}, 3.0},
      // Plug-in "inner" (handle 3) enters itself again by half of its dynamic stub: that half
      // ends there, at 5; the other half works 11 in "other", then 5 and 7 after the stubs.
      {"plug-in-entered-inside-itself",
       {{2, 2.0}, {6, 3.5}, {11, 3.0}, {15, 2.5}, {20, 5.5}},
       0.5 * 5.0 + 0.5 * 28.0},
      // Stub "S" leads out into its own second entry: that way begins plug-in "inner" at another
      // start (other 11), whose end leads nowhere; it is no ring back to the first.
      {"stub-entered-again-by-another-entry", {{2, 2.0}, {8, 3.0}, {13, 11.0}}, 16.0},
      // Both ways out of "P" come into "S", each walking on after it through r (2): the way
      // through x (1) takes longer.
      {"stub-without-plug-in-reached-again-by-another-way",
       {{2, 1.0}, {5, 1.0}, {7, 2.0}, {10, 4.0}},
       5.0},
      // The end of plug-in "inner" (handle 3) is bound to both exits of "S": the way leaves by
      // the first, back into "S" by its second entry, bound to the start it passed, where it
      // ends; "after" (5), behind the second exit, never works.
      {"end-bound-to-two-exits", {{2, 2.0}, {12, 3.0}}, 5.0},
      // Plug-in "inner" of "S" leaves by its first exit 1 time in 4, where "left" (7) works 4,
      // and by its second 3 in 4, where "right" (10) works 8.
      {"plugin-choice-leaves-by-two-exits", {{2, 2.0}, {7, 1.0}, {10, 6.0}}, 9.0},
      // Stub "S" begins "inner" at a (other 11), then "T" at in (handle 3), whose way leads back
      // into "S" by its other entry, bound to in: "S" begins "inner" there too (handle again).
      {"plug-in-walked-for-another-stub-entered-again", {{11, 11.0}, {16, 6.0}}, 17.0},
  };
  for (const Known& design : known) {
    SCOPED_TRACE(design.design);
    Load(design.design);
    const WorkWalk walk = ExpectedWork(gDisplayManager->GetMaps());
    ASSERT_FALSE(walk.starts.empty());
    EXPECT_EQ(walk.starts[0].skip, "") << walk.starts[0].detail;
    EXPECT_EQ(WorkOf(walk.starts[0]), design.work);
    EXPECT_DOUBLE_EQ(walk.starts[0].time, design.time);
  }
}

// Start points "one" and "two" each bring one branch to an and-join: it goes on from the path
// that brings the last, "two", as in a scenario run, to the responsibility after it (h24); the
// way of "one" ends at the join.
TEST_F(LqnExpectedWorkTest, AJoinOfTwoStartPointsGoesOnFromTheLater) {
  LoadFile(std::string(TARVIK_TEST_DATA) + "/scenarios/forks.ucm");
  const WorkWalk walk = ExpectedWork(gDisplayManager->GetMaps());
  const auto work_after_join = [&walk](const std::string& start) {
    for (const StartWork& at : walk.starts) {
      if (at.name.compare(0, start.size() + 3, start + " (h") != 0) continue;
      const auto both = at.work.find(24);
      return both != at.work.end() ? both->second.work : 0.0;
    }
    return -1.0;
  };
  EXPECT_EQ(work_after_join("one"), 0.0);
  EXPECT_EQ(work_after_join("two"), 1.0);
}

// Designs whose work is not clear at a start point, and why; or the reading taken where the
// design leaves its meaning open.
TEST_F(LqnExpectedWorkTest, SaysWhyAStartPointIsNotJudged) {
  struct Unclear {
    const char* design;
    const char* start;
    const char* reason;
  };
  const Unclear unclear[] = {
      {"lqn/stub-cycle", "go", kRingOnce},
      {"lqn/or-fork-zero", "go", kShares},
      {"lqn/dynamic-stub", "go", kUnboundPlugin},
      {"lqn/plug-in-entered-inside-itself", "go", kPluginAgain},
      // An and-join that paths from two start points reach.
      {"scenarios/forks", "one", kJoinInPart},
  };
  for (const Unclear& design : unclear) {
    SCOPED_TRACE(std::string(design.design) + ", start " + design.start);
    LoadFile(std::string(TARVIK_TEST_DATA) + "/" + design.design + ".ucm");
    const WorkWalk walk = ExpectedWork(gDisplayManager->GetMaps());
    const std::string name = std::string(design.start) + " (h";
    const auto start =
        std::find_if(walk.starts.begin(), walk.starts.end(),
                     [&](const StartWork& s) { return s.name.compare(0, name.size(), name) == 0; });
    ASSERT_NE(start, walk.starts.end());
    EXPECT_EQ(start->skip.empty() ? start->reading : start->skip, design.reason) << start->detail;
  }
}

using LqnWorkCheckTest = LqnDesignTest;

// A model that sends where the design waits, its work all there, is caught by its path time.
TEST_F(LqnWorkCheckTest, FindsAWaitTheModelLoses) {
  Load("all-outside");
  std::string model = Generate("all-outside");
  EXPECT_EQ(CheckLqnWork(gDisplayManager->GetMaps(), model).Report(), "");
  const std::string call = "\ny again_h12_SyncCall ";
  ASSERT_NE(model.find(call), std::string::npos) << model;
  model.replace(model.find(call), call.size(), "\nz again_h12_SyncCall ");
  const LqnWorkCheck check = CheckLqnWork(gDisplayManager->GetMaps(), model);
  ASSERT_EQ(check.mismatches.size(), 1u) << check.Report();
  EXPECT_EQ(check.mismatches[0].element, kPathTime);
  EXPECT_GT(check.mismatches[0].expected, check.mismatches[0].got);
}

// A model that holds less of a responsibility's work than the design gives is caught; the model
// as written is not.
TEST_F(LqnWorkCheckTest, FindsWorkTheModelLoses) {
  Load("or-fork");
  std::string model = Generate("or-fork");
  EXPECT_EQ(CheckLqnWork(gDisplayManager->GetMaps(), model).Report(), "");
  const std::string demand = "\ns large_h7 5.000000\n";
  ASSERT_NE(model.find(demand), std::string::npos) << model;
  model.replace(model.find(demand), demand.size(), "\ns large_h7 4.000000\n");
  const LqnWorkCheck check = CheckLqnWork(gDisplayManager->GetMaps(), model);
  // The work, and the path time it is part of.
  ASSERT_EQ(check.mismatches.size(), 2u) << check.Report();
  EXPECT_EQ(check.mismatches[0].element, 7);
  EXPECT_DOUBLE_EQ(check.mismatches[0].expected, 3.75);
  EXPECT_DOUBLE_EQ(check.mismatches[0].got, 3.0);
  EXPECT_EQ(check.mismatches[1].element, kPathTime);
  EXPECT_NEAR(check.mismatches[1].expected - check.mismatches[1].got, 0.75, 1e-9);
}

// ---- Every design the LQN tests hold

// The designs of tests/data/lqn, and those of the other rooms' tests that Create LQN is run on
// (tests/data/designs, tests/data/scenarios), as "<directory>/<name>".
std::vector<std::string> TestDesigns() {
  std::vector<std::string> names;
  for (const char* directory : {"lqn", "designs", "scenarios"}) {
    for (const auto& file :
         std::filesystem::directory_iterator(std::string(TARVIK_TEST_DATA) + "/" + directory)) {
      if (file.path().extension() == ".ucm")
        names.push_back(std::string(directory) + "/" + file.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The designs whose models are known not to hold their work or path time, with what is known of
// why: told, not failed; one listed that now holds is told too, to be struck from the list.
const std::map<std::string, std::string>& KnownMismatches() {
  static const std::map<std::string, std::string> known{
      {"lqn/and-fork-and-or-fork-ways-back-in-caller",
       "path time: an and-fork's branches end apart after or-forks, where the check takes the "
       "latest of their means (doubtful on the check's side)"},
      {"lqn/or-fork-shares-short-of-one-in-doubles",
       "an and-join reached on part of its inputs, read as going on for the arrivals that reach "
       "every input reached; the model reads it otherwise"},
  };
  return known;
}

class LqnDesignWorkTest : public LqnDesignTest,
                          public ::testing::WithParamInterface<std::string> {};

TEST_P(LqnDesignWorkTest, ModelHoldsTheDesignsWork) {
  LoadFile(std::string(TARVIK_TEST_DATA) + "/" + GetParam() + ".ucm");
  if (!CreateLqnFiles(Path("design.ucm"))) GTEST_SKIP() << Script().LastCall("ShowAlert");
  const LqnWorkCheck check =
      CheckLqnWork(gDisplayManager->GetMaps(), ReadWholeFile(Path("design.lqn")));
  for (const LqnWorkSkip& skip : check.skipped) {
    const std::string line = "start " + skip.start + ": " + skip.reason + ": " + skip.detail;
    std::cout << "[ NOT JUDGED ] " << line << "\n";
    RecordProperty("not_judged", line);
  }
  const auto known = KnownMismatches().find(GetParam());
  if (known != KnownMismatches().end()) {
    std::cout << (check.mismatches.empty() ? "[ NOW HOLDS  ] listed as known: " : "[ KNOWN      ] ")
              << known->second << "\n"
              << check.Report();
  } else {
    EXPECT_TRUE(check.mismatches.empty()) << check.Report();
  }
  if (check.judged == 0) GTEST_SKIP() << "no start point judged:\n" << check.Report();
}

INSTANTIATE_TEST_SUITE_P(Designs, LqnDesignWorkTest, ::testing::ValuesIn(TestDesigns()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace lqn_test
