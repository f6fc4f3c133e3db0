/*
 * Checks the spline drawn through a list of figures against curve formulas worked out here
 * independently. SplineThrough builds a spline from points; the tests then read its control points
 * and knots, insert knots, convert it to Bezier segments, or draw it into a recorder and read the
 * calls back. Evaluate gives the expected spline point and BezierAt the point on a converted
 * segment. With n figures the curve runs from parameter 2 at the first figure to n + 1 at the
 * last. Tests that depend on the sampling step set the global gSplineDetail themselves before
 * drawing.
 */
#include "display/bspline.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "display/canvas_state.h"
#include "display/figure.h"
#include "display/scenario_highlight.h"
#include "spline_through.h"
#include "support/recording_presentation.h"

namespace {

// The uniform cubic B-spline curve at parameter t, straight from the basis functions: control
// point i carries the knots i - 1 .. i + 3.
Point Evaluate(const BSpline& spline, double t) {
  // At a whole t only three control points weigh, by 1/6, 4/6 and 1/6: for t = 3 they are c[1],
  // c[2] and c[3]. Outside its four knot spans a control point adds nothing, so b stays 0.
  const std::vector<Point>& c = spline.ControlPoints();
  double x = 0.0, y = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double u = t - (static_cast<double>(i) - 1.0);  // local parameter over [0, 4)
    double b = 0.0;
    if (u >= 0.0 && u < 1.0) {
      b = u * u * u / 6.0;
    } else if (u >= 1.0 && u < 2.0) {
      const double v = u - 1.0;
      b = (1.0 + 3.0 * v + 3.0 * v * v - 3.0 * v * v * v) / 6.0;
    } else if (u >= 2.0 && u < 3.0) {
      const double v = u - 2.0;
      b = (4.0 - 6.0 * v * v + 3.0 * v * v * v) / 6.0;
    } else if (u >= 3.0 && u < 4.0) {
      const double v = 4.0 - u;
      b = v * v * v / 6.0;
    }
    x += b * c[i].x;
    y += b * c[i].y;
  }
  return Point(static_cast<float>(x), static_cast<float>(y));
}

// Weighs the four points from q[first] on with the cubic Bernstein polynomials. Segments do not
// share their joints in the array, so segment n starts at 4 * n.
Point BezierAt(const std::vector<Point>& q, std::size_t first, double t) {
  const double s = 1.0 - t;
  const double w[4] = {s * s * s, 3.0 * s * s * t, 3.0 * s * t * t, t * t * t};
  double x = 0.0, y = 0.0;
  for (std::size_t j = 0; j < 4; ++j) {
    x += w[j] * q[first + j].x;
    y += w[j] * q[first + j].y;
  }
  return Point(static_cast<float>(x), static_cast<float>(y));
}

// Joins the points of the DrawLines calls in the order they were recorded. The numbers are x, y
// pairs; calls of other operations, such as SetColour, are skipped.
std::vector<Point> Polyline(const RecordingPresentation& recorder) {
  std::vector<Point> points;
  for (const RecordingPresentation::Call& call : recorder.Records()) {
    if (call.operation != "DrawLines") continue;
    for (std::size_t i = 0; i + 1 < call.numbers.size(); i += 2) {
      points.emplace_back(call.numbers[i], call.numbers[i + 1]);
    }
  }
  return points;
}

const std::vector<Point> kFivePoints = {
    {0.2f, 0.5f}, {0.5f, 0.3f}, {0.8f, 0.6f}, {1.1f, 0.4f}, {1.4f, 0.9f}};

TEST(BSplineTest, RecalculateInterpolatesEveryFigureWithUniformKnots) {
  SplineThrough s(kFivePoints);
  const std::vector<Point>& c = s.spline.ControlPoints();
  ASSERT_EQ(c.size(), 7u);
  // Five figures give 5 + 2 control points and two knots more than that, 0 to 8. The outermost
  // knots of the basis, -1 and 9, are not stored.
  const KnotVector& knots = s.spline.Knots();
  ASSERT_EQ(knots.Count(), 9);
  for (int i = 0; i < knots.Count(); ++i) EXPECT_EQ(knots.At(i), static_cast<float>(i));
  EXPECT_FALSE(s.spline.IsChanged());

  // The end control points are the doubled end figures; the curve meets figure i at parameter i
  // + 1.
  EXPECT_EQ(c.front().x, 0.2f);
  EXPECT_EQ(c.back().y, 0.9f);
  for (std::size_t i = 0; i < kFivePoints.size(); ++i) {
    const Point p = Evaluate(s.spline, static_cast<double>(i) + 2.0);
    EXPECT_NEAR(p.x, kFivePoints[i].x, 1e-5) << i;
    EXPECT_NEAR(p.y, kFivePoints[i].y, 1e-5) << i;
  }
}

TEST(BSplineTest, SolveTridiagonalSolvesAKnownSystem) {
  // 2a + b = 3, a + 2b + c = 8, b + 2c = 8  ->  a = 0.5, b = 2, c = 3.
  std::vector<double> solution;
  // The arguments are the band below the diagonal, the diagonal, the band above it and the right
  // side. The first entry of the lower band and the last of the upper one have no column, hence
  // the zeros. The middle row checks as 0.5 + 2 * 2 + 3 = 7.5.
  SolveTridiagonal({0.0, 1.0, 1.0}, {2.0, 2.0, 2.0}, {1.0, 1.0, 0.0}, {3.0, 7.5, 8.0}, solution, 3);
  ASSERT_EQ(solution.size(), 3u);
  EXPECT_NEAR(solution[0], 0.5, 1e-12);
  EXPECT_NEAR(solution[1], 2.0, 1e-12);
  EXPECT_NEAR(solution[2], 3.0, 1e-12);
}

TEST(BSplineTest, AddControlPointStartsTheKnotsAtZeroOneTwo) {
  BSpline spline(false);
  spline.AddControlPoint(0.1f, 0.1f);
  spline.AddControlPoint(0.2f, 0.2f);
  // Two control points have four knots, 0 to 3: the first brings three and the next one more. A
  // spline constructed with false has no figure list.
  ASSERT_EQ(spline.Knots().Count(), 4);
  EXPECT_EQ(spline.Knots().Last(), 3.0f);
  EXPECT_EQ(spline.FigureList(), nullptr);
}

TEST(BSplineTest, InsertKnotKeepsTheCurveAndLeavesTheReceiverAlone) {
  SplineThrough s(kFivePoints);
  const std::unique_ptr<BSpline> inserted = s.spline.InsertKnot(3.25);
  EXPECT_EQ(s.spline.ControlPoints().size(), 7u);
  ASSERT_EQ(inserted->ControlPoints().size(), 8u);
  ASSERT_EQ(inserted->Knots().Count(), 10);
  // The new knot goes between 3 and 4, which were at indices 3 and 4. 3.25 is exact in a float, so
  // it can be compared for equality.
  EXPECT_EQ(inserted->Knots().At(4), 3.25f);
  EXPECT_EQ(inserted->KnotMultiplicity(3.25), 1);
  EXPECT_EQ(s.spline.KnotMultiplicity(3.25), 0);
  EXPECT_EQ(s.spline.KnotMultiplicity(3.0), 1);

  // Triple insertion leaves the curve point itself among the control points.
  const std::unique_ptr<BSpline> twice = inserted->InsertKnot(3.25);
  const std::unique_ptr<BSpline> thrice = twice->InsertKnot(3.25);
  EXPECT_EQ(thrice->KnotMultiplicity(3.25), 3);
  // The three equal knots now stand at indices 4, 5 and 6, the inner knots of control point 4, so
  // that point alone carries the curve at 3.25.
  const Point expected = Evaluate(s.spline, 3.25);
  EXPECT_NEAR(thrice->ControlPoints()[4].x, expected.x, 1e-5);
  EXPECT_NEAR(thrice->ControlPoints()[4].y, expected.y, 1e-5);
}

TEST(BSplineTest, BezierChainTracesTheSameCurve) {
  SplineThrough s(kFivePoints);
  std::vector<Point> q;
  // Five figures have four gaps, one segment each, and each segment stores all four of its points:
  // 16, with the joints held twice.
  ASSERT_EQ(s.spline.ToBezier(q), 4);
  ASSERT_EQ(q.size(), 16u);
  for (std::size_t seg = 0; seg < 4; ++seg) {
    // Each segment runs from one figure to the next.
    EXPECT_NEAR(q[4 * seg].x, kFivePoints[seg].x, 1e-5);
    EXPECT_NEAR(q[4 * seg + 3].y, kFivePoints[seg + 1].y, 1e-5);
    for (double t : {0.25, 0.5, 0.75}) {
      const Point on_bezier = BezierAt(q, 4 * seg, t);
      // Segment seg covers the spline parameters 2 + seg to 3 + seg, so t = 0.5 on segment 1 is
      // compared with the spline at 3.5.
      const Point on_spline = Evaluate(s.spline, 2.0 + static_cast<double>(seg) + t);
      EXPECT_NEAR(on_bezier.x, on_spline.x, 1e-5);
      EXPECT_NEAR(on_bezier.y, on_spline.y, 1e-5);
    }
  }
}

TEST(BSplineTest, OneFigureGivesOneSampleAndNoBezierSegment) {
  SplineThrough s({{0.7f, 0.4f}});
  for (const Point& c : s.spline.ControlPoints()) {
    EXPECT_NEAR(c.x, 0.7f, 1e-6);
    EXPECT_NEAR(c.y, 0.4f, 1e-6);
  }
  std::vector<Point> q;
  EXPECT_EQ(s.spline.ToBezier(q), 0);
  EXPECT_TRUE(q.empty());

  RecordingPresentation recorder;
  s.spline.Draw(&recorder);
  EXPECT_EQ(Polyline(recorder).size(), 1u) << recorder.Text();

  // A presentation that supports curves is given Bezier segments instead of a polyline. A single
  // figure has no segment, so nothing at all may be recorded, not even a BeginCurve without its
  // end.
  RecordingPresentation curves;
  curves.SetSupportsCurves(1);
  s.spline.Draw(&curves);
  EXPECT_TRUE(curves.Calls().empty()) << curves.Text();
}

TEST(BSplineTest, TwoFiguresGiveExactlyOneBezierSegment) {
  SplineThrough s({{0.2f, 0.2f}, {0.8f, 0.5f}});
  EXPECT_EQ(s.spline.ControlPoints().size(), 4u);
  EXPECT_EQ(s.spline.Knots().Count(), 6);
  RecordingPresentation curves;
  curves.SetSupportsCurves(1);
  s.spline.Draw(&curves);
  EXPECT_EQ(curves.Calls().front(), "BeginCurve(0.200,0.200)");
  ASSERT_EQ(curves.CountOf("CurveSegment"), 1);
  // The second closing bracket ends the call itself, so this matches only when the last figure is
  // the segment's final point.
  EXPECT_NE(curves.CallsOf("CurveSegment")[0].find("(0.800,0.500))"), std::string::npos);
  EXPECT_EQ(curves.Calls().back(), "EndCurve()");
}

TEST(BSplineTest, StepHalfSamplesEveryHalfParameterFromFirstToLastFigure) {
  gSplineDetail = 0.5f;
  SplineThrough s(kFivePoints);
  RecordingPresentation recorder;
  s.spline.Draw(&recorder);
  const std::vector<Point> line = Polyline(recorder);
  // Samples at 2, 2.5, ..., 6; the last figure again only when the last sample missed it.
  ASSERT_GE(line.size(), 9u);
  ASSERT_LE(line.size(), 10u);
  for (std::size_t i = 0; i < 9; ++i) {
    const Point expected = Evaluate(s.spline, 2.0 + 0.5 * static_cast<double>(i));
    EXPECT_NEAR(line[i].x, expected.x, 1e-5) << i;
    EXPECT_NEAR(line[i].y, expected.y, 1e-5) << i;
  }
  EXPECT_EQ(line.back().x, 1.4f);
  EXPECT_EQ(line.back().y, 0.9f);

  // Each sample is exactly the control point that triple insertion into the whole spline leaves
  // on the curve.
  for (std::size_t i = 0; i < 9; ++i) {
    const double t = 2.0 + 0.5 * static_cast<double>(i);
    // A whole t is already a knot and needs two insertions to become triple, a half needs three;
    // asking for the multiplicity after the first covers both.
    std::unique_ptr<BSpline> copy = s.spline.InsertKnot(t);
    for (int n = copy->KnotMultiplicity(t); n < 3; ++n) copy = copy->InsertKnot(t);
    int triple = -1;
    // Looks for the index where three knots in a row equal t. The control point of the same index
    // then lies on the curve at t. Halves are exact in a float, so == finds them.
    for (int k = 0; k + 2 < copy->Knots().Count(); ++k) {
      if (copy->Knots().At(k) == t && copy->Knots().At(k + 2) == t) triple = k;
    }
    ASSERT_GE(triple, 0);
    EXPECT_EQ(line[i].x, copy->ControlPoints()[static_cast<std::size_t>(triple)].x) << i;
    EXPECT_EQ(line[i].y, copy->ControlPoints()[static_cast<std::size_t>(triple)].y) << i;
  }
}

TEST(BSplineTest, FinestStepGivesTwentySamplesPerSegmentAndEndsOnTheLastFigure) {
  gSplineDetail = 0.05f;
  SplineThrough s({{0.2f, 0.2f}, {0.6f, 0.7f}, {1.0f, 0.3f}});
  RecordingPresentation recorder;
  s.spline.Draw(&recorder);
  const std::vector<Point> line = Polyline(recorder);
  // Two segments of 20 steps and the starting point make 41. 0.05 has no exact binary form, so the
  // exact count also shows that rounding neither drops the last figure nor draws it twice.
  ASSERT_EQ(line.size(), 41u);
  EXPECT_EQ(line.back().x, 1.0f);
  EXPECT_EQ(line.back().y, 0.3f);
}

TEST(BSplineTest, HighlightStampChoosesTheColourOrIsForgotten) {
  const int generation = NextHighlightGeneration();
  struct Case {
    int stamp;
    int colour;  // -1: none set
    int stamp_after;
  };
  // The current generation draws in colour 1 and its negative in colour 24, and both stamps
  // survive. A stamp of another generation sets no colour and is reset to 0 by Draw, which is why
  // every case gets a fresh spline.
  const Case cases[] = {
      {generation, 1, generation}, {-generation, 24, -generation}, {generation + 1, -1, 0}};
  for (const Case& c : cases) {
    SplineThrough s({{0.2f, 0.2f}, {0.8f, 0.5f}});
    s.spline.SetHighlightStamp(c.stamp);
    RecordingPresentation recorder;
    s.spline.Draw(&recorder);
    if (c.colour < 0) {
      EXPECT_EQ(recorder.CountOf("SetColour"), 0) << recorder.Text();
    } else {
      EXPECT_EQ(recorder.Calls().front(), "SetColour(" + std::to_string(c.colour) + ")");
      EXPECT_EQ(recorder.Calls().back(), "SetColour(0)");
    }
    EXPECT_EQ(s.spline.HighlightStamp(), c.stamp_after);
  }
}

TEST(BSplineTest, LastControlPointsRecalculatesAStaleSpline) {
  FixedFigure a(0.2f, 0.2f), b(0.2f, 0.8f);
  BSpline spline(true);
  // The figures go straight into the list and no recalculation is asked for, so LastControlPoints
  // has to do it before it answers.
  spline.FigureList()->Add(&a);
  spline.FigureList()->Add(&b);
  Point second_last, last;
  spline.LastControlPoints(&second_last, &last);
  // The control polygon overshoots the last figure: (0.2, 1.0), then the figure itself.
  EXPECT_EQ(last.x, 0.2f);
  EXPECT_EQ(last.y, 0.8f);
  // The y values of the control points are 0.2, 0, 1.0 and 0.8; the curve ends at (0 + 4 * 1.0 +
  // 0.8) / 6 = 0.8, on the last figure.
  EXPECT_NEAR(second_last.x, 0.2f, 1e-6);
  EXPECT_NEAR(second_last.y, 1.0f, 1e-6);
  EXPECT_FALSE(spline.IsChanged());
}

TEST(BSplineTest, FiveHundredFiguresAreDrawnThroughEveryFigure) {
  std::vector<Point> points;
  for (int i = 0; i < 500; ++i) {
    points.emplace_back(0.02f + 0.0038f * static_cast<float>(i), i % 2 == 0 ? 0.4f : 0.6f);
  }
  SplineThrough s(points);
  EXPECT_EQ(s.spline.ControlPoints().size(), 502u);
  EXPECT_EQ(s.spline.Knots().Count(), 504);

  // With step 1 the samples fall on whole parameters, one for each figure, so line[i] can be
  // compared with points[i]. A repeated last point is allowed.
  gSplineDetail = 1.0f;
  RecordingPresentation recorder;
  s.spline.Draw(&recorder);
  const std::vector<Point> line = Polyline(recorder);
  ASSERT_GE(line.size(), 500u);
  for (std::size_t i = 0; i < 500; ++i) {
    EXPECT_NEAR(line[i].x, points[i].x, 1e-4) << i;
    EXPECT_NEAR(line[i].y, points[i].y, 1e-4) << i;
  }

  // The step is read when drawing, so the same spline can be drawn again more finely without being
  // rebuilt.
  gSplineDetail = 0.05f;
  RecordingPresentation fine;
  s.spline.Draw(&fine);
  EXPECT_EQ(Polyline(fine).size(), 499u * 20u + 1u);

  std::vector<Point> q;
  ASSERT_EQ(s.spline.ToBezier(q), 499);
  // The first, a middle and the last segment; each is also compared with the spline halfway along,
  // at 2.5 + seg.
  for (std::size_t seg : {0u, 250u, 498u}) {
    EXPECT_NEAR(q[4 * seg].x, points[seg].x, 1e-4) << seg;
    EXPECT_NEAR(q[4 * seg + 3].y, points[seg + 1].y, 1e-4) << seg;
    const Point on_bezier = BezierAt(q, 4 * seg, 0.5);
    const Point on_spline = Evaluate(s.spline, 2.5 + static_cast<double>(seg));
    EXPECT_NEAR(on_bezier.x, on_spline.x, 1e-5) << seg;
    EXPECT_NEAR(on_bezier.y, on_spline.y, 1e-5) << seg;
  }
}

}  // namespace
