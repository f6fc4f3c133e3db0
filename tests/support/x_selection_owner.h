// A second X client that owns the PRIMARY selection, as a terminal or browser does after the user
// selected text: while it lives it answers every program that asks for its text, in one of the
// ways X programs answer.
#ifndef TARVIK_TESTS_SUPPORT_X_SELECTION_OWNER_H
#define TARVIK_TESTS_SUPPORT_X_SELECTION_OWNER_H

#include <atomic>
#include <string>
#include <thread>

// How the owner answers a request for its text (the list of targets it answers in every way but
// the last).
enum class SelectionAnswer {
  kString,    // the text as STRING when asked for STRING, nothing when asked for UTF8_STRING
  kUtf8,      // the text as UTF8_STRING whatever it is asked for, as xclip does by default
  kRefusal,   // no text: the answer names no property
  kIncr,      // the text as UTF8_STRING in pieces (an INCR transfer), whatever it is asked for
  kNoAnswer,  // no answer ever
};

class XSelectionOwner {
 public:
  // display is an X display name such as ":7"; the text is handed over byte for byte. See
  // Owning.
  XSelectionOwner(const std::string& display, const std::string& text,
                  SelectionAnswer answer = SelectionAnswer::kString);
  ~XSelectionOwner();
  XSelectionOwner(const XSelectionOwner&) = delete;
  XSelectionOwner& operator=(const XSelectionOwner&) = delete;

  // True once the server has made this client the owner, until another client takes the
  // selection.
  bool Owning() const { return owning_; }

 private:
  void Serve();

  std::string text_;
  SelectionAnswer answer_;
  std::atomic<bool> owning_{false};
  std::atomic<bool> stop_{false};
  void* display_ = nullptr;  // the Display, kept out of this header
  unsigned long window_ = 0;
  std::thread server_;
};

#endif
