/*
 * Checks the drawing helpers of the base Presentation through a recorder that writes down each
 * call it receives. A compound shape is broken down into primitive calls, so a test compares their
 * order, coordinates and colours. Rotation is also tested on its own, because the rotated helpers
 * are expected to turn their points in the same way. The last tests cover the scoped switch of the
 * global presentation and the recorder's own counting and searching, on which the other tests
 * rely.
 */
#include "display/presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/recording_presentation.h"

namespace {

using Lines = std::vector<std::string>;

struct RotateCase {
  int angle;
  float x, y, cx, cy;
  float outX, outY;
};

TEST(PresentationTest, RotatePointTurnsAboutTheCentre) {
  // The point lies (0.1, 0.05) from the centre. A quarter turn gives (cx + 0.05, cy - 0.1) =
  // (0.55, 0.3), and 270 gives the opposite, (cx - 0.05, cy + 0.1) = (0.45, 0.5).
  const RotateCase cases[] = {
      {0, 0.6f, 0.45f, 0.5f, 0.4f, 0.6f, 0.45f},
      // +x turns upwards (y grows downwards).
      {90, 0.6f, 0.45f, 0.5f, 0.4f, 0.55f, 0.3f},
      // A mirror about the vertical through the centre: y is kept.
      {180, 0.6f, 0.45f, 0.5f, 0.4f, 0.4f, 0.45f},
      {180, 1.5f, 1.4f, 0.5f, 0.4f, -0.5f, 1.4f},
      {270, 0.6f, 0.45f, 0.5f, 0.4f, 0.45f, 0.5f},
  };
  for (const RotateCase& c : cases) {
    SCOPED_TRACE(c.angle);
    // No case expects -9, so an output that was never written shows up as a failure.
    float outX = -9, outY = -9;
    Presentation::RotatePoint(&outX, &outY, c.x, c.y, c.cx, c.cy, c.angle);
    EXPECT_NEAR(outX, c.outX, 1e-6);
    EXPECT_NEAR(outY, c.outY, 1e-6);
  }
}

TEST(PresentationTest, RotatePointLeavesOutputsAloneForOtherAngles) {
  // Angles are matched exactly and not folded into one turn: 360 does not count as 0, nor -90 as
  // 270. A caller must give the outputs a usable value beforehand if it may pass such an angle.
  for (int angle : {45, -90, 360, 1}) {
    float outX = 7, outY = 8;
    Presentation::RotatePoint(&outX, &outY, 0.6f, 0.45f, 0.5f, 0.4f, angle);
    EXPECT_EQ(outX, 7) << angle;
    EXPECT_EQ(outY, 8) << angle;
  }
  // Null outputs with an angle that is otherwise handled: the check is simply that the call
  // returns.
  Presentation::RotatePoint(nullptr, nullptr, 0.6f, 0.45f, 0.5f, 0.4f, 90);
}

// Only positions turn: a circle's centre moves about the given centre, while the start and extent
// of its arc are passed on as they came. At 90 the line's end, (0.1, 0.05) from the centre, moves
// to (0.55, 0.4).
TEST(PresentationTest, RotatedHelpersTurnPointsAndKeepArcs) {
  const struct {
    int angle;
    const char* line;
    const char* circle;
  } cases[] = {
      {0, "DrawLine(0.500,0.500,0.600,0.550)", "DrawCircle(0.600,0.500,0.010,5760,11520)"},
      {90, "DrawLine(0.500,0.500,0.550,0.400)", "DrawCircle(0.500,0.400,0.010,5760,11520)"},
      {180, "DrawLine(0.500,0.500,0.400,0.550)", "DrawCircle(0.400,0.500,0.010,5760,11520)"},
      {270, "DrawLine(0.500,0.500,0.450,0.600)", "DrawCircle(0.500,0.600,0.010,5760,11520)"},
      // An angle the helpers do not know draws unturned.
      {45, "DrawLine(0.500,0.500,0.600,0.550)", "DrawCircle(0.600,0.500,0.010,5760,11520)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    RecordingPresentation recorder;
    recorder.DrawRotatedLine(0.5f, 0.5f, 0.6f, 0.55f, 0.5f, 0.5f, c.angle);
    recorder.DrawRotatedCircle(0.6f, 0.5f, 0.01f, 0.5f, 0.5f, c.angle, 5760, 11520);
    recorder.DrawRotatedFilledCircle(0.6f, 0.5f, 0.01f, 0.5f, 0.5f, c.angle, 5760, 11520);
    // The filled form must take the same arguments as the plain one, so its expected line is made
    // by swapping the operation name.
    std::string filled = std::string(c.circle);
    filled.replace(0, std::string("DrawCircle").size(), "DrawFilledCircle");
    EXPECT_EQ(recorder.Calls(), (Lines{c.line, c.circle, filled}));
  }
}

// Filling uses the fixed colour 7 and outlining the colour it is given. Neither puts the earlier
// colour back, so a caller has to set its own afterwards.
TEST(PresentationTest, QuadHelpersSetTheirColourFirst) {
  RecordingPresentation recorder;
  float xs[4] = {0.1f, 0.2f, 0.3f, 0.2f};
  float ys[4] = {0.5f, 0.6f, 0.5f, 0.4f};
  recorder.FillQuad(xs, ys);
  recorder.OutlineQuad(xs, ys, 1);
  EXPECT_EQ(
      recorder.Calls(),
      (Lines{"SetColour(7)",
             "DrawFilledPoly((0.100,0.500),(0.200,0.600),(0.300,0.500),(0.200,0.400))",
             "SetColour(1)", "DrawPoly((0.100,0.500),(0.200,0.600),(0.300,0.500),(0.200,0.400))"}));
}

// The third argument is the outline's colour here, 4; the fill is always expected in 7.
TEST(PresentationTest, UnsharedStubIsOneFilledOutline) {
  RecordingPresentation recorder;
  float xs[4] = {0.48f, 0.5f, 0.52f, 0.5f};
  float ys[4] = {0.5f, 0.53f, 0.5f, 0.47f};
  recorder.DrawStub(xs, ys, 4, nullptr, false);
  const std::string corners = "(0.480,0.500),(0.500,0.530),(0.520,0.500),(0.500,0.470)";
  EXPECT_EQ(recorder.Calls(), (Lines{"SetColour(7)", "DrawFilledPoly(" + corners + ")",
                                     "SetColour(4)", "DrawPoly(" + corners + ")"}));
  // Unlike the shared form, this one leaves the caller's corners where they were.
  EXPECT_EQ(xs[0], 0.48f);
}

TEST(PresentationTest, SharedStubIsTwoOutlinesAndMovesTheCallersCorners) {
  RecordingPresentation recorder;
  // A copy is needed because the call shifts xs itself; the expected positions below are counted
  // from these values.
  const float original[4] = {0.48f, 0.5f, 0.52f, 0.5f};
  float xs[4] = {original[0], original[1], original[2], original[3]};
  float ys[4] = {0.5f, 0.53f, 0.5f, 0.47f};
  recorder.DrawStub(xs, ys, 0, nullptr, true);

  // Both fills come before both outlines. If each copy were finished in turn, the fill of the
  // second would paint over part of the first one's outline.
  const Lines expectedNames = {"SetColour", "DrawFilledPoly", "SetColour", "DrawFilledPoly",
                               "SetColour", "DrawPoly",       "SetColour", "DrawPoly"};
  const auto& records = recorder.Records();
  // The checks below index records up to 7, so a wrong count has to stop the test here.
  ASSERT_EQ(records.size(), expectedNames.size()) << recorder.Text();
  for (std::size_t i = 0; i < records.size(); i++)
    EXPECT_EQ(records[i].operation, expectedNames[i]);
  EXPECT_EQ(recorder.Calls()[0], "SetColour(7)");
  EXPECT_EQ(recorder.Calls()[2], "SetColour(7)");
  EXPECT_EQ(recorder.Calls()[4], "SetColour(0)");
  EXPECT_EQ(recorder.Calls()[6], "SetColour(0)");

  // Left copy first, then the right one, for the fills and the outlines alike.
  for (int call : {1, 5}) {
    for (int i = 0; i < 4; i++) {
      // A polygon's numbers are stored flat as x, y pairs, so corner i has its x at 2 * i and its
      // y right after it. The copies move sideways only.
      EXPECT_FLOAT_EQ(records[call].numbers[2 * i], original[i] - 0.00741f);
      EXPECT_FLOAT_EQ(records[call].numbers[2 * i + 1], ys[i]);
    }
  }
  for (int call : {3, 7}) {
    for (int i = 0; i < 4; i++)
      EXPECT_FLOAT_EQ(records[call].numbers[2 * i], original[i] + 0.00741f);
  }
  // The array is left at the right copy's place, 0.00741 beyond where it began. Code that needs
  // the corners after drawing a shared stub must keep its own copy.
  for (int i = 0; i < 4; i++) EXPECT_FLOAT_EQ(xs[i], original[i] + 0.00741f);
}

// The corner radius is a fifth of the smaller side: 0.2 * 0.1 = 0.02. The straight edges therefore
// stop 0.02 short of the corners, and four arcs centred 0.02 inside close the gaps, each with
// extent 5760 and starting at a different multiple of it.
TEST(PresentationTest, FilledRoundedRectangleDecomposes) {
  RecordingPresentation recorder;
  recorder.DrawRoundedRectangle(0.1f, 0.2f, 0.5f, 0.1f, 1, true);
  EXPECT_EQ(
      recorder.Calls(),
      (Lines{
          "SetColour(7)",
          "DrawFilledPoly((0.100,0.200),(0.580,0.200),(0.600,0.220),(0.600,0.300),(0.100,0.300))",
          "SetColour(1)", "DrawLine(0.120,0.200,0.580,0.200)", "DrawLine(0.600,0.220,0.600,0.280)",
          "DrawLine(0.120,0.300,0.580,0.300)", "DrawLine(0.100,0.220,0.100,0.280)",
          "DrawCircle(0.120,0.220,0.020,5760,5760)", "DrawCircle(0.580,0.220,0.020,0,5760)",
          "DrawCircle(0.120,0.280,0.020,11520,5760)", "DrawCircle(0.580,0.280,0.020,17280,5760)"}))
      << recorder.Text();
}

TEST(PresentationTest, RoundedRectangleRadiusFollowsTheSmallerSide) {
  const struct {
    float w, h;
    bool filled;
  } cases[] = {{0.5f, 0.1f, false}, {0.1f, 0.5f, false}, {0.1f, 0.5f, true}};
  // Wide or tall, the smaller side is 0.1 and the radius 0.02; taking the width or the height
  // alone would fail one of the two.
  for (const auto& c : cases) {
    RecordingPresentation recorder;
    recorder.DrawRoundedRectangle(0.3f, 0.3f, c.w, c.h, 0, c.filled);
    EXPECT_EQ(recorder.CountOf("DrawCircle"), 4);
    for (const auto& call : recorder.Records()) {
      if (call.operation != "DrawCircle") continue;
      // A circle's numbers begin with its centre, so the radius is the third.
      EXPECT_FLOAT_EQ(call.numbers[2], 0.02f);
    }
    EXPECT_EQ(recorder.CountOf("DrawFilledPoly"), c.filled ? 1 : 0);
    EXPECT_EQ(recorder.Contains("SetColour(7)"), c.filled);
    // The outline's colour stays current after the call, whether or not a fill in colour 7 came
    // first.
    EXPECT_EQ(recorder.CurrentColour(), 0);
  }
}

// Naming the base class bypasses the recorder's overrides and runs the default bodies. The object
// is still a recorder, so a default that called a virtual primitive would leave a line behind.
TEST(PresentationTest, BaseCurveAndMarkDefaultsDrawNothing) {
  RecordingPresentation recorder;
  float xs[4] = {0, 0.1f, 0.2f, 0.3f};
  float ys[4] = {0, 0.1f, 0.2f, 0.3f};
  float points[2][2] = {{0, 0}, {1, 1}};
  EXPECT_EQ(recorder.Presentation::SupportsCurves(), 0);
  recorder.Presentation::BeginCurve(0, 0);
  recorder.Presentation::CurveSegment(xs, ys);
  recorder.Presentation::EndCurve();
  recorder.Presentation::DrawSelectionMarks(0.5f, 0.5f);
  recorder.Presentation::DrawLines(points, 2);
  EXPECT_TRUE(recorder.Calls().empty()) << recorder.Text();
}

TEST(PresentationTest, ScopedPresentationInstallsAndRestores) {
  // This holds only if whatever ran earlier in the same process has put the global back to null.
  EXPECT_EQ(gPresentation, nullptr);
  RecordingPresentation outer;
  RecordingPresentation inner;
  {
    ScopedPresentation installOuter(&outer);
    EXPECT_EQ(gPresentation, &outer);
    {
      ScopedPresentation installInner(&inner);
      EXPECT_EQ(gPresentation, &inner);
    }
    // The inner scope restores the presentation it found, not null, so scopes can be nested.
    EXPECT_EQ(gPresentation, &outer);
  }
  EXPECT_EQ(gPresentation, nullptr);
}

// A bare name counts whole operations, so DrawLine does not also match DrawLines. Text that goes
// on into the arguments, such as "SetColour(4", is compared with the start of each line.
TEST(RecordingPresentationTest, CountsByOperationOrLinePrefix) {
  RecordingPresentation recorder;
  // The tiny negative value rounds to zero and must be written as 0.000, without a minus sign, or
  // expected lines would depend on rounding noise.
  float points[2][2] = {{0, 0}, {1, -0.00001f}};
  recorder.DrawLine(0, 0, 1, 1);
  recorder.DrawLines(points, 2);
  recorder.SetColour(4);
  recorder.SetColour(1);
  recorder.DrawText(0.5f, 0.465f, "S1", false, 1);
  EXPECT_EQ(recorder.CountOf("DrawLine"), 1);
  EXPECT_EQ(recorder.CountOf("DrawLines"), 1);
  EXPECT_EQ(recorder.CountOf("SetColour"), 2);
  EXPECT_EQ(recorder.CountOf("SetColour(4"), 1);
  EXPECT_EQ(recorder.Calls()[1], "DrawLines((0.000,0.000),(1.000,0.000))");
  EXPECT_EQ(recorder.Calls()[4], "DrawText(0.500,0.465,\"S1\",0,1)");
  EXPECT_EQ(recorder.IndexOf("SetColour"), 2);
  // The search includes its starting index: the second SetColour is itself at 3.
  EXPECT_EQ(recorder.IndexOf("SetColour", 3), 3);
  EXPECT_EQ(recorder.IndexOf("Refresh"), -1);
  EXPECT_EQ(recorder.CurrentColour(), 1);
  recorder.ClearCalls();
  EXPECT_TRUE(recorder.Calls().empty());
  // Clearing drops the recorded lines but not the drawing state, so the last colour set is still
  // known.
  EXPECT_EQ(recorder.CurrentColour(), 1);
}

}  // namespace
