/*
 * Draws the map through Xlib into an off-screen pixmap, which Refresh copies to the window
 * together with hatched margins where the canvas is smaller than the window. Create loads every
 * font size before it builds the object, so the drawing methods use their fonts unchecked. Map
 * coordinates become pixels by way of the global scale and scroll, so a change of either shows
 * only once the map is drawn again. Call SetWindowSize before Resize, then clear, draw and
 * refresh. Label widths are measured apart from the zoom, with a font and a divisor fixed at
 * construction.
 */
#include "ui/xf_presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <X11/Xlib.h>

#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/colour_table.h"
#include "ui/toolkit_text.h"

namespace {

constexpr int kLabelFontIndex = 3;      // 14 pixels: labels are measured in it
constexpr int kInitialItalicIndex = 2;  // 12 pixels, the italic partner of 14 at 100 %

// The canvas's margin greys (the toolkit's FL_LEFT_BCOL and FL_RIGHT_BCOL).
constexpr int kColourLeftBorder = 15;
constexpr int kColourRightBorder = 12;

// Texts are drawn up to this many characters; labels are far shorter.
constexpr int kMaxTextLength = 119;

// Side of a selection mark in map units.
constexpr float kMarkSize = 0.014f;

// X coordinates are 16-bit; keeping transformed values well inside that range keeps a wild
// coordinate from wrapping round to the other side of the canvas.
constexpr float kCoordinateLimit = 30000.0f;
constexpr int kLengthLimit = 30000;

// Nested right angles, for the coarse stipple.
const unsigned char kCoarseStipple[32] = {
    0x44, 0x44, 0x44, 0x44, 0x47, 0x44, 0x40, 0x44, 0x40, 0x44, 0x40, 0x44, 0x7f, 0x44, 0x00, 0x44,
    0x00, 0x44, 0x00, 0x44, 0xff, 0x47, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0xff, 0x7f, 0x00, 0x00};
// A checkerboard: the margins and the fine stipple.
const unsigned char kFineStipple[4] = {0x0a, 0x05, 0x0a, 0x05};

// The upright label font and the pixels per map unit it is measured against: they outlive
// any zoom, as labels are laid out at 100 %.
XFontStruct* gTextWidthFont = nullptr;
float gTextWidthDivisor = 660.0f;

// Limits before it converts, since turning NaN or a float beyond int's range into an int is
// undefined. The fraction is cut towards zero: 12.9 gives 12, -0.5 gives 0, and 45000 stops at
// 30000.
int ToPixel(float value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// Xlib takes widths and heights as unsigned, so a negative length must become 0 here; -5 would
// otherwise turn into a huge size.
int ToLength(float value) {
  const int pixels = ToPixel(value);
  return std::clamp(pixels, 0, kLengthLimit);
}

// Style 1 leaves the gaps between dashes unpainted, while any style other than 0 and 1 fills them
// with the background colour of the context, white for `draw`.
int XLineStyle(int style) {
  if (style == 0) return LineSolid;
  if (style == 1) return LineOnOffDash;
  return LineDoubleDash;
}

// Font name patterns, best first; each but the last gets "<size>-*" appended. "fixed" is the
// server's own default font, the one font every X server has.
const std::vector<std::string> kNormalFontPatterns{
    "-adobe-times-medium-r-normal--", "*-times-medium-r-normal--",
    "*-helvetica-medium-r-normal--",  "*-courier-medium-r-normal--",
    "-misc-fixed-medium-r-normal--",  "fixed"};
// The oblique "o" stands in for "i" in the Helvetica and Courier names. If only "fixed" is found,
// italic text looks upright and has the same size at every zoom.
const std::vector<std::string> kItalicFontPatterns{
    "-adobe-times-medium-i-normal--", "*-times-medium-i-normal--", "*-helvetica-medium-o-normal--",
    "*-courier-medium-o-normal--", "fixed"};

// Loads the first font that one of the patterns finds for the size, telling on standard output
// of every pattern that found none. Null when none did.
XFontStruct* LoadFontOfSize(Display* display, const std::vector<std::string>& patterns, int size,
                            std::string& loaded_name) {
  for (std::size_t i = 0; i < patterns.size(); i++) {
    const bool last = i + 1 == patterns.size();
    // For size 14 the first normal pattern becomes "-adobe-times-medium-r-normal--14-*"; the last
    // pattern is used bare, without a size.
    const std::string pattern = last ? patterns[i] : patterns[i] + std::to_string(size) + "-*";
    int count = 0;
    char** names = XListFonts(display, pattern.c_str(), 1, &count);
    XFontStruct* font = nullptr;
    // A name that is listed but fails to load counts as not found, and the next pattern is tried.
    if (names != nullptr && count > 0) {
      loaded_name = names[0];
      font = XLoadQueryFont(display, names[0]);
    }
    // The list owns the string behind names[0], so it is freed only after the name has been copied
    // and the font loaded.
    if (names != nullptr) XFreeFontNames(names);
    if (font != nullptr) return font;
    // Nothing is left to substitute after the last pattern, so the message below is skipped;
    // Create reports the failure as a whole.
    if (last) break;
    std::printf("\nFont: { %s } not found. Substituting fonts.\n\n", pattern.c_str());
  }
  loaded_name.clear();
  return nullptr;
}

}  // namespace

// Owns the loaded fonts and the names they were found under. `display` must be set before Load,
// and must still be open when this is destroyed, as the fonts are freed through it. Copying is
// barred because two copies would free the same fonts.
struct XfPresentation::Fonts {
  Display* display = nullptr;
  XFontStruct* normal[kNormalFontCount] = {};
  XFontStruct* italic[kItalicFontCount] = {};
  std::string normal_names[kNormalFontCount];
  std::string italic_names[kItalicFontCount];

  Fonts() = default;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  // The arrays start out null, so after a Load that stopped halfway only the fonts it did get are
  // freed.
  ~Fonts() {
    for (XFontStruct* font : normal)
      if (font != nullptr) XFreeFont(display, font);
    for (XFontStruct* font : italic)
      if (font != nullptr) XFreeFont(display, font);
  }

  // False when some size found no font; the message is printed then.
  bool Load(const std::vector<std::string>& normal_patterns,
            const std::vector<std::string>& italic_patterns) {
    for (int i = 0; i < kNormalFontCount; i++) {
      normal[i] = LoadFontOfSize(display, normal_patterns, kFontSizes[i], normal_names[i]);
      if (normal[i] == nullptr) return false;
    }
    // Both arrays take their sizes from the start of kFontSizes, so one index means the same pixel
    // size in either.
    for (int i = 0; i < kItalicFontCount; i++) {
      italic[i] = LoadFontOfSize(display, italic_patterns, kFontSizes[i], italic_names[i]);
      if (italic[i] == nullptr) return false;
    }
    return true;
  }
};

// Holds the contexts without freeing them; ~XfPresentation does that. `draw` paints the map,
// `erase` paints white, and `margin` hatches the area outside the canvas.
struct XfPresentation::Resources {
  GC draw = nullptr;
  GC erase = nullptr;
  GC margin = nullptr;
  // The transformed points of polygons and polylines; kept between calls and only grown.
  std::vector<XPoint> points;
};

// Gives null when there is no display or when some size found no font at all. In the latter case
// the fonts loaded so far are released with `fonts`.
std::unique_ptr<XfPresentation> XfPresentation::Create(const XfScreen& screen, int pixelsX,
                                                       int pixelsY) {
  if (screen.display == nullptr) return nullptr;
  auto fonts = std::make_unique<Fonts>();
  fonts->display = screen.display;
  const bool loaded = fonts->Load(kNormalFontPatterns, kItalicFontPatterns);
  if (!loaded) std::printf("\nNone of the available fonts were found. Aborting program.\n\n");
  std::fflush(stdout);
  if (!loaded) return nullptr;
  return std::unique_ptr<XfPresentation>(
      new XfPresentation(screen, pixelsX, pixelsY, std::move(fonts)));
}

// Takes over screen.back_pixmap, which FreePixmaps later frees, so the caller must not free it
// too. The window is taken to be as large as the canvas, so there are no margins until
// SetWindowSize and Resize say otherwise.
XfPresentation::XfPresentation(const XfScreen& screen, int pixelsX, int pixelsY,
                               std::unique_ptr<Fonts> fonts)
    : screen_(screen),
      pixels_y_(pixelsY),
      pixels_x_(pixelsX),
      back_pixmap_(screen.back_pixmap),
      x_(std::make_unique<Resources>()),
      fonts_(std::move(fonts)),
      back_width_(std::max(pixelsX, 1)),
      back_height_(std::max(pixelsY, 1)),
      window_width_(back_width_),
      window_height_(back_height_) {
  // The pixmaps made in Resize use this depth, and XCopyArea demands the same depth in pixmap and
  // window.
  if (screen_.depth <= 0)
    screen_.depth = DefaultDepth(screen_.display, DefaultScreen(screen_.display));
  // Kept at 1 or more because LabelWidth divides by it. It stays at this first width whatever the
  // zoom does later.
  gTextWidthDivisor = static_cast<float>(std::max(pixelsX, 1));

  Display* display = screen_.display;
  // Without a colour lookup every index gives pixel 0, so drawing goes on, though without distinct
  // colours.
  const auto pixel = [this](int index) { return screen_.pixel ? screen_.pixel(index) : 0UL; };
  x_->draw = XCreateGC(display, screen_.window, 0, nullptr);
  x_->erase = XCreateGC(display, screen_.window, 0, nullptr);
  x_->margin = XCreateGC(display, screen_.window, 0, nullptr);
  XSetForeground(display, x_->draw, pixel(kColourBlack));
  XSetBackground(display, x_->draw, pixel(kColourWhite));
  XSetForeground(display, x_->erase, pixel(kColourWhite));
  XSetBackground(display, x_->erase, pixel(kColourBlack));
  XSetForeground(display, x_->margin, pixel(kColourLeftBorder));
  XSetBackground(display, x_->margin, pixel(kColourRightBorder));
  // Copies to the window must not queue an exposure event per redraw.
  for (GC gc : {x_->draw, x_->erase, x_->margin}) XSetGraphicsExposures(display, gc, False);

  normal_font_ = kLabelFontIndex;
  italic_font_ = kInitialItalicIndex;
  gTextWidthFont = fonts_->normal[kLabelFontIndex];

  coarse_stipple_ = XCreateBitmapFromData(display, screen_.window,
                                          reinterpret_cast<const char*>(kCoarseStipple), 16, 16);
  fine_stipple_ = XCreateBitmapFromData(display, screen_.window,
                                        reinterpret_cast<const char*>(kFineStipple), 4, 4);
  // With an opaque stipple the set bits take the left border grey and the clear bits the right
  // border grey, so a margin fill leaves no pixel untouched.
  XSetStipple(display, x_->margin, fine_stipple_);
  XSetFillStyle(display, x_->margin, FillOpaqueStippled);

  // Style comes before width, because SetLineWidth sends both to the server.
  line_style_ = 0;
  fill_pattern_ = 0;
  SetLineWidth(2);
}

XfPresentation::~XfPresentation() {
  // The shared pointer is cleared only if it is this object's font; another presentation made
  // since may have set its own. The fonts go after this body, when fonts_ is destroyed, so the
  // comparison still reads live data.
  if (gTextWidthFont == fonts_->normal[kLabelFontIndex]) gTextWidthFont = nullptr;
  Display* display = screen_.display;
  FreePixmaps();
  if (coarse_stipple_ != 0) XFreePixmap(display, coarse_stipple_);
  if (fine_stipple_ != 0) XFreePixmap(display, fine_stipple_);
  XFreeGC(display, x_->draw);
  XFreeGC(display, x_->erase);
  XFreeGC(display, x_->margin);
}

// Map units times pixels_x_ give pixels at 100 %; the scale enlarges them and the scroll, counted
// in scaled pixels, is taken off. With 660 pixels, scale 2 and scroll 100, x = 0.5 lands on 660 -
// 100 = 560.
int XfPresentation::PixelX(float x) const { return ToPixel(pixels_x_ * x * gScale - gScrollX); }

int XfPresentation::PixelY(float y) const { return ToPixel(pixels_y_ * y * gScale - gScrollY); }

// A length does not move with the scroll, so only the scale applies: 0.014 units at 660 pixels and
// scale 1 are 9.24, cut to 9.
int XfPresentation::LengthX(float w) const { return ToLength(pixels_x_ * w * gScale); }

int XfPresentation::LengthY(float h) const { return ToLength(pixels_y_ * h * gScale); }

void XfPresentation::DrawLine(float x1, float y1, float x2, float y2) {
  XDrawLine(screen_.display, back_pixmap_, x_->draw, PixelX(x1), PixelY(y1), PixelX(x2),
            PixelY(y2));
}

void XfPresentation::DrawPoly(float* xs, float* ys, int n) {
  if (xs == nullptr || ys == nullptr || n < 1) return;
  std::vector<XPoint>& points = x_->points;
  // One place more than n, for the point that closes the outline: a triangle sends four. The casts
  // to short below keep their value because ToPixel stays within 30000 either way.
  if (points.size() < static_cast<std::size_t>(n) + 1)
    points.resize(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i < n; i++)
    points[i] = XPoint{static_cast<short>(PixelX(xs[i])), static_cast<short>(PixelY(ys[i]))};
  points[n] = points[0];
  XDrawLines(screen_.display, back_pixmap_, x_->draw, points.data(), n + 1, CoordModeOrigin);
}

void XfPresentation::DrawFilledPoly(float* xs, float* ys, int n) {
  if (xs == nullptr || ys == nullptr || n < 1) return;
  std::vector<XPoint>& points = x_->points;
  if (points.size() < static_cast<std::size_t>(n)) points.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++)
    points[i] = XPoint{static_cast<short>(PixelX(xs[i])), static_cast<short>(PixelY(ys[i]))};
  // Complex lets the outline be concave or cross itself. A fill closes its path by itself, so the
  // first point is not repeated as in DrawPoly.
  XFillPolygon(screen_.display, back_pixmap_, x_->draw, points.data(), n, Complex, CoordModeOrigin);
}

// X places an arc by the box around it, hence the corner at x - r, y - r and sides of 2 * r. The
// angles go to X unchanged, in 64ths of a degree: a full circle is a sweep of 360 * 64 = 23040.
void XfPresentation::DrawCircle(float x, float y, float r, int start, int sweep) {
  XDrawArc(screen_.display, back_pixmap_, x_->draw, PixelX(x - r), PixelY(y - r), LengthX(2 * r),
           LengthY(2 * r), start, sweep);
}

void XfPresentation::DrawFilledCircle(float x, float y, float r, int start, int sweep) {
  XFillArc(screen_.display, back_pixmap_, x_->draw, PixelX(x - r), PixelY(y - r), LengthX(2 * r),
           LengthY(2 * r), start, sweep);
}

// Leaves the drawing colour black, whatever it was before; a caller that used another must set it
// again.
void XfPresentation::DrawHandle(float x, float y, float w, float h) {
  SetColour(kColourBlue);
  // The left edge is rounded up where PixelX would cut: 100.3 gives 101 here and 100 there.
  const int left = ToPixel(std::ceil(pixels_x_ * x * gScale - gScrollX));
  XFillRectangle(screen_.display, back_pixmap_, x_->draw, left, PixelY(y), LengthX(w), LengthY(h));
  SetColour(kColourBlack);
}

void XfPresentation::DrawText(float x, float y, const char* text, bool italic, int alignment) {
  if (text == nullptr) return;
  std::string shown = ToolkitText(text);
  // ToolkitText gives one byte per character, so cutting at a byte never splits a character.
  if (shown.size() > static_cast<std::size_t>(kMaxTextLength)) shown.resize(kMaxTextLength);
  char* buffer = shown.data();
  const int length = static_cast<int>(shown.size());

  XFontStruct* font = italic ? fonts_->italic[italic_font_] : fonts_->normal[normal_font_];
  int left = PixelX(x);
  // Alignment 0 starts the text at x, 1 centres it and any other value ends it there. A text 50
  // pixels wide moves left by 0, 25 or 50. The width is that of the shortened text.
  if (alignment != 0) {
    const int width = XTextWidth(font, buffer, length);
    left -= alignment == 1 ? width / 2 : width;
  }
  // The font travels in the item, so the context needs no font set beforehand. The item points
  // into `shown`, which must live until the call returns. PixelY(y) is the baseline, not the top
  // of the text.
  XTextItem item{buffer, length, 0, font->fid};
  XDrawText(screen_.display, back_pixmap_, x_->draw, left, PixelY(y), &item, 1);
}

void XfPresentation::DrawSelectionMarks(float x, float y) {
  // The outer corners of the marks lie gSelectionRadius from the centre on both axes. With a
  // radius of 0.05, c is 0.036: the left marks run from x - 0.05 to x - 0.036 and the right ones
  // from x + 0.036 to x + 0.05.
  const float c = gSelectionRadius - kMarkSize;
  DrawHandle(x - c - kMarkSize, y - c - kMarkSize, kMarkSize, kMarkSize);
  DrawHandle(x + c, y - c - kMarkSize, kMarkSize, kMarkSize);
  DrawHandle(x + c, y + c, kMarkSize, kMarkSize);
  DrawHandle(x - c - kMarkSize, y + c, kMarkSize, kMarkSize);
}

// Leaves the line open, unlike DrawPoly, and so needs just n points in the shared buffer.
void XfPresentation::DrawLines(float points[][2], int n) {
  if (points == nullptr || n < 1) return;
  std::vector<XPoint>& buffer = x_->points;
  if (buffer.size() < static_cast<std::size_t>(n)) buffer.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; i++)
    buffer[i] =
        XPoint{static_cast<short>(PixelX(points[i][0])), static_cast<short>(PixelY(points[i][1]))};
  XDrawLines(screen_.display, back_pixmap_, x_->draw, buffer.data(), n, CoordModeOrigin);
}

void XfPresentation::Clear() {
  XFillRectangle(screen_.display, back_pixmap_, x_->erase, 0, 0, back_width_, back_height_);
}

void XfPresentation::ClearRectangle(float x, float y, float w, float h) {
  XFillRectangle(screen_.display, back_pixmap_, x_->erase, PixelX(x), PixelY(y), LengthX(w),
                 LengthY(h));
}

// The right margin covers the full window height, while the bottom one is only as wide as the
// canvas, so the two meet at the corner without overlapping. A pixmap id of 0 means there is no
// margin on that side.
void XfPresentation::Refresh() {
  Display* display = screen_.display;
  XCopyArea(display, back_pixmap_, screen_.window, x_->draw, 0, 0, back_width_, back_height_, 0, 0);
  if (right_margin_ != 0)
    XCopyArea(display, right_margin_, screen_.window, x_->margin, 0, 0, right_margin_width_,
              window_height_, back_width_, 0);
  if (bottom_margin_ != 0)
    XCopyArea(display, bottom_margin_, screen_.window, x_->margin, 0, 0, back_width_,
              bottom_margin_height_, 0, back_height_);
  XFlush(display);
}

void XfPresentation::ApplyLineAttributes() {
  // Only the value sent to X is limited; line_width_ keeps what was asked for, and GetLineWidth
  // gives that back. Style and width go together because the call replaces both.
  const unsigned int width = static_cast<unsigned int>(std::clamp(line_width_, 0, 1000));
  XSetLineAttributes(screen_.display, x_->draw, width, XLineStyle(line_style_), CapButt, JoinMiter);
}

void XfPresentation::SetLineStyle(int style) {
  line_style_ = style;
  ApplyLineAttributes();
}

// Any pattern but 0 means stippled: only the set bits are painted and the rest shows what lay
// beneath. Which stipple is used is up to SetStipplePattern.
void XfPresentation::SetFillPattern(int pattern) {
  fill_pattern_ = pattern;
  XSetFillStyle(screen_.display, x_->draw, pattern != 0 ? FillStippled : FillSolid);
}

void XfPresentation::SetLineWidth(int width) {
  line_width_ = width;
  ApplyLineAttributes();
}

void XfPresentation::SetStipplePattern(int which) {
  XSetStipple(screen_.display, x_->draw, which != 0 ? fine_stipple_ : coarse_stipple_);
}

void XfPresentation::SetFontSize(int) {}

// Answers black whatever SetColour chose last, and GetBgColour likewise answers white. A null
// pointer skips that component.
void XfPresentation::GetFgColour(float* r, float* g, float* b) {
  if (r != nullptr) *r = 0.0f;
  if (g != nullptr) *g = 0.0f;
  if (b != nullptr) *b = 0.0f;
}

void XfPresentation::GetBgColour(float* r, float* g, float* b) {
  if (r != nullptr) *r = 1.0f;
  if (g != nullptr) *g = 1.0f;
  if (b != nullptr) *b = 1.0f;
}

void XfPresentation::SetColour(int index) {
  XSetForeground(screen_.display, x_->draw, screen_.pixel ? screen_.pixel(index) : 0UL);
}

int XfPresentation::GetLineWidth() { return line_width_; }

// Only notes the size; the margins follow at the next Resize.
void XfPresentation::SetWindowSize(int w, int h) {
  window_width_ = std::max(w, 1);
  window_height_ = std::max(h, 1);
}

void XfPresentation::FreePixmaps() {
  Display* display = screen_.display;
  if (back_pixmap_ != 0) XFreePixmap(display, back_pixmap_);
  if (right_margin_ != 0) XFreePixmap(display, right_margin_);
  if (bottom_margin_ != 0) XFreePixmap(display, bottom_margin_);
  // Zeroing the ids keeps a second call from freeing them twice and tells Refresh that the margins
  // are gone. Nothing can be drawn until back_pixmap_ is set again.
  back_pixmap_ = 0;
  right_margin_ = 0;
  bottom_margin_ = 0;
}

void XfPresentation::Resize(int w, int h) {
  Display* display = screen_.display;
  const unsigned int depth = static_cast<unsigned int>(screen_.depth);
  FreePixmaps();
  w = std::max(w, 1);
  h = std::max(h, 1);
  // A window of 800 by 600 with a canvas of 660 by 500 gets a right margin of 140 by 600 and a
  // bottom one of 660 by 100. A canvas at least as large as the window gets none.
  if (w < window_width_) {
    right_margin_width_ = window_width_ - w;
    right_margin_ =
        XCreatePixmap(display, screen_.window, right_margin_width_, window_height_, depth);
    XFillRectangle(display, right_margin_, x_->margin, 0, 0, right_margin_width_, window_height_);
  }
  if (h < window_height_) {
    bottom_margin_height_ = window_height_ - h;
    bottom_margin_ = XCreatePixmap(display, screen_.window, w, bottom_margin_height_, depth);
    XFillRectangle(display, bottom_margin_, x_->margin, 0, 0, w, bottom_margin_height_);
  }
  // A new pixmap's contents are undefined, so the map must be cleared and drawn again before the
  // next Refresh.
  back_pixmap_ = XCreatePixmap(display, screen_.window, w, h, depth);
  back_width_ = w;
  back_height_ = h;
}

void XfPresentation::SelectFontForScale(float scale) {
  // The percentage in single precision, as the zoom presets produce it: the 50 % preset
  // comes out just below 0.5 and so keeps the smallest fonts.
  const float a = scale * scale;
  // At 200 % the scale is the root of 2, whose square may come out a little under 2; the limit of
  // 1.99 allows for that.
  if (a > 1.99f) {
    normal_font_ = 5;
    italic_font_ = 4;
  } else if (a >= 1.5f) {
    normal_font_ = 4;
    italic_font_ = 3;
  } else if (a >= 1.0f) {
    // At scale 1 the normal font is the one labels are measured in. Italic stays one size below
    // normal, except in the lowest range, where both use index 0.
    normal_font_ = 3;
    italic_font_ = 2;
  } else if (a >= 0.75f) {
    normal_font_ = 2;
    italic_font_ = 1;
  } else if (a >= 0.5f) {
    normal_font_ = 1;
    italic_font_ = 0;
  } else {
    normal_font_ = 0;
    italic_font_ = 0;
  }
}

int XfPresentation::NormalFontSize() const { return kFontSizes[normal_font_]; }

int XfPresentation::ItalicFontSize() const { return kFontSizes[italic_font_]; }

// Gives the name the server listed for that size, which may belong to a substitute font. A size
// not in the table gives an empty string.
std::string XfPresentation::FontName(int size, bool italic) const {
  const int count = italic ? kItalicFontCount : kNormalFontCount;
  for (int i = 0; i < count; i++)
    if (kFontSizes[i] == size) return italic ? fonts_->italic_names[i] : fonts_->normal_names[i];
  return std::string();
}

// The width in map units at 100 %: 66 pixels over a divisor of 660 make 0.1. A null text is 0
// wide, and -1 says that no font is there to measure with. Converting first measures the
// characters that DrawText shows, though without its limit on length.
float XfPresentation::LabelWidth(const char* text) {
  if (text == nullptr) return 0.0f;
  if (gTextWidthFont == nullptr) return -1.0f;
  const std::string shown = ToolkitText(text);
  const int pixels = XTextWidth(gTextWidthFont, shown.c_str(), static_cast<int>(shown.size()));
  return static_cast<float>(pixels) / gTextWidthDivisor;
}
