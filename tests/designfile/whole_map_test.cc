/*
 * Draws one map twice through recording presentations, once with the editor as loaded and once
 * with a selection, data points, a path being begun and a scrolled view, and expects both
 * recordings to be equal. The design is loaded and its root map made current first, and each
 * recorder is installed in gPresentation just before its DrawWholeMap call.
 */
#include "designfile/whole_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "display/canvas_state.h"
#include "display/hyperedge_figure.h"
#include "display/path_start_marker.h"
#include "support/recording_presentation.h"

namespace {

using WholeMapTest = DesignFileTest;

// What the user has on the screen (a selection, data points, a path being begun, a scrolled view)
// does not reach the drawing, and is all there again afterwards.
TEST_F(WholeMapTest, DrawsWithPrintStylesAndPutsTheEditorsViewBack) {
  FILE* file =
      std::fopen((std::string(TARVIK_TEST_DATA) + "/designs/stub-and-plugin.ucm").c_str(), "r");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(LoadDesign(file, false), 0);
  gDisplayManager->SetCurrentMap(gDisplayManager->FindMap("root"));

  RecordingPresentation plain;
  gPresentation = &plain;
  DrawWholeMap();

  gDisplayManager->Figures()->GetAt(0)->SetSelected();
  PathStartMarker marker(1.5f, 1.5f);
  gPathInProgress = &marker;
  gVisibleLeft = 0.5f;
  gVisibleTop = 0.6f;
  gVisibleRight = 0.7f;
  gVisibleBottom = 0.8f;
  gShowDataPoints = 1;
  RecordingPresentation busy;
  gPresentation = &busy;
  DrawWholeMap();
  // The recorder is a local of this test, so the global must let go of it before the test returns.
  gPresentation = nullptr;

  EXPECT_EQ(busy.Calls(), plain.Calls());
  EXPECT_EQ(busy.CountOf("DrawSelectionMarks"), 0);
  EXPECT_GT(busy.CountOf("DrawText"), 3) << "the whole map, not the scrolled view";
  EXPECT_EQ(gPathInProgress, &marker);
  // The marker is on the stack as well, so it may not stay registered.
  gPathInProgress = nullptr;
  EXPECT_FALSE(gPrinting);
  EXPECT_EQ(gShowDataPoints, 1);
  EXPECT_EQ(std::vector<float>({gVisibleLeft, gVisibleTop, gVisibleRight, gVisibleBottom}),
            std::vector<float>({0.5f, 0.6f, 0.7f, 0.8f}));
}

}  // namespace
