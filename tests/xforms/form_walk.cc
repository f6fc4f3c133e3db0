// GoogleTest before the toolkit and Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "xforms/form_walk.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/gui_harness.h"

namespace {

// How the toolkit places a label (measured on its drawing): a label aligned to the left or
// right edge of the space it is drawn in starts this far in from that edge, inside the object or
// beside it; a label above or below an object starts at the object's edge.
constexpr int kToolkitLabelMargin = 5;
// What a label needs around it to read as a word of its own: this much free space on either side
// before a border, a neighbour or another label.
constexpr int kClearance = 2;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
};

bool Intersect(const Rect& a, const Rect& b) {
  return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

bool Within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.Right() <= outer.Right() && inner.y >= outer.y &&
         inner.Bottom() <= outer.Bottom();
}

Rect Inset(const Rect& r, int by) { return {r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

Rect Widened(const Rect& r, int by) { return {r.x - by, r.y, r.w + 2 * by, r.h}; }

Rect Box(const FL_OBJECT* object) { return {object->x, object->y, object->w, object->h}; }

// Group marks have no place of their own; the parts of a composite object (a browser's scroll
// bars, their arrow buttons) are drawn by it inside its box.
bool IsGroupMarkOrPart(const FL_OBJECT* object) {
  return object->objclass == FL_BEGIN_GROUP || object->objclass == FL_END_GROUP ||
         object->parent != nullptr;
}

bool HasLabel(const FL_OBJECT* object) {
  // A label starting with '@' is a drawn symbol, scaled to its object, not text.
  return object->label != nullptr && object->label[0] != '\0' && object->label[0] != '@' &&
         !IsGroupMarkOrPart(object);
}

// Objects that something drawn on the form can run into.
bool IsObstacle(const FL_OBJECT* object) {
  // A hidden object is not drawn: inputs that stand in one place by turns do not meet.
  if (IsGroupMarkOrPart(object) || object->w <= 0 || object->h <= 0 || !object->visible)
    return false;
  return !(object->objclass == FL_BOX && object->boxtype == FL_NO_BOX);
}

// Boxes and frames that other objects stand on: a label may lie on one, inside its border.
bool IsBackdrop(const FL_OBJECT* object) {
  return object->objclass == FL_BOX || object->objclass == FL_FRAME ||
         object->objclass == FL_LABELFRAME;
}

// The part of a backdrop that is free to draw on: a frame object draws its lines outside its
// box, a box draws its border inside.
Rect Interior(const FL_OBJECT* backdrop) {
  if (backdrop->objclass == FL_FRAME || backdrop->objclass == FL_LABELFRAME) return Box(backdrop);
  return Inset(Box(backdrop), std::abs(backdrop->bw));
}

bool LabelInside(const FL_OBJECT* object) {
  return (object->align & FL_ALIGN_INSIDE) != 0 ||
         (object->align & ~FL_ALIGN_INSIDE) == FL_ALIGN_CENTER;
}

// The room a light, round or check button's indicator takes before a centred label, which the
// toolkit then draws from the left after it (measured on its drawing, rounded up): the light is
// as wide whatever the button's height, the circle and the check box grow with it.
int IndicatorRoom(const FL_OBJECT* object) {
  switch (object->objclass) {
    case FL_LIGHTBUTTON:
      return 24;
    case FL_ROUNDBUTTON:
    case FL_ROUND3DBUTTON:
    case FL_CHECKBUTTON:
      return object->h + 3;
    default:
      return 0;
  }
}

// Where the toolkit draws the object's label text.
Rect LabelRect(const FL_OBJECT* object) {
  // A shown shortcut puts a '\b' before the underlined letter; it takes no room.
  std::string text = object->label;
  text.erase(std::remove(text.begin(), text.end(), '\b'), text.end());
  int width = 0, height = 0;
  fl_get_string_dimension(object->lstyle, object->lsize, text.c_str(),
                          static_cast<int>(text.size()), &width, &height);
  const int align = object->align & ~FL_ALIGN_INSIDE;
  const bool left = (align & FL_ALIGN_LEFT) != 0;
  const bool right = (align & FL_ALIGN_RIGHT) != 0;
  const bool top = (align & FL_ALIGN_TOP) != 0;
  const bool bottom = (align & FL_ALIGN_BOTTOM) != 0;
  const Rect box = Box(object);
  Rect label{box.x + (box.w - width) / 2, box.y + (box.h - height) / 2, width, height};
  if (align == FL_ALIGN_CENTER && IndicatorRoom(object) > 0) {
    // Drawn from the left, after the light, circle or check box.
    label.x = box.x + IndicatorRoom(object);
    return label;
  }
  if (LabelInside(object)) {
    if (left) label.x = box.x + kToolkitLabelMargin;
    if (right) label.x = box.Right() - kToolkitLabelMargin - width;
    if (top) label.y = box.y;
    if (bottom) label.y = box.Bottom() - height;
    return label;
  }
  if (top || bottom) {
    label.y = top ? box.y - height : box.Bottom();
    if (left) label.x = box.x;
    if (right) label.x = box.Right() - width;
  } else if (left) {
    label.x = box.x - kToolkitLabelMargin - width;
  } else if (right) {
    label.x = box.Right() + kToolkitLabelMargin;
  }
  return label;
}

std::string Describe(const FL_OBJECT* object) {
  std::ostringstream text;
  text << '"' << object->label << "\" (style " << object->lstyle << " size " << object->lsize
       << " class " << object->objclass << " at " << object->x << "," << object->y << " "
       << object->w << "x" << object->h << ")";
  return text.str();
}

std::string Name(const FL_OBJECT* object) {
  if (HasLabel(object)) return '"' + std::string(object->label) + '"';
  std::ostringstream text;
  text << "the object of class " << object->objclass << " at " << object->x << "," << object->y;
  return text.str();
}

void CheckLabel(FL_FORM* form, FL_OBJECT* object, std::vector<std::string>& faults) {
  const Rect text = LabelRect(object);
  // The text itself with the clearance it needs on either side.
  const Rect needed = Widened(text, kClearance);
  if (LabelInside(object)) {
    const Rect box = Box(object);
    const Rect room = Inset(box, std::abs(object->bw) + kClearance);
    if (text.x < room.x || text.Right() > room.Right() || text.h > box.h) {
      std::ostringstream fault;
      fault << Describe(object) << ": " << text.w << " pixels of text, " << room.w
            << " pixels of room inside";
      faults.push_back(fault.str());
    }
  }
  if (!Within(needed, {0, 0, form->w, form->h}))
    faults.push_back(Describe(object) + ": runs off the form");

  for (FL_OBJECT* other = form->first; other != nullptr; other = other->next) {
    if (other == object) continue;
    if (IsObstacle(other) && Intersect(needed, Box(other))) {
      const bool on_backdrop = IsBackdrop(other) && Within(needed, Interior(other));
      if (!on_backdrop) faults.push_back(Describe(object) + ": runs into " + Name(other));
    }
    if (HasLabel(other) && other->visible && Intersect(needed, LabelRect(other)))
      faults.push_back(Describe(object) + ": runs into the label of " + Name(other));
  }
}

using Clock = std::chrono::steady_clock;

// Lets the toolkit handle what the X server sent for a while.
void HandleEvents(int milliseconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    XSync(fl_get_display(), False);
    fl_check_forms();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool Viewable(FL_FORM* form) {
  if (form->window == 0) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_get_display(), form->window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

GuiHarness* gHarness = nullptr;

// Stops the toolkit and the X server after the last test.
class ToolkitEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (fl_get_display() != nullptr) fl_finish();
    delete gHarness;
    gHarness = nullptr;
  }
};

const ::testing::Environment* const kToolkitEnvironment =
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

bool ToolkitReady(std::string& error) {
  static bool started = false;
  static std::string start_error;
  if (!started) {
    started = true;
    gHarness = new GuiHarness(true);
    if (!gHarness->Ready()) {
      start_error = gHarness->Error();
    } else {
      std::string program = "tarvik-xforms-tests";
      std::string option = "-display";
      std::string display = gHarness->Display();
      char* argv[] = {&program[0], &option[0], &display[0], nullptr};
      int argc = 3;
      if (fl_initialize(&argc, argv, "Tarvik", nullptr, 0) == nullptr)
        start_error = "the toolkit cannot open display " + display;
    }
  }
  error = start_error;
  return error.empty();
}

std::vector<std::string> LabelsNotShownWhole(FL_FORM* form) {
  std::vector<std::string> faults;
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
    if (HasLabel(object) && object->visible) CheckLabel(form, object, faults);
  return faults;
}

std::vector<std::string> MiddleClickEveryTextField(FL_FORM* form) {
  std::vector<std::string> clicked;
  const bool was_shown = form->visible == FL_VISIBLE;
  if (!was_shown) fl_show_form(form, FL_PLACE_CENTER, FL_NOBORDER, "Form walk");
  for (int i = 0; i < 100 && !Viewable(form); ++i) HandleEvents(20);
  HandleEvents(100);
  // Twice round, so that each field is also clicked after every other one: a click in one field
  // can change what the next click finds to paste.
  for (int round = 0; round < 2; ++round) {
    for (FL_OBJECT* object = form->first; object != nullptr; object = object->next) {
      if (object->objclass != FL_INPUT || !object->visible || IsGroupMarkOrPart(object)) continue;
      gHarness->Xdotool({"mousemove", "--window", std::to_string(form->window),
                         std::to_string(object->x + object->w / 2),
                         std::to_string(object->y + object->h / 2), "click", "2"});
      HandleEvents(150);
      if (round == 0) clicked.push_back(object->label != nullptr ? object->label : "");
    }
  }
  if (!was_shown) {
    fl_hide_form(form);
    HandleEvents(50);
  }
  return clicked;
}

std::vector<std::string> WalkForm(FL_FORM* form) {
  MiddleClickEveryTextField(form);
  return LabelsNotShownWhole(form);
}
