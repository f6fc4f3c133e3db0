/*
 * Draws a diamond with its name and keeps the list of paths that meet there. That list stands in
 * for the base class's single path, which stays null after construction. A move goes through the
 * base class first and then marks the listed paths as changed.
 */
#include "display/stub_figure.h"

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "display/colour_table.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/stub.h"
#include "seam/main_window.h"

namespace {

constexpr float kHalfWidth = 0.02f;
constexpr float kHalfHeight = 0.03f;
constexpr float kNameRise = 0.035f;
constexpr int kSolidLine = 0;
constexpr int kDashedLine = 1;
constexpr int kCentred = 1;

}  // namespace

StubFigure::StubFigure(Hyperedge* stub, bool attach_current_path)
    : HyperedgeFigure(stub), paths_(new Cltn<Path*>) {
  if (attach_current_path && gDisplayManager != nullptr &&
      gDisplayManager->CurrentPath() != nullptr) {
    paths_->Add(gDisplayManager->CurrentPath());
  }
  // A stub joins several segments, so it is the control figure of none of them.
  path_ = nullptr;
}

StubFigure::~StubFigure() {
  for (int i = 0; i < paths_->Size(); ++i) paths_->GetAt(i)->RemoveFigure(this);
  delete paths_;
  paths_ = nullptr;
}

// Either argument may be null: without a new path this only removes, without an old one it only
// adds. A path already listed is not added twice.
void StubFigure::ReplacePath(Path* new_path, Path* old_path) {
  if (old_path != nullptr && paths_->Includes(old_path)) paths_->Remove(old_path);
  if (new_path != nullptr && !paths_->Includes(new_path)) paths_->Add(new_path);
}

void StubFigure::ForgetPath(Path* path) {
  if (path != nullptr && paths_->Includes(path)) paths_->Remove(path);
}

void StubFigure::SetPath(Path* /*path*/, bool /*flag*/) {}

// The caller's four flags are ignored and the base class gets true for each. The paths are marked
// only afterwards, when the new position is in place.
void StubFigure::SetPosition(float x, float y, bool /*limit*/, bool /*find_component*/,
                             bool /*move_linked*/, bool /*update_path*/) {
  HyperedgeFigure::SetPosition(x, y, true, true, true, true);
  PathChanged();
}

void StubFigure::PathChanged() {
  for (int i = 0; i < paths_->Size(); ++i) paths_->GetAt(i)->SetChanged();
}

void StubFigure::Draw(Presentation* presentation) {
  auto* stub = static_cast<Stub*>(element_);
  float x, y;
  GetPosition(&x, &y);
  // Corners in the order left, bottom, right, top, since y grows downwards. A stub at (1, 1) gives
  // (0.98, 1), (1, 1.03), (1.02, 1) and (1, 0.97).
  float xs[4] = {x - kHalfWidth, x, x + kHalfWidth, x};
  float ys[4] = {y, y + kHalfHeight, y, y - kHalfHeight};
  const bool dynamic = stub->StubType() != kStaticStub;
  if (dynamic) presentation->SetLineStyle(kDashedLine);
  const bool marked = selected_ && !gPrinting;
  if (marked) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kColourBlue);
  }
  int outline = kColourBlack;
  // Incomplete annotations outrank the selection: a selected stub then keeps its marks but gets a
  // red outline.
  if (stub->AnnotationsIncomplete()) {
    outline = kColourRed;
  } else if (marked) {
    outline = kColourBlue;
  }
  presentation->DrawStub(xs, ys, outline, stub, stub->IsShared());
  // Line style is state of the presentation, so it goes back to solid before anything else is
  // drawn.
  if (dynamic) presentation->SetLineStyle(kSolidLine);
  if (stub->GetName()[0] != '\0')
    presentation->DrawText(x, y - kNameRise, stub->GetName(), false, kCentred);
  presentation->SetColour(kColourBlack);
}

void StubFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  auto* stub = static_cast<Stub*>(element_);
  float x, y;
  GetPosition(&x, &y);
  // Vertically the box allows 0.015 above the name's place at 0.035 and 0.01 below the diamond's
  // lower corner at 0.03.
  const float half = TextWidth(stub->GetName()) / 2.0f;
  *x_min = x - half;
  *x_max = x + half;
  *y_min = y - 0.05f;
  *y_max = y + 0.04f;
}
