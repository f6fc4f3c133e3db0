// The File menu's "Export Performance Data", "Import Performance Data" and "Export DXL": the
// editor state writes and reads the files, asking through the seam's file selector and alerts;
// the files written go beside the saved design file.
#include <cstdio>
#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "designfile/design_file_names.h"
#include "output/replacing_file.h"
#include "seam/dialogs.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// Writes a file beside the saved design file, named after it with `ending`, through the editor's
// writer `write`, which is given the design's name; an unsaved design is refused and a failed
// write reported, under the alert title `title`.
void ExportBesideDesign(DisplayManager* editor, void (DisplayManager::*write)(FILE*, const char*),
                        const char* ending, const std::string& title,
                        const std::string& unsaved_advice) {
  if (gDesignFilePath.empty()) {
    ShowAlert(title, "The design has not been saved.", unsaved_advice);
    return;
  }
  const std::string path = SiblingFileName(gDesignFilePath, ending);
  const std::string name = OutputDesignName();
  std::string error;
  const bool written = WriteFileSafely(
      path,
      [&](FILE* file) {
        (editor->*write)(file, name.c_str());
        return true;
      },
      false, &error);
  if (!written) {
    ShowAlert(title, "The file " + path + " ", "could not be written.", error);
    return;
  }
  ForgetFileSelectorCache();
}

}  // namespace

void ExportPerformanceDataFile() {
  if (gDisplayManager == nullptr) return;
  ExportBesideDesign(gDisplayManager, &DisplayManager::WritePerformanceData, ".pfm",
                     "Error: Export Performance Data Failed",
                     "Please save design before perfroming this operation.");
}

void ImportPerformanceDataFile() {
  if (gDisplayManager != nullptr) gDisplayManager->ImportPerformanceData();
}

void ExportDXLFile() {
  if (gDisplayManager == nullptr) return;
  ExportBesideDesign(gDisplayManager, &DisplayManager::WriteDXL, ".dxl", "Error: Export DXL Failed",
                     "Please save design before performing this operation.");
}
