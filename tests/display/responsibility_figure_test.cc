/*
 * Compares the text of recorded drawing calls, and the reported bounds, with what a
 * responsibility's figure should give. The fixture puts one ResponsibilityReference at (0.5, 0.5);
 * a test may add a named Responsibility, a label direction, an arrow or a selection, then reads
 * the calls of one drawing by their place in the list. A plain drawing is six calls: width 3, two
 * strokes of the cross, width 2, the name, colour 0. A highlight or a selection puts its calls in
 * front of these, so those tests look at the first entries.
 */
#include "display/responsibility_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "design/dynamic_arrow.h"
#include "design/editor_globals.h"
#include "design/responsibility.h"
#include "display/colour_table.h"
#include "paths/path_probe.h"
#include "paths/responsibility_reference.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

class ResponsibilityFigureTest : public PathModelTest {
 protected:
  void SetUp() override {
    PathModelTest::SetUp();
    reference_ = new ResponsibilityReference();
    reference_->GetFigure()->SetPosition(0.5f, 0.5f, true, false, false, false);
  }
  void TearDown() override {
    // gPrinting is global; clearing it here keeps a test that prints from changing the drawings of
    // later ones, even when it ends at a failed ASSERT.
    gPrinting = false;
    PathModelTest::TearDown();
  }

  // Replaces the reference's responsibility and returns the new one, so that a test can go on to
  // give it an arrow or verify it.
  Responsibility* Named(const char* name) {
    auto* responsibility = new Responsibility();
    responsibility->SetName(name);
    reference_->SetResponsibility(responsibility);
    return responsibility;
  }
  ResponsibilityFigure* Figure() {
    return static_cast<ResponsibilityFigure*>(reference_->GetFigure());
  }
  // The recorder is new for each drawing, so positions in the result count from that drawing's
  // first call.
  std::vector<std::string> Draw() {
    RecordingPresentation presentation;
    Figure()->Draw(&presentation);
    return presentation.Calls();
  }

  ResponsibilityReference* reference_ = nullptr;
};

TEST_F(ResponsibilityFigureTest, CrossAndNameOnTheRight) {
  Named("Send");
  Figure()->SetDirection(kLabelRight);
  EXPECT_EQ(Draw(), (std::vector<std::string>{
                        "SetLineWidth(3)",
                        "DrawLine(0.509,0.509,0.491,0.491)",
                        "DrawLine(0.491,0.509,0.509,0.491)",
                        "SetLineWidth(2)",
                        "DrawText(0.520,0.507,\"Send\",0,0)",
                        "SetColour(0)",
                    }));
}

TEST_F(ResponsibilityFigureTest, NamePlacesByDirectionAndUnnamedWithoutResponsibility) {
  const struct {
    int direction;
    const char* text;
  } cases[] = {
      {kLabelUp, "DrawText(0.500,0.483,\"Unnamed\",0,1)"},
      {kLabelDown, "DrawText(0.500,0.532,\"Unnamed\",0,1)"},
      {kLabelLeft, "DrawText(0.480,0.507,\"Unnamed\",0,2)"},
  };
  for (const auto& c : cases) {
    Figure()->SetDirection(c.direction);
    const std::vector<std::string> calls = Draw();
    // Stops before calls[4] could be read from a shorter list; the fifth of the six calls is the
    // name.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[4], c.text);
  }
}

TEST_F(ResponsibilityFigureTest, DynamicArrowReplacesTheCross) {
  Responsibility* responsibility = Named("Move");
  responsibility->SetDynamicArrow("move", "out", "", 0.05f);
  reference_->SetArrowPosition(0);
  const std::vector<std::string> calls = Draw();
  EXPECT_EQ(calls.front(), "DrawLine(0.500,0.500,0.500,0.460)");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetLineWidth(3)"), 0);
  // The closing SetColour(0) is last, so the name is second from the end however many calls the
  // arrow takes.
  EXPECT_EQ(calls[calls.size() - 2], "DrawText(0.500,0.483,\"Move\",0,1)");
}

TEST_F(ResponsibilityFigureTest, IncompleteAnnotationsDrawRedUntilTheHighlightIsReset) {
  Responsibility* responsibility = Named("Work");
  // The failed check, returning 0, is also what makes the next drawing red.
  EXPECT_EQ(responsibility->VerifyAnnotations(), 0);
  std::vector<std::string> calls = Draw();
  EXPECT_EQ(calls.front(), "SetColour(1)");
  EXPECT_EQ(calls.back(), "SetColour(0)");
  responsibility->ResetAnnotationHighlight();
  calls = Draw();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetColour(1)"), 0);
}

TEST_F(ResponsibilityFigureTest, SelectionShowsOnTheScreenOnly) {
  Named("Work");
  Figure()->SetSelected();
  std::vector<std::string> calls = Draw();
  EXPECT_EQ(calls[0], "DrawSelectionMarks(0.500,0.500)");
  EXPECT_EQ(calls[1], "SetColour(4)");
  gPrinting = true;
  calls = Draw();
  EXPECT_EQ(calls.front(), "SetLineWidth(3)");
}

TEST_F(ResponsibilityFigureTest, BoundsCoverTheNameOnItsSide) {
  Named("abcd");
  // Four characters wide. Above or below, the name spreads w / 2 to either side of 0.5; on the
  // left it ends at 0.48 and widens the box to 0.48 - w.
  const float w = 4 * kScriptedCharacterWidth;
  const struct {
    int direction;
    float x_min, x_max, y_min, y_max;
  } cases[] = {
      {kLabelUp, 0.5f - w / 2, 0.5f + w / 2, 0.468f, 0.52f},
      {kLabelDown, 0.5f - w / 2, 0.5f + w / 2, 0.48f, 0.532f},
      {kLabelLeft, 0.48f - w, 0.52f, 0.48f, 0.52f},
      {kLabelRight, 0.48f, 0.52f + w, 0.48f, 0.52f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    Figure()->SetDirection(c.direction);
    float x_min, x_max, y_min, y_max;
    Figure()->GetBounds(&x_min, &x_max, &y_min, &y_max);
    EXPECT_NEAR(x_min, c.x_min, 1e-6);
    EXPECT_NEAR(x_max, c.x_max, 1e-6);
    EXPECT_NEAR(y_min, c.y_min, 1e-6);
    EXPECT_NEAR(y_max, c.y_max, 1e-6);
  }
  EXPECT_TRUE(Figure()->IsResponsibility());
}

}  // namespace
