// The forms of the report and output dialogs: Print, the map-scope chooser and the three UCM set
// dialogs. Each create_form_... builds its form with the dialog's callbacks; the dialog keeps it
// for the run.
#ifndef TARVIK_UI_FORMS_REPORT_FORMS_H
#define TARVIK_UI_FORMS_REPORT_FORMS_H

#include <forms.h>

#include "output/report_text.h"

struct PrintForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* printer = nullptr;
  FL_OBJECT* scopes[4] = {};  // by scope: current map, with submaps, all maps, UCM set
  FL_OBJECT* options[kReportOptionCount] = {};
  FL_OBJECT* new_page = nullptr;
  FL_OBJECT* short_date = nullptr;  // "Include Date"
  FL_OBJECT* centred = nullptr;
  FL_OBJECT* full_date = nullptr;  // "Include Date/Time"
  FL_OBJECT* regular_fonts = nullptr;
  FL_OBJECT* large_fonts = nullptr;
  FL_OBJECT* print = nullptr;
  FL_OBJECT* print_to_file = nullptr;
  FL_OBJECT* cancel = nullptr;
};
PrintForm* create_form_Print();

struct MapScopeForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* prompt = nullptr;
  FL_OBJECT* scopes[4] = {};  // by scope
  FL_OBJECT* generate = nullptr;
  FL_OBJECT* cancel = nullptr;
};
MapScopeForm* create_form_MapScope();

struct UcmSetEditorForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* primary = nullptr;
  FL_OBJECT* set_primary = nullptr;
  FL_OBJECT* included = nullptr;
  FL_OBJECT* map_type = nullptr;
  FL_OBJECT* add = nullptr;     // "@4->"
  FL_OBJECT* remove = nullptr;  // "@->"
  FL_OBJECT* excluded = nullptr;
  FL_OBJECT* comment = nullptr;
  FL_OBJECT* description = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
};
UcmSetEditorForm* create_form_UcmSetEditor();

struct UcmSetChooserForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* sets = nullptr;
  FL_OBJECT* act = nullptr;  // "Edit Set" or "Choose Set"
  FL_OBJECT* restrict_navigation = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete Set"
  FL_OBJECT* cancel = nullptr;
};
UcmSetChooserForm* create_form_UcmSetChooser();

struct UcmSetMembershipForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* map = nullptr;
  FL_OBJECT* sets = nullptr;
  FL_OBJECT* add = nullptr;
  FL_OBJECT* remove = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
};
UcmSetMembershipForm* create_form_UcmSetMembership();

#endif
