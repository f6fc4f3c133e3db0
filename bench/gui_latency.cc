// What the user of the running editor waits for: the program is started on generated designs of
// about 100, 1,000 and 10,000 figures on a private Xvfb server and driven through XTest; the time
// of a measure runs from the XTest input to the end of what it makes the program draw, seen
// through XDamage on the whole screen (the last damage before the screen has stayed still for a
// while). The map is shown whole (Fit Virtual Area). Measures:
//   select click      a left click on a path's start point (each click on another one);
//   pop-up            the middle button on the selected start until its transformations show;
//   Delete Path       the question's "Delete Path" button until the map is redrawn, each time on
//                     another path, after the first;
//   first edit        the same for the first Delete Path after the design was opened, which is
//                     the first change and so makes the autosave copy;
//   File, Save        after each Delete Path, File, Save from the keyboard: from the Return until
//                     the window's title loses its modified mark, which the program takes away
//                     once the new file is in place (a save draws nothing on the screen).
// One line per measure: the median milliseconds at each size and `ratio R`, 10,000 over 100.
// Then the first edit, a later one and the save (median and range) on a design of 100,000 figures
// (or the size given with "--largest N"), at the opening zoom, and the start-up: from starting
// the program without a design to the last drawing of its window. "--every-change" sets the
// autosave interval to "Every Change" from the Options menu once a design is shown, so that every
// edit writes the autosave copy (at the default interval only the first does). The server takes a
// free display number, or the one given with "--display :N". "--keep" keeps the generated designs.
//
// "--interactions FILE..." times instead the common interactions on each design file given (or,
// for "map:N", a generated design of one map of N figures), one column per design: the map the
// design opens on is shown whole; a select click on a point, a Control rubber band (a motion and
// the release), zoom in and out (back to the whole map after), opening and closing each dialog
// that lists the design's elements (Select Map, Global Boolean Variables, Scenario Definitions,
// Component Attributes, Edit Responsibility; each closed with its own close button, clicked where
// the form's layout table, ui/forms/form_layouts.h, places it), a click in
// the Responsibilities list and on the Decomposition Level, another map through Select Map (the
// program then starts again on the design), dragging a point and a component (a motion and the
// release; the component goes back and forth), the Delete key on a point, a point added with the
// path tool, and at 300 % a scroll step and a zoom step, each there and back. The bench raises a
// dialog once it is mapped, as a window manager would: without one the toolkit may map it under
// the main window, where it is never drawn. "--only WORD..." keeps the interactions whose names
// hold one of the words.
//
// "--long-field" times keys typed at the end of a Map Title of 20 KB (RunLongField), with the
// program's processor time for each key of a burst, and a click in the field.
//
// A measure that cannot be taken on the state its name says (nothing drawn, a dialog that did
// not show or did not close, a title that kept its modified mark) ends the bench with status 1
// and a line naming it. Designs with many maps, responsibilities and
// components: "design_file_bench --scaled --save-only --keep --largest N FILE".
//
// Build: cmake -DCMAKE_BUILD_TYPE=Release -DTARVIK_TESTS=ON, target gui_latency (it needs the
// XTest and XDamage libraries and builds the program too). Not run by the tests.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/design_writer.h"
#include "designfile/open_design_file.h"
#include "display/hyperedge_figure.h"
#include "paths/hypergraph.h"
#include "paths/transformation_manager.h"
// Where the dialogs' controls stand in their forms (toolkit-free).
#include "ui/forms/form_layouts.h"

#include "generated_map.h"
#include "private_folder.h"
#include "private_xvfb.h"

// ---- The program's main window and dialogs are not part of the generator: quiet stand-ins.
#include "bench_quiet_seam.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRepeats = 5;
// The canvas of the main form, in its window.
constexpr int kCanvasX = 10, kCanvasY = 165, kCanvasWidth = 660, kCanvasHeight = 550;
// The first button of the question, a box of the size its short texts leave it.
constexpr FormPlace kQuestionFirst = kQuestionLayout.Button(0);
// The Map Title field, in the main window.
constexpr int kMapTitleX = 200, kMapTitleY = 65;
// A spot of the main window's background, below the canvas: keys typed there reach the menus'
// shortcuts.
constexpr int kQuietX = 685, kQuietY = 732;
// The screen counts as still once nothing was drawn for this long.
constexpr int kQuietMs = 400;
// An edit counts as answered once the screen stayed still this long (a larger design may keep
// the program busy longer before it draws).
constexpr int kSmallEditQuietMs = 3000;
constexpr int kLargeEditQuietMs = 20000;
const char kTransformations[] = "Applicable Transformations";
const char kConfirmDeletion[] = "Confirm Path Deletion";

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A measure that could not be taken: the bench ends naming it, with a non-zero status, rather
// than print a figure for a state the measure's name does not describe.
struct MeasureNotTaken {
  std::string measure;
  std::string reason;
};

// `ms` when it is a time, else the measure cannot be taken.
double Taken(const std::string& measure, double ms, const char* reason = "nothing was drawn") {
  if (ms < 0) throw MeasureNotTaken{measure, reason};
  return ms;
}

// The same when `state` does not hold.
void Require(const std::string& measure, bool state, const char* reason) {
  if (!state) throw MeasureNotTaken{measure, reason};
}

// ---- The generated designs

// A path's start point: its map position, and how far the nearest other figure lies, in pixels
// at 100 % (at most kFar): a click picks the nearest figure, so a start with another figure
// within a pixel or two of it cannot be clicked for sure.
struct StartPoint {
  float x, y;
  float clearance;
};
constexpr float kFar = 16.0f;

struct Design {
  std::string file;
  std::vector<StartPoint> starts;  // the paths' start points
  int delete_path_entry = 0;       // its place in a start's pop-up, from 1
};

Design Generate(const std::string& folder, int figures) {
  Design design;
  design.file = folder + "/design" + std::to_string(figures) + ".ucm";
  gDisplayManager->ClearDesign(false);
  Map* map = MakeMap(*gDisplayManager, figures, "root");
  // The figures in cells of the map, sorted by cell, to find each start's nearest neighbour.
  struct Placed {
    std::int64_t cell;
    float x, y;
    bool operator<(const Placed& other) const { return cell < other.cell; }
  };
  constexpr float kCellX = kFar / 660.0f, kCellY = kFar / 550.0f;
  const auto cell_of = [&](float x, float y) {
    return static_cast<std::int64_t>(std::floor(x / kCellX)) * 1000000 +
           static_cast<std::int64_t>(std::floor(y / kCellY));
  };
  std::vector<Placed> placed;
  std::vector<Hyperedge*> starts;
  Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
  for (edges->Reset(); !edges->IsDone(); edges->Advance()) {
    Hyperedge* edge = edges->CurrentItem();
    if (edge->GetFigure() == nullptr) continue;
    float x = 0.0f, y = 0.0f;
    edge->GetFigure()->GetPosition(&x, &y);
    placed.push_back({cell_of(x, y), x, y});
    if (edge->EdgeType() == kEdgeStart) starts.push_back(edge);
  }
  std::sort(placed.begin(), placed.end());
  const auto clearance = [&](float x, float y) {
    float nearest = kFar;
    bool self = false;
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const Placed key{cell_of(x + dx * kCellX, y + dy * kCellY), 0, 0};
        for (auto at = std::lower_bound(placed.begin(), placed.end(), key);
             at != placed.end() && at->cell == key.cell; ++at) {
          if (!self && at->x == x && at->y == y) {
            self = true;  // the start itself
            continue;
          }
          nearest = std::min(nearest, std::hypot((at->x - x) * 660.0f, (at->y - y) * 550.0f));
        }
      }
    }
    return nearest;
  };
  Hyperedge* first_start = nullptr;
  for (Hyperedge* start : starts) {
    float x = 0.0f, y = 0.0f;
    start->GetFigure()->GetPosition(&x, &y);
    if (first_start == nullptr) first_start = start;
    design.starts.push_back({x, y, clearance(x, y)});
  }
  std::vector<PopUpEntry> entries;
  gBenchPopUpEntries = &entries;
  if (first_start != nullptr) TransformationManager::Instance()->SingleSelectionMenu(first_start);
  gBenchPopUpEntries = nullptr;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].text.find("Delete Path") != std::string::npos)
      design.delete_path_entry = static_cast<int>(i) + 1;
  }
  std::string error;
  if (!WriteDesignFile(design.file, nullptr, nullptr, false, &error)) {
    std::fprintf(stderr, "gui_latency: cannot write %s: %s\n", design.file.c_str(), error.c_str());
    design.file.clear();
  }
  return design;
}

// ---- The screen

// Windows come and go while the bench looks at them (a pop-up closes between the list of windows
// and the question about one): such errors are expected.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class XScreen {
 public:
  bool Open(const std::string& name) {
    display_ = XOpenDisplay(name.c_str());
    if (display_ == nullptr) return false;
    XSetErrorHandler(IgnoreXError);
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor)) return false;
    if (!XDamageQueryExtension(display_, &damage_event_, &error_base)) return false;
    root_ = DefaultRootWindow(display_);
    XDamageCreate(display_, root_, XDamageReportRawRectangles);
    XSync(display_, False);
    return true;
  }

  void Close() {
    if (display_ != nullptr) XCloseDisplay(display_);
    display_ = nullptr;
  }

  // The first mapped top-level window whose name holds `text`, polled for `seconds`.
  Window WaitForWindow(const char* text, double seconds) {
    const Clock::time_point start = Clock::now();
    while (Ms(start, Clock::now()) < seconds * 1000) {
      if (Window found = FindWindow(text)) return found;
      Pause(20);
      Drain();
    }
    return 0;
  }

  bool WindowShown(const char* text) { return FindWindow(text) != 0; }

  // The window named `title`, once it shows, raised over the others as a window manager would
  // (without one the toolkit's dialogs may be mapped under the main window and never drawn).
  Window RaiseWhenShown(const char* title, double seconds) {
    const Clock::time_point start = Clock::now();
    while (Ms(start, Clock::now()) < seconds * 1000) {
      if (Window found = FindWindow(title)) {
        XRaiseWindow(display_, found);
        XFlush(display_);
        return found;
      }
      Pause(1);
    }
    return 0;
  }

  // The child window at (x, y) of `parent` with the given size.
  Window ChildAt(Window parent, int x, int y, int w, int h) {
    return FirstChild(parent, [&](Window, const XWindowAttributes& attributes) {
      return attributes.x == x && attributes.y == y && attributes.width == w &&
             attributes.height == h;
    });
  }

  // Puts the pointer at (x, y) of the window and waits until the screen is still.
  void MoveTo(Window window, int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(display_, window, root_, x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(display_, -1, rx, ry, CurrentTime);
    XFlush(display_);
    WaitUntilStill(kQuietMs, 2.0);
  }

  void Button(unsigned button, bool press) {
    XTestFakeButtonEvent(display_, button, press ? True : False, CurrentTime);
    XFlush(display_);
  }

  // The key, with `modifier` held when one is given (the toolkit sees it held only once the
  // server has had a moment).
  void Key(KeySym symbol, KeySym modifier = NoSymbol) {
    const KeyCode held = modifier != NoSymbol ? XKeysymToKeycode(display_, modifier) : 0;
    if (held != 0) {
      XTestFakeKeyEvent(display_, held, True, CurrentTime);
      XFlush(display_);
      Pause(50);
    }
    const KeyCode code = XKeysymToKeycode(display_, symbol);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
    if (held != 0) {
      Pause(50);
      XTestFakeKeyEvent(display_, held, False, CurrentTime);
      XFlush(display_);
    }
  }

  void Focus(Window window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XFlush(display_);
  }

  // Milliseconds from `input` to the last drawing before the screen stayed still for quiet_ms;
  // negative when nothing was drawn within `seconds`.
  double LastDrawingAfter(Clock::time_point input, int quiet_ms, double seconds) {
    return Watch(input, quiet_ms, seconds, true);
  }

  // Waits until nothing was drawn for quiet_ms, at most `seconds`.
  void WaitUntilStill(int quiet_ms, double seconds) {
    Watch(Clock::now(), quiet_ms, seconds, false);
  }

  // Milliseconds from `input` until the title of `window` satisfies `wanted`, seen as the
  // property changes; negative when it did not within `seconds`.
  double TitleChangeAfter(Clock::time_point input, Window window,
                          const std::function<bool(const std::string&)>& wanted, double seconds) {
    for (;;) {
      if (wanted(Title(window))) return Ms(input, Clock::now());
      const double left = seconds * 1000 - Ms(input, Clock::now());
      if (left <= 0 || !NextEvent(left, [&](const XEvent& event) {
            return event.type == PropertyNotify && event.xproperty.window == window;
          }))
        return -1.0;
    }
  }

  // Property changes of `window` reach this connection from now on.
  void WatchProperties(Window window) {
    XSelectInput(display_, window, PropertyChangeMask);
    XSync(display_, False);
  }

  std::string Title(Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display_, window, &name) && name != nullptr) title = name;
    if (name != nullptr) XFree(name);
    return title;
  }

  Display* Handle() const { return display_; }

 private:
  // The first child of `parent` that is `wanted`; 0 when none is.
  Window FirstChild(Window parent,
                    const std::function<bool(Window, const XWindowAttributes&)>& wanted) {
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) &&
          wanted(children[i], attributes))
        found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  Window FindWindow(const char* text) {
    return FirstChild(root_, [&](Window window, const XWindowAttributes& attributes) {
      if (attributes.map_state != IsViewable) return false;
      char* name = nullptr;
      if (!XFetchName(display_, window, &name) || name == nullptr) return false;
      const bool named = std::strstr(name, text) != nullptr;
      XFree(name);
      return named;
    });
  }

  // From `input`: the time of the last drawing followed by quiet_ms without one. Waiting for a
  // first drawing takes at most `seconds`, unless `drawing_awaited` is false: then the quiet
  // may begin at once. Never longer than `seconds` after the last drawing.
  double Watch(Clock::time_point input, int quiet_ms, double seconds, bool drawing_awaited) {
    Clock::time_point last = input;
    bool drawn = false;
    for (;;) {
      const Clock::time_point now = Clock::now();
      const bool quiet_counts = drawn || !drawing_awaited;
      const double waited = Ms(last, now);
      const double limit = quiet_counts ? quiet_ms : seconds * 1000;
      if (waited >= limit || Ms(input, now) > 1000 * (seconds + 60)) break;
      if (NextDamage(limit - waited)) {
        last = Clock::now();
        drawn = true;
      }
    }
    return drawn ? Ms(input, last) : -1.0;
  }

  // Waits at most `ms` for a damage event; true when one came.
  bool NextDamage(double ms) {
    return NextEvent(
        ms, [this](const XEvent& event) { return event.type == damage_event_ + XDamageNotify; });
  }

  // Waits at most `ms` for an event that is `wanted`; true when one came.
  bool NextEvent(double ms, const std::function<bool(const XEvent&)>& wanted) {
    for (;;) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (wanted(event)) return true;
      }
      if (ms <= 0) return false;
      const int fd = ConnectionNumber(display_);
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      timeval timeout{static_cast<time_t>(ms / 1000),
                      static_cast<suseconds_t>(static_cast<long>(ms) % 1000 * 1000)};
      const Clock::time_point before = Clock::now();
      if (select(fd + 1, &readable, nullptr, nullptr, &timeout) <= 0) return false;
      ms -= Ms(before, Clock::now());
    }
  }

  void Drain() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  Display* display_ = nullptr;
  Window root_ = 0;
  int damage_event_ = 0;
};

// ---- The program

class Program {
 public:
  Program(XScreen& screen, const std::string& program, const std::string& display)
      : screen_(screen), program_(program), display_(display) {}
  ~Program() { Stop(); }

  // Starts the editor on the design and waits until it shows it; false when it did not.
  bool Start(const std::string& file, double seconds) {
    if (!Spawn({program_, file})) return false;
    const std::string title = "Tarvik : " + std::filesystem::path(file).filename().string();
    const Clock::time_point start = Clock::now();
    while (window_ == 0 && Ms(start, Clock::now()) < seconds * 1000) {
      window_ = screen_.WaitForWindow(title.c_str(), 0.5);
      int status = 0;
      if (window_ == 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;  // the program ended without showing the design
        return false;
      }
    }
    if (window_ == 0) return false;
    screen_.WatchProperties(window_);
    screen_.WaitUntilStill(kQuietMs * 2, seconds);
    canvas_ = screen_.ChildAt(window_, kCanvasX, kCanvasY, kCanvasWidth, kCanvasHeight);
    return canvas_ != 0;
  }

  // Starts the editor without a design: the milliseconds from the start to the last drawing of
  // its window before the screen stayed still; negative when nothing was drawn.
  double StartUp() {
    screen_.WaitUntilStill(kQuietMs, 5);  // what an earlier program left is over
    const Clock::time_point start = Clock::now();
    if (!Spawn({program_})) return -1.0;
    return screen_.LastDrawingAfter(start, kQuietMs, 30);
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    window_ = 0;
    canvas_ = 0;
  }

  Window Canvas() const { return canvas_; }

  // Options, Autosave Interval, "Every Change", from the keyboard: the menu's shortcut with the
  // pointer on the window's background, the tenth entry's submenu, its fifth entry.
  void ChooseEveryChange() {
    screen_.MoveTo(window_, kQuietX, kQuietY);
    screen_.Focus(window_);
    screen_.Key(XK_o, XK_Alt_L);
    screen_.WaitUntilStill(kQuietMs, 2);
    auto keys = [this](KeySym symbol, int times) {
      for (int i = 0; i < times; ++i) {
        screen_.Key(symbol);
        Pause(50);
      }
    };
    keys(XK_Home, 1);
    keys(XK_Down, 9);
    keys(XK_Right, 1);
    screen_.WaitUntilStill(kQuietMs, 2);
    keys(XK_Home, 1);
    keys(XK_Down, 4);
    keys(XK_Return, 1);
    screen_.WaitUntilStill(kQuietMs, 2);
  }

  // Canvas pixel of a map position at the scale shown.
  static void Pixel(std::pair<float, float> at, float scale, int* px, int* py) {
    *px = static_cast<int>(at.first * 660.0f * scale + 0.5f);
    *py = static_cast<int>(at.second * 550.0f * scale + 0.5f);
  }

  // A left click at (px, py) of the canvas; the milliseconds until the screen is still.
  double Click(int px, int py) { return ClickAt(canvas_, px, py, kQuietMs, 10); }

  // A left click at (x, y) of the window: the milliseconds until the screen is still for quiet_ms.
  double ClickAt(Window window, int x, int y, int quiet_ms, double seconds) {
    screen_.MoveTo(window, x, y);
    const Clock::time_point input = Clock::now();
    screen_.Button(1, true);
    screen_.Button(1, false);
    return screen_.LastDrawingAfter(input, quiet_ms, seconds);
  }

  // The middle button at (px, py) until the pop-up shows; it is left open on its title.
  double OpenPopUp(int px, int py) {
    screen_.MoveTo(canvas_, px, py);
    const Clock::time_point input = Clock::now();
    screen_.Button(2, true);
    const double ms = screen_.LastDrawingAfter(input, kQuietMs, 10);
    const Window popup = screen_.WaitForWindow(kTransformations, 5);
    if (popup != 0) screen_.MoveTo(popup, 100, 12);
    screen_.Button(2, false);
    screen_.WaitUntilStill(kQuietMs, 2);
    return popup != 0 ? ms : -1.0;
  }

  void ClosePopUp() {
    for (int tries = 0; tries < 3 && screen_.WindowShown(kTransformations); ++tries) {
      screen_.Key(XK_Escape);
      screen_.WaitUntilStill(kQuietMs, 2);
    }
  }

  // Delete Path on the start at (px, py), the measure named `measure`: clicked, its pop-up's
  // entry chosen from the keyboard, then the question's "Delete Path" pressed; the milliseconds
  // from that press until the screen is still.
  double DeletePath(int px, int py, int entry, int quiet_ms, const std::string& measure) {
    Click(px, py);
    Require(measure, OpenPopUp(px, py) >= 0, "the transformation pop-up did not show");
    for (int i = 0; i < entry; ++i) screen_.Key(XK_Down);
    screen_.Key(XK_Return);
    const Window question = screen_.WaitForWindow(kConfirmDeletion, 120);
    Require(measure, question != 0, "the question of Delete Path did not show");
    return Taken(
        measure,
        ClickAt(question, kQuestionFirst.MiddleX(), kQuestionFirst.MiddleY(), quiet_ms, 120),
        "nothing was drawn after the question's answer");
  }

  // A key typed with the pointer at (px, py) of the canvas (Shift held for "+", which shares its
  // key with "="); the milliseconds until the screen is still.
  double CanvasKey(int px, int py, KeySym symbol, int quiet_ms = kQuietMs, double seconds = 30) {
    screen_.MoveTo(canvas_, px, py);
    Display* display = screen_.Handle();
    const KeyCode shift = symbol == XK_plus ? XKeysymToKeycode(display, XK_Shift_L) : 0;
    if (shift != 0) {
      XTestFakeKeyEvent(display, shift, True, CurrentTime);
      XFlush(display);
      Pause(50);
    }
    const Clock::time_point input = Clock::now();
    screen_.Key(symbol);
    if (shift != 0) {
      XTestFakeKeyEvent(display, shift, False, CurrentTime);
      XFlush(display);
    }
    return screen_.LastDrawingAfter(input, quiet_ms, seconds);
  }

  // A drag with the left button from (px, py) over `steps` motions of (dx, dy) each, Control held
  // when asked: the median milliseconds of a motion until the screen is still, and of the
  // release.
  void Drag(int px, int py, int dx, int dy, int steps, bool control, double* motion,
            double* release) {
    screen_.MoveTo(canvas_, px, py);
    const KeyCode held = control ? XKeysymToKeycode(screen_.Handle(), XK_Control_L) : 0;
    if (held != 0) {
      XTestFakeKeyEvent(screen_.Handle(), held, True, CurrentTime);
      XFlush(screen_.Handle());
      Pause(50);
    }
    screen_.Button(1, true);
    screen_.WaitUntilStill(kQuietMs, 10);
    std::vector<double> motions;
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(screen_.Handle(), canvas_, DefaultRootWindow(screen_.Handle()), px, py,
                          &rx, &ry, &child);
    for (int i = 1; i <= steps; ++i) {
      const Clock::time_point input = Clock::now();
      XTestFakeMotionEvent(screen_.Handle(), -1, rx + dx * i, ry + dy * i, CurrentTime);
      XFlush(screen_.Handle());
      motions.push_back(screen_.LastDrawingAfter(input, kQuietMs, 30));
    }
    const Clock::time_point input = Clock::now();
    screen_.Button(1, false);
    *release = screen_.LastDrawingAfter(input, kQuietMs, 30);
    if (held != 0) {
      XTestFakeKeyEvent(screen_.Handle(), held, False, CurrentTime);
      XFlush(screen_.Handle());
    }
    *motion = Median(motions);
  }

  // A menu of the main window opened with Alt and its key, its `entry`th item (from 1) chosen
  // from the keyboard: the milliseconds from the Return until the screen is still.
  double MenuEntry(KeySym menu, int entry, int quiet_ms = kQuietMs, double seconds = 120,
                   const char* dialog = nullptr) {
    screen_.MoveTo(window_, kQuietX, kQuietY);
    screen_.Focus(window_);
    screen_.Key(menu, XK_Alt_L);
    screen_.WaitUntilStill(kQuietMs, 5);
    screen_.Key(XK_Home);
    for (int i = 1; i < entry; ++i) {
      Pause(30);
      screen_.Key(XK_Down);
    }
    screen_.WaitUntilStill(kQuietMs, 5);
    const Clock::time_point input = Clock::now();
    screen_.Key(XK_Return);
    if (dialog != nullptr && screen_.RaiseWhenShown(dialog, seconds) == 0) return -1.0;
    return screen_.LastDrawingAfter(input, quiet_ms, seconds);
  }

  // File, Save from the keyboard (the File menu's third entry) on a modified design: the
  // milliseconds from the Return until the window's title loses its modified mark, which the
  // program sets once the file is in place. Negative when the design was not modified or the
  // title did not change within `seconds`.
  double SaveFromMenu(double seconds) {
    const auto modified = [](const std::string& title) {
      return title.size() >= 2 && title.compare(title.size() - 2, 2, " *") == 0;
    };
    if (!modified(screen_.Title(window_))) return -1.0;
    screen_.MoveTo(window_, kQuietX, kQuietY);
    screen_.Focus(window_);
    screen_.Key(XK_f, XK_Alt_L);
    screen_.WaitUntilStill(kQuietMs, 5);
    screen_.Key(XK_Home);
    for (int i = 1; i < 3; ++i) {
      Pause(30);
      screen_.Key(XK_Down);
    }
    screen_.WaitUntilStill(kQuietMs, 5);
    const Clock::time_point input = Clock::now();
    screen_.Key(XK_Return);
    const double ms = screen_.TitleChangeAfter(
        input, window_, [&](const std::string& title) { return !modified(title); }, seconds);
    screen_.WaitUntilStill(kQuietMs, 5);
    return ms;
  }

  // A left click at (x, y) of the top-level window named `title`: the milliseconds until the
  // screen is still; negative when there is no such window.
  double ClickIn(const char* title, int x, int y, int quiet_ms = kQuietMs) {
    const Window window = screen_.RaiseWhenShown(title, 5);
    if (window == 0) return -1.0;
    return ClickAt(window, x, y, quiet_ms, 120);
  }

  // Two left clicks at (px, py) of the canvas, the second within the double-click time: the
  // milliseconds from the second until the screen is still.
  double DoubleClick(int px, int py, const char* dialog = nullptr) {
    screen_.MoveTo(canvas_, px, py);
    screen_.Button(1, true);
    screen_.Button(1, false);
    Pause(60);
    const Clock::time_point input = Clock::now();
    screen_.Button(1, true);
    screen_.Button(1, false);
    if (dialog != nullptr && screen_.RaiseWhenShown(dialog, 10) == 0) return -1.0;
    return screen_.LastDrawingAfter(input, kQuietMs, 120);
  }

  // A left click at (x, y) of the main window: the milliseconds until the screen is still.
  double ClickWindow(int x, int y) { return ClickAt(window_, x, y, kQuietMs, 30); }

  bool Shown(const char* title) { return screen_.WaitForWindow(title, 5) != 0; }

  // Whether the window named `title` is gone, or goes within five seconds.
  bool Closed(const char* title) {
    const Clock::time_point start = Clock::now();
    while (screen_.WindowShown(title)) {
      if (Ms(start, Clock::now()) > 5000) return false;
      Pause(20);
    }
    return true;
  }

  // A click in the Map Title field, then End: what is typed next goes at the end of its text.
  // A left click in the Map Title at `x`: the milliseconds until the screen is still.
  double ClickInMapTitle(int x) { return ClickAt(window_, x, kMapTitleY, kQuietMs, 10); }

  void ToEndOfMapTitle() {
    ClickAt(window_, kMapTitleX, kMapTitleY, kQuietMs, 10);
    screen_.Focus(window_);
    screen_.Key(XK_End);
    screen_.WaitUntilStill(kQuietMs, 10);
  }

  // The processor time the program has used so far, in milliseconds (the scheduler's count, in
  // nanoseconds, where the process table's is in ticks of 10 ms).
  double ProcessorMs() const {
    std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e6;
  }

  // `count` letters sent at once: the milliseconds from the first until the screen is still.
  double TypeLetters(int count) {
    const Clock::time_point input = Clock::now();
    for (int i = 0; i < count; ++i) screen_.Key(XK_a + i % 26);
    return screen_.LastDrawingAfter(input, kQuietMs, 120);
  }

  // "v": the whole virtual area in the window (25 % in the 660 x 550 canvas).
  void FitVirtualArea() {
    screen_.MoveTo(canvas_, 5, 5);
    screen_.Key(XK_v);
    screen_.WaitUntilStill(kQuietMs, 10);
  }

 private:
  // Starts the program with `args` on the private server.
  bool Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, "DISPLAY=", 8) != 0) environment.emplace_back(*entry);
    }
    environment.push_back("DISPLAY=" + display_);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, program_.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
      pid_ = -1;
      return false;
    }
    return true;
  }

  XScreen& screen_;
  std::string program_;
  std::string display_;
  pid_t pid_ = -1;
  Window window_ = 0;
  Window canvas_ = 0;
};

struct Measures {
  double click = 0, popup = 0, delete_path = 0, first_edit = 0, save = 0;
  double save_least = 0, save_most = 0;
};

// The five measures on one design; the starts used are spread over the map. An edit is over once
// the screen has stayed still for edit_quiet_ms: the window under the question is painted by the
// server at once, while the program may still be busy (writing the autosave copy) before it
// draws its answer. Each Delete Path leaves the design modified, and File, Save is timed after
// it. A measure that cannot be taken throws MeasureNotTaken.
bool Measure(XScreen& screen, const std::string& program, const std::string& display,
             const Design& design, float scale, bool fit, bool every_change, int edit_quiet_ms,
             Measures* out) {
  Program editor(screen, program, display);
  if (!editor.Start(design.file, 300)) {
    std::fprintf(stderr, "gui_latency: the program did not show %s\n", design.file.c_str());
    return false;
  }
  if (every_change) editor.ChooseEveryChange();
  if (fit) editor.FitVirtualArea();
  // The starts a test uses lie in the window at the scale shown, two pixels or more from any
  // other figure; on a map too dense for enough of those (a million figures at 100 %), the
  // clearest of the starts in the window, in the map's order.
  const std::size_t needed = kRepeats + 3;
  std::vector<StartPoint> in_window;
  for (const StartPoint& start : design.starts) {
    if (start.x * scale < 0.95f && start.y * scale < 0.95f) in_window.push_back(start);
  }
  float least_clearance = 2.0f / scale;
  const auto clear = [&](const StartPoint& start) { return start.clearance >= least_clearance; };
  if (static_cast<std::size_t>(std::count_if(in_window.begin(), in_window.end(), clear)) < needed &&
      in_window.size() >= needed) {
    std::vector<float> clearances;
    for (const StartPoint& start : in_window) clearances.push_back(start.clearance);
    std::nth_element(clearances.begin(), clearances.begin() + (needed - 1), clearances.end(),
                     std::greater<float>());
    least_clearance = clearances[needed - 1];
    std::fprintf(stderr,
                 "gui_latency: %s: the clearest starts lie %.2f pixels from another figure\n",
                 design.file.c_str(), static_cast<double>(least_clearance * scale));
  }
  std::vector<std::pair<float, float>> visible;
  for (const StartPoint& start : in_window) {
    if (clear(start)) visible.emplace_back(start.x, start.y);
  }
  if (visible.size() < needed || design.delete_path_entry == 0) {
    std::fprintf(stderr, "gui_latency: too few paths in %s\n", design.file.c_str());
    return false;
  }
  auto start_pixel = [&](std::size_t i, int* px, int* py) {
    Program::Pixel(visible[i * visible.size() / needed], scale, px, py);
  };

  std::vector<double> clicks, popups, deletions, saves;
  int px = 0, py = 0;
  for (int i = 0; i < kRepeats; ++i) {
    start_pixel(static_cast<std::size_t>(i % 2), &px, &py);
    clicks.push_back(Taken("select click", editor.Click(px, py)));
  }
  for (int i = 0; i < kRepeats; ++i) {
    start_pixel(0, &px, &py);
    editor.Click(px, py);
    popups.push_back(Taken("transformation pop-up", editor.OpenPopUp(px, py)));
    editor.ClosePopUp();
  }
  // A save of a million elements takes seconds.
  constexpr double kSaveSeconds = 300;
  for (int i = 0; i <= kRepeats; ++i) {
    start_pixel(static_cast<std::size_t>(2 + i), &px, &py);
    const char* measure = i == 0 ? "first edit after opening" : "Delete Path";
    const double ms = editor.DeletePath(px, py, design.delete_path_entry, edit_quiet_ms, measure);
    if (i == 0) {
      out->first_edit = ms;
    } else {
      deletions.push_back(ms);
    }
    saves.push_back(
        Taken("File, Save", editor.SaveFromMenu(kSaveSeconds), "the title kept its modified mark"));
  }
  out->click = Median(clicks);
  out->popup = Median(popups);
  out->delete_path = Median(deletions);
  out->save = Median(saves);
  out->save_least = *std::min_element(saves.begin(), saves.end());
  out->save_most = *std::max_element(saves.begin(), saves.end());
  // With "Every Change" the edits leave the copy from before the last one beside the design.
  const std::string previous_copy = design.file.substr(0, design.file.size() - 4) + "1.uas";
  if (every_change && !std::filesystem::exists(previous_copy)) {
    std::fprintf(stderr, "gui_latency: \"Every Change\" was not chosen for %s\n",
                 design.file.c_str());
    return false;
  }
  return true;
}

// ---- The interactions of "--interactions FILE...": each design is opened, the map it opens on
// shown whole (Fit Virtual Area), and every common interaction timed on it, from the input to the
// end of the redraw (the median of kRepeats where it repeats).

// Positions in the map the program opens on, read from the file by this bench.
struct Spots {
  std::vector<std::pair<float, float>> empties, responsibilities;
  std::pair<float, float> free_spot{-1.0f, -1.0f};  // inside a component, off every figure
  bool component_defined = false;  // that component reference shows a component definition
  int root_maps = 0;
};

bool FindSpots(const std::string& file, float scale, Spots* spots) {
  if (!LoadDesignFile(file)) return false;
  Map* map = gDisplayManager->CurrentMap();
  if (map == nullptr) return false;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (maps->Reset(); !maps->IsDone(); maps->Advance()) {
    if (maps->CurrentItem()->IsRootMap()) ++spots->root_maps;
  }
  const auto visible = [&](float x, float y) {
    return x * scale > 0.05f && x * scale < 0.95f && y * scale > 0.05f && y * scale < 0.95f;
  };
  Cltn<Hyperedge*>* edges = map->GetHypergraph()->Edges();
  for (edges->Reset(); !edges->IsDone(); edges->Advance()) {
    Hyperedge* edge = edges->CurrentItem();
    if (edge->GetFigure() == nullptr) continue;
    float x = 0.0f, y = 0.0f;
    edge->GetFigure()->GetPosition(&x, &y);
    if (!visible(x, y)) continue;
    if (edge->EdgeType() == kEdgeEmpty) spots->empties.emplace_back(x, y);
    if (edge->EdgeType() == kEdgeResponsibility) spots->responsibilities.emplace_back(x, y);
  }
  Cltn<ComponentReference*>* boxes = map->ComponentReferences();
  for (boxes->Reset(); !boxes->IsDone(); boxes->Advance()) {
    ComponentReference* box = boxes->CurrentItem();
    float x = 0.0f, y = 0.0f;
    box->GetPosition(&x, &y);
    // Just inside the top edge, a little right of the corner: above the paths in it.
    const float fx = x + std::min(0.3f * box->Width(), 0.1f), fy = y + 0.004f / scale;
    if (visible(fx, fy)) {
      spots->free_spot = {fx, fy};
      spots->component_defined = box->ReferencedComponent() != nullptr;
      break;
    }
  }
  std::fprintf(stderr, "%s: map %s, %zu points, %zu responsibilities in view\n", file.c_str(),
               map->GetName(), spots->empties.size(), spots->responsibilities.size());
  return spots->empties.size() > kRepeats * 4;
}

// With "--only WORD...", only the interactions whose names hold one of the words.
std::vector<std::string> gOnly;

bool Wanted(const std::string& name) {
  if (gOnly.empty()) return true;
  return std::any_of(gOnly.begin(), gOnly.end(),
                     [&](const std::string& word) { return name.find(word) != std::string::npos; });
}

struct Line {
  std::string name;
  std::vector<double> ms;  // one per design
};

void Note(std::vector<Line>& lines, std::size_t design, const std::string& name, double ms) {
  auto found =
      std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.name == name; });
  if (found == lines.end()) {
    lines.push_back({name, {}});
    found = lines.end() - 1;
  }
  found->ms.resize(design + 1, -1.0);
  found->ms[design] = ms;
  std::fprintf(stderr, "  %-36s %10.1f\n", name.c_str(), ms);
}

void MeasureInteractions(XScreen& screen, const std::string& program, const std::string& display,
                         const std::string& file, std::size_t design, std::vector<Line>& lines) {
  constexpr float kScale = 0.5f;  // the whole map, after Fit Virtual Area
  Spots spots;
  Require("finding the points of " + file, FindSpots(file, kScale, &spots),
          "no map with enough points in view");
  Program editor(screen, program, display);
  // The program on the design as it opens, the map shown whole.
  const auto open = [&] {
    Require("opening " + file, editor.Start(file, 600), "the program did not show it");
    editor.FitVirtualArea();
  };
  open();
  const auto pixel = [&](std::pair<float, float> at) {
    int px = 0, py = 0;
    Program::Pixel(at, kScale, &px, &py);
    return std::make_pair(px, py);
  };
  const auto empty = [&](std::size_t i) {
    return pixel(spots.empties[(i * 7919) % spots.empties.size()]);
  };
  const auto repeat = [&](const std::string& name, const std::function<double(int)>& once) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) times.push_back(Taken(name, once(i)));
    Note(lines, design, name, Median(times));
  };
  if (Wanted("select click"))
    repeat("select click", [&](int i) {
      const auto at = empty(static_cast<std::size_t>(i));
      return editor.Click(at.first, at.second);
    });
  // A spot inside a component, off every figure; without a component in view, a corner of the map.
  const bool component_in_view = spots.free_spot.first >= 0;
  const auto free_at = component_in_view ? pixel(spots.free_spot) : std::make_pair(5, 5);
  // Drags with the left button from where `start` says (after what it does first), three
  // motions of (dx, dy); with `back_and_forth` every second drag goes the other way, and the
  // drags come in pairs, so that what was dragged ends where it began.
  const auto drags = [&](const std::string& name, bool control,
                         const std::function<std::pair<int, int>(int)>& start, int dx, int dy,
                         bool back_and_forth) {
    if (!Wanted(name)) return;
    std::vector<double> motions, releases;
    const int count = back_and_forth ? kRepeats + kRepeats % 2 : kRepeats;
    for (int i = 0; i < count; ++i) {
      const auto at = start(i);
      const int sign = back_and_forth && i % 2 == 1 ? -1 : 1;
      double motion = 0, release = 0;
      editor.Drag(at.first, at.second, sign * dx, sign * dy, 3, control, &motion, &release);
      motions.push_back(Taken(name + ", motion", motion));
      releases.push_back(Taken(name + ", release", release));
    }
    Note(lines, design, name + ", motion", Median(motions));
    Note(lines, design, name + ", release", Median(releases));
  };
  drags(
      "rubber band", true, [&](int) { return free_at; }, 25, 20, false);
  editor.Click(free_at.first, free_at.second);
  if (Wanted("zoom in")) {
    // In and out again each time; then the view the measures began with, whatever zoom the
    // presets lead back to from it.
    const std::string name = "zoom in, out (+, -)";
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
      times.push_back(Taken(name, editor.CanvasKey(free_at.first, free_at.second, XK_plus)));
      times.push_back(Taken(name, editor.CanvasKey(free_at.first, free_at.second, XK_minus)));
    }
    Note(lines, design, name, Median(times));
    editor.FitVirtualArea();
  }
  // The dialogs that list the design's elements: opened, then closed with their own close
  // button, where its form's layout places it: Cancel, or "Remove Dialog" where Cancel only
  // undoes an edit (Global Boolean Variables, Scenario Definitions).
  struct Dialog {
    const char* name;
    const char* title;
    FormPlace close;
    std::function<double()> open;
    bool applies = true;
  };
  const std::vector<Dialog> dialogs = {
      {"Select Map", "Select Map", kSelectMapLayout.cancel,
       [&] { return editor.MenuEntry(XK_m, 1, kQuietMs, 10, "Select Map"); }},
      {"Global Boolean Variables", "Global Boolean Variables",
       kBooleanVariablesLayout.remove_dialog,
       [&] { return editor.MenuEntry(XK_s, 1, kQuietMs, 10, "Global Boolean Variables"); }},
      {"Scenario Definitions", "Scenario Definitions", kScenarioDefinitionsLayout.remove_dialog,
       [&] { return editor.MenuEntry(XK_s, 2, kQuietMs, 10, "Scenario Definitions"); }},
      {"Component Attributes", "Component Attributes", kComponentAttributesLayout.cancel,
       [&] { return editor.DoubleClick(free_at.first, free_at.second, "Component Attributes"); },
       component_in_view && spots.component_defined},
      {"Edit Responsibility", "Edit Responsibility", kResponsibilityLayout.cancel,
       [&] {
         const auto at = pixel(spots.responsibilities[spots.responsibilities.size() / 2]);
         return editor.DoubleClick(at.first, at.second, "Edit Responsibility");
       },
       !spots.responsibilities.empty()},
  };
  for (const Dialog& dialog : dialogs) {
    if (!Wanted(dialog.name) || !dialog.applies) continue;
    const std::string opening = std::string(dialog.name) + ", open";
    const std::string closing = std::string(dialog.name) + ", close";
    std::vector<double> opens, closes;
    for (int i = 0; i < 3; ++i) {
      editor.Click(free_at.first, free_at.second);
      opens.push_back(Taken(opening, dialog.open(), "the dialog did not show"));
      Require(opening, editor.Shown(dialog.title), "the dialog did not show");
      closes.push_back(Taken(
          closing, editor.ClickIn(dialog.title, dialog.close.MiddleX(), dialog.close.MiddleY())));
      Require(closing, editor.Closed(dialog.title), "the dialog stayed open");
    }
    Note(lines, design, opening, Median(opens));
    Note(lines, design, closing, Median(closes));
  }
  // The main window's Responsibilities list: a click on its first entry, then on another.
  if (Wanted("Responsibilities list"))
    repeat("Responsibilities list click",
           [&](int i) { return editor.ClickWindow(780, i % 2 == 0 ? 50 : 85); });
  // Decomposition Level: its first line clicked.
  if (Wanted("Decomposition"))
    repeat("Decomposition Level click", [&](int) { return editor.ClickWindow(500, 60); });
  // From the map the design opens on to another through Select Map: the second line from the
  // top (the list opens with the current map at its top, or all of it in view), then Install.
  // The program then starts again on the design, which shows the map it opens on.
  if (spots.root_maps > 1 && Wanted("switch map")) {
    const std::string name = "switch map (Select Map, Install)";
    std::vector<double> switches;
    for (int i = 0; i < kRepeats; ++i) {
      Require(name, editor.MenuEntry(XK_m, 1) >= 0 && editor.Shown("Select Map"),
              "Select Map did not show");
      editor.ClickIn("Select Map", kSelectMapLayout.second_map.x, kSelectMapLayout.second_map.y);
      switches.push_back(
          Taken(name, editor.ClickIn("Select Map", kSelectMapLayout.install.MiddleX(),
                                     kSelectMapLayout.install.MiddleY())));
      Require(name, editor.Closed("Select Map"), "Select Map stayed open");
      editor.Stop();
      open();
    }
    Note(lines, design, name, Median(switches));
  }
  // Edits.
  drags(
      "drag a point", false,
      [&](int i) {
        const auto at = empty(static_cast<std::size_t>(100 + i));
        editor.Click(at.first, at.second);
        return at;
      },
      4, 3, false);
  if (component_in_view)
    drags(
        "drag a component", false,
        [&](int) {
          editor.Click(free_at.first, free_at.second);
          return free_at;
        },
        3, 3, true);
  if (Wanted("Delete key"))
    repeat("Delete key on a point", [&](int i) {
      const auto at = empty(static_cast<std::size_t>(200 + i));
      editor.Click(at.first, at.second);
      return editor.CanvasKey(at.first, at.second, XK_Delete, kSmallEditQuietMs);
    });
  if (Wanted("path tool")) {
    const std::string name = "path tool, add a point";
    editor.Click(free_at.first, free_at.second);
    editor.CanvasKey(free_at.first, free_at.second, XK_p);
    editor.Click(free_at.first, free_at.second);
    std::vector<double> adds;
    for (int i = 1; i <= kRepeats; ++i)
      adds.push_back(
          Taken(name, editor.Click(free_at.first + 6 * i, free_at.second + (i % 2) * 3)));
    Note(lines, design, name, Median(adds));
    editor.CanvasKey(free_at.first, free_at.second, XK_s);
  }
  // Zoomed in as far as the presets go (300 %), where a small part of the map shows: a scroll
  // step and a zoom step, each there and back.
  if (!Wanted("300 %")) return;
  for (int i = 0; i < 10 && editor.CanvasKey(5, 5, XK_plus, kQuietMs, 2) >= 0; ++i) {
  }
  const auto there_and_back = [&](const std::string& name, KeySym there, KeySym back) {
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
      times.push_back(Taken(name, editor.CanvasKey(330, 275, there)));
      times.push_back(Taken(name, editor.CanvasKey(330, 275, back)));
    }
    Note(lines, design, name, Median(times));
  };
  there_and_back("at 300 %: scroll (Down, Up)", XK_Down, XK_Up);
  there_and_back("at 300 %: zoom out, in (-, +)", XK_minus, XK_plus);
}

// The table of the interactions, one column per design; a measure that does not apply to a
// design (another map where it has one root map) shows "-".
bool RunInteractions(XScreen& screen, const std::string& program, const std::string& display,
                     const std::vector<std::string>& files) {
  std::vector<Line> lines;
  // "map:N" stands for a generated design of one map of N figures.
  std::string folder;
  bool ok = true;
  try {
    for (std::size_t i = 0; i < files.size(); ++i) {
      std::string file = files[i];
      if (file.rfind("map:", 0) == 0) {
        if (folder.empty()) folder = MakePrivateFolder("tarvik-gui-latency");
        file = Generate(folder, std::atoi(file.c_str() + 4)).file;
      }
      Require("writing " + files[i], !file.empty(), "the design could not be written");
      MeasureInteractions(screen, program, display, file, i, lines);
    }
  } catch (const MeasureNotTaken& failure) {
    std::fprintf(stderr, "gui_latency: the measure \"%s\" could not be taken: %s\n",
                 failure.measure.c_str(), failure.reason.c_str());
    ok = false;
  }
  if (!folder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  if (!ok) return false;
  std::printf("%-36s", "ms from the input to the redraw's end");
  for (const std::string& file : files)
    std::printf(" %12.12s", std::filesystem::path(file).filename().string().c_str());
  std::printf("\n");
  for (const Line& line : lines) {
    std::printf("%-36s", line.name.c_str());
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (i < line.ms.size() && line.ms[i] >= 0) {
        std::printf(" %12.1f", line.ms[i]);
      } else {
        std::printf(" %12s", "-");
      }
    }
    std::printf("\n");
  }
  return true;
}

// "--long-field": keys typed at the end of a Map Title of 20 KB with accented letters in it, on a
// map of 100 figures. First clicks at a few spots across the field while it shows the end of its
// text: the median time and range, and the program's processor time a click. A key alone, each once
// the screen is still: the median and range; the first is the design's first change and writes the
// autosave copy. Then kBurstKeys keys sent at once, until the screen is still, and that time over
// the keys; then File, Save from the keyboard.
bool RunLongField(XScreen& screen, const std::string& program, const std::string& display) {
  constexpr int kKeys = 15;
  constexpr int kBurstKeys = 200;
  const std::string folder = MakePrivateFolder("tarvik-gui-latency");
  if (folder.empty()) return false;
  bool ok = true;
  try {
    const std::string file = folder + "/long-title.ucm";
    gDisplayManager->ClearDesign(false);
    Map* map = MakeMap(*gDisplayManager, 100, "root");
    const std::string piece = "Caf\u00e9 d\u00e9j\u00e0 vu, \u00e9l\u00e8ve \u00e0 la gare ";
    std::string title;
    while (title.size() + piece.size() <= 20000) title += piece;
    map->SetTitle(title.c_str());
    std::string error;
    Require("writing the design", WriteDesignFile(file, nullptr, nullptr, false, &error),
            "the design could not be written");
    Program editor(screen, program, display);
    Require("a key in a 20 KB Map Title", editor.Start(file, 60), "the design did not show");
    editor.ToEndOfMapTitle();
    // Where the field shows the end of its text, as the user who has typed there sees it: a
    // click at each of a few spots across the field.
    constexpr int kClickSpots = 6;
    const double before_clicks = editor.ProcessorMs();
    std::vector<double> clicks;
    for (int i = 0; i < kClickSpots; ++i)
      clicks.push_back(Taken("a click in a 20 KB Map Title", editor.ClickInMapTitle(100 + 50 * i)));
    const double click_processor = (editor.ProcessorMs() - before_clicks) / kClickSpots;
    editor.ToEndOfMapTitle();
    std::vector<double> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back(Taken("a key", editor.TypeLetters(1)));
    const double before_burst = editor.ProcessorMs();
    const double burst = Taken("keys at once", editor.TypeLetters(kBurstKeys));
    const double burst_processor = editor.ProcessorMs() - before_burst;
    const double save = Taken("File, Save", editor.SaveFromMenu(60), "the title kept its mark");
    std::printf(
        "Map Title of %zu bytes: a key %.1f ms [%.1f-%.1f] (%d keys, the first the first "
        "change)\n",
        title.size(), Median(keys), *std::min_element(keys.begin(), keys.end()),
        *std::max_element(keys.begin(), keys.end()), kKeys);
    std::printf(
        "Map Title of %zu bytes: a click in it %.1f ms [%.1f-%.1f] (%d spots; the program's "
        "processor time %.1f ms a click)\n",
        title.size(), Median(clicks), *std::min_element(clicks.begin(), clicks.end()),
        *std::max_element(clicks.begin(), clicks.end()), kClickSpots, click_processor);
    std::printf(
        "Map Title of %zu bytes: %d keys at once %.1f ms, %.2f ms a key (the program's "
        "processor time %.2f ms a key); File, Save after them %.1f ms\n",
        title.size(), kBurstKeys, burst, burst / kBurstKeys, burst_processor / kBurstKeys, save);
  } catch (const MeasureNotTaken& failure) {
    std::fprintf(stderr, "gui_latency: the measure \"%s\" could not be taken: %s\n",
                 failure.measure.c_str(), failure.reason.c_str());
    ok = false;
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return ok;
}

std::string DefaultProgram() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / "tarvik").string();
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = DefaultProgram();
  int largest = 100000;
  std::string display;
  bool keep = false;
  bool every_change = false;
  bool long_field = false;
  std::vector<std::string> interaction_files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--largest") == 0 && i + 1 < argc) {
      largest = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--program") == 0 && i + 1 < argc) {
      program = argv[++i];
    } else if (std::strcmp(argv[i], "--keep") == 0) {
      keep = true;
    } else if (std::strcmp(argv[i], "--every-change") == 0) {
      every_change = true;
    } else if (std::strcmp(argv[i], "--display") == 0 && i + 1 < argc) {
      display = argv[++i];
    } else if (std::strcmp(argv[i], "--only") == 0) {
      while (i + 1 < argc && argv[i + 1][0] != '-') gOnly.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--long-field") == 0) {
      long_field = true;
    } else if (std::strcmp(argv[i], "--interactions") == 0) {
      while (i + 1 < argc && argv[i + 1][0] != '-') interaction_files.push_back(argv[++i]);
    } else {
      std::fprintf(stderr,
                   "usage: gui_latency [--program PATH] [--largest FIGURES] [--every-change] "
                   "[--display :N] [--keep] [--long-field] [--interactions FILE...]\n");
      return 2;
    }
  }
  PrivateXvfb server = StartXvfb(display);
  XScreen screen;
  if (server.display.empty() || !screen.Open(server.display)) {
    std::fprintf(stderr, "gui_latency: no Xvfb with XTest and DAMAGE\n");
    StopXvfb(server);
    return 1;
  }
  gDisplayManager = new DisplayManager(TransformationManager::Instance());
  if (long_field) {
    const bool measured = RunLongField(screen, program, server.display);
    screen.Close();
    StopXvfb(server);
    return measured ? 0 : 1;
  }
  if (!interaction_files.empty()) {
    const bool measured = RunInteractions(screen, program, server.display, interaction_files);
    screen.Close();
    StopXvfb(server);
    return measured ? 0 : 1;
  }
  const std::string folder = MakePrivateFolder("tarvik-gui-latency");
  if (folder.empty()) {
    screen.Close();
    StopXvfb(server);
    return 1;
  }

  const int sizes[] = {100, 1000, 10000};
  Measures measures[3];
  bool ok = true;
  try {
    for (int i = 0; i < 3 && ok; ++i) {
      const Design design = Generate(folder, sizes[i]);
      ok = !design.file.empty() && Measure(screen, program, server.display, design, 0.5f, true,
                                           every_change, kSmallEditQuietMs, &measures[i]);
    }
  } catch (const MeasureNotTaken& failure) {
    std::fprintf(stderr, "gui_latency: the measure \"%s\" could not be taken: %s\n",
                 failure.measure.c_str(), failure.reason.c_str());
    ok = false;
  }
  if (ok) {
    std::printf("%-26s %10s %10s %10s   (ms from the input to the end of the redraw)\n", "measure",
                "100", "1,000", "10,000");
    auto line = [&](const char* name, double Measures::*field) {
      std::printf("%-26s %10.1f %10.1f %10.1f   ratio %.2f\n", name, measures[0].*field,
                  measures[1].*field, measures[2].*field,
                  measures[0].*field > 0 ? measures[2].*field / measures[0].*field : 0.0);
    };
    line("select click", &Measures::click);
    line("transformation pop-up", &Measures::popup);
    line("Delete Path", &Measures::delete_path);
    line("first edit after opening", &Measures::first_edit);
    line("File, Save", &Measures::save);

    // The large design at the opening zoom, where a quarter of the map area shows.
    const Design large = Generate(folder, largest);
    Measures big;
    try {
      ok = !large.file.empty() && Measure(screen, program, server.display, large, 1.0f, false,
                                          every_change, kLargeEditQuietMs, &big);
    } catch (const MeasureNotTaken& failure) {
      std::fprintf(stderr, "gui_latency: the measure \"%s\" could not be taken on %d figures: %s\n",
                   failure.measure.c_str(), largest, failure.reason.c_str());
      ok = false;
    }
    if (ok) {
      std::printf(
          "%d figures: first edit after opening %.1f ms, Delete Path later %.1f ms, File, Save "
          "%.1f ms [%.1f-%.1f]\n",
          largest, big.first_edit, big.delete_path, big.save, big.save_least, big.save_most);
    }
  }
  if (ok) {
    std::vector<double> starts;
    for (int i = 0; i < kRepeats && ok; ++i) {
      Program editor(screen, program, server.display);
      starts.push_back(editor.StartUp());
      ok = starts.back() >= 0;
    }
    if (ok) {
      std::printf("start-up without a design: %.1f ms\n", Median(starts));
    } else {
      std::fprintf(stderr, "gui_latency: the measure \"start-up\" could not be taken: %s\n",
                   "nothing was drawn");
    }
  }

  screen.Close();
  StopXvfb(server);
  std::error_code ignored;
  if (keep)
    std::printf("the designs are kept in %s\n", folder.c_str());
  else
    std::filesystem::remove_all(folder, ignored);
  return ok ? 0 : 1;
}
