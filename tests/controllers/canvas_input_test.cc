// The canvas's mouse and keyboard handling on a real editor state: what a press, a drag or a key
// does for each tool and selection, and what waits while a dialog is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "controllers/canvas_input.h"
#include "controllers/main_menu_commands.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_fixture.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/hyperedge_figure.h"
#include "paths/hyperedge.h"
#include "paths/timestamp.h"
#include "support/scripted_toolkit.h"

namespace {

using T = Transformation;

// At 100 % with no scroll a map unit is 660 pixels across and 550 down.
int Px(float x) { return static_cast<int>(std::lround(x * 660.0f)); }
// Rounding to the nearest pixel puts a point off by up to half a pixel, about 0.0009 of a map unit
// down and 0.0008 across. This is why positions reached with the mouse are compared with a
// tolerance of 0.002 or more.
int Py(float y) { return static_cast<int>(std::lround(y * 550.0f)); }

// Gives each test an editor showing an empty root map, and helpers that send mouse events in map
// units. Tests follow a press with its release when the next press must not meet a drag still
// under way.
class CanvasInputTest : public EditorTest {
 protected:
  // The base class comes first, as editor_ is used right after it. The script is reset last, so
  // that calls made while setting up are not counted by a test.
  void SetUp() override {
    EditorTest::SetUp();
    map_ = new Map("root", kRootMap);
    editor_->SetMap(map_);
    gSelectionRadius = kSelectionRadiusSmall;
    Script().Reset();
  }

  void Press(float x, float y, int button = 1, bool shift = false, bool control = false) {
    time_ += 1000;  // far apart: never a double click unless a test says so
    HandleCanvasPress(button, Px(x), Py(y), time_, shift, control);
  }
  void Release(float x, float y, int button = 1) { HandleCanvasRelease(button, Px(x), Py(y)); }
  void Move(float x, float y) { HandleCanvasMotion(Px(x), Py(y)); }

  // A path drawn with the path tool from (0.2, 0.3) to (0.6, 0.3): start, empty and end point.
  void DrawPath() {
    // The tool is chosen through its command, as a user would. Afterwards the select tool is back
    // and nothing is selected, so the next press in a test starts from a known state.
    SelectPathTool();
    Press(0.2f, 0.3f);
    Release(0.2f, 0.3f);
    Press(0.6f, 0.3f);
    Release(0.6f, 0.3f);
    SelectSelectTool();
    editor_->ClearSelection();
  }

  // Returns the first figure whose hyperedge has this type, or null. Figures without a hyperedge
  // are passed over. On a map with several of a type, the one found depends on the order of the
  // list.
  HyperedgeFigure* FigureOfType(int type) {
    Cltn<HyperedgeFigure*>* figures = map_->Figures();
    for (int i = 0; i < figures->Size(); ++i) {
      HyperedgeFigure* figure = figures->GetAt(i);
      if (figure->GetHyperedge() != nullptr && figure->GetHyperedge()->EdgeType() == type)
        return figure;
    }
    return nullptr;
  }

  static void Where(HyperedgeFigure* figure, float* x, float* y) { figure->GetPosition(x, y); }

  // The reference has no component behind it. x and y are its upper left corner: one at (0.5, 0.5)
  // of size 0.2 is hit in its middle at (0.6, 0.6).
  ComponentReference* AddComponent(float x, float y, float w, float h) {
    auto* reference = new ComponentReference(x, y, w, h, nullptr);
    map_->ComponentReferences()->Add(reference);
    return reference;
  }

  Map* map_ = nullptr;
  // The time of the last press sent by Press, which adds to it first: a test's first press comes
  // at 6000.
  std::uint32_t time_ = 5000;
};

TEST(DoubleClickTest, ThreeHundredMillisecondsApartIsADoubleClick) {
  EXPECT_TRUE(IsDoubleClick(1300, 1000));
  EXPECT_FALSE(IsDoubleClick(1301, 1000));
  // Unsigned subtraction carries over the wrap: 100 - 0xFFFFFFF0 is 116, well within the interval.
  EXPECT_TRUE(IsDoubleClick(100, 0xFFFFFFF0u));  // the server clock wrapped in between
  // The difference of 100 would be short enough, but a last time of 0 means that there was no
  // press.
  EXPECT_FALSE(IsDoubleClick(100, 0));           // no earlier press
}

TEST(KeyTableTest, SymbolsMapToTheirCommands) {
  struct Case {
    unsigned long keysym;
    CanvasKey key;
  };
  // Several symbols may share a command, as 'd' and 0xff56 do. Symbols without one give kNone.
  const Case cases[] = {
      {'b', CanvasKey::kFollowPath},      {'C', CanvasKey::kComponentTool},
      {'p', CanvasKey::kPathTool},        {'S', CanvasKey::kSelectTool},
      {'e', CanvasKey::kFullEditing},     {'F', CanvasKey::kFixComponents},
      {'a', CanvasKey::kFixAllPositions}, {'d', CanvasKey::kGoForward},
      {0xff56, CanvasKey::kGoForward},    {'U', CanvasKey::kGoBack},
      {0xff55, CanvasKey::kGoBack},       {'<', CanvasKey::kMoveToFront},
      {'m', CanvasKey::kSelectAll},       {'v', CanvasKey::kFitVirtualArea},
      {'=', CanvasKey::kFitMap},          {'+', CanvasKey::kZoomIn},
      {'-', CanvasKey::kZoomOut},         {0xff1b, CanvasKey::kClearSelection},
      {0xffff, CanvasKey::kDelete},       {0xff51, CanvasKey::kLeft},
      {0xff53, CanvasKey::kRight},        {0xff52, CanvasKey::kUp},
      {0xff54, CanvasKey::kDown},         {'x', CanvasKey::kNone},
      {0xff08, CanvasKey::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyForSymbol(c.keysym), c.key) << std::hex << c.keysym;
}

TEST_F(CanvasInputTest, PathToolClicksDrawAPathOfThreePoints) {
  DrawPath();
  EXPECT_EQ(map_->Figures()->Size(), 3);
  ASSERT_NE(FigureOfType(kEdgeResult), nullptr);
  float x, y;
  Where(FigureOfType(kEdgeResult), &x, &y);
  EXPECT_NEAR(x, 0.6f, 0.002f);
  EXPECT_GE(Script().CountOf("MarkDesignModified"), 2);
}

TEST_F(CanvasInputTest, AClickSelectsTheFigureAndDescribesItsElement) {
  DrawPath();
  HyperedgeFigure* end_figure = FigureOfType(kEdgeResult);
  float x, y;
  // The press goes to where the figure really lies, not to where the path tool was clicked.
  Where(end_figure, &x, &y);
  Press(x, y);
  EXPECT_EQ(gSelectedFigure, end_figure);
  EXPECT_TRUE(editor_->Selection()->Includes(end_figure));
  EXPECT_EQ(gSelectionKind, kSelectionElement);
  // The text comes before the bar and the label after it; nothing precedes the bar because the new
  // point has no description.
  EXPECT_TRUE(window_.Saw("ShowDescription(|Description of End Point)"));

  Release(x, y);
  Press(0.9f, 0.9f);  // nothing there: back to the map
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
  EXPECT_EQ(gSelectionKind, kSelectionMap);
}

// Whatever was selected, the Description field of a map just shown describes that map, and what
// is typed into it lands there.
TEST_F(CanvasInputTest, AfterAChangeOfMapTheDescriptionIsTheMapShown) {
  DrawPath();
  auto* box = new ComponentReference(0.7f, 0.5f, 0.2f, 0.2f, nullptr);
  box->SetComponent(new Component(-1, "Team A", false, 0, nullptr));
  map_->AddComponentReference(box);
  Map* plugin = new Map("plug", kPluginMap);
  Map* other = new Map("other", kRootMap);
  // Entering the plug-in and going back leaves it ahead in the history, so that GoForward has a
  // map to go to.
  editor_->EnterSubmap(plugin, nullptr, nullptr);
  editor_->GoBack();
  // Searches the recorded calls from the newest back and returns what follows the bar, closing
  // parenthesis included, or an empty text if no description was shown.
  auto label = [this] {
    for (auto call = window_.calls.rbegin(); call != window_.calls.rend(); ++call) {
      if (call->rfind("ShowDescription(", 0) == 0) return call->substr(call->find('|') + 1);
    }
    return std::string();
  };

  float x, y;
  Where(FigureOfType(kEdgeResult), &x, &y);
  const std::pair<float, float> spots[] = {{x, y}, {0.8f, 0.6f}};  // the end point, the team
  for (const auto& [spot_x, spot_y] : spots) {
    SCOPED_TRACE(spot_x);
    Press(spot_x, spot_y);
    Release(spot_x, spot_y);
    // Without an element selected first, the checks below would prove nothing about leaving one.
    ASSERT_NE(gSelectionKind, kSelectionMap);
    editor_->GoForward();  // the key u
    EXPECT_EQ(label(), "Description of Map)");
    DescriptionEdited("in the plug-in");
    EXPECT_STREQ(plugin->GetDescription(), "in the plug-in");

    editor_->GoBack();
    EXPECT_FALSE(box->IsSelected());
    EXPECT_FALSE(FigureOfType(kEdgeResult)->IsSelected());
    // Going back left nothing selected, so the element is chosen again before the second way of
    // changing maps is tried.
    Press(spot_x, spot_y);
    Release(spot_x, spot_y);
    editor_->SetMap(other);  // Maps, Select Map, Install
    EXPECT_EQ(label(), "Description of Map)");
    DescriptionEdited("in the other");
    EXPECT_STREQ(other->GetDescription(), "in the other");
    // Puts the history back as it was before the loop, so that the second spot starts like the
    // first.
    editor_->SetMap(map_);
    editor_->EnterSubmap(plugin, nullptr, nullptr);
    editor_->GoBack();
  }
  // None of the texts typed while another map was shown reached the element selected before.
  EXPECT_EQ(FigureOfType(kEdgeResult)->GetHyperedge()->GetDescription(), nullptr);
  EXPECT_EQ(box->ReferencedComponent()->Description(), nullptr);

  // With nothing behind the label, a text changes nothing and marks nothing.
  Script().Reset();
  // The kind claims an element while no figure is there to take the text.
  gSelectionKind = kSelectionElement;
  gSelectedFigure = nullptr;
  DescriptionEdited("lost");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

// Every motion that reaches the handler moves the figure and redraws exactly once.
TEST_F(CanvasInputTest, DraggingAFigureRedrawsOncePerMotion) {
  DrawPath();
  HyperedgeFigure* end_figure = FigureOfType(kEdgeResult);
  Press(0.6f, 0.3f);
  // Reset after the press, so that only what the motions cause is counted.
  Script().Reset();
  Move(0.62f, 0.35f);
  Move(0.65f, 0.4f);
  Move(0.7f, 0.45f);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 3);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);  // the first step only
  float x, y;
  Where(end_figure, &x, &y);
  EXPECT_NEAR(x, 0.7f, 0.002f);
  EXPECT_NEAR(y, 0.45f, 0.002f);
  EXPECT_TRUE(gDragInProgress);
  Release(0.7f, 0.45f);
  EXPECT_FALSE(gDragInProgress);
  // Whatever detail the drag was drawn with, its release must leave the user's setting in force.
  EXPECT_FLOAT_EQ(gSplineDetail, gSplineDetailSetting);
  // Once more as the drag ends, when the hook may write the autosave copy with the move in it.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);
}

TEST_F(CanvasInputTest, FixAllPositionsKeepsTheFigureWhereItIs) {
  DrawPath();
  SetFixAllPositions();
  HyperedgeFigure* end_figure = FigureOfType(kEdgeResult);
  Press(0.6f, 0.3f);
  Move(0.7f, 0.5f);
  float x, y;
  Where(end_figure, &x, &y);
  EXPECT_NEAR(x, 0.6f, 0.002f);
  EXPECT_NEAR(y, 0.3f, 0.002f);
}

TEST_F(CanvasInputTest, ControlDragOverAFigureDrawsARubberBandInstead) {
  DrawPath();
  // Close enough to the end point to hit it, but with Control the press must not select it. The
  // small offset also puts the point inside the rectangle dragged up and to the left.
  Press(0.61f, 0.31f, 1, false, true);  // on the end point
  EXPECT_EQ(gSelectedFigure, nullptr);
  Script().Reset();
  // The rectangle now runs from 0.3 to 0.61 across and leaves out the start point at 0.2. The next
  // motion widens it to 0.1 and takes that in as well, so the selection follows each motion rather
  // than the release.
  Move(0.3f, 0.1f);
  EXPECT_EQ(editor_->Selection()->Size(), 2);  // the empty and the end point
  Move(0.1f, 0.1f);
  EXPECT_EQ(editor_->Selection()->Size(), 3);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 2);
  float x, y;
  Where(FigureOfType(kEdgeResult), &x, &y);
  EXPECT_NEAR(x, 0.6f, 0.002f);
  EXPECT_NEAR(y, 0.3f, 0.002f);
}

// An open dialog may be showing the element: nothing that edits or navigates may run under it.
TEST_F(CanvasInputTest, WhileADialogIsOpenOnlyZoomAndScrollKeysWork) {
  DrawPath();
  Press(0.4f, 0.3f);
  Release(0.4f, 0.3f);
  HyperedgeFigure* point = FigureOfType(kEdgeEmpty);
  ASSERT_TRUE(editor_->Selection()->Includes(point));
  const int figures = map_->Figures()->Size();

  // Set by hand, as if a dialog had just been opened.
  gDialogOpen = 1;
  Script().Reset();
  HandleCanvasKey(CanvasKey::kDelete, false);
  HandleCanvasKey(CanvasKey::kClearSelection, false);
  HandleCanvasKey(CanvasKey::kSelectAll, false);
  HandleCanvasKey(CanvasKey::kComponentTool, false);
  HandleCanvasKey(CanvasKey::kRight, true);  // Shift: would move the selection
  HandleCanvasKey(CanvasKey::kGoBack, false);
  Press(0.9f, 0.9f);  // presses wait too
  // Each check below answers for some of the keys above: the count of figures for Delete, the
  // selection's size for clearing and selecting all, the tool for the component key.
  EXPECT_EQ(map_->Figures()->Size(), figures);
  EXPECT_TRUE(editor_->Selection()->Includes(point));
  EXPECT_EQ(editor_->Selection()->Size(), 1);
  EXPECT_EQ(gCanvasTool, kSelectTool);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);

  HandleCanvasKey(CanvasKey::kZoomIn, false);
  EXPECT_EQ(gZoomItem, 6);
  HandleCanvasKey(CanvasKey::kDown, false);
  EXPECT_GT(gScrollY, 0);

  // The same key works once the flag is down, so it was the open dialog that held it back.
  gDialogOpen = 0;
  HandleCanvasKey(CanvasKey::kClearSelection, false);
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
}

TEST_F(CanvasInputTest, ShiftArrowsMoveTheSelectionByOneHundredth) {
  DrawPath();
  Press(0.4f, 0.3f);
  Release(0.4f, 0.3f);
  HyperedgeFigure* point = FigureOfType(kEdgeEmpty);
  float x0, y0, x, y;
  Where(point, &x0, &y0);
  HandleCanvasKey(CanvasKey::kRight, true);
  HandleCanvasKey(CanvasKey::kDown, true);
  Where(point, &x, &y);
  // Keys move in map units and no pixel rounding comes in, so the tolerance can be far smaller
  // than for a mouse drag.
  EXPECT_NEAR(x - x0, 0.01f, 1e-5);
  EXPECT_NEAR(y - y0, 0.01f, 1e-5);
  EXPECT_EQ(gScrollX, 0);  // no scrolling with Shift
}

TEST_F(CanvasInputTest, RightClickOnOneSelectedFigureOffersItsTransformations) {
  DrawPath();
  Press(0.4f, 0.3f);
  Release(0.4f, 0.3f);
  Script().Reset();
  // Queues the answer that the scripted menu gives when the press opens it.
  Script().QueuePopUpMenu(0);
  Press(0.4f, 0.3f, 3);
  EXPECT_EQ(Script().CountOf("PopUpMenu"), 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
  // The button that opens the menu can also start moving the selection; here the menu takes its
  // place.
  EXPECT_FALSE(gMoveDragInProgress);
}

TEST_F(CanvasInputTest, RightClickOnOneComponentShowsTheComponentPopUpWithTheSelectTool) {
  ComponentReference* reference = AddComponent(0.5f, 0.5f, 0.2f, 0.2f);
  Press(0.6f, 0.6f);
  Release(0.6f, 0.6f);
  ASSERT_EQ(gSelectedComponent, reference);
  EXPECT_EQ(gSelectionKind, kSelectionComponent);

  Script().Reset();
  Script().QueuePopUpMenu(1);
  Press(0.6f, 0.6f, 3);
  EXPECT_EQ(Script().CountOf("PopUpMenu"), 1);
  // The queued answer 1 is the item that opens the component's attributes.
  EXPECT_EQ(Script().CountOf("EditComponentAttributes"), 1);
  EXPECT_FALSE(gMoveDragInProgress);
  Release(0.6f, 0.6f, 3);

  // With the path tool the press shows nothing and a drag moves the selection.
  gCanvasTool = kPathTool;
  Script().Reset();
  Press(0.6f, 0.6f, 3);
  EXPECT_EQ(Script().CountOf("PopUpMenu"), 0);
  EXPECT_TRUE(gMoveDragInProgress);
  float x0, y0;
  reference->GetPosition(&x0, &y0);
  // From 0.6 to 0.65 is 33 pixels across, and the reference must move by that distance, not jump
  // to the pointer.
  Move(0.65f, 0.6f);
  float x, y;
  reference->GetPosition(&x, &y);
  EXPECT_NEAR(x - x0, 0.05f, 0.003f);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(CanvasInputTest, PopUpItemsOnTheActiveReferenceNeedOne) {
  AddComponent(0.5f, 0.5f, 0.2f, 0.2f);
  // The map has a reference, but none is active. The item chosen must then change nothing instead
  // of using a null pointer.
  gSelectedComponent = nullptr;
  Script().QueuePopUpMenu(5);
  ShowComponentPopUp();
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

TEST_F(CanvasInputTest, AMoveDragWithNothingSelectedChangesNothing) {
  gCanvasTool = kPathTool;
  Press(0.5f, 0.5f, 2);
  Script().Reset();
  Move(0.6f, 0.6f);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);
}

TEST_F(CanvasInputTest, TheComponentToolMakesAReferenceFromTheDraggedRectangle) {
  SelectComponentTool();
  // The drag runs from the lower right corner to the upper left. The reference must still get its
  // upper left corner as position and a positive size: 0.5 - 0.3 across and 0.6 - 0.4 down, both
  // 0.2.
  Press(0.5f, 0.6f);
  Script().Reset();
  Move(0.4f, 0.5f);
  Move(0.3f, 0.4f);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 2);
  Release(0.3f, 0.4f);
  ASSERT_EQ(map_->ComponentReferences()->Size(), 1);
  ComponentReference* reference = map_->ComponentReferences()->GetAt(0);
  float x, y;
  reference->GetPosition(&x, &y);
  EXPECT_NEAR(x, 0.3f, 0.003f);
  EXPECT_NEAR(y, 0.4f, 0.003f);
  EXPECT_NEAR(reference->Width(), 0.2f, 0.003f);
  EXPECT_NEAR(reference->Height(), 0.2f, 0.003f);
}

TEST_F(CanvasInputTest, AShiftClickedPairOfTimestampPointsGetsThePairsPopUp) {
  DrawPath();
  std::vector<HyperedgeFigure*> stamps;
  for (int round = 0; round < 2; ++round) {
    // Looked up afresh in each round, since adding a timestamp point changes the map's figures.
    HyperedgeFigure* point = FigureOfType(kEdgeEmpty);
    ASSERT_NE(point, nullptr);
    editor_->SetCurrentPath(point->GetPath());
    point->GetHyperedge()->Perform(T::kAddTimestampPoint, true);
    HyperedgeFigure* added = nullptr;
    for (int i = 0; i < map_->Figures()->Size(); ++i) {
      HyperedgeFigure* figure = map_->Figures()->GetAt(i);
      // Of the timestamp figures, the new one is that not yet collected in stamps.
      if (IsOfType(figure->GetHyperedge(), kEdgeTimestamp) &&
          std::find(stamps.begin(), stamps.end(), figure) == stamps.end()) {
        added = figure;
      }
    }
    ASSERT_NE(added, nullptr);
    stamps.push_back(added);
    // The two are set at 0.3 and 0.5 across and well below the path, so that each press can hit
    // only the one meant.
    added->SetPosition(0.3f + 0.2f * static_cast<float>(round), 0.8f, true, false, false, true);
  }
  Press(0.3f, 0.8f);
  Release(0.3f, 0.8f);
  Press(0.5f, 0.8f, 1, true);
  Release(0.5f, 0.8f);
  EXPECT_TRUE(gTimestampPairSelected);
  // The order of the clicks decides: the point pressed first is the previous one, the point added
  // with Shift the last.
  EXPECT_EQ(static_cast<Hyperedge*>(gPreviousTimestamp), stamps[0]->GetHyperedge());
  EXPECT_EQ(static_cast<Hyperedge*>(gLastTimestamp), stamps[1]->GetHyperedge());

  Script().Reset();
  Script().QueuePopUpMenu(0);
  Press(0.5f, 0.8f, 3);
  EXPECT_EQ(Script().CountOf("PopUpMenu"), 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 0);  // the pair's menu redraws only what it runs
}

TEST_F(CanvasInputTest, ASecondPressWithinTheIntervalEditsAndATripleClickEditsAgain) {
  // Calls the handler directly, because Press keeps its presses a second apart.
  HandleCanvasPress(1, 10, 10, 1000, false, false);
  HandleCanvasRelease(1, 10, 10);
  HandleCanvasPress(1, 10, 10, 1200, false, false);
  // A double click leaves the time of the first press standing, so the third press, at 1290, is
  // still measured from 1000 and counts as another. At 1400 the distance is 400, and a new first
  // press is recorded although only 110 have passed since the one before.
  EXPECT_EQ(gLastPressTime, 1000u);
  EXPECT_FALSE(gDragInProgress);
  HandleCanvasPress(1, 10, 10, 1290, false, false);
  EXPECT_EQ(gLastPressTime, 1000u);
  HandleCanvasPress(1, 10, 10, 1400, false, false);
  EXPECT_EQ(gLastPressTime, 1400u);
}

TEST_F(CanvasInputTest, ToolKeysSwitchToolsAndClearTheSelection) {
  DrawPath();
  Press(0.4f, 0.3f);
  Release(0.4f, 0.3f);
  HandleCanvasKey(CanvasKey::kPathTool, false);
  EXPECT_EQ(gCanvasTool, kPathTool);
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
  HandleCanvasKey(CanvasKey::kFixComponents, false);
  EXPECT_TRUE(gFixComponents);
  // Fixing the components does not fix all positions as well, and full editing takes the
  // restriction away again.
  EXPECT_FALSE(gFixAllPositions);
  HandleCanvasKey(CanvasKey::kFullEditing, false);
  EXPECT_FALSE(gFixComponents);
}

// New and Open end a drag and forget the last press, so that nothing of the old design is dragged
// further and a press on the new design is no double click with one on the old. The tool is the
// user's choice and stays; the settings' reset gives back the select tool.
TEST_F(CanvasInputTest, TheDesignsResetEndsADragAndForgetsTheLastPressButKeepsTheTool) {
  DrawPath();
  Press(0.6f, 0.3f);
  Move(0.62f, 0.35f);
  // Makes sure that there is a drag and a remembered figure for the reset to end.
  ASSERT_TRUE(gDragInProgress);
  ASSERT_NE(gPreviousFigure, nullptr);
  const std::uint32_t last_press = gLastPressTime;
  SelectPathTool();

  ResetDesignAndEditor(true);
  EXPECT_FALSE(gDragInProgress);
  EXPECT_EQ(gPreviousFigure, nullptr);
  EXPECT_EQ(gCanvasTool, kPathTool);

  SelectSelectTool();
  // 100 after the old press would make a double click if the reset had kept its time. A double
  // click does not record its own time, so finding the new time below proves that this was taken
  // as a first press.
  HandleCanvasPress(1, Px(0.5f), Py(0.5f), last_press + 100, false, false);
  EXPECT_EQ(gLastPressTime, last_press + 100) << "taken for the second half of a double click";

  SelectPathTool();
  ResetEditorSettings();
  EXPECT_EQ(gCanvasTool, kSelectTool);
}

}  // namespace
