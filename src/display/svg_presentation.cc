/*
 * Writes a map as an SVG document, straight to the file: the constructor writes the header and
 * opens the svg element, drawing calls append elements, and EndDocument closes it. Later elements
 * therefore paint over earlier ones. Colour, stroke width and dash pattern are state that the
 * setters keep and the elements copy as they are written. Coordinates arrive in map units and are
 * multiplied by the two scales, which the constructor has turned into pixels per map unit.
 */
#include "display/svg_presentation.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "display/colour_table.h"
#include "output/xml_output.h"

namespace {

// User units (pixels) per unit of the scales the caller gives.
constexpr float kPixelsPerUnit = 80.0f;
constexpr float kThinStroke = 0.02f * kPixelsPerUnit;
// Font sizes come to 8 pixels for regular and 5.6 for italic text, and do not follow the caller's
// scales.
constexpr float kRegularFontSize = 0.1f * kPixelsPerUnit;
constexpr float kItalicFontSize = 0.07f * kPixelsPerUnit;
constexpr int kGrey = 11;
// 114 of 255 is about 0.45, the grey the PostScript back-end uses for the same index.
constexpr int kGreyLevel = 114;
// The largest page is the map area of 2 x 2 map units; the margin is in pixels.
constexpr float kMapExtent = 2.0f;
constexpr float kMargin = 10.0f;

}  // namespace

// Percent-encodes byte by byte: "a b" becomes "a%20b". A slash is encoded too, so the argument has
// to be a bare file name and not a path.
std::string UriReference(const std::string& file_name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : file_name) {
    // Made unsigned because a negative char would give a negative index into kHex after the shift.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
        (byte >= '0' && byte <= '9') || std::strchr("-._~", c) != nullptr) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

SVGPresentation::SVGPresentation(FILE* file, const char* /*name*/, float x_scale, float y_scale,
                                 float xmin, float xmax, float ymin, float ymax,
                                 StubLinkTarget link_target)
    : file_(file),
      x_scale_(x_scale * kPixelsPerUnit),
      y_scale_(y_scale * kPixelsPerUnit),
      stroke_width_(kThinStroke),
      link_target_(std::move(link_target)) {
  const float left = xmin * x_scale_ - kMargin;
  const float top = ymin * y_scale_ - kMargin;
  // A reversed box counts as empty, which still leaves the two margins, so with positive scales
  // the divisions below have a divisor of at least 20.
  const float width = std::max(xmax - xmin, 0.0f) * x_scale_ + 2 * kMargin;
  const float height = std::max(ymax - ymin, 0.0f) * y_scale_ + 2 * kMargin;
  // A map reaching far beyond the map area keeps its page within it: the view box holds it all.
  const float largest_width = kMapExtent * x_scale_ + 2 * kMargin;
  const float largest_height = kMapExtent * y_scale_ + 2 * kMargin;
  // One factor for both directions keeps the proportions, and the limit of 1 means a small map is
  // not enlarged. At 80 pixels per unit a map 4 units wide has a view box of 340 and a largest
  // width of 180, so the page shrinks to about 0.53.
  const float shrink = std::min({1.0f, largest_width / width, largest_height / height});
  std::fputs("<?xml version=\"1.0\" standalone=\"no\"?>\n", file_);
  std::fputs("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 20010904//EN\" \n", file_);
  std::fputs(" \"http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd\"> \n", file_);
  std::fprintf(file_, "<svg width=\"%gpx\" height=\"%gpx\" viewBox=\"%g %g %g %g\"\n",
               width * shrink, height * shrink, left, top, width, height);
  std::fputs(
      "  xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n",
      file_);
}

// Finish is called here because, once the base destructor runs, a virtual call no longer reaches
// this class's EndDocument.
SVGPresentation::~SVGPresentation() { Finish(); }

bool SVGPresentation::EndDocument() {
  std::fputs("</svg>\n", file_);
  // The stream's error flag stays set after a failed write, so this one test also covers the
  // unchecked writes before it.
  return std::ferror(file_) == 0;
}

// The change outlasts the element being drawn: after SetLineWidth(3) a black filled polygon is
// stroked at 1.6 instead of 2.4, and so are later lines until the width is set again.
void SVGPresentation::ThinWhenBlack() {
  if (red_ == 0 && green_ == 0 && blue_ == 0) stroke_width_ = kThinStroke;
}

// Completes an element whose start tag the caller has left open, and closes it.
void SVGPresentation::PointList(const float* xs, const float* ys, int n) {
  std::fputs("  points=\"\n", file_);
  for (int i = 0; i < n; ++i) {
    std::fprintf(file_, "          %f, %f\n", xs[i] * x_scale_, ys[i] * y_scale_);
  }
  std::fputs("\"/>\n", file_);
}

void SVGPresentation::DrawLine(float x1, float y1, float x2, float y2) {
  std::fprintf(file_,
               "<line x1=\"%f\" y1=\"%f\" x2=\"%f\" y2=\"%f\" stroke-width=\"%f\"  "
               "stroke-dasharray=\"%s\" stroke=\"rgb(%d,%d,%d)\" />\n",
               x1 * x_scale_, y1 * y_scale_, x2 * x_scale_, y2 * y_scale_, stroke_width_,
               dash_array_.c_str(), red_, green_, blue_);
}

void SVGPresentation::DrawLines(float points[][2], int n) {
  ThinWhenBlack();
  std::fprintf(file_,
               "<polyline fill=\"none\" stroke=\"rgb(%d,%d,%d)\" stroke-width=\"%f\" "
               "stroke-dasharray=\"%s\"\n",
               red_, green_, blue_, stroke_width_, dash_array_.c_str());
  // A negative count is taken as zero; converted to a vector size it would be enormous.
  std::vector<float> xs(n > 0 ? n : 0);
  std::vector<float> ys(xs.size());
  for (int i = 0; i < n; ++i) {
    xs[i] = points[i][0];
    ys[i] = points[i][1];
  }
  PointList(xs.data(), ys.data(), n);
}

void SVGPresentation::DrawPoly(float* xs, float* ys, int n) {
  std::fprintf(file_,
               "<polygon fill=\"none\" stroke=\"rgb(%d,%d,%d)\" stroke-width=\"%f\" "
               "stroke-dasharray=\"%s\"\n",
               red_, green_, blue_, stroke_width_, dash_array_.c_str());
  PointList(xs, ys, n);
}

// The fill is white whatever the current colour, so the shape covers what was drawn beneath it.
void SVGPresentation::DrawFilledPoly(float* xs, float* ys, int n) {
  ThinWhenBlack();
  std::fprintf(file_,
               "<polygon fill=\"white\"  stroke=\"rgb(%d,%d,%d)\" stroke-width=\"%f\" "
               "stroke-dasharray=\"%s\"\n",
               red_, green_, blue_, stroke_width_, dash_array_.c_str());
  PointList(xs, ys, n);
}

void SVGPresentation::DrawStub(float xs[4], float ys[4], int colour, Stub* stub, bool shared) {
  const std::string target = link_target_ ? link_target_(stub) : std::string();
  // Without a link function, or when it returns an empty name, the stub is drawn with no anchor
  // around it.
  if (target.empty()) {
    Presentation::DrawStub(xs, ys, colour, stub, shared);
    return;
  }
  std::fprintf(file_, "<a xlink:href=\"%s\">\n", EscapeXML(UriReference(target)).c_str());
  Presentation::DrawStub(xs, ys, colour, stub, shared);
  std::fputs("</a>\n", file_);
}

// The angles are ignored and a whole circle is drawn. Its radius follows the horizontal scale
// alone, so it stays round when the scales differ.
void SVGPresentation::DrawCircle(float x, float y, float r, int, int) {
  std::fprintf(file_, "<circle cx=\"%f\" cy=\"%f\" r=\"%f\"\n", x * x_scale_, y * y_scale_,
               r * x_scale_);
  std::fprintf(file_,
               "    fill=\"none\" stroke=\"black\" stroke-width=\"%f\" stroke-dasharray=\"%s\"/>\n",
               stroke_width_, dash_array_.c_str());
}

// Only the fill takes the current colour; the outline is black.
void SVGPresentation::DrawFilledCircle(float x, float y, float r, int, int) {
  std::fprintf(file_, "<circle cx=\"%f\" cy=\"%f\" r=\"%f\"\n", x * x_scale_, y * y_scale_,
               r * x_scale_);
  std::fprintf(file_, "fill=\"rgb(%d,%d,%d)\"", red_, green_, blue_);
  std::fprintf(file_, "  stroke=\"black\" stroke-width=\"%f\" stroke-dasharray=\"%s\" />\n",
               stroke_width_, dash_array_.c_str());
}

void SVGPresentation::DrawRoundedRectangle(float x, float y, float w, float h, int colour, bool) {
  // The colour stays in force for later elements, as the old one is not restored.
  SetColour(colour);
  std::fprintf(file_,
               "<rect x=\"%f\" y=\"%f\" width=\"%f\" height=\"%f\" rx=\"%f\" ry=\"%f\" "
               "fill=\"none\" stroke-width=\"%f\"  stroke-dasharray=\"%s\" "
               "stroke=\"rgb(%d,%d,%d)\" />\n",
               x * x_scale_, y * y_scale_, w * x_scale_, h * y_scale_, 0.2f * w * x_scale_,
               0.2f * h * x_scale_, stroke_width_, dash_array_.c_str(), red_, green_, blue_);
}

void SVGPresentation::DrawText(float x, float y, const char* text, bool italic, int alignment) {
  static const char* const kAnchors[] = {"start", "middle", "end"};
  // An empty text shows nothing, and renderers stumble over its empty element.
  if (text == nullptr || *text == '\0') return;
  std::fprintf(file_, "<text x=\"%f\" y=\"%f\"\n", x * x_scale_, y * y_scale_);
  std::fprintf(file_, "   text-anchor=\"%s\"",
               alignment >= 0 && alignment <= 2 ? kAnchors[alignment] : "start");
  // Text is written in black, so a colour set for the figure does not reach its name.
  std::fprintf(file_, "%s font-family=\"Verdana\" font-size=\"%g\" fill=\"black\" >\n",
               italic ? " font-style=\"italic\"" : "", italic ? kItalicFontSize : kRegularFontSize);
  std::fprintf(file_, "  %s\n  </text>\n", EscapeXML(text).c_str());
}

// Styles 1 and 2 both give the dashes "4,1.6". Any other style gives "none", which SVG draws as a
// solid line, so elements can write the attribute unconditionally.
void SVGPresentation::SetLineStyle(int style) {
  line_style_ = style;
  if (style == 1 || style == 2) {
    char dashes[32];
    std::snprintf(dashes, sizeof dashes, "%g,%g", 0.05f * kPixelsPerUnit, 0.02f * kPixelsPerUnit);
    dash_array_ = dashes;
  } else {
    dash_array_ = "none";
  }
}

// Widths are hundredths of a unit of 80 pixels: 3 gives 2.4, and 2 gives 1.6, the same as the thin
// stroke. Zero selects the thin stroke and leaves line_width_ at its last value.
void SVGPresentation::SetLineWidth(int width) {
  if (width == 0) {
    stroke_width_ = kThinStroke;
    return;
  }
  line_width_ = width;
  stroke_width_ = width / 100.0f * kPixelsPerUnit;
}

// Components are returned on the scale of the rgb() values written to the file, not as fractions
// from 0 to 1.
void SVGPresentation::GetFgColour(float* r, float* g, float* b) {
  *r = static_cast<float>(red_);
  *g = static_cast<float>(green_);
  *b = static_cast<float>(blue_);
}

void SVGPresentation::SetColour(int index) {
  // Grey is answered here without consulting the colour table.
  const RgbColour colour =
      index == kGrey ? RgbColour{kGreyLevel, kGreyLevel, kGreyLevel} : ColourRgbOrBlack(index);
  red_ = colour.red;
  green_ = colour.green;
  blue_ = colour.blue;
}
