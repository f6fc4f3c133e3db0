// The scenario dialogs' logic on the fixture designs of tests/data/scenarios: groups and
// scenarios named through the prompt, the panel of initialisations and postconditions, moving a
// scenario to another group, the runs started from the dialogs, and the start points of a
// scenario picked on the maps.
#include "controllers/scenario_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controllers/browser_lines.h"
#include "design/map.h"
#include "paths/start.h"
#include "paths/transformation.h"
#include "scenarios/scenario_run_fixture.h"

namespace {

using namespace scenario_test;
using Lines = std::vector<std::string>;

int LineOf(const Lines& lines, const std::string& text) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == text) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no line " << text;
  return 0;
}

class ScenarioDialogsTest : public ScenarioRunTest {
 protected:
  void SetUp() override {
    ScenarioRunTest::SetUp();
    for (DialogController* dialog :
         std::initializer_list<DialogController*>{&definitions_, &starts_, &points_})
      dialog->SetCloser([this] { ++closed_; });
  }

  // The definitions dialog open on `design` with `group` and `scenario` chosen.
  void OpenOn(const std::string& design, const std::string& group,
              const std::string& scenario = "") {
    Use(design);
    definitions_.Open(nullptr);
    definitions_.SelectGroup(LineOf(definitions_.GroupLines(), group));
    if (!scenario.empty())
      definitions_.SelectScenario(LineOf(definitions_.ScenarioLines(), scenario));
    Script().Reset();
  }

  static BooleanVariable* Variable(const char* name) {
    return BooleanVariable::GetVariable(BooleanVariable::ReferenceNumber(name));
  }

  ScenarioDefinitionsDialog definitions_;
  StartScenariosDialog starts_;
  ScenarioStartPointsDialog points_;
  int closed_ = 0;
};

TEST_F(ScenarioDialogsTest, GroupsAreNamedUniquelyAndOnlyAnEmptyGroupCanBeDeleted) {
  Use("basic");
  definitions_.Open(nullptr);
  EXPECT_EQ(definitions_.Title(), "Scenario Definitions");
  EXPECT_EQ(definitions_.GroupLines(), (Lines{"paths", "choices"}));
  EXPECT_FALSE(definitions_.CanEditGroup());
  EXPECT_FALSE(definitions_.CanAddScenario());

  // A blank name, then a name another group has: each refused with its alert and asked again
  // with what was typed; then a new name.
  Script().QueuePromptTwoFields(true, "  ", "first try");
  Script().QueuePromptTwoFields(true, "paths", "second try");
  Script().QueuePromptTwoFields(true, "@later", "Done at last.");
  definitions_.AddGroup();
  const std::vector<std::string> calls = Script().Calls();
  EXPECT_EQ(calls, (Lines{
                       "PromptTwoFields(Add New Scenario Group|Group Name|Group Description||)",
                       "ShowAlert(Error: Empty Scenario Group Name Detected|The entered name "
                       "\"  \" is disallowed. |Please enter a nonempty and unique name.|)",
                       "PromptTwoFields(Add New Scenario Group|Group Name|Group Description|  "
                       "|first try)",
                       "ShowAlert(Error: Duplicate Scenario Group Name Detected|The entered name "
                       "\"paths\" already exists. |Please enter a unique name.|)",
                       "PromptTwoFields(Add New Scenario Group|Group Name|Group Description|paths"
                       "|second try)",
                       "MarkDesignModified()",
                   }));
  // A name that begins like a browser code is shown as it stands.
  EXPECT_EQ(definitions_.GroupLines(), (Lines{"paths", "choices", BrowserLine("", "@later")}));

  // The new group is empty: it can be deleted. Its name kept unchanged is accepted on Edit.
  definitions_.SelectGroup(3);
  EXPECT_EQ(definitions_.GroupDescription(), "Done at last.");
  EXPECT_TRUE(definitions_.CanDeleteGroup());
  EXPECT_FALSE(definitions_.CanRunGroup()) << "nothing to run";
  Script().QueuePromptTwoFields(true, "@later", "Changed.");
  definitions_.EditGroup();
  EXPECT_EQ(definitions_.GroupDescription(), "Changed.");
  Script().QueuePromptTwoFields(true, "later", "Changed.");
  definitions_.EditGroup();
  EXPECT_EQ(definitions_.GroupLines()[2], "later");

  // A group with a scenario cannot be deleted until its last scenario goes.
  Script().QueuePromptTwoFields(true, "only", "");
  definitions_.AddScenario();
  EXPECT_FALSE(definitions_.CanDeleteGroup());
  EXPECT_TRUE(definitions_.CanRunGroup());
  definitions_.DeleteGroup();
  EXPECT_EQ(ScenarioList::Groups()->Size(), 3);
  definitions_.SelectScenario(1);
  definitions_.DeleteScenario();
  EXPECT_TRUE(definitions_.CanDeleteGroup());
  definitions_.DeleteGroup();
  EXPECT_EQ(definitions_.GroupLines(), (Lines{"paths", "choices"}));
  EXPECT_EQ(definitions_.GroupLine(), 0);

  // Cancel ends it all.
  Script().Reset();
  Script().QueuePromptTwoFields(false);
  definitions_.AddGroup();
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

TEST_F(ScenarioDialogsTest, AScenarioNameIsUniqueInItsGroupOnly) {
  OpenOn("basic", "paths", "roles");
  EXPECT_EQ(definitions_.ScenarioLines(),
            (Lines{"linear", "from environment", "roles", "no start", "loop"}));
  Script().QueuePromptTwoFields(true, "linear", "");
  Script().QueuePromptTwoFields(true, "express", "Named as one in choices.");
  definitions_.EditScenario();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Duplicate Scenario Name Detected|The entered name \"linear\" "
            "already exists. |Please enter a unique name.|)");
  EXPECT_EQ(definitions_.ScenarioLines()[2], "express");
  EXPECT_EQ(definitions_.ScenarioDescription(), "Named as one in choices.");

  // A name longer than names are kept is compared as kept.
  Script().QueuePromptTwoFields(true, "express" + std::string(70, 'x'), "");
  definitions_.AddScenario();
  Script().QueuePromptTwoFields(true, "express" + std::string(71, 'x'), "");
  Script().QueuePromptTwoFields(false);
  definitions_.AddScenario();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2);
  EXPECT_NE(Script().LastCall("ShowAlert").find("Duplicate Scenario Name"), std::string::npos);
  EXPECT_EQ(Script().PendingAnswers(), 0u);
}

TEST_F(ScenarioDialogsTest, ThePanelListsPairsAndTheVariablesNotYetInTheList) {
  OpenOn("basic", "paths", "from environment");
  ASSERT_TRUE(definitions_.CanUsePanel());
  EXPECT_EQ(definitions_.PairsLabel(), "Variable Initializations");
  EXPECT_EQ(definitions_.PairLines(), (Lines{"open = T"}));
  EXPECT_EQ(definitions_.UnusedVariableLines(), (Lines{"express", "done"}));
  EXPECT_EQ(definitions_.StartLines(), (Lines{"call (root)"}));

  // An initialisation takes the variable out of the unused ones and holds a reference on it.
  const int references = Variable("done")->ReferenceCount();
  definitions_.AddPair(2, false);
  EXPECT_EQ(definitions_.PairLines(), (Lines{"open = T", "done = F"}));
  EXPECT_EQ(definitions_.UnusedVariableLines(), (Lines{"express"}));
  EXPECT_EQ(Variable("done")->ReferenceCount(), references + 1);
  EXPECT_FALSE(definitions_.CanEditPair());
  definitions_.SelectPair(2);
  definitions_.ToggleValue();
  EXPECT_EQ(definitions_.PairLines()[1], "done = T");

  // The postconditions have their own list, and every variable not in it.
  definitions_.ShowPostconditions();
  EXPECT_EQ(definitions_.PairsLabel(), "Scenario Postconditions");
  EXPECT_EQ(definitions_.AddPairLabel(), "Add Scenario Postcondition");
  EXPECT_EQ(definitions_.DeletePairLabel(), "Delete Postcondition");
  EXPECT_EQ(definitions_.PairLines(), (Lines{"done = T", "open = F"}));
  EXPECT_EQ(definitions_.UnusedVariableLines(), (Lines{"express"}));
  definitions_.SelectPair(1);
  definitions_.DeletePair();
  EXPECT_EQ(definitions_.PairLines(), (Lines{"open = F"}));
  EXPECT_EQ(Variable("done")->ReferenceCount(), references);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 3);

  // The scenario's own lists keep what the panel did.
  ScenarioDefinition* scenario = Scenario("from environment");
  EXPECT_EQ(scenario->VariableInits()->Size(), 2);
  EXPECT_EQ(scenario->Postconditions()->Size(), 1);
  definitions_.ShowInitializations();
  EXPECT_EQ(definitions_.AddPairLabel(), "Add Variable Initialization");
  EXPECT_EQ(definitions_.PairLines(), (Lines{"open = T", "done = T"}));
}

TEST_F(ScenarioDialogsTest, AScenarioMovedToAnotherGroupKeepsAllItHoldsAndComesLast) {
  OpenOn("basic", "paths", "from environment");
  ScenarioDefinition* moved = Scenario("from environment");
  definitions_.ChangeGroup();
  ASSERT_TRUE(definitions_.ChangingGroup());
  EXPECT_EQ(definitions_.ScenarioLines(), (Lines{"@Npaths", "choices"}));
  EXPECT_EQ(definitions_.GroupFrameLabel(), "Current Group of Selected Scenario(s)");
  EXPECT_EQ(definitions_.ScenarioFrameLabel(),
            "Select New Group for Selected Scenario(s)\nPress \"Change Group\" button again to "
            "cancel operation.");
  // Meanwhile the other buttons and the close request do nothing.
  definitions_.DeleteScenario();
  definitions_.RemoveDialog();
  EXPECT_EQ(closed_, 0);
  EXPECT_EQ(Scenario("from environment"), moved);
  definitions_.SelectScenario(1);  // its own group: nothing
  EXPECT_TRUE(definitions_.ChangingGroup());

  definitions_.SelectScenario(2);
  EXPECT_FALSE(definitions_.ChangingGroup());
  EXPECT_EQ(definitions_.GroupFrameLabel(), "Scenario Groups");
  EXPECT_EQ(definitions_.ScenarioLines(), (Lines{"linear", "roles", "no start", "loop"}));
  ScenarioGroup* choices = ScenarioList::Groups()->Get(2);
  EXPECT_EQ(choices->Scenarios()->LastItem(), moved);
  EXPECT_EQ(moved->GetGroup(), choices);
  EXPECT_EQ(moved->StartPoints()->Size(), 1);
  EXPECT_EQ(moved->VariableInits()->Size(), 1);
  EXPECT_EQ(moved->Postconditions()->Size(), 2);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(ScenarioDialogsTest, DuplicateCopiesStartsAndPairsWithTheirReferences) {
  OpenOn("basic", "paths", "from environment");
  const int references = Variable("open")->ReferenceCount();
  Script().QueuePromptTwoFields(true, "again", "A copy.");
  definitions_.DuplicateScenario();
  ScenarioDefinition* copy = Scenario("again");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(definitions_.ScenarioLines().back(), "again");
  EXPECT_EQ(copy->StartPoints()->Get(1), Scenario("from environment")->StartPoints()->Get(1));
  EXPECT_EQ(copy->VariableInits()->Size(), 1);
  EXPECT_EQ(copy->Postconditions()->Size(), 2);
  EXPECT_EQ(Variable("open")->ReferenceCount(), references + 2);
  EXPECT_EQ(copy->StartPoints()->Get(1)->ScenarioDefinitions()->Size(), 2);

  // "Add Selected Path Start": the chosen start point for every scenario of the group, once.
  definitions_.SelectScenario(LineOf(definitions_.ScenarioLines(), "from environment"));
  EXPECT_FALSE(definitions_.CanAddSelectedPathStart());
  definitions_.SelectStartPoint(1);
  ASSERT_TRUE(definitions_.CanAddSelectedPathStart());
  definitions_.AddSelectedPathStart();
  Start* call = copy->StartPoints()->Get(1);
  EXPECT_EQ(call->ScenarioDefinitions()->Size(), 6);  // the five of "paths" and the copy
  EXPECT_EQ(Scenario("no start")->StartPoints()->Size(), 1);
  EXPECT_EQ(Scenario("linear")->StartPoints()->Size(), 2);
  EXPECT_EQ(copy->StartPoints()->Size(), 1);
}

TEST_F(ScenarioDialogsTest, RunsNeedAStartPointAndWriteIntoTheWorkingFolder) {
  // The runs of a scenario are offered once one is chosen, and not while it changes group.
  OpenOn("basic", "paths");
  EXPECT_TRUE(definitions_.CanRunGroup());
  EXPECT_FALSE(definitions_.CanRunScenario());
  definitions_.SelectScenario(LineOf(definitions_.ScenarioLines(), "no start"));
  EXPECT_TRUE(definitions_.CanRunScenario());
  definitions_.ChangeGroup();
  EXPECT_FALSE(definitions_.CanRunScenario());
  definitions_.ChangeGroup();
  definitions_.SelectScenario(LineOf(definitions_.ScenarioLines(), "no start"));
  ASSERT_TRUE(definitions_.CanRunScenario());

  definitions_.ScenarioToMsc();
  definitions_.ScenarioToXml();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2);
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Starting Point for Scenario Not Defined|The selected scenario does "
            "not have a start point specified.|Please specify a starting point.|)");
  EXPECT_EQ(FolderContents(), Lines{});

  definitions_.SelectScenario(LineOf(definitions_.ScenarioLines(), "linear"));
  definitions_.ScenarioToMsc();
  EXPECT_EQ(Collect().files.size(), 1u);
  definitions_.ScenarioToXml();
  EXPECT_EQ(CollectXml().files.size(), 1u);
  definitions_.GroupToXml();
  RunResult group = CollectXml();
  ASSERT_EQ(group.files.size(), 1u);
  EXPECT_EQ(group.files[0].first, "paths.xml");
  definitions_.HighlightPath();
  EXPECT_EQ(gDisplayManager->TracedScenario(), Scenario("linear"));
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

// The design's scenarios and start points are named alike, or alike once made a file's name: one
// scenario name in two groups, names that differ in a blank and a hyphen, two start points of one
// name, a scenario's file named as a start point's chart. Every group's "To MSC", then each start
// point's Generate All MSC Paths, then one scenario again: every chart stays in a file of its own,
// and the one written again replaces only its own.
TEST_F(ScenarioDialogsTest, ChartsOfScenariosAndStartPointsNamedAlikeNeverReplaceEachOther) {
  Use("alike");
  definitions_.Open(nullptr);
  ASSERT_EQ(definitions_.GroupLines(), (Lines{"s\u00e9jours", "autres"}));
  for (int group = 1; group <= 2; ++group) {
    definitions_.SelectGroup(group);
    definitions_.GroupToMsc();
  }
  for (Start* start : StartPoints()) start->Perform(Transformation::kGenerateAllMscPaths, true);
  definitions_.SelectScenario(LineOf(definitions_.ScenarioLines(), "pay"));
  definitions_.ScenarioToMsc();
  EXPECT_EQ(MscEngine::Instance()->FilesWritten(), Lines{"pay-2.msc"});
  EXPECT_EQ(TakeLog(), Lines{});

  // Each file and what only its own chart holds: its scenario and group, or the path it follows.
  const std::string stem =
      "R\u00e9servation_d'un_s\u00e9jour_d'\u00e9t\u00e9_\u00e0_l'h\u00f4tel,_r\u00e9gl\u00e9e_"
      "avec_paiement_c";
  const std::string scenario_stem =
      "R\u00e9servation d'un s\u00e9jour d'\u00e9t\u00e9 \u00e0 l'h\u00f4tel, r\u00e9gl\u00e9e "
      "avec paiement c";
  const auto of = [](const std::string& scenario, const std::string& group) {
    return "scenario: " + scenario + "\nscenario group: " + group + "\n";
  };
  const std::vector<std::pair<std::string, std::string>> charts = {
      {stem + "a.msc", of(scenario_stem + "a", "s\u00e9jours")},
      {stem + "b.msc", of(scenario_stem + "b", "s\u00e9jours")},
      {"paiement_\u00e0_la_carte.msc", of("paiement \u00e0 la carte", "s\u00e9jours")},
      {"paiement_\u00e0_la_carte-2.msc", of("paiement-\u00e0-la-carte", "s\u00e9jours")},
      {"pay.msc", of("pay", "s\u00e9jours")},
      {"paiement_\u00e0_la_carte-3.msc", of("paiement \u00e0 la carte", "autres")},
      {"pay-2.msc", of("pay", "autres")},
      // The start points' charts are told apart from each other's and from "pay-2.msc".
      {"pay-2-1.msc", "action 'handle';"},
      {"pay-3-1.msc", "card"},
      {"pay-3-2.msc", "cash"},
  };
  Lines expected;
  for (const auto& [file, own] : charts) {
    expected.push_back(file);
    if (!std::filesystem::exists(file)) {
      ADD_FAILURE() << "no file " << file;
      continue;
    }
    const std::string text = ReadWholeFile(file);
    EXPECT_NE(text.find(own), std::string::npos) << file << ":\n" << text;
    EXPECT_EQ(MscProblems(text), "") << file << ":\n" << text;
  }
  Lines files = FolderContents();
  std::sort(files.begin(), files.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files, expected);
  EXPECT_EQ(ReadWholeFile("pay-3-1.msc").find("cash"), std::string::npos);
}

TEST_F(ScenarioDialogsTest, AStartPointListsItsScenariosAndRunsTheChosenOne) {
  Use("basic");
  Start* order = Scenario("express")->StartPoints()->Get(1);
  starts_.Open(order);
  EXPECT_EQ(starts_.Title(), "Scenarios for Start Point \"order\"");
  EXPECT_EQ(starts_.Lines(),
            (Lines{"express (choices)", "standard (choices)", "undecided (choices)"}));
  EXPECT_FALSE(starts_.CanRun());
  starts_.GenerateMsc();
  EXPECT_EQ(FolderContents(), Lines{});
  starts_.Select(2);
  ASSERT_TRUE(starts_.CanRun());
  starts_.GenerateMsc();
  RunResult chart = Collect();
  ASSERT_EQ(chart.files.size(), 1u);
  EXPECT_EQ(chart.files[0].first, "standard.msc");
  starts_.GenerateXml();
  RunResult file = CollectXml();
  ASSERT_EQ(file.files.size(), 1u);
  EXPECT_EQ(file.files[0].first, "standard.xml");
  starts_.HighlightPath();
  EXPECT_EQ(gDisplayManager->TracedScenario(), Scenario("standard"));
  starts_.CloseDialog();
  EXPECT_EQ(closed_, 1);
}

TEST_F(ScenarioDialogsTest, StartPointsArePickedOnTheMapsAndOrdered) {
  Use("stubs");
  ScenarioDefinition* scenario = Scenario("first plugin");
  Map* root = gDisplayManager->CurrentMap();
  points_.Open(scenario);
  EXPECT_EQ(points_.Title(), "Start Points for Scenario \"first plugin\"");
  EXPECT_EQ(points_.StartLines(), (Lines{"pick (root)"}));
  ASSERT_GT(points_.MapLine(), 0);
  EXPECT_EQ(points_.MapLines()[static_cast<std::size_t>(points_.MapLine() - 1)], "root (Root)");
  // A start point the scenario has is not offered again.
  EXPECT_EQ(std::count(points_.MapStartLines().begin(), points_.MapStartLines().end(), "pick"), 0);
  EXPECT_FALSE(points_.CanMove());
  EXPECT_FALSE(points_.CanAdd());
  EXPECT_EQ(scenario->StartPoints()->Get(1)->AnnotationMark(), 0);  // drawn marked

  // A start point of a plug-in map, shown in Display Only Mode, added after the first.
  const int alt2 = LineOf(points_.MapLines(), "alt2 (Plugin)");
  points_.SelectMap(alt2);
  EXPECT_EQ(gDisplayManager->CurrentMap()->GetName(), std::string("alt2"));
  ASSERT_FALSE(points_.MapStartLines().empty());
  const std::string added = points_.MapStartLines()[0];
  points_.SelectMapStart(1);
  points_.AddPathStart();
  EXPECT_EQ(points_.StartLines(), (Lines{"pick (root)", added + " (alt2)"}));
  EXPECT_EQ(std::count(points_.MapStartLines().begin(), points_.MapStartLines().end(), added), 0);

  // The arrows move the chosen line; the first cannot go up nor the last down.
  points_.SelectStart(1);
  EXPECT_EQ(gDisplayManager->CurrentMap(), root);
  EXPECT_TRUE(points_.CanMove());
  points_.MoveUp();
  EXPECT_EQ(points_.StartLine(), 1);
  points_.MoveDown();
  EXPECT_EQ(points_.StartLines(), (Lines{added + " (alt2)", "pick (root)"}));
  EXPECT_EQ(points_.StartLine(), 2);
  points_.MoveDown();
  EXPECT_EQ(points_.StartLine(), 2);
  EXPECT_EQ(scenario->StartPoints()->Get(2)->HyperedgeName(), std::string("pick"));

  // Removed, it is offered again on its map, and drawn as usual.
  Start* pick = scenario->StartPoints()->Get(2);
  points_.RemovePathStart();
  EXPECT_EQ(points_.StartLines(), (Lines{added + " (alt2)"}));
  EXPECT_EQ(std::count(points_.MapStartLines().begin(), points_.MapStartLines().end(), "pick"), 1);
  EXPECT_EQ(pick->AnnotationMark(), 1);

  // Closing shows the map shown before and every start point as usual.
  points_.SelectStart(1);
  EXPECT_EQ(gDisplayManager->CurrentMap()->GetName(), std::string("alt2"));
  points_.CloseDialog();
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(gDisplayManager->CurrentMap(), root);
  EXPECT_EQ(scenario->StartPoints()->Get(1)->AnnotationMark(), 1);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 3);
}

}  // namespace
