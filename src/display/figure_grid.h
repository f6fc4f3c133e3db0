// The spatial index of one map's element figures: a uniform grid over the map area, kept beside
// the map's figure list so that picking under a click and the rubber band look only at the
// figures near them instead of walking the whole list.
//
// A figure is filed under the cell of its absolute position, with that position and its order
// beside it, and carries its filing (the grid, the cell and its slot there), so that a search
// reads the cells alone. The order numbers grow in the order the figures joined the list,
// which is the list's order, so ties between equally near figures are broken as a walk of the
// list breaks them. Whatever changes a figure's absolute position files it again: its own
// placement, and a move or resize of the component reference it is bound to. Figures outside the
// map area are filed in the border cells. The grid has about one cell per figure or two, and
// grows finer as the map grows.
//
// The grid also keeps the figures whose selected mark is set, so that a rubber band clears the
// marks it must without visiting every figure.
#ifndef TARVIK_DISPLAY_FIGURE_GRID_H
#define TARVIK_DISPLAY_FIGURE_GRID_H

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "collections/cltn.h"

class FigureGrid;
class HyperedgeFigure;

// Where a figure stands in its grid; owned by the figure, written by the grid.
struct GridFiling {
  FigureGrid* grid = nullptr;
  int cell = -1;
  int slot = -1;  // in the cell's entries
};

class FigureGrid {
 public:
  // One figure filed: its position as the figure last told it, its order and the figure.
  struct Entry {
    float x;
    float y;
    std::uint32_t order;
    HyperedgeFigure* figure;
  };

  // Files every figure of the list, in list order.
  explicit FigureGrid(Cltn<HyperedgeFigure*>* figures);
  // Every figure still filed forgets the grid.
  ~FigureGrid();

  FigureGrid(const FigureGrid&) = delete;
  FigureGrid& operator=(const FigureGrid&) = delete;

  // After every figure filed, as the figure list appends.
  void Add(HyperedgeFigure* figure);
  void Remove(HyperedgeFigure* figure);
  // The figure's absolute position may have changed: filed again as it now stands.
  void Refile(HyperedgeFigure* figure);
  // The figure's selected mark was set or cleared.
  void NoteMark(HyperedgeFigure* figure, bool marked);

  // Of the figures strictly nearer to (x, y) than `radius`, the nearest; of equally near ones
  // the one earliest in the figure list. Null when there is none.
  HyperedgeFigure* Nearest(float x, float y, float radius) const;
  // The figures strictly inside the rectangle, in figure-list order.
  std::vector<HyperedgeFigure*> Inside(float left, float right, float top, float bottom) const;
  // The figures whose selected mark is set, in no particular order.
  std::vector<HyperedgeFigure*> MarkedFigures() const {
    return std::vector<HyperedgeFigure*>(marked_.begin(), marked_.end());
  }

  int Size() const { return size_; }
  // The cell a position is filed under and a cell's entries (for the consistency checks).
  int CellAt(float x, float y) const;
  const std::vector<Entry>& CellEntries(int cell) const {
    return cells_[static_cast<std::size_t>(cell)];
  }

 private:
  // The column (or row) of a coordinate, the border ones taking everything beyond.
  int Column(float value) const;
  // The columns (or rows) a search from `low` to `high` looks at.
  void Span(float low, float high, int* first, int* last) const;
  // A grid of `side` x `side` cells; every figure filed is placed again.
  void Resize(int side);
  void Place(const Entry& entry);
  // Takes the figure's entry out of its cell and returns it.
  Entry Unplace(HyperedgeFigure* figure);
  // Orders again from 0 in the same sequence, once the order numbers run out.
  void Renumber();

  int side_ = 0;
  float cells_per_unit_ = 0.0f;  // the map area is 2 x 2 units
  std::vector<std::vector<Entry>> cells_;
  std::unordered_set<HyperedgeFigure*> marked_;
  std::uint32_t next_order_ = 0;
  int size_ = 0;
};

#endif
