// Openers of the dialogs that are not built yet. Each says so and returns as if the user had
// cancelled at once. Where a real Cancel changes the model, the note says what the dialog will
// have to do when it comes with its model classes; none of those classes exists yet, so for now
// the object the transformation made stays as it is.
#include "seam/dialogs.h"

#include "paths/responsibility_reference.h"
#include "seam/main_window.h"
#include "ui/dialog_placeholder.h"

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

void EditForkSpecification(OrFork*) {
  // While open the dialog renumbers the branches' first empty points; closing in any way
  // puts their previous numbers back.
  ReportDialogNotAvailable("Specification of Or Fork");
}

void ReplaceReferences(int kind) {
  ReportDialogNotAvailable(kind == 1 ? "Replace Responsibility References"
                                     : "Replace Component References");
}

void CreateLqnModel() { ReportDialogNotAvailable("Create LQN"); }

void ViewScenarioDefinitions() { ReportDialogNotAvailable("View Scenario Definitions"); }

void EditComponentAttributes(ComponentReference*) {
  ReportDialogNotAvailable("Component Attributes");
}
