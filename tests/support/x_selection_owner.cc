#include "support/x_selection_owner.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }

// A requestor may go away before the owner's answer reaches it (a program that gave up waiting):
// the error that earns the owner is no fault of its own, and Xlib's handler would end the whole
// test program for it. The owners' connections therefore have their errors ignored; any other
// connection's go to the handler there was before.
std::mutex gOwnersMutex;
std::vector<Display*> gOwnerDisplays;
XErrorHandler gOtherErrors = nullptr;

int IgnoreOwnersErrors(Display* display, XErrorEvent* error) {
  {
    std::lock_guard<std::mutex> lock(gOwnersMutex);
    if (std::find(gOwnerDisplays.begin(), gOwnerDisplays.end(), display) != gOwnerDisplays.end())
      return 0;
  }
  return gOtherErrors != nullptr ? gOtherErrors(display, error) : 0;
}

// Called on the test's own thread, which is the one that sets error handlers.
void AddOwnerDisplay(Display* display) {
  static const bool installed = [] {
    gOtherErrors = XSetErrorHandler(IgnoreOwnersErrors);
    return true;
  }();
  (void)installed;
  std::lock_guard<std::mutex> lock(gOwnersMutex);
  gOwnerDisplays.push_back(display);
}

void RemoveOwnerDisplay(Display* display) {
  std::lock_guard<std::mutex> lock(gOwnersMutex);
  gOwnerDisplays.erase(std::remove(gOwnerDisplays.begin(), gOwnerDisplays.end(), display),
                       gOwnerDisplays.end());
}

// The pieces of an INCR transfer: some below what one request may carry, enough for a few hundred
// kilobytes to take several.
constexpr std::size_t kIncrPiece = 32 * 1024;

// An INCR transfer under way: the requestor's property the next piece goes into once the
// requestor has deleted the last one.
struct Transfer {
  Window requestor = None;
  Atom property = None;
  std::size_t sent = 0;
};

void PutText(Display* display, Window window, Atom property, Atom type, const std::string& text,
             std::size_t from, std::size_t size) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data() + from),
                  static_cast<int>(size));
}

// Answers one request for the selection as `answer` says, or the list of targets. An INCR
// transfer starts in `transfer`.
void Answer(Display* display, const XSelectionRequestEvent& request, const std::string& text,
            SelectionAnswer answer, Transfer& transfer) {
  if (answer == SelectionAnswer::kNoAnswer) return;
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = display;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  // Old clients leave the property to the owner.
  reply.property = request.property != None ? request.property : request.target;
  const bool text_asked = request.target == XA_STRING || request.target == utf8;
  if (request.target == targets && answer != SelectionAnswer::kRefusal) {
    const Atom offered[] = {targets, answer == SelectionAnswer::kString ? XA_STRING : utf8};
    XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(offered), 2);
  } else if (answer == SelectionAnswer::kString && request.target == XA_STRING) {
    PutText(display, request.requestor, reply.property, XA_STRING, text, 0, text.size());
  } else if (answer == SelectionAnswer::kUtf8 && text_asked) {
    PutText(display, request.requestor, reply.property, utf8, text, 0, text.size());
  } else if (answer == SelectionAnswer::kIncr && text_asked) {
    // The requestor deletes the property to ask for each piece.
    XSelectInput(display, request.requestor, PropertyChangeMask);
    const long size = static_cast<long>(text.size());
    XChangeProperty(display, request.requestor, reply.property, XInternAtom(display, "INCR", False),
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&size), 1);
    transfer = {request.requestor, reply.property, 0};
  } else {
    reply.property = None;
  }
  XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(display);
}

// The next piece of an INCR transfer, once the requestor deleted the last: empty after the text,
// which ends the transfer.
void SendPiece(Display* display, const XPropertyEvent& event, const std::string& text,
               Transfer& transfer) {
  if (transfer.requestor == None || event.window != transfer.requestor ||
      event.atom != transfer.property || event.state != PropertyDelete)
    return;
  const std::size_t size = std::min(kIncrPiece, text.size() - transfer.sent);
  PutText(display, transfer.requestor, transfer.property,
          XInternAtom(display, "UTF8_STRING", False), text, transfer.sent, size);
  transfer.sent += size;
  if (size == 0) {
    XSelectInput(display, transfer.requestor, NoEventMask);
    transfer = Transfer{};
  }
  XFlush(display);
}

}  // namespace

XSelectionOwner::XSelectionOwner(const std::string& display_name, const std::string& text,
                                 SelectionAnswer answer)
    : text_(text), answer_(answer) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return;
  display_ = display;
  AddOwnerDisplay(display);
  window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(display, XA_PRIMARY, window_, CurrentTime);
  owning_ = XGetSelectionOwner(display, XA_PRIMARY) == window_;
  if (owning_) server_ = std::thread(&XSelectionOwner::Serve, this);
}

XSelectionOwner::~XSelectionOwner() {
  stop_ = true;
  if (server_.joinable()) server_.join();
  if (display_ == nullptr) return;
  XCloseDisplay(AsDisplay(display_));
  RemoveOwnerDisplay(AsDisplay(display_));
}

void XSelectionOwner::Serve() {
  Display* display = AsDisplay(display_);
  Transfer transfer;
  while (!stop_) {
    if (XPending(display) == 0) {
      pollfd readable{ConnectionNumber(display), POLLIN, 0};
      poll(&readable, 1, 50);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) owning_ = false;
    if (event.type == SelectionRequest)
      Answer(display, event.xselectionrequest, text_, answer_, transfer);
    if (event.type == PropertyNotify) SendPiece(display, event.xproperty, text_, transfer);
  }
}
