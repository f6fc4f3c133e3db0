// Openers of the dialogs that are not built yet. Each says so and returns as if the user had
// cancelled at once.
#include "seam/dialogs.h"
#include "ui/dialog_placeholder.h"

void ViewScenarioDefinitions() { ReportDialogNotAvailable("View Scenario Definitions"); }

void ListStartScenarios(Start*) { ReportDialogNotAvailable("List Scenarios"); }
