/*
 * Ties the inputs and outputs of a stub to the start and end points of plug-in maps, and checks
 * the connections, the lookups built on them and the text written from them. The fixture puts one
 * stub on a drawn path; JoinInput adds inputs, and MakePlugin builds a map to install. Installing
 * comes first, since it creates the connections that are bound later. Binding then goes either
 * through the dialog calls, which follow PrepareBindings and use positions from 1, or through
 * PluginBinding::Bind, which names a stub side by the element next to it. An unbound connection
 * stays listed with a null element.
 */
#include "paths/plugin_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/report_links.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/path_ends_fixture.h"
#include "paths/stub.h"
#include "support/captured_file.h"

namespace {

using T = Transformation;

// The points are kept in order of creation and named from 1, so starts[0] is S1 and ends[0] is E1
// in the expected texts.
struct Plugin {
  Map* map = nullptr;
  std::vector<Start*> starts;
  std::vector<Result*> ends;
};

class PluginBindingTest : public PathEndsTest {
 protected:
  // Leaves the root map with path a running through a stub that has one input and one output. The
  // tests count on that shape: a stub with no JoinInput call has exactly one connection on each
  // side.
  void SetUp() override {
    PathEndsTest::SetUp();
    a_ = Draw(0.3f, "a");
    Empty* point = a_.point;
    EXPECT_EQ(point->Perform(T::kAddStub, true), Applicability::kYes);
    // The stub is found from the start point: the next element is the one before the stub, and the
    // one after that is the stub itself. The cast holds only if the transformation above
    // succeeded.
    stub_ = static_cast<Stub*>(a_.start->NextEdge()->NextEdge());
    stub_->SetName("S");
  }

  // A second input of the stub: the end point of a new path joins it.
  Node* JoinInput(float y) {
    // Draw makes the new path the current one and places its three elements. Joining its end point
    // to the stub appends a node to the stub's inputs, which is why the last source node is the
    // new one.
    DrawnPath b = Draw(y, "b");
    EXPECT_EQ(b.end->PerformDouble(T::kJoinWithStub, stub_, true), Applicability::kYes);
    return stub_->SourceNodes()->LastItem();
  }

  // A plug-in map with named start and end points (not on any path).
  Plugin MakePlugin(const char* name, int starts, int ends) {
    // New elements go to the current map, so the plug-in map is made current while its points are
    // created, and the current path is cleared to keep them off any path. The root map is made
    // current again at the end, because a later Draw must build there. The current path stays null
    // until Draw sets one.
    Plugin plugin;
    plugin.map = new Map(name, kPluginMap);
    gDisplayManager->SetCurrentMap(plugin.map);
    gDisplayManager->SetCurrentPath(nullptr);
    for (int i = 0; i < starts; ++i) {
      plugin.starts.push_back(new Start(false));
      plugin.starts.back()->SetName(("S" + std::to_string(i + 1)).c_str());
    }
    for (int i = 0; i < ends; ++i) {
      plugin.ends.push_back(new Result(false));
      plugin.ends.back()->SetName(("E" + std::to_string(i + 1)).c_str());
    }
    gDisplayManager->SetCurrentMap(map_);
    return plugin;
  }

  // Reduces a connection list to its bound elements, in list order, with null for an unbound
  // connection. The length of the result thus checks the number of connections and the values
  // check the bindings.
  static std::vector<Hyperedge*> Bound(Cltn<PluginConnection*>* list) {
    std::vector<Hyperedge*> bound;
    for (int i = 0; i < list->Size(); ++i) bound.push_back(list->GetAt(i)->bound_element);
    return bound;
  }

  // Before and After turn an index from 0 into the element next to the stub on that side. Bind and
  // the lookups use these elements to say which input or output is meant, so the index follows the
  // stub's present node order and shifts when a node is detached.
  Hyperedge* Before(int input) { return stub_->SourceNodes()->GetAt(input)->PreviousEdge(); }
  Hyperedge* After(int output) { return stub_->TargetNodes()->GetAt(output)->NextEdge(); }
  // The cast is unchecked, so this may be called only for an element that is an Empty, as the ones
  // in front of the stub's inputs are here.
  static int NumberOf(Hyperedge* element) { return static_cast<Empty*>(element)->LabelNumber(); }

  DrawnPath a_;
  Stub* stub_ = nullptr;
};

// The lists are sized by the stub and not by the plug-in: two inputs give two input connections
// although the plug-in has a single start point.
TEST_F(PluginBindingTest, InstallingGivesAnUnboundConnectionPerInputAndOutput) {
  JoinInput(0.6f);
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  PluginBinding* binding = stub_->BindingOf(plugin.map);
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(Bound(binding->InConnections()), (std::vector<Hyperedge*>{nullptr, nullptr}));
  EXPECT_EQ(Bound(binding->OutConnections()), (std::vector<Hyperedge*>{nullptr}));
  EXPECT_EQ(binding->Probability(), 1.0f);
  EXPECT_EQ(binding->Condition(), nullptr);
  EXPECT_EQ(plugin.map->ParentStubCount(), 1);
}

TEST_F(PluginBindingTest, ConnectionsFollowTheStubInputsInEveryBinding) {
  Plugin p = MakePlugin("p", 1, 1);
  Plugin q = MakePlugin("q", 1, 1);
  stub_->InstallPlugin(p.map);
  stub_->InstallPlugin(q.map);
  // The node is held from before the joins, because the test later detaches this very input and
  // positions in the list will have moved by then.
  Node* first = stub_->SourceNodes()->FirstItem();
  Node* second = JoinInput(0.6f);
  Node* third = JoinInput(0.9f);
  // Both bindings began with one input connection when they were installed. The two joins came
  // afterwards, so 1 + 2 = 3 shows that a new input reaches the bindings that already exist.
  for (Map* map : {p.map, q.map}) EXPECT_EQ(stub_->InConnections(map)->Size(), 3);
  EXPECT_EQ(Problems(), "");

  // Taken before the detach, since afterwards the first source node of the stub is another one and
  // Before(0) would give a different element.
  Hyperedge* before_first = first->PreviousEdge();
  stub_->DetachSource(first);
  for (Map* map : {p.map, q.map}) {
    Cltn<PluginConnection*>* in = stub_->InConnections(map);
    ASSERT_EQ(in->Size(), 2);
    EXPECT_EQ(in->GetAt(0)->stub_node, second);
    EXPECT_EQ(in->GetAt(1)->stub_node, third);
  }
  // The remaining inputs close the gap: second goes from number 2 to 1 and third from 3 to 2, in
  // step with their connections moving to positions 0 and 1.
  EXPECT_EQ(NumberOf(second->PreviousEdge()), 1);
  EXPECT_EQ(NumberOf(third->PreviousEdge()), 2);
  // The detached input is no longer the stub's; put it back so the map is whole again.
  stub_->AttachSource(first);
  // An input that is attached again goes to the end of the order and does not get its old place
  // back, so the element that had number 1 now shows 3.
  EXPECT_EQ(NumberOf(before_first), 3);
  EXPECT_EQ(stub_->InConnections(p.map)->Size(), 3);
}

TEST_F(PluginBindingTest, TheDialogBindsAndUnbindsInBrowserOrder) {
  JoinInput(0.6f);
  Plugin plugin = MakePlugin("p", 2, 1);
  stub_->InstallPlugin(plugin.map);
  // Collects the plug-in's points for the dialog. The collection is shared by the stubs, as the
  // static queries show, and holds points of this plug-in only: the start of path a is in the root
  // map and is not in it.
  stub_->PrepareBindings(plugin.map);
  EXPECT_TRUE(Stub::IsCollectedStart(plugin.starts[1]));
  EXPECT_TRUE(Stub::IsCollectedResult(plugin.ends[0]));
  EXPECT_FALSE(Stub::IsCollectedStart(a_.start));

  // The output is bound first on purpose of the check below: the binding lines list inputs before
  // outputs whatever the order of binding. The first argument is the position at the stub, the
  // second the position in the plug-in.
  stub_->BindOutput(1, 1);
  stub_->BindInput(2, 1);  // IN2 to S1
  BindingBrowsers lines = stub_->FillBindingBrowsers();
  EXPECT_EQ(lines.bindings, (std::vector<std::string>{"IN2 <-> S1", "OUT1 <-> E1"}));
  // A bound point leaves the list of free ones: IN2 and S1 are taken, so IN1 and S2 remain, and
  // with OUT1 and E1 paired both exit lists are empty.
  EXPECT_EQ(lines.stub_entries, (std::vector<std::string>{"IN1"}));
  EXPECT_TRUE(lines.stub_exits.empty());
  EXPECT_EQ(lines.plugin_entries, (std::vector<std::string>{"S2"}));
  EXPECT_TRUE(lines.plugin_exits.empty());
  EXPECT_TRUE(plugin.starts[0]->IsBound());

  stub_->Unbind(2);  // OUT1
  EXPECT_EQ(Bound(stub_->OutConnections(plugin.map)), (std::vector<Hyperedge*>{nullptr}));
  EXPECT_FALSE(plugin.ends[0]->IsBound());
  stub_->Unbind(1);  // IN2
  EXPECT_EQ(Bound(stub_->InConnections(plugin.map)), (std::vector<Hyperedge*>{nullptr, nullptr}));
  EXPECT_FALSE(plugin.starts[0]->IsBound());
}

TEST_F(PluginBindingTest, APluginWithManyStartPointsIsCollectedWhole) {
  Plugin plugin = MakePlugin("p", 300, 1);
  stub_->InstallPlugin(plugin.map);
  stub_->PrepareBindings(plugin.map);
  EXPECT_EQ(stub_->FillBindingBrowsers().plugin_entries.size(), 300u);
  // Positions count from 1, so 300 must reach starts[299]. This shows that the last point can be
  // bound and not merely listed.
  stub_->BindInput(1, 300);
  EXPECT_EQ(stub_->BoundPluginStart(Before(0), plugin.map), plugin.starts[299]);
}

TEST_F(PluginBindingTest, RenameAndBindWorkOnTheRememberedPlugin) {
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  // The call with execute false is the test that precedes an execution, and it fixes which plug-in
  // the execution works on. The order of the two calls therefore matters here and for the binding
  // below.
  ASSERT_EQ(stub_->Perform(T::kRenamePlugin, false), Applicability::kYes);
  Script().QueueInputText(true, "renamed");
  EXPECT_EQ(stub_->Perform(T::kRenamePlugin, true), Applicability::kYes);
  EXPECT_STREQ(plugin.map->GetName(), "renamed");
  ASSERT_EQ(stub_->Perform(T::kBindPluginToStub, false), Applicability::kYes);
  // The answer is kNo even though the dialog was opened, which the recorded call proves. The
  // browser lists are filled afterwards without a PrepareBindings call in the test, so the
  // execution has prepared them.
  EXPECT_EQ(stub_->Perform(T::kBindPluginToStub, true), Applicability::kNo);
  EXPECT_EQ(Script().CountOf("BindPluginToStub"), 1);
  EXPECT_EQ(stub_->FillBindingBrowsers().stub_entries, (std::vector<std::string>{"IN1"}));
}

TEST_F(PluginBindingTest, PreparingUnbindsPointsThatLeftThePlugin) {
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  // A start point of another map, as a stale binding would name one.
  stub_->InConnections(plugin.map)->FirstItem()->bound_element = a_.start;
  stub_->PrepareBindings(plugin.map);
  // Preparing clears the foreign point but keeps the connection itself. It also numbers the
  // connections: the first input gets 1 and the first output -1, so the sign tells the sides
  // apart.
  EXPECT_EQ(stub_->InConnections(plugin.map)->FirstItem()->bound_element, nullptr);
  EXPECT_EQ(stub_->InConnections(plugin.map)->FirstItem()->label_number, 1);
  EXPECT_EQ(stub_->OutConnections(plugin.map)->FirstItem()->label_number, -1);
}

TEST_F(PluginBindingTest, DeletedPluginPointsAreUnboundInEveryParentStub) {
  Plugin plugin = MakePlugin("p", 1, 1);
  DrawnPath b = Draw(0.6f, "b");
  ASSERT_EQ(b.point->Perform(T::kAddStub, true), Applicability::kYes);
  auto* other = static_cast<Stub*>(b.start->NextEdge()->NextEdge());
  // Each stub is prepared right before its own binds, because the collected points are shared by
  // the stubs and the positions given to BindInput and BindOutput refer to them.
  for (Stub* stub : {stub_, other}) {
    stub->InstallPlugin(plugin.map);
    stub->PrepareBindings(plugin.map);
    stub->BindInput(1, 1);
    stub->BindOutput(1, 1);
  }
  // Removal from the plug-in's graph has to reach both stubs. Otherwise a binding would go on
  // naming a point that is no longer in the map. The connections stay in their lists, now unbound.
  plugin.map->GetHypergraph()->RemoveEdge(plugin.ends[0]);
  plugin.map->GetHypergraph()->RemoveEdge(plugin.starts[0]);
  for (Stub* stub : {stub_, other}) {
    EXPECT_EQ(Bound(stub->OutConnections(plugin.map)), (std::vector<Hyperedge*>{nullptr}));
    EXPECT_EQ(Bound(stub->InConnections(plugin.map)), (std::vector<Hyperedge*>{nullptr}));
  }
}

TEST_F(PluginBindingTest, LookupsFollowTheBindings) {
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  PluginBinding* binding = stub_->BindingOf(plugin.map);
  EXPECT_EQ(stub_->DefaultPluginStart(Before(0)), nullptr);  // listed, unbound
  // Bind returns the point it has bound, and null when it refuses, so the return value tells the
  // two cases apart.
  EXPECT_EQ(binding->Bind(plugin.starts[0], Before(0), kInConnection), plugin.starts[0]);
  EXPECT_EQ(binding->Bind(plugin.ends[0], After(0), kOutConnection), plugin.ends[0]);

  // The lookups run both ways: from an element beside the stub to the plug-in's point, and from
  // the point back to the element. Both must agree with the pair given to Bind.
  EXPECT_EQ(stub_->BoundPluginStart(Before(0), plugin.map), plugin.starts[0]);
  EXPECT_EQ(stub_->BoundPluginResult(After(0), plugin.map), plugin.ends[0]);
  EXPECT_EQ(stub_->DefaultPluginStart(Before(0)), plugin.starts[0]);
  EXPECT_TRUE(stub_->IsEntryBound(plugin.map, Before(0)));
  EXPECT_TRUE(stub_->IsPluginPointBound(plugin.starts[0], plugin.map));
  EXPECT_TRUE(stub_->IsPluginPointBound(plugin.ends[0], plugin.map));
  EXPECT_EQ(stub_->BoundStubSegment(plugin.starts[0], plugin.map), Before(0));
  EXPECT_EQ(stub_->BoundStubSegment(plugin.ends[0], plugin.map), After(0));
  EXPECT_EQ(stub_->BoundStubExit(plugin.ends[0], plugin.map), After(0));

  // A plug-in start is connected while the stub it was entered through binds it.
  plugin.map->SetCurrentParentStub(stub_);
  EXPECT_TRUE(plugin.starts[0]->IsConnected());

  // The parent stub stays current on the plug-in map, so IsConnected turns false below only
  // because the binding is gone.
  stub_->UnbindPluginStart(plugin.starts[0], plugin.map);
  stub_->UnbindPluginResult(plugin.ends[0], plugin.map);
  EXPECT_FALSE(stub_->IsPluginPointBound(plugin.starts[0], plugin.map));
  EXPECT_EQ(stub_->BoundStubSegment(plugin.ends[0], plugin.map), nullptr);
  EXPECT_FALSE(plugin.starts[0]->IsConnected());
}

TEST_F(PluginBindingTest, LoadingAConnectionTheStubDoesNotHaveIsRefused) {
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  // The element after the stub's output is not before any of its inputs.
  EXPECT_EQ(stub_->BindingOf(plugin.map)->Bind(plugin.starts[0], After(0), kInConnection), nullptr);
  // A null neighbour is refused in the same way. Neither refusal may leave a trace, so the one
  // input connection is still unbound afterwards.
  EXPECT_EQ(stub_->BindingOf(plugin.map)->Bind(plugin.starts[0], nullptr, kInConnection), nullptr);
  EXPECT_EQ(Bound(stub_->InConnections(plugin.map)), (std::vector<Hyperedge*>{nullptr}));
}

TEST_F(PluginBindingTest, AnUnboundEndPointLeavesThroughTheOnlyOutputOfTheMapItIsIn) {
  Plugin two_ends = MakePlugin("two", 1, 2);
  Plugin one_end = MakePlugin("one", 1, 1);
  stub_->InstallPlugin(two_ends.map);
  stub_->InstallPlugin(one_end.map);
  // Neither plug-in has a bound end point. With two end points the exit is not clear and the
  // answer is null; with one end point and one stub output there is just one way out, so the
  // element after that output is returned.
  EXPECT_EQ(stub_->BoundStubExit(two_ends.ends[0], two_ends.map), nullptr);
  // The map the end point is in decides, not the stub's first plug-in.
  EXPECT_EQ(stub_->BoundStubExit(one_end.ends[0], one_end.map), After(0));
}

TEST_F(PluginBindingTest, ContinuityPathsLoseThePairsWhoseNodesLeaveTheStub) {
  Node* second = JoinInput(0.6f);
  Node* output = stub_->TargetNodes()->FirstItem();
  // Both calls add to the same list. This one names the pair by the elements beside the stub and
  // stores the nodes between them, while the next one takes the nodes directly.
  stub_->AddPathBinding(Before(0), After(0));
  stub_->AddContinuityPath(second, output);
  ASSERT_EQ(stub_->EnforceBindings()->Size(), 2);
  EXPECT_EQ(stub_->EnforceBindings()->GetAt(0)->input_node, stub_->SourceNodes()->FirstItem());

  // Only the pair with the detached node as its input is dropped. The pair of the first input
  // stays, although both pairs share the same output node.
  stub_->DetachSource(second);
  ASSERT_EQ(stub_->EnforceBindings()->Size(), 1);
  EXPECT_EQ(stub_->EnforceBindings()->GetAt(0)->input_node, stub_->SourceNodes()->FirstItem());

  stub_->RemoveContinuityPath(0);
  EXPECT_TRUE(stub_->EnforceBindings()->IsEmpty());
  ResetXMLIndentation();
  CapturedFile file;
  stub_->SaveEnforceBindings(file.get());
  EXPECT_EQ(file.Text(), "");
}

TEST_F(PluginBindingTest, SelectionConditionsAreStoredAndNamed) {
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  PluginBinding* binding = stub_->BindingOf(plugin.map);
  EXPECT_EQ(binding->ConditionText(), "");
  binding->SetCondition("");
  EXPECT_EQ(binding->Condition(), nullptr);
}

// ---- Design file, report and performance data

class StubOutputTest : public PluginBindingTest {
 protected:
  // Element and node numbers depend on how many were created before, so the expected ids are
  // computed here. The si and so prefixes of the node ids are added where the texts are built.
  std::string H(Hyperedge* element) { return "h" + std::to_string(element->Number()); }
  static std::string N(Node* node) { return std::to_string(node->Number()); }
};

TEST_F(StubOutputTest, TheStubElementListsEntriesAndExits) {
  stub_->SetShared(true);
  stub_->SetStubType(kDynamicStub);
  // The less-than sign shows that the policy is escaped when it is written as an attribute.
  stub_->SetSelectionPolicy("a<b");
  ResetXMLIndentation();
  CapturedFile file;
  stub_->SaveXMLDetails(file.get());
  // Entries and exits carry their node numbers.
  Node* input = stub_->SourceNodes()->FirstItem();
  Node* output = stub_->TargetNodes()->FirstItem();
  EXPECT_EQ(file.Text(),
            "<stub shared=\"yes\" type=\"dynamic\" selection-policy=\"a&lt;b\" >\n"
            "   <stub-entry-list>\n"
            "      <stub-entry hyperedge-id=\"" +
                H(Before(0)) + "\" stub-entry-id=\"si" + N(input) +
                "\" />\n"
                "   </stub-entry-list>\n"
                "   <stub-exit-list>\n"
                "      <stub-exit hyperedge-id=\"" +
                H(After(0)) + "\" stub-exit-id=\"so" + N(output) +
                "\" />\n"
                "   </stub-exit-list>\n"
                "</stub>\n");
}

TEST_F(StubOutputTest, PluginBindingsAndEnforceBindingsAreWrittenAsGiven) {
  CapturedFile none;
  stub_->SavePluginBindings(none.get());
  EXPECT_EQ(none.Text(), "");

  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  stub_->BindingOf(plugin.map)->SetProbability(0.5f);
  // The indentation level outlives a single save, so it is reset before the capture to make the
  // expected text start at the margin.
  ResetXMLIndentation();
  CapturedFile unbound;
  stub_->SavePluginBindings(unbound.get());
  // The opening line is the same before and after binding, and the probability 0.5 is written with
  // six decimals.
  const std::string head = "<plugin-binding parent-map-id=\"m" + std::to_string(map_->Id()) +
                           "\" submap-id=\"m" + std::to_string(plugin.map->Id()) + "\" stub-id=\"" +
                           H(stub_) + "\" probability=\"0.500000\" >\n";
  // Unbound connections are not written. The stub has one input and one output, yet both lists
  // come out empty until Bind is called below.
  EXPECT_EQ(unbound.Text(), head +
                                "   <in-connection-list>\n"
                                "   </in-connection-list>\n"
                                "   <out-connection-list>\n"
                                "   </out-connection-list>\n"
                                "</plugin-binding>\n");

  // Once bound, a connection pairs the id of the plug-in's point with the id of the stub node it
  // belongs to, not with that of the element passed to Bind.
  stub_->BindingOf(plugin.map)->Bind(plugin.starts[0], Before(0), kInConnection);
  stub_->BindingOf(plugin.map)->Bind(plugin.ends[0], After(0), kOutConnection);
  ResetXMLIndentation();
  CapturedFile bound;
  stub_->SavePluginBindings(bound.get());
  EXPECT_EQ(bound.Text(), head +
                              "   <in-connection-list>\n"
                              "      <in-connection hyperedge-id=\"" +
                              H(plugin.starts[0]) + "\" stub-entry-id=\"si" +
                              N(stub_->SourceNodes()->FirstItem()) +
                              "\" />\n"
                              "   </in-connection-list>\n"
                              "   <out-connection-list>\n"
                              "      <out-connection hyperedge-id=\"" +
                              H(plugin.ends[0]) + "\" stub-exit-id=\"so" +
                              N(stub_->TargetNodes()->FirstItem()) +
                              "\" />\n"
                              "   </out-connection-list>\n"
                              "</plugin-binding>\n");

  stub_->AddPathBinding(Before(0), After(0));
  ResetXMLIndentation();
  CapturedFile enforce;
  stub_->SaveEnforceBindings(enforce.get());
  EXPECT_EQ(enforce.Text(), "<enforce-bindings stub-id=\"" + H(stub_) +
                                "\" >\n"
                                "   <path-binding stub-entry-id=\"si" +
                                std::to_string(Before(0)->Number()) + "\" stub-exit-id=\"so" +
                                std::to_string(After(0)->Number()) +
                                "\" />\n"
                                "</enforce-bindings>\n");
}

TEST_F(StubOutputTest, ReportSectionAndPerformanceData) {
  Plugin plugin = MakePlugin("p", 1, 1);
  stub_->InstallPlugin(plugin.map);
  // Only the input is bound, so the expected report has a section for input bindings and none for
  // outputs.
  stub_->BindingOf(plugin.map)->Bind(plugin.starts[0], Before(0), kInConnection);
  stub_->AddPathBinding(Before(0), After(0));
  stub_->SetSelectionPolicy("");
  // The destination joins kind, name and id of the map and then of the stub. Links find the page
  // by this exact text, so a change in either name or id changes it.
  const std::string stub_destination = "Rootroot.m" + std::to_string(stub_->GetMap()->Id()) +
                                       "StubS.h" + std::to_string(stub_->Number());
  const std::string plugin_link = "[/Dest /Pluginp.m" + std::to_string(plugin.map->Id()) +
                                  " /Rect [lx tm 3 sub cpp tm 10 add]\n"
                                  "/Border [0 0 0] /Color [1 0 0] /InvisibleRect /I /Subtype "
                                  "/Link /ANN pdfmark\n";
  // The two reports differ only in the link after the plug-in's name, so that part is the
  // parameter and the rest is shared.
  const auto expected_report = [&](const std::string& link) {
    return "10 rom (Static Stub - ) S\n"
           "[/Dest /" +
           stub_destination +
           " /DEST pdfmark\n"
           "10 bol (S ) P\n"
           "10 rom\n1 IN ID (Enforce Bindings ) P OD 2 IN ID 10 bol\n\n"
           "(IN1 <-> OUT1 ) P\n"
           "OD\n"
           "1 IN ID 10 rom (Plugin Map - ) S\n10 bol\n(p) LK\n" +
           link +
           "L OD\n"
           "L\n"
           "2 IN ID 10 rom (Input Bindings ) P OD\n3 IN ID 10 bol\n"
           "(IN1 <-> S1 ) P\n"
           "OD\n"
           "L\n";
  };
  // A whole-design report holds the plug-in map's page; a report of the stub's map alone does
  // not, and links nowhere.
  CapturedFile report;
  stub_->GeneratePostScriptDescription(report.get());
  EXPECT_EQ(report.Text(), expected_report(plugin_link));
  Cltn<Map*> stub_map_only;
  stub_map_only.Add(stub_->GetMap());
  SetPrintedMaps(&stub_map_only);
  CapturedFile without_plugin;
  stub_->GeneratePostScriptDescription(without_plugin.get());
  // Null lifts the restriction to the listed maps, so that it does not carry over to reports made
  // later.
  SetPrintedMaps(nullptr);
  EXPECT_EQ(without_plugin.Text(), expected_report(""));

  CapturedFile one;
  stub_->SavePerformanceData(one.get());
  EXPECT_EQ(one.Text(), "");
  Plugin other = MakePlugin("q", 1, 1);
  stub_->InstallPlugin(other.map);
  // The first plug-in keeps its initial probability, so the data show 1 for p and 0.5 for q, in
  // order of installation and without the padding used in the design file.
  stub_->BindingOf(other.map)->SetProbability(0.5f);
  CapturedFile two;
  stub_->SavePerformanceData(two.get());
  EXPECT_EQ(two.Text(), "\nStub\t\"S\"\n\"p\"\n1\n\"q\"\n0.5\n");
}

}  // namespace
