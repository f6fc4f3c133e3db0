// Least definitions so the design links; the element itself is built with its own work.
#include "paths/or_join.h"

// The or-join figure is built with the or-join's own work; until then the join has none.
OrJoin::OrJoin() = default;

OrJoin::~OrJoin() {
  while (!visited_contexts_.IsEmpty()) delete visited_contexts_.DetachLast();
}

int OrJoin::Perform(int /*code*/, bool /*execute*/) { return 0; }

void OrJoin::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* OrJoin::ScanMSC(int mode) { return MultipathEdge::ScanMSC(mode); }

void OrJoin::ClearScanData() {}

bool OrJoin::ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) {
  return MultipathEdge::ReplacePath(new_path, old_path, label, direction);
}

Hyperedge* OrJoin::ScanHighlight() { return MultipathEdge::ScanHighlight(); }

void OrJoin::Collapse() {}

void OrJoin::JoinPathEnd(Hyperedge* /*path_end*/) {}
