/*
 * Draws point figures into a recording presentation and compares the recorded calls with the
 * expected symbols, labels and colours; bounds, label alignment and the upkeep of the path are
 * asked for directly. The fixture sets the global display switches before each test and owns the
 * path, one neighbouring figure and the current empty point. PutOnPath gives a figure that
 * neighbour, and so gives the path a direction, on which end bars, flush labels and arrows depend.
 * MakeEmpty replaces the previous empty point, so a pointer from an earlier call is dead after the
 * next one.
 */
#include "display/point_figure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/editor_globals.h"
#include "display/bspline.h"
#include "display/path.h"
#include "display/path_start_marker.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

// An element that only answers what the point figures ask of it. Its type must not be one of
// the point elements' own, whose figures read their concrete class.
class FakeElement : public Hyperedge {
 public:
  explicit FakeElement(const char* name = "", int type = kEdgeConnect) : name_(name), type_(type) {}
  int EdgeType() const override { return type_; }
  void SaveXMLDetails(FILE*) override {}
  const char* HyperedgeName() override { return name_.c_str(); }
  bool IsLabelCentered() override { return centred_; }
  void SetCentred(bool centred) { centred_ = centred; }

 private:
  std::string name_;
  int type_;
  bool centred_ = true;
};

// A neighbour for the figure under test: it reports the stored position unchanged, so a test
// decides exactly where the path comes from or goes to.
class FixedFigure : public Figure {
 public:
  FixedFigure(float x, float y) { StorePosition(x, y); }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }
};

class PointFigureTest : public ::testing::Test {
 protected:
  // These switches are globals that tests overwrite, so each test has to start from known values
  // whatever ran before it.
  void SetUp() override {
    gPrinting = false;
    gShowDataPoints = 1;
    gShowStubIO = 1;
    gShowPathLabels = 0;
  }

  // The figure placed at (x, y) on a path after a figure at (from_x, from_y).
  void PutOnPath(PointFigure* figure, float x, float y, float from_x, float from_y,
                 bool figure_last = true) {
    // The old path goes first: it lets go of the figures still on it.
    path_.reset();
    before_ = std::make_unique<FixedFigure>(from_x, from_y);
    path_ = std::make_unique<Path>(nullptr, true);
    figure->StorePosition(x, y);
    figure->SetPath(path_.get(), true);
    // Despite its name, before_ comes second on the path when figure_last is false; the figure
    // under test is then the one the path starts from.
    if (figure_last) {
      path_->AddFigure(before_.get());
      path_->AddFigure(figure);
    } else {
      path_->AddFigure(figure);
      path_->AddFigure(before_.get());
    }
    path_->Recalculate();
  }

  // An empty point at (0.5, 0.5) with the path label "main".
  Empty* MakeEmpty(int characteristic, int show_label = 0) {
    // The new point is built before reset destroys the old one, so two points exist for a moment.
    empty_.reset(new Empty(0, 0.5f, 0.5f, new PathLabel("main", nullptr), nullptr, characteristic,
                           show_label));
    return empty_.get();
  }
  // The cast is unchecked: it holds only while an empty point's figure really is a PointFigure.
  PointFigure* FigureOf(Empty* empty) { return static_cast<PointFigure*>(empty->GetFigure()); }

  // Each call uses a new recorder, so the result holds the lines of this one drawing and nothing
  // from an earlier one.
  std::vector<std::string> Drawn(PointFigure* figure) {
    RecordingPresentation recorder;
    figure->Draw(&recorder);
    return recorder.Calls();
  }

  // Members die in reverse order: the empty point first, then the path, while before_ is still
  // alive for the path to let go of.
  std::unique_ptr<FixedFigure> before_;
  std::unique_ptr<Path> path_;
  std::unique_ptr<Empty> empty_;
};

using Lines = std::vector<std::string>;

// Start and wait points share one symbol, a filled dot with the name 0.02 above it (y grows
// downwards, so 0.480 is above 0.500). A timer is filled in colour 7, outlined in colour 0 and
// gets two hands as long as the radius 0.011, one to the right and one upwards.
TEST_F(PointFigureTest, StartWaitAndTimerSymbols) {
  FakeElement element("S1");
  PointFigure start(&element, kPointStart), wait(&element, kPointWait),
      timer(&element, kPointTimer);
  for (PointFigure* figure : {&start, &wait, &timer}) figure->StorePosition(0.5f, 0.5f);
  const Lines point = {"DrawFilledCircle(0.500,0.500,0.011,0,23040)",
                       "DrawText(0.500,0.480,\"S1\",0,1)", "SetColour(0)"};
  EXPECT_EQ(Drawn(&start), point);
  EXPECT_EQ(Drawn(&wait), point);
  EXPECT_EQ(Drawn(&timer),
            (Lines{"SetColour(7)", "DrawFilledCircle(0.500,0.500,0.011,0,23040)", "SetColour(0)",
                   "DrawCircle(0.500,0.500,0.011,0,23040)", "DrawLine(0.500,0.500,0.511,0.500)",
                   "DrawLine(0.500,0.500,0.500,0.489)", "DrawText(0.500,0.480,\"S1\",0,1)",
                   "SetColour(0)"}));
}

TEST_F(PointFigureTest, SelectedIsBlueOnTheScreenButNeverInFiles) {
  FakeElement element("T");
  for (int kind : {kPointStart, kPointTimer, kPointResult}) {
    for (bool printing : {false, true}) {
      PointFigure figure(&element, kind);
      figure.StorePosition(0.5f, 0.5f);
      figure.SetSelected();
      // The figure stays selected in both rounds; the switch alone decides whether colour 4 and
      // the marks appear. The closing SetColour(0) is expected either way, so a coloured point
      // does not tint what is drawn after it.
      gPrinting = printing;
      RecordingPresentation recorder;
      figure.Draw(&recorder);
      EXPECT_EQ(recorder.Contains("SetColour(4)"), !printing) << kind << recorder.Text();
      EXPECT_EQ(recorder.Contains("DrawSelectionMarks(0.500,0.500)"), !printing) << kind;
      EXPECT_EQ(recorder.Calls().back(), "SetColour(0)");
    }
  }
}

TEST_F(PointFigureTest, EndBarLiesAcrossTheArrivingCurve) {
  FakeElement element("E");
  PointFigure vertical(&element, kPointResult);
  // The path comes straight down, so the bar is level and reaches 0.022 to either side, from 0.478
  // to 0.522. It is drawn at width 3 and the width is put back to 2 before the label.
  PutOnPath(&vertical, 0.5f, 0.6f, 0.5f, 0.2f);
  EXPECT_EQ(Drawn(&vertical),
            (Lines{"SetLineWidth(3)", "DrawLine(0.478,0.600,0.522,0.600)", "SetLineWidth(2)",
                   "DrawText(0.500,0.570,\"E\",0,1)", "SetColour(0)"}));

  PointFigure horizontal(&element, kPointResult);
  PutOnPath(&horizontal, 0.6f, 0.5f, 0.2f, 0.5f);
  EXPECT_EQ(Drawn(&horizontal)[1], "DrawLine(0.600,0.522,0.600,0.478)");

  // The angle is not folded into one turn. In the second case atan2(1, -1) is about 2.356, so the
  // expected value is about -5.498, the same direction as 0.785 but a different number.
  EXPECT_FLOAT_EQ(PointFigure::EndBarAngle(Point(0.5f, 0.1f), Point(0.5f, 0.9f)), 1.5707964f);
  EXPECT_FLOAT_EQ(PointFigure::EndBarAngle(Point(0.0f, 1.0f), Point(1.0f, 0.0f)),
                  static_cast<float>(-(std::atan2(1.0, -1.0) + 3.14159265358979)));
}

TEST_F(PointFigureTest, FlushLabelsLieOverTheSegmentNextToThePoint) {
  FakeElement element("Name");
  element.SetCentred(false);
  struct Case {
    int kind;
    bool point_last;  // the path runs right in both layouts
    int alignment;
  };
  // A label that is not centred runs from the point towards its neighbour. The start at 0.2 has
  // its neighbour at 0.8, so the text begins at the point (0); the end at 0.8 is reached from 0.2,
  // so the text stops at the point (2).
  const Case cases[] = {{kPointStart, false, 0}, {kPointResult, true, 2}, {kPointWait, false, 0}};
  for (const Case& c : cases) {
    PointFigure figure(&element, c.kind);
    PutOnPath(&figure, c.point_last ? 0.8f : 0.2f, 0.5f, c.point_last ? 0.2f : 0.8f, 0.5f,
              c.point_last);
    EXPECT_EQ(figure.LabelAlignment(), c.alignment) << c.kind;
  }
  // A path running left swaps the sides.
  PointFigure start(&element, kPointStart);
  PutOnPath(&start, 0.8f, 0.5f, 0.2f, 0.5f, false);
  EXPECT_EQ(start.LabelAlignment(), 2);

  // This figure was never put on a path: a centred label answers 1 without needing a direction.
  FakeElement centred("Name");
  PointFigure figure(&centred, kPointResult);
  EXPECT_EQ(figure.LabelAlignment(), 1);
}

// The box joins the symbol, 0.02 to each side, with the label. A centred label adds half its width
// on both sides. A flush one adds its whole width on one side, so the other side ends at the
// symbol: 1.0 - 0.02 = 0.98.
TEST_F(PointFigureTest, BoundsCoverTheSymbolAndTheLabelOnItsSide) {
  FakeElement element("Name");  // four characters of the scripted width
  const float w = 4.0f * kScriptedCharacterWidth;
  PointFigure centred(&element, kPointStart);
  centred.StorePosition(1.0f, 1.0f);
  float x_min, x_max, y_min, y_max;
  centred.GetBounds(&x_min, &x_max, &y_min, &y_max);
  EXPECT_FLOAT_EQ(x_min, 1.0f - w / 2.0f);
  EXPECT_FLOAT_EQ(x_max, 1.0f + w / 2.0f);
  EXPECT_FLOAT_EQ(y_min, 0.965f);
  EXPECT_FLOAT_EQ(y_max, 1.02f);

  element.SetCentred(false);
  PointFigure start(&element, kPointStart);
  PutOnPath(&start, 1.0f, 1.0f, 1.5f, 1.0f, false);
  start.GetBounds(&x_min, &x_max, &y_min, &y_max);
  EXPECT_FLOAT_EQ(x_min, 0.98f);
  EXPECT_FLOAT_EQ(x_max, 1.0f + w);
}

TEST_F(PointFigureTest, EmptyPointSymbolsByCharacteristic) {
  struct Case {
    int characteristic;
    Lines symbol;
  };
  // A failure point has a stem 0.03 long above three bars that get shorter, with half widths
  // 0.015, 0.007 and 0.004. The plain point is a small circle in a thin line, after which the line
  // width goes back to 2.
  const Case cases[] = {
      {kFailurePoint,
       {"DrawLine(0.500,0.500,0.500,0.530)", "DrawLine(0.485,0.530,0.515,0.530)",
        "DrawLine(0.493,0.545,0.507,0.545)", "DrawLine(0.496,0.560,0.504,0.560)", "SetColour(0)"}},
      {kSharedResponsibility,
       {"DrawLine(0.500,0.480,0.500,0.520)", "DrawLine(0.480,0.480,0.500,0.480)",
        "DrawLine(0.480,0.480,0.480,0.500)", "DrawLine(0.520,0.520,0.500,0.520)",
        "DrawLine(0.520,0.520,0.520,0.500)", "SetColour(0)"}},
      {kNoCharacteristic,
       {"SetLineWidth(1)", "DrawCircle(0.500,0.500,0.007,0,23040)", "SetLineWidth(2)",
        "SetColour(0)"}},
  };
  for (const Case& c : cases) {
    Empty* empty = MakeEmpty(c.characteristic);
    EXPECT_EQ(Drawn(FigureOf(empty)), c.symbol) << c.characteristic;
  }

  // Without data points a plain empty point leaves no symbol, only the colour reset.
  gShowDataPoints = 0;
  EXPECT_EQ(Drawn(FigureOf(MakeEmpty(kNoCharacteristic))), Lines{"SetColour(0)"});
  gShowDataPoints = 1;
  Empty* marked = MakeEmpty(kNoCharacteristic);
  marked->SetBindingMark();
  // Index 0 is still the thin line width; the colour of the binding mark follows it and comes
  // before the circle.
  EXPECT_EQ(Drawn(FigureOf(marked))[1], "SetColour(1)");
}

// The path runs right through the point, so the tip lies on the point itself and both barbs start
// 0.016 behind it, one above and one below.
TEST_F(PointFigureTest, DirectionArrowPointsAlongThePath) {
  Empty* empty = MakeEmpty(kDirectionArrow);
  PutOnPath(FigureOf(empty), 0.5f, 0.5f, 0.2f, 0.5f);
  FixedFigure after(0.8f, 0.5f);
  path_->AddFigure(&after);
  EXPECT_EQ(Drawn(FigureOf(empty)), (Lines{"DrawLine(0.484,0.484,0.500,0.500)",
                                           "DrawLine(0.484,0.516,0.500,0.500)", "SetColour(0)"}));
  // The path belongs to the fixture and outlives this local figure, so the figure has to be taken
  // off before it goes out of scope.
  path_->RemoveFigure(&after);
}

TEST_F(PointFigureTest, EmptyPointAfterAnAbortShowsTheTimeoutZigzag) {
  Empty* empty = MakeEmpty(kFailurePoint);
  FakeElement abort_element("", kEdgeAbort);
  Node node(kNodeOrdinary);
  // The edge before the source node decides the symbol: the same characteristic without an abort
  // before it draws the stem and bars of a failure point.
  node.SetPreviousEdge(&abort_element);
  empty->AttachSource(&node);
  EXPECT_EQ(Drawn(FigureOf(empty)),
            (Lines{"DrawLine(0.488,0.488,0.488,0.500)", "DrawLine(0.488,0.488,0.512,0.512)",
                   "DrawLine(0.512,0.512,0.512,0.500)", "SetColour(0)"}));
  // The empty point outlives the local node, so the two are parted while both still exist.
  empty->DetachSource(&node);
}

// The label of an empty point next to a stub or fork: text and colour on the screen and in files.
TEST_F(PointFigureTest, StubAndBranchNumbersShowInTheirColours) {
  struct Case {
    int number;
    bool marked, selected, printing, show_stub_io;
    std::string label;  // "" when no numbered label is drawn
    int colour;
  };
  // The number carries the kind: 1003 is branch 3 (1003 - 1000), negative numbers are outputs and
  // small positive ones inputs. Branches use colour 4 and stub numbers 11, unless a binding mark
  // (1) or a selection on the screen (4) overrides it. While printing, the number shows even with
  // gShowStubIO off, and a selection no longer changes its colour.
  const Case cases[] = {
      {1003, false, false, false, true, "BR 3", 4}, {1003, false, false, true, false, "BR 3", 4},
      {-2, false, false, false, true, "OUT2", 11},  {-2, true, false, false, true, "OUT2", 1},
      {-2, false, true, false, true, "OUT2", 4},    {-2, false, true, true, true, "OUT2", 11},
      {1, false, false, true, false, "IN1", 11},    {1, false, false, false, false, "", 0},
  };
  for (const Case& c : cases) {
    Empty* empty = MakeEmpty(kNoCharacteristic);
    empty->SetLabelNumber(c.number);
    if (c.marked) empty->SetBindingMark();
    if (c.selected) FigureOf(empty)->SetSelected();
    gPrinting = c.printing;
    gShowStubIO = c.show_stub_io;
    gShowDataPoints = 0;
    const Lines drawn = Drawn(FigureOf(empty));
    if (c.label.empty()) {
      EXPECT_EQ(drawn.back(), "SetColour(0)");
      EXPECT_EQ(drawn.size(), c.selected ? 3u : 1u);
      continue;
    }
    // The indexes below count back from the end; with fewer than three lines the unsigned
    // subtraction would wrap around.
    ASSERT_GE(drawn.size(), 3u);
    // Counting from the end skips whatever a selection draws first: the last three lines are
    // colour, text and colour reset.
    EXPECT_EQ(drawn[drawn.size() - 3], "SetColour(" + std::to_string(c.colour) + ")") << c.number;
    EXPECT_EQ(drawn[drawn.size() - 2], "DrawText(0.500,0.480,\"" + c.label + "\",1,1)");
  }
}

TEST_F(PointFigureTest, PathLabelShowsWhenAskedFor) {
  gShowDataPoints = 0;
  EXPECT_EQ(Drawn(FigureOf(MakeEmpty(kNoCharacteristic))), Lines{"SetColour(0)"});
  // The point's own flag is enough to show the label while the global switch is still 0.
  EXPECT_EQ(Drawn(FigureOf(MakeEmpty(kNoCharacteristic, 1))),
            (Lines{"DrawText(0.500,0.480,\"main\",0,1)", "SetColour(0)"}));
  gShowPathLabels = 1;
  Empty* stub_input = MakeEmpty(kNoCharacteristic);
  stub_input->SetLabelNumber(1);
  // With stub numbers switched off, the input's number gives way and the path label is drawn at
  // the same spot.
  gShowStubIO = 0;
  EXPECT_EQ(Drawn(FigureOf(stub_input)),
            (Lines{"DrawText(0.500,0.480,\"main\",0,1)", "SetColour(0)"}));
}

TEST_F(PointFigureTest, MovingOrChangingThePointMarksItsPath) {
  FakeElement element;
  PointFigure figure(&element, kPointStart);
  PutOnPath(&figure, 0.5f, 0.5f, 0.9f, 0.5f, false);
  figure.PathChanged();
  EXPECT_TRUE(path_->IsChanged());
  // Without this step the mark left by PathChanged would satisfy the next check whatever
  // SetPosition did.
  path_->Recalculate();
  figure.SetPosition(3.0f, 0.5f, true, false, false, true);
  EXPECT_TRUE(path_->IsChanged());
  float x, y;
  figure.GetPosition(&x, &y);
  // A position too far to the right is pulled back to the limit: 3.0 is stored as 1.985.
  EXPECT_EQ(x, 1.985f);
}

TEST_F(PointFigureTest, DestroyedPointLeavesItsPath) {
  FakeElement element;
  // Allocated by hand so that it can be destroyed while the path is still alive; of the two
  // figures on the path, only before_ may remain.
  auto* figure = new PointFigure(&element, kPointWait);
  PutOnPath(figure, 0.5f, 0.5f, 0.9f, 0.5f);
  delete figure;
  EXPECT_EQ(path_->FigureList()->Size(), 1);
}

TEST(PathStartMarkerTest, DrawsADotWithABar) {
  PathStartMarker marker(0.3f, 0.4f);
  RecordingPresentation recorder;
  marker.Draw(&recorder);
  // The bar reaches 0.015 above and below the dot. The marker sets no colour, so it appears in
  // whichever one is current, but it does put the line width back to 2.
  EXPECT_EQ(recorder.Calls(),
            (Lines{"DrawFilledCircle(0.300,0.400,0.011,0,23040)", "SetLineWidth(3)",
                   "DrawLine(0.300,0.415,0.300,0.385)", "SetLineWidth(2)"}));
}

}  // namespace
