/*
 * Holds the shared view state, starting unscrolled at scale 1, where 660 x 550 pixels span one map
 * unit each way.
 */
#include "display/canvas_state.h"

const int gCanvasWidth = 660;
const int gCanvasHeight = 550;
float gScale = 1.0f;
int gScrollX = 0;
int gScrollY = 0;
float gVisibleLeft = 0.0f;
float gVisibleTop = 0.0f;
float gVisibleRight = 1.0f;
float gVisibleBottom = 1.0f;
float gSplineDetail = 0.05f;
float gSplineDetailSetting = 0.05f;
bool gBranchLayoutEnabled = true;
