// Dialogs of the performance annotations that other dialogs open over themselves: the service
// requests of a responsibility or a stub, and the data-store accesses of a responsibility. The
// calling dialog's window is deactivated while they are open and reactivated when they close.
#ifndef TARVIK_UI_FORMS_ANNOTATION_DIALOGS_H
#define TARVIK_UI_FORMS_ANNOTATION_DIALOGS_H

#include <string>

#include "collections/cltn.h"

class DialogWindow;
class Responsibility;
class ServiceRequest;

// "Service Requests by %s" (the owner text) over the calling dialog, editing `requests`; the
// processor text names the component the owner runs on.
void EditServiceRequests(Cltn<ServiceRequest*>* requests, DialogWindow* calling,
                         const std::string& owner, const std::string& processor);

// The data-store accesses of the responsibility being edited in the calling dialog.
void EditDataStoreAccesses(Responsibility* responsibility, DialogWindow* calling);

#endif
