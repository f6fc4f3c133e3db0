// The condition dialogs with the real toolkit: their forms, the logical condition editor's event
// loop and what it takes from the windows under it, and the main window's condition panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "logic/boolean_variable.h"
#include "paths/condition_manager.h"
#include "seam/main_window.h"
#include "seam/modal_state.h"
#include "seam/prompts.h"
#include "ui/condition_panel_view.h"
#include "ui/forms/dialog_window.h"
#include "ui/forms/fork_specification.h"
#include "ui/forms/logical_condition.h"
#include "ui/main_form.h"
#include "xforms/form_walk.h"

namespace {

// Each builder returns a heap record that points to its form, so cleanup takes two steps: the form
// is freed through the record first, and only then is the record deleted.
TEST(ConditionForms, EachShowsEveryLabelWholeAndOutlivesAMiddleClickInEachTextField) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  LogicalConditionForm* condition = create_form_LogicalCondition();
  for (const std::string& fault : WalkForm(condition->form)) ADD_FAILURE() << fault;
  fl_free_form(condition->form);
  delete condition;
  ForkSpecificationForm* fork = create_form_ForkSpecification({});
  for (const std::string& fault : WalkForm(fork->form)) ADD_FAILURE() << fault;
  fl_free_form(fork->form);
  delete fork;
}

// ---- The logical condition editor, driven from inside its own event loop

// Steps run one after another from the toolkit's loop while the editor waits for its answer.
std::vector<std::function<void(FL_FORM*)>> gSteps;
// Index of the next step to run, which is also the count of steps already started. Edit compares
// it with the size of gSteps to see whether the editor ended early.
std::size_t gNextStep = 0;

// A toolkit timeout fires once, so each step arms the timer for the next one. The index moves on
// before the step's body runs, so a step that closes the editor still counts as run. If no dialog
// is open when the timer fires, the chain stops without arming again, and the count left short
// makes Edit's check fail.
void RunNextStep(int, void*) {
  DialogWindow* editor = DialogWindow::Topmost();
  if (gNextStep >= gSteps.size() || editor == nullptr) return;
  gSteps[gNextStep++](editor->Form());
  if (gNextStep < gSteps.size()) fl_add_timeout(50, RunNextStep, nullptr);
}

FL_OBJECT* Field(FL_FORM* form) {
  return ObjectLabelled(form, "Edit Selection Condition ( use variables, &,+,! ,= ,!=, ~, ( ) )");
}

// Goes through the toolkit's own handling of a pushed button rather than calling a handler
// directly, so the editor's waiting loop learns of it as it would of a user's click.
void Press(FL_FORM* form, const char* button) { fl_trigger_object(ObjectLabelled(form, button)); }

class LogicalConditionEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ToolkitReady(error)) << error;
    // The flag is global, so it is reset here to keep a count left by another test from spoiling
    // the comparisons with 0 and 1.
    gDialogOpen = 0;
    // The tests rely on both names: "b" is expected on the second line of the editor's variable
    // list. The pointers are not kept, as TearDown removes the variables through DeleteAll.
    new BooleanVariable("a", false);
    new BooleanVariable("b", false);
  }
  void TearDown() override {
    BooleanVariable::DeleteAll();
    // The steps may capture a test's locals by reference, so they are dropped before the next test
    // starts.
    gSteps.clear();
  }

  // Runs the editor on `current` with the steps; the answer, or "(cancelled)".
  std::string Edit(const std::string& current, std::vector<std::function<void(FL_FORM*)>> steps) {
    gSteps = std::move(steps);
    gNextStep = 0;
    // The timer must be armed before the editor is called, because that call returns only once the
    // editor has ended; the steps then run from inside its loop.
    fl_add_timeout(50, RunNextStep, nullptr);
    // A marker: if the editor accepts without writing its answer, the test sees "(untouched)"
    // instead of an empty string that could pass for a real one.
    std::string accepted = "(untouched)";
    const bool accept = EditLogicalCondition(current, accepted);
    EXPECT_EQ(gNextStep, gSteps.size()) << "the editor ended before its last step";
    return accept ? accepted : "(cancelled)";
  }
};

TEST_F(LogicalConditionEditorTest, OverTheMainWindowItHoldsTheWindowAndTheCanvasTillItEnds) {
  // Starts false, so the test also fails if the first step never runs. The state has to be sampled
  // inside a step, since by the time Edit returns the window has been given back.
  bool held = false;
  const std::string answer =
      Edit("", {[&](FL_FORM*) { held = !MainWindowActive() && gDialogOpen == 1; },
                [](FL_FORM* form) { Press(form, "Cancel"); }});
  EXPECT_EQ(answer, "(cancelled)");
  EXPECT_TRUE(held) << "the main window was active or the dialog-open flag clear";
  EXPECT_TRUE(MainWindowActive());
  EXPECT_EQ(gDialogOpen, 0);
}

TEST_F(LogicalConditionEditorTest, AChosenVariableGoesInWhereTheCursorStands) {
  const std::string answer =
      Edit("a & ", {[](FL_FORM* form) {
                      FL_OBJECT* field = Field(form);
                      fl_set_focus_object(form, field);
                      fl_set_input_cursorpos(field, 4, 1);
                    },
                    [](FL_FORM* form) {
                      FL_OBJECT* list =
                          ObjectLabelled(form, "Global Boolean Variables (select to insert)");
                      // Selecting a line from code does not run the list's callback, so the
                      // trigger that follows is what makes the editor insert the variable.
                      fl_select_browser_line(list, 2);
                      fl_trigger_object(list);
                    },
                    [](FL_FORM* form) { Press(form, "Accept"); }});
  EXPECT_EQ(answer, "a & b");
}

struct TinyDialog {
  FL_FORM* form = nullptr;
  DialogWindow window;
};

TEST_F(LogicalConditionEditorTest, OverADialogItTakesThatDialogsButtonsAndItsCloseButtonCancels) {
  TinyDialog caller;
  caller.form = fl_bgn_form(FL_UP_BOX, 200, 80);
  fl_add_button(FL_NORMAL_BUTTON, 50, 20, 100, 30, "Cancel");
  fl_end_form();
  // No cancel object is attached, since this caller is closed directly by the test.
  caller.window.Attach(caller.form, nullptr);
  caller.window.Open("Caller");

  bool caller_inactive = false;
  const std::string answer =
      Edit("a", {[&](FL_FORM*) { caller_inactive = !caller.window.Active() && gDialogOpen == 1; },
                 [](FL_FORM* form) {
                   form->close_callback(form, form->close_data);  // the window manager's button
                 }});
  EXPECT_EQ(answer, "(cancelled)");
  EXPECT_TRUE(caller_inactive);
  EXPECT_TRUE(caller.window.Active());
  EXPECT_EQ(DialogWindow::Topmost(), &caller.window);
  // The editor gives back only what it took itself: the caller's buttons work again, but the flag
  // stays 1 until the caller closes, and only then drops to 0.
  EXPECT_EQ(gDialogOpen, 1) << "the caller still holds the canvas";
  caller.window.Close();
  fl_free_form(caller.form);
  EXPECT_EQ(gDialogOpen, 0);
}

// ---- The condition panel of the main window

class TwoLists : public ConditionPanelSource {
 public:
  std::string Caption(int list) const override { return list == 0 ? "Before" : "After"; }
  std::string PromptTitle(int) const override { return "Enter"; }
  std::vector<std::string> ConditionTexts(int list) const override { return texts[list]; }
  void AddConditionText(int list, const std::string& text) override { texts[list].push_back(text); }
  void ReplaceConditionText(int list, std::size_t index, const std::string& text) override {
    texts[list][index] = text;
  }
  // The index counts from zero and must name an existing condition; erasing moves the later ones
  // down by one.
  void RemoveConditionText(int list, std::size_t index) override {
    texts[list].erase(texts[list].begin() + static_cast<long>(index));
  }
  std::vector<std::string> texts[2];
};

// Browser lines are numbered from 1, so the loop includes the last number; an empty browser gives
// an empty vector.
std::vector<std::string> BrowserLines(FL_OBJECT* browser) {
  std::vector<std::string> lines;
  for (int line = 1; line <= fl_get_browser_maxline(browser); ++line)
    lines.emplace_back(fl_get_browser_line(browser, line));
  return lines;
}

std::vector<int> SelectedLines(FL_OBJECT* browser) {
  std::vector<int> selected;
  for (int line = 1; line <= fl_get_browser_maxline(browser); ++line)
    if (fl_isselected_browser_line(browser, line)) selected.push_back(line);
  return selected;
}

TEST(ConditionPanelView, ShowsTheListsSelectsAWholeConditionAndClearsToGreyedButtons) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  gMainForm = create_form_Main();
  TwoLists source;
  source.texts[0] = {"ready&&stock is in\nand paid", "@home&&"};
  ShowConditionPanel(source);

  FL_OBJECT* first = gMainForm->first_condition_list;
  EXPECT_STREQ(first->label, "Before");
  EXPECT_STREQ(gMainForm->second_condition_list->label, "After");
  EXPECT_EQ(BrowserLines(first), (std::vector<std::string>{"@bready", "stock is in", "and paid", "",
                                                           "@b@@home", "", ""}));
  EXPECT_TRUE(fl_object_is_active(gMainForm->add_first));
  EXPECT_FALSE(fl_object_is_active(gMainForm->edit_first));

  fl_select_browser_line(first, 3);  // "and paid"
  OnMainConditionBrowser(first, 0);
  EXPECT_EQ(SelectedLines(first), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(fl_object_is_active(gMainForm->edit_first));
  EXPECT_TRUE(fl_object_is_active(gMainForm->delete_first));
  EXPECT_FALSE(fl_object_is_active(gMainForm->edit_second));

  // Deletion reaches the source as well as the browser: three lines remain, and with nothing
  // selected the button goes grey again.
  OnMainDeleteCondition(gMainForm->delete_first, 0);
  EXPECT_EQ(source.texts[0], (std::vector<std::string>{"@home&&"}));
  EXPECT_EQ(BrowserLines(first), (std::vector<std::string>{"@b@@home", "", ""}));
  EXPECT_FALSE(fl_object_is_active(gMainForm->delete_first));

  ClearConditionPanel();
  EXPECT_EQ(fl_get_browser_maxline(first), 0);
  EXPECT_STREQ(first->label, "");
  for (FL_OBJECT* object : {first, gMainForm->add_first, gMainForm->add_second})
    EXPECT_FALSE(fl_object_is_active(object));

  fl_free_form(gMainForm->form);
  delete gMainForm;
  // The panel functions work on this global, so it must not keep pointing at the deleted record.
  gMainForm = nullptr;
}

// Each kind of element's captions, some wider than the panel at the labels' usual size.
TEST(ConditionPanelView, EveryCaptionIsShownWhole) {
  std::string error;
  ASSERT_TRUE(ToolkitReady(error)) << error;
  gMainForm = create_form_Main();
  // The loop counts through the kinds by value, so a kind numbered outside these two ends would
  // not be checked.
  for (int kind = kConditionsOfStart; kind <= kConditionsOfResponsibility; ++kind) {
    ConditionManager conditions;
    conditions.SetOwnerKind(kind);
    ShowConditionPanel(conditions);
    SCOPED_TRACE(conditions.Caption(1));
    for (const std::string& fault : LabelsNotShownWhole(gMainForm->form)) ADD_FAILURE() << fault;
  }
  fl_free_form(gMainForm->form);
  delete gMainForm;
  gMainForm = nullptr;
}

}  // namespace
