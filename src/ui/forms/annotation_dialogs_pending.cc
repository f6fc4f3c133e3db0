// Stand-ins until the service-request and data-store access dialogs are built.
#include "ui/dialog_placeholder.h"
#include "ui/forms/annotation_dialogs.h"

void EditServiceRequests(Cltn<ServiceRequest*>*, DialogWindow*, const std::string& owner,
                         const std::string&) {
  ReportDialogNotAvailable("Service Requests by " + owner);
}

void EditDataStoreAccesses(Responsibility*, DialogWindow*) {
  ReportDialogNotAvailable("Data Store Accesses");
}
