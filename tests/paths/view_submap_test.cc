// The stub's View Sub Map transformation enters its plug-in map as the next navigation level.
#include <gtest/gtest.h>

#include <vector>

#include "design/editor_fixture.h"
#include "paths/path_ends_fixture.h"
#include "paths/plugin_binding.h"
#include "paths/stub.h"

namespace {

using T = Transformation;

class ViewSubmapTest : public PathEndsTest {
 protected:
  // A stub put in place of the drawn path's point; null when none was added.
  Stub* AddStub(const DrawnPath& drawn) {
    gDisplayManager->SetCurrentPath(drawn.path);
    if (drawn.point->Perform(T::kAddStub, true) != Applicability::kYes) return nullptr;
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      if (edges->GetAt(i)->EdgeType() == kEdgeStub) return static_cast<Stub*>(edges->GetAt(i));
    }
    return nullptr;
  }
};

TEST_F(ViewSubmapTest, OfferedWithAPluginAndEntersIt) {
  DrawnPath drawn = Draw(0.3f, "a");
  Stub* stub = AddStub(drawn);
  ASSERT_NE(stub, nullptr);
  EXPECT_EQ(stub->Perform(T::kViewSubMap, false), Applicability::kNo);

  Map* plugin = new Map("plug", kPluginMap);
  stub->InstallPlugin(plugin);
  EXPECT_EQ(stub->Perform(T::kViewSubMap, false), Applicability::kYes);
  EXPECT_EQ(stub->Perform(T::kViewSubMap, true),
            Applicability::kNo);  // only looking: the design is unchanged
  EXPECT_EQ(gDisplayManager->CurrentMap(), plugin);
  EXPECT_EQ(gDisplayManager->ShownLevel(), 1);
  EXPECT_EQ(gDisplayManager->LevelStub(1), stub);
}

// The "Decomposition Level" lines follow what the stub does with its plug-in: renamed, the
// plug-in keeps its level number and stub; let go by the stub, its level leaves the list.
class PluginLevelLinesTest : public ViewSubmapTest {
 protected:
  void SetUp() override {
    ViewSubmapTest::SetUp();
    SetEditorWindow(&window_);
  }
  void TearDown() override {
    ViewSubmapTest::TearDown();
    SetEditorWindow(nullptr);
  }
  RecordingWindow window_;
};

TEST_F(PluginLevelLinesTest, ARenamedPluginKeepsItsLineAndARemovedOneLeavesTheList) {
  gDisplayManager->SetMap(map_);
  Stub* stub = AddStub(Draw(0.3f, "a"));
  ASSERT_NE(stub, nullptr);
  stub->SetName("s1");
  stub->InstallPlugin(new Map("plug", kPluginMap));
  stub->Perform(T::kViewSubMap, true);
  gDisplayManager->GoBack();  // the plug-in's level stays, to go forward to
  ASSERT_EQ(window_.hierarchy, (std::vector<std::string>{"0   root", "1   plug (s1) []"}));

  Script().QueueInputText(true, "renamed");
  ASSERT_EQ(stub->Perform(T::kRenamePlugin, false), Applicability::kYes);
  ASSERT_EQ(stub->Perform(T::kRenamePlugin, true), Applicability::kYes);
  EXPECT_EQ(window_.hierarchy, (std::vector<std::string>{"0   root", "1   renamed (s1) []"}));
  EXPECT_EQ(window_.hierarchy_selected, 1);

  Script().QueueAskQuestion(1);
  ASSERT_EQ(stub->Perform(T::kRemovePlugin, true), Applicability::kYes);
  EXPECT_EQ(window_.hierarchy, std::vector<std::string>{"0   root"});
  EXPECT_EQ(gDisplayManager->DeepestLevel(), 0);
  gDisplayManager->GoForward();
  EXPECT_EQ(gDisplayManager->CurrentMap(), map_);
}

// Entering a plug-in through a stub's entry shows that entry's binding alone: every start and end
// point of the plug-in loses its highlight but the bound start, and of the parent's points marked
// next to a stub only the entry keeps its mark; a marked point elsewhere keeps it too.
TEST_F(ViewSubmapTest, EnteringThroughAnEntryShowsItsBindingAlone) {
  DrawnPath drawn = Draw(0.3f, "a");
  DrawnPath other = Draw(0.7f, "b");
  Stub* stub = AddStub(drawn);
  ASSERT_NE(stub, nullptr);
  auto* entry = static_cast<Empty*>(stub->SourceNodes()->FirstItem()->PreviousEdge());
  auto* exit = static_cast<Empty*>(stub->TargetNodes()->FirstItem()->NextEdge());
  ASSERT_EQ(entry->EdgeType(), kEdgeEmpty);
  ASSERT_EQ(exit->EdgeType(), kEdgeEmpty);

  Map* plugin = new Map("plug", kPluginMap);
  stub->InstallPlugin(plugin);
  gDisplayManager->SetCurrentMap(plugin);
  gCurrentPathLabel = new PathLabel("in", plugin);
  Cltn<Hyperedge*>* made = TransformationManager::Instance()->CreatePath();
  auto* bound = static_cast<Start*>(made->GetAt(0));
  auto* end = static_cast<Result*>(made->GetAt(2));
  delete made;
  made = TransformationManager::Instance()->CreatePath();
  auto* unbound = static_cast<Start*>(made->GetAt(0));
  delete made;
  gDisplayManager->SetMap(map_);
  stub->BindingOf(plugin)->Bind(bound, entry, 0);

  unbound->Highlight();
  end->SetHighlighted();
  exit->SetBindingMark();
  other.point->SetBindingMark();

  gDisplayManager->EnterSubmap(plugin, stub, entry);

  EXPECT_TRUE(bound->AnnotationsIncomplete());  // shown highlighted
  EXPECT_FALSE(unbound->AnnotationsIncomplete());
  EXPECT_FALSE(end->IsHighlighted());
  EXPECT_TRUE(entry->IsBindingMarked());
  EXPECT_FALSE(exit->IsBindingMarked());
  EXPECT_TRUE(other.point->IsBindingMarked());
  EXPECT_EQ(plugin->MarkedPoints(), std::vector<Hyperedge*>{bound});

  // Back out through the exit: the marks before the stub's inputs stay, the exit is marked.
  gDisplayManager->ReturnToParentAt(exit, 6);
  EXPECT_TRUE(exit->IsBindingMarked());
  EXPECT_TRUE(entry->IsBindingMarked());
}

}  // namespace
