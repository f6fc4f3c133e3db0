// " Device Characteristics " and "Service Requests by %s": forms and callbacks; the controllers
// (controllers/device_dialogs) decide.
#include <string>

#include "controllers/device_dialogs.h"
#include "design/device_directory.h"
#include "design/service_request.h"
#include "seam/dialogs.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/toolkit_text.h"

namespace {

// Shared by the device type and the service category, so both number their items alike from 1:
// Processor is 1, Service is 4.
const char kDeviceTypes[] = " Processor | Disk | DSP | Service ";

FL_OBJECT* AddTypeChoice(int x, int y, int w, int h, const char* label) {
  FL_OBJECT* choice = fl_add_choice(FL_NORMAL_CHOICE, x, y, w, h, label);
  SetBoldLabel(choice);
  fl_addto_choice(choice, kDeviceTypes);
  MakeBoldChoice(choice);
  return choice;
}

// ---- " Device Characteristics "

DevicesForm* gDevicesForm = nullptr;
DialogWindow gDevicesWindow;

DeviceDialog& Devices() { return TheDeviceDialog(); }

// Writes the controller's fields over the three inputs, so text typed and not yet accepted is
// lost. A callback that must keep it has to leave this call out, as OnDevicesAccept does after a
// refusal.
void ShowDevices() {
  DevicesForm* form = gDevicesForm;
  fl_freeze_form(form->form);
  fl_set_choice(form->type, Devices().TypeItem());
  ShowLines(form->list, Devices().Lines());
  ShowLabel(form->group_box, Devices().GroupLabel());
  const DeviceFields& fields = Devices().Fields();
  SetFieldText(form->name, fields.name);
  SetFieldText(form->op_time, fields.op_time);
  SetFieldText(form->description, fields.description);
  // The group box, its fields and its two buttons go on and off together; Delete follows a
  // condition of its own.
  SetUsable(
      {form->group_box, form->name, form->op_time, form->description, form->accept, form->cancel},
      Devices().GroupActive());
  SetUsable(form->remove, Devices().DeleteActive());
  fl_unfreeze_form(form->form);
}

// After the list changed nothing is chosen in it.
void ShowDevicesAfresh() {
  fl_deselect_browser(gDevicesForm->list);
  ShowDevices();
}

void OnDevicesDeviceType(FL_OBJECT* choice, long) {
  Devices().ChooseType(fl_get_choice(choice));
  ShowDevicesAfresh();
}

void OnDevicesBrowser(FL_OBJECT* browser, long) {
  // A false answer means no redraw, which also keeps what is typed in the fields.
  if (Devices().SelectLine(ChosenLine(browser))) ShowDevices();
}

void OnDevicesAddDevice(FL_OBJECT*, long) {
  Devices().AddDevice();
  ShowDevicesAfresh();
}

// Tells the outcome by asking the controller afterwards: a group still active means the values
// were refused, and the typed text stays for correction. Otherwise the list is drawn anew with
// nothing chosen.
void OnDevicesAccept(FL_OBJECT*, long) {
  // Filled by position: name, op_time, description. The operation time travels as text, so the
  // controller is the one to judge it as a number.
  const DeviceFields typed{FieldText(gDevicesForm->name), FieldText(gDevicesForm->op_time),
                           FieldText(gDevicesForm->description)};
  Devices().Accept(typed);
  // A refused number leaves the fields as typed.
  if (Devices().GroupActive()) return;
  ShowDevicesAfresh();
}

void OnDevicesCancel(FL_OBJECT*, long) {
  // Followed by the plain redraw: unlike Accept and Delete, this does not ask for the highlight to
  // be dropped.
  Devices().Cancel();
  ShowDevices();
}

void OnDevicesDelete(FL_OBJECT*, long) {
  Devices().Delete();
  ShowDevicesAfresh();
}

void OnDevicesRemoveDialog(FL_OBJECT*, long) { Devices().RemoveDialog(); }

// ---- "Service Requests by %s"

ServiceRequestsForm* gRequestsForm = nullptr;
DialogWindow gRequestsWindow;

ServiceRequestDialog& Requests() { return TheServiceRequestDialog(); }

// Takes both highlighted lines from the controller, unlike the device list, whose highlight is
// left to the toolkit. Each list is filled before its line is marked, because a mark needs an
// existing line.
void ShowRequests() {
  ServiceRequestsForm* form = gRequestsForm;
  fl_freeze_form(form->form);
  ShowLines(form->requests, Requests().RequestLines());
  ShowSelectedLine(form->requests, Requests().SelectedRequestLine());
  fl_set_choice(form->category, Requests().CategoryItem());
  ShowLines(form->services, Requests().ServiceLines());
  const int service = Requests().SelectedServiceLine();
  ShowSelectedLine(form->services, service);
  if (service > 0) fl_set_browser_topline(form->services, service);
  SetFieldText(form->quantity, Requests().Quantity());
  SetUsable({form->cancel, form->remove}, Requests().RequestButtonsActive());
  fl_unfreeze_form(form->form);
}

void OnServiceRequestsServiceTypeQuantity(FL_OBJECT* browser, long) {
  if (Requests().SelectRequest(ChosenLine(browser))) ShowRequests();
}

void OnServiceRequestsServiceName(FL_OBJECT* browser, long) {
  // No redraw here: ShowRequests would write Quantity() over a number typed but not yet accepted.
  Requests().SelectService(ChosenLine(browser));
}

void OnServiceRequestsServiceCategory(FL_OBJECT* choice, long) {
  Requests().ChooseCategory(fl_get_choice(choice));
  ShowRequests();
}

// Reads the service from the highlight and the quantity from the field at the moment of the press,
// so text that was not passed on before still counts. The redraw then shows what the controller
// made of it.
void OnServiceRequestsAccept(FL_OBJECT*, long) {
  Requests().Accept(ChosenLine(gRequestsForm->services), FieldText(gRequestsForm->quantity));
  ShowRequests();
}

void OnServiceRequestsDelete(FL_OBJECT*, long) {
  Requests().Delete();
  ShowRequests();
}

void OnServiceRequestsCancel(FL_OBJECT*, long) {
  Requests().Cancel();
  ShowRequests();
}

void OnServiceRequestsRemoveDialog(FL_OBJECT*, long) { Requests().RemoveDialog(); }

}  // namespace

// Only places the objects and wires their callbacks; their contents come from ShowDevices, which
// the opener calls before the window is shown.
DevicesForm* create_form_Devices() {
  auto* record = new DevicesForm;
  // Wider by what the column heading needs.
  record->form = fl_bgn_form(FL_NO_BOX, 437, 703);
  fl_add_box(FL_UP_BOX, 0, 0, 437, 703, "");
  record->list = AddListBrowser(20, 100, 397, 160,
                                "Device Name       Operation Time   Characteristics", FL_COL1);
  fl_set_object_callback(record->list, OnDevicesBrowser, 0);
  record->type = AddTypeChoice(112, 30, 126, 34, "Device Type");
  fl_set_object_callback(record->type, OnDevicesDeviceType, 0);
  record->add_device = AddBoldButton(76, 272, 102, 36, "Add Device");
  fl_set_object_callback(record->add_device, OnDevicesAddDevice, 0);
  record->remove_dialog = AddBoldButton(126, 658, 127, 30, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnDevicesRemoveDialog, 0);
  record->remove = AddBoldButton(196, 272, 98, 36, "Delete");
  fl_set_object_callback(record->remove, OnDevicesDelete, 0);
  record->group_box = fl_add_box(FL_DOWN_BOX, 22, 340, 328, 309, "Selected Device");
  fl_set_object_lalign(record->group_box, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(record->group_box);
  record->name =
      AddLabelledField(FL_NORMAL_INPUT, 32, 366, 190, 34, "Device Name", FL_ALIGN_TOP_LEFT);
  fl_set_input_maxchars(record->name, kDeviceNameLength);
  record->accept = AddBoldButton(79, 609, 88, 31, "Accept");
  fl_set_object_callback(record->accept, OnDevicesAccept, 0);
  record->cancel = AddBoldButton(194, 609, 88, 31, "Cancel");
  fl_set_object_callback(record->cancel, OnDevicesCancel, 0);
  record->description = AddLabelledField(FL_MULTILINE_INPUT, 32, 483, 302, 116,
                                         "Device Characteristics", FL_ALIGN_TOP_LEFT);
  // A float input lets in only characters that can make up a number, such as 2.5, but the field
  // can still be empty, so OnDevicesAccept has to handle a refusal.
  record->op_time =
      AddLabelledField(FL_FLOAT_INPUT, 33, 425, 190, 34, "Operation Time", FL_ALIGN_TOP_LEFT);
  fl_end_form();
  return record;
}

ServiceRequestsForm* create_form_ServiceRequests() {
  auto* record = new ServiceRequestsForm;
  // As wide as the requests' columns at their limits need. The selected request's fields stand
  // in the middle of their box, under the list.
  record->form = fl_bgn_form(FL_NO_BOX, 518, 492);
  fl_add_box(FL_UP_BOX, 0, 0, 518, 492, "");
  FL_OBJECT* selected = fl_add_box(FL_DOWN_BOX, 16, 197, 486, 246, "Selected Service Request");
  fl_set_object_lalign(selected, FL_ALIGN_TOP_LEFT);
  SetBoldLabel(selected);
  // Accept, Cancel and Delete run from x 129 to 316 + 73 = 389; their middle, 259, is half the
  // form's width of 518, so widening the form means moving them too.
  record->accept = AddBoldButton(129, 403, 71, 30, "Accept");
  fl_set_object_callback(record->accept, OnServiceRequestsAccept, 0);
  record->remove = AddBoldButton(316, 403, 73, 30, "Delete");
  fl_set_object_callback(record->remove, OnServiceRequestsDelete, 0);
  record->cancel = AddBoldButton(223, 403, 72, 30, "Cancel");
  fl_set_object_callback(record->cancel, OnServiceRequestsCancel, 0);
  record->remove_dialog = AddBoldButton(195, 452, 127, 30, "Remove Dialog");
  fl_set_object_callback(record->remove_dialog, OnServiceRequestsRemoveDialog, 0);
  record->category = AddTypeChoice(241, 206, 88, 32, "Service Category");
  fl_set_choice(record->category, 1);
  fl_set_object_callback(record->category, OnServiceRequestsServiceCategory, 0);
  record->quantity =
      AddLabelledField(FL_NORMAL_INPUT, 244, 359, 174, 32, "Request Quantity", FL_ALIGN_LEFT);
  fl_set_input_maxchars(record->quantity, ServiceRequest::kRequestNumberLength);
  // The requests' columns and the services' names in the fixed font, whole at their limits; the
  // heading in the columns' font, over them.
  record->requests =
      AddListBrowser(17, 38, 484, 130, ServiceRequestDialog::Heading().c_str(), FL_COL1);
  fl_set_object_lstyle(record->requests, FL_FIXEDBOLD_STYLE);
  fl_set_object_lsize(record->requests, FL_SMALL_SIZE);
  fl_set_object_callback(record->requests, OnServiceRequestsServiceTypeQuantity, 0);
  record->services = AddListBrowser(214, 251, 204, 96, "Service Name", FL_COL1);
  fl_set_object_lalign(record->services, FL_ALIGN_LEFT);
  fl_set_object_callback(record->services, OnServiceRequestsServiceName, 0);
  for (FL_OBJECT* list : {record->requests, record->services}) MakeFixedList(list);
  fl_end_form();
  return record;
}

// The form, its window and the tab stop are set up on the first call only. Later calls reopen the
// controller, drop the old highlight and fill the widgets before showing them.
void EditDeviceCharacteristics() {
  if (gDevicesForm == nullptr) {
    gDevicesForm = create_form_Devices();
    gDevicesWindow.Attach(gDevicesForm->form, gDevicesForm->remove_dialog);
    // The columns of the list: the toolkit keeps one tab stop for every browser.
    fl_set_tabstop("aaaaaaaaaaaaaaaa");
  }
  // Leaves an open dialog as it is; going on would reopen the controller and overwrite the fields
  // being edited.
  if (gDevicesWindow.Shown()) return;
  Devices().SetCloser([] { gDevicesWindow.Close(); });
  Devices().Open();
  ShowDevicesAfresh();
  gDevicesWindow.Open(" Device Characteristics ");
}

// Null requests open nothing. The calling dialog is deactivated while this one is shown; null
// stands for the main window.
void EditServiceRequests(Cltn<ServiceRequest*>* requests, DialogWindow* calling,
                         const std::string& owner, const std::string& processor) {
  if (requests == nullptr) return;
  if (gRequestsForm == nullptr) {
    gRequestsForm = create_form_ServiceRequests();
    gRequestsWindow.Attach(gRequestsForm->form, gRequestsForm->remove_dialog);
  }
  if (gRequestsWindow.Shown()) return;
  Requests().SetCloser([] { gRequestsWindow.Close(); });
  // Comes before ShowRequests and Title, which both ask the controller and so need the owner and
  // processor handed over here.
  Requests().Open(requests, owner, processor);
  ShowRequests();
  gRequestsWindow.Open(Requests().Title(), calling);
}
