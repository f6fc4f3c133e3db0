// Scenario definitions and groups: back-links with start points, the variables' references, the
// bounded names and blank descriptions, and the design file's scenario list in either form.
#include "scenarios/scenario_definition.h"

#include <gtest/gtest.h>

#include <string>

#include "design/map.h"
#include "output/xml_output.h"
#include "paths/start.h"
#include "scenarios/scenario_run_fixture.h"
#include "support/captured_file.h"

namespace {

using namespace scenario_test;

using ScenarioDefinitionTest = ScenarioRunTest;

// Takes any callable that accepts a FILE*, so a test can pass a capturing lambda. The text is read
// back only after the callable has returned, and a callable that writes nothing gives an empty
// string.
template <class Writer>
std::string CapturedOutput(Writer write) {
  CapturedFile out;
  write(out.get());
  return out.Text();
}

// Two lookups: the name gives a reference number, and the number gives the variable.
BooleanVariable* VariableNamed(const char* name) {
  return BooleanVariable::GetVariable(BooleanVariable::ReferenceNumber(name));
}

TEST_F(ScenarioDefinitionTest, StartPointsAndDefinitionsKeepTheirLinksBothWays) {
  Load("basic");
  ScenarioDefinition* linear = Scenario("linear");
  Start* start = linear->StartPoints()->Get(1);
  ASSERT_EQ(start->ScenarioDefinitions()->Size(), 1);
  linear->AddStartPoint(start);  // listed once
  EXPECT_EQ(linear->StartPoints()->Size(), 1);
  EXPECT_EQ(start->ScenarioDefinitions()->Size(), 1);

  // The start point of "linear" is now shared by two definitions, so its back-links go from 1 to 2
  // and return to 1 when "roles" lets go of it.
  ScenarioDefinition* roles = Scenario("roles");
  roles->AddStartPoint(start);
  EXPECT_EQ(start->ScenarioDefinitions()->Size(), 2);
  roles->RemoveStartPoint(start);
  EXPECT_EQ(start->ScenarioDefinitions()->Size(), 1);

  // A definition that goes takes itself off its start points.
  ScenarioGroup* group = linear->GetGroup();
  EXPECT_EQ(linear->IndexInGroup(), 1);
  // The group was fetched beforehand because "linear" must not be used after this call; from here
  // on only the start point and the remaining scenarios are looked at.
  group->RemoveScenario(linear);
  EXPECT_EQ(start->ScenarioDefinitions()->Size(), 0);
  // The index is the position in the group counted from 1, so "from environment" moves from 2 to 1
  // when the scenario before it goes.
  EXPECT_EQ(Scenario("from environment")->IndexInGroup(), 1);
}

TEST_F(ScenarioDefinitionTest, PairsHoldOneReferenceOnTheirVariableEach) {
  Load("basic");
  // As read: the recount of the read counts the scenarios' pairs with the other references.
  BooleanVariable* express = VariableNamed("express");
  BooleanVariable* open = VariableNamed("open");
  ASSERT_NE(express, nullptr);
  EXPECT_EQ(express->ReferenceCount(), 7);  // three pairs and four branch conditions
  EXPECT_EQ(open->ReferenceCount(), 7);     // five pairs and two guards

  // The copied pairs take references of their own: "from environment" has two pairs on "open", so
  // the count rises from 7 to 9 and falls back to 7 when the copy is removed.
  ScenarioDefinition* copy = Scenario("linear")->GetGroup()->AddScenario("copy", nullptr);
  copy->CopyFrom(Scenario("from environment"));
  EXPECT_EQ(open->ReferenceCount(), 9);
  EXPECT_EQ(copy->StartPoints()->Size(), 1);
  copy->GetGroup()->RemoveScenario(copy);
  EXPECT_EQ(open->ReferenceCount(), 7);

  // Only the scenarios go, so the variables can still be read. What stays are the references of
  // guards and branch conditions: 7 - 5 = 2 for "open" and 7 - 3 = 4 for "express".
  ScenarioList::DeleteAll();
  EXPECT_EQ(open->ReferenceCount(), 2);
  EXPECT_EQ(express->ReferenceCount(), 4);
}

TEST_F(ScenarioDefinitionTest, NamesAreBoundedAndBlankDescriptionsAbsent) {
  // No design is loaded here, so this group is the first in the list and the XML below holds
  // nothing else.
  ScenarioGroup* group = ScenarioList::AddGroup(std::string(70, 'g').c_str(), "   ");
  ScenarioDefinition* scenario = group->AddScenario(std::string(70, 's').c_str(), " \n ");
  EXPECT_EQ(std::string(group->GetName()), std::string(64, 'g'));
  EXPECT_EQ(std::string(scenario->GetName()), std::string(64, 's'));
  EXPECT_EQ(group->Description(), nullptr);
  EXPECT_EQ(scenario->Description(), nullptr);
  scenario->SetDescription("why");
  EXPECT_STREQ(scenario->Description(), "why");
  EXPECT_TRUE(group->HasScenario(scenario->GetName()));
  EXPECT_TRUE(ScenarioList::HasScenarios());
  EXPECT_EQ(ScenarioList::GroupIndex(group), 1);

  const std::string text = CapturedOutput([](FILE* file) { ScenarioList::SaveXML(file, nullptr); });
  // The group has no description attribute because its blank one was dropped, while the scenario
  // carries the "why" set later.
  EXPECT_EQ(text, "<scenario-list>\n   <scenario-group name=\"" + std::string(64, 'g') +
                      "\" >\n      <scenario-definition name=\"" + std::string(64, 's') +
                      "\" description=\"why\" >\n      </scenario-definition>\n   "
                      "</scenario-group>\n</scenario-list>\n");
}

TEST_F(ScenarioDefinitionTest, AnExportKeepsOnlyTheScenariosThatStartInItsMaps) {
  Load("stubs");
  // A plug-in holds no start point of any scenario; a definition without start points goes
  // with any export.
  Cltn<Map*> maps;
  Cltn<Map*>* all = gDisplayManager->GetMaps();
  for (int i = 1; i <= all->Size(); ++i) {
    if (std::string(all->Get(i)->GetName()) == "inner") maps.Add(all->Get(i));
  }
  // Without this check a missing "inner" would leave the filter empty and the test would no longer
  // say anything about that map.
  ASSERT_EQ(maps.Size(), 1);
  // When no scenario qualifies, not even the enclosing scenario-list element is written.
  EXPECT_EQ(CapturedOutput([&](FILE* file) { ScenarioList::SaveXML(file, &maps); }), "");
  ScenarioList::Groups()->FirstItem()->AddScenario("anywhere", nullptr);
  const std::string text = CapturedOutput([&](FILE* file) { ScenarioList::SaveXML(file, &maps); });
  EXPECT_NE(text.find("<scenario-definition name=\"anywhere\" >"), std::string::npos) << text;
  // One definition that qualifies brings the list back, but not the scenarios that start in other
  // maps.
  EXPECT_EQ(text.find("static stub"), std::string::npos) << text;
}

TEST_F(ScenarioDefinitionTest, TheOlderFormNamesItsStartPointOnTheDefinition) {
  // The fixture is only read as text, not loaded, so the rewritten design is the only one this
  // test loads.
  const std::string design = ReadWholeFile(std::string(TARVIK_TEST_DATA) + "/scenarios/basic.ucm");
  // The definition's first "scenario-start" element becomes two attributes of its own.
  const std::string opening = "<scenario-definition name=\"roles\" >";
  const std::string::size_type at = design.find(opening);
  ASSERT_NE(at, std::string::npos);
  // Searching from the opening tag onwards skips the start points of earlier definitions.
  const std::string::size_type start = design.find("<scenario-start ", at);
  const std::string::size_type end = design.find("/>", start);
  // 16 is the length of "<scenario-start " with its trailing space, so what remains are the bare
  // attributes up to the "/>".
  const std::string attributes = design.substr(start + 16, end - start - 16);
  // An element <scenario-start map-id="m0" start-id="h1" /> would turn the opening tag into
  // <scenario-definition name="roles" map-id="m0" start-id="h1" >. The rest continues 2 characters
  // after the start of "/>", so the element itself is gone.
  std::string older = design.substr(0, at) + "<scenario-definition name=\"roles\" " + attributes +
                      ">" + design.substr(end + 2);
  WriteWholeFile("older.ucm", older);
  FILE* file = std::fopen("older.ucm", "r");
  ASSERT_NE(file, nullptr);
  std::string why;
  ASSERT_EQ(LoadDesign(file, false, &why), 0) << why;
  // Asserted before the element is fetched, since the next line needs a first entry; the single
  // start point can only have come from the attributes.
  ASSERT_EQ(Scenario("roles")->StartPoints()->Size(), 1);
  EXPECT_STREQ(Scenario("roles")->StartPoints()->Get(1)->HyperedgeName(), "ask");
}

}  // namespace
