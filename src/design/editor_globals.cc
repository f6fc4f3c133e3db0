/*
 * Defines the shared editor variables with their start-up values. Every initialiser is a constant,
 * so the values are in place before the constructor of any namespace-scope object in another file
 * runs and may read them.
 */
#include "design/editor_globals.h"

DisplayManager* gDisplayManager = nullptr;
int gSelectionKind = kSelectionMap;
HyperedgeFigure* gSelectedFigure = nullptr;
PathStartMarker* gPathInProgress = nullptr;
PathLabel* gCurrentPathLabel = nullptr;
Timestamp* gLastTimestamp = nullptr;
Timestamp* gPreviousTimestamp = nullptr;
float gSelectionRadius = kSelectionRadiusSmall;
bool gPrinting = false;
bool gClearingDesign = false;
int gDeletingMap = 0;

int gShowDataPoints = 1;
int gAutomaticMapScaling = 0;
int gShowPathLabels = 0;
int gShowEnclosingWarnings = 1;
int gShowUnavailableTransformations = 0;
int gShowCompletePathname = 0;
int gShowStubIO = 1;
int gAutosaveInterval = 10;

bool gFixComponents = false;
bool gFixAllPositions = false;
int gDecoupleResizing = 0;
