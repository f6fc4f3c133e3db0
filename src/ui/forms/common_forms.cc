// Builders of the shared small dialogs' forms.
#include "ui/forms/common_forms.h"

#include <algorithm>

#include "ui/forms/form_parts.h"

namespace {

// The input box's size and its field's width when the prompt is short.
constexpr int kInputBoxWidth = 410;
constexpr int kInputBoxHeight = 120;
constexpr int kInputFieldWidth = 382;

}  // namespace

TwoFieldsForm* create_form_TwoFields() {
  auto* record = new TwoFieldsForm;
  record->form = fl_bgn_form(FL_NO_BOX, 392, 167);
  fl_add_box(FL_UP_BOX, 0, 0, 392, 167, "");
  record->input1 = AddInput(FL_NORMAL_INPUT, 17, 29, 355, 27, "Input1");
  record->input2 = AddInput(FL_NORMAL_INPUT, 17, 77, 355, 27, "Input2");
  record->accept = AddBoldButton(64, 119, 102, 31, "Accept");
  record->cancel = AddBoldButton(220, 119, 102, 31, "Cancel");
  fl_end_form();
  return record;
}

InputForm* create_form_Input() {
  auto* record = new InputForm;
  record->form = fl_bgn_form(FL_NO_BOX, kInputBoxWidth, kInputBoxHeight);
  fl_add_box(FL_UP_BOX, 0, 0, kInputBoxWidth, kInputBoxHeight, "");
  // The frame and the field grow with the box for a long prompt; the buttons keep their size.
  FL_OBJECT* frame = fl_add_box(FL_FRAME_BOX, 8, 6, 394, 68, "");
  record->input = AddInput(FL_NORMAL_INPUT, 14, 34, kInputFieldWidth, 28, "");
  for (FL_OBJECT* stretching : {frame, record->input})
    fl_set_object_gravity(stretching, FL_NorthWest, FL_NorthEast);
  record->cancel = AddBoldButton(30, 84, 80, 26, "Cancel");
  fl_set_object_shortcut(record->cancel, "^[", 1);
  record->ok = fl_add_button(FL_RETURN_BUTTON, 165, 84, 80, 26, "Ok");
  SetBoldLabel(record->ok);
  record->clear = AddBoldButton(300, 84, 80, 26, "Clear");
  for (FL_OBJECT* button : {record->cancel, record->ok, record->clear})
    fl_set_object_resize(button, FL_RESIZE_NONE);
  fl_end_form();
  return record;
}

void SetInputPrompt(InputForm* box, const std::string& prompt) {
  fl_set_object_label(box->input, prompt.c_str());
  const int text = fl_get_string_width(box->input->lstyle, box->input->lsize, prompt.c_str(),
                                       static_cast<int>(prompt.size()));
  // The prompt stands above the field, from its left edge: the field is as wide as the prompt
  // and a little more.
  const int wider = std::max(0, text + 4 - kInputFieldWidth);
  fl_set_form_size(box->form, kInputBoxWidth + wider, kInputBoxHeight);
}

QuestionForm* create_form_Question() {
  auto* record = new QuestionForm;
  record->form = fl_bgn_form(FL_NO_BOX, 480, 130);
  fl_add_box(FL_UP_BOX, 0, 0, 480, 130, "");
  record->first = AddBoldButton(10, 81, 224, 37, "");
  record->second = AddBoldButton(243, 81, 224, 37, "");
  record->line1 = fl_add_text(FL_NORMAL_TEXT, 13, 12, 452, 28, "");
  SetBoldLabel(record->line1);
  record->line2 = fl_add_text(FL_NORMAL_TEXT, 13, 43, 452, 28, "");
  SetBoldLabel(record->line2);
  fl_end_form();
  return record;
}

StringParagraphForm* create_form_StringParagraph() {
  auto* record = new StringParagraphForm;
  record->form = fl_bgn_form(FL_NO_BOX, 308, 240);
  fl_add_box(FL_UP_BOX, 0, 0, 308, 240, "");
  record->frame = fl_add_frame(FL_ENGRAVED_FRAME, 14, 12, 277, 164, "");
  record->string = AddInput(FL_NORMAL_INPUT, 24, 37, 255, 30, "String");
  record->paragraph = AddInput(FL_MULTILINE_INPUT, 24, 87, 255, 80, "Paragraph");
  record->accept = AddBoldButton(40, 190, 100, 30, "Accept");
  record->cancel = AddBoldButton(170, 190, 100, 30, "Cancel");
  fl_end_form();
  return record;
}

ScanErrorLogForm* create_form_ScanErrorLog(FL_CALLBACKPTR on_clear_log, FL_CALLBACKPTR on_dismiss) {
  auto* record = new ScanErrorLogForm;
  record->form = fl_bgn_form(FL_NO_BOX, 428, 203);
  fl_add_box(FL_UP_BOX, 0, 0, 428, 203, "");
  record->browser = fl_add_browser(FL_NORMAL_BROWSER, 14, 12, 400, 130, "");
  fl_set_object_callback(record->browser, IgnoreObjectEvent, 0);
  record->clear_log = AddBoldButton(64, 158, 120, 28, "Clear Log");
  fl_set_object_callback(record->clear_log, on_clear_log, 0);
  record->dismiss = AddBoldButton(229, 157, 120, 28, "Dismiss");
  fl_set_object_callback(record->dismiss, on_dismiss, 0);
  fl_end_form();
  return record;
}

HelpForm* create_form_Help(FL_CALLBACKPTR on_close) {
  auto* record = new HelpForm;
  record->form = fl_bgn_form(FL_NO_BOX, 474, 484);
  fl_add_box(FL_UP_BOX, 0, 0, 474, 484, "");
  record->text = fl_add_browser(FL_NORMAL_BROWSER, 19, 17, 437, 420, "");
  fl_set_object_gravity(record->text, FL_NorthWest, FL_SouthEast);
  record->close = AddBoldButton(200, 443, 84, 28, "Close");
  fl_set_object_gravity(record->close, FL_South, FL_South);
  fl_set_object_callback(record->close, on_close, 0);
  fl_end_form();
  return record;
}

DesignInformationForm* create_form_DesignInformation(FL_CALLBACKPTR on_ok,
                                                     FL_CALLBACKPTR on_cancel) {
  auto* record = new DesignInformationForm;
  record->form = fl_bgn_form(FL_NO_BOX, 501, 273);
  fl_add_box(FL_UP_BOX, 0, 0, 501, 273, "");
  record->frame = fl_add_frame(FL_ENGRAVED_FRAME, 14, 16, 472, 192, "");
  record->design_name = AddInput(FL_NORMAL_INPUT, 24, 42, 450, 30, "Design Name");
  fl_set_object_callback(record->design_name, IgnoreObjectEvent, 0);
  record->description = AddInput(FL_MULTILINE_INPUT, 24, 98, 448, 99, "Description");
  fl_set_object_callback(record->description, IgnoreObjectEvent, 0);
  record->ok = AddBoldButton(100, 220, 100, 30, "OK");
  fl_set_object_callback(record->ok, on_ok, 0);
  record->cancel = AddBoldButton(300, 220, 100, 30, "Cancel");
  fl_set_object_callback(record->cancel, on_cancel, 0);
  fl_end_form();
  return record;
}
