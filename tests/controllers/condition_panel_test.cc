// The condition panel on a start point's condition lists: the lines it shows, a click selecting a
// whole condition, and Add, Edit and Delete through the prompt.
#include "controllers/condition_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/condition_manager.h"
#include "seam/prompts.h"
#include "support/scripted_toolkit.h"

namespace {

// These index the two condition lists, and the manager and the panel take the same numbers.
constexpr int kPreconditions = 0;
constexpr int kTriggeringEvents = 1;

// Flattens a list to plain strings, with "*" before each name. A name and a description line with
// the same text then stay distinct.
std::vector<std::string> Shown(const ConditionPanel& panel, int list) {
  std::vector<std::string> lines;
  for (const ConditionLine& line : panel.Lines(list)) {
    const char* mark = line.kind == ConditionLine::kName ? "*" : "";
    lines.push_back(mark + line.text);
  }
  return lines;
}

// The panel works on a real ConditionManager, and only the prompts and the modified mark go
// through the scripted toolkit. Tests act on the panel and then read the manager.
class ConditionPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conditions_.SetOwnerKind(kConditionsOfStart);
    // A condition is stored as one text: the name, "&&", then the description, whose line breaks
    // become separate lines in the panel.
    conditions_.AddConditionText(kPreconditions, "stocked&&goods are in\nand counted");
    conditions_.AddConditionText(kPreconditions, "AT&T up&&");
    conditions_.AddConditionText(kTriggeringEvents, "order&&");
    panel_.Show(conditions_);
    // Comes last so that nothing recorded while filling and showing the lists counts in Marks() or
    // the prompt checks.
    Script().Reset();
  }

  // Reads the stored texts from the manager, not the panel's lines, so a change that was only
  // displayed would not pass.
  std::vector<std::string> Texts(int list) const { return conditions_.ConditionTexts(list); }
  int Marks() const { return Script().CountOf("MarkDesignModified"); }

  // Declared before panel_, so it is destroyed after the panel that shows it.
  ConditionManager conditions_;
  ConditionPanel panel_;
};

TEST_F(ConditionPanelTest, ShowsEachConditionAsItsNameItsDescriptionsLinesAndAnEmptyLine) {
  EXPECT_EQ(panel_.Caption(kPreconditions), "Preconditions for Path");
  EXPECT_EQ(panel_.Caption(kTriggeringEvents), "Triggering events for Path");
  // A name keeps a single "&"; only "&&" ends it.
  EXPECT_EQ(Shown(panel_, kPreconditions),
            (std::vector<std::string>{"*stocked", "goods are in", "and counted", "", "*AT&T up", "",
                                      ""}));
  EXPECT_EQ(Shown(panel_, kTriggeringEvents), (std::vector<std::string>{"*order", "", ""}));
  EXPECT_FALSE(panel_.HasSelection(kPreconditions));

  panel_.Clear();
  EXPECT_TRUE(panel_.Lines(kPreconditions).empty());
  EXPECT_EQ(panel_.Caption(kPreconditions), "");
  // With nothing shown, Add must return before it prompts, which the zero count below confirms.
  EXPECT_FALSE(panel_.Add(kPreconditions));
  EXPECT_EQ(Script().CountOf("PromptStringAndParagraph"), 0);
}

TEST_F(ConditionPanelTest, AClickSelectsTheWholeConditionOfTheLineClicked) {
  const struct {
    int clicked;
    std::vector<int> selected;
  } cases[] = {
      {1, {1, 2, 3}},           // a name
      {3, {1, 2, 3}},           // its description's second line
      {4, {1, 2, 3}},           // the empty line under it: the condition above
      {6, {5}},                 // the empty description of the second: its name alone
      {5, {5}},       {0, {}},  // no line, or a line deselected
      {8, {}},                  // beyond the last line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    EXPECT_EQ(panel_.Click(kPreconditions, c.clicked), c.selected);
    EXPECT_EQ(panel_.HasSelection(kPreconditions), !c.selected.empty());
    EXPECT_FALSE(panel_.HasSelection(kTriggeringEvents)) << "the lists select apart";
  }
}

TEST_F(ConditionPanelTest, EditPromptsWithTheConditionAndKeepsItsPlaceAddAppends) {
  panel_.Click(kPreconditions, 2);
  Script().QueuePromptStringAndParagraph(true, "stocked up", "all in");
  EXPECT_TRUE(panel_.Edit(kPreconditions));
  EXPECT_EQ(Script().LastCall("PromptStringAndParagraph"),
            "PromptStringAndParagraph(Enter Path Precondition|Condition Name|Description|stocked|"
            "goods are in\nand counted|1)");
  EXPECT_EQ(Texts(kPreconditions), (std::vector<std::string>{"stocked up&&all in", "AT&T up&&"}));
  EXPECT_FALSE(panel_.HasSelection(kPreconditions)) << "the list was shown anew";
  EXPECT_EQ(Marks(), 1);

  // The line is selected to show that Add ignores it: the prompt opens empty and the new condition
  // goes to the end.
  panel_.Click(kTriggeringEvents, 1);
  Script().QueuePromptStringAndParagraph(true, "paid", "");
  EXPECT_TRUE(panel_.Add(kTriggeringEvents));
  EXPECT_EQ(Script().LastCall("PromptStringAndParagraph"),
            "PromptStringAndParagraph(Enter Path Triggering event|Condition Name|Description|||1)");
  // The separator is stored even when the description is empty, so "paid" becomes "paid&&".
  EXPECT_EQ(Texts(kTriggeringEvents), (std::vector<std::string>{"order&&", "paid&&"}));
  EXPECT_EQ(Marks(), 2);
}

TEST_F(ConditionPanelTest, ACancelledPromptChangesNothingAndMarksNothing) {
  panel_.Click(kPreconditions, 1);
  Script().QueuePromptStringAndParagraph(false);
  EXPECT_FALSE(panel_.Edit(kPreconditions));
  Script().QueuePromptStringAndParagraph(false);
  EXPECT_FALSE(panel_.Add(kTriggeringEvents));
  EXPECT_EQ(Texts(kPreconditions).size(), 2u);
  EXPECT_EQ(Texts(kTriggeringEvents).size(), 1u);
  // After a cancel the list is not shown anew, so the selection survives, unlike after a completed
  // edit.
  EXPECT_TRUE(panel_.HasSelection(kPreconditions));
  EXPECT_EQ(Marks(), 0);
}

TEST_F(ConditionPanelTest, DeleteRemovesTheSelectedConditionOnlyAndEditNeedsASelection) {
  // Nothing is selected yet, so both calls return false, and neither adds to the single mark
  // expected at the end.
  EXPECT_FALSE(panel_.Delete(kPreconditions));
  EXPECT_FALSE(panel_.Edit(kPreconditions));
  panel_.Click(kPreconditions, 5);
  EXPECT_TRUE(panel_.Delete(kPreconditions));
  EXPECT_EQ(Texts(kPreconditions),
            (std::vector<std::string>{"stocked&&goods are in\nand counted"}));
  EXPECT_FALSE(panel_.HasSelection(kPreconditions));
  EXPECT_EQ(Marks(), 1);
}

// The prompt's longest answers, a 100-character name and a 2000-character description, are
// kept whole: no working text of a fixed size cuts them.
TEST_F(ConditionPanelTest, TheLongestAnswersOfThePromptAreKeptWhole) {
  const std::string name(kPromptFieldLength, 'n');
  const std::string description(kPromptParagraphLength, 'd');
  Script().QueuePromptStringAndParagraph(true, name, description);
  EXPECT_TRUE(panel_.Add(kTriggeringEvents));
  // Add appends, so the new text is the last one, after "order&&". It holds 100 + 2 + 2000 = 2102
  // characters.
  EXPECT_EQ(Texts(kTriggeringEvents).back(), name + "&&" + description);
}

}  // namespace
