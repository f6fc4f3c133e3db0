// Highlighting a scenario: the path segments it passes carry the highlight generation, the
// dynamic stubs it passes remember the plug-in taken, and Remove Scenario Highlighting ends it.
#include "display/scenario_highlight.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "controllers/main_menu_commands.h"
#include "design/map.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/stub.h"
#include "scenarios/scenario_run_fixture.h"

namespace {

using namespace scenario_test;

// The names of the elements right after the empty points of `map` whose stamp is the current
// highlight generation.
std::set<std::string> HighlightedBefore(Map* map) {
  std::set<std::string> names;
  Cltn<Hyperedge*>* elements = map->GetHypergraph()->Edges();
  for (int i = 0; i < elements->Size(); ++i) {
    auto* point = dynamic_cast<Empty*>(elements->GetAt(i));
    if (point == nullptr || std::abs(point->HighlightStamp()) != HighlightGeneration()) continue;
    Hyperedge* next = point->NextEdge();
    const char* name = next != nullptr ? next->HyperedgeName() : nullptr;
    names.insert(name != nullptr ? name : "");
  }
  return names;
}

Map* MapNamed(const std::string& name) {
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (int i = 1; i <= maps->Size(); ++i) {
    if (name == maps->Get(i)->GetName()) return maps->Get(i);
  }
  return nullptr;
}

Stub* StubNamed(Map* map, const std::string& name) {
  Cltn<Hyperedge*>* elements = map->GetHypergraph()->Edges();
  for (int i = 0; i < elements->Size(); ++i) {
    auto* stub = dynamic_cast<Stub*>(elements->GetAt(i));
    if (stub != nullptr && name == stub->GetName()) return stub;
  }
  return nullptr;
}

using HighlightTest = ScenarioRunTest;

TEST_F(HighlightTest, TheBranchTakenIsHighlightedAndTheOtherIsNot) {
  Load("basic");
  ScenarioList::HighlightScenario(Scenario("express"));
  EXPECT_TRUE(ScenarioHighlightActive());
  EXPECT_EQ(gDisplayManager->TracedScenario(), Scenario("express"));
  EXPECT_EQ(HighlightedBefore(MapNamed("root")), (std::set<std::string>{"which", "fast", "quick"}));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
  EXPECT_EQ(MscEngine::Instance()->FilesWritten(), std::vector<std::string>{});

  // Another scenario's highlight replaces it.
  ScenarioList::HighlightScenario(Scenario("standard"));
  EXPECT_EQ(HighlightedBefore(MapNamed("root")), (std::set<std::string>{"which", "slow", "late"}));

  // The Scenarios menu's Remove Scenario Highlighting.
  RunScenariosMenuItem(3);
  EXPECT_FALSE(ScenarioHighlightActive());
  EXPECT_EQ(HighlightedBefore(MapNamed("root")), std::set<std::string>{});

  // A traced scenario that is deleted is no longer named by the window.
  ScenarioDefinition* traced = gDisplayManager->TracedScenario();
  traced->GetGroup()->RemoveScenario(traced);
  EXPECT_EQ(gDisplayManager->TracedScenario(), nullptr);
}

TEST_F(HighlightTest, ADynamicStubRemembersOnlyThePluginTheHighlightTook) {
  Load("stubs");
  Stub* choose = StubNamed(MapNamed("root"), "choose");
  ASSERT_NE(choose, nullptr);
  ScenarioList::HighlightScenario(Scenario("first plugin"));
  ASSERT_EQ(choose->HighlightedPlugins()->Size(), 1);
  EXPECT_STREQ(choose->HighlightedPlugins()->FirstItem()->GetName(), "alt1");
  // The plug-in's own path is highlighted too.
  EXPECT_EQ(HighlightedBefore(MapNamed("alt1")), (std::set<std::string>{"way 1", "out"}));

  // Once the highlight is removed, the stub's list is emptied at its next traversal.
  RunScenariosMenuItem(3);
  MscEngine::Instance()->GenerateScenario(Scenario("first plugin"));
  EXPECT_TRUE(choose->HighlightedPlugins()->IsEmpty());
}

TEST_F(HighlightTest, AFailedHighlightSaysWhy) {
  Load("stubs");
  ScenarioList::HighlightScenario(Scenario("none true"));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "The dynamic stub \"choose\" in Map \"root\"\nhas 3 submaps and none of "
                           "their logical selection conditions evaluated to true.|1",
                           "Scenario Highlighting of scenario \"none true\" aborted."}));
}

TEST_F(HighlightTest, PathsThatComeBackEndTheHighlight) {
  Load("rings");
  // The timeout path triggers its own timer, which has expired: the trigger ends there.
  ScenarioList::HighlightScenario(Scenario("fuse blows"));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
  EXPECT_EQ(HighlightedBefore(MapNamed("root")), (std::set<std::string>{"fuse", "bang", "blown"}));
  // Round a ring of stubs.
  ScenarioList::HighlightScenario(Scenario("ring"));
  EXPECT_EQ(TakeLog(), (std::vector<std::string>{
                           "Possibly endless path loop: the Stub \"one\" in Map \"root\" has "
                           "been reached 100 times in the same context.|1",
                           "Scenario Highlighting of scenario \"ring\" aborted."}));
}

}  // namespace
