/*
 * Checks which transformations the pop-up menus offer for one element or a pair, what a choice or
 * a dismissal leads to, and how a new path is built. Most menu tests use Probe elements: the test
 * assigns the function that answers for each code, queues the reply to the pop-up, calls the menu,
 * then reads the recorded pop-up text and the probe's log. In that log "?" follows a code that was
 * only asked about and "!" one that was executed. The reply has to be queued first, because the
 * menu call shows the pop-up and handles the choice before it returns.
 */
#include "paths/transformation_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "display/path.h"
#include "path_ends_fixture.h"
#include "path_probe.h"
#include "paths/empty.h"
#include "paths/result.h"
#include "paths/start.h"

namespace {

using TransformationManagerTest = PathModelTest;

using T = Transformation;

// Walks the list with the list's own cursor, so it resets it first and leaves it at the end; a
// caller in the middle of its own walk over the same list would lose its place. The list is used
// without a null check.
std::vector<T> Codes(Cltn<T>* list) {
  std::vector<T> codes;
  for (list->Reset(); !list->IsDone(); list->Advance()) codes.push_back(list->CurrentItem());
  return codes;
}

TEST_F(TransformationManagerTest, TablesListTheCodesOfEachKindInPopUpOrder) {
  TransformationManager* manager = TransformationManager::Instance();
  // The vectors are compared element by element, so moving a code within a table fails here just
  // as adding or dropping one does.
  EXPECT_EQ(Codes(manager->SingleCodes(kEdgeStart)),
            (std::vector<T>{T::kFollowPathInParentMap, T::kEditStartName,
                            T::kEditLogicalGuardCondition, T::kListBoundParentMaps,
                            T::kEditArrivalCharacteristics, T::kDeletePath, T::kCenterLabel,
                            T::kFlushLabel, T::kGenerateAllMscPaths, T::kListScenarios}));
  EXPECT_EQ(Codes(manager->DoubleCodes(kEdgeStart)),
            (std::vector<T>{T::kMerge, T::kConnect, T::kDisconnect}));
  EXPECT_EQ(Codes(manager->SingleCodes(kEdgeStub)),
            (std::vector<T>{T::kEditStubAttributes, T::kCreateNewSubMap, T::kViewSubMap,
                            T::kInstallExistingPlugin, T::kRemovePlugin, T::kRenamePlugin,
                            T::kBindPluginToStub, T::kImageOfExistingPlugin,
                            T::kImportPluginFromFile, T::kTransferRootMap, T::kDeleteStub}));
  EXPECT_EQ(Codes(manager->DoubleCodes(kEdgeTimestamp)),
            (std::vector<T>{T::kCreateResponseTimeRequirement, T::kEditResponseTimeRequirement,
                            T::kDeleteResponseTimeRequirement}));
  // The tests below build on this 25: it gives their counts of asked codes and of pop-up
  // arguments.
  EXPECT_EQ(Codes(manager->SingleCodes(kEdgeEmpty)).size(), 25u);
  // Codes calls methods on whatever list it gets, so these lines also require a real, empty list
  // for a kind without codes, and even for the unknown type 99.
  EXPECT_TRUE(Codes(manager->SingleCodes(kEdgeConnect)).empty());
  EXPECT_TRUE(Codes(manager->DoubleCodes(kEdgeEmpty)).empty());
  EXPECT_TRUE(Codes(manager->SingleCodes(99)).empty());
  EXPECT_STREQ(MenuText(T::kEditPathLabel), " Edit Path Label ");
  EXPECT_STREQ(MenuText(T::kEditLogicalGuardCondition), " Edit Logical Guard Condition ");
  EXPECT_STREQ(MenuText(T::kEditGoal), " Edit Goal ");
}

// A single-selection list holds only single-selection transformations and a double-selection list
// only double-selection ones, each at most once; every transformation is offered somewhere.
TEST_F(TransformationManagerTest, EachListHoldsTransformationsOfItsOwnSelectionOnce) {
  TransformationManager* manager = TransformationManager::Instance();
  // Gathers the codes over all element types and both selections. One code may be listed for
  // several types, and the set counts it once.
  std::set<T> offered;
  for (int type = 0; type < kEdgeTypeCount; ++type) {
    for (TransformationSelection selection :
         {TransformationSelection::kSingle, TransformationSelection::kDouble}) {
      const std::vector<T> codes =
          Codes(selection == TransformationSelection::kSingle ? manager->SingleCodes(type)
                                                              : manager->DoubleCodes(type));
      const std::set<T> distinct(codes.begin(), codes.end());
      // The set is smaller than the vector as soon as one list names a code twice.
      EXPECT_EQ(distinct.size(), codes.size()) << "element type " << type;
      for (T code : codes) {
        EXPECT_EQ(SelectionOf(code), selection) << code << " for element type " << type;
        offered.insert(code);
      }
    }
  }
  // A transformation that is added to the enumeration and its count but put in no list is caught
  // here.
  EXPECT_EQ(offered.size(), kTransformationCount);
}

// Applicable: every third code of the empty point's list.
Applicability EveryThird(T code, bool) {
  // Of the 25 codes, positions 0, 3, 6 and so on up to 24 are applicable, which makes nine
  // entries. The execute flag is ignored, so a code answers the same when asked and when run.
  const std::vector<T> listed = Codes(TransformationManager::Instance()->SingleCodes(kEdgeEmpty));
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i] == code) return YesIf(i % 3 == 0);
  }
  return Applicability::kNo;
}

TEST_F(TransformationManagerTest, SingleMenuOffersOnlyApplicableCodesInOrder) {
  Probe* point = new Probe(kEdgeEmpty);
  point->perform = EveryThird;
  // Replies count from 1 and only over the entries shown: 2 is the code at position 3 of the full
  // list, Add And Fork, because positions 1 and 2 are not applicable.
  Script().QueuePopUpMenu(2);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(
      Script().LastCall("PopUpMenu"),
      "PopUpMenu( Applicable Transformations | Follow Path In Submap | Add And Fork | Add Timer "
      "| Add Goal Tag | Cut Path | Edit Path Label | Delete Branch | Add Failure Point "
      "| Remove Shared Responsibility )");
  // The second entry ran with the execute flag, after all 25 tests.
  EXPECT_EQ(point->performed.size(), 26u);
  EXPECT_EQ(point->performed.back(), "Add And Fork!");
}

TEST_F(TransformationManagerTest, WithUnavailableShownEveryCodeAppearsAndGreyedOnesDoNotRun) {
  gShowUnavailableTransformations = 1;
  Probe* point = new Probe(kEdgeEmpty);
  // One applicable, one never offered, every other greyed.
  point->perform = [](T code, bool) {
    // The three answers show in three ways: kYes keeps the blanks around the text, kNo turns them
    // into parentheses, and kNotOffered leaves the entry out.
    return code == T::kFollowPathInSubmap ? Applicability::kYes
           : code == T::kAddOrFork        ? Applicability::kNotOffered
                                          : Applicability::kNo;
  };
  Script().QueuePopUpMenu(2);  // " Add Responsibility ", greyed
  TransformationManager::Instance()->SingleSelectionMenu(point);
  // The pop-up has to be the very last recorded call, so picking a greyed entry must not lead to a
  // message or any other scripted call.
  const RecordedCall& popup = Script().Records().back();
  ASSERT_EQ(popup.name, "PopUpMenu");
  // The title and 24 entries: the 25 codes less the one that is not offered.
  ASSERT_EQ(popup.arguments.size(), 25u);
  EXPECT_EQ(popup.arguments[1], " Follow Path In Submap ");
  EXPECT_EQ(popup.arguments[2], "( Add Responsibility )");
  EXPECT_EQ(popup.arguments[3], "( Add And Fork )");
  EXPECT_EQ(popup.arguments[24], "( Remove Shared Responsibility )");
  EXPECT_EQ(point->performed.size(), 25u);  // nothing ran
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

TEST_F(TransformationManagerTest, DismissedPopUpRunsNothingAndAChangeMarksTheDesign) {
  // The probe says yes to everything, yet only Rotate is asked about, since that is the one
  // single-selection code listed for this kind.
  Probe* point = new Probe(kEdgeOrJoin);
  point->perform = [](T, bool) { return Applicability::kYes; };
  // A reply of 0 stands for a dismissed pop-up, so the log keeps the question and gains no "!"
  // entry.
  Script().QueuePopUpMenu(0);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(point->performed, std::vector<std::string>{"Rotate?"});
  Script().QueuePopUpMenu(1);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(point->performed.back(), "Rotate!");
  // Counted over both menus: the dismissed one adds nothing, and the executed Rotate, which
  // answers kYes, adds the one call.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(TransformationManagerTest, NothingApplicableShowsTheMessage) {
  Probe* point = new Probe(kEdgeEmpty);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(Script().LastCall("ShowMessage"),
            "ShowMessage( No Applicable Transformations |There is no single selection "
            "transformation for the "
            "selected figure.|)");
  // With nothing to offer the menu goes straight to the message, so no reply is queued in this
  // test.
  EXPECT_EQ(Script().CountOf("PopUpMenu"), 0);

  Probe* other = new Probe(kEdgeConnect);  // no list either way
  TransformationManager::Instance()->DoubleSelectionMenu(point, other);
  EXPECT_EQ(Script().LastCall("ShowMessage"),
            "ShowMessage( No Applicable Transformations |There is no double selection "
            "transformations for the "
            "selected figures.|)");
}

TEST_F(TransformationManagerTest, DoubleMenuTriesTheReverseOrderAndRunsOnTheSecond) {
  Path* first_path = new Path(gDisplayManager, false);
  gDisplayManager->AddPath(first_path);
  Probe* point = new Probe(kEdgeEmpty);
  point->GiveFigure();
  // The first element needs a figure on a path, because the test expects that path to be the
  // current one at the end, even though the transformation runs on the other element.
  point->GetFigure()->SetPath(first_path, true);
  Probe* end = new Probe(kEdgeResult);
  end->perform_double = [](T code, Hyperedge*, bool execute) {
    return YesIf(execute || code == T::kOrJoin);
  };
  // Or Join is the second code asked about but the first one shown, so the reply is 1.
  Script().QueuePopUpMenu(1);
  TransformationManager::Instance()->DoubleSelectionMenu(point, end);
  EXPECT_EQ(Script().LastCall("PopUpMenu"), "PopUpMenu( Applicable Transformations | Or Join )");
  // An empty point has no double-selection codes of its own, so the pair is tried the other way
  // round and all questions go to the end point. Each code is asked before the chosen one runs.
  EXPECT_EQ(end->performed,
            (std::vector<std::string>{"And Join?", "Or Join?", "Join With Stub?", "Or Join!"}));
  EXPECT_EQ(gDisplayManager->CurrentPath(), first_path);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(TransformationManagerTest, DoubleMenuKeepsTheFirstWhenItsCodesOffer) {
  gShowUnavailableTransformations = 1;
  Probe* start = new Probe(kEdgeStart);
  Probe* end = new Probe(kEdgeResult);
  // Merge applicable, Connect greyed, Disconnect not offered at all.
  start->perform_double = [](T code, Hyperedge*, bool) {
    return code == T::kMerge     ? Applicability::kYes
           : code == T::kConnect ? Applicability::kNo
                                 : Applicability::kNotOffered;
  };
  Script().QueuePopUpMenu(0);
  TransformationManager::Instance()->DoubleSelectionMenu(start, end);
  EXPECT_EQ(Script().LastCall("PopUpMenu"),
            "PopUpMenu( Applicable Transformations | Merge |( Connect ))");
  // Merge can be run on the first element, so the second one is not even asked.
  EXPECT_TRUE(end->performed.empty());
}

// Showing the greyed entries never changes what can be chosen: when the first element offers
// nothing that can be run, the second element's transformations are offered, whichever way round
// the two were selected, and the greyed entries of both are shown.
class DoubleSelectionPopUpTest : public PathEndsTest {};

// Uses real elements, whose answers depend on the pair. With an end point first and a start point
// second, none of the end's own codes can run, so the start's Merge and Connect are offered; with
// greyed entries shown, the start's list comes first and the end's greyed codes follow. With the
// start first, its own codes suffice and the end's do not appear.
TEST_F(DoubleSelectionPopUpTest, OffersTheSameChoicesWithOrWithoutTheGreyedEntries) {
  const DrawnPath upper = Draw(0.3f, "upper");
  const DrawnPath lower = Draw(0.6f, "lower");
  const struct {
    Hyperedge* first;
    Hyperedge* second;
    bool show_unavailable;
    const char* pop_up;
  } cases[] = {
      {upper.end, lower.start, false, "| Merge | Connect "},
      {upper.end, lower.start, true,
       "| Merge | Connect |( Disconnect )|( And Join )|( Or Join )|( Join With Stub )"},
      {lower.start, upper.end, false, "| Merge | Connect "},
      {lower.start, upper.end, true, "| Merge | Connect |( Disconnect )"},
      {lower.point, upper.end, false, "| And Join | Or Join "},
      {lower.point, upper.end, true, "| And Join | Or Join |( Join With Stub )"},
      {upper.end, lower.point, false, "| And Join | Or Join "},
      {upper.end, lower.point, true, "| And Join | Or Join |( Join With Stub )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first->EdgeName() << " then " << c.second->EdgeName()
                                    << (c.show_unavailable ? ", greyed shown" : ""));
    gShowUnavailableTransformations = c.show_unavailable ? 1 : 0;
    // Dismissing each pop-up leaves the two paths as drawn, so all the cases can share them.
    Script().QueuePopUpMenu(0);
    TransformationManager::Instance()->DoubleSelectionMenu(c.first, c.second);
    EXPECT_EQ(Script().LastCall("PopUpMenu"),
              std::string("PopUpMenu( Applicable Transformations ") + c.pop_up + ")");
  }

  // The first entry of the reversed pop-up runs on the start point, joining the two paths.
  gShowUnavailableTransformations = 1;
  Script().QueuePopUpMenu(1);
  TransformationManager::Instance()->DoubleSelectionMenu(upper.end, lower.start);
  // Two drawn paths bring two start and two end points; merging uses up the upper end and the
  // lower start, leaving one of each.
  EXPECT_EQ(CountOf(kEdgeStart), 1);
  EXPECT_EQ(CountOf(kEdgeResult), 1);
  EXPECT_EQ(Problems(), "");
}

TEST_F(TransformationManagerTest, CreatePathNumbersNodesAndElementsInOrder) {
  Path* path = new Path(gDisplayManager, false);
  gDisplayManager->AddPath(path);
  // CreatePath takes no arguments, so the current path and the current label have to be set before
  // it is called.
  gDisplayManager->SetCurrentPath(path);
  gCurrentPathLabel = new PathLabel("_", map_);
  Cltn<Hyperedge*>* elements = TransformationManager::Instance()->CreatePath();
  ASSERT_EQ(elements->Size(), 3);
  // Get counts from 1, so the three elements are 1 to 3.
  Hyperedge* start = elements->Get(1);
  Hyperedge* empty = elements->Get(2);
  Hyperedge* end = elements->Get(3);
  // The caller deletes the list; the elements in it live on and are used below.
  delete elements;
  EXPECT_EQ(start->EdgeType(), kEdgeStart);
  EXPECT_EQ(empty->EdgeType(), kEdgeEmpty);
  EXPECT_EQ(end->EdgeType(), kEdgeResult);
  // Elements and nodes are numbered separately, each from 0: three elements get 0 to 2 and the two
  // nodes between them 0 and 1.
  EXPECT_EQ(start->Number(), 0);
  EXPECT_EQ(empty->Number(), 1);
  EXPECT_EQ(end->Number(), 2);
  Node* a = start->TargetNodes()->FirstItem();
  Node* b = end->SourceNodes()->FirstItem();
  EXPECT_EQ(a->Number(), 0);
  EXPECT_EQ(a->Type(), kNodeOrdinary);
  EXPECT_EQ(b->Number(), 1);
  EXPECT_EQ(b->Type(), kNodeAfterEmpty);
  // Both nodes must point back at the same empty point, which closes the chain start, a, empty, b,
  // end.
  EXPECT_EQ(a->NextEdge(), empty);
  EXPECT_EQ(b->PreviousEdge(), empty);
  EXPECT_EQ(path->StartEdge(), start);
  EXPECT_EQ(path->EndEdge(), end);
  EXPECT_TRUE(CheckMapConsistency(map_).empty())
      << testing::PrintToString(CheckMapConsistency(map_));
}

}  // namespace
