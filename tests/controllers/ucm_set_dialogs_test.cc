/*
 * Drives the UCM set editor, chooser and membership dialogs by their methods and checks the sets,
 * maps and recorded toolkit calls that result. Each test works on a freshly built design that
 * already holds the set "Checkout". Choosing a line comes first, since the buttons act on the
 * selected line. Questions are answered from a queue that must be filled before the step that
 * asks. All three dialogs report closing to one shared counter, so its value is a total over the
 * test.
 */
#include "controllers/ucm_set_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controllers/browser_lines.h"
#include "design/display_manager.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "designfile/design_file_test_support.h"
#include "designfile/rich_design.h"
#include "seam/dialogs.h"
#include "support/scripted_toolkit.h"

namespace {

using namespace writer_test;
using Lines = std::vector<std::string>;

class UcmSetDialogsTest : public WriterScratchTest {
 protected:
  void SetUp() override {
    WriterScratchTest::SetUp();
    design_ = BuildRichDesign();
    for (DialogController* dialog :
         std::initializer_list<DialogController*>{&editor_, &chooser_, &membership_})
      dialog->SetCloser([this] { ++closed_; });
    // Forgets the calls made while building the design, so the counts belong to the test alone.
    Script().Reset();
  }

  UcmSet* Checkout() { return UcmSet::AllSets()->FirstItem(); }

  // The line of a map in a list, from 1.
  static int LineOf(const Lines& lines, const std::string& name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == name) return static_cast<int>(i) + 1;
    }
    // Real lines start at 1, so 0 can't be mistaken for one.
    return 0;
  }

  RichDesign design_;
  UcmSetEditor editor_;
  UcmSetChooser chooser_;
  UcmSetMembership membership_;
  int closed_ = 0;
  UcmSet* chosen_ = nullptr;
};

TEST_F(UcmSetDialogsTest, ANewSetIsListedOnceNamedAndGivenItsPrimaryMap) {
  auto* set = new UcmSet();
  editor_.Open(set, true);
  EXPECT_EQ(editor_.Title(), "Create New UCM Set");
  EXPECT_EQ(editor_.Included(), Lines{});
  EXPECT_EQ(editor_.Excluded(), (Lines{"Main & <Core>", "spare"}));

  editor_.SelectExcluded(LineOf(editor_.Excluded(), "spare"));
  ASSERT_TRUE(editor_.CanAdd());
  editor_.AddSelected();
  EXPECT_EQ(editor_.Included(), Lines{"spare"});
  // The added map has left the excluded list and nothing there is selected any more.
  EXPECT_FALSE(editor_.CanAdd());
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  // A name of blanks only is refused with the same alert as a duplicate. The primary map is
  // missing too at this point, but the name is checked first.
  editor_.SetTexts(" \t", "", "");
  editor_.Accept();
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Duplicate Set Name Entered|The name \" \t\" is not a unique name "
            "for a UCM set.|Please choose a unique set map name.|)");
  editor_.SetTexts("Checkout", "", "");
  editor_.Accept();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2) << "a name another set has";
  editor_.SetTexts("Spares", "the rest", "");
  editor_.Accept();
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Primary Map Not Specified|The primary map of this UCM set has not "
            "been specified.|Please choose a set map to be the primary map.|)");
  // None of the three refused Accepts closed the dialog.
  EXPECT_EQ(closed_, 0);

  // The order matters: the comment typed next goes to the selected member, and SetPrimaryMap takes
  // the selected map.
  editor_.SelectIncluded(1);
  editor_.SetTexts("Spares", "the rest", "kept aside");
  editor_.SetPrimaryMap();
  EXPECT_EQ(editor_.PrimaryMapName(), "spare");
  editor_.Accept();
  EXPECT_EQ(closed_, 1);
  ASSERT_EQ(UcmSet::AllSets()->Size(), 2);
  // "Spares" sorts after "Checkout", hence index 1.
  EXPECT_EQ(UcmSet::AllSets()->GetAt(1), set);
  EXPECT_STREQ(set->GetName(), "Spares");
  EXPECT_STREQ(set->Description(), "the rest");
  EXPECT_STREQ(set->MemberList(kRootMap)->FirstItem()->Comment(), "kept aside");
}

TEST_F(UcmSetDialogsTest, RemovingTheDialogOfANewSetDeletesItAndItsMapsLetGo) {
  auto* set = new UcmSet();
  editor_.Open(set, true);
  for (const char* name : {"spare", "Main & <Core>"}) {
    editor_.SelectExcluded(LineOf(editor_.Excluded(), name));
    editor_.AddSelected();
  }
  // "spare" was added first, yet the list comes out sorted by name.
  EXPECT_EQ(editor_.Included(), (Lines{"Main & <Core>", "spare"}));
  // 0 picks the second button, "Cancel Dialog Removal", and 1 further down picks "Delete UCM Set".
  Script().QueueAskQuestion(0);
  editor_.RemoveDialog();
  EXPECT_EQ(closed_, 0) << "Cancel Dialog Removal keeps it";
  Script().QueueAskQuestion(1);
  editor_.RemoveDialog();
  EXPECT_EQ(Script().LastCall("AskQuestion"),
            "AskQuestion(Confirm UCM Set Deletion|Removing dialog will delete newly created UCM "
            "sets.|Do you wish to delete this UCM set ?|Delete UCM Set|Cancel Dialog Removal|0)");
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(UcmSet::AllSets()->Size(), 1);
  EXPECT_EQ(design_.spare->UcmSets()->Size(), 0);
  EXPECT_EQ(design_.root->UcmSets()->Size(), 1);  // Checkout only
  // The map was a member of the deleted set. Renaming and deleting it shows that both work once it
  // no longer refers to that set.
  design_.spare->SetName("renamed");
  delete design_.spare;
  EXPECT_EQ(UcmSet::AllSets()->Size(), 1);
}

TEST_F(UcmSetDialogsTest, SwitchingTheMapTypeStoresTheSelectedMembersCommentFirst) {
  editor_.Open(Checkout(), false);
  EXPECT_EQ(editor_.Title(), "Edit UCM Set");
  EXPECT_EQ(editor_.Included(), Lines{"Main & <Core>"});
  editor_.SelectIncluded(1);
  EXPECT_EQ(editor_.Comment(), "entry map");
  editor_.SetTexts("Checkout", "", "the entry");
  // Switching lists drops the selection, so the pending comment has to be stored on the root
  // member before that.
  editor_.ShowPluginMaps(true);
  EXPECT_EQ(editor_.Included(), Lines{"plug"});
  EXPECT_EQ(editor_.Excluded(), Lines{"plug2"});
  EXPECT_FALSE(editor_.MemberSelected());
  EXPECT_STREQ(Checkout()->MemberList(kRootMap)->FirstItem()->Comment(), "the entry");

  // Removing the primary map's member leaves the set without primary map.
  editor_.ShowPluginMaps(false);
  editor_.SelectIncluded(1);
  editor_.RemoveSelected();
  EXPECT_EQ(editor_.PrimaryMapName(), "");
  EXPECT_FALSE(Checkout()->ContainsMap(design_.root));
  // An existing set is not deleted with its dialog, so no question is asked.
  editor_.RemoveDialog();
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(Script().CountOf("AskQuestion"), 0);
}

TEST_F(UcmSetDialogsTest, TheChooserHandsTheSetOverEditsNavigatesOrDeletesIt) {
  chooser_.Open(kUcmSetForReport, [this](UcmSet* set) { chosen_ = set; });
  EXPECT_EQ(chooser_.Title(), "Choose UCM Set for Output Report");
  EXPECT_EQ(chooser_.ActionLabel(), "Choose Set");
  EXPECT_FALSE(chooser_.Editing());
  EXPECT_EQ(chooser_.Lines(), Lines{"Checkout"});
  EXPECT_FALSE(chooser_.ButtonsActive());
  // Without a selected line Act neither calls the handler nor closes the dialog.
  chooser_.Act();
  EXPECT_EQ(chosen_, nullptr);
  chooser_.Select(1);
  chooser_.Act();
  EXPECT_EQ(chosen_, Checkout());
  EXPECT_EQ(closed_, 1);

  chooser_.Open(UcmSetChooser::kEditing);
  EXPECT_EQ(chooser_.Title(), "Edit UCM Set");
  EXPECT_EQ(chooser_.ActionLabel(), "Edit Set");
  chooser_.Select(1);
  chooser_.Act();
  EXPECT_EQ(Script().LastCall("EditUcmSet"), "EditUcmSet(@1|existing)");

  // Navigation starts at the primary map, so a set without one gets an alert and the chooser stays
  // open for the second try.
  Checkout()->SetPrimaryMap(nullptr);
  chooser_.Open(UcmSetChooser::kEditing);
  chooser_.Select(1);
  chooser_.RestrictNavigation();
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  Checkout()->SetPrimaryMap(design_.plug);
  chooser_.RestrictNavigation();
  EXPECT_EQ(gDisplayManager->GetUcmSet(), Checkout());
  EXPECT_EQ(gDisplayManager->CurrentMap(), design_.plug);

  chooser_.Open(UcmSetChooser::kEditing);
  chooser_.Select(1);
  chooser_.DeleteSet();
  EXPECT_TRUE(UcmSet::AllSets()->IsEmpty());
  // The set was restricting navigation since the step before, so deleting it must also clear the
  // display manager's pointer to it.
  EXPECT_EQ(gDisplayManager->GetUcmSet(), nullptr);
  EXPECT_EQ(design_.plug->UcmSets()->Size(), 0);
  // One closing each for handing over, editing, navigating and deleting; the refused navigation
  // adds none.
  EXPECT_EQ(closed_, 4);
  EXPECT_GE(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(UcmSetDialogsTest, MembershipMarksTheSetsThatHoldTheCurrentMap) {
  // The name starts with "@", as does the "@C11" mark for sets holding the map, so expected lines
  // with this name are built by BrowserLine.
  auto* other = new UcmSet("@other", nullptr, nullptr);
  UcmSet::InsertSorted(other);
  gDisplayManager->SetCurrentMap(design_.plug);
  membership_.Open();
  EXPECT_EQ(membership_.MapName(), "plug");
  EXPECT_EQ(membership_.Lines(), (Lines{BrowserLine("", "@other"), "@C11Checkout"}));
  membership_.Select(2);
  EXPECT_TRUE(membership_.CanRemove());
  EXPECT_FALSE(membership_.CanAdd());
  membership_.RemoveCurrentMap();
  EXPECT_EQ(membership_.Lines()[1], "Checkout");
  EXPECT_FALSE(Checkout()->ContainsMap(design_.plug));
  // The line stays selected after the removal, so the map could be added back without choosing
  // again.
  EXPECT_TRUE(membership_.CanAdd());
  membership_.Select(1);
  membership_.AddCurrentMap();
  EXPECT_EQ(membership_.Lines()[0], BrowserLine("@C11", "@other"));
  EXPECT_TRUE(other->ContainsMap(design_.plug));
  // The map left Checkout and joined the other set, one membership in all, with one mark for each
  // step.
  EXPECT_EQ(design_.plug->UcmSets()->Size(), 1);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);
}

}  // namespace
