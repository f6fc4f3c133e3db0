/*
 * Turns drawing calls into MIF statements. Coordinates pass through the page fit into inches, and
 * all statements for the map go through Print into a working file. Line style, pen width and
 * colour are written at once and hold for the objects that follow, while the fill pattern is only
 * remembered until a filled shape asks for it. Colours other than black and white gain their names
 * in a list shared by the whole run; EndDocument writes that list ahead of the copied objects, so
 * it must run after the last drawing call.
 */
#include "display/mif_presentation.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "collections/text_encoding.h"
#include "design/editor_reset.h"

namespace {

constexpr float kPointsPerInch = 72.0f;
// The drawing's margin in points, as in an EPS file.
constexpr float kMargin = 10.0f;
// Font sizes in points at the scale 1, those of an EPS file, shrinking with the drawing; FrameMaker
// sets no font below 2 points.
constexpr float kRegularFontSize = 8.8f;
constexpr float kItalicFontSize = 8.8f - 2;
constexpr float kSmallestFontSize = 2.0f;
constexpr int kBlack = 0;
constexpr int kWhite = 7;
constexpr int kNoFill = 15;
constexpr int kSolidFill = 0;

void ForgetMifColours() { MifColours().clear(); }

// The colours last for the run, as the user's choices do; the tests start each from none.
[[maybe_unused]] const bool kResetAdded = AddResetStep(ResetScope::kSettings, ForgetMifColours);

// A private working file of our own in the temporary directory: created exclusively under a
// unique name and unlinked at once, so that it goes away with the stream whatever happens.
FILE* CreateWorkingFile(std::string* why) {
  // An empty TMPDIR counts as unset; otherwise the file name would start at the root directory.
  const char* directory = std::getenv("TMPDIR");
  if (directory == nullptr || *directory == '\0') directory = "/tmp";
  std::string name = std::string(directory) + "/tarvik-mif-XXXXXX";
  // mkstemp overwrites the six X's in place, which is why it gets the string's own writable
  // buffer.
  const int descriptor = mkstemp(name.data());
  if (descriptor < 0) {
    *why =
        "cannot create a working file in " + std::string(directory) + ": " + std::strerror(errno);
    return nullptr;
  }
  unlink(name.c_str());
  // Opened for both writing and reading, because EndDocument reads the objects back through the
  // same stream.
  FILE* file = fdopen(descriptor, "w+");
  // Without a stream nothing else owns the descriptor, so it is closed here, after the message is
  // built, since close may change errno.
  if (file == nullptr) {
    *why = std::string("cannot open the working file: ") + std::strerror(errno);
    close(descriptor);
  }
  return file;
}

struct Cmyk {
  float c, m, y, k;
};

// Components are fractions from 0 to 1. The darkness shared by all three becomes black and the
// rest is scaled to what remains: (0.5, 0.25, 0) has k 0.5 and gives c 0, m 0.5, y 1. Pure black
// returns early, as 1 - k would be a zero divisor.
Cmyk RgbToCmyk(float r, float g, float b) {
  const float k = std::min({1 - r, 1 - g, 1 - b});
  if (k >= 1) return {0, 0, 0, 1};
  return {(1 - r - k) / (1 - k), (1 - g - k) / (1 - k), (1 - b - k) / (1 - k), k};
}

void WriteReservedColour(FILE* output, const char* tag, const char* black, const char* attribute) {
  std::fputs(" <Color \n", output);
  std::fprintf(output, "  <ColorTag `%s'>\n", tag);
  std::fputs("  <ColorCyan  0.000000>\n  <ColorMagenta  0.000000>\n  <ColorYellow  0.000000>\n",
             output);
  std::fprintf(output, "  <ColorBlack  %s>\n", black);
  std::fprintf(output, "  <ColorAttribute %s>\n", attribute);
  std::fputs("  <ColorAttribute ColorIsReserved>\n > # end of Color\n", output);
}

}  // namespace

std::vector<RgbColour>& MifColours() {
  // Built on the first call, so the list does not depend on the order in which source files
  // initialise their statics.
  static std::vector<RgbColour> colours;
  return colours;
}

std::string EscapeMif(const char* text) {
  std::string out;
  if (text == nullptr) return out;
  // Latin-1 has one byte per character, so the text can be escaped byte by byte: it's a>b becomes
  // it\qs a\>b. A backslash must be doubled because it starts every escape.
  for (const char c : Latin1FromUtf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '`':
        out += "\\Q";
        break;
      case '\'':
        out += "\\q";
        break;
      case '>':
        out += "\\>";
        break;
      case '\t':
        out += "\\t";
        break;
      // The cast keeps accented letters: where char is signed, a byte such as 0xE9 is negative and
      // would pass for a control character.
      default:
        // A MIF string holds no line break or other control character.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
        break;
    }
  }
  return out;
}

MIFPresentation::MIFPresentation(FILE* output, float page_width, float xmin, float xmax, float ymin,
                                 float ymax)
    : fit_(page_width, xmin, xmax, ymin, ymax), output_(output) {
  std::string why;
  work_ = CreateWorkingFile(&why);
  if (work_ == nullptr) Fail(why);
}

// Finish is called here and not left to a base destructor, where a virtual call would no longer
// reach this class's EndDocument.
MIFPresentation::~MIFPresentation() { Finish(); }

bool MIFPresentation::EndDocument() {
  if (work_ == nullptr) return false;
  // Flushing first brings out write errors, such as a full disk, before anything goes to the
  // output. The check must also precede rewind, which clears the error flag.
  bool ok = std::fflush(work_) == 0 && std::ferror(work_) == 0;
  if (ok) {
    std::fputs("<MIFFile 4.0>\n", output_);
    WriteColourCatalog(output_);
    std::rewind(work_);
    char buffer[255];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, work_)) > 0;) {
      std::fwrite(buffer, 1, got, output_);
    }
    // fread returns 0 at the end of the file and on an error alike; only the flag tells them
    // apart.
    ok = std::ferror(work_) == 0;
  }
  if (!ok) Fail(std::string("cannot use the working file: ") + std::strerror(errno));
  // Closing the stream frees the unlinked file. With work_ null, a second call returns false and
  // later drawing is dropped; output_ is not closed here.
  std::fclose(work_);
  work_ = nullptr;
  return ok && std::ferror(output_) == 0;
}

std::string MIFPresentation::ColourName(int r, int g, int b) {
  std::vector<RgbColour>& colours = MifColours();
  std::size_t index = 0;
  while (index < colours.size() &&
         (colours[index].red != r || colours[index].green != g || colours[index].blue != b)) {
    ++index;
  }
  // The search ended without a match, so index is already the place the new colour takes. A name
  // is a position in the list: the third distinct colour is "Colour2", and removing or reordering
  // entries would make names already written point to other colours.
  if (index == colours.size()) colours.push_back({r, g, b});
  return "Colour" + std::to_string(index);
}

void MIFPresentation::WriteColourCatalog(FILE* output) {
  std::fputs("<ColorCatalog\n", output);
  WriteReservedColour(output, "Black", "100.000000", "ColorIsBlack");
  WriteReservedColour(output, "White", "0.000000", "ColorIsWhite");
  const std::vector<RgbColour>& colours = MifColours();
  // The tags must be spelt as ColourName spells them, or the objects would refer to colours the
  // catalog lacks. Percentages are cut to whole numbers: (0, 128, 255) gives cyan 100 and magenta
  // 49, from 49.8.
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Cmyk cmyk =
        RgbToCmyk(colours[i].red / 255.0f, colours[i].green / 255.0f, colours[i].blue / 255.0f);
    std::fputs("  <Color\n", output);
    std::fprintf(output, "    <ColorTag `Colour%zu'>\n", i);
    std::fprintf(output, "    <ColorCyan %d>\n", static_cast<int>(cmyk.c * 100));
    std::fprintf(output, "    <ColorMagenta %d>\n", static_cast<int>(cmyk.m * 100));
    std::fprintf(output, "    <ColorYellow %d>\n", static_cast<int>(cmyk.y * 100));
    std::fprintf(output, "    <ColorBlack %d>\n", static_cast<int>(cmyk.k * 100));
    std::fputs("  >\n", output);
  }
  std::fputs(">\n<PenWidth 2pt>\n", output);
}

void MIFPresentation::Print(const char* format, ...) {
  // Without a working file every statement is dropped here, so the drawing methods need no check
  // of their own. Failed writes are not reported at once; the stream's error flag keeps them for
  // EndDocument.
  if (work_ == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(work_, format, arguments);
  va_end(arguments);
}

// Fit and margin are in points: a fitted position of 62 plus the margin of 10 makes 72 points, one
// inch.
float MIFPresentation::InchesAcross(float x) const {
  return (fit_.Across(x) + kMargin) / kPointsPerInch;
}

float MIFPresentation::InchesDown(float y) const {
  return (fit_.Down(y) + kMargin) / kPointsPerInch;
}

// The quote after each number is the inch mark. Callers announce the number of points themselves,
// and it must equal n.
void MIFPresentation::Points(const float* xs, const float* ys, int n) {
  for (int i = 0; i < n; ++i) {
    Print(" <Point %f\" %f\">\n", InchesAcross(xs[i]), InchesDown(ys[i]));
  }
}

// The square around a circle: its radius is measured across, as in an EPS file.
void MIFPresentation::ArcRect(float x, float y, float r) {
  // ArcRect takes the left and top corner, then width and height. A radius of 36 points gives a
  // side of 1 inch and a corner half an inch left of and above the centre. The side is a length,
  // so no margin is added.
  const float side = 2 * fit_.Length(r) / kPointsPerInch;
  Print(" <ArcRect %f\" %f\" %f\" %f\">\n", InchesAcross(x) - side / 2, InchesDown(y) - side / 2,
        side, side);
}

// Pattern 0 fills solid; any other pattern leaves the shape unfilled.
void MIFPresentation::FillLine() {
  Print(" <Fill %d>\n", fill_pattern_ != 0 ? kNoFill : kSolidFill);
}

void MIFPresentation::DrawLine(float x1, float y1, float x2, float y2) {
  const float xs[2] = {x1, x2};
  const float ys[2] = {y1, y2};
  Print("<PolyLine\n <NumPoints 2>\n");
  Points(xs, ys, 2);
  Print(">\n");
}

void MIFPresentation::DrawLines(float points[][2], int n) {
  Print("<PolyLine\n <NumPoints %d>\n", n);
  // Here x and y alternate in memory while Points wants separate arrays, so each point is passed
  // as a run of one.
  for (int i = 0; i < n; ++i) Points(&points[i][0], &points[i][1], 1);
  Print(">\n");
}

void MIFPresentation::DrawPoly(float* xs, float* ys, int n) {
  Print("<Polygon\n <NumPoints %d>\n", n);
  Points(xs, ys, n);
  Print(">\n");
}

void MIFPresentation::DrawFilledPoly(float* xs, float* ys, int n) {
  Print("<Polygon\n");
  FillLine();
  Print(" <NumPoints %d>\n", n);
  Points(xs, ys, n);
  // A fill stays in force for later objects, and DrawPoly writes none of its own, so it is
  // switched off again after the shape.
  Print(">\n <Fill %d>\n", kNoFill);
}

void MIFPresentation::DrawCircle(float x, float y, float r, int start, int sweep) {
  Print("<Arc\n");
  ArcRect(x, y, r);
  // Angles arrive in 64ths of a degree and are cut to whole degrees: start 5760 and sweep 11520
  // are written as 270 and 180.
  Print(" <ArcTheta %d>\n <ArcDTheta %d>\n>\n", 360 - start / 64, sweep / 64);
}

void MIFPresentation::DrawFilledCircle(float x, float y, float r, int, int) {
  Print("<Arc\n");
  FillLine();
  ArcRect(x, y, r);
  Print(" <ArcTheta %d>\n <ArcDTheta %d>\n>\n <Fill %d>\n", 0, 360, kNoFill);
}

void MIFPresentation::DrawText(float x, float y, const char* text, bool italic, int alignment) {
  static const char* const kAlignments[] = {"Left", "Center", "Right"};
  Print("<TextLine\n");
  // The origin is in inches like every point: a number without its unit would be points.
  Print(" <TLOrigin %f\" %f\">\n", InchesAcross(x), InchesDown(y));
  // Another alignment value writes no statement.
  if (alignment >= 0 && alignment <= 2) Print(" <TLAlignment %s>\n", kAlignments[alignment]);
  // At scale 0.5 regular text is 4.4 points and italic 3.4; at 0.2 both would fall below the
  // minimum and are written as 2.0.
  const float size = (italic ? kItalicFontSize : kRegularFontSize) * fit_.scale;
  Print(" <Font\n  <FAngle `%s'>\n   <FSize  %.1f pt>\n>\n", italic ? "Italic" : "Regular",
        std::max(size, kSmallestFontSize));
  Print(" <String `%s'>\n", EscapeMif(text).c_str());
  Print(">\n");
}

// Style 1 has dashes and gaps of 10 points, style 2 of 5; any other value returns to a solid line,
// which has to be written out because a dashed pattern would otherwise carry on.
void MIFPresentation::SetLineStyle(int style) {
  line_style_ = style;
  if (style == 1 || style == 2) {
    const int segment = style == 1 ? 10 : 5;
    Print("<DashedPattern\n <DashedStyle Dashed>\n <NumSegments 2>\n");
    Print(" <DashSegment %dpt>\n <DashSegment %dpt>\n>\n", segment, segment);
  } else {
    Print("<DashedPattern\n <DashedStyle Solid>\n>\n");
  }
}

void MIFPresentation::SetLineWidth(int width) {
  pen_width_ = width;
  Print("<PenWidth %dpt>\n", width);
}

void MIFPresentation::SetColour(int index) {
  // Black and white use the catalog's two reserved entries and take no place in the run's list.
  // Other indexes are named by their RGB value, so two indexes with equal values share one name.
  if (index == kBlack) {
    Print("<ObColor `Black'>\n");
  } else if (index == kWhite) {
    Print("<ObColor `White'>\n");
  } else {
    const RgbColour colour = ColourRgbOrBlack(index);
    Print("<ObColor `%s'>\n", ColourName(colour.red, colour.green, colour.blue).c_str());
  }
}
