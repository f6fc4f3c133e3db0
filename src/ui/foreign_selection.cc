#include "ui/foreign_selection.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>

#include "collections/text_encoding.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the owner may keep the program waiting for any one answer (the first, or the next
// piece of a text in pieces), and for the whole of a text.
constexpr std::chrono::milliseconds kAnswerWait{1000};
constexpr std::chrono::milliseconds kWholeWait{4000};
// The most bytes taken from an owner: a longer text is not taken at all.
constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

// What the owner put into the property: its type, and its bytes when they are 8-bit text.
struct Answer {
  Atom type = None;
  int format = 0;
  std::string bytes;
};

Bool IsForWindow(Display*, XEvent* event, XPointer window) {
  return event->xany.window == *reinterpret_cast<Window*>(window);
}

// An unmapped window of the program's own that the answer is asked into, one for each paste and
// taken down after it: an answer that comes later finds no window, and no event meant for it
// reaches the toolkit.
class Requestor {
 public:
  explicit Requestor(Display* display)
      : display_(display),
        window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0)),
        property_(XInternAtom(display, "TARVIK_SELECTION", False)) {
    XSelectInput(display, window_, PropertyChangeMask);
  }
  ~Requestor() {
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    XEvent event;
    while (XCheckIfEvent(display_, &event, IsForWindow, reinterpret_cast<XPointer>(&window_))) {
    }
  }
  Requestor(const Requestor&) = delete;
  Requestor& operator=(const Requestor&) = delete;

  // The owner's answer to a request for `target`, read from the window's property (never from
  // a property the answer names: an odd peer's atom would be an X error, which ends the program);
  // a text in pieces comes whole, and a refusal is an answer of no type. Nothing when the owner
  // keeps the program waiting beyond the limits or sends more than kMaxBytes.
  std::optional<Answer> Ask(Atom target, Time time, Clock::time_point end) {
    XConvertSelection(display_, XA_PRIMARY, target, property_, window_, time);
    XEvent event;
    if (!WaitFor(SelectionNotify, event, std::min(end, Clock::now() + kAnswerWait)))
      return std::nullopt;
    if (event.xselection.property == None) return Answer{};
    // The events of what the owner put into the property before it answered are old news: those
    // of a text in pieces come after the property is deleted.
    while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
    }
    std::optional<Answer> answer = Take(kMaxBytes);
    if (!answer || answer->type != XInternAtom(display_, "INCR", False)) return answer;
    return TakePieces(end);
  }

 private:
  // Waits until an event of `type` for the window comes, or `deadline` passes. The other events
  // stay queued for the toolkit.
  bool WaitFor(int type, XEvent& event, Clock::time_point deadline) {
    for (;;) {
      // Sends what is waiting to be sent, and reads what the server has sent.
      if (XCheckTypedWindowEvent(display_, window_, type, &event)) return true;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd readable{ConnectionNumber(display_), POLLIN, 0};
      poll(&readable, 1, static_cast<int>(left));
    }
  }

  // The property's value, deleted as it is read (which asks an owner sending pieces for the
  // next); nothing when it holds more than `room` bytes.
  std::optional<Answer> Take(std::size_t room) {
    Answer answer;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window_, property_, 0, static_cast<long>(room / 4 + 1), True,
                           AnyPropertyType, &answer.type, &answer.format, &items, &after,
                           &data) != Success)
      return std::nullopt;
    if (answer.format == 8 && data != nullptr)
      answer.bytes.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr) XFree(data);
    if (after > 0 || answer.bytes.size() > room) {
      XDeleteProperty(display_, window_, property_);
      return std::nullopt;
    }
    return answer;
  }

  // A text in pieces (an INCR transfer): the owner puts each piece into the property once the
  // last was deleted, and ends with an empty one.
  std::optional<Answer> TakePieces(Clock::time_point end) {
    Answer whole;
    for (;;) {
      const Clock::time_point deadline = std::min(end, Clock::now() + kAnswerWait);
      XEvent event;
      do {
        if (!WaitFor(PropertyNotify, event, deadline)) return std::nullopt;
      } while (event.xproperty.atom != property_ || event.xproperty.state != PropertyNewValue);
      std::optional<Answer> piece = Take(kMaxBytes - whole.bytes.size());
      if (!piece || piece->format != 8) return std::nullopt;
      if (piece->bytes.empty()) return whole;
      if (whole.type == None) {
        whole.type = piece->type;
        whole.format = 8;
      }
      whole.bytes += piece->bytes;
    }
  }

  Display* display_;
  Window window_;
  Atom property_;
};

}  // namespace

std::optional<std::string> ForeignSelectionText(Display* display, Time time) {
  const Clock::time_point end = Clock::now() + kWholeWait;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Requestor requestor(display);
  // UTF8_STRING holds every character; STRING, which every owner gives, Latin-1 alone. An owner
  // that refuses the first or answers it in a type of its own is asked for the second; one that
  // keeps the program waiting is not asked again.
  for (const Atom target : {utf8, XA_STRING}) {
    const std::optional<Answer> answer = requestor.Ask(target, time, end);
    if (!answer) return std::nullopt;
    if (answer->format != 8) continue;
    if (answer->type == utf8) return answer->bytes;
    if (answer->type == XA_STRING) return Utf8FromLatin1(answer->bytes);
  }
  return std::nullopt;
}
