// The main window's "Responsibilities" list: each responsibility the current map uses, once,
// by name, with its description under it.
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/responsibility_manager.h"
#include "seam/main_window.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

void UpdateResponsibilityList() {
  if (gMainForm == nullptr) return;
  FL_OBJECT* list = gMainForm->responsibilities;
  fl_freeze_form(gMainForm->form);
  fl_clear_browser(list);
  if (gDisplayManager != nullptr && gDisplayManager->CurrentMap() != nullptr) {
    for (const ResponsibilityListEntry& entry :
         ResponsibilityManager::Instance()->ListEntries(gDisplayManager->CurrentMap())) {
      for (const std::string& line : entry.lines)
        fl_add_browser_line(list, ToolkitText(line).c_str());
    }
  }
  fl_deactivate_object(gMainForm->edit_responsibility);
  fl_set_object_lcol(gMainForm->edit_responsibility, FL_INACTIVE);
  fl_unfreeze_form(gMainForm->form);
}
