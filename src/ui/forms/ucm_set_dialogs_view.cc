// The UCM set dialogs' forms and callbacks; the controllers (controllers/ucm_set_dialogs) decide.
#include <string>

#include "controllers/ucm_set_dialogs.h"
#include "design/ucm_set.h"
#include "seam/dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/report_forms.h"
#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

namespace {

// Three dialogs, a set editor, a chooser and a membership dialog, each pair a form that is built
// once and kept with a window and a controller that holds the state. A toolkit callback passes the
// chosen line or the typed texts to the controller, runs an action and redraws the form from the
// controller, unless the action closed the dialog. The functions at the end open a dialog: they do
// nothing while its window is shown, give the controller a closer for that window, and fill the
// form before showing it.
UcmSetEditorForm* gEditorForm = nullptr;
DialogWindow gEditorWindow;
UcmSetChooserForm* gChooserForm = nullptr;
DialogWindow gChooserWindow;
UcmSetMembershipForm* gMembershipForm = nullptr;
DialogWindow gMembershipWindow;

UcmSetEditor& Editor() { return TheUcmSetEditor(); }
UcmSetChooser& Chooser() { return TheUcmSetChooser(); }
UcmSetMembership& Membership() { return TheUcmSetMembership(); }

FL_OBJECT* AddButton(int x, int y, int w, int h, const char* label) {
  return fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
}

// ---- Set editor

void ReadEditorFields() {
  Editor().SetTexts(FieldText(gEditorForm->name), FieldText(gEditorForm->description),
                    FieldText(gEditorForm->comment));
}

// Draws what follows from the controller's state, between freeze and unfreeze so that the changes
// appear together. Name and description are left alone: EditUcmSet fills them at opening, and from
// then on the fields hold what the user typed.
void ShowEditor() {
  fl_freeze_form(gEditorForm->form);
  // Choice items count from 1: item 1 is " Root Map ", item 2 " Plugin Map ".
  fl_set_choice(gEditorForm->map_type, Editor().ShowsPluginMaps() ? 2 : 1);
  ShowFittedLine(gEditorForm->primary, Editor().PrimaryMapName());
  ShowLines(gEditorForm->included, Editor().Included());
  ShowLines(gEditorForm->excluded, Editor().Excluded());
  // A highlight must not outlive the controller's selection, or the list would show a chosen map
  // while the buttons for it are off.
  if (!Editor().CanAdd()) fl_deselect_browser(gEditorForm->excluded);
  if (!Editor().MemberSelected()) fl_deselect_browser(gEditorForm->included);
  SetUsable(gEditorForm->add, Editor().CanAdd());
  // The comment belongs to the selected member, so its field is usable only while there is one,
  // like the two buttons that act on that member.
  SetUsable({gEditorForm->remove, gEditorForm->set_primary, gEditorForm->comment},
            Editor().MemberSelected());
  SetFieldText(gEditorForm->comment, Editor().Comment());
  fl_unfreeze_form(gEditorForm->form);
}

// Every editor action: the fields into the controller, the action, the form from the controller.
template <class Action>
void EditorAction(Action action) {
  // The texts must go in before the action. The action may select another member, and ShowEditor
  // then overwrites the comment field with that member's comment; text not yet read would be lost.
  ReadEditorFields();
  action();
  // Accept and RemoveDialog run through here too, and after an action that ends the dialog there
  // is no state left to draw.
  if (Editor().IsOpen()) ShowEditor();
}

void OnSetIncluded(FL_OBJECT* browser, long) {
  EditorAction([browser] { Editor().SelectIncluded(ChosenLine(browser)); });
}
void OnSetExcluded(FL_OBJECT* browser, long) {
  EditorAction([browser] { Editor().SelectExcluded(ChosenLine(browser)); });
}
// A double click selects the line itself before removing it, so the removal works on the line
// clicked twice and does not depend on the single click's callback having run first.
void OnSetIncludedTwice(FL_OBJECT* browser, long) {
  EditorAction([browser] {
    Editor().SelectIncluded(ChosenLine(browser));
    Editor().RemoveSelected();
  });
}
void OnSetExcludedTwice(FL_OBJECT* browser, long) {
  EditorAction([browser] {
    Editor().SelectExcluded(ChosenLine(browser));
    Editor().AddSelected();
  });
}
void OnSetPrimary(FL_OBJECT*, long) {
  EditorAction([] { Editor().SetPrimaryMap(); });
}
void OnSetAdd(FL_OBJECT*, long) {
  EditorAction([] { Editor().AddSelected(); });
}
void OnSetRemove(FL_OBJECT*, long) {
  EditorAction([] { Editor().RemoveSelected(); });
}
// Switches the kind of map the lists offer; item 2 of the choice gives true, item 1 gives false,
// the reverse of the mapping in ShowEditor.
void OnSetMapType(FL_OBJECT* choice, long) {
  EditorAction([choice] { Editor().ShowPluginMaps(fl_get_choice(choice) == 2); });
}
void OnSetAccept(FL_OBJECT*, long) {
  EditorAction([] { Editor().Accept(); });
}
void OnSetRemoveDialog(FL_OBJECT*, long) {
  EditorAction([] { Editor().RemoveDialog(); });
}

// ---- Set chooser

void ShowChooser() {
  fl_freeze_form(gChooserForm->form);
  ShowLines(gChooserForm->sets, Chooser().Lines());
  // With the buttons off no set counts as chosen, so the list shows no highlight either.
  if (!Chooser().ButtonsActive()) fl_deselect_browser(gChooserForm->sets);
  ShowLabel(gChooserForm->act, Chooser().ActionLabel());
  // Restricting navigation and deleting belong to editing only. When a set is picked for output
  // both buttons are hidden, and their usable state is then left untouched.
  SetVisible(gChooserForm->restrict_navigation, Chooser().Editing());
  SetVisible(gChooserForm->remove, Chooser().Editing());
  SetUsable(gChooserForm->act, Chooser().ButtonsActive());
  if (Chooser().Editing())
    SetUsable({gChooserForm->restrict_navigation, gChooserForm->remove}, Chooser().ButtonsActive());
  fl_unfreeze_form(gChooserForm->form);
}

// Unlike EditorAction this reads no fields first: the chooser has no text input, only the line its
// callbacks pass on.
template <class Action>
void ChooserAction(Action action) {
  action();
  if (Chooser().IsOpen()) ShowChooser();
}

void OnChooserSelect(FL_OBJECT* browser, long) {
  ChooserAction([browser] { Chooser().Select(ChosenLine(browser)); });
}
void OnChooserAct(FL_OBJECT*, long) {
  ChooserAction([] { Chooser().Act(); });
}
// Does what a click on the line followed by the action button would do, whichever action the mode
// gives that button.
void OnChooserTwice(FL_OBJECT* browser, long) {
  ChooserAction([browser] {
    Chooser().Select(ChosenLine(browser));
    Chooser().Act();
  });
}
void OnChooserRestrict(FL_OBJECT*, long) {
  ChooserAction([] { Chooser().RestrictNavigation(); });
}
void OnChooserDelete(FL_OBJECT*, long) {
  ChooserAction([] { Chooser().DeleteSet(); });
}
void OnChooserCancel(FL_OBJECT*, long) {
  ChooserAction([] { Chooser().Cancel(); });
}

// Both callers open the controller first, because the lines, the action label and the title read
// here depend on the mode it was opened in. The closer is set on every opening, before the user
// can trigger an action that needs it.
void OpenChooser() {
  if (gChooserForm == nullptr) {
    gChooserForm = create_form_UcmSetChooser();
    gChooserWindow.Attach(gChooserForm->form, gChooserForm->cancel);
  }
  Chooser().SetCloser([] { gChooserWindow.Close(); });
  ShowChooser();
  gChooserWindow.Open(Chooser().Title());
}

// ---- Membership

void ShowMembership() {
  fl_freeze_form(gMembershipForm->form);
  ShowFittedLine(gMembershipForm->map, Membership().MapName());
  ShowLines(gMembershipForm->sets, Membership().Lines());
  // Adding and removing are enabled separately, as the controller may allow one for the chosen set
  // and not the other.
  SetUsable(gMembershipForm->add, Membership().CanAdd());
  SetUsable(gMembershipForm->remove, Membership().CanRemove());
  fl_unfreeze_form(gMembershipForm->form);
}

template <class Action>
void MembershipAction(Action action) {
  action();
  if (Membership().IsOpen()) ShowMembership();
}

void OnMembershipSelect(FL_OBJECT* browser, long) {
  MembershipAction([browser] { Membership().Select(ChosenLine(browser)); });
}
void OnMembershipAdd(FL_OBJECT*, long) {
  MembershipAction([] { Membership().AddCurrentMap(); });
}
void OnMembershipRemove(FL_OBJECT*, long) {
  MembershipAction([] { Membership().RemoveCurrentMap(); });
}
void OnMembershipRemoveDialog(FL_OBJECT*, long) {
  MembershipAction([] { Membership().RemoveDialog(); });
}

}  // namespace

// Builds the editor's form and returns a new record of its widgets, which EditUcmSet keeps for
// later openings. Objects created between fl_bgn_form and fl_end_form join the form, so a new
// widget must be added between those calls.
UcmSetEditorForm* create_form_UcmSetEditor() {
  auto* record = new UcmSetEditorForm;
  // Wider than its first drawing: the map type choice between the two lists shows "Plugin Map"
  // whole, and the two list titles stand apart.
  record->form = fl_bgn_form(FL_NO_BOX, 524, 570);
  fl_add_box(FL_UP_BOX, 0, 0, 524, 570, "");
  record->name = AddLabelledField(FL_NORMAL_INPUT, 130, 20, 379, 28, "UCM Set Name", FL_ALIGN_LEFT);
  fl_set_input_maxchars(record->name, UcmSet::kMaxNameLength);
  record->primary = AddList(FL_NORMAL_BROWSER, 110, 62, 282, 30, "Primary Map");
  fl_set_object_lalign(record->primary, FL_ALIGN_LEFT);
  SetBoldLabel(record->primary);
  MakeOneLineField(record->primary);
  record->set_primary = AddButton(396, 61, 113, 30, "Set Primary Map");
  fl_set_object_callback(record->set_primary, OnSetPrimary, 0);
  record->included = AddListBrowser(14, 127, 190, 192, "Include Maps", 11);
  // In a browser the first colour is the background and the second marks the selected line.
  fl_set_object_color(record->included, 11, 21);
  fl_set_object_callback(record->included, OnSetIncluded, 0);
  fl_set_browser_dblclick_callback(record->included, OnSetIncludedTwice, 0);
  record->map_type = fl_add_choice(FL_NORMAL_CHOICE, 209, 127, 100, 32, "Map Type");
  fl_set_object_lalign(record->map_type, FL_ALIGN_TOP);
  SetBoldLabel(record->map_type);
  MakeBoldChoice(record->map_type);
  // The bar separates the items, and their order gives the numbers 1 and 2 that ShowEditor and
  // OnSetMapType rely on; reordering them would swap the two kinds of map.
  fl_addto_choice(record->map_type, " Root Map | Plugin Map ");
  fl_set_object_callback(record->map_type, OnSetMapType, 0);
  // A label starting with @ draws a symbol. The 4 turns the arrow as on a number pad, to the left,
  // towards the included list; the remove button's arrow keeps its default direction, right,
  // towards the excluded list.
  record->add = AddButton(222, 184, 74, 22, "@4->");
  fl_set_object_callback(record->add, OnSetAdd, 0);
  record->remove = AddButton(222, 239, 74, 22, "@->");
  fl_set_object_callback(record->remove, OnSetRemove, 0);
  record->excluded = AddListBrowser(314, 125, 190, 192, "Don't Include", 11);
  fl_set_object_color(record->excluded, 11, 21);
  fl_set_object_callback(record->excluded, OnSetExcluded, 0);
  fl_set_browser_dblclick_callback(record->excluded, OnSetExcludedTwice, 0);
  record->comment =
      AddLabelledField(FL_MULTILINE_INPUT, 14, 348, 490, 76, "Map Comment", FL_ALIGN_TOP_LEFT);
  record->description = AddLabelledField(FL_MULTILINE_INPUT, 14, 444, 490, 76,
                                         "UCM Set Description", FL_ALIGN_TOP_LEFT);
  record->accept = AddButton(118, 529, 114, 28, "Accept");
  fl_set_object_callback(record->accept, OnSetAccept, 0);
  record->remove_dialog = AddButton(270, 529, 114, 28, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnSetRemoveDialog, 0);
  fl_end_form();
  return record;
}

UcmSetChooserForm* create_form_UcmSetChooser() {
  auto* record = new UcmSetChooserForm;
  record->form = fl_bgn_form(FL_NO_BOX, 386, 210);
  fl_add_box(FL_UP_BOX, 0, 0, 386, 210, "");
  record->sets = AddListBrowser(14, 12, 361, 148, "", 11);
  fl_set_object_color(record->sets, 11, 21);
  fl_set_object_callback(record->sets, OnChooserSelect, 0);
  fl_set_browser_dblclick_callback(record->sets, OnChooserTwice, 0);
  record->cancel = AddButton(310, 169, 65, 29, "Cancel");
  fl_set_object_callback(record->cancel, OnChooserCancel, 0);
  fl_bgn_group();
  // This label is only a start value: ShowChooser replaces it with the controller's action label
  // before the window opens.
  record->act = AddButton(14, 169, 82, 29, "Edit Set");
  fl_set_object_callback(record->act, OnChooserAct, 0);
  record->restrict_navigation = AddButton(98, 169, 127, 29, "Restrict Navigation");
  fl_set_object_callback(record->restrict_navigation, OnChooserRestrict, 0);
  record->remove = AddButton(228, 169, 75, 29, "Delete Set");
  fl_set_object_callback(record->remove, OnChooserDelete, 0);
  fl_end_group();
  fl_end_form();
  return record;
}

UcmSetMembershipForm* create_form_UcmSetMembership() {
  auto* record = new UcmSetMembershipForm;
  record->form = fl_bgn_form(FL_NO_BOX, 386, 245);
  fl_add_box(FL_UP_BOX, 0, 0, 386, 245, "");
  // A display-only browser serves as the field for the map's name, so it needs no selection
  // callback; ShowMembership fills it.
  record->map = AddList(FL_NORMAL_BROWSER, 15, 25, 358, 28, "Current Map");
  fl_set_object_color(record->map, 7, 21);
  fl_set_object_lalign(record->map, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(record->map);
  MakeOneLineField(record->map);
  record->sets = AddListBrowser(15, 77, 357, 114, "UCM Sets", 7);
  fl_set_object_color(record->sets, 7, 6);
  fl_set_object_callback(record->sets, OnMembershipSelect, 0);
  record->add = AddButton(10, 201, 116, 29, "Add Current Map");
  fl_set_object_callback(record->add, OnMembershipAdd, 0);
  record->remove = AddButton(129, 201, 143, 29, "Remove Current Map");
  fl_set_object_callback(record->remove, OnMembershipRemove, 0);
  record->remove_dialog = AddButton(275, 201, 104, 29, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnMembershipRemoveDialog, 0);
  fl_end_form();
  return record;
}

// Does nothing for a null set or while the editor is shown, so an edit in progress is never
// replaced by another set.
void EditUcmSet(UcmSet* set, bool is_new) {
  if (set == nullptr || gEditorWindow.Shown()) return;
  if (gEditorForm == nullptr) {
    gEditorForm = create_form_UcmSetEditor();
    gEditorWindow.Attach(gEditorForm->form, gEditorForm->remove_dialog);
  }
  Editor().SetCloser([] { gEditorWindow.Close(); });
  Editor().Open(set, is_new);
  // The form survives between openings, so the previous set's texts must be replaced here, before
  // any action reads the fields back into the controller.
  SetFieldText(gEditorForm->name, Editor().Name());
  SetFieldText(gEditorForm->description, Editor().Description());
  ShowEditor();
  gEditorWindow.Open(Editor().Title());
}

void NewUcmSetDialog() {
  // EditUcmSet makes the same check, but only after the set has been created; without this one, a
  // request made while the editor is shown would allocate a set that nobody keeps.
  if (gEditorWindow.Shown()) return;
  EditUcmSet(new UcmSet(), true);
}

void ChooseUcmSetToEdit() {
  if (gChooserWindow.Shown()) return;
  Chooser().Open(UcmSetChooser::kEditing);
  OpenChooser();
}

// The callback is moved into the controller, which receives it together with the mode. If the
// chooser is already shown, the request is dropped and the callback is not stored.
void ChooseUcmSetForOutput(int mode, std::function<void(UcmSet*)> chosen) {
  if (gChooserWindow.Shown()) return;
  Chooser().Open(mode, std::move(chosen));
  OpenChooser();
}

void AddCurrentMapToUcmSetDialog() {
  if (gMembershipWindow.Shown()) return;
  if (gMembershipForm == nullptr) {
    gMembershipForm = create_form_UcmSetMembership();
    gMembershipWindow.Attach(gMembershipForm->form, gMembershipForm->remove_dialog);
  }
  Membership().SetCloser([] { gMembershipWindow.Close(); });
  Membership().Open();
  // Open can leave the controller closed; the dialog then stays off the screen and the form is not
  // filled.
  if (!Membership().IsOpen()) return;
  ShowMembership();
  gMembershipWindow.Open("Add Current Map To UCM Set");
}
