#include "paths/abort.h"

#include "output/xml_output.h"

Abort::Abort() = default;

Abort::Abort(int load_number) { load_number_ = load_number; }

Abort::~Abort() = default;

// The abort stands where its timer stands.
HyperedgeFigure* Abort::GetFigure() {
  Hyperedge* timer = PreviousEdge();
  return timer == nullptr ? nullptr : timer->GetFigure();
}

void Abort::SaveXMLDetails(FILE* file) { PrintXMLText(file, "<abort></abort>\n"); }

// Splines are never handed across to a timeout path.
bool Abort::ReplacePath(Path*, Path*, PathLabel*, int) { return false; }
