// Least definitions so the design links; the element itself is built with its own work.
#include "paths/timer.h"

Timer::~Timer() = default;

int Timer::Perform(int /*code*/, bool /*execute*/) { return 0; }

int Timer::PerformDouble(int /*code*/, Hyperedge* /*other*/, bool /*execute*/) { return 2; }

void Timer::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* Timer::GenerateMSC(int pass) { return WaitSynch::GenerateMSC(pass); }

Hyperedge* Timer::ScanMSC(int mode) { return WaitSynch::ScanMSC(mode); }

bool Timer::HasReportContent() { return WaitSynch::HasReportContent(); }

int Timer::Delete() { return 0; }

int Timer::Edit() { return WaitSynch::Edit(); }

Hyperedge* Timer::ScanScenarioXML() { return WaitSynch::ScanScenarioXML(); }

Hyperedge* Timer::ScanHighlight() { return WaitSynch::ScanHighlight(); }

void Timer::ClearSynchronizationData() {}

Action* Timer::CreateAction() { return nullptr; }

void Timer::UpdateOutgoingPaths() {}
