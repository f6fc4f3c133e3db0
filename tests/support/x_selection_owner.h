// A second X client that owns the PRIMARY selection, as a terminal or browser does after the user
// selected text: while it lives it hands its text to any program that asks for it as a string.
#ifndef TARVIK_TESTS_SUPPORT_X_SELECTION_OWNER_H
#define TARVIK_TESTS_SUPPORT_X_SELECTION_OWNER_H

#include <atomic>
#include <string>
#include <thread>

class XSelectionOwner {
 public:
  // display is an X display name such as ":7". See Owning.
  XSelectionOwner(const std::string& display, const std::string& text);
  ~XSelectionOwner();
  XSelectionOwner(const XSelectionOwner&) = delete;
  XSelectionOwner& operator=(const XSelectionOwner&) = delete;

  // True once the server has made this client the owner, until another client takes the
  // selection.
  bool Owning() const { return owning_; }

 private:
  void Serve();

  std::string text_;
  std::atomic<bool> owning_{false};
  std::atomic<bool> stop_{false};
  void* display_ = nullptr;  // the Display, kept out of this header
  unsigned long window_ = 0;
  std::thread server_;
};

#endif
