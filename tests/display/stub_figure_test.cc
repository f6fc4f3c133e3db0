/*
 * Checks the calls a stub's figure records when drawn, its bounds, and its ties to the paths that
 * run through it. Each test loads a Stub without a map and reaches the figure through it, so the
 * figure can be used only while the stub lives. Outline colour, line style and number of filled
 * shapes depend on the stub's type, sharing, annotation check and selection, and on the global
 * gPrinting, which the fixture clears before each test.
 */
#include "display/stub_figure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/editor_globals.h"
#include "display/path.h"
#include "paths/stub.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

using Lines = std::vector<std::string>;

// A loaded stub at (0.5, 0.5), outside any map: the figure needs nothing else.
std::unique_ptr<Stub> LoadStub(const char* name, int type, int shared) {
  return std::make_unique<Stub>(1, name, 0.5f, 0.5f, nullptr, type, shared, nullptr);
}

// The cast is unchecked: it relies on a Stub's figure being a StubFigure.
StubFigure* FigureOf(Stub* stub) { return static_cast<StubFigure*>(stub->GetFigure()); }

Lines Drawn(HyperedgeFigure* figure) {
  RecordingPresentation recorder;
  figure->Draw(&recorder);
  return recorder.Calls();
}

class StubFigureTest : public ::testing::Test {
 protected:
  void SetUp() override { gPrinting = false; }
};

// Left, bottom, right and top corner, with y growing downwards: 0.02 to either side of the stub's
// centre and 0.03 above and below it.
const char kDiamond[] = "((0.480,0.500),(0.500,0.530),(0.520,0.500),(0.500,0.470))";

TEST_F(StubFigureTest, SelectedStaticStubOnTheScreen) {
  // The inside is filled in colour 7, so the selection colour 4 has to be set again before the
  // outline.
  auto stub = LoadStub("S1", kStaticStub, 0);
  FigureOf(stub.get())->SetSelected();
  EXPECT_EQ(Drawn(FigureOf(stub.get())),
            (Lines{"DrawSelectionMarks(0.500,0.500)", "SetColour(4)", "SetColour(7)",
                   std::string("DrawFilledPoly") + kDiamond, "SetColour(4)",
                   std::string("DrawPoly") + kDiamond, "DrawText(0.500,0.465,\"S1\",0,1)",
                   "SetColour(0)"}));
}

TEST_F(StubFigureTest, DynamicSharedIncompleteAndUnnamedStubs) {
  struct Case {
    const char* name;
    int type;
    int shared;
    bool selected;
    bool printing;
    int outline;
    int polys;  // filled outlines drawn
  };
  // The outline is colour 1 for a stub that failed its check, 4 for a selected one and 0
  // otherwise. The third case is both failed and selected and expects 1, so the failed check wins;
  // the fourth is selected but printed and expects 0.
  const Case cases[] = {
      {"", kDynamicStub, 0, false, false, 1, 1},
      {"S", kStaticStub, 1, false, false, 0, 2},
      {"", kStaticStub, 0, true, false, 1, 1},  // incomplete: red even when selected
      {"S", kStaticStub, 0, true, true, 0, 1},  // printed: no selection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(c.type));
    auto stub = LoadStub(c.name, c.type, c.shared);
    if (c.name[0] == '\0') stub->VerifyAnnotations();  // an unnamed stub fails the check
    if (c.selected) FigureOf(stub.get())->SetSelected();
    gPrinting = c.printing;
    RecordingPresentation recorder;
    FigureOf(stub.get())->Draw(&recorder);
    const Lines calls = recorder.Calls();
    EXPECT_EQ(recorder.CountOf("DrawSelectionMarks"), c.selected && !c.printing ? 1 : 0);
    EXPECT_EQ(recorder.CountOf("DrawFilledPoly"), c.polys);
    EXPECT_EQ(recorder.CountOf("DrawText"), c.name[0] != '\0' ? 1 : 0);
    // The position must be above 0, as the call just before the outline is read to learn its
    // colour.
    const int outline_at = recorder.IndexOf("DrawPoly(");
    ASSERT_GT(outline_at, 0);
    EXPECT_EQ(calls[static_cast<std::size_t>(outline_at) - 1],
              "SetColour(" + std::to_string(c.outline) + ")");
    if (c.type == kDynamicStub) {
      EXPECT_EQ(calls.front(), "SetLineStyle(1)");
      EXPECT_NE(recorder.IndexOf("SetLineStyle(0)"), -1);
      // Style 0 may come back only after the outline, or the outline would lose the dynamic stub's
      // style.
      EXPECT_GT(recorder.IndexOf("SetLineStyle(0)"), outline_at);
    } else {
      EXPECT_EQ(recorder.CountOf("SetLineStyle"), 0);
    }
    EXPECT_EQ(calls.back(), "SetColour(0)");
  }
  gPrinting = false;
}

TEST_F(StubFigureTest, BoundsFollowTheNameWidth) {
  auto stub = LoadStub("S1", kStaticStub, 0);
  float x_min, x_max, y_min, y_max;
  FigureOf(stub.get())->GetBounds(&x_min, &x_max, &y_min, &y_max);
  EXPECT_NEAR(x_max - x_min, 2 * kScriptedCharacterWidth, 1e-6);
  EXPECT_FLOAT_EQ(y_min, 0.45f);
  EXPECT_FLOAT_EQ(y_max, 0.54f);
}

TEST_F(StubFigureTest, TheFigureKeepsItsSegmentsAndLeavesThemWhenDestroyed) {
  auto stub = LoadStub("S1", kStaticStub, 0);
  StubFigure* figure = FigureOf(stub.get());
  Path in(nullptr, true);
  Path out(nullptr, true);
  Path other(nullptr, true);
  in.AddFigure(figure);
  out.AddFigure(figure);
  // `other` comes in with the second call and gives way to `out` in the third, while `in` is
  // offered again; two paths must remain, with none listed twice.
  figure->ReplacePath(&in, nullptr);
  figure->ReplacePath(&other, nullptr);
  figure->ReplacePath(&out, &other);
  figure->SetPath(&other, true);  // ignored
  EXPECT_EQ(figure->GetPath(), nullptr);
  ASSERT_EQ(figure->GetPaths()->Size(), 2);

  // Recalculated first, so that the changed flags read below come from the move.
  in.Recalculate();
  out.Recalculate();
  figure->SetPosition(0.6f, 0.6f, false, false, false, false);
  EXPECT_TRUE(in.IsChanged());
  EXPECT_TRUE(out.IsChanged());

  // Destroys the figure too, so `figure` must not be used from here on. The paths are locals of
  // the test and can still be asked whether they were marked deleted.
  stub.reset();
  EXPECT_TRUE(in.IsDeleted());  // left without figures
  EXPECT_TRUE(out.IsDeleted());
}

}  // namespace
