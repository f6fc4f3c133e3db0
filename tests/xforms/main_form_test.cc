// The main window's form at its default size, as start-up builds it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controllers/canvas_input.h"
#include "paths/hyperedge.h"
#include "seam/editor_window.h"
#include "ui/main_form.h"
#include "ui/xf_editor_window.h"
#include "xforms/form_walk.h"

namespace {

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ToolkitReady(error)) << error;
    main_ = create_form_Main();
  }
  void TearDown() override {
    if (main_ == nullptr) return;
    fl_free_form(main_->form);
    delete main_;
  }

  MainForm* main_ = nullptr;
};

TEST_F(MainFormTest, ShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  EXPECT_EQ(MiddleClickEveryTextField(main_->form),
            (std::vector<std::string>{"Map Title", "Description"}));
  for (const std::string& fault : LabelsNotShownWhole(main_->form)) ADD_FAILURE() << fault;
}

// The Decomposition Level list, the responsibilities and the condition lists take a tap on a
// touchpad as a click.
TEST_F(MainFormTest, EveryListAnswersAQuickClick) {
  for (const std::string& fault : ListsDeafToAQuickClick(main_->form)) ADD_FAILURE() << fault;
}

// The description field is labelled after what is selected.
TEST_F(MainFormTest, EveryLabelOfTheDescriptionFieldIsShownWhole) {
  std::set<std::string> labels{kMapDescriptionLabel};
  for (int type = 0; type < kEdgeTypeCount; ++type) labels.insert(ElementDescriptionLabel(type));
  for (int kind = 0; kind < 16; ++kind) labels.insert(ComponentDescriptionLabel(kind));
  labels.erase("");
  for (const std::string& label : labels) {
    fl_set_object_label(main_->description, label.c_str());
    for (const std::string& fault : LabelsNotShownWhole(main_->form)) ADD_FAILURE() << fault;
  }
}

// Moving the navigation line right for its label must not cut the line it shows most.
TEST_F(MainFormTest, TheNavigationLineHoldsItsUsualTextWhole) {
  const char text[] = "Full UCM Design Navigation";
  const int width = fl_get_string_width(FL_BOLD_STYLE, FL_NORMAL_SIZE, text, sizeof text - 1);
  EXPECT_LE(width + 2 * (main_->navigation_mode->bw + 5), main_->navigation_mode->w);
}

// A scenario's trace names the scenario and its group, each up to its longest name: the line
// keeps both ends within the field; a line that fits is shown whole.
TEST_F(MainFormTest, AScenarioTraceTooWideForTheNavigationLineKeepsBothEnds) {
  XfEditorWindow window(main_);
  const std::string name = WidestName(64, FL_BOLD_STYLE, FL_NORMAL_SIZE);
  const std::string trace = "Scenario Trace: " + name + " (" + name + "end)";
  window.ShowNavigationMode(trace);
  ASSERT_EQ(fl_get_browser_maxline(main_->navigation_mode), 1);
  const std::string shown = fl_get_browser_line(main_->navigation_mode, 1);
  EXPECT_EQ(shown.rfind("Scenario", 0), 0u) << shown;
  EXPECT_EQ(shown.substr(shown.size() - 4), "end)") << shown;
  EXPECT_NE(shown.find("..."), std::string::npos) << shown;
  EXPECT_LE(fl_get_string_width(FL_BOLD_STYLE, FL_NORMAL_SIZE, shown.c_str(),
                                static_cast<int>(shown.size())),
            main_->navigation_mode->w);

  window.ShowNavigationMode("Full UCM Design Navigation");
  EXPECT_STREQ(fl_get_browser_line(main_->navigation_mode, 1), "Full UCM Design Navigation");
}

}  // namespace
