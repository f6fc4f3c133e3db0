#include "paths/transformation_manager.h"

#include <gtest/gtest.h>

#include "display/path.h"
#include "path_probe.h"
#include "paths/empty.h"
#include "paths/result.h"
#include "paths/start.h"

namespace {

using TransformationManagerTest = PathModelTest;

std::vector<int> Codes(Cltn<TransformationCode>* list) {
  std::vector<int> codes;
  for (list->Reset(); !list->IsDone(); list->Advance()) codes.push_back(list->CurrentItem());
  return codes;
}

const std::vector<int> kEmptyCodes = {60, 2,  6, 7, 3,  4,  5,  57, 33, 44, 15, 14, 8,
                                      20, 21, 0, 1, 24, 19, 48, 49, 25, 26, 27, 28};

TEST_F(TransformationManagerTest, TablesListTheCodesOfEachKindInPopUpOrder) {
  TransformationManager* manager = TransformationManager::Instance();
  EXPECT_EQ(Codes(manager->SingleCodes(kEdgeEmpty)), kEmptyCodes);
  EXPECT_EQ(Codes(manager->SingleCodes(kEdgeStart)),
            (std::vector<int>{61, 37, 65, 62, 36, 16, 50, 51, 56, 64}));
  EXPECT_EQ(Codes(manager->DoubleCodes(kEdgeStart)), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Codes(manager->SingleCodes(kEdgeStub)),
            (std::vector<int>{23, 12, 22, 30, 31, 43, 32, 42, 47, 55, 10}));
  EXPECT_EQ(Codes(manager->DoubleCodes(kEdgeTimestamp)), (std::vector<int>{7, 8, 9}));
  EXPECT_TRUE(Codes(manager->SingleCodes(kEdgeConnect)).empty());
  EXPECT_TRUE(Codes(manager->DoubleCodes(kEdgeEmpty)).empty());
  EXPECT_TRUE(Codes(manager->SingleCodes(99)).empty());
  EXPECT_STREQ(TransformationManager::SingleMenuText(0), " Edit Path Label ");
  EXPECT_STREQ(TransformationManager::SingleMenuText(65), " Edit Logical Guard Condition ");
  EXPECT_EQ(TransformationManager::SingleMenuText(63), nullptr);
  EXPECT_STREQ(TransformationManager::DoubleMenuText(11), " Edit Goal ");
  EXPECT_EQ(TransformationManager::DoubleMenuText(12), nullptr);
}

// Applicable: every third code of the empty point's list.
int EveryThird(int code, bool) {
  for (std::size_t i = 0; i < kEmptyCodes.size(); ++i) {
    if (kEmptyCodes[i] == code) return i % 3 == 0 ? 1 : 0;
  }
  return 0;
}

TEST_F(TransformationManagerTest, SingleMenuOffersOnlyApplicableCodesInOrder) {
  Probe* point = new Probe(kEdgeEmpty);
  point->perform = EveryThird;
  Script().QueuePopUpMenu(2);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(
      Script().LastCall("PopUpMenu"),
      "PopUpMenu( Applicable Transformations | Follow Path In Submap | Add And Fork | Add Timer "
      "| Add Goal Tag | Cut Path | Edit Path Label | Delete Branch | Add Failure Point "
      "| Remove Shared Responsibility )");
  // The second entry ran with the execute flag, after all 25 tests.
  EXPECT_EQ(point->performed.size(), 26u);
  EXPECT_EQ(point->performed.back(), "7!");
}

TEST_F(TransformationManagerTest, WithUnavailableShownEveryCodeAppearsAndGreyedOnesDoNotRun) {
  gShowUnavailableTransformations = 1;
  Probe* point = new Probe(kEdgeEmpty);
  point->perform = [](int code, bool) { return code == 60 ? 1 : code == 2 ? 2 : 0; };
  Script().QueuePopUpMenu(2);  // " Add Responsibility ", greyed
  TransformationManager::Instance()->SingleSelectionMenu(point);
  const RecordedCall& popup = Script().Records().back();
  ASSERT_EQ(popup.name, "PopUpMenu");
  ASSERT_EQ(popup.arguments.size(), 26u);
  EXPECT_EQ(popup.arguments[1], " Follow Path In Submap ");
  EXPECT_EQ(popup.arguments[2], "( Add Responsibility )");
  EXPECT_EQ(popup.arguments[25], "( Remove Shared Responsibility )");
  EXPECT_EQ(point->performed.size(), 25u);  // nothing ran
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

TEST_F(TransformationManagerTest, DismissedPopUpRunsNothingAndAChangeMarksTheDesign) {
  Probe* point = new Probe(kEdgeOrJoin);
  point->perform = [](int, bool) { return 1; };
  Script().QueuePopUpMenu(0);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(point->performed, std::vector<std::string>{"29?"});
  Script().QueuePopUpMenu(1);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(point->performed.back(), "29!");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(TransformationManagerTest, NothingApplicableShowsTheMessage) {
  Probe* point = new Probe(kEdgeEmpty);
  TransformationManager::Instance()->SingleSelectionMenu(point);
  EXPECT_EQ(Script().LastCall("ShowMessage"),
            "ShowMessage( No Applicable Transformations |There is no single selection "
            "transformation for the "
            "selected figure.|)");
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
  point->GetFigure()->SetPath(first_path, true);
  Probe* end = new Probe(kEdgeResult);
  end->perform_double = [](int code, Hyperedge*, bool execute) {
    return execute ? 1 : (code == 1 ? 0 : 1);
  };
  Script().QueuePopUpMenu(1);
  TransformationManager::Instance()->DoubleSelectionMenu(point, end);
  EXPECT_EQ(Script().LastCall("PopUpMenu"), "PopUpMenu( Applicable Transformations | Or Join )");
  EXPECT_EQ(end->performed, (std::vector<std::string>{"d0?", "d1?", "d2?", "d1!"}));
  EXPECT_EQ(gDisplayManager->CurrentPath(), first_path);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(TransformationManagerTest, DoubleMenuKeepsTheFirstWhenItsCodesOffer) {
  gShowUnavailableTransformations = 1;
  Probe* start = new Probe(kEdgeStart);
  Probe* end = new Probe(kEdgeResult);
  // 3 applicable, 4 greyed, 5 not offered at all.
  start->perform_double = [](int code, Hyperedge*, bool) { return code - 3; };
  Script().QueuePopUpMenu(0);
  TransformationManager::Instance()->DoubleSelectionMenu(start, end);
  EXPECT_EQ(Script().LastCall("PopUpMenu"),
            "PopUpMenu( Applicable Transformations | Merge |( Connect ))");
  EXPECT_TRUE(end->performed.empty());
}

TEST_F(TransformationManagerTest, CreatePathNumbersNodesAndElementsInOrder) {
  Path* path = new Path(gDisplayManager, false);
  gDisplayManager->AddPath(path);
  gDisplayManager->SetCurrentPath(path);
  gCurrentPathLabel = new PathLabel("_", map_);
  Cltn<Hyperedge*>* elements = TransformationManager::Instance()->CreatePath();
  ASSERT_EQ(elements->Size(), 3);
  Hyperedge* start = elements->Get(1);
  Hyperedge* empty = elements->Get(2);
  Hyperedge* end = elements->Get(3);
  delete elements;
  EXPECT_EQ(start->EdgeType(), kEdgeStart);
  EXPECT_EQ(empty->EdgeType(), kEdgeEmpty);
  EXPECT_EQ(end->EdgeType(), kEdgeResult);
  EXPECT_EQ(start->Number(), 0);
  EXPECT_EQ(empty->Number(), 1);
  EXPECT_EQ(end->Number(), 2);
  Node* a = start->TargetNodes()->FirstItem();
  Node* b = end->SourceNodes()->FirstItem();
  EXPECT_EQ(a->Number(), 0);
  EXPECT_EQ(a->Type(), kNodeOrdinary);
  EXPECT_EQ(b->Number(), 1);
  EXPECT_EQ(b->Type(), kNodeAfterEmpty);
  EXPECT_EQ(a->NextEdge(), empty);
  EXPECT_EQ(b->PreviousEdge(), empty);
  EXPECT_EQ(path->StartEdge(), start);
  EXPECT_EQ(path->EndEdge(), end);
  EXPECT_TRUE(CheckMapConsistency(map_).empty())
      << testing::PrintToString(CheckMapConsistency(map_));
}

}  // namespace
