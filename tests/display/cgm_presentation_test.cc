#include "display/cgm_presentation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/captured_file.h"
#include "support/cgm_checker.h"
#include "support/every_drawing.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!out.empty()) out += ' ';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
  }
  return out;
}

std::string HexText(const std::string& text) { return Hex(text); }

// The metafile of a map box of 0 to 1 both ways when `draw` has drawn on it.
template <typename Draw>
std::string Metafile(Draw draw) {
  CapturedFile out;
  {
    CGMPresentation cgm(out.get(), "plan-root.cgm", 0.0f, 1.0f, 0.0f, 1.0f);
    draw(cgm);
  }
  return out.Text();
}

// The bytes an element was written with, from its header on, found in the metafile.
std::string ElementBytes(const std::string& metafile, const std::string& start, std::size_t size) {
  const std::string::size_type at = metafile.find(start);
  return at == std::string::npos ? "" : Hex(metafile.substr(at, size));
}

const std::string kName = HexText("Tarvik CGM");

// The VDC values of every POLYLINE of the metafile, in order.
std::vector<int> PolylineWords(const std::string& metafile) {
  std::vector<int> words;
  for (const CgmElement& element : CgmElements(metafile)) {
    if (element.element_class != 4 || element.id != 1) continue;
    for (std::size_t i = 0; i + 1 < element.parameters.size(); i += 2) {
      words.push_back((static_cast<unsigned char>(element.parameters[i]) << 8) |
                      static_cast<unsigned char>(element.parameters[i + 1]));
    }
  }
  return words;
}

// A map at least as wide as a page for its height (16 to 9, margins included): here 1 by 0.5.
TEST(CGMPresentationTest, AnEmptyMapIsAWholeMetafileByteForByte) {
  const std::string expected =
      // BEGIN METAFILE, VERSION 3, DESCRIPTION: strings with their count byte and a pad.
      "00 2B 0A " + kName + " 00 10 22 00 03 10 4B 0A " + kName +
      " 00 "
      // INTEGER, REAL and COLOUR PRECISION; FONT LIST.
      "10 82 00 10 10 A6 00 01 00 10 00 10 10 E2 00 08 11 B3 05 " +
      HexText("Arial") + " 0C " + HexText("Arial Italic") +
      " 00 "
      // BEGIN PICTURE; scaling, background, width modes, type continuations, colour mode.
      "00 6B 0A " +
      kName +
      " 00 20 26 00 01 00 00 04 83 20 E3 FF FF FF 00 20 62 00 01 20 A2 00 01 54 E2 00 03 "
      "55 C2 00 03 20 42 00 01 "
      // VDC EXTENT: 0.001 for the box's 0, 1.06 and 0.56 for its 1 and 0.5 and the margins, at
      // 12,000 VDC to the map unit across and 10,000 down.
      "20 C8 00 0C 00 0A 31 AF 15 E0 "
      // BEGIN PICTURE BODY, VDC INTEGER PRECISION, solid interior, visible edges.
      "00 80 30 22 00 10 52 C2 00 01 53 C2 00 01 "
      // Black lines, fills, edges and texts; widths 4 as 16.16 reals; caps and joins.
      "50 83 00 00 00 00 52 E3 00 00 00 00 53 A3 00 00 00 00 51 C3 00 00 00 00 "
      "50 64 00 04 00 00 53 84 00 04 00 00 54 A4 00 04 00 03 54 C2 00 02 "
      // END PICTURE, END METAFILE.
      "00 A0 00 40";
  CapturedFile out;
  { CGMPresentation cgm(out.get(), "plan-root.cgm", 0.0f, 1.0f, 0.0f, 0.5f); }
  const std::string metafile = out.Text();
  EXPECT_EQ(Hex(metafile), expected);
  EXPECT_EQ(CgmProblems(metafile), std::vector<std::string>{});
}

TEST(CGMPresentationTest, TextsTakeTheShortFormUpTo23CharactersAndPadEvenLengths) {
  const struct {
    std::string text;
    std::string header;  // the TEXT element's header, with the long form's length word
    bool padded;
  } cases[] = {
      {"ab", "40 89", true},
      {"abc", "40 8A", false},
      {std::string(23, 'x'), "40 9E", false},
      {std::string(24, 'x'), "40 9F 00 1F", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.size());
    const std::string metafile = Metafile(
        [&](CGMPresentation& cgm) { cgm.DrawText(0.5f, 0.25f, c.text.c_str(), false, 0); });
    EXPECT_EQ(CgmProblems(metafile), std::vector<std::string>{});
    const std::vector<CgmElement> elements = CgmElements(metafile);
    const CgmElement* text = nullptr;
    for (const CgmElement& element : elements) {
      if (element.element_class == 4 && element.id == 4) text = &element;
    }
    ASSERT_NE(text, nullptr);
    // The point (0.53, 0.781) (the box's top of 0 is taken as 0.001), final text, the count and
    // the characters.
    EXPECT_EQ(Hex(text->parameters), "18 D7 1E 81 00 01 " +
                                         Hex(std::string(1, static_cast<char>(c.text.size()))) +
                                         " " + HexText(c.text));
    const std::string::size_type at = metafile.find(c.text);
    const std::string header =
        metafile.substr(at - 7 - (c.header.size() > 5 ? 4 : 2), c.header.size() > 5 ? 4 : 2);
    EXPECT_EQ(Hex(header), c.header);
    EXPECT_EQ(metafile[at + c.text.size()] == '\0' && metafile[at + c.text.size() + 1] == '\0',
              c.padded);
  }
}

TEST(CGMPresentationTest, TextAlignmentAndFontFollowTheText) {
  const std::string metafile = Metafile([](CGMPresentation& cgm) {
    cgm.DrawText(0.5f, 0.5f, "centred", false, 1);
    cgm.DrawText(0.5f, 0.5f, "right in italics", true, 2);
  });
  // TEXT ALIGNMENT: horizontal, vertical normal, two 16.16 reals.
  EXPECT_EQ(ElementBytes(metafile, std::string("\x52\x4C\x00\x02", 4), 14),
            "52 4C 00 02 00 00 00 00 00 00 00 00 00 00");
  EXPECT_NE(metafile.find(std::string("\x51\x42\x00\x02", 4)), std::string::npos);  // italic font
  EXPECT_NE(metafile.find(std::string("\x52\x4C\x00\x03\x00\x00", 6)), std::string::npos);
  EXPECT_EQ(CgmProblems(metafile), std::vector<std::string>{});
}

TEST(CGMPresentationTest, PolygonsPastSevenPointsAndArcsAreWrittenWithAMessage) {
  float xs[8] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f};
  float ys[8] = {0.1f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f};
  testing::internal::CaptureStdout();
  const std::string metafile = Metafile([&](CGMPresentation& cgm) {
    cgm.DrawPoly(xs, ys, 7);
    cgm.DrawFilledPoly(xs, ys, 8);
    cgm.DrawFilledCircle(0.5f, 0.5f, 0.1f, 0, 5760);
  });
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "DrawFilledPoly: Untested multiple-point polygon requested!\n"
            "DrawFilledCircle: Unimplemented circle angle requested...!\n");
  EXPECT_EQ(CgmProblems(metafile), std::vector<std::string>{});
  EXPECT_NE(metafile.find(std::string("\x52\xC2\x00\x00\x40\xFC", 6)), std::string::npos)
      << "hollow, 7 points in the short form";
  EXPECT_NE(metafile.find(std::string("\x52\xC2\x00\x01\x40\xFF\x00\x20", 8)), std::string::npos)
      << "solid, 8 points in the long form";
  // A whole solid circle at (0.53, 0.531), radius 0.1 measured across.
  EXPECT_NE(metafile.find(std::string("\x52\xC2\x00\x01\x41\x86\x18\xD7\x14\xBD\x04\xB0", 12)),
            std::string::npos)
      << Hex(metafile);
}

// A drawing reaching left of the origin and far beyond 16-bit VDC at 12,000 to the unit is drawn
// whole, whether the map's box holds it or only the drawing reaches so far (a curve's control
// polygon): the diagonal runs from corner to corner of the extent, nothing squeezed against an
// edge.
TEST(CGMPresentationTest, ADrawingFarOutsideTheUnitSquareIsDrawnWhole) {
  for (const float left : {-0.5f, 0.0f}) {
    for (const float right : {5.0f, 900.0f}) {
      for (const bool box_holds_it : {true, false}) {
        SCOPED_TRACE(std::to_string(left) + " to " + std::to_string(right) +
                     (box_holds_it ? " in the box" : " beyond the box"));
        CapturedFile out;
        {
          CGMPresentation cgm(out.get(), "far.cgm", box_holds_it ? left : 0.2f,
                              box_holds_it ? right : 0.8f, box_holds_it ? 0.0f : 0.2f,
                              box_holds_it ? 1.0f : 0.8f);
          cgm.DrawLine(left, 0.0f, right, 1.0f);
          cgm.DrawLine((left + right) / 2, 0.5f, (left + right) / 2, 0.5f);
        }
        const std::string metafile = out.Text();
        ASSERT_EQ(CgmProblems(metafile), std::vector<std::string>{});
        int extent[4];
        ASSERT_TRUE(CgmExtent(metafile, extent));
        const std::vector<int> line = PolylineWords(metafile);
        ASSERT_EQ(line.size(), 8u);
        const double width = extent[2] - extent[0];
        // The diagonal's ends lie a margin inside the extent's corners, its middle in the middle.
        EXPECT_GT(line[0], extent[0]);
        EXPECT_LT(line[0] - extent[0], 0.05 * width);
        EXPECT_LT(line[2], extent[2]);
        EXPECT_LT(extent[2] - line[2], 0.05 * width);
        EXPECT_GT(line[1], line[3]) << "the map's top is the picture's top";
        EXPECT_LE(line[1], extent[3]);
        EXPECT_GE(line[3], extent[1]);
        EXPECT_NEAR(line[4], (line[0] + line[2]) / 2.0, 2);
        EXPECT_LE(extent[2], 32767);
      }
    }
  }
}

// An office suite stretches the VDC extent, keeping its shape, over 280 x 210 mm and shows it
// at the top left of a 280 x 157.5 mm page: a picture less wide than 16 to 9 gets blank room on its
// right so that none of it runs past the page's foot; a wider one gets none. The picture is what
// is drawn: a map's box or, as well, a drawing that reaches beyond it.
TEST(CGMPresentationTest, APictureIsAtLeastAsWideAsThePageForItsHeight) {
  const struct {
    float left, right, bottom;  // of a map box from y 0
    bool padded;
  } cases[] = {
      {0.0f, 1.0f, 0.5f, false}, {0.0f, 2.0f, 1.0f, false},  {0.2f, 1.4f, 0.3f, false},
      {0.0f, 1.0f, 0.7f, true},  {0.0f, 2.0f, 2.0f, true},   {-0.5f, 0.5f, 1.0f, true},
      {0.0f, 0.2f, 5.0f, true},  {0.0f, 0.1f, 900.0f, true}, {0.0f, 900.0f, 1.0f, false},
  };
  for (const auto& c : cases) {
    for (const bool box_holds_it : {true, false}) {
      SCOPED_TRACE(std::to_string(c.left) + ".." + std::to_string(c.right) + " x " +
                   std::to_string(c.bottom) + (box_holds_it ? " in the box" : " beyond the box"));
      CapturedFile out;
      {
        // The box, or its top left quarter.
        const float across = box_holds_it ? c.right - c.left : (c.right - c.left) / 2;
        CGMPresentation cgm(out.get(), "map.cgm", c.left, c.left + across, 0.0f,
                            box_holds_it ? c.bottom : c.bottom / 2);
        // The drawing's bottom right corner.
        cgm.DrawLine(c.right, c.bottom, c.right, c.bottom);
      }
      const std::string metafile = out.Text();
      ASSERT_EQ(CgmProblems(metafile), std::vector<std::string>{});
      double scale = 0.0;
      ASSERT_TRUE(CgmMetricScale(metafile, &scale));
      EXPECT_EQ(scale, 0x0483 / 65536.0);
      int extent[4];
      ASSERT_TRUE(CgmExtent(metafile, extent));
      const double width = extent[2] - extent[0];
      const double height = extent[3] - extent[1];
      // As the office suite lays it out (a VDC unit, a few thousandths of a millimetre, rounded
      // away at the largest extent).
      const double millimetres = std::min(280.0 / width, 210.0 / height);
      EXPECT_LE(height * millimetres, 157.5 + 0.01);
      // The corner lies inside the extent, and as far from its right edge as the room added there.
      const std::vector<int> corner = PolylineWords(metafile);
      ASSERT_EQ(corner.size(), 4u);
      EXPECT_GE(corner[1], extent[1]);
      EXPECT_LE(corner[0], extent[2]);
      EXPECT_EQ(extent[2] - corner[0] > 0.05 * width, c.padded);
    }
  }
}

// Everything the back-end can be asked to draw keeps the metafile well formed.
TEST(CGMPresentationTest, EveryOperationKeepsTheMetafileWellFormed) {
  testing::internal::CaptureStdout();
  const std::string metafile = Metafile([](CGMPresentation& cgm) { DrawEveryOperation(cgm); });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(CgmProblems(metafile), std::vector<std::string>{});
  EXPECT_NE(metafile.find("\x14"
                          "caf\xE9 <x> & `y' \\ \x01 ?"),
            std::string::npos)
      << "a Latin-1 text";
  EXPECT_NE(metafile.find(std::string("\xFE") + std::string(254, 'y')), std::string::npos)
      << "a text past one count byte is cut";
}

}  // namespace
