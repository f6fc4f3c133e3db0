/*
 * Checks that a loop's figure puts its four attachment points, its symbol and its label in the
 * right place for the eight orientations, and that the paths attached to it hear of changes. The
 * tests build a Loop, reach its figure through FigureOf and read back positions or the calls a
 * RecordingPresentation noted down. Where a path must be re-laid, a SpyPath has its changed flag
 * cleared first, so that a flag found set later comes from the step under test.
 */
#include "display/loop_figure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "display/path.h"
#include "paths/loop.h"
#include "paths/path_probe.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

constexpr float kX = 0.5f;
constexpr float kY = 0.5f;

struct OrientationCase {
  const char* name;
  // Indexed by attachment slot. Slots 2 and 3 are slots 0 and 1 shifted by 0.015 to the side the
  // loop lies on: in UPWARD_LEFT, slot 0 at (0, -0.015) gives slot 2 at (-0.015, -0.015).
  float attachments[4][2];          // offsets from the loop's position
  // y grows downwards, so an UP wedge ends at y 0.485, above the centre. Forward and backward rows
  // with the same side share one symbol and label and differ in their attachments; so do upward
  // and downward rows.
  std::vector<std::string> symbol;  // the three lines: main stretch, then the wedge
  std::string label;                // DrawText of a loop named "L1"
};

const OrientationCase kCases[] = {
    {"FORWARD_UP",
     {{0.015f, 0}, {-0.015f, 0}, {0.015f, -0.015f}, {-0.015f, -0.015f}},
     {"DrawLine(0.515,0.500,0.485,0.500)", "DrawLine(0.500,0.500,0.485,0.485)",
      "DrawLine(0.500,0.500,0.515,0.485)"},
     "DrawText(0.500,0.525,\"L1\",0,1)"},
    {"FORWARD_DOWN",
     {{0.015f, 0}, {-0.015f, 0}, {0.015f, 0.015f}, {-0.015f, 0.015f}},
     {"DrawLine(0.485,0.500,0.515,0.500)", "DrawLine(0.500,0.500,0.515,0.515)",
      "DrawLine(0.500,0.500,0.485,0.515)"},
     "DrawText(0.500,0.485,\"L1\",0,1)"},
    {"BACKWARD_UP",
     {{-0.015f, 0}, {0.015f, 0}, {-0.015f, -0.015f}, {0.015f, -0.015f}},
     {"DrawLine(0.515,0.500,0.485,0.500)", "DrawLine(0.500,0.500,0.485,0.485)",
      "DrawLine(0.500,0.500,0.515,0.485)"},
     "DrawText(0.500,0.525,\"L1\",0,1)"},
    {"BACKWARD_DOWN",
     {{-0.015f, 0}, {0.015f, 0}, {-0.015f, 0.015f}, {0.015f, 0.015f}},
     {"DrawLine(0.485,0.500,0.515,0.500)", "DrawLine(0.500,0.500,0.515,0.515)",
      "DrawLine(0.500,0.500,0.485,0.515)"},
     "DrawText(0.500,0.485,\"L1\",0,1)"},
    {"UPWARD_LEFT",
     {{0, -0.015f}, {0, 0.015f}, {-0.015f, -0.015f}, {-0.015f, 0.015f}},
     {"DrawLine(0.500,0.515,0.500,0.485)", "DrawLine(0.500,0.500,0.485,0.485)",
      "DrawLine(0.500,0.500,0.485,0.515)"},
     "DrawText(0.510,0.500,\"L1\",0,0)"},
    {"UPWARD_RIGHT",
     {{0, -0.015f}, {0, 0.015f}, {0.015f, -0.015f}, {0.015f, 0.015f}},
     {"DrawLine(0.500,0.515,0.500,0.485)", "DrawLine(0.500,0.500,0.515,0.485)",
      "DrawLine(0.500,0.500,0.515,0.515)"},
     "DrawText(0.490,0.500,\"L1\",0,2)"},
    {"DOWNWARD_LEFT",
     {{0, 0.015f}, {0, -0.015f}, {-0.015f, 0.015f}, {-0.015f, -0.015f}},
     {"DrawLine(0.500,0.515,0.500,0.485)", "DrawLine(0.500,0.500,0.485,0.485)",
      "DrawLine(0.500,0.500,0.485,0.515)"},
     "DrawText(0.510,0.500,\"L1\",0,0)"},
    {"DOWNWARD_RIGHT",
     {{0, 0.015f}, {0, -0.015f}, {0.015f, 0.015f}, {0.015f, -0.015f}},
     {"DrawLine(0.500,0.515,0.500,0.485)", "DrawLine(0.500,0.500,0.515,0.485)",
      "DrawLine(0.500,0.500,0.515,0.515)"},
     "DrawText(0.490,0.500,\"L1\",0,2)"},
};

// A path whose changed flag the test can clear, to see who sets it again.
class SpyPath : public Path {
 public:
  SpyPath() : Path(gDisplayManager, true) {}
  void ClearChanged() { changed_ = false; }
  bool Changed() const { return IsChanged(); }
};

class LoopFigureTest : public PathModelTest {
 protected:
  Loop* NewLoop(const char* orientation, const char* name = "") {
    return new Loop(1, name, kX, kY, nullptr, orientation, nullptr);
  }
  static LoopFigure* FigureOf(Loop* loop) { return static_cast<LoopFigure*>(loop->GetFigure()); }
};

TEST_F(LoopFigureTest, EachOrientationPlacesItsAttachmentsAndDrawsItsSymbol) {
  for (const OrientationCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Loop* loop = NewLoop(c.name, "L1");
    LoopFigure* figure = FigureOf(loop);
    EXPECT_STREQ(figure->OrientationName(), c.name);
    for (int index = 0; index < 4; ++index) {
      float x, y;
      // No attachment figure is registered here, so the positions must follow from the loop's own
      // position and orientation.
      figure->AttachmentPosition(index, &x, &y);
      EXPECT_NEAR(x, kX + c.attachments[index][0], 1e-6) << "index " << index;
      EXPECT_NEAR(y, kY + c.attachments[index][1], 1e-6) << "index " << index;
    }
    RecordingPresentation drawn;
    figure->Draw(&drawn);
    std::vector<std::string> expected = c.symbol;
    expected.push_back(c.label);
    // The lists are compared whole, so an extra call, such as a colour set before the symbol,
    // fails just as a missing one does.
    expected.push_back("SetColour(0)");
    EXPECT_EQ(drawn.Calls(), expected);
  }
}

TEST_F(LoopFigureTest, NewLoopFacesForwardUpWithoutLabelAndSelectedOneIsBlue) {
  Loop* loop = new Loop();
  LoopFigure* figure = FigureOf(loop);
  EXPECT_EQ(figure->Orientation(), 0);
  EXPECT_STREQ(figure->OrientationName(), "FORWARD_UP");
  EXPECT_EQ(figure->GetPath(), nullptr);
  figure->SetPosition(kX, kY, false, false, false, false);
  figure->SetSelected();
  RecordingPresentation drawn;
  figure->Draw(&drawn);
  EXPECT_EQ(drawn.Calls(),
            (std::vector<std::string>{"DrawSelectionMarks(0.500,0.500)", "SetColour(4)",
                                      "DrawLine(0.515,0.500,0.485,0.500)",
                                      "DrawLine(0.500,0.500,0.485,0.485)",
                                      "DrawLine(0.500,0.500,0.515,0.485)", "SetColour(0)"}));
  float x_min, x_max, y_min, y_max;
  // The box reaches 0.03 to each side of the centre, twice as far as the attachment points: 0.5 -
  // 0.03 = 0.47.
  figure->GetBounds(&x_min, &x_max, &y_min, &y_max);
  EXPECT_NEAR(x_min, 0.47f, 1e-6);
  EXPECT_NEAR(x_max, 0.53f, 1e-6);
  EXPECT_NEAR(y_min, 0.47f, 1e-6);
  EXPECT_NEAR(y_max, 0.53f, 1e-6);
}

TEST_F(LoopFigureTest, UnknownOrientationNameFallsBackToForwardUpWithWarning) {
  // Capturing must start before the loop is built, because the warning is written during
  // construction.
  testing::internal::CaptureStderr();
  Loop* loop = NewLoop("SIDEWAYS");
  const std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_EQ(FigureOf(loop)->Orientation(), 0);
  EXPECT_NE(warning.find("SIDEWAYS"), std::string::npos) << warning;
  // Names are compared exactly.
  EXPECT_EQ(LoopFigure::OrientationIndex("forward_down"), -1);
  EXPECT_EQ(LoopFigure::OrientationIndex("FORWARD_DOWN"), 1);
  // A null name means the default, 0, whereas a name that matches nothing gives -1, which is no
  // usable orientation.
  EXPECT_EQ(LoopFigure::OrientationIndex(nullptr), 0);
}

TEST_F(LoopFigureTest, AttachmentFollowsTheLoopAndItsDeathClearsItsSlot) {
  Loop* loop = NewLoop("FORWARD_UP");
  LoopFigure* figure = FigureOf(loop);
  auto* path = new SpyPath();
  // The loop re-lays its attachment paths when one stands in slot 0, as all four do on a map.
  path->AddFigure(new LoopNullFigure(figure, path, 0));
  auto* attachment = new LoopNullFigure(figure, path, 2);
  path->AddFigure(attachment);
  EXPECT_EQ(figure->Attachment(2), attachment);
  EXPECT_EQ(attachment->GetPath(), path);

  path->ClearChanged();
  figure->SetPosition(0.6f, 0.7f, false, false, false, false);
  EXPECT_TRUE(path->Changed()) << "moving the loop would leave the attachment's spline behind";
  float x, y;
  // Slot 2 of FORWARD_UP lies at (+0.015, -0.015), so a loop moved to (0.6, 0.7) carries its
  // attachment to (0.615, 0.685).
  attachment->GetPosition(&x, &y);
  EXPECT_NEAR(x, 0.615f, 1e-6);
  EXPECT_NEAR(y, 0.685f, 1e-6);

  // The destructor has two links to undo: the loop's slot 2 and the path's list, which shrinks
  // from two figures to one.
  delete attachment;
  EXPECT_EQ(figure->Attachment(2), nullptr);
  EXPECT_EQ(path->FigureList()->Size(), 1);
  // The loop goes on working without the attachment.
  figure->SetPosition(0.5f, 0.5f, false, false, false, false);
  figure->PathChanged();
  // An index beyond the last slot, 3, is answered with null.
  EXPECT_EQ(figure->Attachment(7), nullptr);
}

TEST_F(LoopFigureTest, LoopFigureDeletesTheAttachmentsStillRegistered) {
  Loop* loop = NewLoop("FORWARD_UP");
  Path* path = new Path(gDisplayManager, true);
  path->AddFigure(new LoopNullFigure(FigureOf(loop), path, 0));
  path->AddFigure(new LoopNullFigure(FigureOf(loop), path, 1));
  // Removing the loop takes its figure along, which deletes both attachments, and these leave the
  // path's list as they go. The path must still exist afterwards, since its list is read.
  loop->RemoveFromMap();
  // Left to leak before: a path never owns its figures. LeakSanitizer checks the rest.
  EXPECT_TRUE(path->FigureList()->IsEmpty());
}

TEST_F(LoopFigureTest, ChooseOrientationOffersTheEightAndChangesOnlyOnAChoice) {
  Loop* loop = NewLoop("FORWARD_UP");
  LoopFigure* figure = FigureOf(loop);
  auto* path = new SpyPath();
  // With slot 3 alone filled, the change of orientation has to reach the path from that slot;
  // nothing stands in slot 0 to pass it on.
  path->AddFigure(new LoopNullFigure(figure, path, 3));

  // The reply is queued before the call that opens the menu. 0 stands for closing it without a
  // choice; real entries count from 1.
  Script().QueuePopUpMenu(0);
  path->ClearChanged();
  figure->ChooseOrientation();
  EXPECT_EQ(figure->Orientation(), 0);
  EXPECT_FALSE(path->Changed());
  // The text is compared exactly, down to the small p in the fourth entry.
  EXPECT_EQ(Script().LastCall("PopUpMenu"),
            "PopUpMenu(|Forward Path - Loop Up|Forward Path - Loop Down|Backward Path - Loop Up|"
            "Backward path - Loop Down|Upward Path - Loop Left|Upward Path - Loop Right|"
            "Downward Path - Loop Left|Downward Path - Loop Right)");

  Script().QueuePopUpMenu(8);
  figure->ChooseOrientation();
  EXPECT_STREQ(figure->OrientationName(), "DOWNWARD_RIGHT");
  EXPECT_TRUE(path->Changed());
}

}  // namespace
