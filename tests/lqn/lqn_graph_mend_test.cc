// The activity graphs mended after the walk: each shape a solver refuses, written before and
// after the mending, through the model checker.
#include "lqn/lqn_graph_mend.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_replies.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_writer.h"
#include "support/captured_file.h"
#include "support/lqn_model_check.h"

namespace {

// A client that calls the server's entry synchronously; each test builds the server's graph.
class LqnGraphMendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLqnTraceStream(trace_.get());
    model_ = std::make_unique<Lqn>();
    LqnTask* client = model_->NewRefTask();
    client->NewRefEntry();
    server_ = model_->NewDefaultTask();
    entry_ = server_->NewEntry();
    client->AppendActivity()->SetSyncCall(entry_);
  }
  void TearDown() override {
    model_.reset();
    SetLqnTraceStream(previous_);
  }

  // The first activity of the server's entry.
  LqnActivity* Start(const char* name, int connection) {
    LqnActivity* activity = server_->AppendActivity(nullptr, name);
    activity->SetConnection(connection);
    return activity;
  }
  LqnActivity* After(LqnActivity* before, const char* name, double probability = 1.0,
                     int connection = LqnActivity::SEQUENCE) {
    LqnActivity* activity = server_->NewActivity(nullptr, name);
    activity->SetConnection(connection);
    LqnTask::LinkActivities(before, activity);
    server_->AddActivity(activity);
    activity->SetBranchProbability(probability);
    return activity;
  }
  LqnActivity* Join(const char* name, int connection, std::initializer_list<LqnActivity*> ends) {
    LqnActivity* join = server_->NewActivity(nullptr, name);
    join->SetConnection(connection);
    for (LqnActivity* end : ends) {
      end->SetConnection(LqnActivity::BRANCH_END);
      LqnTask::LinkActivities(end, join);
    }
    server_->AddActivity(join);
    return join;
  }
  void Reply(LqnActivity* activity) { activity->SetReply(entry_); }

  std::string Written() const {
    CapturedFile file;
    EXPECT_TRUE(LqnWriter(*model_).Write(file.get()));
    return file.Text();
  }
  // Mends the graphs and then the replies, as a generation run does: what the log is told.
  std::string Mend() {
    std::string notes;
    const auto note = [&notes](const std::string& change) { notes += change + "\n"; };
    MendActivityGraphs(model_.get(), note);
    MendReplies(model_.get(), note);
    return notes;
  }
  // The model before the mending has `problem` (when one is given), and none after it; the log
  // is told `change`.
  void ExpectMended(const std::string& problem, const char* change) {
    const std::string before = Written();
    if (!problem.empty()) {
      EXPECT_NE(LqnModelReport(before).find(problem), std::string::npos)
          << problem << " not in:\n"
          << LqnModelReport(before) << before;
    }
    const std::string notes = Mend();
    EXPECT_NE(notes.find(change), std::string::npos) << change << " not in:\n" << notes;
    EXPECT_EQ(LqnModelReport(Written()), "") << Written();
  }

  CapturedFile trace_;
  FILE* previous_ = nullptr;
  std::unique_ptr<Lqn> model_;
  LqnTask* server_ = nullptr;
  LqnEntry* entry_ = nullptr;
};

// A branch never taken goes, with what only it leads to; the fork is a step of the way left.
// (Unmended, it would be written as a millionth.)
TEST_F(LqnGraphMendTest, BranchNeverTakenIsLeftOut) {
  LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
  Reply(After(choose, "taken", 1.0));
  LqnActivity* never = After(choose, "never", 0.0);
  Reply(After(never, "behind"));
  EXPECT_NE(Written().find("(0.000001) DefaultTask1_A3_never"), std::string::npos) << Written();
  ExpectMended("", "the branch to DefaultTask1_A3_never has probability 0 and is never taken");
  EXPECT_EQ(choose->GetConnection(), LqnActivity::SEQUENCE);
  EXPECT_FALSE(never->IsConnected());
  EXPECT_EQ(Written().find("behind"), std::string::npos);
  EXPECT_NE(Written().find("\nDefaultTask1_A1_choose -> DefaultTask1_A2_taken_SendReply;\n"),
            std::string::npos)
      << Written();
}

// An and-fork's branches that meet at an or-join: the walk went on once both had come.
TEST_F(LqnGraphMendTest, JoinTakesTheKindOfItsFork) {
  LqnActivity* both = Start("both", LqnActivity::AND_FORK);
  LqnActivity* join =
      Join("met", LqnActivity::OR_JOIN, {After(both, "left"), After(both, "right")});
  Reply(After(join, "answer"));
  ExpectMended("must reply",
               "its branches come from and-fork DefaultTask1_A1_both, so it is an "
               "and-join");
  EXPECT_EQ(join->GetConnection(), LqnActivity::AND_JOIN);
}

// One branch replies at once, the two others meet and reply after: they get a fork of their
// own, as likely as they were together.
TEST_F(LqnGraphMendTest, OrJoinOfSomeBranchesGetsAForkOfItsOwn) {
  LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
  Reply(After(choose, "quick", 0.5));
  LqnActivity* join =
      Join("met", LqnActivity::OR_JOIN, {After(choose, "slow", 0.2), After(choose, "slower", 0.3)});
  Reply(After(join, "answer"));
  ExpectMended("generates 1.5 replies", "gathers 2 of the 3 branches of or-fork");
  ASSERT_EQ(choose->Successors().size(), 2u);
  const LqnActivity* gathering = choose->Successors()[1];
  EXPECT_EQ(gathering->GetConnection(), LqnActivity::OR_FORK);
  EXPECT_DOUBLE_EQ(gathering->BranchProbability(), 0.5);
  EXPECT_NE(
      Written().find("-> (0.400000) DefaultTask1_A3_slow + (0.600000) DefaultTask1_A4_slower"),
      std::string::npos)
      << Written();
}

// The fork's first branch goes straight to the join while the second passes a join of its own:
// the second is written first.
TEST_F(LqnGraphMendTest, BranchThatPassesAJoinIsWrittenFirst) {
  LqnActivity* both = Start("both", LqnActivity::AND_FORK);
  LqnActivity* straight = After(both, "straight");
  LqnActivity* inner = After(both, "inner", 1.0, LqnActivity::OR_FORK);
  LqnActivity* met =
      Join("met", LqnActivity::OR_JOIN, {After(inner, "up", 0.5), After(inner, "down", 0.5)});
  Reply(After(Join("last", LqnActivity::AND_JOIN, {straight, After(met, "back")}), "answer"));
  ExpectMended("has a cycle in activity graph", "is written first");
  EXPECT_EQ(both->Successors().front(), inner);
}

}  // namespace
