// Annotation dialogs that other dialogs open over themselves: the service requests of a
// responsibility or a stub, the data-store accesses of a responsibility, and the boolean
// variables. The calling dialog's window is deactivated while they are open and reactivated when
// they close.
#ifndef TARVIK_UI_FORMS_ANNOTATION_DIALOGS_H
#define TARVIK_UI_FORMS_ANNOTATION_DIALOGS_H

#include <functional>
#include <string>

#include "collections/cltn.h"

class DialogWindow;
class Responsibility;
class ServiceRequest;

// "Service Requests by %s" (the owner text) over the calling dialog, editing `requests`; the
// processor text names the component the owner runs on.
void EditServiceRequests(Cltn<ServiceRequest*>* requests, DialogWindow* calling,
                         const std::string& owner, const std::string& processor);

// The data-store accesses of the responsibility being edited in the calling dialog, named by the
// name typed there.
void EditDataStoreAccesses(Responsibility* responsibility, DialogWindow* calling,
                           const std::string& shown_name);

// "Global Boolean Variables" over the calling dialog (null: over the main window); `on_closed`
// runs once it has closed, so that the caller can show the variables as they are now.
void ViewBooleanVariablesOver(DialogWindow* calling, std::function<void()> on_closed);

// Lets the response-time requirements drive the Performance menu's "View Response Time
// Requirements" and open their list dialog. Start-up calls it once the menus are filled.
void InstallResponseTimeView();

#endif
