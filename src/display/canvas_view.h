// The view of the current map in the main window's canvas: zoom, the two fit modes, the scroll
// offsets and the visible part of the map, and the drawing of the whole canvas.
//
// The arithmetic lives here, away from the toolkit, so that it can be checked headless; the
// widgets it moves (scroll bars, the "Scale" choice, the tool buttons, the "Editing Mode"
// choice) and the screen back-end are reached through CanvasHost, which the program installs.
#ifndef TARVIK_DISPLAY_CANVAS_VIEW_H
#define TARVIK_DISPLAY_CANVAS_VIEW_H

#include <string>

class DisplayManager;
class Presentation;

// What the canvas module drives in the window. Every operation does nothing until the program
// installs its own host.
class CanvasHost {
 public:
  virtual ~CanvasHost() = default;

  // A scroll bar's bounds (0 to max) and the size of its slider, as a fraction of the range.
  virtual void SetScrollBar(bool horizontal, double max, double size) {
    (void)horizontal;
    (void)max;
    (void)size;
  }
  virtual void SetScrollValue(bool horizontal, double value) {
    (void)horizontal;
    (void)value;
  }

  // The "Scale" choice: show a preset item (1 to 9); add (or replace) and show the twelfth item
  // that tells the percentage a fit reached; take that item away again.
  virtual void ShowScaleItem(int item) { (void)item; }
  virtual void ShowFittedScale(const std::string& text) { (void)text; }
  virtual void RemoveFittedScale() {}

  // The screen back-end: the window's size, a new back pixmap of w x h pixels, the fonts for
  // a zoom scale.
  virtual void SetWindowSize(int w, int h) {
    (void)w;
    (void)h;
  }
  virtual void ResizeBackPixmap(int w, int h) {
    (void)w;
    (void)h;
  }
  virtual void SelectFontForScale(float scale) { (void)scale; }

  // Presses the tool's button (1 component, 2 path, 3 select) and releases the other two.
  virtual void PressToolButton(int tool) { (void)tool; }
  // Shows item 1 "Full Editing", 2 "Fix Components" or 3 "Fix All Positions" of the "Editing
  // Mode" choice, without running its callback.
  virtual void ShowEditingMode(int item) { (void)item; }
};

// Never null; null installs the host that does nothing. The caller keeps ownership.
CanvasHost* GetCanvasHost();
void SetCanvasHost(CanvasHost* host);

// ---- View state (pixels per map unit at 100 %, gScale, gScrollX/Y and the visible edges are in
// display/canvas_state.h).

// The preset item of the "Scale" choice in force (1 25 % ... 5 100 % ... 9 300 %).
extern int gZoomItem;
// A fit mode is in force; at most one is set.
extern bool gFitVirtualArea;
extern bool gFitMap;
// The canvas window's size in pixels, as last reported.
extern int gCanvasPixelWidth;
extern int gCanvasPixelHeight;
// The drawn area: the window cut to the virtual area at the current scale.
extern int gBackPixmapWidth;
extern int gBackPixmapHeight;
// Scroll bar values, in units of the drawn area's width and height, and their upper bounds.
extern float gScrollValueX;
extern float gScrollValueY;
extern double gScrollMaxX;
extern double gScrollMaxY;

// The virtual area (2 x 2 map units) at 100 %, in pixels.
constexpr int kVirtualAreaWidth = 1320;
constexpr int kVirtualAreaHeight = 1100;
// Items of the "Scale" choice past the nine presets.
constexpr int kFitVirtualAreaItem = 10;
constexpr int kFitMapItem = 11;
constexpr int kPresetCount = 9;

// The percentage of a preset item (1 to 9); 100 for any other item.
int PresetPercentage(int item);

// ---- Operations

// Makes the editor state the current one (start-up does it once).
void SetCurrentDisplayManager(DisplayManager* display_manager);

// Draws the whole canvas into the presentation: cleared, the current map's component references
// with the handles of the selected one, then its paths, figures, the path being drawn and a
// pending rubber band, then refreshed. Nothing without a presentation.
void DrawCanvasContents(Presentation* presentation);

// Recomputes the view for a canvas window of w x h pixels and redraws.
void UpdateCanvasGeometry(int w, int h);
// Item 1 to 9 a preset, 10 "Fit Virtual Area", 11 and above "Fit Map".
void SetZoom(int item);
void ZoomIn();
void ZoomOut();
void FitVirtualAreaToWindow();
void FitMapToWindow();
// gZoomItem := the first preset whose percentage exceeds the scale's (at most 9).
void NearestZoomItem(float scale);

// A scroll bar moved to bar_value (step 0), or an arrow key's step: 1 forward, 2 back, 0.1 of
// the range each, taken from the current value. Redraws when the offset changed.
void OnHorizontalScroll(double bar_value, int step);
void OnVerticalScroll(double bar_value, int step);
// Back to the top-left corner, without redrawing.
void ResetScrolling();
// The view a program starts with: 100 %, no fit, a window of 660 x 550 pixels, scrolled to the
// corner. Nothing is redrawn.
void ResetCanvasView();

#endif
