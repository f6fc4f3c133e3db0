// The editor state's geometry of and-bars: splitting a path at a new and-fork or and-join, the
// attachment figures at which the paths that meet at a bar end or start, and the placement of a
// further and-fork branch.
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/path.h"
#include "display/synchronization_figure.h"
#include "paths/hyperedge.h"
#include "seam/main_window.h"

namespace {

// A new output keeps clear of the bar's upper stubs.
constexpr float kForkRise = 0.013f;
constexpr float kBranchSpacing = 0.013f;

constexpr const char* kForkLabelPrompt = "Enter new Label for And Fork path";
constexpr const char* kJoinLabelPrompt = "Enter new Label for And Join path";

SynchronizationFigure* BarFigureOf(Hyperedge* bar) {
  return bar == nullptr ? nullptr : dynamic_cast<SynchronizationFigure*>(bar->GetFigure());
}

Path* PathOf(Hyperedge* element) { return element == nullptr ? nullptr : element->GetPath(); }

// The bar's figure lies on no path: it only gives its attachments their positions.
void TakeOffPath(SynchronizationFigure* figure, Path* path) {
  if (path != nullptr) path->RemoveFigure(figure);
  figure->SetPath(nullptr, true);
}

// Until the path is split there, the bar's figure stands on the path of the element before it,
// right after that element's figure. Where it was put before may be a path that never listed it
// (it was placed on another current path), so that path is only touched while it is live.
void PutAfterPrevious(Map* map, SynchronizationFigure* figure, Hyperedge* previous) {
  Path* path = PathOf(previous);
  if (path == nullptr) return;
  Path* old_path = figure->GetPath();
  Cltn<Path*>* live = map != nullptr ? map->Paths() : nullptr;
  TakeOffPath(figure, live != nullptr && old_path != nullptr && live->Includes(old_path) ? old_path
                                                                                         : nullptr);
  path->AddAfter(figure, previous->GetFigure());
  figure->SetPath(path, true);
}

void AppendAttachment(SynchronizationFigure* bar, Path* path, int side) {
  if (path == nullptr) return;
  auto* attachment = new SynchNullFigure(bar, path, side, true);
  if (side == kSynchInput) {
    path->AddFigure(attachment);
  } else {
    path->AddAtStart(attachment);
  }
  path->SetChanged();
}

// The path ends (at an input) or starts (at an output) at the bar, with an attachment of its own.
void AttachToBar(SynchronizationFigure* bar, Hyperedge* element, Path* path, int side) {
  if (path != nullptr) {
    if (side == kSynchInput) {
      path->SetEndEdge(element);
    } else {
      path->SetStartEdge(element);
    }
  }
  AppendAttachment(bar, path, side);
}

void PromptForLabel(Map* map, Hyperedge* element, const char* message, bool redraw) {
  if (!gShowPathLabels || map == nullptr) return;
  if (redraw) RedrawCanvas();
  map->EditPathLabel(element, message);
}

}  // namespace

void DisplayManager::AddAndBarGeometry(Hyperedge* element, Hyperedge* branch, SynchSide lone_side) {
  SynchronizationFigure* bar = BarFigureOf(element);
  Hyperedge* previous = element != nullptr ? element->PreviousEdge() : nullptr;
  Hyperedge* next = element != nullptr ? element->NextEdge() : nullptr;
  if (bar == nullptr || previous == nullptr || next == nullptr) return;
  const bool fork = lone_side == kSynchInput;
  const SynchSide other_side = fork ? kSynchOutput : kSynchInput;
  float fx, fy;
  bar->GetPosition(&fx, &fy);

  // The bar stays with the part on its lone side, which it then leaves for its attachment.
  PutAfterPrevious(current_map_, bar, previous);
  if (fork) {
    SplitPath(element, next);
  } else {
    SplitPath(previous, element);
  }
  Path* lone = PathOf(fork ? previous : next);
  current_path_ = lone;
  TakeOffPath(bar, lone);
  AttachToBar(bar, element, lone, lone_side);

  Hyperedge* other = fork ? next : previous;
  current_path_ = PathOf(other);
  AttachToBar(bar, element, current_path_, other_side);
  if (fork) {
    HyperedgeFigure* next_figure = next->GetFigure();
    float nx, ny;
    next_figure->GetPosition(&nx, &ny);
    if (ny > fy - kForkRise) next_figure->SetPosition(nx, fy - kForkRise, true, true, true, true);
  }

  // A fork's new branch was started at the bar when it was made; a joining path ends there now.
  current_path_ = PathOf(branch);
  if (fork) {
    AppendAttachment(bar, current_path_, other_side);
  } else {
    AttachToBar(bar, element, current_path_, other_side);
  }
  bar->OrderBranches();
  // The fork's new branch gets the label; a join's joined path is the bar's own.
  PromptForLabel(current_map_, fork ? branch : element, fork ? kForkLabelPrompt : kJoinLabelPrompt,
                 !fork);
}

void DisplayManager::AddAndForkGeometry(Hyperedge* fork, Hyperedge* branch) {
  AddAndBarGeometry(fork, branch, kSynchInput);
}

void DisplayManager::AddAndForkBranchGeometry(Hyperedge* fork, Hyperedge* branch,
                                              Hyperedge* end_point) {
  SynchronizationFigure* bar = BarFigureOf(fork);
  HyperedgeFigure* figure = branch != nullptr ? branch->GetFigure() : nullptr;
  if (bar == nullptr || figure == nullptr || current_path_ == nullptr) return;
  float fx, fy;
  bar->GetPosition(&fx, &fy);
  const int outputs = fork->TargetCount();
  const float drop = static_cast<float>(2 * ((outputs - 1) / 2) + 1) * kBranchSpacing;

  gBranchLayoutEnabled = false;
  figure->SetPath(current_path_, true);
  figure->SetPosition(fx + offset_x_, fy + offset_y_ + drop, true, true, true, true);
  current_path_->AddFigure(figure);
  AppendAttachment(bar, current_path_, kSynchOutput);
  PlaceEndAfter(end_point, branch);
  gBranchLayoutEnabled = true;
  bar->OrderBranches();
  PromptForLabel(current_map_, branch, kForkLabelPrompt, true);
}

void DisplayManager::AddAndJoinGeometry(Hyperedge* join, Hyperedge* other) {
  AddAndBarGeometry(join, other, kSynchOutput);
}

void DisplayManager::MergeIntoAndJoin(Hyperedge* join, Hyperedge* element) {
  SynchronizationFigure* bar = BarFigureOf(join);
  Path* path = PathOf(element);
  if (bar == nullptr || path == nullptr) return;
  current_path_ = path;
  AttachToBar(bar, join, path, kSynchInput);
  bar->OrderBranches();
  PromptForLabel(current_map_, join, kJoinLabelPrompt, true);
}
