/*
 * Breaks small maps of probe elements on purpose and looks for the matching complaints of the map
 * checker, with a sound chain as the counterexample. It also checks that an installed figure hook
 * adds its own problems to the checker's list.
 */
#include "support/map_consistency.h"

#include <gtest/gtest.h>

#include "path_probe.h"

namespace {

using MapConsistencyTest = PathModelTest;

// Matches part of a message, so the rest of its wording stays free.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  for (const std::string& problem : problems) {
    if (problem.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST_F(MapConsistencyTest, SoundPathHasNoProblem) {
  Chain(4);
  EXPECT_TRUE(Problems().empty()) << testing::PrintToString(Problems());
}

TEST_F(MapConsistencyTest, ReportsBrokenLinksAndWrongNodeSides) {
  std::vector<Probe*> path = Chain(3);
  Node* loose = new Node(kNodeOrdinary);
  // This one node causes two complaints: it leads nowhere, and it gives h1 a second output.
  path[1]->AttachTarget(loose);  // a second output with nothing after it
  Probe* connect = new Probe(kEdgeConnect);
  Join(path[2], connect, kNodeOrdinary);  // an ordinary node into a Connect
  const std::vector<std::string> problems = Problems();
  EXPECT_TRUE(Mentions(problems, "has no live element after it"))
      << testing::PrintToString(problems);
  EXPECT_TRUE(
      Mentions(problems, "Responsibility h1: a point element has one input and one output"));
  EXPECT_TRUE(Mentions(problems, "an ordinary node does not touch"));
}

TEST_F(MapConsistencyTest, FigureHookRunsAfterTheModelChecks) {
  SetFigureConsistencyCheck(
      [](Map*, std::vector<std::string>& problems) { problems.push_back("figure check"); });
  const std::vector<std::string> problems = CheckMapConsistency(map_);
  // The hook outlives this test unless cleared.
  SetFigureConsistencyCheck(nullptr);
  EXPECT_EQ(problems, std::vector<std::string>{"figure check"});
}

}  // namespace
