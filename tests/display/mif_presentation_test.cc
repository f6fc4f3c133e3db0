/*
 * Checks the MIF drawing back end by drawing into a captured file and comparing its text, or the
 * statements ReadMif finds in it, with what is expected. Most tests go through Document, which
 * creates the presentation, runs the given drawing and finishes it. Colour numbers are shared by
 * the whole run, so the colour test relies on no colour besides 0 and 7 having been used before it
 * in the same process. Placement is checked against a PSPresentation given the same map box.
 */
#include "display/mif_presentation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display/ps_presentation.h"
#include "support/captured_file.h"
#include "support/every_drawing.h"
#include "support/mif_tokenizer.h"

namespace {

// A page 6.5 inches wide; a map within the unit square is drawn at the scale 1, a map unit being
// 448 points across and 373 down, 10 points from the page's left and top edges.
constexpr float kPageWidth = 6.5f;

// The inner block destroys the presentation before the file's text is read. Failure is checked
// with EXPECT because gtest's fatal ASSERT macros need a function that returns void.
template <typename Draw>
std::string Document(Draw draw) {
  CapturedFile out;
  {
    MIFPresentation mif(out.get(), kPageWidth, 0, 1, 0, 1);
    draw(mif);
    EXPECT_TRUE(mif.Finish()) << mif.Problem();
  }
  return out.Text();
}

// The tags the document's colour catalog lists.
std::vector<std::string> CatalogTags(const std::string& document) {
  std::vector<std::string> tags;
  for (const MifStatement& statement : ReadMif(document).statements) {
    if (statement.token == "ColorTag") tags.push_back(statement.values.at(0));
  }
  return tags;
}

// A colour keeps its number for the whole run, in every later file too.
TEST(MIFPresentationTest, TheCatalogListsEveryColourOfTheRunUnderOneName) {
  // Colours 0 and 7 have fixed names and so use up no number of their own.
  const std::string black_and_white = Document([](MIFPresentation& mif) {
    mif.SetColour(0);
    mif.SetColour(7);
  });
  EXPECT_EQ(CatalogTags(black_and_white), (std::vector<std::string>{"Black", "White"}));
  // Numbers are given in order of first use: 1 becomes Colour0 and 4 becomes Colour1, and the
  // second use of 1 finds Colour0 again.
  const std::string red = Document([](MIFPresentation& mif) {
    mif.SetColour(1);
    mif.SetColour(4);
    mif.SetColour(1);
  });
  EXPECT_EQ(CatalogTags(red), (std::vector<std::string>{"Black", "White", "Colour0", "Colour1"}));
  EXPECT_NE(red.find("<ObColor `Colour0'>\n<ObColor `Colour1'>\n<ObColor `Colour0'>\n"),
            std::string::npos);
  EXPECT_NE(red.find("    <ColorTag `Colour0'>\n    <ColorCyan 0>\n    <ColorMagenta 100>\n"
                     "    <ColorYellow 100>\n    <ColorBlack 0>\n"),
            std::string::npos)
      << red;
  // Colour 1 is not used in this document, yet the catalog still lists it as Colour0, so that 4
  // keeps its number.
  const std::string later = Document([](MIFPresentation& mif) { mif.SetColour(4); });
  EXPECT_EQ(CatalogTags(later), (std::vector<std::string>{"Black", "White", "Colour0", "Colour1"}));
  EXPECT_NE(later.find("<ObColor `Colour1'>"), std::string::npos);
}

TEST(MIFPresentationTest, LineStylesAndAWholeDiscForEveryFilledCircle) {
  const std::string document = Document([](MIFPresentation& mif) {
    mif.SetLineStyle(1);
    mif.SetLineStyle(2);
    mif.SetLineStyle(0);
    // Angles are in 64ths of a degree, so 5760 is 90. The outline keeps its quarter arc: it runs
    // anticlockwise from the top to the left, which MIF, counting clockwise from the top, writes
    // as 270 and 90. The filled circle ignores both angles.
    mif.DrawFilledCircle(0.5f, 0.5f, 0.1f, 5760, 5760);
    mif.DrawCircle(0.5f, 0.5f, 0.1f, 5760, 5760);
  });
  EXPECT_NE(document.find("<DashedPattern\n <DashedStyle Dashed>\n <NumSegments 2>\n"
                          " <DashSegment 10pt>\n <DashSegment 10pt>\n>\n"
                          "<DashedPattern\n <DashedStyle Dashed>\n <NumSegments 2>\n"
                          " <DashSegment 5pt>\n <DashSegment 5pt>\n>\n"
                          "<DashedPattern\n <DashedStyle Solid>\n>\n"),
            std::string::npos)
      << document;
  // The centre is at 0.5 * 448 + 10 = 234 points and the radius is 44.8, so the left edge is 189.2
  // / 72 = 2.627778 inches. The height equals the width because the radius uses the horizontal
  // scale in both directions.
  EXPECT_NE(document.find("<Arc\n <Fill 0>\n <ArcRect 2.627778\" 2.106945\" 1.244444\" "
                          "1.244444\">\n <ArcTheta 0>\n <ArcDTheta 360>\n>\n <Fill 15>\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find(" <ArcTheta 270>\n <ArcDTheta 90>\n"), std::string::npos);
}

TEST(MIFPresentationTest, StringsAreEscapedForMifInLatin1) {
  // The Latin-1 case turns a character that has no place there into a single question mark,
  // however many bytes it took; line breaks and control characters are dropped.
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"plain", "plain"},
      {"`quoted' > \\ \ttab", "\\Qquoted\\q \\> \\\\ \\ttab"},
      {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xE9 ?"},
      {"line\nbreak\x01", "linebreak"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeMif(c.text), c.escaped) << c.text;
  const std::string document =
      Document([](MIFPresentation& mif) { mif.DrawText(0.5f, 0.25f, "it's `odd' > 1", true, 1); });
  EXPECT_NE(document.find("<TextLine\n <TLOrigin 3.250000\" 1.434028\">\n <TLAlignment Center>\n"
                          " <Font\n  <FAngle `Italic'>\n   <FSize  6.8 pt>\n>\n"
                          " <String `it\\qs \\Qodd\\q \\> 1'>\n"),
            std::string::npos)
      << document;
}

// The working file lives in the temporary folder only while it is open; a folder where none
// can be made is reported and nothing is drawn.
TEST(MIFPresentationTest, TheWorkingFileLeavesNothingBehindAndItsFailureIsReported) {
  char pattern[] = "/tmp/tarvik-mif-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const char* previous = std::getenv("TMPDIR");
  // The value is copied because the pointer from getenv may no longer be valid once setenv has
  // run.
  const std::string kept = previous != nullptr ? previous : "";
  setenv("TMPDIR", folder.c_str(), 1);
  const std::string document = Document([&](MIFPresentation& mif) {
    mif.DrawLine(0.1f, 0.1f, 0.2f, 0.2f);
    // This looks while the drawing is still open, so even then the working file may have no name
    // in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  });
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_NE(document.find("<PolyLine\n <NumPoints 2>\n <Point 0.761111\" 0.656944\">\n"),
            std::string::npos);

  setenv("TMPDIR", (folder + "/missing").c_str(), 1);
  CapturedFile out;
  {
    MIFPresentation mif(out.get(), kPageWidth, 0, 1, 0, 1);
    // Drawing after the failed start must do no harm; the failure is reported later, by Finish and
    // Problem.
    mif.DrawLine(0.1f, 0.1f, 0.2f, 0.2f);
    EXPECT_FALSE(mif.Finish());
    EXPECT_NE(mif.Problem().find(folder + "/missing"), std::string::npos) << mif.Problem();
  }
  EXPECT_EQ(out.Text(), "");
  if (previous != nullptr) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::filesystem::remove_all(folder);
}

// A map is placed on the page as in its EPS file: every point where the EPS file puts it (which
// counts points from the foot of the drawing and truncates them), however wide the map.
TEST(MIFPresentationTest, TheDrawingIsFittedToThePageAsInTheEpsFile) {
  const struct {
    float xmin, xmax, ymin, ymax;
  } boxes[] = {{0.2f, 0.9f, 0.1f, 0.5f}, {0.03f, 1.87f, 0.05f, 1.2f}, {0, 999, 0, 999}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.xmax);
    CapturedFile eps_file;
    PSPresentation eps(eps_file.get(), "plan-root.eps", kPageWidth, box.xmin, box.xmax, box.ymin,
                       box.ymax, true, nullptr, nullptr, nullptr);
    const float xs[] = {box.xmin, (box.xmin + box.xmax) / 2, box.xmax};
    const float ys[] = {box.ymin, (box.ymin + box.ymax) / 2, box.ymax};
    CapturedFile out;
    {
      MIFPresentation mif(out.get(), kPageWidth, box.xmin, box.xmax, box.ymin, box.ymax);
      for (int i = 0; i < 3; ++i) mif.DrawText(xs[i], ys[i], "x", false, 0);
      ASSERT_TRUE(mif.Finish());
    }
    int i = 0;
    for (const MifStatement& statement : ReadMif(out.Text()).statements) {
      if (statement.token != "TLOrigin") continue;
      ASSERT_LT(i, 3);
      const double across = std::stod(statement.values.at(0)) * 72;
      const double down = std::stod(statement.values.at(1)) * 72;
      // Inches times 72 are points. One point of difference is allowed because the EPS side
      // truncates its coordinates.
      EXPECT_NEAR(across, eps.X(xs[i]), 1.0);
      EXPECT_NEAR(eps.BoundingHeight() - down, eps.Y(ys[i]), 1.0);
      EXPECT_LE(across, kPageWidth * 72);
      ++i;
    }
    // Without this, a document with too few text lines would pass the loop unnoticed.
    EXPECT_EQ(i, 3);
  }
}

TEST(MIFPresentationTest, EveryOperationGivesStatementsOurReaderAccepts) {
  const std::string document = Document([](MIFPresentation& mif) { DrawEveryOperation(mif); });
  const MifReading reading = ReadMif(document);
  EXPECT_EQ(reading.problems, std::vector<std::string>{}) << document;
  EXPECT_EQ(document.rfind("<MIFFile 4.0>\n<ColorCatalog\n", 0), 0u);
}

}  // namespace
