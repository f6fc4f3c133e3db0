// Scenario runs of the fixture designs: what each run logs and which MSC file it writes, the
// charts byte for byte for a few of them, and the files' names and safe writing.
#include "scenarios/msc_engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "paths/start.h"
#include "paths/stub.h"
#include "scenarios/scenario_run_fixture.h"

namespace {

using namespace scenario_test;
using Lines = std::vector<std::string>;

const char* const kSeparator = "<------------------------------------------>";

struct RunCase {
  const char* design;
  const char* scenario;
  const char* file;  // the chart written, or "" for none
  Lines log;
};

class MscRunTest : public ScenarioRunTest {};

TEST_F(MscRunTest, EachScenarioLogsWhatWentWrongAndWritesItsChartOnlyWhenItRanThrough) {
  const RunCase cases[] = {
      // Paths through components.
      {"basic", "linear", "linear.msc", {}},
      {"basic", "roles", "roles.msc", {}},
      {"basic", "loop", "loop.msc", {}},
      {"basic",
       "from environment",
       "from_environment.msc",
       {"Postcondition Inconsistencies for Scenario \"from environment\"|1",
        "variable \"done\" postcondition: T actual value: uninitialized",
        "variable \"open\" postcondition: F actual value: T", kSeparator}},
      {"basic",
       "no start",
       "",
       {"Scenario \"no start\" does not have a start point specified. MSC generation aborted|1"}},
      // Or-forks and guards.
      {"basic", "express", "express.msc", {}},
      {"basic", "standard", "standard.msc", {}},
      {"basic",
       "undecided",
       "",
       {"None of the logical selection conditions of any of the branches of the Or Fork\n\"which\" "
        "in Map \"root\" evaluate to true.\n|1",
        "MSC generation of scenario \"undecided\" aborted."}},
      {"basic",
       "unparsable",
       "",
       {"The logical selection condition of a branch of the Or Fork \"check\" in Map \"root\" "
        "cannot be evaluated: it cannot be parsed.|1",
        "MSC generation of scenario \"unparsable\" aborted."}},
      {"basic", "guard holds", "guard_holds.msc", {}},
      {"basic",
       "guard fails",
       "",
       {"The guard condition of the Start point \"guarded\" in Map \"root\" evaluated to false.|1",
        "MSC generation of scenario \"guard fails\" aborted."}},
      {"basic",
       "bad guard",
       "",
       {"The guard condition of the Start point \"bad guard\" in Map \"root\" cannot be "
        "evaluated: it cannot be parsed.|1",
        "MSC generation of scenario \"bad guard\" aborted."}},
      {"basic", "endless", "", {"MSC generation of scenario \"endless\" aborted."}},
      // And-forks and and-joins.
      {"forks", "three branches", "three_branches.msc", {}},
      {"forks", "meet", "meet.msc", {}},
      {"forks", "fork and join", "fork_and_join.msc", {}},
      {"forks", "come back", "come_back.msc", {}},
      {"forks",
       "lonely",
       "",
       {"Both paths did not synchronize at the and join in Map \"root\".|1",
        "MSC generation of scenario \"lonely\" aborted."}},
      // Stubs.
      {"stubs", "static stub", "static_stub.msc", {}},
      {"stubs", "first plugin", "first_plugin.msc", {}},
      {"stubs", "nested", "nested.msc", {}},
      {"stubs", "stub without plugin", "stub_without_plugin.msc", {}},
      {"stubs",
       "two true",
       "",
       {"The dynamic stub \"choose\" in Map \"root\"\n has multiple submaps whose logical "
        "selection conditions evaluated to true.|1",
        "MSC generation of scenario \"two true\" aborted."}},
      {"stubs",
       "none true",
       "",
       {"The dynamic stub \"choose\" in Map \"root\"\nhas 3 submaps and none of their logical "
        "selection conditions evaluated to true.|1",
        "MSC generation of scenario \"none true\" aborted."}},
      {"stubs",
       "unbound input",
       "",
       {"Stub \"unbound\" in Map \"root\" has incomplete input bindings.|1",
        "MSC generation of scenario \"unbound input\" aborted."}},
      // Waits and timers.
      {"synch", "wait then trigger", "wait_then_trigger.msc", {}},
      {"synch", "trigger first", "trigger_first.msc", {}},
      {"synch",
       "never triggered",
       "",
       {"Both paths did not synchronize at the Wait point \"hold\" in Map \"root\".|1",
        "MSC generation of scenario \"never triggered\" aborted."}},
      {"synch",
       "trigger only",
       "",
       {"Both paths did not synchronize at the Wait point \"hold\".|1",
        "MSC generation of scenario \"trigger only\" aborted."}},
      {"synch", "timer expires", "timer_expires.msc", {}},
      {"synch", "timer in time", "timer_in_time.msc", {}},
      {"synch",
       "timer unset",
       "",
       {"The timeout variable \"clock_timeout\" for the Timer \"clock\" in Map \"root\" was not "
        "initialized.|1",
        "MSC generation of scenario \"timer unset\" aborted."}},
      {"synch", "triggered timer", "triggered_timer.msc", {}},
      {"synch", "trigger on branch", "trigger_on_branch.msc", {}},
      {"synch", "nested branches", "nested_branches.msc", {}},
      // Paths that come back: to trigger their own timer, or round a ring of stubs.
      {"rings",
       "lap in time",
       "",
       {"Both paths did not synchronize at the Timer \"lap\" in Map \"root\".|1",
        "MSC generation of scenario \"lap in time\" aborted."}},
      {"rings", "lap expires", "lap_expires.msc", {}},
      {"rings", "fuse blows", "fuse_blows.msc", {}},
      {"rings",
       "fuse holds",
       "",
       {"Both paths did not synchronize at the Timer \"fuse\" in Map \"root\".|1",
        "MSC generation of scenario \"fuse holds\" aborted."}},
      {"rings",
       "ring",
       "",
       {"Possibly endless path loop: the Stub \"one\" in Map \"root\" has been reached 100 "
        "times in the same context.|1",
        "MSC generation of scenario \"ring\" aborted."}},
      {"rings",
       "spin",
       "",
       {"Possibly endless path loop: the Stub \"turn\" in Map \"root\" has been reached 100 "
        "times in the same context.|1",
        "MSC generation of scenario \"spin\" aborted."}},
      {"rings",
       "again",
       "",
       {"Possibly endless path loop: the Start point \"again\" in Map \"root\" has been reached "
        "100 times in the same context.|1",
        "MSC generation of scenario \"again\" aborted."}},
      // Names a chart cannot hold as they are; an and-fork whose branches leave its component.
      {"names", "it's\nnamed", "it's_named.msc", {}},
      {"names", "order", "order.msc", {}},
      {"names", "nameless", "nameless.msc", {}},
  };
  for (const RunCase& c : cases) {
    SCOPED_TRACE(std::string(c.design) + " / " + c.scenario);
    Use(c.design);
    const RunResult result = Run(c.scenario);
    EXPECT_EQ(result.log, c.log);
    const Lines expected_files = std::string(c.file).empty() ? Lines{} : Lines{c.file};
    Lines files;
    for (const auto& [name, text] : result.files) files.push_back(name);
    EXPECT_EQ(files, expected_files);
    EXPECT_EQ(FolderContents(), Lines{});  // nothing else was left in the working folder
  }
}

TEST_F(MscRunTest, ChartsAreWrittenByteForByte) {
  const struct {
    const char* design;
    const char* scenario;
    const char* chart;
  } cases[] = {
      {"basic", "linear", "linear.msc"},
      {"basic", "from environment", "from_environment.msc"},
      {"forks", "three branches", "three_branches.msc"},
      {"forks", "meet", "meet.msc"},
      // The run keeps the first branch waiting at a join that no other branch reaches: the chart
      // stops there too.
      {"forks", "join left waiting", "join_left_waiting.msc"},
      // A branch that leaves the loop around its fork ends the fork's expression with the loop's;
      // the next branch goes into an expression of its own.
      {"forks", "fork back into its loop", "fork_back_into_its_loop.msc"},
      // A path that comes round to an and-fork whose branches are being followed goes on along
      // its first branch inside the expression already begun.
      {"forks", "come back", "come_back.msc"},
      {"stubs", "static stub", "static_stub.msc"},
      {"synch", "wait then trigger", "wait_then_trigger.msc"},
      {"synch", "triggered timer", "triggered_timer.msc"},
      // The inner fork's last branch (taken early, to trigger the wait of its first) reaches a
      // join that waits: the outer fork's pending branch comes next, and the path goes on after
      // the join.
      {"synch", "nested branches", "nested_branches.msc"},
      // Instances named alike once made safe, a role, a quote and a line end in the scenario's
      // name, "*/" in its description.
      {"names", "it's\nnamed", "it_s_named.msc"},
      // The component of an and-fork whose branches both leave it goes on after the join.
      {"names", "order", "order.msc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chart);
    Use(c.design);
    const RunResult result = Run(c.scenario);
    ASSERT_EQ(result.files.size(), 1u);
    EXPECT_EQ(result.files[0].second,
              ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/scenarios/" + c.chart));
  }
}

TEST_F(MscRunTest, TheEndlessLoopIsStoppedAtTheHundredthRepeatWithTheAlert) {
  Load("basic");
  MscEngine::Instance()->GenerateScenario(Scenario("endless"));
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Path Loop|Possibly Endless Path Loop Detected in Map root|The same "
            "context of an Or Join has been reached 100 times.| Please use the path control data "
            "model to control path looping.)");
  EXPECT_TRUE(MscEngine::Instance()->Aborted());
}

TEST_F(MscRunTest, AScenarioRunsTheSameEveryTimeAndAfterAnAbortedRun) {
  Load("stubs");
  const RunResult first = Run("first plugin");
  Run("two true");       // aborted inside the stub's choice
  Run("unbound input");  // aborted on entering a plug-in
  const RunResult again = Run("first plugin");
  ASSERT_EQ(again.files.size(), 1u);
  EXPECT_EQ(again.files, first.files);
  EXPECT_EQ(again.log, Lines{});
}

TEST_F(MscRunTest, AStubPassedMoreOftenThanTheRunEnteredItStopsTheRun) {
  Load("stubs");
  ASSERT_EQ(Run("static stub").files.size(), 1u);
  // A writing pass that reaches the stub once more than the run recorded (the run's record is
  // gone once it ended) reads nothing past the list.
  Stub* stub =
      static_cast<Stub*>(Scenario("static stub")->StartPoints()->Get(1)->NextEdge()->NextEdge());
  ASSERT_EQ(stub->EdgeType(), kEdgeStub);
  EXPECT_EQ(stub->GenerateMSC(1), nullptr);
  EXPECT_TRUE(MscEngine::Instance()->Aborted());
  EXPECT_EQ(TakeLog(), (Lines{"The Stub \"work\" in Map \"root\" is passed more often than the "
                              "scenario run entered it.|1",
                              "MSC generation of scenario \"static stub\" aborted."}));
}

TEST_F(MscRunTest, ChartNamesCannotLeaveTheWorkingFolder) {
  EXPECT_EQ(MscName("Data Base-1"), "Data_Base_1");
  EXPECT_EQ(MscFileBase("../up/.hidden"), "_._up_.hidden");
  EXPECT_EQ(MscFileBase(".profile"), "_profile");
  // The whole name, its letters beyond ASCII kept: the chart's own name is made of ASCII.
  const std::string accented = "r\u00e9gl\u00e9e par carte - \u00e0 l'h\u00f4tel, pay\u00e9e";
  EXPECT_EQ(MscFileBase(accented.c_str()),
            "r\u00e9gl\u00e9e_par_carte___\u00e0_l'h\u00f4tel,_pay\u00e9e");
  EXPECT_EQ(MscFileBase((std::string(69, 'x') + "y").c_str()), std::string(69, 'x') + "y");

  Load("basic");
  ScenarioDefinition* scenario = Scenario("linear");
  scenario->SetName("../up/.hidden");
  const RunResult result = Run("../up/.hidden");
  ASSERT_EQ(result.files.size(), 1u);
  EXPECT_EQ(result.files[0].first, "_._up_.hidden.msc");
  EXPECT_NE(result.files[0].second.find("mscdocument _._up_.hidden;\n"), std::string::npos);

  scenario->SetName(accented.c_str());
  const RunResult accented_result = Run(accented);
  ASSERT_EQ(accented_result.files.size(), 1u);
  EXPECT_EQ(accented_result.files[0].first, MscFileBase(accented.c_str()) + ".msc");
  EXPECT_NE(
      accented_result.files[0].second.find("mscdocument r_gl_e_par_carte_____l_h_tel__pay_e;\n"),
      std::string::npos);
}

TEST_F(MscRunTest, AChartThatCannotBeWrittenIsReportedAndTheGoodOneStays) {
  Load("basic");
  WriteWholeFile("linear.msc", "the good chart\n");
  WithSmallFilesOnly([this] { MscEngine::Instance()->GenerateScenario(Scenario("linear")); });

  EXPECT_TRUE(MscEngine::Instance()->Aborted());
  EXPECT_EQ(MscEngine::Instance()->FilesWritten(), Lines{});
  const Lines log = TakeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].rfind("The MSC file \"linear.msc\" could not be written: cannot write", 0), 0u)
      << log[0];
  EXPECT_EQ(log[1], "MSC generation of scenario \"linear\" aborted.");
  EXPECT_EQ(ReadWholeFile("linear.msc"), "the good chart\n");
  EXPECT_EQ(FolderContents(), Lines{"linear.msc"});  // no temporary left behind
}

TEST_F(MscRunTest, GenerateAllMscPathsWritesOneChartPerPathFromTheStartPoint) {
  Load("basic");
  Start* order = Scenario("express")->StartPoints()->Get(1);
  MscEngine::Instance()->GenerateAllPaths(order);
  const RunResult result = Collect();
  EXPECT_EQ(result.log, Lines{});
  ASSERT_EQ(result.files.size(), 2u);
  EXPECT_EQ(result.files[0].first, "order-1.msc");
  EXPECT_EQ(result.files[1].first, "order-2.msc");
  // Each chart follows one branch of the or-fork.
  EXPECT_NE(result.files[0].second.find("action 'fast';"), std::string::npos);
  EXPECT_EQ(result.files[0].second.find("action 'slow';"), std::string::npos);
  EXPECT_NE(result.files[1].second.find("action 'slow';"), std::string::npos);
  EXPECT_EQ(result.files[1].second.find("action 'fast';"), std::string::npos);
}

// Every path from a start point whose path comes back: to the trigger of a timer it passed (from
// the main path or from the timeout path), or round a ring of stubs with and without plug-ins.
TEST_F(MscRunTest, GenerateAllMscPathsEndsOnPathsThatComeBack) {
  const struct {
    const char* design;
    const char* start;
    Lines files;
    Lines log;
  } cases[] = {
      // Reset in time, then expired: the path that comes back to the timer ends there.
      {"rings", "own", {"own-1.msc", "own-2.msc"}, {}},
      {"rings", "lit", {"lit-1.msc", "lit-2.msc"}, {}},
      // The trigger comes from a path of another component, which the charts declare.
      {"synch", "armed", {"armed-1.msc", "armed-2.msc"}, {}},
      // Round to an and-fork while its branches are being followed.
      {"forks", "come back", {"come_back-1.msc"}, {}},
      {"rings",
       "round",
       {},
       {"Possibly endless path loop: the Stub \"one\" in Map \"root\" has been reached 100 "
        "times in the same context.|1",
        "MSC generation aborted."}},
      {"rings",
       "spin",
       {},
       {"Possibly endless path loop: the Stub \"turn\" in Map \"root\" has been reached 100 "
        "times in the same context.|1",
        "MSC generation aborted."}},
      // Round an end point that leads into its own start point: straight, and through an
      // or-fork whose branches are tried inside each other.
      {"rings",
       "again",
       {},
       {"Possibly endless path loop: the Start point \"again\" in Map \"root\" has been reached "
        "100 times in the same context.|1",
        "MSC generation aborted."}},
      {"rings",
       "fan",
       {},
       {"Possibly endless path loop: the Start point \"fan\" in Map \"root\" has been reached "
        "100 times in the same context.|1",
        "MSC generation aborted."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Use(c.design);
    MscEngine::Instance()->GenerateAllPaths(StartNamed(c.start));
    const RunResult result = Collect();  // every chart passes the checker
    EXPECT_EQ(result.log, c.log);
    Lines files;
    for (const auto& [name, text] : result.files) files.push_back(name);
    EXPECT_EQ(files, c.files);
  }
}

// Or-fork and or-join diamonds in a row: the last join lies on all 128 paths, once on each; a path
// that comes round through a join a hundred times more is stopped with the alert.
TEST_F(MscRunTest, GenerateAllMscPathsCountsAnOrJoinsVisitsAlongEachPath) {
  LoadText(ChainOfForks(7, ChainFork::kOrRejoined));
  MscEngine::Instance()->GenerateAllPaths(StartNamed("deep"));
  EXPECT_EQ(Script().CountOf("ShowAlert"), 0);
  const RunResult result = Collect();
  EXPECT_EQ(result.log, Lines{});
  EXPECT_EQ(result.files.size(), 128u);

  Use("basic");
  MscEngine::Instance()->GenerateAllPaths(StartNamed("spin"));
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_EQ(Collect().log, Lines{"MSC generation aborted."});
}

// Or-forks in a row: Generate All MSC Paths tries each one's branches inside the previous one's,
// up to the limit of walks inside each other (no deeper than the call stack takes).
TEST_F(MscRunTest, AlternativesNestedPastTheLimitEndTheRunWithAMessage) {
  LoadText(ChainOfForks(MscEngine::kMaxWalkDepth + 1));
  MscEngine::Instance()->GenerateAllPaths(StartNamed("deep"));
  const RunResult result = Collect();
  EXPECT_EQ(result.log, (Lines{"The scenario follows more than 1000 alternatives or fork branches "
                               "inside each other.|1",
                               "MSC generation aborted."}));
  EXPECT_EQ(result.files.size(), 0u);
}

TEST_F(MscRunTest, StacksDeeperThanTheLimitEndTheRunWithAMessage) {
  Load("stubs");
  MscEngine* engine = MscEngine::Instance();
  engine->GenerateScenario(Scenario("first plugin"));
  Script().Reset();
  // A run in progress (as a stub nested past any sane design would leave it).
  auto stub_after = [](const char* scenario) {
    return static_cast<Stub*>(Scenario(scenario)->StartPoints()->Get(1)->NextEdge()->NextEdge());
  };
  Stub* stub = stub_after("first plugin");
  ASSERT_EQ(stub->EdgeType(), kEdgeStub);
  std::vector<Stub*> path(MscEngine::kMaxStubDepth, nullptr);
  for (Stub*& entry : path) entry = stub;
  engine->RestoreStubPath(path);
  engine->PushStub(stub_after("nested"));
  EXPECT_TRUE(engine->Aborted());
  EXPECT_EQ(engine->CopyStubPath().size(), static_cast<std::size_t>(MscEngine::kMaxStubDepth));
  EXPECT_EQ(TakeLog(), (Lines{"The scenario enters more than 1000 nested stubs at the Stub "
                              "\"outer\".|1",
                              "MSC generation of scenario \"first plugin\" aborted."}));
}

// A group's run leaves in the log window the lines of every scenario that stopped, not only
// those of the last scenario run.
TEST_F(MscRunTest, AGroupRunKeepsTheMessagesOfEveryScenarioThatStopped) {
  Use("forks");
  ScenarioList::Groups()->Get(1)->GenerateMSCs();
  Lines shown;  // what the log window holds at the end: the lines after its last clearing
  for (const RecordedCall& call : Script().Records()) {
    if (call.name == "ClearScanErrorLog") shown.clear();
    if (call.name == "LogScanError") shown.push_back(call.arguments[0]);
  }
  bool lonely = false;
  for (const std::string& line : shown)
    lonely = lonely || line.find("\"lonely\"") != std::string::npos;
  EXPECT_TRUE(lonely) << ::testing::PrintToString(shown);
}

}  // namespace
