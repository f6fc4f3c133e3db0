// The stub's dialogs without their windows: the stub dialog's fields and continuity paths, the
// plug-in chooser in each of its modes, and the binding dialog, on a real stub of a drawn path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/plugin_dialogs.h"
#include "controllers/stub_dialog.h"
#include "design/ucm_set.h"
#include "logic/boolean_variable.h"
#include "paths/path_ends_fixture.h"
#include "paths/stub.h"

namespace {

using Lines = std::vector<std::string>;

// Each test starts from one path "a" on the root map, with a stub that has one input and one
// output. Further inputs come from JoinInput and plug-in maps from DrawPlugin.
class StubDialogsTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    gDisplayManager->SetMap(map_);  // the root map is the navigation's first level
    a_ = Draw(0.3f, "a");
    EXPECT_EQ(a_.point->Perform(Transformation::kAddStub, true), Applicability::kYes);
    // The stub is the second edge after the start point. The cast checks nothing, so the type is
    // asserted right after it; a fatal failure in SetUp keeps the test body from running on a
    // wrong pointer.
    stub_ = static_cast<Stub*>(a_.start->NextEdge()->NextEdge());
    ASSERT_EQ(stub_->EdgeType(), kEdgeStub);
    // Drops the calls recorded while drawing, so each test counts marks and redraws from zero.
    Script().Reset();
  }

  // A further input of the stub: the end of a new path joins it.
  void JoinInput(float y) {
    // Only the end of "b" joins the stub, so the stub gains an input and no output: one call
    // leaves IN1, IN2 and OUT1.
    DrawnPath b = Draw(y, "b");
    ASSERT_EQ(b.end->PerformDouble(Transformation::kJoinWithStub, stub_, true),
              Applicability::kYes);
  }

  // A plug-in map holding one path, whose start and end points are named after the map.
  Map* DrawPlugin(const std::string& name) {
    auto* map = new Map(name.c_str(), kPluginMap);
    // map_ and the display's current map are switched together and both put back before returning.
    // The tests rely on the root map being the one shown, for example when installing it counts as
    // recursion.
    Map* root = map_;
    map_ = map;  // Draw's path label belongs to the map drawn in
    gDisplayManager->SetCurrentMap(map);
    DrawnPath path = Draw(0.5f, name.c_str());
    // The binding lists show these names, so map "p" yields the entry "p-in" and the exit "p-out".
    path.start->SetName((name + "-in").c_str());
    path.end->SetName((name + "-out").c_str());
    map_ = root;
    gDisplayManager->SetCurrentMap(map_);
    return map;
  }

  // Counts the marks since the last Script().Reset(), so expected values add up over a test.
  int Hooks() const { return Script().CountOf("MarkDesignModified"); }

  DrawnPath a_;
  Stub* stub_ = nullptr;
};

// ---- The stub dialog

TEST_F(StubDialogsTest, ContinuityPathsOfferEveryOutputUntilEveryInputIsBound) {
  JoinInput(0.6f);
  StubDialog dialog;
  dialog.Open(stub_, false);
  EXPECT_EQ(dialog.Inputs(), (Lines{"IN1", "IN2"}));
  EXPECT_EQ(dialog.Outputs(), (Lines{"OUT1"}));
  EXPECT_EQ(dialog.ContinuityPaths(), Lines{});

  // Both arguments are lines, counted from 1, in the lists as they stand at the call. IN1 leaves
  // the list once bound, so the same call further down binds IN2.
  dialog.BindInputOutput(1, 1);
  EXPECT_EQ(dialog.ContinuityPaths(), (Lines{"IN1 <-> OUT1"}));
  EXPECT_EQ(dialog.Inputs(), (Lines{"IN2"}));
  EXPECT_EQ(dialog.Outputs(), (Lines{"OUT1"}));  // IN2 may still go on through it

  // The last input is now bound, so OUT1 leaves the output list as well, although it already had a
  // path before.
  dialog.BindInputOutput(1, 1);
  EXPECT_EQ(dialog.ContinuityPaths(), (Lines{"IN1 <-> OUT1", "IN2 <-> OUT1"}));
  EXPECT_EQ(dialog.Inputs(), Lines{});
  EXPECT_EQ(dialog.Outputs(), Lines{});
  EXPECT_EQ(Hooks(), 2);

  dialog.BindInputOutput(1, 1);  // nothing listed: nothing to bind
  dialog.UnbindPath(3);
  EXPECT_EQ(stub_->EnforceBindings()->Size(), 2);
  EXPECT_EQ(Hooks(), 2);

  // Takes out IN1 <-> OUT1. IN1 is free again, and with an unbound input back, OUT1 is offered
  // again too.
  dialog.UnbindPath(1);
  EXPECT_EQ(dialog.ContinuityPaths(), (Lines{"IN2 <-> OUT1"}));
  EXPECT_EQ(dialog.Inputs(), (Lines{"IN1"}));
  EXPECT_EQ(dialog.Outputs(), (Lines{"OUT1"}));
  EXPECT_EQ(Hooks(), 3);
  // The stub itself, asked without the dialog, gives the same line: binding and unbinding work on
  // the stub at once.
  EXPECT_EQ(ContinuityPathLines(stub_), (Lines{"IN2 <-> OUT1"}));
}

TEST_F(StubDialogsTest, AcceptStoresTheFieldsAndCancelLeavesThem) {
  stub_->SetName("Gate");
  stub_->SetStubType(kDynamicStub);
  stub_->SetSelectionPolicy("by load");
  StubDialog dialog;
  dialog.Open(stub_, false);
  EXPECT_EQ(dialog.Title(), "Edit Stub");
  const StubFields shown = dialog.Fields();
  EXPECT_EQ(shown.name, "Gate");
  EXPECT_TRUE(shown.dynamic);
  EXPECT_FALSE(shown.shared);
  EXPECT_EQ(shown.selection_policy, "by load");
  EXPECT_TRUE(dialog.TypeChoiceEnabled());
  EXPECT_EQ(dialog.ProcessorText(), "processor unbound");
  EXPECT_EQ(StubDialog::ServiceRequestsOwner("Gate"), "Stub Gate");

  StubFields typed;
  // This makes 4 + 41 = 45 characters. The stub is expected to hold the first Stub::kMaxNameLength
  // of them, so the limit is taken from the class and not repeated here.
  typed.name = "Gate" + std::string(41, 'x');
  typed.dynamic = false;
  typed.shared = true;
  typed.selection_policy = "first\nsecond";
  dialog.Cancel();
  EXPECT_STREQ(stub_->GetName(), "Gate");
  EXPECT_EQ(Hooks(), 0);
  EXPECT_TRUE(Alive(stub_)) << "Cancel on Edit Stub deletes nothing";

  dialog.Open(stub_, false);
  dialog.Accept(typed);
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(std::string(stub_->GetName()), typed.name.substr(0, Stub::kMaxNameLength));
  EXPECT_EQ(stub_->StubType(), kStaticStub);
  EXPECT_TRUE(stub_->IsShared());
  EXPECT_STREQ(stub_->SelectionPolicy(), "first\nsecond");
  // Name, type, sharing and policy all change, yet Accept marks the design once for the lot.
  EXPECT_EQ(Hooks(), 1);
  // The count covers the whole test, so the earlier Cancel and this Accept together make one
  // redraw.
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(StubDialogsTest, CancelOnANewStubRemovesItAndTheBindingsMadeBeforeCancelStayOtherwise) {
  StubDialog dialog;
  dialog.Open(stub_, false);
  dialog.BindInputOutput(1, 1);
  dialog.Cancel();
  // The path was stored when it was bound, so cancelling an existing stub's dialog does not take
  // it back.
  EXPECT_EQ(stub_->EnforceBindings()->Size(), 1);

  // The second argument says that the stub is new, which turns Cancel from leaving the stub into
  // deleting it.
  dialog.Open(stub_, true);
  EXPECT_EQ(dialog.Title(), "Create Stub");
  dialog.Cancel();
  // stub_ dangles from here on; it may be passed to Alive as a pointer but no longer followed.
  EXPECT_FALSE(Alive(stub_));
  EXPECT_EQ(CountOf(kEdgeStub), 0);
  EXPECT_EQ(Problems(), "");
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(StubDialogsTest, AStubWithSeveralPluginsKeepsItsType) {
  stub_->SetStubType(kDynamicStub);
  // One plug-in still leaves the type open; the second one, installed below, locks it.
  stub_->InstallPlugin(DrawPlugin("p"));
  StubDialog dialog;
  dialog.Open(stub_, false);
  EXPECT_TRUE(dialog.TypeChoiceEnabled());
  dialog.Cancel();
  stub_->InstallPlugin(DrawPlugin("q"));
  dialog.Open(stub_, false);
  EXPECT_FALSE(dialog.TypeChoiceEnabled());
}

// ---- "Choose Plugin"

TEST_F(StubDialogsTest, EnteringListsTheVisiblePluginsAndStoresATypedProbabilityOnTheNextChoice) {
  stub_->SetStubType(kDynamicStub);
  Map* p = DrawPlugin("p");
  Map* hidden = DrawPlugin("hidden");
  Map* q = DrawPlugin("q");
  for (Map* map : {p, hidden, q}) stub_->InstallPlugin(map);
  UcmSet set("shown", p, "");
  set.AddMap(p, "");
  set.AddMap(q, "");
  gDisplayManager->SetUcmSet(&set, false);
  stub_->SetSelectionPolicy("by load\nor by time");

  PluginChooser chooser;
  chooser.OpenForStub(stub_, kChooseToEnter, nullptr);
  EXPECT_EQ(chooser.MapLines(), (Lines{"p", "q"}));
  EXPECT_EQ(chooser.PolicyText(), "by load\nor by time");
  // The label is "Install" in this mode too, although Act goes into the chosen plug-in.
  EXPECT_EQ(chooser.ActionLabel(), "Install");
  EXPECT_TRUE(chooser.BindPluginShown());
  EXPECT_FALSE(chooser.ActionEnabled());
  EXPECT_FALSE(chooser.BindPluginEnabled());

  EXPECT_TRUE(chooser.Choose(1));
  EXPECT_EQ(chooser.ProbabilityText(), "1.000000");
  EXPECT_TRUE(chooser.ActionEnabled() && chooser.RenameEnabled() && chooser.BindPluginEnabled());
  chooser.ProbabilityTyped("0.25");
  EXPECT_FALSE(chooser.Choose(1)) << "the same line again changes nothing";
  EXPECT_EQ(stub_->BindingOf(p)->Probability(), 1.0f);
  EXPECT_TRUE(chooser.Choose(2));
  EXPECT_EQ(stub_->BindingOf(p)->Probability(), 0.25f);
  EXPECT_EQ(stub_->BindingOf(q)->Probability(), 1.0f);
  EXPECT_EQ(Hooks(), 1);

  // The rename asks again for a name another map has.
  Script().QueueInputText(true, "p");
  // The answers are used in order: "p" is taken by another map and raises the one alert counted
  // below, then "r" is accepted.
  Script().QueueInputText(true, "r");
  EXPECT_TRUE(chooser.Rename());
  EXPECT_STREQ(q->GetName(), "r") << "line 2 shows q, the third plug-in";
  EXPECT_EQ(chooser.MapLines(), (Lines{"p", "r"}));
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_EQ(Hooks(), 2);

  // Entering makes q the current map one level below the root, and level 1 remembers the stub it
  // was entered through.
  chooser.Act();
  EXPECT_FALSE(chooser.IsOpen());
  EXPECT_EQ(gDisplayManager->CurrentMap(), q);
  EXPECT_EQ(gDisplayManager->LevelStub(1), stub_);
  // The set is a local variable, so the display manager has to let go of it before it is
  // destroyed.
  gDisplayManager->SetUcmSet(nullptr, false);
}

TEST_F(StubDialogsTest, ATypedTextThatIsNoNumberIsRefusedAndThePluginKeepsItsProbability) {
  Map* p = DrawPlugin("p");
  stub_->InstallPlugin(p);
  stub_->BindingOf(p)->SetProbability(0.5f);
  PluginChooser chooser;
  struct Case {
    std::string typed;
    bool accepted;
    float stored;
  };
  // Blanks around a number are accepted, a decimal comma is not. "1e999" overflows even a double;
  // "1e20" would fit a float and is still refused.
  const std::vector<Case> cases = {{"0.75", true, 0.75f}, {" 0.25 ", true, 0.25f},
                                   {"", false, 0.5f},     {"1e999", false, 0.5f},
                                   {"0,3", false, 0.5f},  {"abc", false, 0.5f},
                                   {"1e20", false, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    // Restores 0.5 before each case, so a refused text shows up as 0.5 and not as what the case
    // before stored.
    stub_->BindingOf(p)->SetProbability(0.5f);
    Script().Reset();
    chooser.OpenForStub(stub_, kChooseToEnter, nullptr);
    chooser.Choose(1);
    chooser.ProbabilityTyped(c.typed);
    // Closing the dialog stores the pending text as well, just as choosing another line does.
    chooser.RemoveDialog();
    EXPECT_EQ(stub_->BindingOf(p)->Probability(), c.stored);
    EXPECT_EQ(Hooks(), c.accepted ? 1 : 0);
    EXPECT_EQ(Script().CountOf("ShowAlert"), c.accepted ? 0 : 1);
  }
}

TEST_F(StubDialogsTest, EditStoresTheAcceptedConditionAndACancelledEditorChangesNothing) {
  BooleanVariable ready("ready", false);
  Map* p = DrawPlugin("p");
  stub_->InstallPlugin(p);
  PluginChooser chooser;
  chooser.OpenForStub(stub_, kChooseToEnter, nullptr);
  EXPECT_FALSE(chooser.EditCondition()) << "no plug-in chosen";
  chooser.Choose(1);
  Script().QueueEditLogicalCondition(true, "ready");
  EXPECT_TRUE(chooser.EditCondition());
  EXPECT_EQ(chooser.ConditionText(), "ready");
  EXPECT_EQ(stub_->BindingOf(p)->ConditionText(), "ready");
  // The stored condition holds one reference on the variable it names.
  EXPECT_EQ(ready.ReferenceCount(), 1);
  Script().QueueEditLogicalCondition(false);
  EXPECT_FALSE(chooser.EditCondition());
  EXPECT_EQ(stub_->BindingOf(p)->ConditionText(), "ready");
  // Of the three EditCondition calls, only the accepted one marks the design.
  EXPECT_EQ(Hooks(), 1);
  stub_->RemovePlugin(p);  // the variable outlives no reference of a live binding
}

TEST_F(StubDialogsTest, RemovingTakesTheChosenPluginOutOfTheStubOnly) {
  stub_->SetStubType(kDynamicStub);
  Map* p = DrawPlugin("p");
  Map* q = DrawPlugin("q");
  stub_->InstallPlugin(p);
  stub_->InstallPlugin(q);
  PluginChooser chooser;
  chooser.OpenForStub(stub_, kChooseToRemove, nullptr);
  EXPECT_EQ(chooser.ActionLabel(), "Remove");
  EXPECT_FALSE(chooser.BindPluginShown());
  chooser.Act();  // no line chosen
  EXPECT_EQ(stub_->Plugins()->Size(), 2);

  chooser.OpenForStub(stub_, kChooseToRemove, nullptr);
  chooser.Choose(2);
  chooser.Act();
  EXPECT_FALSE(stub_->HasPlugin(q));
  EXPECT_TRUE(stub_->HasPlugin(p));
  // The map leaves the stub but stays in the design's list of maps.
  EXPECT_TRUE(gDisplayManager->GetMaps()->Includes(q));
  // The first Act, with no line chosen, added no mark; only the removal of q did.
  EXPECT_EQ(Hooks(), 1);
}

TEST_F(StubDialogsTest, InstallingListsTheOtherMapsAndAsksBeforeInstallingAParentOfTheMapShown) {
  stub_->SetStubType(kDynamicStub);
  Map* p = DrawPlugin("p");
  Map* q = DrawPlugin("q");
  stub_->InstallPlugin(p);
  PluginChooser chooser;
  chooser.OpenForExisting(stub_, false);
  // p is left out because the stub already has it, while the root map is offered although it holds
  // the stub.
  EXPECT_EQ(chooser.MapLines(), (Lines{"q", "root"}));
  EXPECT_FALSE(chooser.BindPluginShown());

  chooser.Choose(2);  // the root map, shown now
  // 0 answers with the second button, "No, Cancel Install", so p remains the only plug-in.
  Script().QueueAskQuestion(0);
  chooser.Act();
  EXPECT_EQ(Script().LastCall("AskQuestion"),
            "AskQuestion(Confirm Plugin Recursion|The selected submap is a parent of the current "
            "map.|Installing it will result in recursion. Do you wish to do this ?|Yes, Install "
            "Submap|No, Cancel Install|1)");
  EXPECT_EQ(stub_->Plugins()->Size(), 1);
  EXPECT_EQ(Hooks(), 0);

  chooser.OpenForExisting(stub_, false);
  chooser.Choose(1);
  chooser.Act();
  EXPECT_TRUE(stub_->HasPlugin(q));
  // q is no parent of the map shown, so it is installed without a second question.
  EXPECT_EQ(Script().CountOf("AskQuestion"), 1);
  EXPECT_EQ(Hooks(), 1);
}

TEST_F(StubDialogsTest, CopyingInstallsANewMapUnderTheNameGivenAndCannotRename) {
  Map* p = DrawPlugin("p");
  PluginChooser chooser;
  chooser.OpenForExisting(stub_, true);
  EXPECT_EQ(chooser.MapLines(), (Lines{"p", "root"}));
  chooser.Choose(1);
  EXPECT_FALSE(chooser.RenameEnabled());
  EXPECT_FALSE(chooser.Rename());
  // Answers the request for the copy's name; p itself keeps its name and stays out of the stub.
  Script().QueueInputText(true, "p copy");
  chooser.Act();
  ASSERT_EQ(stub_->Plugins()->Size(), 1);
  Map* copy = stub_->Plugins()->FirstItem();
  EXPECT_NE(copy, p);
  EXPECT_STREQ(copy->GetName(), "p copy");
  // Installing, unlike entering, leaves the root map on display.
  EXPECT_EQ(gDisplayManager->CurrentMap(), map_);
}

TEST_F(StubDialogsTest, BindPluginKeepsTheTypedProbabilityAndReadiesTheBindingDialog) {
  Map* p = DrawPlugin("p");
  stub_->InstallPlugin(p);
  PluginChooser chooser;
  chooser.OpenForStub(stub_, kChooseToEnter, nullptr);
  EXPECT_EQ(chooser.BindPlugin(), nullptr) << "no line chosen";
  EXPECT_TRUE(chooser.IsOpen());
  chooser.Choose(1);
  chooser.ProbabilityTyped("0.4");
  EXPECT_EQ(chooser.BindPlugin(), p);
  EXPECT_FALSE(chooser.IsOpen());
  // 0.4 has no exact binary form, so the typed text must round to the same float as the literal.
  EXPECT_EQ(stub_->BindingOf(p)->Probability(), 0.4f);
  // The stub is asked directly, and its browsers already list the chosen plug-in's entry before
  // any binding dialog opens.
  EXPECT_EQ(stub_->FillBindingBrowsers().plugin_entries, (Lines{"p-in"}));
}

// ---- "Bind Plugin to Stub"

TEST_F(StubDialogsTest, TheBindingDialogBindsEntriesAndExitsAndUnbindsInListOrder) {
  JoinInput(0.6f);
  Map* p = DrawPlugin("p");
  stub_->InstallPlugin(p);
  // These indexes count from 0, unlike the dialog's lines: source 1 is IN2 and target 0 is OUT1.
  stub_->AddContinuityPath(stub_->SourceNodes()->GetAt(1), stub_->TargetNodes()->GetAt(0));
  PluginBindingDialog dialog;
  dialog.Open(stub_, p);
  EXPECT_EQ(dialog.PluginNameText(), "Plug-in Name: p");
  EXPECT_EQ(dialog.EnforcedBindings(), (Lines{"IN2 <-> OUT1"}));
  EXPECT_EQ(dialog.Lines().stub_entries, (Lines{"IN1", "IN2"}));
  EXPECT_EQ(dialog.Lines().plugin_exits, (Lines{"p-out"}));

  dialog.BindEntries(0, 1);  // a line missing: no binding, but counted as a change
  EXPECT_EQ(dialog.Lines().bindings, Lines{});
  EXPECT_EQ(Hooks(), 1);

  dialog.BindExits(1, 1);
  dialog.BindEntries(2, 1);
  // The exit was bound first but is listed after the entry, so Unbind(2) below frees OUT1 and
  // p-out.
  EXPECT_EQ(dialog.Lines().bindings, (Lines{"IN2 <-> p-in", "OUT1 <-> p-out"}));
  EXPECT_EQ(dialog.Lines().stub_entries, (Lines{"IN1"}));
  EXPECT_EQ(dialog.Lines().plugin_entries, Lines{});
  dialog.Unbind(2);
  EXPECT_EQ(dialog.Lines().bindings, (Lines{"IN2 <-> p-in"}));
  EXPECT_EQ(dialog.Lines().plugin_exits, (Lines{"p-out"}));
  // Four marks: the call with the missing line, the two bindings and the unbinding.
  EXPECT_EQ(Hooks(), 4);

  dialog.Close();
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
  // Index 1 is IN2. Its binding outlives the dialog and points at the start point of the plug-in's
  // path.
  EXPECT_EQ(stub_->BindingOf(p)->InConnections()->GetAt(1)->bound_element->EdgeType(), kEdgeStart);
}

}  // namespace
