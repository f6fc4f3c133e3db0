// "Component Attributes" and "Choose Plugin(s)": the forms, and callbacks that only move values
// between the widgets and the controller (controllers/component_attributes.h).
#include "ui/forms/component_attributes_form.h"

#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_reference.h"
#include "seam/dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/form_parts.h"
#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

namespace {

// The colour buttons' x positions; all stand at y 432, 19 x 31.
constexpr int kColourX[kComponentColourCount] = {28,  47,  66,  85,  104, 123, 142, 161, 180,
                                                 199, 218, 237, 257, 276, 295, 314, 333, 352};
// The toolkit splits items at '|' and numbers them from 1, so Team is 1, Pool 5 and Other 7. These
// numbers travel as kind_item, so changing the order here changes what the controller is told.
constexpr char kKindItems[] = " Team | Object | Process | ISR | Pool | Agent | Other ";
// Numbered from 1 as well: None is 1, Component 2, Plug-in 3, carried in pool_role_item.
constexpr char kPoolRoleItems[] = " None | Component | Plug-in ";
// There is no Pool entry here, so Agent is item 5 and Other 6, against 6 and 7 in kKindItems. A
// pool_kind_item therefore cannot be used as a kind_item.
constexpr char kPoolKindItems[] = " Team | Object | Process | ISR | Agent | Other ";

ComponentAttributesForm* gForm = nullptr;
DialogWindow gWindow;
ChoosePluginsForm* gPlugins = nullptr;
DialogWindow gPluginsWindow;
// Starts false because the form is built with an empty "Type" choice. PaintForm changes it
// together with the items, and ReadForm relies on it to know whether an item number means
// anything.
bool gPoolKindsListed = false;  // "Type" holds the six kinds

ComponentAttributesDialog& Dialog() { return TheComponentAttributesDialog(); }

// What the user set in the form, into the controller.
void ReadForm() {
  // The fields are changed in place. The editing mode and the chosen existing component are not
  // read here; they reach the controller through their own callbacks.
  ComponentAttributesFields& fields = Dialog().EditFields();
  fields.kind_item = fl_get_choice(gForm->component_type);
  fields.pool_role_item = fl_get_choice(gForm->pool_type);
  // Items count from 1, so 0 stands for an empty list. With the kinds listed and ISR chosen this
  // gives 4.
  fields.pool_kind_item = gPoolKindsListed ? fl_get_choice(gForm->type) : 0;
  fields.label = FieldText(gForm->label);
  fields.role = FieldText(gForm->role);
  fields.replication = FieldText(gForm->replication);
  fields.stack = fl_get_button(gForm->stack) != 0;
  fields.slot = fl_get_button(gForm->slot) != 0;
  fields.protect = fl_get_button(gForm->protect) != 0;
  fields.fixed = fl_get_button(gForm->fixed) != 0;
  // One button of each radio pair is enough: Formal and Non-Anchored are the opposites of Actual
  // and Anchored, and PaintForm sets them that way.
  fields.actual = fl_get_button(gForm->actual) != 0;
  fields.anchored = fl_get_button(gForm->anchored) != 0;
  // The colour buttons form one radio group, so the search can stop at the first pressed one. If
  // none is pressed, colour_entry keeps its earlier value.
  for (int entry = 0; entry < kComponentColourCount; ++entry) {
    if (fl_get_button(gForm->colours[entry]) != 0) {
      fields.colour_entry = entry;
      break;
    }
  }
  fields.processor_line = fl_get_browser(gForm->processor);
  // The toolkit reports a deselected line as its negative number, so -3, like no selection at all,
  // becomes 0.
  if (fields.processor_line < 0) fields.processor_line = 0;
}

// The form from the controller; `opening` also fills the lists and scrolls to their lines.
void PaintForm(bool opening) {
  const ComponentAttributesFields& fields = Dialog().Fields();
  fl_freeze_form(gForm->form);
  // The lists are filled once per opening. Later paints leave their lines alone and just set the
  // selection, so the user's scroll position is not disturbed by each event.
  if (opening) {
    FillBrowser(gForm->existing_components, fields.existing_lines);
    FillBrowser(gForm->processor, fields.processor_lines);
  }
  fl_set_button(gForm->install_existing, fields.install_existing ? 1 : 0);
  SetUsable(gForm->install_existing, fields.install_existing_active);
  fl_set_button(gForm->create_new, fields.create_new ? 1 : 0);
  ShowSelectedLine(gForm->existing_components, fields.existing_line, opening);
  SetUsable(gForm->existing_components, fields.existing_active);

  fl_set_choice(gForm->component_type, fields.kind_item);
  fl_set_choice(gForm->pool_type, fields.pool_role_item);
  SetVisible(gForm->pool_type, fields.pool_role_shown);
  // The items are rebuilt only when the controller's wish differs from what the choice holds.
  // Adding them on each paint would append the six kinds again and again.
  if (fields.pool_kind_listed != gPoolKindsListed) {
    fl_clear_choice(gForm->type);
    if (fields.pool_kind_listed) fl_addto_choice(gForm->type, kPoolKindItems);
    gPoolKindsListed = fields.pool_kind_listed;
  }
  // An empty choice has no item to set, so the number is used only while the kinds are listed.
  if (fields.pool_kind_listed) fl_set_choice(gForm->type, fields.pool_kind_item);
  fl_set_object_label(gForm->type, fields.pool_kind_label.c_str());
  SetUsable(gForm->type, fields.pool_kind_active);
  SetVisible(gForm->type, fields.pool_kind_shown);
  SetVisible(gForm->choose_plugins, fields.choose_plugins_shown);

  ShowFieldText(gForm->label, fields.label);
  ShowFieldText(gForm->role, fields.role);
  ShowFieldText(gForm->replication, fields.replication);
  SetVisible(gForm->replication, fields.replication_shown);
  // Fixed has no active flag among the fields and is usable in every state; the other three follow
  // the controller.
  const struct {
    FL_OBJECT* button;
    bool pressed;
    bool active;
  } flags[] = {{gForm->stack, fields.stack, fields.stack_active},
               {gForm->slot, fields.slot, fields.slot_active},
               {gForm->protect, fields.protect, fields.protect_active},
               {gForm->fixed, fields.fixed, true}};
  for (const auto& flag : flags) {
    fl_set_button(flag.button, flag.pressed ? 1 : 0);
    SetUsable(flag.button, flag.active);
  }
  // Each button is set, pressed or not, so the previously chosen colour is released when the
  // controller picks another one.
  for (int entry = 0; entry < kComponentColourCount; ++entry)
    fl_set_button(gForm->colours[entry], entry == fields.colour_entry ? 1 : 0);
  // The sample box shows the same palette entry as the pressed button. The colour is passed twice,
  // for both of the object's colour slots.
  const auto colour = static_cast<FL_COLOR>(ComponentColour(fields.colour_entry));
  fl_set_object_color(gForm->colour_sample, colour, colour);
  fl_set_button(gForm->actual, fields.actual ? 1 : 0);
  fl_set_button(gForm->formal, fields.actual ? 0 : 1);
  fl_set_button(gForm->anchored, fields.anchored ? 1 : 0);
  fl_set_button(gForm->non_anchored, fields.anchored ? 0 : 1);
  ShowSelectedLine(gForm->processor, fields.processor_line, opening);
  fl_unfreeze_form(gForm->form);
}

// Every event: the form's values in, the event, the controller's values out.
template <typename Event>
void Run(Event event) {
  // An event that arrives while the controller has no open dialog is ignored, so stale widget
  // values are not written into its fields.
  if (!Dialog().IsOpen()) return;
  // Reading first lets the event work on what the user has typed so far, and keeps the repaint
  // from putting older text back. Choosing Pool, for example, stores kind_item 5, calls
  // ComponentTypeChosen(5), and then paints what the controller made of it.
  ReadForm();
  event();
  // Tested again because the event itself, such as Accept or Cancel, may have closed the dialog.
  if (Dialog().IsOpen()) PaintForm(false);
}

void OnComponentAttributesAccept(FL_OBJECT*, long) {
  Run([] { Dialog().Accept(); });
}

void OnComponentAttributesCancel(FL_OBJECT*, long) {
  Run([] { Dialog().Cancel(); });
}

void OnComponentAttributesInstallExistingComponent(FL_OBJECT*, long) {
  Run([] { Dialog().InstallExistingPressed(); });
}

void OnComponentAttributesCreateNewComponent(FL_OBJECT*, long) {
  Run([] { Dialog().CreateNewPressed(); });
}

void OnComponentAttributesExistingComponents(FL_OBJECT* browser, long) {
  Run([browser] { Dialog().ExistingComponentChosen(fl_get_browser(browser)); });
}

void OnComponentAttributesComponentType(FL_OBJECT* choice, long) {
  Run([choice] { Dialog().ComponentTypeChosen(fl_get_choice(choice)); });
}

void OnComponentAttributesPoolType(FL_OBJECT* choice, long) {
  Run([choice] { Dialog().PoolTypeChosen(fl_get_choice(choice)); });
}

void OnComponentAttributesStack(FL_OBJECT* button, long) {
  // The toolkit has already switched the button when the callback runs, so this passes the new
  // state, not the one before the click.
  Run([button] { Dialog().StackPressed(fl_get_button(button) != 0); });
}

// The argument is the colour's index, given to each button when the form is built: the fourth
// button reports 3.
void OnComponentAttributesColour(FL_OBJECT*, long entry) {
  Run([entry] { Dialog().ColourChosen(static_cast<int>(entry)); });
}

// ---- Choose Plugin(s)

void PaintPlugins() {
  PluginPoolChooser& chooser = Dialog().Pool();
  fl_freeze_form(gPlugins->form);
  // Remembered because refilling the browser replaces its lines; without it the list could jump
  // while the user works further down.
  const int top = fl_get_browser_topline(gPlugins->maps);
  FillBrowser(gPlugins->maps, chooser.Lines());
  // Browser lines count from 1, hence the bounds. The refilled lines get their selection from the
  // chooser, which holds the choice between paints.
  for (int line = 1; line <= static_cast<int>(chooser.Lines().size()); ++line)
    if (chooser.IsChosen(line)) fl_select_browser_line(gPlugins->maps, line);
  if (top > 0) fl_set_browser_topline(gPlugins->maps, top);
  SetUsable(gPlugins->rename, chooser.RenameAvailable());
  fl_unfreeze_form(gPlugins->form);
}

void OnChoosePluginsBrowser(FL_OBJECT* browser, long) {
  const int line = fl_get_browser(browser);
  // In a multi-selection browser a positive number is a line just selected and a negative one a
  // line just deselected: 4 becomes LineChosen(4, true), -4 becomes LineChosen(4, false).
  Dialog().Pool().LineChosen(line > 0 ? line : -line, line > 0);
  // The browser already shows the new selection, so just the Rename button needs to follow; a full
  // PaintPlugins would refill the list for nothing.
  SetUsable(gPlugins->rename, Dialog().Pool().RenameAvailable());
}

// This and Cancel act on the plugin pool without going through Run, so the attributes form is
// neither read nor repainted by them.
void OnChoosePluginsOK(FL_OBJECT*, long) {
  gPluginsWindow.Close();
  Dialog().AcceptPluginPool();
}

void OnChoosePluginsCancel(FL_OBJECT*, long) {
  gPluginsWindow.Close();
  Dialog().CancelPluginPool();
}

void OnChoosePluginsRename(FL_OBJECT*, long) {
  // The lines are rebuilt only when Rename reports true; otherwise the list stays as it is.
  if (Dialog().Pool().Rename()) PaintPlugins();
}

void OnComponentAttributesChoosePlugIns(FL_OBJECT*, long) {
  if (!Dialog().IsOpen()) return;
  // Run is not used here, so the form is read explicitly: the controller gets the current entries
  // before the pool is opened.
  ReadForm();
  if (gPlugins == nullptr) {
    gPlugins = create_form_ChoosePlugins();
    gPluginsWindow.Attach(gPlugins->form, gPlugins->cancel);
  }
  // The pool must be open before PaintPlugins, which takes its lines from it.
  Dialog().OpenPluginPool();
  PaintPlugins();
  // PaintPlugins restores the scroll position left from the last showing; a new opening starts at
  // the top instead, so this has to come after it.
  fl_set_browser_topline(gPlugins->maps, 1);
  gPluginsWindow.Open("Choose Plugin(s)", &gWindow);
}

}  // namespace

ComponentAttributesForm* create_form_ComponentAttributes() {
  auto* record = new ComponentAttributesForm;
  record->form = fl_bgn_form(FL_NO_BOX, 510, 673);
  fl_add_box(FL_UP_BOX, 0, 0, 510, 673, "");
  fl_add_frame(FL_ENGRAVED_FRAME, 12, 228, 486, 396, "");
  // Clear of the colour buttons and the sample below them.
  fl_add_frame(FL_ENGRAVED_FRAME, 25, 429, 350, 53, "");
  fl_add_frame(FL_ENGRAVED_FRAME, 195, 391, 257, 33, "");
  fl_add_frame(FL_ENGRAVED_FRAME, 18, 391, 173, 33, "");
  // Objects given nullptr as their callback, such as this field, report no event of their own;
  // ReadForm collects their values at the next event that has one.
  record->replication = LabelledObject(
      AddTextField(FL_NORMAL_INPUT, 406, 561, 84, 25, "Replication"), FL_ALIGN_LEFT, nullptr);
  fl_set_input_maxchars(record->replication, kReplicationFactorLength);
  // Left without items on purpose: PaintForm adds the kinds when the controller asks for them, and
  // gPoolKindsListed starts out matching the empty list.
  record->type = LabelledObject(fl_add_choice(FL_NORMAL_CHOICE, 390, 525, 100, 25, "Type"),
                                FL_ALIGN_LEFT, nullptr);
  record->pool_type =
      LabelledObject(fl_add_choice(FL_NORMAL_CHOICE, 390, 488, 100, 25, "Pool Type"), FL_ALIGN_LEFT,
                     OnComponentAttributesPoolType);
  record->accept = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 126, 630, 90, 30, "Accept"),
                                  FL_ALIGN_CENTER, OnComponentAttributesAccept);
  // "^M" is the Return key, so Return accepts the dialog.
  fl_set_button_shortcut(record->accept, "^M", 1);
  const FormPlace& cancel = kComponentAttributesLayout.cancel;
  record->cancel = LabelledObject(
      fl_add_button(FL_NORMAL_BUTTON, cancel.x, cancel.y, cancel.w, cancel.h, "Cancel"),
      FL_ALIGN_CENTER, OnComponentAttributesCancel);
  record->stack = LabelledObject(fl_add_lightbutton(FL_PUSH_BUTTON, 115, 355, 72, 30, "Stack"),
                                 FL_ALIGN_CENTER, OnComponentAttributesStack);
  record->component_type =
      LabelledObject(fl_add_choice(FL_NORMAL_CHOICE, 21, 355, 90, 30, "Component Type"),
                     FL_ALIGN_TOP_LEFT, OnComponentAttributesComponentType);
  record->protect = LabelledObject(
      fl_add_lightbutton(FL_PUSH_BUTTON, 191, 355, 106, 30, "Protected"), FL_ALIGN_CENTER, nullptr);
  record->slot = LabelledObject(fl_add_lightbutton(FL_PUSH_BUTTON, 301, 355, 59, 30, "Slot"),
                                FL_ALIGN_CENTER, nullptr);
  // Radio buttons release one another within their group. Separate groups keep the two pairs and
  // the colours apart; in a shared one, pressing Anchored would release Actual.
  fl_bgn_group();
  record->actual = LabelledObject(fl_add_round3dbutton(FL_RADIO_BUTTON, 24, 398, 79, 22, "Actual"),
                                  FL_ALIGN_CENTER, nullptr);
  record->formal = LabelledObject(fl_add_round3dbutton(FL_RADIO_BUTTON, 105, 398, 82, 22, "Formal"),
                                  FL_ALIGN_CENTER, nullptr);
  fl_end_group();
  fl_bgn_group();
  record->anchored =
      LabelledObject(fl_add_round3dbutton(FL_RADIO_BUTTON, 201, 398, 104, 20, "Anchored"),
                     FL_ALIGN_CENTER, nullptr);
  record->non_anchored =
      LabelledObject(fl_add_round3dbutton(FL_RADIO_BUTTON, 307, 398, 141, 20, "Non-Anchored"),
                     FL_ALIGN_CENTER, nullptr);
  fl_end_group();
  record->choose_plugins =
      LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 353, 592, 137, 25, "Choose Plug-ins"),
                     FL_ALIGN_CENTER, OnComponentAttributesChoosePlugIns);
  record->fixed = LabelledObject(fl_add_lightbutton(FL_PUSH_BUTTON, 364, 355, 71, 30, "Fixed"),
                                 FL_ALIGN_CENTER, nullptr);
  LabelledObject(fl_add_box(FL_DOWN_BOX, 13, 31, 484, 33, "Editing Mode"), FL_ALIGN_TOP_LEFT,
                 nullptr);
  // The two mode buttons are of different types, radio and push, so their pressed states are not
  // left to the toolkit: both callbacks go through Run, and PaintForm sets the pair from the
  // fields.
  record->install_existing = LabelledObject(
      fl_add_checkbutton(FL_RADIO_BUTTON, 18, 33, 245, 28, "Install Existing Component"),
      FL_ALIGN_CENTER, OnComponentAttributesInstallExistingComponent);
  record->create_new =
      LabelledObject(fl_add_checkbutton(FL_PUSH_BUTTON, 267, 33, 225, 28, "Create New Component"),
                     FL_ALIGN_CENTER, OnComponentAttributesCreateNewComponent);
  record->existing_components =
      LabelledObject(AddList(FL_HOLD_BROWSER, 13, 94, 484, 122, "Existing Components"),
                     FL_ALIGN_TOP_LEFT, OnComponentAttributesExistingComponents);
  fl_bgn_group();
  // The index ties together the button's place in kColourX, its palette colour, its slot in the
  // record and the callback argument, so all four must keep the same order.
  for (int entry = 0; entry < kComponentColourCount; ++entry) {
    FL_OBJECT* button = fl_add_button(FL_RADIO_BUTTON, kColourX[entry], 432, 19, 31, "");
    const auto colour = static_cast<FL_COLOR>(ComponentColour(entry));
    fl_set_object_color(button, colour, colour);
    fl_set_object_callback(button, OnComponentAttributesColour, entry);
    record->colours[entry] = button;
  }
  fl_end_group();
  record->role = LabelledObject(AddTextField(FL_NORMAL_INPUT, 16, 302, 478, 30, "Component Role"),
                                FL_ALIGN_TOP_LEFT, nullptr);
  // The field stops at the length the component reference allows, so a longer role cannot be
  // typed.
  fl_set_input_maxchars(record->role, ComponentReference::kRoleLength);
  record->colour_sample = fl_add_box(FL_FLAT_BOX, 28, 464, 344, 15, "");
  record->label = LabelledObject(AddTextField(FL_NORMAL_INPUT, 16, 249, 478, 30, "Component Label"),
                                 FL_ALIGN_TOP_LEFT, nullptr);
  fl_set_input_maxchars(record->label, kComponentNameLength);
  record->processor = LabelledObject(AddList(FL_HOLD_BROWSER, 19, 504, 201, 115, "Processor"),
                                     FL_ALIGN_TOP_LEFT, nullptr);
  fl_end_form();

  // Both item lists must be in place before the first PaintForm, which selects items by number.
  fl_addto_choice(record->component_type, kKindItems);
  fl_addto_choice(record->pool_type, kPoolRoleItems);
  for (FL_OBJECT* choice : {record->component_type, record->pool_type, record->type})
    MakeBoldChoice(choice);
  for (FL_OBJECT* browser : {record->existing_components, record->processor})
    MakeChoosableList(browser);
  return record;
}

ChoosePluginsForm* create_form_ChoosePlugins() {
  auto* record = new ChoosePluginsForm;
  record->form = fl_bgn_form(FL_NO_BOX, 340, 220);
  fl_add_box(FL_UP_BOX, 0, 0, 340, 220, "");
  // The multi type lets several maps be chosen at once and reports deselection too, which
  // OnChoosePluginsBrowser depends on.
  record->maps = AddList(FL_MULTI_BROWSER, 10, 10, 320, 160, "");
  fl_set_object_callback(record->maps, OnChoosePluginsBrowser, 0);

  record->ok = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 10, 180, 70, 30, "OK"),
                              FL_ALIGN_CENTER, OnChoosePluginsOK);
  record->rename = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 178, 180, 73, 30, "Rename"),
                                  FL_ALIGN_CENTER, OnChoosePluginsRename);
  record->cancel = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 260, 180, 70, 30, "Cancel"),
                                  FL_ALIGN_CENTER, OnChoosePluginsCancel);
  fl_end_form();
  MakeChoosableList(record->maps);
  return record;
}

void EditComponentAttributes(ComponentReference* reference) {
  // One form and one controller serve every reference, so a call while the window is shown is
  // ignored and the running edit goes on undisturbed.
  if (reference == nullptr || gWindow.Shown()) return;
  if (gForm == nullptr) {
    gForm = create_form_ComponentAttributes();
    gWindow.Attach(gForm->form, gForm->cancel);
    // Set once, with the form: the closer refers to file-level state and captures nothing, so it
    // suits each later opening.
    Dialog().SetCloser([] { gWindow.Close(); });
  }
  Dialog().Open(reference);
  // Open can leave the controller closed, in which case nothing is painted and no window appears.
  if (!Dialog().IsOpen()) return;
  // Painted before the window opens, so the user does not see the previous component's values.
  PaintForm(true);
  gWindow.Open("Component Attributes");
}
