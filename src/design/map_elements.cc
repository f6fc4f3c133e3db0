// Map: the walks over the map's path elements — lookups, annotation checks, goals, the submaps
// reached through stubs, and the highlight marks between a stub and its plug-in map.
#include <cstring>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "paths/empty.h"
#include "paths/goal_tag.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"

namespace {

// The empty point an element is, or null.
Empty* AsEmpty(Hyperedge* element) {
  // Null gives null, so callers can pass on an element without testing it first. The cast is
  // unchecked and relies on the type tag: an element that reports kEdgeEmpty must be an Empty.
  if (element == nullptr || element->EdgeType() != kEdgeEmpty) return nullptr;
  return static_cast<Empty*>(element);
}

// Whether the point lies before an input of a stub of the map (entry) or after an output of one
// (exit).
bool IsStubNeighbour(Map* map, Empty* point, bool entry) {
  // On the entry side the order is point, node, stub, so the point's target nodes are tried; on
  // the exit side it is stub, node, point, so its source nodes are.
  Cltn<Node*>* nodes = entry ? point->TargetNodes() : point->SourceNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    Node* node = nodes->GetAt(i);
    Hyperedge* stub = entry ? node->NextEdge() : node->PreviousEdge();
    if (!IsOfType(stub, kEdgeStub) || stub->GetMap() != map) continue;
    // The link has to agree from both ends: the node must name this point on its near side, and
    // the stub must list the node among its own inputs or outputs. A node joined on one side only
    // does not count.
    if ((entry ? node->PreviousEdge() : node->NextEdge()) != point) continue;
    if ((entry ? stub->SourceNodes() : stub->TargetNodes())->Contains(node)) return true;
  }
  return false;
}

// Clears the binding marks of the empty points before the inputs (entries) or after the outputs
// (exits) of every stub of the map. Only marked points need looking at.
void ClearStubMarks(Map* map, bool entries, bool exits) {
  for (Hyperedge* element : map->MarkedPoints()) {
    Empty* empty = AsEmpty(element);
    if (empty == nullptr) continue;
    if ((entries && IsStubNeighbour(map, empty, true)) ||
        (exits && IsStubNeighbour(map, empty, false)))
      empty->ClearBindingMark();
  }
}

// Adds a map before the maps plugged into its stubs, which follow in the order of the stubs and
// then of each stub's plug-ins. If A's stubs hold B and C, B's stub holds D and none of them is
// marked, the list reads A, B, D, C.
void CollectDepthFirst(Map* map, Cltn<Map*>* maps) {
  maps->Add(map);
  map->SetVisited();
  Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (element->EdgeType() != kEdgeStub) continue;
    Cltn<Map*>* plugins = static_cast<Stub*>(element)->Plugins();
    for (int j = 0; j < plugins->Size(); ++j) {
      Map* plugin = plugins->GetAt(j);
      if (!plugin->IsMarked()) CollectDepthFirst(plugin, maps);
    }
  }
}

}  // namespace

// Names are compared exactly, case included, and the first match in the hypergraph's order wins.
// Unnamed elements are passed over, and a null name finds nothing.
Hyperedge* Map::FindElement(int type, const char* name) {
  if (name == nullptr) return nullptr;
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (element->EdgeType() != type) continue;
    const char* element_name = element->HyperedgeName();
    if (element_name != nullptr && std::strcmp(element_name, name) == 0) return element;
  }
  return nullptr;
}

// Responsibilities are compared by pointer, so a reference to a different one that happens to have
// the same name is left alone.
void Map::ReplaceResponsibility(Responsibility* from, Responsibility* to) {
  for (int i = 0; i < responsibility_references_->Size(); ++i) {
    ResponsibilityReference* reference = responsibility_references_->GetAt(i);
    if (reference->GetResponsibility() == from) reference->SetResponsibility(to);
  }
}

// The result is 0 only when the map has no references at all. A reference without a responsibility
// marks nothing, but the result is still 1.
int Map::MarkUsedResponsibilities() {
  if (responsibility_references_->IsEmpty()) return 0;
  for (int i = 0; i < responsibility_references_->Size(); ++i) {
    Responsibility* responsibility = responsibility_references_->GetAt(i)->GetResponsibility();
    if (responsibility != nullptr) responsibility->Mark();
  }
  return 1;
}

// The map is passed along with the point because a stub can hold several plug-in maps, and only a
// binding made for this one counts. A map without parent stubs gives false.
bool Map::HasParentStubBinding(Hyperedge* point) {
  for (int i = 0; i < parent_stubs_->Size(); ++i) {
    if (parent_stubs_->GetAt(i)->IsPluginPointBound(point, this)) return true;
  }
  return false;
}

void Map::VerifyAnnotations() {
  // Earlier highlights go first, so that an element which passes this time does not keep the mark
  // of the last check.
  ResetAnnotationHighlight();
  // A check may mark parent stubs of other maps, never this map's element list.
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) edges->GetAt(i)->VerifyAnnotations();
}

void Map::ResetAnnotationHighlight() {
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) edges->GetAt(i)->ResetAnnotationHighlight();
}

void Map::HighlightParentStubs() {
  for (int i = 0; i < parent_stubs_->Size(); ++i) parent_stubs_->GetAt(i)->MarkIncomplete();
}

bool Map::HasGoals() {
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    // A tag without a goal does not count, so a map can hold goal tags and still give false.
    if (element->EdgeType() == kEdgeGoalTag && static_cast<GoalTag*>(element)->HasGoal())
      return true;
  }
  return false;
}

void Map::SaveGoalsXML(FILE* file) {
  // The flags belong to the one shared GoalList, and PrintReport clears the same ones. Resetting
  // them here keeps an earlier walk over goals from affecting this one.
  GoalList::Instance()->ClearWrittenFlags();
  Cltn<Hyperedge*>* edges = hypergraph_->Edges();
  for (int i = 0; i < edges->Size(); ++i) {
    Hyperedge* element = edges->GetAt(i);
    if (element->EdgeType() == kEdgeGoalTag) static_cast<GoalTag*>(element)->SaveGoalXML(file);
  }
}

// Appends to the list without emptying it, starting with this map.
void Map::CollectWithSubmaps(Cltn<Map*>* maps) {
  if (gDisplayManager != nullptr) {
    Cltn<Map*>* all = gDisplayManager->GetMaps();
    for (int i = 0; i < all->Size(); ++i) all->GetAt(i)->ClearVisited();
  }
  CollectDepthFirst(this, maps);
}

// ---- Highlight marks --------------------------------------------------------------------

void Map::HighlightStartPoint(Hyperedge* start) {
  // The highlight moves rather than adds up: the marked start points lose theirs before the new
  // one is set. Null, or an element of another kind, therefore just clears.
  for (Hyperedge* point : MarkedPoints()) {
    if (point->EdgeType() == kEdgeStart) point->ResetAnnotationHighlight();
  }
  if (start != nullptr && start->EdgeType() == kEdgeStart) static_cast<Start*>(start)->Highlight();
}

void Map::HighlightEndPoint(Hyperedge* end_point) {
  for (Hyperedge* point : MarkedPoints()) {
    if (point->EdgeType() == kEdgeResult) static_cast<Result*>(point)->ClearHighlighted();
  }
  if (end_point != nullptr && end_point->EdgeType() == kEdgeResult)
    static_cast<Result*>(end_point)->SetHighlighted();
}

void Map::NoteMarkedPoint(Hyperedge* point, bool marked) {
  if (marked) {
    marked_points_.insert(point);
  } else if (!marked_points_.empty()) {
    marked_points_.erase(point);
  }
}

// Returns a copy, because the callers clear marks while looping over it, and a call to
// NoteMarkedPoint that erases from the set would otherwise invalidate their iteration.
std::vector<Hyperedge*> Map::MarkedPoints() const {
  return std::vector<Hyperedge*>(marked_points_.begin(), marked_points_.end());
}

void Map::HighlightStubExit(Hyperedge* element) {
  // Clears marks on the exit side only, so a point marked by HighlightStubEntry stays marked
  // unless it also lies after a stub's output.
  ClearStubMarks(this, false, true);
  if (Empty* empty = AsEmpty(element)) empty->SetBindingMark();
}

void Map::HighlightStubEntry(Hyperedge* element) {
  ClearStubMarks(this, true, false);
  if (Empty* empty = AsEmpty(element)) empty->SetBindingMark();
}

void Map::HighlightPluginBinding(Hyperedge* element, Stub* stub) {
  // Every start and end point of the map loses its highlight: only the marked ones have one.
  for (Hyperedge* point : MarkedPoints()) {
    if (point->EdgeType() == kEdgeStart) point->ResetAnnotationHighlight();
    if (point->EdgeType() == kEdgeResult) static_cast<Result*>(point)->ClearHighlighted();
  }
  // The stub belongs to the parent map while this map is the plug-in. Without a stub the parent's
  // marks cannot be reached, so only this map's highlights are cleared; with a stub but no
  // element, both sides are.
  if (stub == nullptr) return;
  if (Map* parent = stub->GetMap()) ClearStubMarks(parent, true, true);
  if (element == nullptr) return;
  bool bound = false;
  // An element that leads into the stub is looked up as an entry, bound to a start point of this
  // map. Any other element is taken as an exit and looked up among the bound end points.
  if (element->NextEdge() == stub) {
    if (Start* start = stub->BoundPluginStart(element, this)) {
      start->Highlight();
      bound = true;
    }
  } else if (Result* end_point = stub->BoundPluginResult(element, this)) {
    end_point->SetHighlighted();
    bound = true;
  }
  // The parent's point is marked only together with its partner in this map, so an unbound element
  // leaves both sides unmarked.
  if (!bound) return;
  if (Empty* empty = AsEmpty(element)) empty->SetBindingMark();
}
