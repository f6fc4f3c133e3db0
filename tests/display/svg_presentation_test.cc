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

constexpr float kAcross = 6.5f;
constexpr float kDown = 5.42f;

template <typename Draw>
std::string Document(Draw draw, StubLinkTarget links = nullptr) {
  CapturedFile out;
  {
    SVGPresentation svg(out.get(), "/some/folder/plan-root.svg", kAcross, kDown, links);
    draw(svg);
  }
  return out.Text();
}

TEST(SVGPresentationTest, StrokeWidthsFollowTheLineWidthAndTheColour) {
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
  EXPECT_NE(document.find("stroke-width=\"0.030000\"  stroke-dasharray=\"none\""),
            std::string::npos);
  EXPECT_NE(document.find("stroke-width=\"0.020000\"  stroke-dasharray=\"none\""),
            std::string::npos);
  EXPECT_NE(
      document.find("<polyline fill=\"none\" stroke=\"rgb(255,0,0)\" stroke-width=\"0.040000\""),
      std::string::npos);
  EXPECT_NE(
      document.find("<polyline fill=\"none\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.020000\""),
      std::string::npos);
}

TEST(SVGPresentationTest, LineStylesOneAndTwoAreBothDashed) {
  for (int style : {0, 1, 2, 3}) {
    const std::string document = Document([&](SVGPresentation& svg) {
      svg.SetLineStyle(style);
      svg.DrawLine(0, 0, 1, 1);
    });
    const bool dashed = style == 1 || style == 2;
    EXPECT_NE(
        document.find(dashed ? "stroke-dasharray=\"0.05,0.02\"" : "stroke-dasharray=\"none\""),
        std::string::npos)
        << style;
  }
}

// The view box is the map area of 2 x 2 map units, whatever the map uses of it.
TEST(SVGPresentationTest, TheViewBoxCoversTheWholeMapArea) {
  const std::string document = Document([](SVGPresentation&) {});
  EXPECT_NE(document.find("<svg width=\"1040px\" height=\"867.2px\" viewBox=\"0 0 13 10.84\"\n"),
            std::string::npos)
      << document;
}

TEST(SVGPresentationTest, TextsAndLinkTargetsAreEscaped) {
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
  EXPECT_EQ(document.find("<a "), std::string::npos);
  EXPECT_NE(document.find("<polygon fill=\"white\""), std::string::npos);
}

TEST(SVGPresentationTest, EveryOperationGivesAValidDocumentThatRenders) {
  const std::string document = Document([](SVGPresentation& svg) { DrawEveryOperation(svg); },
                                        [](Stub*) { return std::string("plan-plug in.svg"); });
  char pattern[] = "/tmp/tarvik-svg-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/plan-root.svg";
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(document.data(), 1, document.size(), file);
  std::fclose(file);
  EXPECT_EQ(XmlValidityProblems(path), "") << document;
  EXPECT_EQ(SvgRenderingProblems(path), "");
  std::filesystem::remove_all(pattern);
}

}  // namespace
