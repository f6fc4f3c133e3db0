// The goal dialog's form and callbacks; the controller (controllers/goal_dialog) decides.
#include <string>

#include "controllers/goal_dialog.h"
#include "design/goal_list.h"
#include "paths/goal_tag.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

// Shows one goal in a form that is built at the first opening and kept for later ones. Opening
// runs in a fixed order: the controller takes the goal or the two tags, the form is built if need
// be, the closer is set, the widgets are filled and the window appears. After that each click in a
// list or on its buttons goes to the controller first, and then that one list is drawn again from
// it. Name and description live in the widgets as they are typed, and are read back before an add
// and on accept.
GoalForm* gForm = nullptr;
DialogWindow gWindow;

GoalDialog& Dialog() { return TheGoalDialog(); }

// `list` indexes the form's arrays as well as the controller's lists, and create_form_Goal fills
// the slots 0 and 1.
void ShowList(int list) {
  const GoalDialog::ListView& view = Dialog().List(list);
  FL_OBJECT* browser = gForm->lists[list];
  fl_freeze_form(gForm->form);
  ShowLines(browser, view.lines);
  // Selecting a line in a multi browser adds to what is already selected, so the old selection has
  // to go before the controller's lines are marked.
  fl_deselect_browser(browser);
  for (int line : view.selected_lines) fl_select_browser_line(browser, line);
  SetUsable({gForm->edit[list], gForm->remove[list]}, view.can_edit);
  fl_unfreeze_form(gForm->form);
}

void ShowAll() {
  ShowWrappedLabel(gForm->caption, Dialog().Caption());
  SetFieldText(gForm->name, Dialog().Name());
  SetFieldText(gForm->description, Dialog().Description());
  ShowList(GoalDialog::kPreconditions);
  ShowList(GoalDialog::kPostconditions);
}

void ReadFields() { Dialog().SetFields(FieldText(gForm->name), FieldText(gForm->description)); }

// Callback data other than kPostconditions falls to the preconditions, so the result can be used
// as an index without a further test.
int ListOf(long data) {
  return data == GoalDialog::kPostconditions ? GoalDialog::kPostconditions
                                             : GoalDialog::kPreconditions;
}

void OnGoalPreconditionsOrPostconditions(FL_OBJECT* browser, long data) {
  const int list = ListOf(data);
  // The line the user clicked; the whole condition it belongs to is then shown selected.
  const int clicked = fl_get_browser(browser);
  Dialog().SelectLine(list, clicked > 0 ? clicked : 0);
  ShowList(list);
}

void OnGoalAdd(FL_OBJECT*, long data) {
  ReadFields();
  Dialog().Add(ListOf(data));
  ShowList(ListOf(data));
}

void OnGoalEdit(FL_OBJECT*, long data) {
  Dialog().Edit(ListOf(data));
  ShowList(ListOf(data));
}

void OnGoalDelete(FL_OBJECT*, long data) {
  Dialog().Delete(ListOf(data));
  ShowList(ListOf(data));
}

// Nothing is drawn again here: whether the window closes is left to the controller, which has the
// closer that Open set.
void OnGoalAccept(FL_OBJECT*, long) {
  ReadFields();
  Dialog().Accept();
}

void OnGoalCancel(FL_OBJECT*, long) { Dialog().Cancel(); }

// The controller must already be opened for the goal, as ShowAll copies its caption, fields and
// lists.
void Open(const std::string& title) {
  if (gForm == nullptr) {
    gForm = create_form_Goal();
    gWindow.Attach(gForm->form, gForm->cancel);
  }
  Dialog().SetCloser([] { gWindow.Close(); });
  ShowAll();
  gWindow.Open(title);
}

}  // namespace

GoalForm* create_form_Goal() {
  auto* record = new GoalForm;
  // The left column is as wide as the caption's lines with a goal tag's longest name.
  record->form = fl_bgn_form(FL_NO_BOX, 702, 412);
  fl_add_box(FL_UP_BOX, 0, 0, 702, 412, "");
  fl_add_frame(FL_ENGRAVED_FRAME, 10, 8, 680, 336, "");
  record->caption = fl_add_text(FL_NORMAL_TEXT, 16, 14, 360, 56, "");
  fl_set_object_lalign(record->caption, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  SetBoldLabel(record->caption);
  record->name = AddLabelledField(FL_NORMAL_INPUT, 20, 90, 354, 30, "Goal Name", FL_ALIGN_TOP_LEFT);
  fl_set_input_maxchars(record->name, Goal::kMaxNameLength);
  record->description = AddLabelledField(FL_MULTILINE_INPUT, 22, 148, 352, 176, "Goal Description",
                                         FL_ALIGN_TOP_LEFT);
  struct ListPlace {
    int x, y, w, h;
    const char* label;
    int buttons_x[3];
    int buttons_y;
  };
  // The row number becomes both the slot in the record and the callback data, so the rows must
  // stand in the order of GoalDialog's two list constants.
  const ListPlace places[2] = {{408, 40, 262, 100, "Preconditions", {410, 498, 588}, 147},
                               {406, 200, 264, 110, "Postconditions", {409, 499, 587}, 314}};
  for (int list = 0; list < 2; ++list) {
    const ListPlace& place = places[list];
    FL_OBJECT* browser = AddList(FL_MULTI_BROWSER, place.x, place.y, place.w, place.h, place.label);
    fl_set_object_color(browser, FL_COL1, FL_DARKCYAN);
    fl_set_object_lalign(browser, FL_ALIGN_TOP_LEFT);
    SetBoldLabel(browser);
    fl_set_browser_fontsize(browser, FL_NORMAL_SIZE);
    fl_set_object_callback(browser, OnGoalPreconditionsOrPostconditions, list);
    record->lists[list] = browser;
    const char* labels[3] = {"Add", "Edit", "Delete"};
    FL_CALLBACKPTR actions[3] = {OnGoalAdd, OnGoalEdit, OnGoalDelete};
    FL_OBJECT** buttons[3] = {&record->add[list], &record->edit[list], &record->remove[list]};
    for (int b = 0; b < 3; ++b) {
      *buttons[b] = AddBoldButton(place.buttons_x[b], place.buttons_y, 82, 22, labels[b]);
      fl_set_object_callback(*buttons[b], actions[b], list);
    }
  }
  record->accept = AddBoldButton(211, 357, 98, 38, "Accept");
  fl_set_object_callback(record->accept, OnGoalAccept, 0);
  record->cancel = AddBoldButton(391, 357, 98, 38, "Cancel");
  fl_set_object_callback(record->cancel, OnGoalCancel, 0);
  fl_end_form();
  return record;
}

void CreateGoal(GoalTag* first, GoalTag* second) {
  // Tested before the controller is touched; otherwise a second request would change the goal
  // under the dialog that is still on the screen.
  if (gWindow.Shown()) return;
  Dialog().OpenToCreate(first, second);
  Open("Create Goal");
}

void EditGoal(Goal* goal) {
  if (goal == nullptr || gWindow.Shown()) return;
  Dialog().OpenToEdit(goal);
  Open("Edit Goal");
}
