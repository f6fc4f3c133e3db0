// Least definitions so the design links; the element itself is built with its own work.
#include "paths/synchronization.h"

// The bar's figure is built with the bar's own work; until then the bar has none.
Synchronization::Synchronization(int kind) : kind_(kind) {}

Synchronization::~Synchronization() = default;

void Synchronization::AttachSource(Node* node) { MultipathEdge::AttachSource(node); }

void Synchronization::AttachTarget(Node* node) { MultipathEdge::AttachTarget(node); }

void Synchronization::DetachSource(Node* node) { MultipathEdge::DetachSource(node); }

void Synchronization::DetachTarget(Node* node) { MultipathEdge::DetachTarget(node); }

int Synchronization::Perform(int /*code*/, bool /*execute*/) { return 0; }

int Synchronization::PerformDouble(int /*code*/, Hyperedge* /*other*/, bool /*execute*/) { return 2; }

void Synchronization::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* Synchronization::GenerateMSC(int pass) { return MultipathEdge::GenerateMSC(pass); }

Hyperedge* Synchronization::ScanMSC(int mode) { return MultipathEdge::ScanMSC(mode); }

bool Synchronization::ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) {
  return MultipathEdge::ReplacePath(new_path, old_path, label, direction);
}

Hyperedge* Synchronization::ScanScenarioXML() { return MultipathEdge::ScanScenarioXML(); }

Hyperedge* Synchronization::ScanHighlight() { return MultipathEdge::ScanHighlight(); }

void Synchronization::AddPathData(Path_data* node) { MultipathEdge::AddPathData(node); }

void Synchronization::Collapse() {}

int Synchronization::BranchCount() { return 0; }

void Synchronization::JoinPathEnd(Hyperedge* /*path_end*/) {}
