// The timestamp point and response-time requirement dialogs' forms and callbacks, and the
// response-time view the requirements talk to (the Performance menu item and the list dialog).
// The controllers (controllers/response_time_dialogs) decide.
#include <string>

#include "controllers/response_time_dialogs.h"
#include "design/response_time_manager.h"
#include "display/hyperedge_figure.h"
#include "display/timestamp_figure.h"
#include "paths/timestamp.h"
#include "seam/dialogs.h"
#include "seam/response_time_view.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

// ---- "Create Timestamp Point"

TimestampPointForm* gPointForm = nullptr;
DialogWindow gPointWindow;

void OnTimestampPointOK(FL_OBJECT*, long) {
  // Stays -1 when no arrow is pressed, and the controller gets that value as it is. Otherwise the
  // first pressed button counts, so the third arrow gives 2.
  int direction = -1;
  for (int i = 0; i < 4; ++i) {
    if (direction < 0 && fl_get_button(gPointForm->directions[i]) != 0) direction = i;
  }
  TheTimestampPointDialog().Ok(FieldText(gPointForm->name), direction,
                               fl_get_button(gPointForm->previous_completes) != 0);
}

// ---- "Response Time Requirement"

ResponseTimeForm* gRequirementForm = nullptr;
// One window serves both creating and editing, so while it is shown a request for either is turned
// away.
DialogWindow gRequirementWindow;

void ShowFields(FL_OBJECT* response_time, FL_OBJECT* percentage, FL_OBJECT* name,
                const RequirementFields& fields) {
  SetFieldText(response_time, fields.response_time);
  SetFieldText(percentage, fields.percentage);
  SetFieldText(name, fields.name);
}

// The values must stand in the order of RequirementFields' members. All three come from FieldText,
// so a swap would still compile. The numbers travel as text, and a field left empty arrives as an
// empty string.
RequirementFields TypedFields(FL_OBJECT* response_time, FL_OBJECT* percentage, FL_OBJECT* name) {
  return {FieldText(response_time), FieldText(percentage), FieldText(name)};
}

// `accept` is the callback data, 1 from OK and 0 from Cancel. On Cancel the typed text is never
// read.
void OnResponseTimeOKOrCancel(FL_OBJECT*, long accept) {
  if (accept == 0) {
    TheRequirementDialog().Cancel();
    return;
  }
  TheRequirementDialog().Ok(TypedFields(gRequirementForm->response_time,
                                        gRequirementForm->percentage, gRequirementForm->name));
}

// Both callers open the controller first, for a new requirement or an existing one; this part is
// the same for both and reads the prompt and fields from it.
void OpenRequirementDialog() {
  if (gRequirementForm == nullptr) {
    gRequirementForm = create_form_ResponseTime();
    gRequirementWindow.Attach(gRequirementForm->form, gRequirementForm->cancel);
  }
  RequirementDialog& dialog = TheRequirementDialog();
  dialog.SetCloser([] { gRequirementWindow.Close(); });
  ShowWrappedLabel(gRequirementForm->prompt, dialog.Prompt());
  ShowFields(gRequirementForm->response_time, gRequirementForm->percentage, gRequirementForm->name,
             dialog.Fields());
  gRequirementWindow.Open("Response Time Requirement");
}

// ---- The two "Response Time Requirements" lists

struct ListDialog {
  // Null until OpenList first shows the dialog, so code that uses the form may run only after
  // that.
  RequirementListForm* form = nullptr;
  DialogWindow window;
  RequirementListForm* (*build)() = nullptr;
  // Held as a function and called at each use, so the controller is not fetched while the globals
  // of this file are being set up.
  RequirementListDialog& (*controller)() = nullptr;
};

ListDialog gDesignList{nullptr, {}, create_form_ResponseTimeList, TheRequirementListDialog};
ListDialog gTimestampList{
    nullptr, {}, create_form_TimestampRequirements, TheTimestampRequirementsDialog};

// 0 is the list for the whole design; any other number gives the list of one timestamp.
ListDialog& ListOf(long which) { return which == 0 ? gDesignList : gTimestampList; }

void ShowList(ListDialog& list) {
  RequirementListForm* form = list.form;
  RequirementListDialog& dialog = list.controller();
  fl_freeze_form(form->form);
  // The two forms differ: the design's list has no prompt and only browsers[0], so the parts it
  // lacks are passed over here and in the loop below.
  if (form->prompt != nullptr) ShowWrappedLabel(form->prompt, dialog.Prompt());
  for (int browser = 0; browser < 2; ++browser) {
    if (form->browsers[browser] == nullptr) continue;
    ShowLines(form->browsers[browser], dialog.Lines(browser));
    ShowSelectedLine(form->browsers[browser], dialog.SelectedLine(browser));
  }
  ShowFields(form->response_time, form->percentage, form->name, dialog.Fields());
  // "Remove Dialog" is not among these, so the dialog can be dismissed even while the other three
  // are off.
  SetUsable({form->accept, form->cancel, form->remove}, dialog.ButtonsActive());
  fl_unfreeze_form(form->form);
}

// The callbacks' argument: which list dialog (0 every requirement, 1 one timestamp's) in the
// upper bits, the browser in the lowest.
constexpr long kTimestampList = 2;

// Undoes the packing of the callback data: 3 gives 3 / 2 = 1, the timestamp's dialog, and 3 % 2 =
// 1, its second browser; 0 gives the design's dialog and its only browser. The list is drawn again
// only if the controller says the click changed something to show.
void OnRequirementListBrowser(FL_OBJECT* browser, long data) {
  ListDialog& list = ListOf(data / kTimestampList);
  if (list.controller().SelectLine(static_cast<int>(data % kTimestampList), ChosenLine(browser)))
    ShowList(list);
}

// The typed fields go to the controller, and the redraw then shows what it holds afterwards, which
// replaces whatever text stood in the widgets.
void OnRequirementListAccept(FL_OBJECT*, long which) {
  ListDialog& list = ListOf(which);
  list.controller().Accept(
      TypedFields(list.form->response_time, list.form->percentage, list.form->name));
  ShowList(list);
}

// The dialog is drawn again after this Cancel, so the fields go back to the controller's values;
// leaving the dialog has its own button, "Remove Dialog".
void OnRequirementListCancel(FL_OBJECT*, long which) {
  ListOf(which).controller().Cancel();
  ShowList(ListOf(which));
}

void OnRequirementListDelete(FL_OBJECT*, long which) {
  ListOf(which).controller().Delete();
  ShowList(ListOf(which));
}

void OnRequirementListRemoveDialog(FL_OBJECT*, long which) {
  ListOf(which).controller().RemoveDialog();
}

// Expects the controller to be opened already, since ShowList copies its lines and fields. The
// form must be built before that too, because ShowList uses it at once.
void OpenList(ListDialog& list, const std::string& title) {
  if (list.form == nullptr) {
    list.form = list.build();
    list.window.Attach(list.form->form, list.form->remove_dialog);
  }
  if (list.window.Shown()) return;
  // The closer is kept beyond this call. The pointer stays good because both ListDialog objects
  // live as long as the program.
  DialogWindow* window = &list.window;
  list.controller().SetCloser([window] { window->Close(); });
  ShowList(list);
  list.window.Open(title);
}

// Builds the requirement fields and buttons that both list forms have, at their places.
struct ListPlaces {
  // Filled by position in the two create functions, so a change in the order of members must be
  // made there as well: {365, 543, 260, ...} puts the time field at x 365 and the percentage at x
  // 543, both at y 260.
  int time_x, percentage_x, fields_y;  // the two number fields
  int name_x, name_y, name_w;
  int buttons_x[3], buttons_y;
  int remove_x, remove_y, remove_w;
};

// `which` is the plain dialog number that ListOf takes, 0 or 1, and not the packed value that the
// browsers' callback gets.
void AddRequirementControls(RequirementListForm* record, long which, const ListPlaces& at) {
  record->response_time = AddLabelledField(FL_INT_INPUT, at.time_x, at.fields_y, 80, 30,
                                           " Response Time (us)", FL_ALIGN_LEFT);
  record->percentage = AddLabelledField(FL_INT_INPUT, at.percentage_x, at.fields_y, 80, 30,
                                        "Percentage", FL_ALIGN_LEFT);
  record->name =
      AddLabelledField(FL_NORMAL_INPUT, at.name_x, at.name_y, at.name_w, 30, "Name", FL_ALIGN_LEFT);
  fl_set_input_maxchars(record->name, ResponseTimeRequirement::kMaxNameLength);
  const char* labels[3] = {"Accept", "Cancel", "Delete"};
  FL_CALLBACKPTR actions[3] = {OnRequirementListAccept, OnRequirementListCancel,
                               OnRequirementListDelete};
  // The addresses let one loop fill three separate members: the third pass stores the "Delete"
  // button in record->remove.
  FL_OBJECT** buttons[3] = {&record->accept, &record->cancel, &record->remove};
  for (int b = 0; b < 3; ++b) {
    *buttons[b] = AddBoldButton(at.buttons_x[b], at.buttons_y, 64, 30, labels[b]);
    fl_set_object_callback(*buttons[b], actions[b], which);
  }
  record->remove_dialog = AddBoldButton(at.remove_x, at.remove_y, at.remove_w, 30, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnRequirementListRemoveDialog, which);
}

// A list of requirements in the fixed font of its columns, under its heading in the same font.
FL_OBJECT* AddRequirementList(int x, int y, int w, int h, const std::string& heading,
                              long callback_data) {
  FL_OBJECT* browser = AddListBrowser(x, y, w, h, heading.c_str(), FL_COL1);
  MakeFixedList(browser);
  fl_set_object_lstyle(browser, FL_FIXEDBOLD_STYLE);
  fl_set_object_lsize(browser, FL_SMALL_SIZE);
  fl_set_object_callback(browser, OnRequirementListBrowser, callback_data);
  return browser;
}

// The program's response-time view: the Performance menu's item and the list dialog.
constexpr int kViewRequirementsItem = 1;

class XfResponseTimeView : public ResponseTimeView {
 public:
  void SetResponseTimeMenuActive(bool active) override {
    // Does nothing while the main form or its menu is not there. The state is not remembered, so
    // the caller has to ask again once the menu exists.
    if (gMainForm == nullptr || gMainForm->performance_menu == nullptr) return;
    fl_set_menu_item_mode(gMainForm->performance_menu, kViewRequirementsItem,
                          active ? FL_PUP_NONE : FL_PUP_GREY);
  }
  void ViewResponseTimeRequirements() override {
    // OpenList tests this as well, but only after OpenForDesign would have reset the controller
    // under the open dialog.
    if (gDesignList.window.Shown()) return;
    TheRequirementListDialog().OpenForDesign();
    OpenList(gDesignList, "Response Time Requirements");
  }
};

}  // namespace

TimestampPointForm* create_form_TimestampPoint() {
  auto* record = new TimestampPointForm;
  record->form = fl_bgn_form(FL_NO_BOX, 304, 288);
  fl_add_box(FL_UP_BOX, 0, 0, 304, 288, "");
  FL_OBJECT* reference_box = fl_add_box(FL_DOWN_BOX, 30, 190, 268, 50, "Map Element Reference :");
  fl_set_object_lalign(reference_box, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(reference_box);
  fl_add_frame(FL_DOWN_FRAME, 30, 110, 250, 40, "");
  record->name = AddLabelledField(FL_NORMAL_INPUT, 30, 30, 250, 40,
                                  "Enter Label for Timestamp Point", FL_ALIGN_TOP_LEFT);
  fl_set_input_maxchars(record->name, Timestamp::kMaxNameLength);
  // The arrows form one group and the two "Element" buttons another. In a single group, choosing
  // an arrow would release the choice between the elements.
  fl_bgn_group();
  const int xs[4] = {40, 100, 170, 230};
  // The digit turns the toolkit's arrow as on a number pad, and without one it points right.
  // Directions 0 to 3 are thus up, down, right and left, and the controller's Direction() is
  // compared with the same numbers.
  const char* arrows[4] = {"@8->", "@2->", "@->", "@4->"};
  for (int i = 0; i < 4; ++i) {
    record->directions[i] = fl_add_button(FL_RADIO_BUTTON, xs[i], 115, 30, 30, arrows[i]);
    fl_set_object_callback(record->directions[i], IgnoreObjectEvent, 0);
  }
  fl_end_group();
  record->ok = AddBoldButton(120, 246, 60, 30, "OK");
  fl_set_object_callback(record->ok, OnTimestampPointOK, 0);
  fl_bgn_group();
  record->previous_completes =
      fl_add_round3dbutton(FL_RADIO_BUTTON, 36, 194, 254, 20, "Previous Element Completes");
  record->next_starts =
      fl_add_round3dbutton(FL_RADIO_BUTTON, 36, 216, 184, 20, "Next Element Starts");
  for (FL_OBJECT* button : {record->previous_completes, record->next_starts}) {
    SetBoldLabel(button);
    fl_set_object_callback(button, IgnoreObjectEvent, 0);
  }
  fl_end_group();
  FL_OBJECT* placement = fl_add_text(FL_NORMAL_TEXT, 26, 81, 92, 26, "Placement");
  fl_set_object_lalign(placement, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  SetBoldLabel(placement);
  fl_end_form();
  return record;
}

ResponseTimeForm* create_form_ResponseTime() {
  auto* record = new ResponseTimeForm;
  // Wide enough for the prompt in two lines, each with a timestamp's name at its limit.
  record->form = fl_bgn_form(FL_NO_BOX, 520, 240);
  fl_add_box(FL_UP_BOX, 0, 0, 520, 240, "");
  // Added before the fields and their labels, as objects are drawn in the order of adding and the
  // filled box would cover them.
  fl_add_box(FL_DOWN_BOX, 20, 50, 480, 130, "");
  record->ok = AddBoldButton(40, 190, 70, 30, "OK");
  fl_set_object_callback(record->ok, OnResponseTimeOKOrCancel, 1);
  record->cancel = AddBoldButton(410, 190, 70, 30, "Cancel");
  fl_set_object_callback(record->cancel, OnResponseTimeOKOrCancel, 0);
  record->response_time =
      AddLabelledField(FL_INT_INPUT, 192, 100, 80, 30, " Response Time (us)", FL_ALIGN_LEFT);
  record->prompt = fl_add_text(FL_NORMAL_TEXT, 20, 8, 480, 38, "Prompt");
  fl_set_object_lalign(record->prompt, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  SetBoldLabel(record->prompt);
  record->percentage =
      AddLabelledField(FL_INT_INPUT, 192, 140, 80, 30, "Percentage", FL_ALIGN_LEFT);
  record->name = AddLabelledField(FL_NORMAL_INPUT, 75, 60, 415, 30, "Name", FL_ALIGN_LEFT);
  fl_set_input_maxchars(record->name, ResponseTimeRequirement::kMaxNameLength);
  fl_end_form();
  return record;
}

RequirementListForm* create_form_ResponseTimeList() {
  auto* record = new RequirementListForm;
  // As wide as the columns of three names at their limit; the requirement's fields below.
  record->form = fl_bgn_form(FL_NO_BOX, 826, 435);
  fl_add_box(FL_UP_BOX, 0, 0, 826, 435, "");
  FL_OBJECT* selected =
      fl_add_box(FL_DOWN_BOX, 193, 250, 440, 135, "Selected Response Time Requirement");
  fl_set_object_lalign(selected, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(selected);
  // The last argument packs dialog 0 and browser 0 into 0. browsers[1] and the prompt are not made
  // for this form, which ShowList allows for.
  record->browsers[0] = AddRequirementList(10, 40, 806, 180, ResponseTimeManager::ListHeading(), 0);
  AddRequirementControls(record, 0,
                         {365, 543, 260, 246, 300, 357, {242, 393, 513}, 345, 350, 395, 127});
  fl_end_form();
  return record;
}

RequirementListForm* create_form_TimestampRequirements() {
  auto* record = new RequirementListForm;
  // The requirements ending at the point above those starting there, each list as wide as the
  // columns of two names at their limit; the prompt takes two lines for the point's longest name.
  record->form = fl_bgn_form(FL_NO_BOX, 640, 534);
  fl_add_box(FL_UP_BOX, 0, 0, 640, 534, "");
  fl_add_box(FL_DOWN_BOX, 14, 52, 612, 266, "");
  FL_OBJECT* selected =
      fl_add_box(FL_DOWN_BOX, 64, 350, 512, 128, "Selected Response Time Requirement");
  fl_set_object_lalign(selected, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(selected);
  AddRequirementControls(record, 1,
                         {254, 432, 360, 254, 400, 258, {213, 314, 414}, 440, 288, 490, 127});
  // Packs to 2 for the upper list and 3 for the lower one, so that OnRequirementListBrowser finds
  // dialog 1 with browser 0 or 1. The flag given to the heading tells the two lists apart.
  record->browsers[0] = AddRequirementList(
      24, 78, 592, 100, ResponseTimeManager::TimestampListHeading(true), kTimestampList + 0);
  record->browsers[1] = AddRequirementList(
      24, 204, 592, 100, ResponseTimeManager::TimestampListHeading(false), kTimestampList + 1);
  record->prompt = fl_add_text(FL_NORMAL_TEXT, 15, 8, 610, 38, "Prompt");
  fl_set_object_lalign(record->prompt, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  SetBoldLabel(record->prompt);
  fl_end_form();
  return record;
}

void CreateTimestampPoint(TimestampFigure* figure) {
  if (figure == nullptr) return;
  if (gPointForm == nullptr) {
    gPointForm = create_form_TimestampPoint();
    // Its close request is OK: the point keeps what the form shows.
    gPointWindow.Attach(gPointForm->form, gPointForm->ok);
  }
  if (gPointWindow.Shown()) return;
  TimestampPointDialog& dialog = TheTimestampPointDialog();
  dialog.SetCloser([] { gPointWindow.Close(); });
  // Must come before the widgets are filled, since the name, direction and element choice are all
  // taken from the controller.
  dialog.Open(figure);
  SetFieldText(gPointForm->name, dialog.Name());
  for (int i = 0; i < 4; ++i) fl_set_button(gPointForm->directions[i], i == dialog.Direction());
  // One answer sets both radio buttons, so exactly one is down. That is why the OK callback reads
  // only previous_completes.
  fl_set_button(gPointForm->next_starts, dialog.NextElementStarts());
  fl_set_button(gPointForm->previous_completes, !dialog.NextElementStarts());
  gPointWindow.Open("Create Timestamp Point");
}

void CreateResponseTimeRequirement(Figure* first, Figure* second) {
  // The cast gives null both for a null figure and for one that is not a HyperedgeFigure; in
  // either case no dialog opens and the controller is left as it was.
  auto* first_figure = dynamic_cast<HyperedgeFigure*>(first);
  auto* second_figure = dynamic_cast<HyperedgeFigure*>(second);
  if (first_figure == nullptr || second_figure == nullptr || gRequirementWindow.Shown()) return;
  TheRequirementDialog().OpenToCreate(first_figure->GetHyperedge(), second_figure->GetHyperedge());
  OpenRequirementDialog();
}

void EditResponseTimeRequirement(ResponseTimeRequirement* requirement) {
  // The window is tested before OpenToEdit, so that a requirement already being worked on is not
  // exchanged for another while its text is on the screen.
  if (requirement == nullptr || gRequirementWindow.Shown()) return;
  TheRequirementDialog().OpenToEdit(requirement);
  OpenRequirementDialog();
}

void ViewTimestampRequirements(Timestamp* timestamp) {
  // A request for a second timestamp is ignored while the list of the first is shown. The design's
  // list has its own window, so both lists can be up together.
  if (timestamp == nullptr || gTimestampList.window.Shown()) return;
  TheTimestampRequirementsDialog().OpenForTimestamp(timestamp);
  OpenList(gTimestampList, "Response Time Requirements");
}

void InstallResponseTimeView() {
  // Its address is handed over for use after this function returns, so the object must be static.
  // It is made once, however often this is called.
  static XfResponseTimeView view;
  SetResponseTimeView(&view);
}
