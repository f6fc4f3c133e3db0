// The forms of the responsibility dialogs: "Edit Responsibility", the variable operations over
// it, "Edit Dynamic Arrow", and "Replace References". The builders set no callbacks; each
// dialog's view gives its objects theirs.
#ifndef TARVIK_UI_FORMS_RESPONSIBILITY_FORMS_H
#define TARVIK_UI_FORMS_RESPONSIBILITY_FORMS_H

#include <forms.h>

struct ResponsibilityForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* characteristics = nullptr;
  FL_OBJECT* pointer_frame = nullptr;
  FL_OBJECT* mode_frame = nullptr;
  FL_OBJECT* placement_box = nullptr;
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* description = nullptr;
  FL_OBJECT* placement_group = nullptr;
  FL_OBJECT* right = nullptr;
  FL_OBJECT* up = nullptr;
  FL_OBJECT* left = nullptr;
  FL_OBJECT* down = nullptr;
  FL_OBJECT* execution_sequence = nullptr;
  FL_OBJECT* add_arrow = nullptr;
  FL_OBJECT* edit_arrow = nullptr;
  FL_OBJECT* remove_arrow = nullptr;
  FL_OBJECT* data_stores = nullptr;
  FL_OBJECT* service_requests = nullptr;
  FL_OBJECT* mode_box = nullptr;
  FL_OBJECT* existing = nullptr;
  FL_OBJECT* mode_group = nullptr;
  FL_OBJECT* install_existing = nullptr;
  FL_OBJECT* create_new = nullptr;
  FL_OBJECT* variable_operations = nullptr;
  FL_OBJECT* dynamic_text = nullptr;
  FL_OBJECT* pointer_text = nullptr;
  FL_OBJECT* edit_variable_operations = nullptr;
};

struct VariableOperationsForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* operations = nullptr;
  FL_OBJECT* variables = nullptr;
  FL_OBJECT* value_box = nullptr;
  FL_OBJECT* value_group = nullptr;
  FL_OBJECT* value_true = nullptr;
  FL_OBJECT* value_false = nullptr;
  FL_OBJECT* value_expression = nullptr;
  FL_OBJECT* expression = nullptr;
  FL_OBJECT* edit_expression = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
  FL_OBJECT* add_edit = nullptr;
  FL_OBJECT* delete_operation = nullptr;
};

struct DynamicArrowForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* cancel = nullptr;
  // Positions in the order of their index: up 0, down 1, right 2, left 3.
  FL_OBJECT* positions[4] = {};
  FL_OBJECT* types[5] = {};  // in type order
  FL_OBJECT* into_path = nullptr;
  FL_OBJECT* out_of_path = nullptr;
  FL_OBJECT* length = nullptr;
  FL_OBJECT* source_pool = nullptr;
};

struct ReplaceReferencesForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* replace_from = nullptr;
  FL_OBJECT* replace_with = nullptr;
  FL_OBJECT* deselect = nullptr;
  FL_OBJECT* replace = nullptr;
  FL_OBJECT* dismiss = nullptr;
};

ResponsibilityForm* create_form_Responsibility();
VariableOperationsForm* create_form_VariableOperations();
// Also gives the slider its bounds and the type buttons their bitmaps.
DynamicArrowForm* create_form_DynamicArrow();
ReplaceReferencesForm* create_form_ReplaceReferences();

#endif
