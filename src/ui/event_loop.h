// The program's one event loop, in place of the toolkit's fl_do_forms.
//
// The toolkit does not run an object's callback when the object fires: it queues the object and
// runs the queued callbacks one at a time between passes over the X events. fl_do_forms makes
// each of those passes wait for X input for up to 150 ms when no event is at hand,
// so that a queue of callbacks (one for each key typed into a field that reports every change)
// drains at that pace, and a menu item chosen after a burst of keys waits behind them until other
// input happens to wake the loop. Its idle wait is also a select() on the X connection, which
// sleeps out the whole wait while events already read into Xlib's queue are waiting.
//
// NextFormsObject runs every queued callback and every queued event before it waits, and waits
// only on the X connection with nothing read and nothing queued. The toolkit's own modal waits
// (fl_do_only_forms, which its file selector runs) are given the same loop (event_loop.cc).
#ifndef TARVIK_UI_EVENT_LOOP_H
#define TARVIK_UI_EVENT_LOOP_H

#include <forms.h>

// What fl_do_forms returns: the next object that fired and has no callback of its own (or
// FL_EVENT), after running the callbacks of those that have one; null once the display is gone.
FL_OBJECT* NextFormsObject();

#endif
