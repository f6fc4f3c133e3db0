// The map-scope dialog in its file-export mode. Until the map-scope dialog is built it says so;
// the export itself is DisplayManager::ExportMap and DisplayManager::ExportUcmSet.
#include "ui/dialog_placeholder.h"
#include "ui/dialogs.h"

void OpenExportMapsDialog() { ReportDialogNotAvailable("Export Files"); }
