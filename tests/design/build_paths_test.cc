// Rebuilding a loaded map's splines: each test builds an element graph the way the design reader
// does (loader constructors, then Hypergraph::ConnectEdges by load number), calls BuildPaths and
// checks the segments and their figures; the whole map is checked for consistency after.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "display/hyperedge_figure.h"
#include "display/loop_figure.h"
#include "display/or_figure.h"
#include "display/path.h"
#include "display/stub_figure.h"
#include "display/synchronization_figure.h"
#include "paths/abort.h"
#include "paths/connect.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/path_label.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/timer.h"
#include "paths/transformation_manager.h"
#include "paths/wait.h"
#include "paths/waiting_figure_check.h"
#include "support/map_consistency.h"

namespace {

// The elements are made with plain new and never handed to the map, yet the map's hypergraph finds
// them by load number. The map therefore has to exist before the first element is made, and load
// numbers must be unique within a test.
class BuildPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gDisplayManager = new DisplayManager(TransformationManager::Instance());
    map_ = new Map(1, "loaded", kRootMap, nullptr, nullptr);
    label_ = new PathLabel(1, "a", map_);
    SetFigureConsistencyCheck(CheckFiguresAllowingWaits);
  }
  // The check is a global hook and goes first, so it is not called while the display manager is
  // taken down. The global pointer is cleared so that no later test finds a deleted manager.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    delete gDisplayManager;
    gDisplayManager = nullptr;
  }

  Start* NewStart(int id, float x, float y) {
    return new Start(id, "s", x, y, nullptr, nullptr, 0, 0, 0, 0.0f, 0.0f, nullptr, nullptr);
  }
  Empty* NewEmpty(int id, float x, float y) { return new Empty(id, x, y, label_, nullptr, 0, 0); }
  Result* NewEnd(int id, float x, float y) { return new Result(id, "e", x, y, nullptr, nullptr); }

  // The order of the calls matters: it is the order of an element's inputs and outputs, and the
  // loop and stub tests depend on it.
  void Connect(int from, int to) { map_->GetHypergraph()->ConnectEdges(from, to); }
  // Connects each load number in the chain to the next.
  void Chain(std::initializer_list<int> ids) {
    // An initializer_list has no index operator, hence the copy. Chain({1, 2, 3}) connects 1 to 2
    // and 2 to 3; a list of one number connects nothing.
    const std::vector<int> list(ids);
    for (std::size_t i = 1; i < list.size(); ++i) Connect(list[i - 1], list[i]);
  }

  // Joins the findings into one text, so an empty string means a consistent map and a failed
  // comparison prints every finding at once.
  std::string Problems() {
    std::string text;
    for (const std::string& line : CheckMapConsistency(map_)) text += line + "\n";
    return text;
  }

  // The paths that start (or end) at an element.
  std::vector<Path*> PathsFrom(Hyperedge* element) {
    // The result keeps the order of the map's path list, and tests that use leaving[0] or
    // entering[0] rely on it.
    std::vector<Path*> found;
    for (int i = 0; i < map_->Paths()->Size(); ++i) {
      if (map_->Paths()->GetAt(i)->StartEdge() == element) found.push_back(map_->Paths()->GetAt(i));
    }
    return found;
  }
  // A segment that leaves an element and comes back to it is found here and by PathsFrom too.
  std::vector<Path*> PathsTo(Hyperedge* element) {
    std::vector<Path*> found;
    for (int i = 0; i < map_->Paths()->Size(); ++i) {
      if (map_->Paths()->GetAt(i)->EndEdge() == element) found.push_back(map_->Paths()->GetAt(i));
    }
    return found;
  }

  // Copies the list into a vector, so a test can compare the whole sequence with one EXPECT_EQ.
  static std::vector<Figure*> FiguresOf(Path* path) {
    std::vector<Figure*> figures;
    for (int i = 0; i < path->FigureList()->Size(); ++i)
      figures.push_back(path->FigureList()->GetAt(i));
    return figures;
  }

  Map* map_ = nullptr;
  PathLabel* label_ = nullptr;
};

TEST_F(BuildPathsTest, SimplePathGetsOneSplineThroughItsFiguresInOrder) {
  Start* start = NewStart(1, 0.2f, 0.5f);
  Empty* point = NewEmpty(2, 0.3f, 0.5f);
  // The reference names its responsibility by the number 7 only, so the responsibility is made
  // before it.
  new Responsibility(7, "work", nullptr, nullptr);
  auto* work = new ResponsibilityReference(3, 0.4f, 0.5f, nullptr, 7, nullptr);
  Result* end = NewEnd(4, 0.6f, 0.5f);
  Chain({1, 2, 3, 4});

  map_->BuildPaths();

  ASSERT_EQ(map_->Paths()->Size(), 1);
  Path* path = map_->Paths()->GetAt(0);
  EXPECT_EQ(FiguresOf(path), (std::vector<Figure*>{start->GetFigure(), point->GetFigure(),
                                                   work->GetFigure(), end->GetFigure()}));
  EXPECT_EQ(path->StartEdge(), start);
  EXPECT_EQ(path->EndEdge(), end);
  EXPECT_EQ(work->GetPath(), path);
  EXPECT_EQ(Problems(), "");
}

// One segment comes in and three go out, four in all. The incoming one ends at the fork's own
// figure, while each branch begins at a separate attachment that belongs to that figure.
TEST_F(BuildPathsTest, OrForkEndsOnePathAndStartsOnePerBranch) {
  NewStart(1, 0.1f, 0.5f);
  NewEmpty(2, 0.2f, 0.5f);
  auto* fork = new OrFork(3, "f", 0.3f, 0.5f, nullptr, 0);
  Chain({1, 2, 3});
  // From top to bottom, in the same order as the branches are connected, so the expected indexes
  // can be read in path order.
  const float ys[] = {0.4f, 0.5f, 0.6f};
  for (int b = 0; b < 3; ++b) {
    NewEmpty(10 + b, 0.4f, ys[b]);
    NewEnd(20 + b, 0.5f, ys[b]);
    Chain({3, 10 + b, 20 + b});
  }

  map_->BuildPaths();

  ASSERT_EQ(PathsTo(fork).size(), 1u);
  Path* input = PathsTo(fork)[0];
  EXPECT_EQ(input->LastFigure(), fork->GetFigure());
  // The fork belongs to four segments but names a single one, the segment that ends at it.
  EXPECT_EQ(fork->GetPath(), input);
  const std::vector<Path*> branches = PathsFrom(fork);
  ASSERT_EQ(branches.size(), 3u);
  auto* fan = static_cast<OrFigure*>(fork->GetFigure());
  EXPECT_EQ(fan->Branches()->Size(), 3);
  std::vector<int> indices;
  for (int b = 0; b < 3; ++b) {
    auto* attachment = dynamic_cast<OrNullFigure*>(branches[b]->FirstFigure());
    // The cast gives null for any other kind of figure; the assertion stops the test before the
    // pointer is used.
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->Parent(), fan);
    EXPECT_EQ(attachment->GetPath(), branches[b]);
    // The attachment, the empty point and the end point.
    EXPECT_EQ(branches[b]->FigureList()->Size(), 3);
    indices.push_back(attachment->Index());
  }
  // Laid out once at the end: the branches are numbered 1 to 3 from top to bottom.
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(map_->Paths()->Size(), 4);
  EXPECT_EQ(Problems(), "");
}

// Two inputs and two outputs meet at load number 5. Unlike a fork, the stub has no attachments:
// its own figure is the last one of each input and the first one of each output, and it keeps a
// list of all four paths.
TEST_F(BuildPathsTest, StubEndsItsInputsAndStartsItsOutputsAndNumbersThem) {
  for (int i = 0; i < 2; ++i) {
    NewStart(1 + 10 * i, 0.1f, 0.4f + 0.2f * i);
    NewEmpty(2 + 10 * i, 0.2f, 0.4f + 0.2f * i);
  }
  auto* stub = new Stub(5, "st", 0.4f, 0.5f, nullptr, kStaticStub, 0, nullptr);
  Chain({1, 2, 5});
  Chain({11, 12, 5});
  Empty* out1 = NewEmpty(6, 0.6f, 0.4f);
  NewEnd(7, 0.7f, 0.4f);
  Empty* out2 = NewEmpty(8, 0.6f, 0.6f);
  NewEnd(9, 0.7f, 0.6f);
  Chain({5, 6, 7});
  Chain({5, 8, 9});

  map_->BuildPaths();

  auto* figure = static_cast<StubFigure*>(stub->GetFigure());
  const std::vector<Path*> inputs = PathsTo(stub);
  const std::vector<Path*> outputs = PathsFrom(stub);
  ASSERT_EQ(inputs.size(), 2u);
  ASSERT_EQ(outputs.size(), 2u);
  for (Path* path : inputs) {
    EXPECT_EQ(path->LastFigure(), figure);
    EXPECT_TRUE(figure->GetPaths()->Includes(path));
  }
  for (Path* path : outputs) {
    EXPECT_EQ(path->FirstFigure(), figure);
    EXPECT_TRUE(figure->GetPaths()->Includes(path));
  }
  EXPECT_EQ(figure->GetPaths()->Size(), 4);
  // The point next to the stub carries the number. Inputs count up from 1 and outputs down from
  // -1, here in the order they were connected: 2 and 12 get 1 and 2, 6 and 8 get -1 and -2.
  EXPECT_EQ(static_cast<Empty*>(map_->GetHypergraph()->FindEdgeByLoadNumber(2))->LabelNumber(), 1);
  EXPECT_EQ(static_cast<Empty*>(map_->GetHypergraph()->FindEdgeByLoadNumber(12))->LabelNumber(), 2);
  EXPECT_EQ(out1->LabelNumber(), -1);
  EXPECT_EQ(out2->LabelNumber(), -2);
  EXPECT_EQ(Problems(), "");
}

// The attachments are told apart by index: 0 is the main exit, 1 the main entry, 2 the loop-back
// exit and 3 the loop-back entry. What makes an entry or exit the main one is that it was
// connected first, so swapping the chains below would change the result.
TEST_F(BuildPathsTest, LoopAttachmentsTellMainAndLoopBackSegmentsApart) {
  NewStart(1, 0.1f, 0.5f);
  NewEmpty(2, 0.2f, 0.5f);
  auto* loop = new Loop(3, "l", 0.3f, 0.5f, nullptr, nullptr, nullptr);
  NewEmpty(4, 0.4f, 0.5f);
  NewEnd(5, 0.5f, 0.5f);
  NewEmpty(6, 0.35f, 0.4f);
  NewEmpty(7, 0.25f, 0.4f);
  // Main entry before the loop-back entry; main exit before the loop-back exit.
  Chain({1, 2, 3});
  Chain({3, 4, 5});
  Chain({3, 6, 7, 3});

  map_->BuildPaths();

  // Gives -1 for a figure that is no loop attachment, which matches none of the expected indexes
  // and so fails the check without a crash.
  auto index_at = [](Figure* figure) {
    auto* attachment = dynamic_cast<LoopNullFigure*>(figure);
    return attachment == nullptr ? -1 : attachment->Index();
  };
  std::vector<Path*> leaving = PathsFrom(loop);
  std::vector<Path*> entering = PathsTo(loop);
  ASSERT_EQ(leaving.size(), 2u);
  ASSERT_EQ(entering.size(), 2u);
  EXPECT_EQ(index_at(leaving[0]->FirstFigure()), 0);
  EXPECT_EQ(leaving[0]->EndEdge()->LoadNumber(), 5);
  EXPECT_EQ(index_at(leaving[1]->FirstFigure()), 2);
  // The loop-back segment both leaves and returns to the loop.
  EXPECT_EQ(leaving[1], entering[1]);
  EXPECT_EQ(index_at(entering[1]->LastFigure()), 3);
  EXPECT_EQ(index_at(entering[0]->LastFigure()), 1);
  EXPECT_EQ(entering[0]->StartEdge()->LoadNumber(), 1);
  auto* symbol = static_cast<LoopFigure*>(loop->GetFigure());
  for (int i = 0; i < 4; ++i) EXPECT_NE(symbol->Attachment(i), nullptr) << i;
  EXPECT_EQ(Problems(), "");
}

// The end point of one path triggers the waiting place of another through a connecting element.
// The link ties the two figures together but is no segment: the three paths run from 1 to 3, from
// 11 to 13 and from 13 to 15.
TEST_F(BuildPathsTest, ConnectedEndPointAndWaitingPlaceMoveTogether) {
  NewStart(1, 0.1f, 0.3f);
  NewEmpty(2, 0.2f, 0.3f);
  Result* trigger = NewEnd(3, 0.3f, 0.3f);
  // The leading colons are needed because the fixture's own Connect method hides the class of the
  // same name.
  new ::Connect(4);
  NewStart(11, 0.1f, 0.5f);
  NewEmpty(12, 0.2f, 0.5f);
  auto* wait = new Wait(13, "w", 0.3f, 0.5f, nullptr, nullptr, nullptr);
  NewEmpty(14, 0.4f, 0.5f);
  NewEnd(15, 0.5f, 0.5f);
  // This makes the connecting element the first input of the waiting place, ahead of point 12. It
  // still must not count as an incoming path, so PathsTo(wait) has one entry.
  Chain({1, 2, 3, 4, 13});
  Chain({11, 12, 13, 14, 15});

  map_->BuildPaths();

  EXPECT_EQ(trigger->GetFigure()->LinkedFigure(), wait->GetFigure());
  EXPECT_EQ(wait->GetFigure()->LinkedFigure(), trigger->GetFigure());
  ASSERT_EQ(PathsTo(wait).size(), 1u);
  ASSERT_EQ(PathsFrom(wait).size(), 1u);
  // The waiting place's figure ends the segment coming in, names it, and starts the next one.
  EXPECT_EQ(wait->GetPath(), PathsTo(wait)[0]);
  EXPECT_EQ(PathsFrom(wait)[0]->FirstFigure(), wait->GetFigure());
  EXPECT_EQ(map_->Paths()->Size(), 3);

  // The linked figure moves by the same distance and does not jump to the same spot: the trigger
  // goes by (0.05, -0.05), which takes the waiting place from (0.3, 0.5) to (0.35, 0.45).
  trigger->GetFigure()->SetPosition(0.35f, 0.25f, true, true, true, true);
  float x, y;
  wait->GetFigure()->GetPosition(&x, &y);
  EXPECT_NEAR(x, 0.35f, 1e-5);
  EXPECT_NEAR(y, 0.45f, 1e-5);
  EXPECT_EQ(Problems(), "");
}

// Two segments leave the timer: the normal one through 4 and the timeout through 6, 7 and 8. The
// abort joins the timer to its timeout path in the graph but adds no figure, so that path lists
// three: the timer, the point and the end.
TEST_F(BuildPathsTest, TimerStartsItsTimeoutPathThroughTheAbort) {
  NewStart(1, 0.1f, 0.5f);
  NewEmpty(2, 0.2f, 0.5f);
  auto* timer = new Timer(3, "t", 0.3f, 0.5f, nullptr, nullptr, nullptr, nullptr);
  NewEmpty(4, 0.4f, 0.5f);
  NewEnd(5, 0.5f, 0.5f);
  new Abort(6);
  Empty* timeout = NewEmpty(7, 0.35f, 0.45f);
  NewEnd(8, 0.4f, 0.4f);
  Chain({1, 2, 3, 4, 5});
  Chain({3, 6, 7, 8});

  map_->BuildPaths();

  ASSERT_EQ(PathsFrom(timer).size(), 2u);
  // Found through its own point, so the test does not depend on which of the two segments comes
  // first in the list.
  Path* timeout_path = timeout->GetPath();
  ASSERT_NE(timeout_path, nullptr);
  EXPECT_EQ(timeout_path->StartEdge(), timer);
  EXPECT_EQ(FiguresOf(timeout_path).front(), timer->GetFigure());
  EXPECT_EQ(timeout_path->FigureList()->Size(), 3);
  // Like the fork, the timer names the segment that comes in.
  EXPECT_EQ(timer->GetPath(), PathsTo(timer)[0]);
  EXPECT_EQ(Problems(), "");
}

// Each segment meets the bar at an attachment of its own that knows its side. Two inputs and three
// outputs make five paths, since none runs through the bar.
TEST_F(BuildPathsTest, SynchronisationAttachesInputsAndOutputsToItsSides) {
  auto* bar = new Synchronization(5, 0.4f, 0.5f, nullptr, 0);
  for (int i = 0; i < 2; ++i) {
    NewStart(1 + 10 * i, 0.1f, 0.4f + 0.2f * i);
    NewEmpty(2 + 10 * i, 0.2f, 0.4f + 0.2f * i);
    Chain({1 + 10 * i, 2 + 10 * i, 5});
  }
  for (int i = 0; i < 3; ++i) {
    NewEmpty(20 + i, 0.6f, 0.4f + 0.1f * i);
    NewEnd(30 + i, 0.7f, 0.4f + 0.1f * i);
    Chain({5, 20 + i, 30 + i});
  }

  map_->BuildPaths();

  auto* figure = static_cast<SynchronizationFigure*>(bar->GetFigure());
  EXPECT_EQ(figure->Inputs()->Size(), 2);
  EXPECT_EQ(figure->Outputs()->Size(), 3);
  for (Path* path : PathsTo(bar))
    EXPECT_EQ(dynamic_cast<SynchNullFigure*>(path->LastFigure())->Side(), kSynchInput);
  for (Path* path : PathsFrom(bar)) {
    EXPECT_EQ(dynamic_cast<SynchNullFigure*>(path->FirstFigure())->Side(), kSynchOutput);
  }
  EXPECT_EQ(map_->Paths()->Size(), 5);
  EXPECT_EQ(Problems(), "");
}

// Far more path starters than any fixed table would hold: every one still gets its path.
TEST_F(BuildPathsTest, MapWithManyStartPointsIsRebuiltInFull) {
  constexpr int kPaths = 450;
  for (int i = 0; i < kPaths; ++i) {
    // Spreads the starts from 0.02 to just under 1.92, so no two paths lie on each other.
    const float y = 0.02f + 1.9f * static_cast<float>(i) / kPaths;
    // Each path takes three load numbers in a row: 1 to 3 for the first, 1348 to 1350 for the
    // last.
    NewStart(3 * i + 1, 0.1f, y);
    NewEmpty(3 * i + 2, 0.2f, y);
    NewEnd(3 * i + 3, 0.3f, y);
    Chain({3 * i + 1, 3 * i + 2, 3 * i + 3});
  }

  map_->BuildPaths();

  ASSERT_EQ(map_->Paths()->Size(), kPaths);
  // Looks at the very last end point, load number 1350, since a rebuild that gave up early would
  // miss it.
  EXPECT_EQ(
      map_->GetHypergraph()->FindEdgeByLoadNumber(3 * kPaths)->GetPath()->FigureList()->Size(), 3);
  EXPECT_EQ(Problems(), "");
}

// A malformed file can give a circle of points that no start reaches, or a fork whose branch
// runs straight into a join; neither may hang or crash the rebuild.
TEST_F(BuildPathsTest, MalformedGraphsAreRebuiltWithoutHanging) {
  // The graph is the circle 1, 2, 3, 1 without any start point. The fork and the join both begin
  // and end segments, so the circle falls into two: fork to join with no point between, and join
  // through point 3 back to the fork.
  auto* fork = new OrFork(1, "f", 0.3f, 0.5f, nullptr, 0);
  auto* join = new OrJoin(2, 0.5f, 0.5f, nullptr, 0);
  NewEmpty(3, 0.4f, 0.5f);
  Connect(1, 2);
  Chain({2, 3, 1});

  map_->BuildPaths();

  ASSERT_EQ(PathsFrom(fork).size(), 1u);
  EXPECT_EQ(PathsFrom(fork)[0]->EndEdge(), join);
  ASSERT_EQ(PathsFrom(join).size(), 1u);
  EXPECT_EQ(PathsFrom(join)[0]->EndEdge(), fork);
}

// A stub's output that leads back into its own input through a point that ends no segment: the
// one segment starts and ends at the stub, which it lists once, and the map goes cleanly.
TEST_F(BuildPathsTest, SegmentFromAStubBackIntoItLeavesWithTheStub) {
  // The point lies on the circle but ends no segment, so the walk has to go on from it to the
  // stub, where it started.
  Empty* point = NewEmpty(1, 0.3f, 0.5f);
  auto* stub = new Stub(2, "ring", 0.4f, 0.5f, nullptr, kStaticStub, 0, nullptr);
  Chain({1, 2, 1});

  map_->BuildPaths();

  auto* figure = static_cast<StubFigure*>(stub->GetFigure());
  ASSERT_EQ(map_->Paths()->Size(), 1);
  Path* path = map_->Paths()->GetAt(0);
  // The stub's figure stands at the front only and is not repeated at the end, although the stub
  // is both start and end of the path.
  EXPECT_EQ(FiguresOf(path), (std::vector<Figure*>{figure, point->GetFigure()}));
  EXPECT_EQ(figure->GetPaths()->Size(), 1);
  // Deleted here and not later, so that trouble while the map goes shows up in this test and the
  // display manager still exists at that point.
  delete map_;
  map_ = nullptr;
}

// The map's paths let go of their figures before the elements go, so a figure that a path lists
// twice, or lists without naming the path, is no trap when the map is deleted.
TEST_F(BuildPathsTest, MapGoesCleanlyWhateverItsPathsStillList) {
  NewStart(1, 0.2f, 0.5f);
  Empty* point = NewEmpty(2, 0.3f, 0.5f);
  NewEnd(3, 0.4f, 0.5f);
  Chain({1, 2, 3});
  map_->BuildPaths();
  Path* path = map_->Paths()->GetAt(0);
  // The figure is already in this path from the rebuild, so the path now lists it twice.
  path->AddFigure(point->GetFigure());
  // A path that BuildPaths did not make; it lists the point's figure as well, next to the path
  // that already holds it.
  auto* stranger = new Path(gDisplayManager, true);
  stranger->AddFigure(point->GetFigure());

  // There is no check after this: the test passes if the deletion runs through, with the display
  // manager still in place.
  delete map_;
  map_ = nullptr;
}

}  // namespace
