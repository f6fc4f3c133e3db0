/*
 * Turns mouse and key events on the canvas into selections, drags, new components, path points and
 * menu commands, passing the work on to the display manager and the component manager. A left
 * press is dispatched by the current tool and leaves its state in globals; motion reads that state
 * to decide what to drag, and release completes the change and clears it. Middle and right buttons
 * open menus for the selection or start a separate drag that moves it. Pointer positions are
 * converted once per event, into map units for figures and into pixels without zoom for rectangles
 * and distances. An open dialog holds back presses, releases, drags and the keys that could alter
 * what it edits.
 */
#include "controllers/canvas_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/responsibility.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/hyperedge_figure.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"
#include "paths/responsibility_reference.h"
#include "paths/timestamp.h"
#include "seam/dialogs.h"
#include "seam/editor_window.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

// The state below outlives a single event: a press sets it, and motion, release or the next press
// reads it.
int gCanvasTool = kSelectTool;
bool gDragInProgress = false;
bool gFirstDragMotion = false;
// Belongs to the middle and right buttons, which move the whole selection; gDragInProgress belongs
// to the left button.
bool gMoveDragInProgress = false;
// Set when a Shift click completes a pair of different timestamps; OtherPress then offers the menu
// for that pair.
bool gTimestampPairSelected = false;
bool gShiftClick = false;
// This pointer and the next are compared by address here to tell whether a press hit something
// else than the press before; they are not followed.
const HyperedgeFigure* gPreviousFigure = nullptr;
const ComponentReference* gPreviousComponent = nullptr;
// Map units: the fraction of the canvas size, with scroll and zoom taken out.
float gPointerX = 0.0f;
float gPointerY = 0.0f;
// Pixels with scroll added and zoom divided out, so they are not window coordinates.
int gPointerPixelX = 0;
int gPointerPixelY = 0;
float gPressX = 0.0f;
float gPressY = 0.0f;
int gLastMotionPixelX = -1;
int gLastMotionPixelY = -1;
// Press corner x and y, then opposite corner x and y, in the same unzoomed pixels as
// gPointerPixelX and gPointerPixelY.
int gNewComponentRect[4] = {0, 0, 0, 0};
// Zero means there is no earlier press to pair with.
std::uint32_t gLastPressTime = 0;

namespace {

// A left-button drag that moved a figure or a component is one change: the design-changed hook
// runs once more as it ends, when the autosave copy may be written with what the drag did.
bool gDragMoved = false;

// A new design starts with no press, drag or earlier click to compare with.
void ForgetPressesAndDrags() {
  gDragInProgress = false;
  gFirstDragMotion = false;
  gDragMoved = false;
  gMoveDragInProgress = false;
  gTimestampPairSelected = false;
  gShiftClick = false;
  gPreviousFigure = nullptr;
  gPreviousComponent = nullptr;
  gPointerX = gPointerY = 0.0f;
  gPointerPixelX = gPointerPixelY = 0;
  gPressX = gPressY = 0.0f;
  gLastMotionPixelX = gLastMotionPixelY = -1;
  for (int& corner : gNewComponentRect) corner = 0;
  gLastPressTime = 0;
}

// The tool is the user's choice for the run; a program starts with the select tool.
void PutBackSelectTool() { gCanvasTool = kSelectTool; }

// The initializer registers both steps before the program's own work starts. Because of the &&,
// the second is registered only if the first call returns true.
[[maybe_unused]] const bool kResetsAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetPressesAndDrags) &&
    AddResetStep(ResetScope::kSettings, PutBackSelectTool);

// A drag samples the splines at least this coarsely, so that dragged paths redraw fast.
constexpr float kDragSplineDetail = 0.5f;
// Shift with an arrow key moves the selection this far, in map units.
constexpr float kKeyMoveStep = 0.01f;

// X key symbols of the keys the canvas knows besides the Latin-1 characters.
constexpr unsigned long kKeyPageUp = 0xff55;
constexpr unsigned long kKeyPageDown = 0xff56;
constexpr unsigned long kKeyEscape = 0xff1b;
constexpr unsigned long kKeyDelete = 0xffff;
constexpr unsigned long kKeyLeft = 0xff51;
constexpr unsigned long kKeyUp = 0xff52;
constexpr unsigned long kKeyRight = 0xff53;
constexpr unsigned long kKeyDown = 0xff54;

// Indexed by edge type, so the order must follow the type numbers. If kEdgeTypeCount grew without
// a new entry here, the last elements would be null pointers, and ElementDescriptionLabel would
// return one.
const char* const kElementLabels[kEdgeTypeCount] = {
    "",
    "",
    "Description of Empty Point",
    "Description of OR Fork",
    "Description of OR Join",
    "Description of Responsibility",
    "Description of End Point",
    "Description of Start Point",
    "Description of Stub",
    "Description of Synchronization",
    "Description of Timer",
    "Description of Waiting Place",
    "Description of Timestamp Point",
    "Description of Goal Tag",
    "Description of Loop",
};

// Indexed by component kind. The length follows from the list, and ComponentDescriptionLabel
// derives its range check from it.
const char* const kComponentLabels[] = {
    "Description of Team", "Description of Object", "Description of Process", "Description of ISR",
    "Description of Pool", "Description of Agent",  "Description of Other",
};

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

void ShowDescription(const char* text, const char* label) {
  GetEditorWindow()->ShowDescription(TextOrEmpty(text), label);
}

// The selection kind changes even when there is no display manager to show the text.
void ShowMapDescription() {
  gSelectionKind = kSelectionMap;
  if (gDisplayManager != nullptr) gDisplayManager->ShowMapDescription();
}

// Choosing the current tool again returns at once and leaves the selection alone. Changing to the
// component or path tool clears it, while changing back to the select tool does not.
void SelectTool(int tool) {
  if (gCanvasTool == tool) return;
  GetCanvasHost()->PressToolButton(tool);
  gCanvasTool = tool;
  if (tool != kSelectTool && gDisplayManager != nullptr) gDisplayManager->ClearSelection();
}

// The two flags are separate, but fixing all positions sets both, so code that tests
// gFixComponents alone also holds in that mode. The item number tells the host which mode to show.
void SetEditingMode(bool fix_components, bool fix_all, int item) {
  gFixComponents = fix_components;
  gFixAllPositions = fix_all;
  GetCanvasHost()->ShowEditingMode(item);
}

// Figures and components are selected in two different managers, so both have to be asked.
bool HasAnySelection() {
  if (gDisplayManager != nullptr && !gDisplayManager->Selection()->IsEmpty()) return true;
  return gComponentManager != nullptr && gComponentManager->HasSelectedComponents();
}

void MoveSelectionBy(float dx, float dy) {
  // Nothing selected: nothing moves, and the design must not count as changed.
  if (gDisplayManager == nullptr || !HasAnySelection()) return;
  gDisplayManager->MoveSelection(dx, dy);
}

// ---- Left button with the select tool

void NoteTimestampClick(Hyperedge* element) {
  // Keeps the last two different timestamps clicked. Click A, then Shift click B: previous becomes
  // A, last becomes B, and the pair is set. Clicking B again makes both equal, so previous is
  // cleared and no pair is reported. gShiftClick must already describe the current press when this
  // runs.
  if (!IsOfType(element, kEdgeTimestamp)) return;
  auto* timestamp = static_cast<Timestamp*>(element);
  if (gLastTimestamp != nullptr) gPreviousTimestamp = gLastTimestamp;
  gLastTimestamp = timestamp;
  if (gPreviousTimestamp == gLastTimestamp) gPreviousTimestamp = nullptr;
  if (gPreviousTimestamp != nullptr && gShiftClick) gTimestampPairSelected = true;
}

void SelectPress(float x, float y, std::uint32_t time, bool shift, bool control) {
  // A double click edits and returns before any drag state is set. It also leaves gLastPressTime
  // as it was, so a third quick press is still measured from the first one.
  if (IsDoubleClick(time, gLastPressTime)) {
    if (gDisplayManager != nullptr) gDisplayManager->EditFigureAt(x, y);
    // Tested after EditFigureAt, so that the component editor does not open on top of a dialog
    // that call may have raised.
    if (gSelectedComponent != nullptr && gDialogOpen == 0)
      EditComponentAttributes(gSelectedComponent);
    return;
  }
  gLastPressTime = time;
  gLastMotionPixelX = gPointerPixelX;
  gLastMotionPixelY = gPointerPixelY;
  // The fixed corner of a rubber band, should this press turn into one.
  gPressX = x;
  gPressY = y;
  gDragInProgress = true;
  // Lets a figure drag mark the design at its first step instead of at each motion event.
  gFirstDragMotion = true;
  gDragMoved = false;
  gMoveDragInProgress = false;
  // A larger value means coarser sampling: a detail of 0.1 is raised to 0.5, while 0.8 stays.
  // HandleCanvasRelease puts the user's setting back.
  if (gSplineDetail < kDragSplineDetail) gSplineDetail = kDragSplineDetail;

  // A press on a handle stops here, with the drag already armed, because the code below would
  // clear the selection that the handle belongs to.
  if (gComponentManager != nullptr && gComponentManager->FindHandleAt(x, y) != 0) return;

  DisplayManager* editor = gDisplayManager;
  if (editor == nullptr) return;
  // Must be reset before NoteTimestampClick, which can set it again for this press.
  gTimestampPairSelected = false;
  if (shift) {
    gShiftClick = true;
  } else if (control) {
    // A Control drag draws a rubber band whatever lies under the pointer.
    editor->ClearSelection();
    // With both pointers null, DragWithSelectTool falls through to its rubber band branch.
    gSelectedFigure = nullptr;
    gSelectedComponent = nullptr;
    return;
  } else {
    // A plain press starts a new selection; with Shift the earlier one is kept and added to. Shift
    // is tested first, so it wins when Control is held too.
    editor->ClearSelection();
    gShiftClick = false;
  }

  gSelectedFigure = editor->FindFigureAt(x, y);
  // Compared before gPreviousFigure is overwritten. A press that leaves a figure for empty canvas
  // also counts as a change, since null differs from the old pointer.
  bool redraw = gSelectedFigure != gPreviousFigure;
  if (gSelectedFigure != nullptr) {
    editor->ToggleSelection(gSelectedFigure);
    NoteTimestampClick(gSelectedFigure->GetHyperedge());
  }
  gPreviousFigure = gSelectedFigure;

  // A figure takes precedence: components are looked up only when no figure lies under the
  // pointer.
  if (gSelectedFigure != nullptr) {
    if (redraw) RedrawCanvas();
    Hyperedge* element = gSelectedFigure->GetHyperedge();
    if (element == nullptr) return;
    element->DisplayConditions();
    gSelectionKind = kSelectionElement;
    ShowDescription(element->GetDescription(), ElementDescriptionLabel(element->EdgeType()));
    return;
  }

  ClearConditionPanel();
  gSelectedComponent =
      gComponentManager != nullptr ? gComponentManager->SelectReferenceAt(x, y) : nullptr;
  // Shift on the same component changes whether it is selected although the pointer compares
  // equal, so it forces a redraw.
  if (gSelectedComponent != gPreviousComponent || shift) redraw = true;
  gPreviousComponent = gSelectedComponent;
  if (gSelectedComponent != nullptr) {
    gComponentManager->ToggleSelection(gSelectedComponent);
    gSelectionKind = kSelectionComponent;
    Component* component = gSelectedComponent->ReferencedComponent();
    // A reference without a component shows an empty text under the label of kind 0.
    ShowDescription(component != nullptr ? component->Description() : nullptr,
                    ComponentDescriptionLabel(component != nullptr ? component->Kind() : 0));
  } else {
    // Reached with Shift as well, so a Shift click on empty canvas drops the selection gathered so
    // far.
    editor->ClearSelection();
    ShowMapDescription();
  }
  if (redraw) RedrawCanvas();
}

void LeftPress(float x, float y, std::uint32_t time, bool shift, bool control) {
  switch (gCanvasTool) {
    case kComponentTool:
      gDragInProgress = true;
      // Both corners start at the pointer, so the rectangle has no size until the first motion.
      gNewComponentRect[0] = gNewComponentRect[2] = gPointerPixelX;
      gNewComponentRect[1] = gNewComponentRect[3] = gPointerPixelY;
      MarkDesignModified();
      RedrawCanvas();
      return;
    case kPathTool:
      if (gDisplayManager == nullptr) return;
      // The first press of a path starts a line; while a path is current or in progress, later
      // presses extend it.
      if (gDisplayManager->CurrentPath() != nullptr || gPathInProgress != nullptr) {
        gDisplayManager->AddPathPoint(x, y);
      } else {
        gDisplayManager->StartPathLine(x, y);
      }
      MarkDesignModified();
      RedrawCanvas();
      return;
    default:
      SelectPress(x, y, time, shift, control);
  }
}

// ---- Middle or right button

void OtherPress(bool control) {
  DisplayManager* editor = gDisplayManager;
  if (editor == nullptr) return;
  // UseSelectedPath is asked only with the select tool. Control skips the menu and goes on to the
  // move drag below, but it is tested last, so the call is made in that case too.
  if (gCanvasTool == kSelectTool && editor->UseSelectedPath() != 0 && !control) {
    // The timestamp pair is tested first and uses the remembered timestamps rather than the first
    // and second selected figures.
    if (gTimestampPairSelected) {
      editor->DoubleSelectionMenu(gPreviousTimestamp, gLastTimestamp);
      return;
    }
    if (editor->HasSingleSelection()) {
      editor->SingleSelectionMenu(editor->FirstSelectedFigure()->GetHyperedge());
    } else {
      editor->DoubleSelectionMenu(editor->FirstSelectedFigure()->GetHyperedge(),
                                  editor->SecondSelectedFigure()->GetHyperedge());
    }
    // When the chosen command has left a dialog open, no redraw is made here.
    if (gDialogOpen == 0) RedrawCanvas();
    return;
  }
  // No path menu applied, so the press starts moving the selection. The pixels stored next are the
  // base from which the first motion measures its distance.
  gMoveDragInProgress = true;
  gLastMotionPixelX = gPointerPixelX;
  gLastMotionPixelY = gPointerPixelY;
  if ((gCanvasTool == kSelectTool || gCanvasTool == kComponentTool) &&
      editor->OnlyComponentSelected()) {
    ShowComponentPopUp();
    // This press served the menu, so pointer motion after it must not move the component.
    gMoveDragInProgress = false;
  }
}

// ---- Motion

void DragWithSelectTool(float x, float y) {
  if (gSelectedFigure != nullptr && gSelectedComponent == nullptr && !gFixAllPositions) {
    // The first step marks the design; the copy waits for the end of the drag.
    if (gFirstDragMotion) {
      MarkDesignModified();
      gFirstDragMotion = false;
    }
    gDragMoved = true;
    gSelectedFigure->SetPosition(x, y, true, true, true, true);
    RedrawCanvas();
    return;
  }
  // Blocked by either editing mode flag and by the component's own fixed state. Unlike a figure
  // drag, this marks the design at each step.
  if (!gFixComponents && !gFixAllPositions && gSelectedComponent != nullptr &&
      gSelectedFigure == nullptr && !gSelectedComponent->IsFixed()) {
    MarkDesignModified();
    gDragMoved = true;
    if (gComponentManager != nullptr) gComponentManager->Drag(x, y);  // redraws
    return;
  }
  // Both pointers must be null: dragging a figure or component that is held fixed does nothing and
  // does not start a rubber band.
  if (gSelectedFigure == nullptr && gSelectedComponent == nullptr && gDisplayManager != nullptr) {
    gDisplayManager->RubberBandSelect(gPresentation, gPressX, gPressY, x, y);  // redraws
  }
}

void DragWithComponentTool() {
  // Only the opposite corner follows the pointer; the press corner in elements 0 and 1 stays.
  gNewComponentRect[2] = gPointerPixelX;
  gNewComponentRect[3] = gPointerPixelY;
  MarkDesignModified();
  // A full redraw wipes the previous rectangle; the new one is drawn over it.
  RedrawCanvas();
  if (gComponentManager == nullptr || gPresentation == nullptr) return;
  // Press corner, opposite corner and pointer. The last two pairs are equal here because the
  // opposite corner was just set from the pointer.
  int rectangle[6] = {gNewComponentRect[0], gNewComponentRect[1], gNewComponentRect[2],
                      gNewComponentRect[3], gPointerPixelX,       gPointerPixelY};
  gComponentManager->DrawRubberBand(gPresentation, rectangle);
}

}  // namespace

// ==== Tools and editing mode ===========================================================

void SelectComponentTool() { SelectTool(kComponentTool); }
void SelectPathTool() { SelectTool(kPathTool); }
void SelectSelectTool() { SelectTool(kSelectTool); }
void SetFullEditing() { SetEditingMode(false, false, 1); }
void SetFixComponents() { SetEditingMode(true, false, 2); }
void SetFixAllPositions() { SetEditingMode(true, true, 3); }

// ==== Helpers ===========================================================================

bool IsDoubleClick(std::uint32_t press_time, std::uint32_t last_press_time) {
  // Without this test, a first press whose time stamp is small would count as the second half of a
  // double click.
  if (last_press_time == 0) return false;
  // Unsigned subtraction stays right when the 32-bit clock wraps: a last press at 4294967290 and a
  // press at 10 are 16 milliseconds apart. The limit itself still counts as a double click.
  return static_cast<std::uint32_t>(press_time - last_press_time) <= kDoubleClickMilliseconds;
}

void UpdatePointerPosition(int px, int py) {
  // The offsets the drawing used, so that a click lands where the figure was drawn.
  const int x = px + gScrollX;
  const int y = py + gScrollY;
  // With a canvas 1000 wide and a scale of 2, x = 500 gives 500 / 1000 / 2 = 0.25. The cast to
  // double keeps the first division from being done in integers.
  gPointerX = static_cast<float>(x / static_cast<double>(gCanvasWidth) / gScale);
  gPointerY = static_cast<float>(y / static_cast<double>(gCanvasHeight) / gScale);
  // The same x = 500 at scale 2 gives pixel 250; fractions are cut off toward zero.
  gPointerPixelX = static_cast<int>(x / gScale);
  gPointerPixelY = static_cast<int>(y / gScale);
}

// Takes a distance whose zoom is already divided out, as gPointerPixelX differences are: 20 pixels
// on a canvas 1000 wide make 0.02.
float PixelsToMapX(int d) { return static_cast<float>(d) / static_cast<float>(gCanvasWidth); }
float PixelsToMapY(int d) { return static_cast<float>(d) / static_cast<float>(gCanvasHeight); }

void SetGlobalActiveFigure(HyperedgeFigure* figure) { gSelectedFigure = figure; }

void UpdateResponsibilityDescriptionField(Responsibility* responsibility) {
  // Refreshes the panel only if the active figure refers to this very responsibility, compared by
  // address; otherwise the panel is showing something else and is left as it is. The type test
  // must come before the cast.
  if (responsibility == nullptr || gSelectedFigure == nullptr) return;
  Hyperedge* element = gSelectedFigure->GetHyperedge();
  if (!IsOfType(element, kEdgeResponsibility)) return;
  if (static_cast<ResponsibilityReference*>(element)->GetResponsibility() != responsibility) return;
  ShowDescription(responsibility->Description(), ElementDescriptionLabel(kEdgeResponsibility));
}

const char* ElementDescriptionLabel(int edge_type) {
  // Types outside the table get an empty label.
  if (edge_type < 0 || edge_type >= kEdgeTypeCount) return "";
  return kElementLabels[edge_type];
}

const char* ComponentDescriptionLabel(int component_kind) {
  constexpr int count = static_cast<int>(sizeof kComponentLabels / sizeof kComponentLabels[0]);
  // Unlike edge types, a kind outside the table falls back to the first label instead of an empty
  // one.
  if (component_kind < 0 || component_kind >= count) return kComponentLabels[0];
  return kComponentLabels[component_kind];
}

// ==== Keys ==============================================================================

CanvasKey KeyForSymbol(unsigned long keysym) {
  // X key symbols of Latin-1 characters equal their character codes, so plain literals serve as
  // cases. Letters work in both cases, which leaves Shift without effect on them; symbols not
  // listed give kNone.
  switch (keysym) {
    case 'b':
    case 'B':
      return CanvasKey::kFollowPath;
    case 'c':
    case 'C':
      return CanvasKey::kComponentTool;
    case 'p':
    case 'P':
      return CanvasKey::kPathTool;
    case 's':
    case 'S':
      return CanvasKey::kSelectTool;
    case 'e':
    case 'E':
      return CanvasKey::kFullEditing;
    case 'f':
    case 'F':
      return CanvasKey::kFixComponents;
    case 'a':
    case 'A':
      return CanvasKey::kFixAllPositions;
    case 'd':
    case 'D':
    case kKeyPageDown:
      return CanvasKey::kGoForward;
    case 'u':
    case 'U':
    case kKeyPageUp:
      return CanvasKey::kGoBack;
    case 'l':
    case 'L':
    case '<':
      return CanvasKey::kMoveToFront;
    case 'm':
    case 'M':
      return CanvasKey::kSelectAll;
    case 'v':
    case 'V':
      return CanvasKey::kFitVirtualArea;
    case '=':
      return CanvasKey::kFitMap;
    case '+':
      return CanvasKey::kZoomIn;
    case '-':
      return CanvasKey::kZoomOut;
    case kKeyEscape:
      return CanvasKey::kClearSelection;
    case kKeyDelete:
      return CanvasKey::kDelete;
    case kKeyLeft:
      return CanvasKey::kLeft;
    case kKeyRight:
      return CanvasKey::kRight;
    case kKeyUp:
      return CanvasKey::kUp;
    case kKeyDown:
      return CanvasKey::kDown;
    default:
      return CanvasKey::kNone;
  }
}

bool KeyWorksWhileDialogOpen(CanvasKey key, bool shift) {
  // The keys let through change how the map is viewed, not the tool, the selection or the design.
  switch (key) {
    case CanvasKey::kFitVirtualArea:
    case CanvasKey::kFitMap:
    case CanvasKey::kZoomIn:
    case CanvasKey::kZoomOut:
      return true;
    case CanvasKey::kLeft:
    case CanvasKey::kRight:
    case CanvasKey::kUp:
    case CanvasKey::kDown:
      return !shift;  // with Shift they move the selection
    default:
      return false;
  }
}

void HandleCanvasKey(CanvasKey key, bool shift) {
  if (key == CanvasKey::kNone) return;
  // Tool and editing mode keys are held back by this test as well.
  if (gDialogOpen != 0 && !KeyWorksWhileDialogOpen(key, shift)) return;
  DisplayManager* editor = gDisplayManager;
  switch (key) {
    case CanvasKey::kFollowPath:
      if (editor != nullptr) editor->FollowSelectedPath();
      return;
    case CanvasKey::kComponentTool:
      SelectComponentTool();
      return;
    case CanvasKey::kPathTool:
      SelectPathTool();
      return;
    case CanvasKey::kSelectTool:
      SelectSelectTool();
      return;
    case CanvasKey::kFullEditing:
      SetFullEditing();
      return;
    case CanvasKey::kFixComponents:
      SetFixComponents();
      return;
    case CanvasKey::kFixAllPositions:
      SetFixAllPositions();
      return;
    case CanvasKey::kGoForward:
      if (editor != nullptr) editor->GoForward();
      return;
    case CanvasKey::kGoBack:
      if (editor != nullptr) editor->GoBack();
      return;
    case CanvasKey::kMoveToFront:
      if (gComponentManager != nullptr) gComponentManager->MoveLastReferenceToFront();
      return;
    case CanvasKey::kSelectAll:
      if (editor != nullptr) editor->SelectAll();
      return;
    case CanvasKey::kFitVirtualArea:
      FitVirtualAreaToWindow();
      return;
    case CanvasKey::kFitMap:
      FitMapToWindow();
      return;
    case CanvasKey::kZoomIn:
      ZoomIn();
      return;
    case CanvasKey::kZoomOut:
      ZoomOut();
      return;
    case CanvasKey::kClearSelection:
      if (editor != nullptr) editor->ClearSelection();
      RedrawCanvas();
      return;
    case CanvasKey::kDelete:
      // Figures and components are deleted by their own managers, and a single redraw follows
      // both.
      if (editor != nullptr) editor->DeleteSelection();
      if (gComponentManager != nullptr) gComponentManager->DeleteSelectedReferences();
      RedrawCanvas();
      return;
    case CanvasKey::kLeft:
    case CanvasKey::kRight:
      if (shift) {
        // Left and Up are the negative directions: map y grows downward, as pixels do.
        MoveSelectionBy(key == CanvasKey::kLeft ? -kKeyMoveStep : kKeyMoveStep, 0.0f);
      } else {
        OnHorizontalScroll(gScrollValueX, key == CanvasKey::kLeft ? 2 : 1);
      }
      return;
    case CanvasKey::kUp:
    case CanvasKey::kDown:
      if (shift) {
        MoveSelectionBy(0.0f, key == CanvasKey::kUp ? -kKeyMoveStep : kKeyMoveStep);
      } else {
        OnVerticalScroll(gScrollValueY, key == CanvasKey::kUp ? 2 : 1);
      }
      return;
    // Already returned at the top; the case just completes the switch.
    case CanvasKey::kNone:
      return;
  }
}

// ==== Mouse =============================================================================

void HandleCanvasPress(int button, int px, int py, std::uint32_t time, bool shift, bool control) {
  // With a dialog open, the press does not even update the pointer position.
  if (gDialogOpen != 0) return;
  UpdatePointerPosition(px, py);
  if (button == 1) {
    LeftPress(gPointerX, gPointerY, time, shift, control);
    return;
  }
  // Other button numbers have updated the pointer position and do nothing more.
  if (button == 2 || button == 3) OtherPress(control);
}

void HandleCanvasRelease(int button, int px, int py) {
  if (gDialogOpen != 0) return;
  UpdatePointerPosition(px, py);
  if (button == 2 || button == 3) {
    gMoveDragInProgress = false;
    return;
  }
  if (button != 1) return;
  // Kept before the flag is cleared, since both branches below need to know whether a press had
  // started a drag.
  const bool dragged = gDragInProgress;
  gDragInProgress = false;
  // Put back before the redraw at the end, so the final picture is drawn with the user's own
  // detail.
  gSplineDetail = gSplineDetailSetting;
  if (gCanvasTool == kSelectTool && gComponentManager != nullptr) {
    // Comes before MarkDesignModified, so that an autosave copy written by the hook holds the
    // finished drag.
    gComponentManager->FinishDrag();
    if (dragged && gDragMoved) MarkDesignModified();
    gDragMoved = false;
  } else if (gCanvasTool == kComponentTool && dragged && gComponentManager != nullptr) {
    // A release whose press the canvas never saw (it came while a dialog was open) makes nothing.
    const int left = std::min(gNewComponentRect[0], gPointerPixelX);
    // Sorting the corners lets the user drag in any direction: a press at (300, 200) and a release
    // at (100, 50) give left 100, right 300, top 50 and bottom 200.
    const int right = std::max(gNewComponentRect[0], gPointerPixelX);
    const int top = std::min(gNewComponentRect[1], gPointerPixelY);
    const int bottom = std::max(gNewComponentRect[1], gPointerPixelY);
    gComponentManager->CreateReference(static_cast<float>(left), static_cast<float>(top),
                                       static_cast<float>(right), static_cast<float>(bottom));
    // After the reference exists: the autosave copy the hook may write holds it.
    MarkDesignModified();
  }
  RedrawCanvas();
}

void HandleCanvasMotion(int px, int py) {
  // Done before the dialog test, so the position stays current even while a dialog is open.
  UpdatePointerPosition(px, py);
  // A dialog may be editing what a drag would move; the drag waits until it closes.
  if (gDialogOpen != 0) return;
  // A left drag takes precedence; the move drag below is not considered while one is in progress.
  if (gDragInProgress) {
    if (gCanvasTool == kSelectTool) {
      DragWithSelectTool(gPointerX, gPointerY);
    } else if (gCanvasTool == kComponentTool) {
      DragWithComponentTool();
    }
    return;
  }
  if (!gMoveDragInProgress) return;
  const int dx = gPointerPixelX - gLastMotionPixelX;
  const int dy = gPointerPixelY - gLastMotionPixelY;
  gLastMotionPixelX = gPointerPixelX;
  gLastMotionPixelY = gPointerPixelY;
  // At high zoom a small step may not reach the next unzoomed pixel. At scale 4, going from 400 to
  // 402 stays at pixel 100; reaching 404 gives 101, so the distance is not lost but arrives later.
  if (dx == 0 && dy == 0) return;
  MoveSelectionBy(PixelsToMapX(dx), PixelsToMapY(dy));
}

void ShowComponentPopUp() {
  const std::vector<PopUpEntry> entries = {
      {" Attributes ", false},
      {" Cut Component ", false},
      {" Copy Component ", false},
      {" Paste Component ", false},
      {" Bind Enclosed Path Elements ", false},
      {" Unbind Enclosed Path Elements ", false},
      {" Bind Enclosed Components ", false},
      {" Unbind Enclosed Components ", false},
  };
  // The result counts entries from 1, so the cases below must follow the order of the list above.
  const int chosen = PopUpMenu("Component", entries);
  ComponentManager* manager = gComponentManager;
  // Read after the menu has closed. Entries that work on this one component do nothing when it is
  // null; cut, copy, paste and binding enclosed components leave the choice to the manager.
  ComponentReference* active = gSelectedComponent;
  if (manager == nullptr) return;
  switch (chosen) {
    case 1:
      if (active != nullptr) EditComponentAttributes(active);
      return;
    case 2:
      manager->CutComponent();
      // Here and in the cases below, the design is marked after the change, so that a copy written
      // by the hook includes it. Copying alone does not mark it.
      MarkDesignModified();
      RedrawCanvas();
      return;
    case 3:
      manager->CopyComponent();
      return;
    case 4:
      manager->PasteComponent();
      MarkDesignModified();
      RedrawCanvas();  // the pasted copy is to be seen at once
      return;
    case 5:
      if (active == nullptr) return;
      active->BindEnclosedFigures();
      MarkDesignModified();
      return;
    case 6:
      if (active == nullptr) return;
      active->UnbindAllFigures();
      MarkDesignModified();
      return;
    case 7:
      manager->AdoptEnclosedReferences();
      MarkDesignModified();
      return;
    case 8:
      if (active == nullptr) return;
      active->DetachChildren();
      MarkDesignModified();
      return;
    default:
      return;  // dismissed
  }
}
