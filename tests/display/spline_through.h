// A spline through fixed figures, for the tests of its curve.
#ifndef TARVIK_TESTS_DISPLAY_SPLINE_THROUGH_H
#define TARVIK_TESTS_DISPLAY_SPLINE_THROUGH_H

#include <memory>
#include <vector>

#include "display/bspline.h"
#include "display/figure.h"

class FixedFigure : public Figure {
 public:
  FixedFigure(float x, float y) { StorePosition(x, y); }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }
};

// A spline through the given points, recalculated.
class SplineThrough {
 public:
  explicit SplineThrough(const std::vector<Point>& points) : spline(true) {
    for (const Point& p : points) {
      figures.push_back(std::make_unique<FixedFigure>(p.x, p.y));
      spline.FigureList()->Add(figures.back().get());
    }
    spline.Recalculate();
  }
  std::vector<std::unique_ptr<FixedFigure>> figures;
  BSpline spline;
};

#endif
