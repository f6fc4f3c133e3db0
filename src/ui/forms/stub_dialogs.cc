// The stub's dialogs on screen: the stub dialog, the plug-in chooser and the binding dialog.
// The callbacks only move values between the widgets and the controllers
// (controllers/stub_dialog.h, controllers/plugin_dialogs.h).
#include <string>
#include <vector>

#include "controllers/plugin_dialogs.h"
#include "controllers/stub_dialog.h"
#include "design/browser_line.h"
#include "design/responsibility_manager.h"
#include "paths/stub.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/stub_forms.h"
#include "ui/toolkit_text.h"

namespace {

// A browser shows its lines as they stand: a leading '@' would be read as formatting.
void AddBrowserLines(FL_OBJECT* browser, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    AddLiteralLine(browser, line);
}

// A text of several lines, one browser line each.
void ShowText(FL_OBJECT* browser, const std::string& text) {
  fl_clear_browser(browser);
  // An empty text leaves the browser without lines, where the code below would add one blank line.
  if (text.empty()) return;
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start))
    lines.push_back(text.substr(start, end - start));
  // What follows the last newline is a line too: "a\nb" gives "a" and "b", and "a\n" gives "a" and
  // an empty line.
  lines.push_back(text.substr(start));
  AddBrowserLines(browser, lines);
}

// Browser lines count from 1, and fl_get_browser gives 0 when none is selected.
bool LineChosen(FL_OBJECT* browser) { return fl_get_browser(browser) > 0; }

// ---- The stub dialog

StubForm* gStubForm = nullptr;
DialogWindow gStubWindow;
// One controller serves each stub in turn; EditStub opens it anew before the widgets are filled.
StubDialog gStubDialog;

// Refills the three lists from the controller. Clearing them drops their selections, so both
// buttons that depend on a selection are turned off until a list callback finds one again.
void RefreshStubBindingLists() {
  fl_freeze_form(gStubForm->form);
  for (FL_OBJECT* browser : {gStubForm->continuity_paths, gStubForm->inputs, gStubForm->outputs})
    fl_clear_browser(browser);
  AddBrowserLines(gStubForm->continuity_paths, gStubDialog.ContinuityPaths());
  AddBrowserLines(gStubForm->inputs, gStubDialog.Inputs());
  AddBrowserLines(gStubForm->outputs, gStubDialog.Outputs());
  SetUsable(gStubForm->bind_input_output, false);
  SetUsable(gStubForm->unbind_path, false);
  fl_unfreeze_form(gStubForm->form);
}

void OnStubAccept(FL_OBJECT*, long) {
  // The widgets are read only here, so nothing typed in them reaches the controller through this
  // callback before Accept. The dynamic button alone gives the type, as EditStub sets the static
  // one to its opposite.
  StubFields fields;
  fields.name = FieldText(gStubForm->name);
  fields.dynamic = fl_get_button(gStubForm->dynamic_type) != 0;
  fields.shared = fl_get_button(gStubForm->shared) != 0;
  fields.selection_policy = FieldText(gStubForm->selection_policy);
  // Closed first, so that the design-changed hook's autosave is no longer held back.
  gStubWindow.Close();
  gStubDialog.Accept(fields);
}

void OnStubCancel(FL_OBJECT*, long) {
  gStubWindow.Close();
  gStubDialog.Cancel();
}

void OnStubContinuityPaths(FL_OBJECT*, long) {
  SetUsable(gStubForm->unbind_path, LineChosen(gStubForm->continuity_paths));
}

void OnStubInputsOrOutputs(FL_OBJECT*, long) {
  SetUsable(gStubForm->bind_input_output,
            LineChosen(gStubForm->inputs) && LineChosen(gStubForm->outputs));
}

// The controller is told the line number in the list as last shown. Unbinding can shift those
// numbers, so the lists are filled again at once, before another line can be chosen.
void OnStubUnbindPath(FL_OBJECT*, long) {
  gStubDialog.UnbindPath(fl_get_browser(gStubForm->continuity_paths));
  RefreshStubBindingLists();
}

void OnStubBindInputOutput(FL_OBJECT*, long) {
  gStubDialog.BindInputOutput(fl_get_browser(gStubForm->inputs),
                              fl_get_browser(gStubForm->outputs));
  RefreshStubBindingLists();
}

void OnStubServiceRequests(FL_OBJECT*, long) {
  Stub* stub = gStubDialog.EditedStub();
  if (stub == nullptr) return;
  // The owner's text is made from the name now in the field, which may differ from the stub's own
  // until the dialog is accepted.
  EditServiceRequests(stub->ServiceRequests(), &gStubWindow,
                      StubDialog::ServiceRequestsOwner(FieldText(gStubForm->name)),
                      gStubDialog.ProcessorText());
}

// Runs once, from the first EditStub. The name, policy, shared and type widgets get no callback
// here because OnStubAccept reads them when the user is done.
void BuildStubForm() {
  gStubForm = create_form_Stub();
  fl_set_object_callback(gStubForm->accept, OnStubAccept, 0);
  fl_set_object_callback(gStubForm->cancel, OnStubCancel, 0);
  fl_set_object_callback(gStubForm->continuity_paths, OnStubContinuityPaths, 0);
  fl_set_object_callback(gStubForm->inputs, OnStubInputsOrOutputs, 0);
  fl_set_object_callback(gStubForm->outputs, OnStubInputsOrOutputs, 0);
  fl_set_object_callback(gStubForm->unbind_path, OnStubUnbindPath, 0);
  fl_set_object_callback(gStubForm->bind_input_output, OnStubBindInputOutput, 0);
  fl_set_object_callback(gStubForm->service_requests, OnStubServiceRequests, 0);
  gStubWindow.Attach(gStubForm->form, gStubForm->cancel);
}

// ---- "Choose Plugin"

ChoosePluginForm* gChooseForm = nullptr;
DialogWindow gChooseWindow;
PluginChooser gChooser;

// To be called after anything that can change the chosen line, since the controller decides from
// its own state which buttons are usable.
void UpdateChooserButtons() {
  SetUsable(gChooseForm->action, gChooser.ActionEnabled());
  SetUsable(gChooseForm->rename, gChooser.RenameEnabled());
  SetUsable(gChooseForm->bind_plugin, gChooser.BindPluginEnabled());
}

void OnChoosePluginBrowser(FL_OBJECT*, long) {
  // When the controller refuses the line, the condition, the probability and the buttons keep what
  // they showed.
  if (!gChooser.Choose(fl_get_browser(gChooseForm->maps))) return;
  ShowText(gChooseForm->condition, gChooser.ConditionText());
  // In other modes the field stays empty, as PrepareChoosePluginForm left it.
  if (gChooser.Mode() == kChooseToEnter)
    SetFieldText(gChooseForm->probability, gChooser.ProbabilityText());
  UpdateChooserButtons();
}

// Runs for the action button and for a double click on a map. The window is closed before Act
// because ChooseStubPlugin and ChooseExistingPlugin return at once while it is shown, and could
// not open it again from there.
void OnChoosePluginLabel(FL_OBJECT*, long) {
  gChooseWindow.Close();
  gChooser.Act();
}

void OnChoosePluginSelectionProbability(FL_OBJECT*, long) {
  gChooser.ProbabilityTyped(FieldText(gChooseForm->probability));
}

void OnChoosePluginEdit(FL_OBJECT*, long) {
  // The condition is shown again only when the controller reports that the edit took effect.
  if (gChooser.EditCondition()) ShowText(gChooseForm->condition, gChooser.ConditionText());
}

void OnChoosePluginRename(FL_OBJECT*, long) {
  if (!gChooser.Rename()) return;
  const int line = gChooser.ChosenLine();
  const std::string text = gChooser.MapLines()[static_cast<std::size_t>(line - 1)];
  // Replacing the one line, instead of filling the list again, keeps the user's place in it.
  // LiteralLine is needed here as well, or a map name starting with '@' would be read as
  // formatting.
  fl_replace_browser_line(gChooseForm->maps, line, LiteralLine(text).c_str());
}

void OnChoosePluginBindPlugin(FL_OBJECT*, long) {
  if (!gChooser.BindPluginEnabled()) return;
  // Taken before the window closes and BindPlugin runs, so that the stub handed to the binding
  // dialog is the one chosen when the button was pressed.
  Stub* stub = gChooser.ChosenStub();
  gChooseWindow.Close();
  Map* plugin = gChooser.BindPlugin();
  // A null plugin means there is nothing to bind, and the binding dialog is not opened.
  if (plugin != nullptr) BindPluginToStub(stub, plugin);
}

void OnChoosePluginRemoveDialog(FL_OBJECT*, long) {
  gChooseWindow.Close();
  gChooser.RemoveDialog();
}

// Builds the form on first use; fills what every mode shows the same way.
void PrepareChoosePluginForm() {
  // The callbacks are attached once with the form. The part after this block runs at each opening
  // and reads gChooser, which must therefore be opened before this function is called.
  if (gChooseForm == nullptr) {
    gChooseForm = create_form_ChoosePlugin();
    fl_set_object_callback(gChooseForm->maps, OnChoosePluginBrowser, 0);
    fl_set_browser_dblclick_callback(gChooseForm->maps, OnChoosePluginLabel, 0);
    fl_set_object_callback(gChooseForm->action, OnChoosePluginLabel, 0);
    fl_set_object_callback(gChooseForm->probability, OnChoosePluginSelectionProbability, 0);
    fl_set_object_callback(gChooseForm->edit, OnChoosePluginEdit, 0);
    fl_set_object_callback(gChooseForm->rename, OnChoosePluginRename, 0);
    fl_set_object_callback(gChooseForm->bind_plugin, OnChoosePluginBindPlugin, 0);
    fl_set_object_callback(gChooseForm->remove_dialog, OnChoosePluginRemoveDialog, 0);
    gChooseWindow.Attach(gChooseForm->form, gChooseForm->remove_dialog);
  }
  ShowText(gChooseForm->policy, gChooser.PolicyText());
  // The form is kept between openings, so the condition and probability of the last choice are
  // wiped; no line is chosen yet.
  fl_clear_browser(gChooseForm->condition);
  SetFieldText(gChooseForm->probability, "");
  fl_clear_browser(gChooseForm->maps);
  AddBrowserLines(gChooseForm->maps, gChooser.MapLines());
  fl_set_object_label(gChooseForm->action, ToolkitText(gChooser.ActionLabel()).c_str());
  // Both branches are needed because the modes share one form: a button hidden for one opening
  // would otherwise stay hidden in the next.
  if (gChooser.BindPluginShown()) {
    fl_show_object(gChooseForm->bind_plugin);
  } else {
    fl_hide_object(gChooseForm->bind_plugin);
  }
  UpdateChooserButtons();
}

// ---- "Bind Plugin to Stub"

BindPluginForm* gBindForm = nullptr;
DialogWindow gBindWindow;
PluginBindingDialog gBinding;

void RefreshBindingBrowsers() {
  const BindingBrowsers& lines = gBinding.Lines();
  fl_freeze_form(gBindForm->form);
  // Pairs each browser with the lines it shows. The vectors are held by pointer and not copied, so
  // the controller must not change them during the loop.
  const std::pair<FL_OBJECT*, const std::vector<std::string>*> browsers[] = {
      {gBindForm->stub_bindings, &lines.bindings},
      {gBindForm->stub_entries, &lines.stub_entries},
      {gBindForm->stub_exits, &lines.stub_exits},
      {gBindForm->plugin_entries, &lines.plugin_entries},
      {gBindForm->plugin_exits, &lines.plugin_exits},
  };
  // A new list in this dialog needs a row in the table above to be cleared and filled with the
  // others.
  for (const auto& [browser, browser_lines] : browsers) {
    fl_clear_browser(browser);
    AddBrowserLines(browser, *browser_lines);
  }
  // The lists were refilled: nothing is chosen in them any more.
  for (FL_OBJECT* button : {gBindForm->unbind, gBindForm->bind_entries, gBindForm->bind_exits})
    SetUsable(button, false);
  fl_unfreeze_form(gBindForm->form);
}

void OnBindPluginStubBindings(FL_OBJECT*, long) {
  SetUsable(gBindForm->unbind, LineChosen(gBindForm->stub_bindings));
}

// Shared by the stub's and the plug-in's entry lists: Bind is usable only with a line chosen in
// both, whichever was clicked last.
void OnBindPluginEntryPoints(FL_OBJECT*, long) {
  SetUsable(gBindForm->bind_entries,
            LineChosen(gBindForm->stub_entries) && LineChosen(gBindForm->plugin_entries));
}

void OnBindPluginExitPoints(FL_OBJECT*, long) {
  SetUsable(gBindForm->bind_exits,
            LineChosen(gBindForm->stub_exits) && LineChosen(gBindForm->plugin_exits));
}

// The line number refers to the bindings as now displayed, so the refresh must follow before the
// next unbind. The two bind callbacks keep the same order.
void OnBindPluginUnbind(FL_OBJECT*, long) {
  gBinding.Unbind(fl_get_browser(gBindForm->stub_bindings));
  RefreshBindingBrowsers();
}

void OnBindPluginBindEntries(FL_OBJECT*, long) {
  gBinding.BindEntries(fl_get_browser(gBindForm->stub_entries),
                       fl_get_browser(gBindForm->plugin_entries));
  RefreshBindingBrowsers();
}

void OnBindPluginBindExits(FL_OBJECT*, long) {
  gBinding.BindExits(fl_get_browser(gBindForm->stub_exits),
                     fl_get_browser(gBindForm->plugin_exits));
  RefreshBindingBrowsers();
}

void OnBindPluginRemoveDialog(FL_OBJECT*, long) {
  gBindWindow.Close();
  gBinding.Close();
}

// Runs once, from the first BindPluginToStub. The two entry lists share one callback and the two
// exit lists another, because each pair controls a single button.
void BuildBindPluginForm() {
  gBindForm = create_form_BindPlugin();
  fl_set_object_callback(gBindForm->stub_bindings, OnBindPluginStubBindings, 0);
  fl_set_object_callback(gBindForm->stub_entries, OnBindPluginEntryPoints, 0);
  fl_set_object_callback(gBindForm->plugin_entries, OnBindPluginEntryPoints, 0);
  fl_set_object_callback(gBindForm->stub_exits, OnBindPluginExitPoints, 0);
  fl_set_object_callback(gBindForm->plugin_exits, OnBindPluginExitPoints, 0);
  fl_set_object_callback(gBindForm->unbind, OnBindPluginUnbind, 0);
  fl_set_object_callback(gBindForm->bind_entries, OnBindPluginBindEntries, 0);
  fl_set_object_callback(gBindForm->bind_exits, OnBindPluginBindExits, 0);
  fl_set_object_callback(gBindForm->remove_dialog, OnBindPluginRemoveDialog, 0);
  gBindWindow.Attach(gBindForm->form, gBindForm->remove_dialog);
}

}  // namespace

// Does nothing for a null stub or while the window is up, so a stub being edited is not replaced
// by another. The controller is opened before the widgets are filled, as their values come from
// it.
void EditStub(Stub* stub, bool create) {
  if (stub == nullptr) return;
  if (gStubForm == nullptr) BuildStubForm();
  if (gStubWindow.Shown()) return;
  gStubDialog.Open(stub, create);
  const StubFields fields = gStubDialog.Fields();
  SetFieldText(gStubForm->name, fields.name);
  SetFieldText(gStubForm->selection_policy, fields.selection_policy);
  fl_set_button(gStubForm->shared, fields.shared ? 1 : 0);
  // Both type buttons are set, since the form still holds the last stub's choice: a dynamic stub
  // gives 0 here and 1 below.
  fl_set_button(gStubForm->static_type, fields.dynamic ? 0 : 1);
  fl_set_button(gStubForm->dynamic_type, fields.dynamic ? 1 : 0);
  // The group and its two buttons are switched together, so the type looks and acts as one choice.
  const bool type_enabled = gStubDialog.TypeChoiceEnabled();
  SetUsable(gStubForm->type_group, type_enabled);
  SetUsable(gStubForm->static_type, type_enabled);
  SetUsable(gStubForm->dynamic_type, type_enabled);
  RefreshStubBindingLists();
  gStubWindow.Open(gStubDialog.Title());
}

// The chooser is opened before the form is prepared, because the lines, the action label and the
// buttons are read from it. A call made while the window is shown leaves the current choice alone.
void ChooseStubPlugin(Stub* stub, int mode, Hyperedge* entry) {
  if (stub == nullptr || gChooseWindow.Shown()) return;
  gChooser.OpenForStub(stub, mode, entry);
  PrepareChoosePluginForm();
  gChooseWindow.Open("Choose Plugin");
}

// Uses the same form, window and controller as ChooseStubPlugin, so only one of the two can be on
// screen at a time.
void ChooseExistingPlugin(Stub* stub, bool image) {
  if (stub == nullptr || gChooseWindow.Shown()) return;
  gChooser.OpenForExisting(stub, image);
  PrepareChoosePluginForm();
  gChooseWindow.Open("Choose Plugin");
}

// Also reached from OnChoosePluginBindPlugin, after the chooser has closed. A null stub or
// plug-in, or a binding window already up, makes it return without touching gBinding.
void BindPluginToStub(Stub* stub, Map* plugin) {
  if (stub == nullptr || plugin == nullptr) return;
  if (gBindForm == nullptr) BuildBindPluginForm();
  if (gBindWindow.Shown()) return;
  gBinding.Open(stub, plugin);
  ShowWrappedLabel(gBindForm->plugin_name, gBinding.PluginNameText());
  RefreshBindingBrowsers();
  // The enforced bindings are filled once per opening: RefreshBindingBrowsers leaves this list
  // out, so binding and unbinding do not redraw it.
  fl_clear_browser(gBindForm->enforced_bindings);
  AddBrowserLines(gBindForm->enforced_bindings, gBinding.EnforcedBindings());
  gBindWindow.Open("Bind Plugin to Stub");
}
