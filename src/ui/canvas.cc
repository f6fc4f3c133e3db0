// The toolkit side of the canvas: X events become calls of the canvas's input and view
// operations (controllers/canvas_input.h, display/canvas_view.h), and those move the main form's
// scroll bars, "Scale" and "Editing Mode" choices and tool buttons through the host below.
#include "ui/canvas.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <forms.h>

#include "controllers/canvas_input.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"
#include "display/presentation.h"
#include "seam/main_window.h"
#include "ui/main_form.h"
#include "ui/toolkit_text.h"
#include "ui/xf_presentation.h"

namespace {

// The fitted percentage is the twelfth item of the "Scale" choice.
constexpr int kFittedScaleItem = 12;

MainForm* gCanvasForm = nullptr;
// The screen back-end; gPresentation is it except while a file is drawn.
XfPresentation* gScreen = nullptr;

class XfCanvasHost : public CanvasHost {
 public:
  void SetScrollBar(bool horizontal, double max, double size) override {
    FL_OBJECT* bar = ScrollBar(horizontal);
    if (bar == nullptr) return;
    fl_set_scrollbar_bounds(bar, 0.0, max);
    fl_set_scrollbar_size(bar, size);
  }

  void SetScrollValue(bool horizontal, double value) override {
    FL_OBJECT* bar = ScrollBar(horizontal);
    if (bar != nullptr) fl_set_scrollbar_value(bar, value);
  }

  void ShowScaleItem(int item) override {
    FL_OBJECT* scale = Object(&MainForm::scale);
    if (scale != nullptr && fl_get_choice(scale) != item) fl_set_choice(scale, item);
  }

  void ShowFittedScale(const std::string& text) override {
    FL_OBJECT* scale = Object(&MainForm::scale);
    if (scale == nullptr) return;
    if (fl_get_choice_maxitems(scale) >= kFittedScaleItem)
      fl_replace_choice(scale, kFittedScaleItem, text.c_str());
    else
      fl_addto_choice(scale, text.c_str());
    fl_set_choice(scale, kFittedScaleItem);
  }

  void RemoveFittedScale() override {
    FL_OBJECT* scale = Object(&MainForm::scale);
    if (scale != nullptr && fl_get_choice_maxitems(scale) >= kFittedScaleItem)
      fl_delete_choice(scale, kFittedScaleItem);
  }

  void SetWindowSize(int w, int h) override {
    if (gScreen != nullptr) gScreen->SetWindowSize(w, h);
  }

  void ResizeBackPixmap(int w, int h) override {
    if (gScreen != nullptr) gScreen->Resize(w, h);
  }

  void SelectFontForScale(float scale) override {
    if (gScreen != nullptr) gScreen->SelectFontForScale(scale);
  }

  void PressToolButton(int tool) override {
    FL_OBJECT* buttons[3] = {Object(&MainForm::component_tool), Object(&MainForm::path_tool),
                             Object(&MainForm::select_tool)};
    for (int i = 0; i < 3; ++i) {
      if (buttons[i] == nullptr || i + 1 == tool) continue;
      fl_set_button(buttons[i], 0);
    }
    FL_OBJECT* pressed = tool >= 1 && tool <= 3 ? buttons[tool - 1] : nullptr;
    if (pressed == nullptr) return;
    fl_set_button(pressed, 1);
    fl_trigger_object(pressed);
  }

  void ShowEditingMode(int item) override {
    FL_OBJECT* mode = Object(&MainForm::editing_mode);
    if (mode != nullptr) fl_set_choice(mode, item);
  }

 private:
  static FL_OBJECT* Object(FL_OBJECT* MainForm::*member) {
    return gCanvasForm != nullptr ? gCanvasForm->*member : nullptr;
  }

  static FL_OBJECT* ScrollBar(bool horizontal) {
    return Object(horizontal ? &MainForm::horizontal_scroll : &MainForm::vertical_scroll);
  }
};

XfCanvasHost gHost;

// ---- A long piece of work: the program is single-threaded, so while the work goes on the
// window is kept alive from inside it.

using Clock = std::chrono::steady_clock;
constexpr auto kLongWorkShownAfter = std::chrono::seconds(1);

struct LongWork {
  int depth = 0;  // nested pieces of work count as one
  bool shown = false;
  std::string what;
  Clock::time_point start;
};
LongWork gLongWork;

Window CanvasWindow() {
  return gCanvasForm != nullptr && gCanvasForm->canvas != nullptr
             ? fl_get_canvas_id(gCanvasForm->canvas)
             : None;
}

void SetBusyPointer(bool busy) {
  FL_FORM* form = gCanvasForm != nullptr ? gCanvasForm->form : nullptr;
  if (form == nullptr || form->window == None) return;
  for (Window window : {form->window, CanvasWindow()}) {
    if (window == None) continue;
    if (busy)
      fl_set_cursor(window, XC_watch);
    else
      fl_reset_cursor(window);
  }
}

// Answers the Expose events that came meanwhile from what the windows hold: the canvas from its
// back pixmap, a form by drawing its objects. No callback runs.
void RedrawUncovered() {
  Display* display = fl_get_display();
  if (display == nullptr) return;
  const Window canvas = CanvasWindow();
  bool canvas_exposed = false;
  std::set<FL_FORM*> forms;
  XEvent event;
  while (XCheckMaskEvent(display, ExposureMask, &event)) {
    if (event.type != Expose) continue;
    if (canvas != None && event.xexpose.window == canvas) {
      canvas_exposed = true;
    } else if (FL_FORM* form = fl_win_to_form(event.xexpose.window)) {
      forms.insert(form);
    }
  }
  if (canvas_exposed && gScreen != nullptr) gScreen->Refresh();
  for (FL_FORM* form : forms) fl_redraw_form(form);
  XFlush(display);
}

int CanvasExposeHandler(FL_OBJECT*, Window, int, int, XEvent*, void*) {
  if (gScreen != nullptr) gScreen->Refresh();
  return 0;
}

int CanvasConfigureHandler(FL_OBJECT* canvas, Window, int, int, XEvent*, void*) {
  FL_Coord x = 0, y = 0, w = 0, h = 0;
  fl_get_object_geometry(canvas, &x, &y, &w, &h);
  UpdateCanvasGeometry(w, h);
  return 0;
}

int CanvasKeyHandler(FL_OBJECT*, Window, int, int, XEvent* event, void*) {
  char text[10];
  KeySym keysym = NoSymbol;
  XLookupString(&event->xkey, text, sizeof text, &keysym, nullptr);
  HandleCanvasKey(KeyForSymbol(keysym), (event->xkey.state & ShiftMask) != 0);
  return 0;
}

int CanvasButtonHandler(FL_OBJECT*, Window, int, int, XEvent* event, void*) {
  const XButtonEvent& button = event->xbutton;
  if (event->type == ButtonPress) {
    HandleCanvasPress(static_cast<int>(button.button), button.x, button.y,
                      static_cast<std::uint32_t>(button.time), (button.state & ShiftMask) != 0,
                      (button.state & ControlMask) != 0);
  } else {
    HandleCanvasRelease(static_cast<int>(button.button), button.x, button.y);
  }
  return 0;
}

int CanvasMotionHandler(FL_OBJECT*, Window window, int, int, XEvent* event, void*) {
  // Only the latest position matters: the motion events queued behind this one are taken
  // now, so that a slow redraw never falls behind the pointer.
  // Only motion events right behind this one are taken, so that a button release keeps its
  // place in the order of events.
  XEvent latest = *event;
  Display* display = event->xmotion.display;
  while (XPending(display) > 0) {
    XEvent next;
    XPeekEvent(display, &next);
    if (next.type != MotionNotify || next.xmotion.window != window) break;
    XNextEvent(display, &latest);
  }
  HandleCanvasMotion(latest.xmotion.x, latest.xmotion.y);
  return 0;
}

}  // namespace

void InstallCanvasHandlers(MainForm* form) {
  gCanvasForm = form;
  SetCanvasHost(&gHost);
  if (form == nullptr || form->canvas == nullptr) return;
  FL_OBJECT* canvas = form->canvas;
  fl_add_canvas_handler(canvas, Expose, CanvasExposeHandler, form);
  fl_add_canvas_handler(canvas, ConfigureNotify, CanvasConfigureHandler, form);
  fl_add_canvas_handler(canvas, KeyPress, CanvasKeyHandler, form);
  fl_add_canvas_handler(canvas, ButtonPress, CanvasButtonHandler, form);
  fl_add_canvas_handler(canvas, ButtonRelease, CanvasButtonHandler, form);
  fl_add_canvas_handler(canvas, MotionNotify, CanvasMotionHandler, form);
}

void CreateCanvasPresentation(MainForm* form) {
  if (form == nullptr || form->canvas == nullptr) return;
  gCanvasForm = form;
  SetCanvasHost(&gHost);
  Display* display = fl_get_display();
  const Window window = fl_get_canvas_id(form->canvas);
  const int depth = fl_get_visual_depth();
  XfScreen screen;
  screen.display = display;
  screen.window = window;
  screen.back_pixmap =
      XCreatePixmap(display, window, static_cast<unsigned>(gCanvasWidth),
                    static_cast<unsigned>(gCanvasHeight), static_cast<unsigned>(depth));
  screen.depth = depth;
  screen.pixel = [](int index) { return fl_get_pixel(static_cast<FL_COLOR>(index)); };
  std::unique_ptr<XfPresentation> presentation =
      XfPresentation::Create(screen, gCanvasWidth, gCanvasHeight);
  if (presentation == nullptr) {
    // Not even the "fixed" font: the message is out, and the canvas cannot draw a label.
    std::exit(1);
  }
  gScreen = presentation.release();  // lives as long as the process
  gPresentation = gScreen;
  gScreen->Clear();
  gScreen->SelectFontForScale(gScale);
  // The scroll bars and the drawn area follow the canvas as the form laid it out; later sizes
  // come with ConfigureNotify.
  FL_Coord x = 0, y = 0, w = 0, h = 0;
  fl_get_object_geometry(form->canvas, &x, &y, &w, &h);
  UpdateCanvasGeometry(w, h);
}

void OnMainScale(FL_OBJECT* object, long) {
  gZoomItem = fl_get_choice(object);
  SetZoom(gZoomItem);
}

void OnMainHorizontalScroll(FL_OBJECT* object, long) {
  OnHorizontalScroll(fl_get_scrollbar_value(object), 0);
}

void OnMainVerticalScroll(FL_OBJECT* object, long) {
  OnVerticalScroll(fl_get_scrollbar_value(object), 0);
}

void IgnoreObjectEvent(FL_OBJECT*, long) {}

void BeginLongWork(const std::string& what) {
  if (gLongWork.depth++ > 0) return;
  gLongWork.shown = false;
  gLongWork.what = what;
  gLongWork.start = Clock::now();
}

void LongWorkGoesOn() {
  if (gLongWork.depth == 0) return;
  if (!gLongWork.shown) {
    if (Clock::now() - gLongWork.start < kLongWorkShownAfter) return;
    gLongWork.shown = true;
    FL_FORM* form = gCanvasForm != nullptr ? gCanvasForm->form : nullptr;
    if (form != nullptr)
      fl_set_form_title(form, ToolkitFileName("Tarvik : " + gLongWork.what + " ...").c_str());
    SetBusyPointer(true);
  }
  RedrawUncovered();
}

void EndLongWork() {
  if (gLongWork.depth == 0 || --gLongWork.depth > 0) return;
  if (!gLongWork.shown) return;
  gLongWork.shown = false;
  SetBusyPointer(false);
  UpdateWindowTitle();
  if (Display* display = fl_get_display()) XFlush(display);
}

void RedrawCanvas() {
  FL_FORM* form = gCanvasForm != nullptr ? gCanvasForm->form : nullptr;
  // A file back-end draws without the window; the screen one is frozen meanwhile so that the
  // toolkit repaints nothing in between.
  const bool freeze = form != nullptr && gPresentation == gScreen;
  if (freeze) fl_freeze_form(form);
  DrawCanvasContents(gPresentation);
  if (freeze) fl_unfreeze_form(form);
}
