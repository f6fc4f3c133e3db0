#include "display/cgm_presentation.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "collections/text_encoding.h"
#include "display/colour_table.h"

namespace {

// Element classes.
constexpr int kDelimiter = 0;
constexpr int kDescriptor = 1;
constexpr int kPictureDescriptor = 2;
constexpr int kControl = 3;
constexpr int kPrimitive = 4;
constexpr int kAttribute = 5;

// The elements whose parameters hold points or lengths.
constexpr int kPolyline = 1;
constexpr int kText = 4;
constexpr int kPolygon = 7;
constexpr int kCircle = 12;
constexpr int kCharacterHeight = 15;

// The longest parameter list of the short form, and the marker of the long form.
constexpr int kShortFormLimit = 30;
constexpr int kLongForm = 31;
// A string's count is one byte; longer texts would need the long string form. No text of a map
// comes near this.
constexpr std::size_t kLongestString = 254;
// The blocks that bodies and their values are kept in, and how many are kept for the next file.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::size_t kSpareBlocksKept = 128;

// VDC units to the map unit down the page; across, as many more as the canvas's 660 pixels to the
// map unit are more than its 550 down.
constexpr float kUnitsDown = 10000.0f;
constexpr float kAcrossToDown = 660.0f / 550.0f;
constexpr float kUnitsAcross = kUnitsDown * kAcrossToDown;
// An office suite's import stretches the VDC extent, keeping its shape, over an area 280 mm wide
// and 210 mm high, whatever the metric scale says, and shows it at the top left of a page 280 mm
// wide and 157.5 mm high: a picture less wide than 16 to 9 would run past the page's foot.
constexpr float kPageAcrossToDown = 16.0f / 9.0f;
constexpr float kLargestVdc = 32767.0f;
constexpr int kLargestVdcUnits = 32767;
// The canvas's label fonts are 14 pixels, 12 in italics, at 550 pixels to the map unit down, and
// do not shrink as a map grows. A CGM character height is the height of the capitals, about two
// thirds of a Times font's size.
constexpr float kCanvasPixelsDown = 550.0f;
constexpr float kRegularFontPixels = 14.0f;
constexpr float kItalicFontPixels = 12.0f;
constexpr float kCapitalsOfFontSize = 0.66f;
constexpr float kMargin = 0.03f;
constexpr float kSmallestExtent = 0.001f;
constexpr int kFullCircle = 23040;
constexpr int kWhite = 7;
constexpr int kGrey = 11;
constexpr int kGreyLevel = 114;
constexpr int kHollow = 0;
constexpr int kSolid = 1;

const char kMetafileName[] = "Tarvik CGM";

std::vector<std::string>& SpareBlocks() {
  static std::vector<std::string> spare;
  return spare;
}

void AppendByte(std::string& out, int value) { out += static_cast<char>(value & 0xff); }

void AppendWord(std::string& out, int value) {
  AppendByte(out, value >> 8);
  AppendByte(out, value);
}

void AppendFloat(std::string& out, float value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  out.append(bytes, sizeof value);
}

int WordAt(const std::string& bytes, std::size_t at) {
  return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
}

void SetWord(std::string& out, std::size_t at, int value) {
  out[at] = static_cast<char>((value >> 8) & 0xff);
  out[at + 1] = static_cast<char>(value & 0xff);
}

// A fixed-point real of 16 bits whole and 16 bits fraction.
void AppendReal(std::string& out, int whole) {
  AppendWord(out, whole);
  AppendWord(out, 0);
}

// A map value as VDC at `per_unit` VDC units to the map unit: negative values (and a value that
// is no number) are 0, and a value beyond what 16 bits hold stays at their largest rather than
// turning negative.
int Vdc(float value, float per_unit) {
  if (!(value > 0)) return 0;
  const float units = value * per_unit;
  return units >= kLargestVdc ? kLargestVdcUnits : static_cast<int>(units);
}

void AppendString(std::string& out, const std::string& text) {
  const std::string cut = text.substr(0, kLongestString);
  AppendByte(out, static_cast<int>(cut.size()));
  out += cut;
}

void AppendColour(std::string& out, int r, int g, int b) {
  AppendByte(out, r);
  AppendByte(out, g);
  AppendByte(out, b);
}

std::string Word(int value) {
  std::string out;
  AppendWord(out, value);
  return out;
}

// One element: its header (the long form past 30 bytes of parameters), the parameters, and a pad
// byte after an odd count. Where the parameters begin.
std::size_t AppendElement(std::string& out, int element_class, int id,
                          const std::string& parameters) {
  const int length = static_cast<int>(parameters.size());
  const int head = (element_class << 12) | (id << 5);
  if (length <= kShortFormLimit) {
    AppendWord(out, head | length);
  } else {
    AppendWord(out, head | kLongForm);
    AppendWord(out, length);
  }
  const std::size_t at = out.size();
  out += parameters;
  if (length % 2 != 0) AppendByte(out, 0);
  return at;
}

}  // namespace

CGMPresentation::CGMPresentation(FILE* file, const char* /*name*/, float xmin, float xmax,
                                 float ymin, float ymax)
    : file_(file), left_(xmin), right_(xmax), top_(ymin), bottom_(ymax) {
  // The picture's body; its head, which gives the extent of all that is drawn, comes at the end.
  Element(kDelimiter, 4, "");      // BEGIN PICTURE BODY
  Element(kControl, 1, Word(16));  // VDC INTEGER PRECISION
  InteriorStyle(kSolid);
  Element(kAttribute, 30, Word(1));  // EDGE VISIBILITY: on
  SetColour(0);
  SetLineWidth(2);
  Element(kAttribute, 37, Word(4) + Word(3));  // LINE CAP
  Element(kAttribute, 38, Word(2));            // LINE JOIN
}

CGMPresentation::~CGMPresentation() { Finish(); }

bool CGMPresentation::EndDocument() {
  const std::string head = HeadAndScale();
  std::fwrite(head.data(), 1, head.size(), file_);
  for (const std::string& block : body_.All()) std::fwrite(block.data(), 1, block.size(), file_);
  std::string end;
  AppendElement(end, kDelimiter, 5, "");  // END PICTURE
  AppendElement(end, kDelimiter, 2, "");  // END METAFILE
  std::fwrite(end.data(), 1, end.size(), file_);
  return std::ferror(file_) == 0;
}

std::string CGMPresentation::HeadAndScale() {
  std::string head;
  std::string name;
  AppendString(name, kMetafileName);
  AppendElement(head, kDelimiter, 1, name);                            // BEGIN METAFILE
  AppendElement(head, kDescriptor, 1, Word(3));                        // METAFILE VERSION
  AppendElement(head, kDescriptor, 2, name);                           // METAFILE DESCRIPTION
  AppendElement(head, kDescriptor, 4, Word(16));                       // INTEGER PRECISION
  AppendElement(head, kDescriptor, 5, Word(1) + Word(16) + Word(16));  // REAL PRECISION
  AppendElement(head, kDescriptor, 7, Word(8));                        // COLOUR PRECISION
  std::string fonts;
  AppendString(fonts, "Arial");
  AppendString(fonts, "Arial Italic");
  AppendElement(head, kDescriptor, 13, fonts);  // FONT LIST
  AppendElement(head, kDelimiter, 3, name);     // BEGIN PICTURE
  std::string scaling = Word(1);                // metric, 0x0483 / 65536 millimetres to the unit
  AppendWord(scaling, 0);
  AppendWord(scaling, 0x0483);
  AppendElement(head, kPictureDescriptor, 1, scaling);  // SCALING MODE
  std::string white;
  AppendColour(white, 255, 255, 255);
  AppendElement(head, kPictureDescriptor, 7, white);    // BACKGROUND COLOUR
  AppendElement(head, kPictureDescriptor, 3, Word(1));  // LINE WIDTH SPECIFICATION MODE: scaled
  AppendElement(head, kPictureDescriptor, 5, Word(1));  // EDGE WIDTH SPECIFICATION MODE: scaled
  AppendElement(head, kAttribute, 39, Word(3));         // LINE TYPE CONTINUATION
  AppendElement(head, kAttribute, 46, Word(3));         // EDGE TYPE CONTINUATION
  AppendElement(head, kPictureDescriptor, 2, Word(1));  // COLOUR SELECTION MODE: direct

  // The map's box widened to all that was drawn. A drawing left of or above the origin is moved
  // right or down so that nothing of it falls below 0, and one reaching further than 16-bit VDC
  // holds at the full scale is written at a smaller one: the reader shows the whole drawing, never
  // a part squeezed against an edge. A picture less wide than a page for its height gets blank
  // room on its right, as much as makes it as wide as the page, so that an office suite shows it
  // whole.
  const float shift_x = std::max(0.0f, -left_);
  const float shift_y = std::max(0.0f, -top_);
  const float xmin = std::max(left_ + shift_x, kSmallestExtent);
  const float ymin = std::max(top_ + shift_y, kSmallestExtent);
  const float xmax = right_ + shift_x;
  const float ymax = bottom_ + shift_y;
  const float top = (ymax + 2 * kMargin) * kUnitsDown;
  const float right = std::max((xmax + 2 * kMargin) * kUnitsAcross,
                               xmin * kUnitsAcross + kPageAcrossToDown * (top - ymin * kUnitsDown));
  const float reach = std::max(right, top);
  const float scale = reach > kLargestVdc ? kLargestVdc / reach : 1.0f;
  const float across = kUnitsAcross * scale;
  const float down = kUnitsDown * scale;
  const int extent_left = Vdc(xmin, across);
  const int extent_bottom = Vdc(ymin, down);
  const int extent_top = Vdc(ymax + 2 * kMargin, down);
  // At least as wide as the page for the extent's height as written.
  const int page_right =
      extent_left + static_cast<int>(std::ceil(kPageAcrossToDown * (extent_top - extent_bottom)));
  const int extent_right =
      std::min(std::max(Vdc(xmax + 2 * kMargin, across), page_right), kLargestVdcUnits);
  const std::string extent =
      Word(extent_left) + Word(extent_bottom) + Word(extent_right) + Word(extent_top);
  AppendElement(head, kPictureDescriptor, 6, extent);  // VDC EXTENT

  // The body's points, y turned upwards inside the extent, and its lengths: across for a circle's
  // radius, down for the characters' height. An element lies whole in one block.
  const std::vector<std::string>& values = values_.All();
  std::size_t value_block = 0;
  std::size_t value_at = 0;
  const auto next = [&] {
    while (value_at + sizeof(float) > values[value_block].size()) {
      ++value_block;
      value_at = 0;
    }
    float value = 0;
    std::memcpy(&value, values[value_block].data() + value_at, sizeof value);
    value_at += sizeof value;
    return value;
  };
  for (std::string& block : body_.All()) {
    const auto point = [&](std::size_t at) {
      SetWord(block, at, Vdc(next() + shift_x + kMargin, across));
      SetWord(block, at + 2, Vdc(ymax - (next() + shift_y) + ymin + kMargin, down));
    };
    for (std::size_t at = 0; at + 2 <= block.size();) {
      const int header = WordAt(block, at);
      at += 2;
      std::size_t length = static_cast<std::size_t>(header & kLongForm);
      if (length == kLongForm) {
        length = static_cast<std::size_t>(WordAt(block, at));
        at += 2;
      }
      const int element_class = header >> 12;
      const int id = (header >> 5) & 0x7f;
      if (element_class == kPrimitive && (id == kPolyline || id == kPolygon)) {
        for (std::size_t i = 0; i < length / 4; ++i) point(at + 4 * i);
      } else if (element_class == kPrimitive && id == kText) {
        point(at);
      } else if (element_class == kPrimitive && id == kCircle) {
        point(at);
        SetWord(block, at + 4, Vdc(next(), across));
      } else if (element_class == kAttribute && id == kCharacterHeight) {
        SetWord(block, at, Vdc(next(), down));
      }
      at += length + length % 2;
    }
  }
  return head;
}

void CGMPresentation::Element(int element_class, int id, const std::string& parameters) {
  // The header, the long form's length word and a pad byte at most.
  AppendElement(body_.Room(parameters.size() + 5), element_class, id, parameters);
}

CGMPresentation::Blocks::~Blocks() {
  std::vector<std::string>& spare = SpareBlocks();
  for (std::string& block : blocks_) {
    if (spare.size() >= kSpareBlocksKept) break;
    if (block.capacity() > 2 * kBlockSize) continue;  // made for one long element
    block.clear();
    spare.push_back(std::move(block));
  }
}

std::string& CGMPresentation::Blocks::Room(std::size_t size) {
  if (blocks_.empty() || blocks_.back().size() + size > blocks_.back().capacity()) {
    std::vector<std::string>& spare = SpareBlocks();
    if (!spare.empty() && size <= kBlockSize) {
      blocks_.push_back(std::move(spare.back()));
      spare.pop_back();
    } else {
      blocks_.emplace_back();
    }
    blocks_.back().reserve(std::max(kBlockSize, size));
  }
  return blocks_.back();
}

void CGMPresentation::Widen(float x, float y) {
  // A point that is no number, or infinitely far, is written at an edge rather than shrinking the
  // whole picture to nothing.
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  left_ = std::min(left_, x);
  right_ = std::max(right_, x);
  top_ = std::min(top_, y);
  bottom_ = std::max(bottom_, y);
}

void CGMPresentation::AddPoint(float x, float y) {
  parameters_.append(4, '\0');
  AppendFloat(values_.Room(sizeof x), x);
  AppendFloat(values_.Room(sizeof y), y);
  Widen(x, y);
}

void CGMPresentation::AddLength(float length) {
  parameters_.append(2, '\0');
  AppendFloat(values_.Room(sizeof length), length);
}

void CGMPresentation::InteriorStyle(int style) { Element(kAttribute, 22, Word(style)); }

void CGMPresentation::DrawLine(float x1, float y1, float x2, float y2) {
  parameters_.clear();
  AddPoint(x1, y1);
  AddPoint(x2, y2);
  Element(kPrimitive, kPolyline, parameters_);
}

void CGMPresentation::Polygon(float* xs, float* ys, int n, bool filled) {
  InteriorStyle(filled ? kSolid : kHollow);
  if (n > 7) {
    std::fputs(filled ? "DrawFilledPoly: Untested multiple-point polygon requested!\n"
                      : "DrawPoly: Untested multiple-point polygon requested!\n",
               stdout);
  }
  parameters_.clear();
  for (int i = 0; i < n; ++i) AddPoint(xs[i], ys[i]);
  Element(kPrimitive, kPolygon, parameters_);
}

void CGMPresentation::DrawPoly(float* xs, float* ys, int n) { Polygon(xs, ys, n, false); }

void CGMPresentation::DrawFilledPoly(float* xs, float* ys, int n) { Polygon(xs, ys, n, true); }

void CGMPresentation::Circle(float x, float y, float r, int start, int sweep, bool filled) {
  if (start != 0 || sweep != kFullCircle) {
    std::fputs(filled ? "DrawFilledCircle: Unimplemented circle angle requested...!\n"
                      : "DrawCircle: Unimplemented circle angle requested...!\n",
               stdout);
  }
  InteriorStyle(filled ? kSolid : kHollow);
  // Round as in the EPS file: the radius is measured across, and reaches further down in map
  // units.
  parameters_.clear();
  AddPoint(x, y);
  AddLength(r);
  Element(kPrimitive, kCircle, parameters_);
  Widen(x - r, y - r * kAcrossToDown);
  Widen(x + r, y + r * kAcrossToDown);
}

void CGMPresentation::DrawCircle(float x, float y, float r, int start, int sweep) {
  Circle(x, y, r, start, sweep, false);
}

void CGMPresentation::DrawFilledCircle(float x, float y, float r, int start, int sweep) {
  Circle(x, y, r, start, sweep, true);
}

void CGMPresentation::DrawRoundedRectangle(float x, float y, float w, float h, int colour,
                                           bool /*filled*/) {
  const float r = 0.2f * std::min(w, h);
  const float rd = r * kAcrossToDown;  // the corners' radius, in map units down
  SetColour(colour);
  DrawCircle(x + r, y + rd, r, 0, kFullCircle);
  DrawCircle(x + w - r, y + rd, r, 0, kFullCircle);
  DrawCircle(x + r, y + h - rd, r, 0, kFullCircle);
  DrawCircle(x + w - r, y + h - rd, r, 0, kFullCircle);
  SetColour(kWhite);
  float across_xs[4] = {x, x, x + w, x + w};
  float across_ys[4] = {y + rd, y + h - rd, y + h - rd, y + rd};
  DrawFilledPoly(across_xs, across_ys, 4);
  float down_xs[4] = {x + r, x + r, x + w - r, x + w - r};
  float down_ys[4] = {y, y + h, y + h, y};
  DrawFilledPoly(down_xs, down_ys, 4);
  SetColour(colour);
  DrawLine(x + r, y, x + w - r, y);
  DrawLine(x + w, y + rd, x + w, y + h - rd);
  DrawLine(x + w - r, y + h, x + r, y + h);
  DrawLine(x, y + h - rd, x, y + rd);
}

void CGMPresentation::CurveSegment(float xs[4], float ys[4]) {
  for (int i = 0; i < 3; ++i) DrawLine(xs[i], ys[i], xs[i + 1], ys[i + 1]);
}

void CGMPresentation::DrawText(float x, float y, const char* text, bool italic, int alignment) {
  Element(kAttribute, 10, Word(italic ? 2 : 1));  // TEXT FONT INDEX
  parameters_.clear();
  AddLength((italic ? kItalicFontPixels : kRegularFontPixels) * kCapitalsOfFontSize /
            kCanvasPixelsDown);
  Element(kAttribute, kCharacterHeight, parameters_);
  if (alignment >= 0 && alignment <= 2) {
    // Left, centre or right; vertically normal; no continuous alignment.
    std::string parameters = Word(alignment + 1) + Word(0);
    AppendReal(parameters, 0);
    AppendReal(parameters, 0);
    Element(kAttribute, 18, parameters);  // TEXT ALIGNMENT
  }
  parameters_.clear();
  AddPoint(x, y);
  AppendWord(parameters_, 1);  // final text
  AppendString(parameters_, Latin1FromUtf8(text != nullptr ? text : ""));
  Element(kPrimitive, kText, parameters_);
}

void CGMPresentation::SetLineStyle(int style) {
  static const int kLineTypes[] = {1, 2, 4};  // solid, dash, dash-dot
  if (style < 0 || style > 2) return;
  Element(kAttribute, 2, Word(kLineTypes[style]));   // LINE TYPE
  Element(kAttribute, 27, Word(kLineTypes[style]));  // EDGE TYPE
}

void CGMPresentation::SetFillPattern(int) {
  std::fputs("SetFillPattern: Unimplemented function called!\n", stdout);
}

void CGMPresentation::SetLineWidth(int width) {
  line_width_ = width;
  // In the scaled mode a width is a real: the nominal width times 2.
  std::string parameters;
  AppendReal(parameters, 2 * width);
  Element(kAttribute, 3, parameters);   // LINE WIDTH
  Element(kAttribute, 28, parameters);  // EDGE WIDTH
}

void CGMPresentation::SetStipplePattern(int) {
  std::fputs("ALERT!  Unimplemented function called: SetStipplePattern()\n", stdout);
}

void CGMPresentation::SetFontSize(int) {
  std::fputs("ALERT!  Unimplemented function called: SetFontSize()\n", stdout);
}

void CGMPresentation::SetFgColour(float r, float g, float b) {
  StoreForeground(r, g, b);
  std::fputs("ALERT!  Unimplemented function called: SetFgColour(fr,fg,fb)\n", stdout);
}

void CGMPresentation::SetBgColour(float r, float g, float b) {
  StoreBackground(r, g, b);
  std::fputs("ALERT!  Unimplemented function called: SetBgColour(fr,fg,fb)\n", stdout);
}

void CGMPresentation::GetFgColour(float* r, float* g, float* b) {
  FilePresentation::GetFgColour(r, g, b);
  std::fputs("ALERT!  Unimplemented function called: GetFgColour(fr,fg,fb)\n", stdout);
}

void CGMPresentation::GetBgColour(float* r, float* g, float* b) {
  FilePresentation::GetBgColour(r, g, b);
  std::fputs("ALERT!  Unimplemented function called: GetBgColour(fr,fg,fb)\n", stdout);
}

void CGMPresentation::SetColour(int index) {
  const RgbColour colour =
      index == kGrey ? RgbColour{kGreyLevel, kGreyLevel, kGreyLevel} : ColourRgbOrBlack(index);
  std::string parameters;
  AppendColour(parameters, colour.red, colour.green, colour.blue);
  Element(kAttribute, 4, parameters);   // LINE COLOUR
  Element(kAttribute, 23, parameters);  // FILL COLOUR
  Element(kAttribute, 29, parameters);  // EDGE COLOUR
  Element(kAttribute, 14, parameters);  // TEXT COLOUR
}
