// Map: its listing in the performance data file and its section of the DXL script.
#include <cstdio>

#include "design/component_reference.h"
#include "design/dxl_text.h"
#include "design/map.h"
#include "design/performance_text.h"
#include "paths/hypergraph.h"
#include "paths/responsibility_reference.h"

void Map::WritePerformanceListing(FILE* file) {
  struct Group {
    const char* heading;
    int type;
  };
  static const Group kGroups[] = {
      {"\nStart Points\n\n", kEdgeStart},
      {"\nOr Forks\n\n", kEdgeOrFork},
      {"\n\nDynamic Stubs\n", kEdgeStub},
      {"\nLoops\n\n", kEdgeLoop},
      {"\nResponsibilities\n", kEdgeResponsibility},
  };
  std::fprintf(file, "\nMap\t\"%s\"\n", PerformanceText(name_).c_str());
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (const Group& group : kGroups) {
    std::fputs(group.heading, file);
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* element = edges->GetAt(i);
      if (element->EdgeType() == group.type) element->SavePerformanceData(file);
    }
  }
}

void Map::WriteDXL(FILE* file) {
  // Escaped as the script's strings are: a line break in the name would end the comment.
  std::fprintf(file, "\n\n\t// Map \"%s\"\n", EscapeDXL(name_).c_str());
  std::fputs("\n\t// components\n", file);
  for (int i = 0; i < component_references_->Size(); ++i)
    component_references_->GetAt(i)->SaveDXL(file);
  std::fputs("\n\t// responsibilities\n", file);
  for (int i = 0; i < responsibility_references_->Size(); ++i)
    responsibility_references_->GetAt(i)->SaveDXL(file);
}
