// The screen back-end drawing into a pixmap on a private Xvfb server, read back pixel by pixel.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/colour_table.h"
#include "support/gui_harness.h"

#include "ui/xf_presentation.h"

namespace {

// Protocol errors counted by CountXError and checked against zero in TearDown and in the font path
// tests. Nothing sets it back, so it is a total for the whole process, not for one test.
int gXErrors = 0;

// Xlib's default handler ends the process on a protocol error; this one only counts, so the test
// goes on and can report the failure itself. Errors arrive asynchronously, so the count is up to
// date only after a round trip such as XSync. Xlib ignores the returned value.
int CountXError(Display*, XErrorEvent*) {
  gXErrors++;
  return 0;
}

class XfPresentationTest : public ::testing::Test {
 protected:
  // The server has to be up before the connection is opened. The window is created but not mapped,
  // which is enough for drawing into a pixmap. Scale and scroll are globals that a test may
  // change, so each test starts from 1 and 0 here.
  void SetUp() override {
    ASSERT_TRUE(harness_.Ready()) << harness_.Error();
    display_ = XOpenDisplay(harness_.Display().c_str());
    ASSERT_NE(display_, nullptr);
    XSetErrorHandler(CountXError);
    const int screen = DefaultScreen(display_);
    depth_ = DefaultDepth(display_, screen);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, 800, 700, 0, 0, 0);
    gScale = 1.0f;
    gScrollX = 0;
    gScrollY = 0;
  }

  // Runs even when an ASSERT in SetUp failed, hence the null check. The back-end goes first
  // because it draws through this connection. XSync then brings in errors still under way, so that
  // the count is complete before it is checked and the connection closed.
  void TearDown() override {
    presentation_.reset();
    if (display_ == nullptr) return;
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    EXPECT_EQ(gXErrors, 0) << "the X server reported errors";
    XCloseDisplay(display_);
  }

  // The server's pixel for a toolkit colour index, from our table of the toolkit's colours.
  unsigned long Pixel(int index) const {
    // Multiplying by 257 spreads an 8-bit component over X's 16-bit range: 255 becomes 65535 and
    // 128 becomes 32896. The back-end gets this same function through Screen(), so the colour
    // checks show which index it drew with, not whether the table's colours are right.
    const RgbColour rgb = ColourRgbOrBlack(index);
    XColor colour{};
    colour.red = static_cast<unsigned short>(rgb.red * 257);
    colour.green = static_cast<unsigned short>(rgb.green * 257);
    colour.blue = static_cast<unsigned short>(rgb.blue * 257);
    XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &colour);
    return colour.pixel;
  }

  // Each call creates a new pixmap, with the window's depth so that it can be copied there. A
  // successful Create takes the pixmap over; after a failed one the caller still has to free it.
  // The pixel callback holds the fixture's address, so the back-end must not outlive the fixture.
  XfScreen Screen() {
    XfScreen screen;
    screen.display = display_;
    screen.window = window_;
    screen.back_pixmap = XCreatePixmap(display_, window_, 660, 550, static_cast<unsigned>(depth_));
    screen.depth = depth_;
    screen.pixel = [this](int index) { return Pixel(index); };
    return screen;
  }

  // The back-end with the machine's fonts, its pixmap cleared white.
  XfPresentation& Make() {
    presentation_ = XfPresentation::Create(Screen(), 660, 550);
    EXPECT_NE(presentation_, nullptr);
    // A new X pixmap has undefined contents, so without this the checks for white would depend on
    // chance.
    presentation_->Clear();
    presentation_->SetLineWidth(1);
    return *presentation_;
  }

  // Reading the image is a round trip on the connection used for drawing, and the server handles
  // its requests in order, so everything drawn earlier is already in the pixel. A window, unlike a
  // pixmap, must be viewable to be read. All bits set stands for a failed read.
  unsigned long PixelAt(unsigned long drawable, int x, int y) {
    XImage* image = XGetImage(display_, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0UL;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
  }

  bool IsColour(int x, int y, int index) {
    return PixelAt(presentation_->BackPixmap(), x, y) == Pixel(index);
  }

  // Left and right ink columns (not white) in a band of the back pixmap; -1 when none.
  std::pair<int, int> InkColumns(int top, int height) {
    const int width = presentation_->BackPixmapWidth();
    XImage* image =
        XGetImage(display_, presentation_->BackPixmap(), 0, top, width, height, AllPlanes, ZPixmap);
    std::pair<int, int> columns{-1, -1};
    if (image == nullptr) return columns;
    const unsigned long white = Pixel(kColourWhite);
    for (int x = 0; x < width; x++)
      for (int y = 0; y < height; y++)
        if (XGetPixel(image, x, y) != white) {
          // Columns are visited from left to right, so the first hit fixes the left edge while
          // each later one moves the right edge along.
          if (columns.first < 0) columns.first = x;
          columns.second = x;
        }
    XDestroyImage(image);
    return columns;
  }

  // Declared first and so destroyed last: the server outlives the other members.
  GuiHarness harness_;
  // Stays null when SetUp did not get as far as a connection; TearDown relies on that.
  Display* display_ = nullptr;
  int depth_ = 0;
  Window window_ = 0;
  std::unique_ptr<XfPresentation> presentation_;
};

// A font directory holding only the medium upright and oblique Helvetica of the 75 dpi fonts,
// for a server that has no Times.
class HelveticaOnlyFontDirectory {
 public:
  // Builds the directory from the system's index: matching entries are kept, their files copied,
  // and a new index written. If the directory cannot be made or nothing can be copied, files_
  // stays empty and Usable() is false.
  HelveticaOnlyFontDirectory() {
    char name[] = "/tmp/tarvik-fonts-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    path_ = name;
    std::ifstream index("/usr/share/fonts/X11/75dpi/fonts.dir");
    std::string line;
    // The first line of a fonts.dir is the number of entries, not a font; the new index has to
    // start with its own count too.
    std::getline(index, line);
    std::vector<std::string> entries;
    while (std::getline(index, line)) {
      if (line.find("-helvetica-medium-r-normal--") == std::string::npos &&
          line.find("-helvetica-medium-o-normal--") == std::string::npos)
        continue;
      // An entry is the file name, a space and the font's full name, so the part before the first
      // space is the file.
      const std::string file = line.substr(0, line.find(' '));
      // Copies: the server does not open fonts through symbolic links.
      std::ifstream source("/usr/share/fonts/X11/75dpi/" + file, std::ios::binary);
      std::ofstream copy(path_ + "/" + file, std::ios::binary);
      if (source && copy && (copy << source.rdbuf())) files_.push_back(file);
      entries.push_back(line);
    }
    std::ofstream out(path_ + "/fonts.dir");
    out << entries.size() << "\n";
    for (const std::string& entry : entries) out << entry << "\n";
  }
  // rmdir removes only an empty directory, so the copies and the index go first. An empty path
  // means that none was created.
  ~HelveticaOnlyFontDirectory() {
    if (path_.empty()) return;
    for (const std::string& file : files_) unlink((path_ + "/" + file).c_str());
    unlink((path_ + "/fonts.dir").c_str());
    rmdir(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  bool Usable() const { return !files_.empty(); }

 private:
  std::string path_;
  std::vector<std::string> files_;
};

// The pointers refer to the caller's strings, which need to last only for the call. The path
// belongs to the server, not to this connection. XSync makes a refusal show up in gXErrors before
// the caller looks at it.
void SetFontPath(Display* display, const std::vector<std::string>& directories) {
  std::vector<char*> pointers;
  for (const std::string& directory : directories)
    pointers.push_back(const_cast<char*>(directory.c_str()));
  XSetFontPath(display, pointers.data(), static_cast<int>(pointers.size()));
  XSync(display, False);
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos;
       at = text.find(fragment, at + 1))
    count++;
  return count;
}

TEST_F(XfPresentationTest, LinesAndFilledShapesLandOnTheTransformedPixelsInTheTableColours) {
  XfPresentation& screen = Make();
  screen.SetColour(kColourRed);
  screen.DrawLine(0.1f, 0.1f, 0.5f, 0.1f);  // pixels (66, 55) to (330, 55)
  screen.SetColour(kColourBlue);
  float xs[4] = {0.1f, 0.3f, 0.3f, 0.1f};
  float ys[4] = {0.4f, 0.4f, 0.6f, 0.6f};  // pixels 66..198 x 220..330
  screen.DrawFilledPoly(xs, ys, 4);
  screen.SetColour(kColourDarkCyan);
  screen.DrawFilledCircle(0.7f, 0.5f, 0.1f, 0, 23040);  // centre (462, 275), 132 x 110 pixels

  // The next two checks pin the line's thickness and its end: row 56 is just below it, and column
  // 331 just past its last pixel at 330.
  EXPECT_TRUE(IsColour(200, 55, kColourRed));
  EXPECT_TRUE(IsColour(200, 56, kColourWhite));
  EXPECT_TRUE(IsColour(331, 55, kColourWhite));
  EXPECT_TRUE(IsColour(130, 275, kColourBlue));
  EXPECT_TRUE(IsColour(60, 275, kColourWhite));
  EXPECT_TRUE(IsColour(462, 275, kColourDarkCyan));
  // A map circle is an ellipse 660 : 550 on the screen.
  EXPECT_TRUE(IsColour(462 + 60, 275, kColourDarkCyan));
  // The half axes are 66 pixels across and 55 down, so 60 pixels lies inside to the right but
  // outside below. A shape round in pixels would fail one of the two checks.
  EXPECT_TRUE(IsColour(462, 275 + 60, kColourWhite));
}

TEST_F(XfPresentationTest, ZoomAndScrollingMoveWhatIsDrawn) {
  XfPresentation& screen = Make();
  // Set after the back-end was made, so the test also needs the drawing calls to read the current
  // scale and scroll rather than values kept from creation.
  gScale = 0.5f;
  gScrollX = 20;
  gScrollY = 10;
  screen.SetColour(kColourRed);
  screen.DrawLine(0.4f, 0.4f, 0.8f, 0.4f);  // y = 550 * 0.4 * 0.5 - 10 = 100, x from 112 to 244

  EXPECT_TRUE(IsColour(150, 100, kColourRed));
  EXPECT_TRUE(IsColour(111, 100, kColourWhite));
  EXPECT_TRUE(IsColour(245, 100, kColourWhite));
  EXPECT_TRUE(IsColour(150, 101, kColourWhite));
}

TEST_F(XfPresentationTest, PolygonsAndPolylinesOfManyPointsAreDrawnWhole) {
  XfPresentation& screen = Make();
  screen.SetColour(kColourRed);
  // Up from (0.1, 0.3), ten steps along y = 0.1, down to (0.55, 0.3); closing the outline
  // draws the bottom edge along y = 0.3 (165 pixels).
  float xs[12], ys[12];
  xs[0] = 0.1f;
  ys[0] = 0.3f;
  for (int i = 1; i <= 10; i++) {
    // The first of the ten is at 0.1 and the last at 0.55, straight above the two end points, so
    // both sides are vertical.
    xs[i] = 0.1f + 0.05f * static_cast<float>(i - 1);
    ys[i] = 0.1f;
  }
  xs[11] = 0.55f;
  ys[11] = 0.3f;
  screen.DrawPoly(xs, ys, 12);
  float points[12][2];
  for (int i = 0; i < 12; i++) {
    points[i][0] = 0.1f + 0.05f * static_cast<float>(i);  // to 0.65, 429 pixels
    points[i][1] = 0.8f;                                  // 440 pixels
  }
  screen.DrawLines(points, 12);

  // No two successive points run along row 165, so red here comes only from the closing edge. The
  // polyline's check at x = 420 lies between its last two points, 396 and 429, and so needs the
  // final segment.
  EXPECT_TRUE(IsColour(200, 165, kColourRed));
  EXPECT_TRUE(IsColour(200, 55, kColourRed));
  EXPECT_TRUE(IsColour(420, 440, kColourRed));
  EXPECT_TRUE(IsColour(431, 440, kColourWhite));
}

TEST_F(XfPresentationTest, HandlesAreBlueAndLeaveTheColourBlack) {
  XfPresentation& screen = Make();
  screen.SetColour(kColourRed);
  screen.DrawHandle(0.5f, 0.5f, 0.02f, 0.02f);  // 330..342 x 275..286
  // No colour is set before this line, so it shows what DrawHandle leaves behind: black, not the
  // red chosen earlier. A caller has to set its colour again after a handle.
  screen.DrawLine(0.1f, 0.1f, 0.2f, 0.1f);

  EXPECT_TRUE(IsColour(335, 280, kColourBlue));
  EXPECT_TRUE(IsColour(329, 280, kColourWhite));
  EXPECT_TRUE(IsColour(100, 55, kColourBlack));
}

TEST_F(XfPresentationTest, SelectionMarksSitInTheCornersOfThePickSquare) {
  XfPresentation& screen = Make();
  gSelectionRadius = kSelectionRadiusSmall;
  screen.DrawSelectionMarks(0.5f, 0.5f);
  // Corners of the square of half-side 0.03 around (330, 275): 19.8 and 16.5 pixels away.
  EXPECT_TRUE(IsColour(330 - 17, 275 - 14, kColourBlue));
  // Offsets of 17 and 14 pixels fall just inside the corners at 19.8 and 16.5. The centre must
  // stay white, so a filled square would fail.
  EXPECT_TRUE(IsColour(330 + 17, 275 - 14, kColourBlue));
  EXPECT_TRUE(IsColour(330 + 17, 275 + 14, kColourBlue));
  EXPECT_TRUE(IsColour(330 - 17, 275 + 14, kColourBlue));
  EXPECT_TRUE(IsColour(330, 275, kColourWhite));
}

TEST_F(XfPresentationTest, TextAlignmentPlacesTheTextRelativeToThePoint) {
  XfPresentation& screen = Make();
  const char* text = "Wide label";
  // LabelWidth gives a fraction of the map's width, so 660 turns it into pixels. The width must
  // exceed 20 for the three alignments to be told apart: their left edges are half a width from
  // each other, while the check allows 3 pixels either way.
  const int width = static_cast<int>(std::lround(XfPresentation::LabelWidth(text) * 660.0f));
  ASSERT_GT(width, 20);

  struct Case {
    int alignment;
    int baseline_pixel;
  };
  const Case cases[] = {{0, 110}, {1, 220}, {2, 330}};
  for (const Case& c : cases) {
    screen.DrawText(0.5f, static_cast<float>(c.baseline_pixel) / 550.0f, text, false, c.alignment);
    // The band runs from 14 rows above the baseline to 3 below, rows 96 to 113 for the first case.
    // The baselines are 110 rows apart, so no band meets another case's text.
    const std::pair<int, int> ink = InkColumns(c.baseline_pixel - 14, 18);
    SCOPED_TRACE(c.alignment);
    ASSERT_GE(ink.first, 0);
    const int expected_left = c.alignment == 0   ? 330
                              : c.alignment == 1 ? 330 - width / 2
                                                 : 330 - width;
    EXPECT_NEAR(ink.first, expected_left, 3);
    EXPECT_NEAR(ink.second, expected_left + width, 4);
  }
}

TEST_F(XfPresentationTest, FontsFollowTheZoom) {
  XfPresentation& screen = Make();
  EXPECT_EQ(screen.NormalFontSize(), 14);
  EXPECT_EQ(screen.ItalicFontSize(), 12);

  // Presets are percentages of area, so the scale is their square root. In float the square of
  // this root falls just below 0.5, and that of the 150 % root just above 1.5; the assertions hold
  // that rounding fixed, since the expected sizes at these presets go with it.
  const float half = std::sqrt(0.5f);
  ASSERT_LT(half * half, 0.5f);  // the 50 % preset
  const float one_and_half = std::sqrt(1.5f);
  ASSERT_GT(one_and_half * one_and_half, 1.5f);  // the 150 % preset
  struct Case {
    float scale;
    int normal;
    int italic;
  };
  // The sizes are the upright and the italic font in pixels. The last scale, 0.3, is only 9 % of
  // the area and still gets 8, the same as the 50 % preset.
  const Case cases[] = {
      {std::sqrt(2.0f), 24, 18}, {std::sqrt(1.75f), 18, 14}, {one_and_half, 18, 14}, {1.0f, 14, 12},
      {std::sqrt(0.8f), 12, 10}, {std::sqrt(0.6f), 10, 8},   {half, 8, 8},           {0.3f, 8, 8}};
  for (const Case& c : cases) {
    screen.SelectFontForScale(c.scale);
    EXPECT_EQ(screen.NormalFontSize(), c.normal) << c.scale;
    EXPECT_EQ(screen.ItalicFontSize(), c.italic) << c.scale;
  }
}

// LabelWidth is static and depends on a living back-end: it is negative before one exists and
// after it is destroyed, and zero for null or empty text. At the scale of root two the drawing
// font has 24 pixels, yet the width must not change.
TEST_F(XfPresentationTest, LabelWidthUsesTheFourteenPixelFontWhateverTheZoom) {
  EXPECT_LT(XfPresentation::LabelWidth("A"), 0.0f);  // no screen back-end yet
  XfPresentation& screen = Make();
  EXPECT_NE(screen.FontName(14, false).find("times-medium-r"), std::string::npos)
      << screen.FontName(14, false);

  const float one = XfPresentation::LabelWidth("A");
  const float two = XfPresentation::LabelWidth("AA");
  EXPECT_GT(one, 0.0f);
  EXPECT_GT(two, one);
  EXPECT_GT(XfPresentation::LabelWidth("Responsibility"), two);
  EXPECT_EQ(XfPresentation::LabelWidth(nullptr), 0.0f);
  EXPECT_EQ(XfPresentation::LabelWidth(""), 0.0f);
  screen.SelectFontForScale(std::sqrt(2.0f));
  EXPECT_EQ(XfPresentation::LabelWidth("AA"), two);

  presentation_.reset();
  EXPECT_LT(XfPresentation::LabelWidth("A"), 0.0f);
}

// A label of the model's UTF-8 is drawn as the toolkit shows it, in Latin-1 with "?" for what
// Latin-1 cannot hold, and measured as drawn.
TEST_F(XfPresentationTest, AUtf8LabelIsDrawnAndMeasuredInLatin1) {
  XfPresentation& screen = Make();
  const char* text = "Caf\xC3\xA9 5\xE2\x82\xAC";
  // Ten bytes become seven characters: C3 A9 turns into the single byte E9, and the three bytes of
  // the euro sign into one "?". Measuring the bytes unconverted would give a different text.
  EXPECT_EQ(XfPresentation::LabelWidth(text), XfPresentation::LabelWidth("Caf\xE9 5?"));
  const int width = static_cast<int>(std::lround(XfPresentation::LabelWidth(text) * 660.0f));
  screen.DrawText(0.5f, 110.0f / 550.0f, text, false, 0);
  const std::pair<int, int> ink = InkColumns(110 - 14, 18);
  ASSERT_GE(ink.first, 0);
  EXPECT_NEAR(ink.first, 330, 3);
  EXPECT_NEAR(ink.second, 330 + width, 4);
}

TEST_F(XfPresentationTest, MarginsCoverWhatTheMapAreaLeavesOfTheWindow) {
  XfPresentation& screen = Make();
  screen.SetWindowSize(800, 700);
  screen.Resize(660, 550);  // the map area at scale 0.5
  // The margins are the differences 800 - 660 and 700 - 550. Further down the window is smaller
  // than the map area, and the margins stop at 0 instead of going negative.
  EXPECT_EQ(screen.RightMarginWidth(), 140);
  EXPECT_EQ(screen.BottomMarginHeight(), 150);
  EXPECT_EQ(screen.BackPixmapWidth(), 660);

  // Drawing into an unmapped window is lost and its pixels cannot be read, so the window has to be
  // mapped before Refresh.
  XMapWindow(display_, window_);
  XSync(display_, False);
  screen.Clear();
  screen.Refresh();
  XSync(display_, False);

  const unsigned long light = Pixel(15);
  const unsigned long dark = Pixel(12);
  EXPECT_EQ(PixelAt(window_, 100, 100), Pixel(kColourWhite));
  // One point in the right margin, one in the bottom margin and one in the corner they share.
  // Neighbouring pixels in a row must alternate between the two greys, but either may come first,
  // so the pattern's starting point is left open.
  for (const auto& [x, y] : {std::pair{700, 100}, std::pair{100, 600}, std::pair{750, 650}}) {
    const unsigned long here = PixelAt(window_, x, y);
    const unsigned long right = PixelAt(window_, x + 1, y);
    EXPECT_TRUE((here == light && right == dark) || (here == dark && right == light))
        << x << "," << y;
  }

  screen.SetWindowSize(600, 500);
  screen.Resize(660, 550);
  EXPECT_EQ(screen.RightMarginWidth(), 0);
  EXPECT_EQ(screen.BottomMarginHeight(), 0);
}

TEST_F(XfPresentationTest, WithoutTimesEachSizeReportsBothTimesPatternsAndTakesHelvetica) {
  HelveticaOnlyFontDirectory fonts;
  if (!fonts.Usable()) GTEST_SKIP() << "no 75 dpi Helvetica fonts on this machine";
  // Has to come before Create, which looks up its fonts on the server's current path.
  SetFontPath(display_, {fonts.Path(), "/usr/share/fonts/X11/misc"});
  ASSERT_EQ(gXErrors, 0);

  testing::internal::CaptureStdout();
  presentation_ = XfPresentation::Create(Screen(), 660, 550);
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_NE(presentation_, nullptr) << output;

  // Two Times patterns for each of eleven fonts: upright at 8, 10, 12, 14, 18 and 24 pixels, and
  // italic at the same sizes except 24. Helvetica must not appear in the output, as its patterns
  // are found and only misses are reported.
  EXPECT_EQ(Occurrences(output, " } not found. Substituting fonts.\n\n"), 2 * 11) << output;
  EXPECT_NE(output.find(
                "\nFont: { -adobe-times-medium-r-normal--8-* } not found. Substituting fonts.\n\n"),
            std::string::npos);
  EXPECT_NE(
      output.find("\nFont: { *-times-medium-i-normal--18-* } not found. Substituting fonts.\n\n"),
      std::string::npos);
  EXPECT_EQ(output.find("helvetica"), std::string::npos);
  EXPECT_NE(presentation_->FontName(24, false).find("-helvetica-medium-r-normal--24-"),
            std::string::npos);
  EXPECT_NE(presentation_->FontName(8, true).find("-helvetica-medium-o-normal--8-"),
            std::string::npos);
  EXPECT_TRUE(presentation_->FontName(24, true).empty());  // no italic of that size
  EXPECT_GT(XfPresentation::LabelWidth("A"), 0.0f);
}

TEST_F(XfPresentationTest, WithNoFontAtAllCreationFailsAfterSayingSo) {
  char name[] = "/tmp/tarvik-nofonts-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string directory = name;
  {
    // An index with no entries makes this a valid font directory that offers nothing, so the path
    // is accepted and the failure comes from the font search.
    std::ofstream index(directory + "/fonts.dir");
    index << "0\n";
  }
  SetFontPath(display_, {directory});
  // Kept now but asserted only after the clean-up, so that a failed assertion does not leave the
  // directory and the pixmap behind.
  const int path_errors = gXErrors;

  testing::internal::CaptureStdout();
  // Held in a variable because the pixmap has to be freed here once Create has failed.
  XfScreen screen = Screen();
  presentation_ = XfPresentation::Create(screen, 660, 550);
  const std::string output = testing::internal::GetCapturedStdout();
  XFreePixmap(display_, screen.back_pixmap);  // never handed over
  unlink((directory + "/fonts.dir").c_str());
  rmdir(directory.c_str());
  ASSERT_EQ(path_errors, 0) << "the server refused the empty font path";

  EXPECT_EQ(presentation_, nullptr);
  const std::string ending = "\nNone of the available fonts were found. Aborting program.\n\n";
  // Without this check a shorter output would make the unsigned subtraction below wrap round, and
  // substr would throw instead of the test failing plainly.
  ASSERT_GE(output.size(), ending.size());
  EXPECT_EQ(output.substr(output.size() - ending.size()), ending);
  // The first size tried every pattern but the last before giving up.
  EXPECT_EQ(Occurrences(output, "not found"), 5) << output;
  // A failed creation must leave no font behind for measuring, so the answer is the same as with
  // no back-end.
  EXPECT_LT(XfPresentation::LabelWidth("A"), 0.0f);
}

}  // namespace
