/*
 * Checks a path's ordered list of figures, the lifetimes of path and figures, the direction at a
 * figure, and the drawing of the spline as a polyline or as Bezier segments. A path does not own
 * its figures, so the fixture keeps those it makes and deletes them after the test. Edits to the
 * list mark the spline as changed and Recalculate lays it again, which the drawing tests do before
 * Draw. The spline detail and the visible area are globals that a test sets before using them.
 */
#include "display/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/canvas_state.h"
#include "display/figure.h"
#include "support/recording_presentation.h"

namespace {

class FixedFigure : public Figure {
 public:
  FixedFigure(float x, float y, bool* deleted = nullptr) : deleted_(deleted) {
    StorePosition(x, y);
  }
  // path_ must be null or point to a living path here. A path that is destroyed first clears the
  // pointer in the figures it still lists.
  ~FixedFigure() override {
    if (deleted_ != nullptr) *deleted_ = true;
    // As the element figures do: a figure leaves its path when it goes.
    if (path_ != nullptr) path_->RemoveFigure(this);
  }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }

 private:
  bool* deleted_;
};

class WatchedPath : public Path {
 public:
  explicit WatchedPath(bool* deleted) : Path(nullptr, true), deleted_(deleted) {}
  ~WatchedPath() override { *deleted_ = true; }

 private:
  bool* deleted_;
};

std::vector<Figure*> Figures(const Path& path) {
  std::vector<Figure*> figures;
  for (int i = 0; i < path.FigureList()->Size(); ++i)
    figures.push_back(path.FigureList()->GetAt(i));
  return figures;
}

// Gives x and y in turn, so point i is at 2i and 2i + 1. The result is empty when no polyline was
// drawn, which callers must check before indexing.
std::vector<float> PolylineNumbers(const RecordingPresentation& recorder) {
  for (const RecordingPresentation::Call& call : recorder.Records()) {
    if (call.operation == "DrawLines") return call.numbers;
  }
  return {};
}

class PathTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (FixedFigure* figure : owned_) {
      // The paths local to a test are gone by now. A figure that left its path's list could still
      // point to one, and its destructor would then call into a dead object.
      figure->SetPath(nullptr, true);
      delete figure;
    }
  }
  FixedFigure* Make(float x, float y) {
    owned_.push_back(new FixedFigure(x, y));
    return owned_.back();
  }
  // A path through the points, each figure knowing its path.
  void Fill(Path* path, const std::vector<std::pair<float, float>>& points) {
    for (const auto& p : points) {
      FixedFigure* figure = Make(p.first, p.second);
      figure->SetPath(path, true);
      path->AddFigure(figure);
    }
  }

  std::vector<FixedFigure*> owned_;
};

TEST_F(PathTest, FigureListEditsKeepOrderAndMarkTheSplineChanged) {
  Path path(nullptr, true);
  FixedFigure* a = Make(0.1f, 0.1f);
  FixedFigure* b = Make(0.2f, 0.1f);
  FixedFigure* c = Make(0.3f, 0.1f);
  FixedFigure* d = Make(0.4f, 0.1f);
  path.AddFigure(c);
  path.AddAtStart(a);
  // The new figure comes first and the one it is placed against second. The list is now a, b, c.
  path.AddBefore(b, c);
  // Clears the changed flag, so that the check below sees the effect of AddAfter by itself.
  path.Recalculate();
  EXPECT_FALSE(path.IsChanged());
  path.AddAfter(d, c);
  EXPECT_TRUE(path.IsChanged());
  EXPECT_EQ(Figures(path), (std::vector<Figure*>{a, b, c, d}));
  EXPECT_EQ(path.FirstFigure(), a);
  EXPECT_EQ(path.LastFigure(), d);
  // True asks for the neighbour of the first figure and false for that of the last, so in a, b, c,
  // d these are b and c.
  EXPECT_EQ(path.NeighbourFigure(true), b);
  EXPECT_EQ(path.NeighbourFigure(false), c);
}

TEST_F(PathTest, AddAfterOnAnEmptyPathReportsAndInsertsNothing) {
  Path path(nullptr, true);
  FixedFigure* a = Make(0.1f, 0.1f);
  FixedFigure* b = Make(0.2f, 0.1f);
  testing::internal::CaptureStderr();
  path.AddAfter(a, b);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Element does not exist in collection.\n");
  EXPECT_TRUE(path.FigureList()->IsEmpty());
}

TEST_F(PathTest, RemovingTheOnlyFigureFlagsThePathDeleted) {
  Path path(nullptr, true);
  Fill(&path, {{0.5f, 0.5f}});
  EXPECT_FALSE(path.IsDeleted());
  // RemoveFigure sets the deleted flag but does not free the path, which is why a path on the
  // stack is possible here.
  path.RemoveFigure(owned_[0]);
  EXPECT_TRUE(path.IsDeleted());
}

// The path is made with new because deleting its last figure this way also deletes the path. The
// fixture is not used, since its TearDown would delete the figure a second time.
TEST(PathDeletion, DeletingTheOnlyFigureDeletesThePath) {
  bool path_deleted = false, figure_deleted = false;
  auto* path = new WatchedPath(&path_deleted);
  auto* figure = new FixedFigure(0.5f, 0.5f, &figure_deleted);
  figure->SetPath(path, true);
  path->AddFigure(figure);
  path->DeleteFirstFigure();
  EXPECT_TRUE(figure_deleted);
  EXPECT_TRUE(path_deleted);
}

TEST(PathDeletion, DeletingOneOfSeveralFiguresKeepsThePath) {
  bool path_deleted = false, first_deleted = false, last_deleted = false;
  WatchedPath path(&path_deleted);
  auto* first = new FixedFigure(0.1f, 0.5f, &first_deleted);
  auto* middle = new FixedFigure(0.3f, 0.5f);
  auto* last = new FixedFigure(0.5f, 0.5f, &last_deleted);
  for (FixedFigure* f : {first, middle, last}) {
    f->SetPath(&path, true);
    path.AddFigure(f);
  }
  path.DeleteLastFigure();
  path.DeleteFirstFigure();
  EXPECT_TRUE(first_deleted);
  EXPECT_TRUE(last_deleted);
  EXPECT_FALSE(path_deleted);
  EXPECT_EQ(Figures(path), (std::vector<Figure*>{middle}));
  // The destructor leaves the path through RemoveFigure, which only flags the emptied path; the
  // stack object is destroyed once, at the end of the test.
  delete middle;
}

TEST_F(PathTest, DestroyedPathLeavesItsFiguresAliveAndPointingNowhere) {
  auto* path = new Path(nullptr, true);
  Fill(path, {{0.1f, 0.1f}, {0.2f, 0.2f}});
  delete path;
  for (FixedFigure* figure : owned_) EXPECT_EQ(figure->GetPath(), nullptr);
}

TEST_F(PathTest, NumbersComeFromACounterThatResets) {
  // Earlier tests have already used up numbers, so counting has to start afresh here.
  Path::ResetCounter();
  Path first(nullptr, true);
  Path second(nullptr, false);
  EXPECT_EQ(first.Number(), 0);
  EXPECT_EQ(second.Number(), 1);
  EXPECT_EQ(gNextPathNumber, 2);
  // A path made with false has no list at all, though it still takes a number, so FigureList can
  // be null.
  EXPECT_EQ(second.FigureList(), nullptr);
  Path::ResetCounter();
  EXPECT_EQ(gNextPathNumber, 0);
}

TEST_F(PathTest, DirectionAndSideFollowTheNeighbours) {
  const float kHalfPi = 1.5707964f;
  struct Case {
    float qx, qy;  // the next figure, from (0.5, 0.5) through (0.6, 0.6)
    float direction;
    bool runs_right;
  };
  // y grows downwards, so travelling up the drawing is +pi/2.
  const Case cases[] = {
      {0.7f, 0.7f, static_cast<float>(-std::atan2(0.2, 0.2)), true},
      {0.5f, 0.3f, kHalfPi, true},
      {0.5f, 0.9f, -kHalfPi, true},
      {0.3f, 0.7f, static_cast<float>(-std::atan2(0.2, -0.2)), true},
  };
  for (const Case& c : cases) {
    Path path(nullptr, true);
    Fill(&path, {{0.5f, 0.5f}, {0.6f, 0.6f}, {c.qx, c.qy}});
    Figure* middle = path.FigureList()->GetAt(1);
    // The direction is that of the line from the previous figure to the next. In the first row
    // this goes from (0.5, 0.5) to (0.7, 0.7), giving -atan2(0.2, 0.2); the middle figure's own
    // position does not enter.
    EXPECT_NEAR(path.DirectionAt(middle), c.direction, 1e-6) << c.qx << "," << c.qy;
    // True even in the last row, where the next figure is at x 0.3: the step from the previous
    // figure, 0.5 to 0.6, goes right.
    EXPECT_EQ(path.RunsRightAt(middle), c.runs_right);
  }
  Path backwards(nullptr, true);
  Fill(&backwards, {{0.9f, 0.5f}, {0.4f, 0.5f}});
  // An end has a neighbour on one side only; both ends must still give an answer, here from the
  // one step from 0.9 to 0.4.
  EXPECT_FALSE(backwards.RunsRightAt(backwards.FirstFigure()));
  EXPECT_FALSE(backwards.RunsRightAt(backwards.LastFigure()));
}

TEST_F(PathTest, InsideWindowWhenTheFiguresBoxOverlapsTheVisibleArea) {
  gVisibleLeft = 0.5f;
  gVisibleRight = 1.0f;
  gVisibleTop = 0.5f;
  gVisibleBottom = 1.0f;
  Path inside(nullptr, true), left(nullptr, true), across(nullptr, true);
  Fill(&inside, {{0.6f, 0.6f}, {0.7f, 0.7f}});
  Fill(&left, {{0.1f, 0.6f}, {0.4f, 0.7f}});
  // Neither figure lies in the visible area, but the box around them covers it, so testing the
  // figures one by one would miss this path.
  Fill(&across, {{0.1f, 0.1f}, {1.5f, 1.5f}});
  EXPECT_TRUE(inside.IsInsideWindow());
  EXPECT_FALSE(left.IsInsideWindow());
  EXPECT_TRUE(across.IsInsideWindow());
}

// The polyline's length and its ends at each spline detail setting of the Options menu, for a path
// through three figures (parameters 2 to 4).
TEST_F(PathTest, SampledDrawingAtEachSplineDetailSetting) {
  struct Case {
    float step;
    std::size_t samples;  // on the curve, before the closing last figure
  };
  // The parameter runs over a length of 2, so a step of 0.25 gives 2 / 0.25 + 1 = 9 samples. At
  // 0.05, rounding in the summed steps can cost the last one, hence 40 and not 41.
  const Case cases[] = {{0.05f, 40}, {0.25f, 9}, {0.5f, 5}, {1.0f, 3}};
  for (const Case& c : cases) {
    gSplineDetail = c.step;
    Path path(nullptr, true);
    Fill(&path, {{0.2f, 0.2f}, {0.6f, 0.7f}, {1.0f, 0.3f}});
    path.Recalculate();
    RecordingPresentation recorder;
    path.Draw(&recorder);
    const std::vector<float> numbers = PolylineNumbers(recorder);
    const std::size_t points = numbers.size() / 2;
    EXPECT_GE(points, c.samples) << c.step;
    EXPECT_LE(points, c.samples + 1) << c.step;
    ASSERT_GE(numbers.size(), 4u);
    EXPECT_NEAR(numbers[0], 0.2f, 1e-6);
    EXPECT_NEAR(numbers[1], 0.2f, 1e-6);
    // Compared exactly, because the line closes with the last figure's own position and not with a
    // sample of the curve.
    EXPECT_EQ(numbers[numbers.size() - 2], 1.0f);
    EXPECT_EQ(numbers[numbers.size() - 1], 0.3f);
    if (c.step >= 0.25f) {
      // The samples fall on the figures' own parameters.
      const std::size_t middle = static_cast<std::size_t>(std::lround(1.0f / c.step));
      // At a step of 0.25 the middle figure is sample 4, so its coordinates are numbers 8 and 9.
      EXPECT_NEAR(numbers[2 * middle], 0.6f, 1e-5) << c.step;
      EXPECT_NEAR(numbers[2 * middle + 1], 0.7f, 1e-5) << c.step;
    }
    if (c.step == 1.0f) {
      // Straight segments: the vertices are the figures themselves.
      const float expected[] = {0.2f, 0.2f, 0.6f, 0.7f, 1.0f, 0.3f};
      for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(numbers[i], expected[i], 1e-5) << i;
    }
  }
}

TEST_F(PathTest, CurveBackEndGetsOneBezierSegmentPerPairOfFigures) {
  // The finest detail here must not lead to more pieces: three figures still give two segments.
  gSplineDetail = 0.05f;
  Path path(nullptr, true);
  Fill(&path, {{0.2f, 0.2f}, {0.6f, 0.7f}, {1.0f, 0.3f}});
  path.Recalculate();
  RecordingPresentation recorder;
  recorder.SetSupportsCurves(1);
  path.Draw(&recorder);
  // One call to begin, two segments and one to end; the ASSERT also protects the indexing below.
  ASSERT_EQ(recorder.Calls().size(), 4u) << recorder.Text();
  EXPECT_EQ(recorder.Calls()[0], "BeginCurve(0.200,0.200)");
  EXPECT_NE(recorder.Calls()[1].find("(0.600,0.700))"), std::string::npos);
  // The first segment ends at the middle figure and the second one's first point is that same
  // figure, so the pieces meet there.
  EXPECT_NE(recorder.Calls()[2].find("CurveSegment((0.600,0.700)"), std::string::npos);
  EXPECT_EQ(recorder.Calls()[3], "EndCurve()");
  EXPECT_EQ(recorder.CountOf("DrawLines"), 0);
}

}  // namespace
