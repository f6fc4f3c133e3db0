// The or-fork specification dialog on the fork "which" of the stub-and-plugin design, given a
// third branch above the two it has: the branches in their order on the canvas, the working
// records, and what Accept applies and Cancel leaves alone.
#include "controllers/fork_specification.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "designfile/design_reader.h"
#include "display/hyperedge_figure.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/transformation_manager.h"
#include "support/scripted_toolkit.h"

namespace {

// Loads the design afresh for each test and keeps the first point of each branch. From such a
// point a test can find the fork's own record of that branch, whatever number the dialog gives it.
class ForkSpecificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Created before the design is loaded, since the map searched for the fork is obtained from
    // it.
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    ResetDesignAndEditor(true);
    FILE* file =
        std::fopen((std::string(TARVIK_TEST_DATA) + "/designs/stub-and-plugin.ucm").c_str(), "rb");
    // A failed ASSERT in SetUp keeps the test body from running, so no test works with a missing
    // fork; TearDown still runs.
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(LoadDesign(file, false), 0);
    Cltn<Hyperedge*>* elements = gDisplayManager->CurrentMap()->GetHypergraph()->Edges();
    for (elements->Reset(); !elements->IsDone(); elements->Advance()) {
      if (elements->CurrentItem()->EdgeType() == kEdgeOrFork)
        fork_ = static_cast<OrFork*>(elements->CurrentItem());
    }
    ASSERT_NE(fork_, nullptr);
    // Branch 1 on the canvas is the one read first (y 0.4), branch 2 the second (y 0.6); the new
    // one goes above both.
    stocked_ = FirstOf(0);
    late_ = FirstOf(1);
    fork_->AddBranch(true);
    added_ = FirstOf(2);
    // The new branch is the fork's last output, but at y 0.3 it is the topmost on the canvas. So
    // BR 1 is output 2, BR 2 is output 0 and BR 3 is output 1.
    added_->GetFigure()->SetPosition(0.3f, 0.3f, false, false, false, false);
    // Forgets the calls made while loading, so that the counts in the tests start at zero.
    Script().Reset();
  }
  void TearDown() override {
    // Comes before the display manager is deleted, because cancelling an open dialog puts the
    // points' labels back and redraws the canvas.
    dialog_.Cancel();
    delete gDisplayManager;
    gDisplayManager = nullptr;
  }

  // Takes the fork's output index, counted from 0 in stored order, and steps over the output's
  // node to the element behind it.
  Empty* FirstOf(int output) {
    Hyperedge* first = fork_->TargetNodes()->GetAt(output)->NextEdge();
    EXPECT_EQ(first->EdgeType(), kEdgeEmpty);
    return static_cast<Empty*>(first);
  }
  // Goes back from the point to the node before it, which is how the fork looks up a branch's
  // record. This reads what is stored in the fork, not the dialog's working copy.
  BranchCharacteristic* BranchAfter(Empty* first) {
    return fork_->BranchOf(first->SourceNodes()->FirstItem());
  }
  // Listed from top to bottom on the canvas, the order in which the dialog numbers the branches.
  std::vector<int> Labels() const {
    return {added_->LabelNumber(), stocked_->LabelNumber(), late_->LabelNumber()};
  }

  OrFork* fork_ = nullptr;
  Empty* added_ = nullptr;
  Empty* stocked_ = nullptr;
  Empty* late_ = nullptr;
  ForkSpecification dialog_;
};

TEST_F(ForkSpecificationTest, OpensOnTheBranchesInTheirOrderOnTheCanvasAndLabelsThem) {
  // Taken before Open overwrites the labels. As one of them is not 0, the comparison after Cancel
  // shows that the old values return and are not merely cleared.
  const std::vector<int> before = Labels();
  EXPECT_NE(before[1], 0) << "the first branch's point is also a stub's entry";
  dialog_.Open(fork_);
  EXPECT_EQ(dialog_.Title(), "Specification of Or Fork which");
  EXPECT_EQ(dialog_.ForkName(), "which");
  EXPECT_EQ(dialog_.BranchChoices(), (std::vector<std::string>{"BR 1", "BR 2", "BR 3"}));
  // While the dialog is open, each point is labelled 1000 plus its branch number.
  EXPECT_EQ(Labels(), (std::vector<int>{1001, 1002, 1003}));
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);

  EXPECT_EQ(dialog_.CurrentBranch(), 1);
  EXPECT_EQ(dialog_.CurrentFields().probability, "1.000000");  // a new branch's
  // The second argument holds the fields of the branch being left, which the dialog keeps in its
  // working records before showing the other one.
  dialog_.ChooseBranch(2, dialog_.CurrentFields());
  EXPECT_EQ(dialog_.CurrentFields().probability, "0.700000");
  EXPECT_EQ(dialog_.CurrentCondition(), "ready");

  dialog_.Cancel();
  EXPECT_EQ(Labels(), before);
  EXPECT_FALSE(dialog_.IsOpen());
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 2);
}

TEST_F(ForkSpecificationTest, CancelLeavesTheForkAsItWasWhateverWasEdited) {
  dialog_.Open(fork_);
  dialog_.ChooseBranch(2, dialog_.CurrentFields());
  dialog_.NoteSelectionTyped();
  // The scripted editor takes its answer from this queue, so the answer has to be queued before
  // EditCondition is called.
  Script().QueueEditLogicalCondition(true, "late");
  EXPECT_TRUE(dialog_.EditCondition());
  // Puts the new probability and selection into the working record of branch 2, so Cancel has a
  // probability, a text and a condition to discard.
  dialog_.ChooseBranch(3, {"0.9", "when in stock"});
  dialog_.Cancel();

  BranchCharacteristic* branch = BranchAfter(stocked_);
  EXPECT_FLOAT_EQ(branch->Probability(), 0.7f);
  EXPECT_EQ(branch->Characteristic(), nullptr);
  EXPECT_EQ(branch->ConditionText(), "ready");
  EXPECT_STREQ(fork_->HyperedgeName(), "which");
}

TEST_F(ForkSpecificationTest, AcceptStoresEachBranchsProbabilityAsTypedAcrossSwitches) {
  dialog_.Open(fork_);
  const struct {
    const char* typed;
    // Spaces around a number are ignored, a text without a number gives 0, and "0,5" is read only
    // up to the comma, giving 0 as well.
    float stored;
  } cases[] = {{" 0.25 ", 0.25f}, {"abc", 0.0f}, {"0,5", 0.0f}};
  for (int branch = 1; branch <= 3; ++branch) {
    ForkBranchFields fields = dialog_.CurrentFields();
    fields.probability = cases[branch - 1].typed;
    // Goes 1 to 2, 2 to 3 and 3 back to 1, so each branch is left once with its typed text.
    dialog_.ChooseBranch(branch % 3 + 1, fields);
  }
  // Back on branch 1: what was typed there was kept, read as a number.
  EXPECT_EQ(dialog_.CurrentBranch(), 1);
  EXPECT_EQ(dialog_.CurrentFields().probability, "0.250000");
  dialog_.Accept("which", dialog_.CurrentFields());
  EXPECT_FLOAT_EQ(BranchAfter(added_)->Probability(), 0.25f);
  EXPECT_FLOAT_EQ(BranchAfter(stocked_)->Probability(), 0.0f);
  EXPECT_FLOAT_EQ(BranchAfter(late_)->Probability(), 0.0f);
  EXPECT_EQ(Labels()[0], 0) << "closed: the labels are back";
  // Switching branches marks nothing; the single mark comes from Accept.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(ForkSpecificationTest, AcceptSetsASelectionTextOnlyWhereItWasTyped) {
  // Set directly on the fork before Open, so that the dialog starts with these two texts in its
  // records.
  BranchAfter(stocked_)->SetCharacteristic("in stock");
  BranchAfter(late_)->SetCharacteristic("late ones");
  dialog_.Open(fork_);
  // Branch 1: typed. Branch 2: typed empty, which removes its text. Branch 3: shown, switched
  // through, not typed.
  dialog_.NoteSelectionTyped();
  dialog_.ChooseBranch(2, {"1", "first"});
  // The note applies to the branch now shown. Without it, the empty text passed next would not
  // count as typed and "in stock" would stay.
  dialog_.NoteSelectionTyped();
  dialog_.ChooseBranch(3, {"0.7", ""});
  EXPECT_EQ(dialog_.CurrentFields().selection, "late ones");
  // Leaves branch 3 with its text passed along but without a note, so its stored text stays as it
  // was.
  dialog_.ChooseBranch(1, {"0.3", "late ones"});
  dialog_.Accept("which", dialog_.CurrentFields());
  EXPECT_STREQ(BranchAfter(added_)->Characteristic(), "first");
  EXPECT_EQ(BranchAfter(stocked_)->Characteristic(), nullptr);
  EXPECT_STREQ(BranchAfter(late_)->Characteristic(), "late ones");
}

TEST_F(ForkSpecificationTest, AnEditedConditionIsStoredWithTheVariablesIdsOnAccept) {
  dialog_.Open(fork_);
  dialog_.ChooseBranch(3, dialog_.CurrentFields());
  // Queued as cancelled: EditCondition returns false and the design stays unmarked.
  Script().QueueEditLogicalCondition(false);
  EXPECT_FALSE(dialog_.EditCondition());
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  Script().QueueEditLogicalCondition(true, "ready & !late");
  EXPECT_TRUE(dialog_.EditCondition());
  EXPECT_EQ(Script().LastCall("EditLogicalCondition"), "EditLogicalCondition()");
  EXPECT_EQ(dialog_.CurrentCondition(), "ready & !late");
  // Accepting the condition marks the design at once, before the fork dialog itself is accepted.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  dialog_.ChooseBranch(2, dialog_.CurrentFields());
  Script().QueueEditLogicalCondition(true, "");
  EXPECT_TRUE(dialog_.EditCondition());
  // The editor is given the condition of the branch shown, "ready" for branch 2; for branch 3,
  // which had none, the argument was empty.
  EXPECT_EQ(Script().LastCall("EditLogicalCondition"), "EditLogicalCondition(ready)");

  dialog_.Accept("a name longer than nineteen", dialog_.CurrentFields());
  // Shown with names but stored with ids: "ready" becomes bv0 and "late" becomes bv1.
  EXPECT_STREQ(BranchAfter(late_)->Condition(), "bv0 & !bv1");
  EXPECT_FALSE(BranchAfter(stocked_)->HasCondition()) << "an empty condition removes it";
  // Cut to 19 characters, the last of which is the space after "than".
  EXPECT_STREQ(fork_->HyperedgeName(), "a name longer than ");
}

}  // namespace
