// The search for a chain of requests that a solver refuses as a cycle in the call graph: the
// same chain as a walk of every chain from every root finds, on call graphs whose chains are far
// too many to walk one by one.
#include "lqn/lqn_call_graph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_graph_mend.h"
#include "lqn/lqn_trace.h"
#include "support/captured_file.h"
#include "support/lqn_deep_models.h"

namespace {

std::size_t ActivityCount(const Lqn& model) {
  std::size_t count = 0;
  for (const auto& task : model.Tasks()) count += task->Activities().size();
  return count;
}

// Every chain from every root, in the order of the requests, each request judged by looking up
// the chain from its root: the first chain refused, as the search must find it.
std::vector<std::size_t> EveryChainRefused(const LqnCallGraph& graph) {
  struct Link {
    std::size_t to;
    LqnRequest::Kind kind;
  };
  std::vector<std::size_t> refused;
  std::vector<Link> chain;
  // Follows the requests of `entry`; true when one is refused.
  const auto follow = [&](const auto& self, std::size_t root, std::size_t entry) -> bool {
    for (const LqnRequest& next : graph.requests[entry]) {
      bool asynchronous = false;
      bool stops = false;
      for (const Link& link : chain) {
        asynchronous = asynchronous || link.kind == LqnRequest::ASYNC;
        if (graph.task_of[link.to] != graph.task_of[next.to]) continue;
        if ((link.kind == LqnRequest::SYNC && next.kind == LqnRequest::SYNC && !asynchronous) ||
            link.to == next.to) {
          refused = {root};
          for (const Link& on : chain) refused.push_back(on.to);
          refused.push_back(next.to);
          return true;
        }
        stops = true;
        break;
      }
      if (stops) continue;
      chain.push_back(Link{next.to, next.kind});
      if (self(self, root, next.to)) return true;
      chain.pop_back();
    }
    return false;
  };
  for (std::size_t root : CallChainStarts(graph)) {
    if (follow(follow, root, root)) break;
  }
  return refused;
}

// Small call graphs at random, most with rings of tasks, some with requests sent twice: the
// search finds the chain every walk finds first, or none where it finds none.
TEST(LqnCallGraphTest, RefusesTheChainEveryWalkRefusesFirst) {
  std::mt19937 random(2024);
  int refused = 0;
  constexpr int kGraphs = 5000;
  for (int graph_number = 0; graph_number < kGraphs; ++graph_number) {
    LqnCallGraph graph;
    const std::size_t tasks = 1 + random() % 8;
    const std::size_t entries = 1 + random() % 12;
    for (std::size_t entry = 0; entry < entries; ++entry) graph.task_of.push_back(random() % tasks);
    graph.requests.resize(entries);
    // Some graphs mostly synchronous, some mostly asynchronous or forwarding.
    const unsigned asynchronous = random() % 4;
    for (std::size_t entry = 0; entry < entries; ++entry) {
      for (unsigned request = random() % 3; request > 0; --request) {
        const auto kind = static_cast<LqnRequest::Kind>(
            random() % 4 < asynchronous ? 1 + random() % 2 : random() % 3);
        graph.requests[entry].push_back(LqnRequest{random() % entries, kind});
      }
    }
    for (unsigned root = 1 + random() % 2; root > 0; --root)
      graph.roots.push_back(random() % entries);
    const std::vector<std::size_t> expected = EveryChainRefused(graph);
    ASSERT_EQ(RefusedCallChain(graph), expected) << "graph " << graph_number;
    refused += !expected.empty();
  }
  // Both judgements are well represented.
  EXPECT_GT(refused, kGraphs / 5);
  EXPECT_LT(refused, kGraphs * 4 / 5);
}

// A solver judges the chains from every entry as well as from the reference tasks, each with
// nothing below it. Entry 1 (task 1), requested without waiting by the root, calls entry 2 (task
// 2) and waits; entry 2 sends entry 3 (task 3) a request, which calls entry 4 of task 2 and
// waits. From the root an asynchronous request lies below both calls of task 2; from entry 1 none.
TEST(LqnCallGraphTest, ChainsStartAtEveryEntry) {
  LqnCallGraph graph;
  graph.task_of = {0, 1, 2, 3, 2};
  graph.requests = {{{1, LqnRequest::ASYNC}},
                    {{2, LqnRequest::SYNC}},
                    {{3, LqnRequest::ASYNC}},
                    {{4, LqnRequest::SYNC}},
                    {}};
  graph.roots = {0};
  EXPECT_EQ(RefusedCallChain(graph), (std::vector<std::size_t>{1, 2, 3, 4}));
  graph.requests[3][0].kind = LqnRequest::ASYNC;
  EXPECT_EQ(RefusedCallChain(graph), std::vector<std::size_t>{});
}

// Call graphs of 64 levels, whose 2^64 chains from the top no walk of every chain would end: the
// search ends at once, with the same judgement.
TEST(LqnCallGraphTest, CallGraphsOfManyLevels) {
  CapturedFile trace;
  FILE* previous = SetLqnTraceStream(trace.get());
  const struct {
    const char* name;
    lqn_deep::Calls shape;
    const char* refused;  // the chain the log names; empty: none
  } cases[] = {
      {"diamond ladder", lqn_deep::Calls::LADDER, ""},
      // The ladder's bottom calls back into its top and stops there; the ring after it is
      // refused, the first chain a walk would come to after all those of the ladder.
      {"ladder, cycle, ring", lqn_deep::Calls::LADDER_AND_RING,
       "Entry DefaultTask131_E1: the chain of requests RefTask1_RefE, DefaultTask131_E2, "
       "DefaultTask132_E1, DefaultTask131_E1 comes back to its task"},
      {"forward and call", lqn_deep::Calls::FORWARD_AND_CALL, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<Lqn> model = lqn_deep::CallGraph(c.shape, 64);
    std::string notes;
    NoteCallCycles(*model, [&notes](const std::string& note) { notes += note + "\n"; });
    if (*c.refused == '\0') {
      EXPECT_EQ(notes, "");
    } else {
      EXPECT_EQ(notes.find(c.refused), 0u) << notes;
    }
    // The mends make as many changes as the graph has activities, give or take: the requests
    // that entries of tasks never busy pass on to their callers are not doubled at every level
    // (16 levels show it as well as 64, without 2^64 changes when they are).
    const std::unique_ptr<Lqn> mended = lqn_deep::CallGraph(c.shape, 16);
    const std::size_t activities = ActivityCount(*mended);
    std::size_t changes = 0;
    MendForSolver(mended.get(), [&changes](const std::string&) { ++changes; });
    EXPECT_LE(changes, 4 * activities);
  }
  SetLqnTraceStream(previous);
}

}  // namespace
