/*
 * Draws through globals: it saves the canvas state in locals, sets it for printing with a visible
 * area of 0 to 2 both ways, calls DrawCanvasContents and restores it. gPrinting is not saved but
 * ends false.
 */
#include "designfile/whole_map.h"

#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/presentation.h"

void DrawWholeMap() {
  const int show_data_points = gShowDataPoints;
  const float left = gVisibleLeft;
  const float top = gVisibleTop;
  const float right = gVisibleRight;
  const float bottom = gVisibleBottom;
  PathStartMarker* path_in_progress = gPathInProgress;
  gShowDataPoints = 0;
  gVisibleLeft = 0.0f;
  gVisibleTop = 0.0f;
  gVisibleRight = 2.0f;
  gVisibleBottom = 2.0f;
  gPathInProgress = nullptr;
  gPrinting = true;
  DrawCanvasContents(gPresentation);
  gPrinting = false;
  gPathInProgress = path_in_progress;
  gVisibleLeft = left;
  gVisibleTop = top;
  gVisibleRight = right;
  gVisibleBottom = bottom;
  gShowDataPoints = show_data_points;
}
