/*
 * Edits the design's devices by type, and the service requests of one owner. The device dialog
 * holds a pointer to the chosen Device, and Accept either updates it or adds a new one. The
 * request dialog works directly on the collection passed to Open and finds the chosen request by
 * line number, so Fill must rebuild the lines after each change to the collection. Picking a
 * request brings up its category and service, while picking a category drops the request, which
 * makes the next Accept add one.
 */
#include "controllers/device_dialogs.h"

#include <algorithm>
#include <cstdio>

#include "collections/text_encoding.h"
#include "controllers/browser_lines.h"
#include "controllers/number_input.h"
#include "design/device_directory.h"
#include "design/editor_reset.h"
#include "design/service_request.h"
#include "seam/main_window.h"

namespace {

DeviceDirectory* Devices() { return DeviceDirectory::Instance(); }

// The format must take exactly one double, as the value is passed on without a check.
std::string Formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The device id that stands for the owner's processor.
constexpr int kOwnProcessor = -1;

// The requests' columns: the longest service name and two blanks, then the quantity.
constexpr std::size_t kServiceColumn =
    std::max({static_cast<std::size_t>(kDeviceNameLength), sizeof kProcessorUnbound - 1,
              sizeof kVariedProcessors - 1}) +
    2;

}  // namespace

DeviceDialog& TheDeviceDialog() {
  static DeviceDialog dialog;
  return dialog;
}

ServiceRequestDialog& TheServiceRequestDialog() {
  static ServiceRequestDialog dialog;
  return dialog;
}

namespace {

// The dialogs hold parts of the design between their uses: those go with the design.
void ForgetDialogState() {
  // Both dialogs keep raw pointers, to a device and to a request collection; the fresh objects
  // start with null ones.
  TheDeviceDialog() = DeviceDialog();
  TheServiceRequestDialog() = ServiceRequestDialog();
}

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

}  // namespace

// ---- " Device Characteristics "

void DeviceDialog::Open() {
  // The device type is left alone, so the dialog opens again on the type chosen last.
  selected_ = nullptr;
  device_selected_ = false;
  Refresh();
  MarkOpen();
}

// The selection is not touched here: Open, ChooseType and Delete clear it themselves before they
// call this.
void DeviceDialog::Refresh() {
  lines_ = Devices()->BrowserLines(type_);
  for (std::string& line : lines_) line = BrowserLine("", line);
  group_active_ = false;
  delete_active_ = false;
  fields_ = DeviceFields();
}

void DeviceDialog::ChooseType(int item) {
  if (item < 1 || item > kDeviceTypeCount) return;
  // Items count from 1 and types from 0, so item 3 is type 2.
  type_ = item - 1;
  selected_ = nullptr;
  device_selected_ = false;
  Refresh();
}

void DeviceDialog::ShowDevice(const char* op_time_format) {
  fields_ = {selected_->Name(), Formatted(op_time_format, selected_->OpTime()),
             selected_->Description()};
}

bool DeviceDialog::SelectLine(int line) {
  Device* device = Devices()->DeviceByIndex(type_, line);
  // The device is compared rather than the line, and device_selected_ must also be set for the
  // click to count as a repeat.
  if (device == nullptr || (device_selected_ && device == selected_)) return false;
  device_selected_ = true;
  selected_ = device;
  ShowDevice("%e");
  group_label_ = "Characteristics of Selected Device";
  group_active_ = true;
  delete_active_ = true;
  return true;
}

void DeviceDialog::AddDevice() {
  // Without a selected device, Accept takes its other branch and creates one, and Delete has
  // nothing to act on.
  device_selected_ = false;
  selected_ = nullptr;
  group_label_ = "Enter New Device Characteristics";
  group_active_ = true;
  delete_active_ = false;
  fields_ = DeviceFields();
  MarkDesignModified();
}

void DeviceDialog::Accept(const DeviceFields& typed) {
  if (!group_active_) return;
  // The number is read before anything is stored, so a rejected operation time leaves the device,
  // the list and the dialog's state unchanged.
  const std::optional<double> op_time =
      ReadDoubleField(typed.op_time, "Operation Time", NumberSign::kNotNegative);
  if (!op_time) return;
  if (device_selected_ && selected_ != nullptr) {
    selected_->SetName(typed.name.c_str());
    selected_->SetDescription(typed.description.c_str());
    selected_->SetOpTime(*op_time);
  } else {
    Devices()->AddNewDevice(type_, typed.name.c_str(), *op_time, typed.description.c_str());
    group_label_ = "Characteristics of Selected Device";
  }
  Refresh();
  MarkDesignModified();
}

void DeviceDialog::Cancel() {
  // With a device chosen, the stored values come back and the group stays active; when adding, the
  // fields are emptied and the group is switched off.
  if (device_selected_ && selected_ != nullptr) {
    ShowDevice("%f");
    return;
  }
  fields_ = DeviceFields();
  group_label_ = "Characteristics of Selected Device";
  group_active_ = false;
}

void DeviceDialog::Delete() {
  if (selected_ == nullptr) return;
  Devices()->RemoveDevice(selected_);  // deletes it
  // The device no longer exists, so the pointer must go before Accept, Cancel or SelectLine can
  // use it again.
  selected_ = nullptr;
  device_selected_ = false;
  Refresh();
  MarkDesignModified();
}

void DeviceDialog::RemoveDialog() {
  if (!IsOpen()) return;
  Close();
  MarkDesignModified();
}

// ---- "Service Requests by %s"

std::string ServiceRequestDialog::Heading() {
  return PaddedToColumn("Service Type", kServiceColumn) + "Quantity";
}

void ServiceRequestDialog::Open(Cltn<ServiceRequest*>* requests, const std::string& owner,
                                const std::string& processor) {
  if (requests == nullptr) return;
  // The collection itself is kept, not a copy: edits take effect in the owner's list, which must
  // outlive the dialog's use of it.
  requests_ = requests;
  owner_ = owner;
  processor_ = processor;
  Fill();
  // The category chosen last time stays; its services are listed afresh.
  ChooseCategory(CategoryItem());
  MarkOpen();
}

// Correct only while the lines and the collection run in parallel. Fill ensures this by removing a
// request it cannot list instead of skipping it.
ServiceRequest* ServiceRequestDialog::Selected() const {
  if (requests_ == nullptr || selected_line_ < 1 || selected_line_ > requests_->Size())
    return nullptr;
  return requests_->GetAtDirect(selected_line_ - 1);
}

void ServiceRequestDialog::Fill() {
  quantity_.clear();
  request_lines_.clear();
  selected_line_ = 0;
  // The index moves on only past a request that is kept. If the second of three is removed at i =
  // 1, the third slides to index 1 and is read next.
  for (int i = 0; i < requests_->Size();) {
    ServiceRequest* request = requests_->GetAtDirect(i);
    const int id = request->DeviceId();
    if (id != kOwnProcessor && !Devices()->DeviceExists(id)) {
      // Its device was deleted: the request could never be written again.
      requests_->Remove(request);
      delete request;
      continue;
    }
    const std::string service = id == kOwnProcessor ? processor_ : Devices()->DeviceName(id);
    request_lines_.push_back(
        BrowserLine("", PaddedToColumn(service, kServiceColumn) + request->RequestNumber()));
    ++i;
  }
}

void ServiceRequestDialog::FillServices() {
  service_lines_.clear();
  service_line_ = 0;
  // The processor category has a single line, which is chosen at once; in the other categories no
  // service is chosen until the user or ShowRequest picks one.
  if (category_ == kDeviceProcessor) {
    service_lines_.push_back(BrowserLine("", processor_));
    service_line_ = 1;
    return;
  }
  Cltn<Device*>* devices = Devices()->Devices();
  for (int i = 0; i < devices->Size(); ++i) {
    const Device* device = devices->GetAtDirect(i);
    // Accept turns a line back into a device through DeviceIdByIndex, so these lines must follow
    // the directory's order within the type.
    if (device->Type() == category_) service_lines_.push_back(BrowserLine("", device->Name()));
  }
}

void ServiceRequestDialog::ShowRequest() {
  const ServiceRequest* request = Selected();
  if (request == nullptr) return;
  const int id = request->DeviceId();
  const int type = Devices()->DeviceType(id);
  if (type != category_) {
    // The category is set directly because ChooseCategory would reset selected_line_ and lose the
    // request being shown.
    category_ = type;
    FillServices();
  }
  quantity_ = request->RequestNumber();
  // FillServices sets service_line_ back to 0, so the device's line has to be found after it.
  if (id != kOwnProcessor) service_line_ = Devices()->IndexOfDevice(category_, id);
}

bool ServiceRequestDialog::SelectRequest(int line) {
  if (requests_ == nullptr || line < 1 || line > requests_->Size() || line == selected_line_)
    return false;
  selected_line_ = line;
  ShowRequest();
  return true;
}

void ServiceRequestDialog::ChooseCategory(int item) {
  if (item < 1 || item > kDeviceTypeCount) return;
  category_ = item - 1;
  // Dropping the request here means that Accept adds a new one instead of changing the one shown
  // before.
  selected_line_ = 0;
  FillServices();
  quantity_.clear();
}

void ServiceRequestDialog::SelectService(int line) {
  if (line >= 1 && line <= static_cast<int>(service_lines_.size())) service_line_ = line;
}

void ServiceRequestDialog::Accept(int service_line, const std::string& quantity) {
  if (requests_ == nullptr || service_line < 1 ||
      service_line > static_cast<int>(service_lines_.size()))
    return;
  const int id = category_ == kDeviceProcessor
                     ? kOwnProcessor
                     : Devices()->DeviceIdByIndex(category_, service_line);
  // For a device category, -1 means that no device was found. Storing it would turn the request
  // into one for the owner's processor.
  if (id == kOwnProcessor && category_ != kDeviceProcessor) return;
  ServiceRequest* request = Selected();
  // A chosen request is changed in place and keeps its position; otherwise a new one joins the
  // collection, which Fill and Delete treat as its owner.
  if (request != nullptr) {
    request->SetDeviceId(id);
    request->SetRequestNumber(quantity.c_str());
  } else {
    requests_->Add(new ServiceRequest(id, quantity.c_str()));
  }
  MarkDesignModified();
  Fill();
}

void ServiceRequestDialog::Delete() {
  ServiceRequest* request = Selected();
  if (request == nullptr) return;
  requests_->Remove(request);
  delete request;
  Fill();
  // A request gone from the design is a change to save like any other.
  MarkDesignModified();
}

void ServiceRequestDialog::Cancel() {
  // Reloading the request also brings back its category and service line, not just the quantity.
  if (Selected() != nullptr) {
    ShowRequest();
  } else {
    quantity_.clear();
  }
}
