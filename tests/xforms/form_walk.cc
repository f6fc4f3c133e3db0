// GoogleTest before the toolkit and Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "xforms/form_walk.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

#include "collections/text_encoding.h"
#include "support/gui_harness.h"
#include "ui/forms/form_parts.h"

namespace {

// How the toolkit places a label (measured on its drawing): a label aligned to the left or
// right edge of the space it is drawn in starts this far in from that edge, inside the object or
// beside it; a label above or below an object starts at the object's edge.
constexpr int kToolkitLabelMargin = 5;
// What a label needs around it to read as a word of its own: this much free space on either side
// before a border or a neighbour.
constexpr int kClearance = 2;
// A text drawn inside a box with a border keeps this much room from the border on either side:
// closer, it seems to touch the border or run over it.
constexpr int kInsideRoom = 3;
// A label keeps this much room from the window's edges: closer, it seems to touch them.
constexpr int kWindowMargin = 5;
// Two labels side by side with no border between them, one of several words, stand this many
// blanks of their font apart: closer, they read as one text ("Replace References To With
// References To").
constexpr int kBlanksBetweenLabels = 2;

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

// Objects that something drawn on the form can run into. A box or text without a box draws only
// its label, which is measured as a label.
bool IsObstacle(const FL_OBJECT* object) {
  // A hidden object is not drawn: inputs that stand in one place by turns do not meet.
  if (IsGroupMarkOrPart(object) || object->w <= 0 || object->h <= 0 || !object->visible)
    return false;
  return !((object->objclass == FL_BOX || object->objclass == FL_TEXT) &&
           object->boxtype == FL_NO_BOX);
}

// Boxes and frames that other objects stand on: a label may lie on one, inside its border.
bool IsBackdrop(const FL_OBJECT* object) {
  return object->objclass == FL_BOX || object->objclass == FL_FRAME ||
         object->objclass == FL_LABELFRAME;
}

// The part of a backdrop that is free to draw on: inside the border a box draws, or the lines a
// frame draws along its edges.
Rect Interior(const FL_OBJECT* backdrop) {
  return Inset(Box(backdrop), std::max(std::abs(backdrop->bw), 1));
}

bool LabelInside(const FL_OBJECT* object) {
  // A frame draws its label inside its lines, whatever the alignment says.
  return object->objclass == FL_FRAME || (object->align & FL_ALIGN_INSIDE) != 0 ||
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

bool DrawsBorder(const FL_OBJECT* object) {
  return object->boxtype != FL_NO_BOX && object->boxtype != FL_FLAT_BOX;
}

// The room inside an object for a text drawn in it, centred or from one side: clear of the
// border, if it draws one.
Rect RoomInside(const FL_OBJECT* object) {
  return Inset(Box(object),
               std::abs(object->bw) + (DrawsBorder(object) ? kInsideRoom : kClearance));
}

// A label that no border of its own object parts from a label beside it.
bool FreeLabel(const FL_OBJECT* object) { return !LabelInside(object) || !DrawsBorder(object); }

// How far apart two labels must stand side by side.
int GapBetweenLabels(const FL_OBJECT* a, const FL_OBJECT* b) {
  const bool words = std::string(a->label).find(' ') != std::string::npos ||
                     std::string(b->label).find(' ') != std::string::npos;
  if (!words || !FreeLabel(a) || !FreeLabel(b)) return kClearance;
  const int blank = std::max(fl_get_string_width(a->lstyle, a->lsize, " ", 1),
                             fl_get_string_width(b->lstyle, b->lsize, " ", 1));
  return kBlanksBetweenLabels * blank;
}

void CheckLabel(FL_FORM* form, FL_OBJECT* object, std::vector<std::string>& faults) {
  const Rect text = LabelRect(object);
  // The text itself with the clearance it needs on either side.
  const Rect needed = Widened(text, kClearance);
  if (LabelInside(object)) {
    const Rect box = Box(object);
    const Rect room = RoomInside(object);
    if (text.x < room.x || text.Right() > room.Right() || text.h > box.h) {
      std::ostringstream fault;
      fault << Describe(object) << ": " << text.w << " pixels of text, " << room.w
            << " pixels of room inside";
      faults.push_back(fault.str());
    }
  }
  if (!Within(text, Inset({0, 0, form->w, form->h}, kWindowMargin)))
    faults.push_back(Describe(object) + ": runs off the form or touches its edge");

  for (FL_OBJECT* other = form->first; other != nullptr; other = other->next) {
    if (other == object) continue;
    if (IsObstacle(other) && Intersect(needed, Box(other))) {
      const bool on_backdrop = IsBackdrop(other) && Within(needed, Interior(other));
      if (!on_backdrop) faults.push_back(Describe(object) + ": runs into " + Name(other));
    }
    if (!HasLabel(other) || !other->visible) continue;
    if (Intersect(Widened(text, GapBetweenLabels(object, other)), LabelRect(other)))
      faults.push_back(Describe(object) + ": runs into the label of " + Name(other));
  }
}

// A choice shows its chosen item inside its box: every item must fit there, in the font its
// items are drawn in.
void CheckChoiceItems(FL_OBJECT* choice, std::vector<std::string>& faults) {
  int style = 0, size = 0;
  if (!ChoiceItemFont(choice, style, size)) {
    faults.push_back(Name(choice) + ", a choice: its items' font was not set by MakeBoldChoice");
    return;
  }
  const Rect room = RoomInside(choice);
  for (int item = 1; item <= fl_get_choice_maxitems(choice); ++item) {
    std::string text = fl_get_choice_item_text(choice, item);
    // The blanks around an item only centre it.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    const int width = fl_get_string_width(style, size, text.c_str(), static_cast<int>(text.size()));
    if (width > room.w) {
      std::ostringstream fault;
      fault << Name(choice) << ", a choice " << choice->w << " pixels wide: its item \"" << text
            << "\" takes " << width << " pixels of text, " << room.w << " of room inside";
      faults.push_back(fault.str());
    }
  }
}

// Objects whose box is drawn. A round or check button without a box draws only its indicator and
// its label, which the label's measure covers.
bool DrawsBox(const FL_OBJECT* object) {
  // A frame keeps the kind of its lines apart from its box type, which is none.
  return IsObstacle(object) && (object->boxtype != FL_NO_BOX || object->objclass == FL_FRAME ||
                                object->objclass == FL_LABELFRAME);
}

// Two objects drawn over each other, or one standing partly out of the box or frame it sits on.
// An object may lie wholly on a backdrop, inside its border.
void CheckPlace(FL_FORM* form, FL_OBJECT* object, std::vector<std::string>& faults) {
  for (FL_OBJECT* other = object->next; other != nullptr; other = other->next) {
    if (!DrawsBox(other) || !Intersect(Box(object), Box(other))) continue;
    // Clear of the border, so that an object does not seem to stand on it.
    const bool on_object =
        IsBackdrop(object) && Within(Box(other), Inset(Interior(object), kClearance));
    const bool on_other =
        IsBackdrop(other) && Within(Box(object), Inset(Interior(other), kClearance));
    if (!on_object && !on_other) faults.push_back(Describe(object) + ": overlaps " + Name(other));
  }
  if (!Within(Box(object), {0, 0, form->w, form->h}))
    faults.push_back(Describe(object) + ": stands off the form");
}

bool IsButton(const FL_OBJECT* object) {
  switch (object->objclass) {
    case FL_BUTTON:
    case FL_LIGHTBUTTON:
    case FL_ROUNDBUTTON:
    case FL_ROUND3DBUTTON:
    case FL_CHECKBUTTON:
      return true;
    default:
      return false;
  }
}

// The smallest box or frame the object lies on: the group it belongs to on the form.
const FL_OBJECT* GroupOf(FL_FORM* form, const FL_OBJECT* object) {
  const FL_OBJECT* group = nullptr;
  for (const FL_OBJECT* other = form->first; other != nullptr; other = other->next) {
    if (other == object || !IsBackdrop(other) || !other->visible ||
        !Within(Box(object), Box(other)))
      continue;
    if (group == nullptr || other->w * other->h < group->w * group->h) group = other;
  }
  return group;
}

// Buttons of one kind in one group with labels in different fonts.
void CheckGroupFonts(FL_FORM* form, std::vector<std::string>& faults) {
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next) {
    if (!IsButton(object) || !HasLabel(object) || !object->visible) continue;
    for (FL_OBJECT* other = object->next; other != nullptr; other = other->next) {
      if (other->objclass != object->objclass || !HasLabel(other) || !other->visible ||
          GroupOf(form, other) != GroupOf(form, object))
        continue;
      if (other->lstyle != object->lstyle || other->lsize != object->lsize)
        faults.push_back(Describe(object) + ": in another font than " + Describe(other) +
                         " beside it");
    }
  }
}

using Clock = std::chrono::steady_clock;

GuiHarness* gHarness = nullptr;

}  // namespace

bool HandleEventsUntil(const std::function<bool()>& done) {
  return WaitUntil([&done] {
    XSync(fl_get_display(), False);
    fl_check_forms();
    return done();
  });
}

namespace {

// Lets the toolkit handle what the X server sent for a while: a time that must pass, a button
// held down or the double-click time.
void HandleEvents(int milliseconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    XSync(fl_get_display(), False);
    fl_check_forms();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The list being clicked, and how often it reached its dialog with the clicked line (its first)
// chosen: through its callback, or, a list without one, as the object the toolkit's loop returns.
// A call that finds no line chosen (a select browser lets go of its line at the release, before a
// quick click reaches the dialog) tells the dialog nothing.
FL_OBJECT* gClickedList = nullptr;
int gListCalls = 0;
void CountListCall(FL_OBJECT* list, long) {
  if (list == gClickedList && fl_isselected_browser_line(list, 1)) ++gListCalls;
}

// Lets the toolkit handle all that the X server has for it, once the server has taken what was
// sent to it (xdotool's input): a round trip brings every event the server sent, and what the
// toolkit does with them may bring more (a paste asks the selection's owner), so round trips go
// on until one brings nothing.
void HandlePendingEvents() {
  gHarness->Settle();
  Display* display = fl_get_display();
  const Clock::time_point end =
      Clock::now() + std::chrono::milliseconds(static_cast<long>(kGuiWaitSeconds * 1000));
  for (;;) {
    XSync(display, False);
    if (XPending(display) == 0 || Clock::now() >= end) return;
    while (XPending(display) > 0) {
      FL_OBJECT* returned = fl_check_forms();
      if (returned != nullptr) CountListCall(returned, 0);
    }
  }
}

std::vector<int> SelectedLines(FL_OBJECT* browser) {
  std::vector<int> lines;
  for (int line = 1; line <= fl_get_browser_maxline(browser); ++line)
    if (fl_isselected_browser_line(browser, line)) lines.push_back(line);
  return lines;
}

// The browser's horizontal scroll bar, which the toolkit shows while a line is wider than the
// browser's text area.
FL_OBJECT* HorizontalBar(FL_OBJECT* browser) {
  for (FL_OBJECT* part = browser->child; part != nullptr; part = part->nc)
    if (part->objclass == FL_SCROLLBAR && part->w > part->h) return part;
  return nullptr;
}

// A browser on the shown form whose lines are not all shown whole. A browser with more lines than
// it shows at once gives its vertical scroll bar room: the lines are measured with that bar
// shown, by blank lines added below them for the while.
void CheckBrowserLines(FL_OBJECT* browser, std::vector<std::string>& faults) {
  const int lines = fl_get_browser_maxline(browser);
  FL_OBJECT* bar = HorizontalBar(browser);
  if (ListScrollsAcross(browser)) {
    // Its lines may be wider than it: they show whole by scrolling, which its bar offers.
    if (bar == nullptr || !bar->visible)
      faults.push_back(Name(browser) +
                       ", a list that scrolls across: its horizontal scroll bar is not shown");
    return;
  }
  if (lines == 0 || bar == nullptr) return;
  const int added = std::max(fl_get_browser_screenlines(browser), 1) + 1;
  for (int i = 0; i < added; ++i) fl_add_browser_line(browser, "");
  fl_redraw_object(browser);
  HandlePendingEvents();
  if (bar->visible) {
    std::ostringstream fault;
    fault << Name(browser) << ", a browser " << browser->w
          << " pixels wide: a line is wider than it shows; its longest line is \"";
    std::string longest;
    for (int line = 1; line <= lines; ++line) {
      const char* text = fl_get_browser_line(browser, line);
      if (text != nullptr && std::string(text).size() > longest.size()) longest = text;
    }
    faults.push_back(fault.str() + longest + "\"");
  }
  for (int i = 0; i < added; ++i) fl_delete_browser_line(browser, lines + 1);
  fl_redraw_object(browser);
}

bool Viewable(FL_FORM* form) {
  if (form->window == 0) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_get_display(), form->window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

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

std::string WidestName(int length, int style, int size) {
  char widest = 'W';
  for (char c = ' '; c <= '~'; ++c) {
    if (fl_get_string_width(style, size, &c, 1) > fl_get_string_width(style, size, &widest, 1))
      widest = c;
  }
  return std::string(static_cast<std::size_t>(length), widest);
}

std::string WidestAccentedName(int length, int style, int size) {
  char widest = static_cast<char>(0xC0);
  for (int code = 0xC0; code <= 0xFF; ++code) {
    const char c = static_cast<char>(code);
    if (code == 0xD7 || code == 0xF7) continue;  // the signs of multiplication and division
    if (fl_get_string_width(style, size, &c, 1) > fl_get_string_width(style, size, &widest, 1))
      widest = c;
  }
  const std::string letter = Utf8FromLatin1(std::string_view(&widest, 1));
  std::string name;
  for (int i = 0; i < length; ++i) name += letter;
  return name;
}

std::vector<std::string> FormLargerThanTheScreen(FL_FORM* form) {
  if (form->w <= kSmallestScreenWidth && form->h <= kSmallestScreenHeight) return {};
  std::ostringstream fault;
  fault << "the form, " << form->w << " x " << form->h << " pixels, is larger than a screen of "
        << kSmallestScreenWidth << " x " << kSmallestScreenHeight;
  return {fault.str()};
}

std::vector<std::string> LabelsNotShownWhole(FL_FORM* form) {
  std::vector<std::string> faults;
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next) {
    if (HasLabel(object) && object->visible) CheckLabel(form, object, faults);
    if (object->objclass == FL_CHOICE && object->visible) CheckChoiceItems(object, faults);
    if (DrawsBox(object)) CheckPlace(form, object, faults);
  }
  CheckGroupFonts(form, faults);
  return faults;
}

namespace {

// Shows the form for `look` unless it is shown already, and hides it again afterwards.
void WhileShown(FL_FORM* form, const std::function<void()>& look) {
  const bool was_shown = form->visible == FL_VISIBLE;
  if (!was_shown) fl_show_form(form, FL_PLACE_CENTER, FL_NOBORDER, "Form walk");
  const Clock::time_point end =
      Clock::now() + std::chrono::milliseconds(static_cast<long>(kGuiWaitSeconds * 1000));
  for (HandlePendingEvents(); !Viewable(form) && Clock::now() < end; HandlePendingEvents())
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  look();
  if (!was_shown) {
    fl_hide_form(form);
    HandlePendingEvents();
  }
}

}  // namespace

std::vector<std::string> BrowserLinesNotShownWhole(FL_FORM* form) {
  std::vector<std::string> faults;
  WhileShown(form, [&] {
    for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
      if (object->objclass == FL_BROWSER && object->visible) CheckBrowserLines(object, faults);
  });
  return faults;
}

namespace {

// Lets the toolkit handle what the X server sent for a while, counting the clicked list's returns.
void HandleListEvents(int milliseconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    XSync(fl_get_display(), False);
    FL_OBJECT* returned = fl_check_forms();
    if (returned != nullptr) CountListCall(returned, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The callbacks a click on the list's first line brings, with the line deselected first: quick,
// the press and the release reach the toolkit together (a touchpad's tap); otherwise the button is
// held a moment, as a hand holds it. Waits out the list's double-click time afterwards, so that
// the next click is not taken for a second one.
int CallsOfAClick(FL_FORM* form, FL_OBJECT* list, bool quick) {
  int x = 0, y = 0, w = 0, h = 0;
  fl_get_browser_dimension(list, &x, &y, &w, &h);
  const std::string window = std::to_string(form->window);
  const std::string at_x = std::to_string(x + std::min(w / 2, 20));
  const std::string at_y = std::to_string(y + 4);
  fl_deselect_browser(list);
  HandlePendingEvents();
  gListCalls = 0;
  gClickedList = list;
  if (quick) {
    gHarness->Xdotool({"mousemove", "--window", window, at_x, at_y, "click", "1"});
  } else {
    gHarness->Xdotool({"mousemove", "--window", window, at_x, at_y});
    HandlePendingEvents();
    gHarness->Xdotool({"mousedown", "1"});
    HandleListEvents(200);
    gHarness->Xdotool({"mouseup", "1"});
  }
  HandlePendingEvents();
  gClickedList = nullptr;
  const int calls = gListCalls;
  // The list's lines are a part of it, which keeps the double-click time.
  unsigned long double_click = list->click_timeout;
  for (FL_OBJECT* part = list->child; part != nullptr; part = part->nc)
    double_click = std::max(double_click, part->click_timeout);
  HandleEvents(static_cast<int>(double_click) + 150);
  return calls;
}

// A list that a slow click reaches and a quick one does not. The list is clicked on a line of the
// walk's own, put on top for the while, active for the while and calling the walk back instead
// of its dialog.
void CheckQuickClick(FL_FORM* form, FL_OBJECT* list, std::vector<std::string>& faults) {
  const int top = fl_get_browser_topline(list);
  const std::vector<int> selected = SelectedLines(list);
  const bool active = list->active > 0;
  FL_CALLBACKPTR callback = list->object_callback;
  const long argument = list->argument;
  fl_insert_browser_line(list, 1, "line the walk clicks");
  fl_set_browser_topline(list, 1);
  if (!active) fl_activate_object(list);
  // A list with a callback calls the walk's instead; one without is returned by the loop.
  if (callback != nullptr) fl_set_object_callback(list, CountListCall, 0);
  const int slow = CallsOfAClick(form, list, false);
  const int quick = CallsOfAClick(form, list, true);
  if (callback != nullptr) fl_set_object_callback(list, callback, argument);
  if (!active) fl_deactivate_object(list);
  fl_deselect_browser(list);
  fl_delete_browser_line(list, 1);
  for (int line : selected) fl_select_browser_line(list, line);
  if (top > 0) fl_set_browser_topline(list, top);
  if (slow > 0 && quick == 0) {
    faults.push_back(Name(list) +
                     ", a list: a quick click (press and release at once) goes unnoticed, a "
                     "slower one calls back with its line chosen");
  }
}

}  // namespace

std::vector<std::string> ListsDeafToAQuickClick(FL_FORM* form) {
  std::vector<std::string> faults;
  WhileShown(form, [&] {
    for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
      if (object->objclass == FL_BROWSER && object->visible) CheckQuickClick(form, object, faults);
  });
  return faults;
}

void ClickInForm(FL_FORM* form, int x, int y, int button, bool twice) {
  std::vector<std::string> arguments = {
      "mousemove",       "--window",        std::to_string(form->window),
      std::to_string(x), std::to_string(y), "click"};
  if (twice) arguments.insert(arguments.end(), {"--repeat", "2", "--delay", "80"});
  arguments.push_back(std::to_string(button));
  gHarness->Xdotool(arguments);
}

void ForgetEveryCopy() {
  Display* display = fl_get_display();
  XSetSelectionOwner(display, XA_PRIMARY, None, CurrentTime);
  XDeleteProperty(display, DefaultRootWindow(display), XA_CUT_BUFFER0);
  XSync(display, False);
}

std::vector<std::string> MiddleClickEveryTextField(FL_FORM* form) {
  std::vector<std::string> clicked;
  // As on a display where nothing was ever copied: no program owns the selection and the cut
  // buffer is not there.
  ForgetEveryCopy();
  WhileShown(form, [&] {
    // Twice round, so that each field is also clicked after every other one: a click in one
    // field can change what the next click finds to paste.
    for (int round = 0; round < 2; ++round) {
      for (FL_OBJECT* object = form->first; object != nullptr; object = object->next) {
        if (object->objclass != FL_INPUT || !object->visible || IsGroupMarkOrPart(object)) continue;
        ClickInForm(form, object->x + object->w / 2, object->y + object->h / 2, 2);
        HandlePendingEvents();
        if (round == 0) clicked.push_back(object->label != nullptr ? object->label : "");
      }
    }
  });
  return clicked;
}

namespace {

// The box the walk waits for, and what it found there.
struct BoxWalk {
  FL_FORM* under = nullptr;  // the form whose button opened the box
  std::function<void(FL_FORM*)> answer;
  bool done = false;
  std::vector<std::string> faults;
};

BoxWalk* gBoxWalk = nullptr;

// What RunFromTheLoop runs next, and the button of a form never shown whose callback runs it.
std::function<void()> gLoopSteps;
FL_OBJECT* gStepsButton = nullptr;

void RunLoopSteps(FL_OBJECT*, long) {
  const std::function<void()> steps = std::move(gLoopSteps);
  gLoopSteps = nullptr;
  if (steps) steps();
}

void PressStepsButton(int, void*) { fl_trigger_object(gStepsButton); }

// The shown form of the program's whose window is under the pointer, and the pointer's place in
// it.
FL_FORM* FormUnderPointer(int& x, int& y) {
  Display* display = fl_get_display();
  Window root = 0, child = 0;
  int root_x = 0, root_y = 0;
  unsigned int mask = 0;
  if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y,
                     &mask) ||
      child == None)
    return nullptr;
  FL_FORM* form = fl_win_to_form(child);
  if (form == nullptr) return nullptr;
  Window ignored = 0;
  XTranslateCoordinates(display, DefaultRootWindow(display), form->window, root_x, root_y, &x, &y,
                        &ignored);
  return form;
}

// Run by the toolkit's timer while the box waits for its answer: walks the box once it is there.
void WalkTheBoxWhenShown(int, void*) {
  BoxWalk* walk = gBoxWalk;
  if (walk == nullptr || walk->done) return;
  int x = 0, y = 0;
  FL_FORM* box = FormUnderPointer(x, y);
  if (box == nullptr || box == walk->under || !Viewable(box)) {
    fl_add_timeout(20, WalkTheBoxWhenShown, nullptr);  // not shown yet
    return;
  }
  walk->done = true;
  RunFromTheLoop([walk, box, x, y] {
    bool field_under_pointer = false;
    for (FL_OBJECT* object = box->first; object != nullptr; object = object->next) {
      if (object->objclass == FL_INPUT && object->visible && x >= object->x &&
          x < object->x + object->w && y >= object->y && y < object->y + object->h)
        field_under_pointer = true;
    }
    if (!field_under_pointer) {
      std::ostringstream fault;
      fault << "the box opens with no text field under the pointer (at " << x << "," << y
            << "): a double click that opens it presses what is there";
      walk->faults.push_back(fault.str());
    }
    MiddleClickEveryTextField(box);
    if (walk->answer) {
      walk->answer(box);
    } else if (FL_OBJECT* cancel = ObjectLabelled(box, "Cancel")) {
      fl_trigger_object(cancel);
    } else {
      walk->faults.push_back("the box has no \"Cancel\"");
    }
  });
}

}  // namespace

void RunFromTheLoop(std::function<void()> steps) {
  if (gStepsButton == nullptr) {
    fl_bgn_form(FL_NO_BOX, 10, 10);
    gStepsButton = fl_add_button(FL_NORMAL_BUTTON, 0, 0, 10, 10, "");
    fl_set_object_callback(gStepsButton, RunLoopSteps, 0);
    fl_end_form();
  }
  gLoopSteps = std::move(steps);
  fl_add_timeout(20, PressStepsButton, nullptr);
}

FL_OBJECT* ObjectLabelled(FL_FORM* form, const std::string& label) {
  for (FL_OBJECT* object = form->first; object != nullptr; object = object->next)
    if (object->label != nullptr && label == object->label) return object;
  return nullptr;
}

std::vector<std::string> WalkBoxOpenedBy(FL_FORM* form, FL_OBJECT* button,
                                         const std::function<void(FL_FORM*)>& answer) {
  BoxWalk walk;
  walk.under = form;
  walk.answer = answer;
  gBoxWalk = &walk;
  fl_add_timeout(20, WalkTheBoxWhenShown, nullptr);
  ClickInForm(form, button->x + button->w / 2, button->y + button->h / 2, 1);
  // The box waits for its answer inside the toolkit's handling of the click, and is walked there.
  HandleEventsUntil([&walk] { return walk.done; });
  gBoxWalk = nullptr;
  if (!walk.done) walk.faults.push_back("no box opened");
  return walk.faults;
}

std::vector<std::string> WalkForm(FL_FORM* form) {
  MiddleClickEveryTextField(form);
  std::vector<std::string> faults = FormLargerThanTheScreen(form);
  for (std::string& fault : ListsDeafToAQuickClick(form)) faults.push_back(std::move(fault));
  for (std::string& fault : BrowserLinesNotShownWhole(form)) faults.push_back(std::move(fault));
  for (std::string& fault : LabelsNotShownWhole(form)) faults.push_back(std::move(fault));
  return faults;
}
