// Redraw time of generated maps through the screen back-end, on a private Xvfb server.
//
// Maps of about 100, 1,000 and 10,000 element figures (paths of ten points, and a component
// reference for every fifty figures) are drawn whole at 25 %, where the entire map area is in
// the window, so every figure is drawn. Printed for each size: the first redraw of the new map
// (which lays its splines out), one plain redraw, and a select click: a left press and release on
// a figure through the canvas input, which coarsens the spline detail for the press and puts it
// back for the release, each followed by the redraw the canvas asks for. The click goes from one
// figure to another, so each press redraws too.
//
// Then the first whole view of a map of 100,000 figures: the `v` key fits the virtual area to the
// window and the canvas draws it with every spline still to lay out and sample, as after opening
// a design or zooming out onto paths not yet shown. Each time, every path of the map is marked
// changed again and the view is set back to 100 % (not drawn); the `v` view is timed, then one
// plain redraw of the same view. The two alternate; the median of each is printed, and their
// ratio.
//
// The program draws with the model and the screen back-end only; the toolkit-facing functions
// that the model may call are recorded by the tests' scripted seam and otherwise do nothing.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controllers/canvas_input.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/colour_table.h"
#include "display/hyperedge_figure.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/transformation_manager.h"
#include "ui/xf_presentation.h"

#include "generated_map.h"
#include "private_xvfb.h"
#include "support/scripted_toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds of the first redraw of a map just made: every spline is laid out and sampled.
double TimeFirstRedraw(Display* display, Presentation* presentation) {
  XSync(display, False);
  const Clock::time_point start = Clock::now();
  DrawCanvasContents(presentation);
  XSync(display, False);
  return Seconds(start);
}

// Seconds per redraw of the current map, the server's work included.
double TimeRedraw(Display* display, Presentation* presentation, int repeats) {
  XSync(display, False);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < repeats; ++i) DrawCanvasContents(presentation);
  XSync(display, False);
  return Seconds(start) / repeats;
}

// The window pixel of a figure at 25 %.
void PixelOf(HyperedgeFigure* figure, int* px, int* py) {
  float x = 0.0f, y = 0.0f;
  figure->GetPosition(&x, &y);
  *px = static_cast<int>(x * gCanvasWidth * gScale + 0.5f);
  *py = static_cast<int>(y * gCanvasHeight * gScale + 0.5f);
}

// Draws when the canvas input asked for a redraw since the script was last emptied.
void RedrawWhenAsked(Presentation* presentation) {
  if (Script().CountOf("RedrawCanvas") > 0) DrawCanvasContents(presentation);
  Script().Reset();
}

// Forwards the font choice of a fit to the screen back-end, as the program's host does.
class FontHost : public CanvasHost {
 public:
  explicit FontHost(XfPresentation* presentation) : presentation_(presentation) {}
  void SelectFontForScale(float scale) override { presentation_->SelectFontForScale(scale); }

 private:
  XfPresentation* presentation_;
};

double MedianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Seconds of the `v` key's first whole view of the current map (every path marked changed and the
// view put back to 100 % first) and of a plain redraw of that view, the medians of `repeats` of
// each, alternated.
void TimeFirstWholeView(Display* display, Presentation* presentation, Map* map, int repeats,
                        double* first_view, double* plain) {
  std::vector<double> firsts, plains;
  for (int i = 0; i < repeats; ++i) {
    SetZoom(5);
    Cltn<Path*>* paths = map->Paths();
    for (paths->Reset(); !paths->IsDone(); paths->Advance()) paths->CurrentItem()->SetChanged();
    Script().Reset();
    XSync(display, False);
    const Clock::time_point start = Clock::now();
    HandleCanvasKey(KeyForSymbol('v'), false);
    RedrawWhenAsked(presentation);
    XSync(display, False);
    firsts.push_back(Seconds(start));
    plains.push_back(TimeRedraw(display, presentation, 1));
  }
  *first_view = MedianOf(firsts);
  *plain = MedianOf(plains);
}

// Seconds per select click (press, its redraw, release, its redraw), alternating between two
// figures of the map; the presses are far enough apart not to make double clicks.
double TimeClicks(Display* display, Presentation* presentation, Map* map, int repeats) {
  Cltn<HyperedgeFigure*>* figures = map->Figures();
  HyperedgeFigure* targets[2] = {figures->GetAt(figures->Size() / 3),
                                 figures->GetAt(2 * figures->Size() / 3)};
  gCanvasTool = kSelectTool;
  std::uint32_t time = 100000;
  XSync(display, False);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < repeats; ++i) {
    int px = 0, py = 0;
    PixelOf(targets[i % 2], &px, &py);
    time += 1000;
    HandleCanvasPress(1, px, py, time, false, false);
    RedrawWhenAsked(presentation);
    HandleCanvasRelease(1, px, py);
    RedrawWhenAsked(presentation);
  }
  XSync(display, False);
  return Seconds(start) / repeats;
}

}  // namespace

int main() {
  PrivateXvfb server = StartXvfb();
  if (server.display.empty()) {
    std::fprintf(stderr, "redraw_bench: cannot start Xvfb\n");
    StopXvfb(server);
    return 1;
  }
  Display* display = XOpenDisplay(server.display.c_str());
  if (display == nullptr) {
    std::fprintf(stderr, "redraw_bench: cannot open display %s\n", server.display.c_str());
    StopXvfb(server);
    return 1;
  }
  const int screen_number = DefaultScreen(display);
  const int depth = DefaultDepth(display, screen_number);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen_number), 0, 0, 660, 550, 0, 0, 0);

  std::map<int, unsigned long> pixels;
  XfScreen screen;
  screen.display = display;
  screen.window = window;
  screen.back_pixmap = XCreatePixmap(display, window, 660, 550, static_cast<unsigned>(depth));
  screen.depth = depth;
  screen.pixel = [&](int index) {
    auto known = pixels.find(index);
    if (known != pixels.end()) return known->second;
    const RgbColour rgb = ColourRgbOrBlack(index);
    XColor colour{};
    colour.red = static_cast<unsigned short>(rgb.red * 257);
    colour.green = static_cast<unsigned short>(rgb.green * 257);
    colour.blue = static_cast<unsigned short>(rgb.blue * 257);
    XAllocColor(display, DefaultColormap(display, screen_number), &colour);
    pixels[index] = colour.pixel;
    return colour.pixel;
  };
  std::unique_ptr<XfPresentation> presentation = XfPresentation::Create(screen, 660, 550);
  if (presentation == nullptr) {
    std::fprintf(stderr, "redraw_bench: no fonts\n");
    XCloseDisplay(display);
    StopXvfb(server);
    return 1;
  }
  gPresentation = presentation.get();

  // 25 %: the whole 2 x 2 map area fills the 660 x 550 window.
  gScale = 0.5f;
  gScrollX = 0;
  gScrollY = 0;
  gVisibleLeft = 0.0f;
  gVisibleTop = 0.0f;
  gVisibleRight = 2.0f;
  gVisibleBottom = 2.0f;
  presentation->SelectFontForScale(gScale);

  DisplayManager* editor = new DisplayManager(TransformationManager::Instance());
  gDisplayManager = editor;

  const int sizes[] = {100, 1000, 10000};
  double per_figure[3] = {0, 0, 0};
  double plain[3] = {0, 0, 0};
  double click[3] = {0, 0, 0};
  std::printf("%8s %7s %16s %16s %16s %14s %12s\n", "figures", "paths", "first redraw ms",
              "plain redraw ms", "select click ms", "click / plain", "us / figure");
  for (int i = 0; i < 3; ++i) {
    Map* map = MakeMap(*editor, sizes[i], "map" + std::to_string(sizes[i]));
    gSplineDetail = gSplineDetailSetting;
    const int figures = map->Figures()->Size();
    const int repeats = sizes[i] >= 10000 ? 20 : (sizes[i] >= 1000 ? 100 : 500);
    const double first = TimeFirstRedraw(display, presentation.get());
    plain[i] = TimeRedraw(display, presentation.get(), repeats);
    click[i] = TimeClicks(display, presentation.get(), map, repeats);
    per_figure[i] = plain[i] / figures;
    std::printf("%8d %7d %16.3f %16.3f %16.3f %14.2f %12.3f\n", figures, map->Paths()->Size(),
                first * 1e3, plain[i] * 1e3, click[i] * 1e3, click[i] / plain[i],
                per_figure[i] * 1e6);
    editor->ClearSelection();
    gSelectedFigure = nullptr;
  }
  std::printf("\nper-figure time of a plain redraw at 10,000 / at 100: %.2f (goal: at most 1.5)\n",
              per_figure[2] / per_figure[0]);
  std::printf("a select click on the 1,000-figure map: %.3f ms (a 60 Hz frame is 16.667 ms)\n",
              click[1] * 1e3);
  std::printf("a select click on the 10,000-figure map: %.2f plain redraws (goal: at most 4)\n",
              click[2] / plain[2]);

  // Zoomed in as far as the presets go (300 %), on the top-left corner of maps of 1,000, 10,000
  // and 100,000 figures: a redraw should cost what is in view, which is about the same share of
  // each map, so the time per figure in view should stay flat.
  gScale = std::sqrt(3.0f);
  gVisibleLeft = 0.0f;
  gVisibleTop = 0.0f;
  gVisibleRight = 1.0f / gScale;
  gVisibleBottom = 1.0f / gScale;
  presentation->SelectFontForScale(gScale);
  const int zoomed_sizes[] = {1000, 10000, 100000};
  double zoomed_per_figure[3] = {0, 0, 0};
  std::printf("\nat 300 %%, the top-left corner:\n%8s %16s %16s %18s\n", "figures", "in view",
              "plain redraw ms", "us / figure in view");
  for (int i = 0; i < 3; ++i) {
    Map* map = MakeMap(*editor, zoomed_sizes[i], "zoomed" + std::to_string(zoomed_sizes[i]));
    gSplineDetail = gSplineDetailSetting;
    int in_view = 0;
    Cltn<HyperedgeFigure*>* figures = map->Figures();
    for (figures->Reset(); !figures->IsDone(); figures->Advance())
      in_view += figures->CurrentItem()->IsNearWindow() ? 1 : 0;
    TimeFirstRedraw(display, presentation.get());
    const double redraw =
        TimeRedraw(display, presentation.get(), zoomed_sizes[i] >= 100000 ? 20 : 100);
    zoomed_per_figure[i] = redraw / std::max(1, in_view);
    std::printf("%8d %16d %16.3f %18.3f\n", figures->Size(), in_view, redraw * 1e3,
                zoomed_per_figure[i] * 1e6);
  }
  std::printf("per-figure-in-view time of a redraw at 300 %% at 100,000 / at 1,000: %.2f\n",
              zoomed_per_figure[2] / zoomed_per_figure[0]);

  // The `v` key on a map of 100,000 figures in the program's 660 x 550 window.
  FontHost host(presentation.get());
  SetCanvasHost(&host);
  gCanvasPixelWidth = 660;
  gCanvasPixelHeight = 550;
  Map* whole = MakeMap(*editor, 100000, "whole100000");
  gSplineDetail = gSplineDetailSetting;
  double first_view = 0.0, view_plain = 0.0;
  TimeFirstWholeView(display, presentation.get(), whole, 7, &first_view, &view_plain);
  std::printf(
      "\nfirst whole view at 100,000 figures: %.0f ms, %.2f times a plain redraw of the same view "
      "(goal 3x)\n",
      first_view * 1e3, first_view / view_plain);
  SetCanvasHost(nullptr);

  delete editor;
  gPresentation = nullptr;
  presentation.reset();
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  StopXvfb(server);
  return 0;
}
