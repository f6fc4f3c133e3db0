// The File menu's commands that need the window's own forms (Specify Design Information, Quit),
// the design-changed hook and the window title. What the commands do to the design lives in
// designfile/design_commands and controllers/main_menu_commands.
#include "ui/file_commands.h"

#include <cstdlib>
#include <string>

#include <forms.h>

#include "controllers/canvas_input.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/design_commands.h"
#include "seam/main_window.h"
#include "ui/forms/common_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"

namespace {

DesignInformationForm* gDesignInformation = nullptr;
DialogWindow gDesignInformationWindow;

void OnDesignInformationOK(FL_OBJECT*, long) {
  const std::string name_text = FieldText(gDesignInformation->design_name);
  const std::string description_text = FieldText(gDesignInformation->description);
  // Closed first, so that the design-changed hook's autosave is no longer held back.
  gDesignInformationWindow.Close();
  ApplyDesignInformation(name_text, description_text);
}

void OnDesignInformationCancel(FL_OBJECT*, long) { gDesignInformationWindow.Close(); }

}  // namespace

void MarkDesignModified() { NoteDesignChanged(gDragInProgress); }

void UpdateWindowTitle() {
  if (gMainForm == nullptr || gMainForm->form == nullptr) return;
  // The title names the file, in the system's encoding.
  fl_set_form_title(gMainForm->form, ToolkitFileName(WindowTitleText()).c_str());
}

int SaveOptionsDialog() { return AskSaveOptions(); }

void EditDesignInformation() {
  if (gDisplayManager == nullptr) return;
  if (gDesignInformation == nullptr) {
    gDesignInformation =
        create_form_DesignInformation(OnDesignInformationOK, OnDesignInformationCancel);
    gDesignInformationWindow.Attach(gDesignInformation->form, gDesignInformation->cancel);
  }
  if (gDesignInformationWindow.Shown()) return;
  const char* description = gDisplayManager->DesignDescription();
  SetFieldText(gDesignInformation->design_name, gDisplayManager->DesignName());
  SetFieldText(gDesignInformation->description, description != nullptr ? description : "");
  gDesignInformationWindow.Open("Enter Design Information");
}

void Quit(int status) {
  if (!ConfirmDiscardDesign()) return;
  if (gMainForm != nullptr && gMainForm->form != nullptr) {
    if (fl_form_is_visible(gMainForm->form)) fl_hide_form(gMainForm->form);
    fl_free_form(gMainForm->form);
    gMainForm->form = nullptr;
  }
  std::exit(status);
}
