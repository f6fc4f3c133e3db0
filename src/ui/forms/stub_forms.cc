// Builders of the stub dialogs' forms.
#include "ui/forms/stub_forms.h"

#include "paths/stub.h"
#include "ui/forms/form_parts.h"

namespace {

// Objects of a form that runs in the main event loop need a callback even when they have
// nothing to do: otherwise the loop would hand them back to start-up as if the program ended.
FL_OBJECT* Quiet(FL_OBJECT* object) {
  fl_set_object_callback(object, IgnoreObjectEvent, 0);
  return object;
}

FL_OBJECT* Bold(FL_OBJECT* object) {
  SetBoldLabel(object);
  return object;
}

FL_OBJECT* AddQuietButton(int x, int y, int w, int h, const char* label) {
  return Quiet(AddBoldButton(x, y, w, h, label));
}

// Labels stand above text fields (AddInput) and the larger browsers, below the small ones.
FL_OBJECT* AddBrowser(int type, int x, int y, int w, int h, const char* label, int align) {
  FL_OBJECT* browser = Quiet(Bold(AddList(type, x, y, w, h, label)));
  fl_set_object_lalign(browser, align);
  MakeChoosableList(browser);
  return browser;
}

FL_OBJECT* AddRoundButton(int type, int x, int y, int w, int h, const char* label) {
  return Quiet(Bold(fl_add_round3dbutton(type, x, y, w, h, label)));
}

}  // namespace

// The forms are wider than their first drawings: at the program's label font (bold, 12) every
// label needs the room given here to show whole. A round button's label is drawn after its
// circle, so the button is as wide as its label and the circle.
StubForm* create_form_Stub() {
  auto* record = new StubForm;
  record->form = fl_bgn_form(FL_NO_BOX, 512, 434);
  fl_add_box(FL_UP_BOX, 0, 0, 512, 434, "");
  record->name = AddInput(FL_NORMAL_INPUT, 20, 30, 460, 30, "Stub Name");
  fl_set_input_maxchars(record->name, Stub::kMaxNameLength);
  FL_OBJECT* type_box = Bold(fl_add_box(FL_DOWN_BOX, 95, 68, 176, 32, "Stub Type"));
  fl_set_object_lalign(type_box, FL_ALIGN_LEFT);
  record->type_group = fl_bgn_group();
  record->static_type = AddRoundButton(FL_RADIO_BUTTON, 101, 73, 71, 20, "Static");
  record->dynamic_type = AddRoundButton(FL_RADIO_BUTTON, 174, 73, 93, 20, "Dynamic");
  fl_end_group();
  // A button of its own that a second click releases: a lone radio button could not be.
  record->shared = AddRoundButton(FL_PUSH_BUTTON, 273, 72, 84, 22, "Shared");
  record->service_requests = AddQuietButton(358, 68, 148, 30, "Service Requests");
  FL_OBJECT* bindings_box = Bold(fl_add_box(FL_DOWN_BOX, 20, 130, 460, 122, "Enforce Bindings"));
  fl_set_object_lalign(bindings_box, FL_ALIGN_TOP_LEFT);
  record->continuity_paths =
      AddBrowser(FL_HOLD_BROWSER, 30, 138, 135, 92, "Continuity Paths", FL_ALIGN_BOTTOM);
  record->unbind_path = AddQuietButton(175, 152, 146, 30, "Unbind Path");
  record->bind_input_output = AddQuietButton(175, 192, 148, 30, "Bind Input/Output");
  record->inputs = AddBrowser(FL_HOLD_BROWSER, 331, 140, 66, 87, "Inputs", FL_ALIGN_BOTTOM);
  record->outputs = AddBrowser(FL_HOLD_BROWSER, 407, 140, 66, 87, "Outputs", FL_ALIGN_BOTTOM);
  record->selection_policy = AddInput(FL_MULTILINE_INPUT, 20, 280, 460, 102, "Selection Policy");
  record->accept = AddQuietButton(145, 390, 70, 30, "Accept");
  record->cancel = AddQuietButton(284, 390, 70, 30, "Cancel");
  fl_end_form();
  return record;
}

ChoosePluginForm* create_form_ChoosePlugin() {
  auto* record = new ChoosePluginForm;
  record->form = fl_bgn_form(FL_NO_BOX, 400, 483);
  fl_add_box(FL_UP_BOX, 0, 0, 400, 483, "");
  record->maps = AddBrowser(FL_HOLD_BROWSER, 10, 10, 380, 160, "", FL_ALIGN_BOTTOM);
  record->action = AddQuietButton(10, 180, 71, 25, "Label");
  record->bind_plugin = AddQuietButton(86, 180, 97, 25, "Bind Plugin");
  record->rename = AddQuietButton(188, 180, 73, 25, "Rename");
  record->remove_dialog = AddQuietButton(266, 180, 127, 25, "Remove Dialog");
  record->condition = AddBrowser(FL_NORMAL_BROWSER, 13, 225, 374, 82, "Logical Selection Condition",
                                 FL_ALIGN_TOP_LEFT);
  record->edit = AddQuietButton(311, 313, 76, 24, "Edit");
  record->probability = AddInput(FL_FLOAT_INPUT, 175, 340, 99, 26, "Selection Probability");
  fl_set_object_lalign(record->probability, FL_ALIGN_LEFT);
  fl_set_input_return(record->probability, FL_RETURN_CHANGED);
  record->policy = AddBrowser(FL_NORMAL_BROWSER, 12, 376, 376, 82,
                              "Plugin Selection Policy Description of Stub", FL_ALIGN_BOTTOM);
  fl_end_form();
  return record;
}

BindPluginForm* create_form_BindPlugin() {
  auto* record = new BindPluginForm;
  // Wide enough for the plug-in's entry and exit names at their limit, and below the plug-in's
  // name, which takes up to four lines at its limit.
  record->form = fl_bgn_form(FL_NO_BOX, 464, 616);
  fl_add_box(FL_UP_BOX, 0, 0, 464, 616, "");
  FL_OBJECT* stub_box = Bold(fl_add_box(FL_FRAME_BOX, 10, 260, 106, 230, "Stub"));
  fl_set_object_lalign(stub_box, FL_ALIGN_TOP);
  FL_OBJECT* plugin_box = Bold(fl_add_box(FL_FRAME_BOX, 234, 260, 220, 230, "Plug-In Map"));
  fl_set_object_lalign(plugin_box, FL_ALIGN_TOP);
  record->plugin_name = Bold(fl_add_text(FL_NORMAL_TEXT, 20, 10, 424, 76, "Plug-in Name:"));
  fl_set_object_lalign(record->plugin_name, FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
  record->stub_bindings =
      AddBrowser(FL_HOLD_BROWSER, 10, 110, 300, 120, "Stub Bindings", FL_ALIGN_TOP);
  record->unbind = AddQuietButton(320, 130, 134, 30, "Unbind");
  record->remove_dialog = AddQuietButton(320, 180, 134, 30, "Remove Dialog");
  record->stub_entries =
      AddBrowser(FL_HOLD_BROWSER, 16, 270, 94, 90, "Entry Points", FL_ALIGN_BOTTOM);
  record->stub_exits = AddBrowser(FL_HOLD_BROWSER, 16, 380, 94, 90, "Exit Points", FL_ALIGN_BOTTOM);
  record->bind_entries = AddQuietButton(124, 300, 103, 30, "Bind Entries");
  record->bind_exits = AddQuietButton(124, 410, 103, 30, "Bind Exits");
  record->plugin_entries =
      AddBrowser(FL_HOLD_BROWSER, 240, 270, 208, 90, "Entry Points", FL_ALIGN_BOTTOM);
  record->plugin_exits =
      AddBrowser(FL_HOLD_BROWSER, 240, 380, 208, 90, "Exit Points", FL_ALIGN_BOTTOM);
  // The bindings and the points by their names, whole at their limit.
  for (FL_OBJECT* list : {record->stub_bindings, record->stub_entries, record->stub_exits,
                          record->plugin_entries, record->plugin_exits})
    MakeFixedList(list);
  record->enforced_bindings =
      AddBrowser(FL_NORMAL_BROWSER, 18, 525, 428, 77, "Enforced Bindings", FL_ALIGN_TOP);
  fl_end_form();
  return record;
}
