#include "paths/start.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unordered_set>
#include <vector>

#include "collections/number_text.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/performance_text.h"
#include "display/path.h"
#include "display/point_figure.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/path_end_transformations.h"
#include "paths/result.h"
#include "paths/stub.h"
#include "paths/transformation_manager.h"
#include "seam/dialogs.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

namespace {

Start::DropFromScenario gDropFromScenario = nullptr;

// Report and performance-data names of the arrival kinds; none for kind 5.
const char kArrivalNames[6][15] = {"Exponential", "Deterministic", "Uniform",
                                   "Erlang",      "Expert",        ""};

bool HasArrival(int kind) { return kind >= kArrivalExponential && kind <= kArrivalExpert; }

Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

// Whether a parent stub through which the traversal entered `map` binds one of its inputs to
// `start`.
bool BoundByCurrentParentStub(Start* start, Map* map) {
  Stub* parent = map != nullptr ? map->CurrentParentStub() : nullptr;
  return parent != nullptr && parent->IsPluginPointBound(start, map);
}

// Every parent stub of `map` forgets its binding of `start`.
void UnbindFromParentStubs(Start* start, Map* map) {
  Cltn<Stub*>* stubs = map != nullptr ? map->ParentStubs() : nullptr;
  for (int i = 0; stubs != nullptr && i < stubs->Size(); ++i)
    stubs->GetAt(i)->UnbindPluginStart(start, map);
}

// Whether `target` lies ahead of `from` along the paths' own outputs (connections to waiting
// places are not followed). Merging a start into an element ahead of it would close its path
// into a ring that no start begins.
bool LiesAhead(Hyperedge* from, Hyperedge* target) {
  std::vector<Hyperedge*> pending{from};
  std::unordered_set<Hyperedge*> seen;
  while (!pending.empty()) {
    Hyperedge* element = pending.back();
    pending.pop_back();
    if (element == nullptr || !seen.insert(element).second) continue;
    if (element == target) return true;
    Cltn<Node*>* targets = element->TargetNodes();
    for (int i = 0; i < targets->Size(); ++i) {
      Node* node = targets->GetAt(i);
      if (node->Type() != kNodeConnection) pending.push_back(node->NextEdge());
    }
  }
  return false;
}

// Whether another start point begins anything joined to `start` other than through connections
// to waiting places. Deleting the start's path takes a loop's loop-back segment with it, and
// editing can feed that segment from other paths, which the search along the main path does
// not see.
bool JoinedToOtherStart(Hyperedge* start) {
  std::vector<Hyperedge*> pending{start};
  // The elements reached carry the visited mark of a round of this walk's own.
  Hyperedge::ClearAllVisited();
  while (!pending.empty()) {
    Hyperedge* element = pending.back();
    pending.pop_back();
    if (element == nullptr || element->IsVisited()) continue;
    element->SetVisited();
    if (element != start && element->EdgeType() == kEdgeStart) return true;
    for (Cltn<Node*>* nodes : {element->TargetNodes(), element->SourceNodes()}) {
      for (int i = 0; i < nodes->Size(); ++i) {
        Node* node = nodes->GetAt(i);
        if (node->Type() == kNodeTriggerInput) continue;
        Hyperedge* other = node->NextEdge() == element ? node->PreviousEdge() : node->NextEdge();
        // A connection through a connect element only triggers a waiting place on another path;
        // a timer's timeout branch is a connection too, but it is part of the timer's path.
        if (node->Type() == kNodeConnection &&
            (element->EdgeType() == kEdgeConnect ||
             (other != nullptr && other->EdgeType() == kEdgeConnect))) {
          continue;
        }
        pending.push_back(other);
      }
    }
  }
  return false;
}

}  // namespace

Start::Start(bool attach) {
  figure_ = new PointFigure(this, kPointStart);
  if (attach) {
    if (Path* path = figure_->GetPath()) path->SetStartEdge(this);
  }
}

Start::Start(int load_number, const char* name, float x, float y, const char* description,
             const char* guard, int arrival_kind, int stream_type, int population, float parameter1,
             float parameter2, const char* expert_text, const char* alignment)
    : arrival_kind_(arrival_kind),
      stream_type_(stream_type),
      parameter1_(parameter1),
      parameter2_(parameter2),
      population_(population) {
  load_number_ = load_number;
  figure_ = new PointFigure(this, kPointStart);
  figure_->SetPosition(x, y, true, true, true, true);
  SetName(name);
  SetDescription(description);
  SetGuard(guard);
  SetExpertDistribution(expert_text);
  label_centred_ = alignment != nullptr && std::strcmp(alignment, "flush") == 0 ? 0 : 1;
}

Start::~Start() {
  if (gDeletingMap == 0) UnbindFromParentStubs(this, map_);
  // The definitions keep pointing at their start points, so they let go of this one whatever is
  // being deleted around it (a definition that goes first takes itself off this list).
  while (!scenario_definitions_.IsEmpty()) {
    ScenarioDefinition* definition = scenario_definitions_.DetachLast();
    if (gDropFromScenario != nullptr) gDropFromScenario(definition, this);
  }
}

void Start::SetDropFromScenario(DropFromScenario drop) { gDropFromScenario = drop; }

void Start::SetArrivalParameter(float value, int i) {
  if (i == 1) parameter1_ = value;
  if (i == 2) parameter2_ = value;
}

void Start::SetExpertDistribution(const char* text) { expert_text_ = text == nullptr ? "" : text; }

const char* Start::ArrivalKindName(int kind) { return HasArrival(kind) ? kArrivalNames[kind] : ""; }

void Start::AddScenarioDefinition(ScenarioDefinition* definition) {
  if (definition == nullptr || scenario_definitions_.Includes(definition)) return;
  scenario_definitions_.Add(definition);
}

void Start::RemoveScenarioDefinition(ScenarioDefinition* definition) {
  scenario_definitions_.Remove(definition);
}

bool Start::IsConnected() { return SourceCount() > 0 || BoundByCurrentParentStub(this, map_); }

int Start::SearchForStart(int /*direction*/) {
  // A start reached twice (or the one a search set out from) counts once.
  if (IsVisited()) return 0;
  SetVisited();
  gStartFound = 1;
  return 2;
}

PathLabel* Start::GetPathLabel() {
  Hyperedge* next = NextEdge();
  return next == nullptr ? nullptr : next->GetPathLabel();
}

// ---- Single selection

Applicability Start::Perform(Transformation transformation, bool execute) {
  switch (transformation) {
    case Transformation::kDeletePath:
      return DeletePath(execute);
    case Transformation::kEditArrivalCharacteristics:
      return EditArrivalCharacteristics(execute);
    case Transformation::kEditStartName:
      return EditName(execute);
    case Transformation::kCenterLabel:
      return CenterLabel(execute);
    case Transformation::kFlushLabel:
      return FlushLabel(execute);
    case Transformation::kFollowPathInParentMap:
      return FollowPathInParentMap(execute);
    case Transformation::kListBoundParentMaps:
      return ListBoundParentMaps(execute);
    case Transformation::kListScenarios:
      return ListScenarios(execute);
    case Transformation::kEditLogicalGuardCondition:
      return EditLogicalGuardCondition(execute);
    case Transformation::kGenerateAllMscPaths:
      // One MSC file per path from here; the design is unchanged.
      if (!execute) return Applicability::kYes;
      MscGenerator::Instance()->GenerateAllPaths(this);
      return Applicability::kNo;
    default:
      return Applicability::kNo;
  }
}

Applicability Start::DeletePath(bool execute) {
  if (execute) return YesIf(Hyperedge::DeletePath() == 1);
  Hypergraph* hypergraph = TransformationManager::Instance()->GetHypergraph();
  if (hypergraph != nullptr) hypergraph->ResetVisited();
  gStartFound = 0;
  // The search may come back here through a fork or a join; this start does not count.
  SetVisited();
  int found = 0;
  if (Hyperedge* next = NextEdge()) found = next->SearchForStart(kSearchForward);
  // A loop entered through its loop-back side ends the search with 2 without naming a start: the
  // path runs on round the loop into parts that other starts may feed, so it is not deleted.
  if (gStartFound != 0 || found == 2) return Applicability::kNo;
  return YesIf(!JoinedToOtherStart(this));
}

int Start::Delete() {
  if (DeletePath(false) != Applicability::kYes) return 0;
  return Hyperedge::DeletePath();
}

Applicability Start::EditArrivalCharacteristics(bool execute) {
  if (execute) ::EditArrivalCharacteristics(this);
  return Applicability::kYes;
}

Applicability Start::CenterLabel(bool execute) { return PlaceLabel(label_centred_, 1, execute); }

Applicability Start::FlushLabel(bool execute) { return PlaceLabel(label_centred_, 0, execute); }

Applicability Start::FollowPathInParentMap(bool execute) {
  return FollowPathInParent(this, true, 7, execute);
}

Applicability Start::ListBoundParentMaps(bool execute) { return ListBoundParents(this, execute); }

Applicability Start::ListScenarios(bool execute) {
  if (!execute) return YesIf(!scenario_definitions_.IsEmpty());
  ListStartScenarios(this);
  return Applicability::kYes;
}

int Start::Edit() {
  if (FollowPathInParentMap(false) == Applicability::kYes)
    return ChangedFlag(FollowPathInParentMap(true));
  EditName(true);
  return 1;
}

// ---- Double selection

Applicability Start::PerformDouble(Transformation transformation, Hyperedge* other, bool execute) {
  switch (transformation) {
    case Transformation::kMerge:
      return Merge(other, execute);
    case Transformation::kConnect:
      return Connect(other, execute);
    case Transformation::kDisconnect:
      return Disconnect(other, execute);
    default:
      return Applicability::kNotOffered;
  }
}

Applicability Start::Merge(Hyperedge* other, bool execute) {
  bool applicable = other != nullptr && !HasSourceNodeOfType(kNodeTriggerInput);
  if (applicable) {
    const bool end_point =
        other->EdgeType() == kEdgeResult && !other->HasTargetNodeOfType(kNodeConnection);
    const bool stub = kMergeWithStubOffered && other->EdgeType() == kEdgeStub;
    HyperedgeFigure* figure = other->GetFigure();
    applicable = (end_point || stub) && figure != nullptr && figure_ != nullptr &&
                 figure->GetPath() != figure_->GetPath() && !LiesAhead(this, other);
  }
  if (!execute) return YesIf(applicable);
  if (!applicable) return Applicability::kNo;
  if (other->EdgeType() == kEdgeStub) {
    MergeWithStub(other);
  } else {
    MergeWithEndPoint(other);
  }
  return Applicability::kYes;
}

void Start::MergeWithEndPoint(Hyperedge* end_point) {
  Hypergraph* hypergraph = TransformationManager::Instance()->GetHypergraph();
  Node* end_input = FirstNode(end_point->SourceNodes());
  Node* start_output = FirstNode(&target_nodes_);
  Hyperedge* previous = end_input == nullptr ? nullptr : end_input->PreviousEdge();
  Hyperedge* following = start_output == nullptr ? nullptr : start_output->NextEdge();
  if (hypergraph == nullptr || previous == nullptr || following == nullptr) return;

  Node* joint = new Node(kNodeAfterEmpty);
  previous->DetachTarget(end_input);
  previous->AttachTarget(joint);
  following->DetachSource(start_output);
  following->AttachSource(joint);
  end_point->DetachSource(end_input);
  DetachTarget(start_output);
  hypergraph->RemoveNode(end_input);
  hypergraph->RemoveEdge(end_point);
  hypergraph->RemoveNode(start_output);
  hypergraph->RemoveEdge(this);  // this start is gone from here on
  if (gDisplayManager != nullptr) gDisplayManager->MergePaths(previous, following);
}

void Start::MergeWithStub(Hyperedge* stub) {
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  Node* output = FirstNode(&target_nodes_);
  if (hypergraph == nullptr || output == nullptr) return;
  stub->AttachTarget(output);
  if (gDisplayManager != nullptr) gDisplayManager->ConnectPathToMultipath(this, stub);
  target_nodes_.Remove(output);
  hypergraph->RemoveEdge(this);  // this start is gone from here on
}

// ---- Annotations

void Start::VerifyAnnotations() {
  if (map_ == nullptr || map_->IsPluginMap()) return;
  bool complete = name_[0] != '\0';
  switch (arrival_kind_) {
    case kArrivalExponential:
    case kArrivalDeterministic:
      complete = complete && parameter1_ != 0.0f;
      break;
    case kArrivalUniform:
    case kArrivalErlang:
      complete = complete && (parameter1_ != 0.0f || parameter2_ != 0.0f);
      break;
    case kArrivalExpert:
      complete = complete && !expert_text_.empty();
      break;
    default:
      complete = false;  // a start point of a root map needs an arrival process
      break;
  }
  MarkAnnotationsIncomplete(!complete);
  if (!complete) map_->HighlightParentStubs();
}

// ---- Design file, performance data, report

void Start::SaveXMLDetails(FILE* file) {
  WriteIndentedXML(file, "<start");
  const XmlFixed first{parameter1_};
  const XmlFixed second{parameter2_};
  switch (arrival_kind_) {
    case kArrivalExponential:
      WriteXML(file, " arrival=\"exponential\" mean=\"", first, "\"");
      break;
    case kArrivalDeterministic:
      WriteXML(file, " arrival=\"deterministic\" value=\"", first, "\"");
      break;
    case kArrivalUniform:
      WriteXML(file, " arrival=\"uniform\" low=\"", first, "\" high=\"", second, "\"");
      break;
    case kArrivalErlang:
      WriteXML(file, " arrival=\"erlang\" kernel=\"", second, "\" mean=\"", first, "\"");
      break;
    case kArrivalExpert:
      WriteXML(file, " arrival=\"expert\" expert-distribution=\"", XmlEscaped(expert_text_), "\"");
      break;
    default:
      break;
  }
  if (stream_type_ == 0) {
    WriteXML(file, " stream-type=\"open\"");
  } else {
    WriteXML(file, " stream-type=\"closed\" population-size=\"", population_, "\"");
  }
  if (!guard_.empty()) WriteXML(file, " logical-condition=\"", XmlEscaped(guard_), "\"");
  WriteXML(file, " label-alignment=\"", label_centred_ == 1 ? "centered" : "flush", "\" >\n");
  IndentXML();
  conditions_.SaveXML(file, "precondition", "triggering-event");
  PrintEndXMLBlock(file, "start");
}

void Start::SavePerformanceData(FILE* file) {
  if (!HasArrival(arrival_kind_)) return;
  std::fprintf(file, "Start\t\"%s\"\n", PerformanceText(name_).c_str());
  std::fprintf(file, "Arrival Process\t%s\n", kArrivalNames[arrival_kind_]);
  switch (arrival_kind_) {
    case kArrivalExponential:
      std::fprintf(file, "Mean\t%s\n", PerformanceNumber(parameter1_).c_str());
      break;
    case kArrivalDeterministic:
      std::fprintf(file, "Value\t%s\n", PerformanceNumber(parameter1_).c_str());
      break;
    case kArrivalUniform:
      std::fprintf(file, "Low\t%s\nHigh\t%s\n", PerformanceNumber(parameter1_).c_str(),
                   PerformanceNumber(parameter2_).c_str());
      break;
    case kArrivalErlang:
      std::fprintf(file, "Mean\t%s\nKernel\t%s\n", PerformanceNumber(parameter1_).c_str(),
                   PerformanceNumber(parameter2_).c_str());
      break;
    default:
      std::fprintf(file, "Expert\t%s\n", PerformanceText(expert_text_.c_str()).c_str());
      break;
  }
}

bool Start::HasReportContent() {
  const bool arrival =
      HasArrival(arrival_kind_) && gReportOptions[kReportPerformanceAnnotations] != 0;
  return !conditions_.IsEmpty() || HasDescription() || arrival;
}

void Start::GeneratePostScriptDescription(FILE* file) {
  const int size = gReportTextSize;
  const bool described = HasDescription();
  const bool conditioned = !conditions_.IsEmpty();
  const bool guarded = !guard_.empty();
  const bool arrival =
      HasArrival(arrival_kind_) && gReportOptions[kReportPerformanceAnnotations] != 0;
  if (!described && !conditioned && !guarded && !arrival) return;

  std::fprintf(file, "%d rom (Start Point - ) S\n%d bol (%s ) P\n", size, size,
               EscapePostScript(name_, kPostScriptString).c_str());
  if (described) GeneratePostScriptDescriptionBlock(file);
  GeneratePostScriptGuard(file);
  if (conditioned) conditions_.GeneratePostScript(file);
  if (!arrival) return;

  std::fprintf(
      file, "%d rom\n1 IN ID (Interarrival-time distribution - ) S \n%d bol (%s ) P OD\n2 IN ID\n",
      size, size, kArrivalNames[arrival_kind_]);
  auto line = [&](const char* label, const std::string& value) {
    std::fprintf(file, "%d rom (%s - ) S %d bol (%s ) P\n", size, label, size, value.c_str());
  };
  switch (arrival_kind_) {
    case kArrivalExponential:
      line("Mean", FixedNumberText(parameter1_));
      break;
    case kArrivalDeterministic:
      line("Value", FixedNumberText(parameter1_));
      break;
    case kArrivalUniform:
      line("Low", FixedNumberText(parameter1_));
      line("High", FixedNumberText(parameter2_));
      break;
    case kArrivalErlang:
      line("Mean", FixedNumberText(parameter1_));
      line("Kernel", FixedNumberText(parameter2_));
      break;
    default:
      line("Expert distribution", EscapePostScript(expert_text_, kPostScriptString));
      break;
  }
  std::fputs("L OD\n", file);
}

// ---- Traversals

// A path that leads back into its own start point (through a connect) runs round for ever: the
// engine stops it there.
Hyperedge* Start::ScanMSC(int /*mode*/) {
  return MscGenerator::Instance()->PassAgain(this, [this] { return Where(); }) ? EvaluateGuard()
                                                                               : nullptr;
}

Hyperedge* Start::ScanHighlight() { return ScanMSC(kScanHighlight); }

int Start::EvaluateGuardScenarioXML() {
  if (GuardHolds()) return 1;
  FailTraversal(GuardFailureMessage(), true);
  return 0;
}

Hyperedge* Start::ScanScenarioXML() {
  if (!ScenarioGenerator::Instance()->PassAgain(this, [this] { return Where(); })) return nullptr;
  if (!EvaluateGuardScenarioXML()) return nullptr;
  Action* action = new Action(number_, name_, IsConnected() ? kActionConnectStart : kActionStart);
  Result::GiveActionComponent(this, action);
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  generator->AppendNode(action);
  generator->RegisterNode(action);
  return NextEdge();
}
