// Least definitions so the design links; the element itself is built with its own work.
#include "paths/responsibility_reference.h"

#include "design/responsibility.h"

ResponsibilityReference::~ResponsibilityReference() {
  if (responsibility_ != nullptr) responsibility_->Release();
}

int ResponsibilityReference::Perform(int /*code*/, bool /*execute*/) { return 0; }

void ResponsibilityReference::DisplayConditions() { Hyperedge::DisplayConditions(); }

void ResponsibilityReference::SaveXMLDetails(FILE* /*file*/) {}

Hyperedge* ResponsibilityReference::GenerateMSC(int pass) { return Hyperedge::GenerateMSC(pass); }

Hyperedge* ResponsibilityReference::ScanMSC(int mode) { return Hyperedge::ScanMSC(mode); }

void ResponsibilityReference::SavePerformanceData(FILE* /*file*/) {}

const char* ResponsibilityReference::HyperedgeName() { return Hyperedge::HyperedgeName(); }

bool ResponsibilityReference::HasConditions() { return false; }

void ResponsibilityReference::GeneratePostScriptDescription(FILE* file) {
  Hyperedge::GeneratePostScriptDescription(file);
}

int ResponsibilityReference::Delete() { return 0; }

int ResponsibilityReference::Edit() { return Hyperedge::Edit(); }

void ResponsibilityReference::VerifyAnnotations() {}

const char* ResponsibilityReference::GetDescription() { return Hyperedge::GetDescription(); }

void ResponsibilityReference::SetDescription(const char* text) { Hyperedge::SetDescription(text); }

Hyperedge* ResponsibilityReference::ScanScenarioXML() { return Hyperedge::ScanScenarioXML(); }

Hyperedge* ResponsibilityReference::ScanHighlight() { return Hyperedge::ScanHighlight(); }

void ResponsibilityReference::SetResponsibility(Responsibility* /*responsibility*/) {}
