// The annotation dialogs' forms as their builders make them, and the service-request dialog as
// the Edit Responsibility and stub dialogs open it: over their own window.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "controllers/data_store_dialogs.h"
#include "controllers/device_dialogs.h"
#include "controllers/goal_dialog.h"
#include "controllers/response_time_dialogs.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/response_time_manager.h"
#include "design/responsibility.h"
#include "design/service_request.h"
#include "paths/goal_tag.h"
#include "paths/timestamp.h"
#include "seam/modal_state.h"
#include "support/named_element_double.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/form_parts.h"
#include "ui/main_form.h"
#include "xforms/form_walk.h"

namespace {

// The longest labels the objects take at run time.
void Label(FL_OBJECT* object, const char* label) { fl_set_object_label(object, label); }

// The three response-time dialogs, for requirements and timestamp points with the longest names
// (numbers as long as they come): the prompts naming two points or one, and the lists' columns.
std::vector<std::string> WalkResponseTimeForms() {
  const auto name = [](int i) {
    return WidestName(Timestamp::kMaxNameLength - 2, FL_BOLD_STYLE, FL_NORMAL_SIZE) +
           std::to_string(10 + i);
  };
  std::vector<std::unique_ptr<Timestamp>> points;
  for (int i = 0; i < 3; ++i)
    points.push_back(std::make_unique<Timestamp>(i, name(i).c_str(), 0.5f, 0.5f, "", 0, 0));
  ResponseTimeManager* requirements = ResponseTimeManager::Instance();
  for (int i = 0; i < 8; ++i)
    requirements->AddRequirement(points[i % 2].get(), points[1 + i % 2].get(), name(i).c_str(),
                                 std::numeric_limits<int>::min(), std::numeric_limits<int>::min());

  std::vector<std::string> faults;
  RequirementDialog single;
  single.OpenToCreate(points[0].get(), points[1].get());
  faults = WalkAndFree<ResponseTimeForm>(create_form_ResponseTime(), [&](auto* form) {
    ShowWrappedLabel(form->prompt, single.Prompt());
  });
  RequirementListDialog list;
  list.OpenForDesign();
  for (std::string& fault : WalkAndFree<RequirementListForm>(
           create_form_ResponseTimeList(),
           [&](auto* form) { ShowLines(form->browsers[0], list.Lines(0)); }))
    faults.push_back(fault);
  list.OpenForTimestamp(points[1].get());
  for (std::string& fault :
       WalkAndFree<RequirementListForm>(create_form_TimestampRequirements(), [&](auto* form) {
         ShowWrappedLabel(form->prompt, list.Prompt());
         for (int browser = 0; browser < 2; ++browser)
           ShowLines(form->browsers[browser], list.Lines(browser));
       }))
    faults.push_back(fault);
  requirements->DeleteAll();
  return faults;
}

// The access dialog of a responsibility with the longest name, accessing data stores whose names
// and access modes' names are at their limit.
std::vector<std::string> WalkDataStoreAccesses() {
  DataStoreDirectory* directory = DataStoreDirectory::Instance();
  Responsibility responsibility;
  for (int i = 0; i < 12; ++i) {
    const std::string name =
        WidestName(kDataStoreNameLength - 2, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE) +
        std::to_string(10 + i);
    directory->AddItem(kDataStores, name.c_str(), i);
    directory->AddItem(kAccessModes, name.c_str(), 100 + i);
    responsibility.AddDataStoreAccess(i, 100 + i);
  }
  DataStoreAccessDialog dialog;
  dialog.Open(&responsibility,
              WidestName(kResponsibilityNameLength, FL_NORMAL_STYLE, FL_NORMAL_SIZE));
  const std::vector<std::string> faults =
      WalkAndFree<DataStoreAccessesForm>(create_form_DataStoreAccesses(), [&](auto* form) {
        ShowWrappedLabel(form->prompt, dialog.Prompt());
        ShowLines(form->accesses, dialog.AccessLines());
        ShowLines(form->data_stores, dialog.DataStoreLines());
        ShowLines(form->access_modes, dialog.AccessModeLines());
      });
  directory->DeleteAll();
  return faults;
}

// The service requests of an owner on no processor ("processor unbound", the processor
// category's longest word) and to disks whose names are at their limit, each with a quantity at
// its limit: the requests' columns and the disks' names must show whole.
std::vector<std::string> WalkServiceRequests() {
  const std::string quantity =
      WidestName(ServiceRequest::kRequestNumberLength, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE);
  Cltn<ServiceRequest*> requests;
  requests.Add(new ServiceRequest(-1, quantity.c_str()));
  for (int i = 0; i < 8; ++i) {
    const std::string name =
        WidestName(kDeviceNameLength - 1, FL_FIXEDBOLD_STYLE, FL_SMALL_SIZE) + std::to_string(i);
    DeviceDirectory::Instance()->AddDevice(i, kDeviceDisk, name.c_str(), 1, "");
    requests.Add(new ServiceRequest(i, quantity.c_str()));
  }
  ServiceRequestDialog dialog;
  dialog.Open(&requests, "Check", "processor unbound");
  dialog.ChooseCategory(1 + kDeviceDisk);
  const std::vector<std::string> faults =
      WalkAndFree<ServiceRequestsForm>(create_form_ServiceRequests(), [&](auto* form) {
        ShowLines(form->requests, dialog.RequestLines());
        ShowLines(form->services, dialog.ServiceLines());
      });
  while (!requests.IsEmpty()) delete requests.DetachLast();
  DeviceDirectory::Instance()->DeleteAll();
  return faults;
}

TEST(AnnotationForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"goal between tags with the longest names",
       [] {
         const std::string name =
             WidestName(GoalTag::kMaxNameLength, FL_BOLD_STYLE, FL_NORMAL_SIZE);
         NamedElementDouble first(name, kEdgeGoalTag), second(name, kEdgeGoalTag);
         GoalDialog dialog;
         dialog.OpenToCreate(&first, &second);
         return WalkAndFree<GoalForm>(create_form_Goal(), [&](GoalForm* form) {
           ShowWrappedLabel(form->caption, dialog.Caption());
         });
       }},
      {"data stores",
       [] {
         return WalkAndFree<DataStoresForm>(create_form_DataStores(), [](DataStoresForm* form) {
           Label(form->list, "Data Store Access Modes");
           Label(form->input, "Enter New Data Store Identifier");
         });
       }},
      {"data store accesses with the longest names", WalkDataStoreAccesses},
      {"boolean variables",
       [] {
         return WalkAndFree<BooleanVariablesForm>(
             create_form_BooleanVariables(),
             [](BooleanVariablesForm* form) { Label(form->input, "Specify New Variable Name"); });
       }},
      {"timestamp point", [] { return WalkAndFree(create_form_TimestampPoint()); }},
      {"response-time requirements with the longest names", WalkResponseTimeForms},
      {"devices",
       [] {
         return WalkAndFree<DevicesForm>(create_form_Devices(), [](DevicesForm* form) {
           Label(form->group_box, "Characteristics of Selected Device");
         });
       }},
      {"service requests with the longest texts", WalkServiceRequests},
      {"workload with parameters",
       [] {
         return WalkAndFree<WorkloadForm>(create_form_Workload(), [](WorkloadForm* form) {
           fl_hide_object(form->expert);
           Label(form->parameters[0], "Mean");
           Label(form->parameters[1], "Kernel");
           Label(form->heading, "Interarrival Time Distribution");
         });
       }},
      {"workload with the expert text",
       [] {
         return WalkAndFree<WorkloadForm>(create_form_Workload(), [](WorkloadForm* form) {
           fl_hide_object(form->parameters[0]);
           fl_hide_object(form->parameters[1]);
         });
       }},
  };
  for (const auto& [name, walk] : forms) {
    SCOPED_TRACE(name);
    for (const std::string& fault : walk()) ADD_FAILURE() << fault;
  }
}

}  // namespace

namespace {

// The service requests of a responsibility, edited over the dialog that opened them (the Edit
// Responsibility and stub dialogs call it so): the caller's buttons are taken while it is open,
// Accept stores the request and Remove Dialog gives the caller back its buttons.
TEST(AnnotationDialogs, TheServiceRequestDialogEditsTheCallersRequestsOverItsWindow) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  DeviceDirectory::Instance()->AddDevice(0, kDeviceDisk, "disk0", 1, "");
  FL_FORM* caller_form = fl_bgn_form(FL_UP_BOX, 200, 80);
  FL_OBJECT* caller_cancel = fl_add_button(FL_NORMAL_BUTTON, 50, 20, 100, 30, "Cancel");
  fl_end_form();
  DialogWindow caller;
  caller.Attach(caller_form, caller_cancel);
  caller.Open("Edit Responsibility");

  Cltn<ServiceRequest*> requests;
  EditServiceRequests(&requests, &caller, "Check", "cpu of Team");
  DialogWindow* dialog = DialogWindow::Topmost();
  ASSERT_NE(dialog, &caller) << "no dialog opened";
  EXPECT_FALSE(caller.Active());
  FL_FORM* form = dialog->Form();
  EXPECT_STREQ(form->label, "Service Requests by Check");

  // The objects in form order: find them by their labels.
  auto find = [form](const char* label) -> FL_OBJECT* {
    for (FL_OBJECT* object = form->first; object != nullptr; object = object->next) {
      if (object->label != nullptr && std::string(object->label) == label) return object;
    }
    return nullptr;
  };
  FL_OBJECT* category = find("Service Category");
  FL_OBJECT* services = find("Service Name");
  FL_OBJECT* quantity = find("Request Quantity");
  ASSERT_NE(category, nullptr);
  ASSERT_NE(services, nullptr);
  ASSERT_NE(quantity, nullptr);
  fl_set_choice(category, 2);  // Disk
  fl_call_object_callback(category);
  ASSERT_EQ(fl_get_browser_maxline(services), 1);
  fl_select_browser_line(services, 1);
  fl_set_input(quantity, "3");
  fl_call_object_callback(find("Accept"));
  ASSERT_EQ(requests.Size(), 1);
  EXPECT_EQ(requests.FirstItem()->DeviceId(), 0);
  EXPECT_STREQ(requests.FirstItem()->RequestNumber(), "3");

  fl_call_object_callback(find("Remove Dialog"));
  EXPECT_FALSE(dialog->Shown());
  EXPECT_TRUE(caller.Active());
  caller.Close();
  EXPECT_EQ(gDialogOpen, 0);
  fl_free_form(caller_form);
  while (!requests.IsEmpty()) delete requests.DetachLast();
  DeviceDirectory::Instance()->DeleteAll();
}

}  // namespace
