// Map: its "model" element of the design file and the lookups the design file needs.
#include <cstdio>
#include <string>

#include "design/component.h"
#include "design/component_reference.h"
#include "design/map.h"
#include "output/abort_program.h"
#include "output/xml_output.h"
#include "paths/hypergraph.h"
#include "paths/path_label.h"

// The opening tag is written by hand because it carries attributes, so the indentation is raised
// by a separate call before the contents. Free text is escaped to keep quotes and angle brackets
// from breaking the attributes.
void Map::SaveXML(FILE* file, std::vector<Stub*>* stubs) {
  WriteIndentedXML(file, "<model model-id=\"m", number_, "\" model-name=\"", XmlEscaped(name_),
                   "\" title=\"", XmlEscaped(GetTitle()), "\" description=\"",
                   XmlEscaped(GetDescription()), "\" >\n");
  LinebreakXML(file);
  IndentXML();

  // A map without elements gets no path-spec block, and its path labels, which are written inside
  // that block, are left out too.
  if (hypergraph_->HasEdges()) {
    PrintNewXMLBlock(file, "path-spec");
    PrintNewXMLBlock(file, "path-label-list");
    for (path_labels_->Reset(); !path_labels_->IsDone(); path_labels_->Advance()) {
      path_labels_->CurrentItem()->SaveXML(file);
    }
    PrintEndXMLBlock(file, "path-label-list");
    PrintNewXMLBlock(file, "hypergraph");
    hypergraph_->SaveXML(file, stubs);
    PrintEndXMLBlock(file, "hypergraph");
    LinebreakXML(file);
    PrintEndXMLBlock(file, "path-spec");
    LinebreakXML(file);
  }

  if (!component_references_->IsEmpty()) {
    PrintNewXMLBlock(file, "structure-spec");
    // Each top-level reference writes the references nested in it.
    for (int i = 0; i < component_references_->Size(); ++i)
      component_references_->GetAt(i)->SaveXML(file, true);
    PrintEndXMLBlock(file, "structure-spec");
    LinebreakXML(file);
  }

  PrintEndXMLBlock(file, "model");
  LinebreakXML(file);
}

int Map::MarkUsedComponents() {
  if (component_references_->IsEmpty()) return 0;
  // Uses the list's own cursor, which LookupComponentReference also moves, so nothing called in
  // this loop may search for a reference.
  for (component_references_->Reset(); !component_references_->IsDone();
       component_references_->Advance()) {
    Component* component = component_references_->CurrentItem()->ReferencedComponent();
    if (component != nullptr) component->MarkUsed();
  }
  return 1;
}

// For ids that must exist, since a miss goes to AbortProgram. LookupComponentReference is the one
// to call when a missing id is acceptable.
ComponentReference* Map::FindComponentReference(int load_id) {
  ComponentReference* reference = LookupComponentReference(load_id);
  if (reference == nullptr) AbortProgram("Component Reference not found.");
  return reference;
}

ComponentReference* Map::LookupComponentReference(int load_id) {
  // The remembered pointer may be out of date, so it is looked up in reference_set_ before its
  // LoadId is read. The id is then compared because it may have changed: if 12 was stored for a
  // reference that now has 30, the list is searched and the entry replaced when another reference
  // has 12.
  const auto found = reference_by_load_id_.find(load_id);
  if (found != reference_by_load_id_.end() && reference_set_.count(found->second) != 0 &&
      found->second->LoadId() == load_id) {
    return found->second;
  }
  for (component_references_->Reset(); !component_references_->IsDone();
       component_references_->Advance()) {
    ComponentReference* reference = component_references_->CurrentItem();
    if (reference->LoadId() != load_id) continue;
    reference_by_load_id_[load_id] = reference;
    return reference;
  }
  return nullptr;
}
