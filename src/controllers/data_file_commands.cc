// The File menu's "Export Performance Data", "Import Performance Data" and "Export DXL": the
// editor state writes and reads the files, asking through the seam's file selector and alerts.
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "seam/dialogs.h"

void ExportPerformanceDataFile() {
  if (gDisplayManager != nullptr) gDisplayManager->ExportPerformanceData();
}

void ImportPerformanceDataFile() {
  if (gDisplayManager != nullptr) gDisplayManager->ImportPerformanceData();
}

void ExportDXLFile() {
  if (gDisplayManager != nullptr) gDisplayManager->ExportDXL();
}
