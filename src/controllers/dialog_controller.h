// What every dialog controller shares: whether its dialog is open, and the one thing it asks of
// its window — to close. The window closes before the controller applies what closing stores, so
// that the design-changed hook finds the dialog-open flag cleared and may autosave.
#ifndef TARVIK_CONTROLLERS_DIALOG_CONTROLLER_H
#define TARVIK_CONTROLLERS_DIALOG_CONTROLLER_H

#include <functional>
#include <utility>

class DialogController {
 public:
  // Run when the controller closes its dialog (the view hides its window there).
  void SetCloser(std::function<void()> closer) { closer_ = std::move(closer); }
  bool IsOpen() const { return open_; }

 protected:
  void MarkOpen() { open_ = true; }
  void Close() {
    if (!open_) return;
    open_ = false;
    if (closer_) closer_();
  }

 private:
  std::function<void()> closer_;
  bool open_ = false;
};

#endif
