#include "paths/wait_synch.h"

#include "collections/text_encoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_label.h"
#include "paths/result.h"
#include "paths/synch_arrival.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

WaitSynch::WaitSynch(Transformation edit_characteristics, Transformation deletion)
    : edit_characteristics_(edit_characteristics), deletion_(deletion) {}

WaitSynch::~WaitSynch() {
  // Records are normally gone after each run; one left by an interrupted run is not leaked.
  while (!arrival_records_.IsEmpty()) delete arrival_records_.DetachLast();
  ReleaseSharedFigure();
}

void WaitSynch::SetWaitType(const char* text) { CopyBounded<kMaxWaitTypeLength>(wait_type_, text); }

void WaitSynch::SetLoadedFields(const char* name, float x, float y, const char* description,
                                const char* wait_type, const char* logical_condition) {
  figure_->SetPosition(x, y, true, true, true, true);
  SetName(name);
  if (description != nullptr) SetDescription(description);
  SetWaitType(wait_type);
  if (logical_condition != nullptr) SetGuard(logical_condition);
}

// ---- Transformations

Applicability WaitSynch::Perform(Transformation transformation, bool execute) {
  if (transformation == edit_characteristics_) return EditCharacteristics(execute);
  if (transformation == Transformation::kEditLogicalGuardCondition)
    return EditLogicalGuardCondition(execute);
  if (transformation == deletion_) {
    if (HasTimeoutPath()) return Applicability::kNo;
    return DeleteFromPath(execute);
  }
  ReportUnknownTransformation("Perform");
  return Applicability::kNo;
}

Applicability WaitSynch::PerformDouble(Transformation transformation, Hyperedge* other,
                                       bool execute) {
  switch (transformation) {
    case Transformation::kConnect:
      return Connect(other, execute);
    case Transformation::kDisconnect:
      return Disconnect(other, execute);
    default:
      ReportUnknownTransformation("PerformDouble");
      return Applicability::kNotOffered;
  }
}

int WaitSynch::Edit() { return ChangedFlag(EditCharacteristics(true)); }

Applicability WaitSynch::DeleteFromPath(bool execute) {
  if (!execute) return Applicability::kYes;
  if (gDisplayManager != nullptr) gDisplayManager->JoinPathsAtWait(this);
  // The new point belongs to this path, whatever label was current before.
  if (PathLabel* label = GetPathLabel()) gCurrentPathLabel = label;
  ReplaceWithEmpty();  // deletes this element
  return Applicability::kYes;
}

int WaitSynch::Delete() {
  if (HasTimeoutPath()) return 0;
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  CutTrigger();
  Node* before = PrimarySourceNode();
  Node* after = PrimaryTargetNode();
  if (hypergraph == nullptr || before == nullptr || after == nullptr) return 0;
  // The path after the element started at its figure: one path again, as before it was added.
  if (gDisplayManager != nullptr) gDisplayManager->JoinPathsAtWait(this);
  Hyperedge* previous = before->PreviousEdge();
  // Both nodes leave this element first, so that nothing of it points at the deleted node.
  DetachSource(before);
  DetachTarget(after);
  if (previous != nullptr) previous->ReplaceTarget(before, after);
  hypergraph->RemoveNode(before);
  hypergraph->RemoveEdge(this);  // deletes this element
  return 1;
}

void WaitSynch::ReleaseSharedFigure() {
  // The figure also starts the path after the element (and a timer's timeout path). The figure
  // leaves its own path when it is deleted; the other paths must not keep listing it. The nodes
  // may already be gone (a map being deleted), so the map's paths are searched instead; a map
  // being deleted has had its paths let go of every figure first.
  if (figure_ == nullptr || map_ == nullptr || map_->Paths() == nullptr || map_->PathsReleased())
    return;
  Cltn<Path*>* paths = map_->Paths();
  for (int i = 0; i < paths->Size(); ++i) {
    Path* path = paths->GetAtDirect(i);
    if (path == figure_->GetPath() || path->FigureList() == nullptr) continue;
    if (path->FigureList()->Includes(figure_)) path->RemoveFigure(figure_);
  }
}

void WaitSynch::UpdateOutgoingPaths() {
  for (int i = 0; i < target_nodes_.Size(); ++i) {
    Node* node = target_nodes_.GetAtDirect(i);
    Hyperedge* next = node->NextEdge();
    if (node->Type() == kNodeConnection && next != nullptr) next = next->NextEdge();
    HyperedgeFigure* figure = next == nullptr ? nullptr : next->GetFigure();
    if (figure != nullptr && figure->GetPath() != nullptr) figure->GetPath()->SetChanged();
  }
}

// ---- Design file and report

void WaitSynch::SaveXMLDetails(FILE* file) {
  WriteIndentedXML(file, "<waiting-place ", KindAttributes());
  if (HasText(wait_type_)) WriteXML(file, "wait-type=\"", XmlEscaped(wait_type_), "\" ");
  if (!guard_.empty()) WriteXML(file, "logical-condition=\"", XmlEscaped(guard_), "\" ");
  WriteXML(file, ">\n");
  IndentXML();
  conditions_.SaveXML(file, "precondition", "triggering-event");
  PrintEndXMLBlock(file, "waiting-place");
}

bool WaitSynch::HasReportContent() {
  return HasConditions() || HasDescription() || HasText(wait_type_);
}

void WaitSynch::ClearScanData() {
  while (!arrival_records_.IsEmpty()) delete arrival_records_.DetachLast();
  ClearSynchronizationData();
}

// ---- Arrival records

namespace {

// The triggering path arrives through its end point: the element after the last empty point
// that the run passed is then an end point.
bool IsTriggeringArrival(Hyperedge* last_empty) {
  Hyperedge* next = last_empty == nullptr ? nullptr : last_empty->NextEdge();
  return next != nullptr && next->EdgeType() == kEdgeResult;
}

}  // namespace

SynchArrival* WaitSynch::MatchingRecord(const std::vector<int>& context) {
  for (int i = 0; i < arrival_records_.Size(); ++i) {
    SynchArrival* record = arrival_records_.GetAtDirect(i);
    if (record->context == context) return record;
  }
  return nullptr;
}

bool WaitSynch::RecordSide(bool triggering_side, const std::vector<int>& context,
                           bool scenario_xml) {
  SynchArrival* record = MatchingRecord(context);
  if (record == nullptr) {
    // The first record of a run makes the engine reset this element after the run.
    if (arrival_records_.IsEmpty()) {
      if (scenario_xml) {
        ScenarioGenerator::Instance()->AddVisitedElement(this);
      } else {
        MscGenerator::Instance()->AddVisitedElement(this);
      }
    }
    record = new SynchArrival;
    record->context = context;
    record->arrived_on_triggering_path = triggering_side;
    record->arrived_on_main_path = !triggering_side;
    arrival_records_.Add(record);
    return false;
  }
  const bool other_side =
      triggering_side ? record->arrived_on_main_path : record->arrived_on_triggering_path;
  if (!other_side) {
    (triggering_side ? record->arrived_on_triggering_path : record->arrived_on_main_path) = true;
    return false;
  }
  arrival_records_.Remove(record);
  delete record;
  return true;
}

bool WaitSynch::RecordArrival() {
  MscGenerator* msc = MscGenerator::Instance();
  return RecordSide(IsTriggeringArrival(msc->PreviousEdge()), msc->StubPathIds(), false);
}

bool WaitSynch::RecordScenarioArrival(Path_data** node) {
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  const bool triggering = IsTriggeringArrival(generator->PreviousEdge());
  if (triggering) {
    *node = generator->TailNode();
  } else {
    Action* action = CreateAction();
    Result::GiveBoundComponent(this, action);
    generator->AppendNode(action);
    generator->RegisterNode(action);
    *node = action;
  }
  return RecordSide(triggering, generator->StubPathIds(), true);
}

bool WaitSynch::ArrivesByTrigger(bool scenario_xml) {
  return IsTriggeringArrival(scenario_xml ? ScenarioGenerator::Instance()->PreviousEdge()
                                          : MscGenerator::Instance()->PreviousEdge());
}

void WaitSynch::TriggerArrival(bool scenario_xml) {
  const std::vector<int> context = scenario_xml ? ScenarioGenerator::Instance()->StubPathIds()
                                                : MscGenerator::Instance()->StubPathIds();
  RecordSide(true, context, scenario_xml);
}

// The flag outlives the record: the engine keeps it for the run, and the writing passes ask for it
// after the two sides have met.
void WaitSynch::SetTriggeredByBranch(int flag) {
  MscGenerator::Instance()->SetTriggeredByBranch(this, flag != 0);
}

int WaitSynch::TriggeredByBranch() {
  return MscGenerator::Instance()->TriggeredByBranch(this) ? 1 : 0;
}

// ---- Traversal helpers

Hyperedge* WaitSynch::MainElement() {
  Node* node = PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

ComponentReference* WaitSynch::EnterMscInstance(int pass) {
  MscGenerator* msc = MscGenerator::Instance();
  ComponentReference* instance = figure_ != nullptr ? figure_->GetContainingComponent() : nullptr;
  if (instance == nullptr) instance = msc->StubComponent();
  msc->ChangeInstance(instance, pass);
  return instance;
}

std::string WaitSynch::MapName() const { return map_ == nullptr ? "" : map_->GetName(); }

Hyperedge* WaitSynch::ScanTriggeringPath() {
  // The trigger is here first: it waits for the main path, and the run goes on elsewhere.
  if (ArrivesByTrigger()) return MscGenerator::Instance()->NextForkBranch();
  // The main path is here first: the run goes on with the path that will trigger the wait.
  Hyperedge* next = MscGenerator::Instance()->FindTriggeringPath(this);
  if (next == nullptr) {
    FailTraversal(SynchronizationMessage(), false);
    return nullptr;
  }
  SetTriggeredByBranch(next->EdgeType() != kEdgeStart);
  return next;
}

Hyperedge* WaitSynch::StartTriggeringPath(int pass) {
  MscGenerator* msc = MscGenerator::Instance();
  Hyperedge* next = msc->FindTriggeringPath(nullptr);
  if (next == nullptr) {
    FailTraversal(SynchronizationMessage(), false);
    return nullptr;
  }
  msc->StartPath(next, pass);
  return next;
}

Hyperedge* WaitSynch::ScenarioArrival(int join_type) {
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  Path_data* arrival = nullptr;
  const bool both = RecordScenarioArrival(&arrival);
  if (arrival != nullptr) synchronization_nodes_.Add(arrival);
  if (!both) return generator->NextForkBranch();
  auto* join = new Action(number_, name_, join_type);
  Result::GiveBoundComponent(this, join);
  generator->RegisterNode(join);
  for (int i = 0; i < synchronization_nodes_.Size(); ++i)
    Path_data::AddNext(synchronization_nodes_.GetAtDirect(i), join);
  generator->SetTail(join);
  // A side that came by an empty point left no node here: the join simply follows the other.
  if (synchronization_nodes_.Size() >= 2) {
    FindCommonPredecessor(&synchronization_nodes_, join);
    MergeScenarioPaths(&synchronization_nodes_, join);
  }
  ClearSynchronizationData();
  return MainElement();
}

void WaitSynch::FindCommonPredecessor(Cltn<Path_data*>* nodes, Path_data* node) {
  node->SetPartner(nullptr);
  if (nodes->Size() < 2) return;
  // The two walks back step in turn, so that finding where they meet costs what lies after it.
  Path_data* at[2] = {nodes->GetAtDirect(0), nodes->GetAtDirect(1)};
  std::unordered_set<Path_data*> passed[2];
  while (at[0] != nullptr || at[1] != nullptr) {
    for (int side = 0; side < 2; ++side) {
      Path_data* here = at[side];
      if (here == nullptr) continue;
      if (passed[1 - side].count(here) != 0) {
        node->SetPartner(here);
        return;
      }
      // A graph that runs round into itself ends the walk.
      at[side] = passed[side].insert(here).second ? NextPathData(here) : nullptr;
    }
  }
}

// The branches arriving at `node` are its predecessors: the and-join's merge step does the rest,
// with `node` as both the merge and the join.
void WaitSynch::MergeScenarioPaths(Cltn<Path_data*>*, Path_data* node) {
  InsertForkAction(node, 0, node);
}

void WaitSynch::GeneratePostScriptDescription(FILE* file) {
  const int size = gReportTextSize;
  const bool described = HasDescription();
  const bool conditioned = !conditions_.IsEmpty();
  const bool typed = HasText(WaitType());
  const bool guarded = !guard_.empty();
  if (!described && !conditioned && !typed && !guarded) return;

  std::fprintf(file, "%d rom (%s Point - ) S\n%d bol (%s ) P\n", size, EdgeName(), size,
               EscapePostScript(name_, kPostScriptString).c_str());
  if (typed) {
    std::fprintf(file, "%d rom\n1 IN ID (%s Type - ) S \n%d bol (%s ) P OD\n", size, EdgeName(),
                 size, EscapePostScript(WaitType(), kPostScriptString).c_str());
  }
  if (described) GeneratePostScriptDescriptionBlock(file);
  GeneratePostScriptGuard(file);
  if (conditioned) conditions_.GeneratePostScript(file);
}
