// The LQN model on its own: how calls and messages change kind, what the message stack gives
// back, how activities start entries and link, and the identifiers the writer makes of names.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "lqn/lqn.h"
#include "lqn/lqn_activity.h"
#include "lqn/lqn_entry.h"
#include "lqn/lqn_identifiers.h"
#include "lqn/lqn_message.h"
#include "lqn/lqn_replies.h"
#include "lqn/lqn_task.h"
#include "lqn/lqn_trace.h"
#include "lqn/lqn_writer.h"
#include "lqn/mstack.h"
#include "support/captured_file.h"
#include "support/lqn_model_check.h"

namespace {

class LqnModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetLqnTraceStream(trace_.get());
    owned_model_ = std::make_unique<Lqn>();
    model_ = owned_model_.get();
  }
  void TearDown() override {
    owned_model_.reset();
    SetLqnTraceStream(previous_);
  }

  std::string Trace() const { return trace_.Text(); }

  CapturedFile trace_;
  FILE* previous_ = nullptr;
  std::unique_ptr<Lqn> owned_model_;
  Lqn* model_ = nullptr;
};

TEST_F(LqnModelTest, CallTypeIsNeverWeakened) {
  using A = LqnActivity;
  struct Case {
    int from;
    int to;
    bool changed;
    int result;
  };
  const Case cases[] = {
      {A::UNRESOLVED, A::UNRESOLVED, true, A::UNRESOLVED},
      {A::UNRESOLVED, A::NOCALL, true, A::NOCALL},
      {A::UNRESOLVED, A::ASYNC, true, A::ASYNC},
      {A::UNRESOLVED, A::SYNC, true, A::SYNC},
      {A::NOCALL, A::UNRESOLVED, true, A::UNRESOLVED},
      {A::NOCALL, A::SYNC, true, A::SYNC},
      {A::ASYNC, A::UNRESOLVED, false, A::ASYNC},
      {A::ASYNC, A::NOCALL, false, A::ASYNC},
      {A::ASYNC, A::ASYNC, false, A::ASYNC},
      {A::ASYNC, A::SYNC, true, A::SYNC},
      {A::SYNC, A::UNRESOLVED, false, A::SYNC},
      {A::SYNC, A::NOCALL, false, A::SYNC},
      {A::SYNC, A::ASYNC, false, A::SYNC},
      {A::SYNC, A::SYNC, false, A::SYNC},
  };
  LqnTask* task = model_->NewDefaultTask();
  for (const Case& c : cases) {
    LqnActivity* activity = task->NewActivity();
    activity->SetCallType(c.from);
    EXPECT_EQ(activity->SetCallType(c.to), c.changed) << c.from << " to " << c.to;
    EXPECT_EQ(activity->GetCallType(), c.result) << c.from << " to " << c.to;
  }
  EXPECT_NE(Trace().find("ERROR: call type for DefaultTask1_A11 cannot be changed from SYNC to "
                         "UNRESOLVED!\n"),
            std::string::npos);
}

TEST_F(LqnModelTest, MessageKindChangesCarryToTheCall) {
  using M = LqnMessage;
  struct Case {
    int from;
    int to;
    int type;
    int call_type;
  };
  const Case cases[] = {
      {M::CALL_MSG, M::SYNC_MSG, M::SYNC_MSG, LqnActivity::SYNC},
      {M::ASYNC_MSG, M::SYNC_MSG, M::SYNC_MSG, LqnActivity::SYNC},
      {M::SYNC_MSG, M::ASYNC_MSG, M::SYNC_MSG, LqnActivity::SYNC},        // refused
      {M::CALL_MSG, M::REPLY_MSG, M::CALL_MSG, LqnActivity::UNRESOLVED},  // refused
  };
  LqnTask* caller = model_->NewDefaultTask();
  LqnEntry* entry = model_->NewDefaultTask()->NewEntry();
  for (const Case& c : cases) {
    LqnActivity* activity = caller->NewActivity();
    LqnMessage message(activity, entry);
    message.SetType(c.from);
    message.SetType(c.to);
    EXPECT_EQ(message.GetType(), c.type) << c.from << " to " << c.to;
    EXPECT_EQ(activity->GetCallType(), c.call_type) << c.from << " to " << c.to;
    EXPECT_EQ(activity->CallTarget(), entry);
  }
  EXPECT_NE(Trace().find("LqnMessage::SetType: changing message from ASYNC_MSG to SYNC_MSG.\n"),
            std::string::npos);
}

TEST_F(LqnModelTest, PopEntryLeavesTheCallWithoutItsTarget) {
  LqnTask* caller = model_->NewDefaultTask();
  LqnEntry* entry = model_->NewDefaultTask()->NewEntry();
  LqnActivity* activity = caller->NewActivity();
  Mstack stack(7);
  stack.Push(std::make_unique<LqnMessage>(activity, entry));
  EXPECT_EQ(stack.PopEntry(), entry);
  ASSERT_EQ(stack.MessageCount(), 1);
  EXPECT_EQ(stack.GetLastMessage()->TargetEntry(), nullptr);
  EXPECT_EQ(stack.GetLastTask(), caller);
  stack.Print();
  EXPECT_NE(Trace().find("\tMstack7 contents:\tmessage from 'DefaultTask1_A1' to <unknown "
                         "target> [top] [bottom]\n"),
            std::string::npos);
  EXPECT_EQ(stack.PopActivity(), activity);
  EXPECT_EQ(stack.MessageCount(), 0);
}

TEST_F(LqnModelTest, EveryEntryStartsWithAnActivityOfItsOwn) {
  LqnTask* task = model_->NewDefaultTask();
  LqnEntry* first = task->NewEntry();
  LqnEntry* second = task->NewEntry();
  LqnActivity* a = task->AppendActivity();
  LqnActivity* b = task->AppendActivity();
  LqnEntry* third = task->NewRefEntry();
  LqnActivity* c = task->AppendActivity();
  // The later of two waiting entries gets the activity; an entry made since the last activity
  // starts with the next one, which follows nothing.
  EXPECT_EQ(second->FirstActivity(), a);
  EXPECT_EQ(first->FirstActivity(), nullptr);
  EXPECT_EQ(third->FirstActivity(), c);
  EXPECT_TRUE(c->Predecessors().empty());
  ASSERT_EQ(a->Successors().size(), 1u);
  EXPECT_EQ(a->Successors().front(), b);
  task->StartIdleEntries();
  ASSERT_NE(first->FirstActivity(), nullptr);
  EXPECT_NE(first->FirstActivity(), a);
  EXPECT_EQ(third->Name(), "DefaultTask1_RefE");

  CapturedFile file;
  ASSERT_TRUE(LqnWriter(*model_).Write(file.get()));
  EXPECT_EQ(LqnModelReport(file.Text()), "") << file.Text();
}

// Each of `items` (entries or tasks) has a number below their count that no other has.
template <typename Item>
void ExpectNumbersOfTheirOwn(const std::vector<const Item*>& items) {
  std::vector<bool> taken(items.size(), false);
  for (const Item* item : items) {
    ASSERT_LT(item->Number(), items.size()) << item->Name();
    EXPECT_FALSE(taken[item->Number()]) << item->Name();
    taken[item->Number()] = true;
  }
}

// The passes keep what they learn of entries in vectors by the entries' numbers: every entry of
// a model, of whichever task made it when, has a number of its own below EntriesMade.
TEST_F(LqnModelTest, EveryEntryOfTheModelHasANumberOfItsOwn) {
  LqnTask* first = model_->NewDefaultTask();
  LqnTask* reference = model_->NewRefTask();
  std::vector<const LqnEntry*> entries = {first->NewEntry(), reference->NewRefEntry()};
  LqnTask* loop = model_->NewLoopTask(first);
  LqnTask* fork = model_->NewForkTask(loop);
  entries.push_back(first->NewEntry());
  entries.push_back(loop->NewEntry());
  entries.push_back(fork->NewEntry());
  entries.push_back(reference->NewRefEntry());
  ASSERT_EQ(model_->EntriesMade(), entries.size());
  ExpectNumbersOfTheirOwn(entries);
}

// Tables of every task (and of activities by task) are kept in vectors by the tasks' numbers:
// a task left out keeps its number, and no task made after it takes that number again.
TEST_F(LqnModelTest, EveryTaskOfTheModelHasANumberOfItsOwn) {
  LqnTask* first = model_->NewDefaultTask();
  std::vector<const LqnTask*> tasks = {first, model_->NewRefTask()};
  LqnTask* loop = model_->NewLoopTask(first);
  tasks.push_back(loop);
  tasks.push_back(model_->NewForkTask(loop));
  model_->LeaveOut(loop);
  tasks.push_back(model_->NewDefaultTask());
  ASSERT_EQ(model_->TasksMade(), tasks.size());
  ExpectNumbersOfTheirOwn(tasks);
}

// Tasks left out leave the others listed in their order, however many go before the list is read
// again and whether it was read between; one left out twice goes once.
TEST_F(LqnModelTest, TasksLeftOutLeaveTheOthersInTheirOrder) {
  std::vector<LqnTask*> made;
  for (int i = 0; i < 6; ++i) made.push_back(model_->NewDefaultTask());
  const auto names = [](const std::vector<std::unique_ptr<LqnTask>>& tasks) {
    std::string listed;
    for (const auto& task : tasks) listed += task->Name() + " ";
    return listed;
  };
  model_->LeaveOut(made[1]);
  model_->LeaveOut(made[3]);
  model_->LeaveOut(made[1]);
  EXPECT_EQ(names(model_->Tasks()), "DefaultTask1 DefaultTask3 DefaultTask5 DefaultTask6 ");
  model_->LeaveOut(made[5]);
  made.push_back(model_->NewDefaultTask());
  model_->LeaveOut(made[0]);
  EXPECT_EQ(names(model_->Tasks()), "DefaultTask3 DefaultTask5 DefaultTask7 ");
  EXPECT_EQ(names(model_->LeftOutTasks()), "DefaultTask2 DefaultTask4 DefaultTask6 DefaultTask1 ");
  EXPECT_EQ(model_->TasksMade(), 7u);
  model_->LeaveOut(made[6]);
  model_->LeaveOut(made[2]);
  EXPECT_EQ(names(model_->Tasks()), "DefaultTask5 ");
}

// Whether every share down an entry's chain of forwardings is written as 1: asked of each entry
// of a chain, a ring and a chain into a ring, before and after a share on the way changes.
TEST_F(LqnModelTest, ForwardingsAllDownTheChainAreJudgedFromEveryEntry) {
  LqnTask* task = model_->NewDefaultTask();
  std::vector<LqnEntry*> e;
  for (int i = 0; i < 6; ++i) e.push_back(task->NewEntry());
  // 0 -> 1 -> 2, which forwards nowhere; 3 -> 4 -> 5 -> 4, a ring after 3.
  e[0]->SetForwarding(e[1]);
  e[1]->SetForwarding(e[2], 0.9999999);  // written 1.000000
  e[3]->SetForwarding(e[4]);
  e[4]->SetForwarding(e[5]);
  e[5]->SetForwarding(e[4]);
  const auto all = [&] {
    std::string answers;
    for (const LqnEntry* entry : e) answers += entry->ForwardsAllDownTheChain() ? '1' : '0';
    return answers;
  };
  EXPECT_EQ(all(), "111111");
  e[5]->SetForwarding(e[4], 0.5);  // in the ring: every entry that reaches it
  EXPECT_EQ(all(), "111000");
  EXPECT_EQ(e[3]->ForwardsAllDownTheChain(), false);
  e[1]->SetForwarding(e[2], 0.25);
  e[5]->SetForwarding(e[4]);
  EXPECT_EQ(all(), "001111");
  e[1]->StopForwarding();
  EXPECT_EQ(all(), "111111");
  // Asked first of an entry in the ring: the other entry's chain is the ring too.
  e[4]->SetForwarding(e[5], 0.5);
  EXPECT_FALSE(e[4]->ForwardsAllDownTheChain());
  EXPECT_FALSE(e[5]->ForwardsAllDownTheChain());
  EXPECT_EQ(all(), "111000");
}

// The table of identifiers grows as they are handed out: a name handed out before it grew is
// still taken after, and a name made unique is taken in turn.
TEST(LqnIdentifiersTest, EveryIdentifierHandedOutStaysTakenAsTheTableGrows) {
  IdentifierSpace space;
  IdentifierTexts texts;
  const auto claim = [&](const std::string& name) {
    std::string identifier = name;
    return std::string(space.Claim(&identifier, &texts));
  };
  for (int i = 0; i < 300; ++i) ASSERT_EQ(claim("n" + std::to_string(i)), "n" + std::to_string(i));
  for (int i = 0; i < 300; ++i) {
    const std::string name = "n" + std::to_string(i);
    ASSERT_EQ(claim(name), name + "_2");
  }
  EXPECT_EQ(claim("n7_2"), "n7_2_2");
  EXPECT_EQ(claim("n7"), "n7_3");
}

TEST_F(LqnModelTest, RefusedLinkLinksNeitherEnd) {
  LqnTask* task = model_->NewDefaultTask();
  task->NewEntry();
  LqnActivity* end = task->AppendActivity();
  end->SetConnection(LqnActivity::END_ACTIVITY);
  LqnActivity* after = task->NewActivity();
  LqnTask::LinkActivities(end, after);
  EXPECT_TRUE(end->Successors().empty());
  EXPECT_TRUE(after->Predecessors().empty());
}

TEST_F(LqnModelTest, NamesBecomeIdentifiers) {
  const std::pair<const char*, const char*> cases[] = {
      {"R_h3", "R_h3"},
      {"count stock", "count_stock"},
      {"2nd", "_2nd"},
      {"", "__"},
      {"A", "A_"},
      {"7", "_7"},
      {"pay/refund!", "pay_refund_"},
      {"caf\xc3\xa9", "caf__"},
  };
  for (const auto& c : cases) EXPECT_EQ(LqnWriter::Identifier(c.first), c.second) << c.first;
}

// An or-fork's probabilities are written to add up to one million millionths, none of them 0:
// the fewest shares that rounding moved furthest give or take a millionth; and shares that, read
// into doubles, add up to less than 1 in some order pass a millionth from one to another where
// that mends it (nine shares of a ninth do not).
TEST_F(LqnModelTest, WrittenSharesAddUpToOne) {
  const struct {
    std::vector<double> probabilities;
    std::vector<long> shares;
    bool reach_one_in_doubles;
  } cases[] = {
      {{0.25, 0.75}, {250000, 750000}, true},
      {{1.0 / 3, 1.0 / 3, 1.0 / 3}, {333334, 333333, 333333}, true},
      {std::vector<double>(9, 1.0 / 9),
       {111112, 111111, 111111, 111111, 111111, 111111, 111111, 111111, 111111},
       false},
      {{0.1234566, 0.8765434}, {123457, 876543}, true},
      {{1e-9, 1.0 - 1e-9}, {1, 999999}, true},
      {{0.218668, 0.007342, 0.566271, 0.207719}, {218667, 7342, 566272, 207719}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WrittenShares(c.probabilities), c.shares);
    EXPECT_EQ(SharesReachOne(c.shares), c.reach_one_in_doubles);
  }
  EXPECT_FALSE(SharesReachOne({218668, 7342, 566271, 207719}));
}

// A reply that goes on is one statement with what follows, and so is a join's: a solver takes
// an activity in the list before "->" of one statement only.
TEST_F(LqnModelTest, ReplyThatGoesOnIsOneStatement) {
  LqnTask* client = model_->NewRefTask();
  client->NewRefEntry();
  LqnTask* server = model_->NewDefaultTask();
  LqnEntry* entry = server->NewEntry();
  client->AppendActivity()->SetSyncCall(entry);
  LqnActivity* answer = server->AppendActivity(nullptr, "answer");
  answer->SetReply(entry);
  server->AppendActivity(nullptr, "after");
  CapturedFile file;
  ASSERT_TRUE(LqnWriter(*model_).Write(file.get()));
  EXPECT_NE(file.Text().find("\nDefaultTask1_A1_answer_SendReply[ DefaultTask1_E1 ] -> "
                             "DefaultTask1_A2_after\n"),
            std::string::npos)
      << file.Text();
  EXPECT_EQ(LqnModelReport(file.Text()), "") << file.Text();
}

// A reference task calling the entry of a server whose first activity "choose" forks (`fork`)
// into "left" and "right", each taken half the time.
struct ForkingServer {
  LqnTask* server = nullptr;
  LqnEntry* entry = nullptr;
  LqnActivity* choose = nullptr;
  LqnActivity* left = nullptr;
  LqnActivity* right = nullptr;
};
ForkingServer MakeForkingServer(Lqn* model, int fork) {
  ForkingServer made;
  LqnTask* client = model->NewRefTask();
  client->NewRefEntry();
  made.server = model->NewDefaultTask();
  made.entry = made.server->NewEntry();
  client->AppendActivity()->SetSyncCall(made.entry);
  made.choose = made.server->AppendActivity(nullptr, "choose");
  made.choose->SetConnection(fork);
  made.left = made.server->NewActivity(nullptr, "left");
  made.right = made.server->NewActivity(nullptr, "right");
  for (LqnActivity* branch : {made.left, made.right}) {
    LqnTask::LinkActivities(made.choose, branch);
    made.server->AddActivity(branch);
    branch->SetBranchProbability(0.5);
  }
  return made;
}

// A branch that replies and ends in a join names its reply in the join's list: as a statement of
// its own as well, the branch would stand in two lists before "->", which a solver refuses.
TEST_F(LqnModelTest, ABranchThatRepliesIntoAJoinRepliesInTheJoinsList) {
  for (const int kind : {LqnActivity::OR_FORK, LqnActivity::AND_FORK}) {
    SCOPED_TRACE(kind);
    const bool alternatives = kind == LqnActivity::OR_FORK;
    Lqn model;
    const ForkingServer made = MakeForkingServer(&model, kind);
    LqnTask* server = made.server;
    LqnActivity* meet = server->NewActivity(nullptr, "meet");
    meet->SetConnection(alternatives ? LqnActivity::OR_JOIN : LqnActivity::AND_JOIN);
    for (LqnActivity* branch : {made.left, made.right}) {
      branch->SetConnection(LqnActivity::BRANCH_END);
      LqnTask::LinkActivities(branch, meet);
    }
    // Alternatives reply on each way; side by side, one branch replies.
    made.left->SetReply(made.entry);
    if (alternatives) made.right->SetReply(made.entry);
    server->AddActivity(meet);
    LqnActivity* after = server->NewActivity(nullptr, "after");
    LqnTask::LinkActivities(meet, after);
    server->AddActivity(after);
    CapturedFile file;
    ASSERT_TRUE(LqnWriter(model).Write(file.get()));
    const std::string joined =
        alternatives ? "\nDefaultTask1_A2_left[ DefaultTask1_E1 ] + DefaultTask1_A3_right[ "
                       "DefaultTask1_E1 ] -> DefaultTask1_A4_meet_OrJoin;"
                     : "\nDefaultTask1_A2_left[ DefaultTask1_E1 ] & DefaultTask1_A3_right -> "
                       "DefaultTask1_A4_meet_AndJoin;";
    EXPECT_NE(file.Text().find(joined), std::string::npos) << file.Text();
    EXPECT_EQ(LqnModelReport(file.Text()), "") << file.Text();
  }
}

// An entry called synchronously ends up replying once on every way through it: a way without a
// reply gets one where it ends, and of two branches side by side that both reply, one keeps it.
TEST_F(LqnModelTest, RepliesAreMendedToOneOnEveryWay) {
  for (const int fork : {LqnActivity::OR_FORK, LqnActivity::AND_FORK}) {
    Lqn model;
    const ForkingServer made = MakeForkingServer(&model, fork);
    LqnEntry* entry = made.entry;
    LqnActivity* left = made.left;
    LqnActivity* right = made.right;
    left->SetReply(entry);
    // Side by side, both branches reply; as alternatives, only one does.
    if (fork == LqnActivity::AND_FORK) right->SetReply(entry);

    std::vector<std::string> notes;
    MendReplies(&model, [&notes](const std::string& note) { notes.push_back(note); });
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes.front().find("DefaultTask1_E1"), std::string::npos) << notes.front();
    EXPECT_EQ(left->ReplyTo(), entry);
    EXPECT_EQ(right->ReplyTo(), fork == LqnActivity::OR_FORK ? entry : nullptr);
    CapturedFile file;
    ASSERT_TRUE(LqnWriter(model).Write(file.get()));
    EXPECT_EQ(LqnModelReport(file.Text()), "") << file.Text();
  }
}

// A solver's reader fails at the end of a file of whole 4,096-byte blocks: a model that would
// have that size gets one more line end. A processor no task runs on is written once, so each
// character more of its name makes the model a byte longer.
TEST_F(LqnModelTest, NoModelFileIsAWholeNumberOfBlocks) {
  std::size_t previous = 0;
  bool grew_by_two = false;
  for (std::size_t length = 1; length <= 4200; ++length) {
    Lqn model;
    LqnTask* client = model.NewRefTask();
    client->NewRefEntry();
    client->AppendActivity();
    model.AddDevice(std::string(length, 'P'), 0, 1.0);
    CapturedFile file;
    ASSERT_TRUE(LqnWriter(model).Write(file.get()));
    const std::string text = file.Text();
    ASSERT_NE(text.size() % 4096, 0u) << length;
    grew_by_two = grew_by_two || (previous != 0 && text.size() == previous + 2);
    previous = text.size();
  }
  EXPECT_TRUE(grew_by_two);
}

// Names longer than any fixed buffer would hold stay whole, so that two never become one.
TEST_F(LqnModelTest, LongNamesStayWhole) {
  const std::string component(90, 'x');
  LqnTask task(component, model_->InfiniteProcessor());
  std::unique_ptr<LqnTask> loop = task.NewLoopTask();
  std::unique_ptr<LqnTask> inner = loop->NewLoopTask();
  std::unique_ptr<LqnTask> second = loop->NewLoopTask();
  EXPECT_EQ(inner->NewEntry()->Name(), component + "_Loop1_Loop1_E1");
  EXPECT_EQ(second->NewEntry()->Name(), component + "_Loop1_Loop2_E1");
  EXPECT_EQ(inner->NewActivity(nullptr, std::string(40, 'y'))->Name(),
            component + "_Loop1_Loop1_A1_" + std::string(40, 'y'));
}

}  // namespace
