// The forms of the annotation dialogs: goals, data stores, boolean variables, timestamp points
// and response-time requirements, devices and service requests, start-point workload. Each
// create_form_... builds its form with the dialog's callbacks; the dialog keeps it for the run.
#ifndef TARVIK_UI_FORMS_ANNOTATION_FORMS_H
#define TARVIK_UI_FORMS_ANNOTATION_FORMS_H

#include <forms.h>

struct GoalForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* caption = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* description = nullptr;
  FL_OBJECT* lists[2] = {};  // preconditions, postconditions
  FL_OBJECT* add[2] = {};
  FL_OBJECT* edit[2] = {};
  FL_OBJECT* remove[2] = {};  // "Delete"
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
};
GoalForm* create_form_Goal();

struct DataStoresForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* display = nullptr;  // "Display: "
  FL_OBJECT* list = nullptr;
  FL_OBJECT* add = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete"
  FL_OBJECT* input = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
};
DataStoresForm* create_form_DataStores();

struct DataStoreAccessesForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* prompt = nullptr;
  FL_OBJECT* accesses = nullptr;
  FL_OBJECT* add = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete"
  FL_OBJECT* data_stores = nullptr;
  FL_OBJECT* access_modes = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
};
DataStoreAccessesForm* create_form_DataStoreAccesses();

struct BooleanVariablesForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* list = nullptr;
  FL_OBJECT* input = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* add = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete"
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
};
BooleanVariablesForm* create_form_BooleanVariables();

struct TimestampPointForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* directions[4] = {};  // up, down, right arrow, left arrow
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* previous_completes = nullptr;
  FL_OBJECT* next_starts = nullptr;
};
TimestampPointForm* create_form_TimestampPoint();

struct ResponseTimeForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* response_time = nullptr;
  FL_OBJECT* prompt = nullptr;
  FL_OBJECT* percentage = nullptr;
  FL_OBJECT* name = nullptr;
};
ResponseTimeForm* create_form_ResponseTime();

// Both list dialogs: one browser for every requirement, two for one timestamp point.
struct RequirementListForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* prompt = nullptr;  // the timestamp's form only
  FL_OBJECT* browsers[2] = {};  // the second one in the timestamp's form only
  FL_OBJECT* response_time = nullptr;
  FL_OBJECT* percentage = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete"
  FL_OBJECT* remove_dialog = nullptr;
};
RequirementListForm* create_form_ResponseTimeList();
RequirementListForm* create_form_TimestampRequirements();

struct DevicesForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* list = nullptr;
  FL_OBJECT* type = nullptr;
  FL_OBJECT* add_device = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete"
  FL_OBJECT* group_box = nullptr;
  FL_OBJECT* name = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* description = nullptr;
  FL_OBJECT* op_time = nullptr;
};
DevicesForm* create_form_Devices();

struct ServiceRequestsForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* accept = nullptr;
  FL_OBJECT* remove = nullptr;  // "Delete"
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* remove_dialog = nullptr;
  FL_OBJECT* category = nullptr;
  FL_OBJECT* quantity = nullptr;
  FL_OBJECT* requests = nullptr;
  FL_OBJECT* services = nullptr;
};
ServiceRequestsForm* create_form_ServiceRequests();

struct WorkloadForm {
  FL_FORM* form = nullptr;
  FL_OBJECT* expert = nullptr;
  FL_OBJECT* parameters[2] = {};
  FL_OBJECT* ok = nullptr;
  FL_OBJECT* cancel = nullptr;
  FL_OBJECT* workload_type = nullptr;
  FL_OBJECT* population = nullptr;
  FL_OBJECT* distributions[5] = {};  // exponential, deterministic, uniform, Erlang, expert
  FL_OBJECT* heading = nullptr;
};
WorkloadForm* create_form_Workload();

#endif
