// What a model asks of the memory of the solver's default method: the chains of its submodels,
// counted on small models, and the models of random designs that it cannot hold, which the log
// names and whose files ask for the approximate method.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_fixture.h"
#include "lqn/lqn_solver_limits.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "support/lqn_model_check.h"
#include "support/random_design.h"

namespace lqn_test {
namespace {

// A task whose one entry does `forks` and-forks of `branches` branches one after the other,
// each branch taking time.
LqnEntry* AddForkingServer(Lqn* model, int forks, int branches) {
  LqnTask* server = model->NewDefaultTask();
  LqnEntry* entry = server->NewEntry();
  LqnActivity* last = server->AppendActivity(nullptr, "start");
  last->SetServiceTime(1.0);
  for (int fork = 0; fork < forks; ++fork) {
    last->SetConnection(LqnActivity::AND_FORK);
    LqnActivity* join = server->NewActivity(nullptr, "join");
    join->SetConnection(LqnActivity::AND_JOIN);
    for (int branch = 0; branch < branches; ++branch) {
      LqnActivity* step = server->NewActivity(nullptr, "branch");
      step->SetServiceTime(1.0);
      LqnTask::LinkActivities(last, step);
      server->ListLinked(step);
      step->SetConnection(LqnActivity::BRANCH_END);
      LqnTask::LinkActivities(step, join);
    }
    server->ListLinked(join);
    last = join;
  }
  last->SetReply(entry);
  return entry;
}

LqnTask* AddClient(Lqn* model, LqnEntry* called, double service = 1.0) {
  LqnTask* client = model->NewRefTask();
  client->NewRefEntry();
  LqnActivity* call = client->AppendActivity();
  call->SetServiceTime(service);
  call->SetSyncCall(called);
  return client;
}

// The model's account of itself is not read here.
class LqnSolverLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetLqnTraceStream(nullptr); }
  void TearDown() override { SetLqnTraceStream(previous_); }
  FILE* previous_ = nullptr;
};

// A reference task calls a server; every task takes time, so the processor's submodel holds
// them all. Each task brings one chain and each branch of an and-fork one more; an or-fork
// brings none; a task whose request is forwarded is a client where it is forwarded to as well.
TEST_F(LqnSolverLimitsTest, ChainsOfTheLargestSubmodel) {
  struct Case {
    const char* shape;
    int forks;
    int branches;
    int clients;  // reference tasks calling the server
    int chains;
  };
  for (const Case& c : {Case{"a call", 0, 0, 1, 2}, Case{"an and-fork of 3", 1, 3, 1, 5},
                        Case{"two and-forks of 4", 2, 4, 1, 10},
                        Case{"three callers of a fork of 2", 1, 2, 3, 6}}) {
    SCOPED_TRACE(c.shape);
    Lqn model;
    LqnEntry* entry = AddForkingServer(&model, c.forks, c.branches);
    for (int i = 0; i < c.clients; ++i) AddClient(&model, entry);
    const LqnSolverMemory memory = SolverMemory(model);
    EXPECT_EQ(memory.chains, c.chains);
    EXPECT_FALSE(TooLargeForDefaultMethod(memory));
  }
  {
    SCOPED_TRACE("an or-fork");
    Lqn model;
    LqnEntry* entry = AddForkingServer(&model, 0, 0);
    LqnActivity* fork = entry->FirstActivity();
    fork->SetConnection(LqnActivity::OR_FORK);
    for (int branch = 0; branch < 2; ++branch) {
      LqnActivity* step = entry->Task()->NewActivity(nullptr, "choice");
      LqnTask::LinkActivities(fork, step);
      entry->Task()->ListLinked(step);
      step->SetBranchProbability(0.5);
    }
    AddClient(&model, entry);
    EXPECT_EQ(SolverMemory(model).chains, 2);
  }
  {
    // The reference task calls a task of no time that forwards the call to the forked server:
    // the caller and the forked server are the clients, 1 + (1 + 6) chains.
    SCOPED_TRACE("a forward");
    Lqn model;
    LqnEntry* forked = AddForkingServer(&model, 1, 6);
    LqnTask* front = model.NewDefaultTask();
    LqnEntry* forwarding = front->NewEntry();
    front->AppendActivity(nullptr, "pass");
    forwarding->SetForwarding(forked);
    AddClient(&model, forwarding);
    EXPECT_EQ(SolverMemory(model).chains, 8);
  }
}

// The memory grows with the cube of the chains: a server with many and-forks, called by a few
// reference tasks, is past what the default method holds, while a third of its forks is far
// below.
TEST_F(LqnSolverLimitsTest, MemoryGrowsWithTheCubeOfTheChains) {
  const auto bytes = [](int forks) {
    Lqn model;
    LqnEntry* entry = AddForkingServer(&model, forks, 3);
    for (int i = 0; i < 4; ++i) AddClient(&model, entry);
    return SolverMemory(model).bytes;
  };
  const double small = bytes(15);
  const double large = bytes(45);
  EXPECT_FALSE(small > kDefaultMethodBytes) << small;
  EXPECT_TRUE(large > kDefaultMethodBytes) << large;
  // Three times the chains (50 and 140) and three times the entries of the processor: about
  // 3 x 3 x 3 x 3 times the memory.
  EXPECT_GT(large / small, 40.0);
  EXPECT_LT(large / small, 120.0);
}

// Random designs whose models the default method cannot hold (`lqns -n` alone ran out of memory
// at 3 GB on each) and some it holds: the log says so for the former only, and their files carry
// the solver's pragma for its approximate method, which the checker takes as a comment.
class LqnSolverLimitsDesignTest : public LqnDesignTest {};

TEST_F(LqnSolverLimitsDesignTest, TheLogNamesTheModelsTooLargeForTheDefaultMethod) {
  struct Seed {
    std::uint32_t seed;
    bool too_large;
  };
  // 995's model (2.2 GB) did not run out of the 3 GB a model is checked in. 7600's, which did
  // while an and-fork its path comes back from had a task of its own, now has that fork in the
  // caller's task and fits (`lqns -n` read it in 17 s). 400's fits since the ways out of a stub in
  // a called entry are each called as an entry of its own: the and-forks that parted them there,
  // whose branches each brought a chain, are gone (`lqns -n` read it in 10 s).
  for (const Seed s : {Seed{858, true}, Seed{400, false}, Seed{7600, false}, Seed{1, false},
                       Seed{1316, false}, Seed{995, false}}) {
    SCOPED_TRACE(s.seed);
    std::string why;
    ASSERT_EQ(LoadRandomDesign(s.seed, &why), 0) << why;
    const std::string name = "random" + std::to_string(s.seed);
    ASSERT_TRUE(CreateLqnFiles(Path(name + ".ucm")));
    const std::string model = ReadWholeFile(Path(name + ".lqn"));
    const std::string log = Log(name);
    const bool pragma = model.find("\n#pragma mva=schweitzer\n") != std::string::npos;
    const bool noted =
        log.find("too large for the default method of the lqns solver") != std::string::npos;
    EXPECT_EQ(pragma, s.too_large);
    EXPECT_EQ(noted, s.too_large);
    if (pragma) {
      std::string without = model;
      without.erase(without.find("#pragma"), std::string("#pragma mva=schweitzer\n").size());
      // The same problems, if any, one line further down.
      const auto unlined = [](const std::string& text) {
        std::vector<std::string> problems = LqnModelProblems(text);
        for (std::string& problem : problems) problem.erase(0, problem.find(':'));
        return problems;
      };
      EXPECT_EQ(unlined(model), unlined(without));
    }
  }
}

}  // namespace
}  // namespace lqn_test
