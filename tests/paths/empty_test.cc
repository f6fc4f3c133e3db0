#include "paths/empty.h"

#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/scenario_highlight.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/connect.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/or_join.h"
#include "paths/path_label.h"
#include "paths/path_probe.h"
#include "paths/synchronization.h"
#include "paths/transformation_manager.h"
#include "paths/waiting_place.h"
#include "support/captured_file.h"
#include "support/engine_double.h"
#include "support/map_consistency.h"
#include "support/scripted_toolkit.h"

namespace {

using T = Transformation;

// The transformations that put an element in a point's place, and Cut Path: offered wherever the
// point does not lead to a connection.
const T kAddElementCodes[] = {
    T::kAddResponsibility, T::kAddWait, T::kAddStub,           T::kAddTimer,   T::kAddOrFork,
    T::kAddAndFork,        T::kCutPath, T::kAddTimestampPoint, T::kAddGoalTag, T::kAddLoop};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

void Place(Hyperedge* element, float x, float y) {
  element->GetFigure()->SetPosition(x, y, true, true, true, true);
}

float XOf(Hyperedge* element) {
  float x = 0.0f;
  float y = 0.0f;
  element->GetFigure()->GetPosition(&x, &y);
  return x;
}

Empty* AsEmpty(Hyperedge* element) {
  EXPECT_NE(element, nullptr);
  EXPECT_EQ(element->EdgeType(), kEdgeEmpty);
  return static_cast<Empty*>(element);
}

// A map holding one path, start point - empty point - end point, drawn from x 0.2 to 0.6 at
// y 0.5 and made with the transformation manager as path drawing makes it. The path is the
// current one and its label ("main") the current label, as after picking the empty point.
class EmptyTest : public PathModelTest {
 protected:
  void SetUp() override {
    PathModelTest::SetUp();
    path_ = new Path(gDisplayManager, true);
    gDisplayManager->SetCurrentPath(path_);
    label_ = new PathLabel("main", map_);
    gCurrentPathLabel = label_;
    Cltn<Hyperedge*>* elements = TransformationManager::Instance()->CreatePath();
    start_ = elements->FirstItem();
    point_ = AsEmpty(elements->GetAt(1));
    end_ = elements->LastItem();
    delete elements;
    const float xs[] = {0.2f, 0.4f, 0.6f};
    Hyperedge* placed[] = {start_, point_, end_};
    for (int i = 0; i < 3; ++i) {
      Place(placed[i], xs[i], 0.5f);
      path_->AddFigure(placed[i]->GetFigure());
    }
    ExpectConsistent();
  }

  void ExpectConsistent() { EXPECT_EQ(Joined(CheckMapConsistency(map_)), ""); }

  // The path from the start point: each element by kind and number, each node by its type.
  std::string Walk() {
    std::string text;
    Hyperedge* element = start_;
    std::set<Hyperedge*> seen;
    while (element != nullptr && seen.insert(element).second) {
      text += element->EdgeName() + std::string(" h") + std::to_string(element->Number());
      Cltn<Node*>* targets = element->TargetNodes();
      if (targets->IsEmpty()) break;
      Node* node = targets->FirstItem();
      text += " -" + std::to_string(node->Type()) + "- ";
      element = node->NextEdge();
    }
    return text;
  }

  // The elements whose figures lie on the path, in the path's order, by number.
  std::string FigureOrder() {
    std::string text;
    Cltn<Figure*>* figures = path_->FigureList();
    for (figures->Reset(); !figures->IsDone(); figures->Advance()) {
      auto* figure = static_cast<HyperedgeFigure*>(figures->CurrentItem());
      if (!text.empty()) text += " ";
      text += "h" + std::to_string(figure->GetHyperedge()->Number());
    }
    return text;
  }

  // Adds a point after `point` and returns it.
  Empty* AddPointAfter(Empty* point) {
    EXPECT_EQ(point->Perform(T::kAddPoint, true), Applicability::kYes);
    return AsEmpty(point->NextEdge());
  }

  // Of every transformation the empty point offers, those that apply.
  std::set<T> Applicable(Empty* point) {
    std::set<T> codes;
    Cltn<T>* offered = TransformationManager::Instance()->SingleCodes(kEdgeEmpty);
    for (int i = 1; i <= offered->Size(); ++i) {
      const T code = offered->Get(i);
      const Applicability result = point->Perform(code, false);
      EXPECT_NE(result, Applicability::kNotOffered) << code;
      if (result == Applicability::kYes) codes.insert(code);
    }
    return codes;
  }

  Path* path_ = nullptr;
  PathLabel* label_ = nullptr;
  Hyperedge* start_ = nullptr;
  Empty* point_ = nullptr;
  Hyperedge* end_ = nullptr;
};

// ---- Which transformations a point offers

struct ApplicabilityCase {
  const char* name;
  int show_path_labels;  // the option
  bool show_label;       // the point's own flag
  int characteristic;
  std::set<T> label;            // the label's transformations it offers
  std::set<T> characteristics;  // the characteristics' transformations it offers
};

TEST_F(EmptyTest, OffersTheTransformationsItsStateAllows) {
  const std::set<T> enable = {T::kEnablePathLabel};
  const std::set<T> edit = {T::kEditPathLabel};
  const std::set<T> edit_or_disable = {T::kEditPathLabel, T::kDisablePathLabel};
  const std::set<T> add = {T::kAddFailurePoint, T::kAddSharedResponsibility, T::kAddDirectionArrow};
  const std::set<T> remove_shared = {T::kRemoveSharedResponsibility};
  const ApplicabilityCase cases[] = {
      {"plain point", 0, false, kNoCharacteristic, enable, add},
      {"label shown here", 0, true, kNoCharacteristic, edit_or_disable, add},
      {"labels shown everywhere", 1, false, kNoCharacteristic, edit, add},
      {"labels shown everywhere and here", 1, true, kNoCharacteristic, edit, add},
      {"failure point", 0, false, kFailurePoint, enable, {T::kRemoveFailurePoint}},
      {"shared responsibility", 0, false, kSharedResponsibility, enable, remove_shared},
      {"direction arrow", 0, false, kDirectionArrow, enable, {T::kRemoveDirectionArrow}},
  };
  for (const ApplicabilityCase& c : cases) {
    gShowPathLabels = c.show_path_labels;
    point_->SetShowLabel(c.show_label);
    point_->SetCharacteristic(c.characteristic);
    std::set<T> expected = c.label;
    expected.insert(c.characteristics.begin(), c.characteristics.end());
    expected.insert(T::kAddPoint);
    expected.insert(std::begin(kAddElementCodes), std::end(kAddElementCodes));
    EXPECT_EQ(Applicable(point_), expected) << c.name;
  }
  // Testing changes nothing.
  ExpectConsistent();
  EXPECT_EQ(Walk(), "Start h0 -1- Empty Point h1 -0- Result h2");
}

TEST_F(EmptyTest, OtherElementsTransformationsAreNotApplicableInEitherMode) {
  for (T code : {T::kDeleteResponsibility, T::kDeletePath, T::kRotate, T::kGenerateAllMscPaths,
                 T::kEditLogicalGuardCondition, T::kAndJoin, T::kEditGoal}) {
    EXPECT_EQ(point_->Perform(code, false), Applicability::kNo) << code;
    EXPECT_EQ(point_->Perform(code, true), Applicability::kNo) << code;
  }
  EXPECT_EQ(Walk(), "Start h0 -1- Empty Point h1 -0- Result h2");
  EXPECT_EQ(point_->Characteristic(), kNoCharacteristic);
}

TEST_F(EmptyTest, PointAfterAnAbortTakesNoCharacteristic) {
  // The first point of a timeout path: timer, abort, point, end point.
  auto* timer = new Probe(kEdgeTimer);
  auto* abort = new Probe(kEdgeAbort);
  gCurrentPathLabel = label_;
  auto* point = new Empty();
  auto* end = new Probe(kEdgeResult);
  Join(timer, abort, kNodeConnection);
  Join(abort, point);
  Join(point, end, kNodeAfterEmpty);
  std::set<T> expected{T::kAddPoint, T::kEnablePathLabel};
  expected.insert(std::begin(kAddElementCodes), std::end(kAddElementCodes));
  EXPECT_EQ(Applicable(point), expected);
  point->SetCharacteristic(kFailurePoint);
  EXPECT_EQ(point->Perform(T::kRemoveFailurePoint, false),
            Applicability::kYes);  // one it has can still be removed
}

TEST_F(EmptyTest, PopUpListsTheApplicableEntriesAndRunsTheChosenOne) {
  Script().QueuePopUpMenu(10);  // Add Point
  TransformationManager::Instance()->SingleSelectionMenu(point_);
  EXPECT_EQ(Script().LastCall("PopUpMenu"),
            "PopUpMenu( Applicable Transformations | Add Responsibility | Add Or Fork | Add And "
            "Fork | Add Wait "
            "| Add Stub | Add Timer | Add Loop | Add Timestamp Point | Add Goal Tag | Add Point | "
            "Cut Path "
            "| Enable Path Label | Add Direction Arrow | Add Failure Point | Add Shared "
            "Responsibility )");
  EXPECT_EQ(Walk(), "Start h0 -1- Empty Point h1 -1- Empty Point h3 -0- Result h2");
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  ExpectConsistent();
}

// ---- Add Point

TEST_F(EmptyTest, AddPointPutsANewPointBetweenThePointAndTheNextElement) {
  EXPECT_EQ(point_->Perform(T::kAddPoint, false), Applicability::kYes);
  EXPECT_EQ(point_->Perform(T::kAddPoint, true), Applicability::kYes);
  ExpectConsistent();

  // The new node (number 2) joins the point to the new point (h3); the old node goes on to the end.
  EXPECT_EQ(Walk(), "Start h0 -1- Empty Point h1 -1- Empty Point h3 -0- Result h2");
  Empty* added = AsEmpty(point_->NextEdge());
  EXPECT_EQ(point_->TargetNodes()->FirstItem()->Number(), 2);
  EXPECT_EQ(point_->TargetCount(), 1);
  EXPECT_EQ(added->SourceCount(), 1);
  EXPECT_EQ(added->TargetCount(), 1);

  // Midway between the point and the end point, right after the point on the spline.
  EXPECT_FLOAT_EQ(XOf(added), 0.5f);
  EXPECT_EQ(FigureOrder(), "h0 h1 h3 h2");

  // Same path, same label.
  EXPECT_EQ(added->GetPathLabel(), label_);
  EXPECT_EQ(label_->ReferenceCount(), 2);
  EXPECT_EQ(added->Characteristic(), kNoCharacteristic);
  EXPECT_EQ(added->LabelNumber(), 0);
}

TEST_F(EmptyTest, AddPointTwiceKeepsTheMapConsistent) {
  Empty* second = AddPointAfter(point_);
  ExpectConsistent();
  AddPointAfter(point_);
  ExpectConsistent();
  AddPointAfter(second);
  ExpectConsistent();
  EXPECT_EQ(Walk(),
            "Start h0 -1- Empty Point h1 -1- Empty Point h4 -1- Empty Point h3 -1- Empty Point h5 "
            "-0- Result h2");
  EXPECT_EQ(FigureOrder(), "h0 h1 h4 h3 h5 h2");
  EXPECT_EQ(label_->ReferenceCount(), 4);
}

// ---- Label transformations

TEST_F(EmptyTest, EditPathLabelRenamesThePathForEveryPoint) {
  Empty* other = AddPointAfter(point_);
  gShowPathLabels = 1;
  Script().QueueInputText(true, "north");
  EXPECT_EQ(point_->Perform(T::kEditPathLabel, true), Applicability::kYes);
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter new label for this path|main)");
  EXPECT_STREQ(label_->GetLabel(), "north");
  EXPECT_STREQ(other->GetPathLabel()->GetLabel(), "north");
  ExpectConsistent();
}

TEST_F(EmptyTest, EditPathLabelReportsNoChangeWhenCancelledOrUnchanged) {
  gShowPathLabels = 1;
  Script().QueueInputText(false);
  EXPECT_EQ(point_->Perform(T::kEditPathLabel, true), Applicability::kNo);
  Script().QueueInputText(true, "main");
  EXPECT_EQ(point_->Perform(T::kEditPathLabel, true), Applicability::kNo);
  EXPECT_STREQ(label_->GetLabel(), "main");

  // Through the transformation entry point only a real change marks the design modified.
  Script().QueueInputText(false);
  point_->ExecuteTransformation(T::kEditPathLabel);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
  Script().QueueInputText(true, "south");
  point_->ExecuteTransformation(T::kEditPathLabel);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Script().PendingAnswers(), 0u);
}

TEST_F(EmptyTest, EnablePathLabelSetsTheFlagAndAsksForTheLabel) {
  Script().QueueInputText(false);
  EXPECT_EQ(point_->Perform(T::kEnablePathLabel, true),
            Applicability::kYes);  // the flag itself is a change
  EXPECT_TRUE(point_->ShowLabel());
  EXPECT_EQ(Script().CountOf("InputText"), 1);
  EXPECT_STREQ(label_->GetLabel(), "main");

  Script().QueueInputText(true, "east");
  point_->SetShowLabel(false);
  EXPECT_EQ(point_->Perform(T::kEnablePathLabel, true), Applicability::kYes);
  EXPECT_STREQ(label_->GetLabel(), "east");
}

TEST_F(EmptyTest, DisablePathLabelClearsTheFlagWithoutAsking) {
  point_->SetShowLabel(true);
  EXPECT_EQ(point_->Perform(T::kDisablePathLabel, true), Applicability::kYes);
  EXPECT_FALSE(point_->ShowLabel());
  EXPECT_EQ(Script().CountOf("InputText"), 0);
}

TEST_F(EmptyTest, DoubleClickEditsTheLabelOnlyWhereLabelsAreShown) {
  EXPECT_EQ(point_->Edit(), 2);
  EXPECT_EQ(Script().CountOf("InputText"), 0);
  point_->SetShowLabel(true);
  Script().QueueInputText(true, "west");
  EXPECT_EQ(point_->Edit(), 1);
  Script().QueueInputText(false);
  EXPECT_EQ(point_->Edit(), 2);
  EXPECT_STREQ(label_->GetLabel(), "west");
}

// ---- Characteristics

TEST_F(EmptyTest, CharacteristicsAreAddedAndRemovedOneAtATime) {
  struct Case {
    T add;
    T remove;
    int characteristic;
  };
  const Case cases[] = {
      {T::kAddFailurePoint, T::kRemoveFailurePoint, kFailurePoint},
      {T::kAddSharedResponsibility, T::kRemoveSharedResponsibility, kSharedResponsibility},
      {T::kAddDirectionArrow, T::kRemoveDirectionArrow, kDirectionArrow}};
  for (const Case& c : cases) {
    EXPECT_EQ(point_->Perform(c.add, true), Applicability::kYes) << c.add;
    EXPECT_EQ(point_->Characteristic(), c.characteristic);
    for (T other_add : {T::kAddFailurePoint, T::kAddSharedResponsibility, T::kAddDirectionArrow})
      EXPECT_EQ(point_->Perform(other_add, false), Applicability::kNo) << other_add;
    EXPECT_EQ(point_->Perform(c.remove, false), Applicability::kYes);
    EXPECT_EQ(point_->Perform(c.remove, true), Applicability::kYes);
    EXPECT_EQ(point_->Characteristic(), kNoCharacteristic);
    ExpectConsistent();
  }
}

// ---- Path labels held by points

TEST_F(EmptyTest, SetPathLabelMovesTheReference) {
  auto* other = new PathLabel("other", map_);
  point_->SetPathLabel(other);
  EXPECT_EQ(point_->GetPathLabel(), other);
  EXPECT_EQ(other->ReferenceCount(), 1);
  // The old label lost its last reference and left the map.
  EXPECT_FALSE(map_->PathLabels()->Includes(label_));
  gCurrentPathLabel = nullptr;

  point_->SetPathLabel(other);  // the same label: no change
  point_->SetPathLabel(nullptr);
  EXPECT_EQ(point_->GetPathLabel(), other);
  EXPECT_EQ(other->ReferenceCount(), 1);
  ExpectConsistent();
}

TEST_F(EmptyTest, ReplacePathMovesOnlyAPointOnTheOldPath) {
  auto* other_label = new PathLabel("second", map_);
  auto* unrelated = new Path(gDisplayManager, true);
  auto* second = new Path(gDisplayManager, true);
  EXPECT_FALSE(point_->ReplacePath(second, unrelated, other_label, kWalkForward));
  EXPECT_EQ(point_->GetPath(), path_);
  EXPECT_EQ(point_->GetPathLabel(), label_);

  EXPECT_TRUE(point_->ReplacePath(second, path_, other_label, kWalkForward));
  EXPECT_EQ(point_->GetPath(), second);
  EXPECT_EQ(point_->GetPathLabel(), other_label);

  EXPECT_TRUE(point_->ReplacePath(path_, second, nullptr, kWalkBackward));
  EXPECT_EQ(point_->GetPathLabel(), other_label);
}

// ---- Putting an element in the point's place

struct ReplaceCase {
  const char* id;
  int points_before;  // points added before the replaced one
  int points_after;   // points added after it
  bool keep_source;
  bool keep_target;
  const char* walk;  // the new element is a responsibility, numbered just before the call
};

void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.id; }

// The element put in the point's place. Its figure leaves the spline when it goes, as the
// figures of real elements do.
class PlacedFigure : public ProbeFigure {
 public:
  using ProbeFigure::ProbeFigure;
  ~PlacedFigure() override {
    if (GetPath() != nullptr) GetPath()->RemoveFigure(this);
  }
};

class PlacedElement : public Probe {
 public:
  PlacedElement() : Probe(kEdgeResponsibility) { figure_ = new PlacedFigure(this); }
};

class ReplaceWithTest : public EmptyTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceWithTest, ReusesNeighbouringPointsAndMakesTheMissingOnes) {
  const ReplaceCase& c = GetParam();
  Empty* replaced = point_;
  if (c.points_before == 1) replaced = AddPointAfter(point_);
  for (int i = 0; i < c.points_after; ++i) AddPointAfter(replaced);
  ExpectConsistent();

  replaced->SetCharacteristic(kFailurePoint);
  replaced->SetShowLabel(true);
  replaced->AddPrecondition(ConditionManager::NewText("ready", "all set"));
  gDisplayManager->SetActiveFigure(replaced->GetFigure());
  const float x = XOf(replaced);
  const int references = label_->ReferenceCount();
  const int elements_before = Graph()->Edges()->Size();

  auto* element = new PlacedElement();
  replaced->ReplaceWith(element, c.keep_source, c.keep_target);

  EXPECT_EQ(Walk(), c.walk);
  ExpectConsistent();
  EXPECT_FALSE(Graph()->HasEdge(replaced));
  EXPECT_EQ(gDisplayManager->ActiveFigure(), nullptr);
  // The figures run along the spline in the order of the path, the element where the point was.
  std::string numbers;
  for (Hyperedge* e = start_; e != nullptr; e = e->NextEdge()) {
    numbers += (numbers.empty() ? "h" : " h") + std::to_string(e->Number());
  }
  EXPECT_EQ(FigureOrder(), numbers);
  EXPECT_FLOAT_EQ(XOf(element), x);
  for (Hyperedge* e = start_; e->NextEdge() != nullptr; e = e->NextEdge())
    EXPECT_LT(XOf(e), XOf(e->NextEdge()));

  // New points share the path's label; the replaced point's reference went with it.
  // One element in, one point out: what remains of the growth is the new points.
  const int new_points = Graph()->Edges()->Size() - elements_before;
  EXPECT_EQ(label_->ReferenceCount(), references - 1 + new_points);

  // The point before the element carries on what the replaced point held.
  Empty* keeper = AsEmpty(element->PreviousEdge());
  EXPECT_EQ(keeper->Characteristic(), kFailurePoint);
  EXPECT_TRUE(keeper->ShowLabel());
  Cltn<char*>* preconditions = keeper->Conditions()->List(1);
  ASSERT_EQ(preconditions->Size(), 1);
  EXPECT_STREQ(preconditions->FirstItem(), "ready&&all set");
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, ReplaceWithTest,
    ::testing::Values(
        ReplaceCase{
            "OnlyPointOfANewPath", 0, 0, false, false,
            "Start h0 -1- Empty Point h4 -0- Responsibility h3 -1- Empty Point h5 -0- Result h2"},
        ReplaceCase{
            "PointAfterAPoint", 1, 0, false, false,
            "Start h0 -1- Empty Point h1 -1- Responsibility h4 -1- Empty Point h5 -0- Result h2"},
        ReplaceCase{
            "PointBeforeAPoint", 0, 1, false, false,
            "Start h0 -1- Empty Point h5 -0- Responsibility h4 -1- Empty Point h3 -0- Result h2"},
        ReplaceCase{
            "PointBetweenPoints", 1, 1, false, false,
            "Start h0 -1- Empty Point h1 -1- Responsibility h5 -1- Empty Point h4 -0- Result h2"},
        ReplaceCase{"KeepSource", 1, 1, true, false,
                    "Start h0 -1- Empty Point h1 -1- Empty Point h6 -0- Responsibility h5 -1- "
                    "Empty Point h4 -0- "
                    "Result h2"},
        ReplaceCase{"KeepBothSides", 1, 1, true, true,
                    "Start h0 -1- Empty Point h1 -1- Empty Point h6 -0- Responsibility h5 -1- "
                    "Empty Point h7 -1- "
                    "Empty Point h4 -0- Result h2"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& info) { return std::string(info.param.id); });

// ---- Design file

std::string SavedDetails(Empty* point) {
  ResetXMLIndentation();
  CapturedFile file;
  point->SaveXMLDetails(file.get());
  return file.Text();
}

TEST_F(EmptyTest, WritesTheEmptySegmentElement) {
  // Labels numbered 0 ("main") to 3.
  new PathLabel("a", map_);
  new PathLabel("b", map_);
  auto* third = new PathLabel("c", map_);
  ASSERT_EQ(third->Id(), 3);
  point_->SetPathLabel(third);
  gCurrentPathLabel = nullptr;

  struct Case {
    int characteristic;
    bool show_label;
    const char* bytes;
  };
  const Case cases[] = {
      {kNoCharacteristic, false, "<empty-segment path-label-id=\"pl3\" >\n</empty-segment>\n"},
      {kFailurePoint, false,
       "<empty-segment path-label-id=\"pl3\" characteristics=\"failure-point\" "
       ">\n</empty-segment>\n"},
      {kSharedResponsibility, true,
       "<empty-segment path-label-id=\"pl3\" characteristics=\"shared\" show-label=\"yes\" "
       ">\n</empty-segment>\n"},
      {kDirectionArrow, false,
       "<empty-segment path-label-id=\"pl3\" characteristics=\"direction-arrow\" "
       ">\n</empty-segment>\n"},
  };
  for (const Case& c : cases) {
    point_->SetCharacteristic(c.characteristic);
    point_->SetShowLabel(c.show_label);
    EXPECT_EQ(SavedDetails(point_), c.bytes);
  }
  EXPECT_EQ(XMLIndentation(), 0);
}

TEST_F(EmptyTest, WritesConditionsInsideTheElement) {
  point_->AddPostcondition(ConditionManager::NewText("done", ""));
  point_->AddPrecondition(ConditionManager::NewText("ready", "all set"));
  EXPECT_EQ(SavedDetails(point_),
            "<empty-segment path-label-id=\"pl0\" >\n"
            "   <precondition-list composition=\"AND\">\n"
            "      <condition name=\"ready\" description=\"all set\" />\n"
            "   </precondition-list>\n"
            "   <postcondition-list composition=\"AND\">\n"
            "      <condition name=\"done\" />\n"
            "   </postcondition-list>\n"
            "</empty-segment>\n");
}

TEST_F(EmptyTest, WritesItsHyperedgeBlock) {
  ResetXMLIndentation();
  CapturedFile file;
  point_->SaveXML(file.get());
  EXPECT_EQ(file.Text(),
            "<hyperedge hyperedge-id=\"h1\" fx=\"0.200000\" fy=\"0.250000\" >\n"
            "   <empty-segment path-label-id=\"pl0\" >\n"
            "   </empty-segment>\n"
            "</hyperedge>\n"
            "\n");
}

// ---- Loading

TEST_F(EmptyTest, LoaderTakesTheFileValues) {
  auto* label = new PathLabel(7, "loaded", map_);
  auto* point = new Empty(12, 2.5f, -0.5f, label, "a note", kDirectionArrow, 1);
  EXPECT_EQ(point->LoadNumber(), 12);
  float x = 0.0f;
  float y = 0.0f;
  point->GetFigure()->GetPosition(&x, &y);
  EXPECT_FLOAT_EQ(x, 2.5f);  // as read, not clamped
  EXPECT_FLOAT_EQ(y, -0.5f);
  EXPECT_EQ(point->GetPathLabel(), label);
  EXPECT_EQ(label->ReferenceCount(), 1);
  EXPECT_STREQ(point->GetDescription(), "a note");
  EXPECT_EQ(point->Characteristic(), kDirectionArrow);
  EXPECT_TRUE(point->ShowLabel());
  EXPECT_EQ(point->LabelNumber(), 0);
  EXPECT_EQ(point->Conditions()->OwnerKind(), kConditionsOfEmpty);
}

TEST_F(EmptyTest, LoadedPointWithoutALabelGetsAFreshOne) {
  const int labels = map_->PathLabels()->Size();
  auto* point = new Empty(4, 0.5f, 0.5f, nullptr, nullptr, 57, 0);
  PathLabel* label = point->GetPathLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label, label_);
  EXPECT_EQ(label->ReferenceCount(), 1);
  EXPECT_EQ(map_->PathLabels()->Size(), labels + 1);
  EXPECT_EQ(point->Characteristic(), kNoCharacteristic);  // an unknown code is none
  EXPECT_EQ(point->GetDescription(), nullptr);
  // It can be written: it names a label of its map.
  EXPECT_EQ(SavedDetails(point), "<empty-segment path-label-id=\"pl" + std::to_string(label->Id()) +
                                     "\" >\n</empty-segment>\n");

  // The same holds for a point made while no label is current.
  gCurrentPathLabel = nullptr;
  auto* made = new Empty();
  ASSERT_NE(made->GetPathLabel(), nullptr);
  EXPECT_STREQ(made->GetPathLabel()->GetLabel(), "-");
  EXPECT_EQ(made->GetPathLabel()->ReferenceCount(), 1);
}

// ---- Report and performance data

std::string Report(Hyperedge* element) {
  CapturedFile file;
  element->GeneratePostScriptDescription(file.get());
  return file.Text();
}

TEST_F(EmptyTest, ReportSectionOnlyForPointsWithContent) {
  gReportTextSize = 10;
  EXPECT_EQ(Report(point_), "");
  point_->SetDescription("   ");
  EXPECT_EQ(Report(point_), "");
  EXPECT_FALSE(point_->HasReportContent());

  point_->AddPrecondition(ConditionManager::NewText("ready", ""));
  EXPECT_EQ(Report(point_),
            "10 rom (Empty Point - ) P\n"
            "1 IN ID 10 rom (Preconditions ) P OD\n"
            "2 IN ID 10 bol (ready ) P OD\n");
  // Conditions alone are not report content of an empty point; a description is.
  EXPECT_FALSE(point_->HasReportContent());

  point_->SetDescription("Waits here.");
  EXPECT_TRUE(point_->HasReportContent());
  EXPECT_EQ(Report(point_),
            "10 rom (Empty Point - ) P\n"
            "1 IN ID 10 rom (Description ) P OD\n"
            "2 IN ID\n"
            "(Waits here. ) P\n"
            "OD\n"
            "1 IN ID 10 rom (Preconditions ) P OD\n"
            "2 IN ID 10 bol (ready ) P OD\n");
}

TEST_F(EmptyTest, WritesNoPerformanceData) {
  CapturedFile file;
  point_->SavePerformanceData(file.get());
  EXPECT_EQ(file.Text(), "");
}

// ---- Traversal steps

TEST_F(EmptyTest, TraversalStepsRecordThePointAndGoOn) {
  Node* out = point_->TargetNodes()->FirstItem();
  EXPECT_EQ(point_->GenerateMSC(0), end_);
  EXPECT_EQ(Engine().msc_previous_edge, point_);
  EXPECT_EQ(out->TraversalMark(), 0);  // the output pass leaves the marks alone

  Engine().msc_previous_edge = nullptr;
  EXPECT_EQ(point_->ScanMSC(0), end_);
  EXPECT_EQ(Engine().msc_previous_edge, point_);
  EXPECT_EQ(out->TraversalMark(), 1);

  out->SetTraversalMark(0);
  EXPECT_EQ(point_->ScanScenarioXML(), end_);
  EXPECT_EQ(Engine().xml_previous_edge, point_);
  EXPECT_EQ(out->TraversalMark(), 1);
}

TEST_F(EmptyTest, HighlightStampsThePathAndMarksASecondPass) {
  const int generation = NextHighlightGeneration();
  EXPECT_EQ(point_->ScanMSC(0), end_);  // not a highlighting scan
  EXPECT_EQ(path_->HighlightStamp(), 0);

  EXPECT_EQ(point_->ScanHighlight(), end_);
  EXPECT_EQ(path_->HighlightStamp(), generation);
  EXPECT_EQ(point_->ScanMSC(2), end_);
  EXPECT_EQ(path_->HighlightStamp(), -generation);
  EXPECT_EQ(point_->HighlightStamp(), generation);

  // A new run starts over.
  const int next = NextHighlightGeneration();
  point_->ScanMSC(2);
  EXPECT_EQ(path_->HighlightStamp(), next);
}

// A waiting place that counts the arrivals a traversal reports to it.
class CountingWaitingPlace : public WaitingPlace {
 public:
  int EdgeType() const override { return kEdgeWait; }
  void SaveXMLDetails(FILE*) override {}
  void TriggerArrival(bool) override { ++arrivals; }
  int arrivals = 0;
};

TEST_F(EmptyTest, PointEndingAtAConnectionTriggersTheWaitingPlace) {
  // A second path, start point - point, ends at a connection into a waiting place.
  auto* start = new Probe(kEdgeStart);
  auto* point = new Empty();
  auto* connect = new Connect();
  auto* waiting = new CountingWaitingPlace();
  Join(start, point);
  Join(point, connect, kNodeConnection);
  Join(connect, waiting, kNodeTriggerInput);

  // The path ends here: no step beyond the connection.
  EXPECT_EQ(point->GenerateMSC(0), nullptr);
  EXPECT_EQ(point->ScanHighlight(), nullptr);
  EXPECT_EQ(point->ScanScenarioXML(), nullptr);
  EXPECT_EQ(waiting->arrivals, 3);

  // Only Add Point and the label and characteristic codes remain for such a point.
  EXPECT_EQ(Applicable(point), (std::set<T>{T::kAddPoint, T::kEnablePathLabel, T::kAddFailurePoint,
                                            T::kAddSharedResponsibility, T::kAddDirectionArrow}));

  // A point in the middle of a path triggers nothing.
  point_->GenerateMSC(0);
  EXPECT_EQ(waiting->arrivals, 3);
}

// ---- Joins put in a point's place

TEST_F(EmptyTest, AndJoinAndOrJoinTakeThePointsPlaceOnItsPath) {
  Empty* first = AddPointAfter(point_);
  Empty* second = AddPointAfter(first);
  gCurrentPathLabel = new PathLabel("elsewhere", map_);

  Synchronization* bar = first->ReplaceWithAndJoin();
  EXPECT_EQ(bar->EdgeType(), kEdgeSynchronization);
  EXPECT_EQ(gCurrentPathLabel, label_);
  ::OrJoin* join = second->ReplaceWithOrJoin();
  EXPECT_EQ(join->EdgeType(), kEdgeOrJoin);
  // The bar reuses the points on both sides; the join, between the bar and the end point, gets
  // a new point on each side.
  EXPECT_EQ(Walk(),
            "Start h0 -1- Empty Point h1 -1- Synchronization h5 -1- Empty Point h7 -0- Or Join h6 "
            "-1- Empty Point h8 "
            "-0- Result h2");
  EXPECT_EQ(label_->ReferenceCount(), 3);
}

// ---- Conditions panel and deletion

TEST_F(EmptyTest, ShowsItsConditionsAndClearsThePanelWhenDeletedWhileSelected) {
  point_->DisplayConditions();
  EXPECT_EQ(Script().LastCall("ShowConditionPanel"),
            "ShowConditionPanel(Preconditions for Path Point|Postconditions for Path Point)");
  EXPECT_EQ(Script().ConditionPanel(), point_->Conditions());

  Empty* other = AddPointAfter(point_);
  other->GetFigure()->SetSelected();
  Script().Reset();
  // Taken out of the path first, as the editing operations do before deleting a point.
  Node* into = other->SourceNodes()->FirstItem();
  Node* out = other->TargetNodes()->FirstItem();
  point_->ReplaceTarget(into, out);
  Graph()->RemoveNode(into);
  Graph()->RemoveEdge(other);
  EXPECT_EQ(Script().CountOf("ClearConditionPanel"), 1);
  EXPECT_EQ(label_->ReferenceCount(), 1);
  ExpectConsistent();
}

TEST_F(EmptyTest, DeleteKeyLeavesAPointAlone) {
  EXPECT_EQ(point_->Delete(), 0);
  EXPECT_EQ(Walk(), "Start h0 -1- Empty Point h1 -0- Result h2");
}

}  // namespace
