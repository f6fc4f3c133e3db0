// The main of every test program. Each test starts where a program just started stands, whatever
// ran before it in the same process and in whatever order (--gtest_shuffle): the design and
// editor state and the user's settings go back through the program's own resets, and the
// scripted seam, the engine double and whatever a test installed in the model's hooks are
// emptied or taken away.
#include <gtest/gtest.h>

#include "design/editor_reset.h"
#include "designfile/autosave.h"
#include "display/canvas_view.h"
#include "display/presentation.h"
#include "seam/editor_window.h"
#include "seam/modal_state.h"
#include "seam/response_time_view.h"
#include "support/engine_double.h"
#include "support/map_consistency.h"
#include "support/scripted_toolkit.h"

namespace {

class FreshStartForEveryTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& /*test*/) override {
    SetEditorWindow(nullptr);
    SetResponseTimeView(nullptr);
    SetCanvasHost(nullptr);
    gPresentation = nullptr;
    SetFigureConsistencyCheck(nullptr);
    gDialogOpen = 0;
    SetAutosaveClock(nullptr);
    ResetEditorSettings();
    ResetDesignAndEditor(false);
    Engine().Reset();
    Script().Reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartForEveryTest);
  return RUN_ALL_TESTS();
}
