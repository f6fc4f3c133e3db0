/*
 * Checks how waits and timers on a path are edited and how the traversals pass them: the MSC scan,
 * the MSC writing pass, highlighting and the scenario walk. A traversal step returns the element
 * to go to next, or null when the walk ends there. Once the triggering path's end point is
 * connected, the element has to see an arrival from each side before it lets the run through. The
 * tests tell it which side arrives by setting the previous element in the engine's test double,
 * and the arrival records it keeps link one call to the next, so the order of calls within a test
 * matters. A timer adds a timeout variable that can send the run down a timeout path instead.
 */
#include "paths/wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "paths/connect.h"
#include "paths/path_data.h"
#include "paths/path_ends_fixture.h"
#include "paths/synch_arrival.h"
#include "paths/timer.h"

namespace {

using T = Transformation;

// Returns the first element of the type in list order, or null. That is unambiguous here, because
// a test adds at most one wait or one timer to the graph.
Hyperedge* FindOfType(Hypergraph* graph, int type) {
  Cltn<Hyperedge*>* edges = graph->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    if (edges->GetAtDirect(i)->EdgeType() == type) return edges->GetAtDirect(i);
  }
  return nullptr;
}

}  // namespace

// A main path with a wait or timer in its middle and a second path whose end point can trigger it.
class WaitTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    trigger_ = Draw(0.8f, "trigger");
    main_ = Draw(0.5f, "main");
    before_ = main_.point->PreviousEdge();
    ASSERT_EQ(Problems(), "");
  }

  void TearDown() override {
    PathEndsTest::TearDown();
    // The variables are deleted through a static call, not through the map, so one made by a test,
    // such as "go", has to be cleared here to keep it from the next test.
    BooleanVariable::DeleteAll();
  }

  // Transforms the point of the main path, which therefore has to be the current path first. The
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value; if the
  // step fails, the caller may get null.
  Wait* AddWait() {
    gDisplayManager->SetCurrentPath(main_.path);
    EXPECT_EQ(main_.point->Perform(T::kAddWait, true), Applicability::kYes);
    auto* wait = static_cast<Wait*>(FindOfType(Graph(), kEdgeWait));
    EXPECT_EQ(Problems(), "");
    return wait;
  }

  Timer* AddTimer() {
    gDisplayManager->SetCurrentPath(main_.path);
    // Adding a timer opens a prompt, so its answer must be queued beforehand. The name "T" also
    // appears in the name of the timeout variable, "T_timeout".
    Script().QueuePromptTwoFields(true, "T");
    EXPECT_EQ(main_.point->Perform(T::kAddTimer, true), Applicability::kYes);
    auto* timer = static_cast<Timer*>(FindOfType(Graph(), kEdgeTimer));
    EXPECT_EQ(Problems(), "");
    return timer;
  }

  // The run arrives along the main path (the last empty point passed is the one before) or along
  // the triggering path (its last empty point leads to its end point).
  void ArriveOnMainPath(Hyperedge* element) {
    // Sets the previous element for the MSC traversals and highlighting only; the scenario walk
    // has its own, xml_previous_edge, which its test sets directly.
    Engine().msc_previous_edge = element->PreviousEdge();
  }
  void ArriveOnTriggeringPath() { Engine().msc_previous_edge = trigger_.point; }

  DrawnPath trigger_;
  DrawnPath main_;
  Hyperedge* before_ = nullptr;
};

// ---- Editing

TEST_F(WaitTest, TheDialogStoresWhatIsEnteredCutToTheFields) {
  Wait* wait = AddWait();
  Wait* other = new Wait(9, "x", 0.1f, 0.1f, nullptr, nullptr, nullptr);
  // Both entries are too long: the name comes back as its first 19 characters, with the leading
  // and doubled blanks kept, and the 50 letters of the type come back as 40.
  Script().QueuePromptTwoFields(true, "  two  blanks and a long name", std::string(50, 'w'));
  EXPECT_EQ(wait->Perform(T::kEditWaitCharacteristics, true), Applicability::kYes);
  EXPECT_EQ(Script().LastCall("PromptTwoFields"),
            "PromptTwoFields(Edit Wait Characteristics|Wait Name|Type of Wait||)");
  EXPECT_STREQ(wait->HyperedgeName(), "  two  blanks and a");
  EXPECT_EQ(std::string(wait->WaitType()), std::string(40, 'w'));
  Script().QueuePromptTwoFields(true, "x", "");
  EXPECT_EQ(wait->Edit(), 1);
  EXPECT_STREQ(wait->HyperedgeName(), other->HyperedgeName());  // names need not be unique
  Script().QueuePromptTwoFields(false);
  // Edit returns 1 for a cancelled dialog as well as for an accepted one, so only the unchanged
  // name shows that nothing was stored.
  EXPECT_EQ(wait->Edit(), 1);
  EXPECT_STREQ(wait->HyperedgeName(), "x");
}

TEST_F(WaitTest, CodesOfAWait) {
  Wait* wait = AddWait();
  EXPECT_EQ(wait->Perform(T::kEditWaitCharacteristics, false), Applicability::kYes);
  EXPECT_EQ(wait->Perform(T::kDeleteWait, false), Applicability::kYes);
  // A code that does not belong to a wait has to be refused without printing anything, even with
  // the execute flag set.
  testing::internal::CaptureStdout();
  EXPECT_EQ(wait->Perform(T::kDeleteTimer, true), Applicability::kNo);
  EXPECT_EQ(wait->PerformDouble(T::kCreateResponseTimeRequirement, trigger_.end, true),
            Applicability::kNotOffered);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // Only asked, not executed, so the wait is still unconnected on the next line and there is
  // nothing to disconnect.
  EXPECT_EQ(wait->PerformDouble(T::kConnect, trigger_.end, false), Applicability::kYes);
  EXPECT_EQ(wait->PerformDouble(T::kDisconnect, trigger_.end, false), Applicability::kNo);
}

TEST_F(WaitTest, MovingAWaitMarksThePathAfterItChanged) {
  Wait* wait = AddWait();
  Path* after = wait->NextEdge()->GetPath();
  // Recalculating clears the changed flag. Without it, a flag left over from adding the wait would
  // let the last check pass whatever UpdateOutgoingPaths did.
  after->Recalculate();
  ASSERT_FALSE(after->IsChanged());
  wait->UpdateOutgoingPaths();
  EXPECT_TRUE(after->IsChanged());
}

TEST_F(WaitTest, ClearScanDataDropsRecordsAndNodes) {
  Wait* wait = AddWait();
  ASSERT_EQ(wait->Connect(trigger_.end, true), Applicability::kYes);
  wait->TriggerArrival(false);
  ASSERT_EQ(wait->ArrivalRecords()->Size(), 1);
  // A null entry is enough to make the list non-empty, and it means that clearing must work
  // without looking into the nodes.
  wait->SynchronizationNodes()->Add(nullptr);
  wait->ClearScanData();
  EXPECT_TRUE(wait->ArrivalRecords()->IsEmpty());
  EXPECT_TRUE(wait->SynchronizationNodes()->IsEmpty());
}

// ---- Traversal steps, against the engine's test double

TEST_F(WaitTest, AnUntriggeredWaitIsPassedLikeAPointUnlessItsGuardFails) {
  Wait* wait = AddWait();
  wait->SetName("W");
  Hyperedge* next = wait->NextEdge();
  // Nothing is connected to the wait and it has no guard yet, so all four traversals go straight
  // on.
  EXPECT_EQ(wait->ScanMSC(kScanCount), next);
  EXPECT_EQ(wait->GenerateMSC(0), next);
  EXPECT_EQ(wait->ScanHighlight(), next);
  EXPECT_EQ(wait->ScanScenarioXML(), next);
  EXPECT_EQ(Engine().Calls("Msc.Abort"), std::vector<std::string>{});

  auto* flag = new BooleanVariable("go", false);
  flag->SetValue(0);
  // A guard refers to a variable by its id, "bv" followed by the number, not by its name "go".
  wait->SetGuard(("bv" + std::to_string(flag->Id())).c_str());
  EXPECT_EQ(wait->ScanMSC(kScanCount), nullptr);
  EXPECT_EQ(wait->ScanHighlight(), nullptr);
  EXPECT_EQ(wait->ScanScenarioXML(), nullptr);
  // The MSC scan and highlighting each stop the run through the MSC engine, which gives two
  // entries; the scenario walk stops through its own.
  EXPECT_EQ(Engine().Calls("Msc.Abort"), (std::vector<std::string>{"Msc.Abort", "Msc.Abort"}));
  EXPECT_EQ(Engine().Calls("Xml.Abort"), std::vector<std::string>{"Xml.Abort"});
  EXPECT_EQ(Script().LastCall("LogScanError"),
            "LogScanError(The guard condition of the Wait point \"W\" in Map \"root\" evaluated to "
            "false.|1)");
}

TEST_F(WaitTest, ATriggeredWaitWaitsForTheOtherSideInTheMscScan) {
  Wait* wait = AddWait();
  wait->SetName("W");
  ASSERT_EQ(wait->Connect(trigger_.end, true), Applicability::kYes);
  Hyperedge* next = wait->NextEdge();

  // The main path first: the scan goes on along the triggering path, found on a fork branch.
  ArriveOnMainPath(wait);
  Engine().triggering_paths = {trigger_.point};
  EXPECT_EQ(wait->ScanMSC(kScanCount), trigger_.point);
  // The flag is 1 because the path found was entered at its middle point; one found at its start
  // point leaves it at 0, as the timer test further down shows.
  EXPECT_EQ(wait->TriggeredByBranch(), 1);
  // Then the triggering path: both have arrived and the guard decides.
  ArriveOnTriggeringPath();
  EXPECT_EQ(wait->ScanMSC(kScanCount), next);
  // The records are dropped as soon as both sides have met, so the next arrival counts as a first
  // one again.
  EXPECT_TRUE(wait->ArrivalRecords()->IsEmpty());

  // Nothing to trigger it: the run stops with the message.
  ArriveOnMainPath(wait);
  EXPECT_EQ(wait->ScanMSC(kScanCount), nullptr);
  EXPECT_EQ(
      Script().LastCall("LogScanError"),
      "LogScanError(Both paths did not synchronize at the Wait point \"W\" in Map \"root\".|1)");
  EXPECT_TRUE(Engine().msc_aborted);
}

TEST_F(WaitTest, TheMscWritingPassStartsTheTriggeringPathOrStopsOnABranch) {
  Wait* wait = AddWait();
  ASSERT_EQ(wait->Connect(trigger_.end, true), Applicability::kYes);
  Hyperedge* next = wait->NextEdge();

  ArriveOnMainPath(wait);
  Engine().triggering_paths = {trigger_.start};
  EXPECT_EQ(wait->GenerateMSC(0), trigger_.start);
  ArriveOnTriggeringPath();
  // The second arrival finds the main path's record, so the run leaves by the main output and adds
  // only the last ChangeInstance to the log below.
  EXPECT_EQ(wait->GenerateMSC(0), next);
  EXPECT_FALSE(Engine().wait_triggered);
  EXPECT_EQ(Engine().Calls("Msc."),
            (std::vector<std::string>{
                "Msc.ChangeInstance(null|0)", "Msc.FindTriggeringPath(null)",
                "Msc.StartPath(h" + std::to_string(trigger_.start->Number()) + "|0)",
                "Msc.ChangeInstance(null|0)"}));

  // Found on a fork branch by the scan: this path stops, and the second arrival says so.
  wait->ClearScanData();
  ArriveOnMainPath(wait);
  Engine().triggering_paths = {trigger_.point};
  // This scan is what finds the trigger on a branch; the records it leaves are cleared before the
  // writing pass is set up.
  ASSERT_EQ(wait->ScanMSC(kScanCount), trigger_.point);
  wait->ClearScanData();
  ArriveOnMainPath(wait);
  // RecordArrival answers false while only one side has arrived.
  EXPECT_FALSE(wait->RecordArrival());
  // Set by hand so that the writing pass sees a branch trigger whatever the clearing did to the
  // flag.
  wait->SetTriggeredByBranch(1);
  wait->ArrivalRecords()->FirstItem()->arrived_on_main_path = false;  // as if scanned afresh
  EXPECT_EQ(wait->GenerateMSC(0), nullptr);
  ArriveOnTriggeringPath();
  EXPECT_EQ(wait->GenerateMSC(0), next);
  EXPECT_TRUE(Engine().wait_triggered);
}

TEST_F(WaitTest, HighlightTakesTheNextBranchUntilBothSidesHaveArrived) {
  Wait* wait = AddWait();
  ASSERT_EQ(wait->Connect(trigger_.end, true), Applicability::kYes);
  ArriveOnMainPath(wait);
  // Highlighting takes its next element from the pending branches, not from the triggering paths
  // that the MSC scan asks for.
  Engine().msc_branches = {trigger_.start};
  EXPECT_EQ(wait->ScanHighlight(), trigger_.start);
  ArriveOnTriggeringPath();
  EXPECT_EQ(wait->ScanHighlight(), wait->NextEdge());
}

TEST_F(WaitTest, AnEmptyPointConnectedToTheWaitRecordsTheTriggeringSide) {
  Wait* wait = AddWait();
  ASSERT_EQ(wait->Connect(trigger_.end, true), Applicability::kYes);
  // Records the triggering side directly, with no run arriving along that path. The main path's
  // arrival then completes the pair at once, so no branch needs to be queued.
  wait->TriggerArrival(false);
  ArriveOnMainPath(wait);
  EXPECT_EQ(wait->ScanHighlight(), wait->NextEdge());
}

TEST_F(WaitTest, TheScenarioStepWaitsForBothSidesThenLeavesFromTheirMeeting) {
  Wait* wait = AddWait();
  wait->SetName("W");
  ASSERT_EQ(wait->Connect(trigger_.end, true), Applicability::kYes);
  // The main path first: its arrival is a step of its own, and the walk takes the next branch.
  Engine().xml_previous_edge = wait->PreviousEdge();
  Engine().xml_branches = {trigger_.start};
  EXPECT_EQ(wait->ScanScenarioXML(), trigger_.start);
  ASSERT_EQ(Engine().roots.size(), 1u);
  auto* enter = static_cast<Action*>(Engine().roots[0]);
  EXPECT_EQ(enter->Type(), kActionWpEnter);
  EXPECT_EQ(Engine().xml_visited, std::vector<Hyperedge*>{wait});
  // The triggering path arrives with its last step as its node; the leave follows both.
  Engine().tail = nullptr;
  // Stands for the step the triggering path has written by the time it reaches the wait: a root of
  // its own and the current tail.
  auto* sent = new Action(9, "sent", kActionTriggerEnd);
  Engine().registered.push_back(sent);
  Engine().roots.push_back(sent);
  Engine().tail = sent;
  Engine().xml_previous_edge = trigger_.point;
  EXPECT_EQ(wait->ScanScenarioXML(), wait->NextEdge());
  auto* leave = static_cast<Action*>(Engine().tail);
  EXPECT_EQ(leave->Type(), kActionWpLeave);
  EXPECT_EQ(leave->Name(), "W");
  // One predecessor is the enter step from the main path, the other the step "sent" from the
  // triggering path.
  EXPECT_EQ(leave->Predecessors()->Size(), 2);
  // The two sequences meet under one fork node, which is now the only root.
  ASSERT_EQ(Engine().roots.size(), 1u);
  EXPECT_EQ(leave->Partner()->Successors()->Size(), 2);
  EXPECT_TRUE(wait->ArrivalRecords()->IsEmpty());
  EXPECT_TRUE(wait->SynchronizationNodes()->IsEmpty());

  // A triggering side that came by an empty point leaves no node: the leave follows the enter.
  Engine().Reset();
  wait->TriggerArrival(true);
  Engine().xml_previous_edge = wait->PreviousEdge();
  EXPECT_EQ(wait->ScanScenarioXML(), wait->NextEdge());
  ASSERT_EQ(Engine().roots.size(), 1u);
  EXPECT_EQ(static_cast<Action*>(Engine().roots[0])->Type(), kActionWpEnter);
  EXPECT_EQ(static_cast<Action*>(Engine().tail)->Type(), kActionWpLeave);
  // With a single sequence there is nothing to fork: the enter step stays the root and leads
  // directly to the leave step.
  EXPECT_EQ(Engine().roots[0]->Successors()->FirstItem(), Engine().tail);
}

TEST_F(WaitTest, ActionsOfTheArrivalOfTheMainPath) {
  Wait* wait = AddWait();
  wait->SetName("W");
  Path_data* node = wait->CreateAction();
  auto* action = static_cast<Action*>(node);
  EXPECT_EQ(action->Name(), "W");
  EXPECT_EQ(action->Type(), kActionWpEnter);
  EXPECT_EQ(action->ElementNumber(), wait->Number());
  // The caller owns what CreateAction returns and deletes it through the base type.
  delete node;
}

// ---- Timer traversal, against the engine's test double

class TimerTraversalTest : public WaitTest {
 protected:
  // The base SetUp has to come first, since AddTimer works on the main path it draws. The main
  // output is noted before any timeout path exists, so tests can tell the two ways out apart.
  void SetUp() override {
    WaitTest::SetUp();
    timer_ = AddTimer();
    main_next_ = timer_->NextEdge();
  }
  // The variable has three states: not initialised until this is called, then 0 for no timeout and
  // 1 for a timeout.
  void SetVariable(int value) { timer_->TimeoutVariable()->SetValue(value); }
  // For use after AddTimeoutPath, which puts the timeout path on the timer's connect target.
  Hyperedge* TimeoutElement() { return timer_->ConnectTargetNode()->NextEdge(); }
  void AddTimeoutPath() {
    ASSERT_EQ(timer_->Perform(T::kAddTimeoutPath, true), Applicability::kYes);
    ASSERT_EQ(Problems(), "");
  }

  Timer* timer_ = nullptr;
  Hyperedge* main_next_ = nullptr;
};

TEST_F(TimerTraversalTest, TheTimeoutDecisionOfAnUntriggeredTimer) {
  Engine().scenario_mode = true;
  // Not initialised: the run stops.
  EXPECT_EQ(timer_->ScanMSC(kScanCount), nullptr);
  EXPECT_EQ(
      Script().LastCall("LogScanError"),
      "LogScanError(The timeout variable \"T_timeout\" for the Timer \"T\" in Map \"root\" was not "
      "initialized.|1)");
  SetVariable(0);
  EXPECT_EQ(timer_->ScanMSC(kScanCount), main_next_);
  EXPECT_EQ(timer_->ScanHighlight(), main_next_);
  SetVariable(1);
  EXPECT_EQ(timer_->ScanHighlight(), nullptr);
  EXPECT_EQ(Script().LastCall("LogScanError"),
            "LogScanError(No timeout path was defined for the Timer \"T\" in Map \"root\".|1)");
  AddTimeoutPath();
  EXPECT_EQ(timer_->ScanMSC(kScanCount), TimeoutElement());
  // A newly added timeout path begins with an abort element.
  EXPECT_EQ(TimeoutElement()->EdgeType(), kEdgeAbort);

  auto* flag = new BooleanVariable("go", false);
  flag->SetValue(0);
  timer_->SetGuard(("bv" + std::to_string(flag->Id())).c_str());
  // The variable is still 1 and the timeout path is there, yet the run stops: a failed guard
  // outweighs the timeout.
  EXPECT_EQ(timer_->ScanMSC(kScanCount), nullptr);
  EXPECT_EQ(Script().LastCall("LogScanError"),
            "LogScanError(The guard condition of the Timer point \"T\" in Map \"root\" evaluated "
            "to false.|1)");
}

TEST_F(TimerTraversalTest, OutsideScenarioModeAnUntriggeredTimerIsPassed) {
  timer_->SetGuard("bv99");  // neither the guard nor the variable is asked
  EXPECT_EQ(timer_->ScanMSC(kScanCount), main_next_);
  EXPECT_EQ(timer_->GenerateMSC(0), main_next_);
  // The timer is passed without a trace: the writing pass adds no action, set or reset for it.
  EXPECT_EQ(Engine().Calls("Msc."), std::vector<std::string>{"Msc.ChangeInstance(null|0)"});
}

TEST_F(TimerTraversalTest, ScenarioStepAddsTheExpiryOnlyWhenTheVariableIsTrue) {
  SetVariable(0);
  EXPECT_EQ(timer_->ScanScenarioXML(), main_next_);
  // With the variable at 0 the step leaves no action at all, not even the setting of the timer.
  EXPECT_TRUE(Engine().roots.empty());
  AddTimeoutPath();
  SetVariable(1);
  EXPECT_EQ(timer_->ScanScenarioXML(), TimeoutElement());
  ASSERT_EQ(Engine().roots.size(), 1u);
  auto* set = static_cast<Action*>(Engine().roots[0]);
  auto* timeout = static_cast<Action*>(Engine().tail);
  EXPECT_EQ(set->Type(), kActionTimerSet);
  EXPECT_EQ(set->Name(), "T");
  EXPECT_EQ(timeout->Type(), kActionTimeOut);
  // Compares addresses: the setting, which is the root, and the expiry, which is the tail, must be
  // two separate actions.
  EXPECT_NE(set, static_cast<Path_data*>(timeout));
}

TEST_F(TimerTraversalTest, InScenarioModeATriggeredTimerWaitsForItsTrigger) {
  Engine().scenario_mode = true;
  ASSERT_EQ(timer_->Connect(trigger_.end, true), Applicability::kYes);
  SetVariable(0);
  ArriveOnMainPath(timer_);
  Engine().triggering_paths = {trigger_.start};
  EXPECT_EQ(timer_->ScanMSC(kScanCount), trigger_.start);
  // The triggering path was found at its start point and not on a fork branch, so the flag stays
  // 0.
  EXPECT_EQ(timer_->TriggeredByBranch(), 0);
  ArriveOnTriggeringPath();
  EXPECT_EQ(timer_->ScanMSC(kScanCount), main_next_);

  // A true variable expires at once; the records are not touched.
  AddTimeoutPath();
  SetVariable(1);
  ArriveOnMainPath(timer_);
  EXPECT_EQ(timer_->ScanMSC(kScanCount), TimeoutElement());
  EXPECT_TRUE(timer_->ArrivalRecords()->IsEmpty());
}

TEST_F(TimerTraversalTest, TheWritingPassInScenarioMode) {
  Engine().scenario_mode = true;
  ASSERT_EQ(timer_->Connect(trigger_.end, true), Applicability::kYes);
  SetVariable(0);
  ArriveOnMainPath(timer_);
  Engine().triggering_paths = {trigger_.start};
  EXPECT_EQ(timer_->GenerateMSC(0), trigger_.start);
  // This arrival accounts for the last two calls in the log below, the change of instance and the
  // timer reset; the five before them come from the main path's arrival.
  ArriveOnTriggeringPath();
  EXPECT_EQ(timer_->GenerateMSC(0), main_next_);
  const std::string start = "h" + std::to_string(trigger_.start->Number());
  // The timer is set in its own instance, before the triggering path begins elsewhere.
  EXPECT_EQ(Engine().Calls("Msc."),
            (std::vector<std::string>{"Msc.ChangeInstance(null|0)", "Msc.WriteAction(T)",
                                      "Msc.WriteTimerSet(T)", "Msc.FindTriggeringPath(null)",
                                      "Msc.StartPath(" + start + "|0)",
                                      "Msc.ChangeInstance(null|0)", "Msc.WriteTimerReset(T)"}));
  Engine().Reset();
  AddTimeoutPath();
  SetVariable(1);
  // With the variable at 1 the timer expires without looking for its trigger, so the pass writes a
  // timeout where it wrote a reset before.
  EXPECT_EQ(timer_->GenerateMSC(0), TimeoutElement());
  EXPECT_EQ(Engine().Calls("Msc.Write"),
            (std::vector<std::string>{"Msc.WriteAction(T)", "Msc.WriteTimerSet(T)",
                                      "Msc.WriteTimeout(T)"}));
  Engine().Reset();
  Engine().run_number = 1;  // a pass of its own: the timer is met for the first time in it
  EXPECT_EQ(timer_->GenerateMSC(1), TimeoutElement());  // declaring instances writes no event
  EXPECT_EQ(Engine().Calls("Msc.Write"), std::vector<std::string>{});
}

TEST_F(TimerTraversalTest, OutsideScenarioModeBothOutcomesOfATriggeredTimer) {
  ASSERT_EQ(timer_->Connect(trigger_.end, true), Applicability::kYes);
  const std::string start = "h" + std::to_string(trigger_.start->Number());
  // Outside scenario mode the variable is not set here; the alternative flag picks the outcome
  // instead, true for the trigger arriving in time and false for the timeout.
  timer_->SetAlternative(true);
  EXPECT_EQ(timer_->GenerateMSC(0), main_next_);
  EXPECT_EQ(Engine().Calls("Msc.Write"),
            (std::vector<std::string>{"Msc.WriteAction(T)", "Msc.WriteTimerSet(T)",
                                      "Msc.WriteTriggeredTimerReset(T|null|" + start + ")"}));
  // A path that comes back to the timer in the same pass ends there, as the scan ended it.
  EXPECT_EQ(timer_->GenerateMSC(0), nullptr);
  Engine().Reset();
  Engine().run_number = 1;  // the next pass
  timer_->SetAlternative(false);
  EXPECT_EQ(timer_->GenerateMSC(0), main_next_);  // no timeout path: the main output again
  EXPECT_EQ(Engine().Calls("Msc.Write"),
            (std::vector<std::string>{"Msc.WriteAction(T)", "Msc.WriteTimerSet(T)",
                                      "Msc.WriteTimeout(T)"}));

  // The scan explores both alternatives itself and ends the walk.
  Engine().Reset();
  EXPECT_EQ(timer_->ScanMSC(kScanCount), nullptr);
  EXPECT_FALSE(timer_->Alternative());
}

TEST_F(TimerTraversalTest, HighlightOfATriggeredTimer) {
  ASSERT_EQ(timer_->Connect(trigger_.end, true), Applicability::kYes);
  SetVariable(0);
  ArriveOnMainPath(timer_);
  EXPECT_EQ(timer_->ScanHighlight(), nullptr);  // no pending branch
  // The null result comes from asking for a branch and getting none, not from skipping the
  // question.
  EXPECT_EQ(Engine().Calls("Msc.NextForkBranch"),
            std::vector<std::string>{"Msc.NextForkBranch(null)"});
  ArriveOnTriggeringPath();
  // The main path's arrival was recorded although the walk had nowhere to go, so this second
  // arrival completes the pair.
  EXPECT_EQ(timer_->ScanHighlight(), main_next_);
}

TEST_F(TimerTraversalTest, ActionsOfATimer) {
  Path_data* node = timer_->CreateAction();
  auto* action = static_cast<Action*>(node);
  EXPECT_EQ(action->Name(), "T");
  // A timer's action stands for setting it, where a wait's stands for entering it.
  EXPECT_EQ(action->Type(), kActionTimerSet);
  delete node;
}
