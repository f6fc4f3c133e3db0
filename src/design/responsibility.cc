// Responsibilities: construction, naming, reference counting, annotations, the design-file
// element and the report block.
#include "design/responsibility.h"

#include <cstring>

#include "collections/text_encoding.h"
#include "design/data_store_access.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/dynamic_arrow.h"
#include "design/responsibility_manager.h"
#include "design/service_request.h"
#include "design/variable_operation.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/condition_manager.h"

// Keeps one responsibility's data and turns it into a design-file element and a PostScript report
// block. The object owns its arrow, annotation records and condition manager through raw pointers,
// so setters that replace or remove one also delete it, and the destructor clears the rest. Its
// lifetime follows the reference count, while the manager holds only a listing, which the
// destructor withdraws. Renaming goes through the manager too, because the list is sorted by name.
// Saving and reporting read the same records and leave out data-store accesses the directory does
// not accept.
int gNextResponsibilityNumber = 0;

namespace {

constexpr int kResponsibilityConditions = 6;

}  // namespace

// Takes the next number but does not list the object. The load id stays -1, so LoadId() answers
// with this id, and the reference count starts at 0.
Responsibility::Responsibility() : id_(gNextResponsibilityNumber++) {}

Responsibility::Responsibility(int load_id, const char* name, const char* exec_sequence,
                               const char* description)
    : id_(gNextResponsibilityNumber++), load_id_(load_id) {
  // The name is settled before AddResponsibility below, which files the object under its name, id
  // and load id. Listing it earlier would sort it under an empty name.
  CopyBounded<kResponsibilityNameLength>(
      name_, ResponsibilityManager::Instance()->UniqueName(name).c_str());
  if (exec_sequence != nullptr) SetExecSequence(exec_sequence);
  if (description != nullptr) SetDescription(description);
  ResponsibilityManager::Instance()->AddResponsibility(this);
}

Responsibility::~Responsibility() {
  delete dynamic_arrow_;
  while (!data_store_accesses_.IsEmpty()) delete data_store_accesses_.DetachLast();
  while (!service_requests_.IsEmpty()) delete service_requests_.DetachLast();
  while (!variable_operations_.IsEmpty()) delete variable_operations_.DetachLast();
  // The manager keeps plain pointers, so every deletion has to pass through here.
  // ResponsibilityManager::DeleteAll also depends on it: its loop ends only because each deletion
  // shortens the list.
  ResponsibilityManager::Instance()->Remove(this);
  delete conditions_;
}

// The count must have been raised with AddReference first: a release at 0 goes to -1 and deletes
// nothing. With a count of 1 the object is gone on return, so the caller must not use its pointer
// again.
void Responsibility::Release() {
  if (--reference_count_ == 0) delete this;
}

void Responsibility::SetName(const char* text) {
  // The text is cut to fit but not checked against other names; IsNameAvailable answers that
  // beforehand. The copy comes before Resort, which files the object under the name it finds here.
  CopyBounded<kResponsibilityNameLength>(name_, text);
  // The directory stays sorted by name, as the dialogs list it.
  ResponsibilityManager::Instance()->Resort(this);
}

const char* Responsibility::Description() const {
  // The pointer leads into the member string, so it is good only until the text is next set or the
  // responsibility is deleted.
  return description_.empty() ? nullptr : description_.c_str();
}

void Responsibility::SetDescription(const char* text) {
  if (text == nullptr) return;
  description_ = text;
}

const char* Responsibility::ExecSequence() const {
  return exec_sequence_.empty() ? nullptr : exec_sequence_.c_str();
}

// Null clears the text here, whereas SetDescription ignores null.
void Responsibility::SetExecSequence(const char* text) {
  exec_sequence_ = text != nullptr ? text : "";
}

void Responsibility::SetDynamicArrow(const char* type_name, const char* direction,
                                     const char* source_pool, float length) {
  delete dynamic_arrow_;
  dynamic_arrow_ = new DynamicArrow(type_name, direction, source_pool, length);
}

void Responsibility::SetDynamicArrow(DynamicArrow* arrow) {
  // Setting the arrow it already has must do nothing: the delete below would otherwise destroy
  // that arrow and leave the member pointing at freed memory.
  if (arrow == dynamic_arrow_) return;
  delete dynamic_arrow_;
  dynamic_arrow_ = arrow;
}

void Responsibility::AddDataStoreAccess(int data_store_id, int access_mode_id) {
  // The ids are stored without a check. SaveXML and GeneratePostScript ask the directory about
  // each access when they write it.
  data_store_accesses_.Add(new DataStoreAccess(data_store_id, access_mode_id));
}

void Responsibility::RemoveDataStoreAccess(DataStoreAccess* access) {
  // Membership is tested before the delete, because an access owned by another responsibility
  // would otherwise be freed while still in that owner's list.
  if (access == nullptr || data_store_accesses_.IndexOf(access) < 0) return;
  data_store_accesses_.Remove(access);
  delete access;
}

void Responsibility::AddServiceRequest(int device_id, const char* request_number) {
  service_requests_.Add(new ServiceRequest(device_id, request_number));
}

void Responsibility::AddVariableOperation(int variable_id, int value_kind, const char* expression) {
  BooleanVariable* variable = BooleanVariable::GetVariable(variable_id);
  // An unknown variable id costs only this operation, with a warning, so loading can go on and no
  // operation is built here on a null variable.
  if (variable == nullptr) {
    std::fprintf(stderr, "Warning: variable operation on missing variable bv%d left out.\n",
                 variable_id);
    return;
  }
  variable_operations_.Add(new VariableOperation(variable, value_kind, expression, false));
}

bool Responsibility::AccessesDataStore(int id) {
  for (int i = 0; i < data_store_accesses_.Size(); ++i) {
    if (data_store_accesses_.GetAtDirect(i)->DataStoreId() == id) return true;
  }
  return false;
}

void Responsibility::ExecuteVariableOperations() {
  for (int i = 0; i < variable_operations_.Size(); ++i)
    variable_operations_.GetAtDirect(i)->Execute();
}

// Only service requests count; data-store accesses and variable operations do not affect the
// result. The flag starts at 1, so nothing shows as incomplete until this has run.
int Responsibility::VerifyAnnotations() {
  annotation_complete_ = service_requests_.IsEmpty() ? 0 : 1;
  return annotation_complete_;
}

ConditionManager* Responsibility::Conditions() {
  if (conditions_ == nullptr) {
    conditions_ = new ConditionManager();
    conditions_->SetOwnerKind(kResponsibilityConditions);
  }
  return conditions_;
}

// Looks at the pointer instead of calling Conditions(), so that merely asking does not create a
// manager. ShowConditions, in contrast, does create one.
bool Responsibility::HasConditions() { return conditions_ != nullptr && !conditions_->IsEmpty(); }

void Responsibility::ShowConditions() { Conditions()->ShowInPanel(); }

void Responsibility::SaveXML(FILE* file) {
  // The element carries id_, not the load id, so a responsibility read as number 40 but created
  // here as number 3 is written as "r3".
  WriteIndentedXML(file, "<responsibility resp-id =\"r", id_, "\" resp-name=\"", XmlEscaped(name_),
                   "\"");
  if (HasText(exec_sequence_))
    WriteXML(file, " exec-sequence=\"", XmlEscaped(exec_sequence_), "\"");
  if (HasText(description_)) WriteXML(file, " description=\"", XmlEscaped(description_), "\"");
  WriteXML(file, ">\n");
  IndentXML();

  if (!data_store_accesses_.IsEmpty()) {
    PrintNewXMLBlock(file, "data-store-spec");
    DataStoreDirectory* directory = DataStoreDirectory::Instance();
    for (int i = 0; i < data_store_accesses_.Size(); ++i) {
      const DataStoreAccess* access = data_store_accesses_.GetAtDirect(i);
      // An access the directory refuses is dropped from the file but stays in the list. If all are
      // refused, the enclosing block is still written, with nothing in it.
      if (!directory->IsValidAccess(access)) continue;
      WriteIndentedXML(file, "<data-store-access data-store-id=\"ds", access->DataStoreId(),
                       "\" access-mode-id=\"am", access->AccessModeId(), "\" />\n");
    }
    PrintEndXMLBlock(file, "data-store-spec");
  }
  SaveServiceRequests(&service_requests_, file);
  SaveVariableOperations(&variable_operations_, file);
  if (conditions_ != nullptr) conditions_->SaveXML(file, "precondition", "postcondition");
  if (dynamic_arrow_ != nullptr) {
    WriteIndentedXML(file, "<dynamic-resp type=\"", dynamic_arrow_->TypeName(), "\" direction=\"",
                     dynamic_arrow_->DirectionName(), "\" sourcepool=\"",
                     XmlEscaped(dynamic_arrow_->SourcePool()), "\" arrow-length=\"",
                     XmlFixed{dynamic_arrow_->Length()}, "\" />\n");
  }
  PrintEndXMLBlock(file, "responsibility");
}

void Responsibility::GeneratePostScript(FILE* file) {
  const int s = gReportTextSize;
  std::fprintf(file, "%d bol (%s ) P\n", s, EscapePostScript(name_, kPostScriptString).c_str());
  if (HasText(description_)) {
    std::fprintf(file, "%d rom\n1 IN ID (Description ) P OD\n", s);
    std::fprintf(file, "2 IN ID (%s ) P OD\n",
                 EscapePostScript(description_, kPostScriptString).c_str());
  }
  if (gReportOptions[kReportScenarioDefinitions])
    PrintVariableOperations(&variable_operations_, file);
  if (HasText(exec_sequence_)) {
    // The second ID stays open around the lines PrintTextLines writes, and the OD after them
    // closes it. The two must stay paired, or the indentation of what follows in the report
    // shifts.
    std::fprintf(file, "%d rom\n1 IN ID (Execution Sequence ) P OD\n2 IN ID\n", s);
    PrintTextLines(file, exec_sequence_);
    std::fputs("OD\n", file);
  }
  if (gReportOptions[kReportPerformanceAnnotations]) {
    DeviceDirectory* devices = DeviceDirectory::Instance();
    if (!service_requests_.IsEmpty()) {
      std::fprintf(file, "%d rom\n1 IN ID (Service Requests ) P OD\n2 IN ID \n", s);
      for (int i = 0; i < service_requests_.Size(); ++i) {
        const ServiceRequest* request = service_requests_.GetAtDirect(i);
        const char* device = devices->DeviceName(request->DeviceId());
        // Requests without a device, or with one the directory cannot name, are passed over; this
        // also keeps a null name away from the escaping below.
        if (request->DeviceId() == -1 || device == nullptr) continue;
        std::fprintf(file, "%d bol (%s - ) S\n", s,
                     EscapePostScript(device, kPostScriptString).c_str());
        std::fprintf(file, "%d rom ( - %s ) P\n", s,
                     EscapePostScript(request->RequestNumber(), kPostScriptString).c_str());
      }
      std::fputs("OD\n", file);
    }
    if (!data_store_accesses_.IsEmpty()) {
      DataStoreDirectory* stores = DataStoreDirectory::Instance();
      std::fprintf(file, "%d rom\n1 IN ID (Data References ) P OD\n2 IN ID \n", s);
      for (int i = 0; i < data_store_accesses_.Size(); ++i) {
        const DataStoreAccess* access = data_store_accesses_.GetAtDirect(i);
        // The same test as in SaveXML, so the report and the saved file show the same accesses.
        if (!stores->IsValidAccess(access)) continue;
        std::fprintf(file, "%d bol (%s - ) S\n", s,
                     EscapePostScript(stores->ItemName(kDataStores, access->DataStoreId()),
                                      kPostScriptString)
                         .c_str());
        std::fprintf(file, "%d rom ( - %s ) P\n", s,
                     EscapePostScript(stores->ItemName(kAccessModes, access->AccessModeId()),
                                      kPostScriptString)
                         .c_str());
      }
      std::fputs("OD\n", file);
    }
  }
  std::fputs("L\n", file);
}

// Numbers start again from 0, so responsibilities still alive would share ids with new ones. Reset
// only once the old design's responsibilities are gone.
void Responsibility::ResetCounter() { gNextResponsibilityNumber = 0; }
