// The editor state's geometry of or-forks and or-joins, and the attachment of path ends to the
// elements that several paths meet at (forks, joins, bars and stubs).
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "display/stub_figure.h"
#include "paths/hyperedge.h"
#include "seam/main_window.h"

namespace {

// How far above the fork the continuing path's first element is kept, so that it does not sit
// on the new branch, and how far below the plain offset a further branch starts.
constexpr float kBranchGap = 0.015f;

OrFigure* OrFigureOf(Hyperedge* element) {
  if (element == nullptr) return nullptr;
  const int type = element->EdgeType();
  if (type != kEdgeOrFork && type != kEdgeOrJoin) return nullptr;
  return static_cast<OrFigure*>(element->GetFigure());
}

// The stub's figure lies on no path; it keeps the list of the paths that meet at it.
StubFigure* StubFigureOf(Hyperedge* element) {
  if (element == nullptr || element->EdgeType() != kEdgeStub) return nullptr;
  return static_cast<StubFigure*>(element->GetFigure());
}

// Redraws, so the user sees the new branch, and asks for a label when labels are shown.
void PromptLabel(Map* map, Hyperedge* element, const char* message) {
  if (!gShowPathLabels || map == nullptr) return;
  RedrawCanvas();
  map->EditPathLabel(element, message);
}

void PlaceFigure(HyperedgeFigure* figure, float x, float y) {
  figure->SetPosition(x, y, true, true, true, true);
}

}  // namespace

// ==== Path ends at forks, joins, bars and stubs =========================================

void DisplayManager::ConnectPathToMultipath(Hyperedge* element, Hyperedge* multipath) {
  Path* path = element != nullptr ? element->GetPath() : nullptr;
  HyperedgeFigure* figure = FigureOf(multipath);
  if (path == nullptr || figure == nullptr) return;
  if (element->EdgeType() == kEdgeResult) {
    if (path->LastFigure() != figure) path->AddFigure(figure);
    path->SetEndEdge(multipath);
  } else {
    if (path->FirstFigure() != figure) path->AddAtStart(figure);
    path->SetStartEdge(multipath);
  }
  if (StubFigure* stub = StubFigureOf(multipath)) {
    if (stub->GetPaths() != nullptr && !stub->GetPaths()->Includes(path))
      stub->GetPaths()->Add(path);
  }
  path->SetChanged();
}

namespace {

// Takes a fork's, join's or stub's figure off a path that ends or starts at it.
void DetachMultipathFigure(Path* path, HyperedgeFigure* figure, Hyperedge* other) {
  if (figure == nullptr) return;
  path->RemoveFigure(figure);
  if (StubFigure* stub = StubFigureOf(other)) {
    if (stub->GetPaths() != nullptr) stub->GetPaths()->Remove(path);
  } else if (figure->GetPath() == path) {
    figure->SetPath(nullptr, true);
  }
}

}  // namespace

void DisplayManager::DetachFromPathEnd(Hyperedge* element, Hyperedge* other, Hyperedge* new_end) {
  Path* path = element != nullptr ? element->GetPath() : nullptr;
  if (path == nullptr) return;
  DetachMultipathFigure(path, FigureOf(other), other);
  path->SetEndEdge(new_end);
  path->SetChanged();
}

void DisplayManager::DetachFromPathStart(Hyperedge* element, Hyperedge* other,
                                         Hyperedge* new_start) {
  Path* path = element != nullptr ? element->GetPath() : nullptr;
  if (path == nullptr) return;
  DetachMultipathFigure(path, FigureOf(other), other);
  path->SetStartEdge(new_start);
  path->SetChanged();
}

// ==== Or-fork and or-join geometry =======================================================

void DisplayManager::AddOrForkGeometry(Hyperedge* fork, Hyperedge* branch) {
  OrFigure* fan = OrFigureOf(fork);
  Hyperedge* next = fork != nullptr ? fork->NextEdge() : nullptr;
  if (fan == nullptr || next == nullptr || branch == nullptr) return;
  float fx, fy;
  fan->GetPosition(&fx, &fy);

  SplitPath(fork, next);  // the input path ends at the fork, whose figure stays its last

  Path* continuing = next->GetPath();
  if (continuing != nullptr) {
    current_path_ = continuing;
    continuing->SetStartEdge(fork);
    continuing->AddAtStart(new OrNullFigure(fan, continuing, true));
    HyperedgeFigure* next_figure = FigureOf(next);
    float nx, ny;
    next_figure->GetPosition(&nx, &ny);
    if (ny > fy - kBranchGap) PlaceFigure(next_figure, nx, fy - kBranchGap);
    continuing->SetChanged();
  }

  Path* branch_path = branch->GetPath();
  if (branch_path != nullptr) {
    current_path_ = branch_path;
    branch_path->AddAtStart(new OrNullFigure(fan, branch_path, true));
    branch_path->SetChanged();
  }
  // Ordered once both attachments lie on their paths.
  fan->OrderBranches();
  PromptLabel(fork->GetMap() != nullptr ? fork->GetMap() : current_map_, branch,
              "Enter new Label for Or Fork branch");
}

void DisplayManager::AddOrForkBranchGeometry(Hyperedge* fork, Hyperedge* branch) {
  OrFigure* fan = OrFigureOf(fork);
  HyperedgeFigure* branch_figure = FigureOf(branch);
  if (fan == nullptr || branch_figure == nullptr || current_path_ == nullptr) return;
  float fx, fy;
  fan->GetPosition(&fx, &fy);

  gBranchLayoutEnabled = false;
  current_path_->AddAtStart(new OrNullFigure(fan, current_path_, false));
  branch_figure->SetPath(current_path_, true);
  PlaceFigure(branch_figure, fx + offset_x_, fy + offset_y_ + kBranchGap);
  current_path_->AddFigure(branch_figure);
  if (Hyperedge* end_point = branch->NextEdge()) PlaceEndAfter(end_point, branch);
  current_path_->SetChanged();
  gBranchLayoutEnabled = true;
  fan->OrderBranches();
  PromptLabel(fork->GetMap() != nullptr ? fork->GetMap() : current_map_, branch,
              "Enter new Label for Or Fork branch");
}

void DisplayManager::AddOrJoinGeometry(Hyperedge* join, Hyperedge* other) {
  OrFigure* fan = OrFigureOf(join);
  Hyperedge* previous = join != nullptr ? join->PreviousEdge() : nullptr;
  if (fan == nullptr || previous == nullptr) return;

  SplitPath(previous, join);  // the join's figure now starts the output path
  if (Path* input = previous->GetPath()) {
    current_path_ = input;
    input->SetEndEdge(join);
    input->AddFigure(new OrNullFigure(fan, input, true));
    input->SetChanged();
  }
  if (Path* second = other != nullptr ? other->GetPath() : nullptr) {
    current_path_ = second;
    second->SetEndEdge(join);
    second->AddFigure(new OrNullFigure(fan, second, true));
    second->SetChanged();
  }
  fan->OrderBranches();
  PromptLabel(join->GetMap() != nullptr ? join->GetMap() : current_map_, join,
              "Enter new label for or join output path");
}

void DisplayManager::MergeIntoOrJoin(Hyperedge* join, Hyperedge* element) {
  OrFigure* fan = OrFigureOf(join);
  Path* path = element != nullptr ? element->GetPath() : nullptr;
  if (fan == nullptr || path == nullptr) return;
  current_path_ = path;
  path->SetEndEdge(join);
  path->AddFigure(new OrNullFigure(fan, path, true));
  path->SetChanged();
  fan->OrderBranches();
  PromptLabel(join->GetMap() != nullptr ? join->GetMap() : current_map_, join,
              "Enter new Label for Or Join path");
}
