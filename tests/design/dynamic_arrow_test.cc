/*
 * Checks the small arrow drawn beside a responsibility, both its geometry and its handling of
 * names. The drawing tests place a reference at (1, 1), draw into a recording presentation and
 * compare the recorded lines, filled head and sign text. The name tests need no drawing: they
 * cover the type and direction words, what unknown values turn into, and the length limit of the
 * source pool.
 */
#include "design/dynamic_arrow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/responsibility.h"
#include "display/hyperedge_figure.h"
#include "paths/path_probe.h"
#include "paths/responsibility_reference.h"
#include "support/recording_presentation.h"

namespace {

// Formats numbers with the recorder's own Number, so expected and recorded lines can be compared
// as text without rounding differences.
std::string Line(float x1, float y1, float x2, float y2) {
  using R = RecordingPresentation;
  return "DrawLine(" + R::Number(x1) + "," + R::Number(y1) + "," + R::Number(x2) + "," +
         R::Number(y2) + ")";
}

class DynamicArrowTest : public PathModelTest {
 protected:
  // A reference at (1, 1) with the given arrow position.
  ResponsibilityReference* ReferenceAt(int position) {
    auto* reference = new ResponsibilityReference();
    reference->GetFigure()->SetPosition(1.0f, 1.0f, true, false, false, false);
    reference->SetArrowPosition(position);
    return reference;
  }
};

struct DrawCase {
  const char* name;
  int type;
  int direction;
  int position;
  std::vector<std::string> lines;  // the DrawLine calls, shaft first
  const char* head_tip;            // the first point of the filled head
  const char* sign;                // DrawText line, or null
};

// Smaller y is higher up, and positions 0 to 3 point the arrow up, down, right and left of the
// reference. The shaft runs from tail to head: an outward arrow starts at (1, 1), an inward one
// ends there. The bar of move-stay and copy crosses the tail, 0.008 to either side, so it turns
// with the shaft. Copy and create carry "+", destroy "-", and plain moves no sign.
TEST_F(DynamicArrowTest, DrawsShaftBarHeadAndSignByTypeDirectionAndPosition) {
  const std::vector<DrawCase> cases = {
      {"move out, up",
       kArrowMove,
       kArrowOutOfPath,
       0,
       {Line(1, 1, 1, 0.96f)},
       "(1.000,0.960)",
       nullptr},
      {"move in, up",
       kArrowMove,
       kArrowIntoPath,
       0,
       {Line(1, 0.95f, 1, 1)},
       "(1.000,1.000)",
       nullptr},
      {"move-stay in, up",
       kArrowMoveStay,
       kArrowIntoPath,
       0,
       {Line(1, 0.962f, 1, 1), Line(0.992f, 0.962f, 1.008f, 0.962f)},
       "(1.000,1.000)",
       nullptr},
      {"copy out, position 2 goes right",
       kArrowCopy,
       kArrowOutOfPath,
       2,
       {Line(1, 1, 1.04f, 1), Line(1, 0.992f, 1, 1.008f)},
       "(1.040,1.000)",
       "DrawText(1.015,0.992,\"+\",0,0)"},
      {"destroy in, down",
       kArrowDestroy,
       kArrowIntoPath,
       1,
       {Line(1, 1.05f, 1, 1)},
       "(1.000,1.000)",
       "DrawText(1.012,1.035,\"-\",0,0)"},
      {"create out, position 3 goes left",
       kArrowCreate,
       kArrowOutOfPath,
       3,
       {Line(1, 1, 0.96f, 1)},
       "(0.960,1.000)",
       "DrawText(0.985,0.992,\"+\",0,0)"},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResponsibilityReference* reference = ReferenceAt(c.position);
    DynamicArrow arrow(c.type, c.direction, nullptr);
    RecordingPresentation presentation;
    arrow.Draw(&presentation, reference->GetFigure());
    EXPECT_EQ(presentation.CallsOf("DrawLine"), c.lines) << presentation.Text();
    // This has to stop the test on failure, since the next check indexes the first recorded
    // polygon.
    ASSERT_EQ(presentation.CountOf("DrawFilledPoly"), 1);
    // Finding the text at position 0 makes this a prefix check: the tip is compared here, the
    // other corners in the triangle test.
    EXPECT_EQ(
        presentation.CallsOf("DrawFilledPoly")[0].find(std::string("DrawFilledPoly(") + c.head_tip),
        0u)
        << presentation.Text();
    if (c.sign != nullptr) {
      EXPECT_EQ(presentation.CallsOf("DrawText"), std::vector<std::string>{c.sign});
    } else {
      EXPECT_EQ(presentation.CountOf("DrawText"), 0);
    }
  }
}

TEST_F(DynamicArrowTest, HeadIsATriangleAtFortyFiveDegreesToTheShaft) {
  ResponsibilityReference* reference = ReferenceAt(0);
  // A plain move has no sign to draw, so the head is the last record, which is what back() relies
  // on.
  DynamicArrow arrow(kArrowMove, kArrowOutOfPath, nullptr);
  RecordingPresentation presentation;
  arrow.Draw(&presentation, reference->GetFigure());
  const std::vector<float>& n = presentation.Records().back().numbers;
  ASSERT_EQ(n.size(), 8u);  // four points: tip, two corners, tip again
  // The shaft points up (towards smaller y): both corners lie below the tip, one on each side.
  EXPECT_NEAR(n[2], 1.0f - 0.015f * 0.70710678f, 1e-4);
  // Each side edge is 0.015 long, so a corner lies 0.015 * 0.7071 = 0.0106 from the tip along both
  // axes: at about (0.9894, 0.9706) and (1.0106, 0.9706).
  EXPECT_NEAR(n[3], 0.96f + 0.015f * 0.70710678f, 1e-4);
  EXPECT_NEAR(n[4], 1.0f + 0.015f * 0.70710678f, 1e-4);
  EXPECT_NEAR(n[5], 0.96f + 0.015f * 0.70710678f, 1e-4);
  EXPECT_FLOAT_EQ(n[6], n[0]);
  EXPECT_FLOAT_EQ(n[7], n[1]);
}

TEST(DynamicArrowNames, TablesAndTheReaderForm) {
  EXPECT_EQ(DynamicArrow::TypeIndex("move-stay"), 1);
  EXPECT_EQ(DynamicArrow::TypeIndex("copy"), 4);
  // Lookup is case-sensitive, and -1 reports both an unknown word and a null pointer.
  EXPECT_EQ(DynamicArrow::TypeIndex("Copy"), -1);
  EXPECT_EQ(DynamicArrow::TypeIndex(nullptr), -1);

  DynamicArrow read("destroy", "in", "pool", 0.07f);
  EXPECT_STREQ(read.TypeName(), "destroy");
  EXPECT_STREQ(read.DirectionName(), "in");
  EXPECT_FLOAT_EQ(read.Length(), 0.07f);
  EXPECT_STREQ(read.SourcePool(), "pool");

  // Capital "IN" is not the word "in", and the direction then falls back to out. A null pool reads
  // as an empty string.
  DynamicArrow out("move", "IN", nullptr, 0.05f);
  EXPECT_STREQ(out.DirectionName(), "out");
  EXPECT_STREQ(out.SourcePool(), "");
}

TEST(DynamicArrowNames, UnknownTypeNameOfADamagedFileIsReadAsMoveWithAWarning) {
  testing::internal::CaptureStderr();
  DynamicArrow arrow("teleport", "out", "", 0.05f);
  const std::string warning = testing::internal::GetCapturedStderr();
  // A bad type word does not stop the reading: the arrow becomes a move, and the warning on stderr
  // quotes the word so that the user can find it.
  EXPECT_EQ(arrow.Type(), kArrowMove);
  EXPECT_STREQ(arrow.TypeName(), "move");
  EXPECT_NE(warning.find("teleport"), std::string::npos);
  // Out-of-range values set in code stay inside the tables too.
  arrow.SetTypeAndDirection(7, 5);
  EXPECT_STREQ(arrow.TypeName(), "move");
  EXPECT_STREQ(arrow.DirectionName(), "out");
}

TEST(DynamicArrowNames, SourcePoolKeepsNineteenCharacters) {
  // The limit holds on both ways in, the constructor and SetSourcePool: 25 characters are cut to
  // 19. Given no length, the arrow takes 0.05.
  DynamicArrow arrow(kArrowMove, kArrowOutOfPath, "abcdefghijklmnopqrstuvwxy");
  EXPECT_STREQ(arrow.SourcePool(), "abcdefghijklmnopqrs");
  EXPECT_FLOAT_EQ(arrow.Length(), 0.05f);
  arrow.SetSourcePool("0123456789012345678901234");
  EXPECT_STREQ(arrow.SourcePool(), "0123456789012345678");
}

}  // namespace
