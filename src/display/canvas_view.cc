#include "display/canvas_view.h"

#include <cmath>
#include <cstdio>

#include "design/component_manager.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/presentation.h"
#include "seam/main_window.h"

namespace {
// The "100 %" item, which a program starts with.
constexpr int kStartZoomItem = 5;
}  // namespace

int gZoomItem = kStartZoomItem;
bool gFitVirtualArea = false;
bool gFitMap = false;
int gCanvasPixelWidth = gCanvasWidth;
int gCanvasPixelHeight = gCanvasHeight;
int gBackPixmapWidth = gCanvasWidth;
int gBackPixmapHeight = gCanvasHeight;
float gScrollValueX = 0.0f;
float gScrollValueY = 0.0f;
double gScrollMaxX = 1.0;
double gScrollMaxY = 1.0;

namespace {

CanvasHost gSilentHost;
CanvasHost* gHost = &gSilentHost;

constexpr int kPresetPercentages[kPresetCount] = {25, 35, 50, 75, 100, 125, 150, 200, 300};

// Room left around the map's contents when the map is fitted to the window, in map units.
constexpr double kFitMargin = 0.015;
// A fit never zooms beyond 300 %.
constexpr double kMaxFitSquare = 3.0;
// The arrow keys scroll by a tenth of the drawn area.
constexpr double kScrollStep = 0.1;

double PixelsPerUnitX() { return static_cast<double>(gCanvasWidth) * gScale; }
double PixelsPerUnitY() { return static_cast<double>(gCanvasHeight) * gScale; }

void UpdateVisibleX() {
  gVisibleLeft = static_cast<float>(gScrollX / PixelsPerUnitX());
  gVisibleRight = static_cast<float>(gBackPixmapWidth / PixelsPerUnitX() + gVisibleLeft);
}

void UpdateVisibleY() {
  gVisibleTop = static_cast<float>(gScrollY / PixelsPerUnitY());
  gVisibleBottom = static_cast<float>(gBackPixmapHeight / PixelsPerUnitY() + gVisibleTop);
}

// The scroll value and pixel offset for a new drawn extent: the pixel offset stays where it
// can, and both are held inside the scroll bar's range, so that the view never shows what lies
// outside the virtual area.
void SettleScroll(bool horizontal, int extent, double max, float* value, int* offset) {
  if (*value > max) {
    *value = static_cast<float>(max);
    *offset = static_cast<int>(extent * static_cast<double>(*value));
  } else {
    *value = static_cast<float>(static_cast<double>(*offset) / extent);
  }
  if (*value < 0.0f) {
    *value = 0.0f;
    *offset = 0;
  } else if (*value > max) {
    *value = static_cast<float>(max);
    *offset = static_cast<int>(extent * static_cast<double>(*value));
  }
  gHost->SetScrollValue(horizontal, *value);
}

// Chooses gScale (and, for Fit Map, the scroll offsets) so that the virtual area or the map's
// contents fill a window of w x h pixels.
void Fit(int w, int h) {
  double sx = 0.0;
  double sy = 0.0;
  double left = 0.0, top = 0.0, right = 2.0, bottom = 2.0;
  if (gFitVirtualArea) {
    sx = static_cast<double>(w) / kVirtualAreaWidth;
    sy = static_cast<double>(h) / kVirtualAreaHeight;
  } else {
    Map* map = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
    if (map != nullptr) {
      float t, b, l, r;
      map->BoundingBox(&t, &b, &l, &r);
      left = l - kFitMargin > 0.0 ? l - kFitMargin : 0.0;
      top = t - kFitMargin > 0.0 ? t - kFitMargin : 0.0;
      right = r + kFitMargin < 2.0 ? r + kFitMargin : 2.0;
      bottom = b + kFitMargin < 2.0 ? b + kFitMargin : 2.0;
    }
    // A box without extent would zoom without end; the whole area stands in for it.
    if (right - left <= 0.0 || bottom - top <= 0.0) {
      left = top = 0.0;
      right = bottom = 2.0;
    }
    sx = w / ((right - left) * gCanvasWidth);
    sy = h / ((bottom - top) * gCanvasHeight);
  }
  const double s = sx < sy ? sx : sy;
  const bool capped = s * s > kMaxFitSquare;
  gScale = static_cast<float>(capped ? std::sqrt(kMaxFitSquare) : s);

  if (gFitMap) {
    gScrollValueX = 0.0f;
    gScrollValueY = 0.0f;
    if (!capped) {
      // Centre the box: half the slack on each side.
      const double slack_x = w / static_cast<double>(gCanvasWidth) / gScale - (right - left);
      const double slack_y = h / static_cast<double>(gCanvasHeight) / gScale - (bottom - top);
      gScrollX = static_cast<int>((left - slack_x / 2.0) * PixelsPerUnitX());
      gScrollY = static_cast<int>((top - slack_y / 2.0) * PixelsPerUnitY());
    } else {
      gScrollX = static_cast<int>(left * PixelsPerUnitX());
      gScrollY = static_cast<int>(top * PixelsPerUnitY());
    }
  }

  char text[32];
  std::snprintf(text, sizeof text, "%d%%%%", static_cast<int>(gScale * gScale * 100.0f));
  gHost->ShowFittedScale(text);
  gHost->SelectFontForScale(gScale);
  NearestZoomItem(gScale);
}

void Scroll(bool horizontal, double bar_value, int step) {
  float& value = horizontal ? gScrollValueX : gScrollValueY;
  const double max = horizontal ? gScrollMaxX : gScrollMaxY;
  double current = bar_value;
  if (current < 0.0) current = 0.0;
  if (current > max) current = max;
  value = static_cast<float>(current);
  if (step == 1 || step == 2) {
    double target = 0.0;
    if (step == 1) {
      target = value + kScrollStep < max ? value + kScrollStep : max;
    } else {
      target = value - kScrollStep > 0.0 ? value - kScrollStep : 0.0;
    }
    if (static_cast<float>(target) == value) return;
    value = static_cast<float>(target);
    gHost->SetScrollValue(horizontal, value);
  }
  if (horizontal) {
    gScrollX = static_cast<int>(gBackPixmapWidth * static_cast<double>(gScrollValueX));
    UpdateVisibleX();
  } else {
    gScrollY = static_cast<int>(gBackPixmapHeight * static_cast<double>(gScrollValueY));
    UpdateVisibleY();
  }
  RedrawCanvas();
}

}  // namespace

CanvasHost* GetCanvasHost() { return gHost; }

void SetCanvasHost(CanvasHost* host) { gHost = host != nullptr ? host : &gSilentHost; }

int PresetPercentage(int item) {
  if (item < 1 || item > kPresetCount) return 100;
  return kPresetPercentages[item - 1];
}

void SetCurrentDisplayManager(DisplayManager* display_manager) {
  gDisplayManager = display_manager;
}

void DrawCanvasContents(Presentation* presentation) {
  if (presentation == nullptr) return;
  presentation->Clear();
  if (gComponentManager != nullptr) gComponentManager->Draw(presentation);
  if (gDisplayManager != nullptr) gDisplayManager->Draw(presentation);
  presentation->Refresh();
}

void UpdateCanvasGeometry(int w, int h) {
  // A collapsed window still gets a drawn area of one pixel, so that nothing divides by zero.
  if (w < 1) w = 1;
  if (h < 1) h = 1;
  gCanvasPixelWidth = w;
  gCanvasPixelHeight = h;
  gHost->SetWindowSize(w, h);

  if (gFitVirtualArea || gFitMap) Fit(w, h);

  // The drawn area never exceeds the virtual area at this scale.
  const double area_width = kVirtualAreaWidth * static_cast<double>(gScale);
  const double area_height = kVirtualAreaHeight * static_cast<double>(gScale);
  if (w > area_width) w = static_cast<int>(area_width);
  if (h > area_height) h = static_cast<int>(area_height);
  if (w < 1) w = 1;
  if (h < 1) h = 1;

  gScrollMaxX = area_width / w - 1.0;
  gScrollMaxY = area_height / h - 1.0;
  if (gScrollMaxX < 0.0) gScrollMaxX = 0.0;
  if (gScrollMaxY < 0.0) gScrollMaxY = 0.0;
  gHost->SetScrollBar(true, gScrollMaxX, w / area_width);
  gHost->SetScrollBar(false, gScrollMaxY, h / area_height);

  SettleScroll(true, w, gScrollMaxX, &gScrollValueX, &gScrollX);
  SettleScroll(false, h, gScrollMaxY, &gScrollValueY, &gScrollY);

  const bool resized = w != gCanvasPixelWidth || h != gCanvasPixelHeight || w != gBackPixmapWidth ||
                       h != gBackPixmapHeight;
  gBackPixmapWidth = w;
  gBackPixmapHeight = h;
  UpdateVisibleX();
  UpdateVisibleY();
  if (resized) gHost->ResizeBackPixmap(w, h);

  RedrawCanvas();
}

void SetZoom(int item) {
  if (item < 1) return;
  if (gFitVirtualArea || gFitMap) {
    gFitVirtualArea = false;
    gFitMap = false;
    gHost->RemoveFittedScale();
  }
  if (item <= kPresetCount) {
    gHost->ShowScaleItem(item);
    gScale = static_cast<float>(std::sqrt(PresetPercentage(item) / 100.0));
    gHost->SelectFontForScale(gScale);
  } else if (item == kFitVirtualAreaItem) {
    gFitVirtualArea = true;
  } else {
    gFitMap = true;
  }
  UpdateCanvasGeometry(gCanvasPixelWidth, gCanvasPixelHeight);
}

void ZoomIn() {
  // From a fitted view the nearest item is the first preset above it; one step up from just
  // below it lands there.
  if (gFitVirtualArea || gFitMap) gZoomItem--;
  if (gZoomItem > kPresetCount - 1) return;
  gZoomItem++;
  SetZoom(gZoomItem);
}

void ZoomOut() {
  if (gZoomItem <= 1) return;
  gZoomItem--;
  SetZoom(gZoomItem);
}

void FitVirtualAreaToWindow() { SetZoom(kFitVirtualAreaItem); }

void FitMapToWindow() { SetZoom(kFitMapItem); }

void NearestZoomItem(float scale) {
  const float square = scale * scale;
  gZoomItem = kPresetCount;
  for (int item = 1; item < kPresetCount; ++item) {
    if (square < PresetPercentage(item) / 100.0f) {
      gZoomItem = item;
      return;
    }
  }
}

void OnHorizontalScroll(double bar_value, int step) { Scroll(true, bar_value, step); }

void OnVerticalScroll(double bar_value, int step) { Scroll(false, bar_value, step); }

void ResetScrolling() {
  gScrollValueX = 0.0f;
  gScrollValueY = 0.0f;
  gHost->SetScrollValue(true, 0.0);
  gHost->SetScrollValue(false, 0.0);
  gScrollX = 0;
  gScrollY = 0;
  UpdateVisibleX();
  UpdateVisibleY();
}

void ResetCanvasView() {
  gZoomItem = kStartZoomItem;
  gFitVirtualArea = false;
  gFitMap = false;
  gScale = 1.0f;
  gCanvasPixelWidth = gBackPixmapWidth = gCanvasWidth;
  gCanvasPixelHeight = gBackPixmapHeight = gCanvasHeight;
  gScrollMaxX = 1.0;
  gScrollMaxY = 1.0;
  ResetScrolling();
}
