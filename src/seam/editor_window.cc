#include "seam/editor_window.h"

namespace {

// Headless use (tests, batch output) and the time before the main window exists.
EditorWindow gSilentWindow;
EditorWindow* gWindow = &gSilentWindow;

}  // namespace

EditorWindow* GetEditorWindow() { return gWindow; }

void SetEditorWindow(EditorWindow* window) {
  gWindow = window != nullptr ? window : &gSilentWindow;
}
