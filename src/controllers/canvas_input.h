// The canvas's handling of the mouse and the keyboard, away from the toolkit: the program's X
// handlers translate each event into one of the calls below, which act on the editor state and
// the component references, call the design-changed hook and redraw.
#ifndef TARVIK_CONTROLLERS_CANVAS_INPUT_H
#define TARVIK_CONTROLLERS_CANVAS_INPUT_H

#include <cstdint>

class ComponentReference;
class HyperedgeFigure;
class Responsibility;

// ---- Tools and editing mode

enum CanvasTool : int { kComponentTool = 1, kPathTool = 2, kSelectTool = 3 };
// Set by the tool buttons' callbacks.
extern int gCanvasTool;

void SelectComponentTool();
void SelectPathTool();
void SelectSelectTool();
void SetFullEditing();
void SetFixComponents();
void SetFixAllPositions();

// ---- Input state

// A left-button drag is in progress (component or select tool); the design-changed hook does
// not autosave meanwhile.
extern bool gDragInProgress;
// The first motion of a select-tool drag is still to come.
extern bool gFirstDragMotion;
// A middle- or right-button drag that moves the selection is in progress.
extern bool gMoveDragInProgress;
// A Shift-click has chosen a second timestamp point; the last select-tool press had Shift.
extern bool gTimestampPairSelected;
extern bool gShiftClick;
// What the previous select-tool click found; only compared, never followed.
extern const HyperedgeFigure* gPreviousFigure;
extern const ComponentReference* gPreviousComponent;
// The pointer in map units, and in unscaled pixels (the 1320 x 1100 virtual area at 100 %).
extern float gPointerX;
extern float gPointerY;
extern int gPointerPixelX;
extern int gPointerPixelY;
// Map position of the last select-tool left press: the rubber band's fixed corner.
extern float gPressX;
extern float gPressY;
// Unscaled pixel position of the last press and of the last step of a moving drag.
extern int gLastMotionPixelX;
extern int gLastMotionPixelY;
// Start corner and previous corner, in unscaled pixels, of a component-tool rectangle.
extern int gNewComponentRect[4];
// X server time of the last select-tool left press that was not a double click; 0 for none.
extern std::uint32_t gLastPressTime;

// Two left presses at most this far apart are a double click.
constexpr std::uint32_t kDoubleClickMilliseconds = 300;
// The X server's clock (milliseconds, wrapping at 32 bits) of two presses.
bool IsDoubleClick(std::uint32_t press_time, std::uint32_t last_press_time);

// From window pixels of an event: the pointer in map units and unscaled pixels.
void UpdatePointerPosition(int px, int py);
// An unscaled pixel distance in map units.
float PixelsToMapX(int d);
float PixelsToMapY(int d);

// gSelectedFigure := figure (the editor state's active figure follows the figure it sets).
void SetGlobalActiveFigure(HyperedgeFigure* figure);

// The description field shows the responsibility's description again when the selected figure
// is a reference of it (after the responsibility dialog changed it).
void UpdateResponsibilityDescriptionField(Responsibility* responsibility);

// The label of the main window's description field for an element type and a component kind.
const char* ElementDescriptionLabel(int edge_type);
const char* ComponentDescriptionLabel(int component_kind);

// ---- Keys

enum class CanvasKey {
  kNone,
  kFollowPath,
  kComponentTool,
  kPathTool,
  kSelectTool,
  kFullEditing,
  kFixComponents,
  kFixAllPositions,
  kGoForward,
  kGoBack,
  kMoveToFront,
  kSelectAll,
  kFitVirtualArea,
  kFitMap,
  kZoomIn,
  kZoomOut,
  kClearSelection,
  kDelete,
  kLeft,
  kRight,
  kUp,
  kDown,
};

// The key of an X key symbol (Latin-1 symbols are their characters); kNone for any other.
CanvasKey KeyForSymbol(unsigned long keysym);
// Zooming and scrolling only look; everything else edits or navigates, and waits while a
// dialog is open, so that the dialog's element is never freed or replaced under it.
bool KeyWorksWhileDialogOpen(CanvasKey key, bool shift);
void HandleCanvasKey(CanvasKey key, bool shift);

// ---- Mouse. Buttons 1 left, 2 middle, 3 right; positions in window pixels.

void HandleCanvasPress(int button, int px, int py, std::uint32_t time, bool shift, bool control);
void HandleCanvasRelease(int button, int px, int py);
// One motion step; the caller hands over only the latest of the queued motion events.
void HandleCanvasMotion(int px, int py);

// The pop-up of a single selected component reference.
void ShowComponentPopUp();

#endif
