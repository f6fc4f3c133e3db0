#include "display/bspline.h"

#include <algorithm>
#include <cstdlib>

#include "display/canvas_state.h"
#include "display/figure.h"
#include "display/presentation.h"
#include "display/scenario_highlight.h"

namespace {

constexpr int kColourBlack = 0;
constexpr int kColourRed = 1;
constexpr int kColourDarkOrange = 24;

// A zero or negative step would never reach the end of the curve.
constexpr double kFinestStep = 0.001;

// One blend of knot insertion: between the control points p and q, at t within the knots low ..
// high of p.
Point Blend(const Point& p, const Point& q, double t, double low, double high) {
  const double alpha = high - low == 0.0 ? 1.0 : (t - low) / (high - low);
  return Point(static_cast<float>((1.0 - alpha) * p.x + alpha * q.x),
               static_cast<float>((1.0 - alpha) * p.y + alpha * q.y));
}

// Boehm's insertion of t, once, for this knot layout (control point i spans the knots i .. i + 3):
// m control points and k knots in, at most m + 1 and k + 1 out; returns the counts written. The
// whole spline's copy and the sampling's window both come out of this one step, with the same
// arithmetic.
void InsertKnotInto(const Point* points, int m, const float* knots, int k, double t,
                    Point* out_points, int* out_m, float* out_knots, int* out_k) {
  int written = 0;
  bool inserted = false;
  for (int i = 0; i + 1 < m; ++i) {
    const Point& p = points[i];
    const double low = knots[i];
    const double high = i + 3 < k ? knots[i + 3] : low;
    if (low <= t && t <= high) {
      if (!inserted) out_points[written++] = p;
      inserted = true;
      out_points[written++] = Blend(p, points[i + 1], t, low, high);
    } else {
      out_points[written++] = p;
    }
  }
  if (m > 0) out_points[written++] = points[m - 1];
  *out_m = written;

  written = 0;
  bool knot_inserted = false;
  for (int i = 0; i + 1 < k; ++i) {
    out_knots[written++] = knots[i];
    if (!knot_inserted && knots[i] <= t && t <= knots[i + 1]) {
      out_knots[written++] = static_cast<float>(t);
      knot_inserted = true;
    }
  }
  if (k > 0) out_knots[written++] = knots[k - 1];
  *out_k = written;
}

// The curve point at t of a spline whose knots rise strictly, two more knots than control points;
// j is the last knot not above t, from the third knot to the third-last. Of all the blends that
// inserting t until it is a triple knot makes, these are the ones that reach the point it leaves on
// the curve (de Boor's scheme), each with the same operands and arithmetic: the same point to the
// last bit, without a copy of anything.
Point CurvePointAt(const std::vector<Point>& points, const KnotVector& knots, int j, double t) {
  const auto u = [&knots](int i) { return static_cast<double>(knots.At(i)); };
  const auto p = [&points](int i) -> const Point& { return points[static_cast<std::size_t>(i)]; };
  const Point q0 = Blend(p(j - 2), p(j - 1), t, u(j - 2), u(j + 1));
  const Point q1 = Blend(p(j - 1), p(j), t, u(j - 1), u(j + 2));
  const Point r0 = Blend(q0, q1, t, u(j - 1), u(j + 1));
  // On a knot, two insertions make it triple, and the second leaves r0 on the curve.
  if (u(j) == t) return r0;
  const Point q2 = Blend(p(j), p(j + 1), t, u(j), u(j + 3));
  const Point r1 = Blend(q1, q2, t, u(j), u(j + 2));
  return Blend(r0, r1, t, u(j), u(j + 1));
}

}  // namespace

// The part of a spline that carries the curve near one parameter: a few control points on either
// side of the knot span that holds it, with their knots, in place, with room for the insertions
// that put a curve point among them. Knot insertion only touches control points whose knots span
// the parameter, so the curve near it comes out of this part exactly as out of the whole spline,
// without copying a long path, or allocating anything, for every sample.
class BSpline::LocalCurve {
 public:
  // The part about t; nothing when the spline has no control point.
  void Load(const BSpline& spline, double t) {
    const int m = static_cast<int>(spline.control_points_.size());
    const KnotVector& knots = spline.knots_;
    const int k = knots.Count();
    // j: the last knot not above t (control point j has the knots j - 1 .. j + 3).
    int low = 0, high = k;
    while (low < high) {
      const int middle = (low + high) / 2;
      if (static_cast<double>(knots.At(middle)) <= t) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    const int j = low - 1;
    const int first = j - kMargin < 0 ? 0 : j - kMargin;
    const int last = j + kMargin > m - 1 ? m - 1 : j + kMargin;
    first_ = first;
    current_ = 0;
    count_ = 0;
    knot_count_ = 0;
    if (m == 0 || last < first) return;
    for (int i = first; i <= last; ++i)
      points_[0][count_++] = spline.control_points_[static_cast<std::size_t>(i)];
    for (int i = first; i <= last + 2 && i < k; ++i) knots_[0][knot_count_++] = knots.At(i);
  }

  // Inserts t once more; at most kInsertions times after a Load.
  void InsertKnot(double t) {
    const int next = 1 - current_;
    InsertKnotInto(points_[current_], count_, knots_[current_], knot_count_, t, points_[next],
                   &count_, knots_[next], &knot_count_);
    current_ = next;
  }

  int KnotMultiplicity(double t) const {
    int count = 0;
    for (int i = 0; i < knot_count_; ++i)
      count += static_cast<double>(knots_[current_][i]) == t ? 1 : 0;
    return count;
  }

  // Inserts t until it is a triple knot; every control point s whose knots s, s + 1 and s + 2
  // are equal then lies on the curve (for a simple t exactly one: the curve point at t). Appends
  // them as (x, y) pairs.
  void AppendCurvePointsAt(double t, std::vector<float>* samples) {
    for (int n = KnotMultiplicity(t); n < kInsertions; ++n) InsertKnot(t);
    const Point* points = points_[current_];
    const float* knots = knots_[current_];
    for (int s = 0; s + 2 < knot_count_ && s < count_; ++s) {
      if (knots[s] == knots[s + 1] && knots[s + 1] == knots[s + 2]) {
        samples->push_back(points[s].x);
        samples->push_back(points[s].y);
      }
    }
  }

  // The control point that has this index in the whole spline with the same insertions made.
  const Point& At(int index) const { return points_[current_][index - first_]; }

 private:
  static constexpr int kMargin = 5;
  static constexpr int kInsertions = 3;
  static constexpr int kPoints = 2 * kMargin + 1 + kInsertions;

  Point points_[2][kPoints];
  float knots_[2][kPoints + 2];
  int current_ = 0;  // which of the two buffers holds the curve; the other takes an insertion
  int count_ = 0;
  int knot_count_ = 0;
  int first_ = 0;  // the index the first control point has in the whole spline
};

void BSpline::Recalculate() {
  control_points_.clear();
  knots_.Clear();
  changed_ = false;
  ForgetSamples();
  const int n = figures_ != nullptr ? figures_->Size() : 0;
  if (n == 0) return;

  // The first and the last figure are doubled, so the curve starts and ends on them.
  const int count = n + 2;
  std::vector<float> xs(static_cast<std::size_t>(count));
  std::vector<float> ys(static_cast<std::size_t>(count));
  int i = 1;
  for (figures_->Reset(); !figures_->IsDone(); figures_->Advance(), ++i) {
    figures_->CurrentItem()->GetPosition(&xs[static_cast<std::size_t>(i)],
                                         &ys[static_cast<std::size_t>(i)]);
  }
  xs[0] = xs[1];
  ys[0] = ys[1];
  xs[static_cast<std::size_t>(n + 1)] = xs[static_cast<std::size_t>(n)];
  ys[static_cast<std::size_t>(n + 1)] = ys[static_cast<std::size_t>(n)];

  std::vector<double> parameters(static_cast<std::size_t>(count + 4));
  for (std::size_t j = 0; j < parameters.size(); ++j) parameters[j] = static_cast<double>(j);

  std::vector<float> cx, cy;
  SolveInterpolation(xs, cx, parameters, count);
  SolveInterpolation(ys, cy, parameters, count);
  for (std::size_t j = 0; j < cx.size(); ++j) AddControlPoint(cx[j], cy[j]);
}

void BSpline::SolveInterpolation(const std::vector<float>& data, std::vector<float>& control,
                                 const std::vector<double>& parameters, int n) {
  control.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0f);
  if (n <= 0) return;
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> sub(size, 0.0), diagonal(size, 1.0), super(size, 0.0), rhs(size, 0.0);
  for (std::size_t i = 0; i < size; ++i) rhs[i] = data[i];
  for (std::size_t i = 1; i + 1 < size; ++i) {
    const double k0 = parameters[i + 1], k1 = parameters[i + 2], k2 = parameters[i + 3];
    const double k3 = parameters[i + 4], k4 = parameters[i + 5];
    const double span = k3 - k1;
    sub[i] = (k3 - k2) * (k3 - k2) / (k3 - k0) / span;
    diagonal[i] = ((k2 - k0) * (k3 - k2) / (k3 - k0) + (k4 - k2) * (k2 - k1) / (k4 - k1)) / span;
    super[i] = (k2 - k1) * (k2 - k1) / (k4 - k1) / span;
  }
  std::vector<double> solution;
  SolveTridiagonal(sub, diagonal, super, rhs, solution, n);
  for (std::size_t i = 0; i < size; ++i) control[i] = static_cast<float>(solution[i]);
}

void SolveTridiagonal(const std::vector<double>& sub, const std::vector<double>& main_diagonal,
                      const std::vector<double>& super, const std::vector<double>& rhs,
                      std::vector<double>& solution, int n) {
  solution.assign(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
  if (n <= 0) return;
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> c(size), r(size);
  c[0] = super[0] / main_diagonal[0];
  r[0] = rhs[0] / main_diagonal[0];
  for (std::size_t i = 1; i < size; ++i) {
    const double m = main_diagonal[i] - sub[i] * c[i - 1];
    c[i] = super[i] / m;
    r[i] = (rhs[i] - sub[i] * r[i - 1]) / m;
  }
  solution[size - 1] = r[size - 1];
  for (std::size_t i = size - 1; i-- > 0;) solution[i] = r[i] - c[i] * solution[i + 1];
}

void BSpline::AddControlPoint(float x, float y) {
  control_points_.emplace_back(x, y);
  ForgetSamples();
  if (knots_.Count() == 0) {
    knots_.Push(0.0f);
    knots_.Push(1.0f);
    knots_.Push(2.0f);
    return;
  }
  knots_.Push(knots_.Last() + 1.0f);
}

std::unique_ptr<BSpline> BSpline::InsertKnot(double t) const {
  // The copy only carries a curve; it never needs figures of its own.
  auto result = std::make_unique<BSpline>(false);
  const int m = static_cast<int>(control_points_.size());
  const int k = knots_.Count();
  if (m == 0) return result;
  std::vector<float> knots(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) knots[static_cast<std::size_t>(i)] = knots_.At(i);
  std::vector<Point>& points = result->control_points_;
  points.resize(static_cast<std::size_t>(m + 1));
  std::vector<float> new_knots(static_cast<std::size_t>(k + 1));
  int new_m = 0, new_k = 0;
  InsertKnotInto(control_points_.data(), m, knots.data(), k, t, points.data(), &new_m,
                 new_knots.data(), &new_k);
  points.resize(static_cast<std::size_t>(new_m));
  for (int i = 0; i < new_k; ++i) result->knots_.Push(new_knots[static_cast<std::size_t>(i)]);
  return result;
}

bool BSpline::KnotsRise() const {
  const int k = knots_.Count();
  if (k != static_cast<int>(control_points_.size()) + 2) return false;
  for (int i = 1; i < k; ++i) {
    if (!(knots_.At(i - 1) < knots_.At(i))) return false;
  }
  return true;
}

int BSpline::KnotMultiplicity(double t) const {
  int count = 0;
  for (int i = 0; i < knots_.Count(); ++i) {
    if (static_cast<double>(knots_.At(i)) == t) ++count;
  }
  return count;
}

int BSpline::ToBezier(std::vector<Point>& out) const {
  const int k = knots_.Count();
  int segments = 0;
  LocalCurve at_start, at_end;
  for (int i = 0; i + 5 < k; ++i) {
    const double start = knots_.At(i + 2);
    const double end = knots_.At(i + 3);
    at_start.Load(*this, start);
    at_end.Load(*this, end);
    at_start.InsertKnot(start);
    at_end.InsertKnot(end);
    const Point once_at_start = at_start.At(i + 2);
    const Point once_at_end = at_end.At(i + 2);
    at_start.InsertKnot(start);
    at_end.InsertKnot(end);
    out.push_back(at_start.At(i + 2));
    out.push_back(once_at_start);
    out.push_back(once_at_end);
    out.push_back(at_end.At(i + 3));
    ++segments;
  }
  return segments;
}

void BSpline::LastControlPoints(Point* second_last, Point* last) {
  if (control_points_.size() <= 1) Recalculate();
  if (control_points_.empty()) return;
  *last = control_points_.back();
  *second_last = control_points_.size() > 1 ? control_points_[control_points_.size() - 2] : *last;
}

void BSpline::Draw(Presentation* presentation) {
  if (knots_.Count() == 0) return;

  bool highlighted = false;
  if (highlight_stamp_ != 0) {
    if (std::abs(highlight_stamp_) == HighlightGeneration()) {
      presentation->SetColour(highlight_stamp_ > 0 ? kColourRed : kColourDarkOrange);
      highlighted = true;
    } else {
      highlight_stamp_ = 0;
    }
  }

  if (presentation->SupportsCurves() == 1) {
    DrawCurve(presentation);
  } else {
    DrawSampled(presentation);
  }

  if (highlighted) presentation->SetColour(kColourBlack);
}

void BSpline::DrawCurve(Presentation* presentation) {
  std::vector<Point> bezier;
  const int segments = ToBezier(bezier);
  // A lone figure gives no segment, hence no point to begin a curve at: nothing is drawn, as in
  // the sampled form, whose single point draws no line either.
  if (segments == 0) return;
  presentation->BeginCurve(bezier[0].x, bezier[0].y);
  for (int s = 0; s < segments; ++s) {
    float xs[4], ys[4];
    for (int j = 0; j < 4; ++j) {
      const Point& p = bezier[static_cast<std::size_t>(4 * s + j)];
      xs[j] = p.x;
      ys[j] = p.y;
    }
    presentation->CurveSegment(xs, ys);
  }
  presentation->EndCurve();
}

void BSpline::ForgetSamples() { samples_.clear(); }

BSpline::Samples& BSpline::SamplesAt(double step) {
  for (Samples& samples : samples_) {
    if (samples.step == step) return samples;
  }
  // Sampled afresh: in a new place while there is room, else in that of the oldest polyline
  // (the first: the newest goes last).
  if (samples_.size() < kStepsKept) {
    samples_.emplace_back();
  } else {
    std::rotate(samples_.begin(), samples_.begin() + 1, samples_.end());
  }
  Samples& fresh = samples_.back();
  fresh.points.clear();
  const int k = knots_.Count();
  const double start = knots_.At(2);
  const double end = knots_.At(k - 3);
  // One point a sample, and room for the point that closes the line on the last figure.
  if (end >= start) fresh.points.reserve(2 * static_cast<std::size_t>((end - start) / step + 2.0));
  // Recalculate gives knots that rise by one from 0: each sample blends the four control points
  // it needs and nothing else. A spline with knots of its own (a copy with a knot inserted) goes
  // through the insertions themselves, on the few control points about each sample.
  const bool rising = KnotsRise();
  LocalCurve local;
  int j = 2;
  for (double t = start; end >= t; t += step) {
    // Knots are floats: a parameter that would round onto a knot is taken as that knot, or it
    // would be inserted once too often there and give the same curve point twice.
    const double at = static_cast<float>(t);
    if (rising) {
      while (static_cast<double>(knots_.At(j + 1)) <= at) ++j;
      const Point point = CurvePointAt(control_points_, knots_, j, at);
      fresh.points.push_back(point.x);
      fresh.points.push_back(point.y);
    } else {
      local.Load(*this, at);
      local.AppendCurvePointsAt(at, &fresh.points);
    }
  }
  if (!fresh.points.empty()) {
    fresh.last_x = fresh.points[fresh.points.size() - 2];
    fresh.last_y = fresh.points[fresh.points.size() - 1];
  }
  fresh.step = step;
  return fresh;
}

void BSpline::DrawSampled(Presentation* presentation) {
  const int k = knots_.Count();
  if (k < 3) return;
  double step = static_cast<double>(gSplineDetail);
  if (!(step >= kFinestStep)) step = kFinestStep;

  Samples& cached = SamplesAt(step);
  std::vector<float>& samples = cached.points;
  bool closed = false;

  // The samples rarely fall on the final parameter: the line is closed on the last figure.
  if (figures_ != nullptr && !figures_->IsEmpty()) {
    float x, y;
    figures_->LastItem()->GetPosition(&x, &y);
    if (x != cached.last_x || y != cached.last_y) {
      samples.push_back(x);
      samples.push_back(y);
      closed = true;
    }
  }
  if (!samples.empty()) {
    presentation->DrawLines(reinterpret_cast<float(*)[2]>(samples.data()),
                            static_cast<int>(samples.size() / 2));
  }
  // The closing point follows the last figure and stays out of the cached samples.
  if (closed) samples.resize(samples.size() - 2);
}
