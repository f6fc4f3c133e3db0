// A spline keeps its sampled polyline between redraws; what changes the curve or the sampling
// step samples it again, and the closing point always follows the last figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "display/bspline.h"
#include "display/canvas_state.h"
#include "display/figure.h"
#include "support/recording_presentation.h"

namespace {

class MovableFigure : public Figure {
 public:
  MovableFigure(float x, float y) { StorePosition(x, y); }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }
  void MoveTo(float x, float y) { StorePosition(x, y); }
};

// The numbers of the one DrawLines call of a redraw.
std::vector<float> Drawn(BSpline& spline) {
  RecordingPresentation recorder;
  spline.Draw(&recorder);
  for (const RecordingPresentation::Call& call : recorder.Records()) {
    if (call.operation == "DrawLines") return call.numbers;
  }
  return {};
}

class SplineSampleCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSplineDetail = 0.5f;
    for (float x : {0.2f, 0.5f, 0.8f, 1.1f}) {
      figures_.push_back(std::make_unique<MovableFigure>(x, x * 0.5f));
      spline_.FigureList()->Add(figures_.back().get());
    }
    spline_.Recalculate();
  }

  std::vector<std::unique_ptr<MovableFigure>> figures_;
  BSpline spline_{true};
};

TEST_F(SplineSampleCacheTest, RedrawsOfAnUnchangedSplineDrawTheSameLine) {
  const std::vector<float> first = Drawn(spline_);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Drawn(spline_), first);
  EXPECT_EQ(Drawn(spline_), first);
}

TEST_F(SplineSampleCacheTest, ANewCurveOrStepIsSampledAfresh) {
  const std::vector<float> before = Drawn(spline_);
  figures_[1]->MoveTo(0.5f, 0.9f);
  spline_.Recalculate();
  const std::vector<float> moved = Drawn(spline_);
  EXPECT_NE(moved, before);

  BSpline fresh(true);
  for (auto& figure : figures_) fresh.FigureList()->Add(figure.get());
  fresh.Recalculate();
  EXPECT_EQ(moved, Drawn(fresh));

  gSplineDetail = 0.05f;
  const std::vector<float> finer = Drawn(spline_);
  EXPECT_GT(finer.size(), moved.size());
  EXPECT_EQ(finer, Drawn(fresh));
}

TEST_F(SplineSampleCacheTest, TheClosingPointFollowsTheLastFigure) {
  gSplineDetail = 0.4f;  // the samples miss the last figure, so the line is closed on it
  spline_.Recalculate();
  const std::vector<float> first = Drawn(spline_);
  ASSERT_GE(first.size(), 2u);
  EXPECT_FLOAT_EQ(first[first.size() - 2], 1.1f);
  figures_.back()->MoveTo(1.2f, 0.6f);  // not yet recalculated
  const std::vector<float> second = Drawn(spline_);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_FLOAT_EQ(second[second.size() - 2], 1.2f);
  EXPECT_FLOAT_EQ(second.back(), 0.6f);
  EXPECT_TRUE(std::equal(first.begin(), first.end() - 2, second.begin()));
}

}  // namespace
