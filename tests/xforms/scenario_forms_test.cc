// The scenario dialogs' forms as their builders make them, with the longest labels they take at
// run time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/scenario_forms.h"
#include "xforms/form_walk.h"

namespace {

TEST(ScenarioForms, EachShowsEveryLabelWhole) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"scenario definitions with variables' names at their limit",
       [] {
         return WalkAndFree<ScenarioDefinitionsForm>(
             create_form_ScenarioDefinitions(), [](ScenarioDefinitionsForm* form) {
               const std::string name =
                   WidestName(BooleanVariable::kMaxNameLength, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE);
               ShowLines(form->unused_variables, std::vector<std::string>(9, name));
               ShowLines(form->pairs, std::vector<std::string>(12, name + " = F"));
             });
       }},
      {"scenario definitions changing group, with the postconditions",
       [] {
         return WalkAndFree<ScenarioDefinitionsForm>(
             create_form_ScenarioDefinitions(), [](ScenarioDefinitionsForm* form) {
               fl_set_object_label(form->group_frame, "Current Group of Selected Scenario(s)");
               fl_set_object_label(form->scenario_frame,
                                   "Select New Group for Selected Scenario(s)\n"
                                   "Press \"Change Group\" button again to cancel operation.");
               fl_set_object_label(form->pairs, "Scenario Postconditions");
               fl_set_object_label(form->add_pair, "Add Scenario Postcondition");
               fl_set_object_label(form->delete_pair, "Delete Postcondition");
             });
       }},
      {"scenarios for start point", [] { return WalkAndFree(create_form_StartScenarios()); }},
      {"start points for scenario", [] { return WalkAndFree(create_form_ScenarioStartPoints()); }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

}  // namespace
