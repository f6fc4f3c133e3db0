// The editor state's loop geometry: the main path is split at a new loop and the loop-back path
// is laid out beside it, each path meeting the loop symbol at one of its four attachments.
#include "design/display_manager.h"
#include "display/hyperedge_figure.h"
#include "display/loop_figure.h"
#include "display/path.h"
#include "paths/hyperedge.h"

namespace {

// Places a figure with every option: kept within the map area, bound to the component under it,
// its linked figure carried along, its path marked changed.
void PlaceFigure(HyperedgeFigure* figure, Path* path, float x, float y) {
  figure->SetPath(path, true);
  figure->SetPosition(x, y, true, true, true, true);
}

}  // namespace

void DisplayManager::AddLoopGeometry(Hyperedge* loop, Hyperedge* empty, Hyperedge* exit) {
  if (loop == nullptr || empty == nullptr || exit == nullptr) return;
  auto* symbol = dynamic_cast<LoopFigure*>(loop->GetFigure());
  Hyperedge* previous = loop->PreviousEdge();
  Hyperedge* next = loop->NextEdge();
  Hyperedge* middle = exit->NextEdge();
  if (symbol == nullptr || previous == nullptr || next == nullptr || middle == nullptr) return;
  if (exit->GetFigure() == nullptr || middle->GetFigure() == nullptr ||
      empty->GetFigure() == nullptr)
    return;
  // The loop-back path: the new empty points were made on it before the split changes the
  // current path.
  Path* loop_back = exit->GetPath();

  float lx, ly;
  symbol->GetPosition(&lx, &ly);
  const float dx = offset_x_;
  const float dy = offset_y_;

  SplitPath(loop, next);

  Path* ahead = next->GetPath();
  if (ahead != nullptr) {
    current_path_ = ahead;
    ahead->SetStartEdge(loop);
    ahead->AddAtStart(new LoopNullFigure(symbol, ahead, 0));
  }

  Path* behind = previous->GetPath();
  if (behind != nullptr) {
    current_path_ = behind;
    behind->SetEndEdge(loop);
    behind->RemoveFigure(symbol);
    behind->AddFigure(new LoopNullFigure(symbol, behind, 1));
  }
  // The symbol stands between the paths; it lies on none of them.
  symbol->SetPath(nullptr, true);

  if (loop_back != nullptr) {
    current_path_ = loop_back;
    loop_back->SetStartEdge(loop);
    auto* leaving = new LoopNullFigure(symbol, loop_back, 2);
    loop_back->AddAtStart(leaving);
    PlaceFigure(exit->GetFigure(), loop_back, lx + 2 * dx, ly - 2 * dy);
    loop_back->AddAfter(exit->GetFigure(), leaving);
    PlaceFigure(middle->GetFigure(), loop_back, lx, ly - 4 * dy);
    loop_back->AddAfter(middle->GetFigure(), exit->GetFigure());

    loop_back->SetEndEdge(loop);
    auto* returning = new LoopNullFigure(symbol, loop_back, 3);
    loop_back->AddFigure(returning);
    PlaceFigure(empty->GetFigure(), loop_back, lx - 2 * dx, ly - 2 * dy);
    loop_back->AddBefore(empty->GetFigure(), returning);
  }

  symbol->PathChanged();
}
