// Openers of the dialogs that are not built yet. Each says so and returns as if the user had
// cancelled at once. Where a real Cancel changes the model, the note says what the dialog will
// have to do when it comes with its model classes; none of those classes exists yet, so for now
// the object the transformation made stays as it is.
#include "ui/dialogs.h"

#include "ui/dialog_placeholder.h"

void EditStub(Stub *, bool create)
{
    // Cancel on "Create Stub" deletes the new stub through its Delete Stub transformation and
    // redraws.
    ReportDialogNotAvailable(create ? "Create Stub" : "Edit Stub");
}

void BindPluginToStub(Stub *, Map *) { ReportDialogNotAvailable("Bind Plugin to Stub"); }

void ChooseExistingPlugin(Stub *, bool) { ReportDialogNotAvailable("Choose Plugin"); }

void ChooseStubPlugin(Stub *, int, Hyperedge *) { ReportDialogNotAvailable("Choose Plugin"); }

void SelectMap(Stub *stub) { ReportDialogNotAvailable(stub != nullptr ? "Select Root Map for Transfer" : "Select Map"); }

void ListParentMaps(Map *, Hyperedge *) { ReportDialogNotAvailable("Parent Maps"); }

void EditResponsibility(ResponsibilityReference *, int)
{
    // Cancel on a new reference (kResponsibilityNew) removes it from its map
    // (Hyperedge::RemoveFromMap) and redraws; it was never put on its path.
    ReportDialogNotAvailable("Edit Responsibility");
}

void EditDynamicArrow(DynamicArrow *, ResponsibilityReference *) { ReportDialogNotAvailable("Edit Dynamic Arrow"); }

void EditArrivalCharacteristics(Start *) { ReportDialogNotAvailable(" Start Point Workload "); }

void EditForkSpecification(OrFork *)
{
    // While open the dialog renumbers the branches' first empty points; closing in any way
    // puts their previous numbers back.
    ReportDialogNotAvailable("Specification of Or Fork");
}

void CreateTimestampPoint(TimestampFigure *) { ReportDialogNotAvailable("Create Timestamp Point"); }

void ViewTimestampRequirements(Timestamp *) { ReportDialogNotAvailable("Response Time Requirements"); }

void CreateResponseTimeRequirement(Figure *, Figure *) { ReportDialogNotAvailable("Response Time Requirement"); }

void EditResponseTimeRequirement(ResponseTimeRequirement *) { ReportDialogNotAvailable("Response Time Requirement"); }

void CreateGoal(GoalTag *, GoalTag *) { ReportDialogNotAvailable("Create Goal"); }

void EditGoal(Goal *) { ReportDialogNotAvailable("Edit Goal"); }
