// Openers of the dialogs that are not built yet. Each says so and returns as if the user had
// cancelled at once. Where a real Cancel changes the model, the note says what the dialog will
// have to do when it comes with its model classes; none of those classes exists yet, so for now
// the object the transformation made stays as it is.
#include "seam/dialogs.h"

#include "designfile/graphics_files.h"
#include "paths/responsibility_reference.h"
#include "seam/main_window.h"
#include "ui/dialog_placeholder.h"

void ShowPrintDialog() { ReportDialogNotAvailable("Print"); }

// The map-scope chooser is not built yet: until it is, a graphics command writes every map of
// the design, as if "All Maps" had been chosen.
void ChooseOutputMaps(int purpose, const char* /*format_name*/) {
  if (purpose == kOutputMapsForGraphics) WriteGraphicsFiles(kScopeAllMaps, nullptr);
}

void NewUcmSetDialog() { ReportDialogNotAvailable("Create New UCM Set"); }

void ChooseUcmSetToEdit() { ReportDialogNotAvailable("View UCM Sets"); }

void AddCurrentMapToUcmSetDialog() {
  ReportDialogNotAvailable("Add/Remove Current Map wrt UCM Sets");
}

void ViewScenarioDefinitions() { ReportDialogNotAvailable("View Scenario Definitions"); }

// The map-scope dialog in its file-export mode; the export itself is DisplayManager::ExportMap
// and DisplayManager::ExportUcmSet.
void OpenExportMapsDialog() { ReportDialogNotAvailable("Export Files"); }
