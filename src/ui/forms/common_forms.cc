// Builders of the shared small dialogs' forms.
#include "ui/forms/common_forms.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "ui/forms/form_layouts.h"
#include "ui/forms/form_parts.h"

namespace {

// The scan-error log's lines, in the browser's plain style.
constexpr int kLogFontSize = FL_NORMAL_SIZE;

// The help window's width for a narrow text.
constexpr int kHelpWidth = 474;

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

namespace {

// The lines of a box grow no wider than this (less on a narrower screen), longer ones are broken;
// a button is as wide as its label with this much room on either side, or wider.
constexpr int kButtonPadding = 16;
constexpr int kWidestMessageText = 720;
constexpr int kMessageMargin = MessageBoxLayout::kMargin;

MessageForm* CreateMessageForm(const MessageBoxLayout& look) {
  auto* record = new MessageForm;
  record->form = fl_bgn_form(FL_NO_BOX, look.width, look.Height());
  record->background = fl_add_box(FL_UP_BOX, 0, 0, look.width, look.Height(), "");
  record->text = fl_add_text(FL_NORMAL_TEXT, kMessageMargin, MessageBoxLayout::kTextTop,
                             look.width - 2 * kMessageMargin, look.text_height, "");
  SetBoldLabel(record->text);
  for (int i = 0; i < look.buttons; ++i) {
    const FormPlace place = look.Button(i);
    record->buttons[i] = AddBoldButton(place.x, place.y, place.w, place.h, "");
  }
  fl_end_form();
  // The box keeps the size its text gives it.
  for (FL_OBJECT* object = record->form->first; object != nullptr; object = object->next)
    fl_set_object_resize(object, FL_RESIZE_NONE);
  return record;
}

const MessageBoxLayout& LookOf(const MessageForm* box) {
  if (box->buttons[2] != nullptr) return kChoiceLayout;
  return box->buttons[1] != nullptr ? kQuestionLayout : kAlertLayout;
}

int LabelWidth(const FL_OBJECT* object, const std::string& text) {
  return fl_get_string_width(object->lstyle, object->lsize, text.c_str(),
                             static_cast<int>(text.size()));
}

}  // namespace

MessageForm* create_form_Choice() { return CreateMessageForm(kChoiceLayout); }

MessageForm* create_form_Question() { return CreateMessageForm(kQuestionLayout); }

MessageForm* create_form_Alert() { return CreateMessageForm(kAlertLayout); }

void SetMessageText(MessageForm* box, const std::vector<std::string>& lines,
                    const std::vector<std::string>& labels) {
  const MessageBoxLayout& look = LookOf(box);
  FL_OBJECT* text = box->text;
  // The label is drawn this far in from the text object's edges.
  const int inset = 8;
  int room = kWidestMessageText;
  if (fl_scrw > 0) room = std::min(room, fl_scrw - 4 * kMessageMargin - 2 * inset);
  std::string shown;
  int text_width = 0;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    for (const std::string& part : WrapInFont(line, room, text->lstyle, text->lsize)) {
      shown += (shown.empty() ? "" : "\n") + part;
      text_width = std::max(text_width, LabelWidth(text, part));
    }
  }
  // A label starting with '@' would be drawn as a symbol.
  if (!shown.empty() && shown[0] == '@') shown.insert(0, " ");
  int width = 0, height = 0;
  fl_get_string_dimension(text->lstyle, text->lsize, shown.c_str(), static_cast<int>(shown.size()),
                          &width, &height);

  int count = 0, button_width = look.button_width;
  for (FL_OBJECT* button : box->buttons) {
    if (button == nullptr) continue;
    const std::string label = count < static_cast<int>(labels.size()) ? labels[count] : "";
    fl_set_object_label(button, label.c_str());
    button_width = std::max(button_width, LabelWidth(button, label) + 2 * kButtonPadding);
    ++count;
  }
  const int buttons_width = count * button_width + (count - 1) * MessageBoxLayout::kButtonGap;
  // The box at the size its lines and labels need, at least its smallest.
  const MessageBoxLayout sized{std::max({look.width, text_width + 2 * (kMessageMargin + inset),
                                         buttons_width + 2 * kMessageMargin}),
                               button_width, look.button_height,
                               std::max(look.text_height, height + 4), count};

  fl_freeze_form(box->form);
  fl_set_form_size(box->form, sized.width, sized.Height());
  fl_set_object_geometry(box->background, 0, 0, sized.width, sized.Height());
  fl_set_object_geometry(text, kMessageMargin, MessageBoxLayout::kTextTop,
                         sized.width - 2 * kMessageMargin, sized.text_height);
  fl_set_object_label(text, shown.c_str());
  for (int i = 0; i < count; ++i) {
    const FormPlace place = sized.Button(i);
    fl_set_object_geometry(box->buttons[i], place.x, place.y, place.w, place.h);
  }
  fl_unfreeze_form(box->form);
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
  record->browser = AddList(FL_NORMAL_BROWSER, 14, 12, 400, 130, "");
  fl_set_object_callback(record->browser, IgnoreObjectEvent, 0);
  fl_set_browser_fontsize(record->browser, kLogFontSize);
  record->clear_log = AddBoldButton(64, 158, 120, 28, "Clear Log");
  fl_set_object_callback(record->clear_log, on_clear_log, 0);
  record->dismiss = AddBoldButton(229, 157, 120, 28, "Dismiss");
  fl_set_object_callback(record->dismiss, on_dismiss, 0);
  fl_end_form();
  return record;
}

void AddLogMessage(ScanErrorLogForm* log, const std::string& shown_text) {
  FL_OBJECT* browser = log->browser;
  // Beside the text: the browser's border and margins and its vertical scroll bar.
  const int room = browser->w - 2 * std::abs(browser->bw) - 8 - 20;
  for (std::string& line : WrapInFont(shown_text, room, FL_NORMAL_STYLE, kLogFontSize)) {
    // The browser reads a line starting with '@' as formatting; a blank keeps it as it stands.
    if (!line.empty() && line[0] == '@') line.insert(0, " ");
    fl_add_browser_line(browser, line.c_str());
  }
}

HelpForm* create_form_Help(FL_CALLBACKPTR on_close) {
  auto* record = new HelpForm;
  record->form = fl_bgn_form(FL_NO_BOX, kHelpWidth, 484);
  FL_OBJECT* background = fl_add_box(FL_UP_BOX, 0, 0, kHelpWidth, 484, "");
  fl_set_object_gravity(background, FL_NorthWest, FL_SouthEast);
  record->text = AddList(FL_NORMAL_BROWSER, 19, 17, kHelpWidth - 37, 420, "");
  fl_set_object_gravity(record->text, FL_NorthWest, FL_SouthEast);
  fl_set_browser_fontsize(record->text, FL_NORMAL_SIZE);
  // The help text is laid out in columns.
  fl_set_browser_fontstyle(record->text, FL_FIXED_STYLE);
  record->close = AddBoldButton(195, 443, 84, 28, "Close");
  fl_set_object_gravity(record->close, FL_South, FL_South);
  fl_set_object_resize(record->close, FL_RESIZE_NONE);
  fl_set_object_callback(record->close, on_close, 0);
  fl_end_form();
  return record;
}

void SetHelpText(HelpForm* help, const std::vector<std::string>& lines) {
  fl_freeze_form(help->form);
  fl_clear_browser(help->text);
  int widest = 0;
  for (const std::string& line : lines) {
    fl_add_browser_line(help->text, line.c_str());
    // A line's leading codes ("@b", "@c") take no room; a bold line is as wide in the fixed font.
    std::size_t text = 0;
    while (text + 1 < line.size() && line[text] == '@' && line[text + 1] != '@') text += 2;
    const std::string shown = line.substr(text);
    widest = std::max(widest, fl_get_string_width(FL_FIXEDBOLD_STYLE, FL_NORMAL_SIZE, shown.c_str(),
                                                  static_cast<int>(shown.size())));
  }
  // Beside the text: the browser's border, its margins and its vertical scroll bar, and the
  // window's margins.
  const int chrome = 2 * 19 + 2 * std::abs(help->text->bw) + 8 + 20;
  fl_set_form_size(help->form, std::max(kHelpWidth, widest + chrome), help->form->h);
  fl_unfreeze_form(help->form);
}

DesignInformationForm* create_form_DesignInformation(FL_CALLBACKPTR on_ok,
                                                     FL_CALLBACKPTR on_cancel) {
  auto* record = new DesignInformationForm;
  record->form = fl_bgn_form(FL_NO_BOX, 501, 273);
  fl_add_box(FL_UP_BOX, 0, 0, 501, 273, "");
  record->frame = fl_add_frame(FL_ENGRAVED_FRAME, 14, 16, 472, 192, "");
  record->design_name = AddInput(FL_NORMAL_INPUT, 24, 42, 450, 30, "Design Name");
  fl_set_input_maxchars(record->design_name, kDesignNameLength);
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
