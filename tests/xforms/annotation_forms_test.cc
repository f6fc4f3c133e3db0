// The annotation dialogs' forms as their builders make them, and the service-request dialog as
// the Edit Responsibility and stub dialogs open it: over their own window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "design/device_directory.h"
#include "design/service_request.h"
#include "seam/modal_state.h"
#include "ui/forms/annotation_dialogs.h"
#include "ui/forms/annotation_forms.h"
#include "ui/forms/dialog_window.h"
#include "ui/main_form.h"
#include "xforms/form_walk.h"

namespace {

// Walks the record's form after `prepare` gave it what it shows at run time, then frees it.
template <typename Record>
std::vector<std::string> WalkAndFree(Record* record,
                                     const std::function<void(Record*)>& prepare = nullptr) {
  if (prepare) prepare(record);
  const std::vector<std::string> faults = WalkForm(record->form);
  fl_free_form(record->form);
  delete record;
  return faults;
}

// The longest labels the objects take at run time.
void Label(FL_OBJECT* object, const char* label) { fl_set_object_label(object, label); }

TEST(AnnotationForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  const std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> forms = {
      {"goal", [] { return WalkAndFree(create_form_Goal()); }},
      {"data stores",
       [] {
         return WalkAndFree<DataStoresForm>(create_form_DataStores(), [](DataStoresForm* form) {
           Label(form->list, "Data Store Access Modes");
           Label(form->input, "Enter New Data Store Identifier");
         });
       }},
      {"data store accesses", [] { return WalkAndFree(create_form_DataStoreAccesses()); }},
      {"boolean variables",
       [] {
         return WalkAndFree<BooleanVariablesForm>(
             create_form_BooleanVariables(),
             [](BooleanVariablesForm* form) { Label(form->input, "Specify New Variable Name"); });
       }},
      {"timestamp point", [] { return WalkAndFree(create_form_TimestampPoint()); }},
      {"response time", [] { return WalkAndFree(create_form_ResponseTime()); }},
      {"response time list", [] { return WalkAndFree(create_form_ResponseTimeList()); }},
      {"timestamp requirements", [] { return WalkAndFree(create_form_TimestampRequirements()); }},
      {"devices",
       [] {
         return WalkAndFree<DevicesForm>(create_form_Devices(), [](DevicesForm* form) {
           Label(form->group_box, "Characteristics of Selected Device");
         });
       }},
      {"service requests", [] { return WalkAndFree(create_form_ServiceRequests()); }},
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
