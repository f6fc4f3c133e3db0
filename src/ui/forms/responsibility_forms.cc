// Builders of the responsibility dialogs' forms.
#include "ui/forms/responsibility_forms.h"

#include "controllers/dynamic_arrow_dialog.h"
#include "design/dynamic_arrow.h"
#include "design/responsibility.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/form_parts.h"

namespace {

// Builds the widgets of four dialogs, each builder returning a newly allocated record of pointers
// through which a view later reaches them. Whatever is added between fl_bgn_form and fl_end_form
// belongs to that form, at pixel positions counted from its top left corner. Later objects are
// drawn over earlier ones, so backgrounds and frames are added before the widgets that lie on
// them. Radio buttons between fl_bgn_group and fl_end_group release one another, which keeps
// independent choices on one form apart.
FL_OBJECT* AddBrowser(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* browser = AddList(type, x, y, w, h, label);
  LabelAbove(browser);
  MakeChoosableList(browser);
  return browser;
}

}  // namespace

ResponsibilityForm* create_form_Responsibility() {
  // Nothing here frees the record or keeps a pointer to it, so the caller must hold on to the
  // result and reuse it rather than build the form for each opening.
  auto* record = new ResponsibilityForm;
  // Wider than its first design: the two editing modes side by side, and the dynamic pointer's
  // texts and buttons with "Data Stores" and "Service Requests" in one row, show their labels
  // whole only at this width.
  record->form = fl_bgn_form(FL_NO_BOX, 530, 597);
  fl_add_box(FL_UP_BOX, 0, 0, 530, 597, "");
  // Covers y 197 to 544, just above the OK button at 550. The fields inside it have to be added
  // later, or the box would be drawn over them.
  record->characteristics =
      fl_add_box(FL_DOWN_BOX, 15, 197, 500, 347, "Selected Responsibility Characteristics");
  LabelAbove(record->characteristics);
  // Encloses the three arrow buttons: the frame ends at x 98 + 160 = 258, and the last button,
  // Remove, at 181 + 73 = 254.
  record->pointer_frame = fl_add_frame(FL_ENGRAVED_FRAME, 98, 499, 160, 35, "");
  record->mode_frame = fl_add_box(FL_FRAME_BOX, 12, 10, 512, 165, "");
  // Leaves 5 pixels around the cross of placement buttons, which spans x 395 to 485 and y 225 to
  // 315. Moving the box means moving the four buttons with it.
  record->placement_box = fl_add_box(FL_FRAME_BOX, 390, 220, 100, 100, "Label Placement");
  fl_set_object_lalign(record->placement_box, FL_ALIGN_TOP);
  SetBoldLabel(record->placement_box);
  record->ok = AddBoldButton(FL_NORMAL_BUTTON, 150, 550, 82, 30, "OK");
  // Cancel takes its place from the layout table, not from numbers here, so it has to be moved
  // there.
  const FormPlace& cancel = kResponsibilityLayout.cancel;
  record->cancel =
      AddBoldButton(FL_NORMAL_BUTTON, cancel.x, cancel.y, cancel.w, cancel.h, "Cancel");
  record->name = AddInput(FL_NORMAL_INPUT, 22, 220, 289, 29, "Name");
  // Limits the name's length in the field itself; the two multi-line fields get no such limit
  // here.
  fl_set_input_maxchars(record->name, kResponsibilityNameLength);
  record->description = AddInput(FL_MULTILINE_INPUT, 22, 271, 288, 55, "Description");

  // Without a group of their own these buttons would release the editing mode's radio buttons, and
  // the other way round. In the labels the digit gives the arrow's direction as on a numeric
  // keypad: 8 up, 4 left, 2 down, and no digit means right.
  record->placement_group = fl_bgn_group();
  record->right = AddBoldButton(FL_RADIO_BUTTON, 455, 255, 30, 30, "@->");
  record->up = AddBoldButton(FL_RADIO_BUTTON, 425, 225, 30, 30, "@8->");
  record->left = AddBoldButton(FL_RADIO_BUTTON, 395, 255, 30, 30, "@4->");
  record->down = AddBoldButton(FL_RADIO_BUTTON, 425, 285, 30, 30, "@2->");
  fl_end_group();

  record->execution_sequence = AddInput(FL_MULTILINE_INPUT, 22, 438, 489, 53, "Execution Sequence");
  record->add_arrow = AddBoldButton(FL_NORMAL_BUTTON, 101, 506, 40, 22, "Add");
  record->edit_arrow = AddBoldButton(FL_NORMAL_BUTTON, 142, 506, 38, 22, "Edit");
  record->remove_arrow = AddBoldButton(FL_NORMAL_BUTTON, 181, 506, 73, 22, "Remove");
  record->data_stores = AddBoldButton(FL_NORMAL_BUTTON, 261, 506, 101, 28, "Data Stores");
  record->service_requests = AddBoldButton(FL_NORMAL_BUTTON, 364, 506, 148, 27, "Service Requests");
  record->mode_box = fl_add_box(FL_DOWN_BOX, 20, 32, 500, 27, "Editing Mode");
  LabelAbove(record->mode_box);
  record->existing = AddBrowser(FL_HOLD_BROWSER, 21, 82, 490, 83, "Existing Responsibilities");

  record->mode_group = fl_bgn_group();
  record->install_existing =
      fl_add_checkbutton(FL_RADIO_BUTTON, 21, 33, 256, 20, "Install Existing Responsibility");
  SetBoldLabel(record->install_existing);
  record->create_new =
      fl_add_checkbutton(FL_RADIO_BUTTON, 281, 33, 237, 22, "Create New Responsibility");
  SetBoldLabel(record->create_new);
  fl_end_group();

  // A normal browser keeps no selected line, so this list is for reading only; changes go through
  // the Edit Variable Operations button.
  record->variable_operations =
      AddBrowser(FL_NORMAL_BROWSER, 23, 355, 488, 59, "Variable Operations");
  // Two lines of the label font's height, one above the other.
  record->dynamic_text = fl_add_text(FL_NORMAL_TEXT, 20, 497, 76, 18, "Dynamic");
  record->pointer_text = fl_add_text(FL_NORMAL_TEXT, 20, 515, 66, 18, "Pointer");
  for (FL_OBJECT* text : {record->dynamic_text, record->pointer_text}) {
    // FL_ALIGN_LEFT alone would put the label outside the box on its left, where only 20 pixels
    // remain before the form's edge.
    fl_set_object_lalign(text, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    SetBoldLabel(text);
  }
  record->edit_variable_operations =
      AddBoldButton(FL_NORMAL_BUTTON, 313, 328, 198, 23, "Edit Variable Operations");
  fl_end_form();
  return record;
}

VariableOperationsForm* create_form_VariableOperations() {
  auto* record = new VariableOperationsForm;
  // Wider than its first design: the variables' list title, the value buttons and the Add/Edit
  // button's longest label show whole only at this width.
  record->form = fl_bgn_form(FL_NO_BOX, 651, 389);
  fl_add_box(FL_UP_BOX, 0, 0, 651, 389, "");
  // Hold browsers keep the clicked line selected, so the operation and the variable chosen can
  // still be read when a button is pressed later. The expression list below is a normal browser
  // and only displays.
  record->operations = AddBrowser(FL_HOLD_BROWSER, 15, 25, 621, 115, "Variable Operations");
  record->variables =
      AddBrowser(FL_HOLD_BROWSER, 15, 194, 207, 146, "Unreferenced Boolean Variables");
  // Runs from x 282 to 636, and the last of the three value buttons on it ends at 429 + 204 = 633.
  // A longer button label needs a wider box.
  record->value_box = fl_add_box(FL_DOWN_BOX, 282, 197, 354, 41, "New Variable Value");
  LabelAbove(record->value_box);
  record->value_group = fl_bgn_group();
  record->value_true = fl_add_round3dbutton(FL_RADIO_BUTTON, 287, 203, 66, 24, "True");
  record->value_false = fl_add_round3dbutton(FL_RADIO_BUTTON, 355, 203, 72, 24, "False");
  record->value_expression =
      fl_add_round3dbutton(FL_RADIO_BUTTON, 429, 203, 204, 24, "Expression Evaluation");
  for (FL_OBJECT* button : {record->value_true, record->value_false, record->value_expression})
    SetBoldLabel(button);
  fl_end_group();
  record->expression = AddBrowser(FL_NORMAL_BROWSER, 282, 266, 354, 73, "Logical Expression");
  record->edit_expression = AddBoldButton(FL_NORMAL_BUTTON, 498, 243, 138, 20, "Edit Expression");
  record->remove_dialog = AddBoldButton(FL_NORMAL_BUTTON, 260, 348, 130, 28, "Remove Dialog");
  record->add_edit =
      AddBoldButton(FL_NORMAL_BUTTON, 59, 147, 264, 22, "Add/Edit Variable Operation");
  record->delete_operation =
      AddBoldButton(FL_NORMAL_BUTTON, 371, 147, 218, 22, "Delete Selected Operation");
  fl_end_form();
  return record;
}

DynamicArrowForm* create_form_DynamicArrow() {
  auto* record = new DynamicArrowForm;
  record->form = fl_bgn_form(FL_NO_BOX, 341, 412);
  fl_add_box(FL_UP_BOX, 0, 0, 341, 412, "");
  fl_add_box(FL_UP_BOX, 20, 10, 300, 350, "");
  record->ok = AddBoldButton(FL_NORMAL_BUTTON, 50, 370, 90, 30, "OK");
  record->cancel = AddBoldButton(FL_NORMAL_BUTTON, 200, 370, 90, 30, "Cancel");

  // A cross of buttons around the point (210, 70).
  fl_bgn_group();
  record->positions[0] = AddBoldButton(FL_RADIO_BUTTON, 210, 40, 30, 30, "@8->");
  record->positions[2] = AddBoldButton(FL_RADIO_BUTTON, 240, 70, 30, 30, "@->");
  record->positions[3] = AddBoldButton(FL_RADIO_BUTTON, 180, 70, 30, 30, "@4->");
  record->positions[1] = AddBoldButton(FL_RADIO_BUTTON, 210, 100, 30, 30, "@2->");
  fl_end_group();

  fl_bgn_group();
  for (int type = 0; type < 5; ++type) {
    // The buttons stand 40 pixels apart: type 0 at y 30, type 4 at 30 + 160 = 190, ending at 220
    // above the slider at 240. A sixth type would need a larger types array and would run into the
    // slider.
    FL_OBJECT* button = fl_add_bitmapbutton(FL_RADIO_BUTTON, 50, 30 + 40 * type, 70, 30, "");
    // The toolkit makes its own copy of the picture.
    ArrowTypeBitmap bitmap = DynamicArrowTypeBitmap(type);
    fl_set_bitmapbutton_data(button, kArrowBitmapWidth, kArrowBitmapHeight, bitmap.data());
    record->types[type] = button;
  }
  fl_end_group();

  fl_bgn_group();
  // Moved left and widened from their first design, so that their labels show whole.
  record->into_path = AddBoldButton(FL_RADIO_BUTTON, 130, 160, 79, 30, "Into Path");
  record->out_of_path = AddBoldButton(FL_RADIO_BUTTON, 211, 160, 98, 30, "Out of path");
  fl_end_group();

  record->length = fl_add_valslider(FL_HOR_SLIDER, 50, 240, 250, 20, "Length");
  SetBoldLabel(record->length);
  // The slider's ends and the pool name's limit come from named constants, so the widgets follow
  // when those change.
  fl_set_slider_bounds(record->length, kArrowLengthMinimum, kArrowLengthMaximum);
  record->source_pool = AddInput(FL_NORMAL_INPUT, 50, 310, 250, 30, "Source Pool Name");
  fl_set_input_maxchars(record->source_pool, kSourcePoolLength);
  fl_end_form();
  return record;
}

ReplaceReferencesForm* create_form_ReplaceReferences() {
  auto* record = new ReplaceReferencesForm;
  // A little wider than its first design: the two lists' titles stand apart side by side and
  // "Deselect References" shows whole only so.
  record->form = fl_bgn_form(FL_NO_BOX, 406, 358);
  fl_add_box(FL_UP_BOX, 0, 0, 406, 358, "");
  fl_add_frame(FL_ENGRAVED_FRAME, 10, 9, 387, 296, "");
  // Several lines can be selected together in this multi browser, but only one in the hold browser
  // beside it, so many sources can go to one target.
  record->replace_from = AddBrowser(FL_MULTI_BROWSER, 15, 29, 176, 235, "Replace References To");
  record->replace_with = AddBrowser(FL_HOLD_BROWSER, 212, 29, 176, 235, "With References To");
  record->deselect = AddBoldButton(FL_NORMAL_BUTTON, 16, 272, 175, 26, "Deselect References");
  record->replace = AddBoldButton(FL_NORMAL_BUTTON, 229, 272, 143, 26, "Replace");
  record->dismiss = AddBoldButton(FL_NORMAL_BUTTON, 154, 317, 98, 31, "Dismiss");
  fl_end_form();
  return record;
}
