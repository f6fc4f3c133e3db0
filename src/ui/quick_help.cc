// The Quick Help window: the help text in a browser of its own, read once from the installation
// directory. It is not a dialog: the main window stays active while it is shown.
#include <fstream>
#include <string>
#include <vector>

#include "designfile/design_file_names.h"
#include "seam/toolkit.h"
#include "ui/forms/common_forms.h"
#include "ui/main_menus.h"
#include "ui/toolkit_text.h"

namespace {

HelpForm* gHelpForm = nullptr;

}  // namespace

std::string HelpFileName() { return InstalledFilePath("tarvik-help.txt"); }

void ShowHelp() {
  if (gHelpForm == nullptr) {
    std::ifstream file(HelpFileName());
    if (!file) {
      ShowAlert("Error: Required help file not found",
                "The required file tarvik-help.txt was not found.",
                "Please install this file in the directory pointed to by TARVIK_HOME.");
      return;
    }
    gHelpForm = create_form_Help(OnHelpClose);
    fl_set_form_atclose(gHelpForm->form, OnHelpWindowClose, nullptr);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(ToolkitText(line));
    }
    SetHelpText(gHelpForm, lines);
  }
  if (fl_form_is_visible(gHelpForm->form)) {
    fl_raise_form(gHelpForm->form);
    return;
  }
  fl_show_form(gHelpForm->form, FL_PLACE_CENTERFREE, FL_FULLBORDER, "Tarvik Help");
}

void OnHelpClose(FL_OBJECT*, long) {
  if (gHelpForm != nullptr) fl_hide_form(gHelpForm->form);
}

int OnHelpWindowClose(FL_FORM* form, void*) {
  fl_hide_form(form);
  // The form stays built; the toolkit must not destroy it.
  return FL_IGNORE;
}
