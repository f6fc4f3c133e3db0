// Redraw time of generated maps through the screen back-end, on a private Xvfb server.
//
// Maps of about 100, 1,000 and 10,000 element figures (paths of ten points, and a component
// reference for every fifty figures) are drawn whole at 25 %, where the entire map area is in
// the window, so every figure is drawn. Printed: the time per figure of one redraw for each size,
// and the time of one full redraw of the 1,000-figure map, with the 60 Hz frame for comparison.
//
// The program draws with the model and the screen back-end only; the toolkit-facing functions
// that the model may call are answered here by doing nothing.
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/colour_table.h"
#include "display/presentation.h"
#include "paths/transformation_manager.h"
#include "ui/xf_presentation.h"

#include "generated_map.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// ---- A private X server

struct Server {
  pid_t pid = -1;
  std::string display;
};

Server StartXvfb() {
  Server server;
  int ready[2];
  if (pipe2(ready, O_CLOEXEC) != 0) return server;
  const int child_fd = ready[1] == 3 ? 4 : 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], child_fd);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string fd_text = std::to_string(child_fd);
  std::vector<std::string> args{"Xvfb", "-displayfd",   fd_text,     "-screen",
                                "0",    "1280x1024x24", "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&server.pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ready[1]);
  if (spawned != 0) {
    server.pid = -1;
    close(ready[0]);
    return server;
  }
  std::string number;
  for (;;) {
    pollfd readable{ready[0], POLLIN, 0};
    if (poll(&readable, 1, 20000) <= 0) break;
    char c = 0;
    if (read(ready[0], &c, 1) <= 0 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) server.display = ":" + number;
  return server;
}

void StopXvfb(Server& server) {
  if (server.pid <= 0) return;
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  server.pid = -1;
}

// Seconds per redraw of the current map, the server's work included.
double TimeRedraw(Display* display, Presentation* presentation, int repeats) {
  DrawCanvasContents(presentation);  // the first redraw lays the splines out
  XSync(display, False);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < repeats; ++i) DrawCanvasContents(presentation);
  XSync(display, False);
  return std::chrono::duration<double>(Clock::now() - start).count() / repeats;
}

}  // namespace

int main() {
  Server server = StartXvfb();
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
  double full_1000 = 0;
  std::printf("%10s %10s %14s %16s\n", "figures", "paths", "redraw (ms)", "per figure (us)");
  for (int i = 0; i < 3; ++i) {
    Map* map = MakeMap(*editor, sizes[i], "map" + std::to_string(sizes[i]));
    const int figures = map->Figures()->Size();
    const int repeats = sizes[i] >= 10000 ? 20 : (sizes[i] >= 1000 ? 100 : 500);
    const double seconds = TimeRedraw(display, presentation.get(), repeats);
    per_figure[i] = seconds / figures;
    if (sizes[i] == 1000) full_1000 = seconds;
    std::printf("%10d %10d %14.3f %16.3f\n", figures, map->Paths()->Size(), seconds * 1e3,
                per_figure[i] * 1e6);
  }
  std::printf("\nper-figure time at 10,000 / at 100: %.2f (goal: at most 1.5)\n",
              per_figure[2] / per_figure[0]);
  std::printf("one full redraw of the 1,000-figure map: %.3f ms (a 60 Hz frame is 16.667 ms)\n",
              full_1000 * 1e3);

  delete editor;
  gPresentation = nullptr;
  presentation.reset();
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  StopXvfb(server);
  return 0;
}
