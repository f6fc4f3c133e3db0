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

void PromptForLabel(Map* map, Hyperedge* element, const char* message, bool redraw) {
  if (!gShowPathLabels || map == nullptr) return;
  if (redraw) RedrawCanvas();
  map->EditPathLabel(element, message);
}

}  // namespace

void DisplayManager::AddAndForkGeometry(Hyperedge* fork, Hyperedge* branch) {
  SynchronizationFigure* bar = BarFigureOf(fork);
  Hyperedge* previous = fork != nullptr ? fork->PreviousEdge() : nullptr;
  Hyperedge* next = fork != nullptr ? fork->NextEdge() : nullptr;
  if (bar == nullptr || previous == nullptr || next == nullptr) return;
  float fx, fy;
  bar->GetPosition(&fx, &fy);

  PutAfterPrevious(current_map_, bar, previous);
  SplitPath(fork, next);

  Path* input = PathOf(previous);
  current_path_ = input;
  TakeOffPath(bar, input);
  if (input != nullptr) input->SetEndEdge(fork);
  AppendAttachment(bar, input, kSynchInput);

  Path* output = PathOf(next);
  current_path_ = output;
  if (output != nullptr) output->SetStartEdge(fork);
  AppendAttachment(bar, output, kSynchOutput);
  HyperedgeFigure* next_figure = next->GetFigure();
  float nx, ny;
  next_figure->GetPosition(&nx, &ny);
  if (ny > fy - kForkRise) next_figure->SetPosition(nx, fy - kForkRise, true, true, true, true);

  Path* branch_path = PathOf(branch);
  current_path_ = branch_path;
  AppendAttachment(bar, branch_path, kSynchOutput);
  bar->OrderBranches();
  PromptForLabel(current_map_, branch, "Enter new Label for And Fork path", false);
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
  PromptForLabel(current_map_, branch, "Enter new Label for And Fork path", true);
}

void DisplayManager::AddAndJoinGeometry(Hyperedge* join, Hyperedge* other) {
  SynchronizationFigure* bar = BarFigureOf(join);
  Hyperedge* previous = join != nullptr ? join->PreviousEdge() : nullptr;
  Hyperedge* next = join != nullptr ? join->NextEdge() : nullptr;
  if (bar == nullptr || previous == nullptr || next == nullptr) return;

  PutAfterPrevious(current_map_, bar, previous);
  SplitPath(previous, join);

  Path* output = PathOf(next);
  current_path_ = output;
  TakeOffPath(bar, output);
  if (output != nullptr) output->SetStartEdge(join);
  AppendAttachment(bar, output, kSynchOutput);

  Path* input = PathOf(previous);
  current_path_ = input;
  if (input != nullptr) input->SetEndEdge(join);
  AppendAttachment(bar, input, kSynchInput);

  Path* other_input = PathOf(other);
  current_path_ = other_input;
  if (other_input != nullptr) other_input->SetEndEdge(join);
  AppendAttachment(bar, other_input, kSynchInput);
  bar->OrderBranches();
  PromptForLabel(current_map_, join, "Enter new Label for And Join path", true);
}

void DisplayManager::MergeIntoAndJoin(Hyperedge* join, Hyperedge* element) {
  SynchronizationFigure* bar = BarFigureOf(join);
  Path* path = PathOf(element);
  if (bar == nullptr || path == nullptr) return;
  current_path_ = path;
  path->SetEndEdge(join);
  AppendAttachment(bar, path, kSynchInput);
  bar->OrderBranches();
  PromptForLabel(current_map_, join, "Enter new Label for And Join path", true);
}
