// Drawing of component references: the shape of each kind, the slot, replicated, protected and
// anchored variants, the label, the selection colour, clipping and nesting.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "component_fixture.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "support/recording_presentation.h"

namespace {

// Every box of the table: (0.5, 0.5), 0.405 x 0.3. The odd width keeps the hatch count away from
// a whole number.
constexpr float kX = 0.5f;
constexpr float kY = 0.5f;
constexpr float kW = 0.405f;
constexpr float kH = 0.3f;

// The corners run clockwise from the top left: 0.5 + 0.405 = 0.905 and 0.5 + 0.3 = 0.800.
// Coordinates are recorded with three decimals, so the text has to match the drawn call to the
// last digit.
const char* const kTeamBox = "DrawPoly((0.500,0.500),(0.905,0.500),(0.905,0.800),(0.500,0.800))";
// A process leans: its lower corners lie a tenth of the height further left, 0.3 / 10 = 0.03,
// which takes 0.905 to 0.875 and 0.500 to 0.470.
const char* const kProcessBox = "DrawPoly((0.500,0.500),(0.905,0.500),(0.875,0.800),(0.470,0.800))";

// One row of the shape table. The strings in present and absent are fragments of recorded calls,
// while counts holds exact numbers of calls by name. "DrawFilledPoly" does not contain the text
// "DrawPoly", so a row can forbid outlines and still expect the fill.
struct DrawCase {
  const char* what;
  int kind;  // -1: no component
  // Passed to SetFlags in this order; a row without a component has nothing to set them on.
  int slot, replicated, protect;
  bool anchored;
  std::vector<std::string> present;
  std::vector<std::string> absent;
  std::vector<std::pair<std::string, int>> counts;
};

class ComponentDrawingTest : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    // These globals outlive a single test, and the clipping and printing tests change them, so
    // they are set again each time. An area from 0 to 2 holds the table's box together with its
    // shifted copies and margins.
    gVisibleLeft = 0.0f;
    gVisibleTop = 0.0f;
    gVisibleRight = 2.0f;
    gVisibleBottom = 2.0f;
    gPrinting = false;
  }

  // A negative kind gives a reference without a component, because Place skips SetComponent for
  // null.
  ComponentReference* Box(int kind, const char* name) {
    return Place(kX, kY, kW, kH, nullptr, kind < 0 ? nullptr : Define(kind, name));
  }

  // Collects calls over several drawings until ClearCalls. googletest builds a new fixture object
  // for each test, so no calls carry over between tests.
  RecordingPresentation recorder_;
};

// The isr row leaves out the x of the apex, since 0.5 + 0.405 / 2 = 0.7025 falls between two
// three-decimal values. The pool row forbids the top edge in both directions, as either order of
// the end points would draw it. An object has corner circles of radius 0.06, so its straight top
// runs from 0.560 to 0.845. Its hatch starts at 0.580 and ends at 0.830 in steps of 0.01, which
// makes 26 lines besides the 4 edges.
TEST_F(ComponentDrawingTest, EachKindAndVariantHasItsShape) {
  // Replication puts two copies behind the box, shifted right and up by 0.016 and 0.008, and the
  // label rises with them: 0.490 - 0.016 = 0.474. Three boxes triple the counts: 2 outlines become
  // 6 for a process, 4 circles become 12 for an object. Protection adds one more outline 0.007
  // outside the box, or 0.014 for an agent; the label of a protected team rises to 0.483.
  const DrawCase cases[] = {
      {"team",
       kComponentTeam,
       0,
       0,
       0,
       false,
       {kTeamBox, "DrawFilledPoly((0.500,0.500),(0.905,0.500)", "SetLineWidth(2)",
        "DrawText(0.500,0.490,\"team\",0,0)"},
       {"SetLineWidth(4)", "SetLineStyle(1)", "DrawLine", "DrawCircle"},
       {{"DrawPoly", 2}, {"DrawFilledPoly", 1}}},
      {"no component",
       -1,
       0,
       0,
       0,
       false,
       {kTeamBox, "DrawText(0.500,0.490,\"\",0,0)"},
       {},
       {{"DrawPoly", 2}}},
      {"other", kComponentOther, 0, 0, 0, false, {kTeamBox}, {"DrawCircle"}, {{"DrawPoly", 2}}},
      {"process", kComponentProcess, 0, 0, 0, false, {kProcessBox}, {kTeamBox}, {{"DrawPoly", 2}}},
      {"agent",
       kComponentAgent,
       0,
       0,
       0,
       false,
       {kTeamBox, "SetLineWidth(4)"},
       {},
       {{"DrawPoly", 2}}},
      {"object",
       kComponentObject,
       0,
       0,
       0,
       false,
       {"DrawLine(0.560,0.500,0.845,0.500)", "DrawCircle(0.560,0.560,0.060",
        "DrawText(0.560,0.490,\"object\",0,0)"},
       {"DrawPoly"},
       {{"DrawCircle", 4}, {"DrawFilledPoly", 1}}},
      {"pool",
       kComponentPool,
       0,
       0,
       0,
       false,
       {"DrawLine(0.905,0.500,0.905,0.800)", "DrawLine(0.500,0.650,0.905,0.650)"},
       {"DrawPoly", "DrawLine(0.500,0.500,0.905,0.500)", "DrawLine(0.905,0.500,0.500,0.500)"},
       {{"DrawLine", 8}, {"DrawFilledPoly", 1}}},
      {"isr",
       kComponentIsr,
       0,
       0,
       0,
       false,
       {",0.500),(0.905,0.800),(0.500,0.800))"},
       {kTeamBox},
       {{"DrawPoly", 1}}},
      {"slot team", kComponentTeam, 1, 0, 0, false, {"SetLineStyle(1)", kTeamBox}, {}, {}},
      {"replicated process",
       kComponentProcess,
       0,
       1,
       0,
       false,
       {"DrawPoly((0.516,0.484),(0.921,0.484),(0.891,0.784),(0.486,0.784))",
        "DrawPoly((0.508,0.492)", kProcessBox, "DrawText(0.500,0.474,\"replicated process\",0,0)"},
       {},
       {{"DrawPoly", 6}}},
      {"replicated isr",
       kComponentIsr,
       0,
       1,
       0,
       false,
       {"(0.921,0.784),(0.516,0.784))"},
       {},
       {{"DrawPoly", 3}}},
      {"replicated object",
       kComponentObject,
       0,
       1,
       0,
       false,
       {"DrawCircle(0.576,0.544,0.060"},
       {},
       {{"DrawCircle", 12}}},
      {"replicated pool draws one box",
       kComponentPool,
       0,
       1,
       0,
       false,
       {},
       {},
       {{"DrawFilledPoly", 1}, {"DrawLine", 8}}},
      {"protected team",
       kComponentTeam,
       0,
       0,
       1,
       false,
       {"DrawPoly((0.493,0.493),(0.912,0.493),(0.912,0.807),(0.493,0.807))", kTeamBox,
        "DrawText(0.500,0.483,\"protected team\",0,0)"},
       {},
       {{"DrawPoly", 4}}},
      {"protected agent",
       kComponentAgent,
       0,
       0,
       1,
       false,
       {"DrawPoly((0.486,0.486),(0.919,0.486)"},
       {},
       {{"DrawPoly", 4}}},
      {"protected object",
       kComponentObject,
       0,
       0,
       1,
       false,
       {"DrawLine(0.556,0.493", "DrawText(0.560,0.483,"},
       {},
       {{"DrawCircle", 8}, {"DrawFilledPoly", 1}}},
      {"anchored team",
       kComponentTeam,
       0,
       0,
       0,
       true,
       {"DrawLine(0.520,0.800,0.510,0.815)"},
       {},
       {{"DrawLine", 38}}},
      {"anchored process",
       kComponentProcess,
       0,
       0,
       0,
       true,
       {"DrawLine(0.490,0.800,0.480,0.815)"},
       {},
       {{"DrawLine", 38}}},
      {"anchored object",
       kComponentObject,
       0,
       0,
       0,
       true,
       {"DrawLine(0.580,0.800,0.570,0.815)", "DrawLine(0.830,0.800,0.820,0.815)"},
       {"DrawLine(0.840,0.800"},
       {{"DrawLine", 4 + 26}}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComponentReference* reference = Box(c.kind, c.what);
    // The "no component" row still has to draw a box with an empty label, so only the set-up is
    // skipped for it.
    if (reference->ReferencedComponent() != nullptr) {
      reference->ReferencedComponent()->SetFlags(c.slot, c.replicated, c.protect);
      // The factor is set for unreplicated rows too. The plain team still expects just 2 outlines,
      // so the factor without the flag must not add copies.
      reference->ReferencedComponent()->SetReplicationFactor("2");
    }
    reference->SetAnchored(c.anchored);
    // All rows share one recorder; without this the exact counts would include the rows before.
    // The earlier boxes stay on the map but are not drawn, because Draw is called on this
    // reference alone.
    recorder_.ClearCalls();
    reference->Draw(&recorder_);
    const std::string calls = recorder_.Text();
    for (const std::string& fragment : c.present)
      EXPECT_TRUE(recorder_.Contains(fragment)) << fragment << "\n" << calls;
    for (const std::string& fragment : c.absent)
      EXPECT_FALSE(recorder_.Contains(fragment)) << fragment << "\n" << calls;
    for (const auto& count : c.counts)
      EXPECT_EQ(recorder_.CountOf(count.first), count.second) << count.first << "\n" << calls;
    // Every drawing ends solid and black.
    EXPECT_EQ(recorder_.CurrentLineStyle(), 0);
    EXPECT_EQ(recorder_.CurrentColour(), 0);
    // The agent row switches to width 4 for its outline, so the width has to be put back before
    // Draw returns.
    EXPECT_EQ(recorder_.GetLineWidth(), 2);
  }
}

TEST_F(ComponentDrawingTest, CopiesAreDrawnFromTheBackToTheFront) {
  ComponentReference* reference = Box(kComponentTeam, "T");
  // Replicated and protected together, so that the order of the copies and the protected outline
  // can be compared in one drawing.
  reference->ReferencedComponent()->SetFlags(0, 1, 1);
  reference->ReferencedComponent()->SetReplicationFactor("2");
  reference->Draw(&recorder_);
  const int back = recorder_.IndexOf("DrawPoly((0.516,0.484)");
  const int middle = recorder_.IndexOf("DrawPoly((0.508,0.492)");
  const int guard = recorder_.IndexOf("DrawPoly((0.493,0.493)");
  const int front = recorder_.IndexOf(kTeamBox);
  // Checking the first index is enough: in the strictly rising chain below, each later index is
  // then above 0 as well.
  ASSERT_GE(back, 0);
  EXPECT_LT(back, middle);
  EXPECT_LT(middle, guard);  // the protected outline goes just behind the front box
  EXPECT_LT(guard, front);
  // With both flags the label rises by the copies, not by the protected margin.
  EXPECT_TRUE(recorder_.Contains("DrawText(0.500,0.474,\"T\",0,0)")) << recorder_.Text();
}

TEST_F(ComponentDrawingTest, BoxHidesWhatLiesBelowThenTakesItsColour) {
  ComponentReference* reference = Box(kComponentTeam, "T");
  // A colour other than the white of the fill and the black of the label, so that each SetColour
  // call can be told apart.
  reference->ReferencedComponent()->SetColour(5);
  reference->Draw(&recorder_);
  const int white = recorder_.IndexOf("SetColour(7)");
  const int fill = recorder_.IndexOf("DrawFilledPoly");
  const int colour = recorder_.IndexOf("SetColour(5)");
  ASSERT_GE(white, 0);
  EXPECT_LT(white, fill);
  EXPECT_LT(fill, colour);
  // The search starts at the colour change, which shows that the outline itself is drawn after it
  // and not merely somewhere in the recording.
  EXPECT_GT(recorder_.IndexOf(kTeamBox, colour), colour);
  // The label is black, whatever the outline.
  EXPECT_LT(recorder_.IndexOf("SetColour(0)", colour), recorder_.IndexOf("DrawText"));
}

TEST_F(ComponentDrawingTest, SelectedBoxIsBlueOnTheScreenOnly) {
  ComponentReference* reference = Box(kComponentTeam, "T");
  // Given its own colour so that the test can tell whether the selection colour replaces it or is
  // ignored.
  reference->ReferencedComponent()->SetColour(5);
  reference->MarkSelected();

  reference->Draw(&recorder_);
  EXPECT_TRUE(recorder_.Contains("SetColour(4)"));
  EXPECT_FALSE(recorder_.Contains("SetColour(5)"));
  const int text = recorder_.IndexOf("DrawText");
  // The call just before the text sets the colour of the label: a selected box has a blue label
  // too, where an unselected one has a black label.
  EXPECT_EQ(recorder_.Calls()[static_cast<std::size_t>(text) - 1], "SetColour(4)");

  // The reference stays marked as selected; the printing flag alone must bring back the
  // component's own colour. SetUp clears the flag for the next test.
  gPrinting = true;
  recorder_.ClearCalls();
  reference->Draw(&recorder_);
  EXPECT_FALSE(recorder_.Contains("SetColour(4)"));
  EXPECT_TRUE(recorder_.Contains("SetColour(5)"));
}

// A role follows the name after a colon, and a blank one is left out together with the colon. The
// kind in brackets appears only for a pool with pool role 1: 4 gives "Agent", 0 gives "Team" and 6
// gives "Unknown". Pool roles 0 and 2 show the bare name.
TEST_F(ComponentDrawingTest, LabelShowsRoleAndWhatAPoolHolds) {
  struct LabelCase {
    int kind;
    int pool_role;
    int pool_kind;
    const char* role;
    const char* label;
  };
  const LabelCase cases[] = {
      {kComponentTeam, 0, 0, "backup", "\"Server:backup\""},
      {kComponentTeam, 0, 0, " ", "\"Server\""},
      {kComponentPool, 1, 4, "", "\"Server (Agent)\""},
      {kComponentPool, 1, 0, "", "\"Server (Team)\""},
      {kComponentPool, 1, 6, "r", "\"Server:r (Unknown)\""},
      {kComponentPool, 2, 7, "", "\"Server\""},
      {kComponentPool, 0, 8, "", "\"Server\""},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row makes one more component named "Server"; the expected labels rely on SetName
    // keeping a repeated name unchanged.
    ComponentReference* reference = Place(kX, kY, kW, kH, nullptr, Define(c.kind, "Server"));
    reference->ReferencedComponent()->SetPoolRole(c.pool_role);
    reference->ReferencedComponent()->SetPoolKind(c.pool_kind);
    reference->SetRole(c.role);
    recorder_.ClearCalls();
    reference->Draw(&recorder_);
    ASSERT_EQ(recorder_.CountOf("DrawText"), 1);
    // The comma in front and the ",0,0)" behind pin the whole label, so "Server" cannot pass for a
    // longer text. The position is left open, as it varies with the shape.
    EXPECT_NE(recorder_.CallsOf("DrawText")[0].find(std::string(",") + c.label + ",0,0)"),
              std::string::npos)
        << recorder_.CallsOf("DrawText")[0];
  }
}

// Drawing goes depth first: a box, then each child with all that it holds. "Deep" therefore comes
// before "Second", although it lies one level lower.
TEST_F(ComponentDrawingTest, ChildrenAreDrawnAfterTheirParentInOrder) {
  ComponentReference* outer =
      Place(0.2f, 0.2f, 1.2f, 1.2f, nullptr, Define(kComponentTeam, "Outer"));
  ComponentReference* first =
      Place(0.3f, 0.3f, 0.3f, 0.3f, outer, Define(kComponentObject, "First"));
  Place(0.4f, 0.4f, 0.1f, 0.1f, first, Define(kComponentTeam, "Deep"));
  Place(0.8f, 0.3f, 0.3f, 0.3f, outer, Define(kComponentTeam, "Second"));
  outer->Draw(&recorder_);
  const std::vector<std::string> texts = recorder_.CallsOf("DrawText");
  ASSERT_EQ(texts.size(), 4u) << recorder_.Text();
  EXPECT_NE(texts[0].find("Outer"), std::string::npos);
  EXPECT_NE(texts[1].find("First"), std::string::npos);
  EXPECT_NE(texts[2].find("Deep"), std::string::npos);
  EXPECT_NE(texts[3].find("Second"), std::string::npos);
}

// The parent spans x 0.1 to 0.6, wholly left of the visible area that starts at 1.0. Clipping
// looks at the parent alone and then skips the whole subtree.
TEST_F(ComponentDrawingTest, BoxOutsideTheVisibleAreaDrawsNothingNotEvenItsChildren) {
  gVisibleLeft = 1.0f;
  gVisibleRight = 2.0f;
  ComponentReference* outer =
      Place(0.1f, 0.1f, 0.5f, 0.5f, nullptr, Define(kComponentTeam, "Away"));
  // A child that sticks out of its parent into the visible area.
  auto* child =
      new ComponentReference(0, 0.8f, 0.2f, 1.4f, 0.2f, outer, false, -1, nullptr, nullptr);
  map_->AddComponentReference(child);
  float child_x, child_y;
  child->GetPosition(&child_x, &child_y);
  // Guards the set-up: if the child were itself out of view, an empty recording would say nothing
  // about the parent's part in skipping it.
  ASSERT_GT(child_x + child->Width(), 1.0f);

  outer->Draw(&recorder_);
  EXPECT_TRUE(recorder_.Calls().empty()) << recorder_.Text();

  // A box just touching the visible area is drawn.
  ComponentReference* edge = Place(0.6f, 0.1f, 0.4f, 0.4f, nullptr, Define(kComponentTeam, "Edge"));
  // The right edge is 0.6 + 0.4 = 1.0, equal to the left limit, so the clipping test has to let
  // equality through.
  edge->Draw(&recorder_);
  EXPECT_FALSE(recorder_.Calls().empty());
}

}  // namespace
