// Least definitions so the design links; the element itself is built with its own work.
#include "paths/stub.h"

#include "design/service_request.h"

Stub::~Stub() {
  while (!path_bindings_.IsEmpty()) delete path_bindings_.DetachLast();
  traversal_bindings_.Clear();
  while (!bindings_.IsEmpty()) delete bindings_.DetachLast();
  while (!service_requests_.IsEmpty()) delete service_requests_.DetachLast();
}

void Stub::AttachSource(Node* node) { Hyperedge::AttachSource(node); }

void Stub::AttachTarget(Node* node) { Hyperedge::AttachTarget(node); }

void Stub::DetachSource(Node* node) { Hyperedge::DetachSource(node); }

void Stub::DetachTarget(Node* node) { Hyperedge::DetachTarget(node); }

int Stub::Perform(int /*code*/, bool /*execute*/) { return 0; }

void Stub::DisplayConditions() { Hyperedge::DisplayConditions(); }

void Stub::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* Stub::GenerateMSC(int pass) { return Hyperedge::GenerateMSC(pass); }

Hyperedge* Stub::ScanMSC(int mode) { return Hyperedge::ScanMSC(mode); }

void Stub::ClearScanData() {}

void Stub::SavePerformanceData(FILE* /*file*/) {}

int Stub::SearchForStart(int direction) { return Hyperedge::SearchForStart(direction); }

void Stub::GeneratePostScriptDescription(FILE* file) { Hyperedge::GeneratePostScriptDescription(file); }

bool Stub::ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) {
  return Hyperedge::ReplacePath(new_path, old_path, label, direction);
}

Path* Stub::GetPath() { return Hyperedge::GetPath(); }

int Stub::Delete() { return 0; }

int Stub::Edit() { return Hyperedge::Edit(); }

void Stub::VerifyAnnotations() {}

void Stub::ResetAnnotationHighlight() {}

Hyperedge* Stub::ScanScenarioXML() { return Hyperedge::ScanScenarioXML(); }

Hyperedge* Stub::ScanHighlight() { return Hyperedge::ScanHighlight(); }

void Stub::MarkIncomplete() {}

bool Stub::HasPlugin(Map* /*map*/) { return false; }

void Stub::EnterPluginMap(Hyperedge* /*entry*/) {}

void Stub::RenumberConnections() {}

Start* Stub::BoundPluginStart(Hyperedge* /*entry*/, Map* /*map*/) { return nullptr; }

Result* Stub::BoundPluginResult(Hyperedge* /*exit*/, Map* /*map*/) { return nullptr; }

Hyperedge* Stub::BoundStubSegment(Hyperedge* /*point*/, Map* /*map*/) { return nullptr; }

bool Stub::IsPluginPointBound(Hyperedge* /*element*/, Map* /*map*/) { return false; }

bool Stub::IsEntryBound(Map* /*map*/, Hyperedge* /*entry*/) { return false; }

void Stub::SavePluginBindings(FILE* /*file*/) {}

void Stub::SaveEnforceBindings(FILE* /*file*/) {}
