// The dialogs' form objects and what their views do with them.
#include "ui/forms/form_objects.h"

#include "ui/text_fields.h"
#include "ui/toolkit_text.h"

// Sets size and style only; the label's place is left as it was, which is why LabelAbove sets the
// alignment itself.
void BoldLabel(FL_OBJECT* object) {
  fl_set_object_lsize(object, FL_NORMAL_SIZE);
  fl_set_object_lstyle(object, FL_BOLD_STYLE);
}

void LabelAbove(FL_OBJECT* object) {
  fl_set_object_lalign(object, FL_ALIGN_TOP_LEFT);
  BoldLabel(object);
}

FL_OBJECT* AddInput(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* input = AddTextField(type, x, y, w, h, label);
  LabelAbove(input);
  return input;
}

FL_OBJECT* AddButton(int x, int y, int w, int h, const char* label) {
  return AddButton(FL_NORMAL_BUTTON, x, y, w, h, label);
}

FL_OBJECT* AddButton(int type, int x, int y, int w, int h, const char* label) {
  FL_OBJECT* button = fl_add_button(type, x, y, w, h, label);
  BoldLabel(button);
  return button;
}

void SetCallbacks(std::initializer_list<std::pair<FL_OBJECT*, FL_CALLBACKPTR>> callbacks) {
  for (const auto& [object, callback] : callbacks) fl_set_object_callback(object, callback, 0);
}

// Deactivating an object doesn't change its look, so the label's colour is set along with it.
// Enabling sets black, not the colour the label had before.
void SetObjectEnabled(FL_OBJECT* object, bool enabled) {
  if (enabled) {
    fl_activate_object(object);
    fl_set_object_lcol(object, FL_BLACK);
  } else {
    fl_deactivate_object(object);
    fl_set_object_lcol(object, FL_INACTIVE);
  }
}

void ShowBrowserLines(FL_OBJECT* browser, const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  // The browser holds texts in the toolkit's encoding, so the lines are converted before they are
  // compared; a model line outside plain ASCII might otherwise never match.
  for (const std::string& line : lines) shown.push_back(ToolkitText(line));
  bool same = fl_get_browser_maxline(browser) == static_cast<int>(shown.size());
  for (std::size_t i = 0; same && i < shown.size(); ++i) {
    const char* line = fl_get_browser_line(browser, static_cast<int>(i) + 1);
    same = line != nullptr && shown[i] == line;
  }
  if (same) return;
  // Freezing the form holds back drawing until the list is full again, so that the refill doesn't
  // flicker.
  fl_freeze_form(browser->form);
  fl_clear_browser(browser);
  for (const std::string& line : shown) fl_add_browser_line(browser, line.c_str());
  fl_unfreeze_form(browser->form);
}

void SelectBrowserLine(FL_OBJECT* browser, int line) {
  // The old selection is cleared first because selecting a line in a multi browser adds to it. A
  // line below 1 or past the end then leaves nothing selected.
  fl_deselect_browser(browser);
  if (line >= 1 && line <= fl_get_browser_maxline(browser)) fl_select_browser_line(browser, line);
}

std::vector<int> SelectedBrowserLines(FL_OBJECT* browser) {
  std::vector<int> lines;
  const int count = fl_get_browser_maxline(browser);
  for (int line = 1; line <= count; ++line) {
    if (fl_isselected_browser_line(browser, line)) lines.push_back(line);
  }
  return lines;
}
