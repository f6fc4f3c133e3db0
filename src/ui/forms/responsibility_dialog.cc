// The "Edit Responsibility" dialog's window: the controller decides what it shows and does; the
// callbacks here only move values between the widgets and it.
#include "ui/forms/responsibility_dialog.h"

#include <string>

#include "controllers/responsibility_dialog.h"
#include "design/responsibility.h"
#include "display/responsibility_figure.h"
#include "paths/responsibility_reference.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "ui/canvas.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/responsibility_forms.h"
#include "ui/toolkit_text.h"

namespace {

// Ties one window to the controller gDialog. Callbacks hand clicks and typed values to gDialog,
// and those that can change the picture then call ShowState, which copies the controller's state
// back into the widgets. The form is built on the first opening and reused afterwards. Each
// opening must call gDialog.Open before filling widgets, because the names, placement and selected
// line are read from it. The dialogs for variable operations, data stores and service requests
// open over gWindow and work on the responsibility that EnsureResponsibility returns.
ResponsibilityForm* gForm = nullptr;
DialogWindow gWindow;
ResponsibilityDialog gDialog([] { gWindow.Close(); });
// The controller's texts version the fields show; other changes to the fields are the user's.
int gTextsShown = -1;

// The text fields are rewritten only when the controller's version differs from gTextsShown. With
// an unchanged version, a refresh after another button keeps what the user has typed, which
// gDialog does not have yet.
void ShowState() {
  fl_freeze_form(gForm->form);
  if (gTextsShown != gDialog.TextsVersion()) {
    const ResponsibilityTexts& texts = gDialog.Texts();
    SetFieldText(gForm->name, texts.name);
    SetFieldText(gForm->description, texts.description);
    SetFieldText(gForm->execution_sequence, texts.exec_sequence);
    gTextsShown = gDialog.TextsVersion();
  }
  fl_set_button(gForm->install_existing, gDialog.Mode() == kInstallExistingResponsibility);
  fl_set_button(gForm->create_new, gDialog.Mode() == kCreateNewResponsibility);
  SetUsable(gForm->install_existing, gDialog.ModeGroupActive());
  SetUsable(gForm->create_new, gDialog.ModeGroupActive());
  SetUsable(gForm->existing, gDialog.ExistingListActive());
  if (fl_get_browser(gForm->existing) != gDialog.ExistingLine())
    ShowSelectedLine(gForm->existing, gDialog.ExistingLine());
  SetUsable(gForm->add_arrow, gDialog.AddArrowEnabled());
  SetUsable(gForm->edit_arrow, gDialog.EditArrowEnabled());
  SetUsable(gForm->remove_arrow, gDialog.RemoveArrowEnabled());
  ShowLines(gForm->variable_operations, gDialog.VariableOperationLines());
  fl_unfreeze_form(gForm->form);
}

// The placement buttons in the order of the label's sides: up, down, left, right.
FL_OBJECT* PlacementButton(int side) {
  FL_OBJECT* const buttons[] = {gForm->up, gForm->down, gForm->left, gForm->right};
  // An index outside 0 to 3 falls back to the up button instead of reading past the array: 2 gives
  // left, 7 gives up.
  return side >= 0 && side < 4 ? buttons[side] : gForm->up;
}

// Asks the buttons before kLabelRight in turn and takes right when none of them is pressed, so
// right also stands for no choice at all.
int ChosenPlacement() {
  for (int side = kLabelUp; side < kLabelRight; ++side) {
    if (fl_get_button(PlacementButton(side))) return side;
  }
  return kLabelRight;
}

void OnOK(FL_OBJECT*, long) {
  // Only OK hands the three texts and the placement to the controller; until then they exist in
  // the widgets alone.
  const ResponsibilityTexts typed{FieldText(gForm->name), FieldText(gForm->description),
                                  FieldText(gForm->execution_sequence)};
  gDialog.Accept(typed, ChosenPlacement());
}

void OnCancel(FL_OBJECT*, long) { gDialog.Cancel(); }

void OnInstallExisting(FL_OBJECT*, long) {
  gDialog.InstallExisting();
  ShowState();
}

void OnCreateNew(FL_OBJECT*, long) {
  gDialog.CreateNew();
  ShowState();
}

void OnExistingResponsibilities(FL_OBJECT* browser, long) {
  const int line = fl_get_browser(browser);
  // The toolkit counts browser lines from 1 and reports a deselected line as a negative number, so
  // -3 reaches the controller as 0, no line.
  gDialog.ChooseExisting(line > 0 ? line : 0);
  ShowState();
}

void OnAddArrow(FL_OBJECT*, long) {
  gDialog.AddArrow();
  ShowState();
}

void OnEditArrow(FL_OBJECT*, long) { gDialog.EditArrow(); }

void OnRemoveArrow(FL_OBJECT*, long) {
  gDialog.RemoveArrow();
  ShowState();
}

void OnEditVariableOperations(FL_OBJECT*, long) {
  Responsibility* responsibility = gDialog.EnsureResponsibility();
  if (responsibility == nullptr) return;
  // Refreshes before the second dialog covers this one, so that anything EnsureResponsibility
  // changed is already visible.
  ShowState();
  EditVariableOperations(responsibility, &gWindow, [] {
    // By the time the other dialog closes this one may be closed too, and then there is nothing to
    // refresh.
    if (gDialog.IsOpen()) ShowState();
  });
}

void OnDataStores(FL_OBJECT*, long) {
  Responsibility* responsibility = gDialog.EnsureResponsibility();
  if (responsibility == nullptr) return;
  ShowState();
  // The name comes from the field, so an edit not yet confirmed with OK is passed on. It is read
  // after ShowState, which may rewrite the field.
  EditDataStoreAccesses(responsibility, &gWindow, FieldText(gForm->name));
}

void OnServiceRequests(FL_OBJECT*, long) {
  Responsibility* responsibility = gDialog.EnsureResponsibility();
  if (responsibility == nullptr) return;
  ShowState();
  EditServiceRequests(responsibility->ServiceRequests(), &gWindow,
                      "Responsibility " + FieldText(gForm->name), gDialog.ProcessorText());
}

void Build() {
  gForm = create_form_Responsibility();
  SetCallbacks({
      {gForm->ok, OnOK},
      {gForm->cancel, OnCancel},
      {gForm->name, IgnoreObjectEvent},
      {gForm->description, IgnoreObjectEvent},
      {gForm->execution_sequence, IgnoreObjectEvent},
      {gForm->up, IgnoreObjectEvent},
      {gForm->down, IgnoreObjectEvent},
      {gForm->left, IgnoreObjectEvent},
      {gForm->right, IgnoreObjectEvent},
      {gForm->variable_operations, IgnoreObjectEvent},
      {gForm->install_existing, OnInstallExisting},
      {gForm->create_new, OnCreateNew},
      {gForm->existing, OnExistingResponsibilities},
      {gForm->add_arrow, OnAddArrow},
      {gForm->edit_arrow, OnEditArrow},
      {gForm->remove_arrow, OnRemoveArrow},
      {gForm->edit_variable_operations, OnEditVariableOperations},
      {gForm->data_stores, OnDataStores},
      {gForm->service_requests, OnServiceRequests},
  });
  gWindow.Attach(gForm->form, gForm->cancel);
}

void OpenResponsibilityDialog(ResponsibilityReference* reference, bool new_reference, int opening) {
  if (reference == nullptr) return;
  if (gForm == nullptr) Build();
  if (gWindow.Shown()) {
    // One reference at a time; a second new one would be left half-placed.
    if (new_reference) {
      reference->RemoveFromMap();
      RedrawCanvas();
    }
    gWindow.Open("Edit Responsibility");
    return;
  }
  // Everything below reads the new session from gDialog, so this comes first.
  gDialog.Open(reference, new_reference, opening);
  // Makes ShowState write the texts even if the version number equals the one shown last time.
  gTextsShown = -1;
  // Placement is set only on opening. ShowState leaves these buttons alone, so the user's choice
  // survives each refresh until OK.
  for (int side = kLabelUp; side <= kLabelRight; ++side)
    fl_set_button(PlacementButton(side), side == gDialog.Placement());
  fl_freeze_form(gForm->form);
  fl_clear_browser(gForm->existing);
  for (const std::string& name : gDialog.ExistingNames())
    AddLiteralLine(gForm->existing, name);
  if (gDialog.ExistingLine() > 0) {
    fl_select_browser_line(gForm->existing, gDialog.ExistingLine());
    fl_set_browser_topline(gForm->existing, gDialog.ExistingLine());
  }
  fl_unfreeze_form(gForm->form);
  ShowState();
  gWindow.Open("Edit Responsibility");
}

}  // namespace

void EditResponsibility(ResponsibilityReference* reference, int mode) {
  OpenResponsibilityDialog(reference, mode == kResponsibilityNew, kOpenedFromPath);
}

void EditResponsibilityFromList(ResponsibilityReference* reference) {
  OpenResponsibilityDialog(reference, false, kOpenedFromList);
}
