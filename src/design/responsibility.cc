// Responsibilities: construction, naming, reference counting and the annotation flag.
// Still to come with the responsibility editor: the dynamic arrow, the data-store accesses and
// variable operations, the condition panel, the design-file element and the report block.
#include "design/responsibility.h"

#include <cstring>

#include "design/responsibility_manager.h"
#include "design/service_request.h"
#include "paths/condition_manager.h"

int gNextResponsibilityNumber = 0;

namespace {

constexpr int kResponsibilityConditions = 6;

void CopyName(char* target, const char* source) {
  std::strncpy(target, source != nullptr ? source : "", kResponsibilityNameLength);
  target[kResponsibilityNameLength] = '\0';
}

}  // namespace

Responsibility::Responsibility() : id_(gNextResponsibilityNumber++), conditions_(new ConditionManager()) {
  conditions_->SetOwnerKind(kResponsibilityConditions);
}

Responsibility::Responsibility(int load_id, const char* name, const char* exec_sequence, const char* description)
    : id_(gNextResponsibilityNumber++), load_id_(load_id), conditions_(new ConditionManager()) {
  conditions_->SetOwnerKind(kResponsibilityConditions);
  CopyName(name_, ResponsibilityManager::Instance()->UniqueName(name).c_str());
  if (exec_sequence != nullptr) SetExecSequence(exec_sequence);
  if (description != nullptr) SetDescription(description);
  ResponsibilityManager::Instance()->AddResponsibility(this);
}

Responsibility::~Responsibility() {
  while (!service_requests_.IsEmpty()) delete service_requests_.DetachLast();
  ResponsibilityManager::Instance()->Remove(this);
  delete conditions_;
}

void Responsibility::Release() {
  if (--reference_count_ == 0) delete this;
}

void Responsibility::SetName(const char* text) { CopyName(name_, text); }

const char* Responsibility::Description() const { return description_.empty() ? nullptr : description_.c_str(); }

void Responsibility::SetDescription(const char* text) {
  if (text == nullptr) return;
  description_ = text;
}

const char* Responsibility::ExecSequence() const { return exec_sequence_.empty() ? nullptr : exec_sequence_.c_str(); }

void Responsibility::SetExecSequence(const char* text) { exec_sequence_ = text != nullptr ? text : ""; }

void Responsibility::AddServiceRequest(int device_id, const char* request_number) {
  service_requests_.Add(new ServiceRequest(device_id, request_number));
}

int Responsibility::VerifyAnnotations() {
  annotation_complete_ = service_requests_.IsEmpty() ? 0 : 1;
  return annotation_complete_;
}

void Responsibility::ResetCounter() { gNextResponsibilityNumber = 0; }
