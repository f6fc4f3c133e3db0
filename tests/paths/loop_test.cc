/*
 * Drives a Loop element on a freshly drawn path through adding, deleting, editing, rotating,
 * saving, loading, reporting and traversal. The fixture draws one path, hooks the figure checks
 * into the map checks and turns an empty point into a loop; the tests then compare the chain of
 * elements, their figures and the paths. Longer editing sequences are lists of small steps sharing
 * a vector of loops, addressed by index in the order of adding. Dialog answers are queued before
 * the command that asks for them, and the element or node a traversal step comes from is set in
 * the engine double or a global.
 */
#include "paths/loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "display/loop_figure.h"
#include "display/point_figure.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/path_ends_fixture.h"
#include "seam/msc_generator.h"
#include "support/captured_file.h"
#include "support/figure_consistency.h"

namespace {

using T = Transformation;

// What the report's paragraph writer makes of a text.
std::string ParagraphOf(const char* text) {
  CapturedFile file;
  PrintParagraph(file.get(), text, 0);
  return file.Text();
}

void ExpectAt(Figure* figure, float x, float y) {
  // ASSERT leaves only this helper, so a null figure fails the test while the caller runs on.
  ASSERT_NE(figure, nullptr);
  float fx, fy;
  figure->GetPosition(&fx, &fy);
  EXPECT_NEAR(fx, x, 1e-5);
  EXPECT_NEAR(fy, y, 1e-5);
}

// The kinds along first target nodes from `from`, with each node's type between them: "7 -1- 2".
std::string Kinds(Hyperedge* from, Hyperedge* stop = nullptr) {
  std::string text;
  // An element met a second time ends the walk, so a chain that closes on itself cannot run
  // forever.
  std::set<Hyperedge*> seen;
  for (Hyperedge* element = from; element != nullptr && seen.insert(element).second;) {
    text += std::to_string(element->EdgeType());
    // The stop element is still printed. From the first body point with the loop as stop the text
    // ends in 14 instead of going on along the main path.
    if (element == stop || element->TargetNodes()->IsEmpty()) break;
    Node* node = element->TargetNodes()->FirstItem();
    text += " -" + std::to_string(node->Type()) + "- ";
    element = node->NextEdge();
  }
  return text;
}

// Fixture for a single drawn path. Helpers that the free step functions call are public, since
// those functions are not members.
class LoopTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    // The hook is shared by the whole program. It goes in before drawing, so that the first Expect
    // already checks the figures, and TearDown takes it out again before the base fixture clears
    // up.
    SetFigureConsistencyCheck(CheckPathFigures);
    drawn_ = Draw(0.5f, "main");
    Expect();
  }
  void TearDown() override {
    SetFigureConsistencyCheck(nullptr);
    PathEndsTest::TearDown();
  }

 public:
  void Expect() { EXPECT_EQ(Problems(), ""); }
  int ElementCount() { return Graph()->Edges()->Size(); }

  // What picking an element on the canvas makes current.
  static void Select(Hyperedge* element) {
    // Both the current label and the current path are global, and commands may read them, so the
    // two are set together from the same element.
    gCurrentPathLabel = element->GetPathLabel();
    gDisplayManager->SetCurrentPath(element->GetPath());
  }

  // "Add Loop" on an empty point as the user picks it.
  Loop* AddLoopOn(Empty* point) {
    // Picking comes first, as it would on the canvas, then the applicability question, then the
    // command.
    Select(point);
    EXPECT_EQ(point->TransformationApplicable(T::kAddLoop), Applicability::kYes);
    point->ExecuteTransformation(T::kAddLoop);
    Hyperedge* loop = nullptr;
    Cltn<Hyperedge*>* edges = Graph()->Edges();
    for (int i = 0; i < edges->Size(); ++i) {
      Hyperedge* edge = edges->GetAtDirect(i);
      // The edge type is tested first, so only loops enter known_. A successful insert means this
      // loop was not there at an earlier call, which is how the new one is told from those already
      // on the map.
      if (edge->EdgeType() == kEdgeLoop && known_.insert(edge).second) loop = edge;
    }
    EXPECT_NE(loop, nullptr);
    Expect();
    return static_cast<Loop*>(loop);
  }

  // Steps count from 1 at the element after the loop-back exit. A fresh body has three points, so
  // step 4 would be the loop itself; the cast is unchecked and the caller must stay on empty
  // points.
  static Empty* Body(Loop* loop, int step) {
    Hyperedge* element = loop->LoopBackExit()->NextEdge();
    for (int i = 1; i < step; ++i) element = element->NextEdge();
    return static_cast<Empty*>(element);
  }

  // Deleted paths can still be listed in the map, so the list size alone would count too many.
  int LivePaths() {
    int count = 0;
    Cltn<Path*>* paths = map_->Paths();
    for (paths->Reset(); !paths->IsDone(); paths->Advance())
      count += paths->CurrentItem()->IsDeleted() ? 0 : 1;
    return count;
  }

 protected:
  DrawnPath drawn_;
  // Loops that AddLoopOn has already returned, kept across calls within one test.
  std::set<Hyperedge*> known_;
};

TEST_F(LoopTest, AddLoopBuildsTheLoopBackSegmentAndItsPaths) {
  Loop* loop = AddLoopOn(drawn_.point);
  EXPECT_STREQ(loop->HyperedgeName(), "");
  EXPECT_FALSE(loop->HasName());
  EXPECT_STREQ(loop->LoopCount(), "1");
  EXPECT_STREQ(static_cast<LoopFigure*>(loop->GetFigure())->OrientationName(), "FORWARD_UP");

  // The main chain runs start, point, loop, point, end: the loop's first target node leads on
  // along the path, not into the body.
  EXPECT_EQ(Kinds(drawn_.start), "7 -1- 2 -0- 14 -1- 2 -0- 6");
  EXPECT_EQ(Kinds(Body(loop, 1), loop), "2 -0- 2 -0- 2 -0- 14");
  EXPECT_EQ(loop->LoopBackExit()->Type(), kNodeOrdinary);
  EXPECT_EQ(loop->LoopBackEntry()->PreviousEdge(), Body(loop, 3));
  // Only the middle body point carries the direction arrow.
  EXPECT_EQ(Body(loop, 2)->Characteristic(), kDirectionArrow);
  EXPECT_EQ(Body(loop, 1)->Characteristic(), kNoCharacteristic);

  ExpectAt(loop->GetFigure(), 0.4f, 0.5f);
  // The body is placed relative to the loop at (0.4, 0.5): 0.08 right and 0.08 up or down by the
  // sign of y, then 0.16 straight away from it, then back on the left, which makes a diamond.
  ExpectAt(Body(loop, 1)->GetFigure(), 0.48f, 0.42f);
  ExpectAt(Body(loop, 2)->GetFigure(), 0.4f, 0.34f);
  ExpectAt(Body(loop, 3)->GetFigure(), 0.32f, 0.42f);

  // Three paths meet at the loop, each through its own attachment.
  EXPECT_EQ(LivePaths(), 3);
  auto* figure = static_cast<LoopFigure*>(loop->GetFigure());
  // The loop figure itself belongs to no path; its attachments stand in for it in the figure
  // lists.
  EXPECT_EQ(figure->GetPath(), nullptr);
  Path* behind = loop->PreviousEdge()->GetPath();
  Path* ahead = loop->NextEdge()->GetPath();
  Path* body = loop->LoopBackPath();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(behind->LastFigure(), figure->Attachment(1));
  EXPECT_EQ(behind->EndEdge(), loop);
  EXPECT_EQ(ahead->FirstFigure(), figure->Attachment(0));
  EXPECT_EQ(ahead->StartEdge(), loop);
  EXPECT_EQ(body->FirstFigure(), figure->Attachment(2));
  EXPECT_EQ(body->LastFigure(), figure->Attachment(3));
  EXPECT_EQ(body->StartEdge(), loop);
  EXPECT_EQ(body->EndEdge(), loop);
  // Five figures are the leaving attachment, the three body points and the returning attachment.
  EXPECT_EQ(body->FigureList()->Size(), 5);
  ExpectAt(figure->Attachment(2), 0.415f, 0.485f);
}

TEST_F(LoopTest, AddLoopIsNotOfferedWhereThePathEndsInAConnection) {
  Node* connection = new Node(kNodeConnection);
  // The point keeps its ordinary target and gets the connection as a further one. Perform with
  // false only asks, so nothing is changed by the question.
  drawn_.point->AttachTarget(connection);
  EXPECT_EQ(drawn_.point->Perform(T::kAddLoop, false), Applicability::kNo);
  // The node is detached before it is removed from the graph. The last check then shows that the
  // connection alone caused the refusal.
  drawn_.point->DetachTarget(connection);
  Graph()->RemoveNode(connection);
  EXPECT_EQ(drawn_.point->Perform(T::kAddLoop, false), Applicability::kYes);
}

// Editing sequences on one drawn path; the map is checked after every step.
struct Step {
  const char* what;
  // Gets the running fixture and the loops added so far. A deleted loop leaves a null in its slot,
  // so later steps can go on using the same indices.
  std::function<void(LoopTest&, std::vector<Loop*>&)> run;
};

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  const char* main_kinds;  // from the start point, after the last step
  int loops;
  int empty_points;
  int paths;
};

// GoogleTest prints the parameter through this function; without it, a failing case would show as
// raw bytes.
void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }

// Gives the free step functions access to the protected drawn path. Their downcasts from LoopTest
// are valid because the steps run only from this fixture's parameterized test.
class LoopSequenceTest : public LoopTest, public testing::WithParamInterface<SequenceCase> {
 public:
  Loop* Add(Empty* point) { return AddLoopOn(point); }
  Empty* MainPoint() { return drawn_.point; }
  Start* StartPoint() { return drawn_.start; }
};

Step AddOnDrawnPoint() {
  return {"add a loop on the drawn point", [](LoopTest& t, std::vector<Loop*>& loops) {
            loops.push_back(static_cast<LoopSequenceTest&>(t).Add(
                static_cast<LoopSequenceTest&>(t).MainPoint()));
          }};
}

Step AddAfterLoop(int which) {
  return {"add a loop after another", [which](LoopTest& t, std::vector<Loop*>& loops) {
            // NextEdge leads out of the loop along the main path, so this is the point behind the
            // loop and not one in its body.
            auto* after = static_cast<Empty*>(loops[which]->NextEdge());
            loops.push_back(static_cast<LoopSequenceTest&>(t).Add(after));
          }};
}

Step AddInBody(int which) {
  return {"add a loop in a loop body", [which](LoopTest& t, std::vector<Loop*>& loops) {
            // Uses the middle one of the three body points, so the inner loop has a body point on
            // either side.
            loops.push_back(static_cast<LoopSequenceTest&>(t).Add(LoopTest::Body(loops[which], 2)));
          }};
}

Step AddPointInBody(int which) {
  return {"add a point in a loop body", [which](LoopTest&, std::vector<Loop*>& loops) {
            // Afterwards the body is longer than the three points it was made with, so deletion
            // cannot rely on a fixed number.
            Empty* point = LoopTest::Body(loops[which], 1);
            EXPECT_EQ(point->Perform(T::kAddPoint, true), Applicability::kYes);
          }};
}

Step ExpectDeletable(int which, bool deletable) {
  return {"test Delete Loop", [which, deletable](LoopTest&, std::vector<Loop*>& loops) {
            // The question is put in both ways a caller can ask it, and the answers must agree.
            EXPECT_EQ(loops[which]->TransformationApplicable(T::kDeleteLoop), YesIf(deletable));
            EXPECT_EQ(loops[which]->Perform(T::kDeleteLoop, false), YesIf(deletable));
          }};
}

Step DeleteLoop(int which) {
  return {"delete a loop", [which](LoopTest&, std::vector<Loop*>& loops) {
            LoopTest::Select(loops[which]);
            loops[which]->ExecuteTransformation(T::kDeleteLoop);
            // The pointer is dropped at once, since the loop is no longer on the map.
            loops[which] = nullptr;
          }};
}

// Executing "Delete Loop" where its test fails changes nothing.
Step ForceDelete(int which) {
  return {"execute Delete Loop anyway", [which](LoopTest& t, std::vector<Loop*>& loops) {
            const int elements = t.ElementCount();
            EXPECT_EQ(loops[which]->Perform(T::kDeleteLoop, true), Applicability::kNo);
            EXPECT_EQ(t.ElementCount(), elements);
          }};
}

Step DeleteCommand(int which, int expected) {
  return {"the Delete command", [which, expected](LoopTest&, std::vector<Loop*>& loops) {
            // Delete reports 1 when the loop went and 0 when it was refused; only in the first
            // case is the slot emptied.
            EXPECT_EQ(loops[which]->Delete(), expected);
            if (expected == 1) loops[which] = nullptr;
          }};
}

// Adding a loop to the drawn path leaves two main points around it, and deleting it puts a point
// in its place, hence 3 empty points and 1 path. Two loops kept in a row give 3 main points plus 2
// times 3 body points, which is 9, and 3 main stretches plus 2 bodies, which is 5 paths. Deleting
// both, in either order, gives 3 + 2 = 5 points on one path.
const SequenceCase kSequences[] = {
    {"AddThenDelete",
     {AddOnDrawnPoint(), ExpectDeletable(0, true), DeleteLoop(0)},
     "7 -1- 2 -1- 2 -0- 2 -0- 6",
     0,
     3,
     1},
    {"PointInBodyKeepsDeleteOffered",
     {AddOnDrawnPoint(), AddPointInBody(0), ExpectDeletable(0, true), DeleteCommand(0, 1)},
     "7 -1- 2 -1- 2 -0- 2 -0- 6",
     0,
     3,
     1},
    {"LoopInBodyBlocksDeleteUntilRemoved",
     {AddOnDrawnPoint(), AddInBody(0), ExpectDeletable(0, false), DeleteCommand(0, 0),
      ForceDelete(0), ExpectDeletable(1, true), DeleteLoop(1), ExpectDeletable(0, true),
      DeleteLoop(0)},
     "7 -1- 2 -1- 2 -0- 2 -0- 6",
     0,
     3,
     1},
    {"TwoLoopsInARowDeletedFirstToLast",
     {AddOnDrawnPoint(), AddAfterLoop(0), DeleteLoop(0), DeleteLoop(1)},
     "7 -1- 2 -1- 2 -0- 2 -1- 2 -0- 2 -0- 6",
     0,
     5,
     1},
    {"TwoLoopsInARowDeletedLastToFirst",
     {AddOnDrawnPoint(), AddAfterLoop(0), DeleteLoop(1), DeleteLoop(0)},
     "7 -1- 2 -1- 2 -0- 2 -1- 2 -0- 2 -0- 6",
     0,
     5,
     1},
    {"TwoLoopsInARowKept",
     {AddOnDrawnPoint(), AddAfterLoop(0)},
     "7 -1- 2 -0- 14 -1- 2 -0- 14 -1- 2 -0- 6",
     2,
     9,
     5},
};

TEST_P(LoopSequenceTest, KeepsTheMapConsistentAfterEachStep) {
  const SequenceCase& c = GetParam();
  std::vector<Loop*> loops;
  for (const Step& step : c.steps) {
    // Names the step in any failure below it, so a broken map is traced to the edit that broke it
    // and not just to the sequence.
    SCOPED_TRACE(step.what);
    step.run(*this, loops);
    Expect();
  }
  EXPECT_EQ(Kinds(StartPoint()), c.main_kinds);
  EXPECT_EQ(CountOf(kEdgeLoop), c.loops);
  EXPECT_EQ(CountOf(kEdgeEmpty), c.empty_points);
  EXPECT_EQ(LivePaths(), c.paths);
}

INSTANTIATE_TEST_SUITE_P(Loop, LoopSequenceTest, testing::ValuesIn(kSequences),
                         [](const testing::TestParamInfo<SequenceCase>& info) {
                           // GoogleTest needs these names to be unique and made of letters, digits
                           // and underscores.
                           return info.param.name;
                         });

TEST_F(LoopTest, DeleteLoopLeavesOnePathWithAPointWhereTheLoopWas) {
  Loop* loop = AddLoopOn(drawn_.point);
  Hyperedge* before = loop->PreviousEdge();
  Hyperedge* after = loop->NextEdge();
  loop->ExecuteTransformation(T::kDeleteLoop);
  Expect();
  // The count takes in the adding of the loop as well as its deletion.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);
  // The new point is reached through the neighbour, which must have survived the deletion along
  // with the one after it.
  Hyperedge* point = before->NextEdge();
  EXPECT_EQ(point->NextEdge(), after);
  ExpectAt(point->GetFigure(), 0.4f, 0.5f);
  Path* path = point->GetPath();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->StartEdge(), drawn_.start);
  EXPECT_EQ(path->EndEdge(), drawn_.end);
  // Comparing the whole list in order also catches an attachment of the old loop left behind in
  // the path, or a figure entered twice.
  std::vector<Figure*> expected{drawn_.start->GetFigure(), before->GetFigure(), point->GetFigure(),
                                after->GetFigure(), drawn_.end->GetFigure()};
  std::vector<Figure*> figures;
  Cltn<Figure*>* list = path->FigureList();
  for (list->Reset(); !list->IsDone(); list->Advance()) figures.push_back(list->CurrentItem());
  EXPECT_EQ(figures, expected);
}

// Adding the second loop leaves its own loop-back label current; deleting the first one without
// picking it first releases that label while the new point is made.
TEST_F(LoopTest, DeleteLoopDoesNotUseAReleasedCurrentLabel) {
  Loop* first = AddLoopOn(drawn_.point);
  Loop* second = AddLoopOn(static_cast<Empty*>(first->NextEdge()));
  EXPECT_EQ(second->Perform(T::kDeleteLoop, true), Applicability::kYes);
  Expect();
  EXPECT_EQ(first->Perform(T::kDeleteLoop, true), Applicability::kYes);
  Expect();
  EXPECT_EQ(CountOf(kEdgeLoop), 0);
  EXPECT_EQ(LivePaths(), 1);
}

// The loop-back segment cut into a piece ending at an end point and one starting at a start
// point, as "Cut Path" on its middle point leaves it.
TEST_F(LoopTest, DeleteLoopTakesACutSegmentWithItsEnds) {
  Loop* loop = AddLoopOn(drawn_.point);
  Empty* first = Body(loop, 1);
  Empty* middle = Body(loop, 2);
  Empty* last = Body(loop, 3);
  // The path is split while the chain is still whole. From here the first point lies on one path
  // and the middle and last points on another.
  gDisplayManager->SplitPath(first, middle);
  // Both nodes are fetched before detaching, because afterwards the middle point no longer leads
  // to them.
  Node* into_middle = middle->SourceNodes()->FirstItem();
  Node* out_of_middle = middle->TargetNodes()->FirstItem();
  middle->DetachSource(into_middle);
  middle->DetachTarget(out_of_middle);
  Result* end = new Result(false);
  // The end point takes over the node that led into the middle point, while the start point gets a
  // new node that replaces the old one at the last point.
  end->AttachSource(into_middle);
  Start* start = new Start(false);
  Node* into_last = new Node(kNodeOrdinary);
  start->AttachTarget(into_last);
  last->ReplaceSource(out_of_middle, into_last);
  Graph()->RemoveNode(out_of_middle);
  // Read after the split; before it, both points would have given the same body path.
  Path* leaving = first->GetPath();
  Path* returning = last->GetPath();
  end->GetFigure()->SetPath(leaving, true);
  leaving->AddFigure(end->GetFigure());
  leaving->SetEndEdge(end);
  start->GetFigure()->SetPath(returning, true);
  // The middle figure marks the place for the start figure at the head of the returning path, so
  // the middle point is removed only after this.
  returning->AddBefore(start->GetFigure(), middle->GetFigure());
  returning->SetStartEdge(start);
  middle->RemoveFromMap();
  Expect();
  // One start belongs to the main path and one to the cut. Without the second, the deletion below
  // would prove nothing about cut segments.
  ASSERT_EQ(CountOf(kEdgeStart), 2);

  EXPECT_EQ(loop->Perform(T::kDeleteLoop, false), Applicability::kYes);
  loop->ExecuteTransformation(T::kDeleteLoop);
  Expect();
  EXPECT_EQ(CountOf(kEdgeLoop), 0);
  EXPECT_EQ(CountOf(kEdgeStart), 1);
  EXPECT_EQ(CountOf(kEdgeResult), 1);
  // Both cut pieces go with their added ends, leaving the two main points and the one that
  // replaces the loop.
  EXPECT_EQ(CountOf(kEdgeEmpty), 3);
  EXPECT_EQ(LivePaths(), 1);
}

TEST_F(LoopTest, HalfCutSegmentIsNotDeletable) {
  Loop* loop = AddLoopOn(drawn_.point);
  // Only the returning piece starts at a start point; the leaving piece still runs into it.
  Empty* last = Body(loop, 3);
  Node* old_source = last->SourceNodes()->FirstItem();
  Start* start = new Start(false);
  Node* into_last = new Node(kNodeOrdinary);
  start->AttachTarget(into_last);
  last->ReplaceSource(old_source, into_last);
  // Only the question is asked here, since the new start has no path and the map would not pass
  // its checks.
  EXPECT_EQ(loop->Perform(T::kDeleteLoop, false), Applicability::kNo);
  // Putting the old node back restores the offer, so the half cut alone was the reason for the
  // refusal.
  last->ReplaceSource(into_last, old_source);
  EXPECT_EQ(loop->Perform(T::kDeleteLoop, false), Applicability::kYes);
}

TEST_F(LoopTest, EditCharacteristicsCutsTextsAndCountsAsChangeEvenWhenCancelled) {
  Loop* loop = AddLoopOn(drawn_.point);
  // Of the 25 digits typed as the loop count, 19 are kept. The shorter name passes unchanged.
  Script().QueuePromptTwoFields(true, "retry", "1234567890123456789012345");
  loop->ExecuteTransformation(T::kEditLoopCharacteristics);
  // The last two fields are the current values offered for editing: an empty name and the count 1
  // of a new loop.
  EXPECT_EQ(Script().LastCall("PromptTwoFields"),
            "PromptTwoFields(Edit Loop Characteristics|Loop Name|Loop Count||1)");
  EXPECT_STREQ(loop->HyperedgeName(), "retry");
  EXPECT_STREQ(loop->LoopCount(), "1234567890123456789");

  const int changes = Script().CountOf("MarkDesignModified");
  Script().QueuePromptTwoFields(false);
  loop->ExecuteTransformation(T::kEditLoopCharacteristics);
  EXPECT_STREQ(loop->HyperedgeName(), "retry");
  EXPECT_STREQ(loop->LoopCount(), "1234567890123456789");
  // Cancelling keeps both texts but still marks the design as modified once.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), changes + 1);

  // Empty answers are accepted and do not fall back to the count 1. With no description either,
  // nothing is left for the report.
  Script().QueuePromptTwoFields(true, "", "");
  EXPECT_EQ(loop->Edit(), 1);
  EXPECT_FALSE(loop->HasName());
  EXPECT_FALSE(loop->HasLoopCount());
  EXPECT_FALSE(loop->HasReportContent());
}

TEST_F(LoopTest, RotateChangesOrientationAndCountsAsChangeWhenDismissed) {
  Loop* loop = AddLoopOn(drawn_.point);
  auto* figure = static_cast<LoopFigure*>(loop->GetFigure());
  const int changes = Script().CountOf("MarkDesignModified");
  // The queued number is the menu choice: 4 turns the loop to BACKWARD_DOWN, while 0 stands for a
  // dismissed menu and leaves it so. Both runs count as a change.
  Script().QueuePopUpMenu(4);
  loop->ExecuteTransformation(T::kRotate);
  EXPECT_STREQ(figure->OrientationName(), "BACKWARD_DOWN");
  Script().QueuePopUpMenu(0);
  loop->ExecuteTransformation(T::kRotate);
  EXPECT_STREQ(figure->OrientationName(), "BACKWARD_DOWN");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), changes + 2);
  Expect();
  // A command that does not belong to a loop is refused whether it is asked about or executed.
  EXPECT_EQ(loop->Perform(T::kAddWait, false), Applicability::kNo);
  EXPECT_EQ(loop->Perform(T::kAddWait, true), Applicability::kNo);
}

TEST_F(LoopTest, SavesTheLoopElement) {
  Loop* loop = AddLoopOn(drawn_.point);
  {
    CapturedFile file;
    loop->SaveXML(file.get());
    // Saved coordinates are half the figure's: (0.4, 0.5) is written as 0.200000 and 0.250000.
    EXPECT_EQ(file.Text(), "<hyperedge hyperedge-id=\"h" + std::to_string(loop->Number()) +
                               "\" fx=\"0.200000\" fy=\"0.250000\" >\n"
                               "   <loop orientation=\"FORWARD_UP\" exit-condition=\"1\" />\n"
                               "</hyperedge>\n\n");
  }
  loop->SetName("a<b");
  loop->SetLoopCount("n & \"m\"");
  static_cast<LoopFigure*>(loop->GetFigure())->SetOrientation(6);
  {
    CapturedFile file;
    loop->SaveXMLDetails(file.get());
    // The name set above does not appear among the details, and the ampersand and quotes of the
    // count are escaped to keep the attribute well formed.
    EXPECT_EQ(file.Text(),
              "<loop orientation=\"DOWNWARD_LEFT\" exit-condition=\"n &amp; &quot;m&quot;\" />\n");
  }
  // A blank count is written as it stands: left out, it would read back as "1".
  loop->SetLoopCount("  ");
  {
    CapturedFile file;
    loop->SaveXMLDetails(file.get());
    EXPECT_EQ(file.Text(), "<loop orientation=\"DOWNWARD_LEFT\" exit-condition=\"  \" />\n");
  }
}

TEST_F(LoopTest, LoaderCutsTextsAndDefaultsTheLoopCount) {
  // The name has 24 characters and is cut to 19, ending in the middle of a word. A null count
  // becomes 1, and the position is taken as given, without scaling.
  Loop* loaded =
      new Loop(12, "a name of twenty-five ch", 0.3f, 0.7f, "why", "UPWARD_RIGHT", nullptr);
  EXPECT_EQ(loaded->LoadNumber(), 12);
  EXPECT_STREQ(loaded->HyperedgeName(), "a name of twenty-fi");
  EXPECT_STREQ(loaded->LoopCount(), "1");
  EXPECT_STREQ(loaded->GetDescription(), "why");
  EXPECT_EQ(static_cast<LoopFigure*>(loaded->GetFigure())->Orientation(), 5);
  ExpectAt(loaded->GetFigure(), 0.3f, 0.7f);

  Loop* counted = new Loop(13, "", 0.3f, 0.7f, nullptr, nullptr, "1234567890123456789012345");
  EXPECT_STREQ(counted->LoopCount(), "1234567890123456789");
  EXPECT_EQ(counted->GetDescription(), nullptr);
  counted->SetLoopCount("7");
  EXPECT_STREQ(counted->LoopCount(), "7");

  // Capturing starts before the constructor because the message is written during it. An unknown
  // orientation is named there and the loop falls back to FORWARD_UP, as it does in a new loop.
  testing::internal::CaptureStderr();
  Loop* odd = new Loop(14, "", 0.3f, 0.7f, nullptr, "ROUND_AND_ROUND", "2");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("ROUND_AND_ROUND"), std::string::npos);
  EXPECT_STREQ(static_cast<LoopFigure*>(odd->GetFigure())->OrientationName(), "FORWARD_UP");
}

TEST_F(LoopTest, PerformanceDataBlock) {
  Loop* loop = AddLoopOn(drawn_.point);
  loop->SetName("retry");
  loop->SetLoopCount("3");
  CapturedFile file;
  loop->SavePerformanceData(file.get());
  // The name is quoted, the count is not, and tabs separate label and value.
  EXPECT_EQ(file.Text(), "Loop\t\"retry\"\nloop count\t3\n");
}

TEST_F(LoopTest, ReportEntry) {
  Loop* loop = AddLoopOn(drawn_.point);
  loop->SetName("re(try)");
  // Read from the global so that the expected text holds for any report size.
  const std::string size = std::to_string(gReportTextSize);
  {
    CapturedFile file;
    EXPECT_TRUE(loop->HasReportContent());
    loop->GeneratePostScriptDescription(file.get());
    // The parentheses in the name get backslashes, since a bare one would upset the PostScript
    // string around it.
    EXPECT_EQ(file.Text(), size + " rom (Loop - ) S\n" + size + " bol (re\\(try\\) ) P\n1 IN ID " +
                               size + " rom (Loop Count ) P OD\n2 IN ID\n" + ParagraphOf("1") +
                               "OD\n");
  }
  loop->SetLoopCount(" ");
  {
    CapturedFile file;
    // A name alone does not earn an entry: with a blank count and no description nothing is
    // written.
    EXPECT_FALSE(loop->HasReportContent());
    loop->GeneratePostScriptDescription(file.get());
    EXPECT_EQ(file.Text(), "");
  }
  loop->SetDescription("runs again");
  {
    CapturedFile file;
    EXPECT_TRUE(loop->HasReportContent());
    loop->GeneratePostScriptDescription(file.get());
    const std::string text = file.Text();
    // The description brings the heading back at the very start of the text, but a blank count
    // still gets no section of its own.
    EXPECT_EQ(text.find(size + " rom (Loop - ) S\n"), 0u) << text;
    EXPECT_EQ(text.find("Loop Count"), std::string::npos) << text;
  }
}

// Traversal steps, checked against the engine's test double.
TEST_F(LoopTest, TraversalEntersTheBodyOnceFromTheMainEntryAndLeavesFromTheLoopBack) {
  Loop* loop = AddLoopOn(drawn_.point);
  Hyperedge* before = loop->PreviousEdge();
  Hyperedge* after = loop->NextEdge();
  Hyperedge* body_first = Body(loop, 1);
  Hyperedge* body_last = Body(loop, 3);
  // The entry numbers match the figure's attachments: 1 where the main path arrives, 3 where the
  // body comes back.
  EXPECT_EQ(loop->EntryPoint(before), 1);
  EXPECT_EQ(loop->EntryPoint(body_last), 3);

  // The engine's previous edge decides the way on: coming from the main path leads into the body,
  // coming from the body's last point leads out to the main path.
  Engine().msc_previous_edge = before;
  EXPECT_EQ(loop->ScanMSC(0), body_first);
  Engine().msc_previous_edge = body_last;
  EXPECT_EQ(loop->ScanMSC(0), after);

  // Declaring instances: the instance changes, no inline expression is written.
  Engine().calls.clear();
  Engine().msc_previous_edge = before;
  EXPECT_EQ(loop->GenerateMSC(1), body_first);
  Engine().msc_previous_edge = body_last;
  EXPECT_EQ(loop->GenerateMSC(1), after);
  // Two passes through the loop give a single instance change.
  EXPECT_EQ(Engine().Calls("Msc."), (std::vector<std::string>{"Msc.ChangeInstance(null|1)"}));

  // Writing events: the body stands between the loop's begin and end.
  Engine().calls.clear();
  Engine().msc_previous_edge = before;
  EXPECT_EQ(loop->GenerateMSC(0), body_first);
  Engine().msc_previous_edge = body_last;
  EXPECT_EQ(loop->GenerateMSC(0), after);
  // Both passes are compared as one list, so the order of begin and end is checked as well as
  // their number.
  EXPECT_EQ(Engine().Calls("Msc."),
            (std::vector<std::string>{"Msc.ChangeInstance(null|0)", "Msc.BeginInlineExpression(2)",
                                      "Msc.EndInlineExpression(2)"}));

  // Highlight and scenario XML go straight on along the main path.
  EXPECT_EQ(loop->ScanHighlight(), after);
  EXPECT_EQ(loop->ScanScenarioXML(), after);
}

TEST_F(LoopTest, SearchForStartGoesAlongTheMainPathOnly) {
  Loop* loop = AddLoopOn(drawn_.point);
  gStartFound = 0;
  // The search reads its entry node from this global, so it must be set before each call.
  gSearchEntryNode = loop->MainEntry();
  EXPECT_EQ(loop->SearchForStart(kSearchForward), 0);
  // Coming round the loop-back segment counts as reaching another start.
  gSearchEntryNode = loop->LoopBackEntry();
  EXPECT_EQ(loop->SearchForStart(kSearchForward), 2);
  // Backwards the search reaches the path's own start point.
  Graph()->ResetVisited();
  gSearchEntryNode = loop->MainExit();
  EXPECT_EQ(loop->SearchForStart(kSearchBackward), 2);
}

}  // namespace
