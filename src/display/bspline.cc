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

// Inserts t until it is a triple knot; every control point s whose knots s, s + 1 and s + 2 are
// equal then lies on the curve (for a simple t exactly one: the curve point at t). Appends them as
// (x, y) pairs.
void AppendCurvePointsAt(const BSpline& spline, double t, std::vector<float>* samples) {
  const int insertions = 3 - spline.KnotMultiplicity(t);
  std::unique_ptr<BSpline> copy;
  const BSpline* current = &spline;
  for (int i = 0; i < insertions; ++i) {
    copy = current->InsertKnot(t);
    current = copy.get();
  }
  const KnotVector& knots = current->Knots();
  const std::vector<Point>& points = current->ControlPoints();
  for (int s = 0; s + 2 < knots.Count() && s < static_cast<int>(points.size()); ++s) {
    if (knots.At(s) == knots.At(s + 1) && knots.At(s + 1) == knots.At(s + 2)) {
      samples->push_back(points[static_cast<std::size_t>(s)].x);
      samples->push_back(points[static_cast<std::size_t>(s)].y);
    }
  }
}

}  // namespace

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
  std::vector<Point>& points = result->control_points_;
  points.reserve(static_cast<std::size_t>(m + 1));

  bool inserted = false;
  for (int i = 0; i + 1 < m; ++i) {
    const Point& p = control_points_[static_cast<std::size_t>(i)];
    const double low = knots_.At(i);
    const double high = i + 3 < k ? knots_.At(i + 3) : low;
    if (low <= t && t <= high) {
      const double alpha = high - low == 0.0 ? 1.0 : (t - low) / (high - low);
      const Point& q = control_points_[static_cast<std::size_t>(i + 1)];
      if (!inserted) points.push_back(p);
      inserted = true;
      points.emplace_back(static_cast<float>((1.0 - alpha) * p.x + alpha * q.x),
                          static_cast<float>((1.0 - alpha) * p.y + alpha * q.y));
    } else {
      points.push_back(p);
    }
  }
  points.push_back(control_points_.back());

  bool knot_inserted = false;
  for (int i = 0; i + 1 < k; ++i) {
    result->knots_.Push(knots_.At(i));
    if (!knot_inserted && knots_.At(i) <= t && t <= knots_.At(i + 1)) {
      result->knots_.Push(static_cast<float>(t));
      knot_inserted = true;
    }
  }
  if (k > 0) result->knots_.Push(knots_.Last());
  return result;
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
  for (int i = 0; i + 5 < k; ++i) {
    const double start = knots_.At(i + 2);
    const double end = knots_.At(i + 3);
    int start_offset = 0, end_offset = 0;
    const std::unique_ptr<BSpline> near_start = LocalSpline(start, &start_offset);
    const std::unique_ptr<BSpline> near_end = LocalSpline(end, &end_offset);
    const std::unique_ptr<BSpline> once_at_start = near_start->InsertKnot(start);
    const std::unique_ptr<BSpline> twice_at_start = once_at_start->InsertKnot(start);
    const std::unique_ptr<BSpline> once_at_end = near_end->InsertKnot(end);
    const std::unique_ptr<BSpline> twice_at_end = once_at_end->InsertKnot(end);
    const auto at_start = static_cast<std::size_t>(i + 2 - start_offset);
    out.push_back(twice_at_start->control_points_[at_start]);
    out.push_back(once_at_start->control_points_[at_start]);
    out.push_back(once_at_end->control_points_[static_cast<std::size_t>(i + 2 - end_offset)]);
    out.push_back(twice_at_end->control_points_[static_cast<std::size_t>(i + 3 - end_offset)]);
    ++segments;
  }
  return segments;
}

std::unique_ptr<BSpline> BSpline::LocalSpline(double t, int* first_index) const {
  const int m = static_cast<int>(control_points_.size());
  const int k = knots_.Count();
  // j: the last knot not above t (control point j has the knots j - 1 .. j + 3).
  int low = 0, high = k;
  while (low < high) {
    const int middle = (low + high) / 2;
    if (static_cast<double>(knots_.At(middle)) <= t) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const int j = low - 1;
  constexpr int kMargin = 5;
  const int first = j - kMargin < 0 ? 0 : j - kMargin;
  const int last = j + kMargin > m - 1 ? m - 1 : j + kMargin;
  auto local = std::make_unique<BSpline>(false);
  *first_index = first;
  if (m == 0 || last < first) return local;
  local->control_points_.assign(control_points_.begin() + first,
                                control_points_.begin() + last + 1);
  for (int i = first; i <= last + 2 && i < k; ++i) local->knots_.Push(knots_.At(i));
  return local;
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
  const double end = knots_.At(k - 3);
  for (double t = knots_.At(2); end >= t; t += step) {
    // Knots are floats: a parameter that would round onto a knot is taken as that knot, or it
    // would be inserted once too often there and give the same curve point twice.
    const double at = static_cast<float>(t);
    int first = 0;
    AppendCurvePointsAt(*LocalSpline(at, &first), at, &fresh.points);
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
