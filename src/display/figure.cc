/*
 * Each new figure takes its number from a shared counter and starts on the editor's current path,
 * if there is a display manager.
 */
#include "display/figure.h"

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "display/path.h"

int gNextFigureNumber = 0;

Figure::Figure() : number_(gNextFigureNumber++) {
  if (gDisplayManager != nullptr) path_ = gDisplayManager->CurrentPath();
}

Figure::~Figure() = default;

void Figure::SetPath(Path* path, bool) { path_ = path; }

void Figure::ForgetPath(Path* path) {
  // A figure already on another path keeps it.
  if (path_ == path) SetPath(nullptr, true);
}

void Figure::PathChanged() {
  if (path_ != nullptr) path_->SetChanged();
}

void Figure::ResetCounter() { gNextFigureNumber = 0; }
