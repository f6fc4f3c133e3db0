// Stand-in opener of the "Component Attributes" dialog until the dialog itself is built; it
// goes with the dialog's own file then.
#include "ui/dialog_placeholder.h"
#include "ui/dialogs.h"

void EditComponentAttributes(ComponentReference *) { ReportDialogNotAvailable("Component Attributes"); }
