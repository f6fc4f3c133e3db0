// Book-keeping of modal windows that open inside one another: how deep the main window's
// deactivation goes, and the dialog-open flag a modal window finds and must leave behind.
// Kept free of the toolkit so that the rules can be checked without a display.
#ifndef TARVIK_SEAM_MODAL_STATE_H
#define TARVIK_SEAM_MODAL_STATE_H

// 1 while a dialog or the file selector is open: the canvas ignores presses, autosave waits.
extern int gDialogOpen;

// Nested deactivations of one window: only the outermost one deactivates it, and it becomes
// active again only when that one ends. A question asked from a dialog thus leaves the main
// window inactive under the dialog.
class ActivationDepth {
 public:
  // True when the window must be deactivated now (the first, outermost call).
  bool Enter() { return depth_++ == 0; }
  // True when the window must be activated again now (the outermost call ended). A call without
  // a matching Enter changes nothing.
  bool Leave() {
    if (depth_ == 0) return false;
    return --depth_ == 0;
  }
  bool Active() const { return depth_ == 0; }
  int Depth() const { return depth_; }

 private:
  int depth_ = 0;
};

// Sets gDialogOpen for the lifetime of a modal window and then puts back the value it found, so
// a question asked from an open dialog does not end that dialog's hold on the canvas and the
// autosave.
class DialogOpenScope {
 public:
  DialogOpenScope() : previous_(gDialogOpen) { gDialogOpen = 1; }
  ~DialogOpenScope() { gDialogOpen = previous_; }
  DialogOpenScope(const DialogOpenScope&) = delete;
  DialogOpenScope& operator=(const DialogOpenScope&) = delete;

 private:
  int previous_;
};

#endif
