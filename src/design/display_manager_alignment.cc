// The Align menu: lining up and spacing the selected element figures. Each operation first lets
// the component manager do the same to the selected component references, so that figures bound
// to a moved reference have been carried along before their own positions are read. The menu
// callback runs the design-changed hook and redraws, whatever happened here.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "design/alignment.h"
#include "design/component_manager.h"
#include "design/display_manager.h"
#include "display/hyperedge_figure.h"

namespace {

// The search for the smallest coordinate starts above any position in the map area [0, 2].
constexpr float kAboveMapArea = 10.0f;

std::vector<HyperedgeFigure*> SelectedFigures(Cltn<HyperedgeFigure*>* selection) {
  std::vector<HyperedgeFigure*> figures;
  for (int i = 0; i < selection->Size(); ++i) figures.push_back(selection->GetAt(i));
  return figures;
}

float Coordinate(const HyperedgeFigure* figure, AlignAxis axis) {
  float x, y;
  figure->GetPosition(&x, &y);
  return axis == AlignAxis::kX ? x : y;
}

// The other coordinate is read just before placing: moving one figure may carry a linked one.
void PlaceOnAxis(HyperedgeFigure* figure, AlignAxis axis, float value) {
  float x, y;
  figure->GetPosition(&x, &y);
  if (axis == AlignAxis::kX) {
    x = value;
  } else {
    y = value;
  }
  // Every flag: keep inside the map area, rebind to the reference below, carry the linked
  // figure, and have the path's spline recomputed.
  figure->SetPosition(x, y, true, true, true, true);
}

void AlignFigures(Cltn<HyperedgeFigure*>* selection, AlignAxis axis, AlignTarget target) {
  const std::vector<HyperedgeFigure*> figures = SelectedFigures(selection);
  if (figures.size() < 2) return;
  float smallest = kAboveMapArea;
  float largest = 0.0f;
  for (const HyperedgeFigure* figure : figures) {
    const float value = Coordinate(figure, axis);
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  float value = (smallest + largest) / 2.0f;
  if (target == AlignTarget::kSmallest) value = smallest;
  if (target == AlignTarget::kLargest) value = largest;
  for (HyperedgeFigure* figure : figures) PlaceOnAxis(figure, axis, value);
}

// The outermost two figures stay; those between them are spaced evenly in their sorted order.
// Any number of figures is handled: the order is kept in a vector, not in a fixed table.
void DistributeFigures(Cltn<HyperedgeFigure*>* selection, AlignAxis axis) {
  std::vector<HyperedgeFigure*> figures = SelectedFigures(selection);
  if (figures.size() < 3) return;
  std::vector<std::pair<float, HyperedgeFigure*>> sorted;
  sorted.reserve(figures.size());
  for (HyperedgeFigure* figure : figures) sorted.emplace_back(Coordinate(figure, axis), figure);
  // Of equal coordinates the one selected first comes first.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::size_t count = sorted.size();
  const float start = sorted.front().first;
  const float end = sorted.back().first;
  const float step = (end - start) / static_cast<float>(count - 1);
  for (std::size_t i = 1; i + 1 < count; ++i) {
    PlaceOnAxis(sorted[i].second, axis, start + static_cast<float>(i) * step);
  }
}

void Align(Cltn<HyperedgeFigure*>* selection, AlignAxis axis, AlignTarget target) {
  if (gComponentManager != nullptr) gComponentManager->Align(axis, target);
  AlignFigures(selection, axis, target);
}

void Distribute(Cltn<HyperedgeFigure*>* selection, AlignAxis axis) {
  if (gComponentManager != nullptr) gComponentManager->Distribute(axis);
  DistributeFigures(selection, axis);
}

}  // namespace

void DisplayManager::AlignTop() { Align(&selection_, AlignAxis::kY, AlignTarget::kSmallest); }

void DisplayManager::AlignBottom() { Align(&selection_, AlignAxis::kY, AlignTarget::kLargest); }

void DisplayManager::CenterVertically() { Align(&selection_, AlignAxis::kY, AlignTarget::kMiddle); }

void DisplayManager::AlignLeft() { Align(&selection_, AlignAxis::kX, AlignTarget::kSmallest); }

void DisplayManager::AlignRight() { Align(&selection_, AlignAxis::kX, AlignTarget::kLargest); }

void DisplayManager::CenterHorizontally() {
  Align(&selection_, AlignAxis::kX, AlignTarget::kMiddle);
}

void DisplayManager::DistributeHorizontally() { Distribute(&selection_, AlignAxis::kX); }

void DisplayManager::DistributeVertically() { Distribute(&selection_, AlignAxis::kY); }
