// The data-store directory and access dialogs' forms and callbacks; the controllers
// (controllers/data_store_dialogs) decide.
#include <string>

#include "controllers/data_store_dialogs.h"
#include "design/data_store_directory.h"
#include "design/responsibility.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

// ---- The directory dialog

DataStoresForm* gDirectoryForm = nullptr;
DialogWindow gDirectoryWindow;

DataStoreDirectoryDialog& Directory() { return TheDataStoreDirectoryDialog(); }

// Brings the widgets in line with the controller, which holds the state; the callbacks that change
// something first pass the event on, then call this. Between freeze and unfreeze the toolkit holds
// back drawing, so the changes appear together.
void ShowDirectory() {
  DataStoresForm* form = gDirectoryForm;
  fl_freeze_form(form->form);
  fl_set_choice(form->display, Directory().DisplayItem());
  ShowLabel(form->list, Directory().ListLabel());
  // The braces fill the parts by position: list, input, accept, cancel, remove. They are object
  // pointers alike, so two swapped ones would still compile.
  ShowNameList(Directory(), {form->list, form->input, form->accept, form->cancel, form->remove});
  fl_unfreeze_form(form->form);
}

void OnDataStoresDisplay(FL_OBJECT* choice, long) {
  Directory().ChooseDisplay(fl_get_choice(choice));
  ShowDirectory();
}

void OnDataStoresList(FL_OBJECT* browser, long) {
  // Redraws only if the controller reports true; otherwise the widgets, with the text typed in the
  // input, stay untouched.
  if (Directory().SelectLine(ChosenLine(browser))) ShowDirectory();
}

void OnDataStoresAdd(FL_OBJECT*, long) {
  Directory().Add();
  ShowDirectory();
}

void OnDataStoresAccept(FL_OBJECT*, long) {
  // The typed name is read before ShowDirectory runs, because that call hands the input field over
  // to be shown anew.
  Directory().Accept(FieldText(gDirectoryForm->input));
  ShowDirectory();
}

void OnDataStoresCancel(FL_OBJECT*, long) {
  Directory().Cancel();
  ShowDirectory();
}

void OnDataStoresDelete(FL_OBJECT*, long) {
  Directory().Delete();
  ShowDirectory();
}

// Needs no redraw: the controller can close the window through the closer set when the dialog was
// opened.
void OnDataStoresRemoveDialog(FL_OBJECT*, long) { Directory().RemoveDialog(); }

// ---- The access dialog

DataStoreAccessesForm* gAccessForm = nullptr;
DialogWindow gAccessWindow;

DataStoreAccessDialog& Accesses() { return TheDataStoreAccessDialog(); }

// Asks for no change of the highlighted lines itself, so a list callback can use it after a click
// to bring the two buttons up to date. ShowAccessesAfresh serves the calls that alter the
// accesses.
void ShowAccesses() {
  DataStoreAccessesForm* form = gAccessForm;
  fl_freeze_form(form->form);
  ShowWrappedLabel(form->prompt, Accesses().Prompt());
  ShowLines(form->accesses, Accesses().AccessLines());
  ShowLines(form->data_stores, Accesses().DataStoreLines());
  ShowLines(form->access_modes, Accesses().AccessModeLines());
  SetUsable(form->add, Accesses().AddActive());
  SetUsable(form->remove, Accesses().DeleteActive());
  fl_unfreeze_form(form->form);
}

// After a change the lists are filled anew and nothing is chosen in them.
void ShowAccessesAfresh() {
  for (FL_OBJECT* browser :
       {gAccessForm->accesses, gAccessForm->data_stores, gAccessForm->access_modes})
    fl_deselect_browser(browser);
  ShowAccesses();
}

void OnAccessesList(FL_OBJECT* browser, long) {
  Accesses().SelectAccess(ChosenLine(browser));
  ShowAccesses();
}

void OnAccessesDataStores(FL_OBJECT* browser, long) {
  Accesses().SelectDataStore(ChosenLine(browser));
  ShowAccesses();
}

void OnAccessesAccessModes(FL_OBJECT* browser, long) {
  Accesses().SelectAccessMode(ChosenLine(browser));
  ShowAccesses();
}

void OnAccessesAdd(FL_OBJECT*, long) {
  // Takes no arguments because the two choices reached the controller earlier, through
  // OnAccessesDataStores and OnAccessesAccessModes.
  Accesses().Add();
  ShowAccessesAfresh();
}

void OnAccessesDelete(FL_OBJECT*, long) {
  Accesses().Delete();
  ShowAccessesAfresh();
}

void OnAccessesRemoveDialog(FL_OBJECT*, long) { Accesses().RemoveDialog(); }

}  // namespace

// The record is allocated here and left to the caller, which keeps it for later openings. The
// toolkit draws objects in the order they are added, so a box comes before the widgets standing on
// it.
DataStoresForm* create_form_DataStores() {
  auto* record = new DataStoresForm;
  record->form = fl_bgn_form(FL_NO_BOX, 328, 520);
  fl_add_box(FL_UP_BOX, 0, 0, 328, 520, "");
  fl_add_box(FL_DOWN_BOX, 20, 60, 290, 275, "");
  record->display = fl_add_choice(FL_NORMAL_CHOICE, 80, 20, 140, 30, "Display: ");
  SetBoldLabel(record->display);
  // The bar separates items, so this one string adds two, numbered from 1. Their order fixes the
  // numbers that DisplayItem and ChooseDisplay exchange with the widget.
  fl_addto_choice(record->display, " Data Stores | Access Modes ");
  MakeBoldChoice(record->display);
  fl_set_object_callback(record->display, OnDataStoresDisplay, 0);
  record->list = AddListBrowser(30, 90, 270, 200, "Data Store Directory", FL_COL1);
  fl_set_object_callback(record->list, OnDataStoresList, 0);
  record->add = AddBoldButton(70, 300, 84, 25, "Add");
  fl_set_object_callback(record->add, OnDataStoresAdd, 0);
  record->remove = AddBoldButton(176, 300, 84, 25, "Delete");
  fl_set_object_callback(record->remove, OnDataStoresDelete, 0);
  fl_add_box(FL_DOWN_BOX, 20, 360, 290, 110, "");
  record->input = AddLabelledField(FL_NORMAL_INPUT, 36, 388, 260, 30, "", FL_ALIGN_TOP_LEFT);
  fl_set_input_maxchars(record->input, kDataStoreNameLength);
  record->accept = AddBoldButton(50, 430, 100, 30, "Accept");
  // The Enter key in the input accepts too.
  fl_set_object_shortcut(record->accept, "^M", 0);
  fl_set_object_callback(record->accept, OnDataStoresAccept, 0);
  record->cancel = AddBoldButton(180, 430, 100, 30, "Cancel");
  fl_set_object_callback(record->cancel, OnDataStoresCancel, 0);
  record->remove_dialog = AddBoldButton(107, 480, 127, 30, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnDataStoresRemoveDialog, 0);
  fl_end_form();
  return record;
}

DataStoreAccessesForm* create_form_DataStoreAccesses() {
  auto* record = new DataStoreAccessesForm;
  // Wide enough for the columns of two names at their limit; the prompt takes up to three lines
  // for a responsibility's longest name.
  record->form = fl_bgn_form(FL_NO_BOX, 470, 570);
  fl_add_box(FL_UP_BOX, 0, 0, 470, 570, "");
  record->prompt = fl_add_text(FL_NORMAL_TEXT, 20, 8, 430, 56, "");
  fl_set_object_lalign(record->prompt, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  fl_set_object_lsize(record->prompt, FL_NORMAL_SIZE);
  // The names in the fixed font of the accesses' columns, which the heading shares.
  record->accesses =
      AddListBrowser(20, 82, 430, 170, DataStoreAccessDialog::Heading().c_str(), FL_WHITE);
  fl_set_object_lstyle(record->accesses, FL_FIXEDBOLD_STYLE);
  fl_set_object_lsize(record->accesses, FL_SMALL_SIZE);
  fl_set_object_callback(record->accesses, OnAccessesList, 0);
  // Add spans x 120 to 210 and Delete 260 to 350; the middle of the pair, 235, is half the form's
  // width of 470.
  record->add = AddBoldButton(120, 278, 90, 30, "Add");
  fl_set_object_callback(record->add, OnAccessesAdd, 0);
  record->remove = AddBoldButton(260, 278, 90, 30, "Delete");
  fl_set_object_callback(record->remove, OnAccessesDelete, 0);
  FL_OBJECT* panel = fl_add_box(FL_DOWN_BOX, 20, 343, 430, 166, "Available Data Stores");
  fl_set_object_lalign(panel, FL_ALIGN_TOP);
  SetBoldLabel(panel);
  record->data_stores = AddListBrowser(30, 353, 200, 130, "Data Stores", FL_WHITE);
  // The label goes under the list: the browser ends at y 353 + 130 = 483 and the panel at 343 +
  // 166 = 509, which leaves 26 pixels for it.
  fl_set_object_lalign(record->data_stores, FL_ALIGN_BOTTOM);
  fl_set_object_callback(record->data_stores, OnAccessesDataStores, 0);
  record->access_modes = AddListBrowser(240, 353, 200, 130, "Access Modes", FL_WHITE);
  fl_set_object_lalign(record->access_modes, FL_ALIGN_BOTTOM);
  fl_set_object_callback(record->access_modes, OnAccessesAccessModes, 0);
  for (FL_OBJECT* list : {record->accesses, record->data_stores, record->access_modes})
    MakeFixedList(list);
  record->remove_dialog = AddBoldButton(172, 527, 127, 30, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnAccessesRemoveDialog, 0);
  fl_end_form();
  return record;
}

// Builds the form on the first call and reuses it later. The controller is opened and the widgets
// filled before the window appears, so no earlier contents are seen.
void EditDataStoreCharacteristics() {
  if (gDirectoryForm == nullptr) {
    gDirectoryForm = create_form_DataStores();
    gDirectoryWindow.Attach(gDirectoryForm->form, gDirectoryForm->remove_dialog);
  }
  // Stands before Directory().Open(), since a second request while the dialog is up would start
  // the controller afresh under an edit in progress.
  if (gDirectoryWindow.Shown()) return;
  Directory().SetCloser([] { gDirectoryWindow.Close(); });
  Directory().Open();
  // The kept form may still highlight a line from its last use.
  fl_deselect_browser(gDirectoryForm->list);
  ShowDirectory();
  gDirectoryWindow.Open(" Layered Data Store Characteristics ");
}

// The calling dialog becomes the parent: it is deactivated until this one closes, and null means
// the main window. Without a responsibility nothing is built or shown.
void EditDataStoreAccesses(Responsibility* responsibility, DialogWindow* calling,
                           const std::string& shown_name) {
  if (responsibility == nullptr) return;
  if (gAccessForm == nullptr) {
    gAccessForm = create_form_DataStoreAccesses();
    gAccessWindow.Attach(gAccessForm->form, gAccessForm->remove_dialog);
  }
  if (gAccessWindow.Shown()) return;
  Accesses().SetCloser([] { gAccessWindow.Close(); });
  Accesses().Open(responsibility, shown_name);
  ShowAccessesAfresh();
  gAccessWindow.Open(" Layered Data Stores Referenced ", calling);
}
