// "Replace References" for responsibilities and for components: what each list offers, when
// Replace and Deselect take clicks, and what a replace does to the references of every map.
#include "controllers/replace_references_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "paths/path_ends_fixture.h"
#include "paths/responsibility_reference.h"

namespace {

// Each test starts with one drawn path on the map. Responsibilities are placed on its points by
// References(), while the component test puts its boxes straight on the map.
class ReplaceReferencesDialogTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    path_ = Draw(0.5f, "main");
  }
  void TearDown() override {
    PathEndsTest::TearDown();
    // Components are deleted separately, after the base teardown; the check covers a manager that
    // no longer exists by then.
    if (gComponentManager != nullptr) gComponentManager->DeleteAllComponents();
  }

  // References on the path, one to each named responsibility (a name given twice shares one).
  std::vector<ResponsibilityReference*> References(const std::vector<std::string>& names) {
    // The path already has one usable point, so the loop starts at 1 and adds one less than the
    // number of names. Each new point is picked up as the edge right after path_.point.
    std::vector<Empty*> points{path_.point};
    for (std::size_t i = 1; i < names.size(); ++i) {
      path_.point->Perform(Transformation::kAddPoint, true);
      points.push_back(static_cast<Empty*>(path_.point->NextEdge()));
    }
    std::vector<ResponsibilityReference*> references;
    for (std::size_t i = 0; i < names.size(); ++i) {
      points[i]->Perform(Transformation::kAddResponsibility, true);
      // The reference just created is the last in the map's list, so it must be fetched before
      // another is added.
      ResponsibilityReference* reference = map_->ResponsibilityReferences()->LastItem();
      Responsibility* responsibility = nullptr;
      // No break is needed: earlier references with the same name already share one
      // responsibility, so every match yields the same object.
      for (ResponsibilityReference* earlier : references) {
        if (names[i] == earlier->GetResponsibility()->Name())
          responsibility = earlier->GetResponsibility();
      }
      if (responsibility == nullptr) {
        responsibility = new Responsibility();
        responsibility->SetName(names[i].c_str());
      }
      reference->SetResponsibility(responsibility);
      reference->InstallOnPath();
      references.push_back(reference);
    }
    // Tests compare the whole list of recorded calls, so those made while building the path must
    // go.
    Script().Reset();
    return references;
  }

  static std::vector<std::string> Names(const std::vector<ResponsibilityReference*>& references) {
    std::vector<std::string> names;
    for (ResponsibilityReference* reference : references)
      names.push_back(reference->HyperedgeName());
    return names;
  }

  DrawnPath path_;
  // Closing is recorded in the same script as the toolkit calls, which lets the tests check its
  // place among them.
  ReplaceReferencesDialog dialog_{[] { Script().Record("CloseWindow", {}); }};
};

TEST_F(ReplaceReferencesDialogTest, ReplacesTheChosenResponsibilitiesEverywhereAndDropsTheUnused) {
  const std::vector<ResponsibilityReference*> references =
      References({"Ask", "Send", "Send", "Store"});
  dialog_.Open(kReplaceResponsibilities);
  EXPECT_EQ(dialog_.Title(), "Replace Responsibility References");
  EXPECT_EQ(dialog_.Names(), (std::vector<std::string>{"Ask", "Send", "Store"}));
  EXPECT_FALSE(dialog_.ReplaceEnabled() || dialog_.DeselectEnabled());

  // The dialog is told only how many lines are selected. That is enough for Deselect, but Replace
  // also needs a target.
  dialog_.SetSelectedCount(2);
  EXPECT_TRUE(dialog_.DeselectEnabled());
  EXPECT_FALSE(dialog_.ReplaceEnabled());
  // List positions count from 1: Ask is 1, Send 2, Store 3.
  dialog_.ChooseTarget(3);
  EXPECT_TRUE(dialog_.ReplaceEnabled());
  const int fills = dialog_.FillCount();
  // "Store" itself among those replaced keeps its references.
  dialog_.Replace({2, 3});
  EXPECT_EQ(Names(references), (std::vector<std::string>{"Ask", "Store", "Store", "Store"}));
  // Two references moved over from Send join the one Store had: 2 + 1 = 3.
  EXPECT_EQ(references[3]->GetResponsibility()->ReferenceCount(), 3);
  EXPECT_EQ(dialog_.Names(), (std::vector<std::string>{"Ask", "Store"}));
  // The list is filled once for the whole replace, not once per replaced name.
  EXPECT_EQ(dialog_.FillCount(), fills + 1);
  EXPECT_FALSE(dialog_.ReplaceEnabled() || dialog_.DeselectEnabled());
  // Two references changed, but the design is marked once.
  EXPECT_EQ(Script().Calls(), std::vector<std::string>{"MarkDesignModified()"});
  EXPECT_EQ(Problems(), "");

  Script().Reset();
  dialog_.Dismiss();
  EXPECT_EQ(Script().Calls(), (std::vector<std::string>{"CloseWindow()", "RedrawCanvas()",
                                                        "UpdateResponsibilityList()"}));
}

TEST_F(ReplaceReferencesDialogTest,
       DeselectLeavesReplaceAsItWasAndAReplaceOfNothingChangesNothing) {
  const std::vector<ResponsibilityReference*> references = References({"Ask", "Send"});
  dialog_.Open(kReplaceResponsibilities);
  dialog_.ChooseTarget(2);
  dialog_.SetSelectedCount(1);
  // Replace stays enabled with no line selected, so an empty replace can really be requested and
  // has to leave the design unmarked.
  dialog_.DeselectAll();
  EXPECT_FALSE(dialog_.DeselectEnabled());
  EXPECT_TRUE(dialog_.ReplaceEnabled());
  dialog_.Replace({});
  EXPECT_EQ(Names(references), (std::vector<std::string>{"Ask", "Send"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

TEST_F(ReplaceReferencesDialogTest, ReplacesComponentReferences) {
  std::vector<ComponentReference*> boxes;
  for (const char* name : {"Client", "Server"}) {
    auto* component = new Component(-1, name, false, 0, nullptr);
    auto* box = new ComponentReference(0.1f, 0.1f, 0.2f, 0.2f, nullptr);
    map_->AddComponentReference(box);
    // Each box gets its own component, so the list starts with two names.
    box->SetComponent(component);
    boxes.push_back(box);
  }
  dialog_.Open(kReplaceComponents);
  EXPECT_EQ(dialog_.Title(), "Replace Component References");
  EXPECT_EQ(dialog_.Names(), (std::vector<std::string>{"Client", "Server"}));
  dialog_.SetSelectedCount(1);
  dialog_.ChooseTarget(2);
  dialog_.Replace({1});
  EXPECT_STREQ(boxes[0]->ReferencedComponent()->Name(), "Server");
  // Client lost its only reference and leaves the list, so Server moves up to position 1.
  EXPECT_EQ(dialog_.Names(), std::vector<std::string>{"Server"});
  Script().Reset();
  dialog_.Dismiss();
  // Unlike the responsibility case, dismissing here does not update the responsibility list.
  EXPECT_EQ(Script().Calls(), (std::vector<std::string>{"CloseWindow()", "RedrawCanvas()"}));
}

}  // namespace
