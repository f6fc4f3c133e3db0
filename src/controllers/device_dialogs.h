// " Device Characteristics " (the design's devices of each type: name, operation time and
// description) and "Service Requests by %s" (the service requests of one responsibility or stub:
// a device, or the owner's processor, and a request quantity).
#ifndef TARVIK_CONTROLLERS_DEVICE_DIALOGS_H
#define TARVIK_CONTROLLERS_DEVICE_DIALOGS_H

#include <string>
#include <vector>

#include "collections/cltn.h"
#include "controllers/dialog_controller.h"

class Device;
class ServiceRequest;

// The label of a text field and what it holds.
struct DeviceFields {
  std::string name;
  std::string op_time;
  std::string description;
};

class DeviceDialog : public DialogController {
 public:
  void Open();

  // The "Device Type" choice's item: 1 processor to 4 service.
  int TypeItem() const { return type_ + 1; }
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& GroupLabel() const { return group_label_; }
  // The "Selected Device" group: the three fields, Accept and Cancel.
  bool GroupActive() const { return group_active_; }
  bool DeleteActive() const { return delete_active_; }
  const DeviceFields& Fields() const { return fields_; }

  void ChooseType(int item);
  // Line n (from 1) of the list was chosen. False when that changes nothing: no such line, or
  // the line chosen already (the list reports every click), whose typed changes then stay.
  bool SelectLine(int line);
  void AddDevice();
  void Accept(const DeviceFields& typed);
  void Cancel();
  void Delete();
  void RemoveDialog();

 private:
  void Refresh();
  void ShowDevice(const char* op_time_format);

  int type_ = 0;
  Device* selected_ = nullptr;
  bool device_selected_ = false;
  std::vector<std::string> lines_;
  std::string group_label_ = "Selected Device";
  bool group_active_ = false;
  bool delete_active_ = false;
  DeviceFields fields_;
};

// What the "Processor" category names in place of a processor device: for an owner that runs
// on none, and for a responsibility whose references run on several.
constexpr char kProcessorUnbound[] = "processor unbound";
constexpr char kVariedProcessors[] = "varied processors";

class ServiceRequestDialog : public DialogController {
 public:
  // The requests of the owner; `processor` is what the "Processor" category lists (the name of
  // the processor the owner runs on, or a word the caller chose).
  void Open(Cltn<ServiceRequest*>* requests, const std::string& owner,
            const std::string& processor);

  std::string Title() const { return "Service Requests by " + owner_; }
  // The heading of the requests' two columns, in the lines' fixed font.
  static std::string Heading();
  // One line per request: the service's name in a column as wide as the longest it can be (a
  // device's name at its limit, or a word of the processor category), then the quantity.
  const std::vector<std::string>& RequestLines() const { return request_lines_; }
  int SelectedRequestLine() const { return selected_line_; }
  // The "Service Category" choice's item: 1 processor to 4 service.
  int CategoryItem() const { return category_ + 1; }
  const std::vector<std::string>& ServiceLines() const { return service_lines_; }
  // The line chosen in "Service Name" (0 none).
  int SelectedServiceLine() const { return service_line_; }
  const std::string& Quantity() const { return quantity_; }
  // Cancel and Delete.
  bool RequestButtonsActive() const { return selected_line_ > 0; }

  // Line n (from 1) of the requests was chosen; false as for SelectLine.
  bool SelectRequest(int line);
  void ChooseCategory(int item);
  void SelectService(int line);
  // Accept with the "Service Name" line chosen and the quantity typed.
  void Accept(int service_line, const std::string& quantity);
  void Delete();
  void Cancel();
  void RemoveDialog() { Close(); }

 private:
  void Fill();
  void FillServices();
  void ShowRequest();
  ServiceRequest* Selected() const;

  Cltn<ServiceRequest*>* requests_ = nullptr;
  std::string owner_;
  std::string processor_;
  int category_ = 0;
  int selected_line_ = 0;
  std::vector<std::string> request_lines_;
  std::vector<std::string> service_lines_;
  int service_line_ = 0;
  std::string quantity_;
};

DeviceDialog& TheDeviceDialog();
ServiceRequestDialog& TheServiceRequestDialog();

#endif
