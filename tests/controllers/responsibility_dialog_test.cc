// "Edit Responsibility" on a real path and the main window's responsibility list: what the dialog
// shows when it opens, what OK binds, names and installs, what Cancel takes back, its alerts, the
// dynamic pointer's buttons and the processor text of the service requests.
#include "controllers/responsibility_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/device_directory.h"
#include "design/dynamic_arrow.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/variable_operation.h"
#include "display/responsibility_figure.h"
#include "logic/boolean_variable.h"
#include "paths/path_ends_fixture.h"
#include "paths/responsibility_reference.h"

namespace {

ResponsibilityManager* Manager() { return ResponsibilityManager::Instance(); }

// Names come in the manager's own order, not that of creation: the tests expect "Receive" before
// "Send" although "Send" was made first in one of them.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  Cltn<Responsibility*>* list = Manager()->Responsibilities();
  for (int i = 0; i < list->Size(); ++i) names.emplace_back(list->GetAtDirect(i)->Name());
  return names;
}

// Gives each test a drawn path and a dialog to open on its references. The dialog is never opened
// by the program itself here: the request is recorded by Script(), and the test then calls Open.
class ResponsibilityDialogTest : public PathEndsTest {
 protected:
  // The reset comes after drawing, so calls recorded while the path is built do not show up in the
  // exact call lists of the tests.
  void SetUp() override {
    PathEndsTest::SetUp();
    path_ = Draw(0.5f, "main");
    Script().Reset();
  }
  // Variables and components are held outside the fixture and would otherwise carry over into the
  // next test. The component manager may be null, hence the check.
  void TearDown() override {
    PathEndsTest::TearDown();
    BooleanVariable::DeleteAll();
    if (gComponentManager != nullptr) gComponentManager->DeleteAllComponents();
  }

  // "Add Responsibility" on the point: the new reference, not yet on the path.
  ResponsibilityReference* Placed(Empty* point) {
    // The transformation asks for the dialog through the toolkit, which records the request. The
    // count of 1 requires that no earlier request is still in the script, and the reset afterwards
    // keeps that true for the next call.
    EXPECT_EQ(point->Perform(Transformation::kAddResponsibility, true), Applicability::kYes);
    EXPECT_EQ(Script().CountOf("EditResponsibility"), 1);
    Script().Reset();
    return map_->ResponsibilityReferences()->LastItem();
  }

  // A reference on the path bound to a new responsibility named `name`, through the dialog.
  ResponsibilityReference* Named(Empty* point, const std::string& name) {
    // Follows the user's route from placing to OK, so the reference ends up on the path with a
    // properly registered responsibility. The final reset leaves the script empty for the caller.
    ResponsibilityReference* reference = Placed(point);
    dialog_.Open(reference, true, kOpenedFromPath);
    EXPECT_TRUE(dialog_.Accept({name, "", ""}, kLabelUp));
    Script().Reset();
    return reference;
  }

  // The drawn path's empty point and count - 1 more, made before any of them is replaced.
  std::vector<Empty*> Points(int count) {
    // Points are added while path_.point is still an empty point of the path, since placing a
    // responsibility there changes its surroundings. New points are picked up right beside the
    // first one, so for a count of 3 the last point collected is the one next to it on the path.
    std::vector<Empty*> points{path_.point};
    for (int i = 1; i < count; ++i) {
      EXPECT_EQ(path_.point->Perform(Transformation::kAddPoint, true), Applicability::kYes);
      points.push_back(static_cast<Empty*>(path_.point->NextEdge()));
    }
    return points;
  }

  DrawnPath path_;
  // The closer records a call instead of closing a window, which lets a test check when closing
  // happens relative to the other calls.
  ResponsibilityDialog dialog_{[] { Script().Record("CloseWindow", {}); }};
};

TEST_F(ResponsibilityDialogTest, OkOnANewReferenceNamesItsNewResponsibilityAndPutsItOnThePath) {
  ResponsibilityReference* reference = Placed(path_.point);
  // True marks the reference as new: the dialog starts in create mode and lets the user switch
  // mode. With no responsibility there is no arrow yet, so adding one is offered and editing is
  // not.
  dialog_.Open(reference, true, kOpenedFromPath);
  EXPECT_EQ(dialog_.Mode(), kCreateNewResponsibility);
  EXPECT_TRUE(dialog_.ModeGroupActive());
  EXPECT_FALSE(dialog_.ExistingListActive());
  EXPECT_EQ(dialog_.Texts().name, "");
  EXPECT_TRUE(dialog_.AddArrowEnabled());
  EXPECT_FALSE(dialog_.EditArrowEnabled());

  // The name loses its outer blanks and inner runs of blanks shrink to one, giving "Send order".
  // The description keeps its line break.
  ASSERT_TRUE(dialog_.Accept({"  Send   order ", "Sends it\non", "a; b"}, kLabelDown));
  Responsibility* responsibility = reference->GetResponsibility();
  ASSERT_NE(responsibility, nullptr);
  EXPECT_STREQ(responsibility->Name(), "Send order");
  EXPECT_STREQ(responsibility->Description(), "Sends it\non");
  EXPECT_STREQ(responsibility->ExecSequence(), "a; b");
  EXPECT_EQ(static_cast<ResponsibilityFigure*>(reference->GetFigure())->Direction(), kLabelDown);
  // The responsibility now stands between two empty points, where the path had one before OK.
  EXPECT_EQ(Walk(path_.start),
            "Start -1- Empty Point -0- Responsibility -1- Empty Point -0- Result");
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(ListedNames(), std::vector<std::string>{"Send order"});
  // Closed before the design-changed hook, whose autosave waits while a dialog is open.
  EXPECT_EQ(Script().Calls(),
            (std::vector<std::string>{"CloseWindow()", "UpdateResponsibilityList()",
                                      "MarkDesignModified()", "RedrawCanvas()"}));
  EXPECT_FALSE(dialog_.IsOpen());
}

TEST_F(ResponsibilityDialogTest, CancelRemovesANewReferenceAndLeavesAnExistingOneAlone) {
  ResponsibilityReference* fresh = Placed(path_.point);
  dialog_.Open(fresh, true, kOpenedFromPath);
  // A sub-dialog's button made a responsibility for it first.
  Responsibility* made = dialog_.EnsureResponsibility();
  // The responsibility is bound to the reference at once, before OK, so Cancel has both to take
  // back.
  EXPECT_EQ(fresh->GetResponsibility(), made);
  dialog_.Cancel();
  EXPECT_TRUE(map_->ResponsibilityReferences()->IsEmpty());
  // The path reads as it did before the placement, and path_.point is still on it, which lets the
  // second half of the test use the same point.
  EXPECT_EQ(Walk(path_.start), "Start -1- Empty Point -0- Result");
  EXPECT_EQ(Problems(), "");
  EXPECT_TRUE(Manager()->Responsibilities()->IsEmpty());
  EXPECT_EQ(EditedResponsibilityReference(), nullptr);

  ResponsibilityReference* kept = Named(path_.point, "Send");
  // False means the reference already existed: the mode is fixed to editing its own
  // responsibility, and Cancel leaves the binding and the name alone.
  dialog_.Open(kept, false, kOpenedFromPath);
  EXPECT_EQ(dialog_.Mode(), kEditReferencedResponsibility);
  EXPECT_FALSE(dialog_.ModeGroupActive());
  EXPECT_EQ(dialog_.Texts().name, "Send");
  EXPECT_EQ(dialog_.ExistingLine(), 1);
  dialog_.Cancel();
  EXPECT_STREQ(kept->HyperedgeName(), "Send");
  // Closing and redrawing are recorded, but no design-modified mark, because nothing was changed.
  EXPECT_EQ(Script().Calls(), (std::vector<std::string>{"CloseWindow()", "RedrawCanvas()"}));
}

TEST_F(ResponsibilityDialogTest, TheNameMustBeUniqueExceptForTheEditedResponsibilityItself) {
  const std::vector<Empty*> points = Points(2);
  ResponsibilityReference* send = Named(points[0], "Send");
  Named(points[1], "Receive");
  const struct {
    const char* typed;
    bool accepted;
    const char* refused_as;
  } cases[] = {
      {"Receive", false, "Receive"}, {"  Receive ", false, "Receive"}, {"", false, ""},
      {"Send", true, nullptr},       {"Sent", true, nullptr},
  };
  // Names are compared after blanks are trimmed, so "  Receive " is refused as "Receive", and an
  // empty name gets the same alert. "Send" passes because it is the edited responsibility's own
  // name. "Sent" comes last and renames it, which the final list relies on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Script().Reset();
    dialog_.Open(send, false, kOpenedFromPath);
    EXPECT_EQ(dialog_.Accept({c.typed, "", ""}, kLabelUp), c.accepted);
    if (c.accepted) {
      EXPECT_STREQ(send->HyperedgeName(), c.typed);
      continue;
    }
    EXPECT_EQ(Script().Calls(),
              std::vector<std::string>{
                  "ShowAlert(Error: Duplicate Responsibility Name Entered|The name \"" +
                  std::string(c.refused_as) +
                  "\"|is not a unique responsibility name. Please enter a unique name.|)"});
    EXPECT_TRUE(dialog_.IsOpen());
    // A refusal leaves the dialog open, so it is closed here before the next case opens it again.
    dialog_.Cancel();
  }
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Receive", "Sent"}));
}

TEST_F(ResponsibilityDialogTest, InstallingAnExistingResponsibilityBindsTheChosenOne) {
  const std::vector<Empty*> points = Points(3);
  Named(points[0], "Receive");
  Named(points[1], "Send");
  ResponsibilityReference* fresh = Placed(points[2]);
  dialog_.Open(fresh, true, kOpenedFromPath);
  dialog_.EnsureResponsibility();  // made, then given up for the existing one
  dialog_.InstallExisting();
  EXPECT_TRUE(dialog_.ExistingListActive());
  // The responsibility made a moment ago for the new reference is not offered among the existing
  // ones.
  EXPECT_EQ(dialog_.ExistingNames(), (std::vector<std::string>{"Receive", "Send"}));
  Script().Reset();
  // In this mode a line must be chosen: a typed name that would be unique, such as "Other", does
  // not help.
  EXPECT_FALSE(dialog_.Accept({"Other", "", ""}, kLabelUp));
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Responsibility Not Selected|A parent responsibility has not been "
            "selected |Please select a responsibility.|)");

  dialog_.ChooseExisting(2);
  EXPECT_EQ(dialog_.Texts().name, "Send");
  // The same line reported again leaves the fields to what the user types there.
  const int shown = dialog_.TextsVersion();
  dialog_.ChooseExisting(2);
  EXPECT_EQ(dialog_.TextsVersion(), shown);
  // "Send" is no duplicate here, since the reference is being bound to that very responsibility.
  // The typed description goes into the shared object and so applies to its other reference too.
  ASSERT_TRUE(dialog_.Accept({"Send", "shared", ""}, kLabelUp));
  Responsibility* send = fresh->GetResponsibility();
  EXPECT_STREQ(send->Name(), "Send");
  EXPECT_STREQ(send->Description(), "shared");
  // One reference is the one placed at points[1], the other is the new one.
  EXPECT_EQ(send->ReferenceCount(), 2);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Receive", "Send"}));
  EXPECT_EQ(Problems(), "");
}

TEST_F(ResponsibilityDialogTest, ThePointerButtonsAddEditAndRemoveTheArrow) {
  ResponsibilityReference* fresh = Placed(path_.point);
  dialog_.Open(fresh, true, kOpenedFromPath);
  // An arrow belongs to a responsibility, so adding one to a new reference creates the
  // responsibility first, still without OK.
  dialog_.AddArrow();
  Responsibility* responsibility = fresh->GetResponsibility();
  ASSERT_NE(responsibility, nullptr);
  DynamicArrow* arrow = responsibility->GetDynamicArrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Type(), kArrowMove);
  EXPECT_EQ(arrow->Direction(), kArrowOutOfPath);
  EXPECT_STREQ(arrow->SourcePool(), "");
  // The arrow's own dialog is requested with the arrow and its reference, and the design is marked
  // afterwards.
  EXPECT_EQ(Script().Calls(),
            (std::vector<std::string>{"EditDynamicArrow(" + Script().ObjectLabel(arrow) + "|" +
                                          Script().ObjectLabel(fresh) + ")",
                                      "MarkDesignModified()"}));
  // With the arrow just added, all three buttons are off; opening the dialog again below turns
  // Edit and Remove on.
  EXPECT_FALSE(dialog_.AddArrowEnabled() || dialog_.EditArrowEnabled() ||
               dialog_.RemoveArrowEnabled());
  ASSERT_TRUE(dialog_.Accept({"Move", "", ""}, kLabelUp));

  dialog_.Open(fresh, false, kOpenedFromPath);
  EXPECT_FALSE(dialog_.AddArrowEnabled());
  EXPECT_TRUE(dialog_.EditArrowEnabled() && dialog_.RemoveArrowEnabled());
  Script().Reset();
  dialog_.EditArrow();
  EXPECT_EQ(Script().CountOf("EditDynamicArrow"), 1);
  dialog_.RemoveArrow();
  EXPECT_FALSE(responsibility->HasDynamicArrow());
  EXPECT_TRUE(dialog_.AddArrowEnabled());
  // Editing and removing together leave one mark, counted from the reset above.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(ResponsibilityDialogTest, VariableOperationsAreListedByVariableAndValue) {
  auto* ready = new BooleanVariable("ready", false);
  auto* done = new BooleanVariable("done", false);
  // The operations hang on the responsibility, so the reference has to be named and bound before
  // any can be added.
  ResponsibilityReference* reference = Named(path_.point, "Send");
  Cltn<VariableOperation*>* operations = reference->GetResponsibility()->VariableOperations();
  // The expression text is null for the plain true and false assignments, shown as T and F; an
  // expression is shown inside EVAL(). Lines follow the order of adding, so "done" appears twice.
  operations->Add(new VariableOperation(ready, kAssignTrue, nullptr, true));
  operations->Add(new VariableOperation(done, kAssignFalse, nullptr, true));
  operations->Add(new VariableOperation(done, kAssignExpression, "ready & !done", true));
  dialog_.Open(reference, false, kOpenedFromPath);
  EXPECT_EQ(dialog_.VariableOperationLines(),
            (std::vector<std::string>{"ready -> T", "done -> F", "done -> EVAL(ready & !done)"}));
}

TEST_F(ResponsibilityDialogTest, TheServiceRequestsNameTheProcessorOfTheComponentAround) {
  DeviceDirectory::Instance()->AddDevice(1, kDeviceProcessor, "cpu1", 1.0, "");
  DeviceDirectory::Instance()->AddDevice(2, kDeviceProcessor, "cpu2", 1.0, "");
  // The first path's points lie inside `left`; the second path's inside `right`.
  auto* left = new ComponentReference(0.1f, 0.4f, 0.6f, 0.2f, nullptr);
  map_->AddComponentReference(left);
  auto* server = new Component();
  // The processor is found through the component: id 1 is the device "cpu1" added above.
  server->SetProcessorId(1);
  left->SetComponent(server);

  ResponsibilityReference* fresh = Placed(path_.point);
  dialog_.Open(fresh, true, kOpenedFromPath);
  EXPECT_EQ(dialog_.ProcessorText(), "cpu1");  // where the new reference will stand
  ASSERT_TRUE(dialog_.Accept({"Send", "", ""}, kLabelUp));
  // Opened from the list the text speaks for the responsibility as a whole, but with a single
  // reference that still gives one processor.
  dialog_.Open(fresh, false, kOpenedFromList);
  EXPECT_EQ(dialog_.ProcessorText(), "cpu1");
  dialog_.Cancel();

  DrawnPath other = Draw(0.8f, "other");
  auto* right = new ComponentReference(0.1f, 0.7f, 0.6f, 0.2f, nullptr);
  map_->AddComponentReference(right);
  ResponsibilityReference* far = Placed(other.point);
  dialog_.Open(far, true, kOpenedFromPath);
  // The component reference around this point has no component yet, so there is no processor to
  // name.
  EXPECT_EQ(dialog_.ProcessorText(), "processor unbound");
  dialog_.InstallExisting();
  dialog_.ChooseExisting(1);
  // From here "Send" has a reference in each of the two component references, which the cases
  // below need.
  ASSERT_TRUE(dialog_.Accept({"Send", "", ""}, kLabelUp));

  auto* client = new Component();
  client->SetProcessorId(2);
  right->SetComponent(client);
  const struct {
    int opening;
    const char* processor;
  } cases[] = {{kOpenedFromList, "varied processors"}, {kOpenedFromPath, "cpu2"}};
  // From the list, both references count and their processors cpu1 and cpu2 differ, hence "varied
  // processors". From the path, just the opened reference counts, which gives "cpu2".
  for (const auto& c : cases) {
    dialog_.Open(far, false, c.opening);
    EXPECT_EQ(dialog_.ProcessorText(), c.processor) << c.opening;
    dialog_.Cancel();
  }
}

// ---- The main window's list

TEST_F(ResponsibilityDialogTest, TheListScrollsToTheEditedReferenceAndAClickPicksItsEntry) {
  const std::vector<Empty*> points = Points(2);
  ResponsibilityReference* send = Named(points[0], "Send");
  ResponsibilityReference* ask = Named(points[1], "ask");
  dialog_.Open(send, false, kOpenedFromPath);
  // This leaves "Send" as the reference edited last, which decides where the list is scrolled to.
  ASSERT_TRUE(dialog_.Accept({"Send", "first line\nsecond line", ""}, kLabelUp));

  const ResponsibilityList list = ResponsibilityListFor(map_);
  EXPECT_EQ(list.lines, (std::vector<std::string>{"@bask   ", "", "@bSend   ", "first line",
                                                  "second line", ""}));
  EXPECT_EQ(list.top_line, 3);

  const struct {
    int clicked;
    std::vector<int> selected;
    ResponsibilityReference* reference;
  } cases[] = {
      {1, {1}, ask},        {2, {1}, ask},    {3, {3, 4, 5}, send}, {5, {3, 4, 5}, send},
      {6, {3, 4, 5}, send}, {0, {}, nullptr}, {7, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicked);
    const std::vector<int> selected = EntryLinesAround(list.lines, c.clicked);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(FindSelectedResponsibilityReference(map_, list.lines,
                                                  selected.empty() ? 0 : selected.front()),
              c.reference);
  }
}

TEST(EntryLinesAroundTest, EmptyLinesInsideADescriptionBelongToItsEntry) {
  const std::vector<std::string> lines = {"@bA", "one", "", "two", "", "@bB", ""};
  EXPECT_EQ(EntryLinesAround(lines, 3), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(EntryLinesAround(lines, 5), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(EntryLinesAround(lines, 7), (std::vector<int>{6}));
}

}  // namespace
