// Process-wide state of the editor that the model, the drawing code and the toolkit code share.
//
// It lives in the core library because the model reads and clears it (a destroyed figure clears
// gSelectedFigure, a destroyed timestamp clears gLastTimestamp, the map destructor raises
// gDeletingMap); the toolkit code sets most of it.
#ifndef TARVIK_DESIGN_EDITOR_GLOBALS_H
#define TARVIK_DESIGN_EDITOR_GLOBALS_H

#include "seam/modal_state.h"

class DisplayManager;
class HyperedgeFigure;
class PathStartMarker;
class PathLabel;
class Timestamp;

// The editor state of the one open design.
extern DisplayManager* gDisplayManager;

// What the main window's name and description fields show.
enum SelectionKind : int { kSelectionMap = 0, kSelectionElement = 1, kSelectionComponent = 2 };
extern int gSelectionKind;

// The figure the canvas handlers and the main window's fields work on (the last clicked one).
extern HyperedgeFigure* gSelectedFigure;

// The first point of a path being drawn with the path tool, or null.
extern PathStartMarker* gPathInProgress;

// The path label that new empty points take.
extern PathLabel* gCurrentPathLabel;

// The last two timestamp points clicked on the canvas, or null.
extern Timestamp* gLastTimestamp;
extern Timestamp* gPreviousTimestamp;

// Pick radius in map units: 0.03, or 0.044 with "Large Selection Radius".
constexpr float kSelectionRadiusSmall = 0.03f;
constexpr float kSelectionRadiusLarge = 0.044f;
extern float gSelectionRadius;

// Set while the report or a graphics file is drawn: no selection colours, stub I/O always shown.
extern bool gPrinting;

// gDialogOpen: see seam/modal_state.h.

// Set while the whole design is cleared: stub and timer destructors skip unlinking from other
// maps, navigation and timeout variables.
extern bool gClearingDesign;

// Above 0 while a map is destroyed: element and component-reference destructors skip unlinking.
extern int gDeletingMap;

// ---- Options menu settings (each toggle 0 or 1; they live for one run).
extern int gShowDataPoints;                  // 1
extern int gAutomaticMapScaling;             // 0
extern int gShowPathLabels;                  // 0
extern int gShowEnclosingWarnings;           // 1
extern int gShowUnavailableTransformations;  // 0
extern int gShowCompletePathname;            // 0
extern int gShowStubIO;                      // 1
extern int gAutosaveInterval;                // minutes; 10

// ---- Editing mode: both clear "Full Editing", the first "Fix Components", both "Fix All
// Positions". gDecoupleResizing is the Components menu toggle "Decouple Resizing".
extern bool gFixComponents;
extern bool gFixAllPositions;
extern int gDecoupleResizing;

#endif
