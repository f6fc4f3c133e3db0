// The editor state's selection of element figures: picking, the selection list and its marks,
// rubber-band selection, moving, deleting and the transformation pop-ups (SetActiveFigure,
// ClearSelection and SetRubberBand live with the core in display_manager.cc, since showing a
// map needs them). The component
// references keep their own selection in the component manager; these operations drive it
// alongside.
#include <algorithm>
#include <vector>

#include "design/component_manager.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/figure_grid.h"
#include "display/hyperedge_figure.h"
#include "paths/hyperedge.h"
#include "paths/transformation_manager.h"
#include "seam/main_window.h"

namespace {

// Distance a pick starts from: larger than any distance within the map area.
constexpr float kNoFigureDistance = 2.0f;

}  // namespace

HyperedgeFigure* DisplayManager::FindFigureAt(float x, float y) {
  // The nearest figure within the selection radius; of equally near figures the one earlier in
  // the figure list wins.
  HyperedgeFigure* best =
      current_map_ != nullptr && figures_ != nullptr
          ? current_map_->Grid()->Nearest(x, y, std::min(kNoFigureDistance, gSelectionRadius))
          : nullptr;
  if (best == nullptr) {
    active_figure_ = nullptr;
    current_path_ = nullptr;
    return nullptr;
  }
  best->SetSelected();
  active_figure_ = best;
  Hyperedge* element = best->GetHyperedge();
  if (element != nullptr) gCurrentPathLabel = element->GetPathLabel();
  current_path_ = best->GetPath();
  return active_figure_;
}

void DisplayManager::ToggleSelection(HyperedgeFigure* figure) {
  if (figure == nullptr) return;
  if (selection_.Includes(figure)) {
    selection_.Remove(figure);
    figure->ClearSelected();
    return;
  }
  selection_.Add(figure);
}

bool DisplayManager::HasSingleSelection() const { return selection_.Size() == 1; }

HyperedgeFigure* DisplayManager::FirstSelectedFigure() const {
  if (selection_.Size() < 1) return nullptr;
  return selection_.GetAt(0);
}

HyperedgeFigure* DisplayManager::SecondSelectedFigure() const {
  if (selection_.Size() < 2) return nullptr;
  return selection_.GetAt(1);
}

void DisplayManager::SelectAll() {
  ClearSelection();
  if (figures_ != nullptr) {
    for (figures_->Reset(); !figures_->IsDone(); figures_->Advance()) {
      HyperedgeFigure* figure = figures_->CurrentItem();
      figure->SetSelected();
      selection_.Add(figure);
    }
  }
  if (gComponentManager != nullptr) gComponentManager->SelectAll();
  RedrawCanvas();
}

void DisplayManager::RubberBandSelect(Presentation*, float x1, float y1, float x2, float y2) {
  // The redraw at the end draws the rectangle once through the current presentation.
  SetRubberBand(x1, y1, x2, y2);
  const float left = std::min(x1, x2);
  const float right = std::max(x1, x2);
  const float top = std::min(y1, y2);
  const float bottom = std::max(y1, y2);

  // Afterwards exactly the figures inside are marked and selected, in figure-list order; every
  // other mark is cleared, so the list can simply be emptied.
  selection_.Clear();
  if (current_map_ != nullptr && figures_ != nullptr) {
    FigureGrid* grid = current_map_->Grid();
    const std::vector<HyperedgeFigure*> marked = grid->MarkedFigures();
    for (HyperedgeFigure* figure : marked) figure->ClearSelected();
    for (HyperedgeFigure* figure : grid->Inside(left, right, top, bottom)) {
      figure->SetSelected();
      selection_.Add(figure);
    }
  }
  if (gComponentManager != nullptr) gComponentManager->SelectInRectangle(left, right, top, bottom);
  RedrawCanvas();
}

int DisplayManager::UseSelectedPath() {
  if (gComponentManager != nullptr && gComponentManager->HasSelectedComponents()) return 0;
  const int count = selection_.Size();
  if (count != 1 && count != 2) return 0;
  current_path_ = selection_.LastItem()->GetPath();
  return 1;
}

bool DisplayManager::OnlyComponentSelected() {
  if (!selection_.IsEmpty() || gComponentManager == nullptr) return false;
  if (gComponentManager->Selection()->Size() != 1) return false;
  gComponentManager->ActivateSingleSelection();
  return true;
}

void DisplayManager::MoveSelection(float dx, float dy) {
  if (gFixAllPositions) return;

  // The whole selection moves as far as its most constrained member allows, so that the
  // members keep their places relative to each other.
  float over_x = 0.0f;
  float over_y = 0.0f;
  for (selection_.Reset(); !selection_.IsDone(); selection_.Advance()) {
    float ox = 0.0f, oy = 0.0f;
    selection_.CurrentItem()->ComputeOvershoot(dx, dy, &ox, &oy);
    over_x = std::max(over_x, ox);
    over_y = std::max(over_y, oy);
  }
  if (gComponentManager != nullptr) {
    float ox = 0.0f, oy = 0.0f;
    gComponentManager->SelectionOvershoot(dx, dy, &ox, &oy);
    over_x = std::max(over_x, ox);
    over_y = std::max(over_y, oy);
  }
  const float move_x = dx > 0.0f ? dx - over_x : dx + over_x;
  const float move_y = dy > 0.0f ? dy - over_y : dy + over_y;

  for (selection_.Reset(); !selection_.IsDone(); selection_.Advance())
    selection_.CurrentItem()->MoveBy(move_x, move_y);
  if (gComponentManager != nullptr) gComponentManager->MoveSelectionBy(move_x, move_y);
  // Placing each figure again finds the component it now lies in and updates its path.
  for (selection_.Reset(); !selection_.IsDone(); selection_.Advance())
    selection_.CurrentItem()->Reposition();

  RedrawCanvas();
  MarkDesignModified();
}

void DisplayManager::EditFigureAt(float x, float y) {
  HyperedgeFigure* figure = FindFigureAt(x, y);
  if (figure == nullptr || figure->GetHyperedge() == nullptr) return;
  if (figure->GetHyperedge()->Edit() != 1) return;
  RedrawCanvas();
  MarkDesignModified();
}

namespace {

// Deletes the selected elements whose type is wanted; the sum of their Delete results. With
// `responsibility_seen`, it is set when a selected element is a responsibility reference.
int DeleteSelectedOfKind(Cltn<HyperedgeFigure*>& selection, bool (*wanted)(int type),
                         bool* responsibility_seen = nullptr) {
  // The figures are collected first: each deletion changes the selection (and may delete other
  // selected elements along with its own, a whole path for a start point), so before each
  // deletion the figure must still be selected and still belong to the element noted for it. A
  // figure in the selection is alive, since a destroyed figure leaves the selection.
  struct Pending {
    HyperedgeFigure* figure;
    Hyperedge* element;
  };
  std::vector<Pending> pending;
  for (selection.Reset(); !selection.IsDone(); selection.Advance()) {
    HyperedgeFigure* figure = selection.CurrentItem();
    Hyperedge* element = figure->GetHyperedge();
    if (element == nullptr) continue;
    const int type = element->EdgeType();
    if (responsibility_seen != nullptr && type == kEdgeResponsibility) *responsibility_seen = true;
    if (wanted(type)) pending.push_back({figure, element});
  }

  int deleted = 0;
  for (const Pending& item : pending) {
    if (!selection.Includes(item.figure) || item.figure->GetHyperedge() != item.element) continue;
    deleted += item.element->Delete();
  }
  return deleted;
}

}  // namespace

void DisplayManager::DeleteSelection() {
  if (selection_.IsEmpty()) return;

  // Start points go first (each takes its path with it), empty points last, so that the points
  // between the other elements are still there while those are deleted. The first walk of the
  // selection also notes whether a responsibility reference is selected.
  bool responsibility_selected = false;
  int count = DeleteSelectedOfKind(
      selection_, [](int type) { return type == kEdgeStart; }, &responsibility_selected);
  count += DeleteSelectedOfKind(selection_,
                                [](int type) { return type != kEdgeEmpty && type != kEdgeStart; });
  count += DeleteSelectedOfKind(selection_, [](int type) { return type == kEdgeEmpty; });

  if (responsibility_selected) UpdateResponsibilityList();
  if (count > 0) MarkDesignModified();
}

void DisplayManager::SingleSelectionMenu(Hyperedge* element) {
  if (transformations_ == nullptr || element == nullptr) return;
  transformations_->SingleSelectionMenu(element);
}

void DisplayManager::DoubleSelectionMenu(Hyperedge* first, Hyperedge* second) {
  if (transformations_ == nullptr || first == nullptr || second == nullptr) return;
  transformations_->DoubleSelectionMenu(first, second);
}
