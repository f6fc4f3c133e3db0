#include "ui/event_loop.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <cstring>

// The toolkit's look at the head of its queue of fired objects, without taking it. It is not in
// the public header, but the library exports it, and nothing public tells whether callbacks are
// still queued: fl_check_forms answers null both when it ran one and when there was none.
extern "C" FL_OBJECT* fli_object_qtest(void);

namespace {

// The longest wait for input: the toolkit's own step for repeating what a held button does (a
// scroll bar's arrow) and for its timeouts, which it handles each time round.
constexpr int kLongestWaitMs = 50;

// Nothing queued anywhere: the program sleeps until the server sends something, or the step ends.
void WaitForServer(Display* display) {
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  poll(&connection, 1, kLongestWaitMs);
}

// The modifiers held when the event being handled happened, as a mask of ShiftMask and the rest.
unsigned int HeldModifiers(const XEvent& event) {
  switch (event.type) {
    case KeyPress:
    case KeyRelease:
      return event.xkey.state;
    case ButtonPress:
    case ButtonRelease:
      return event.xbutton.state;
    case MotionNotify:
      return event.xmotion.state;
    case EnterNotify:
    case LeaveNotify:
      return event.xcrossing.state;
    default:
      return 0;
  }
}

}  // namespace

// The toolkit tells whether Alt is held, when it reads a key for the shortcuts, by asking the
// server which keys are down now: a round trip for every key, and, for a key read late (typed
// faster than the program takes keys), the keyboard of that later moment. A letter typed before
// Alt+F was pressed then opened a menu, and an Alt+F read after Alt was let go typed an "f" into
// the field instead of opening the File menu. This definition takes the place of Xlib's for the
// whole program (the toolkit's only use of it is that question, and a button's wait for its
// shortcut key to be let go, which then ends at once): down are the keys of the modifiers held
// when the event being handled happened, as the event says, and no other key.
extern "C" int XQueryKeymap(Display* display, char keys_return[32]) {
  std::memset(keys_return, 0, 32);
  const XEvent* event = fl_last_event();
  const unsigned int held = event != nullptr ? HeldModifiers(*event) : 0;
  if (display == nullptr || (held & 0xFF) == 0) return 1;
  // Which keys are which modifiers changes only when the user remaps the keyboard's modifiers.
  static XModifierKeymap* modifiers = XGetModifierMapping(display);
  if (modifiers == nullptr) return 1;
  for (int modifier = 0; modifier < 8; ++modifier) {
    if ((held & (1u << modifier)) == 0) continue;
    for (int i = 0; i < modifiers->max_keypermod; ++i) {
      const KeyCode key = modifiers->modifiermap[modifier * modifiers->max_keypermod + i];
      if (key != 0) keys_return[key / 8] = static_cast<char>(keys_return[key / 8] | 1 << (key % 8));
    }
  }
  return 1;
}

namespace {

// Runs `check` (the toolkit's look at its queue and the events at hand, which never waits) until
// it returns an object, and waits on the X connection only with nothing read and nothing queued.
FL_OBJECT* WaitForObject(FL_OBJECT* (*check)()) {
  for (;;) {
    FL_OBJECT* object = check();
    Display* display = fl_get_display();
    if (object != nullptr || display == nullptr) return object;
    // QueuedAfterFlush sends what the program drew and reads what has arrived: a wait begins only
    // with Xlib's queue empty, so every event that comes later wakes it.
    if (fli_object_qtest() == nullptr && XEventsQueued(display, QueuedAfterFlush) == 0)
      WaitForServer(display);
  }
}

}  // namespace

FL_OBJECT* NextFormsObject() { return WaitForObject(fl_check_forms); }

// The toolkit's own modal waits (its file selector's above all) call this through the library's
// link to it: this definition takes the place of the toolkit's for the whole program, so that
// they take queued callbacks and events as the program's own loop does, and do not sleep while
// Xlib holds events. Like the toolkit's, it leaves events for other windows to the program.
FL_OBJECT* fl_do_only_forms() { return WaitForObject(fl_check_only_forms); }
