// The figure of the point elements: empty point, start point, waiting place, end point, timer.
#ifndef TARVIK_DISPLAY_POINT_FIGURE_H
#define TARVIK_DISPLAY_POINT_FIGURE_H

#include "display/hyperedge_figure.h"

class Empty;
struct Point;

enum PointFigureKind : int {
  kPointEmpty = 0,
  kPointStart = 1,
  kPointWait = 2,
  kPointResult = 3,
  kPointTimer = 4
};

class PointFigure : public HyperedgeFigure {
 public:
  PointFigure(Hyperedge* element, int kind);
  // Leaves its path, then the HyperedgeFigure part runs.
  ~PointFigure() override;

  void SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                   bool update_path) override;
  void PathChanged() override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;

  int Kind() const { return kind_; }
  // 0 the text starts at the point, 1 centred, 2 the text ends at the point.
  int LabelAlignment() const;
  // Angle of the bar across the end of a curve whose last two control points are a and b.
  static float EndBarAngle(const Point& a, const Point& b);

 private:
  // What a move or a path change sets off, by kind (branch order, outgoing splines).
  void FollowUp();

  void DrawEmptyPoint(Presentation* presentation, float x, float y);
  void DrawStartPoint(Presentation* presentation, float x, float y);
  void DrawEndPoint(Presentation* presentation, float x, float y);
  void DrawTimer(Presentation* presentation, float x, float y);
  // The element as an empty point, or null when it is none.
  Empty* EmptyElement() const;
  // The element's name, "" when it has none.
  const char* Name() const;

  int kind_;
};

#endif
