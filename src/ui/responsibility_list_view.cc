// The main window's "Responsibilities" list: each responsibility the current map uses, once,
// by name, with its description under it.
#include "ui/responsibility_list_view.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "controllers/responsibility_dialog.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "seam/main_window.h"
#include "ui/forms/form_parts.h"
#include "ui/forms/responsibility_dialog.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

// The model lines the list shows, as they were filled.
std::vector<std::string> gLines;

Map* CurrentMap() { return gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr; }

ResponsibilityReference* SelectedReference() {
  const std::vector<int> selected = SelectedBrowserLines(gMainForm->responsibilities);
  if (selected.empty()) return nullptr;
  return FindSelectedResponsibilityReference(CurrentMap(), gLines, selected.front());
}

}  // namespace

void UpdateResponsibilityList() {
  if (gMainForm == nullptr) return;
  FL_OBJECT* list = gMainForm->responsibilities;
  fl_freeze_form(gMainForm->form);
  fl_clear_browser(list);
  const ResponsibilityList shown = ResponsibilityListFor(CurrentMap());
  gLines = shown.lines;
  for (const std::string& line : gLines) fl_add_browser_line(list, ToolkitText(line).c_str());
  if (shown.top_line > 0) fl_set_browser_topline(list, shown.top_line);
  SetUsable(gMainForm->edit_responsibility, false);
  fl_unfreeze_form(gMainForm->form);
}

void OnMainResponsibilities(FL_OBJECT* list, long) {
  // A click on a selected line deselects it in the toolkit; it still picks its entry.
  const int clicked = std::abs(fl_get_browser(list));
  fl_freeze_form(gMainForm->form);
  fl_deselect_browser(list);
  for (int line : EntryLinesAround(gLines, clicked)) fl_select_browser_line(list, line);
  ResponsibilityReference* reference = SelectedReference();
  SetEditedResponsibilityReference(reference);
  SetUsable(gMainForm->edit_responsibility, reference != nullptr);
  fl_unfreeze_form(gMainForm->form);
}

void OnMainEditResponsibility(FL_OBJECT*, long) {
  if (ResponsibilityReference* reference = SelectedReference())
    EditResponsibilityFromList(reference);
}
