#include "design/response_time_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "output/report_text.h"
#include "paths/hyperedge.h"
#include "support/captured_file.h"
#include "support/cltn_items.h"
#include "support/named_element_double.h"
#include "support/scripted_toolkit.h"

namespace {

using StampDouble = NamedElementDouble;

// Calls are kept as text in one list, so a comparison covers their order as well as their number.
// An unneeded repeat of a menu call therefore fails a test too.
class RecordingView : public ResponseTimeView {
 public:
  void SetResponseTimeMenuActive(bool active) override {
    calls.push_back(active ? "menu 1" : "menu 0");
  }
  void ViewResponseTimeRequirements() override { calls.push_back("view"); }
  std::vector<std::string> calls;
};

class ResponseTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is reset before the stamps are made, so they get the numbers 0 to 3. The design
    // file test relies on this when it expects h0 to h3.
    Hyperedge::ResetCounter();
    for (const char* name : {"T0", "T1", "T2", "T3"})
      stamps_.push_back(std::make_unique<StampDouble>(name));
    SetResponseTimeView(&view_);
  }
  void TearDown() override {
    // The requirements point at the stamps, so they go while the stamps still exist. The view is
    // detached after that, because view_ dies with the fixture while the manager lives on.
    manager_->DeleteAll();
    SetResponseTimeView(nullptr);
  }

  Hyperedge* T(int i) { return stamps_[i].get(); }
  // The new requirement is taken from the end of the list, which holds because the manager
  // appends. The manager owns it, so a test must not use the pointer after deleting the
  // requirement.
  ResponseTimeRequirement* Add(int first, int second, const char* name, int time = 100,
                               int percentage = 90) {
    manager_->AddRequirement(T(first), T(second), name, time, percentage);
    return manager_->Requirements()->LastItem();
  }

  ResponseTimeManager* manager_ = ResponseTimeManager::Instance();
  std::vector<std::unique_ptr<StampDouble>> stamps_;
  RecordingView view_;
};

TEST_F(ResponseTimeTest, FindsRequirementsByTheirTimestampsInEitherOrder) {
  ResponseTimeRequirement* ab = Add(0, 1, "ab");
  ResponseTimeRequirement* bc = Add(1, 2, "bc");
  Add(1, 0, "ba");  // a second one between the same points: the first in list order wins

  EXPECT_EQ(manager_->FindRequirement(T(1), T(0)), ab);
  EXPECT_EQ(manager_->FindRequirement(T(2), T(1)), bc);
  EXPECT_EQ(manager_->FindRequirement(T(0), T(2)), nullptr);
  EXPECT_EQ(manager_->RequirementAbsent(T(0), T(2)), 1);
  EXPECT_EQ(manager_->RequirementAbsent(T(0), T(1)), 0);
  EXPECT_EQ(manager_->TimestampReferenced(T(2)), 1);
  EXPECT_EQ(manager_->TimestampReferenced(T(3)), 0);
  // T1 is the second point of "ab" and the first of "bc" and "ba", so all three count.
  EXPECT_EQ(manager_->RequirementsOf(T(1)).size(), 3u);
  EXPECT_EQ(ab->GetTimestamp(1), T(0));
  // Number 1 asks for the first timestamp, and another number, such as 7, gives the second.
  EXPECT_EQ(ab->GetTimestamp(7), T(1));
}

TEST_F(ResponseTimeTest, NameIsCutToNineteenCharacters) {
  ResponseTimeRequirement* requirement = Add(0, 1, "abcdefghijklmnopqrstuvwxyz");
  // The letters a to s are 19 characters. A null name, as set next, becomes an empty text.
  EXPECT_STREQ(requirement->Name(), "abcdefghijklmnopqrs");
  requirement->SetName(nullptr);
  EXPECT_STREQ(requirement->Name(), "");
}

TEST_F(ResponseTimeTest, DeletingRunsTheDesignChangedHookAndGreysTheMenuWhenEmpty) {
  ResponseTimeRequirement* first = Add(0, 1, "first");
  ResponseTimeRequirement* second = Add(1, 2, "second");
  // Two requirements were added but the menu was switched on once: the view is told when the list
  // stops being empty, not at each addition.
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1"}));
  manager_->SetSelectedRequirement(first);
  manager_->SetHighlightedRequirement(first);

  manager_->DeleteRequirement(first);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Items(*manager_->Requirements()), (std::vector<ResponseTimeRequirement*>{second}));
  // Both the selection and the highlight pointed at the deleted requirement and have to be
  // cleared, or they would be left dangling.
  EXPECT_EQ(manager_->SelectedRequirement(), nullptr);
  EXPECT_EQ(manager_->HighlightedRequirement(), nullptr);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1"}));

  manager_->DeleteRequirement(second);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1", "menu 0"}));

  // A requirement that is no longer listed is not deleted again.
  manager_->DeleteRequirement(second);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);
}

TEST_F(ResponseTimeTest, RemovingATimestampDeletesEveryRequirementUsingIt) {
  Add(0, 1, "ending");
  ResponseTimeRequirement* other = Add(2, 3, "other");
  ResponseTimeRequirement* starting = Add(1, 2, "starting");
  manager_->SetSelectedRequirement(starting);

  // T1 ends the first requirement and starts the third, with an unrelated one between them. Both
  // must go in one pass, and the selected one must be forgotten as well.
  manager_->RemoveTimestampRequirements(T(1));
  EXPECT_EQ(Items(*manager_->Requirements()), (std::vector<ResponseTimeRequirement*>{other}));
  EXPECT_EQ(manager_->SelectedRequirement(), nullptr);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1"}));

  manager_->RemoveTimestampRequirements(T(3));
  EXPECT_TRUE(manager_->Requirements()->IsEmpty());
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1", "menu 0"}));
}

// Where each of a line's words begins, in characters.
std::vector<std::size_t> ColumnStarts(const std::string& line) {
  std::vector<std::size_t> starts;
  // A word starts at a character that is not a blank and stands first in the line or after a
  // blank. "ab  c" gives 0 and 4.
  for (std::size_t at = 0; at < line.size(); ++at)
    if (line[at] != ' ' && (at == 0 || line[at - 1] == ' ')) starts.push_back(at);
  return starts;
}

// Splitting at white space ignores the widths of the columns, so values are checked with this and
// the layout with ColumnStarts.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Each value stands under its heading, a name at its limit too.
TEST_F(ResponseTimeTest, ListLinesStandInTheColumnsOfTheirHeading) {
  Add(0, 1, "seven77", 250, 95);
  // A name of the greatest length fills its column. If no blank were left after it, name and
  // timestamp would run together and the line would show one column start too few.
  Add(1, 2, std::string(ResponseTimeRequirement::kMaxNameLength, 'n').c_str(), 40, 80);
  // The old entry must be gone afterwards: filling replaces the lines, it does not append to them.
  std::vector<std::string> lines{"stale"};
  manager_->FillBrowser(lines);
  ASSERT_EQ(lines.size(), 2u);
  // "Response Time" is one heading of two words.
  std::vector<std::size_t> heading = ColumnStarts(ResponseTimeManager::ListHeading());
  // Drops the start of "Time" at index 4, which leaves five starts for the five values of a line.
  heading.erase(heading.begin() + 4);
  for (const std::string& line : lines) EXPECT_EQ(ColumnStarts(line), heading) << line;
  EXPECT_EQ(Words(lines[0]), (std::vector<std::string>{"seven77", "T0", "T1", "250", "95"}));
}

TEST_F(ResponseTimeTest, TimestampListsSplitEndingAndStartingRequirementsWithoutALimit) {
  Add(0, 1, "in", 5, 50);
  Add(1, 2, "out", 7, 70);
  Add(2, 3, "elsewhere");
  RequirementBrowser ending;
  RequirementBrowser starting;
  // "in" ends at T1 and "out" starts there, while "elsewhere" does not touch it. Each line names
  // only the other timestamp, T0 or T2.
  manager_->FillTimestampBrowsers(T(1), ending, starting);
  ASSERT_EQ(ending.lines.size(), 1u);
  EXPECT_EQ(Words(ending.lines[0]), (std::vector<std::string>{"in", "T0", "5", "50"}));
  EXPECT_EQ(ColumnStarts(ending.lines[0]),
            ColumnStarts(ResponseTimeManager::TimestampListHeading(true)));
  ASSERT_EQ(starting.lines.size(), 1u);
  EXPECT_EQ(Words(starting.lines[0]), (std::vector<std::string>{"out", "T2", "7", "70"}));
  EXPECT_EQ(ColumnStarts(starting.lines[0]),
            ColumnStarts(ResponseTimeManager::TimestampListHeading(false)));

  // Twelve requirements ending at one point: every line keeps its requirement.
  std::vector<ResponseTimeRequirement*> many;
  for (int i = 0; i < 12; ++i) many.push_back(Add(3, 2, ("r" + std::to_string(i)).c_str(), i, 90));
  manager_->FillTimestampBrowsers(T(2), ending, starting);
  ASSERT_EQ(ending.lines.size(), 13u);
  ASSERT_EQ(ending.requirements.size(), 13u);
  // "out" already ends at T2 and comes first, so the twelve new ones follow from index 1, 13 in
  // all. Line and requirement share an index, which lets a chosen line lead back to its
  // requirement.
  EXPECT_EQ(std::vector<ResponseTimeRequirement*>(ending.requirements.begin() + 1,
                                                  ending.requirements.end()),
            many);
  EXPECT_EQ(Words(ending.lines.back()), (std::vector<std::string>{"r11", "T3", "11", "90"}));
  EXPECT_EQ(starting.lines.size(), 1u);
}

TEST_F(ResponseTimeTest, DesignFileBlock) {
  {
    CapturedFile empty;
    // With no requirements nothing is written, not even the enclosing tags.
    manager_->SaveXML(empty.get());
    EXPECT_EQ(empty.Text(), "");
  }
  Add(0, 1, "fast", 100, 90);
  Add(2, 3, "a<b & \"c\"", 5, 99);
  CapturedFile file;
  manager_->SaveXML(file.get());
  // Timestamps are written by element number, as in h0, not by name. In the requirement's name the
  // markup characters are escaped: a<b becomes a&lt;b.
  EXPECT_EQ(file.Text(),
            "<response-time-requirements>\n"
            "   <response-time-req timestamp1=\"h0\" timestamp2=\"h1\" resptime-name=\"fast\" "
            "response-time=\"100\" "
            "percentage=\"90\" />\n"
            "   <response-time-req timestamp1=\"h2\" timestamp2=\"h3\" resptime-name=\"a&lt;b "
            "&amp; &quot;c&quot;\" "
            "response-time=\"5\" percentage=\"99\" />\n"
            "</response-time-requirements>\n"
            "\n");
}

TEST_F(ResponseTimeTest, ReportSection) {
  std::vector<std::string> headings;
  // The section heading goes through this callback and not into the file, so it is checked apart
  // from the text. An empty list must not call it at all.
  auto heading = [&headings](FILE*, const char* text) { headings.push_back(text); };
  {
    CapturedFile empty;
    manager_->GeneratePostScript(empty.get(), heading);
    EXPECT_EQ(empty.Text(), "");
    EXPECT_TRUE(headings.empty());
  }
  // The size appears in the output as the 10 before each font word. Parentheses delimit PostScript
  // strings, so those in the name r(1) are written with a backslash.
  gReportTextSize = 10;
  Add(0, 1, "r(1)", 100, 90);
  CapturedFile file;
  manager_->GeneratePostScript(file.get(), heading);
  EXPECT_EQ(headings, (std::vector<std::string>{"Response Time Requirements"}));
  EXPECT_EQ(file.Text(),
            "[/Title(Response Time Requirements) /OUT pdfmark\n"
            "10 rom (Response Time Requirement - ) S\n"
            "10 bol (r\\(1\\) ) P\n"
            "1 IN ID 10 rom (Timestamp Points ) P OD\n"
            "2 IN ID 10 bol (T0 ) P\n"
            "(T1 ) P OD\n"
            "1 IN ID 10 rom (Time Requirement - ) S\n"
            "10 bol (100 ) P\n"
            "10 rom (Percentage - ) S\n"
            "10 bol (90 ) P OD\n");
}

TEST_F(ResponseTimeTest, ViewingWithoutRequirementsShowsAMessage) {
  manager_->ViewRequirements();
  EXPECT_EQ(Script().Records().back().arguments,
            (std::vector<std::string>{
                " No Response Times Exist ",
                "\nThis design does not contain any response time requirements. ", ""}));
  EXPECT_TRUE(view_.calls.empty());

  Add(0, 1, "r");
  manager_->ViewRequirements();
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1", "view"}));
  // The count is still 1 from the first attempt: once a requirement exists, the view is opened and
  // no message is shown.
  EXPECT_EQ(Script().CountOf("ShowMessage"), 1);
}

TEST_F(ResponseTimeTest, ClearingTheDesignForgetsEverythingWithoutTheHook) {
  manager_->SetHighlightedRequirement(Add(0, 1, "r"));
  // Clearing the whole design switches the menu off like a single deletion does, but does not mark
  // the design as modified.
  manager_->DeleteAll();
  EXPECT_TRUE(manager_->Requirements()->IsEmpty());
  EXPECT_EQ(manager_->HighlightedRequirement(), nullptr);
  EXPECT_EQ(view_.calls, (std::vector<std::string>{"menu 1", "menu 0"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

}  // namespace
