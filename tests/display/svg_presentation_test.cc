/*
 * Checks the SVG text written for drawing calls: stroke widths and dashes, page size, text sizes,
 * escaping and stub links. Document() runs a test's drawing against a presentation writing to a
 * captured file and returns the finished text, in which the tests search for exact fragments,
 * spacing and line breaks included. The last test draws every operation, saves the document in a
 * temporary folder and has it checked for validity and rendering.
 */
#include "display/svg_presentation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/captured_file.h"
#include "support/every_drawing.h"
#include "support/graphics_readers.h"

namespace {

// With these sizes one map unit is 520 pixels across and 433.6 down, 160 times half of each: the 2
// x 2 map area becomes 1040 by 867.2 pixels. The positions expected below follow from this.
constexpr float kAcross = 6.5f;
constexpr float kDown = 5.42f;

// A map's bounding box, in map units.
struct Box {
  float xmin, xmax, ymin, ymax;
};
constexpr Box kMapArea = {0, 2, 0, 2};

// The inner block destroys the presentation before the text is read, so whatever it writes on
// closing is in the result. Without `links` the presentation gets a null link target; without
// `box` it covers the whole map area.
template <typename Draw>
std::string Document(Draw draw, StubLinkTarget links = nullptr, Box box = kMapArea) {
  CapturedFile out;
  {
    SVGPresentation svg(out.get(), "/some/folder/plan-root.svg", kAcross, kDown, box.xmin, box.xmax,
                        box.ymin, box.ymax, links);
    draw(svg);
  }
  return out.Text();
}

TEST(SVGPresentationTest, StrokeWidthsFollowTheLineWidthAndTheColour) {
  // A stroke is 0.8 of the line width: 3 gives 2.4 and a coloured 4 gives 3.2. Width 0, and the
  // polyline of width 4 in black, come out at 1.6, as width 2 would, while GetLineWidth still
  // reports the 4 that was set.
  const std::string document = Document([](SVGPresentation& svg) {
    float points[2][2] = {{0.1f, 0.1f}, {0.2f, 0.2f}};
    svg.SetLineWidth(3);
    svg.DrawLine(0, 0, 1, 1);
    svg.SetLineWidth(0);
    svg.DrawLine(0, 0, 1, 1);
    svg.SetLineWidth(4);
    svg.SetColour(1);
    svg.DrawLines(points, 2);  // coloured: stays thick
    svg.SetColour(0);
    svg.DrawLines(points, 2);  // black: thin again
    EXPECT_EQ(svg.GetLineWidth(), 4);
  });
  EXPECT_NE(document.find("stroke-width=\"2.400000\"  stroke-dasharray=\"none\""),
            std::string::npos);
  EXPECT_NE(document.find("stroke-width=\"1.600000\"  stroke-dasharray=\"none\""),
            std::string::npos);
  EXPECT_NE(
      document.find("<polyline fill=\"none\" stroke=\"rgb(255,0,0)\" stroke-width=\"3.200000\""),
      std::string::npos);
  EXPECT_NE(
      document.find("<polyline fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"1.600000\""),
      std::string::npos);
}

TEST(SVGPresentationTest, LineStylesOneAndTwoAreBothDashed) {
  for (int style : {0, 1, 2, 3}) {
    const std::string document = Document([&](SVGPresentation& svg) {
      svg.SetLineStyle(style);
      svg.DrawLine(0, 0, 1, 1);
    });
    const bool dashed = style == 1 || style == 2;
    EXPECT_NE(document.find(dashed ? "stroke-dasharray=\"4,1.6\"" : "stroke-dasharray=\"none\""),
              std::string::npos)
        << style;
  }
}

// The page is the map's box in pixels with 10 around it; a map reaching beyond the map area of
// 2 x 2 map units is shrunk onto a page of that size.
TEST(SVGPresentationTest, ThePageFollowsTheMapsSize) {
  // First case: 0.8 units across are 416 pixels, with the margins 436, and the left edge is 0.1 *
  // 520 - 10 = 42. In the last, 500 units make a viewBox 260020 wide; the page stays 1060 wide and
  // its height shrinks in proportion, 887.2 * 1060 / 260020 = 3.61677.
  const struct {
    Box box;
    const char* svg;
  } cases[] = {
      {{0.1f, 0.9f, 0.1f, 0.6f},
       "<svg width=\"436px\" height=\"236.8px\" viewBox=\"42 33.36 436 236.8\"\n"},
      {kMapArea, "<svg width=\"1060px\" height=\"887.2px\" viewBox=\"-10 -10 1060 887.2\"\n"},
      {{0, 500, 0, 2},
       "<svg width=\"1060px\" height=\"3.61677px\" viewBox=\"-10 -10 260020 887.2\"\n"},
  };
  for (const auto& c : cases) {
    const std::string document = Document([](SVGPresentation&) {}, nullptr, c.box);
    EXPECT_NE(document.find(c.svg), std::string::npos) << document;
  }
}

// Texts are sized in pixels, as renderers lay them out.
TEST(SVGPresentationTest, TextsAreSizedInPixels) {
  // x is 0.5 * 520 = 260 and y is 0.25 * 433.6 = 108.4. The flag before the last argument makes
  // the text italic and 0.7 of the size, 5.6 instead of 8; the last argument picks the anchor, 0
  // for start and 2 for end.
  const std::string document = Document([](SVGPresentation& svg) {
    svg.DrawText(0.5f, 0.25f, "Begin", false, 0);
    svg.DrawText(0.5f, 0.25f, "1", true, 2);
  });
  EXPECT_NE(document.find("<text x=\"260.000000\" y=\"108.400002\"\n   text-anchor=\"start\" "
                          "font-family=\"Verdana\" font-size=\"8\" fill=\"black\" >\n  Begin\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("text-anchor=\"end\" font-style=\"italic\" font-family=\"Verdana\" "
                          "font-size=\"5.6\" fill=\"black\" >\n  1\n"),
            std::string::npos)
      << document;
}

TEST(SVGPresentationTest, TextsAndLinkTargetsAreEscaped) {
  // The two are escaped differently. Text gets XML entities and keeps its UTF-8 bytes; a link
  // target is percent-encoded byte by byte, so the two bytes of the accented letter become %C3%A9,
  // and a # becomes %23 instead of starting a fragment.
  const std::string document = Document(
      [](SVGPresentation& svg) {
        float xs[4] = {0.48f, 0.5f, 0.52f, 0.5f};
        float ys[4] = {0.5f, 0.53f, 0.5f, 0.47f};
        svg.DrawText(0.5f, 0.5f, "a & b < c > \"d\" caf\xC3\xA9", false, 1);
        svg.DrawStub(xs, ys, 0, nullptr, false);
      },
      [](Stub*) { return std::string("plan-a&b #1 caf\xC3\xA9.svg"); });
  EXPECT_NE(document.find("  a &amp; b &lt; c &gt; &quot;d&quot; caf\xC3\xA9\n  </text>\n"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("<a xlink:href=\"plan-a%26b%20%231%20caf%C3%A9.svg\">\n<polygon "),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\"/>\n</a>\n"), std::string::npos);
}

TEST(SVGPresentationTest, AStubWithoutALinkTargetIsDrawnWithoutALink) {
  const std::string document = Document(
      [](SVGPresentation& svg) {
        float xs[4] = {0.48f, 0.5f, 0.52f, 0.5f};
        float ys[4] = {0.5f, 0.53f, 0.5f, 0.47f};
        svg.DrawStub(xs, ys, 0, nullptr, false);
      },
      [](Stub*) { return std::string(); });
  // An empty target must leave out the whole link element, while the stub's polygon is still
  // drawn.
  EXPECT_EQ(document.find("<a "), std::string::npos);
  EXPECT_NE(document.find("<polygon fill=\"white\""), std::string::npos);
}

TEST(SVGPresentationTest, EveryOperationGivesAValidDocumentThatRenders) {
  const std::string document = Document([](SVGPresentation& svg) { DrawEveryOperation(svg); },
                                        [](Stub*) { return std::string("plan-plug in.svg"); });
  // mkdtemp writes the folder's name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/tarvik-svg-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/plan-root.svg";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(document.data(), 1, document.size(), file);
  // Closing flushes the buffered text to disk before the checks open the file by its path.
  std::fclose(file);
  EXPECT_EQ(XmlValidityProblems(path), "") << document;
  EXPECT_EQ(SvgRenderingProblems(path), "");
  std::filesystem::remove_all(pattern);
}

}  // namespace
