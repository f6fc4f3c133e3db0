// Map: the operations that lean on its figures, paths and component definitions.
#include "design/component.h"
#include "design/component_reference.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/responsibility_reference.h"

// Reaches paths through their end points, so a segment that stops at a stub, fork or other element
// is not recalculated here. End points that have no path yet are skipped.
void Map::RecalculateEndPaths() {
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (element->EdgeType() != kEdgeResult) continue;
    Path* path = element->GetPath();
    if (path != nullptr) path->Recalculate();
  }
}

// Gives 1 unless two references sit in components with different processors. The value -1 means no
// processor, both for a component and for the running result, so such references are ignored:
// processors 3, -1, 3 give 1, while 3, -1, 5 give 0 at the third. A responsibility with no placed
// reference also gives 1.
int Map::ResponsibilityOnOneProcessor(Responsibility* responsibility) {
  int processor = -1;
  for (int i = 0; i < responsibility_references_->Size(); ++i) {
    ResponsibilityReference* reference = responsibility_references_->GetAt(i);
    if (reference->GetResponsibility() != responsibility) continue;
    HyperedgeFigure* figure = reference->GetFigure();
    ComponentReference* box = figure != nullptr ? figure->GetContainingComponent() : nullptr;
    Component* component = box != nullptr ? box->ReferencedComponent() : nullptr;
    if (component == nullptr || component->ProcessorId() == -1) continue;
    if (processor == -1) {
      processor = component->ProcessorId();
    } else if (processor != component->ProcessorId()) {
      return 0;
    }
  }
  return 1;
}

void Map::SavePluginPoolsXML(FILE* file) {
  // References without a component have no pools to write and are skipped.
  for (int i = 0; i < component_references_->Size(); ++i) {
    Component* component = component_references_->GetAt(i)->ReferencedComponent();
    if (component != nullptr) component->SaveXMLPluginPools(file);
  }
}
