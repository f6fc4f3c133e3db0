#include "support/x_selection_owner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// Answers one request for the selection: the text as a STRING, the list of targets, or a refusal.
void Answer(Display* display, const XSelectionRequestEvent& request, const std::string& text) {
  const Atom targets = XInternAtom(display, "TARGETS", False);
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Old clients leave the property to the owner.
  reply.property = request.property != None ? request.property : request.target;
  if (request.target == XA_STRING) {
    XChangeProperty(display, request.requestor, reply.property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  } else if (request.target == targets) {
    const Atom offered[] = {targets, XA_STRING};
    XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 2);
  } else {
    reply.property = None;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(display);
}

}  // namespace

XSelectionOwner::XSelectionOwner(const std::string& display_name, const std::string& text)
    : text_(text) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return;
  display_ = display;
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, XA_PRIMARY, window_, CurrentTime);
  owning_ = XGetSelectionOwner(display, XA_PRIMARY) == window_;
  if (owning_) server_ = std::thread(&XSelectionOwner::Serve, this);
}

XSelectionOwner::~XSelectionOwner() {
  stop_ = true;
  if (server_.joinable()) server_.join();
  if (display_ != nullptr) XCloseDisplay(AsDisplay(display_));
}

void XSelectionOwner::Serve() {
  Display* display = AsDisplay(display_);
  while (!stop_) {
    if (XPending(display) == 0) {
      pollfd readable{ConnectionNumber(display), POLLIN, 0};
      poll(&readable, 1, 50);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) owning_ = false;
    if (event.type == SelectionRequest) Answer(display, event.xselectionrequest, text_);
  }
}
