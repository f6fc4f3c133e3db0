// The forms of the stub's dialogs: the stub dialog ("Create Stub" / "Edit Stub"), the plug-in
// chooser ("Choose Plugin") and the binding dialog ("Bind Plugin to Stub"). The builders give
// every object a callback that does nothing; the dialogs' views set the ones that act.
#ifndef TARVIK_UI_FORMS_STUB_FORMS_H
#define TARVIK_UI_FORMS_STUB_FORMS_H

#include <forms.h>

struct StubForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* type_group = nullptr;
  FL_OBJECT* static_type = nullptr;
  FL_OBJECT* dynamic_type = nullptr;
  FL_OBJECT* shared = nullptr;
  FL_OBJECT* service_requests = nullptr;
  FL_OBJECT* continuity_paths = nullptr;
  FL_OBJECT* inputs = nullptr;
  FL_OBJECT* outputs = nullptr;
  FL_OBJECT* unbind_path = nullptr;
  FL_OBJECT* bind_input_output = nullptr;
  FL_OBJECT* selection_policy = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
};

struct ChoosePluginForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* maps = nullptr;
  FL_OBJECT* action = nullptr;  // "Install" or "Remove"
  FL_OBJECT* bind_plugin = nullptr;
  FL_OBJECT* rename = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
  FL_OBJECT* condition = nullptr;
  FL_OBJECT* edit = nullptr;
  FL_OBJECT* probability = nullptr;
  FL_OBJECT* policy = nullptr;
};

struct BindPluginForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* plugin_name = nullptr;
  FL_OBJECT* stub_bindings = nullptr;
  FL_OBJECT* unbind = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
  FL_OBJECT* stub_entries = nullptr;
  FL_OBJECT* stub_exits = nullptr;
  FL_OBJECT* plugin_entries = nullptr;
  FL_OBJECT* plugin_exits = nullptr;
  FL_OBJECT* bind_entries = nullptr;
  FL_OBJECT* bind_exits = nullptr;
  FL_OBJECT* enforced_bindings = nullptr;
};

StubForm* create_form_Stub();
ChoosePluginForm* create_form_ChoosePlugin();
BindPluginForm* create_form_BindPlugin();

#endif
