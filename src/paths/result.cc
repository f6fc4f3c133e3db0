#include "paths/result.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "collections/text_encoding.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/path.h"
#include "display/point_figure.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_join.h"
#include "paths/path_data.h"
#include "paths/path_end_transformations.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/waiting_place.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"
#include "seam/toolkit.h"

namespace {

bool LieOnDifferentPaths(Hyperedge* a, Hyperedge* b) {
  if (a == nullptr || b == nullptr) return false;
  HyperedgeFigure* figure_a = a->GetFigure();
  HyperedgeFigure* figure_b = b->GetFigure();
  if (figure_a == nullptr || figure_b == nullptr) return false;
  return figure_a->GetPath() != figure_b->GetPath();
}

Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

// The element after the exit of `stub` that is bound to `end_point` in `map`.
Hyperedge* BoundStubExit(Stub* stub, Result* end_point, Map* map) {
  return stub->BoundStubExit(end_point, map);
}

// Every parent stub of `map` forgets its binding of `end_point`.
void UnbindFromParentStubs(Result* end_point, Map* map) {
  Cltn<Stub*>* stubs = map != nullptr ? map->ParentStubs() : nullptr;
  for (int i = 0; stubs != nullptr && i < stubs->Size(); ++i)
    stubs->GetAt(i)->UnbindPluginResult(end_point, map);
}

// An element that stands for an end point here is an empty point, or an end point right after
// one: the point at which a new join bar or or-join takes the other path's place.
Empty* JoinPlaceOf(Hyperedge* other) {
  Hyperedge* place = other;
  if (other->EdgeType() == kEdgeResult) place = other->PreviousEdge();
  if (place == nullptr || place->EdgeType() != kEdgeEmpty) return nullptr;
  // A point that triggers a waiting place keeps its connection: the join that would take its
  // place has no output for it, and the connection would be left on a deleted point.
  if (place->HasTargetNodeOfType(kNodeConnection)) return nullptr;
  return static_cast<Empty*>(place);
}

// The other end point stays the end of the joined path; it is no longer selected.
void DeselectIfEndPoint(Hyperedge* other) {
  if (other->EdgeType() == kEdgeResult && other->GetFigure() != nullptr)
    other->GetFigure()->ClearSelected();
}

void GiveComponentOf(ComponentReference* reference, Path_data* action) {
  Component* component = reference->ReferencedComponent();
  if (component == nullptr) return;
  action->SetComponentName(component->Name());
  action->SetComponentId(component->Id());
  action->SetComponentRole(reference->Role());
}

}  // namespace

Result::Result(bool attach) {
  figure_ = new PointFigure(this, kPointResult);
  if (attach) {
    if (Path* path = figure_->GetPath()) path->SetEndEdge(this);
  }
  conditions_.SetOwnerKind(kConditionsOfResult);
}

Result::Result(int load_number, const char* name, float x, float y, const char* description,
               const char* alignment) {
  load_number_ = load_number;
  figure_ = new PointFigure(this, kPointResult);
  figure_->SetPosition(x, y, true, true, true, true);
  SetName(name);
  SetDescription(description);
  conditions_.SetOwnerKind(kConditionsOfResult);
  label_centred_ = alignment != nullptr && std::strcmp(alignment, "flush") == 0 ? 0 : 1;
}

Result::~Result() {
  if (figure_ != nullptr && figure_->IsSelected()) ClearConditionPanel();
  if (gDeletingMap != 0) return;

  // A triggered waiting place loses its trigger: the Connect and its two nodes go.
  Node* connection = ConnectTargetNode();
  Hyperedge* connect = connection == nullptr ? nullptr : connection->NextEdge();
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  // When the Connect is already marked it goes with the purge that deletes this end point.
  if (connect != nullptr && hypergraph != nullptr && hypergraph->HasEdge(connect) &&
      hypergraph->HasNode(connection)) {
    Node* trigger = FirstNode(connect->TargetNodes());
    if (trigger != nullptr && trigger->NextEdge() != nullptr)
      trigger->NextEdge()->DetachSource(trigger);
    hypergraph->PurgePathSection(connection, trigger);
  }
  UnbindFromParentStubs(this, map_);
}

void Result::SetName(const char* name) {
  if (name == nullptr) return;
  CopyBounded<kMaxNameLength>(name_, name);
}

Hyperedge* Result::TriggeredWaitingPlace() {
  Node* connection = ConnectTargetNode();
  Hyperedge* connect = connection == nullptr ? nullptr : connection->NextEdge();
  return connect == nullptr ? nullptr : connect->NextEdge();
}

// ---- Single selection

Applicability Result::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kEditPathEndName:
      return EditEndName(execute);
    case Transformation::kCenterLabel:
      return CenterLabel(execute);
    case Transformation::kFlushLabel:
      return FlushLabel(execute);
    case Transformation::kFollowPathInParentMap:
      return FollowPathInParentMap(execute);
    case Transformation::kListBoundParentMaps:
      return ListBoundParentMaps(execute);
    default:
      return Applicability::kNo;
  }
}

Applicability Result::EditEndName(bool execute) {
  if (!execute) return Applicability::kYes;
  std::string answer;
  if (InputText("Enter the Path End Name", name_, answer, kMaxNameLength)) SetName(answer.c_str());
  return Applicability::kYes;
}

Applicability Result::CenterLabel(bool execute) { return PlaceLabel(label_centred_, 1, execute); }

Applicability Result::FlushLabel(bool execute) { return PlaceLabel(label_centred_, 0, execute); }

Applicability Result::FollowPathInParentMap(bool execute) {
  return FollowPathInParent(this, false, 6, execute);
}

Applicability Result::ListBoundParentMaps(bool execute) { return ListBoundParents(this, execute); }

int Result::Edit() {
  if (FollowPathInParentMap(false) == Applicability::kYes)
    return ChangedFlag(FollowPathInParentMap(true));
  EditEndName(true);
  return 1;
}

// ---- Double selection

Applicability Result::PerformDouble(Transformation transformation, Hyperedge* other, bool execute) {
  switch (transformation) {
    case Transformation::kAndJoin:
      return AndJoin(other, execute);
    case Transformation::kOrJoin:
      return OrJoin(other, execute);
    case Transformation::kJoinWithStub:
      return JoinWithStub(other, execute);
    default:
      return Applicability::kNotOffered;
  }
}

bool Result::CanJoin(Hyperedge* /*other*/) {
  Path* path = GetPath();
  if (path != nullptr && path->StartEdge() != nullptr &&
      path->StartEdge()->EdgeType() == kEdgeLoop &&
      static_cast<Loop*>(path->StartEdge())->LoopBackPath() == path) {
    return false;
  }
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    if (target_nodes_.CurrentItem()->NextEdge() != nullptr) return false;
  }
  return true;
}

Applicability Result::AndJoin(Hyperedge* other, bool execute) {
  bool applicable = kAndJoinOffered && other != nullptr && other != this &&
                    LieOnDifferentPaths(this, other) && CanJoin(other);
  if (applicable) {
    const bool into_bar = other->EdgeType() == kEdgeSynchronization &&
                          static_cast<Synchronization*>(other)->Kind() == kAndJoin;
    applicable = into_bar || JoinPlaceOf(other) != nullptr;
  }
  if (!execute) return YesIf(applicable);
  if (!applicable) return Applicability::kNo;

  if (other->EdgeType() == kEdgeSynchronization) return YesIf(JoinExistingBar(other, false) == 1);
  // The empty point is replaced and this end point is deleted by the join: neither may be
  // touched afterwards.
  DeselectIfEndPoint(other);
  Synchronization* bar = JoinPlaceOf(other)->ReplaceWithAndJoin();
  if (bar != nullptr) bar->JoinPathEnd(this);
  return Applicability::kYes;
}

Applicability Result::OrJoin(Hyperedge* other, bool execute) {
  bool applicable = kOrJoinOffered && other != nullptr && other != this &&
                    LieOnDifferentPaths(this, other) && CanJoin(other);
  if (applicable) applicable = other->EdgeType() == kEdgeOrJoin || JoinPlaceOf(other) != nullptr;
  if (!execute) return YesIf(applicable);
  if (!applicable) return Applicability::kNo;

  if (other->EdgeType() == kEdgeOrJoin) return YesIf(JoinExistingBar(other, true) == 1);
  DeselectIfEndPoint(other);
  ::OrJoin* join = JoinPlaceOf(other)->ReplaceWithOrJoin();
  if (join != nullptr) join->JoinPathEnd(this);
  return Applicability::kYes;
}

int Result::JoinExistingBar(Hyperedge* join, bool or_join) {
  Map* map = map_;
  Hypergraph* hypergraph = map == nullptr ? nullptr : map->GetHypergraph();
  Node* source = FirstNode(&source_nodes_);
  Hyperedge* previous = source == nullptr ? nullptr : source->PreviousEdge();
  if (hypergraph == nullptr || previous == nullptr) return 0;

  Node* input = new Node(kNodeAfterEmpty);
  previous->DetachTarget(source);
  previous->AttachTarget(input);
  join->AttachSource(input);
  if (or_join) {
    if (gDisplayManager != nullptr) gDisplayManager->MergeIntoOrJoin(join, previous);
    if (Path* path = GetPath()) path->SetEndEdge(join);
  } else if (gDisplayManager != nullptr) {
    gDisplayManager->MergeIntoAndJoin(join, previous);
  }
  DetachSource(source);
  hypergraph->RemoveNode(source);
  hypergraph->RemoveEdge(this);  // this end point is gone from here on

  if (or_join && gShowPathLabels) {
    RedrawCanvas();
    map->EditPathLabel(join, "Enter new label for or join output path");
  }
  return 1;
}

Applicability Result::JoinWithStub(Hyperedge* other, bool execute) {
  const bool applicable = kJoinWithStubOffered && other != nullptr &&
                          other->EdgeType() == kEdgeStub &&
                          LieOnDifferentPaths(this, other->NextEdge()) && CanJoin(other);
  if (!execute) return YesIf(applicable);
  if (!applicable) return Applicability::kNo;

  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  Node* source = FirstNode(&source_nodes_);
  Hyperedge* previous = source == nullptr ? nullptr : source->PreviousEdge();
  if (hypergraph == nullptr || previous == nullptr) return Applicability::kNo;
  Node* input = new Node(kNodeAfterEmpty);
  previous->DetachTarget(source);
  previous->AttachTarget(input);
  other->AttachSource(input);  // a new stub input
  if (gDisplayManager != nullptr) gDisplayManager->ConnectPathToMultipath(this, other);
  DetachSource(source);
  hypergraph->RemoveNode(source);
  hypergraph->RemoveEdge(this);  // this end point is gone from here on
  return Applicability::kYes;
}

// ---- Design file and report

void Result::SaveXMLDetails(FILE* file) {
  const char* alignment = label_centred_ == 1 ? "centered" : "flush";
  WriteIndentedXML(file, "<end-point label-alignment=\"", alignment, "\" >\n");
  IndentXML();
  conditions_.SaveXML(file, "postcondition", "resulting-event");
  PrintEndXMLBlock(file, "end-point");
}

void Result::GeneratePostScriptDescription(FILE* file) {
  const bool described = HasDescription();
  const bool conditioned = !conditions_.IsEmpty();
  if (!described && !conditioned) return;
  std::fprintf(file, "%d rom (End Point - ) S\n%d bol (%s ) P\n", gReportTextSize, gReportTextSize,
               EscapePostScript(name_, kPostScriptString).c_str());
  if (described) GeneratePostScriptDescriptionBlock(file);
  if (conditioned) conditions_.GeneratePostScript(file);
}

void Result::DisplayConditions() { conditions_.ShowInPanel(); }

int Result::SearchForStart(int /*direction*/) { return 0; }

// ---- Traversals

Hyperedge* Result::ScanMSC(int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  if (HasTargetNodeOfType(kNodeConnection)) {
    Hyperedge* waiting = TriggeredWaitingPlace();
    if (mode != kScanSearchTrigger || (waiting != nullptr && waiting->EdgeType() == kEdgeStart))
      return waiting;
    // Looking for the path that triggers a blocked timer or wait: this is it when it triggers
    // the one sought.
    WaitingPlace* sought = msc->SearchTarget();
    if (waiting != nullptr && sought != nullptr && waiting == static_cast<Hyperedge*>(sought))
      msc->SetSearchFound(true);
    return nullptr;
  }
  if (!msc->StubPathEmpty()) {
    Stub* stub = msc->PopStub();
    if (Hyperedge* exit = BoundStubExit(stub, this, map_)) return exit;
  }
  return PathEnds(mode);
}

Hyperedge* Result::PathEnds(int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  if (Hyperedge* branch = msc->NextForkBranch()) return branch;
  if (mode == kScanCount) {
    msc->CountScenario();
  } else if (mode == kScanWrite) {
    msc->WriteMSC();
  }
  return nullptr;
}

Hyperedge* Result::GenerateMSC(int pass) {
  if (Node* connection = ConnectTargetNode()) return connection->NextEdge();
  MscGenerator* msc = MscGenerator::Instance();
  if (!msc->StubPathEmpty()) {
    Stub* stub = msc->PopStub();
    if (Hyperedge* exit = BoundStubExit(stub, this, map_)) return exit;
  }
  const bool collecting = pass == 1;
  ComponentReference* reference = figure_ == nullptr ? nullptr : figure_->GetContainingComponent();
  if (collecting && reference == nullptr) msc->SetEnvironmentNeeded(true);
  if (msc->IsNewInstance(reference)) {
    if (collecting) {
      if (reference != nullptr) msc->DeclareInstance(reference);
    } else {
      msc->WriteMessage(reference, this);
    }
    if (reference != nullptr) msc->SetCurrentInstance(reference);
  } else if (!collecting) {
    msc->WriteCondition(name_);
  }
  return nullptr;
}

Hyperedge* Result::ScanHighlight() {
  if (HasTargetNodeOfType(kNodeConnection)) return TriggeredWaitingPlace();
  // The stub path is kept in step with the plug-ins left, as in the MSC scan, so that it does not
  // grow with every stub a long highlight passes.
  MscGenerator* msc = MscGenerator::Instance();
  Stub* entered = msc->StubPathEmpty() ? nullptr : msc->PopStub();
  Stub* parent = map_ == nullptr ? entered : map_->CurrentParentStub();
  if (parent == nullptr) parent = entered;
  if (parent != nullptr) {
    if (Hyperedge* exit = BoundStubExit(parent, this, map_)) return exit;
  }
  return MscGenerator::Instance()->NextForkBranch();
}

Hyperedge* Result::ScanScenarioXML() {
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  int type = kActionEndPoint;
  Hyperedge* next = nullptr;
  // Out through the stub the walk came in by (the stub path, not the map's last parent: the same
  // plug-in may be entered from several stubs). It is left once the step has its component.
  Stub* parent = nullptr;
  if (HasTargetNodeOfType(kNodeConnection)) {
    type = kActionTriggerEnd;
    next = TriggeredWaitingPlace();
  } else {
    const std::vector<Stub*> entered = generator->StubPath();
    parent = entered.empty() ? nullptr : entered.back();
    if (Hyperedge* exit = parent != nullptr ? BoundStubExit(parent, this, map_) : nullptr) {
      type = kActionConnectEnd;
      next = exit;
    }
  }
  Action* action = new Action(number_, name_, type);
  generator->AppendNode(action);
  generator->RegisterNode(action);
  GiveActionComponent(this, action);
  if (parent != nullptr) generator->PopStub();
  if (type == kActionEndPoint) next = generator->NextForkBranch();
  return next;
}

bool Result::GiveBoundComponent(Hyperedge* element, Path_data* action) {
  if (element == nullptr || action == nullptr) return false;
  HyperedgeFigure* figure = element->GetFigure();
  if (figure == nullptr || figure->GetComponentReference() == nullptr) return false;
  GiveComponentOf(figure->GetComponentReference(), action);
  return true;
}

void Result::GiveActionComponent(Hyperedge* element, Path_data* action) {
  if (element == nullptr || action == nullptr) return;
  if (GiveBoundComponent(element, action)) return;
  // Up through the stubs that hold the element's map as a plug-in: the stub the walk entered the
  // map by when the walk's stub path says so (a plug-in may be shared by many stubs, and the last
  // stub the walk passed may lie inside it), else the map's only parent stub or the generator's
  // current one.
  const std::vector<Stub*> entered = ScenarioGenerator::Instance()->StubPath();
  int on_path = static_cast<int>(entered.size()) - 1;
  Hyperedge* current = element;
  int level = 1;
  std::unordered_set<Stub*> climbed;  // recursive plug-ins must not make the climb endless
  std::unordered_set<Map*> visited;
  for (;;) {
    Map* map = current->GetMap();
    if (map == nullptr) {
      std::printf("FATAL ERROR, Can't get parent MAP of current hype edge\n");
      return;
    }
    if (!visited.insert(map).second) {
      std::printf("DEBUG INFO: plug-in maps hold each other; no component found\n");
      return;
    }
    Cltn<Stub*>* stubs = map->ParentStubs();
    if (stubs == nullptr) {
      std::printf("DEGUG INFO: Can't get parent STUBS of map\n");
      return;
    }
    Stub* taken = nullptr;
    if (on_path >= 0 && entered[static_cast<std::size_t>(on_path)]->HasPlugin(map)) {
      taken = entered[static_cast<std::size_t>(on_path--)];
      std::printf("ZEB: the stub cltn size is: %d\nSearchLevel is%d\n%s\n", stubs->Size(), level,
                  taken->GetName());
      level = 0;
    }
    for (int i = 0; i < stubs->Size() && taken == nullptr; ++i) {
      Stub* stub = stubs->GetAtDirect(i);
      std::printf("ZEB: the stub cltn size is: %d\nSearchLevel is%d\n%s\n", stubs->Size(), level,
                  stub->GetName());
      if (level == 0) {
        taken = stub;
      } else if (stub == ScenarioGenerator::Instance()->CurrentStub() || stubs->Size() <= 1) {
        taken = stub;
        level = 0;
      }
    }
    if (taken == nullptr || !climbed.insert(taken).second) {
      std::printf("DEGUG INFO: Can't get stub ptr of the stub collection\n");
      return;
    }
    HyperedgeFigure* stub_figure = taken->GetFigure();
    if (stub_figure == nullptr) {
      std::printf("FATAL ERROR: Can't get stubFigure of stub\n");
      return;
    }
    if (ComponentReference* reference = stub_figure->GetContainingComponent()) {
      GiveComponentOf(reference, action);
      return;
    }
    std::printf("DEBUG INFO: GetContainingComponent found noting\n");
    current = taken;
  }
}
