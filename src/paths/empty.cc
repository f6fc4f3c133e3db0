#include "paths/empty.h"

#include <string>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/point_figure.h"
#include "display/scenario_highlight.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/goal_tag.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/path_label.h"
#include "paths/responsibility_reference.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/timer.h"
#include "paths/timestamp.h"
#include "paths/wait.h"
#include "paths/waiting_place.h"
#include "seam/main_window.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

namespace {

constexpr const char* kEditLabelPrompt = "Enter new label for this path";

// The text a label made for a point that would otherwise have none: the text of a new path.
constexpr const char* kFreshLabelText = "-";

Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

bool IsWaitingPlace(const Hyperedge* element) {
  return IsOfType(element, kEdgeStart) || IsOfType(element, kEdgeTimer) ||
         IsOfType(element, kEdgeWait);
}

const char* CharacteristicValue(int characteristic) {
  switch (characteristic) {
    case kFailurePoint:
      return "failure-point";
    case kSharedResponsibility:
      return "shared";
    case kDirectionArrow:
      return "direction-arrow";
    default:
      return nullptr;
  }
}

// Every point has a label; a point that was given none gets one of its own in its map.
PathLabel* LabelOrFresh(PathLabel* label, Map* map) {
  if (label != nullptr) return label;
  return new PathLabel(kFreshLabelText, map);
}

}  // namespace

// ---- Construction

Empty::Empty() {
  figure_ = new PointFigure(this, kPointEmpty);
  path_label_ = LabelOrFresh(gCurrentPathLabel, map_);
  path_label_->AddReference();
  conditions_.SetOwnerKind(kConditionsOfEmpty);
}

Empty::Empty(int load_number, float x, float y, PathLabel* label, const char* description,
             int characteristic, int show_label) {
  load_number_ = load_number;
  figure_ = new PointFigure(this, kPointEmpty);
  figure_->StorePosition(x, y);
  // Older files may name no label at all: such a point still needs one to be written again.
  path_label_ = LabelOrFresh(label, map_);
  path_label_->AddReference();
  SetDescription(description);
  characteristic_ =
      CharacteristicValue(characteristic) != nullptr ? characteristic : kNoCharacteristic;
  show_label_ = show_label != 0 ? 1 : 0;
  conditions_.SetOwnerKind(kConditionsOfEmpty);
}

Empty::~Empty() {
  if (path_label_ != nullptr) path_label_->Release();
  path_label_ = nullptr;
  if (figure_ != nullptr && figure_->IsSelected()) ClearConditionPanel();
}

// ---- Label and conditions

void Empty::SetPathLabel(PathLabel* label) {
  // A point never goes without a label, so null leaves the one it has.
  if (label == nullptr || label == path_label_) return;
  label->AddReference();
  PathLabel* old_label = path_label_;
  path_label_ = label;
  if (old_label != nullptr) old_label->Release();
}

bool Empty::ReplacePath(Path* new_path, Path* old_path, PathLabel* label, int) {
  if (figure_ == nullptr || figure_->GetPath() != old_path) return false;
  figure_->SetPath(new_path, true);
  if (label != nullptr) SetPathLabel(label);
  return true;
}

void Empty::DisplayConditions() { conditions_.ShowInPanel(); }

void Empty::TriggerWaitingPlace(bool scenario_xml) {
  Node* connection = TargetNodeOfType(kNodeConnection);
  if (connection == nullptr) return;
  Hyperedge* connect = connection->NextEdge();
  if (connect == nullptr) return;
  Hyperedge* waiting = connect->NextEdge();
  if (!IsWaitingPlace(waiting)) return;
  static_cast<WaitingPlace*>(waiting)->TriggerArrival(scenario_xml);
}

// ---- Design file and report

void Empty::SaveXMLDetails(FILE* file) {
  WriteIndentedXML(file, "<empty-segment path-label-id=\"pl",
                   path_label_ != nullptr ? path_label_->Id() : 0, "\"");
  if (const char* value = CharacteristicValue(characteristic_))
    WriteXML(file, " characteristics=\"", value, "\"");
  if (show_label_ != 0) WriteXML(file, " show-label=\"yes\"");
  WriteXML(file, " >\n");
  IndentXML();
  conditions_.SaveXML(file, "precondition", "postcondition");
  PrintEndXMLBlock(file, "empty-segment");
}

void Empty::GeneratePostScriptDescription(FILE* file) {
  const bool has_conditions = !conditions_.IsEmpty();
  const bool has_description = HasDescription();
  if (!has_conditions && !has_description) return;
  std::fprintf(file, "%d rom (Empty Point - ) P\n", gReportTextSize);
  if (has_description) GeneratePostScriptDescriptionBlock(file);
  if (has_conditions) conditions_.GeneratePostScript(file);
}

// ---- Traversal steps

void Empty::StampPath() {
  const int generation = HighlightGeneration();
  if (Path* path = GetPath())
    path->SetHighlightStamp(highlight_stamp_ == generation ? -generation : generation);
  highlight_stamp_ = generation;
}

void Empty::MarkPrimaryTarget() {
  if (Node* node = PrimaryTargetNode()) node->SetTraversalMark(1);
}

Hyperedge* Empty::GenerateMSC(int pass) {
  MscGenerator::Instance()->SetPreviousEdge(this);
  TriggerWaitingPlace();
  return Hyperedge::GenerateMSC(pass);
}

Hyperedge* Empty::ScanMSC(int mode) {
  MscGenerator::Instance()->SetPreviousEdge(this);
  if (mode == 2) StampPath();
  TriggerWaitingPlace();
  MarkPrimaryTarget();
  return Hyperedge::ScanMSC(mode);
}

Hyperedge* Empty::ScanHighlight() {
  MscGenerator::Instance()->SetPreviousEdge(this);
  StampPath();
  TriggerWaitingPlace();
  MarkPrimaryTarget();
  return Hyperedge::ScanHighlight();
}

Hyperedge* Empty::ScanScenarioXML() {
  ScenarioGenerator::Instance()->SetPreviousEdge(this);
  TriggerWaitingPlace(true);
  MarkPrimaryTarget();
  return Hyperedge::ScanScenarioXML();
}

// ---- Transformations

Stub* Empty::NeighbourStub() {
  Hyperedge* next = NextEdge();
  if (IsOfType(next, kEdgeStub)) return static_cast<Stub*>(next);
  Hyperedge* previous = PreviousEdge();
  if (IsOfType(previous, kEdgeStub)) return static_cast<Stub*>(previous);
  return nullptr;
}

Applicability Empty::Perform(Transformation transformation, bool execute) {
  // Noted before the change: a transformation may take the point itself off the path.
  Stub* stub = execute ? NeighbourStub() : nullptr;
  Applicability result = Applicability::kNo;
  switch (transformation) {
    case Transformation::kAddPoint:
      result = AddPoint(execute);
      break;
    case Transformation::kEditPathLabel:
      result = EditPathLabel(execute);
      break;
    case Transformation::kEnablePathLabel:
      result = EnablePathLabel(execute);
      break;
    case Transformation::kDisablePathLabel:
      result = DisablePathLabel(execute);
      break;
    case Transformation::kAddFailurePoint:
      result = AddCharacteristic(kFailurePoint, execute);
      break;
    case Transformation::kRemoveFailurePoint:
      result = RemoveCharacteristic(kFailurePoint, execute);
      break;
    case Transformation::kAddSharedResponsibility:
      result = AddCharacteristic(kSharedResponsibility, execute);
      break;
    case Transformation::kRemoveSharedResponsibility:
      result = RemoveCharacteristic(kSharedResponsibility, execute);
      break;
    case Transformation::kAddDirectionArrow:
      result = AddCharacteristic(kDirectionArrow, execute);
      break;
    case Transformation::kRemoveDirectionArrow:
      result = RemoveCharacteristic(kDirectionArrow, execute);
      break;
    case Transformation::kAddStub:
      result = AddStubAt(this, execute);
      break;
    case Transformation::kAddWait:
      result = AddWaitAt(this, execute);
      break;
    case Transformation::kAddTimer:
      result = AddTimerAt(this, execute);
      break;
    case Transformation::kAddTimestampPoint:
      result = AddTimestampPointAt(this, execute);
      break;
    case Transformation::kAddGoalTag:
      result = AddGoalTagAt(this, execute);
      break;
    case Transformation::kAddLoop:
      result = AddLoopAt(this, execute);
      break;
    case Transformation::kAddAndFork:
      result = AddAndForkAt(this, execute);
      break;
    case Transformation::kAddResponsibility:
      result = AddResponsibilityAt(this, execute);
      break;
    case Transformation::kAddOrFork:
      result = AddOrForkAt(this, execute);
      break;
    case Transformation::kCutPath:
      result = CutPath(execute);
      break;
    case Transformation::kDeletePoint:
      result = DeletePoint(execute);
      break;
    case Transformation::kDeleteBranch:
      result = DeleteBranch(execute);
      break;
    case Transformation::kDecomposeFromJoin:
      result = DecomposeFromJoin(execute);
      break;
    case Transformation::kDecomposeFromStub:
      result = DecomposeFromStub(execute);
      break;
    case Transformation::kFollowPathInSubmap:
      result = FollowPathInSubmap(execute);
      break;
    // Putting an element on the path comes with that element's class.
    default:
      result = Applicability::kNo;
      break;
  }
  if (stub != nullptr) stub->RenumberConnections();
  return result;
}

Applicability Empty::AddPoint(bool execute) {
  // The path's own output: a point that triggers a waiting place may list its connection first.
  // A point whose only output is the connection hands that on to the new point.
  Node* target = PrimaryTargetNode();
  if (target == nullptr) target = FirstNode(&target_nodes_);
  if (target == nullptr)
    return Applicability::kNo;  // a point at the end of nothing: never on a drawn path
  if (!execute) return Applicability::kYes;

  Hyperedge* next = target->NextEdge();
  Empty* point = new Empty();
  Node* node = new Node(kNodeOrdinary);
  if (IsOfType(next, kEdgeStub)) {
    // The new point is now the one next to the stub's input.
    point->SetLabelNumber(label_number_);
    label_number_ = 0;
  }
  point->AttachSource(node);
  point->AttachTarget(target);
  if (gDisplayManager != nullptr) gDisplayManager->PlaceEmptyAfter(point, this);
  // In place, not through DetachTarget: the node now belongs to the new point.
  ReplaceTarget(target, node);
  return Applicability::kYes;
}

Applicability Empty::EditPathLabel(bool execute) {
  if (!execute) return YesIf(gShowPathLabels != 0 || show_label_ != 0);
  if (map_ == nullptr) return Applicability::kNo;
  // A cancelled prompt or the same text changes nothing, so the design stays unmodified.
  return YesIf(map_->EditPathLabel(this, kEditLabelPrompt) == 1);
}

Applicability Empty::EnablePathLabel(bool execute) {
  if (!execute) return YesIf(show_label_ == 0 && gShowPathLabels == 0);
  show_label_ = 1;
  if (map_ != nullptr) map_->EditPathLabel(this, kEditLabelPrompt);
  return Applicability::kYes;
}

Applicability Empty::DisablePathLabel(bool execute) {
  if (!execute) return YesIf(show_label_ != 0 && gShowPathLabels == 0);
  show_label_ = 0;
  return Applicability::kYes;
}

Applicability Empty::AddCharacteristic(int characteristic, bool execute) {
  if (!execute) {
    // The point right after an abort starts a timeout path and carries no characteristic.
    return YesIf(characteristic_ == kNoCharacteristic && !IsOfType(PreviousEdge(), kEdgeAbort));
  }
  characteristic_ = characteristic;
  return Applicability::kYes;
}

Applicability Empty::RemoveCharacteristic(int characteristic, bool execute) {
  if (!execute) return YesIf(characteristic_ == characteristic);
  characteristic_ = kNoCharacteristic;
  return Applicability::kYes;
}

// Delete and Edit (the Delete key and the double click) are in empty_path_editing.cc.

// ---- Putting an element in the point's place

void Empty::ReplaceWith(Hyperedge* element, bool keep_source, bool keep_target) {
  Node* source = FirstNode(&source_nodes_);
  Node* target = FirstNode(&target_nodes_);
  Hyperedge* previous = source != nullptr ? source->PreviousEdge() : nullptr;
  Hyperedge* next = target != nullptr ? target->NextEdge() : nullptr;
  const bool empty_before = !keep_source && IsOfType(previous, kEdgeEmpty);
  const bool empty_after = !keep_target && IsOfType(next, kEdgeEmpty);
  DisplayManager* display = gDisplayManager;

  if (empty_before && empty_after) {
    element->AttachSource(source);
    element->AttachTarget(target);
    if (display != nullptr) display->PlaceBefore(element, this);
  } else if (empty_before) {
    Empty* after = new Empty();
    Node* node = new Node(kNodeOrdinary);
    element->AttachSource(source);
    element->AttachTarget(node);
    after->AttachSource(node);
    after->AttachTarget(target);
    if (display != nullptr) {
      display->PlaceBefore(element, this);
      display->PlaceEmptyAfter(after, this);
    }
  } else if (empty_after) {
    Empty* before = new Empty();
    Node* node = new Node(kNodeAfterEmpty);
    element->AttachSource(node);
    element->AttachTarget(target);
    before->AttachSource(source);
    before->AttachTarget(node);
    if (display != nullptr) {
      display->PlaceEmptyBefore(before, this);
      display->PlaceBefore(element, this);
    }
  } else {
    Empty* before = new Empty();
    Empty* after = new Empty();
    Node* into_element = new Node(kNodeAfterEmpty);
    Node* out_of_element = new Node(kNodeOrdinary);
    before->AttachSource(source);
    before->AttachTarget(into_element);
    element->AttachSource(into_element);
    element->AttachTarget(out_of_element);
    after->AttachSource(out_of_element);
    after->AttachTarget(target);
    if (display != nullptr) {
      display->PlaceEmptyBefore(before, this);
      display->PlaceEmptyAfter(after, this);
      display->PlaceBefore(element, this);
    }
  }

  // What belonged to this stretch of path stays with the point before the element.
  Hyperedge* before_element = element->PreviousEdge();
  if (IsOfType(before_element, kEdgeEmpty)) {
    Empty* keeper = static_cast<Empty*>(before_element);
    keeper->characteristic_ = characteristic_;
    keeper->show_label_ = show_label_;
    keeper->CopyConditions(conditions_);
  }

  Hypergraph* hypergraph = map_ != nullptr ? map_->GetHypergraph() : nullptr;
  if (hypergraph != nullptr) {
    hypergraph->RemoveEdge(this);
  } else {
    delete this;
  }
  // The point is gone: nothing of it may be touched from here on.
  if (display != nullptr) {
    display->SetActiveFigure(nullptr);
    if (display->CurrentPath() != nullptr) display->UpdateCurrentPath();
  }
}

// The join and the points made around it belong to this point's path, whichever path the
// path end that asked for the join lies on; that path is current again afterwards.
void Empty::ReplaceWithJoin(Hyperedge* join) {
  gCurrentPathLabel = path_label_;
  DisplayManager* display = gDisplayManager;
  Path* asking_path = display != nullptr ? display->CurrentPath() : nullptr;
  if (display != nullptr && GetPath() != nullptr) display->SetCurrentPath(GetPath());
  ReplaceWith(join, false, false);
  if (display != nullptr) display->SetCurrentPath(asking_path);
}

Synchronization* Empty::ReplaceWithAndJoin() {
  auto* bar = new Synchronization(kAndJoin);
  ReplaceWithJoin(bar);
  return bar;
}

OrJoin* Empty::ReplaceWithOrJoin() {
  auto* join = new OrJoin();
  ReplaceWithJoin(join);
  return join;
}

// ---- Following the path into a stub's plug-in

Applicability Empty::FollowPathInSubmap(bool execute) {
  Stub* stub = nullptr;
  Node* primary = PrimaryTargetNode();
  Hyperedge* next = primary != nullptr ? primary->NextEdge() : nullptr;
  if (IsOfType(next, kEdgeStub)) {
    stub = static_cast<Stub*>(next);
  } else if (IsOfType(PreviousEdge(), kEdgeStub)) {
    stub = static_cast<Stub*>(PreviousEdge());
  }
  if (stub == nullptr || gDisplayManager == nullptr) return Applicability::kNo;
  if (!execute) return YesIf(gDisplayManager->HasVisiblePlugin(stub));
  stub->EnterPluginMap(this);
  return Applicability::kYes;
}
