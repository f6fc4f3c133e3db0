// A design-level responsibility: a named piece of work that responsibility references on the
// maps' paths show, with its description, execution sequence, conditions, optional dynamic arrow
// and annotations (variable operations, data-store accesses, service requests).
//
// Reference-counted by its responsibility references; the last release deletes it.
#ifndef TARVIK_DESIGN_RESPONSIBILITY_H
#define TARVIK_DESIGN_RESPONSIBILITY_H

#include <cstdio>
#include <string>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

class ConditionManager;
class DynamicArrow;
class DataStoreAccess;
class ServiceRequest;
class VariableOperation;

// Longest responsibility name; the name array holds one more character for the terminator.
constexpr int kResponsibilityNameLength = 31;

class Responsibility {
 public:
  // A new responsibility of the responsibility dialog; it joins the manager's list when its first
  // reference is placed on a path.
  Responsibility();
  // The design reader's form: the name is made unique, and the responsibility listed at once.
  Responsibility(int load_id, const char* name, const char* exec_sequence, const char* description);
  // Deletes its arrow, texts and annotation records and leaves the manager's list.
  ~Responsibility();

  Responsibility(const Responsibility&) = delete;
  Responsibility& operator=(const Responsibility&) = delete;

  void AddReference() { ++reference_count_; }
  // The last release deletes the responsibility.
  void Release();
  bool IsUnreferenced() const { return reference_count_ == 0; }
  int ReferenceCount() const { return reference_count_; }

  const char* Name() const { return name_; }
  void SetName(const char* text);
  int Id() const { return id_; }
  // The load id when it is not -1, else the id.
  int LoadId() const { return load_id_ != -1 ? load_id_ : id_; }
  void SetLoadId(int id) { load_id_ = id; }
  // Null when there is none.
  const char* Description() const;
  // Null leaves it unchanged; an empty text removes it.
  void SetDescription(const char* text);
  const char* ExecSequence() const;
  void SetExecSequence(const char* text);

  void Mark() { mark_ = 1; }
  bool IsMarked() const { return mark_ != 0; }
  void ClearMark() { mark_ = 0; }

  void SetDynamicArrow(const char* type_name, const char* direction, const char* source_pool,
                       float length);
  // The dialog's "Add" and "Remove": the responsibility owns the arrow it is given (null removes).
  void SetDynamicArrow(DynamicArrow* arrow);
  DynamicArrow* GetDynamicArrow() const { return dynamic_arrow_; }
  bool HasDynamicArrow() const { return dynamic_arrow_ != nullptr; }

  void AddDataStoreAccess(int data_store_id, int access_mode_id);
  // Takes one of its accesses out of the list and deletes it; anything else is left alone.
  void RemoveDataStoreAccess(DataStoreAccess* access);
  void AddServiceRequest(int device_id, const char* request_number);
  void AddVariableOperation(int variable_id, int value_kind, const char* expression);
  bool AccessesDataStore(int id);
  void ExecuteVariableOperations();
  Cltn<DataStoreAccess*>* DataStoreAccesses() { return &data_store_accesses_; }
  Cltn<ServiceRequest*>* ServiceRequests() { return &service_requests_; }
  Cltn<VariableOperation*>* VariableOperations() { return &variable_operations_; }

  // Complete when it has at least one service request; returns the flag.
  int VerifyAnnotations();
  void ResetAnnotationHighlight() { annotation_complete_ = 1; }
  bool AnnotationsIncomplete() const { return annotation_complete_ == 0; }

  // Made when first asked for: most responsibilities never have a condition.
  ConditionManager* Conditions();
  bool HasConditions();
  void ShowConditions();

  void SaveXML(FILE* file);
  void GeneratePostScript(FILE* file);

  static void ResetCounter();

 private:
  friend class ResponsibilityManager;

  char name_[Utf8Room(kResponsibilityNameLength)] = {};
  std::string description_;    // empty = none
  std::string exec_sequence_;  // empty = none
  DynamicArrow* dynamic_arrow_ = nullptr;
  Cltn<DataStoreAccess*> data_store_accesses_;
  Cltn<ServiceRequest*> service_requests_;
  Cltn<VariableOperation*> variable_operations_;
  int reference_count_ = 0;
  int id_ = 0;
  int load_id_ = -1;
  unsigned char mark_ = 0;
  unsigned char annotation_complete_ = 1;
  bool listed_ = false;  // in the manager's list; set and cleared by the manager alone
  ConditionManager* conditions_ = nullptr;  // owned, made on demand; owner kind 6
};

extern int gNextResponsibilityNumber;

#endif
