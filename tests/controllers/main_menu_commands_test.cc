// The main window's menu commands, tool buttons and editing-mode choice on a real editor state:
// what each does to the design's modified state, the selection and the component handles.
#include "controllers/main_menu_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/canvas_input.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_fixture.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "support/scripted_toolkit.h"

namespace {

// Item numbers passed to RunComponentsMenuItem, which takes a plain int. They have to match the
// numbers the menu code acts on.
constexpr int kCut = 3;
constexpr int kCopy = 4;
constexpr int kPaste = 5;

class MainMenuCommandsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
    // Reset comes last so that Marks() counts only what a test itself causes.
    Script().Reset();
  }

  // Back to the program's starting state: the select tool, full editing, coupled resizing.
  void TearDown() override {
    // These are globals that outlive the fixture, so a value left here would carry over into the
    // next test. The two pointers are cleared before the base teardown runs.
    gSelectedFigure = nullptr;
    gSelectedComponent = nullptr;
    gCanvasTool = kSelectTool;
    gDecoupleResizing = 0;
    gFixComponents = false;
    gFixAllPositions = false;
    EditorTest::TearDown();
  }

  // A reference on the current map, made the active one.
  ComponentReference* ActiveReference() {
    auto* reference = new ComponentReference(0.2f, 0.2f, 0.3f, 0.3f, nullptr);
    map_->AddComponentReference(reference);
    // Selecting goes through the component manager, so its handles are set up as well. EXPECT is
    // used because an ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(gComponentManager->SelectReferenceAt(0.3f, 0.3f), reference);
    return reference;
  }

  int Marks() const { return Script().CountOf("MarkDesignModified"); }

  Map* map_ = nullptr;
};

TEST_F(MainMenuCommandsTest, CutAndPasteMarkTheDesignModifiedCopyAndDecoupleResizingDoNot) {
  ActiveReference();
  // The steps share one map and build on each other: copy leaves the 1 reference, paste makes it
  // 2, cut takes it back to 1. Reordering them changes the expected counts.
  const struct {
    const char* name;
    int item;
    int marks;
    int references;  // on the map afterwards
  } steps[] = {
      {"copy", kCopy, 0, 1},
      {"paste", kPaste, 1, 2},
      {"cut", kCut, 1, 1},
      {"decouple resizing", kDecoupleResizingItem, 0, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const int before = Marks();
    RunComponentsMenuItem(step.item);
    EXPECT_EQ(Marks() - before, step.marks);
    EXPECT_EQ(map_->ComponentReferences()->Size(), step.references);
  }
  // The item is a toggle: the first run in the table set 1, the next one sets 0. The total of 2
  // marks is paste plus cut.
  EXPECT_EQ(gDecoupleResizing, 1);
  RunComponentsMenuItem(kDecoupleResizingItem);
  EXPECT_EQ(gDecoupleResizing, 0);
  EXPECT_EQ(Marks(), 2);
}

TEST_F(MainMenuCommandsTest, PathButtonWithTheRightOrMiddleButtonClearsTheSelection) {
  const struct {
    int mouse_button;
    bool keeps;
  } cases[] = {{1, true}, {2, false}, {3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mouse_button);
    editor_->StartPathLine(0.2f, 0.3f);
    editor_->AddPathPoint(0.6f, 0.3f);
    // Paths from earlier rounds are still on the map, so this selects those too; the first
    // selected figure serves as the active one.
    editor_->SelectAll();
    HyperedgeFigure* figure = editor_->Selection()->GetAt(0);
    editor_->SetActiveFigure(figure);
    gSelectedFigure = figure;
    // The round before left the path tool chosen. Without this, the tool check below would pass
    // even if nothing switched it.
    gCanvasTool = kSelectTool;

    PathToolChosen(c.mouse_button);
    EXPECT_EQ(gCanvasTool, kPathTool);
    EXPECT_EQ(editor_->Selection()->IsEmpty(), !c.keeps);
    EXPECT_EQ(editor_->ActiveFigure(), c.keeps ? figure : nullptr);
    EXPECT_EQ(gSelectedFigure, c.keeps ? figure : nullptr);
  }
}

TEST_F(MainMenuCommandsTest, EditingModeSetsBothFlagsAndRefreshesTheHandles) {
  ActiveReference();
  // Baseline taken while components are still free to change. Were it 0, the comparisons in the
  // loop could not tell shown handles from hidden ones.
  const int all_handles = gComponentManager->Handles()->Size();
  ASSERT_GT(all_handles, 0);
  // Item 1 follows both fixing modes, so each time the handles must come back after having gone.
  const struct {
    int item;
    bool fix_components, fix_all;
  } cases[] = {{3, true, true}, {1, false, false}, {2, true, false}, {1, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EditingModeChosen(c.item);
    EXPECT_EQ(gFixComponents, c.fix_components);
    EXPECT_EQ(gFixAllPositions, c.fix_all);
    // Handles only where the reference may be resized.
    EXPECT_EQ(gComponentManager->Handles()->Size(), c.fix_components ? 0 : all_handles);
  }
  // The last case left item 1 in force, so the flag must still be false.
  EditingModeChosen(4);  // no such item
  EXPECT_FALSE(gFixComponents);
}

TEST_F(MainMenuCommandsTest, MapTitleMarksTheDesignModifiedOnlyWhenItChanges) {
  MapTitleEdited("Order handling");
  EXPECT_EQ(std::string(map_->GetTitle()), "Order handling");
  EXPECT_EQ(Marks(), 1);
  MapTitleEdited("Order handling");  // a key that changes nothing
  EXPECT_EQ(Marks(), 1);
}

}  // namespace
