// The File commands' work on the design, apart from the toolkit.
#include "designfile/design_commands.h"

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "designfile/autosave.h"
#include "designfile/design_file_names.h"
#include "designfile/design_writer.h"
#include "designfile/open_design_file.h"
#include "output/replacing_file.h"
#include "seam/editor_window.h"
#include "seam/main_window.h"
#include "seam/modal_state.h"
#include "seam/toolkit.h"

namespace {

bool gDesignModified = false;

// A new design has no file yet and nothing to save.
void ForgetDesignFile() {
  gDesignFileName.clear();
  gDesignFilePath.clear();
  gDesignModified = false;
}

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDesignFile);

// Asks for the file to save into. The name gets ".ucm" when it lacks it; a chosen directory
// (no file name) counts as nothing chosen.
bool AskSaveName(std::string& name, std::string& path) {
  std::string chosen;
  {
    // The file selector counts as a dialog: no autosave while it is up.
    DialogOpenScope selector_open;
    if (!ChooseFile("Save File", "Save as Filename", "", "*.ucm", gDesignFileName, chosen))
      return false;
  }
  path = DesignFilePath(chosen);
  if (path.empty()) return false;
  name = path.substr(path.rfind('/') + 1);
  return true;
}

}  // namespace

bool DesignModified() { return gDesignModified; }

void SetDesignModified(bool modified) { gDesignModified = modified; }

std::string WindowTitleText() {
  std::string shown;
  if (gDesignFileName.empty())
    shown = "NoName";
  else
    shown = gShowCompletePathname != 0 ? gDesignFilePath : gDesignFileName;
  return "Tarvik : " + shown + (gDesignModified ? " *" : "");
}

void NoteDesignChanged(bool drag_in_progress) {
  if (!drag_in_progress) Autosave();
  if (gDesignModified) return;
  gDesignModified = true;
  UpdateWindowTitle();
}

int AskSaveOptions() {
  if (!gDesignModified) return 2;
  return ChooseOfThree("Save Options", "Modifications to current file have not been saved!!",
                       "Save", "Don't Save", "Cancel Operation", 1);
}

bool ConfirmDiscardDesign() {
  switch (AskSaveOptions()) {
    case 1:
      // A save that was cancelled or failed must not let the design be thrown away.
      return SaveDesignFile(false);
    case 2:
      return true;
    default:
      return false;
  }
}

bool SaveDesignFile(bool ask_for_name) {
  std::string name = gDesignFileName;
  std::string path = gDesignFilePath;
  const bool asked = ask_for_name || path.empty();
  if (asked && !AskSaveName(name, path)) return false;

  const std::string design_name = OutputDesignName(name);
  std::string error;
  int cause = 0;
  const bool written = WriteDesignFile(path, nullptr, design_name.c_str(), true, &error, &cause);
  // The selector lists the directory again next time, with the new file in it.
  if (asked) ForgetFileSelectorCache();
  if (!written) {
    AlertDesignFileNotSaved(path, error, cause);
    return false;
  }
  const bool had_file = !gDesignFilePath.empty();
  gDesignFileName = name;
  gDesignFilePath = path;
  // The name the file carries is the design's from now on, as it would be were the file opened.
  if (gDisplayManager != nullptr && gDisplayManager->DesignName()[0] == '\0')
    gDisplayManager->SetDesignName(design_name.c_str());
  if (!had_file) RemoveUnnamedAutosaves();
  gDesignModified = false;
  UpdateWindowTitle();
  return true;
}

void AlertDesignFileNotSaved(const std::string& path, const std::string& error, int cause) {
  std::string why = SaveFailureCause(cause);
  if (why.empty()) why = "could not be opened. Check file/directory permissions.";
  ShowAlert("Error: File Save Failed", "The file " + path + " ", why, error);
}

bool NewDesign() {
  if (!ConfirmDiscardDesign()) return false;
  ResetDesignAndEditor(true);
  GetEditorWindow()->ShowMapFields("", "");
  UpdateWindowTitle();
  UpdateResponsibilityList();
  RedrawCanvas();
  return true;
}

bool OpenDesign() {
  if (!ConfirmDiscardDesign()) return false;
  DialogOpenScope selector_open;
  std::string chosen;
  if (!ChooseFile("Open File", "Filename to Open", "", "*.ucm", gDesignFileName, chosen))
    return false;
  return LoadDesignFile(chosen);
}

void ApplyDesignInformation(const std::string& name, const std::string& description) {
  if (gDisplayManager == nullptr) return;
  gDisplayManager->SetDesignName(name.c_str());
  gDisplayManager->SetDesignDescription(description.c_str());
  MarkDesignModified();
}
