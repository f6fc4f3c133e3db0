// The editor state's path geometry at timers and wait points: the path after such an element
// starts at the element's figure, and a timer's timeout path leaves from it as well.
#include "design/display_manager.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "paths/node.h"

namespace {

Path* PathOf(Hyperedge* element) {
  HyperedgeFigure* figure = FigureOf(element);
  return figure == nullptr ? nullptr : figure->GetPath();
}

// The element after the primary output (a timer's timeout output does not count).
Hyperedge* MainNext(Hyperedge* element) {
  Node* node = element->PrimaryTargetNode();
  return node == nullptr ? nullptr : node->NextEdge();
}

void PlaceFigure(HyperedgeFigure* figure, float x, float y) {
  figure->SetPosition(x, y, true, true, true, true);
}

}  // namespace

void DisplayManager::SplitPathAtWait(Hyperedge* waiting) {
  if (waiting == nullptr || FigureOf(waiting) == nullptr) return;
  Hyperedge* next = MainNext(waiting);
  if (next == nullptr) return;
  SplitPath(waiting, next);
  // The path after the element starts at the element's own figure, so its spline leaves from it.
  if (Path* after = PathOf(next)) {
    if (after->FigureList() != nullptr && !after->FigureList()->Includes(FigureOf(waiting))) {
      after->AddAtStart(FigureOf(waiting));
    }
    after->SetStartEdge(waiting);
  }
  current_path_ = nullptr;
}

void DisplayManager::JoinPathsAtWait(Hyperedge* element) {
  if (element == nullptr || FigureOf(element) == nullptr) return;
  Hyperedge* next = MainNext(element);
  if (next == nullptr) return;
  if (Path* after = PathOf(next)) {
    if (after != element->GetPath()) after->RemoveFigure(FigureOf(element));
  }
  MergePaths(element, next);
}

void DisplayManager::RemoveFigureFromNextPath(Hyperedge* element) {
  if (element == nullptr || FigureOf(element) == nullptr) return;
  Node* node = element->ConnectTargetNode();
  Hyperedge* link = node == nullptr ? nullptr : node->NextEdge();  // a Connect or an Abort
  Hyperedge* beyond = link == nullptr ? nullptr : link->NextEdge();
  Path* path = PathOf(beyond);
  if (path == nullptr || path == FigureOf(element)->GetPath()) return;
  path->RemoveFigure(FigureOf(element));
}

void DisplayManager::AddTimeoutPathGeometry(Hyperedge* timer, Hyperedge* timeout_element) {
  HyperedgeFigure* timer_figure = FigureOf(timer);
  HyperedgeFigure* figure = FigureOf(timeout_element);
  if (timer_figure == nullptr || figure == nullptr || current_path_ == nullptr) return;
  float tx = 0.0f;
  float ty = 0.0f;
  timer_figure->GetPosition(&tx, &ty);
  current_path_->AddAtStart(timer_figure);
  current_path_->SetStartEdge(timer);
  PlaceFigure(figure, tx + 0.04f, ty - 0.04f);
  current_path_->AddFigure(figure);
  if (HyperedgeFigure* end = FigureOf(timeout_element->NextEdge())) {
    PlaceFigure(end, tx + 0.08f, ty - 0.08f);
    current_path_->AddAfter(end, figure);
  }
  current_path_ = nullptr;
}
