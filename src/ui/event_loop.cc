#include "ui/event_loop.h"

#include <X11/Xlib.h>
#include <poll.h>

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

}  // namespace

FL_OBJECT* NextFormsObject() {
  for (;;) {
    // Runs queued callbacks and handles the events at hand, waiting for none.
    FL_OBJECT* object = fl_check_forms();
    Display* display = fl_get_display();
    if (object != nullptr || display == nullptr) return object;
    // QueuedAfterFlush sends what the program drew and reads what has arrived: a wait begins only
    // with Xlib's queue empty, so every event that comes later wakes it.
    if (fli_object_qtest() == nullptr && XEventsQueued(display, QueuedAfterFlush) == 0)
      WaitForServer(display);
  }
}
