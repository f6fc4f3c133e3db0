// Drawing paths with the path tool and keeping the path splines in step with the path model:
// placing new figures, splitting and merging paths, path ends beside waiting places.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/figure.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/path_start_marker.h"
#include "editor_fixture.h"
#include "paths/empty.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "support/figure_consistency.h"
#include "support/map_consistency.h"
#include "support/scripted_toolkit.h"

namespace {

struct Spot {
  // Float map coordinates. Tests write these as literals, so positions are compared through
  // ExpectAt with a tolerance rather than for equality.
  float x;
  float y;
};

// A figure that belongs to no element, as the attachments at the ends of a branch do.
class Attachment : public Figure {
 public:
  Attachment(float x, float y) { StorePosition(x, y); }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }
};

class PathDrawingTest : public EditorTest {
 protected:
  // The base fixture comes first because editor_ is used right after it. gShowPathLabels is global
  // and one test sets it to 1, so it is put back to 0 here. With labels off, drawing a path asks
  // for no name. The script is reset last, so a test counts its own toolkit calls only.
  void SetUp() override {
    EditorTest::SetUp();
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
    SetFigureConsistencyCheck(CheckPathFigures);
    gShowPathLabels = 0;
    Script().Reset();
  }

  // The hook is a global too, so it is taken out before the base class dismantles the editor.
  // CheckPathFigures is then not in force during that work, nor in tests of other fixtures run in
  // the same process.
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    EditorTest::TearDown();
  }

  // An empty result means the map is consistent. Tests compare with an empty vector instead of
  // checking a flag, so a failure prints the problems themselves.
  std::vector<std::string> Problems() { return CheckMapConsistency(map_); }

  // Draws a new path click by click, checking the map after every click; returns its Path.
  Path* Draw(const std::vector<Spot>& clicks) {
    // Without this a second Draw in the same test would start with the previous path still
    // current, and its clicks could extend that path instead of making a new one.
    editor_->SetCurrentPath(nullptr);
    editor_->StartPathLine(clicks[0].x, clicks[0].y);
    // The first click only starts a line, so a path exists from the second click on. One click
    // alone skips this loop and the result is null. An empty click list is not allowed, because
    // clicks[0] is read unconditionally.
    for (std::size_t i = 1; i < clicks.size(); ++i) {
      editor_->AddPathPoint(clicks[i].x, clicks[i].y);
      EXPECT_EQ(Problems(), std::vector<std::string>{}) << "after click " << i;
    }
    return editor_->CurrentPath();
  }

  // The elements of a path from its start element, following the path model.
  static std::vector<Hyperedge*> Elements(Path* path) {
    std::vector<Hyperedge*> elements;
    // The walk stops at the end element even if the model continues beyond it, which keeps it
    // inside this path when paths are joined. If the end element is null or not on the way, it
    // runs until NextEdge returns null.
    for (Hyperedge* element = path->StartEdge(); element != nullptr;
         element = element->NextEdge()) {
      elements.push_back(element);
      if (element == path->EndEdge()) break;
    }
    return elements;
  }

  static std::vector<Figure*> Figures(Path* path) {
    std::vector<Figure*> figures;
    // The list carries its own cursor, so this must not be called from inside another walk over
    // the same list. The copy also lets a test compare the order after the list has changed.
    Cltn<Figure*>* list = path->FigureList();
    for (list->Reset(); !list->IsDone(); list->Advance()) figures.push_back(list->CurrentItem());
    return figures;
  }

  // Comparing this for Elements(path) with Figures(path) is the central check of these tests: the
  // spline must hold exactly the elements' figures, in model order, with none extra and none
  // missing.
  static std::vector<Figure*> FiguresOf(const std::vector<Hyperedge*>& elements) {
    std::vector<Figure*> figures;
    for (Hyperedge* element : elements) figures.push_back(element->GetFigure());
    return figures;
  }

  static Spot At(Hyperedge* element) {
    Spot spot{};
    element->GetFigure()->GetPosition(&spot.x, &spot.y);
    return spot;
  }

  static void ExpectAt(Hyperedge* element, float x, float y) {
    const Spot spot = At(element);
    // Midpoints and offsets are computed in float, so 0.2 and 0.6 need not average to exactly the
    // literal 0.4f. The element number in the message tells which point is off.
    EXPECT_NEAR(spot.x, x, 1e-5f) << "h" << element->Number();
    EXPECT_NEAR(spot.y, y, 1e-5f) << "h" << element->Number();
  }

  // A new empty point wired in right after `element`, its figure not placed yet.
  Empty* SpliceAfter(Hyperedge* element) {
    // Only the first target is used, so `element` must have one; the end point of a path does not
    // qualify.
    Node* old_node = element->TargetNodes()->GetAt(0);
    auto* empty = new Empty();
    Node* node = new Node(kNodeAfterEmpty);
    // The order of the chain afterwards is element, new node, empty point, old node, next element.
    // The old node is remembered before the replacement, because the following element stays wired
    // to it and the empty point has to lead there.
    element->ReplaceTarget(old_node, node);
    empty->AttachSource(node);
    empty->AttachTarget(old_node);
    return empty;
  }

  Map* map_ = nullptr;
};

// ==== The path tool ===================================================================

TEST_F(PathDrawingTest, TwoClicksLayStartEmptyAndEndPointThenEachClickMovesTheEnd) {
  editor_->StartPathLine(0.2f, 0.5f);
  // After one click there is only the line in progress: no Path is current yet. The second click
  // turns it into a path and clears gPathInProgress.
  ASSERT_NE(gPathInProgress, nullptr);
  EXPECT_EQ(editor_->CurrentPath(), nullptr);

  editor_->AddPathPoint(0.6f, 0.5f);
  EXPECT_EQ(gPathInProgress, nullptr);
  Path* path = editor_->CurrentPath();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(map_->Paths()->Size(), 1);
  std::vector<Hyperedge*> elements = Elements(path);
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0]->EdgeType(), kEdgeStart);
  EXPECT_EQ(elements[1]->EdgeType(), kEdgeEmpty);
  EXPECT_EQ(elements[2]->EdgeType(), kEdgeResult);
  EXPECT_EQ(Figures(path), FiguresOf(elements));
  ExpectAt(elements[0], 0.2f, 0.5f);
  // The empty point laid with the second click stands halfway between the two clicks: (0.2 + 0.6)
  // / 2 = 0.4.
  ExpectAt(elements[1], 0.4f, 0.5f);
  ExpectAt(elements[2], 0.6f, 0.5f);

  // The end point is the figure being drawn: marked, active and the only one selected.
  HyperedgeFigure* end_figure = elements[2]->GetFigure();
  EXPECT_TRUE(end_figure->IsSelected());
  EXPECT_EQ(editor_->ActiveFigure(), end_figure);
  EXPECT_EQ(gSelectedFigure, end_figure);
  EXPECT_EQ(editor_->Selection()->Size(), 1);
  ASSERT_NE(gCurrentPathLabel, nullptr);
  EXPECT_STREQ(gCurrentPathLabel->GetLabel(), "_");
  EXPECT_EQ(elements[1]->GetPathLabel(), gCurrentPathLabel);
  EXPECT_TRUE(map_->PathLabels()->Includes(gCurrentPathLabel));
  EXPECT_EQ(Problems(), std::vector<std::string>{});

  // From the third click on nothing is halved. The new empty point takes the end point's old place
  // at 0.6 and the end point moves on to 0.8. It keeps its figure, which is why end_figure is
  // still the one selected.
  editor_->AddPathPoint(0.8f, 0.5f);
  EXPECT_EQ(editor_->CurrentPath(), path);
  elements = Elements(path);
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_EQ(elements[2]->EdgeType(), kEdgeEmpty);
  ExpectAt(elements[2], 0.6f, 0.5f);
  ExpectAt(elements[3], 0.8f, 0.5f);
  EXPECT_EQ(elements[3]->GetFigure(), end_figure);
  EXPECT_EQ(elements[2]->GetPathLabel(), elements[1]->GetPathLabel());
  EXPECT_EQ(Figures(path), FiguresOf(elements));
  EXPECT_EQ(editor_->Selection()->Size(), 1);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(PathDrawingTest, EveryClickAddsOnePointWhereTheEndPointWas) {
  std::vector<Spot> clicks;
  // The height alternates between 0.4 and 0.6, so a point placed from the wrong click shows up in
  // y as well as in x.
  for (int i = 0; i < 12; ++i)
    clicks.push_back({0.1f + 0.1f * static_cast<float>(i), i % 2 == 0 ? 0.4f : 0.6f});
  Path* path = Draw(clicks);
  ASSERT_NE(path, nullptr);

  const std::vector<Hyperedge*> elements = Elements(path);
  // Twelve clicks give 13 elements: the start point, the halfway point, ten empty points and the
  // end point. The second click lays two elements, and each later one adds a single element.
  ASSERT_EQ(elements.size(), clicks.size() + 1);
  EXPECT_EQ(Figures(path), FiguresOf(elements));
  ExpectAt(elements.front(), clicks[0].x, clicks[0].y);
  ExpectAt(elements[1], (clicks[0].x + clicks[1].x) / 2.0f, (clicks[0].y + clicks[1].y) / 2.0f);
  // Element i stands at click i - 1, since the halfway point takes index 1 without a click of its
  // own. Element 2, for example, is where click 1 had put the end point.
  for (std::size_t i = 2; i < clicks.size(); ++i)
    ExpectAt(elements[i], clicks[i - 1].x, clicks[i - 1].y);
  ExpectAt(elements.back(), clicks.back().x, clicks.back().y);
  for (std::size_t i = 1; i + 1 < elements.size(); ++i) {
    EXPECT_EQ(elements[i]->EdgeType(), kEdgeEmpty);
    EXPECT_EQ(elements[i]->GetPathLabel(), elements[1]->GetPathLabel());
  }
  // Thirteen elements in a row have twelve nodes between them, which happens to equal the number
  // of clicks.
  EXPECT_EQ(map_->GetHypergraph()->Nodes()->Size(), static_cast<int>(clicks.size()));
  EXPECT_TRUE(path->IsChanged());
}

TEST_F(PathDrawingTest, AClickChangesNothingWhenTheCurrentPathEndsInAnotherElement) {
  Path* path = Draw({{0.2f, 0.5f}, {0.6f, 0.5f}});
  std::vector<Hyperedge*> elements = Elements(path);
  // The path now ends in an empty point although the result element is still in the model. The
  // path tool extends a path only at an end point, so the next click must leave figures, edges and
  // positions alone.
  path->SetEndEdge(elements[1]);

  editor_->AddPathPoint(0.9f, 0.9f);

  EXPECT_EQ(path->FigureList()->Size(), 3);
  EXPECT_EQ(map_->GetHypergraph()->Edges()->Size(), 3);
  ExpectAt(elements[2], 0.6f, 0.5f);
  // The true end is restored before the consistency check, because the path was bent only for the
  // click.
  path->SetEndEdge(elements[2]);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(PathDrawingTest, WithShowPathLabelsTheNewPathIsNamedAtOnce) {
  gShowPathLabels = 1;
  Script().QueueInputText(true, "main route");
  Path* path = Draw({{0.2f, 0.5f}, {0.6f, 0.5f}});
  // The blank of the typed name is dropped: "main route" is stored as "mainroute". The answer must
  // be queued before drawing, as the question comes up while the path is being made.
  EXPECT_STREQ(Elements(path)[1]->GetPathLabel()->GetLabel(), "mainroute");
  EXPECT_EQ(Script().CountOf("InputText"), 1);
  EXPECT_EQ(Script().PendingAnswers(), 0u);
}

TEST_F(PathDrawingTest, TwoDrawnPathsAreSeparateSplinesWithTheirOwnLabels) {
  Path* first = Draw({{0.2f, 0.3f}, {0.6f, 0.3f}, {0.8f, 0.3f}});
  Path* second = Draw({{0.2f, 0.7f}, {0.6f, 0.7f}});
  ASSERT_NE(first, second);
  EXPECT_EQ(map_->Paths()->Size(), 2);
  EXPECT_NE(Elements(first)[1]->GetPathLabel(), Elements(second)[1]->GetPathLabel());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(PathDrawingTest, StartNewPathMakesAPathAndALabelCurrent) {
  PathLabel* label = editor_->StartNewPath();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(gCurrentPathLabel, label);
  // A path begun this way carries "-", whereas the path tool gives a new path the label "_".
  EXPECT_STREQ(label->GetLabel(), "-");
  EXPECT_TRUE(map_->PathLabels()->Includes(label));
  ASSERT_NE(editor_->CurrentPath(), nullptr);
  EXPECT_TRUE(map_->Paths()->Includes(editor_->CurrentPath()));
  EXPECT_TRUE(editor_->CurrentPath()->FigureList()->IsEmpty());
}

// ==== Placing new figures =============================================================

enum class Placement {
  kBefore,
  kEmptyBefore,
  kEmptyAfter,
  kBetween,
  kEndAfter,
  kEndBetween,
  kEmptyAtFork,
  kAppendNearFork
};

// One row of the placement table: the operation to run, the position the new figure must get, and
// its zero-based place in the spline.
struct PlacementCase {
  const char* name;
  Placement placement;
  Spot expected;
  int index;  // in the path's figure list
};

class PlacementTest : public PathDrawingTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PutsTheNewFigureAtItsPlaceOnTheCurrentPath) {
  const PlacementCase& c = GetParam();
  // S (0.2, 0.5), E1 (0.4, 0.5), E2 (0.6, 0.5), R (1.0, 0.5).
  Path* path = Draw({{0.2f, 0.5f}, {0.6f, 0.5f}, {1.0f, 0.5f}});
  std::vector<Hyperedge*> e = Elements(path);
  ASSERT_EQ(e.size(), 4u);
  // Seven operations place a point that is already wired in between E1 and E2. The append case
  // uses a point outside the model, so its figure has to be taken off the map again before the
  // final check.
  const bool spliced = c.placement != Placement::kAppendNearFork;
  Empty* added = spliced ? SpliceAfter(e[1]) : new Empty();

  switch (c.placement) {
    case Placement::kBefore:
      editor_->PlaceBefore(added, e[2]);
      break;
    case Placement::kEmptyBefore:
      editor_->PlaceEmptyBefore(added, e[2]);
      break;
    case Placement::kEmptyAfter:
      editor_->PlaceEmptyAfter(added, e[1]);
      break;
    case Placement::kBetween:
      editor_->PlaceBetween(added, e[1], e[2]);
      break;
    case Placement::kEndAfter:
      editor_->PlaceEndAfter(added, e[1]);
      break;
    case Placement::kEndBetween:
      editor_->PlaceEndBetween(added, e[1]);
      break;
    case Placement::kEmptyAtFork:
      editor_->PlaceEmptyAtFork(added, e[1], e[2]);
      break;
    case Placement::kAppendNearFork:
      editor_->AppendEmptyNearFork(added, e[3]);
      break;
  }

  ExpectAt(added, c.expected.x, c.expected.y);
  EXPECT_EQ(added->GetFigure()->GetPath(), path);
  EXPECT_EQ(path->FigureList()->IndexOf(added->GetFigure()), c.index);
  // The four drawn figures and the new one; a figure added twice would make six.
  EXPECT_EQ(path->FigureList()->Size(), 5);
  EXPECT_TRUE(path->IsChanged());
  if (spliced) {
    EXPECT_EQ(Figures(path), FiguresOf(Elements(path)));
  } else {
    added->RemoveFromMap();  // an empty point alone is no path; it was placed only to be measured
  }
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The new point sits between E1 at 0.4 and E2 at 0.6, hence index 2. Before takes E2's own place,
// and EmptyAtFork takes E1's. EmptyBefore, EmptyAfter, Between and EndBetween give the midpoint,
// 0.5. EndAfter stands 0.04 right of and below E1, at (0.44, 0.54). AppendNearFork is offset by
// the same amount from R, at (1.04, 0.54), and goes last in the list.
INSTANTIATE_TEST_SUITE_P(
    Operations, PlacementTest,
    ::testing::Values(PlacementCase{"Before", Placement::kBefore, {0.6f, 0.5f}, 2},
                      PlacementCase{"EmptyBefore", Placement::kEmptyBefore, {0.5f, 0.5f}, 2},
                      PlacementCase{"EmptyAfter", Placement::kEmptyAfter, {0.5f, 0.5f}, 2},
                      PlacementCase{"Between", Placement::kBetween, {0.5f, 0.5f}, 2},
                      PlacementCase{"EndAfter", Placement::kEndAfter, {0.44f, 0.54f}, 2},
                      PlacementCase{"EndBetween", Placement::kEndBetween, {0.5f, 0.5f}, 2},
                      PlacementCase{"EmptyAtFork", Placement::kEmptyAtFork, {0.4f, 0.5f}, 2},
                      PlacementCase{
                          "AppendNearFork", Placement::kAppendNearFork, {1.04f, 0.54f}, 4}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(PathDrawingTest, PlacementKeepsFiguresWithinTheMapArea) {
  // The append offset of 0.04 would carry the point from 1.97 to 2.01 in both directions, so it
  // has to be held at the limit in x and in y.
  Path* path = Draw({{0.2f, 0.5f}, {1.97f, 1.97f}});
  std::vector<Hyperedge*> e = Elements(path);
  Empty* added = new Empty();
  editor_->AppendEmptyNearFork(added, e[2]);
  ExpectAt(added, kMapAreaMax, kMapAreaMax);
  added->RemoveFromMap();
}

// ==== Splitting and merging ===========================================================

TEST_F(PathDrawingTest, SplittingAndMergingAgainLeavesOnePathWithTheSameFigures) {
  Path* path =
      Draw({{0.1f, 0.5f}, {0.3f, 0.5f}, {0.5f, 0.5f}, {0.7f, 0.5f}, {0.9f, 0.5f}, {1.1f, 0.5f}});
  const std::vector<Hyperedge*> e = Elements(path);
  ASSERT_EQ(e.size(), 7u);
  // The figure pointers are kept from before the split. Finding the same ones after the merge
  // shows that figures are moved between paths, not made anew.
  const std::vector<Figure*> figures = Figures(path);
  PathLabel* label = e[1]->GetPathLabel();

  // The cut falls between the two neighbours given: elements 0 to 3 stay in the first half and 4
  // to 6 go to the second. The start and end points are elements 0 and 6.
  editor_->SplitPath(e[3], e[4]);

  ASSERT_EQ(map_->Paths()->Size(), 2);
  // The paths are looked up through the elements, so the test does not depend on which half keeps
  // the old Path object.
  Path* first = e[3]->GetPath();
  Path* second = e[4]->GetPath();
  ASSERT_NE(first, second);
  EXPECT_EQ(first->StartEdge(), e[0]);
  EXPECT_EQ(first->EndEdge(), e[3]);
  EXPECT_EQ(second->StartEdge(), e[4]);
  EXPECT_EQ(second->EndEdge(), e[6]);
  EXPECT_EQ(Figures(first), std::vector<Figure*>(figures.begin(), figures.begin() + 4));
  EXPECT_EQ(Figures(second), std::vector<Figure*>(figures.begin() + 4, figures.end()));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e[i]->GetPath(), first);
  for (int i = 4; i < 7; ++i) EXPECT_EQ(e[i]->GetPath(), second);
  // The second half takes a label of its own, a copy of the old text.
  EXPECT_EQ(e[2]->GetPathLabel(), label);
  EXPECT_NE(e[4]->GetPathLabel(), label);
  EXPECT_STREQ(e[4]->GetPathLabel()->GetLabel(), label->GetLabel());
  EXPECT_EQ(e[5]->GetPathLabel(), e[4]->GetPathLabel());
  EXPECT_TRUE(first->IsChanged());
  EXPECT_TRUE(second->IsChanged());
  EXPECT_EQ(Problems(), std::vector<std::string>{});

  // The arguments are the last element of the first half and the first element of the second. The
  // merged path is then read from CurrentPath, since the merge leaves it current and earlier Path
  // pointers may no longer be the right ones.
  editor_->MergePaths(e[3], e[4]);

  ASSERT_EQ(map_->Paths()->Size(), 1);
  Path* merged = editor_->CurrentPath();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(map_->Paths()->FirstItem(), merged);
  EXPECT_EQ(Figures(merged), figures);
  EXPECT_EQ(merged->StartEdge(), e[0]);
  EXPECT_EQ(merged->EndEdge(), e[6]);
  for (Hyperedge* element : e) EXPECT_EQ(element->GetPath(), merged);
  // Only the empty points between start and end carry labels. After the merge they are all back on
  // the first half's label, so the copy made by the split is no longer used on the path.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(e[i]->GetPathLabel(), label);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(PathDrawingTest, SplittingMovesFiguresWithoutAnElementAlong) {
  Path* path = Draw({{0.1f, 0.5f}, {0.5f, 0.5f}, {0.9f, 0.5f}});
  const std::vector<Hyperedge*> e = Elements(path);
  auto* attachment = new Attachment(0.7f, 0.5f);  // not an element's: no walk reaches it
  // A figure's path pointer and the path's figure list are two separate records. Both must be set,
  // or the figure and the spline would disagree.
  attachment->SetPath(path, true);
  path->AddAfter(attachment, e[2]->GetFigure());

  editor_->SplitPath(e[1], e[2]);

  Path* second = e[2]->GetPath();
  EXPECT_EQ(attachment->GetPath(), second);
  // The spline is S, E1, E2, attachment, R, and the cut lies before E2. The second half is
  // therefore E2, attachment, R, with the attachment at index 1.
  EXPECT_EQ(second->FigureList()->IndexOf(attachment), 1);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  // The attachment belongs to the test, so it leaves the spline before it is deleted; otherwise
  // the path would keep a pointer to a dead figure.
  second->RemoveFigure(attachment);
  delete attachment;
}

TEST_F(PathDrawingTest, MergingAPathWithItselfChangesNothing) {
  Path* path = Draw({{0.1f, 0.5f}, {0.5f, 0.5f}, {0.9f, 0.5f}});
  const std::vector<Hyperedge*> e = Elements(path);
  // The end and the start of one path are given here, which would close it into a loop. Both
  // elements report the same path, and the merge must then leave it as it is.
  editor_->MergePaths(e[3], e[0]);
  EXPECT_EQ(map_->Paths()->Size(), 1);
  EXPECT_EQ(e[0]->GetPath(), path);
  EXPECT_EQ(path->FigureList()->Size(), 4);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// A thread function takes a single pointer, so the arguments travel in this struct. It may live on
// the caller's stack because the thread is joined before the caller goes on.
struct SplitJob {
  DisplayManager* editor;
  Hyperedge* a;
  Hyperedge* b;
};

// Runs the split and the merge on a thread whose stack is far too small for a walk that
// recursed once per element.
void SplitAndMergeOnSmallStack(SplitJob* job) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // 256 KB is 262144 bytes. Spread over a path of 8003 elements that is less than 33 bytes for
  // each, too little for one call frame per element.
  pthread_attr_setstacksize(&attributes, 256 * 1024);
  pthread_t thread;
  // The lambda captures nothing, so that it converts to the plain function pointer pthread_create
  // expects.
  auto run = [](void* argument) -> void* {
    auto* work = static_cast<SplitJob*>(argument);
    work->editor->SplitPath(work->a, work->b);
    work->editor->MergePaths(work->a, work->b);
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, run, job), 0);
  // The join makes the thread's changes visible to the test. No locking is needed, as the test
  // touches neither map nor editor in the meantime.
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

TEST_F(PathDrawingTest, SplitAndMergeWalkALongPathWithoutDeepRecursion) {
  constexpr int kPoints = 8000;
  Path* path = Draw({{0.1f, 0.5f}, {0.2f, 0.5f}});
  std::vector<Hyperedge*> e = Elements(path);
  Hyperedge* end_point = e[2];

  // Points are added straight to the model, without the path tool, to keep the setup linear.
  path->RemoveFigure(end_point->GetFigure());
  // This node stays in front of the end point throughout. Each new point takes it over as its
  // target, while the point before it is given a fresh node.
  Node* into_end = end_point->SourceNodes()->GetAt(0);
  Hyperedge* last = e[1];
  gCurrentPathLabel = e[1]->GetPathLabel();
  for (int i = 0; i < kPoints; ++i) {
    auto* empty = new Empty();
    Node* node = new Node(kNodeAfterEmpty);
    last->ReplaceTarget(into_end, node);
    empty->AttachSource(node);
    empty->AttachTarget(into_end);
    // The points are spread from x = 0.2 to just under 1.9, within the map area. The position is
    // only stored, as no spline neighbours have to be redrawn yet.
    empty->GetFigure()->StorePosition(0.2f + 1.7f * static_cast<float>(i) / kPoints, 0.5f);
    empty->GetFigure()->SetPath(path, true);
    path->AddFigure(empty->GetFigure());
    last = empty;
  }
  // AddFigure appends. Taking the end figure out before the loop and adding it back last keeps the
  // spline in model order without searching for a place at each point.
  path->AddFigure(end_point->GetFigure());
  ASSERT_EQ(Problems(), std::vector<std::string>{});

  e = Elements(path);
  ASSERT_EQ(e.size(), static_cast<std::size_t>(kPoints + 3));
  const std::vector<Figure*> figures = Figures(path);
  // With 8003 elements the middle is 4001, so each call has thousands of elements to walk on
  // either side of the cut.
  const std::size_t middle = e.size() / 2;
  SplitJob job{editor_, e[middle], e[middle + 1]};
  SplitAndMergeOnSmallStack(&job);

  ASSERT_EQ(map_->Paths()->Size(), 1);
  Path* merged = editor_->CurrentPath();
  EXPECT_EQ(Figures(merged), figures);
  EXPECT_EQ(e.front()->GetPath(), merged);
  EXPECT_EQ(e.back()->GetPath(), merged);
  EXPECT_EQ(e[middle + 1]->GetPathLabel(), e[1]->GetPathLabel());
  EXPECT_EQ(Problems(), std::vector<std::string>{});

  // Split again and leave it split: each half reaches its own end.
  editor_->SplitPath(e[middle], e[middle + 1]);
  // The first half holds elements 0 to 4001, which is 4002 figures; the second holds the remaining
  // 8003 - 4001 - 1 = 4001.
  EXPECT_EQ(e.front()->GetPath()->FigureList()->Size(), static_cast<int>(middle + 1));
  EXPECT_EQ(e.back()->GetPath()->FigureList()->Size(), static_cast<int>(e.size() - middle - 1));
  EXPECT_EQ(e[middle + 1]->GetPath(), e.back()->GetPath());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// ==== Attachment figures at a path's ends =============================================

TEST_F(PathDrawingTest, OnlyAttachmentFiguresAreDroppedFromAPathsEnds) {
  Path* path = Draw({{0.2f, 0.5f}, {0.6f, 0.5f}});
  const std::vector<Hyperedge*> e = Elements(path);
  auto* head = new Attachment(0.1f, 0.5f);
  auto* tail = new Attachment(0.7f, 0.5f);
  head->SetPath(path, true);
  tail->SetPath(path, true);
  path->AddAtStart(head);
  path->AddFigure(tail);

  // The element passed only tells which path is meant. The last figure is the attachment at the
  // tail, so that one goes and the head attachment remains.
  editor_->DeleteLastFigureOfPath(e[2]);
  EXPECT_EQ(Figures(path),
            (std::vector<Figure*>{head, e[0]->GetFigure(), e[1]->GetFigure(), e[2]->GetFigure()}));
  editor_->DeleteFirstFigureOfPath(e[1]);
  EXPECT_EQ(Figures(path), FiguresOf(e));

  // An element's figure belongs to its element and is never deleted here.
  editor_->DeleteLastFigureOfPath(e[2]);
  editor_->DeleteFirstFigureOfPath(e[1]);
  EXPECT_EQ(Figures(path), FiguresOf(e));
  EXPECT_EQ(Problems(), std::vector<std::string>{});

  auto* bar = new Attachment(0.7f, 0.5f);
  bar->SetPath(path, true);
  path->AddFigure(bar);
  // The end element is cleared so that the next call can be seen to set it. DeletePathEnd drops
  // the bar after the end point and records its second argument, e[2], as the path's end.
  path->SetEndEdge(nullptr);
  editor_->DeletePathEnd(e[1], e[2]);
  EXPECT_EQ(path->EndEdge(), e[2]);
  EXPECT_EQ(Figures(path), FiguresOf(e));
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// ==== Path ends beside waiting places =================================================

struct NearCase {
  const char* name;
  Spot end;       // where the end point is drawn
  Spot expected;  // where it goes beside the start point at (1.0, 1.0)
};

class NearWaitingPlaceTest : public PathDrawingTest,
                             public ::testing::WithParamInterface<NearCase> {};

TEST_P(NearWaitingPlaceTest, TheEndGoesBesideTheWaitingPlaceOnItsSideAndTheyMoveTogether) {
  const NearCase& c = GetParam();
  // The side is chosen from where the end point is drawn relative to (1.0, 1.0), so its path is
  // drawn at the position under test and the other path starts at that fixed point.
  Path* ending = Draw({{0.1f, 0.1f}, {c.end.x, c.end.y}});
  Path* starting = Draw({{1.0f, 1.0f}, {1.5f, 1.0f}});
  Hyperedge* end_point = ending->EndEdge();
  Hyperedge* start = starting->StartEdge();

  editor_->PlaceNearWaitingPlace(end_point, start);

  ExpectAt(end_point, c.expected.x, c.expected.y);
  EXPECT_EQ(end_point->GetFigure()->LinkedFigure(), start->GetFigure());
  EXPECT_EQ(start->GetFigure()->LinkedFigure(), end_point->GetFigure());
  EXPECT_TRUE(ending->IsChanged());
  EXPECT_TRUE(starting->IsChanged());

  // The start point moves by (0.1, 0.2). The linked end point must move by the same amount and
  // keep its small distance. Unlinking afterwards has to clear the link on both figures.
  start->GetFigure()->SetPosition(1.1f, 1.2f, true, true, true, true);
  ExpectAt(end_point, c.expected.x + 0.1f, c.expected.y + 0.2f);

  editor_->UnlinkFigures(end_point, start);
  EXPECT_EQ(end_point->GetFigure()->LinkedFigure(), nullptr);
  EXPECT_EQ(start->GetFigure()->LinkedFigure(), nullptr);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

// The larger distance decides the side. Left is drawn 0.5 away in x and 0.1 in y, so it goes
// beside the point horizontally, 0.0111 away. In the two ties both distances are exactly 0.25,
// values a float holds without rounding, and the vertical side wins: above for (0.75, 0.75), below
// for (1.25, 1.25).
INSTANTIATE_TEST_SUITE_P(
    Sides, NearWaitingPlaceTest,
    ::testing::Values(NearCase{"Left", {0.5f, 0.9f}, {1.0f - 0.0111f, 1.0f}},
                      NearCase{"Right", {1.6f, 1.1f}, {1.0f + 0.0111f, 1.0f}},
                      NearCase{"Above", {0.9f, 0.5f}, {1.0f, 1.0f - 0.0111f}},
                      NearCase{"Below", {1.1f, 1.6f}, {1.0f, 1.0f + 0.0111f}},
                      NearCase{"TieGoesAbove", {0.75f, 0.75f}, {1.0f, 1.0f - 0.0111f}},
                      NearCase{"TieGoesBelow", {1.25f, 1.25f}, {1.0f, 1.0f + 0.0111f}}),
    [](const ::testing::TestParamInfo<NearCase>& info) { return std::string(info.param.name); });

}  // namespace
