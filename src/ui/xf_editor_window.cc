/*
 * Puts what the editor state wants shown onto the XForms main form, and enables or greys its menu
 * items. Model text goes through an encoding helper on its way to a widget: fields are filled with
 * SetFieldText, which remembers the model text for reading back, and the label is converted with
 * ToolkitText. Browser lines count from 1. The two canvas resets just hand over to the functions
 * of canvas_view.h.
 */
#include "ui/xf_editor_window.h"

#include "design/responsibility_manager.h"
#include "display/canvas_view.h"
#include "ui/forms/form_parts.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

// Maps menu and Scenarios menu items that follow the navigation.
constexpr int kListParentMapsItem = 5;
constexpr int kViewUcmSetsItem = 7;
constexpr int kAddToUcmSetItem = 8;
constexpr int kRestoreNavigationItem = 9;
// Counts in the Scenarios menu; the item numbers above count in the Maps menu. Each must follow
// its menu's order of items.
constexpr int kRemoveHighlightingItem = 3;

void EnableItem(FL_OBJECT* menu, int item, bool enabled) {
  if (menu != nullptr) fl_set_menu_item_mode(menu, item, enabled ? FL_PUP_NONE : FL_PUP_GREY);
}

// Map names are shown as they stand, never read as the browser's format marks.
std::string PlainLine(const std::string& text) { return LiteralLine(text); }

}  // namespace

void XfEditorWindow::ShowMapFields(const std::string& title, const std::string& description) {
  SetFieldText(form_->map_title, title);
  SetFieldText(form_->description, description);
}

void XfEditorWindow::ShowDescription(const std::string& text, const std::string& label) {
  SetFieldText(form_->description, text);
  fl_set_object_label(form_->description, ToolkitText(label).c_str());
}

void XfEditorWindow::EnableListParentMaps(bool enabled) {
  EnableItem(form_->maps_menu, kListParentMapsItem, enabled);
}

void XfEditorWindow::EnableRestoreNavigation(bool enabled) {
  EnableItem(form_->maps_menu, kRestoreNavigationItem, enabled);
}

void XfEditorWindow::EnableUcmSetItems(bool enabled) {
  EnableItem(form_->maps_menu, kViewUcmSetsItem, enabled);
  EnableItem(form_->maps_menu, kAddToUcmSetItem, enabled);
}

void XfEditorWindow::EnableRemoveHighlighting(bool enabled) {
  EnableItem(form_->scenarios_menu, kRemoveHighlightingItem, enabled);
}

void XfEditorWindow::SetHierarchyLines(const std::vector<std::string>& lines, int selected_line,
                                       int top_line) {
  // Freezing holds back redrawing until the unfreeze below, so the cleared and half-filled browser
  // never shows.
  fl_freeze_form(form_->form);
  fl_clear_browser(form_->decomposition_level);
  for (const std::string& line : lines)
    fl_add_browser_line(form_->decomposition_level, PlainLine(line).c_str());
  // A selected_line of 0 or beyond the last line leaves nothing selected, as clearing dropped the
  // old selection.
  if (selected_line >= 1 && selected_line <= static_cast<int>(lines.size()))
    fl_select_browser_line(form_->decomposition_level, selected_line);
  if (top_line > 0) fl_set_browser_topline(form_->decomposition_level, top_line);
  fl_unfreeze_form(form_->form);
}

void XfEditorWindow::SelectHierarchyLine(int line, int top_line) {
  // The line may come from a list longer than the one now shown; one out of range changes neither
  // selection nor scrolling.
  if (line < 1 || line > fl_get_browser_maxline(form_->decomposition_level)) return;
  fl_select_browser_line(form_->decomposition_level, line);
  if (top_line > 0) fl_set_browser_topline(form_->decomposition_level, top_line);
}

void XfEditorWindow::ReplaceHierarchyLine(int line, const std::string& text) {
  if (line < 1 || line > fl_get_browser_maxline(form_->decomposition_level)) return;
  fl_replace_browser_line(form_->decomposition_level, line, PlainLine(text).c_str());
}

void XfEditorWindow::ShowNavigationMode(const std::string& text) {
  // A scenario's trace names the scenario and its group, which can be wider than the field: the
  // line keeps its start and end around "...".
  ShowFittedLine(form_->navigation_mode, text);
}

// The leading :: matters here and below: without it the method would call itself without end.
void XfEditorWindow::FitMapToWindow() { ::FitMapToWindow(); }

void XfEditorWindow::ResetScrolling() { ::ResetScrolling(); }
