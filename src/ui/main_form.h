// The main window's record: the form and one pointer per named object, in creation order.
// Every module that updates the main window or deactivates it while a dialog is open goes
// through gMainForm.
#ifndef TARVIK_UI_MAIN_FORM_H
#define TARVIK_UI_MAIN_FORM_H

#include <forms.h>

struct MainForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* background = nullptr;
  FL_OBJECT* canvas = nullptr;
  FL_OBJECT* title_frame = nullptr;
  FL_OBJECT* condition_frame = nullptr;
  FL_OBJECT* responsibilities = nullptr;
  FL_OBJECT* map_title = nullptr;
  FL_OBJECT* description = nullptr;
  FL_OBJECT* tool_group = nullptr;
  FL_OBJECT* component_tool = nullptr;
  FL_OBJECT* path_tool = nullptr;
  FL_OBJECT* select_tool = nullptr;
  FL_OBJECT* decomposition_level = nullptr;
  FL_OBJECT* edit_group = nullptr;
  FL_OBJECT* delete_first = nullptr;
  FL_OBJECT* edit_first = nullptr;
  FL_OBJECT* delete_second = nullptr;
  FL_OBJECT* edit_second = nullptr;
  FL_OBJECT* edit_responsibility = nullptr;
  FL_OBJECT* list_group = nullptr;
  FL_OBJECT* first_condition_list = nullptr;
  FL_OBJECT* add_first = nullptr;
  FL_OBJECT* second_condition_list = nullptr;
  FL_OBJECT* add_second = nullptr;
  FL_OBJECT* about_menu = nullptr;
  FL_OBJECT* horizontal_scroll = nullptr;
  FL_OBJECT* vertical_scroll = nullptr;
  FL_OBJECT* scale = nullptr;
  FL_OBJECT* editing_mode = nullptr;
  FL_OBJECT* navigation_mode = nullptr;
  FL_OBJECT* file_menu = nullptr;
  FL_OBJECT* components_menu = nullptr;
  FL_OBJECT* options_menu = nullptr;
  FL_OBJECT* performance_menu = nullptr;
  FL_OBJECT* maps_menu = nullptr;
  FL_OBJECT* align_menu = nullptr;
  FL_OBJECT* utilities_menu = nullptr;
  FL_OBJECT* scenarios_menu = nullptr;
};

// Null until start-up has built the main window (and in programs that never build it).
extern MainForm* gMainForm;

// Builds the main form with its objects and returns its record; called once by start-up.
MainForm* create_form_Main();

// While a dialog or question is open the main window is inactive. Calls nest: each
// deactivation is matched by one reactivation, and the window becomes active again only when
// the outermost one ends. Both are harmless before the main window exists.
void DeactivateMainWindow();
void ReactivateMainWindow();
bool MainWindowActive();

#endif
