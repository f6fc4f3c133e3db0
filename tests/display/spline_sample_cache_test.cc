// A spline keeps its sampled polyline between redraws, one for each sampling step in use; what
// changes the curve samples it again, and the closing point always follows the last figure.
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

// A select click draws at the drag's coarse step, then at the chosen one; edits and zooms come
// between clicks. Whatever was kept, each drawing equals a fresh spline's first.
TEST_F(SplineSampleCacheTest, EveryStepDrawsWhatAFreshSamplingDrawsAfterEditsAndZooms) {
  const float scale = gScale;
  auto fresh_drawing = [&] {
    BSpline fresh(true);
    for (auto& figure : figures_) fresh.FigureList()->Add(figure.get());
    fresh.Recalculate();
    return Drawn(fresh);
  };
  auto check_click = [&](const char* after) {
    for (float detail : {0.5f, 0.05f, 0.5f, 0.05f}) {
      gSplineDetail = detail;
      EXPECT_EQ(Drawn(spline_), fresh_drawing()) << "detail " << detail << " after " << after;
    }
  };
  check_click("nothing");
  figures_[2]->MoveTo(0.9f, 0.1f);
  spline_.Recalculate();
  check_click("a move");
  gScale = 1.7321f;
  check_click("a zoom");
  auto added = std::make_unique<MovableFigure>(1.4f, 0.3f);
  spline_.FigureList()->Add(added.get());
  figures_.push_back(std::move(added));
  spline_.Recalculate();
  check_click("a figure added");
  figures_.back()->MoveTo(1.5f, 0.2f);  // the last figure moved, not yet recalculated
  gSplineDetail = 0.05f;
  const std::vector<float> stale = Drawn(spline_);
  ASSERT_GE(stale.size(), 2u);
  EXPECT_FLOAT_EQ(stale[stale.size() - 2], 1.5f);
  spline_.Recalculate();
  gScale = 0.5f;
  // More steps than are kept: the oldest polylines give way.
  for (float detail : {0.25f, 1.0f, 0.4f}) {
    gSplineDetail = detail;
    EXPECT_EQ(Drawn(spline_), fresh_drawing()) << "detail " << detail;
  }
  check_click("three more steps drawn");
  gSplineDetail = 0.25f;
  EXPECT_EQ(Drawn(spline_), fresh_drawing()) << "detail 0.25 again";
  gScale = scale;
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
