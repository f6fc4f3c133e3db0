#include "display/ps_presentation.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "design/map.h"
#include "display/colour_table.h"
#include "output/replacing_file.h"
#include "output/report_text.h"
#include "paths/stub.h"

namespace {

// The gap between the two outlines of a shared stub: the link covers both.
constexpr float kSharedStubGap = 0.01482f;
constexpr int kWhite = 7;
constexpr int kGrey = 11;
constexpr float kGreyLevel = 0.45f;

// The standard fonts hold PostScript's standard encoding; ours are the same fonts re-encoded
// for the Latin-1 that every text is written in, with the hyphen, the apostrophe and the grave
// accent in place of the minus sign and the curly quotes that PostScript's Latin-1 table has at
// their codes.
constexpr char kLatin1Fonts[] =
    "/latin1font { findfont dup length dict begin\n"
    " { 1 index /FID ne { def } { pop pop } ifelse } forall\n"
    " /Encoding ISOLatin1Encoding 256 array copy dup 45 /hyphen put\n"
    " dup 39 /quotesingle put dup 96 /grave put def\n"
    " currentdict end definefont pop } bind def\n"
    "/Times-Roman-Latin1 /Times-Roman latin1font\n"
    "/Times-Bold-Latin1 /Times-Bold latin1font\n"
    "/Times-BoldItalic-Latin1 /Times-BoldItalic latin1font\n";

// Text placed left of, centred on or right of the point; then the two fonts of the map's texts.
// The italic font's procedure must not be called "if": that would hide the operator from every
// procedure read after it.
constexpr char kTextProcedures[] =
    "/l { moveto show } bind def\n"
    "/c { 2 index stringwidth pop 2 div 3 -1 roll exch sub exch moveto show } bind def\n"
    "/r { 2 index stringwidth pop 3 -1 roll exch sub exch moveto show } bind def\n";

std::string BaseName(const char* path) { return path == nullptr ? "" : BaseNameOf(path); }

// "Sun Dec 13 20:30:06 2026": the local time in the standard 24 characters.
std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
  return text;
}

}  // namespace

PSPresentation::PSPresentation(FILE* file, const char* name, float page_width, float xmin,
                               float xmax, float ymin, float ymax, bool eps, const char* title,
                               const char* kind, const char* prefix)
    : fit_(page_width, xmin, xmax, ymin, ymax), file_(file), eps_(eps) {
  const int top_margin = eps ? 0 : 30;
  y_offset_ = top_margin - 10;
  const int bw = BoundingWidth();
  const int bh = BoundingHeight();

  if (prefix != nullptr) {
    std::fprintf(file_, "%d %d place\n", bw, bh);
    std::fputs(prefix, file_);
  }
  std::fputs("%!PS-Adobe-2.0 EPSF-2.0\n", file_);
  if (eps_) {
    std::fprintf(file_, "%%%%Title: %s\n", PostScriptCommentText(BaseName(name)).c_str());
    std::fputs("%%Creator: tarvik\n", file_);
    std::fprintf(file_, "%%%%CreationDate: %s\n", LocalTimeText().c_str());
  }
  std::fprintf(file_, "%%%%Orientation: Portrait\n%%%%BoundingBox: 0 0 %d %d\n", bw, bh);
  std::fputs(kLatin1Fonts, file_);

  if (!eps_) {
    // The heading: the map's name at the left and its kind at the right, between two pairs of
    // rules; the title centred below the drawing.
    std::fputs("/Times-Bold-Latin1 findfont 13 scalefont setfont\n1 setlinecap\n3 setlinewidth\n",
               file_);
    for (int y : {bh - 10, bh - 32}) {
      std::fprintf(file_, "2 %d moveto %d %d lineto stroke\n", y, bw - 2, y);
    }
    std::fputs("1 setlinewidth\n", file_);
    for (int y : {bh - 7, bh - 35}) {
      std::fprintf(file_, "1 %d moveto %d %d lineto stroke\n", y, bw - 1, y);
    }
    std::fputs("0 setlinecap\n", file_);
    std::fprintf(file_, "2 %d moveto\n(%s) show\n", bh - 25,
                 EscapePostScript(name, kPostScriptString).c_str());
    std::fprintf(file_, "(%s Map)\ndup stringwidth pop %d exch sub 2 sub %d moveto\nshow\n",
                 EscapePostScript(kind, kPostScriptString).c_str(), bw, bh - 25);
    if (title != nullptr) {
      std::fputs("/Times-Bold-Latin1 findfont 12 scalefont setfont\n", file_);
      std::fprintf(file_, "(%s)\ndup stringwidth pop %d exch sub 2 div %d moveto\nshow\n",
                   EscapePostScript(title, kPostScriptString).c_str(), bw, 15);
    }
  }

  std::fputs(kTextProcedures, file_);
  // The italic font is two points smaller; on a drawing shrunk so far that this would turn its
  // size negative (and its letters upside down), it keeps its share of the regular size.
  const float normal_size = fit_.scale * 8.8f;
  const float italic_size = normal_size - 2 > 0 ? normal_size - 2 : normal_size * (6.8f / 8.8f);
  std::fprintf(file_, "/normal /Times-Roman-Latin1 findfont %.3f scalefont def\n", normal_size);
  std::fprintf(file_, "/italic /Times-BoldItalic-Latin1 findfont %.3f scalefont def\n",
               italic_size);
  std::fputs("/nf {normal setfont} bind def\n/it {italic setfont} bind def\nnf\nnewpath\n", file_);

  SetLineWidth(2);
  line_style_ = 0;
  fill_pattern_ = 0;

  const int d = fit_.drawing_height;
  std::fprintf(file_, "1 %d moveto\n%d %d lineto\n%d %d lineto\n1 %d lineto\nclosepath stroke\n",
               top_margin, bw - 1, top_margin, bw - 1, d + top_margin - 1, d + top_margin - 1);
  // The drawing stays inside its frame: a spline through points far apart swings beyond the
  // map's box, and would mark outside the file's bounding box or over the page's heading. The
  // report's "text" ends the clip with the page section.
  std::fprintf(file_,
               "0 %d moveto\n%d %d lineto\n%d %d lineto\n0 %d lineto\nclosepath clip newpath\n",
               top_margin, bw, top_margin, bw, d + top_margin, d + top_margin);
}

PSPresentation::~PSPresentation() { Finish(); }

bool PSPresentation::EndDocument() {
  if (eps_) std::fputs("showpage\n", file_);
  return std::ferror(file_) == 0;
}

// The scale applies to the map point alone: the shift is already in scaled units, and scaling
// it again would move the drawing off its bounding box.
int PSPresentation::X(float x) const { return static_cast<int>(fit_.Across(x)) + x_offset_; }

int PSPresentation::Y(float y) const {
  return static_cast<int>(fit_.drawing_height - fit_.Down(y)) + y_offset_;
}

void PSPresentation::DrawLine(float x1, float y1, float x2, float y2) {
  std::fprintf(file_, "%d %d moveto\n%d %d lineto\nstroke\n", X(x1), Y(y1), X(x2), Y(y2));
}

void PSPresentation::Path(const float* xs, const float* ys, int n, const char* ending) {
  if (n < 1) return;
  std::fprintf(file_, "%d %d moveto\n", X(xs[0]), Y(ys[0]));
  for (int i = 1; i < n; ++i) std::fprintf(file_, "%d %d lineto\n", X(xs[i]), Y(ys[i]));
  std::fputs(ending, file_);
}

void PSPresentation::DrawPoly(float* xs, float* ys, int n) {
  Path(xs, ys, n, "closepath stroke\n");
}

void PSPresentation::DrawFilledPoly(float* xs, float* ys, int n) {
  Path(xs, ys, n, "closepath eofill\n");
}

void PSPresentation::DrawStub(float xs[4], float ys[4], int colour, Stub* stub, bool shared) {
  Presentation::DrawStub(xs, ys, colour, stub, shared);
  if (!gReportPdfLinks || stub == nullptr) return;
  // The base left the corners on the right-hand copy of a shared stub; the link starts at the
  // left-hand one.
  const float left = shared ? xs[0] - kSharedStubGap : xs[0];
  std::fprintf(file_, "[/Dest /%s /Rect[%d %d %d %d]\n", stub->ReportDestination().c_str(),
               X(left) - 1, Y(ys[1]) - 2, X(xs[2]) + 1, Y(ys[3]) + 10);
  std::fputs("/Border [0 0 0] /Color [1 0 0] /InvisibleRect /I /Subtype /Link /ANN pdfmark\n",
             file_);
}

void PSPresentation::DrawCircle(float x, float y, float r, int start, int sweep) {
  std::fprintf(file_, "newpath %d %d %d %d %d arc stroke\n", X(x), Y(y),
               static_cast<int>(fit_.Length(r)), start / 64, start / 64 + sweep / 64);
}

void PSPresentation::DrawFilledCircle(float x, float y, float r, int start, int sweep) {
  std::fprintf(file_, "newpath %d %d %d %d %d arc fill\n", X(x), Y(y),
               static_cast<int>(fit_.Length(r)), start / 64, start / 64 + sweep / 64);
}

void PSPresentation::DrawRoundedRectangle(float x, float y, float w, float h, int colour,
                                          bool filled) {
  const float r = 0.2f * std::min(w, h);
  const int radius = static_cast<int>(fit_.Length(r));
  // Each side ends where its corner's arc begins; the arc turns towards the next side.
  const struct {
    int side_x, side_y, corner_x, corner_y, toward_x, toward_y;
  } corners[] = {
      {X(x + w - r), Y(y), X(x + w), Y(y), X(x + w), Y(y + r)},
      {X(x + w), Y(y + h - r), X(x + w), Y(y + h), X(x + w - r), Y(y + h)},
      {X(x + r), Y(y + h), X(x), Y(y + h), X(x), Y(y + h - r)},
      {X(x), Y(y + r), X(x), Y(y), X(x + r), Y(y)},
  };
  std::fprintf(file_, "newpath\n%d %d moveto\n", X(x + r), Y(y));
  for (const auto& c : corners) {
    std::fprintf(file_, "%d %d lineto\n", c.side_x, c.side_y);
    // A rectangle drawn a point or two across has corners that meet the ends of its sides, and
    // an arc between coincident points is undefined: the path goes straight to the corner.
    const bool arc = (c.side_x != c.corner_x || c.side_y != c.corner_y) &&
                     (c.corner_x != c.toward_x || c.corner_y != c.toward_y);
    if (arc) {
      std::fprintf(file_, "%d %d %d %d %d arct\n", c.corner_x, c.corner_y, c.toward_x, c.toward_y,
                   radius);
    } else {
      std::fprintf(file_, "%d %d lineto\n", c.corner_x, c.corner_y);
    }
  }
  std::fputs("closepath\n", file_);
  if (filled) {
    SetColour(kWhite);
    std::fputs("gsave eofill grestore\n", file_);
  }
  SetColour(colour);
  std::fputs("stroke\n", file_);
}

void PSPresentation::BeginCurve(float x, float y) {
  std::fprintf(file_, "newpath %d %d moveto\n", X(x), Y(y));
}

void PSPresentation::CurveSegment(float xs[4], float ys[4]) {
  std::fprintf(file_, "%d %d %d %d %d %d curveto\n", X(xs[1]), Y(ys[1]), X(xs[2]), Y(ys[2]),
               X(xs[3]), Y(ys[3]));
}

void PSPresentation::EndCurve() { std::fputs("stroke\n", file_); }

void PSPresentation::DrawText(float x, float y, const char* text, bool italic, int alignment) {
  static const char* const kPlacements[] = {"l", "c", "r"};
  const char* placement = alignment >= 0 && alignment <= 2 ? kPlacements[alignment] : "l";
  if (italic) std::fputs("it\n", file_);
  std::fprintf(file_, "(%s) %d %d %s\n", EscapePostScript(text, kPostScriptString).c_str(), X(x),
               Y(y), placement);
  if (italic) std::fputs("nf\n", file_);
}

void PSPresentation::SetLineStyle(int style) {
  line_style_ = style;
  if (style == 1) {
    std::fputs("[1 3.3] 3.3 setdash\n", file_);
  } else if (style == 0) {
    std::fputs("[] 0.0 setdash\n", file_);
  }
}

void PSPresentation::SetLineWidth(int width) {
  line_width_ = static_cast<int>(width * fit_.scale);
  std::fprintf(file_, "%f setlinewidth\n", width * fit_.scale);
}

void PSPresentation::SetFontSize(int kind) {
  static const char* const kFonts[] = {"/Times-Roman-Latin1 findfont 10 scalefont setfont\n",
                                       "/Times-Roman-Latin1 findfont 15 scalefont setfont\n",
                                       "/Times-Bold-Latin1 findfont 10 scalefont setfont\n"};
  if (kind >= 0 && kind <= 2) std::fputs(kFonts[kind], file_);
}

void PSPresentation::SetColour(int index) {
  if (index == kGrey) {
    SetFgColour(kGreyLevel, kGreyLevel, kGreyLevel);
    return;
  }
  const RgbColour colour = ColourRgbOrBlack(index);
  SetFgColour(colour.red / 255.0f, colour.green / 255.0f, colour.blue / 255.0f);
}

void PSPresentation::SetFgColour(float r, float g, float b) {
  std::fprintf(file_, "%f %f %f setrgbcolor\n", r, g, b);
}
