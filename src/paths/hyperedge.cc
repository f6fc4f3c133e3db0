#include "paths/hyperedge.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/empty_bridge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/waiting_place.h"
#include "seam/main_window.h"
#include "seam/msc_generator.h"
#include "seam/prompts.h"
#include "seam/scenario_generator.h"

int gNextHyperedgeNumber = 0;
Node* gSearchEntryNode = nullptr;
unsigned char gStartFound = 0;
std::uint64_t Hyperedge::visit_round_ = 1;

namespace {

const char kEdgeNames[kEdgeTypeCount][17] = {
    "Connect",        "Abort",  "Empty Point",     "Or Fork",  "Or Join",
    "Responsibility", "Result", "Start",           "Stub",     "Synchronization",
    "Timer",          "Wait",   "Timestamp Point", "Goal Tag", "Loop"};

Hypergraph* HypergraphOf(Map* map) { return map == nullptr ? nullptr : map->GetHypergraph(); }

Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

// The search for another start runs as one loop over a work list: a nested call of the default
// step (from an override such as the multipath one) only queues the neighbours, so that a long
// path never deepens the call stack.
struct SearchStep {
  Hyperedge* element;
  int direction;
  Node* entry;
};
std::vector<SearchStep>* gSearchWork = nullptr;

// The walk backwards that finds an element's path label: the element being asked by the walk
// defers to the one before it instead of starting a walk of its own.
Hyperedge* gLabelAsked = nullptr;
bool gLabelDeferred = false;
std::unordered_set<const Hyperedge*>* gLabelSeen = nullptr;

}  // namespace

Hyperedge::Hyperedge() {
  map_ = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  if (Hypergraph* hypergraph = HypergraphOf(map_)) hypergraph->RegisterNewEdge(this);
  number_ = gNextHyperedgeNumber++;
}

Hyperedge::~Hyperedge() {
  NoteMark(false);
  delete figure_;
  figure_ = nullptr;
}

void Hyperedge::NoteMark(bool marked) {
  if (map_ != nullptr) map_->NoteMarkedPoint(this, marked);
}

void Hyperedge::ResetCounter() { gNextHyperedgeNumber = 0; }

// ---- Node wiring

void Hyperedge::AttachSource(Node* node) {
  if (source_nodes_.Includes(node)) {
    std::fputs("Source node to add already included.\n", stderr);
  } else {
    source_nodes_.Add(node);
  }
  node->SetNextEdge(this);
}

void Hyperedge::AttachTarget(Node* node) {
  if (target_nodes_.Includes(node)) {
    std::fputs("Target node to add already included.\n", stderr);
  } else {
    target_nodes_.Add(node);
  }
  node->SetPreviousEdge(this);
}

void Hyperedge::DetachSource(Node* node) {
  if (!source_nodes_.Includes(node)) {
    std::fputs("Source node to remove doesn't exist.\n", stderr);
    return;
  }
  node->ClearNextEdge();
  source_nodes_.Remove(node);
}

void Hyperedge::DetachTarget(Node* node) {
  if (!target_nodes_.Includes(node)) {
    std::fputs("Target node to remove doesn't exist.\n", stderr);
    return;
  }
  node->ClearPreviousEdge();
  target_nodes_.Remove(node);
}

void Hyperedge::ReplaceSource(Node* old_node, Node* new_node) {
  source_nodes_.Replace(old_node, new_node);
  new_node->SetNextEdge(this);
}

void Hyperedge::ReplaceTarget(Node* old_node, Node* new_node) {
  target_nodes_.Replace(old_node, new_node);
  new_node->SetPreviousEdge(this);
}

// ---- Queries

Hyperedge* Hyperedge::NextEdge() {
  Node* node = FirstNode(&target_nodes_);
  return node == nullptr ? nullptr : node->NextEdge();
}

Hyperedge* Hyperedge::PreviousEdge() {
  Node* node = FirstNode(&source_nodes_);
  return node == nullptr ? nullptr : node->PreviousEdge();
}

Node* Hyperedge::SourceNodeOfType(int type) {
  for (source_nodes_.Reset(); !source_nodes_.IsDone(); source_nodes_.Advance()) {
    if (source_nodes_.CurrentItem()->Type() == type) return source_nodes_.CurrentItem();
  }
  return nullptr;
}

Node* Hyperedge::TargetNodeOfType(int type) {
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    if (target_nodes_.CurrentItem()->Type() == type) return target_nodes_.CurrentItem();
  }
  return nullptr;
}

bool Hyperedge::HasSourceNodeOfType(int type) { return SourceNodeOfType(type) != nullptr; }

bool Hyperedge::HasTargetNodeOfType(int type) { return TargetNodeOfType(type) != nullptr; }

Node* Hyperedge::PrimarySourceNode() {
  for (source_nodes_.Reset(); !source_nodes_.IsDone(); source_nodes_.Advance()) {
    if (source_nodes_.CurrentItem()->Type() != kNodeTriggerInput)
      return source_nodes_.CurrentItem();
  }
  return nullptr;
}

Node* Hyperedge::PrimaryTargetNode() {
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    if (target_nodes_.CurrentItem()->Type() != kNodeConnection) return target_nodes_.CurrentItem();
  }
  return nullptr;
}

Node* Hyperedge::ConnectTargetNode() { return TargetNodeOfType(kNodeConnection); }

bool Hyperedge::HasDescription() { return HasText(description_.c_str()); }

// ---- Virtual defaults

HyperedgeFigure* Hyperedge::GetFigure() { return figure_; }

Applicability Hyperedge::Perform(Transformation, bool) { return Applicability::kNo; }

Applicability Hyperedge::PerformDouble(Transformation, Hyperedge*, bool) {
  return Applicability::kNotOffered;
}

const char* Hyperedge::EdgeName() const {
  const int type = EdgeType();
  if (type < 0 || type >= kEdgeTypeCount) return "";
  return kEdgeNames[type];
}

void Hyperedge::DisplayConditions() { ClearConditionPanel(); }

Hyperedge* Hyperedge::GenerateMSC(int) {
  Node* node = PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

Hyperedge* Hyperedge::ScanMSC(int) {
  Node* node = PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

void Hyperedge::ResetScanData() {}

void Hyperedge::ClearScanData() {}

void Hyperedge::SaveBranchSpecification(FILE*) {}

void Hyperedge::SavePerformanceData(FILE*) {}

const char* Hyperedge::HyperedgeName() { return nullptr; }

int Hyperedge::SearchForStart(int direction) {
  auto expand = [this](int dir) {
    if (IsVisited()) return;
    SetVisited();
    // Turned round once queued, so that the walk takes the targets first and each list in its
    // order.
    std::vector<SearchStep>& work = *gSearchWork;
    const std::size_t queued = work.size();
    if (dir == kSearchForward || dir == kSearchBoth) {
      for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
        Node* node = target_nodes_.CurrentItem();
        if (node->Type() == kNodeTriggerInput || node->Type() == kNodeConnection) continue;
        if (node->NextEdge() != nullptr) work.push_back({node->NextEdge(), kSearchForward, node});
      }
    }
    if (dir == kSearchBackward || dir == kSearchBoth) {
      for (source_nodes_.Reset(); !source_nodes_.IsDone(); source_nodes_.Advance()) {
        Node* node = source_nodes_.CurrentItem();
        if (node->Type() == kNodeTriggerInput || node->Type() == kNodeConnection) continue;
        if (node->PreviousEdge() != nullptr)
          work.push_back({node->PreviousEdge(), kSearchBackward, node});
      }
    }
    std::reverse(work.begin() + static_cast<std::ptrdiff_t>(queued), work.end());
  };

  if (gSearchWork != nullptr) {
    expand(direction);
    return 0;
  }
  std::vector<SearchStep> work;
  gSearchWork = &work;
  expand(direction);
  int result = 0;
  while (!work.empty()) {
    const SearchStep step = work.back();
    work.pop_back();
    gSearchEntryNode = step.entry;
    if (step.element->SearchForStart(step.direction) == 2) {
      result = 2;
      break;
    }
  }
  gSearchWork = nullptr;
  return result;
}

bool Hyperedge::HasName() { return false; }

bool Hyperedge::HasConditions() { return false; }

bool Hyperedge::IsLabelCentered() { return true; }

bool Hyperedge::HasMultipleInputs() { return false; }

void Hyperedge::GeneratePostScriptDescription(FILE* file) {
  if (!HasText(description_.c_str())) return;
  std::fprintf(file, "%d rom (%s ) P\n", gReportTextSize, EdgeName());
  GeneratePostScriptDescriptionBlock(file);
}

bool Hyperedge::HasReportContent() { return HasConditions() || HasDescription(); }

bool Hyperedge::ReplacePath(Path* new_path, Path* old_path, PathLabel*, int) {
  if (figure_ == nullptr || figure_->GetPath() != old_path) return false;
  figure_->SetPath(new_path, true);
  return true;
}

Path* Hyperedge::GetPath() {
  HyperedgeFigure* figure = GetFigure();
  return figure == nullptr ? nullptr : figure->GetPath();
}

int Hyperedge::Delete() { return 0; }

int Hyperedge::Edit() { return 2; }

void Hyperedge::VerifyAnnotations() {}

void Hyperedge::ResetAnnotationHighlight() {}

PathLabel* Hyperedge::GetPathLabel() {
  if (this == gLabelAsked) {
    gLabelDeferred = true;
    return nullptr;
  }
  // The walk goes backwards element by element until one that keeps a label answers. A walk
  // started from inside another (an override asking a neighbour) shares its record of the
  // elements seen, so that a malformed path cannot make it go round forever.
  std::unordered_set<const Hyperedge*> seen;
  const bool outermost = gLabelSeen == nullptr;
  if (outermost) gLabelSeen = &seen;
  Hyperedge* const outer_asked = gLabelAsked;
  const bool outer_deferred = gLabelDeferred;

  PathLabel* label = nullptr;
  if (gLabelSeen->insert(this).second) {
    Hyperedge* element = PreviousEdge();
    while (element != nullptr && gLabelSeen->insert(element).second) {
      gLabelAsked = element;
      gLabelDeferred = false;
      label = element->GetPathLabel();
      if (!gLabelDeferred) break;
      element = element->PreviousEdge();
    }
  }

  gLabelAsked = outer_asked;
  gLabelDeferred = outer_deferred;
  if (outermost) gLabelSeen = nullptr;
  return label;
}

void Hyperedge::SetPathLabel(PathLabel*) {}

const char* Hyperedge::GetDescription() {
  return description_.empty() ? nullptr : description_.c_str();
}

void Hyperedge::SetDescription(const char* text) {
  if (text == nullptr) return;
  description_ = text;
}

Hyperedge* Hyperedge::ScanScenarioXML() {
  Node* node = PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

Hyperedge* Hyperedge::ScanHighlight() {
  Node* node = PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

void Hyperedge::FailTraversal(const std::string& message, bool scenario_xml) {
  LogScanError(message, true);
  if (scenario_xml) {
    ScenarioGenerator::Instance()->Abort();
  } else {
    MscGenerator::Instance()->Abort();
  }
}

// ---- Transformation entry points

Applicability Hyperedge::TransformationApplicable(Transformation transformation) {
  return Perform(transformation, false);
}

void Hyperedge::ExecuteTransformation(Transformation transformation) {
  if (Perform(transformation, true) == Applicability::kYes) MarkDesignModified();
}

Applicability Hyperedge::DoubleTransformationApplicable(Transformation transformation,
                                                        Hyperedge* other) {
  return PerformDouble(transformation, other, false);
}

void Hyperedge::ExecuteDoubleTransformation(Transformation transformation, Hyperedge* other) {
  if (PerformDouble(transformation, other, true) == Applicability::kYes) MarkDesignModified();
}

// ---- Path editing

int Hyperedge::DeletePath() {
  if (AskQuestion("Confirm Path Deletion", "Do you wish to delete this path ?", "", "Delete Path",
                  "Cancel Operation", true) != 1) {
    return 0;
  }
  Hypergraph* hypergraph = HypergraphOf(map_);
  if (hypergraph == nullptr) return 0;
  DeletePathElements();
  hypergraph->FlushPurgeList(0);  // this element is gone from here on
  if (gDisplayManager != nullptr) gDisplayManager->SetCurrentPath(nullptr);
  UpdateResponsibilityList();
  return 1;
}

void Hyperedge::DeletePathElements() {
  Hypergraph* hypergraph = HypergraphOf(map_);
  if (hypergraph == nullptr) return;

  // Depth first as the path runs, with an explicit stack so that a long path cannot exhaust the
  // call stack. An element is marked when the walk reaches it (so that it is marked once, and
  // marking a long path stays cheap); each element walks a copy of its node list, because
  // dissolving a connection changes the list while the nodes after it still have to be followed.
  // The copies lie one after the other in one buffer, each frame's above its caller's, so that a
  // frame's end gives back its copy and a long path needs no allocation per element.
  struct Frame {
    Hyperedge* element;
    std::size_t first;  // the frame's copy: nodes[first, end)
    std::size_t end;
    std::size_t next;
    bool backward;
  };
  std::vector<Frame> stack;
  std::vector<Node*> nodes;
  auto copy_nodes = [&nodes](Cltn<Node*>* list) {
    for (list->Reset(); !list->IsDone(); list->Advance()) nodes.push_back(list->CurrentItem());
  };
  // An element is marked once: the walk's visits tell which were reached, so that the purge list
  // is never searched.
  Hyperedge::ClearAllVisited();
  // The paths the walk dooms.
  std::vector<Path*> doomed;
  auto reach = [&](Hyperedge* element) {
    if (element->IsVisited()) return;  // already on its way out
    element->SetVisited();
    if (hypergraph->MarkEdgeForPurge(element, 0) == 0) return;
    if (element->figure_ != nullptr) {
      Path* path = element->figure_->GetPath();
      if (path != nullptr && !path->IsDeleted()) {
        path->MarkDeleted();
        doomed.push_back(path);
      }
    }
    const std::size_t first = nodes.size();
    copy_nodes(element->TargetNodes());
    stack.push_back({element, first, nodes.size(), first, false});
  };
  reach(this);

  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.end) {
      Node* node = nodes[frame.next++];
      Hyperedge* element = frame.element;
      // A node marked already has left the main list.
      if (!hypergraph->HasNode(node)) continue;
      if (!frame.backward) {
        Hyperedge* next = node->NextEdge();
        if (node->Type() == kNodeConnection) {
          if (next == nullptr) continue;
          if (next->EdgeType() == kEdgeConnect) {
            // A path end connected to a waiting place: the connection goes, the waiting
            // place's own path stays.
            Hyperedge* waiting = next->NextEdge();
            if (waiting != nullptr &&
                (waiting->EdgeType() == kEdgeStart || waiting->EdgeType() == kEdgeTimer ||
                 waiting->EdgeType() == kEdgeWait)) {
              static_cast<WaitingPlace*>(waiting)->Disconnect(element, true);
            }
            continue;
          }
          if (next->EdgeType() == kEdgeAbort && gDisplayManager != nullptr) {
            gDisplayManager->RemoveFigureFromNextPath(element);
          }
        }
        hypergraph->MarkNodeForPurge(node, 0);
        if (next != nullptr) reach(next);  // may grow the stack: `frame` is not used after this
      } else {
        Hyperedge* previous = node->PreviousEdge();
        if (node->Type() == kNodeTriggerInput) continue;  // never crosses into a triggering path
        hypergraph->MarkNodeForPurge(node, 0);
        if (previous != nullptr) reach(previous);
      }
      continue;
    }
    // A loop also goes back along its entries, so that its loop-back segment and the path into
    // it go with it. The frame is the top one: its copy is the last in the buffer.
    if (!frame.backward && frame.element->EdgeType() == kEdgeLoop) {
      frame.backward = true;
      nodes.resize(frame.first);
      copy_nodes(frame.element->SourceNodes());
      frame.end = nodes.size();
      frame.next = frame.first;
      continue;
    }
    nodes.resize(frame.first);
    stack.pop_back();
  }
  // A doomed path lets go of its figures now, as it would when the next drawing deletes it: the
  // figures deleted with the path then need not be looked for in its list one by one.
  for (Path* path : doomed) path->ReleaseFigures();
}

void Hyperedge::ReplaceWithEmpty() {
  Hypergraph* hypergraph = HypergraphOf(map_);
  Node* p = FirstNode(&source_nodes_);
  Node* q = FirstNode(&target_nodes_);
  if (hypergraph == nullptr || p == nullptr || q == nullptr) return;
  if (gDisplayManager != nullptr) gDisplayManager->SetCurrentPath(GetPath());

  Empty* empty = BridgeWithEmpty(p, q);
  if (gDisplayManager != nullptr) gDisplayManager->PlaceBefore(empty, this);
  hypergraph->PurgePathSection(p, q);  // deletes this element
}

int Hyperedge::RemoveFromPath() {
  Hypergraph* hypergraph = HypergraphOf(map_);
  Node* p = FirstNode(&source_nodes_);
  Node* r = FirstNode(&target_nodes_);
  if (hypergraph == nullptr || p == nullptr || r == nullptr) return 0;
  if (Hyperedge* previous = p->PreviousEdge()) previous->ReplaceTarget(p, r);
  hypergraph->RemoveNode(p);
  hypergraph->RemoveEdge(this);
  return 1;
}

void Hyperedge::RemoveFromMap() {
  if (Hypergraph* hypergraph = HypergraphOf(map_)) hypergraph->RemoveEdge(this);
}

void Hyperedge::OrderNeighbourBranches() {
  if (Hyperedge* previous = PreviousEdge()) {
    if (HyperedgeFigure* figure = previous->GetFigure()) figure->OrderBranches();
  }
  if (Node* node = PrimaryTargetNode()) {
    if (Hyperedge* next = node->NextEdge()) {
      if (HyperedgeFigure* figure = next->GetFigure()) figure->OrderBranches();
    }
  }
}

// ---- Writers

void Hyperedge::SaveXML(FILE* file) {
  WriteIndentedXML(file, "<hyperedge hyperedge-id=\"h", number_, "\" ");
  if (HasName()) WriteXML(file, "hyperedge-name=\"", XmlEscaped(HyperedgeName()), "\" ");
  if (figure_ != nullptr) {
    float x = 0.0f;
    float y = 0.0f;
    figure_->GetPosition(&x, &y);
    WriteXML(file, "fx=\"", XmlFixed{x / 2.0}, "\" fy=\"", XmlFixed{y / 2.0}, "\" ");
  }
  // The element's own description: a responsibility reference's lives with its responsibility.
  if (!description_.empty() && HasText(description_.c_str()))
    WriteXML(file, "description=\"", XmlEscaped(description_), "\" ");
  WriteXML(file, ">\n");
  IndentXML();
  SaveXMLDetails(file);
  PrintEndXMLBlock(file, "hyperedge");
  LinebreakXML(file);
}

void Hyperedge::SaveXMLConnections(FILE* file) {
  if (target_nodes_.IsEmpty()) return;
  WriteIndentedXML(file, "<hyperedge-connection source-hyperedge=\"h", number_, "\" >\n");
  IndentXML();
  for (target_nodes_.Reset(); !target_nodes_.IsDone(); target_nodes_.Advance()) {
    Hyperedge* next = target_nodes_.CurrentItem()->NextEdge();
    if (next != nullptr)
      WriteIndentedXML(file, "<hyperedge-ref hyperedge-id=\"h", next->Number(), "\" />\n");
  }
  PrintEndXMLBlock(file, "hyperedge-connection");
}

void Hyperedge::GeneratePostScriptDescriptionBlock(FILE* file) {
  const char* description = description_.c_str();
  if (!HasText(description)) return;
  std::fprintf(file, "1 IN ID %d rom (Description ) P OD\n", gReportTextSize);
  std::fputs("2 IN ID\n", file);
  PrintParagraph(file, description, 0);
  std::fputs("OD\n", file);
}
