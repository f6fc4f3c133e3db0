// Picking, selecting, moving and deleting element figures through the editor state.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "editor_fixture.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "support/map_consistency.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

// A figure without size or drawing: its bounds shrink to its position, so picking and rubber band
// results depend only on where a test placed it.
class MarkFigure : public HyperedgeFigure {
 public:
  explicit MarkFigure(Hyperedge* element) : HyperedgeFigure(element) {}
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override {
    *x_min = *x_max = x_;
    *y_min = *y_max = y_;
  }
  void Draw(Presentation*) override {}
};

// How a piece answers Delete.
enum class DeleteKind {
  kRefuse,     // 0, nothing deleted
  kBridge,     // takes itself out of its path: its neighbours are joined
  kWholePath,  // deletes every element and node of its path, itself included
};

// A path element of any kind, placed where the test says, that notes each Delete and Edit.
class Piece : public Hyperedge {
 public:
  Piece(int type, const std::string& name, float x, float y, std::vector<std::string>* log)
      : type_(type), name_(name), log_(log) {
    figure_ = new MarkFigure(this);
    figure_->StorePosition(x, y);
  }
  ~Piece() override {
    // Gives back the reference taken in HoldLabel; pieces that never held a label have nothing to
    // return.
    if (label != nullptr) label->Release();
  }

  // An empty point holds its path's label, as the real ones do.
  void HoldLabel(PathLabel* path_label) {
    label = path_label;
    label->AddReference();
  }

  int EdgeType() const override { return type_; }
  void SaveXMLDetails(FILE*) override {}
  PathLabel* GetPathLabel() override { return label; }
  int Edit() override {
    // Logs the call and answers what the test has chosen. The editor takes 1 as a change to the
    // design, and the default 2 as none.
    log_->push_back("edit " + name_);
    return edit_result;
  }

  int Delete() override {
    // Logged before anything is deleted, because Bridge and DeleteWholePath destroy this object:
    // after either returns, no member may be read. The log belongs to the fixture and outlives the
    // piece.
    log_->push_back(name_);
    switch (delete_kind) {
      case DeleteKind::kRefuse:
        return 0;
      case DeleteKind::kBridge:
        Bridge();
        return 1;
      case DeleteKind::kWholePath:
        DeleteWholePath();
        return 1;
    }
    return 0;
  }

  DeleteKind delete_kind = DeleteKind::kRefuse;
  int edit_result = 2;
  PathLabel* label = nullptr;

 private:
  // Needs a source node, a target node and a following element, so it suits pieces inside a path,
  // not the first or last one.
  void Bridge() {
    Hypergraph* graph = GetMap()->GetHypergraph();
    Node* in = SourceNodes()->GetAt(0);
    Node* out = TargetNodes()->GetAt(0);
    // The next element is moved to the incoming node while out still leads to it; only then can
    // out be removed. From A-in-this-out-B this leaves A-in-B.
    out->NextEdge()->ReplaceSource(out, in);
    graph->RemoveNode(out);
    graph->RemoveEdge(this);  // deletes this piece
  }

  void DeleteWholePath() {
    // Kept in a local because this piece is itself deleted in the last loop, after which GetMap()
    // could not be called.
    Hypergraph* graph = GetMap()->GetHypergraph();
    Hyperedge* first = this;
    while (first->PreviousEdge() != nullptr) first = first->PreviousEdge();
    // Everything is collected before anything is removed, since the walk follows the very links
    // that removal breaks.
    std::vector<Hyperedge*> elements;
    std::vector<Node*> nodes;
    for (Hyperedge* element = first; element != nullptr; element = element->NextEdge()) {
      elements.push_back(element);
      // Taking only target nodes collects each connecting node once; the last element has no
      // target and adds none.
      if (element->TargetCount() > 0) nodes.push_back(element->TargetNodes()->GetAt(0));
    }
    for (Node* node : nodes) graph->RemoveNode(node);
    for (Hyperedge* element : elements)
      graph->RemoveEdge(element);  // this one too, so nothing after
  }

  int type_;
  std::string name_;
  std::vector<std::string>* log_;
};

class SelectionTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    map_ = new Map("root", kRootMap);
    editor_->SetCurrentMap(map_);
    label_ = new PathLabel("p", map_);
    // Tests change these globals, so each one begins by putting them back.
    gSelectionRadius = kSelectionRadiusSmall;
    gFixAllPositions = false;
    // Has to come last: it clears the calls recorded during set-up, so tests count only the
    // redraws and marks they cause themselves.
    Script().Reset();
  }

  Piece* Add(int type, const std::string& name, float x, float y) {
    // The piece is not added to the map or a path by hand: it joins whatever is current when it is
    // made. A test that needs a certain path must therefore set it before calling Add.
    auto* piece = new Piece(type, name, x, y, &log_);
    // All empty points share one label, and each holds its own reference to it.
    if (type == kEdgeEmpty) piece->HoldLabel(label_);
    Script().NameObject(piece, name);
    return piece;
  }

  // A path of pieces joined by ordinary nodes; the kinds given in order.
  std::vector<Piece*> Chain(const std::vector<int>& types, const std::string& prefix, float y) {
    std::vector<Piece*> chain;
    for (std::size_t i = 0; i < types.size(); ++i) {
      chain.push_back(
          Add(types[i], prefix + std::to_string(i), 0.1f + 0.05f * static_cast<float>(i), y));
      // The first piece has no predecessor. Each later one gets a new node that is the target of
      // the piece before it and the source of this one, so five pieces are joined by four nodes.
      if (i == 0) continue;
      Node* node = new Node(kNodeOrdinary);
      chain[i - 1]->AttachTarget(node);
      chain[i]->AttachSource(node);
    }
    return chain;
  }

  void Select(Piece* piece) {
    // Marks the figure before toggling it, as a pick with FindFigureAt does, so that mark and list
    // agree. A second call for the same piece would take it out of the selection again.
    piece->GetFigure()->SetSelected();
    editor_->ToggleSelection(piece->GetFigure());
  }

  std::vector<HyperedgeFigure*> Selected() {
    std::vector<HyperedgeFigure*> figures;
    // The walk uses a cursor kept inside the list itself, so this must not be called in the middle
    // of another walk over the selection.
    Cltn<HyperedgeFigure*>* selection = editor_->Selection();
    for (selection->Reset(); !selection->IsDone(); selection->Advance())
      figures.push_back(selection->CurrentItem());
    return figures;
  }

  // An empty result means the map's links are consistent; the deletion tests compare against that
  // after rewiring a path.
  std::vector<std::string> Problems() { return CheckMapConsistency(map_); }

  static void Position(Piece* piece, float* x, float* y) { piece->GetFigure()->GetPosition(x, y); }

  Map* map_ = nullptr;
  PathLabel* label_ = nullptr;  // the label of every empty point
  // One log for all pieces, in order of the calls: the bare name for a Delete, "edit " and the
  // name for an Edit.
  std::vector<std::string> log_;
};

// ==== Picking =========================================================================

struct PickCase {
  float radius;
  float offset;  // distance of the click from the figure
  bool hits;
};

class PickRadiusTest : public SelectionTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickRadiusTest, HitsOnlyWithinThePickRadius) {
  const PickCase& c = GetParam();
  gSelectionRadius = c.radius;
  Path* path = new Path(editor_, true);
  editor_->SetCurrentPath(path);
  Piece* piece = Add(kEdgeEmpty, "e", 0.5f, 0.5f);
  PathLabel* label = label_;
  // The path and the label are cleared after the piece is made, so a hit has to restore both from
  // the figure it finds, and a miss has to leave the label null.
  editor_->SetCurrentPath(nullptr);
  gCurrentPathLabel = nullptr;

  // The click is moved along y only, so the offset is the whole distance.
  HyperedgeFigure* hit = editor_->FindFigureAt(0.5f, 0.5f + c.offset);
  if (c.hits) {
    EXPECT_EQ(hit, piece->GetFigure());
    EXPECT_EQ(editor_->ActiveFigure(), piece->GetFigure());
    EXPECT_TRUE(piece->GetFigure()->IsSelected());
    EXPECT_EQ(editor_->CurrentPath(), path);
    EXPECT_EQ(gCurrentPathLabel, label);
  } else {
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(editor_->ActiveFigure(), nullptr);
    EXPECT_FALSE(piece->GetFigure()->IsSelected());
    EXPECT_EQ(gCurrentPathLabel, nullptr);
  }
  // Picking alone never changes the selection list.
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
}

// The values close in on each limit from both sides: the small radius takes 0.029 and refuses
// 0.031, the large one takes 0.043 and refuses 0.045. The offset 0.04 is tried with both and hits
// only with the large one.
INSTANTIATE_TEST_SUITE_P(Radii, PickRadiusTest,
                         ::testing::Values(PickCase{kSelectionRadiusSmall, 0.0f, true},
                                           PickCase{kSelectionRadiusSmall, 0.029f, true},
                                           PickCase{kSelectionRadiusSmall, 0.031f, false},
                                           PickCase{kSelectionRadiusSmall, 0.04f, false},
                                           PickCase{kSelectionRadiusLarge, 0.04f, true},
                                           PickCase{kSelectionRadiusLarge, 0.043f, true},
                                           PickCase{kSelectionRadiusLarge, 0.045f, false}));

TEST_F(SelectionTest, MissClearsTheActiveFigureAndTheCurrentPath) {
  Piece* piece = Add(kEdgeEmpty, "e", 0.5f, 0.5f);
  ASSERT_EQ(editor_->FindFigureAt(0.5f, 0.5f), piece->GetFigure());
  // Sets a path again after the hit, so that the miss has one to clear.
  editor_->SetCurrentPath(new Path(editor_, true));
  EXPECT_EQ(editor_->FindFigureAt(1.5f, 1.5f), nullptr);
  EXPECT_EQ(editor_->ActiveFigure(), nullptr);
  EXPECT_EQ(editor_->CurrentPath(), nullptr);
}

TEST_F(SelectionTest, OfEquallyNearFiguresTheEarlierInTheListWins) {
  // Offsets that are exact in binary, so that both distances are exactly equal.
  Piece* left = Add(kEdgeEmpty, "left", 0.5f - 0.015625f, 0.5f);
  Piece* right = Add(kEdgeEmpty, "right", 0.5f + 0.015625f, 0.5f);
  // Both figures are 1/64 away and left was made first. The loser must not keep a mark from having
  // been considered, which the next line checks.
  EXPECT_EQ(editor_->FindFigureAt(0.5f, 0.5f), left->GetFigure());
  EXPECT_FALSE(right->GetFigure()->IsSelected());

  // The nearer one wins whatever the order.
  EXPECT_EQ(editor_->FindFigureAt(0.51f, 0.5f), right->GetFigure());
}

// ==== Building the selection ==========================================================

TEST_F(SelectionTest, SingleSelectionMakesTheHitFigureActiveAndSelected) {
  Piece* a = Add(kEdgeEmpty, "a", 0.3f, 0.3f);
  Piece* b = Add(kEdgeEmpty, "b", 0.6f, 0.6f);
  Select(a);

  // A plain click: the selection is cleared, then the figure under the pointer becomes active.
  editor_->ClearSelection();
  EXPECT_FALSE(a->GetFigure()->IsSelected());
  HyperedgeFigure* hit = editor_->FindFigureAt(0.61f, 0.6f);
  ASSERT_EQ(hit, b->GetFigure());
  // The pick marks the figure but leaves the selection list alone; this call is what makes it the
  // only entry.
  editor_->SetActiveFigure(hit);

  EXPECT_EQ(Selected(), std::vector<HyperedgeFigure*>{b->GetFigure()});
  EXPECT_TRUE(editor_->HasSingleSelection());
  EXPECT_EQ(editor_->FirstSelectedFigure(), b->GetFigure());
  EXPECT_EQ(gSelectedFigure, b->GetFigure());
  EXPECT_TRUE(b->GetFigure()->IsSelected());
}

TEST_F(SelectionTest, ShiftClicksToggleFiguresInAndOutKeepingMarksInStep) {
  Piece* a = Add(kEdgeEmpty, "a", 0.3f, 0.3f);
  Piece* b = Add(kEdgeEmpty, "b", 0.6f, 0.6f);
  auto shift_click = [&](float x, float y) {
    // The pick marks the figure first, and the toggle then puts it into the list or, if it is
    // already there, takes it out and removes the mark.
    editor_->ToggleSelection(editor_->FindFigureAt(x, y));
  };

  shift_click(0.3f, 0.3f);
  shift_click(0.6f, 0.6f);
  EXPECT_EQ(Selected(), (std::vector<HyperedgeFigure*>{a->GetFigure(), b->GetFigure()}));
  EXPECT_EQ(editor_->FirstSelectedFigure(), a->GetFigure());
  EXPECT_EQ(editor_->SecondSelectedFigure(), b->GetFigure());
  EXPECT_FALSE(editor_->HasSingleSelection());
  EXPECT_TRUE(a->GetFigure()->IsSelected());
  EXPECT_TRUE(b->GetFigure()->IsSelected());

  // The pick marks a once more before the toggle, so this also checks that the mark is cleared at
  // the end. With a gone, b moves up to first place and there is no second figure.
  shift_click(0.3f, 0.3f);
  EXPECT_EQ(Selected(), std::vector<HyperedgeFigure*>{b->GetFigure()});
  EXPECT_FALSE(a->GetFigure()->IsSelected());
  EXPECT_TRUE(editor_->HasSingleSelection());
  EXPECT_EQ(editor_->SecondSelectedFigure(), nullptr);
}

TEST_F(SelectionTest, SelectAllMarksEveryFigureInListOrderAndRedraws) {
  Piece* a = Add(kEdgeEmpty, "a", 0.3f, 0.3f);
  Piece* b = Add(kEdgeEmpty, "b", 0.6f, 0.6f);
  // b is selected beforehand so that merely appending the rest would show: it would give b before
  // a, or b twice.
  Select(b);
  editor_->SelectAll();
  EXPECT_EQ(Selected(), (std::vector<HyperedgeFigure*>{a->GetFigure(), b->GetFigure()}));
  EXPECT_TRUE(a->GetFigure()->IsSelected());
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(SelectionTest, RubberBandSelectsFiguresStrictlyInsideAndUnmarksTheRest) {
  Piece* inside = Add(kEdgeEmpty, "inside", 0.2f, 0.2f);
  Piece* on_corner = Add(kEdgeEmpty, "corner", 0.6f, 0.6f);
  Piece* on_edge = Add(kEdgeEmpty, "edge", 0.6f, 0.3f);
  Piece* also_inside = Add(kEdgeEmpty, "also", 0.5f, 0.5f);
  Piece* outside = Add(kEdgeEmpty, "outside", 0.8f, 0.8f);
  Select(outside);

  RecordingPresentation presentation;
  // The band covers 0.1 to 0.6 on both axes. The corner figure at (0.6, 0.6) and the edge figure
  // at x = 0.6 lie exactly on its border and are not taken. The outside figure was selected before
  // and has to lose its mark.
  editor_->RubberBandSelect(&presentation, 0.6f, 0.6f, 0.1f, 0.1f);  // corners in either order

  EXPECT_EQ(Selected(),
            (std::vector<HyperedgeFigure*>{inside->GetFigure(), also_inside->GetFigure()}));
  EXPECT_TRUE(inside->GetFigure()->IsSelected());
  EXPECT_TRUE(also_inside->GetFigure()->IsSelected());
  EXPECT_FALSE(on_corner->GetFigure()->IsSelected());
  EXPECT_FALSE(on_edge->GetFigure()->IsSelected());
  EXPECT_FALSE(outside->GetFigure()->IsSelected());
  // The rectangle waits for the redraw that draws it once.
  EXPECT_TRUE(editor_->HasRubberBand());
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(SelectionTest, UseSelectedPathTakesThePathOfTheLastSelectedFigure) {
  Path* first = new Path(editor_, true);
  editor_->SetCurrentPath(first);
  Piece* a = Add(kEdgeEmpty, "a", 0.3f, 0.3f);
  Path* second = new Path(editor_, true);
  editor_->SetCurrentPath(second);
  Piece* b = Add(kEdgeEmpty, "b", 0.6f, 0.6f);
  Piece* c = Add(kEdgeEmpty, "c", 0.9f, 0.9f);
  editor_->SetCurrentPath(nullptr);

  // With nothing selected there is no path to take, and the answer is 0.
  EXPECT_EQ(editor_->UseSelectedPath(), 0);
  Select(b);
  // a is selected after b, so a's path is taken although b lies on the other one.
  Select(a);
  EXPECT_EQ(editor_->UseSelectedPath(), 1);
  EXPECT_EQ(editor_->CurrentPath(), first);
  Select(c);
  editor_->SetCurrentPath(nullptr);
  // With three figures selected the answer is 0 and no path is set, although c lies on the second
  // path.
  EXPECT_EQ(editor_->UseSelectedPath(), 0);
  EXPECT_EQ(editor_->CurrentPath(), nullptr);
}

// ==== Moving ==========================================================================

struct MoveCase {
  float ax, ay;  // the constrained figure
  float dx, dy;
  float moved_x, moved_y;  // what every selected figure moves by
};

// Readable test names: the constrained figure's position and the asked move.
void PrintTo(const MoveCase& c, std::ostream* out) {
  *out << "at(" << c.ax << "," << c.ay << ") by(" << c.dx << "," << c.dy << ")";
}

class MoveSelectionTest : public SelectionTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveSelectionTest, TheWholeSelectionMovesAsFarAsItsMostConstrainedMember) {
  const MoveCase& c = GetParam();
  Piece* constrained = Add(kEdgeEmpty, "a", c.ax, c.ay);
  Piece* unconstrained = Add(kEdgeEmpty, "b", 1.0f, 1.0f);
  Piece* unselected = Add(kEdgeEmpty, "c", 0.5f, 0.5f);
  Select(constrained);
  Select(unconstrained);

  // One shift is worked out for the whole selection, so the figures keep their distances: b has
  // room to spare, yet moves only as far as a can.
  editor_->MoveSelection(c.dx, c.dy);

  float x, y;
  Position(constrained, &x, &y);
  EXPECT_NEAR(x, c.ax + c.moved_x, 1e-5f);
  EXPECT_NEAR(y, c.ay + c.moved_y, 1e-5f);
  EXPECT_GE(x, kMapAreaMin - 1e-6f);
  EXPECT_LE(y, kMapAreaMax + 1e-6f);
  Position(unconstrained, &x, &y);
  EXPECT_NEAR(x, 1.0f + c.moved_x, 1e-5f);
  EXPECT_NEAR(y, 1.0f + c.moved_y, 1e-5f);
  Position(unselected, &x, &y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  // One mark and one redraw for the whole move, not one for each figure.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

// The cases show limits of 0.015 and 1.985. From y = 1.975 a move of 0.05 is cut to 0.01, and from
// x = 0.02 a move of -0.01 to -0.005. The third case is cut on each axis separately: 1.9 + 0.085 =
// 1.985 and 0.03 - 0.015 = 0.015. The last one fits and stays whole.
INSTANTIATE_TEST_SUITE_P(Limits, MoveSelectionTest,
                         ::testing::Values(MoveCase{0.5f, 1.975f, 0.0f, 0.05f, 0.0f, 0.01f},
                                           MoveCase{0.02f, 0.5f, -0.01f, 0.0f, -0.005f, 0.0f},
                                           MoveCase{1.9f, 0.03f, 0.2f, -0.1f, 0.085f, -0.015f},
                                           MoveCase{0.5f, 0.5f, 0.1f, -0.1f, 0.1f, -0.1f}));

TEST_F(SelectionTest, FixAllPositionsMovesNothingAndChangesNothing) {
  Piece* a = Add(kEdgeEmpty, "a", 0.5f, 0.5f);
  Select(a);
  // Set only after the selection is made, so the move alone meets it.
  gFixAllPositions = true;
  editor_->MoveSelection(0.1f, 0.1f);
  float x, y;
  Position(a, &x, &y);
  EXPECT_FLOAT_EQ(x, 0.5f);
  EXPECT_FLOAT_EQ(y, 0.5f);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

// ==== Editing and deleting ============================================================

TEST_F(SelectionTest, DoubleClickEditsTheElementAndMarksOnlyAChange) {
  Piece* a = Add(kEdgeEmpty, "a", 0.5f, 0.5f);
  // edit_result is still 2 here, so Edit runs but the design is not marked.
  editor_->EditFigureAt(0.5f, 0.5f);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  a->edit_result = 1;
  editor_->EditFigureAt(0.51f, 0.5f);
  editor_->EditFigureAt(1.5f, 1.5f);  // nothing there
  // Three double clicks give two entries, since the last one finds no figure. Only the click that
  // answered 1 leads to a mark and a redraw.
  EXPECT_EQ(log_, (std::vector<std::string>{"edit a", "edit a"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Script().CountOf("RedrawCanvas"), 1);
}

TEST_F(SelectionTest, DeletionTakesStartPointsThenOtherElementsThenEmptyPoints) {
  std::vector<Piece*> first = Chain({kEdgeStart, kEdgeEmpty, kEdgeResult}, "p", 0.2f);
  std::vector<Piece*> second =
      Chain({kEdgeStart, kEdgeResponsibility, kEdgeEmpty, kEdgeEmpty, kEdgeResult}, "q", 0.6f);
  first[0]->delete_kind = DeleteKind::kWholePath;
  second[1]->delete_kind = DeleteKind::kBridge;
  second[2]->delete_kind = DeleteKind::kBridge;
  ASSERT_EQ(Problems(), std::vector<std::string>{});
  // Selected in the reverse of the expected order, so the log can only come out right if the
  // deletion sorts by kind: start point p0, responsibility q1, empty point q2.
  Select(second[2]);
  Select(second[1]);
  Select(first[0]);

  editor_->DeleteSelection();

  EXPECT_EQ(log_, (std::vector<std::string>{"p0", "q1", "q2"}));
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
  // p0 takes its whole path of three along, and q loses two of its five elements, which leaves 3.
  EXPECT_EQ(map_->GetHypergraph()->Edges()->Size(), 3);
  EXPECT_EQ(Script().CountOf("UpdateResponsibilityList"), 1);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(SelectionTest, ElementsThatAnEarlierDeletionTookAlongAreNotAskedAgain) {
  // The first responsibility deletes its whole path, with the other selected elements on it: in
  // the same pass (the second responsibility) and in the later one (the empty point).
  std::vector<Piece*> path = Chain(
      {kEdgeStart, kEdgeResponsibility, kEdgeResponsibility, kEdgeEmpty, kEdgeResult}, "p", 0.4f);
  path[1]->delete_kind = DeleteKind::kWholePath;
  path[2]->delete_kind = DeleteKind::kBridge;
  path[3]->delete_kind = DeleteKind::kBridge;
  // Once p1 has deleted the path, p2 and p3 no longer exist although they were selected too. The
  // deletion has to notice this before each call, since asking either of them would use a deleted
  // object.
  Select(path[1]);
  Select(path[3]);
  Select(path[2]);

  editor_->DeleteSelection();

  EXPECT_EQ(log_, std::vector<std::string>{"p1"});
  EXPECT_TRUE(map_->GetHypergraph()->Edges()->IsEmpty());
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(SelectionTest, DeletionRefusedByEveryElementLeavesTheDesignUnmarked) {
  std::vector<Piece*> path =
      Chain({kEdgeStart, kEdgeResponsibility, kEdgeEmpty, kEdgeResult}, "p", 0.4f);
  for (Piece* piece : path) Select(piece);
  editor_->DeleteSelection();
  // The result point p3 counts as one of the other elements and is asked before the empty point
  // p2, although it was selected after it.
  EXPECT_EQ(log_, (std::vector<std::string>{"p0", "p1", "p3", "p2"}));
  // Elements that refuse stay selected, here all four.
  EXPECT_EQ(editor_->Selection()->Size(), 4);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  // The responsibility list is refreshed even though nothing was deleted; only the modified mark
  // depends on a real deletion.
  EXPECT_EQ(Script().CountOf("UpdateResponsibilityList"), 1);
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(SelectionTest, DeletionHasNoLimitOnTheNumberOfSelectedElements) {
  std::vector<int> types(252, kEdgeEmpty);
  types.front() = kEdgeStart;
  types.back() = kEdgeResult;
  std::vector<Piece*> path = Chain(types, "e", 0.4f);
  // The start and result points are left out, so 250 of the 252 elements are selected, each set to
  // bridge its own gap.
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    path[i]->delete_kind = DeleteKind::kBridge;
    Select(path[i]);
  }

  editor_->DeleteSelection();

  EXPECT_EQ(log_.size(), 250u);
  EXPECT_TRUE(editor_->Selection()->IsEmpty());
  EXPECT_EQ(map_->GetHypergraph()->Edges()->Size(), 2);
  // Each bridge joins the neighbours of the piece it removes, so after 250 of them the start point
  // leads straight to the result point.
  EXPECT_EQ(path.front()->NextEdge(), path.back());
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(SelectionTest, DeletingAnEmptySelectionDoesNothing) {
  Add(kEdgeEmpty, "a", 0.5f, 0.5f);
  editor_->DeleteSelection();
  EXPECT_TRUE(log_.empty());
  // No calls at all: unlike a refused deletion, an empty selection does not even refresh the
  // responsibility list.
  EXPECT_TRUE(Script().Calls().empty());
}

}  // namespace
