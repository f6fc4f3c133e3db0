// The scenario dialogs' forms as their builders make them, with the longest labels and list lines
// they take at run time: names of variables, scenarios and groups at their limits. One test per
// form, each walk taking its while.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "scenarios/scenario_definition.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/scenario_forms.h"
#include "xforms/form_walk.h"

namespace {

// A scenario's or group's name at its limit, in the widest letter beyond ASCII of the lists' font.
std::string LongestScenarioName() {
  return WidestAccentedName(ScenarioDefinition::kMaxNameLength, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE);
}

struct FormCase {
  const char* name;
  std::function<std::vector<std::string>()> walk;
};
void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

const FormCase kForms[] = {
    {"DefinitionsWithNamesAtTheirLimit",
     [] {
       return WalkAndFree<ScenarioDefinitionsForm>(
           create_form_ScenarioDefinitions(), [](ScenarioDefinitionsForm* form) {
             const std::string name =
                 WidestName(BooleanVariable::kMaxNameLength, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE);
             ShowLines(form->unused_variables, std::vector<std::string>(9, name));
             ShowLines(form->pairs, std::vector<std::string>(12, name + " = F"));
             ShowLines(form->groups, std::vector<std::string>(6, LongestScenarioName()));
             ShowLines(form->scenarios, std::vector<std::string>(6, LongestScenarioName()));
           });
     }},
    {"DefinitionsChangingGroupWithThePostconditions",
     [] {
       return WalkAndFree<ScenarioDefinitionsForm>(
           create_form_ScenarioDefinitions(), [](ScenarioDefinitionsForm* form) {
             fl_set_object_label(form->group_frame, "Current Group of Selected Scenario(s)");
             fl_set_object_label(form->scenario_frame,
                                 "Select New Group for Selected Scenario(s)\n"
                                 "Press \"Change Group\" button again to cancel operation.");
             // The scenario list names the groups, the scenario's own greyed.
             ShowLines(form->scenarios, {"@N" + LongestScenarioName(), LongestScenarioName(),
                                         LongestScenarioName()});
             fl_set_object_label(form->pairs, "Scenario Postconditions");
             fl_set_object_label(form->add_pair, "Add Scenario Postcondition");
             fl_set_object_label(form->delete_pair, "Delete Postcondition");
           });
     }},
    {"ScenariosForStartPointNamedAtTheirLimit",
     [] {
       return WalkAndFree<StartScenariosForm>(
           create_form_StartScenarios(), [](StartScenariosForm* form) {
             // "scenario (group)"
             ShowLines(form->scenarios,
                       std::vector<std::string>(
                           9, LongestScenarioName() + " (" + LongestScenarioName() + ")"));
           });
     }},
    {"StartPointsForScenario", [] { return WalkAndFree(create_form_ScenarioStartPoints()); }},
};

class ScenarioForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(ScenarioForms, ShowEveryLabelAndLineWhole) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  for (const std::string& fault : GetParam().walk()) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(EachForm, ScenarioForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<FormCase>& form) {
                           return std::string(form.param.name);
                         });

}  // namespace
