/*
 * Exercises stubs on a drawn path: adding one splits the path in two, deleting one joins it again,
 * and plug-in maps can be created, installed, transferred and removed. The fixture draws one path
 * per test and gives access to the newest stub and the points beside it. Perform is called with
 * false to ask whether a transformation applies and with true to carry it out. Dialog answers are
 * queued in the script before the call that consumes them, and the structure is then checked
 * through walks, point labels, layouts and the consistency report.
 */
#include "paths/stub.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/stub_figure.h"
#include "paths/path_ends_fixture.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

class StubTest : public PathEndsTest {
 protected:
  // The base fixture comes first because Draw needs its map, and the figure check is in place
  // before the first path is drawn. TearDown undoes this in reverse order.
  void SetUp() override {
    PathEndsTest::SetUp();
    SetFigureConsistencyCheck(CheckPathFigures);
    a_ = Draw(0.3f, "a");
  }
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    PathEndsTest::TearDown();
  }

  // Add Stub on the point of path a; the new stub.
  Stub* AddStubOn(Empty* point) {
    // Adding a stub leaves no current path, so the point's own path is selected again on each
    // call. This also lets calls be nested on points that an earlier call has just created.
    gDisplayManager->SetCurrentPath(point->GetFigure()->GetPath());
    EXPECT_EQ(point->Perform(T::kAddStub, true), Applicability::kYes);
    return LastStub();
  }

  // Searches from the back of the edge list, so the most recently appended stub wins. Returns null
  // if the graph holds none.
  Stub* LastStub() {
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = edges->Size() - 1; i >= 0; --i) {
      if (edges->GetAt(i)->EdgeType() == kEdgeStub) return static_cast<Stub*>(edges->GetAt(i));
    }
    return nullptr;
  }

  // The cast is unchecked, so the neighbour on that input must really be an empty point. The index
  // counts from 0, while point labels count from 1.
  static Empty* Before(Stub* stub, int input = 0) {
    return static_cast<Empty*>(stub->SourceNodes()->GetAt(input)->PreviousEdge());
  }
  static Empty* After(Stub* stub, int output = 0) {
    return static_cast<Empty*>(stub->TargetNodes()->GetAt(output)->NextEdge());
  }

  // Drawn at height 0.3; tests that need more paths use other heights, such as 0.6, to keep them
  // apart.
  DrawnPath a_;
};

TEST_F(StubTest, AddStubPutsTheStubBetweenTwoNumberedPointsAndSplitsThePath) {
  EXPECT_EQ(a_.point->Perform(T::kAddStub, false), Applicability::kYes);
  // Counted after the query and before the real call, so the difference of one belongs to the add
  // itself.
  const int dialogs = Script().CountOf("EditStub");
  Stub* stub = AddStubOn(a_.point);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(Walk(a_.start), "Start -1- Empty Point -0- Stub -1- Empty Point -0- Result");
  // The sign of a label gives the side and its size the position: the first input is 1 and the
  // first output is -1. A point that is not next to a stub has 0.
  EXPECT_EQ(Before(stub)->LabelNumber(), 1);
  EXPECT_EQ(After(stub)->LabelNumber(), -1);
  EXPECT_EQ(Script().CountOf("EditStub"), dialogs + 1);
  EXPECT_NE(Script().LastCall("EditStub").find("|1)"), std::string::npos);  // the create flag

  auto* figure = static_cast<StubFigure*>(stub->GetFigure());
  // One stub figure is shared by both halves: it ends the incoming path and starts the outgoing
  // one. The stub itself reports the incoming path as its own.
  ASSERT_EQ(figure->GetPaths()->Size(), 2);
  Path* in = stub->GetPath();
  Path* out = After(stub)->GetFigure()->GetPath();
  EXPECT_NE(in, out);
  EXPECT_EQ(in->LastFigure(), figure);
  EXPECT_EQ(in->EndEdge(), stub);
  EXPECT_EQ(out->FirstFigure(), figure);
  EXPECT_EQ(out->StartEdge(), stub);
  EXPECT_EQ(gDisplayManager->CurrentPath(), nullptr);
  EXPECT_EQ(Problems(), "");
}

// A stub added right after or right before another gets a point of its own on that side, halfway
// between the two; the other stub keeps its point.
TEST_F(StubTest, AStubNextToAnotherGetsAPointOfItsOwnOnThatSide) {
  DrawnPath b = Draw(0.6f, "b");
  // The inner call puts a stub at 0.4 with its output point at 0.5. The outer call turns that
  // point into the second stub, so a new input point appears at 0.475, halfway between the kept
  // point at 0.45 and the stub at 0.5.
  AddStubOn(After(AddStubOn(a_.point)));
  Stub* on_b = AddStubOn(b.point);
  // The mirror case: the input point at 0.3 becomes the new stub, whose output point lands at
  // 0.325, halfway to the kept point at 0.35.
  AddStubOn(Before(on_b));
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(Walk(a_.start),
            "Start -1- Empty Point -0- Stub -1- Empty Point -0- Empty Point -0- Stub -1- Empty "
            "Point -0- Result");
  EXPECT_EQ(Walk(b.start),
            "Start -1- Empty Point -0- Stub -1- Empty Point -1- Empty Point -0- Stub -1- Empty "
            "Point -0- Result");
  EXPECT_EQ(Layout(),
            "Start .. Stub: Start(0.200,0.300) Empty Point(0.300,0.300) Stub(0.400,0.300)\n"
            "Stub .. Stub: Stub(0.400,0.300) Empty Point(0.450,0.300) Empty Point(0.475,0.300) "
            "Stub(0.500,0.300)\n"
            "Stub .. Result: Stub(0.500,0.300) Empty Point(0.550,0.300) Result(0.600,0.300)\n"
            "Stub .. Result: Stub(0.400,0.600) Empty Point(0.500,0.600) Result(0.600,0.600)\n"
            "Start .. Stub: Start(0.200,0.600) Empty Point(0.250,0.600) Stub(0.300,0.600)\n"
            "Stub .. Stub: Stub(0.300,0.600) Empty Point(0.325,0.600) Empty Point(0.350,0.600) "
            "Stub(0.400,0.600)\n");
}

// Editing steps around stubs, each followed by the map consistency check.
TEST_F(StubTest, EditingStepsKeepTheMapConsistent) {
  // Each step runs in a void function, so a failed ASSERT leaves only that step and the following
  // ones still run.
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  // Filled in by the first two steps and read by later ones through reference captures, so the
  // steps depend on their order.
  Stub* first = nullptr;
  Stub* second = nullptr;
  DrawnPath b = Draw(0.6f, "b");
  DrawnPath c = Draw(0.9f, "c");
  const std::vector<Step> steps = {
      {"add a stub", [&] { first = AddStubOn(a_.point); }},
      {"add a stub right after it",
       [&] {
         second = AddStubOn(After(first));
         // Two points between the stubs: the old output point and the new input point.
         EXPECT_EQ(After(first)->LabelNumber(), -1);
         EXPECT_EQ(Before(second)->LabelNumber(), 1);
         EXPECT_NE(After(first), Before(second));
       }},
      {"add a point before the second stub's input",
       [&] {
         // Held before the edit because Before(second) returns the newly added point afterwards.
         // The label 1 moves to that new point and the old one drops to 0.
         Empty* old_input = Before(second);
         gDisplayManager->SetCurrentPath(old_input->GetFigure()->GetPath());
         ASSERT_EQ(old_input->Perform(T::kAddPoint, true), Applicability::kYes);
         EXPECT_EQ(old_input->LabelNumber(), 0);
         EXPECT_EQ(Before(second)->LabelNumber(), 1);
       }},
      {"join path b's end point to the second stub",
       [&] {
         gDisplayManager->SetCurrentPath(b.path);
         ASSERT_EQ(b.end->PerformDouble(T::kJoinWithStub, second, false), Applicability::kYes);
         ASSERT_EQ(b.end->PerformDouble(T::kJoinWithStub, second, true), Applicability::kYes);
         EXPECT_EQ(second->SourceCount(), 2);
         EXPECT_EQ(Before(second, 1)->LabelNumber(), 2);
         // With two inputs there is no single path to restore, and Delete Stub is refused.
         EXPECT_EQ(second->Perform(T::kDeleteStub, false), Applicability::kNo);
       }},
      {"merge path c's start into the first stub",
       [&] {
         ASSERT_EQ(c.start->PerformDouble(T::kMerge, first, false), Applicability::kYes);
         ASSERT_EQ(c.start->PerformDouble(T::kMerge, first, true), Applicability::kYes);
         EXPECT_EQ(first->TargetCount(), 2);
         EXPECT_EQ(After(first, 1)->LabelNumber(), -2);
         EXPECT_EQ(first->Delete(), 0);  // two outputs: the Delete key leaves it
       }},
      {"delete a stub with the Delete key",
       [&] {
         Stub* third = AddStubOn(After(second));
         // Both neighbours are fetched while the stub still links them; after Delete they are
         // reached only through these pointers.
         Empty* before = Before(third);
         Empty* after = After(third);
         ASSERT_EQ(third->Delete(), 1);
         // The Delete key links the two points directly and clears their stub labels.
         EXPECT_EQ(before->NextEdge(), after);
         EXPECT_EQ(before->LabelNumber(), 0);
         EXPECT_EQ(after->LabelNumber(), 0);
       }},
      {"add and delete a stub through Delete Stub",
       [&] {
         DrawnPath d = Draw(1.2f, "d");
         Stub* stub = AddStubOn(d.point);
         Empty* before = Before(stub);
         Empty* after = After(stub);
         ASSERT_EQ(stub->Perform(T::kDeleteStub, false), Applicability::kYes);
         ASSERT_EQ(stub->Perform(T::kDeleteStub, true), Applicability::kYes);
         // Unlike the Delete key, Delete Stub leaves a point in the stub's place: two points and a
         // stub become three points.
         EXPECT_EQ(Walk(d.start),
                   "Start -1- Empty Point -1- Empty Point -0- Empty Point -0- Result");
         EXPECT_EQ(before->LabelNumber(), 0);
         EXPECT_EQ(after->LabelNumber(), 0);
         EXPECT_EQ(before->GetFigure()->GetPath(), after->GetFigure()->GetPath());
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run();
    EXPECT_EQ(Problems(), "");
  }
}

TEST_F(StubTest, DeleteStubWithAPluginAsksAndNoLeavesTheMapAsItWas) {
  Stub* stub = AddStubOn(a_.point);
  stub->SetName("S1");
  Map* plugin = new Map("plug", kPluginMap);
  stub->InstallPlugin(plugin);
  const int elements = Graph()->Edges()->Size();
  // Answer 0 declines and answer 1 confirms. The edge count taken above shows that declining
  // removed nothing.
  Script().QueueAskQuestion(0);
  EXPECT_EQ(stub->Perform(T::kDeleteStub, true), Applicability::kNo);
  EXPECT_EQ(Script().LastCall("AskQuestion"),
            "AskQuestion(Confirm Stub Deletion|Do you wish to delete the stub S1 ?||Yes, Delete "
            "Stub|No, Cancel "
            "Operation|1)");
  EXPECT_EQ(Graph()->Edges()->Size(), elements);
  Script().QueueAskQuestion(1);
  EXPECT_EQ(stub->Perform(T::kDeleteStub, true), Applicability::kYes);
  // Deleting the stub detaches the plug-in map but does not destroy it, so it can still be
  // queried.
  EXPECT_EQ(plugin->ParentStubCount(), 0);
  EXPECT_EQ(Problems(), "");
}

TEST_F(StubTest, PluginTransformationsAreOfferedByKindAndPluginCount) {
  Stub* stub = AddStubOn(a_.point);
  // Gives the queries below another root map to transfer and a spare plug-in map to install.
  Map* other_root = new Map("other", kRootMap);
  new Map("spare", kPluginMap);
  EXPECT_EQ(stub->Perform(T::kCreateNewSubMap, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kInstallExistingPlugin, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kTransferRootMap, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kRemovePlugin, false), Applicability::kNo);

  // A stub that is not dynamic holds one plug-in at most, so the three ways of adding one close
  // and removal opens. Making it dynamic opens them again.
  stub->InstallPlugin(new Map("plug", kPluginMap));
  EXPECT_EQ(stub->Perform(T::kCreateNewSubMap, false), Applicability::kNo);
  EXPECT_EQ(stub->Perform(T::kInstallExistingPlugin, false), Applicability::kNo);
  EXPECT_EQ(stub->Perform(T::kTransferRootMap, false), Applicability::kNo);
  EXPECT_EQ(stub->Perform(T::kRemovePlugin, false), Applicability::kYes);

  stub->SetStubType(kDynamicStub);
  EXPECT_EQ(stub->Perform(T::kCreateNewSubMap, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kInstallExistingPlugin, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kTransferRootMap, false), Applicability::kYes);

  // Transferring changes the map's kind from root to plug-in and adds a second binding beside that
  // of "plug".
  stub->TransferRootMap(other_root);
  EXPECT_TRUE(other_root->IsPluginMap());
  EXPECT_TRUE(stub->HasPlugin(other_root));
  EXPECT_EQ(stub->Bindings()->Size(), 2);
  // Copying one of its plug-ins is offered once the stub has plug-ins.
  EXPECT_EQ(stub->Perform(T::kImageOfExistingPlugin, false), Applicability::kYes);
}

TEST_F(StubTest, CreateNewSubMapInstallsANamedPluginAndRemoveAsksFirst) {
  Stub* stub = AddStubOn(a_.point);
  Script().QueueInputText(true, "inner");
  EXPECT_EQ(stub->Perform(T::kCreateNewSubMap, true), Applicability::kYes);
  ASSERT_EQ(stub->Plugins()->Size(), 1);
  Map* plugin = stub->Plugins()->FirstItem();
  EXPECT_STREQ(plugin->GetName(), "inner");
  EXPECT_TRUE(plugin->IsPluginMap());
  EXPECT_EQ(plugin->ParentStubCount(), 1);
  // The stub's input is already bound in the new map, whereas a map passed to InstallPlugin in the
  // annotation test starts unbound.
  EXPECT_EQ(stub->BindingOf(plugin)->InConnections()->Size(), 1);

  // Makes the stub's map current again before removal, whichever map the creation left selected.
  gDisplayManager->SetCurrentMap(map_);
  Script().QueueAskQuestion(0);
  EXPECT_EQ(stub->Perform(T::kRemovePlugin, true), Applicability::kNo);
  EXPECT_TRUE(stub->HasPlugin(plugin));
  Script().QueueAskQuestion(1);
  EXPECT_EQ(stub->Perform(T::kRemovePlugin, true), Applicability::kYes);
  EXPECT_FALSE(stub->HasPlugins());
  EXPECT_TRUE(stub->Bindings()->IsEmpty());
  EXPECT_EQ(plugin->ParentStubCount(), 0);
}

TEST_F(StubTest, InstallingAMapTwiceAlertsAndOneMapServesTwoStubs) {
  Stub* first = AddStubOn(a_.point);
  DrawnPath b = Draw(0.6f, "b");
  Stub* second = AddStubOn(b.point);
  Map* plugin = new Map("plug", kPluginMap);
  first->InstallExistingPlugin(plugin);
  // The repeated install is refused with an alert and the list stays at one entry. The limit
  // applies per stub, so the second stub below may still take the same map.
  first->InstallExistingPlugin(plugin);
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Plugin Exists|Stub Plug-In already exists as a submap of this "
            "stub.|Operation Ignored|)");
  EXPECT_EQ(first->Plugins()->Size(), 1);
  second->InstallExistingPlugin(plugin);
  EXPECT_EQ(plugin->ParentStubCount(), 2);
}

TEST_F(StubTest, NamesKeepFortyCharacters) {
  Stub* stub = AddStubOn(a_.point);
  const std::string forty(40, 'n');
  // 43 characters go in and the last three are dropped. The loading constructor applies the same
  // limit to its name.
  stub->SetName((forty + "cut").c_str());
  EXPECT_EQ(std::string(stub->GetName()), forty);
  auto* loaded = new Stub(7, (forty + "xyz").c_str(), 0.5f, 0.5f, nullptr, 1, 1, "policy");
  EXPECT_EQ(std::string(loaded->HyperedgeName()), forty);
  EXPECT_EQ(loaded->StubType(), kDynamicStub);
  EXPECT_TRUE(loaded->IsShared());
  EXPECT_STREQ(loaded->SelectionPolicy(), "policy");
  EXPECT_EQ(loaded->LoadNumber(), 7);
}

TEST_F(StubTest, AnnotationCheckNeedsANameAndCompleteBindings) {
  Stub* stub = AddStubOn(a_.point);
  stub->VerifyAnnotations();
  EXPECT_TRUE(stub->AnnotationsIncomplete());  // no name
  stub->SetName("S");
  stub->VerifyAnnotations();
  EXPECT_FALSE(stub->AnnotationsIncomplete());
  stub->InstallPlugin(new Map("plug", kPluginMap));
  stub->VerifyAnnotations();
  EXPECT_EQ(stub->AnnotationMark(), 0);  // unbound input and output
  // From here the mark is 2, and another failing check does not lower it. Resetting the highlight
  // brings it to 1 although the bindings are still missing.
  stub->MarkIncomplete();
  EXPECT_EQ(stub->AnnotationMark(), 2);
  stub->VerifyAnnotations();
  EXPECT_EQ(stub->AnnotationMark(), 2);
  stub->ResetAnnotationHighlight();
  EXPECT_EQ(stub->AnnotationMark(), 1);
}

TEST_F(StubTest, ClearingTheDesignLeavesThePluginMapsAlone) {
  Stub* stub = AddStubOn(a_.point);
  Map* plugin = new Map("plug", kPluginMap);
  stub->InstallPlugin(plugin);
  // The flag is global, so it is set only around the removal and cleared before teardown.
  gClearingDesign = true;
  Graph()->RemoveEdge(stub);
  gClearingDesign = false;
  // The count stays at 1 because removal under this flag skips the plug-in; an ordinary confirmed
  // deletion brings it to 0.
  EXPECT_EQ(plugin->ParentStubCount(), 1);
}

}  // namespace
