// "Select Map" and the parent maps dialog: the forms, and callbacks that only move values
// between the widgets and the controllers (controllers/map_selection.h).
#include "ui/forms/select_map_form.h"

#include <string>
#include <vector>

#include "controllers/map_selection.h"
#include "seam/dialogs.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/form_parts.h"
#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

namespace {

// The column titles of the parent maps list, with the blanks that put them over the columns.
constexpr char kParentMapsTitles[] = "Parent Map                                       Stub";

// Null until the first SelectMap call builds the form, which later openings use again.
// PaintSelectMap reads it unchecked, so it may run only after that.
SelectMapForm* gSelect = nullptr;
DialogWindow gSelectWindow;
std::vector<std::string> gSelectLines;  // what the list shows now
ParentMapsForm* gParents = nullptr;
DialogWindow gParentsWindow;

SelectMapDialog& Select() { return TheSelectMapDialog(); }
ParentMapsDialog& Parents() { return TheParentMapsDialog(); }

// Copies the controller's Fields into the widgets, so a callback never has to know which of them
// its event changed. Freezing the form holds back the drawing until the unfreeze, which shows the
// changes in one go.
void PaintSelectMap() {
  const SelectMapFields& fields = Select().Fields();
  fl_freeze_form(gSelect->form);
  fl_set_choice(gSelect->map_type, fields.map_type_item);
  SetUsable(gSelect->map_type, fields.map_type_active);
  // The list is filled again only when it changed, so that choosing a line keeps it scrolled.
  if (fields.lines != gSelectLines) {
    FillBrowser(gSelect->maps, fields.lines);
    gSelectLines = fields.lines;
  }
  ShowSelectedLine(gSelect->maps, fields.selected_line, false);
  // A top line of 0 leaves the list scrolled where it is, since browser lines count from 1.
  if (fields.top_line > 0) fl_set_browser_topline(gSelect->maps, fields.top_line);
  ShowFieldText(gSelect->map_name, fields.map_name);
  SetUsable(gSelect->install, fields.install_active);
  SetUsable(gSelect->rename, fields.rename_active);
  SetUsable(gSelect->delete_map, fields.delete_active);
  SetUsable(gSelect->convert, fields.convert_active);
  fl_set_object_label(gSelect->convert, fields.convert_label.c_str());
  fl_unfreeze_form(gSelect->form);
}

// Wraps the callbacks of this dialog: the event runs only while the controller is open, and the
// widgets are then painted from the controller's new state.
template <typename Event>
void RunSelect(Event event) {
  if (!Select().IsOpen()) return;
  event();
  // Asked again because the event itself may have closed the dialog, as Cancel can; there is then
  // nothing to paint.
  if (Select().IsOpen()) PaintSelectMap();
}

void OnSelectMapMapType(FL_OBJECT* choice, long) {
  RunSelect([choice] { Select().MapTypeChosen(fl_get_choice(choice)); });
}

void OnSelectMapBrowser(FL_OBJECT* browser, long) {
  RunSelect([browser] { Select().LineChosen(fl_get_browser(browser)); });
}

// Runs while the user is typing, and the repaint that follows passes the controller's map_name
// back to the same input.
void OnSelectMapMapName(FL_OBJECT* input, long) {
  RunSelect([input] { Select().MapNameTyped(FieldText(input)); });
}

void OnSelectMapInstall(FL_OBJECT*, long) {
  RunSelect([] { Select().Install(); });
}

// The line is chosen first so that Install works on the one under the pointer. Both calls form one
// event, so the form is painted once, after Install.
void OnSelectMapDoubleClick(FL_OBJECT* browser, long) {
  RunSelect([browser] {
    Select().LineChosen(fl_get_browser(browser));
    Select().Install();
  });
}

void OnSelectMapDeleteMap(FL_OBJECT*, long) {
  RunSelect([] { Select().DeleteMap(); });
}

void OnSelectMapRename(FL_OBJECT*, long) {
  RunSelect([] { Select().Rename(); });
}

void OnSelectMapConvertToPlugin(FL_OBJECT*, long) {
  RunSelect([] { Select().Convert(); });
}

void OnSelectMapCancel(FL_OBJECT*, long) {
  RunSelect([] { Select().Cancel(); });
}

// Choosing a line can only change whether Install is usable, so that button alone is updated and
// the list is left as it is.
void OnParentMapsParentMapStub(FL_OBJECT* browser, long) {
  Parents().LineChosen(fl_get_browser(browser));
  SetUsable(gParents->install, Parents().Fields().install_active);
}

// Serves both the Install button and a double click in the list. The line is therefore read from
// gParents->parents and not from the object passed in, which is the button in the first case.
void OnParentMapsInstall(FL_OBJECT*, long) {
  OnParentMapsParentMapStub(gParents->parents, 0);
  Parents().Install();
}

void OnParentMapsDismiss(FL_OBJECT*, long) { Parents().Dismiss(); }

}  // namespace

// Objects added between fl_bgn_form and fl_end_form belong to the new form. The caller owns the
// record; SelectMap keeps it in gSelect.
SelectMapForm* create_form_SelectMap() {
  auto* record = new SelectMapForm;
  record->form = fl_bgn_form(FL_NO_BOX, 480, 241);
  fl_add_box(FL_UP_BOX, 0, 0, 480, 241, "");
  const SelectMapLayout& at = kSelectMapLayout;
  record->maps =
      LabelledObject(AddList(FL_HOLD_BROWSER, at.maps.x, at.maps.y, at.maps.w, at.maps.h, ""),
                     FL_ALIGN_BOTTOM, OnSelectMapBrowser);
  fl_set_browser_dblclick_callback(record->maps, OnSelectMapDoubleClick, 0);
  record->install = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, at.install.x, at.install.y,
                                                 at.install.w, at.install.h, "Install"),
                                   FL_ALIGN_CENTER, OnSelectMapInstall);
  // Rename, Delete Map and Convert To Plugin stand in a row with gaps of 5: 71 + 73 = 144, then
  // 149; 149 + 97 = 246, then 251. Widening one means moving those to its right.
  record->rename = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 71, 201, 73, 26, "Rename"),
                                  FL_ALIGN_CENTER, OnSelectMapRename);
  record->delete_map =
      LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 149, 201, 97, 26, "Delete Map"),
                     FL_ALIGN_CENTER, OnSelectMapDeleteMap);
  record->convert =
      LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 251, 201, 150, 26, "Convert To Plugin"),
                     FL_ALIGN_CENTER, OnSelectMapConvertToPlugin);
  record->cancel = LabelledObject(
      fl_add_button(FL_NORMAL_BUTTON, at.cancel.x, at.cancel.y, at.cancel.w, at.cancel.h, "Cancel"),
      FL_ALIGN_CENTER, OnSelectMapCancel);
  record->map_type = LabelledObject(fl_add_choice(FL_NORMAL_CHOICE, 151, 9, 102, 28, "Map Type"),
                                    FL_ALIGN_LEFT, OnSelectMapMapType);
  record->map_name = LabelledObject(AddTextField(FL_NORMAL_INPUT, 100, 44, 368, 25, "Map Name"),
                                    FL_ALIGN_LEFT, OnSelectMapMapName);
  fl_end_form();
  MakeChoosableList(record->maps);
  // The bar separates the items, which count from 1: Root Map is 1 and Plugin Map is 2. Both
  // map_type_item and MapTypeChosen use these numbers, so the order must not change alone.
  fl_addto_choice(record->map_type, " Root Map | Plugin Map ");
  MakeBoldChoice(record->map_type);
  // Makes the input call back at each change of its text, not just when the user leaves the field.
  fl_set_input_return(record->map_name, FL_RETURN_CHANGED);
  return record;
}

ParentMapsForm* create_form_ParentMaps() {
  auto* record = new ParentMapsForm;
  // Wider than its first drawing: a line shows whole the stub's name at its limit after a map's
  // name that fills its column.
  record->form = fl_bgn_form(FL_NO_BOX, 630, 194);
  // The box is the form's background, so its size has to follow that of the form.
  fl_add_box(FL_UP_BOX, 0, 0, 630, 194, "");
  record->parents = LabelledObject(AddList(FL_HOLD_BROWSER, 13, 30, 604, 116, kParentMapsTitles),
                                   FL_ALIGN_TOP_LEFT, OnParentMapsParentMapStub);
  fl_set_browser_dblclick_callback(record->parents, OnParentMapsInstall, 0);
  // The two buttons are centred as a pair: 200 is free on the left, and 630 - (352 + 78) = 200 on
  // the right.
  record->install = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 200, 155, 78, 28, "Install"),
                                   FL_ALIGN_CENTER, OnParentMapsInstall);
  record->dismiss = LabelledObject(fl_add_button(FL_NORMAL_BUTTON, 352, 155, 78, 28, "Dismiss"),
                                   FL_ALIGN_CENTER, OnParentMapsDismiss);
  fl_end_form();
  MakeFixedList(record->parents);
  return record;
}

// Does nothing while the window is already up. Otherwise the controller is opened first, because
// the painting and the title both come from its Fields.
void SelectMap(Stub* stub) {
  if (gSelectWindow.Shown()) return;
  if (gSelect == nullptr) {
    gSelect = create_form_SelectMap();
    gSelectWindow.Attach(gSelect->form, gSelect->cancel);
    // Gives the controller a way to take the window down without knowing the toolkit. Set once,
    // together with the form.
    Select().SetCloser([] { gSelectWindow.Close(); });
  }
  Select().Open(stub);
  // The controller may decline to open; no window is shown then.
  if (!Select().IsOpen()) return;
  gSelectLines.clear();
  PaintSelectMap();
  gSelectWindow.Open(Select().Fields().title);
}

// Follows the same order as SelectMap, but fills the list directly: no callback of this dialog
// refills it, so there is no painting function to share.
void ListParentMaps(Map* map, Hyperedge* element) {
  if (gParentsWindow.Shown()) return;
  if (gParents == nullptr) {
    gParents = create_form_ParentMaps();
    gParentsWindow.Attach(gParents->form, gParents->dismiss);
    Parents().SetCloser([] { gParentsWindow.Close(); });
  }
  Parents().Open(map, element);
  if (!Parents().IsOpen()) return;
  const ParentMapsFields& fields = Parents().Fields();
  FillBrowser(gParents->parents, fields.lines);
  SetUsable(gParents->install, fields.install_active);
  gParentsWindow.Open(fields.title);
}
