// The activity graphs mended after the walk: each shape a solver refuses, written before and
// after the mending, through the model checker.
#include "lqn/lqn_graph_mend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_passes.h"
#include "lqn/lqn_solver_rules.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_writer.h"
#include "support/captured_file.h"
#include "support/lqn_deep_models.h"
#include "support/lqn_model_check.h"

namespace {

// A client that calls the server's entry synchronously; each test builds the server's graph.
class LqnGraphMendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLqnTraceStream(trace_.get());
    NewModel();
  }
  // The client and the server's entry, in a model of their own.
  void NewModel() {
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

  // The first activity of the server's entry; it takes some time, so that the server is busy
  // while it serves (a call of a server never busy would be left out).
  LqnActivity* Start(const char* name, int connection) {
    LqnActivity* activity = server_->AppendActivity(nullptr, name);
    activity->SetConnection(connection);
    activity->SetServiceTime(1.0);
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
  // Mends the model as a generation run does: what the log is told.
  std::string Mend() {
    std::string notes;
    const auto note = [&notes](const std::string& change) { notes += change + "\n"; };
    MendForSolver(model_.get(), note);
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
  ExpectMended("generates 1.50 replies", "gathers 2 of the 3 branches of or-fork");
  ASSERT_EQ(choose->Successors().size(), 2u);
  const LqnActivity* gathering = choose->Successors()[1];
  EXPECT_EQ(gathering->GetConnection(), LqnActivity::OR_FORK);
  EXPECT_DOUBLE_EQ(gathering->BranchProbability(), 0.5);
  EXPECT_NE(
      Written().find("-> (0.400000) DefaultTask1_A3_slow + (0.600000) DefaultTask1_A4_slower"),
      std::string::npos)
      << Written();
}

// A reply made as an or-fork begins counts as none for a solver: it is sent from the head of each
// branch instead, at the same moment.
TEST_F(LqnGraphMendTest, ReplyBeforeAForkIsSentFromTheHeadOfItsBranches) {
  LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
  Reply(choose);
  After(choose, "left", 0.5)->SetServiceTime(1.0);
  After(choose, "right", 0.5)->SetServiceTime(1.0);
  ExpectMended("must reply", "reply at the same moment instead");
  EXPECT_EQ(choose->ReplyTo(), nullptr);
  EXPECT_NE(
      Written().find("DefaultTask1_A1_choose_OrFork -> (0.500000) DefaultTask1_A4_SendReply + "
                     "(0.500000) DefaultTask1_A5_SendReply;\nDefaultTask1_A4_SendReply[ "
                     "DefaultTask1_E1 ] -> DefaultTask1_A2_left;"),
      std::string::npos)
      << Written();
}

// The reply comes before some work and an or-fork: the fork chooses at the reply, and each
// branch does the work first. The reply may end its branch at a join of that branch alone, whose
// statement wrote the step on to the work: the choice then follows the reply in a statement of
// the reply's own. (Parameter: the reply ends its branch so.)
class OrForkAfterWork : public LqnGraphMendTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OrForkAfterWork, ChoosesAtTheReply) {
  const bool through_join = GetParam();
  LqnActivity* answer = Start("answer", LqnActivity::SEQUENCE);
  Reply(answer);
  LqnActivity* work =
      After(through_join ? Join("met", LqnActivity::OR_JOIN, {answer}) : answer, "work");
  work->SetServiceTime(2.0);
  LqnActivity* choose = After(work, "choose", 1.0, LqnActivity::OR_FORK);
  After(choose, "left", 0.25);
  After(choose, "right", 0.75);
  ExpectMended("must reply", "reply at the same moment instead");
  EXPECT_FALSE(work->IsConnected());
  const std::string written = Written();
  EXPECT_NE(written.find("\nDefaultTask1_A1_answer -> "), std::string::npos) << written;
  EXPECT_NE(written.find(through_join ? "(0.250000) DefaultTask1_A8_SendReply + (0.750000) "
                                        "DefaultTask1_A9_SendReply;"
                                      : "(0.250000) DefaultTask1_A7_SendReply + (0.750000) "
                                        "DefaultTask1_A8_SendReply;"),
            std::string::npos)
      << written;
  const std::string work_name = work->Name();
  EXPECT_NE(written.find("s " + work_name + " 2.000000\n"), std::string::npos) << written;
  EXPECT_NE(written.find("s " + work_name + "_2 2.000000\n"), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(Reply, OrForkAfterWork, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "EndingItsBranchAtAJoinOfItsOwn" : "Straight";
                         });

// A fork after the join of the fork the reply was made before would drop it again: no model
// replies at the same moment from the first fork's branches. The first fork goes to a step of its
// own after the reply and, with its branches and their join, into a task of its own, which the
// entry calls in their place; the reply then comes just before the second fork, which chooses at
// the reply, each of its branches making that call first.
TEST_F(LqnGraphMendTest, ReplyBeforeForksInARowCallsTheFirstOut) {
  LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
  Reply(choose);
  LqnActivity* met =
      Join("met", LqnActivity::OR_JOIN, {After(choose, "left", 0.5), After(choose, "right", 0.5)});
  LqnActivity* again = After(met, "again", 1.0, LqnActivity::OR_FORK);
  After(again, "up", 0.5)->SetServiceTime(1.0);
  After(again, "down", 0.5)->SetServiceTime(1.0);
  ExpectMended("", "its branches and that join are done by DefaultTask1_Fork1");
  const std::string written = Written();
  EXPECT_NE(written.find("\nDefaultTask1_A11_SendReply[ DefaultTask1_E1 ] -> "
                         "DefaultTask1_A9_Fork_SyncCall;\nDefaultTask1_A9_Fork_SyncCall -> "
                         "DefaultTask1_A6_up;\n"),
            std::string::npos)
      << written;
}

// A reply, then some work and an and-fork whose branches end without meeting: no model replies at
// the same moment from the branches, which start after the work. The fork and its branches are
// done by a task of their own, whose branches meet at a join of its own before it answers, and
// the entry calls it after its reply: the same work, as often, with no fork after the reply.
TEST_F(LqnGraphMendTest, AndForkAfterReplyAndWorkIsCalledOut) {
  LqnActivity* answer = Start("answer", LqnActivity::SEQUENCE);
  Reply(answer);
  LqnActivity* work = After(answer, "work");
  work->SetServiceTime(2.0);
  LqnActivity* both = After(work, "both", 1.0, LqnActivity::AND_FORK);
  After(After(both, "left"), "on")->SetServiceTime(1.0);
  After(both, "right")->SetServiceTime(3.0);
  ExpectMended("must reply",
               "Entry DefaultTask1_E1: a reply comes before fork DefaultTask1_A3_both on its way, "
               "and a solver counts no reply made before a fork; fork DefaultTask1_A3_both, its "
               "branches and that join are done by DefaultTask1_Fork1, which "
               "DefaultTask1_A8_Fork calls in their place.");
  const std::string written = Written();
  for (const char* line :
       {"\nDefaultTask1_A1_answer_SendReply[ DefaultTask1_E1 ] -> DefaultTask1_A2_work;\n"
        "DefaultTask1_A2_work -> DefaultTask1_A8_Fork_SyncCall\n",
        "\nDefaultTask1_A3_both_AndFork -> DefaultTask1_A4_left & DefaultTask1_A6_right;\n"
        "DefaultTask1_A4_left -> DefaultTask1_A5_on;\n"
        "DefaultTask1_A6_right & DefaultTask1_A5_on -> DefaultTask1_A7_AndJoin_AndJoin;\n"
        "DefaultTask1_A7_AndJoin_AndJoin -> DefaultTask1_Fork1_A1_SendReply;\n",
        "\ns DefaultTask1_A5_on 1.000000\n", "\ns DefaultTask1_A6_right 3.000000\n"}) {
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in:\n" << written;
  }
}

// A loop body whose and-fork's branches end apart, one of them at an and-fork of its own, with no
// reply: the loop waits for every branch, so they meet at joins made for them (the inner first)
// and the reply follows. (Elsewhere the caller goes on with the way back to it, the first branch.)
TEST_F(LqnGraphMendTest, AndBranchesThatEndApartMeetBeforeTheReply) {
  // The server's entry runs a loop whose body is the graph below.
  LqnActivity* head = Start("head", LqnActivity::SEQUENCE);
  server_ = model_->NewLoopTask(server_);
  entry_ = server_->NewEntry();
  head->SetSyncCall(entry_);
  LqnActivity* both = Start("both", LqnActivity::AND_FORK);
  After(both, "left", 1.0, LqnActivity::END_ACTIVITY)->SetServiceTime(1.0);
  LqnActivity* inner = After(After(both, "right"), "inner", 1.0, LqnActivity::AND_FORK);
  After(inner, "up", 1.0, LqnActivity::END_ACTIVITY)->SetServiceTime(3.0);
  After(inner, "down")->SetServiceTime(2.0);
  ExpectMended("", "the branches of DefaultTask1_Loop1_A1_both end apart and none replies");
  const std::string written = Written();
  for (const char* line :
       {"\nDefaultTask1_Loop1_A4_inner_AndFork -> DefaultTask1_Loop1_A5_up & "
        "DefaultTask1_Loop1_A6_down;\n",
        "\nDefaultTask1_Loop1_A5_up & DefaultTask1_Loop1_A6_down -> "
        "DefaultTask1_Loop1_A7_AndJoin;\n"
        "DefaultTask1_Loop1_A7_AndJoin -> DefaultTask1_Loop1_A9;\n"
        "DefaultTask1_Loop1_A2_left & DefaultTask1_Loop1_A9 -> DefaultTask1_Loop1_A8_AndJoin;\n"
        "DefaultTask1_Loop1_A8_AndJoin -> DefaultTask1_Loop1_A10_SendReply;\n"}) {
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in:\n" << written;
  }
}

// An or-fork that replies once its own work is done, one of whose branches does some work and
// then an and-fork whose branches end without meeting: no reply at the head of the branches is
// counted. The fork goes to a step of its own after the reply, and with its branches into a task
// of its own, where the and-fork's branches meet at a join made for them, which ends that branch.
TEST_F(LqnGraphMendTest, ForkThatRepliesWithAnAndForkInABranchIsCalledOut) {
  LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
  choose->SetServiceTime(1.0);
  Reply(choose);
  LqnActivity* left = After(choose, "left", 0.25);
  left->SetServiceTime(2.0);
  LqnActivity* both = After(left, "both", 1.0, LqnActivity::AND_FORK);
  After(both, "up");
  After(both, "down");
  After(choose, "right", 0.75);
  ExpectMended("generates -1.00 replies", "which DefaultTask1_A11_Fork calls in their place.");
  const std::string written = Written();
  for (const char* line :
       {"\nDefaultTask1_A1_choose[ DefaultTask1_E1 ] -> DefaultTask1_A11_Fork_SyncCall\n",
        "\nDefaultTask1_A7_OrFork_OrFork -> (0.250000) DefaultTask1_A2_left + (0.750000) "
        "DefaultTask1_A6_right;\n",
        "\nDefaultTask1_A4_up & DefaultTask1_A5_down -> DefaultTask1_A8_AndJoin_AndJoin;\n"
        "DefaultTask1_A8_AndJoin_AndJoin -> DefaultTask1_A10;\n"
        "DefaultTask1_A6_right + DefaultTask1_A10 -> DefaultTask1_A9_OrJoin_OrJoin;\n"}) {
    EXPECT_NE(written.find(line), std::string::npos) << line << " not in:\n" << written;
  }
}

// Shares that add up to 1 in six decimals give a count of replies a hair below 1 as a solver
// multiplies and adds them in doubles: the largest share of each or-fork is written a billionth
// above.
TEST_F(LqnGraphMendTest, SharesAHairShortOfOneArePadded) {
  LqnActivity* outer = Start("outer", LqnActivity::OR_FORK);
  Reply(After(outer, "quick", 0.166667));
  LqnActivity* inner = After(outer, "inner", 0.833333, LqnActivity::OR_FORK);
  Reply(After(inner, "fetch", 0.189189));
  LqnActivity* third = After(inner, "third", 0.810811, LqnActivity::OR_FORK);
  for (const char* name : {"one", "two", "three"}) Reply(After(third, name, 1.0 / 3));
  ExpectMended("generates 1.00 replies", "written a billionth above its six decimals.");
  EXPECT_NE(Written().find("(0.833333001)"), std::string::npos) << Written();
}

// An entry that no request reaches from a reference task goes, with its activities, and so does
// its task once it has no entry left.
TEST_F(LqnGraphMendTest, EntryNoRequestReachesIsLeftOut) {
  Reply(Start("serve", LqnActivity::SEQUENCE));
  LqnTask* idle = model_->NewDefaultTask();
  idle->NewEntry();
  idle->AppendActivity(nullptr, "wander")->SetCallTarget(entry_);
  EXPECT_NE(Written().find("DefaultTask2"), std::string::npos);
  const std::string notes = Mend();
  EXPECT_NE(notes.find("Task DefaultTask2: no entry of it is left, so it is left out."),
            std::string::npos)
      << notes;
  EXPECT_EQ(Written().find("DefaultTask2"), std::string::npos) << Written();
}

// What takes no time and sends no request is left out, exactly: a task never busy (with the
// calls to it, or passed on where it forwards), the steps after a reply, an and-fork's branch.
// What would mean something else stays. (The server's first step takes some time.)
TEST_F(LqnGraphMendTest, WhatDoesNoWorkIsLeftOut) {
  // A task of a step that does nothing; `forward_to`: the entry it forwards to.
  const auto idle_task = [this](LqnEntry* forward_to = nullptr) {
    LqnTask* task = model_->NewDefaultTask();
    LqnEntry* entry = task->NewEntry();
    LqnActivity* pass = task->AppendActivity(nullptr, "pass");
    if (forward_to != nullptr) {
      entry->SetForwarding(forward_to);
    } else {
      pass->SetReply(entry);
    }
    return entry;
  };
  // The server calls `to` (synchronously, or not), then replies.
  const auto server_calls = [this](LqnEntry* to, bool waits = true) {
    LqnActivity* ask = After(Start("serve", LqnActivity::SEQUENCE), "ask");
    ask->SetCallTarget(to);
    ask->SetCallType(waits ? LqnActivity::SYNC : LqnActivity::ASYNC);
    Reply(After(ask, "answer"));
  };
  // A task whose one step takes time and replies.
  const auto busy_task = [this] {
    LqnTask* task = model_->NewDefaultTask();
    LqnEntry* entry = task->NewEntry();
    LqnActivity* work = task->AppendActivity(nullptr, "work");
    work->SetServiceTime(1.0);
    work->SetReply(entry);
    return entry;
  };
  // `entry` is called by `by`, or by a client of its own.
  const auto called_by = [&](LqnEntry* entry, LqnActivity* by) {
    if (by == nullptr) {
      LqnTask* client = model_->NewRefTask();
      client->NewRefEntry();
      by = client->AppendActivity();
    }
    by->SetSyncCall(entry);
  };
  // The server's first step, which takes no time where `works` is false.
  const auto serve = [&](bool works) {
    LqnActivity* first = Start("serve", LqnActivity::SEQUENCE);
    if (!works) first->SetServiceTime(0.0);
    return first;
  };
  // The server calls an entry of a task that works (where the server works, or else another
  // client does), then tells another of it, which does nothing (`waits`: and waits for it).
  const auto busy_task_told = [&](bool waits, bool works = true) {
    LqnEntry* busy = busy_task();
    LqnEntry* idle = busy->Task()->NewEntry();
    busy->Task()->AppendActivity(nullptr, "pass", LqnPlacement{nullptr, idle})->SetReply(idle);
    LqnActivity* ask = After(serve(works), "ask");
    called_by(busy, works ? ask : nullptr);
    LqnActivity* tell = After(ask, "tell");
    tell->SetCallTarget(idle);
    tell->SetCallType(waits ? LqnActivity::SYNC : LqnActivity::ASYNC);
    Reply(After(tell, "answer"));
  };
  // The server calls an entry of a task that works (as above), then an entry of no time of it
  // that forwards to an entry of another task that works; returns the entry forwarded to.
  const auto server_calls_relay = [&](bool works = false) {
    LqnEntry* busy = busy_task();
    LqnEntry* on = busy_task();
    LqnEntry* relay = busy->Task()->NewEntry();
    busy->Task()->AppendActivity(nullptr, "pass", LqnPlacement{nullptr, relay})->SetReply(relay);
    relay->SetForwarding(on);
    LqnActivity* ask = After(serve(works), "ask");
    called_by(busy, works ? ask : nullptr);
    LqnActivity* tell = After(ask, "tell");
    tell->SetSyncCall(relay);
    Reply(After(tell, "answer"));
    return on;
  };
  const struct {
    const char* shape;
    std::function<void()> build;
    std::vector<const char*> notes;    // told the log
    std::vector<const char*> written;  // in the model after
    std::vector<const char*> gone;     // not in it
  } cases[] = {
      {"a task called that does nothing",
       [&] { server_calls(idle_task()); },
       {"Activity DefaultTask1_A2_ask: it called DefaultTask2_E1, which only replies in a task "
        "never busy, waiting for nothing; the call is left out."},
       {"s DefaultTask1_A1_serve 1.000000\n",
        "\nDefaultTask1_A2_ask -> DefaultTask1_A3_answer_SendReply;"},
       {"DefaultTask2", "y DefaultTask1"}},
      {"a task that only calls one that does nothing, in turn",
       [&] {
         LqnTask* relay = model_->NewDefaultTask();
         LqnEntry* relayed = relay->NewEntry();
         LqnActivity* hand_on = relay->AppendActivity(nullptr, "hand_on");
         hand_on->SetReply(relayed);
         server_calls(relayed);
         hand_on->SetSyncCall(idle_task());
       },
       {"Activity DefaultTask2_A1_hand_on: it called DefaultTask3_E1, which only replies in a "
        "task never busy, waiting for nothing; the call is left out.",
        "Activity DefaultTask1_A2_ask: it called DefaultTask2_E1, which only replies in a task "
        "never busy, waiting for nothing; the call is left out."},
       {"s DefaultTask1_A1_serve 1.000000\n"},
       {"DefaultTask2", "DefaultTask3"}},
      {"a task that forwards and does nothing else",
       [&] { server_calls(idle_task(busy_task())); },
       {"Task DefaultTask3: it takes no time and sends no request, so it is left out; those of "
        "DefaultTask1_A2_ask go where it forwards them."},
       {"\ny DefaultTask1_A2_ask_SyncCall DefaultTask2_E1 1.000000\n"},
       {"DefaultTask3", "\nF "}},
      {"a task that forwards a request sent without waiting stays",
       [&] { server_calls(idle_task(busy_task()), false); },
       {},
       {"\nz DefaultTask1_A2_ask_AsyncCall DefaultTask3_E1 1.000000\n",
        "\nF DefaultTask3_E1 DefaultTask2_E1 1.0 -1\n"},
       {"Task DefaultTask3"}},
      {"an entry of no work sent only requests that do not wait, of a task that works",
       [&] { busy_task_told(false); },
       {"Activity DefaultTask1_A3_tell: it sent DefaultTask2_E2 a request waiting for no reply, "
        "which does nothing in a busy task; the request is left out."},
       {"t DefaultTask2 f DefaultTask2_E1 -1"},
       {"DefaultTask2_E2"}},
      {"an entry of no work called in a task that works: the call waits in its queue",
       [&] { busy_task_told(true); },
       {},
       {"t DefaultTask2 f DefaultTask2_E1 DefaultTask2_E2 -1",
        "\ny DefaultTask1_A3_tell_SyncCall DefaultTask2_E2 1.000000\n"},
       {}},
      {"the same from an entry of no time, a chain of no time",
       [&] { busy_task_told(true, false); },
       {"Activity DefaultTask1_A3_tell: it called DefaultTask2_E2, which only replies and takes "
        "no time in a busy task, from an entry of no time (a chain of no time); the call is left "
        "out."},
       {"t DefaultTask2 f DefaultTask2_E1 -1"},
       {"DefaultTask2_E2", "y DefaultTask1_A3"}},
      {"an entry of no time that forwards, of a busy task: the call waits in its queue",
       [&] { server_calls_relay(true); },
       {},
       {"\ny DefaultTask1_A3_tell_SyncCall DefaultTask2_E2 1.000000\n",
        "\nF DefaultTask2_E2 DefaultTask3_E1 1.0 -1\n"},
       {}},
      {"the same from an entry of no time: its caller calls on",
       [&] { server_calls_relay(); },
       {"Activity DefaultTask1_A3_tell: it called DefaultTask2_E2, which takes no time and "
        "forwards the call to DefaultTask3_E1, in a busy task, from an entry of no time; it "
        "calls DefaultTask3_E1 itself."},
       {"\ny DefaultTask1_A3_tell_SyncCall DefaultTask3_E1 1.000000\n",
        "t DefaultTask2 f DefaultTask2_E1 -1"},
       {"DefaultTask2_E2", "\nF "}},
      {"the same, where another entry of the task forwarded to calls the caller's task",
       [&] {
         LqnTask* on = server_calls_relay()->Task();
         LqnEntry* back = on->NewEntry();
         on->AppendActivity(nullptr, "back", LqnPlacement{nullptr, back})->SetSyncCall(entry_);
       },
       {"Activity DefaultTask1_A3_tell: it called DefaultTask2_E2, which takes no time and "
        "forwards the call to DefaultTask3_E1, in a busy task, from an entry of no time; it "
        "calls DefaultTask3_E1 itself."},
       {"\ny DefaultTask1_A3_tell_SyncCall DefaultTask3_E1 1.000000\n"},
       {"DefaultTask2_E2", "\nF "}},
      {"the same, where the entry forwarded to sends the caller's task a request: the call stays",
       [&] {
         LqnTask* on = server_calls_relay()->Task();
         LqnEntry* again = server_->NewEntry();
         server_->AppendActivity(nullptr, "again", LqnPlacement{nullptr, again})
             ->SetServiceTime(1.0);
         LqnActivity* back = on->NewActivity(nullptr, "back");
         LqnTask::LinkActivities(on->Activities().front(), back);
         on->AddActivity(back);
         back->SetCallTarget(again);
         back->SetCallType(LqnActivity::ASYNC);
       },
       {},
       {"\ny DefaultTask1_A3_tell_SyncCall DefaultTask2_E2 1.000000\n",
        "\nF DefaultTask2_E2 DefaultTask3_E1 1.0 -1\n"},
       {}},
      {"steps after the reply",
       [&] {
         LqnActivity* serve = Start("serve", LqnActivity::SEQUENCE);
         Reply(serve);
         After(After(serve, "after"), "more");
       },
       {"Entry DefaultTask1_E1: the steps after its reply (DefaultTask1_A2_after, "
        "DefaultTask1_A3_more) take no time and send no request, a second phase of no work; they "
        "are left out."},
       {"\nDefaultTask1_A1_serve_SendReply[ DefaultTask1_E1 ]\n"},
       {"after", "more"}},
      {"steps after the reply on one branch of an or-fork stay",
       [&] {
         LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
         Reply(After(After(choose, "short", 0.5), "idle"));
         Reply(After(After(choose, "long", 0.5), "busy"));
         After(choose->Successors()[0]->Successors()[0], "after");
         After(choose->Successors()[1]->Successors()[0], "work")->SetServiceTime(1.0);
       },
       {"Entry DefaultTask1_E1: the steps after its reply (DefaultTask1_A6_after)"},
       {"DefaultTask1_A7_work"},
       {"DefaultTask1_A6_after"}},
      {"an and-fork's branch into the join stays, which the join passes once per fork with",
       [&] {
         LqnActivity* fork =
             After(Start("serve", LqnActivity::SEQUENCE), "fork", 1.0, LqnActivity::AND_FORK);
         LqnActivity* left = After(fork, "left");
         left->SetServiceTime(1.0);
         LqnActivity* right = After(After(fork, "right"), "still");
         Reply(After(Join("join", LqnActivity::AND_JOIN, {left, right}), "answer"));
       },
       {},
       {"\nDefaultTask1_A2_fork_AndFork -> DefaultTask1_A3_left & DefaultTask1_A4_right;\n"},
       {}},
      {"an and-fork's branch that ends",
       [&] {
         LqnActivity* fork =
             After(Start("serve", LqnActivity::SEQUENCE), "fork", 1.0, LqnActivity::AND_FORK);
         Reply(After(fork, "answer"));
         After(fork, "aside");
       },
       {"And-fork DefaultTask1_A2_fork: the branch DefaultTask1_A4_aside takes no time"},
       {"\nDefaultTask1_A2_fork_AndFork -> DefaultTask1_A3_answer_SendReply;\n"},
       {"aside"}},
      {"an and-fork's branch that ends, through an and-fork of branches that end",
       [&] {
         LqnActivity* fork =
             After(Start("serve", LqnActivity::SEQUENCE), "fork", 1.0, LqnActivity::AND_FORK);
         Reply(After(fork, "answer"));
         LqnActivity* inner = After(After(fork, "aside"), "inner", 1.0, LqnActivity::AND_FORK);
         After(inner, "up");
         After(inner, "down");
       },
       {"And-fork DefaultTask1_A5_inner: the branch DefaultTask1_A6_up takes no time",
        "And-fork DefaultTask1_A2_fork: the branch DefaultTask1_A4_aside, DefaultTask1_A5_inner, "
        "DefaultTask1_A7_down takes no time"},
       {"\nDefaultTask1_A2_fork_AndFork -> DefaultTask1_A3_answer_SendReply;\n"},
       {"aside", "inner", "up", "down"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TearDown();
    SetUp();
    c.build();
    const std::string notes = Mend();
    for (const char* note : c.notes)
      EXPECT_NE(notes.find(note), std::string::npos) << note << " not in:\n" << notes;
    if (c.notes.empty()) {
      EXPECT_EQ(notes, "");
    }
    const std::string written = Written();
    EXPECT_EQ(LqnModelReport(written), "") << written;
    for (const char* part : c.written) EXPECT_NE(written.find(part), std::string::npos) << written;
    for (const char* part : c.gone) EXPECT_EQ(written.find(part), std::string::npos) << written;
  }
}

// The server's entry calls an entry of DefaultTask2, which does no work: the call waits for
// nothing where DefaultTask2 is never busy. It is left out where the entry only replies; where
// the entry sends a request that waits for no reply (to DefaultTask3, which works), the server
// sends it itself, as often, and so where its own request to DefaultTask2 waits for no reply
// either, also where another entry keeps DefaultTask2 busy. Requests on the branches of an
// or-fork, which sends one of them, stay with it: sent by the server one after the other, each
// would be sent apart from the others. A call that waits for the reply of a busy DefaultTask2
// waits in its queue: it stays. DefaultTask2, no longer called, goes unless its other entry is
// called.
TEST_F(LqnGraphMendTest, CallOfAnEntryOfNoTime) {
  struct Case {
    const char* name;
    std::vector<double> shares;  // of an or-fork sending a request on each branch; none: one reply
    bool busy;                   // a second entry of DefaultTask2 works
    std::vector<const char*> written;
    bool waits = true;   // the server's request to DefaultTask2 waits for its reply
    bool stays = false;  // the server still calls DefaultTask2
  };
  const std::vector<Case> cases = {
      {"only replies", {}, false, {"s DefaultTask1_A2_ask 0.000000\nf "}},
      {"one request", {1.0}, false, {"z DefaultTask1_A2_ask_AsyncCall DefaultTask3_E1 1.000000\n"}},
      {"or-fork of requests",
       {0.25, 0.75},
       false,
       {"y DefaultTask1_A2_ask_SyncCall DefaultTask2_E1 1.000000\n", "DefaultTask3_E1 1.000000\n"},
       true,
       true},
      {"busy", {1.0}, true, {"y DefaultTask1_A2_ask_SyncCall DefaultTask2_E1 1.000000\n"}},
      {"busy, a request that waits for no reply",
       {1.0},
       true,
       {"z DefaultTask1_A2_ask_AsyncCall DefaultTask3_E1 1.000000\n"},
       false},
      {"a request that waits for no reply",
       {1.0},
       false,
       {"z DefaultTask1_A2_ask_AsyncCall DefaultTask3_E1 1.000000\n"},
       false},
      {"an or-fork of requests that wait for no reply",
       {0.25, 0.75},
       false,
       {"z DefaultTask1_A2_ask_AsyncCall DefaultTask2_E1 1.000000\n", "DefaultTask3_E2 1.000000\n"},
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewModel();
    LqnActivity* ask = After(Start("serve", LqnActivity::SEQUENCE), "ask");
    Reply(After(ask, "answer"));
    LqnTask* idle = model_->NewDefaultTask();
    LqnEntry* called = idle->NewEntry();
    if (c.waits) {
      ask->SetSyncCall(called);
    } else {
      ask->SetCallTarget(called);
      ask->SetCallType(LqnActivity::ASYNC);
    }
    LqnTask* sink = model_->NewDefaultTask();
    std::vector<LqnEntry*> sinks;
    for (std::size_t i = 0; i < std::max<std::size_t>(c.shares.size(), 1); ++i) {
      sinks.push_back(sink->NewEntry());
      sink->AppendActivity(nullptr, "work")->SetServiceTime(1.0);
    }
    LqnActivity* first = idle->AppendActivity(nullptr, "first");
    std::vector<LqnActivity*> ends;
    if (c.shares.empty()) ends.push_back(first);
    if (c.shares.size() > 1) first->SetConnection(LqnActivity::OR_FORK);
    for (std::size_t i = 0; i < c.shares.size(); ++i) {
      LqnActivity* send = c.shares.size() > 1 ? idle->NewActivity(nullptr, "send") : first;
      if (send != first) {
        LqnTask::LinkActivities(first, send);
        idle->AddActivity(send);
        send->SetBranchProbability(c.shares[i]);
      }
      send->SetCallTarget(sinks[i]);
      send->SetCallType(LqnActivity::ASYNC);
      LqnActivity* end = idle->NewActivity(nullptr, "end");
      LqnTask::LinkActivities(send, end);
      idle->AddActivity(end);
      ends.push_back(end);
    }
    for (LqnActivity* end : ends) {
      if (c.waits) end->SetReply(called);
    }
    if (c.busy) {
      idle->NewEntry();
      LqnActivity* busy = idle->AppendActivity(nullptr, "busy");
      busy->SetServiceTime(1.0);
      busy->SetReply(idle->Entries().back().get());
      LqnTask* other = model_->NewRefTask();
      other->NewRefEntry();
      other->AppendActivity()->SetSyncCall(idle->Entries().back().get());
    }
    EXPECT_EQ(LqnModelReport(Written()), "") << Written();

    const std::string notes = Mend();
    const std::string written = Written();
    EXPECT_EQ(LqnModelReport(written), "") << written;
    for (const char* line : c.written)
      EXPECT_NE(written.find(line), std::string::npos) << line << written;
    EXPECT_EQ(written.find("t DefaultTask2 ") == std::string::npos, !c.busy && !c.stays) << written;
    EXPECT_EQ(notes.find("task never busy") == std::string::npos, c.busy || c.stays) << notes;
  }
}

TEST_F(LqnGraphMendTest, EntryCalledBothWaitingAndNotIsNamed) {
  Reply(Start("serve", LqnActivity::SEQUENCE));
  EXPECT_EQ(Mend().find("wait for its reply"), std::string::npos);
  LqnTask* sender = model_->NewRefTask();
  sender->NewRefEntry();
  sender->AppendActivity()->SetCallTarget(entry_);  // unresolved: written as asynchronous
  EXPECT_NE(Mend().find("Entry DefaultTask1_E1: it takes requests that wait for its reply and "
                        "requests that do not, which a solver refuses.\n"),
            std::string::npos);
  EXPECT_NE(CheckLqnModel(Written()).problems.front().find("accepts both rendezvous"),
            std::string::npos);
}

// Three forks in a row whose branches meet again: to match the last join a solver goes up from
// its other branch to the first join twice and refuses the graph. The first fork, its branches and
// its join go into a task of their own, which the entry calls in their place. Where a branch of
// that fork replies, a solver would also count no reply, made before the forks after it: those
// go into a task of their own, the first of them and the one after it in turn.
class ForksInARowTest : public LqnGraphMendTest {
 protected:
  void Build(bool first_left_replies) {
    LqnActivity* at = Start("start", LqnActivity::SEQUENCE);
    for (int pair = 0; pair < 3; ++pair) {
      LqnActivity* fork = After(at, "fork", 1.0, LqnActivity::AND_FORK);
      LqnActivity* left = After(fork, "left");
      if (pair == 0 && first_left_replies) Reply(left);
      LqnActivity* right = After(fork, "right");
      // Branches that do nothing would be left out.
      left->SetServiceTime(1.0);
      right->SetServiceTime(1.0);
      at = Join("join", LqnActivity::AND_JOIN, {left, right});
    }
    if (!first_left_replies) Reply(After(at, "answer"));
  }
};

TEST_F(ForksInARowTest, AreCalledOut) {
  Build(false);
  ExpectMended("has a cycle in activity graph",
               "fork DefaultTask1_A2_fork, its branches and that join are done by "
               "DefaultTask1_Fork1, which DefaultTask1_A15_Fork calls in their place.");
  const std::string model = Written();
  EXPECT_NE(model.find("\nDefaultTask1_A1_start -> DefaultTask1_A15_Fork_SyncCall;\n"),
            std::string::npos)
      << model;
  EXPECT_NE(model.find("\ny DefaultTask1_A15_Fork_SyncCall DefaultTask1_Fork1_E1 1.000000\n"),
            std::string::npos)
      << model;
  EXPECT_NE(model.find("\nDefaultTask1_A2_fork_AndFork -> DefaultTask1_A3_left & "
                       "DefaultTask1_A4_right;\n"),
            std::string::npos)
      << model;
}

TEST_F(ForksInARowTest, AfterABranchThatRepliesAreCalledOut) {
  Build(true);
  ExpectMended("has a cycle in activity graph",
               "Entry DefaultTask1_E1: a reply comes before fork DefaultTask1_A6_fork on its way, "
               "and a solver counts no reply made before a fork; fork DefaultTask1_A6_fork, its "
               "branches and that join are done by DefaultTask1_Fork1, which "
               "DefaultTask1_A14_Fork calls in their place.\n"
               "[solver-replies] Entry DefaultTask1_E1: a reply comes before fork "
               "DefaultTask1_A10_fork on its way, "
               "and a solver counts no reply made before a fork; fork DefaultTask1_A10_fork, its "
               "branches and that join are done by DefaultTask1_Fork2, which "
               "DefaultTask1_A15_Fork calls in their place.");
  const std::string model = Written();
  EXPECT_NE(model.find("\nDefaultTask1_A5_join_AndJoin -> DefaultTask1_A14_Fork_SyncCall;\n"
                       "DefaultTask1_A14_Fork_SyncCall -> DefaultTask1_A15_Fork_SyncCall\n-1"),
            std::string::npos)
      << model;
}

// Or-forks nested 480 deep: to match each join, a solver goes up from its other branch past every
// fork and join inside it. Nothing is met twice there; with two and-forks in a row after the
// nesting, whose branches meet again, the second's join would go up to the nesting's outermost
// join twice: the nesting goes into a task of its own, and the log says so.
TEST(LqnGraphMendDeepTest, OrForksNestedDeep) {
  CapturedFile trace;
  FILE* previous = SetLqnTraceStream(trace.get());
  for (const int pairs : {0, 2}) {
    SCOPED_TRACE(std::to_string(pairs) + " and-forks after");
    Lqn model;
    LqnActivity* at = lqn_deep::NestedOrForks(&model, 480);
    const LqnActivity* outermost = at->Predecessors().front();
    LqnTask* task = at->Task();
    const LqnActivity* last_join = nullptr;
    for (int pair = 0; pair < pairs; ++pair) {
      LqnActivity* fork = lqn_deep::After(task, at, LqnActivity::AND_FORK);
      LqnActivity* join = task->NewActivity();
      join->SetConnection(LqnActivity::AND_JOIN);
      for (int branch = 0; branch < 2; ++branch)
        LqnTask::LinkActivities(lqn_deep::After(task, fork, LqnActivity::BRANCH_END), join);
      task->AddActivity(join);
      last_join = join;
      at = lqn_deep::After(task, join, LqnActivity::SEQUENCE);
    }
    at->SetReply(at->Entry());
    std::string notes;
    MendRepliesAsSolverCounts(&model, [&notes](const std::string& note) { notes += note + "\n"; });
    if (last_join == nullptr) {
      EXPECT_EQ(notes, "");
    } else {
      EXPECT_EQ(notes.rfind("Entry DefaultTask1_E1: to match join " + outermost->Description() +
                                " to its fork a solver would go up its graph twice from a join "
                                "below; fork DefaultTask1_A1, its branches and that join are done "
                                "by DefaultTask1_Fork1, which ",
                            0),
                0u)
          << notes;
      EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 1) << notes;
      EXPECT_EQ(model.Tasks().back()->Name(), "DefaultTask1_Fork1");
      EXPECT_NE(last_join, nullptr);
    }
  }
  SetLqnTraceStream(previous);
}

// The server's entry forwards half of its requests: a solver counts the calls a deterministic
// caller makes of the entry forwarded to in whole numbers, so the caller's calls become
// stochastic, as many on average.
TEST_F(LqnGraphMendTest, CallsForwardedInPartAreCountedOnAverage) {
  Reply(Start("serve", LqnActivity::SEQUENCE));
  LqnTask* other = model_->NewDefaultTask();
  LqnEntry* forwarded_to = other->NewEntry();
  LqnActivity* work = other->AppendActivity(nullptr, "work");
  work->SetServiceTime(1.0);
  work->SetReply(forwarded_to);
  entry_->SetForwarding(forwarded_to, 0.5);
  ExpectMended("invalid mean value: invalid integer",
               "are no whole number; they are made stochastic");
  EXPECT_NE(Written().find("\nF DefaultTask1_E1 DefaultTask2_E1 0.500000 -1\n"), std::string::npos)
      << Written();
}

// An or-fork's branch meets a branch of an or-fork inside its other branch, and the way on from
// there meets that inner fork's other branch: a solver matches both joins to the outer fork and
// goes on only from the second, so the work between them would be lost. The second join is
// parted: each way into it goes on through a copy of it and of what follows.
TEST_F(LqnGraphMendTest, JoinAfterAnotherOfTheSameForkIsParted) {
  LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
  LqnActivity* inner = After(choose, "inner", 0.5, LqnActivity::OR_FORK);
  LqnActivity* first = Join("first", LqnActivity::OR_JOIN,
                            {After(inner, "b", 0.5), After(choose, "c", 0.5)});
  LqnActivity* between = After(first, "between");
  between->SetServiceTime(2.0);
  Reply(After(Join("second", LqnActivity::OR_JOIN, {between, After(inner, "a", 0.5)}), "answer"));
  ExpectMended("lies after a join a solver does not go on from", "is parted");
  SolverWalk walk(entry_->FirstActivity());
  EXPECT_TRUE(walk.Walked(between));
  EXPECT_TRUE(walk.JoinsNotGoneOnFrom().empty());
}

// Each pass of the table turned off alone, on a small model where it has work: with it on, the
// log names it before its notes and, where it mends (rather than notes), the model written
// differs from the one made with it off, whose log never names it.
class PassTableTest : public LqnGraphMendTest {
 public:
  struct Case {
    const char* pass;
    void (PassTableTest::*build)();
    bool notes;  // the pass tells the log what it did
    bool mends;  // the pass changes the model
  };

  LqnTask* Client() const { return model_->Tasks().front().get(); }
  // A task of its own with one entry whose one step takes `time`.
  LqnEntry* Other(double time) {
    LqnTask* task = model_->NewDefaultTask();
    LqnEntry* entry = task->NewEntry();
    task->AppendActivity(nullptr, "other")->SetServiceTime(time);
    return entry;
  }

  void NeverTaken() {
    LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
    Reply(After(choose, "taken", 1.0));
    Reply(After(After(choose, "never", 0.0), "behind"));
  }
  void JoinForks() {
    LqnActivity* both = Start("both", LqnActivity::AND_FORK);
    Reply(After(Join("met", LqnActivity::OR_JOIN, {After(both, "left"), After(both, "right")}),
                "answer"));
  }
  void LostJoins() {
    LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
    LqnActivity* inner = After(choose, "inner", 0.5, LqnActivity::OR_FORK);
    LqnActivity* first = Join("first", LqnActivity::OR_JOIN,
                              {After(inner, "b", 0.5), After(choose, "c", 0.5)});
    Reply(After(Join("second", LqnActivity::OR_JOIN, {After(first, "between"), After(inner, "a")}),
                "answer"));
  }
  void IdleEntries() {
    Reply(Start("serve", LqnActivity::SEQUENCE));
    Client()->AppendActivity()->SetSyncCall(server_->NewEntry());
  }
  void IdleWaits() {
    LqnActivity* serve = Start("serve", LqnActivity::SEQUENCE);
    serve->SetServiceTime(0.0);
    Reply(serve);
    // A busy task's entry of no time, called in a chain of no time.
    LqnTask* busy = model_->NewDefaultTask();
    LqnEntry* working = busy->NewEntry();
    busy->AppendActivity(nullptr, "work")->SetServiceTime(1.0);
    LqnEntry* quick = busy->NewEntry();
    busy->AppendActivity(nullptr, "quick");
    Client()->AppendActivity()->SetSyncCall(working);
    serve->SetSyncCall(quick);
  }
  void Unrequested() {
    Reply(Start("serve", LqnActivity::SEQUENCE));
    Other(1.0);
  }
  void IdleTasks() {
    LqnActivity* serve = Start("serve", LqnActivity::SEQUENCE);
    Reply(serve);
    LqnEntry* passing = Other(0.0);
    passing->SetForwarding(Other(1.0));
    serve->SetSyncCall(passing);
  }
  void Replies() { Start("serve", LqnActivity::SEQUENCE); }
  void SolverReplies() {
    LqnActivity* choose = Start("choose", LqnActivity::OR_FORK);
    Reply(choose);
    After(choose, "left", 0.5)->SetServiceTime(1.0);
    After(choose, "right", 0.5)->SetServiceTime(1.0);
  }
  void EmptyAndBranches() {
    LqnActivity* both = Start("both", LqnActivity::AND_FORK);
    LqnActivity* left = After(both, "left");
    left->SetServiceTime(1.0);
    Reply(left);
    After(both, "right");
  }
  void EmptySecondPhases() {
    LqnActivity* serve = Start("serve", LqnActivity::SEQUENCE);
    Reply(serve);
    After(serve, "rest");
  }
  void WholeCalls() {
    Reply(Start("serve", LqnActivity::SEQUENCE));
    entry_->SetForwarding(Other(1.0), 0.5);
  }
  void CallCycles() {
    LqnActivity* serve = Start("serve", LqnActivity::SEQUENCE);
    Reply(serve);
    LqnEntry* middle = Other(1.0);
    serve->SetSyncCall(middle);
    LqnEntry* again = server_->NewEntry();
    server_->AppendActivity(nullptr, "again")->SetServiceTime(1.0);
    model_->Tasks().back()->Activities().front()->SetSyncCall(again);
  }
  void MixedRequests() {
    Reply(Start("serve", LqnActivity::SEQUENCE));
    LqnTask* sender = model_->NewRefTask();
    sender->NewRefEntry();
    sender->AppendActivity()->SetCallTarget(entry_);  // unresolved: written as asynchronous
  }
};

class PassTurnedOffTest : public PassTableTest,
                          public ::testing::WithParamInterface<PassTableTest::Case> {};

TEST_P(PassTurnedOffTest, ShowsWhatThePassChanges) {
  const Case& pass = GetParam();
  (this->*pass.build)();
  const std::string notes = Mend();
  const std::string mended = Written();
  NewModel();
  (this->*pass.build)();
  std::string notes_without;
  MendForSolver(model_.get(),
                [&notes_without](const std::string& note) { notes_without += note + "\n"; },
                {pass.pass});
  const std::string tag = "[" + std::string(pass.pass) + "] ";
  EXPECT_EQ(notes_without.find(tag), std::string::npos) << notes_without;
  EXPECT_EQ(notes.find(tag) != std::string::npos, pass.notes) << notes;
  EXPECT_EQ(Written() != mended, pass.mends) << mended << "\nwithout " << pass.pass << ":\n"
                                             << Written();
}

const PassTableTest::Case kPassCases[] = {
    {"never-taken", &PassTableTest::NeverTaken, true, true},
    {"join-forks", &PassTableTest::JoinForks, true, true},
    {"lost-joins", &PassTableTest::LostJoins, true, true},
    {"idle-entries", &PassTableTest::IdleEntries, false, true},
    {"idle-waits", &PassTableTest::IdleWaits, true, true},
    {"unrequested", &PassTableTest::Unrequested, true, true},
    {"idle-tasks", &PassTableTest::IdleTasks, true, true},
    {"replies", &PassTableTest::Replies, true, true},
    {"solver-replies", &PassTableTest::SolverReplies, true, true},
    {"empty-and-branches", &PassTableTest::EmptyAndBranches, true, true},
    {"empty-second-phases", &PassTableTest::EmptySecondPhases, true, true},
    {"whole-calls", &PassTableTest::WholeCalls, true, true},
    {"call-cycles", &PassTableTest::CallCycles, true, false},
    {"mixed-requests", &PassTableTest::MixedRequests, true, false},
};

INSTANTIATE_TEST_SUITE_P(EachPass, PassTurnedOffTest, ::testing::ValuesIn(kPassCases),
                         [](const ::testing::TestParamInfo<PassTableTest::Case>& info) {
                           std::string name;
                           for (const char* c = info.param.pass; *c != '\0'; ++c)
                             if (*c != '-') name += *c;
                           return name;
                         });

// The cases above are the table's passes, in its order.
TEST(LqnPassTableTest, EachPassHasItsCase) {
  std::vector<std::string> table;
  for (const LqnPass& pass : LqnPasses()) table.push_back(pass.name);
  std::vector<std::string> cases;
  for (const PassTableTest::Case& pass : kPassCases) cases.push_back(pass.pass);
  EXPECT_EQ(cases, table);
}

// Graphs nested 100,000 deep, and chains of tasks as long, go through every mend and the writer:
// none of them takes the program's stack in proportion to the depth (a frame a level overflowed
// it some 13,000 levels down). Each case takes a good part of a test's time under the sanitizers,
// so the run of the whole program in one process leaves them out (tests/CMakeLists.txt). Each
// case counts a mark the written model holds once per level (but perhaps the last). The forks
// after a reply go through the reply's moves as well, which double their time: 30,000 levels are
// still more than twice what a frame a level could hold.
struct DeepModel {
  const char* name;
  std::function<std::unique_ptr<Lqn>(int depth)> make;
  const char* mark;
  int marks_per_level;
  int depth = 100000;
};

class LqnDeepModelTest : public ::testing::TestWithParam<DeepModel> {};

TEST_P(LqnDeepModelTest, MakesItsModel) {
  const int depth = GetParam().depth;
  CapturedFile trace;
  FILE* previous = SetLqnTraceStream(trace.get());
  std::unique_ptr<Lqn> model = GetParam().make(depth);
  // The notes' beginning, for a failure's message: a note a level would make megabytes.
  std::string notes;
  MendForSolver(model.get(), [&notes](const std::string& note) {
    if (notes.size() < 2000) notes.append(note).append("\n");
  });
  CapturedFile file;
  EXPECT_TRUE(LqnWriter(*model).Write(file.get()));
  const std::string written = file.Text();
  std::size_t marks = 0;
  for (std::size_t at = written.find(GetParam().mark); at != std::string::npos;
       at = written.find(GetParam().mark, at + 1))
    ++marks;
  EXPECT_GE(marks, static_cast<std::size_t>(GetParam().marks_per_level) * (depth - 1))
      << notes << written.substr(0, 2000);
  SetLqnTraceStream(previous);
}

// Forks nested `depth` deep in an entry that does some work first, sent a request that waits
// for no reply.
std::unique_ptr<Lqn> NestedForks(int depth, int kind) {
  auto model = std::make_unique<Lqn>();
  LqnActivity* last = lqn_deep::NestedForks(model.get(), depth, kind, false);
  last->Entry()->FirstActivity()->SetServiceTime(1.0);
  return model;
}

// The same forks where the entry owes a reply and sends it before them, from its first step:
// the reply moves to the heads of the branches, every level judged once.
std::unique_ptr<Lqn> NestedForksAfterAReply(int depth, int kind) {
  auto model = std::make_unique<Lqn>();
  LqnActivity* last = lqn_deep::NestedForks(model.get(), depth, kind, true);
  LqnActivity* first = last->Entry()->FirstActivity();
  first->SetServiceTime(1.0);
  first->SetReply(first->Entry());
  last->SetServiceTime(1.0);
  return model;
}

INSTANTIATE_TEST_SUITE_P(
    NestedDeep, LqnDeepModelTest,
    ::testing::Values(
        DeepModel{"OrForks", [](int depth) { return NestedForks(depth, LqnActivity::OR_FORK); },
                  " + ", 2},
        DeepModel{"AndForks", [](int depth) { return NestedForks(depth, LqnActivity::AND_FORK); },
                  " & ", 2},
        DeepModel{"OrForksAfterAReply",
                  [](int depth) { return NestedForksAfterAReply(depth, LqnActivity::OR_FORK); },
                  "_SendReply[", 1, 30000},
        DeepModel{"AndForksAfterAReply",
                  [](int depth) { return NestedForksAfterAReply(depth, LqnActivity::AND_FORK); },
                  " & ", 2, 30000},
        DeepModel{"Calls",
                  [](int depth) { return lqn_deep::TaskChain(lqn_deep::Chain::CALLS, depth); },
                  "\ny ", 1},
        DeepModel{"Forwards",
                  [](int depth) { return lqn_deep::TaskChain(lqn_deep::Chain::FORWARDS, depth); },
                  "\nF ", 1}),
    [](const ::testing::TestParamInfo<DeepModel>& info) { return info.param.name; });

}  // namespace
