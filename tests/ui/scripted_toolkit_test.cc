// The scripted seam the model tests rely on: answers in queue order, readable records, and a
// clear failure for a call the test did not expect.
#include <memory>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"
#include "support/scripted_toolkit.h"

namespace {

// Only the captions matter to these tests: list 0 gives "Preconditions", any other number
// "Postconditions", and both end up in the record of ShowConditionPanel. The texts are empty and
// the edits do nothing.
class FakeConditions : public ConditionPanelSource {
 public:
  std::string Caption(int list) const override {
    return list == 0 ? "Preconditions" : "Postconditions";
  }
  std::string PromptTitle(int) const override { return "Enter"; }
  std::vector<std::string> ConditionTexts(int) const override { return {}; }
  void AddConditionText(int, const std::string&) override {}
  void ReplaceConditionText(int, std::size_t, const std::string&) override {}
  void RemoveConditionText(int, std::size_t) override {}
};

}  // namespace

TEST(ScriptedToolkit, AnswersComeInQueueOrderPerFunctionAndEveryCallIsRecorded) {
  Script().QueueAskQuestion(1);
  Script().QueueInputText(true, "typed");
  // The second answer for AskQuestion, queued behind one for InputText: the first question must
  // get 1 and the second 0.
  Script().QueueAskQuestion(0);
  Script().QueuePopUpMenu(2);

  EXPECT_EQ(AskQuestion("Confirm", "first", "second", "Yes", "No", true), 1);
  std::string text = "old";
  EXPECT_TRUE(InputText("Name?", "def", text));
  EXPECT_EQ(text, "typed");
  // Needs no queued answer, like MarkDesignModified below; such calls are only recorded.
  RedrawCanvas();
  EXPECT_EQ(AskQuestion("Again", "", "", "A", "B", false), 0);
  EXPECT_EQ(PopUpMenu(" Transformations ", {{"Cut", false}, {"Paste", true}}), 2);
  MarkDesignModified();

  // Flags are written as 1 or 0 and empty arguments leave their bars standing, so the second
  // question reads "Again|||A|B|0". A menu entry whose flag is true stands in parentheses. The old
  // value of `text` is not recorded.
  const std::vector<std::string> expected{"AskQuestion(Confirm|first|second|Yes|No|1)",
                                          "InputText(Name?|def)",
                                          "RedrawCanvas()",
                                          "AskQuestion(Again|||A|B|0)",
                                          "PopUpMenu( Transformations |Cut|(Paste))",
                                          "MarkDesignModified()"};
  EXPECT_EQ(Script().Calls(), expected);
  EXPECT_EQ(Script().CountOf("AskQuestion"), 2);
  EXPECT_EQ(Script().LastCall("AskQuestion"), "AskQuestion(Again|||A|B|0)");
  EXPECT_EQ(Script().PendingAnswers(), 0u);

  Script().Reset();
  EXPECT_TRUE(Script().Calls().empty());
}

TEST(ScriptedToolkit, UnexpectedCallFailsTheTestNamingItAndCancels) {
  std::string first = "keep1";
  std::string second = "keep2";
  // Starts as true so that the false checked below can only come from the call.
  bool accepted = true;
  // The macro passes only when the statement causes exactly one non-fatal failure whose message
  // contains the given text, so a call that reported twice would fail here.
  EXPECT_NONFATAL_FAILURE(
      accepted = PromptTwoFields("Rename", "Name", "Label", "a", "b", first, second),
      "PromptTwoFields(Rename|Name|Label|a|b): no answer queued");
  EXPECT_FALSE(accepted);
  EXPECT_EQ(first, "keep1");
  EXPECT_EQ(second, "keep2");

  // An answer queued for another function does not satisfy this one.
  Script().QueueAskQuestion(1);
  int answer = -1;
  EXPECT_NONFATAL_FAILURE(
      answer = ChooseOfThree("Save Options", "Unsaved", "Save", "Don't Save", "Cancel", 1),
      "no answer queued for ChooseOfThree");
  EXPECT_EQ(answer, 1);  // the default button, as when the real box is taken away
  // The answer for AskQuestion is still queued: the failed ChooseOfThree did not use it up.
  EXPECT_EQ(Script().PendingAnswers(), 1u);
}

TEST(ScriptedToolkit, PromptAnswersAreCutToTheDialogLimits) {
  // Both texts must be longer than the limits they are tested against; shorter ones would come
  // back uncut and miss the sizes expected below.
  const std::string long_field(150, 'n');
  const std::string long_paragraph(2500, 'p');
  Script().QueuePromptTwoFields(true, long_field, "");
  Script().QueuePromptStringAndParagraph(true, long_field, long_paragraph);

  std::string a, b;
  ASSERT_TRUE(PromptTwoFields("T", "1", "2", "", "", a, b));
  EXPECT_EQ(a.size(), kPromptFieldLength);
  EXPECT_EQ(b, "");
  ASSERT_TRUE(PromptStringAndParagraph("T", "Condition Name", "Description", "", "", a, b, true));
  EXPECT_EQ(a.size(), kPromptFieldLength);
  EXPECT_EQ(b.size(), kPromptParagraphLength);
}

TEST(ScriptedToolkit, DialogOpenersRecordTheirObjectsByLabel) {
  // The three ints only lend distinct addresses. No real Stub, Hyperedge or Map lies behind the
  // casts, so the pointers may be compared and recorded but never followed.
  int stub = 0, entry = 0, other = 0;
  auto* stub_pointer = reinterpret_cast<Stub*>(&stub);
  Script().NameObject(stub_pointer, "S1");

  EditStub(stub_pointer, true);
  ChooseStubPlugin(stub_pointer, kChoosePluginView, reinterpret_cast<Hyperedge*>(&entry));
  SelectMap(nullptr);
  ListParentMaps(reinterpret_cast<Map*>(&other), reinterpret_cast<Hyperedge*>(&entry));

  // An object without a name gets a number when first met and keeps it: `entry` is @1 in both
  // calls, `other` becomes @2, and the null pointer between them takes no number.
  const std::vector<std::string> expected{"EditStub(S1|1)", "ChooseStubPlugin(S1|1|@1)",
                                          "SelectMap(null)", "ListParentMaps(@2|@1)"};
  EXPECT_EQ(Script().Calls(), expected);
  // Record 1 is the ChooseStubPlugin call. Its objects are the stub and `entry`, without the
  // plugin kind; the assertion guards the indexing that follows.
  ASSERT_EQ(Script().Records()[1].objects.size(), 2u);
  EXPECT_EQ(Script().Records()[1].objects[1], &entry);
}

TEST(ScriptedToolkit, ConditionPanelForgetsASourceThatGoesAway) {
  auto conditions = std::make_unique<FakeConditions>();
  ShowConditionPanel(*conditions);
  EXPECT_EQ(Script().LastCall("ShowConditionPanel"),
            "ShowConditionPanel(Preconditions|Postconditions)");
  EXPECT_EQ(Script().ConditionPanel(), conditions.get());

  // No panel function is called after this, so the source's destruction alone must clear the
  // pointer, which would otherwise dangle.
  conditions.reset();
  EXPECT_EQ(Script().ConditionPanel(), nullptr);
}

TEST(ScriptedToolkit, TextWidthGrowsWithTheTextAndIsNotRecorded) {
  EXPECT_FLOAT_EQ(TextWidth(nullptr), 0.0f);
  EXPECT_FLOAT_EQ(TextWidth(""), 0.0f);
  EXPECT_FLOAT_EQ(TextWidth("abcd"), 4 * kScriptedCharacterWidth);
  EXPECT_FLOAT_EQ(TextWidth(std::string("ab")), 2 * kScriptedCharacterWidth);
  // A record left over from an earlier test would fail this too, so it relies on starting with an
  // empty script.
  EXPECT_TRUE(Script().Calls().empty());
}
