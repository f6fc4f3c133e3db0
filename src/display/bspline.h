// An interpolating cubic B-spline through the positions of a list of figures.
//
// Recalculate turns the figures' positions into control points and a uniform knot vector so that
// the curve passes through every figure; Draw sends the curve to a Presentation as a sampled
// polyline, or as a chain of cubic Bezier segments to back-ends that draw curves themselves.
#ifndef TARVIK_DISPLAY_BSPLINE_H
#define TARVIK_DISPLAY_BSPLINE_H

#include <memory>
#include <vector>

#include "collections/cltn.h"

class Figure;
class Presentation;

struct Point {
  Point() = default;
  Point(float px, float py) : x(px), y(py) {}
  float x = 0.0f;
  float y = 0.0f;
};

// Knot values with one sequential read cursor. It grows as needed, so a path segment may hold
// any number of figures.
class KnotVector {
 public:
  void Clear() {
    values_.clear();
    cursor_ = 0;
  }
  void Push(float value) { values_.push_back(value); }
  float Last() const { return values_.back(); }
  float At(int index) const { return values_[static_cast<std::size_t>(index)]; }
  int Count() const { return static_cast<int>(values_.size()); }

  void ResetRead() { cursor_ = 0; }
  bool AtEnd() const { return cursor_ == Count(); }
  float Current() const { return At(cursor_); }
  void Advance() { ++cursor_; }

 private:
  std::vector<float> values_;
  int cursor_ = 0;
};

class BSpline {
 public:
  // With own_figure_list the spline creates an empty figure list; otherwise it has none until
  // Path::SetFigureList. The spline deletes the list object, never a figure.
  explicit BSpline(bool own_figure_list)
      : figures_(own_figure_list ? new Cltn<Figure*>() : nullptr) {}
  virtual ~BSpline() { delete figures_; }

  BSpline(const BSpline&) = delete;
  BSpline& operator=(const BSpline&) = delete;

  // Control points and knots from the figures' positions; clears the changed flag.
  void Recalculate();
  void Draw(Presentation* presentation);

  // Appends a control point and its knot (0, 1, 2 for the first, then the last knot + 1).
  void AddControlPoint(float x, float y);
  // A new spline carrying the same curve with t inserted once; this one is unchanged.
  std::unique_ptr<BSpline> InsertKnot(double t) const;
  int KnotMultiplicity(double t) const;
  // Appends 4 points per cubic Bezier segment; returns the number of segments.
  int ToBezier(std::vector<Point>& out) const;
  // The second-to-last and the last control point (recalculates first when there are fewer
  // than two).
  void LastControlPoints(Point* second_last, Point* last);

  const std::vector<Point>& ControlPoints() const { return control_points_; }
  const KnotVector& Knots() const { return knots_; }

  Cltn<Figure*>* FigureList() const { return figures_; }
  void SetFigureList(Cltn<Figure*>* figures) { figures_ = figures; }

  bool IsChanged() const { return changed_; }
  void SetChanged() { changed_ = true; }

  int HighlightStamp() const { return highlight_stamp_; }
  void SetHighlightStamp(int stamp) { highlight_stamp_ = stamp; }

  // The interpolation system for n control points from the data points and knot parameters.
  static void SolveInterpolation(const std::vector<float>& data, std::vector<float>& control,
                                 const std::vector<double>& parameters, int n);

 protected:
  std::vector<Point> control_points_;
  Cltn<Figure*>* figures_ = nullptr;
  KnotVector knots_;
  bool changed_ = true;
  int highlight_stamp_ = 0;

 private:
  // The sampled polyline of the current control points at one step, with its last sample.
  struct Samples {
    double step = -1.0;
    std::vector<float> points;  // (x, y) pairs
    float last_x = 10.0f;
    float last_y = 10.0f;
  };
  // Sampling afresh would add about a third to every redraw. A select click draws at the coarse
  // step of a drag and then at the chosen one, so the polyline is kept per step, for as many steps
  // as the detail menu and the drag use; new control points forget them all. A spline never drawn
  // keeps none.
  static constexpr std::size_t kStepsKept = 4;
  std::vector<Samples> samples_;

  void ForgetSamples();
  // Every knot above the one before it, and two knots more than there are control points.
  bool KnotsRise() const;
  Samples& SamplesAt(double step);

  // A few control points about one parameter with their knots, in place (bspline.cc).
  class LocalCurve;
  // Back-ends that draw curves get a chain of Bezier segments, the others a sampled polyline.
  void DrawCurve(Presentation* presentation);
  void DrawSampled(Presentation* presentation);
};

// Thomas algorithm for a diagonally dominant tridiagonal system of n equations.
void SolveTridiagonal(const std::vector<double>& sub, const std::vector<double>& main_diagonal,
                      const std::vector<double>& super, const std::vector<double>& rhs,
                      std::vector<double>& solution, int n);

#endif
