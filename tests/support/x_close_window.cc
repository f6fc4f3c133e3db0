/*
 * Sends one close message over a connection opened just for it. Errors come back through an Xlib
 * handler, which can only leave its finding in a file-wide flag.
 */
#include "support/x_close_window.h"

#include <X11/Xlib.h>

namespace {

bool gXRequestFailed = false;

// Xlib's default handler ends the process on any error, e.g. when the window is already gone.
int NoteXError(Display*, XErrorEvent*) {
  gXRequestFailed = true;
  return 0;
}

}  // namespace

bool RequestWindowClose(const std::string& display_name, unsigned long window) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = display;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;

  // Clears what an earlier call may have left.
  gXRequestFailed = false;
  XErrorHandler previous = XSetErrorHandler(NoteXError);
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  // XSendEvent only queues the request; this round trip brings in any error while NoteXError is
  // still installed.
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return sent != 0 && !gXRequestFailed;
}
