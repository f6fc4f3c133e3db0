// The editor state's path geometry: drawing a new path with the path tool, placing the figures
// of new elements on the current path, and splitting and merging the path splines when the path
// model is cut or joined.
#include <cmath>
#include <unordered_set>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/path_start_marker.h"
#include "display/stub_figure.h"
#include "paths/empty.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "paths/transformation_manager.h"

namespace {

// How far beside a waiting place the figure of a path end connected to it sits.
constexpr float kWaitingPlaceGap = 0.0111f;

bool EndsInEndPoint(Path* path) {
  return path->EndEdge() != nullptr && path->EndEdge()->EdgeType() == kEdgeResult;
}

// Places a figure with every option: kept within the map area, bound to the component under it,
// its linked figure carried along, its path marked changed.
void PlaceFigure(HyperedgeFigure* figure, float x, float y) {
  figure->SetPosition(x, y, true, true, true, true);
}

// The element across the first target (or source) node. A new element may already be wired in
// next to `element` when it is placed; it is skipped, so that its figure (not yet placed) is
// never taken as a neighbour.
Hyperedge* Neighbour(Hyperedge* element, Hyperedge* skip, bool after) {
  Hyperedge* neighbour = after ? element->NextEdge() : element->PreviousEdge();
  if (neighbour != nullptr && neighbour == skip)
    neighbour = after ? skip->NextEdge() : skip->PreviousEdge();
  return neighbour;
}

// The midpoint of the two elements' figures; the first one's position when the other has none
// (a connect element, or no element at all).
void Midpoint(HyperedgeFigure* figure, Hyperedge* other, float* x, float* y) {
  figure->GetPosition(x, y);
  HyperedgeFigure* other_figure = FigureOf(other);
  if (other_figure == nullptr) return;
  float ox, oy;
  other_figure->GetPosition(&ox, &oy);
  *x = (*x + ox) / 2.0f;
  *y = (*y + oy) / 2.0f;
}

// Moves the elements reached from `from` onto `new_path`: forward over target nodes, or backward
// over source nodes. An element answers whether its figure lay on `old_path` and moved; only
// then does the walk go on through it. The walk keeps its own list of elements to ask, so that a
// path of any length is walked without deep recursion.
void MoveElementsToPath(Hyperedge* from, Path* new_path, Path* old_path, PathLabel* label,
                        int direction) {
  std::vector<Hyperedge*> pending{from};
  std::unordered_set<Hyperedge*> asked;
  std::vector<Hyperedge*> neighbours;
  while (!pending.empty()) {
    Hyperedge* element = pending.back();
    pending.pop_back();
    if (element == nullptr || !asked.insert(element).second) continue;
    if (!element->ReplacePath(new_path, old_path, label, direction)) continue;

    Cltn<Node*>* nodes =
        direction == kWalkForward ? element->TargetNodes() : element->SourceNodes();
    neighbours.clear();
    for (nodes->Reset(); !nodes->IsDone(); nodes->Advance()) {
      Node* node = nodes->CurrentItem();
      neighbours.push_back(direction == kWalkForward ? node->NextEdge() : node->PreviousEdge());
    }
    // Last in, first out: pushed in reverse, the neighbours are asked in node order.
    pending.insert(pending.end(), neighbours.rbegin(), neighbours.rend());
  }
}

// Figures left naming `old_path` after the walks (figures that belong to no element) are put on
// the path whose list now holds them.
void AdoptFigures(Path* path, Path* old_path) {
  Cltn<Figure*>* figures = path->FigureList();
  if (figures == nullptr) return;
  for (figures->Reset(); !figures->IsDone(); figures->Advance()) {
    Figure* figure = figures->CurrentItem();
    if (figure->GetPath() == old_path) figure->SetPath(path, true);
    // A stub's figure lies on every path that enters or leaves it and keeps its own list of
    // them; the element walks may stop before reaching it, so the list is mended here.
    if (auto* stub_figure = dynamic_cast<StubFigure*>(figure)) {
      if (stub_figure->GetPaths() != nullptr && stub_figure->GetPaths()->Includes(old_path))
        stub_figure->ReplacePath(path, old_path);
    }
  }
}

}  // namespace

// ==== Drawing a path with the path tool =================================================

void DisplayManager::StartPathLine(float x, float y) {
  // A second anchor replaces the first rather than leaking it.
  delete gPathInProgress;
  gPathInProgress = new PathStartMarker(x, y);
}

void DisplayManager::AddPathPoint(float x, float y) {
  if (gPathInProgress != nullptr) {
    if (transformations_ == nullptr) return;
    // A current path being drawn grows only at its end point.
    if (current_path_ != nullptr && !EndsInEndPoint(current_path_)) return;
    float anchor_x, anchor_y;
    gPathInProgress->GetPosition(&anchor_x, &anchor_y);

    Path* path = new Path(this, true);
    current_path_ = path;
    gCurrentPathLabel = new PathLabel("_", current_map_);

    Cltn<Hyperedge*>* elements = transformations_->CreatePath();
    if (elements->Size() != 3) {
      delete elements;
      return;
    }
    Hyperedge* start = elements->GetAt(0);
    Hyperedge* empty = elements->GetAt(1);
    Hyperedge* end_point = elements->GetAt(2);
    delete elements;  // the list only; the elements belong to the map
    path->SetStartEdge(start);
    path->SetEndEdge(end_point);

    HyperedgeFigure* start_figure = start->GetFigure();
    HyperedgeFigure* empty_figure = empty->GetFigure();
    HyperedgeFigure* end_figure = end_point->GetFigure();
    PlaceFigure(start_figure, anchor_x, anchor_y);
    PlaceFigure(empty_figure, (anchor_x + x) / 2.0f, (anchor_y + y) / 2.0f);
    PlaceFigure(end_figure, x, y);
    path->AddFigure(start_figure);
    path->AddFigure(empty_figure);
    path->AddFigure(end_figure);

    end_figure->SetSelected();
    SetActiveFigure(end_figure);

    if (gShowPathLabels && current_map_ != nullptr) current_map_->PromptNewPathLabel(empty);

    delete gPathInProgress;
    gPathInProgress = nullptr;
    return;
  }

  // A further click: the end point R moves to the click and a new empty point takes its place.
  if (current_path_ == nullptr || !EndsInEndPoint(current_path_)) return;
  Hyperedge* end_point = current_path_->EndEdge();
  if (end_point->SourceCount() == 0) return;
  Node* old_node = end_point->SourceNodes()->GetAt(0);
  Hyperedge* previous = old_node->PreviousEdge();
  HyperedgeFigure* end_figure = end_point->GetFigure();
  if (previous == nullptr || end_figure == nullptr) return;

  // The new point belongs to this path whatever label was current before.
  PathLabel* label = previous->GetPathLabel();
  if (label != nullptr) gCurrentPathLabel = label;

  Empty* empty = new Empty();
  Node* before_empty = new Node(kNodeOrdinary);
  Node* after_empty = new Node(kNodeAfterEmpty);
  empty->AttachSource(before_empty);
  empty->AttachTarget(after_empty);
  previous->ReplaceTarget(old_node, before_empty);
  end_point->ReplaceSource(old_node, after_empty);
  Map* map = end_point->GetMap() != nullptr ? end_point->GetMap() : current_map_;
  if (map != nullptr) map->GetHypergraph()->RemoveNode(old_node);

  float end_x, end_y;
  end_figure->GetPosition(&end_x, &end_y);
  HyperedgeFigure* empty_figure = empty->GetFigure();
  empty_figure->SetPath(current_path_, true);
  PlaceFigure(empty_figure, end_x, end_y);
  PlaceFigure(end_figure, x, y);
  current_path_->AddBefore(empty_figure, end_figure);

  if (end_figure == active_figure_) return;
  // The end point becomes the one selected figure being drawn; the figure that was active
  // leaves the selection together with its mark, so that list and marks stay in step.
  if (active_figure_ != nullptr) {
    active_figure_->ClearSelected();
    selection_.Remove(active_figure_);
  }
  end_figure->SetSelected();
  SetActiveFigure(end_figure);
}

PathLabel* DisplayManager::StartNewPath() {
  current_path_ = new Path(this, true);
  gCurrentPathLabel = new PathLabel("-", current_map_);
  return gCurrentPathLabel;
}

// ==== Placing new figures on the current path ===========================================

void DisplayManager::PlaceBefore(Hyperedge* new_element, Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(new_element);
  HyperedgeFigure* anchor = FigureOf(element);
  if (figure == nullptr || anchor == nullptr) return;
  float x, y;
  anchor->GetPosition(&x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x, y);
  if (current_path_ != nullptr) current_path_->AddBefore(figure, anchor);
}

void DisplayManager::PlaceEmptyBefore(Hyperedge* empty, Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(empty);
  HyperedgeFigure* anchor = FigureOf(element);
  if (figure == nullptr || anchor == nullptr) return;
  float x, y;
  Midpoint(anchor, Neighbour(element, empty, false), &x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x, y);
  if (current_path_ != nullptr) current_path_->AddBefore(figure, anchor);
}

void DisplayManager::PlaceEmptyAfter(Hyperedge* empty, Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(empty);
  HyperedgeFigure* anchor = FigureOf(element);
  if (figure == nullptr || anchor == nullptr) return;
  float x, y;
  Midpoint(anchor, Neighbour(element, empty, true), &x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x, y);
  if (current_path_ != nullptr) current_path_->AddAfter(figure, anchor);
}

void DisplayManager::PlaceBetween(Hyperedge* new_element, Hyperedge* a, Hyperedge* b) {
  HyperedgeFigure* figure = FigureOf(new_element);
  HyperedgeFigure* anchor = FigureOf(a);
  if (figure == nullptr || anchor == nullptr) return;
  float x, y;
  Midpoint(anchor, b, &x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x, y);
  if (current_path_ != nullptr) current_path_->AddAfter(figure, anchor);
}

void DisplayManager::PlaceEndAfter(Hyperedge* end_point, Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(end_point);
  HyperedgeFigure* anchor = FigureOf(element);
  if (figure == nullptr || anchor == nullptr) return;
  float x, y;
  anchor->GetPosition(&x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x + offset_x_, y + offset_y_);
  if (current_path_ != nullptr) current_path_->AddAfter(figure, anchor);
}

void DisplayManager::PlaceEndBetween(Hyperedge* end_point, Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(end_point);
  HyperedgeFigure* anchor = FigureOf(element);
  if (figure == nullptr || anchor == nullptr) return;
  float x, y;
  Midpoint(anchor, Neighbour(element, end_point, true), &x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x, y);
  if (current_path_ != nullptr) current_path_->AddAfter(figure, anchor);
}

void DisplayManager::PlaceEmptyAtFork(Hyperedge* empty, Hyperedge* fork, Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(empty);
  HyperedgeFigure* fork_figure = FigureOf(fork);
  HyperedgeFigure* anchor = FigureOf(element);
  if (figure == nullptr || fork_figure == nullptr || anchor == nullptr) return;
  float x, y;
  fork_figure->GetPosition(&x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x, y);
  if (current_path_ != nullptr) current_path_->AddBefore(figure, anchor);
}

void DisplayManager::AppendEmptyNearFork(Hyperedge* empty, Hyperedge* fork) {
  HyperedgeFigure* figure = FigureOf(empty);
  HyperedgeFigure* fork_figure = FigureOf(fork);
  if (figure == nullptr || fork_figure == nullptr) return;
  float x, y;
  fork_figure->GetPosition(&x, &y);
  if (current_path_ != nullptr) figure->SetPath(current_path_, true);
  PlaceFigure(figure, x + offset_x_, y + offset_y_);
  if (current_path_ != nullptr) current_path_->AddFigure(figure);
}

// ==== Splitting and merging paths =======================================================

void DisplayManager::SplitPath(Hyperedge* a, Hyperedge* b) {
  if (a == nullptr || b == nullptr) return;
  HyperedgeFigure* split_figure = FigureOf(a) != nullptr ? FigureOf(a) : FigureOf(b);
  Path* old_path = split_figure != nullptr ? split_figure->GetPath() : nullptr;
  if (old_path == nullptr || old_path->FigureList() == nullptr) return;

  PathLabel* old_label = b->GetPathLabel();
  PathLabel* label =
      new PathLabel(old_label != nullptr ? old_label->GetLabel() : "-", current_map_);

  Path* first = new Path(this, true);
  Path* second = new Path(this, true);

  // The figures before b's go to the first path, b's and the ones after it to the second.
  Cltn<Figure*>* old_figures = old_path->FigureList();
  Figure* cut = FigureOf(b);
  if (cut != nullptr && old_figures->Includes(cut)) {
    old_figures->Split(cut, *first->FigureList(), *second->FigureList());
  } else {
    first->FigureList()->Join(*old_figures, *second->FigureList());
  }
  first->SetStartEdge(old_path->StartEdge());
  first->SetEndEdge(a);
  second->SetStartEdge(b);
  second->SetEndEdge(old_path->EndEdge());

  MoveElementsToPath(b, second, old_path, label, kWalkForward);
  MoveElementsToPath(a, first, old_path, nullptr, kWalkBackward);
  AdoptFigures(first, old_path);
  AdoptFigures(second, old_path);

  delete old_path;
  first->SetChanged();
  second->SetChanged();
}

void DisplayManager::MergePaths(Hyperedge* a, Hyperedge* b) {
  if (a == nullptr || b == nullptr) return;
  Path* first = a->GetPath();
  Path* second = FigureOf(b) != nullptr ? FigureOf(b)->GetPath() : nullptr;
  // A path is never merged with itself: its figures would be listed twice.
  if (first == nullptr || second == nullptr || first == second) return;
  if (first->FigureList() == nullptr || second->FigureList() == nullptr) return;

  PathLabel* label = a->GetPathLabel();
  Path* merged = new Path(this, true);
  merged->FigureList()->Join(*first->FigureList(), *second->FigureList());
  merged->SetStartEdge(first->StartEdge());
  merged->SetEndEdge(second->EndEdge());

  MoveElementsToPath(b, merged, second, label, kWalkForward);
  MoveElementsToPath(a, merged, first, nullptr, kWalkBackward);
  AdoptFigures(merged, first);
  AdoptFigures(merged, second);

  delete first;
  delete second;
  current_path_ = merged;
  merged->SetChanged();
}

// Stubs, timers and waiting places split and join their paths in their own files.

// ==== Dropping the attachment figure at a path's end ====================================

namespace {

// Only the attachment figures at a branch's ends are deleted this way. An element's figure is
// owned by its element, which would be left holding a deleted figure, so it is never taken.
bool IsElementFigure(Figure* figure) { return dynamic_cast<HyperedgeFigure*>(figure) != nullptr; }

}  // namespace

void DisplayManager::DeleteLastFigureOfPath(Hyperedge* element) {
  Path* path = element != nullptr ? element->GetPath() : nullptr;
  if (path == nullptr || path->LastFigure() == nullptr || IsElementFigure(path->LastFigure()))
    return;
  path->DeleteLastFigure();
}

void DisplayManager::DeleteFirstFigureOfPath(Hyperedge* empty) {
  Path* path = empty != nullptr ? empty->GetPath() : nullptr;
  if (path == nullptr || path->FirstFigure() == nullptr || IsElementFigure(path->FirstFigure()))
    return;
  path->DeleteFirstFigure();
}

void DisplayManager::DeletePathEnd(Hyperedge* element, Hyperedge* new_end) {
  DeleteLastFigureOfPath(element);
  // Asked again: the deletion may have taken the whole path with its last figure.
  Path* path = element != nullptr ? element->GetPath() : nullptr;
  if (path != nullptr) path->SetEndEdge(new_end);
}

// ==== Fork, join, loop and timeout geometry =============================================
// Each comes with its element and that element's figures.

// ==== Path ends connected to waiting places =============================================

void DisplayManager::PlaceNearWaitingPlace(Hyperedge* element, Hyperedge* waiting_place) {
  HyperedgeFigure* figure = FigureOf(element);
  HyperedgeFigure* waiting = FigureOf(waiting_place);
  if (figure == nullptr || waiting == nullptr || figure == waiting) return;
  float ex, ey, wx, wy;
  figure->GetPosition(&ex, &ey);
  waiting->GetPosition(&wx, &wy);
  // Beside the waiting place on the axis along which they lie farther apart; above or below
  // when the distances are equal.
  float x = wx, y = wy;
  if (std::fabs(ex - wx) > std::fabs(ey - wy)) {
    x = ex < wx ? wx - kWaitingPlaceGap : wx + kWaitingPlaceGap;
  } else {
    y = ey < wy ? wy - kWaitingPlaceGap : wy + kWaitingPlaceGap;
  }
  PlaceFigure(figure, x, y);
  figure->SetLinkedFigure(waiting);
  waiting->SetLinkedFigure(figure);
  figure->PathChanged();
  waiting->PathChanged();
}

void DisplayManager::UnlinkFigures(Hyperedge* element, Hyperedge* waiting_place) {
  if (HyperedgeFigure* figure = FigureOf(element)) figure->SetLinkedFigure(nullptr);
  if (HyperedgeFigure* waiting = FigureOf(waiting_place)) waiting->SetLinkedFigure(nullptr);
}
