#include "paths/or_join.h"

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "output/xml_output.h"
#include "paths/empty.h"
#include "paths/empty_bridge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"
#include "seam/toolkit.h"

namespace {

// Arrivals in one stub context before a scan is taken to be looping for ever.
constexpr int kLoopLimit = 100;

}  // namespace

OrJoin::OrJoin() { figure_ = new OrFigure(this); }

OrJoin::OrJoin(int load_number, float x, float y, const char* description, int orientation) {
  load_number_ = load_number;
  auto* figure = new OrFigure(this);
  figure_ = figure;
  figure->SetPosition(x, y, true, true, true, true);
  SetDescription(description);
  figure->SetOrientation(orientation);
}

OrFigure* OrJoin::JoinFigure() const { return static_cast<OrFigure*>(figure_); }

Applicability OrJoin::Perform(Transformation transformation, bool execute) {
  if (transformation != Transformation::kRotate) return Applicability::kNo;
  if (!execute) return Applicability::kYes;
  OrFigure* figure = JoinFigure();
  if (figure == nullptr) return Applicability::kNo;
  const int before = figure->Orientation();
  figure->ChooseOrientation();
  // The orientation is saved with the design, so a change must mark it modified.
  return YesIf(figure->Orientation() != before);
}

void OrJoin::SaveXMLDetails(FILE* file) {
  const int orientation = JoinFigure() != nullptr ? JoinFigure()->Orientation() : 0;
  WriteIndentedXML(file, "<join orientation=\"", orientation, "\" />\n");
}

void OrJoin::JoinPathEnd(Hyperedge* path_end) {
  if (path_end == nullptr || path_end->SourceCount() == 0) return;
  Node* input = new Node(kNodeAfterEmpty);
  Node* old_input = path_end->SourceNodes()->FirstItem();
  Hyperedge* before = old_input->PreviousEdge();
  if (before == nullptr) {
    delete input;
    return;
  }
  AttachSource(input);
  before->DetachTarget(old_input);
  before->AttachTarget(input);
  if (Path* path = path_end->GetPath()) path->SetEndEdge(this);
  if (gDisplayManager != nullptr) gDisplayManager->AddOrJoinGeometry(this, before);
  if (Path* path = before->GetPath()) path->SetChanged();

  Map* map = path_end->GetMap() != nullptr ? path_end->GetMap() : map_;
  if (map != nullptr) {
    path_end->DetachSource(old_input);
    map->GetHypergraph()->RemoveNode(old_input);
    map->GetHypergraph()->RemoveEdge(path_end);
  }
  // The branch now ends at its attachment, not at the deleted end point.
  if (JoinFigure() != nullptr) JoinFigure()->OrderBranches();
}

void OrJoin::Collapse() {
  Node* input = source_nodes_.IsEmpty() ? nullptr : source_nodes_.FirstItem();
  Node* output = target_nodes_.IsEmpty() ? nullptr : target_nodes_.FirstItem();
  Hyperedge* before = input != nullptr ? input->PreviousEdge() : nullptr;
  Hyperedge* after = output != nullptr ? output->NextEdge() : nullptr;
  if (before == nullptr || after == nullptr || map_ == nullptr) return;

  gCurrentPathLabel = before->GetPathLabel();
  DisplayManager* display = gDisplayManager;
  if (display != nullptr) {
    display->SetCurrentPath(figure_ != nullptr ? figure_->GetPath() : nullptr);
    display->DeletePathEndFigure(before);
    display->MergePaths(before, this);
    Path* merged = figure_ != nullptr ? figure_->GetPath() : nullptr;
    // Only a first figure left naming no path is taken over: a timer's or waiting place's figure
    // that starts the merged path names the path coming into it and keeps doing so.
    Figure* first = merged != nullptr ? merged->FirstFigure() : nullptr;
    if (first != nullptr && first->GetPath() == nullptr) first->SetPath(merged, true);
  }

  Empty* point = BridgeWithEmpty(input, output);
  if (display != nullptr) display->PlaceBefore(point, this);
  map_->GetHypergraph()->PurgePathSection(input, output);  // deletes this join
  if (display != nullptr) display->SetActiveFigure(nullptr);
}

bool OrJoin::ReplacePath(Path* new_path, Path* old_path, PathLabel* /*label*/, int direction) {
  if (figure_ == nullptr) return false;
  // The figure lies on the output path, which a walk reaches backwards. A forward walk comes in
  // through an input; when the path runs round into its own join that input path is the output
  // path too, and the figure must stay where it is.
  if (figure_->GetPath() == old_path && direction == kWalkBackward) {
    figure_->SetPath(new_path, true);
    return false;
  }
  // An input path: its last figure is this join's attachment.
  auto* attachment =
      new_path != nullptr ? dynamic_cast<OrNullFigure*>(new_path->LastFigure()) : nullptr;
  if (attachment != nullptr && attachment->Parent() == figure_) attachment->SetPath(new_path, true);
  return false;
}

Hyperedge* OrJoin::PassLoopGuard(bool scenario_xml) {
  MscGenerator* msc = MscGenerator::Instance();
  ScenarioGenerator* xml = ScenarioGenerator::Instance();
  // The first arrival passes, like the next hundred; the path that comes round once more stops.
  const int arrivals = scenario_xml ? xml->CountArrival(this) : msc->CountArrival(this);
  if (arrivals <= kLoopLimit) return Hyperedge::ScanMSC(0);
  const std::string map_name = map_ != nullptr ? map_->GetName() : "";
  ShowAlert("Error: Path Loop", "Possibly Endless Path Loop Detected in Map " + map_name,
            "The same context of an Or Join has been reached 100 times.",
            " Please use the path control data model to control path looping.");
  if (scenario_xml) {
    xml->Abort();
  } else {
    msc->Abort();
  }
  return nullptr;
}

Hyperedge* OrJoin::ScanMSC(int /*mode*/) { return PassLoopGuard(false); }

Hyperedge* OrJoin::ScanHighlight() { return PassLoopGuard(false); }

// A scenario that loops for ever would fill the scenario graph until memory runs out: the same
// guard as the MSC run's stops it.
Hyperedge* OrJoin::ScanScenarioXML() { return PassLoopGuard(true); }
