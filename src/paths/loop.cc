// Least definitions so the design links; the element itself is built with its own work.
#include "paths/loop.h"

Loop::~Loop() = default;

int Loop::Perform(int /*code*/, bool /*execute*/) { return 0; }

void Loop::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* Loop::GenerateMSC(int pass) { return Hyperedge::GenerateMSC(pass); }

Hyperedge* Loop::ScanMSC(int mode) { return Hyperedge::ScanMSC(mode); }

void Loop::SavePerformanceData(FILE* /*file*/) {}

int Loop::SearchForStart(int direction) { return Hyperedge::SearchForStart(direction); }

void Loop::GeneratePostScriptDescription(FILE* file) { Hyperedge::GeneratePostScriptDescription(file); }

bool Loop::HasReportContent() { return Hyperedge::HasReportContent(); }

bool Loop::ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int direction) {
  return Hyperedge::ReplacePath(new_path, old_path, label, direction);
}

int Loop::Delete() { return 0; }

int Loop::Edit() { return Hyperedge::Edit(); }

Path* Loop::LoopBackPath() { return nullptr; }
