// Openers of the dialogs that are not built yet. Each says so and returns as if the user had
// cancelled at once. Where a real Cancel changes the model, the note says what the dialog will
// have to do when it comes with its model classes; none of those classes exists yet, so for now
// the object the transformation made stays as it is.
#include "seam/dialogs.h"

#include "paths/responsibility_reference.h"
#include "paths/stub.h"
#include "seam/main_window.h"
#include "ui/dialog_placeholder.h"

void EditStub(Stub* stub, bool create) {
  ReportDialogNotAvailable(create ? "Create Stub" : "Edit Stub");
  if (!create || stub == nullptr) return;
  // As Cancel on "Create Stub": the new stub goes again through its Delete Stub.
  stub->DeleteStub(true);
  RedrawCanvas();
}

void BindPluginToStub(Stub*, Map*) { ReportDialogNotAvailable("Bind Plugin to Stub"); }

void ChooseExistingPlugin(Stub*, bool) { ReportDialogNotAvailable("Choose Plugin"); }

void ChooseStubPlugin(Stub*, int, Hyperedge*) { ReportDialogNotAvailable("Choose Plugin"); }

void SelectMap(Stub* stub) {
  ReportDialogNotAvailable(stub != nullptr ? "Select Root Map for Transfer" : "Select Map");
}

void ListParentMaps(Map*, Hyperedge*) { ReportDialogNotAvailable("Parent Maps"); }

void EditResponsibility(ResponsibilityReference* reference, int mode) {
  ReportDialogNotAvailable("Edit Responsibility");
  // As Cancel: a new reference was never put on its path, so it only leaves its map.
  if (mode == kResponsibilityNew && reference != nullptr) {
    reference->RemoveFromMap();
    RedrawCanvas();
  }
}

void EditDynamicArrow(DynamicArrow*, ResponsibilityReference*) {
  ReportDialogNotAvailable("Edit Dynamic Arrow");
}

void EditArrivalCharacteristics(Start*) { ReportDialogNotAvailable(" Start Point Workload "); }

void EditForkSpecification(OrFork*) {
  // While open the dialog renumbers the branches' first empty points; closing in any way
  // puts their previous numbers back.
  ReportDialogNotAvailable("Specification of Or Fork");
}

void CreateTimestampPoint(TimestampFigure*) { ReportDialogNotAvailable("Create Timestamp Point"); }

void ViewTimestampRequirements(Timestamp*) {
  ReportDialogNotAvailable("Response Time Requirements");
}

void CreateResponseTimeRequirement(Figure*, Figure*) {
  ReportDialogNotAvailable("Response Time Requirement");
}

void EditResponseTimeRequirement(ResponseTimeRequirement*) {
  ReportDialogNotAvailable("Response Time Requirement");
}

void CreateGoal(GoalTag*, GoalTag*) { ReportDialogNotAvailable("Create Goal"); }

void EditGoal(Goal*) { ReportDialogNotAvailable("Edit Goal"); }

void ShowPrintDialog() { ReportDialogNotAvailable("Print"); }

void CreateGraphicsFiles(int format) {
  static const char* const kTitles[] = {"Create EPS Graphics", "Create MIF Graphics",
                                        "Create CGM Graphics", "Create SVG Graphics"};
  ReportDialogNotAvailable(format >= 0 && format < 4 ? kTitles[format] : "Create Graphics");
}

void ExportPerformanceDataFile() { ReportDialogNotAvailable("Export Performance Data"); }

void ImportPerformanceDataFile() { ReportDialogNotAvailable("Import Performance Data"); }

void ExportDXLFile() { ReportDialogNotAvailable("Export DXL"); }

void ReplaceReferences(int kind) {
  ReportDialogNotAvailable(kind == 1 ? "Replace Responsibility References"
                                     : "Replace Component References");
}

void EditDeviceCharacteristics() { ReportDialogNotAvailable("Edit Device Characteristics"); }

void EditDataStoreCharacteristics() { ReportDialogNotAvailable("Edit Data Store Characteristics"); }

void CreateLqnModel() { ReportDialogNotAvailable("Create LQN"); }

void NewUcmSetDialog() { ReportDialogNotAvailable("Create New UCM Set"); }

void ChooseUcmSetToEdit() { ReportDialogNotAvailable("View UCM Sets"); }

void AddCurrentMapToUcmSetDialog() {
  ReportDialogNotAvailable("Add/Remove Current Map wrt UCM Sets");
}

void ViewBooleanVariables() { ReportDialogNotAvailable("View Boolean Variables"); }

void ViewScenarioDefinitions() { ReportDialogNotAvailable("View Scenario Definitions"); }

void ListStartScenarios(Start*) { ReportDialogNotAvailable("List Scenarios"); }

// The map-scope dialog in its file-export mode; the export itself is DisplayManager::ExportMap
// and DisplayManager::ExportUcmSet.
void OpenExportMapsDialog() { ReportDialogNotAvailable("Export Files"); }

void EditComponentAttributes(ComponentReference*) {
  ReportDialogNotAvailable("Component Attributes");
}
