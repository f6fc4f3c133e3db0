// One segment of a map's paths: the spline through the figures of the elements between two
// forks, joins, bars, stubs, loops or path ends.
//
// A Path belongs to its map's path list: it registers with the editor state when made and
// unregisters when destroyed. It never owns the figures on it, except that DeleteFirstFigure and
// DeleteLastFigure delete one.
#ifndef TARVIK_DISPLAY_PATH_H
#define TARVIK_DISPLAY_PATH_H

#include "display/bspline.h"

class DisplayManager;
class Hyperedge;

class Path : public BSpline {
 public:
  // Appends itself to the current map's path list (DisplayManager::AddPath) and takes the next
  // path number.
  Path(DisplayManager* owner, bool own_figure_list);
  // Detaches every figure (they stay alive) and unregisters.
  ~Path() override;

  // Every listed figure forgets the path and the list is emptied; the figures stay alive.
  void ReleaseFigures();

  // Figure list edits; each marks the spline changed.
  void AddFigure(Figure* figure);
  void AppendFigure(Figure* figure) { AddFigure(figure); }
  void AddAtStart(Figure* figure);
  void AddBefore(Figure* figure, Figure* existing);
  void AddAfter(Figure* figure, Figure* existing);
  // Removes the figure when present; an emptied path is flagged deleted.
  void RemoveFigure(Figure* figure);
  // Deletes the first (last) figure; a path left without figures deletes itself.
  void DeleteFirstFigure();
  void DeleteLastFigure();

  Figure* FirstFigure() const;
  Figure* LastFigure() const;

  Hyperedge* StartEdge() const { return start_edge_; }
  Hyperedge* EndEdge() const { return end_edge_; }
  void SetStartEdge(Hyperedge* element) { start_edge_ = element; }
  void SetEndEdge(Hyperedge* element) { end_edge_ = element; }

  bool IsDeleted() const { return deleted_; }
  // The next map drawing removes and deletes the path.
  void MarkDeleted() { deleted_ = true; }

  int Number() const { return number_; }
  DisplayManager* Owner() const { return owner_; }
  static void ResetCounter();

  // The second figure (from start) or the second-to-last one.
  Figure* NeighbourFigure(bool from_start) const;
  // Whether the path runs to the right at the figure.
  bool RunsRightAt(Figure* figure) const;
  // Direction of travel at the figure, counterclockwise on the drawing, in radians.
  float DirectionAt(Figure* figure) const;
  // The bounding box of the figures overlaps the visible area.
  bool IsInsideWindow() const;

 private:
  void DeleteEndFigure(bool first);
  Hyperedge* end_edge_ = nullptr;
  Hyperedge* start_edge_ = nullptr;
  DisplayManager* owner_ = nullptr;
  int number_ = 0;
  bool deleted_ = false;
};

// The number the next path takes; cleared with the design.
extern int gNextPathNumber;

#endif
