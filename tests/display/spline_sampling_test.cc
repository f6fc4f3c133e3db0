// A spline's drawn polyline and Bezier chain against a plain reference: knot insertion into the
// whole spline, a fresh copy for every insertion, as the curve is defined. Every number must come
// out bit for bit the same, for splines short and long, flat, looping and degenerate, at every
// sampling step the menus and the drag use and a few odd ones, and in the drawing of a whole map.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/map.h"
#include "display/bspline.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/figure.h"
#include "display/path.h"
#include "paths/transformation_manager.h"
#include "spline_through.h"
#include "support/recording_presentation.h"

namespace {

// ---- The reference: control point i spans knots i .. i + 3.

struct Curve {
  std::vector<Point> points;
  std::vector<float> knots;
};

Curve WholeCurve(const BSpline& spline) {
  Curve curve{spline.ControlPoints(), {}};
  for (int i = 0; i < spline.Knots().Count(); ++i) curve.knots.push_back(spline.Knots().At(i));
  return curve;
}

// Boehm's insertion of t once, into a copy.
Curve Inserted(const Curve& c, double t) {
  Curve out;
  const int m = static_cast<int>(c.points.size());
  const int k = static_cast<int>(c.knots.size());
  if (m == 0) return out;
  bool inserted = false;
  for (int i = 0; i + 1 < m; ++i) {
    const Point& p = c.points[static_cast<std::size_t>(i)];
    const double low = c.knots[static_cast<std::size_t>(i)];
    const double high = i + 3 < k ? c.knots[static_cast<std::size_t>(i + 3)] : low;
    if (low <= t && t <= high) {
      const double alpha = high - low == 0.0 ? 1.0 : (t - low) / (high - low);
      const Point& q = c.points[static_cast<std::size_t>(i + 1)];
      if (!inserted) out.points.push_back(p);
      inserted = true;
      out.points.emplace_back(static_cast<float>((1.0 - alpha) * p.x + alpha * q.x),
                              static_cast<float>((1.0 - alpha) * p.y + alpha * q.y));
    } else {
      out.points.push_back(p);
    }
  }
  out.points.push_back(c.points.back());
  bool knot_inserted = false;
  for (int i = 0; i + 1 < k; ++i) {
    out.knots.push_back(c.knots[static_cast<std::size_t>(i)]);
    if (!knot_inserted && c.knots[static_cast<std::size_t>(i)] <= t &&
        t <= c.knots[static_cast<std::size_t>(i + 1)]) {
      out.knots.push_back(static_cast<float>(t));
      knot_inserted = true;
    }
  }
  if (k > 0) out.knots.push_back(c.knots.back());
  return out;
}

// The sampled polyline at a step: t from the third knot to the third-last, each taken as a float;
// t inserted until it is a triple knot gives the curve point; the last figure closes the line when
// the last sample missed it.
std::vector<float> ReferencePolyline(const BSpline& spline, double step) {
  const Curve whole = WholeCurve(spline);
  const std::size_t k = whole.knots.size();
  std::vector<float> line;
  if (k < 3) return line;
  for (double t = whole.knots[2]; whole.knots[k - 3] >= t; t += step) {
    const double at = static_cast<float>(t);
    Curve c = whole;
    int multiplicity = 0;
    for (float knot : whole.knots) multiplicity += knot == at ? 1 : 0;
    for (int n = multiplicity; n < 3; ++n) c = Inserted(c, at);
    for (std::size_t s = 0; s + 2 < c.knots.size() && s < c.points.size(); ++s) {
      if (c.knots[s] == c.knots[s + 1] && c.knots[s + 1] == c.knots[s + 2]) {
        line.push_back(c.points[s].x);
        line.push_back(c.points[s].y);
      }
    }
  }
  Cltn<Figure*>* figures = spline.FigureList();
  if (figures != nullptr && !figures->IsEmpty()) {
    float x = 0.0f, y = 0.0f;
    figures->LastItem()->GetPosition(&x, &y);
    if (line.empty() || x != line[line.size() - 2] || y != line.back()) {
      line.push_back(x);
      line.push_back(y);
    }
  }
  return line;
}

// Per segment between knots i + 2 and i + 3: the curve point at its start, the two inner Bezier
// points, the curve point at its end, out of one and two insertions of its end knots.
std::vector<Point> ReferenceBezier(const BSpline& spline) {
  const Curve whole = WholeCurve(spline);
  std::vector<Point> out;
  for (std::size_t i = 0; i + 5 < whole.knots.size(); ++i) {
    const Curve once_at_start = Inserted(whole, whole.knots[i + 2]);
    const Curve once_at_end = Inserted(whole, whole.knots[i + 3]);
    out.push_back(Inserted(once_at_start, whole.knots[i + 2]).points[i + 2]);
    out.push_back(once_at_start.points[i + 2]);
    out.push_back(once_at_end.points[i + 2]);
    out.push_back(Inserted(once_at_end, whole.knots[i + 3]).points[i + 3]);
  }
  return out;
}

// ---- Comparison bit for bit: -0 is not 0.

std::uint32_t Bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Empty when equal; otherwise where the first difference is.
std::string Difference(const std::vector<float>& drawn, const std::vector<float>& expected) {
  if (drawn.size() != expected.size()) {
    return std::to_string(drawn.size()) + " numbers drawn, " + std::to_string(expected.size()) +
           " expected";
  }
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (Bits(drawn[i]) != Bits(expected[i])) {
      return "number " + std::to_string(i) + ": " + std::to_string(drawn[i]) + " drawn, " +
             std::to_string(expected[i]) + " expected";
    }
  }
  return "";
}

std::vector<float> Flat(const std::vector<Point>& points) {
  std::vector<float> numbers;
  for (const Point& p : points) {
    numbers.push_back(p.x);
    numbers.push_back(p.y);
  }
  return numbers;
}

std::vector<std::vector<float>> DrawnPolylines(const RecordingPresentation& recorder) {
  std::vector<std::vector<float>> lines;
  for (const RecordingPresentation::Call& call : recorder.Records()) {
    if (call.operation == "DrawLines") lines.push_back(call.numbers);
  }
  return lines;
}

// ---- The splines.

struct SplineCase {
  const char* name;
  std::vector<Point> figures;
};

// A walk of n steps from a seed, the same on every machine.
std::vector<Point> Walk(int n, std::uint32_t seed, float reach) {
  std::vector<Point> points;
  float x = 1.0f, y = 1.0f;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    x += reach * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    seed = seed * 1664525u + 1013904223u;
    y += reach * (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f);
    points.emplace_back(x, y);
  }
  return points;
}

std::vector<SplineCase> Splines() {
  std::vector<SplineCase> cases = {
      {"one figure", {{0.7f, 0.4f}}},
      {"two figures", {{0.2f, 0.2f}, {0.8f, 0.5f}}},
      {"three figures", {{0.2f, 0.2f}, {0.6f, 0.7f}, {1.0f, 0.3f}}},
      {"five figures", {{0.2f, 0.5f}, {0.5f, 0.3f}, {0.8f, 0.6f}, {1.1f, 0.4f}, {1.4f, 0.9f}}},
      {"on the map's top and left edges",
       {{0.0f, 0.0f}, {0.3f, 0.0f}, {0.6f, 0.0f}, {0.0f, 0.4f}, {0.0f, 0.8f}}},
      {"figures on one spot", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}},
      {"doubling back", {{0.1f, 0.1f}, {1.9f, 1.9f}, {0.1f, 0.1f}, {1.9f, 1.9f}}},
      {"far corners", {{0.0001f, 1.9999f}, {1.9999f, 0.0001f}, {0.0001f, 0.0001f}}},
      {"a walk of 120 with negative stretches", Walk(120, 99u, 0.5f)},
  };
  std::vector<Point> zigzag;
  for (int i = 0; i < 40; ++i)
    zigzag.emplace_back(0.02f + 0.045f * static_cast<float>(i), i % 2 == 0 ? 0.4f : 0.6f);
  cases.push_back({"a zigzag of 40", zigzag});
  return cases;
}

TEST(SplineSamplingTest, EveryStepDrawsTheReferencePolylineBitForBit) {
  // The detail menu's steps, the drag's, odd ones that miss the figures, and one below the finest
  // step, which is drawn at the finest.
  const float details[] = {0.05f, 0.25f, 0.5f, 1.0f, 0.3f, 0.07f, 0.0f};
  for (const SplineCase& c : Splines()) {
    SplineThrough s(c.figures);
    for (float detail : details) {
      const double step = detail >= 0.001f ? static_cast<double>(detail) : 0.001;
      // The finest step is there for what it does to the parameter, which a short spline shows;
      // on a long one it would only keep the reference busy.
      if (step < 0.01 && c.figures.size() > 3) continue;
      gSplineDetail = detail;
      const std::vector<float> expected = ReferencePolyline(s.spline, step);
      // The first drawing samples; the second draws what was kept.
      for (int drawing = 0; drawing < 2; ++drawing) {
        RecordingPresentation recorder;
        s.spline.Draw(&recorder);
        const std::vector<std::vector<float>> lines = DrawnPolylines(recorder);
        ASSERT_EQ(lines.size(), 1u) << c.name << ", detail " << detail;
        EXPECT_EQ(Difference(lines[0], expected), "")
            << c.name << ", detail " << detail << ", drawing " << drawing;
      }
    }
  }
}

// A copy with a knot inserted has knots that no longer rise by one, or a knot twice.
TEST(SplineSamplingTest, SplinesWithKnotsOfTheirOwnDrawTheReferencePolylineBitForBit) {
  const std::vector<Point> figures = Walk(12, 5u, 0.3f);
  SplineThrough s(figures);
  for (double t : {3.25, 3.0, 13.0}) {
    const std::unique_ptr<BSpline> inserted = s.spline.InsertKnot(t);
    for (float detail : {0.05f, 0.25f, 0.3f}) {
      gSplineDetail = detail;
      RecordingPresentation recorder;
      inserted->Draw(&recorder);
      const std::vector<std::vector<float>> lines = DrawnPolylines(recorder);
      ASSERT_EQ(lines.size(), 1u) << "knot " << t << ", detail " << detail;
      EXPECT_EQ(Difference(lines[0], ReferencePolyline(*inserted, detail)), "")
          << "knot " << t << ", detail " << detail;
    }
  }
}

TEST(SplineSamplingTest, TheBezierChainIsTheReferenceChainBitForBit) {
  for (const SplineCase& c : Splines()) {
    SplineThrough s(c.figures);
    std::vector<Point> chain;
    const int segments = s.spline.ToBezier(chain);
    EXPECT_EQ(segments, static_cast<int>(c.figures.size()) - 1) << c.name;
    EXPECT_EQ(Difference(Flat(chain), Flat(ReferenceBezier(s.spline))), "") << c.name;
  }
}

// A map drawn as the canvas draws it after the `v` key: every path's line is the reference
// polyline of the spline laid out in that very drawing.
TEST(SplineSamplingTest, AWholeMapDrawsTheReferencePolylines) {
  auto* editor = new DisplayManager(TransformationManager::Instance());
  SetCurrentDisplayManager(editor);
  Map* map = new Map("root", kRootMap);
  editor->SetCurrentMap(map);
  for (int p = 0; p < 12; ++p) {
    const std::vector<Point> clicks = Walk(3 + 4 * p, 1000u + static_cast<std::uint32_t>(p), 0.15f);
    editor->ClearSelection();
    editor->StartPathLine(clicks[0].x * 0.9f, clicks[0].y * 0.9f);
    for (std::size_t i = 1; i < clicks.size(); ++i)
      editor->AddPathPoint(clicks[i].x * 0.9f, clicks[i].y * 0.9f);
  }
  editor->ClearSelection();
  gSplineDetail = 0.05f;
  FitVirtualAreaToWindow();
  RecordingPresentation recorder;
  DrawCanvasContents(&recorder);

  std::vector<std::vector<float>> expected;
  Cltn<Path*>* paths = map->Paths();
  for (paths->Reset(); !paths->IsDone(); paths->Advance()) {
    Path* path = paths->CurrentItem();
    ASSERT_TRUE(path->IsInsideWindow());
    ASSERT_FALSE(path->IsChanged());
    expected.push_back(ReferencePolyline(*path, 0.05f));
  }
  ASSERT_GE(expected.size(), 12u);
  // The paths are drawn first, in their order; the figures may draw lines of their own after.
  const std::vector<std::vector<float>> drawn = DrawnPolylines(recorder);
  ASSERT_GE(drawn.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Difference(drawn[i], expected[i]), "") << "path " << i;
  delete editor;
}

}  // namespace
