// Least definitions so the design links; the element itself is built with its own work.
#include "paths/wait.h"

Wait::~Wait() = default;

int Wait::Perform(int /*code*/, bool /*execute*/) { return 0; }

int Wait::PerformDouble(int /*code*/, Hyperedge* /*other*/, bool /*execute*/) { return 2; }

void Wait::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* Wait::GenerateMSC(int pass) { return WaitSynch::GenerateMSC(pass); }

Hyperedge* Wait::ScanMSC(int mode) { return WaitSynch::ScanMSC(mode); }

bool Wait::HasReportContent() { return WaitSynch::HasReportContent(); }

int Wait::Delete() { return 0; }

int Wait::Edit() { return WaitSynch::Edit(); }

Hyperedge* Wait::ScanScenarioXML() { return WaitSynch::ScanScenarioXML(); }

Hyperedge* Wait::ScanHighlight() { return WaitSynch::ScanHighlight(); }

void Wait::ClearSynchronizationData() {}

Action* Wait::CreateAction() { return nullptr; }

void Wait::UpdateOutgoingPath() {}
