/*
 * Checks how a ConditionManager files conditions into its two lists by the kind of its owner, and
 * how it writes, copies and edits them. A condition is a single text, its name and description
 * parted by "&&". The helpers put such texts in through AddCondition and bring lists, XML and the
 * PostScript report back as plain strings, so that tests can compare whole outputs. The owner kind
 * is set before conditions are added, since it decides which list a code means. The panel tests
 * look at the scripted toolkit, which records the panel calls and the manager shown.
 */
#include "paths/condition_manager.h"

#include <gtest/gtest.h>

#include "output/xml_output.h"
#include "support/captured_file.h"
#include "support/scripted_toolkit.h"

namespace {

// Uses the list's own cursor, so calling this inside another walk over the same list would upset
// that walk. The texts are copied and stay valid after the manager is gone.
std::vector<std::string> Texts(Cltn<char*>* list) {
  std::vector<std::string> texts;
  for (list->Reset(); !list->IsDone(); list->Advance()) texts.emplace_back(list->CurrentItem());
  return texts;
}

// The lists hold char*, to which a string literal does not convert, so the text goes through
// NewText.
void Add(ConditionManager& manager, int code, const char* text) {
  manager.AddCondition(code, ConditionManager::NewText(text));
}

// The indentation is shared state outside the manager. Without the reset, the expected strings,
// which start at column zero, would depend on what was saved before. name1 goes with list 1 and
// name2 with list 2.
std::string SavedXML(ConditionManager& manager, const char* name1, const char* name2) {
  ResetXMLIndentation();
  CapturedFile file;
  manager.SaveXML(file.get(), name1, name2);
  return file.Text();
}

std::string Report(ConditionManager& manager) {
  CapturedFile file;
  manager.GeneratePostScript(file.get());
  return file.Text();
}

TEST(ConditionManagerTest, ListCodesChooseTheListByOwnerKind) {
  struct Case {
    int kind;
    int code;
    int list;
  };
  const Case cases[] = {
      {kConditionsOfStart, kTriggeringEvent, 2}, {kConditionsOfStart, kPrecondition, 1},
      {kConditionsOfResult, kResultingEvent, 2}, {kConditionsOfResult, kPostcondition, 1},
      {kConditionsOfEmpty, kPostcondition, 2},   {kConditionsOfEmpty, kPrecondition, 1},
      {kConditionsOfStub, kPostcondition, 2},    {kConditionsOfTimer, kTriggeringEvent, 2},
      {kConditionsOfResponsibility, 7, 1},
  };
  // A fresh manager for each row keeps the counts at 0 and 1. The kind matters because a code
  // alone does not fix the list: kPostcondition goes to list 1 for a result but to list 2 for an
  // empty point.
  for (const Case& c : cases) {
    ConditionManager manager;
    manager.SetOwnerKind(c.kind);
    Add(manager, c.code, "x&&");
    EXPECT_EQ(manager.List(c.list)->Size(), 1) << "kind " << c.kind << " code " << c.code;
    // The lists are numbered 1 and 2, so 3 minus one gives the other: 3 - 2 = 1 and 3 - 1 = 2.
    EXPECT_EQ(manager.List(3 - c.list)->Size(), 0) << "kind " << c.kind << " code " << c.code;
  }
}

// An empty list leaves out its element altogether rather than writing an empty pair of tags.
TEST(ConditionManagerTest, EmptyManagerWritesNothing) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfEmpty);
  EXPECT_TRUE(manager.IsEmpty());
  EXPECT_EQ(SavedXML(manager, "precondition", "postcondition"), "");
  EXPECT_EQ(Report(manager), "");
}

TEST(ConditionManagerTest, EmptyPointWritesPreconditionsWithHyphenatedNames) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfEmpty);
  Add(manager, kPrecondition, "ready&&");
  Add(manager, kPrecondition, "clear path&&no obstacle");
  // The blank turns into a hyphen in the name but stays in the description. "ready&&" has nothing
  // after the separator and so gets no description attribute.
  EXPECT_EQ(SavedXML(manager, "precondition", "postcondition"),
            "<precondition-list composition=\"AND\">\n"
            "   <condition name=\"ready\" />\n"
            "   <condition name=\"clear-path\" description=\"no obstacle\" />\n"
            "</precondition-list>\n");
  // The stored text keeps its blank.
  EXPECT_EQ(Texts(manager.List(1))[1], "clear path&&no obstacle");
}

// List 2 comes out before list 1, although "p" was added first: the output follows the lists, not
// the order of adding.
TEST(ConditionManagerTest, StartPointWritesTriggeringEventsFirst) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfStart);
  Add(manager, kPrecondition, "p&&");
  Add(manager, kTriggeringEvent, "e&&");
  EXPECT_EQ(SavedXML(manager, "precondition", "triggering-event"),
            "<triggering-event-list composition=\"AND\">\n"
            "   <event name=\"e\" />\n"
            "</triggering-event-list>\n"
            "<precondition-list composition=\"AND\">\n"
            "   <condition name=\"p\" />\n"
            "</precondition-list>\n");
}

TEST(ConditionManagerTest, EndPointWritesResultingEventsFirst) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfResult);
  Add(manager, kPostcondition, "done&&");
  Add(manager, kResultingEvent, "sent&&");
  EXPECT_EQ(Texts(manager.List(1)), std::vector<std::string>{"done&&"});
  EXPECT_EQ(SavedXML(manager, "postcondition", "resulting-event"),
            "<resulting-event-list composition=\"AND\">\n"
            "   <event name=\"sent\" />\n"
            "</resulting-event-list>\n"
            "<postcondition-list composition=\"AND\">\n"
            "   <condition name=\"done\" />\n"
            "</postcondition-list>\n");
}

// Written whole, its line breaks at the end too: a save of what was read gives the same file.
TEST(ConditionManagerTest, DescriptionIsWrittenWholeAndEscaped) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfStub);
  // One line break gives one "&#xA;" and two give two. A raw line break inside an attribute would
  // be read back as a blank by an XML parser, which is why it must be written as a character
  // reference.
  Add(manager, kPrecondition, "a&&one\n");
  Add(manager, kPrecondition, "b&&two\n\n");
  Add(manager, kPrecondition, "c&&x < \"y\"");
  EXPECT_EQ(SavedXML(manager, "precondition", "postcondition"),
            "<precondition-list composition=\"AND\">\n"
            "   <condition name=\"a\" description=\"one&#xA;\" />\n"
            "   <condition name=\"b\" description=\"two&#xA;&#xA;\" />\n"
            "   <condition name=\"c\" description=\"x &lt; &quot;y&quot;\" />\n"
            "</precondition-list>\n");
}

// A single "&" belongs to the name: only "&&" separates it from the description.
TEST(ConditionManagerTest, NameWithAmpersandSurvives) {
  std::string name;
  std::string description;
  ConditionManager::SplitText("AT&T ready&&lines up", &name, &description);
  EXPECT_EQ(name, "AT&T ready");
  EXPECT_EQ(description, "lines up");
  // The strings still hold the result of the call before, so this also shows that a text without a
  // separator clears the description instead of leaving "lines up" in it.
  ConditionManager::SplitText("no separator", &name, &description);
  EXPECT_EQ(name, "no separator");
  EXPECT_EQ(description, "");

  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfEmpty);
  Add(manager, kPrecondition, "AT&T&&");
  EXPECT_EQ(SavedXML(manager, "precondition", "postcondition"),
            "<precondition-list composition=\"AND\">\n"
            "   <condition name=\"AT&amp;T\" />\n"
            "</precondition-list>\n");
}

TEST(ConditionManagerTest, ReportWritesHeadingsAndEntries) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfStart);
  Add(manager, kPrecondition, "user (a) ready&&");
  Add(manager, kTriggeringEvent, "call&&incoming\n");
  // Triggering events, list 2, come first here too. A description gets an entry of its own after
  // the name, and its line break does not reach the report. Parentheses delimit PostScript
  // strings, so those in the name are escaped.
  EXPECT_EQ(Report(manager),
            "1 IN ID 10 rom (Triggering events ) P OD\n"
            "2 IN ID 10 bol (call ) P OD\n"
            "3 IN ID 10 rom\n"
            "(incoming ) P\n"
            "OD\n"
            "1 IN ID 10 rom (Preconditions ) P OD\n"
            "2 IN ID 10 bol (user-\\(a\\)-ready ) P OD\n");
}

TEST(ConditionManagerTest, CopyFromAppendsCopies) {
  ConditionManager source;
  source.SetOwnerKind(kConditionsOfEmpty);
  Add(source, kPrecondition, "p&&");
  Add(source, kPostcondition, "q&&d");
  ConditionManager target;
  target.SetOwnerKind(kConditionsOfEmpty);
  // The target starts with an entry of its own, to tell appending from replacing.
  Add(target, kPrecondition, "mine&&");
  target.CopyFrom(source);
  EXPECT_EQ(Texts(target.List(1)), (std::vector<std::string>{"mine&&", "p&&"}));
  EXPECT_EQ(Texts(target.List(2)), std::vector<std::string>{"q&&d"});
  EXPECT_EQ(Texts(source.List(1)), std::vector<std::string>{"p&&"});
  EXPECT_NE(target.List(1)->LastItem(), source.List(1)->FirstItem());  // a copy, not shared
}

TEST(ConditionManagerTest, CaptionsAndPromptsFollowTheOwnerKind) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfResponsibility);
  EXPECT_STREQ(manager.ListCaption(1), "Preconditions for Responsibility ");
  EXPECT_STREQ(manager.ListCaption(2), "Postconditions for Responsibility ");
  manager.SetOwnerKind(kConditionsOfWait);
  EXPECT_STREQ(manager.ListCaption(2), "Triggering events for Waiting place");
  // PromptText counts the lists from 0, while ListCaption counts them from 1: index 1 here is list
  // 2, the resulting events.
  EXPECT_STREQ(ConditionManager::PromptText(kConditionsOfResult, 1), "Enter Path Resulting event");
  EXPECT_STREQ(ConditionManager::PromptText(kConditionsOfEmpty, 0),
               "Enter Path Point Precondition");
  // An unknown kind gives an empty text, not null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(ConditionManager::PromptText(9, 0), "");
}

TEST(ConditionManagerTest, PanelEditsTheListsThroughTheSource) {
  ConditionManager manager;
  manager.SetOwnerKind(kConditionsOfTimer);
  manager.ShowInPanel();
  EXPECT_EQ(Script().LastCall("ShowConditionPanel"),
            "ShowConditionPanel(Preconditions for Timer|Triggering events for Timer)");
  EXPECT_EQ(Script().ConditionPanel(), &manager);
  EXPECT_EQ(manager.PromptTitle(1), "Enter Timer Triggering event");

  // The panel calls count both lists and items from 0. List 0 goes from "a&&", "b&&x" to "a&&",
  // "b2&&y" when item 1 is replaced, then to "b2&&y" alone when item 0 is removed.
  manager.AddConditionText(0, "a&&");
  manager.AddConditionText(0, "b&&x");
  manager.AddConditionText(1, "e&&");
  manager.ReplaceConditionText(0, 1, "b2&&y");
  manager.RemoveConditionText(0, 0);
  manager.RemoveConditionText(0, 7);  // out of range: nothing
  EXPECT_EQ(manager.ConditionTexts(0), std::vector<std::string>{"b2&&y"});
  EXPECT_EQ(manager.ConditionTexts(1), std::vector<std::string>{"e&&"});
}

// The panel refers to the manager by pointer, so the manager has to withdraw itself when it dies;
// otherwise the panel would keep a dangling pointer.
TEST(ConditionManagerTest, DestroyedManagerLeavesThePanel) {
  {
    ConditionManager manager;
    manager.ShowInPanel();
    ASSERT_EQ(Script().ConditionPanel(), &manager);
  }
  EXPECT_EQ(Script().ConditionPanel(), nullptr);
}

}  // namespace
