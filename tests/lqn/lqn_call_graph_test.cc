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

// Every chain from every start, in the order of the requests, each request judged by looking up
// the chain from its start for the first request to the same task: the first chain refused, as
// the search must find it.
LqnRefusedChain EveryChainRefused(const LqnCallGraph& graph) {
  struct Link {
    std::size_t to;
    LqnRequest::Kind kind;
  };
  LqnRefusedChain refused;
  std::vector<Link> chain;
  const auto refuse = [&](std::size_t start, std::size_t last, bool comes_round) {
    refused = LqnRefusedChain{{start}, comes_round};
    for (const Link& on : chain) refused.entries.push_back(on.to);
    refused.entries.push_back(last);
    return true;
  };
  // Follows the requests of `entry`; true when one is refused.
  const auto follow = [&](const auto& self, std::size_t start, std::size_t entry,
                          bool forwards) -> bool {
    for (const LqnRequest& next : graph.requests[entry]) {
      if (!forwards && next.kind == LqnRequest::FORWARD) continue;
      bool asynchronous = false;
      for (const Link& link : chain) {
        asynchronous = asynchronous || link.kind == LqnRequest::ASYNC;
        if (graph.task_of[link.to] != graph.task_of[next.to]) continue;
        if ((link.kind == LqnRequest::SYNC && next.kind == LqnRequest::SYNC && !asynchronous) ||
            link.to == next.to)
          return refuse(start, next.to, false);
        for (const Link& on : chain) {
          if (on.to == next.to) return refuse(start, next.to, true);
        }
        break;
      }
      chain.push_back(Link{next.to, next.kind});
      if (self(self, start, next.to, true)) return true;
      chain.pop_back();
    }
    return false;
  };
  for (const LqnChainStart& start : CallChainStarts(graph)) {
    if (follow(follow, start.entry, start.entry, start.forwards)) break;
  }
  return refused;
}

// Small call graphs at random, most with rings of tasks, some with requests sent twice: the
// search finds the chain every walk finds first, or none where it finds none. In every other
// graph the requests go only to entries further on, so that no chain comes back to an entry but
// many reach one by different ways, over tasks they come back to: where a state would leave out
// something that decides a judgement further on, a chain there would miss its refusal. Both with
// the tasks chains can come back to worked out for every entry at once and with them searched for
// state by state.
TEST(LqnCallGraphTest, RefusesTheChainEveryWalkRefusesFirst) {
  std::mt19937 random(2024);
  int refused = 0;
  int comes_round = 0;
  constexpr int kGraphs = 5000;
  for (int graph_number = 0; graph_number < kGraphs; ++graph_number) {
    LqnCallGraph graph;
    const bool onwards = graph_number % 2 == 1;
    const std::size_t tasks = 1 + random() % 8;
    const std::size_t entries = 1 + random() % 12;
    for (std::size_t entry = 0; entry < entries; ++entry) graph.task_of.push_back(random() % tasks);
    graph.requests.resize(entries);
    // Some graphs mostly synchronous, some mostly asynchronous or forwarding; those whose
    // requests go onwards half synchronous, a third asynchronous, the rest forwarding, for the
    // chains to wait for a task they come back to with or without an asynchronous request below.
    const unsigned asynchronous = random() % 4;
    for (std::size_t entry = 0; entry < entries; ++entry) {
      if (onwards && entry + 1 == entries) break;
      for (unsigned request = random() % (onwards ? 4 : 3); request > 0; --request) {
        const unsigned pick = random() % 6;
        const auto kind =
            onwards ? (pick < 3   ? LqnRequest::SYNC
                       : pick < 5 ? LqnRequest::ASYNC
                                  : LqnRequest::FORWARD)
                    : static_cast<LqnRequest::Kind>(random() % 4 < asynchronous ? 1 + random() % 2
                                                                                : random() % 3);
        const std::size_t to =
            onwards ? entry + 1 + random() % (entries - entry - 1) : random() % entries;
        graph.requests[entry].push_back(LqnRequest{to, kind});
      }
    }
    for (unsigned root = 1 + random() % 2; root > 0; --root)
      graph.roots.push_back(random() % entries);
    const LqnRefusedChain expected = EveryChainRefused(graph);
    for (const bool each_state : {false, true}) {
      const LqnRefusedChain found =
          each_state ? RefusedCallChainSearchingEachState(graph) : RefusedCallChain(graph);
      ASSERT_EQ(found.entries, expected.entries) << "graph " << graph_number << " " << each_state;
      ASSERT_EQ(found.comes_round, expected.comes_round)
          << "graph " << graph_number << " " << each_state;
    }
    refused += !expected.entries.empty();
    comes_round += expected.comes_round;
  }
  // Both judgements are well represented.
  EXPECT_GT(refused, kGraphs / 5);
  EXPECT_LT(refused, kGraphs * 4 / 5);
  EXPECT_GT(comes_round, 0);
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
  EXPECT_EQ(RefusedCallChain(graph).entries, (std::vector<std::size_t>{1, 2, 3, 4}));
  graph.requests[3][0].kind = LqnRequest::ASYNC;
  EXPECT_EQ(RefusedCallChain(graph).entries, std::vector<std::size_t>{});
}

// Shapes that a solver judges only by following a chain on past a task it comes back to, and by
// starting at an entry other than a reference task's without its forwarding: the solver (lqns
// -n) refuses the first two, follows the third round until it fails and takes the fourth.
TEST(LqnCallGraphTest, ChainsGoOnPastTheTasksTheyComeBackTo) {
  constexpr LqnRequest::Kind S = LqnRequest::SYNC, A = LqnRequest::ASYNC, F = LqnRequest::FORWARD;
  const struct {
    const char* name;
    std::vector<std::size_t> task_of;
    std::vector<std::vector<LqnRequest>> requests;
    std::vector<std::size_t> refused;
    bool comes_round;
  } cases[] = {
      // Entry 1 waits for entry 2 of task 2, which calls entry 3 of task 2 through entry 4 of
      // task 3, without waiting: on from there, it calls entry 1, the first request waiting.
      {"back to a task, on to one that waits",
       {0, 1, 2, 2, 3},
       {{{1, S}}, {{2, A}}, {{4, S}}, {{1, S}}, {{3, S}}},
       {0, 1, 2, 4, 3, 1},
       false},
      // Entries 1 and 2 of task 1 and 3 and 4 of task 2 request each other in a ring without
      // waiting: round it, the chain comes back to entry 1.
      {"a ring of requests round the entries of two tasks",
       {0, 1, 1, 2, 2},
       {{{1, A}}, {{3, A}}, {{4, A}}, {{2, A}}, {{1, A}}},
       {0, 1, 3, 2, 4, 1},
       false},
      // Below entries 1 of task 1 and 4 of task 2, entries 2, 5, 3 and 6 forward in a ring:
      // round it, the chain comes back to entry 2, and would go round again without end.
      {"forwarding round entries of tasks passed before",
       {0, 1, 1, 1, 2, 2, 2},
       {{{1, S}}, {{4, F}}, {{5, F}}, {{6, F}}, {{2, F}}, {{3, F}}, {{2, F}}},
       {0, 1, 4, 2, 5, 3, 6, 2},
       true},
      // Entries 2 and 3 forward to each other, and entry 4 to entry 2; no request reaches them.
      {"forwarding of entries no request reaches",
       {0, 1, 1, 2, 3},
       {{{1, S}}, {}, {{3, F}}, {{2, F}}, {{2, F}}},
       {},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LqnCallGraph graph{c.task_of, c.requests, {0}};
    const LqnRefusedChain refused = RefusedCallChain(graph);
    EXPECT_EQ(refused.entries, c.refused);
    EXPECT_EQ(refused.comes_round, c.comes_round);
  }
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
      // The ladder's bottom calls back into its top's other entry, which calls nothing; the
      // ring after it is refused, the first chain a walk would come to after all those of the
      // ladder.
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
