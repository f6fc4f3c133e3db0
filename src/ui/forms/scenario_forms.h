// The forms of the scenario dialogs: "Scenario Definitions", "Scenarios for Start Point" and
// "Start Points for Scenario". Each create_form_... builds its form with the dialog's callbacks;
// the view keeps it for the run.
#ifndef TARVIK_UI_FORMS_SCENARIO_FORMS_H
#define TARVIK_UI_FORMS_SCENARIO_FORMS_H

#include <forms.h>

struct ScenarioDefinitionsForm {
  FL_FORM* form = nullptr;
  // The group half.
  FL_OBJECT* group_frame = nullptr;  // its label changes while a scenario changes group
  FL_OBJECT* groups = nullptr;
  FL_OBJECT* group_add = nullptr;
  FL_OBJECT* group_edit = nullptr;
  FL_OBJECT* group_delete = nullptr;
  FL_OBJECT* add_selected_start = nullptr;
  FL_OBJECT* group_to_msc = nullptr;
  FL_OBJECT* group_to_xml = nullptr;
  FL_OBJECT* group_description = nullptr;
  // The scenario half.
  FL_OBJECT* scenario_frame = nullptr;
  FL_OBJECT* scenarios = nullptr;  // the groups to move to while changing group
  FL_OBJECT* scenario_add = nullptr;
  FL_OBJECT* scenario_edit = nullptr;
  FL_OBJECT* scenario_delete = nullptr;
  FL_OBJECT* change_group = nullptr;
  FL_OBJECT* scenario_description = nullptr;
  // The selected scenario.
  FL_OBJECT* initializations = nullptr;  // the list-mode radio buttons
  FL_OBJECT* postconditions = nullptr;
  FL_OBJECT* unused_variables = nullptr;
  FL_OBJECT* pairs = nullptr;
  FL_OBJECT* start_points = nullptr;
  FL_OBJECT* view_variables = nullptr;
  FL_OBJECT* value_true = nullptr;
  FL_OBJECT* value_false = nullptr;
  FL_OBJECT* add_pair = nullptr;
  FL_OBJECT* delete_pair = nullptr;
  FL_OBJECT* toggle_value = nullptr;
  FL_OBJECT* edit_list = nullptr;
  FL_OBJECT* scenario_to_msc = nullptr;
  FL_OBJECT* scenario_to_xml = nullptr;
  FL_OBJECT* highlight = nullptr;
  FL_OBJECT* duplicate = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
};
ScenarioDefinitionsForm* create_form_ScenarioDefinitions();

struct StartScenariosForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* scenarios = nullptr;
  FL_OBJECT* highlight = nullptr;
  FL_OBJECT* generate_msc = nullptr;
  FL_OBJECT* generate_xml = nullptr;
  FL_OBJECT* close = nullptr;
};
StartScenariosForm* create_form_StartScenarios();

struct ScenarioStartPointsForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* start_points = nullptr;
  FL_OBJECT* maps = nullptr;
  FL_OBJECT* map_start_points = nullptr;
  FL_OBJECT* up = nullptr;
  FL_OBJECT* down = nullptr;
  FL_OBJECT* add = nullptr;
  FL_OBJECT* remove = nullptr;
  FL_OBJECT* close = nullptr;
};
ScenarioStartPointsForm* create_form_ScenarioStartPoints();

#endif
