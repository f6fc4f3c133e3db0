// The condition panel's side of the seam (seam/main_window.h) and its callbacks.
#include "ui/condition_panel_view.h"

#include <string>

#include "controllers/condition_panel.h"
#include "seam/main_window.h"
#include "ui/forms/form_parts.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

ConditionPanel gConditionPanel;

struct ListObjects {
  FL_OBJECT* browser;
  FL_OBJECT* add;
  FL_OBJECT* edit;
  FL_OBJECT* remove;
};

ListObjects Objects(int list) {
  if (list == 0) {
    return {gMainForm->first_condition_list, gMainForm->add_first, gMainForm->edit_first,
            gMainForm->delete_first};
  }
  return {gMainForm->second_condition_list, gMainForm->add_second, gMainForm->edit_second,
          gMainForm->delete_second};
}

bool ValidList(long list) { return list == 0 || list == 1; }

// The browser reads a line starting with "@" as formatting: "@@" shows the "@" itself.
std::string BrowserText(const std::string& text) {
  std::string shown = ToolkitText(text);
  if (!shown.empty() && shown[0] == '@') shown.insert(0, "@");
  return shown;
}

// The caption in the largest of the label sizes that shows it whole over the panel's frame: the
// long captions ("Triggering events for Waiting place") are wider than the frame at 14 points.
void ShowCaption(FL_OBJECT* browser, const std::string& caption) {
  const std::string shown = ToolkitText(caption);
  // The label stands centred over its browser, a few pixels in from the frame on either side.
  const int room = gMainForm->condition_frame->w - 6;
  int size = FL_SMALL_SIZE;
  for (int candidate : {FL_MEDIUM_SIZE, FL_NORMAL_SIZE}) {
    const int width = fl_get_string_width(FL_BOLD_STYLE, candidate, shown.c_str(),
                                          static_cast<int>(shown.size()));
    if (width <= room) {
      size = candidate;
      break;
    }
  }
  fl_set_object_lsize(browser, size);
  fl_set_object_label(browser, shown.c_str());
}

void ShowEditButtons(int list) {
  const ListObjects objects = Objects(list);
  const bool selected = gConditionPanel.HasSelection(list);
  SetUsable(objects.edit, selected);
  SetUsable(objects.remove, selected);
}

void FillBrowser(int list) {
  FL_OBJECT* browser = Objects(list).browser;
  fl_clear_browser(browser);
  for (const ConditionLine& line : gConditionPanel.Lines(list)) {
    const std::string shown = BrowserText(line.text);
    fl_add_browser_line(browser,
                        line.kind == ConditionLine::kName ? ("@b" + shown).c_str() : shown.c_str());
  }
  ShowEditButtons(list);
}

}  // namespace

void ShowConditionPanel(ConditionPanelSource& source) {
  gConditionPanel.Show(source);
  if (gMainForm == nullptr) return;
  fl_freeze_form(gMainForm->form);
  for (int list = 0; list < 2; ++list) {
    const ListObjects objects = Objects(list);
    ShowCaption(objects.browser, gConditionPanel.Caption(list));
    SetUsable(objects.browser, true);
    SetUsable(objects.add, true);
    FillBrowser(list);
  }
  fl_unfreeze_form(gMainForm->form);
}

void ClearConditionPanel() {
  gConditionPanel.Clear();
  if (gMainForm == nullptr) return;
  fl_freeze_form(gMainForm->form);
  for (int list = 0; list < 2; ++list) {
    const ListObjects objects = Objects(list);
    fl_clear_browser(objects.browser);
    fl_set_object_label(objects.browser, "");
    for (FL_OBJECT* object : {objects.browser, objects.add, objects.edit, objects.remove})
      SetUsable(object, false);
  }
  fl_unfreeze_form(gMainForm->form);
}

void WithdrawConditionPanelSource(const ConditionPanelSource* source) {
  if (gConditionPanel.Shows(source)) ClearConditionPanel();
}

void OnMainConditionBrowser(FL_OBJECT* object, long list) {
  if (!ValidList(list)) return;
  const int line = fl_get_browser(object);
  fl_freeze_form(gMainForm->form);
  fl_deselect_browser(object);
  for (int selected : gConditionPanel.Click(static_cast<int>(list), line))
    fl_select_browser_line(object, selected);
  ShowEditButtons(static_cast<int>(list));
  fl_unfreeze_form(gMainForm->form);
}

// Add starts with no condition selected in its list, whatever the prompt's answer.
void OnMainAddCondition(FL_OBJECT*, long list) {
  if (!ValidList(list)) return;
  gConditionPanel.Add(static_cast<int>(list));
  FillBrowser(static_cast<int>(list));
}

void OnMainEditCondition(FL_OBJECT*, long list) {
  if (ValidList(list) && gConditionPanel.Edit(static_cast<int>(list)))
    FillBrowser(static_cast<int>(list));
}

void OnMainDeleteCondition(FL_OBJECT*, long list) {
  if (ValidList(list) && gConditionPanel.Delete(static_cast<int>(list)))
    FillBrowser(static_cast<int>(list));
}
