/*
 * Checks the path element that shows a responsibility through its whole life: made by a
 * transformation on an empty point, given a responsibility, put on the path, shared, saved,
 * loaded, reported, traversed and removed. The fixture draws one path, and its helpers play the
 * part of the dialog's OK, since the scripted dialog only records that it was opened. Creating a
 * reference and installing it are separate steps, with the responsibility set in between, and many
 * tests check the map's consistency after a change. Responsibilities are counted by the references
 * that show them and listed in a manager shared by the whole program. The last tests call the
 * traversal steps directly and read the results from the engine's test double and from captured
 * output.
 */
#include "paths/responsibility_reference.h"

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
#include "display/responsibility_figure.h"
#include "logic/boolean_variable.h"
#include "output/report_text.h"
#include "paths/path_data.h"
#include "paths/path_ends_fixture.h"
#include "paths/plugin_binding.h"
#include "paths/stub.h"
#include "support/captured_file.h"

namespace {

using T = Transformation;

ResponsibilityManager* Manager() { return ResponsibilityManager::Instance(); }

// Starts each test from one path that reads start, empty point, result, on a map of its own.
class ResponsibilityReferenceTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    Script().Reset();
    path_ = Draw(0.5f, "main");
  }
  // The maps go first; the variables and components that tests create are held globally, so they
  // are cleared here to keep them out of the next test in the same process. The null check covers
  // a run in which no component manager exists.
  void TearDown() override {
    PathEndsTest::TearDown();
    BooleanVariable::DeleteAll();
    if (gComponentManager != nullptr) gComponentManager->DeleteAllComponents();
  }

  // "Add Responsibility" on the point, then the dialog's OK with `responsibility` (a new one
  // named `name` when null).
  ResponsibilityReference* Add(Empty* point, const char* name,
                               Responsibility* responsibility = nullptr) {
    // Running the transformation only creates the reference and opens the dialog. The new
    // reference is the last in the map's list, which is how it is found on the next line.
    EXPECT_EQ(point->Perform(T::kAddResponsibility, true), Applicability::kYes);
    ResponsibilityReference* reference = map_->ResponsibilityReferences()->LastItem();
    if (responsibility == nullptr) {
      responsibility = new Responsibility();
      responsibility->SetName(name);
    }
    // The responsibility has to be set before the installation, because InstallOnPath is what
    // enters it in the manager's list.
    reference->SetResponsibility(responsibility);
    reference->InstallOnPath();
    EXPECT_EQ(Problems(), "");
    return reference;
  }

  // A second point on the path, after the first.
  Empty* SecondPoint() {
    // The new point directly follows path_.point, so NextEdge returns it and the cast to Empty
    // holds. Call this while path_.point is still on the path, that is, before Add is used on it.
    EXPECT_EQ(path_.point->Perform(T::kAddPoint, true), Applicability::kYes);
    return static_cast<Empty*>(path_.point->NextEdge());
  }

  // The path the tests start from. Its point is on the path only until a reference installed there
  // takes its place.
  DrawnPath path_;
};

TEST_F(ResponsibilityReferenceTest, AddOpensTheDialogAndOkPutsTheReferenceInThePointsPlace) {
  // With false, Perform only answers whether the transformation applies; with true it carries it
  // out.
  EXPECT_EQ(path_.point->Perform(T::kAddResponsibility, false), Applicability::kYes);
  EXPECT_EQ(path_.point->Perform(T::kAddResponsibility, true), Applicability::kYes);
  ResponsibilityReference* reference = map_->ResponsibilityReferences()->LastItem();
  ASSERT_NE(reference, nullptr);
  // The last recorded argument is 1 for a reference that is still to be installed and 0 when an
  // existing one is edited.
  EXPECT_EQ(Script().LastCall("EditResponsibility"),
            "EditResponsibility(" + Script().ObjectLabel(reference) + "|1)");
  // Until the dialog's OK the point stays on the path and the reference has no nodes.
  EXPECT_EQ(Walk(path_.start), "Start -1- Empty Point -0- Result");
  EXPECT_EQ(reference->SourceCount() + reference->TargetCount(), 0);
  EXPECT_EQ(Problems(), "");
  EXPECT_STREQ(reference->HyperedgeName(), "");
  EXPECT_EQ(reference->ArrowPosition(), kArrowLeft);

  auto* responsibility = new Responsibility();
  responsibility->SetName("Send");
  reference->SetResponsibility(responsibility);
  // Setting the responsibility does not list it with the manager. The list is still empty here and
  // holds this one item after InstallOnPath.
  EXPECT_TRUE(Manager()->Responsibilities()->IsEmpty());
  reference->InstallOnPath();
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(CountOf(kEdgeResponsibility), 1);
  EXPECT_NE(Walk(path_.start).find("Responsibility"), std::string::npos);
  EXPECT_EQ(Manager()->Responsibilities()->FirstItem(), responsibility);
  EXPECT_EQ(responsibility->ReferenceCount(), 1);
  EXPECT_STREQ(reference->HyperedgeName(), "Send");
}

TEST_F(ResponsibilityReferenceTest, CancelledNewReferenceLeavesThePathAsItWas) {
  path_.point->Perform(T::kAddResponsibility, true);
  ResponsibilityReference* reference = map_->ResponsibilityReferences()->LastItem();
  auto* responsibility = new Responsibility();  // made by a sub-dialog before the cancel
  reference->SetResponsibility(responsibility);
  // Cancel removes a reference that was never installed, so the point still holds its place and
  // the path needs no repair.
  reference->RemoveFromMap();
  EXPECT_TRUE(map_->ResponsibilityReferences()->IsEmpty());
  EXPECT_TRUE(Alive(path_.point));
  EXPECT_EQ(Walk(path_.start), "Start -1- Empty Point -0- Result");
  EXPECT_EQ(Problems(), "");
}

TEST_F(ResponsibilityReferenceTest, NotOfferedOnAPointThatLeadsToAConnection) {
  // A connection node attached by hand as one more target of the point is enough to make it refuse
  // the transformation.
  Node* connection = new Node(kNodeConnection);
  path_.point->AttachTarget(connection);
  EXPECT_EQ(path_.point->Perform(T::kAddResponsibility, false), Applicability::kNo);
  path_.point->DetachTarget(connection);  // the map keeps the node
}

TEST_F(ResponsibilityReferenceTest, OffersEditAndDeleteOnly) {
  ResponsibilityReference* reference = Add(path_.point, "Send");
  // Walks the whole transformation table rather than a chosen few, so an entry added to the table
  // later is expected to be refused until it is named here.
  for (const TransformationEntry& row : kTransformationTable) {
    const T code = row.transformation;
    const bool offered = code == T::kDeleteResponsibility || code == T::kEditResponsibility;
    EXPECT_EQ(reference->Perform(code, false), YesIf(offered)) << code;
  }
  EXPECT_EQ(reference->Perform(T::kEditResponsibility, true), Applicability::kYes);
  EXPECT_EQ(Script().LastCall("EditResponsibility"),
            "EditResponsibility(" + Script().ObjectLabel(reference) + "|0)");
  EXPECT_EQ(reference->Edit(), 1);
  // The three openings are the one from Add, the one from the edit transformation and the one from
  // Edit().
  EXPECT_EQ(Script().CountOf("EditResponsibility"), 3);
  EXPECT_EQ(Problems(), "");
}

// The ways a reference leaves its path, each checked for what stays on the path.
TEST_F(ResponsibilityReferenceTest, RemovalStepsKeepTheMapConsistent) {
  // The last column is how many empty points the removal adds. The transformation leaves a new
  // point where the reference was, while the Delete command leaves nothing there.
  const struct {
    const char* name;
    bool delete_responsibility;  // the transformation, else the Delete command
    int empties_left;
  } cases[] = {
      {"Delete Responsibility", true, 1},
      {"Delete command", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second round works on the path as the first one left it. That is possible because
    // path_.point itself is never replaced in this test; each round adds a fresh point behind it
    // and puts the reference there.
    Empty* point = SecondPoint();
    ResponsibilityReference* reference = Add(point, "Gone");
    // Counted once the reference has already replaced its point, so the expected number after
    // removal is this count plus 1 or plus 0.
    const int empties_with_reference = CountOf(kEdgeEmpty);
    // Fetched now because the reference is gone by the time the label is compared.
    PathLabel* label = reference->GetPathLabel();
    // Drops the calls recorded while adding, so the single list update expected below can come
    // only from the removal.
    Script().Reset();
    if (c.delete_responsibility) {
      EXPECT_EQ(reference->Perform(T::kDeleteResponsibility, true), Applicability::kYes);
      EXPECT_EQ(Script().CountOf("UpdateResponsibilityList"), 1);
    } else {
      EXPECT_EQ(reference->Delete(), 1);
    }
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(CountOf(kEdgeResponsibility), 0);
    EXPECT_EQ(CountOf(kEdgeEmpty), empties_with_reference + c.empties_left);
    EXPECT_TRUE(map_->ResponsibilityReferences()->IsEmpty());
    // This reference was the only one showing the responsibility, so the responsibility leaves the
    // manager's list with it.
    EXPECT_TRUE(Manager()->Responsibilities()->IsEmpty());
    if (c.delete_responsibility) {
      // The new point carries the label of the element before the reference.
      EXPECT_EQ(gCurrentPathLabel, label);
    }
  }
}

TEST_F(ResponsibilityReferenceTest, SharedResponsibilityLivesAsLongAsOneReferenceShowsIt) {
  // The second point has to be made before the first Add, which takes path_.point off the path.
  Empty* second = SecondPoint();
  ResponsibilityReference* first = Add(path_.point, "Shared");
  Responsibility* shared = first->GetResponsibility();
  // The name is not used when a responsibility is passed in. Installing one that is already listed
  // raises its count to 2 but adds no second entry to the manager's list.
  ResponsibilityReference* other = Add(second, nullptr, shared);
  EXPECT_EQ(shared->ReferenceCount(), 2);
  EXPECT_EQ(Manager()->Responsibilities()->Size(), 1);

  // Setting the same responsibility again changes no count.
  other->SetResponsibility(shared);
  EXPECT_EQ(shared->ReferenceCount(), 2);

  first->Perform(T::kDeleteResponsibility, true);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(shared->ReferenceCount(), 1);
  EXPECT_EQ(other->GetResponsibility(), shared);

  // Pointing the last reference elsewhere destroys the old responsibility.
  auto* replacement = new Responsibility();
  replacement->SetName("Replacement");
  // Listed by hand, since no InstallOnPath follows for this one. The list then holds two items,
  // and the drop to one below shows that the old responsibility went when its count fell from 1 to
  // 0.
  Manager()->AddResponsibility(replacement);
  other->SetResponsibility(replacement);
  EXPECT_EQ(Manager()->Responsibilities()->Size(), 1);
  EXPECT_EQ(Manager()->Responsibilities()->FirstItem(), replacement);
  EXPECT_EQ(replacement->ReferenceCount(), 1);
}

TEST_F(ResponsibilityReferenceTest, DesignFileElement) {
  ResponsibilityReference* reference = Add(path_.point, "Send");
  CapturedFile plain;
  // The position is set but not written at first, because the responsibility has no dynamic arrow
  // yet. Once it has one, the same value 1 is saved as "down".
  reference->SetArrowPosition(1);
  reference->SaveXMLDetails(plain.get());
  EXPECT_EQ(plain.Text(), "<responsibility-ref resp-id=\"r0\" direction=\"UP\" />\n");

  reference->GetResponsibility()->SetDynamicArrow(
      new DynamicArrow(kArrowMove, kArrowOutOfPath, nullptr));
  // The saved direction is taken from the figure, so moving the label to the right changes UP to
  // RIGHT in the second output.
  static_cast<ResponsibilityFigure*>(reference->GetFigure())->SetDirection(kLabelRight);
  CapturedFile with_arrow;
  reference->SaveXMLDetails(with_arrow.get());
  EXPECT_EQ(with_arrow.Text(),
            "<responsibility-ref resp-id=\"r0\" direction=\"RIGHT\" arrow-position=\"down\" />\n");
}

TEST_F(ResponsibilityReferenceTest, LoaderReadsDirectionResponsibilityAndArrowPosition) {
  // These two can be looked up by their numbers, 4 and 12, without a call to AddResponsibility.
  Responsibility* by_id = new Responsibility(4, "ByFileId", nullptr, nullptr);
  Responsibility* by_number = new Responsibility(12, "ByOwnNumber", nullptr, nullptr);
  // Each row covers a fallback or a match. An id of -1 makes the loader use the reference's own
  // load number, 12, and so find by_number. Direction words are case-sensitive: "up" is not
  // recognised and gives the right side, as an empty word does. A missing or unknown arrow word
  // gives kArrowLeft.
  const struct {
    const char* direction;
    int responsibility_id;
    const char* arrow;
    int expected_direction;
    Responsibility* expected;
    int expected_arrow;
  } cases[] = {
      {"UP", 4, "down", kLabelUp, by_id, 1},
      {"LEFT", -1, nullptr, kLabelLeft, by_number, kArrowLeft},
      {"up", 4, "right", kLabelRight, by_id, 3},
      {"", 4, "sideways", kLabelRight, by_id, kArrowLeft},
  };
  int load_number = 12;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    // Whatever the loader prints about these values is kept out of the test log; its text is not
    // checked.
    testing::internal::CaptureStderr();
    auto* reference = new ResponsibilityReference(load_number, 0.3f, 0.4f, c.direction,
                                                  c.responsibility_id, c.arrow);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(static_cast<ResponsibilityFigure*>(reference->GetFigure())->Direction(),
              c.expected_direction);
    EXPECT_EQ(reference->GetResponsibility(), c.expected);
    EXPECT_EQ(reference->ArrowPosition(), c.expected_arrow);
    EXPECT_EQ(reference->LoadNumber(), load_number);
    // The constructor itself adds the reference to the current map, with no installation step.
    EXPECT_EQ(map_->ResponsibilityReferences()->LastItem(), reference);
  }
  // Rows one, three and four name id 4, and their references all still exist, which gives 3; row
  // two accounts for the other.
  EXPECT_EQ(by_id->ReferenceCount(), 3);
  EXPECT_EQ(by_number->ReferenceCount(), 1);
  // A number without a direction name gives an empty string, not null.
  EXPECT_STREQ(ResponsibilityReference::DirectionName(4), "");
  EXPECT_STREQ(ResponsibilityReference::DirectionName(2), "LEFT");
}

TEST_F(ResponsibilityReferenceTest, PerformanceDataHasOneBlockPerReference) {
  DeviceDirectory::Instance()->AddDevice(3, kDeviceDisk, "disk", 1.0, "");
  Empty* second = SecondPoint();
  ResponsibilityReference* first = Add(path_.point, "Store");
  ResponsibilityReference* other = Add(second, nullptr, first->GetResponsibility());
  Responsibility* responsibility = first->GetResponsibility();
  CapturedFile none;
  // A responsibility without service requests writes nothing at all, not even its heading.
  first->SavePerformanceData(none.get());
  EXPECT_EQ(none.Text(), "");

  // Device -1 needs no entry in the directory and is written as the unbound processor. Device 3 is
  // looked up there for its name.
  responsibility->AddServiceRequest(-1, "2");
  responsibility->AddServiceRequest(3, "0.5");
  responsibility->AddServiceRequest(8, "1");  // its device was deleted: left out
  CapturedFile file;
  first->SavePerformanceData(file.get());
  // Unlike the report, this output repeats the block for every reference, even when two share one
  // responsibility.
  other->SavePerformanceData(file.get());
  const std::string block =
      "\nResponsibility\t\"Store\"\n\"unbound processor\"\n2\n\"disk\"\n0.5\n";
  EXPECT_EQ(file.Text(), block + block);
}

TEST_F(ResponsibilityReferenceTest, DxlLineEscapesTextAndListsProcessorRequests) {
  DeviceDirectory::Instance()->AddDevice(1, kDeviceDisk, "disk", 1.0, "");
  DeviceDirectory::Instance()->AddDevice(2, kDeviceProcessor, "cpu", 1.0, "");
  // The quotes and the backslash in the name have to come out with a backslash before each, or the
  // written string would end early.
  ResponsibilityReference* reference = Add(path_.point, "say \"hi\" \\o/");
  Responsibility* responsibility = reference->GetResponsibility();
  CapturedFile no_requests;
  // With no requests at all, a single "0" stands in the processor field. With only a disk request,
  // as in the next output, that field is missing altogether.
  reference->SaveDXL(no_requests.get());
  EXPECT_EQ(no_requests.Text(),
            "\tresponsibility( \"r0\", \"say \\\"hi\\\" \\\\o/\", \"0\", \"\" )\n");

  responsibility->AddServiceRequest(1, "4");
  CapturedFile disk_only;
  reference->SaveDXL(disk_only.get());
  EXPECT_EQ(disk_only.Text(), "\tresponsibility( \"r0\", \"say \\\"hi\\\" \\\\o/\", \"\" )\n");

  // Only requests to processors are listed, in the order they were added: 2 for the unbound
  // processor and 3 for device 2. The disk's 4 stays out.
  responsibility->AddServiceRequest(-1, "2");
  responsibility->AddServiceRequest(2, "3");
  auto* component = new Component();
  component->SetName("Server");
  auto* around = new ComponentReference(0.3f, 0.3f, 0.4f, 0.4f, nullptr);
  map_->AddComponentReference(around);
  // The box starts at 0.3 and is 0.4 wide and high, so it reaches to 0.7 and (0.45, 0.5) lies
  // inside it. The last field then names the surrounding component reference.
  reference->GetFigure()->SetPosition(0.45f, 0.5f, true, true, false, false);
  CapturedFile unbound;
  reference->SaveDXL(unbound.get());
  EXPECT_EQ(unbound.Text(),
            "\tresponsibility( \"r0\", \"say \\\"hi\\\" \\\\o/\", \"2\", \"3\", \"c" +
                std::to_string(around->Id()) + "\" )\n");
  // Once a component is bound, its id replaces that of the component reference in the last field.
  around->SetComponent(component);
  CapturedFile bound;
  reference->SaveDXL(bound.get());
  EXPECT_EQ(bound.Text(), "\tresponsibility( \"r0\", \"say \\\"hi\\\" \\\\o/\", \"2\", \"3\", \"c" +
                              std::to_string(component->Id()) + "\" )\n");
}

TEST_F(ResponsibilityReferenceTest, ReportDescribesASharedResponsibilityOnce) {
  Empty* second = SecondPoint();
  ResponsibilityReference* first = Add(path_.point, "Once");
  ResponsibilityReference* other = Add(second, nullptr, first->GetResponsibility());
  // The marks record which responsibilities have been described. Cleared here, they let the first
  // reference write the text and keep the second from repeating it.
  Manager()->ClearMarks();
  CapturedFile file;
  first->GeneratePostScriptDescription(file.get());
  other->GeneratePostScriptDescription(file.get());
  EXPECT_EQ(file.Text(), std::to_string(gReportTextSize) + " bol (Once ) P\nL\n");
}

TEST_F(ResponsibilityReferenceTest, DescriptionConditionsAndAnnotationsAreTheResponsibilitys) {
  ResponsibilityReference* reference = Add(path_.point, "Desc");
  // The reference keeps no description of its own: text set through it is read back from the
  // responsibility, so other references to the same one would show it too.
  reference->SetDescription("shared text");
  EXPECT_STREQ(reference->GetResponsibility()->Description(), "shared text");
  EXPECT_STREQ(reference->GetDescription(), "shared text");
  EXPECT_FALSE(reference->HasConditions());
  reference->DisplayConditions();
  EXPECT_EQ(Script().ConditionPanel(), reference->GetResponsibility()->Conditions());
  reference->VerifyAnnotations();
  EXPECT_TRUE(reference->GetResponsibility()->AnnotationsIncomplete());
}

// Traversal steps, tested against the scenario engine's test double.
TEST_F(ResponsibilityReferenceTest, TraversalStepsRunTheVariableOperationsAndGoOn) {
  ResponsibilityReference* reference = Add(path_.point, "Step");
  auto* flag = new BooleanVariable("flag", false);
  // This operation sets the flag to 0 when a traversal step runs it.
  reference->GetResponsibility()->AddVariableOperation(flag->Id(), 0, nullptr);
  Hyperedge* next = reference->NextEdge();
  ASSERT_NE(next, nullptr);

  EXPECT_EQ(reference->ScanMSC(0), next);
  EXPECT_EQ(flag->Value(), 0);
  // Raised to 1 before the step, so that a 0 afterwards shows the operation really ran.
  flag->SetValue(1);
  EXPECT_EQ(reference->ScanHighlight(), next);
  EXPECT_EQ(flag->Value(), 0);

  Engine().stub_component = nullptr;
  flag->SetValue(1);
  // Called with 1, the step changes the instance and runs the operations but writes no action.
  // Called with 0 it also writes the action, as the recorded calls below show in order.
  EXPECT_EQ(reference->GenerateMSC(1), next);
  EXPECT_EQ(flag->Value(), 0);
  EXPECT_EQ(reference->GenerateMSC(0), next);
  EXPECT_EQ(Engine().Calls("Msc."),
            (std::vector<std::string>{"Msc.ChangeInstance(null|1)", "Msc.ChangeInstance(null|0)",
                                      "Msc.WriteAction(Step)"}));
}

// Scenario-XML step, tested against the scenario engine's test double.
TEST_F(ResponsibilityReferenceTest, ScenarioXmlStepWithoutComponentOnARootMap) {
  ResponsibilityReference* reference = Add(path_.point, "Act");
  testing::internal::CaptureStdout();
  EXPECT_EQ(reference->ScanScenarioXML(), reference->NextEdge());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string line = "DEGUG INFO: Can't get stub ptr of the stub collection\n";
  ASSERT_GE(out.size(), line.size());
  // Only the end of the output is compared, since other lines may come before this one.
  EXPECT_EQ(out.substr(out.size() - line.size()), line);
  EXPECT_EQ(out.find("ZEB"), std::string::npos);
  // Stops the test here if nothing was registered, because the next line reads the first entry.
  ASSERT_EQ(Engine().registered.size(), 1u);
  auto* action = static_cast<Action*>(Engine().registered[0]);
  EXPECT_EQ(action->Name(), "Act");
  EXPECT_EQ(action->ElementNumber(), reference->Number());
  EXPECT_EQ(action->Type(), kActionResp);
  EXPECT_FALSE(action->HasComponent());
}

// Scenario-XML step, tested against the scenario engine's test double.
TEST_F(ResponsibilityReferenceTest, ComponentSearchThroughStubsEndsOnACycleOfPlugins) {
  // Two plug-in maps, each the plug-in of a stub on the other.
  gDisplayManager->SetCurrentPath(nullptr);  // the stubs join no path of the root map
  Map* first = new Map("first", kPluginMap);
  Map* second = new Map("second", kPluginMap);
  // New elements go onto the current map, so these switches decide where each one lands: the
  // reference and its stub on the first map, the other stub on the second.
  gDisplayManager->SetCurrentMap(first);
  auto* reference = new ResponsibilityReference();
  auto* responsibility = new Responsibility();
  responsibility->SetName("Loop");
  reference->SetResponsibility(responsibility);
  auto* stub_in_first = new Stub();
  gDisplayManager->SetCurrentMap(second);
  auto* stub_in_second = new Stub();
  // The links cross over. From the reference the search climbs from the first map to the stub on
  // the second, from there to the stub on the first, and would go round for ever if it did not
  // notice the repeat.
  first->AddParentStub(stub_in_second);
  second->AddParentStub(stub_in_first);

  testing::internal::CaptureStdout();
  reference->ScanScenarioXML();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("GetContainingComponent found noting"), std::string::npos);
  EXPECT_NE(out.find("plug-in maps hold each other"), std::string::npos);
  ASSERT_EQ(Engine().registered.size(), 1u);
  EXPECT_FALSE(static_cast<Action*>(Engine().registered[0])->HasComponent());
  // Gives the fixture's own map back as the current one before the tear-down.
  gDisplayManager->SetCurrentMap(map_);
}

// Scenario-XML step, tested against the scenario engine's test double.
TEST_F(ResponsibilityReferenceTest, ComponentSearchTakesTheStubTheWalkEnteredTheSharedPluginBy) {
  // One plug-in of two stubs, each in a component of its own map; the generator's current stub is
  // the first (the last one it passed), the walk entered by the second.
  gDisplayManager->SetCurrentPath(nullptr);
  Map* shared = new Map("shared", kPluginMap);
  gDisplayManager->SetCurrentMap(shared);
  auto* reference = new ResponsibilityReference();
  auto* responsibility = new Responsibility();
  responsibility->SetName("Work");
  reference->SetResponsibility(responsibility);
  Stub* stubs[2] = {};
  const char* names[2] = {"First", "Second"};
  // Builds two parents alike, each with a stub inside its own named component, both bound to the
  // shared map. The component's name in the result therefore tells which stub the search went
  // through.
  for (int i = 0; i < 2; ++i) {
    Map* parent = new Map(names[i], kPluginMap);
    gDisplayManager->SetCurrentMap(parent);
    stubs[i] = new Stub();
    auto* component = new Component(10 + i, names[i], false, 0, nullptr);
    auto* around = new ComponentReference(20 + i, 0.0f, 0.0f, 1.0f, 1.0f, nullptr, false, -1,
                                          component, nullptr);
    parent->AddComponentReference(around);
    stubs[i]->GetFigure()->SetComponentReference(around);
    stubs[i]->AddPluginBinding(new PluginBinding(stubs[i], shared, nullptr, 1.0f));
  }
  // The two sources disagree on purpose. A search that followed the current stub would report
  // "First"; the path of stubs entered leads to "Second".
  Engine().current_stub = stubs[0];
  Engine().xml_stub_path = {stubs[1]};

  testing::internal::CaptureStdout();
  reference->ScanScenarioXML();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(Engine().registered.size(), 1u);
  EXPECT_EQ(static_cast<Action*>(Engine().registered[0])->ComponentName(), "Second") << out;
  gDisplayManager->SetCurrentMap(map_);
}

}  // namespace
