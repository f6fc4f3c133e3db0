// Least definitions so the design links; the element itself is built with its own work.
#include "paths/wait_synch.h"

#include "scenarios/synch_arrival.h"

WaitSynch::WaitSynch() = default;

WaitSynch::~WaitSynch() {
  while (!arrival_records_.IsEmpty()) delete arrival_records_.DetachLast();
}

void WaitSynch::ClearScanData() {}

void WaitSynch::GeneratePostScriptDescription(FILE* file) { Hyperedge::GeneratePostScriptDescription(file); }

void WaitSynch::CollectBranchData(Path_data* fork, Path_data* join) { Hyperedge::CollectBranchData(fork, join); }

Path_data* WaitSynch::NextPathData(Path_data* node) { return Hyperedge::NextPathData(node); }

void WaitSynch::TriggerArrival() { WaitingPlace::TriggerArrival(); }
