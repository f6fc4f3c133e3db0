/*
 * Checks how a synchronization bar's figure draws itself, places its attachments and numbers its
 * branches, using a bare element that supplies only counts of inputs and outputs. Drawing goes to
 * a recorder whose calls are compared as text; positions and bounds are compared as numbers. The
 * tests on paths clear the changed marks with Recalculate, act on the bar and then read the marks
 * to see what was re-laid. The globals gPrinting and gBranchLayoutEnabled are shared by the tests
 * and reset before each one.
 */
#include "display/synchronization_figure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/path.h"
#include "paths/hyperedge.h"
#include "paths/node.h"
#include "support/recording_presentation.h"
#include "support/scripted_toolkit.h"

namespace {

// An element with the given numbers of inputs and outputs; not a Synchronization, so the figure
// takes the bar's kind from the counts.
class FakeBar : public Hyperedge {
 public:
  FakeBar(int inputs, int outputs) {
    for (int i = 0; i < inputs; ++i) AttachSource(Keep(new Node(kNodeAfterEmpty)));
    for (int i = 0; i < outputs; ++i) AttachTarget(Keep(new Node(kNodeOrdinary)));
  }
  int EdgeType() const override { return kEdgeSynchronization; }
  void SaveXMLDetails(FILE*) override {}

 private:
  // Takes ownership of the node and hands the same pointer back, so the constructor can create and
  // attach it in one expression. The node then lives as long as the bar.
  Node* Keep(Node* node) {
    nodes_.emplace_back(node);
    return node;
  }
  std::vector<std::unique_ptr<Node>> nodes_;
};

// A neighbour whose position is exactly what was last stored, so a test can move it with
// StorePosition and know which coordinates the ordering has to work with.
class FixedFigure : public Figure {
 public:
  FixedFigure(float x, float y) { StorePosition(x, y); }
  void GetPosition(float* x, float* y) const override {
    *x = x_;
    *y = y_;
  }
};

// Formats through the recorder's Number, so that expected coordinates have the same text form as
// the recorded calls they are compared with.
std::string Point(float x, float y) {
  return RecordingPresentation::Number(x) + "," + RecordingPresentation::Number(y);
}

class SynchronizationFigureTest : public ::testing::Test {
 protected:
  // One test leaves gPrinting set and another switches the branch layout off for a while;
  // resetting both here keeps the tests independent of their order.
  void SetUp() override {
    gPrinting = false;
    gBranchLayoutEnabled = true;
  }

  // The figure of a bar at (0.5, 0.5).
  std::unique_ptr<SynchronizationFigure> MakeFigure(FakeBar* bar, int orientation) {
    // The figure receives a plain pointer. The tests declare the bar before the figure, so the bar
    // is destroyed after it.
    auto figure = std::make_unique<SynchronizationFigure>(bar);
    figure->StorePosition(0.5f, 0.5f);
    figure->SetOrientation(orientation);
    return figure;
  }

  // The line as drawn after turning both ends about (0.5, 0.5).
  static std::string Line(float x1, float y1, float x2, float y2, int orientation) {
    float a, b, c, d;
    Presentation::RotatePoint(&a, &b, x1, y1, 0.5f, 0.5f, orientation);
    Presentation::RotatePoint(&c, &d, x2, y2, 0.5f, 0.5f, orientation);
    return "DrawLine(" + Point(a, b) + "," + Point(c, d) + ")";
  }
};

TEST_F(SynchronizationFigureTest, DrawsTheBarAndItsStubsInEveryOrientation) {
  struct Case {
    const char* name;
    int inputs, outputs;
    float top, bottom;
    std::vector<std::vector<float>> stubs;  // unrotated x1, y1, x2, y2
  };
  // The stubs are listed in drawing order, which the comparison also checks: the lone side of a
  // fork or join comes first, and with several on both sides the outputs come before the inputs.
  const Case cases[] = {
      {"fork of two",
       1,
       2,
       0.465f,
       0.535f,
       {{0.475f, 0.5f, 0.5f, 0.5f},
        {0.5f, 0.487f, 0.525f, 0.487f},
        {0.5f, 0.513f, 0.525f, 0.513f}}},
      {"fork of three",
       1,
       3,
       0.465f,
       0.561f,
       {{0.475f, 0.513f, 0.5f, 0.513f},
        {0.5f, 0.487f, 0.525f, 0.487f},
        {0.5f, 0.513f, 0.525f, 0.513f},
        {0.5f, 0.539f, 0.525f, 0.539f}}},
      {"join of two",
       2,
       1,
       0.465f,
       0.535f,
       {{0.5f, 0.5f, 0.525f, 0.5f},
        {0.475f, 0.487f, 0.5f, 0.487f},
        {0.475f, 0.513f, 0.5f, 0.513f}}},
      {"two in, three out",
       2,
       3,
       0.465f,
       0.561f,
       {{0.5f, 0.487f, 0.525f, 0.487f},
        {0.5f, 0.513f, 0.525f, 0.513f},
        {0.5f, 0.539f, 0.525f, 0.539f},
        {0.475f, 0.487f, 0.5f, 0.487f},
        {0.475f, 0.513f, 0.5f, 0.513f}}},
  };
  for (const Case& c : cases) {
    for (int orientation : {0, 90, 180, 270}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(orientation));
      FakeBar bar(c.inputs, c.outputs);
      auto figure = MakeFigure(&bar, orientation);
      RecordingPresentation presentation;
      figure->Draw(&presentation);
      // The bar is drawn with the wide line and the stubs with the narrow one, so the width change
      // must fall between them. Comparing the whole list also proves that an unselected bar makes
      // no colour calls.
      std::vector<std::string> expected = {
          "SetLineWidth(4)", Line(0.5f, c.top, 0.5f, c.bottom, orientation), "SetLineWidth(2)"};
      for (const std::vector<float>& s : c.stubs)
        expected.push_back(Line(s[0], s[1], s[2], s[3], orientation));
      EXPECT_EQ(presentation.Calls(), expected);
      // BarTop and BarBottom are measured before turning, so they are compared with the same
      // values in all four orientations.
      EXPECT_NEAR(figure->BarTop(), c.top, 1e-5);
      EXPECT_NEAR(figure->BarBottom(), c.bottom, 1e-5);
    }
  }
}

TEST_F(SynchronizationFigureTest, ASelectedBarIsMarkedOnTheScreenOnly) {
  FakeBar bar(1, 2);
  auto figure = MakeFigure(&bar, 0);
  figure->SetSelected();
  RecordingPresentation screen;
  figure->Draw(&screen);
  EXPECT_EQ(screen.CountOf("DrawSelectionMarks"), 1);
  // One call, the selection marks, comes before the selection colour; the closing SetColour(0)
  // keeps that colour from reaching whatever is drawn next.
  EXPECT_EQ(screen.IndexOf("SetColour(4)"), 1);
  EXPECT_EQ(screen.Calls().back(), "SetColour(0)");
  // The figure is still selected here, so the absence of colour and marks comes from gPrinting
  // alone.
  gPrinting = true;
  RecordingPresentation printed;
  figure->Draw(&printed);
  EXPECT_EQ(printed.CountOf("SetColour"), 0);
  EXPECT_EQ(printed.CountOf("DrawSelectionMarks"), 0);
}

// The expected values are written out rather than computed with RotatePoint. At 180 only x is
// mirrored, so output 1 stays the topmost at y 0.487. At 270 the outputs take their places in
// reverse: output 1 uses the place at 0.539 before turning, which lands at x = 0.5 - 0.039 =
// 0.461.
TEST_F(SynchronizationFigureTest, AttachmentsSitAtTheStubTipsInEveryOrientation) {
  struct Case {
    int orientation;
    float in_x, in_y;                     // the lone input
    std::vector<std::vector<float>> out;  // outputs 1 to 3
  };
  // A fork of three: the input at the middle of the longer bar (y + 0.013); with 270 output 1 is
  // still the leftmost.
  const Case cases[] = {
      {0, 0.475f, 0.513f, {{0.525f, 0.487f}, {0.525f, 0.513f}, {0.525f, 0.539f}}},
      {180, 0.525f, 0.513f, {{0.475f, 0.487f}, {0.475f, 0.513f}, {0.475f, 0.539f}}},
      {90, 0.513f, 0.525f, {{0.487f, 0.475f}, {0.513f, 0.475f}, {0.539f, 0.475f}}},
      {270, 0.487f, 0.475f, {{0.461f, 0.525f}, {0.487f, 0.525f}, {0.513f, 0.525f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    FakeBar bar(1, 3);
    auto figure = MakeFigure(&bar, c.orientation);
    // Constructing an attachment already lists it with the figure, which deletes the listed ones
    // with itself; hence no delete here. The last argument, false, leaves out the ordering, so the
    // test sets the indexes itself.
    auto* input = new SynchNullFigure(figure.get(), nullptr, kSynchInput, false);
    input->SetIndex(1);
    for (int k = 1; k <= 3; ++k) new SynchNullFigure(figure.get(), nullptr, kSynchOutput, false);
    float x, y;
    input->GetPosition(&x, &y);
    EXPECT_NEAR(x, c.in_x, 1e-5);
    EXPECT_NEAR(y, c.in_y, 1e-5);
    for (int k = 1; k <= 3; ++k) {
      // Indexes count from 1 while GetAt counts from 0.
      SynchNullFigure* output = figure->Outputs()->GetAt(k - 1);
      output->SetIndex(k);
      output->GetPosition(&x, &y);
      EXPECT_NEAR(x, c.out[k - 1][0], 1e-5) << k;
      EXPECT_NEAR(y, c.out[k - 1][1], 1e-5) << k;
    }
  }
}

TEST_F(SynchronizationFigureTest, BoundsFollowTheOrientation) {
  struct Case {
    int orientation;
    float x_min, x_max, y_min, y_max;
  };
  // Three outputs: the bar reaches 0.035 up and 0.061 down before turning.
  const Case cases[] = {{0, 0.475f, 0.525f, 0.465f, 0.561f},
                        {180, 0.475f, 0.525f, 0.465f, 0.561f},
                        {90, 0.465f, 0.561f, 0.475f, 0.525f},
                        {270, 0.439f, 0.535f, 0.475f, 0.525f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    // No attachments are made: the extent follows from the element's three outputs. At 270 the
    // long end points left, giving x from 0.5 - 0.061 = 0.439 to 0.5 + 0.035 = 0.535.
    FakeBar bar(1, 3);
    auto figure = MakeFigure(&bar, c.orientation);
    float x_min, x_max, y_min, y_max;
    figure->GetBounds(&x_min, &x_max, &y_min, &y_max);
    EXPECT_NEAR(x_min, c.x_min, 1e-5);
    EXPECT_NEAR(x_max, c.x_max, 1e-5);
    EXPECT_NEAR(y_min, c.y_min, 1e-5);
    EXPECT_NEAR(y_max, c.y_max, 1e-5);
  }
}

// Output attachments on their own paths, each followed by a figure at the given height.
class BranchOrderTest : public SynchronizationFigureTest {
 protected:
  // The attachment goes on the path before the neighbour, so the neighbour is the next figure
  // along it. The attachment is created without ordering because it has no neighbour yet at that
  // moment; ordering, when asked for, waits until both are on the path.
  SynchNullFigure* AddOutput(SynchronizationFigure* figure, float neighbour_y, bool order) {
    auto path = std::make_unique<Path>(nullptr, true);
    auto* attachment = new SynchNullFigure(figure, path.get(), kSynchOutput, false);
    path->AddFigure(attachment);
    neighbours_.push_back(std::make_unique<FixedFigure>(0.6f, neighbour_y));
    neighbours_.back()->SetPath(path.get(), true);
    path->AddFigure(neighbours_.back().get());
    paths_.push_back(std::move(path));
    if (order) figure->OrderSide(kSynchOutput);
    return attachment;
  }

  // Members are destroyed in reverse order of declaration, so without this the neighbours would go
  // while the paths still refer to them.
  void TearDown() override {
    // Paths go first: they let go of the figures on them.
    paths_.clear();
  }

  std::vector<std::unique_ptr<Path>> paths_;
  // Filled in the order of the AddOutput calls, in step with paths_: neighbours_[1] belongs to the
  // second output added.
  std::vector<std::unique_ptr<FixedFigure>> neighbours_;
};

TEST_F(BranchOrderTest, OutputsAreNumberedFromTheHighestNeighbour) {
  FakeBar bar(1, 3);
  auto figure = MakeFigure(&bar, 0);
  SynchNullFigure* low = AddOutput(figure.get(), 0.7f, false);
  SynchNullFigure* high = AddOutput(figure.get(), 0.3f, false);
  SynchNullFigure* middle = AddOutput(figure.get(), 0.5f, false);
  // Clears the changed marks, so that those seen after OrderBranches come from the renumbering.
  for (auto& path : paths_) path->Recalculate();
  figure->OrderBranches();
  EXPECT_EQ(high->Index(), 1);
  EXPECT_EQ(middle->Index(), 2);
  EXPECT_EQ(low->Index(), 3);
  for (auto& path : paths_) EXPECT_TRUE(path->IsChanged());

  // Ordering again with nothing moved re-lays nothing.
  for (auto& path : paths_) path->Recalculate();
  // The numbers come out as they were, so no path may be marked; marking them regardless would
  // re-lay paths for nothing.
  figure->OrderSide(kSynchOutput);
  for (auto& path : paths_) EXPECT_FALSE(path->IsChanged());

  // With the layout switched off nothing is renumbered.
  neighbours_[1]->StorePosition(0.6f, 0.9f);
  // The neighbour of high has just moved from 0.3 to 0.9, which would make it last, yet it must
  // keep index 1 while the switch is off.
  gBranchLayoutEnabled = false;
  figure->OrderBranches();
  EXPECT_EQ(high->Index(), 1);
  gBranchLayoutEnabled = true;
  // The heights are now 0.5 for middle, 0.7 for low and 0.9 for high, and y grows downwards, so
  // they are numbered 1, 2 and 3.
  figure->OrderBranches();
  EXPECT_EQ(middle->Index(), 1);
  EXPECT_EQ(low->Index(), 2);
  EXPECT_EQ(high->Index(), 3);
}

TEST_F(BranchOrderTest, OfTwoEqualKeysTheFirstListedGoesFirst) {
  FakeBar bar(1, 2);
  auto figure = MakeFigure(&bar, 0);
  SynchNullFigure* first = AddOutput(figure.get(), 0.5f, false);
  SynchNullFigure* last = AddOutput(figure.get(), 0.5f, false);
  // Both neighbours are at 0.5, so only the place in the bar's list can decide.
  figure->OrderBranches();
  EXPECT_EQ(first->Index(), 1);
  EXPECT_EQ(last->Index(), 2);
}

TEST_F(BranchOrderTest, UpwardBarsOrderByTheNeighboursX) {
  FakeBar bar(1, 2);
  auto figure = MakeFigure(&bar, 90);
  SynchNullFigure* right = AddOutput(figure.get(), 0.3f, false);
  SynchNullFigure* left = AddOutput(figure.get(), 0.7f, false);
  // AddOutput puts its neighbours at x 0.6, so they are moved here. By height the first would lead
  // (0.3 before 0.7); by x the second does (0.2 before 0.8), which tells the two keys apart.
  neighbours_[0]->StorePosition(0.8f, 0.3f);
  neighbours_[1]->StorePosition(0.2f, 0.7f);
  figure->OrderBranches();
  EXPECT_EQ(left->Index(), 1);
  EXPECT_EQ(right->Index(), 2);
}

// The lone input sits at the middle of the bar, which shifts as outputs are added (0.5 with two,
// 0.513 with three), so its path has to be laid again.
TEST_F(BranchOrderTest, AddingAnOutputReLaysTheLoneInput) {
  FakeBar bar(1, 3);
  auto figure = MakeFigure(&bar, 0);
  auto input_path = std::make_unique<Path>(nullptr, true);
  auto* input = new SynchNullFigure(figure.get(), input_path.get(), kSynchInput, false);
  FixedFigure before(0.3f, 0.5f);
  before.SetPath(input_path.get(), true);
  input_path->AddFigure(&before);
  input_path->AddFigure(input);
  input_path->Recalculate();
  AddOutput(figure.get(), 0.4f, false);
  EXPECT_FALSE(input_path->IsChanged());  // added without ordering
  // The last argument, true, asks for ordering during construction, and that marks the input's
  // path.
  auto* third = new SynchNullFigure(figure.get(), nullptr, kSynchOutput, true);
  EXPECT_TRUE(input_path->IsChanged());
  delete third;
  // The neighbour is a local declared after the path and would be destroyed first, so the path is
  // released by hand.
  input_path.reset();
}

TEST_F(SynchronizationFigureTest, AnAttachmentIsListedOnceAndRemovedOnce) {
  FakeBar bar(1, 2);
  auto figure = MakeFigure(&bar, 0);
  auto* attachment = new SynchNullFigure(figure.get(), nullptr, kSynchOutput, true);
  testing::internal::CaptureStderr();
  // The constructor has already listed the attachment, so this second listing must be refused with
  // a message and leave the size at 1.
  figure->AddNullFigure(attachment, kSynchOutput, true);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: Null figure already included.\n");
  EXPECT_EQ(figure->Outputs()->Size(), 1);
  // Removing only takes the attachment off the list; the object stays alive and is used again
  // below.
  figure->RemoveNullFigure(attachment, kSynchOutput);
  EXPECT_EQ(figure->Outputs()->Size(), 0);
  testing::internal::CaptureStderr();
  figure->RemoveNullFigure(attachment, kSynchOutput);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nError: Null figure already removed.\n");
  figure->AddNullFigure(attachment, kSynchOutput, false);  // the bar deletes it with itself
}

TEST_F(SynchronizationFigureTest, ChoosingAnOrientationReLaysOnlyOnAChange) {
  FakeBar bar(1, 2);
  auto figure = MakeFigure(&bar, 0);
  auto path = std::make_unique<Path>(nullptr, true);
  FixedFigure after(0.7f, 0.5f);
  auto* attachment = new SynchNullFigure(figure.get(), path.get(), kSynchOutput, false);
  path->AddFigure(attachment);
  after.SetPath(path.get(), true);
  path->AddFigure(&after);
  struct Case {
    int entry;
    int orientation;
    bool relaid;
  };
  // The cases build on each other, starting from orientation 0. Entry 3 gives 90, and chosen again
  // it changes nothing; entry 0 means that nothing was chosen, so 90 stays. Reordering the rows
  // would change which of them count as a change.
  const Case cases[] = {{3, 90, true},  {3, 90, false}, {0, 90, false},
                        {4, 270, true}, {2, 180, true}, {1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    path->Recalculate();
    // The answer has to be queued before the call, because ChooseOrientation opens the menu
    // itself.
    Script().QueuePopUpMenu(c.entry);
    figure->ChooseOrientation();
    EXPECT_EQ(figure->Orientation(), c.orientation);
    EXPECT_EQ(path->IsChanged(), c.relaid);
  }
  EXPECT_EQ(Script().LastCall("PopUpMenu"), "PopUpMenu(| Forward | Backward | Upward | Downward )");
  path.reset();
}

}  // namespace
