/*
 * Exercises timestamp points on a drawn path: adding, editing and deleting them, the response time
 * requirements that join two of them, and the text they write to the design file. The fixture
 * draws one path; AddTimestamp then works on its last empty point, and Kinds turns the path into
 * text that can be compared. Script() records dialog and menu calls and supplies the menu choices,
 * so a choice has to be queued before the menu is opened. Requirements are held by one shared
 * manager, apart from the path, and deleting a timestamp has to update both.
 */
#include "paths/timestamp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "design/response_time_manager.h"
#include "display/timestamp_figure.h"
#include "output/xml_output.h"
#include "paths/connect.h"
#include "paths/path_ends_fixture.h"
#include "support/captured_file.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

// The manager is a single shared instance. Its own Requirements() is the list, hence the doubled
// Requirements()->Requirements() in the tests.
ResponseTimeManager* Requirements() { return ResponseTimeManager::Instance(); }

// The cast is unchecked: it relies on a timestamp's figure being a TimestampFigure.
TimestampFigure* FigureOf(Timestamp* timestamp) {
  return static_cast<TimestampFigure*>(timestamp->GetFigure());
}

// One drawn path (start point, empty point, end point) on which timestamp points are put as the
// user puts them: through the empty point's transformation.
class TimestampTest : public PathEndsTest {
 protected:
  // The base class is set up first, because Draw needs its map. The closing check gives a
  // consistent starting point, so a problem reported later comes from the test's own edits.
  void SetUp() override {
    PathEndsTest::SetUp();
    SetFigureConsistencyCheck(CheckPathFigures);
    drawn_ = Draw(0.5f, "main");
    ExpectConsistent();
  }

  // Runs in the reverse order of SetUp: the figure check is taken out before the base class clears
  // up.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    PathEndsTest::TearDown();
  }

 public:  // the steps of the editing table call these
  // Problems() returns its findings as text, so an empty string means none, and a failure prints
  // the findings together with the step's name.
  void ExpectConsistent(const std::string& step = "") { EXPECT_EQ(Problems(), "") << step; }

  // The elements from the start point along first target nodes.
  std::vector<Hyperedge*> Along() {
    // The walk stops at the first element without a next one, so it needs a path that does not
    // lead back into itself.
    std::vector<Hyperedge*> elements;
    for (Hyperedge* element = drawn_.start; element != nullptr; element = element->NextEdge()) {
      elements.push_back(element);
    }
    return elements;
  }

  // The result is in path order, so index 0 is the timestamp nearest the start point. It is
  // collected anew on each call; fetch it again after an edit instead of keeping an old list.
  std::vector<Timestamp*> Timestamps() {
    std::vector<Timestamp*> found;
    for (Hyperedge* element : Along()) {
      if (element->EdgeType() == kEdgeTimestamp) found.push_back(static_cast<Timestamp*>(element));
    }
    return found;
  }

  // The last empty point before the end point.
  Empty* LastPoint() {
    // Looked up from the end point each time, because adding a timestamp changes which empty point
    // is last. EXPECT is used since ASSERT cannot be used in a function that returns a value;
    // after a failure the cast still goes ahead.
    Hyperedge* before_end = drawn_.end->PreviousEdge();
    EXPECT_EQ(before_end->EdgeType(), kEdgeEmpty);
    return static_cast<Empty*>(before_end);
  }

  // A new timestamp point in place of the last empty point; the new one is the last timestamp.
  Timestamp* AddTimestamp() {
    // The last empty point gives way to an empty point, the timestamp and another empty point. The
    // next call therefore works on the point behind this timestamp, and repeated calls add
    // timestamps in path order. That is why back() is the new one.
    EXPECT_EQ(LastPoint()->Perform(T::kAddTimestampPoint, true), Applicability::kYes);
    std::vector<Timestamp*> all = Timestamps();
    return all.empty() ? nullptr : all.back();
  }

  std::string Kinds() { return Walk(drawn_.start); }

  // The start and end points remain while timestamps come and go, so the helpers search from them.
  // The middle point is only used directly before the first edit.
  DrawnPath drawn_;
};

// ---- Putting a timestamp point on a path

TEST_F(TimestampTest, AddTimestampPointOpensTheDialogAndTakesThePointsPlace) {
  // With false, Perform only answers whether the transformation applies; with true it also carries
  // it out. The single dialog counted below shows that the question alone changed nothing.
  EXPECT_EQ(drawn_.point->Perform(T::kAddTimestampPoint, false), Applicability::kYes);
  EXPECT_EQ(drawn_.point->Perform(T::kAddTimestampPoint, true), Applicability::kYes);
  ExpectConsistent();
  EXPECT_EQ(Kinds(), "Start -1- Empty Point -0- Timestamp Point -1- Empty Point -0- Result");

  Timestamp* timestamp = Timestamps().at(0);
  TimestampFigure* figure = FigureOf(timestamp);
  // ASSERT, because the next line reads the last record and there must be one.
  ASSERT_EQ(Script().CountOf("CreateTimestampPoint"), 1);
  EXPECT_EQ(Script().Records().back().objects.at(0), figure);
  // Until the dialog is confirmed: unnamed, the previous element, pointing up.
  EXPECT_STREQ(timestamp->Name(), "");
  EXPECT_EQ(timestamp->Reference(), 0);
  EXPECT_EQ(figure->Direction(), 0);
  EXPECT_EQ(figure->GetPath(), drawn_.path);
}

// The path is joined by hand so that the empty point's target is a connect. The refusal has to
// hold for asking and for executing alike, and no dialog may open.
TEST_F(TimestampTest, NotOfferedOnAPointThatLeadsToAConnection) {
  auto* start = new Probe(kEdgeStart);
  gCurrentPathLabel = new PathLabel("other", map_);
  auto* point = new Empty();
  auto* connect = new Connect();
  auto* waiting = new Probe(kEdgeWait);
  Join(start, point);
  Join(point, connect, kNodeConnection);
  Join(connect, waiting, kNodeTriggerInput);
  EXPECT_EQ(point->Perform(T::kAddTimestampPoint, false), Applicability::kNo);
  EXPECT_EQ(point->Perform(T::kAddTimestampPoint, true), Applicability::kNo);
  EXPECT_EQ(Script().CountOf("CreateTimestampPoint"), 0);
}

// ---- Editing steps, each followed by the consistency check

struct EditingStep {
  // One row of the table. The lambdas are not members, so they get the fixture as an argument.
  const char* name;
  std::function<void(TimestampTest&)> run;
  const char* kinds;  // the path afterwards
  int requirements;   // in the design afterwards
};

TEST_F(TimestampTest, EditingStepsKeepTheMapConsistent) {
  const char* const kOne = "Start -1- Empty Point -0- Timestamp Point -1- Empty Point -0- Result";
  const char* const kTwo =
      "Start -1- Empty Point -0- Timestamp Point -1- Empty Point -0- Timestamp Point -1- Empty "
      "Point -0- Result";
  // The steps build on each other: each starts from the path and requirements the one before left
  // behind, so they cannot be reordered or run singly.
  const EditingStep steps[] = {
      {"add the first", [](TimestampTest& t) { t.AddTimestamp(); }, kOne, 0},
      {"add the second", [](TimestampTest& t) { t.AddTimestamp(); }, kTwo, 0},
      {"create a requirement through the pop-up",
       [](TimestampTest& t) {
         std::vector<Timestamp*> ts = t.Timestamps();
         // Choices count from 1, so this picks the menu's only entry.
         Script().QueuePopUpMenu(1);
         TransformationManager::Instance()->DoubleSelectionMenu(ts[0], ts[1]);
         EXPECT_EQ(Script().LastCall("PopUpMenu"),
                   "PopUpMenu( Applicable Transformations | Create Response Time Requirement )");
         // The dialog is the last call recorded, after the menu. It is recorded without creating
         // anything, so the requirement is added by hand further down.
         const RecordedCall& dialog = Script().Records().back();
         EXPECT_EQ(dialog.name, "CreateResponseTimeRequirement");
         EXPECT_EQ(dialog.objects,
                   (std::vector<const void*>{ts[0]->GetFigure(), ts[1]->GetFigure()}));
         // What the dialog's OK does.
         Requirements()->AddRequirement(ts[0], ts[1], "R1", 100, 95);
       },
       kTwo, 1},
      {"delete the requirement, selected the other way round",
       [](TimestampTest& t) {
         // The requirement runs from ts[0] to ts[1], but the selection is given as ts[1], ts[0].
         // It must be found in either direction. Choice 2 is the delete entry, behind edit.
         std::vector<Timestamp*> ts = t.Timestamps();
         Script().QueuePopUpMenu(2);
         TransformationManager::Instance()->DoubleSelectionMenu(ts[1], ts[0]);
         EXPECT_EQ(Script().LastCall("PopUpMenu"),
                   "PopUpMenu( Applicable Transformations | Edit Response Time Requirement "
                   "| Delete Response Time Requirement )");
       },
       kTwo, 0},
      {"delete the first through its own transformation",
       [](TimestampTest& t) {
         // A fresh requirement is added first, so the expected count of 0 shows that it goes
         // together with its timestamp. The path keeps seven elements: an empty point takes the
         // place of the deleted timestamp.
         std::vector<Timestamp*> ts = t.Timestamps();
         Requirements()->AddRequirement(ts[0], ts[1], "R2", 10, 90);
         ts[0]->ExecuteTransformation(T::kDeleteTimestampPoint);
       },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Timestamp Point -1- Empty Point "
       "-0- Result",
       0},
      {"delete the second with the Delete key",
       [](TimestampTest& t) { EXPECT_EQ(t.Timestamps().at(0)->Delete(), 1); },
       "Start -1- Empty Point -1- Empty Point -0- Empty Point -1- Empty Point -0- Result", 0},
  };
  // The checks are EXPECTs carrying the step's name, so a failed one does not stop the later
  // steps.
  for (const EditingStep& step : steps) {
    step.run(*this);
    ExpectConsistent(step.name);
    EXPECT_EQ(Kinds(), step.kinds) << step.name;
    EXPECT_EQ(Requirements()->Requirements()->Size(), step.requirements) << step.name;
  }
  EXPECT_EQ(CountOf(kEdgeTimestamp), 0);
}

// ---- Single transformations

TEST_F(TimestampTest, OffersItsTransformationsAndViewsOnlyWhileARequirementUsesIt) {
  Timestamp* first = AddTimestamp();
  Timestamp* second = AddTimestamp();
  EXPECT_EQ(first->Perform(T::kEditTimestampPoint, false), Applicability::kYes);
  EXPECT_EQ(first->Perform(T::kDeleteTimestampPoint, false), Applicability::kYes);
  EXPECT_EQ(first->Perform(T::kViewResponseTimes, false), Applicability::kNo);
  // These are executed, not just asked about, so a refused code must also be harmless to run.
  for (T code : {T::kEditPathLabel, T::kAddAndFork, T::kAddTimestampPoint,
                 T::kEditArrivalCharacteristics, T::kCreateResponseTimeRequirement}) {
    EXPECT_EQ(first->Perform(code, true), Applicability::kNo) << code;
  }

  // Here first is the end of the requirement, not its start; either role is enough to make the
  // view available.
  Requirements()->AddRequirement(second, first, "R", 1, 50);
  EXPECT_EQ(first->Perform(T::kViewResponseTimes, false), Applicability::kYes);
  // The name has to be given before the call, since it appears in the recorded text.
  Script().NameObject(first, "ts1");
  first->ExecuteTransformation(T::kViewResponseTimes);
  EXPECT_EQ(Script().LastCall("ViewTimestampRequirements"), "ViewTimestampRequirements(ts1)");
  // The dialog reports its own changes.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);

  // Editing opens the same dialog as adding, and that dialog is handed the figure, while the view
  // dialog above gets the timestamp itself.
  Script().NameObject(first->GetFigure(), "figure1");
  first->ExecuteTransformation(T::kEditTimestampPoint);
  EXPECT_EQ(Script().LastCall("CreateTimestampPoint"), "CreateTimestampPoint(figure1)");
  ExpectConsistent();
}

// ---- Double transformations

struct DoubleCase {
  // The last three fields are the answers expected from the first timestamp when it is asked about
  // the other element.
  const char* name;
  bool other_is_timestamp;
  int requirement;  // 0 none, 1 from this to the other, 2 from the other to this
  Applicability create, edit, remove;
};

TEST_F(TimestampTest, DoubleTransformationsDependOnTheOtherElementAndTheRequirement) {
  Timestamp* first = AddTimestamp();
  Timestamp* second = AddTimestamp();
  // Between two timestamps, create and edit/delete exclude each other, whichever way the
  // requirement runs. The last row puts a requirement between the two timestamps but asks about
  // the end point, so a requirement with some other element must not count.
  const DoubleCase cases[] = {
      {"two timestamps, no requirement", true, 0, Applicability::kYes, Applicability::kNo,
       Applicability::kNo},
      {"requirement from this one", true, 1, Applicability::kNo, Applicability::kYes,
       Applicability::kYes},
      {"requirement to this one", true, 2, Applicability::kNo, Applicability::kYes,
       Applicability::kYes},
      {"other kind of element", false, 0, Applicability::kNo, Applicability::kNo,
       Applicability::kNo},
      {"other kind, requirements elsewhere", false, 1, Applicability::kNo, Applicability::kNo,
       Applicability::kNo},
  };
  for (const DoubleCase& c : cases) {
    // The rows share both timestamps, so the requirement of the previous row has to go first.
    Requirements()->DeleteAll();
    if (c.requirement == 1) Requirements()->AddRequirement(first, second, "R", 1, 50);
    if (c.requirement == 2) Requirements()->AddRequirement(second, first, "R", 1, 50);
    Hyperedge* other = c.other_is_timestamp ? static_cast<Hyperedge*>(second) : drawn_.end;
    EXPECT_EQ(first->PerformDouble(T::kCreateResponseTimeRequirement, other, false), c.create)
        << c.name;
    EXPECT_EQ(first->PerformDouble(T::kEditResponseTimeRequirement, other, false), c.edit)
        << c.name;
    EXPECT_EQ(first->PerformDouble(T::kDeleteResponseTimeRequirement, other, false), c.remove)
        << c.name;
  }
}

TEST_F(TimestampTest, PopUpGreysWhatDoesNotApplyWhenAskedTo) {
  Timestamp* first = AddTimestamp();
  Timestamp* second = AddTimestamp();
  Requirements()->AddRequirement(first, second, "R", 1, 50);
  gShowUnavailableTransformations = 1;
  // A greyed entry keeps its place in the count: 1 is create, 2 edit and 3 delete. Without greyed
  // entries, edit would be 1 and delete 2, as in the editing steps.
  Script().QueuePopUpMenu(1);  // the greyed entry: nothing runs
  TransformationManager::Instance()->DoubleSelectionMenu(second, first);
  EXPECT_EQ(Script().LastCall("PopUpMenu"),
            "PopUpMenu( Applicable Transformations |( Create Response Time Requirement )"
            "| Edit Response Time Requirement | Delete Response Time Requirement )");
  EXPECT_EQ(Script().CountOf("CreateResponseTimeRequirement"), 0);

  Script().QueuePopUpMenu(2);
  ResponseTimeRequirement* requirement = Requirements()->Requirements()->FirstItem();
  Script().NameObject(requirement, "R");
  TransformationManager::Instance()->DoubleSelectionMenu(second, first);
  EXPECT_EQ(Script().LastCall("EditResponseTimeRequirement"), "EditResponseTimeRequirement(R)");
  EXPECT_EQ(Requirements()->Requirements()->Size(), 1);
}

TEST_F(TimestampTest, ExecutingWithoutARequirementDoesNothing) {
  Timestamp* first = AddTimestamp();
  Timestamp* second = AddTimestamp();
  // As after a pop-up built while a requirement existed that another dialog has since deleted.
  EXPECT_EQ(first->PerformDouble(T::kEditResponseTimeRequirement, second, true),
            Applicability::kNo);
  EXPECT_EQ(first->PerformDouble(T::kDeleteResponseTimeRequirement, second, true),
            Applicability::kNo);
  EXPECT_EQ(first->PerformDouble(T::kCreateResponseTimeRequirement, drawn_.end, true),
            Applicability::kNo);
  EXPECT_EQ(Script().CountOf("EditResponseTimeRequirement"), 0);
  EXPECT_EQ(Script().CountOf("CreateResponseTimeRequirement"), 0);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

// ---- Lifecycle

TEST_F(TimestampTest, DeletingATimestampDeletesEveryRequirementItEnds) {
  Timestamp* a = AddTimestamp();
  Timestamp* b = AddTimestamp();
  Timestamp* c = AddTimestamp();
  // The three requirements form a ring, so a starts one and ends another. Both must go with it,
  // leaving only bc.
  Requirements()->AddRequirement(a, b, "ab", 1, 50);
  Requirements()->AddRequirement(c, a, "ca", 2, 50);
  Requirements()->AddRequirement(b, c, "bc", 3, 50);
  // The highlighted requirement has to be one that a takes with it, because the test expects the
  // manager's pointer to be cleared.
  Requirements()->SetHighlightedRequirement(Requirements()->Requirements()->FirstItem());
  EXPECT_EQ(a->Perform(T::kDeleteTimestampPoint, true), Applicability::kYes);
  ExpectConsistent();
  ASSERT_EQ(Requirements()->Requirements()->Size(), 1);
  EXPECT_STREQ(Requirements()->Requirements()->FirstItem()->Name(), "bc");
  EXPECT_EQ(Requirements()->HighlightedRequirement(), nullptr);
  EXPECT_EQ(Timestamps(), (std::vector<Timestamp*>{b, c}));
}

TEST_F(TimestampTest, ATimestampEndsAnyNumberOfRequirements) {
  Timestamp* hub = AddTimestamp();
  std::vector<Timestamp*> others;
  for (int i = 0; i < 12; ++i) {
    // These timestamps are constructed directly and do not lie on the drawn path. Deleting the hub
    // removes only the requirements, so they are taken off the map by hand before the consistency
    // check.
    others.push_back(
        new Timestamp(100 + i, ("T" + std::to_string(i)).c_str(), 0.1f, 0.1f, nullptr, 90, 0));
    Requirements()->AddRequirement(hub, others.back(), ("R" + std::to_string(i)).c_str(), i, 50);
  }
  RequirementBrowser ending;
  RequirementBrowser starting;
  // The browser for requirements ending at the timestamp comes before the one for those starting
  // there. The hub starts all twelve, R0 to R11, and the last line belongs to the one added last.
  Requirements()->FillTimestampBrowsers(hub, ending, starting);
  EXPECT_EQ(starting.requirements.size(), 12u);
  EXPECT_EQ(starting.lines.back().substr(0, 4), "R11 ");

  EXPECT_EQ(hub->Delete(), 1);
  EXPECT_TRUE(Requirements()->Requirements()->IsEmpty());
  for (Timestamp* other : others) other->RemoveFromMap();
  ExpectConsistent();
}

TEST_F(TimestampTest, CanvasPointersAreClearedWhenTheirTimestampGoes) {
  Timestamp* first = AddTimestamp();
  Timestamp* second = AddTimestamp();
  // The canvas pointers are set by hand. Deleting first must clear only the pointer to it; later
  // both point to second, and both must be cleared. The two deletions also take different routes,
  // Delete() and the transformation.
  gLastTimestamp = second;
  gPreviousTimestamp = first;
  EXPECT_EQ(first->Delete(), 1);
  EXPECT_EQ(gPreviousTimestamp, nullptr);
  EXPECT_EQ(gLastTimestamp, second);
  gPreviousTimestamp = second;
  EXPECT_EQ(second->Perform(T::kDeleteTimestampPoint, true), Applicability::kYes);
  EXPECT_EQ(gLastTimestamp, nullptr);
  EXPECT_EQ(gPreviousTimestamp, nullptr);
  ExpectConsistent();
}

TEST_F(TimestampTest, NameKeepsAtMostNineteenCharacters) {
  Timestamp* timestamp = AddTimestamp();
  // The cut falls after "far ", so the nineteenth character is a blank, and it is kept. A null
  // name leaves the old one in place.
  timestamp->SetName("a name that is far too long");
  EXPECT_STREQ(timestamp->Name(), "a name that is far ");
  timestamp->SetName(nullptr);
  EXPECT_STREQ(timestamp->Name(), "a name that is far ");
  timestamp->SetName("T1");
  EXPECT_STREQ(timestamp->HyperedgeName(), "T1");
  EXPECT_TRUE(timestamp->HasName());
}

// ---- Design file

struct FileCase {
  // One orientation as read, with the figure direction and the element text it must give.
  int orientation;  // as read
  int reference;
  int direction;
  const char* written;
};

TEST_F(TimestampTest, WritesOrientationAndReferenceAsRead) {
  // An angle between quarter turns goes to the one below: 45 becomes 0, and 232 becomes 180
  // although 270 is nearer. Negative angles are wrapped first: the smallest int leaves -128 after
  // division by 360, and adding 360 gives 232. It is spelled as a subtraction because 2147483648
  // does not fit an int.
  const FileCase cases[] = {
      {0, 0, 3, "<timestamp-point orientation=\"0\" reference=\"previous\" />\n"},
      {90, 1, 0, "<timestamp-point orientation=\"90\" reference=\"next\" />\n"},
      {180, 1, 2, "<timestamp-point orientation=\"180\" reference=\"next\" />\n"},
      {270, 0, 1, "<timestamp-point orientation=\"270\" reference=\"previous\" />\n"},
      {45, 0, 3, "<timestamp-point orientation=\"0\" reference=\"previous\" />\n"},
      // Outside one turn: brought into it first.
      {-90, 0, 1, "<timestamp-point orientation=\"270\" reference=\"previous\" />\n"},
      {360, 0, 3, "<timestamp-point orientation=\"0\" reference=\"previous\" />\n"},
      {450, 0, 0, "<timestamp-point orientation=\"90\" reference=\"previous\" />\n"},
      {-2147483647 - 1, 0, 2,
       "<timestamp-point orientation=\"180\" reference=\"previous\" />\n"},  // 232
  };
  for (const FileCase& c : cases) {
    auto* timestamp = new Timestamp(7, "T", 0.5f, 0.5f, nullptr, c.orientation, c.reference);
    EXPECT_EQ(FigureOf(timestamp)->Direction(), c.direction) << c.orientation;
    CapturedFile file;
    // The indentation level is kept between writes, so it is reset to make the expected text
    // independent of what was written before.
    ResetXMLIndentation();
    timestamp->SaveXMLDetails(file.get());
    EXPECT_EQ(file.Text(), c.written) << c.orientation;
    // Taken off the map in each round, so that the cases do not pile up there.
    timestamp->RemoveFromMap();
  }
}

TEST_F(TimestampTest, LoaderTakesTheFileValuesAndWritesTheWholeElement) {
  // The constructor for loading takes number, name, position, description, orientation and
  // reference, and must not open the dialog that adding a point opens.
  auto* timestamp = new Timestamp(42, "Arrival at the gate", 0.7f, 0.3f, "first <scan>", 180, 1);
  EXPECT_EQ(timestamp->LoadNumber(), 42);
  EXPECT_STREQ(timestamp->Name(), "Arrival at the gate");
  EXPECT_EQ(timestamp->Reference(), 1);
  EXPECT_STREQ(timestamp->GetDescription(), "first <scan>");
  float x = 0.0f;
  float y = 0.0f;
  timestamp->GetFigure()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 0.7f);
  EXPECT_FLOAT_EQ(y, 0.3f);
  EXPECT_EQ(Script().CountOf("CreateTimestampPoint"), 0);

  CapturedFile file;
  ResetXMLIndentation();
  timestamp->SaveXML(file.get());
  // The written id uses the element's own Number(), not the 42 it was loaded with, so the expected
  // text is built from it.
  const std::string number = std::to_string(timestamp->Number());
  // The file holds half the figure's coordinates: 0.7 is written as 0.350000 and 0.3 as 0.150000.
  // Angle brackets in the description are escaped, and the inner element is indented by three
  // blanks.
  EXPECT_EQ(file.Text(),
            "<hyperedge hyperedge-id=\"h" + number +
                "\" hyperedge-name=\"Arrival at the gate\" fx=\"0.350000\" fy=\"0.150000\" "
                "description=\"first &lt;scan&gt;\" >\n"
                "   <timestamp-point orientation=\"180\" reference=\"next\" />\n"
                "</hyperedge>\n\n");
  timestamp->RemoveFromMap();
}

// The call must be accepted and write nothing at all, not even a heading or a line break.
TEST_F(TimestampTest, HasNoReportSection) {
  Timestamp* timestamp = AddTimestamp();
  CapturedFile file;
  timestamp->GeneratePostScriptDescription(file.get());
  EXPECT_EQ(file.Text(), "");
}

}  // namespace
