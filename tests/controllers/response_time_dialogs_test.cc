/*
 * Drives the timestamp point, requirement and requirement list dialogs without a window: a test
 * opens a dialog, passes it what a user would enter, and checks what was stored. Requirements live
 * in the shared ResponseTimeManager, where the fixture adds them directly or a dialog creates
 * them, and the dialogs highlight their two timestamps on the figures. Script() records alerts,
 * redraws and design-modified marks, so counts and call lists show what an action caused. Counts
 * add up over a test, which is why a later check may still expect 1.
 */
#include "controllers/response_time_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/response_time_manager.h"
#include "display/timestamp_figure.h"
#include "paths/timestamp.h"
#include "support/scripted_toolkit.h"

namespace {

ResponseTimeManager* Manager() { return ResponseTimeManager::Instance(); }

// The cast is unchecked: it relies on the figure of a Timestamp being a TimestampFigure.
TimestampFigure* FigureOf(Timestamp* timestamp) {
  return static_cast<TimestampFigure*>(timestamp->GetFigure());
}

class RequirementDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"T1", "T2", "T3"})
      stamps_.push_back(std::make_unique<Timestamp>(0, name, 0.5f, 0.5f, nullptr, 90, 0));
  }
  // Runs before stamps_ is destroyed, so the requirements go while the timestamps they refer to
  // still exist, and none reach the next test through the shared manager.
  void TearDown() override { Manager()->DeleteAll(); }

  // Counts from 1 to match the names: T(1) is stamps_[0], named "T1". T(0) would index before the
  // vector.
  Timestamp* T(int i) { return stamps_[i - 1].get(); }
  // Returns the requirement just added by taking the last item, so it depends on the manager
  // appending. The response time of 100 is what later tests expect to find unchanged.
  ResponseTimeRequirement* Add(int first, int second, const char* name) {
    Manager()->AddRequirement(T(first), T(second), name, 100, 90);
    return Manager()->Requirements()->LastItem();
  }
  bool Highlighted(int i) { return FigureOf(T(i))->IsHighlighted(); }

  std::vector<std::unique_ptr<Timestamp>> stamps_;
};

TEST_F(RequirementDialogsTest, TheTimestampPointDialogShowsAndStoresNamePlacementAndReference) {
  TimestampPointDialog dialog;
  int closed = 0;
  dialog.SetCloser([&] { ++closed; });
  FigureOf(T(1))->SetDirection(3);
  T(1)->SetReference(1);
  dialog.Open(FigureOf(T(1)));
  EXPECT_EQ(dialog.Name(), "T1");
  EXPECT_EQ(dialog.Direction(), 3);
  EXPECT_TRUE(dialog.NextElementStarts());

  // The name is cut to 19 characters, which ends it after "than". True as the last argument is
  // stored as reference 0; false, further down, is stored as 1.
  dialog.Ok("a label longer than nineteen", 1, true);
  EXPECT_EQ(closed, 1);
  EXPECT_STREQ(T(1)->Name(), "a label longer than");
  EXPECT_EQ(FigureOf(T(1))->Direction(), 1);
  EXPECT_EQ(T(1)->Reference(), 0);
  EXPECT_EQ(Script().Calls(), (std::vector<std::string>{"MarkDesignModified()", "RedrawCanvas()"}));

  // A direction outside the four shows no button on; OK with none on stores the first.
  FigureOf(T(2))->SetDirection(7);
  dialog.Open(FigureOf(T(2)));
  EXPECT_EQ(dialog.Direction(), -1);
  EXPECT_FALSE(dialog.NextElementStarts());
  dialog.Ok("T2", -1, false);
  EXPECT_EQ(FigureOf(T(2))->Direction(), 0);
  EXPECT_EQ(T(2)->Reference(), 1);
}

TEST_F(RequirementDialogsTest, ANewRequirementStartsAt0And90AndOkAddsIt) {
  RequirementDialog dialog;
  dialog.OpenToCreate(T(1), T(2));
  EXPECT_EQ(dialog.Prompt(), "From Timestamp T1 to T2");
  EXPECT_EQ(dialog.Fields().response_time, "0");
  EXPECT_EQ(dialog.Fields().percentage, "90");
  EXPECT_EQ(dialog.Fields().name, "");
  dialog.Ok({"250", "95", "checkout"});
  EXPECT_FALSE(dialog.IsOpen());
  ASSERT_EQ(Manager()->Requirements()->Size(), 1);
  const ResponseTimeRequirement* made = Manager()->Requirements()->FirstItem();
  EXPECT_EQ(made->GetTimestamp(1), T(1));
  EXPECT_EQ(made->ResponseTime(), 250);
  EXPECT_EQ(made->Percentage(), 95);
  EXPECT_STREQ(made->Name(), "checkout");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  // A cancelled creation must leave the manager as it was, so the size stays at the one
  // requirement made above.
  dialog.OpenToCreate(T(2), T(3));
  dialog.Cancel();
  EXPECT_EQ(Manager()->Requirements()->Size(), 1);
}

TEST_F(RequirementDialogsTest, EditingARequirementStoresItMarksTheDesignAndRefusesBadNumbers) {
  ResponseTimeRequirement* requirement = Add(1, 2, "r");
  RequirementDialog dialog;
  dialog.OpenToEdit(requirement);
  EXPECT_EQ(dialog.Fields().response_time, "100");
  struct Case {
    const char* time;
    const char* percentage;
    const char* alert;
  };
  // Refused are a decimal comma, a negative number, a value too large for a 32-bit int, and a
  // word. The alert names the offending field and repeats the text as typed.
  for (const Case& c : std::vector<Case>{
           {"12,5", "90", "The value \"12,5\"|of \"Response Time (us)\" is not a valid number."},
           {"-3", "90", "The value \"-3\"|of \"Response Time (us)\" is not a valid number."},
           {"99999999999", "90",
            "The value \"99999999999\"|of \"Response Time (us)\" is not a valid number."},
           {"5", "ninety", "The value \"ninety\"|of \"Percentage\" is not a valid number."}}) {
    // A refusal keeps the dialog open and stores none of the three fields, not even the valid
    // name, so the next case can press OK without opening it again.
    dialog.Ok({c.time, c.percentage, "changed"});
    EXPECT_EQ(Script().LastCall("ShowAlert"),
              std::string("ShowAlert(Error: Invalid Number Entered|") + c.alert + "|)");
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_STREQ(requirement->Name(), "r");
    EXPECT_EQ(requirement->ResponseTime(), 100);
  }
  // Blanks around a number are ignored and an empty number counts as 0. The name is again cut to
  // 19 characters, in the middle of "more".
  dialog.Ok({" 40 ", "", "changed name of more than 19"});
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(requirement->ResponseTime(), 40);
  EXPECT_EQ(requirement->Percentage(), 0);
  EXPECT_STREQ(requirement->Name(), "changed name of mor");
  // Four refusals and one accepted OK give a single mark: refused input does not mark the design.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(RequirementDialogsTest, TheListSelectsHighlightsAcceptsAndDeletes) {
  ResponseTimeRequirement* first = Add(1, 2, "first");
  Add(2, 3, "second");
  RequirementListDialog dialog;
  dialog.OpenForDesign();
  ASSERT_EQ(dialog.BrowserCount(), 1);
  ASSERT_EQ(dialog.Lines(0).size(), 2u);
  EXPECT_FALSE(dialog.ButtonsActive());

  dialog.SelectLine(0, 1);
  EXPECT_TRUE(Highlighted(1));
  EXPECT_TRUE(Highlighted(2));
  EXPECT_EQ(dialog.Fields().name, "first");
  EXPECT_TRUE(dialog.ButtonsActive());
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
  dialog.SelectLine(0, 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1) << "already highlighted: no redraw";

  dialog.Cancel();
  EXPECT_EQ(dialog.Fields().response_time, "100");
  // Cancel and a refused number both keep the selection: the next Accept, with no new SelectLine,
  // still writes to `first`.
  dialog.Accept({"x", "1", "renamed"});
  EXPECT_STREQ(first->Name(), "first") << "a bad number stores nothing";
  dialog.Accept({"70", "80", "renamed"});
  EXPECT_STREQ(first->Name(), "renamed");
  EXPECT_EQ(first->ResponseTime(), 70);
  // A successful Accept ends the selection, taking the highlight and the buttons with it.
  EXPECT_FALSE(Highlighted(1));
  EXPECT_FALSE(dialog.ButtonsActive());
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  dialog.SelectLine(0, 2);
  dialog.Delete();
  EXPECT_EQ(Manager()->Requirements()->Size(), 1);
  EXPECT_EQ(dialog.Lines(0).size(), 1u);
  EXPECT_FALSE(Highlighted(3));
  EXPECT_EQ(Manager()->HighlightedRequirement(), nullptr);

  // Selected again so that closing has a highlight to clear; otherwise it would stay on the canvas
  // after the dialog is gone.
  dialog.SelectLine(0, 1);
  dialog.RemoveDialog();
  EXPECT_FALSE(Highlighted(1));
  EXPECT_FALSE(dialog.IsOpen());
}

TEST_F(RequirementDialogsTest, ThePerTimestampListMapsEveryLineToItsRequirement) {
  // More than ten end and start at T2.
  for (int i = 0; i < 12; ++i) {
    Add(1, 2, ("in" + std::to_string(i)).c_str());
    Add(2, 3, ("out" + std::to_string(i)).c_str());
  }
  RequirementListDialog dialog;
  dialog.OpenForTimestamp(T(2));
  EXPECT_EQ(dialog.Prompt(), "Timestamp T2 Terminates and Starts the following Requirements.");
  // Browser 0 holds the requirements that end at T2, browser 1 those that start there.
  ASSERT_EQ(dialog.BrowserCount(), 2);
  EXPECT_EQ(dialog.Lines(0).size(), 12u);
  EXPECT_EQ(dialog.Lines(1).size(), 12u);

  dialog.SelectLine(1, 12);
  EXPECT_EQ(dialog.Fields().name, "out11");
  EXPECT_EQ(dialog.SelectedLine(1), 12);
  dialog.SelectLine(0, 11);
  EXPECT_EQ(dialog.Fields().name, "in10");
  EXPECT_EQ(dialog.SelectedLine(1), 0) << "the other browser lets go";
  // "in10" runs from T1 to T2, so T3, highlighted by "out11" a moment ago, has to be released.
  EXPECT_TRUE(Highlighted(1));
  EXPECT_FALSE(Highlighted(3));
  dialog.Delete();
  EXPECT_EQ(dialog.Lines(0).size(), 11u);
}

}  // namespace
