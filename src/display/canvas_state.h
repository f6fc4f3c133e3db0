// The canvas view state: zoom, scroll offsets and the visible part of the map.
//
// It is model-side data: the drawing code (splines, figures, component references) reads the
// visible edges to skip what lies outside the window, and the report and the graphics batch set
// them to the whole map while they draw. The canvas handlers that change them live with the
// toolkit code.
#ifndef TARVIK_DISPLAY_CANVAS_STATE_H
#define TARVIK_DISPLAY_CANVAS_STATE_H

// Pixels per map unit at 100 % zoom; the map area of 2 x 2 units is 1320 x 1100 pixels.
extern const int gCanvasWidth;   // 660
extern const int gCanvasHeight;  // 550

// The zoom scale; the percentage shown to the user is its square times 100.
extern float gScale;

// Scroll offsets in pixels, subtracted by the screen transform.
extern int gScrollX;
extern int gScrollY;

// The visible part of the map in map units.
extern float gVisibleLeft;
extern float gVisibleTop;
extern float gVisibleRight;
extern float gVisibleBottom;

// The spline sampling step in force, and the one chosen in the Options menu. A drag coarsens
// the first to at least 0.5 and the release puts the setting back.
extern float gSplineDetail;
extern float gSplineDetailSetting;

// While false, or-fork, or-join and synchronisation figures do not lay out their branches; the
// editor clears it while it adds a branch and lays the branches out once afterwards.
extern bool gBranchLayoutEnabled;

#endif
