#include "display/or_figure.h"

#include <cstdio>
#include <vector>

#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/colour_table.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"
#include "paths/or_fork.h"
#include "seam/toolkit.h"

namespace {

// Half the height of the fan: the tips of the outer branches lie this far above and below the
// centre, and the fan reaches this far ahead of it.
constexpr float kFanHalf = 0.015f;
constexpr float kFanHeight = 0.03f;
constexpr float kBoundsHalf = 0.03f;
// Keys beyond the map area: any figure of the map lies below it.
constexpr float kNoKey = 10.0f;

bool IsFork(const Hyperedge* element) {
  return element != nullptr && element->EdgeType() == kEdgeOrFork;
}

// Distance between neighbouring tips. A lone branch has no neighbour; it sits in the middle.
float Spacing(int count) { return count > 1 ? kFanHeight / static_cast<float>(count - 1) : 0.0f; }

float TipOffset(int index, int count) {
  if (count <= 1) return 0.0f;
  return -kFanHalf + static_cast<float>(index - 1) * Spacing(count);
}

}  // namespace

OrFigure::OrFigure(Hyperedge* element)
    : HyperedgeFigure(element), branches_(new Cltn<OrNullFigure*>) {}

OrFigure::~OrFigure() {
  if (path_ != nullptr) path_->RemoveFigure(this);
  destroying_ = true;
  while (!branches_->IsEmpty()) delete branches_->DetachLast();
  delete branches_;
  branches_ = nullptr;
}

void OrFigure::AddBranch(OrNullFigure* branch, bool order) {
  if (branches_->Includes(branch)) {
    std::fputs("\nError: Null figure already included.\n", stderr);
    return;
  }
  branches_->Add(branch);
  if (!order) return;
  OrderBranches();
  for (int i = 0; i < branches_->Size(); ++i) branches_->GetAt(i)->PathChanged();
}

void OrFigure::RemoveBranch(OrNullFigure* branch) {
  if (destroying_) return;
  if (!branches_->Includes(branch)) {
    std::fputs("\nError: Null figure already removed.\n", stderr);
    return;
  }
  branches_->Remove(branch);
  OrderBranches();
  for (int i = 0; i < branches_->Size(); ++i) branches_->GetAt(i)->PathChanged();
}

int OrFigure::DrawingAngle() const {
  return IsFork(element_) ? orientation_ : (orientation_ + 180) % 360;
}

void OrFigure::BranchPosition(int index, float* x, float* y) const {
  float cx, cy;
  GetPosition(&cx, &cy);
  const int count = branches_->Size();
  const int angle = DrawingAngle();
  // Reversed for the downward fan so that branch 1 is on the left in both vertical orientations.
  if (angle == 270) index = count - index + 1;
  Presentation::RotatePoint(x, y, cx + kFanHalf, cy + TipOffset(index, count), cx, cy, angle);
}

void OrFigure::SetOrientation(int degrees) {
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
  orientation_ = degrees;
}

void OrFigure::ChooseOrientation() {
  static const int kChoices[] = {0, 180, 90, 270};
  const int chosen = PopUpMenu("", {{" Forward "}, {" Backward "}, {" Upward "}, {" Downward "}});
  if (chosen < 1 || chosen > 4) return;
  const int orientation = kChoices[chosen - 1];
  if (orientation == orientation_) return;
  orientation_ = orientation;
  PathChanged();
}

void OrFigure::SetPosition(float x, float y, bool /*limit*/, bool /*find_component*/,
                           bool /*move_linked*/, bool /*update_path*/) {
  PlaceAt(x, y, true, true, true, true);
  for (int i = 0; i < branches_->Size(); ++i) branches_->GetAt(i)->PathChanged();
}

void OrFigure::PathChanged() {
  Figure::PathChanged();
  for (int i = 0; i < branches_->Size(); ++i) branches_->GetAt(i)->PathChanged();
}

void OrFigure::Draw(Presentation* presentation) {
  float x, y;
  GetPosition(&x, &y);
  if (selected_ && !gPrinting) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kColourBlue);
  }
  if (IsFork(element_) && static_cast<OrFork*>(element_)->AnnotationsIncomplete()) {
    presentation->SetColour(kColourRed);
  }
  const int count = branches_->Size();
  const int angle = DrawingAngle();
  for (int i = 1; i <= count; ++i) {
    presentation->DrawRotatedLine(x, y, x + kFanHalf, y + TipOffset(i, count), x, y, angle);
  }
  if (element_ != nullptr && element_->HasName()) {
    float dx = -0.01f, dy = -0.015f;
    int alignment = 2;
    switch (orientation_) {
      case 90:
        dy = 0.015f;
        break;
      case 180:
        dx = 0.01f;
        alignment = 0;
        break;
      case 270:
        dy = -0.005f;
        break;
      default:
        break;
    }
    presentation->DrawText(x + dx, y + dy, element_->HyperedgeName(), false, alignment);
  }
  presentation->SetColour(kColourBlack);
}

void OrFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x, y;
  GetPosition(&x, &y);
  *x_min = x - kBoundsHalf;
  *x_max = x + kBoundsHalf;
  *y_min = y - kBoundsHalf;
  *y_max = y + kBoundsHalf;
}

float OrFigure::BranchKey(OrNullFigure* branch) const {
  Path* path = branch->GetPath();
  // A fork's branch runs on from its attachment, a join's branch arrives at it.
  Figure* neighbour = path != nullptr ? path->NeighbourFigure(IsFork(element_)) : nullptr;
  if (neighbour == nullptr) return kNoKey;
  float x, y;
  neighbour->GetPosition(&x, &y);
  return orientation_ == 0 || orientation_ == 180 ? y : x;
}

void OrFigure::OrderBranches() {
  if (!gBranchLayoutEnabled) return;
  const int count = branches_->Size();
  std::vector<float> keys;
  keys.reserve(count);
  for (int i = 0; i < count; ++i) keys.push_back(BranchKey(branches_->GetAt(i)));

  // Selection by rising key: each round takes the smallest key above the previous one; equal
  // keys go to the earliest branch, and branches left over (keys not above the previous one)
  // fall to the last branch of the list.
  float previous = 0.0f;
  bool changed = false;
  for (int k = 1; k <= count; ++k) {
    float best = kNoKey;
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
      if (keys[i] > previous && keys[i] < best) {
        best = keys[i];
        chosen = i;
      }
    }
    if (chosen < 0) {
      branches_->GetAt(count - 1)->SetIndex(k);
      changed = true;
      continue;
    }
    OrNullFigure* branch = branches_->GetAt(chosen);
    if (branch->Index() != k) changed = true;
    branch->SetIndex(k);
    previous = best;
  }
  if (!changed) return;
  for (int i = 0; i < count; ++i) branches_->GetAt(i)->PathChanged();
}

// ---- OrNullFigure

OrNullFigure::OrNullFigure(OrFigure* parent, Path* path, bool order) : parent_(parent) {
  if (parent_ != nullptr) parent_->AddBranch(this, order);
  path_ = path;
}

OrNullFigure::~OrNullFigure() {
  if (path_ != nullptr) path_->RemoveFigure(this);
  if (parent_ != nullptr) parent_->RemoveBranch(this);
}

void OrNullFigure::GetPosition(float* x, float* y) const {
  if (parent_ == nullptr) {
    *x = x_;
    *y = y_;
    return;
  }
  parent_->BranchPosition(index_, x, y);
}
