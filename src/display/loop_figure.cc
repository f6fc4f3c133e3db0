/*
 * Draws a loop symbol and works out where its paths attach to it. One table, indexed by
 * orientation, supplies the drawing angle, the menu text and the four attachment offsets, so the
 * symbol, the menu and the attachment points agree. An attachment with a parent keeps no position
 * of its own: it asks the loop, which adds the offset to its own centre. After a move or turn of
 * the symbol, PathChanged passes the news on to the attachments. Loop and attachments point at
 * each other, so whichever is destroyed first has to undo the link.
 */
#include "display/loop_figure.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "design/editor_globals.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"
#include "seam/toolkit.h"

namespace {

constexpr int kBlack = 0;
constexpr int kBlue = 4;
constexpr int kOrientationCount = 8;
constexpr int kAttachmentCount = 4;

// Half the symbol: the distance from the centre to each attachment along an axis.
constexpr float kReach = 0.015f;
constexpr float kBoundsHalf = 0.03f;

// A row's place in the table is its orientation index and, plus one, its menu choice, so
// reordering the rows changes what an index means. Offsets are map units from the symbol's centre,
// y growing downwards, and must fit the angle: at angle 0 the strokes drawn by Draw end exactly at
// the four offsets of UPWARD_RIGHT.
struct OrientationInfo {
  const char* name;
  int angle;
  const char* menu_entry;
  float offsets[kAttachmentCount][2];
};

// Indexes 0 and 1 lie on the main path (ahead of and behind the symbol in the direction of
// travel), 2 and 3 on the loop's side (ahead and behind).
constexpr OrientationInfo kOrientations[kOrientationCount] = {
    {"FORWARD_UP",
     90,
     "Forward Path - Loop Up",
     {{kReach, 0}, {-kReach, 0}, {kReach, -kReach}, {-kReach, -kReach}}},
    {"FORWARD_DOWN",
     270,
     "Forward Path - Loop Down",
     {{kReach, 0}, {-kReach, 0}, {kReach, kReach}, {-kReach, kReach}}},
    {"BACKWARD_UP",
     90,
     "Backward Path - Loop Up",
     {{-kReach, 0}, {kReach, 0}, {-kReach, -kReach}, {kReach, -kReach}}},
    {"BACKWARD_DOWN",
     270,
     "Backward path - Loop Down",
     {{-kReach, 0}, {kReach, 0}, {-kReach, kReach}, {kReach, kReach}}},
    {"UPWARD_LEFT",
     180,
     "Upward Path - Loop Left",
     {{0, -kReach}, {0, kReach}, {-kReach, -kReach}, {-kReach, kReach}}},
    {"UPWARD_RIGHT",
     0,
     "Upward Path - Loop Right",
     {{0, -kReach}, {0, kReach}, {kReach, -kReach}, {kReach, kReach}}},
    {"DOWNWARD_LEFT",
     180,
     "Downward Path - Loop Left",
     {{0, kReach}, {0, -kReach}, {-kReach, kReach}, {-kReach, -kReach}}},
    {"DOWNWARD_RIGHT",
     0,
     "Downward Path - Loop Right",
     {{0, kReach}, {0, -kReach}, {kReach, kReach}, {kReach, -kReach}}},
};

bool ValidOrientation(int orientation) {
  return orientation >= 0 && orientation < kOrientationCount;
}
bool ValidIndex(int index) { return index >= 0 && index < kAttachmentCount; }

}  // namespace

int LoopFigure::OrientationIndex(const char* name) {
  if (name == nullptr) return 0;
  for (int i = 0; i < kOrientationCount; ++i) {
    if (std::strcmp(kOrientations[i].name, name) == 0) return i;
  }
  return -1;
}

LoopFigure::LoopFigure(Hyperedge* element, const char* orientation_name)
    : HyperedgeFigure(element) {
  // The symbol stands between the paths that meet at it; it lies on none of them.
  path_ = nullptr;
  const int orientation = OrientationIndex(orientation_name);
  // The index is negative only for a name that is not null, so the warning has a string to print.
  if (orientation < 0) {
    // A design file written by hand or by another program: the loop is kept, drawn the usual way.
    std::fprintf(stderr, "Warning: unknown loop orientation \"%s\"; FORWARD_UP is used.\n",
                 orientation_name);
    orientation_ = 0;
  } else {
    orientation_ = orientation;
  }
}

LoopFigure::~LoopFigure() {
  // Attachments still alive here would be lost with the paths (a path never owns its figures).
  // Each one leaves its path and clears its slot as it goes.
  for (int i = 0; i < kAttachmentCount; ++i) {
    LoopNullFigure* attachment = attachments_[i];
    if (attachment == nullptr) continue;
    // Cutting the link first keeps the attachment's destructor from calling back into a loop that
    // is itself being destroyed; the slot is cleared here instead.
    attachment->ForgetParent();
    attachments_[i] = nullptr;
    delete attachment;
  }
}

void LoopFigure::RegisterNullFigure(LoopNullFigure* figure, int index) {
  if (!ValidIndex(index)) return;
  attachments_[index] = figure;
}

void LoopFigure::UnregisterNullFigure(LoopNullFigure* figure) {
  // The reference matters: with a copy of the pointer, the assignment would leave the array
  // unchanged.
  for (LoopNullFigure*& slot : attachments_) {
    if (slot == figure) slot = nullptr;
  }
}

LoopNullFigure* LoopFigure::Attachment(int index) const {
  return ValidIndex(index) ? attachments_[index] : nullptr;
}

// With the centre at (1, 1) and UPWARD_LEFT, index 2 gives (0.985, 0.985). An index outside 0 to 3
// yields the centre itself.
void LoopFigure::AttachmentPosition(int index, float* x, float* y) const {
  GetPosition(x, y);
  if (!ValidIndex(index)) return;
  *x += kOrientations[orientation_].offsets[index][0];
  *y += kOrientations[orientation_].offsets[index][1];
}

void LoopFigure::SetOrientation(int orientation) {
  // The current orientation returns early too, so the paths are laid again only after a real turn.
  if (!ValidOrientation(orientation) || orientation == orientation_) return;
  orientation_ = orientation;
  PathChanged();
}

const char* LoopFigure::OrientationName() const { return kOrientations[orientation_].name; }

int LoopFigure::Angle() const { return kOrientations[orientation_].angle; }

void LoopFigure::ChooseOrientation() {
  std::vector<PopUpEntry> entries;
  for (const OrientationInfo& info : kOrientations)
    entries.push_back(PopUpEntry{info.menu_entry, false});
  // Choices count from 1 in table order: the third entry, "Backward Path - Loop Up", becomes
  // orientation 2. A result outside 1 to 8 leaves the loop as it is.
  const int chosen = PopUpMenu("", entries);
  if (chosen < 1 || chosen > kOrientationCount) return;
  SetOrientation(chosen - 1);
}

void LoopFigure::SetPosition(float x, float y, bool, bool, bool, bool) {
  // The caller's flags are ignored: a loop is placed with the limits, the component search, the
  // linked figure and the path update all on.
  PlaceAt(x, y, true, true, true, true);
  if (attachments_[0] != nullptr) PathChanged();
}

// The loop lies on no path itself, so a change matters only to the paths of its attachments. Empty
// slots are skipped, as a loop may have fewer than four while it is built or taken down.
void LoopFigure::PathChanged() {
  for (LoopNullFigure* attachment : attachments_) {
    if (attachment != nullptr) attachment->PathChanged();
  }
}

void LoopFigure::Draw(Presentation* presentation) {
  float x, y;
  GetPosition(&x, &y);
  // The selection shows on screen only; a printed map has neither marks nor blue.
  if (selected_ && !gPrinting) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kBlue);
  }
  const int angle = Angle();
  // At angle 0 the symbol is an upright stroke with two diagonals opening to the right; the other
  // orientations turn the same three lines about the centre.
  presentation->DrawRotatedLine(x, y + kReach, x, y - kReach, x, y, angle);
  presentation->DrawRotatedLine(x, y, x + kReach, y - kReach, x, y, angle);
  presentation->DrawRotatedLine(x, y, x + kReach, y + kReach, x, y, angle);
  if (element_ != nullptr && element_->HasName()) {
    const char* name = element_->HyperedgeName();
    // The name goes on the side away from the loop: below for 90 (loop up), above for 270, to the
    // right for 180 and to the left for 0.
    switch (angle) {
      case 90:
        presentation->DrawText(x, y + 0.025f, name, false, 1);
        break;
      case 270:
        presentation->DrawText(x, y - 0.015f, name, false, 1);
        break;
      case 180:
        presentation->DrawText(x + 0.01f, y, name, false, 0);
        break;
      default:
        presentation->DrawText(x - 0.01f, y, name, false, 2);
        break;
    }
  }
  // Back to black, so that the blue of a selected loop does not spill over to what is drawn next.
  presentation->SetColour(kBlack);
}

// A square of 0.03 each way, whatever the orientation or the length of the name: a centre at (1,
// 1) gives 0.97 to 1.03 on both axes.
void LoopFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x, y;
  GetPosition(&x, &y);
  *x_min = x - kBoundsHalf;
  *x_max = x + kBoundsHalf;
  *y_min = y - kBoundsHalf;
  *y_max = y + kBoundsHalf;
}

// The path is only noted here; the constructor does not add the figure to it. An index outside 0
// to 3 is kept but takes no slot, so the figure then stands at the loop's centre and hears of no
// change through it.
LoopNullFigure::LoopNullFigure(LoopFigure* parent, Path* path, int index)
    : parent_(parent), index_(index) {
  if (parent_ != nullptr) parent_->RegisterNullFigure(this, index);
  path_ = path;
}

LoopNullFigure::~LoopNullFigure() {
  if (path_ != nullptr) path_->RemoveFigure(this);
  path_ = nullptr;
  // The loop figure outlives its attachments more often than not; it must never reach a dead one.
  if (parent_ != nullptr) parent_->UnregisterNullFigure(this);
}

void LoopNullFigure::GetPosition(float* x, float* y) const {
  // The stored position counts only when there is no parent, as after ForgetParent.
  if (parent_ == nullptr) {
    *x = x_;
    *y = y_;
    return;
  }
  parent_->AttachmentPosition(index_, x, y);
}
