// Zoom, fitting and scrolling of the canvas, seen through the widgets and the back-end they move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "paths/transformation_manager.h"
#include "support/scripted_toolkit.h"

namespace {

// Each call overwrites the last value kept for its bar, so a test sees what the widgets ended up
// showing, not how often they were set.
class RecordingHost : public CanvasHost {
 public:
  void SetScrollBar(bool horizontal, double max, double size) override {
    (horizontal ? h_max : v_max) = max;
    (horizontal ? h_size : v_size) = size;
  }
  void SetScrollValue(bool horizontal, double value) override {
    (horizontal ? h_value : v_value) = value;
  }
  void ShowScaleItem(int item) override { shown_item = item; }
  void ShowFittedScale(const std::string& text) override {
    fitted_text = text;
    shown_item = 12;
  }
  void RemoveFittedScale() override { fitted_text.clear(); }
  void ResizeBackPixmap(int w, int h) override {
    pixmap_w = w;
    pixmap_h = h;
  }

  // No valid maximum, size or value is negative, so -1 tells a bar that was never set from one
  // that was set to 0.
  double h_max = -1, v_max = -1, h_size = -1, v_size = -1, h_value = -1, v_value = -1;
  int shown_item = 5;
  std::string fitted_text;
  int pixmap_w = 0, pixmap_h = 0;
};

class CanvasViewTest : public ::testing::Test {
 protected:
  // The host goes in first, so whatever the manager and the map send to it while being set up has
  // somewhere to go.
  void SetUp() override {
    SetCanvasHost(&host_);
    editor_ = new DisplayManager(TransformationManager::Instance());
    SetCurrentDisplayManager(editor_);
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
  }
  // The manager is deleted while the host is still installed, so any call made during its
  // destruction still finds one.
  void TearDown() override {
    delete editor_;
    SetCanvasHost(nullptr);
  }

  // A top-level component reference whose extent (its label space of 0.04 above it included)
  // is the box, so that the map's contents span it.
  void Content(float left, float top, float right, float bottom) {
    // The label space is taken off the height as well as added to the top: Content(0.5, 0.2, 0.7,
    // 1.0) places a reference at (0.5, 0.24), 0.2 wide and 0.76 high.
    const float label = 0.04f;
    map_->ComponentReferences()->Add(
        new ComponentReference(left, top + label, right - left, bottom - top - label, nullptr));
  }

  RecordingHost host_;
  DisplayManager* editor_ = nullptr;
  Map* map_ = nullptr;
};

TEST_F(CanvasViewTest, FullWindowAtHundredPercentShowsOneMapUnit) {
  UpdateCanvasGeometry(660, 550);
  EXPECT_FLOAT_EQ(gVisibleLeft, 0.0f);
  EXPECT_FLOAT_EQ(gVisibleRight, 1.0f);
  EXPECT_FLOAT_EQ(gVisibleBottom, 1.0f);
  // The whole area is two map units each way, 1320 x 1100 pixels at this scale. With one unit in
  // view, one is left to scroll over and the thumb covers half the bar.
  EXPECT_DOUBLE_EQ(host_.h_max, 1.0);
  EXPECT_DOUBLE_EQ(host_.v_max, 1.0);
  EXPECT_DOUBLE_EQ(host_.h_size, 0.5);
  EXPECT_DOUBLE_EQ(host_.v_size, 0.5);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(CanvasViewTest, PresetsGiveTheirScaleAndQuarterZoomShowsTheWholeArea) {
  // A scale is the square root of its percentage over 100, so 0.5 is 25 %, 0.7071 is 50 % and
  // 1.7321 is 300 %.
  const float expected[] = {0.5f,    0.5916f, 0.7071f, 0.8660f, 1.0f,
                            1.1180f, 1.2247f, 1.4142f, 1.7321f};
  for (int item = 1; item <= 9; ++item) {
    SetZoom(item);
    EXPECT_NEAR(gScale, expected[item - 1], 1e-4) << item;
    EXPECT_EQ(host_.shown_item, item);
  }
  // At scale 0.5 the area shrinks to 660 x 550 pixels and fills the window, which leaves nothing
  // to scroll.
  SetZoom(1);
  EXPECT_DOUBLE_EQ(host_.h_max, 0.0);
  EXPECT_DOUBLE_EQ(host_.h_size, 1.0);
  EXPECT_DOUBLE_EQ(host_.v_size, 1.0);
}

TEST_F(CanvasViewTest, FitVirtualAreaHalvesTheScaleAndShowsItsPercentage) {
  FitVirtualAreaToWindow();
  EXPECT_FLOAT_EQ(gScale, 0.5f);
  EXPECT_EQ(host_.fitted_text, "25%%");
  EXPECT_EQ(host_.shown_item, 12);
  EXPECT_TRUE(gFitVirtualArea);
  SetZoom(5);  // a preset ends the fit and takes the extra item away
  EXPECT_FALSE(gFitVirtualArea);
  EXPECT_EQ(host_.fitted_text, "");
}

TEST_F(CanvasViewTest, FitMapScalesToTheContentsAndCentresThem) {
  Content(0.5f, 0.2f, 0.7f, 1.0f);
  FitMapToWindow();
  // A margin of 0.015 on each side makes the contents 0.23 wide and 0.83 high. The height allows
  // the smaller scale, 1 / 0.83 = 1.2048, and its square gives the 145 %.
  EXPECT_NEAR(gScale, 1.0 / 0.83, 1e-4);
  EXPECT_EQ(host_.fitted_text, "145%%");
  const double ppu = 660.0 * gScale;
  const double left_gap = 0.485 * ppu - gScrollX;
  const double right_gap = 660.0 - (0.715 * ppu - gScrollX);
  // Both gaps come to about 239 pixels. The tolerance covers the offset being a whole number of
  // pixels.
  EXPECT_NEAR(left_gap, right_gap, 1.5);
  EXPECT_GT(left_gap, 100.0);
  EXPECT_EQ(gZoomItem, 7);  // 150 %, the first preset above

  // From a fitted scale, zooming in lands on the preset above it and does not skip to item 8.
  // Zooming out from the same fit goes to 125 %, the preset below.
  ZoomIn();
  EXPECT_EQ(gZoomItem, 7);
  EXPECT_NEAR(gScale * gScale, 1.5f, 1e-5);
  FitMapToWindow();
  ZoomOut();
  EXPECT_EQ(gZoomItem, 6);
}

TEST_F(CanvasViewTest, FitIsCappedAtThreeHundredPercentFromTheBoxCorner) {
  Content(0.6f, 0.6f, 0.65f, 0.62f);
  FitMapToWindow();
  // With margins the box is 0.08 wide, which alone would allow a scale of 12.5, so the cap
  // decides.
  EXPECT_FLOAT_EQ(gScale, std::sqrt(3.0f));
  EXPECT_EQ(host_.fitted_text, "300%%");
  // The view starts at the box's corner less the margin, 0.6 - 0.015 = 0.585, instead of being
  // centred. Across, that truncates to 668 pixels.
  EXPECT_EQ(gScrollX, static_cast<int>(0.585 * 660.0 * gScale));
  EXPECT_EQ(gScrollY, static_cast<int>(0.585 * 550.0 * gScale));
}

TEST_F(CanvasViewTest, ResizingWhileFittedFitsAgain) {
  Content(0.5f, 0.2f, 0.7f, 1.0f);
  FitMapToWindow();
  const float before = gScale;
  // The height was what limited the first fit, so doubling the window's height must raise the
  // scale.
  UpdateCanvasGeometry(660, 1100);
  EXPECT_GT(gScale, before);
  EXPECT_TRUE(gFitMap);
}

// The offsets never leave the scroll bars' range, whatever a fit or a bar asks for.
TEST_F(CanvasViewTest, ScrollOffsetsStayInsideTheScrollRange) {
  Content(0.0f, 0.0f, 0.1f, 0.9f);  // centring would start left of the area
  FitMapToWindow();
  EXPECT_EQ(gScrollX, 0);
  EXPECT_FLOAT_EQ(gScrollValueX, 0.0f);
  EXPECT_GE(gScrollY, 0);

  SetZoom(5);
  // Action 0 takes the value as a position, here cut to the maximum of 1.0, which is 660 pixels.
  OnHorizontalScroll(7.0, 0);  // beyond the bar's bound
  EXPECT_FLOAT_EQ(gScrollValueX, 1.0f);
  EXPECT_EQ(gScrollX, 660);
  OnVerticalScroll(-2.0, 0);
  EXPECT_EQ(gScrollY, 0);

  // At 50 % the area is 933 pixels wide and the window 660, so the offset of 660 has to come down
  // to 273 or less.
  SetZoom(3);  // zooming out keeps the pixel offset only where it is still in range
  EXPECT_LE(gScrollValueX, gScrollMaxX);
  EXPECT_LE(gScrollX, static_cast<int>(1320 * gScale) - gBackPixmapWidth);
  EXPECT_DOUBLE_EQ(host_.h_value, gScrollValueX);
}

TEST_F(CanvasViewTest, ArrowStepsStopAtTheEndsWithoutRedrawing) {
  UpdateCanvasGeometry(660, 550);
  // Action 1 steps forward by 0.1 of a map unit, 66 pixels at this scale, and action 2 steps back.
  OnHorizontalScroll(gScrollValueX, 1);
  EXPECT_NEAR(gScrollValueX, 0.1f, 1e-6);
  EXPECT_EQ(gScrollX, 66);
  EXPECT_NEAR(gVisibleLeft, 0.1f, 1e-6);
  // These bring the steps to thirteen where ten reach the end, so the last ones run into the
  // limit.
  for (int i = 0; i < 12; ++i) OnHorizontalScroll(gScrollValueX, 1);
  EXPECT_FLOAT_EQ(gScrollValueX, 1.0f);
  // Clearing the script drops the redraws counted so far, so the zeros below speak only for steps
  // that change nothing.
  Script().Reset();
  OnHorizontalScroll(gScrollValueX, 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);
  OnVerticalScroll(gScrollValueY, 2);  // already at the top
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);
}

TEST_F(CanvasViewTest, AWindowWiderThanTheAreaGetsACutDrawnArea) {
  SetZoom(1);  // 25 %: the area is 660 x 550 pixels
  UpdateCanvasGeometry(800, 700);
  // The drawn area is the smaller of window and area in each direction, while the canvas width
  // below keeps the window's 800.
  EXPECT_EQ(gBackPixmapWidth, 660);
  EXPECT_EQ(gBackPixmapHeight, 550);
  EXPECT_EQ(host_.pixmap_w, 660);
  EXPECT_EQ(host_.pixmap_h, 550);
  EXPECT_EQ(gCanvasPixelWidth, 800);
}

TEST_F(CanvasViewTest, ResetScrollingGoesToTheCornerWithoutRedrawing) {
  UpdateCanvasGeometry(660, 550);
  // Both bars are moved off the corner first, or the reset would have nothing to undo.
  OnHorizontalScroll(0.5, 0);
  OnVerticalScroll(0.5, 0);
  Script().Reset();
  ResetScrolling();
  EXPECT_EQ(gScrollX, 0);
  EXPECT_EQ(gScrollY, 0);
  EXPECT_FLOAT_EQ(gVisibleRight, 1.0f);
  EXPECT_DOUBLE_EQ(host_.h_value, 0.0);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);
}

struct NearestCase {
  float percent;
  int item;
};

TEST(NearestZoomItemTest, FirstPresetAboveTheFittedPercentage) {
  // A percentage equal to a preset counts as below the next one: 25 gives item 2 and 100 gives
  // item 6, while 99 still gives item 5.
  const NearestCase cases[] = {{20, 1}, {25, 2},  {34, 2},  {49, 3},  {74, 4},
                               {99, 5}, {100, 6}, {145, 7}, {199, 8}, {250, 9}};
  for (const NearestCase& c : cases) {
    NearestZoomItem(std::sqrt(c.percent / 100.0f));
    EXPECT_EQ(gZoomItem, c.item) << c.percent;
  }
}

}  // namespace
