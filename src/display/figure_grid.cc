#include "display/figure_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "display/hyperedge_figure.h"

namespace {

// Cells per side: a power of two, so that a cell's side is exact in map units.
constexpr int kLeastSide = 8;
constexpr int kMostSide = 128;
// Figures per cell on average before the grid grows finer.
constexpr int kFiguresPerCell = 2;

// A search reaches this far beyond its bounds, so that the rounding of a bound can never leave
// out the cell of a figure that lies just inside it.
constexpr float kBoundSlack = 1e-4f;

// The square of a distance a little beyond `distance`: more than any squared distance whose
// rounded root can still come out at `distance` or below.
double BeyondSquared(float distance) {
  const double reach = static_cast<double>(distance) * (1.0 + 1e-6);
  return reach * reach;
}

int SideFor(int figures) {
  int side = kLeastSide;
  while (side < kMostSide && side * side * kFiguresPerCell < figures) side *= 2;
  return side;
}

}  // namespace

FigureGrid::FigureGrid(Cltn<HyperedgeFigure*>* figures) {
  Resize(SideFor(figures != nullptr ? figures->Size() : 0));
  if (figures == nullptr) return;
  for (int i = 0; i < figures->Size(); ++i) Add(figures->GetAt(i));
}

FigureGrid::~FigureGrid() {
  for (std::vector<Entry>& cell : cells_) {
    for (Entry& entry : cell) entry.figure->Filing() = GridFiling();
  }
}

int FigureGrid::Column(float value) const {
  const float scaled = value * cells_per_unit_;
  // Not a number goes to the first cell, where no distance to it is ever small enough.
  if (!(scaled >= 0.0f)) return 0;
  if (scaled >= static_cast<float>(side_ - 1)) return side_ - 1;
  return static_cast<int>(scaled);
}

int FigureGrid::CellAt(float x, float y) const { return Column(y) * side_ + Column(x); }

void FigureGrid::Span(float low, float high, int* first, int* last) const {
  *first = Column(low - kBoundSlack);
  *last = Column(high + kBoundSlack);
  // A bound that is not a number limits nothing.
  if (std::isnan(low)) *first = 0;
  if (std::isnan(high)) *last = side_ - 1;
}

void FigureGrid::Resize(int side) {
  std::vector<Entry> all;
  for (const std::vector<Entry>& cell : cells_) all.insert(all.end(), cell.begin(), cell.end());
  side_ = side;
  cells_per_unit_ = static_cast<float>(side) / 2.0f;
  cells_.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), {});
  for (const Entry& entry : all) Place(entry);
}

void FigureGrid::Place(const Entry& entry) {
  const int cell = CellAt(entry.x, entry.y);
  std::vector<Entry>& entries = cells_[static_cast<std::size_t>(cell)];
  GridFiling& filing = entry.figure->Filing();
  filing.cell = cell;
  filing.slot = static_cast<int>(entries.size());
  entries.push_back(entry);
}

FigureGrid::Entry FigureGrid::Unplace(HyperedgeFigure* figure) {
  GridFiling& filing = figure->Filing();
  std::vector<Entry>& entries = cells_[static_cast<std::size_t>(filing.cell)];
  const Entry entry = entries[static_cast<std::size_t>(filing.slot)];
  // The last entry of the cell takes the freed slot.
  entries[static_cast<std::size_t>(filing.slot)] = entries.back();
  entries[static_cast<std::size_t>(filing.slot)].figure->Filing().slot = filing.slot;
  entries.pop_back();
  filing.cell = -1;
  filing.slot = -1;
  return entry;
}

void FigureGrid::Add(HyperedgeFigure* figure) {
  if (figure->Filing().grid != nullptr) return;
  if (next_order_ == std::numeric_limits<std::uint32_t>::max()) Renumber();
  if (side_ < kMostSide && size_ >= side_ * side_ * 2 * kFiguresPerCell) Resize(side_ * 2);
  figure->Filing().grid = this;
  float x, y;
  figure->GetPosition(&x, &y);
  Place({x, y, next_order_++, figure});
  ++size_;
  if (figure->IsSelected()) NoteMark(figure, true);
}

void FigureGrid::Remove(HyperedgeFigure* figure) {
  if (figure->Filing().grid != this) return;
  NoteMark(figure, false);
  Unplace(figure);
  figure->Filing() = GridFiling();
  --size_;
}

void FigureGrid::Refile(HyperedgeFigure* figure) {
  GridFiling& filing = figure->Filing();
  if (filing.grid != this) return;
  float x, y;
  figure->GetPosition(&x, &y);
  if (CellAt(x, y) != filing.cell) {
    Entry entry = Unplace(figure);
    entry.x = x;
    entry.y = y;
    Place(entry);
    return;
  }
  Entry& entry =
      cells_[static_cast<std::size_t>(filing.cell)][static_cast<std::size_t>(filing.slot)];
  entry.x = x;
  entry.y = y;
}

void FigureGrid::NoteMark(HyperedgeFigure* figure, bool marked) {
  if (figure->Filing().grid != this) return;
  if (marked) {
    marked_.insert(figure);
  } else if (!marked_.empty()) {
    marked_.erase(figure);
  }
}

HyperedgeFigure* FigureGrid::Nearest(float x, float y, float radius) const {
  if (!(radius > 0.0f)) return nullptr;
  const int column = Column(x);
  const int row = Column(y);
  const float cell_side = 2.0f / static_cast<float>(side_);
  const Entry* best = nullptr;
  float best_distance = radius;
  // A figure whose squared distance exceeds this is farther than the best one whatever the
  // rounding of the distance; the distance itself is reckoned only for the others.
  double beyond = BeyondSquared(best_distance);
  auto scan = [&](int r, int c) {
    for (const Entry& entry : cells_[static_cast<std::size_t>(r * side_ + c)]) {
      const float dx = x - entry.x;
      const float dy = y - entry.y;
      if (static_cast<double>(dx) * dx + static_cast<double>(dy) * dy > beyond) continue;
      // The distance as a walk of the figure list computes it, so that the same figure wins.
      const float distance = std::hypot(dx, dy);
      if (distance < best_distance ||
          (best != nullptr && distance == best_distance && entry.order < best->order)) {
        best = &entry;
        best_distance = distance;
        beyond = BeyondSquared(best_distance);
      }
    }
  };
  // Rings of cells around the click's cell, until every cell left lies farther away than the
  // best figure found (or than the radius).
  for (int ring = 0;; ++ring) {
    const int left = column - ring;
    const int right = column + ring;
    const int top = row - ring;
    const int bottom = row + ring;
    for (int r = std::max(top, 0); r <= std::min(bottom, side_ - 1); ++r) {
      if (r == top || r == bottom) {
        for (int c = std::max(left, 0); c <= std::min(right, side_ - 1); ++c) scan(r, c);
        continue;
      }
      if (left >= 0) scan(r, left);
      if (right < side_) scan(r, right);
    }
    // A figure in a cell not yet scanned lies beyond one side of the block scanned: the reach is
    // the distance to the nearest side with cells beyond it.
    float reach = std::numeric_limits<float>::infinity();
    const struct {
      bool cells_beyond;
      float distance;
    } sides[] = {
        {left > 0, x - static_cast<float>(left) * cell_side},
        {right < side_ - 1, static_cast<float>(right + 1) * cell_side - x},
        {top > 0, y - static_cast<float>(top) * cell_side},
        {bottom < side_ - 1, static_cast<float>(bottom + 1) * cell_side - y},
    };
    bool more = false;
    for (const auto& side : sides) {
      if (!side.cells_beyond) continue;
      reach = std::min(reach, side.distance);
      more = true;
    }
    if (!more) break;
    reach -= kBoundSlack;
    if (reach > best_distance || (best == nullptr && reach >= best_distance)) break;
  }
  return best != nullptr ? best->figure : nullptr;
}

std::vector<HyperedgeFigure*> FigureGrid::Inside(float left, float right, float top,
                                                 float bottom) const {
  std::vector<const Entry*> inside;
  int first_column, last_column, first_row, last_row;
  Span(left, right, &first_column, &last_column);
  Span(top, bottom, &first_row, &last_row);
  for (int row = first_row; row <= last_row; ++row) {
    for (int column = first_column; column <= last_column; ++column) {
      for (const Entry& entry : cells_[static_cast<std::size_t>(row * side_ + column)]) {
        if (entry.x > left && entry.x < right && entry.y > top && entry.y < bottom)
          inside.push_back(&entry);
      }
    }
  }
  std::sort(inside.begin(), inside.end(),
            [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<HyperedgeFigure*> found;
  found.reserve(inside.size());
  for (const Entry* entry : inside) found.push_back(entry->figure);
  return found;
}

void FigureGrid::Renumber() {
  std::vector<Entry*> all;
  for (std::vector<Entry>& cell : cells_) {
    for (Entry& entry : cell) all.push_back(&entry);
  }
  std::sort(all.begin(), all.end(),
            [](const Entry* a, const Entry* b) { return a->order < b->order; });
  next_order_ = 0;
  for (Entry* entry : all) entry->order = next_order_++;
}
