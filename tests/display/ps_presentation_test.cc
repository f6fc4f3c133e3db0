/*
 * Runs the PostScript back-end into a captured file and checks the text it writes: page box,
 * frame, scale, fonts, escaping, dashes and headings. The Written helpers make one page for a
 * given map box, let the test draw on it and return the text once the page object is gone. The
 * fixture at the end loads a real design and draws its root map through the global presentation.
 * Those drawings are then set into a complete report, which external tools run and convert to PDF.
 */
#include "display/ps_presentation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "design/display_manager.h"
#include "design/map.h"
#include "designfile/design_file_test_support.h"
#include "designfile/design_reader.h"
#include "designfile/whole_map.h"
#include "output/report_text.h"
#include "support/captured_file.h"
#include "support/graphics_readers.h"
#include "support/gui_harness.h"

namespace {

// In inches: at 72 PostScript points each, 6.5 gives the 468 that appears as the page width in the
// expected text.
constexpr float kPageWidth = 6.5f;

// What a back-end writes for a map box when `draw` has drawn on it.
template <typename Draw>
std::string Written(float xmin, float xmax, float ymin, float ymax, bool eps, Draw draw,
                    const char* title = nullptr) {
  // The page lives in an inner scope, so it is destroyed before the text is read and whatever it
  // writes on the way out is included.
  CapturedFile out;
  {
    // An EPS file gets a path and no heading texts, while a report page gets the map's name, its
    // kind and, if given, a title.
    PSPresentation page(out.get(), eps ? "/some/folder/plan-root.eps" : "root (main)", kPageWidth,
                        xmin, xmax, ymin, ymax, eps, eps ? nullptr : title, eps ? nullptr : "Root",
                        eps ? nullptr : "");
    draw(page);
  }
  return out.Text();
}

std::string Written(float xmin, float xmax, float ymin, float ymax, bool eps) {
  return Written(xmin, xmax, ymin, ymax, eps, [](PSPresentation&) {});
}

TEST(PSPresentationTest, TheDeclaredBoxAndTheFrameFollowTheMapsBox) {
  // A report page is 70 points taller than the EPS of the same map, 276 against 206. The frame
  // moves up by 30 to leave room for the title below it, and the other 40 lie above it for the
  // name and kind.
  const struct {
    bool eps;
    const char* box;
    const char* frame;
  } cases[] = {
      {true, "%%BoundingBox: 0 0 468 206\n", "1 0 moveto\n467 0 lineto\n467 205 lineto\n1 205"},
      {false, "%%BoundingBox: 0 0 468 276\n", "1 30 moveto\n467 30 lineto\n467 235 lineto\n1 235"},
  };
  for (const auto& c : cases) {
    const std::string text = Written(0.1f, 0.9f, 0.1f, 0.6f, c.eps);
    EXPECT_NE(text.find(c.box), std::string::npos) << text;
    EXPECT_NE(text.find(c.frame), std::string::npos) << text;
    // The text "showpage" and its newline make nine characters, so this asks whether the file ends
    // with them. An EPS file does; a page inside a report must not.
    EXPECT_EQ(text.rfind("showpage\n") == text.size() - 9, c.eps) << text;
  }
  const std::string eps = Written(0.1f, 0.9f, 0.1f, 0.6f, true);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test. It stops before the date, which changes from run to run, and shows that the folder is
  // dropped from the title.
  EXPECT_EQ(eps.rfind("%!PS-Adobe-2.0 EPSF-2.0\n%%Title: plan-root.eps\n%%Creator: tarvik\n"
                      "%%CreationDate: ",
                      0),
            0u)
      << eps;
}

// The map's box is scaled to at most 0.97 across and centred: both of its sides lie as far from
// the frame, inside it, whatever the box's place on the map.
TEST(PSPresentationTest, TheScaleAppliesOnceSoTheBoxIsCentredInsideTheFrame) {
  // The scale is 0.97 divided by the width, but never above 1. A box 1.4 across gets 0.97 / 1.4 =
  // 0.692857, so line width 2 becomes 1.385714; boxes 0.8 and 0.75 across keep 2.
  const struct {
    float xmin, xmax;
    const char* line_width;  // SetLineWidth(2) at the drawing's scale
  } cases[] = {
      {0.1f, 0.9f, "2.000000 setlinewidth"},
      {0.03f, 1.97f, "1.000000 setlinewidth"},  // 1.94 across: scale 0.5
      {0.5f, 1.9f, "1.385714 setlinewidth"},
      {1.2f, 1.95f, "2.000000 setlinewidth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xmin);
    int left = 0, right = 0, width = 0;
    // The coordinates have to be asked for inside the callback, as the page no longer exists once
    // Written returns.
    const std::string text = Written(c.xmin, c.xmax, 0.1f, 0.5f, true, [&](PSPresentation& page) {
      left = page.X(c.xmin);
      right = page.X(c.xmax);
      width = page.BoundingWidth();
    });
    EXPECT_NE(text.find(c.line_width), std::string::npos);
    EXPECT_GE(left, 10);
    EXPECT_LE(right, width - 10);
    // Positions are whole points, so the two margins may differ by one through rounding.
    EXPECT_NEAR(left, width - right, 1);
  }
}

TEST(PSPresentationTest, TextsAreEscapedAndItalicsDoNotRedefineIf) {
  const std::string text = Written(0.1f, 0.9f, 0.1f, 0.6f, true, [](PSPresentation& page) {
    page.DrawText(0.5f, 0.3f, "a(b)c\\ caf\xC3\xA9", true, 1);
    page.DrawText(0.5f, 0.3f, "plain", false, 2);
  });
  // Defining a procedure named "if" would replace the PostScript operator for all the code that
  // follows, so the italic switch is called "it".
  EXPECT_EQ(text.find("/if "), std::string::npos) << text;
  EXPECT_NE(text.find("/it {italic setfont} bind def\n"), std::string::npos);
  // Parentheses and the backslash would end or alter a PostScript string, so each gets a
  // backslash. The two UTF-8 bytes of the accented letter become the single Latin-1 byte E9. The
  // closing letter is the alignment, c for 1 and r for 2, and "nf" follows the italic text to
  // return to the normal font.
  EXPECT_NE(text.find("it\n(a\\(b\\)c\\\\ caf\xE9) 234 121 c\nnf\n(plain) 234 121 r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("/normal /Times-Roman-Latin1 findfont 8.800 scalefont def\n"),
            std::string::npos);
}

// Italics are two points below the regular size, but never upside down: a drawing shrunk so far
// that the difference would be negative keeps their share of the regular size.
TEST(PSPresentationTest, ItalicsStayUprightHoweverFarTheDrawingShrinks) {
  // At scale 0.5 the sizes are 4.4 and 4.4 - 2 = 2.4. At scale 0.01 the regular size is 0.088 and
  // subtracting 2 would go negative, so the italic takes the share 6.8 / 8.8 of it, which is
  // 0.068.
  const struct {
    float xmax;
    const char* normal;
    const char* italic;
  } cases[] = {
      {0.9f, "findfont 8.800 scalefont def", "findfont 6.800 scalefont def"},
      {1.94f, "findfont 4.400 scalefont def", "findfont 2.400 scalefont def"},
      {97.0f, "findfont 0.088 scalefont def", "findfont 0.068 scalefont def"},
  };
  for (const auto& c : cases) {
    const std::string text = Written(0.0f, c.xmax, 0.1f, 0.6f, true);
    EXPECT_NE(text.find(std::string("/normal /Times-Roman-Latin1 ") + c.normal), std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string("/italic /Times-BoldItalic-Latin1 ") + c.italic),
              std::string::npos)
        << text;
  }
}

TEST(PSPresentationTest, OnlyLineStylesZeroAndOneChangeTheDash) {
  const std::string text = Written(0.1f, 0.9f, 0.1f, 0.6f, true, [](PSPresentation& page) {
    page.SetLineStyle(1);
    page.SetLineStyle(2);
    page.DrawLine(0.1f, 0.1f, 0.2f, 0.2f);
    page.SetLineStyle(0);
  });
  // Nothing stands between the first setdash and the line, so style 2 left the dashes of style 1
  // in force. The y values fall from 196 to 158 as the map's y grows, because PostScript counts
  // upwards from the bottom.
  EXPECT_NE(text.find("[1 3.3] 3.3 setdash\n54 196 moveto\n99 158 lineto\nstroke\n[] 0.0 "
                      "setdash\n"),
            std::string::npos)
      << text;
}

TEST(PSPresentationTest, AReportPageHeadingShowsTheNameKindAndTitleEscaped) {
  const std::string titled = Written(
      0.1f, 0.9f, 0.1f, 0.6f, false, [](PSPresentation&) {}, "Orders (all)");
  // A report page states its size to the "place" procedure first, ahead of its own header.
  EXPECT_EQ(titled.rfind("468 276 place\n%!PS-Adobe-2.0 EPSF-2.0\n", 0), 0u) << titled;
  EXPECT_NE(titled.find("2 251 moveto\n(root \\(main\\)) show\n"), std::string::npos);
  // The kind is set flush right: the page width less the text's own width less 2. The title is
  // centred instead, at half of what its width leaves over.
  EXPECT_NE(titled.find("(Root Map)\ndup stringwidth pop 468 exch sub 2 sub 251 moveto\n"),
            std::string::npos);
  EXPECT_NE(titled.find("(Orders \\(all\\))\ndup stringwidth pop 468 exch sub 2 div 15 moveto\n"),
            std::string::npos);
  const std::string untitled = Written(0.1f, 0.9f, 0.1f, 0.6f, false);
  // Without a title the centred line is left out altogether, rather than showing an empty string.
  EXPECT_EQ(untitled.find(" 2 div 15 moveto"), std::string::npos);
  EXPECT_EQ(untitled.find("%%Title"), std::string::npos);
}

// A loaded design's map drawn whole into report pages, between lines of every procedure the
// report calls, read by Ghostscript and by its PDF writer.
class PSReportPageTest : public DesignFileTest {
 protected:
  void SetUp() override {
    DesignFileTest::SetUp();
    FILE* file =
        std::fopen((std::string(TARVIK_TEST_DATA) + "/designs/stub-and-plugin.ucm").c_str(), "r");
    ASSERT_NE(file, nullptr);
    // A fatal failure in SetUp keeps the test body from running, so the tests can take the design
    // as loaded.
    ASSERT_EQ(LoadDesign(file, false), 0);
  }

  // The root map's drawing as a report page or an EPS file.
  std::string Drawing(bool eps) {
    Map* map = gDisplayManager->FindMap("root");
    // DrawWholeMap takes no arguments: the map to draw and the presentation to draw on both reach
    // it through global state, which has to be set first.
    gDisplayManager->SetCurrentMap(map);
    float top, bottom, left, right;
    map->BoundingBox(&top, &bottom, &left, &right);
    CapturedFile out;
    {
      // BoundingBox fills top and bottom before left and right, but the page takes the horizontal
      // pair first.
      PSPresentation page(out.get(), "root", kPageWidth, left, right, top, bottom, eps, "Orders",
                          eps ? nullptr : "Root",
                          eps ? nullptr
                              : "[/Title(root) /OUT pdfmark\n[/Dest /Rootroot /DEST "
                                "pdfmark\n");
      gPresentation = &page;
      DrawWholeMap();
      // The page dies at the end of this scope, so the global must let go of it here or it would
      // be left dangling.
      gPresentation = nullptr;
    }
    return out.Text();
  }
};

TEST_F(PSReportPageTest, StubsGetLinksOnlyWhileTheReportAsksForThem) {
  // The EPS form is given no link text of its own, so a pdfmark found here could only come from
  // drawing the map.
  EXPECT_EQ(Drawing(true).find("pdfmark"), std::string::npos);
  gReportPdfLinks = true;
  const std::string linked = Drawing(true);
  // The stub's own destination in the report: its map's page, "Stub" and its name and number.
  EXPECT_NE(linked.find("[/Dest /Rootroot.m"), std::string::npos) << linked;
  EXPECT_NE(linked.find("Stubhandle.h"), std::string::npos) << linked;
  EXPECT_NE(linked.find("/Border [0 0 0] /Color [1 0 0] /InvisibleRect /I /Subtype /Link /ANN "
                        "pdfmark\n"),
            std::string::npos);
}

TEST_F(PSReportPageTest, PagesPlacedByTheReportPrologueRunInGhostscriptAndMakeAPdf) {
  gReportPdfLinks = true;
  // Interpreters that do not know pdfmark get cleartomark in its place, which throws away
  // everything back to the opening bracket. The link lines then do nothing instead of stopping the
  // report.
  std::string report =
      "%!PS-Adobe-2.0\n%%Title: plan\nuserdict begin\n"
      "/pdfmark where { pop } { userdict /pdfmark /cleartomark load put } ifelse\n"
      "/title (Tarvik - plan) def\n/date (Dec 14 2026) def\n/LG { /lg exch def } def 10 LG\n" +
      ReadWholeFile(std::string(TARVIK_SOURCE_DIR) + "/share/ps-header.ps");
  // The stub destination named here is the one looked up in the finished PDF. The sample text also
  // carries a Latin-1 byte and escaped parentheses, as the drawings' own strings may.
  const std::string section =
      "60 PS L 12 bol\n(Map Description) s L 1.5 rule L\n10 rom\n"
      "(A text long enough to wrap at the right margin of the page, word by word, and so it "
      "goes on to a second line and a third one, as paragraphs of a description do. ) P\n"
      "60 PS L 12 bol\n1.5 rule (Stubs) centre s L 1.5 rule L\n"
      "[/Dest /rootStubhandle /DEST pdfmark\n10 rom (Stub - ) S\n10 bol (handle ) P\n"
      "1 IN ID 10 rom (Description ) P OD\n2 IN ID (caf\xE9 \\(nested\\) ) P OD\n"
      "36 T (An indented paragraph. ) P\n5 a 36 T (And another. ) P\n"
      "2 IN ID 10 bol (standard ) S\n"
      "[/Dest /Pluginstandard /Rect [106 tm 3 sub cpp tm 10 add] /Subtype /Link /ANN pdfmark\n"
      "OD L\n";
  // Each round sets one drawing followed by eight sections, and one more section comes at the end,
  // so the text has to run over several pages.
  for (int page = 0; page < 3; ++page) {
    report += Drawing(false) + "text\n";
    for (int i = 0; i < 8; ++i) report += section;
  }
  report += "newpage\n" + section + "close\n%%EOF\n";
  const std::string ps = PathOf("report.ps");
  WriteWholeFile(ps, report);

  EXPECT_EQ(GhostscriptProblems(ps), "");
  const std::string pdf = PathOf("report.pdf");
  const CommandResult converted = RunCommand({"ps2pdf", ps, pdf}, {}, 60);
  // Everything after this reads the PDF, so a failed conversion ends the test here.
  ASSERT_EQ(converted.status, 0) << converted.output;
  const CommandResult checked = RunCommand({"qpdf", "--check", pdf}, {}, 60);
  EXPECT_EQ(checked.status, 0) << checked.output;
  const CommandResult info = RunCommand({"pdfinfo", pdf}, {}, 60);
  EXPECT_NE(info.output.find("Pages:"), std::string::npos);
  // The line for exactly one page must be absent. The check before it makes sure that pdfinfo
  // reported a page count at all, since empty output would pass this one.
  EXPECT_EQ(info.output.find("Pages:           1\n"), std::string::npos) << "no page breaks";
  const CommandResult dests = RunCommand({"pdfinfo", "-dests", pdf}, {}, 60);
  EXPECT_NE(dests.output.find("rootStubhandle"), std::string::npos) << dests.output;
}

}  // namespace
