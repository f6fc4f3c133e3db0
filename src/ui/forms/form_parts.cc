#include "ui/forms/form_parts.h"

#include <map>

#include "controllers/name_list_dialog.h"
#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

namespace {

// What each browser shows, as given: compared before refilling.
std::map<FL_OBJECT*, std::vector<std::string>>& ShownLines() {
  static std::map<FL_OBJECT*, std::vector<std::string>> shown;
  return shown;
}

}  // namespace

void SetBoldLabel(FL_OBJECT* object) {
  fl_set_object_lsize(object, FL_NORMAL_SIZE);
  fl_set_object_lstyle(object, FL_BOLD_STYLE);
}

FL_OBJECT* AddBoldButton(int x, int y, int w, int h, const char* label) {
  FL_OBJECT* button = fl_add_button(FL_NORMAL_BUTTON, x, y, w, h, label);
  SetBoldLabel(button);
  return button;
}

FL_OBJECT* AddLabelledField(int type, int x, int y, int w, int h, const char* label, int align) {
  FL_OBJECT* field = AddTextField(type, x, y, w, h, label);
  fl_set_object_lalign(field, align);
  SetBoldLabel(field);
  fl_set_object_callback(field, IgnoreObjectEvent, 0);
  return field;
}

void LabelAbove(FL_OBJECT* object) {
  fl_set_object_lalign(object, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(object);
}

FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label) {
  return AddLabelledField(type, x, y, w, h, label, FL_ALIGN_TOP_LEFT);
}

FL_OBJECT* AddListBrowser(int x, int y, int w, int h, const char* label, FL_COLOR background) {
  FL_OBJECT* browser = fl_add_browser(FL_HOLD_BROWSER, x, y, w, h, label);
  fl_set_object_color(browser, background, FL_DARKCYAN);
  fl_set_object_lalign(browser, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(browser);
  fl_set_browser_fontsize(browser, FL_NORMAL_SIZE);
  fl_set_browser_fontstyle(browser, FL_BOLD_STYLE);
  return browser;
}

void SetUsable(FL_OBJECT* object, bool usable) {
  if (usable) {
    fl_activate_object(object);
    fl_set_object_lcol(object, FL_BLACK);
  } else {
    fl_deactivate_object(object);
    fl_set_object_lcol(object, FL_INACTIVE);
  }
}

void SetUsable(std::initializer_list<FL_OBJECT*> objects, bool usable) {
  for (FL_OBJECT* object : objects) SetUsable(object, usable);
}

void SetVisible(FL_OBJECT* object, bool visible) {
  if (visible) {
    fl_show_object(object);
    fl_activate_object(object);
  } else {
    fl_hide_object(object);
    fl_deactivate_object(object);
  }
}

void ShowLines(FL_OBJECT* browser, const std::vector<std::string>& lines) {
  std::vector<std::string>& shown = ShownLines()[browser];
  if (shown == lines && fl_get_browser_maxline(browser) == static_cast<int>(lines.size())) return;
  shown = lines;
  fl_freeze_form(browser->form);
  fl_clear_browser(browser);
  for (const std::string& line : lines) fl_add_browser_line(browser, ToolkitText(line).c_str());
  fl_unfreeze_form(browser->form);
}

void ShowSelectedLine(FL_OBJECT* browser, int line) {
  if (line > 0 && line <= fl_get_browser_maxline(browser)) {
    if (fl_get_browser(browser) != line) fl_select_browser_line(browser, line);
  } else {
    fl_deselect_browser(browser);
  }
}

int ChosenLine(FL_OBJECT* browser) {
  const int line = fl_get_browser(browser);
  return line > 0 ? line : 0;
}

void ShowNameList(const NameListDialog& dialog, const NameListObjects& objects) {
  ShowLines(objects.list, dialog.Lines());
  if (dialog.CurrentState() == NameListDialog::State::kIdle) fl_deselect_browser(objects.list);
  ShowLabel(objects.input, dialog.InputLabel());
  SetFieldText(objects.input, dialog.InputText());
  SetUsable({objects.input, objects.accept, objects.cancel}, dialog.InputActive());
  SetUsable(objects.remove, dialog.DeleteActive());
}

void ShowLabel(FL_OBJECT* object, const std::string& model_text) {
  fl_set_object_label(object, ToolkitText(model_text).c_str());
}
