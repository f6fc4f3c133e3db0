// Where a design's path waits, its LQN model waits: a path through a component that other work
// keeps busy waits in its queue, a path waits for each pass of a loop's body wherever the loop is
// drawn, and the work after a stub follows its plug-ins' work.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "lqn/lqn_fixture.h"
#include "support/lqn_work_check.h"

namespace lqn_test {
namespace {

// The model with only the requests its reference tasks send and those that wait for a reply or
// are forwarded: what an arrival waits for.
std::string WaitedFor(const std::string& model) {
  std::string waited;
  bool reference = false;
  std::size_t at = 0;
  while (at < model.size()) {
    std::size_t end = model.find('\n', at);
    end = end == std::string::npos ? model.size() : end + 1;
    const std::string line = model.substr(at, end - at);
    at = end;
    if (line.compare(0, 2, "A ") == 0) reference = line.find("RefTask") != std::string::npos;
    if (line.compare(0, 2, "z ") == 0 && !reference) continue;
    waited += line;
  }
  return waited;
}

// The time an arrival at the first start point takes with no queueing: the work of the requests
// it waits for.
double PathTime(const std::string& model) {
  const WorkWalk walk = ModelWork(WaitedFor(model));
  EXPECT_EQ(walk.skip, "") << walk.detail;
  if (walk.starts.empty()) return -1.0;
  double time = 0.0;
  for (const auto& element : walk.starts.front().work) time += element.second.work;
  return time;
}

double DesignTime(const WorkWalk& design) {
  double time = 0.0;
  for (const auto& element : design.starts.front().work) time += element.second.work;
  return time;
}

using LqnWaitTest = LqnDesignTest;

// Each design's work in the model is the design's, and the first start point's path takes as long
// with no queueing as the design's; the model keeps the request that waits in a busy queue.
TEST_F(LqnWaitTest, ThePathWaitsWhereTheDesignWaits) {
  struct Case {
    const char* design;
    double path_time;  // of the first start point, with no queueing
    std::vector<const char*> written;
  };
  const Case cases[] = {
      // Path 1 goes through S, which does nothing for it while path 2 keeps S busy: it waits in
      // S's queue.
      {"wait-at-busy-component", 0.1, {"\ny A_A1_SyncCall S_E1 1.000000\n"}},
      // The same through F, which hands the request on to T.
      {"forward-past-busy-component",
       0.4,
       {"\ny A_A1_SyncCall F_E1 1.000000\n", "\nF F_E1 T_E1 1.0 -1\n"}},
      // a1 1, three passes of b1 2 in B through a loop outside every component, a2 4.
      {"wait-loop-outside-body-in-component",
       11.0,
       {"\ny DefaultTask1_Loop1_A1_SyncCall B_E1 1.000000\n"}},
      // The same loop, whose body ends in B after its work: each pass still waits for b1.
      {"wait-loop-outside-body-ends-in-component",
       11.0,
       {"\ny DefaultTask1_Loop1_A1_SyncCall B_E1 1.000000\n"}},
      // The same loop, whose body is a stub outside every component: its plug-in works b1 in B
      // and ends at an end point bound to no exit. Each pass still waits for b1.
      {"wait-loop-body-ends-in-plug-in",
       11.0,
       {"\ny DefaultTask1_Loop1_A2_SyncCall B_E1 1.000000\n"}},
      // The loop's body works back in the start's own component, three times 2.
      {"loop-body-back-in-caller",
       6.0,
       {"\ny DefaultTask1_Loop1_A1_SyncCall A_Loop1_E1 1.000000\n"}},
      // An and-fork outside every component reached from A, one branch working back in A (3),
      // the other in C (1), joined outside every component before A works again (4): A waits
      // for both.
      {"and-fork-outside-with-branch-back-in-caller",
       8.0,
       {"\ny A_A5_AndBranch_SyncCall C_E1 1.000000\n"}},
      // An and-fork in A: b1 1 in B, which has C work c1 2, then comes back into B to an and-join;
      // a1 5 in A on the other branch; b2 1 in B after the join, and the path ends in A. The join
      // waits for both branches in A (a path time of 6).
      {"and-join-reached-from-a-call-of-its-task",
       9.0,
       {"\nA_A4_AndBranch & a1_h4 -> A_A3_AndJoin_AndJoin;\n"}},
      // a1 1 in A, b1 1 in B, whose or-fork comes back to A for a2 4 half of the time and goes
      // on into C for c1 2, ending there, the other half: A waits for c1 on that half.
      {"or-branch-ends-after-leaving-callee", 5.0, {"\ny B_A3_OrBranch_SyncCall C_E1 1.000000\n"}},
      // The same, c1 worked in the plug-in of a stub in B, which ends there, bound to no exit.
      {"or-branch-ends-in-plug-in-after-leaving-callee",
       5.0,
       {"\ny B_A5_SyncCall C_E1 1.000000\n"}},
      // a1 1 in A, a dynamic stub outside every component whose plug-ins work in B (a quarter of
      // the time, 4) and C (8), then a2 16 back in A.
      {"work-dynamic-stub-outside", 24.0, {"\nA A_RefE a1_h2_SyncCall\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    Load(c.design);
    const std::string model = Generate(c.design);
    EXPECT_EQ(CheckLqnWork(gDisplayManager->GetMaps(), model).Report(), "");
    const WorkWalk design = ExpectedWork(gDisplayManager->GetMaps());
    ASSERT_FALSE(design.starts.empty());
    EXPECT_NEAR(DesignTime(design), c.path_time, 1e-6);
    EXPECT_NEAR(PathTime(model), c.path_time, 1e-6) << model;
    for (const char* line : c.written) EXPECT_NE(model.find(line), std::string::npos) << model;
  }
}

}  // namespace
}  // namespace lqn_test
