/*
 * Checks what the figures of timestamp points and goal tags draw, the bounds they report and how
 * they react to selection, highlighting and printing. A helper draws a figure into a new recorder
 * and returns the calls, which are compared as text including their order. Requirements go through
 * the single ResponseTimeManager, which the tests share, and decide whether a timestamp's triangle
 * is filled. Elements made without arguments ask the user for details, so those tests read or
 * prepare the scripted toolkit.
 */
#include "display/timestamp_figure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/editor_globals.h"
#include "design/response_time_manager.h"
#include "display/goal_figure.h"
#include "paths/goal_tag.h"
#include "paths/timestamp.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

using Lines = std::vector<std::string>;

ResponseTimeManager* Requirements() { return ResponseTimeManager::Instance(); }

// Loaded elements at (0.5, 0.5), outside any map: the figures need nothing else.
std::unique_ptr<Timestamp> LoadTimestamp(const char* name, int orientation) {
  return std::make_unique<Timestamp>(1, name, 0.5f, 0.5f, nullptr, orientation, 0);
}

// The cast is unchecked; it relies on a Timestamp's figure being a TimestampFigure.
TimestampFigure* FigureOf(Timestamp* timestamp) {
  return static_cast<TimestampFigure*>(timestamp->GetFigure());
}

// A new recorder for each call keeps the result to this one drawing, so a test can draw the same
// figure repeatedly and compare whole lists.
Lines Drawn(HyperedgeFigure* figure) {
  RecordingPresentation recorder;
  figure->Draw(&recorder);
  return recorder.Calls();
}

class TimestampFigureTest : public ::testing::Test {
 protected:
  void SetUp() override { gPrinting = false; }
};

// One row ties the angle in the file to the direction code, the exact drawing calls and the
// bounds, so a change to the symbol's measurements has to be made in several columns together.
struct DirectionCase {
  int orientation;  // as read from the file
  int direction;
  const char* triangle;
  const char* label;
  float x_min, x_max, y_min, y_max;  // with a label two characters wide
};

TEST_F(TimestampFigureTest, TriangleAndLabelOnEachSide) {
  const float w = 2 * kScriptedCharacterWidth;
  // The triangle's tip stays on the point at (0.5, 0.5) and its body lies above, below, left or
  // right of it. The bounds include the label: above and below it is centred, giving 0.5 - w / 2
  // to 0.5 + w / 2; on the left it ends at 0.465, so x starts at 0.465 - w; on the right it begins
  // at 0.535 and ends at 0.535 + w.
  const DirectionCase cases[] = {
      {90, 0, "((0.490,0.475),(0.500,0.500),(0.510,0.475),(0.490,0.475))",
       "DrawText(0.500,0.465,\"T1\",0,1)", 0.5f - w / 2, 0.5f + w / 2, 0.45f, 0.5f},
      {270, 1, "((0.490,0.525),(0.510,0.525),(0.500,0.500),(0.490,0.525))",
       "DrawText(0.500,0.550,\"T1\",0,1)", 0.5f - w / 2, 0.5f + w / 2, 0.5f, 0.55f},
      {180, 2, "((0.500,0.500),(0.475,0.510),(0.475,0.490),(0.500,0.500))",
       "DrawText(0.465,0.510,\"T1\",0,2)", 0.465f - w, 0.52f, 0.48f, 0.52f},
      {0, 3, "((0.500,0.500),(0.525,0.510),(0.525,0.490),(0.500,0.500))",
       "DrawText(0.535,0.510,\"T1\",0,0)", 0.48f, 0.535f + w, 0.48f, 0.52f},
  };
  for (const DirectionCase& c : cases) {
    std::unique_ptr<Timestamp> timestamp = LoadTimestamp("T1", c.orientation);
    TimestampFigure* figure = FigureOf(timestamp.get());
    ASSERT_EQ(figure->Direction(), c.direction) << c.orientation;
    EXPECT_EQ(Drawn(figure), (Lines{std::string("DrawPoly") + c.triangle, c.label}))
        << c.orientation;

    // Used by a requirement: the same triangle, filled.
    auto other = LoadTimestamp("T2", 90);
    // A requirement needs two timestamps, hence the second one. The requirement is deleted again
    // before either goes out of scope at the end of the round.
    Requirements()->AddRequirement(timestamp.get(), other.get(), "R", 1, 50);
    EXPECT_EQ(Drawn(figure), (Lines{std::string("DrawFilledPoly") + c.triangle, c.label}))
        << c.orientation;
    // FirstItem is the requirement just added only if the shared list was empty before.
    Requirements()->DeleteRequirement(Requirements()->Requirements()->FirstItem());
    // The fill is not remembered: once the requirement is gone, the outline returns.
    EXPECT_EQ(Drawn(figure).at(0), std::string("DrawPoly") + c.triangle) << c.orientation;

    float x_min, x_max, y_min, y_max;
    figure->GetBounds(&x_min, &x_max, &y_min, &y_max);
    EXPECT_NEAR(x_min, c.x_min, 1e-6) << c.orientation;
    EXPECT_NEAR(x_max, c.x_max, 1e-6) << c.orientation;
    EXPECT_NEAR(y_min, c.y_min, 1e-6) << c.orientation;
    EXPECT_NEAR(y_max, c.y_max, 1e-6) << c.orientation;
  }
}

TEST_F(TimestampFigureTest, AngleIsTakenByQuarterTurnsAndBroughtIntoOneTurn) {
  std::unique_ptr<Timestamp> timestamp = LoadTimestamp("", 0);
  TimestampFigure* figure = FigureOf(timestamp.get());
  // An angle counts for the quarter turn it falls in, so 89 acts as 0 and 179 as 90. Negative
  // angles wrap round: -1 is 359, and -450 + 720 = 270. The extremes of int check that the
  // wrapping does not overflow: 2147483647 leaves 127 after whole turns, and -2147483648 leaves
  // -128, which is 232. The latter is written as a subtraction because 2147483648 does not fit an
  // int.
  const int expected[][2] = {{0, 3},
                             {89, 3},
                             {90, 0},
                             {179, 0},
                             {180, 2},
                             {269, 2},
                             {270, 1},
                             {359, 1},
                             {360, 3},
                             {540, 2},
                             {-1, 1},
                             {-90, 1},
                             {-180, 2},
                             {-360, 3},
                             {-450, 1},
                             {2147483647, 0},
                             {-2147483647 - 1, 2}};
  for (const auto& e : expected) {
    figure->SetDirectionFromAngle(e[0]);
    EXPECT_EQ(figure->Direction(), e[1]) << e[0];
  }
}

TEST_F(TimestampFigureTest, UnnamedTimestampDrawsNoText) {
  std::unique_ptr<Timestamp> timestamp = LoadTimestamp("", 90);
  EXPECT_EQ(Drawn(FigureOf(timestamp.get())),
            (Lines{"DrawPoly((0.490,0.475),(0.500,0.500),(0.510,0.475),(0.490,0.475))"}));
  float x_min, x_max, y_min, y_max;
  FigureOf(timestamp.get())->GetBounds(&x_min, &x_max, &y_min, &y_max);
  // Above the point, the width of the bounds is that of the label alone. With no name it shrinks
  // to zero at 0.5, although the triangle reaches from 0.490 to 0.510.
  EXPECT_FLOAT_EQ(x_min, 0.5f);
  EXPECT_FLOAT_EQ(x_max, 0.5f);
  EXPECT_FALSE(FigureOf(timestamp.get())->IsResponsibility());
}

TEST_F(TimestampFigureTest, RequirementHighlightsBothOfItsTimestamps) {
  std::unique_ptr<Timestamp> first = LoadTimestamp("A", 90);
  std::unique_ptr<Timestamp> second = LoadTimestamp("B", 270);
  std::unique_ptr<Timestamp> bystander = LoadTimestamp("C", 0);
  Requirements()->AddRequirement(first.get(), second.get(), "R", 1, 50);
  ResponseTimeRequirement* requirement = Requirements()->Requirements()->FirstItem();
  requirement->Highlight();
  EXPECT_TRUE(FigureOf(first.get())->IsHighlighted());
  EXPECT_TRUE(FigureOf(second.get())->IsHighlighted());
  EXPECT_FALSE(FigureOf(bystander.get())->IsHighlighted());

  // Dark cyan symbol, black name.
  EXPECT_EQ(Drawn(FigureOf(first.get())),
            (Lines{"SetColour(21)",
                   "DrawFilledPoly((0.490,0.475),(0.500,0.500),(0.510,0.475),(0.490,0.475))",
                   "SetColour(0)", "DrawText(0.500,0.465,\"A\",0,1)"}));
  EXPECT_EQ(Drawn(FigureOf(second.get())).at(0), "SetColour(21)");
  // A result of 0 from rfind with start 0 means the text begins with "DrawPoly". The bystander is
  // therefore outlined, with no colour set first.
  EXPECT_EQ(Drawn(FigureOf(bystander.get())).at(0).rfind("DrawPoly", 0), 0u);

  // Selected wins over highlighted.
  FigureOf(first.get())->SetSelected();
  EXPECT_EQ(Drawn(FigureOf(first.get())),
            (Lines{"DrawSelectionMarks(0.500,0.500)", "SetColour(4)",
                   "DrawFilledPoly((0.490,0.475),(0.500,0.500),(0.510,0.475),(0.490,0.475))",
                   "SetColour(0)", "DrawText(0.500,0.465,\"A\",0,1)"}));

  // In a report neither colour shows.
  gPrinting = true;
  // The first timestamp is both selected and highlighted, the second only highlighted, so both
  // colours are put to the test.
  for (Timestamp* t : {first.get(), second.get()}) {
    RecordingPresentation recorder;
    FigureOf(t)->Draw(&recorder);
    EXPECT_FALSE(recorder.Contains("SetColour(21)")) << recorder.Text();
    EXPECT_FALSE(recorder.Contains("SetColour(4)")) << recorder.Text();
    EXPECT_FALSE(recorder.Contains("DrawSelectionMarks")) << recorder.Text();
  }
  gPrinting = false;

  requirement->Unhighlight();
  FigureOf(first.get())->ClearSelected();
  EXPECT_FALSE(FigureOf(second.get())->IsHighlighted());
  // The triangle stays filled, since the requirement still exists; only the colour is gone.
  EXPECT_EQ(Drawn(FigureOf(first.get())).at(0).rfind("DrawFilledPoly", 0), 0u);
}

TEST_F(TimestampFigureTest, UserMadeTimestampPointsUpAndOpensTheDialog) {
  auto timestamp = std::make_unique<Timestamp>();
  EXPECT_EQ(FigureOf(timestamp.get())->Direction(), 0);
  // The constructor alone must open the dialog, exactly once. This is asserted because the next
  // line reads the last record and expects the figure in it.
  ASSERT_EQ(Script().CountOf("CreateTimestampPoint"), 1);
  EXPECT_EQ(Script().Records().back().objects.at(0), timestamp->GetFigure());
}

// ---- Goal figure

TEST(GoalFigureTest, FramedRectangleWithTheNameAbove) {
  // These tests have no fixture to reset the flag, so it is set by hand.
  gPrinting = false;
  GoalTag tag(1, "G", 0.5f, 0.5f, nullptr);
  const Lines plain = {
      "DrawFilledPoly((0.490,0.512),(0.510,0.512),(0.510,0.488),(0.490,0.488),(0.490,0.512))",
      "SetColour(7)",
      "DrawFilledPoly((0.497,0.505),(0.503,0.505),(0.503,0.495),(0.497,0.495),(0.497,0.505))",
      "SetColour(0)", "DrawText(0.500,0.480,\"G\",0,1)"};
  EXPECT_EQ(Drawn(tag.GetFigure()), plain);

  tag.GetFigure()->SetSelected();
  // Selecting only puts two calls in front. The rest stays the same: the inner rectangle sets its
  // own colour, and the name is drawn after the return to 0.
  Lines selected = {"DrawSelectionMarks(0.500,0.500)", "SetColour(4)"};
  selected.insert(selected.end(), plain.begin(), plain.end());
  EXPECT_EQ(Drawn(tag.GetFigure()), selected);
  gPrinting = true;
  // The tag is still selected, so equality with the plain list shows that printing drops both
  // added calls.
  EXPECT_EQ(Drawn(tag.GetFigure()), plain);
  gPrinting = false;

  float x_min, x_max, y_min, y_max;
  tag.GetFigure()->GetBounds(&x_min, &x_max, &y_min, &y_max);
  // The name is one character long and centred, so it reaches half a character to either side of
  // 0.5.
  EXPECT_FLOAT_EQ(x_min, 0.5f - kScriptedCharacterWidth / 2);
  EXPECT_FLOAT_EQ(x_max, 0.5f + kScriptedCharacterWidth / 2);
  EXPECT_FLOAT_EQ(y_min, 0.465f);
  EXPECT_FLOAT_EQ(y_max, 0.52f);
  EXPECT_FALSE(tag.GetFigure()->IsResponsibility());
}

TEST(GoalFigureTest, CancelledNameBoxLeavesTheTagUnnamedAndWithoutText) {
  // The answer must be queued first, because the constructor itself asks for the name.
  Script().QueueInputText(false);
  GoalTag tag;
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the name for the goal tag|)");
  EXPECT_STREQ(tag.Name(), "");
  RecordingPresentation recorder;
  tag.GetFigure()->Draw(&recorder);
  // An empty name leaves out the text call altogether instead of drawing an empty string.
  EXPECT_EQ(recorder.CountOf("DrawText"), 0);

  Script().QueueInputText(true, "Named");
  GoalTag named;
  EXPECT_STREQ(named.Name(), "Named");
}

}  // namespace
