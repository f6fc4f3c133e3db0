/*
 * Draws a bar with its stubs and works out where the attachment figures at the stubs' tips lie. An
 * attachment registers with its bar on construction and keeps a side and an index, numbered from 1
 * once ordered; its position is derived from the bar's position, orientation and branch counts at
 * each request. Ordering numbers a side by where the neighbouring figures lie, then marks the
 * affected paths as changed. Drawing, bounds and attachment positions rest on the same spacing
 * constants, so a change to that geometry must hold in all three. Branch counts come from the
 * element, while ordering walks the attachment lists.
 */
#include "display/synchronization_figure.h"

#include <cstdio>
#include <vector>

#include "design/editor_globals.h"
#include "design/map.h"
#include "display/canvas_state.h"
#include "display/colour_table.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"
#include "paths/synchronization.h"
#include "seam/toolkit.h"

namespace {

constexpr float kStubLength = 0.025f;
// Half the distance between neighbouring stubs: offsets are odd multiples of it, so neighbours lie
// 0.026 apart.
constexpr float kStubSpacing = 0.013f;
constexpr float kBarOverhang = 0.035f;

bool IsValidOrientation(int degrees) {
  return degrees == 0 || degrees == 90 || degrees == 180 || degrees == 270;
}

void MarkPathsChanged(Cltn<SynchNullFigure*>* attachments) {
  for (int i = 0; i < attachments->Size(); ++i) attachments->GetAt(i)->PathChanged();
}

int OtherSide(int side) { return side == kSynchInput ? kSynchOutput : kSynchInput; }

// The side with one path and one stub at the bar's middle: a fork's input, a join's output; a
// bar that both joins and forks has none.
int LoneSide(int kind) {
  if (kind == kAndFork) return kSynchInput;
  if (kind == kAndJoin) return kSynchOutput;
  return -1;
}

// How far the stub of branch i (from 0) of `count` lies below the bar's position, before rotation.
float StubOffset(int i, int count) {
  // Two branches give -0.013 and +0.013; three give -0.013, +0.013 and +0.039. An odd count is
  // thus centred on +0.013, not on the bar's position.
  return static_cast<float>(2 * (i - count / 2) + 1) * kStubSpacing;
}

// How far the bar reaches above and below its position, before rotation, for `larger` branches
// on its fuller side.
void BarReach(int larger, float* up, float* down) {
  // Both ends pass the outermost stub by 0.022. For 2 branches the reach is 0.035 each way; for 3
  // it is 0.035 up and 0.061 down, which puts the bar's middle at +0.013, level with the middle
  // stub.
  const int h = 2 * (larger / 2);
  *up = static_cast<float>(h - 2) * kStubSpacing + kBarOverhang;
  *down = larger % 2 == 1 ? static_cast<float>(h) * kStubSpacing + kBarOverhang : *up;
}

}  // namespace

SynchronizationFigure::SynchronizationFigure(Hyperedge* element)
    : HyperedgeFigure(element),
      inputs_(new Cltn<SynchNullFigure*>),
      outputs_(new Cltn<SynchNullFigure*>) {
  // The bar is never a control point of a spline; its attachments are.
  path_ = nullptr;
}

SynchronizationFigure::~SynchronizationFigure() {
  // A bar that was never split into its paths still stands on one. The path it names may also be
  // one that never listed it, so only a live path of its map is touched.
  Map* map = element_ != nullptr ? element_->GetMap() : nullptr;
  Cltn<Path*>* live = map != nullptr ? map->Paths() : nullptr;
  if (path_ != nullptr && live != nullptr && live->Includes(path_)) path_->RemoveFigure(this);
  path_ = nullptr;
  // Each attachment's destructor calls RemoveNullFigure; this flag makes that call return at once,
  // since the attachment is already detached and the lists are being taken apart.
  destroying_ = true;
  while (!inputs_->IsEmpty()) delete inputs_->DetachLast();
  delete inputs_;
  inputs_ = nullptr;
  while (!outputs_->IsEmpty()) delete outputs_->DetachLast();
  delete outputs_;
  outputs_ = nullptr;
}

Cltn<SynchNullFigure*>* SynchronizationFigure::SideList(int side) const {
  return side == kSynchInput ? inputs_ : outputs_;
}

void SynchronizationFigure::Reorder(int side) {
  OrderSide(side);
  // Marked even if no index changed, because a new branch count can shift the stubs: going from 3
  // to 4 moves the first from -0.013 to -0.039.
  MarkPathsChanged(SideList(side));
  // A lone attachment on the other side sits at the bar's middle, which moves with the count.
  Cltn<SynchNullFigure*>* other = SideList(OtherSide(side));
  if (other->Size() == 1) other->FirstItem()->PathChanged();
}

void SynchronizationFigure::AddNullFigure(SynchNullFigure* figure, int side, bool order) {
  Cltn<SynchNullFigure*>* list = SideList(side);
  if (list->Includes(figure)) {
    std::fputs("\nError: Null figure already included.\n", stderr);
    return;
  }
  list->Append(figure);
  // Without `order` a new attachment keeps index 0, which is no valid stub number, until the side
  // is ordered.
  if (order) Reorder(side);
}

void SynchronizationFigure::RemoveNullFigure(SynchNullFigure* figure, int side) {
  if (destroying_) return;
  Cltn<SynchNullFigure*>* list = SideList(side);
  if (!list->Includes(figure)) {
    std::fputs("\nError: Null figure already removed.\n", stderr);
    return;
  }
  list->Remove(figure);
  Reorder(side);
}

float SynchronizationFigure::OrderKey(SynchNullFigure* attachment, int side) const {
  Path* path = attachment->GetPath();
  Figure* neighbour = path != nullptr ? path->NeighbourFigure(side == kSynchOutput) : nullptr;
  if (neighbour == nullptr) return 0.0f;
  float x, y;
  neighbour->GetPosition(&x, &y);
  // The key is the coordinate that runs along the bar: y while the bar stands upright, x once it
  // is turned to 90 or 270 degrees.
  return orientation_ == 0 || orientation_ == 180 ? y : x;
}

void SynchronizationFigure::OrderSide(int side) {
  if (!gBranchLayoutEnabled) return;
  Cltn<SynchNullFigure*>* list = SideList(side);
  const int count = list->Size();
  std::vector<float> keys;
  keys.reserve(count);
  // All keys are read before any index is set, as an index decides where an attachment lies.
  for (int i = 0; i < count; ++i) keys.push_back(OrderKey(list->GetAt(i), side));

  float previous = 0.0f;
  bool changed = false;
  // Each round gives number k to the smallest key above the last one taken: keys 0.7, 0.2 and 0.5
  // get the indices 3, 1 and 2.
  for (int k = 1; k <= count; ++k) {
    float best = 10.0f;
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
      if (keys[i] > previous && keys[i] < best) {
        chosen = i;
        best = keys[i];
      }
    }
    if (chosen >= 0) {
      if (list->GetAt(chosen)->Index() != k) changed = true;
      list->GetAt(chosen)->SetIndex(k);
      previous = best;
    } else {
      // Every key left equals or lies below the last one taken.
      list->LastItem()->SetIndex(k);
      changed = true;
    }
  }
  if (changed) MarkPathsChanged(list);
}

void SynchronizationFigure::OrderBranches() {
  OrderSide(kSynchInput);
  OrderSide(kSynchOutput);
}

int SynchronizationFigure::ElementKind() const {
  // A Synchronization states its own kind. For any other element the counts decide, sources first,
  // so one source with one target counts as a fork.
  if (auto* bar = dynamic_cast<Synchronization*>(element_)) return bar->Kind();
  if (element_ == nullptr) return kAndFork;
  if (element_->SourceCount() == 1) return kAndFork;
  return element_->TargetCount() == 1 ? kAndJoin : kAndForkJoin;
}

void SynchronizationFigure::Counts(int* inputs, int* outputs, int* larger) const {
  *inputs = element_ != nullptr ? element_->SourceCount() : 0;
  *outputs = element_ != nullptr ? element_->TargetCount() : 0;
  *larger = *inputs > *outputs ? *inputs : *outputs;
}

void SynchronizationFigure::BranchPosition(int side, int index, float* x, float* y) const {
  float cx, cy;
  GetPosition(&cx, &cy);
  int in, out, m;
  Counts(&in, &out, &m);
  // At 270 degrees the bar's lower end points to the left, while indices grow with x. Counting
  // from the other end keeps index 1 leftmost: of 3 branches, 1 becomes 3.
  if (orientation_ == 270) index = SideList(side)->Size() - index + 1;

  const float px = side == kSynchInput ? cx - kStubLength : cx + kStubLength;
  float py;
  if (side == LoneSide(ElementKind())) {
    // Must agree with `mid` in Draw, or the path would miss the lone stub. With 3 branches the bar
    // runs from -0.035 to +0.061, so its middle is +0.013; an even count is symmetric about the
    // position.
    py = m % 2 == 1 ? cy + kStubSpacing : cy;
  } else {
    py = cy + StubOffset(index - 1, side == kSynchInput ? in : out);
  }
  Presentation::RotatePoint(x, y, px, py, cx, cy, orientation_);
}

void SynchronizationFigure::SetOrientation(int degrees) {
  // Any other angle is ignored and the old orientation stays. No path is marked here, unlike in
  // ChooseOrientation.
  if (IsValidOrientation(degrees)) orientation_ = degrees;
}

void SynchronizationFigure::ChooseOrientation() {
  // Parallel to the menu entries below, whose choices count from 1: choice 3, upward, gives 90.
  static const int kDegrees[] = {0, 180, 90, 270};
  const std::vector<PopUpEntry> entries = {
      {" Forward "}, {" Backward "}, {" Upward "}, {" Downward "}};
  const int choice = PopUpMenu("", entries);
  if (choice < 1 || choice > 4) return;
  if (kDegrees[choice - 1] == orientation_) return;
  orientation_ = kDegrees[choice - 1];
  PathChanged();
}

void SynchronizationFigure::SetPosition(float x, float y, bool, bool, bool, bool) {
  // The caller's four flags are ignored in favour of fixed ones. The attachments take their
  // positions from the bar, so their paths are marked after the move.
  PlaceAt(x, y, true, true, false, false);
  PathChanged();
}

void SynchronizationFigure::PathChanged() {
  MarkPathsChanged(inputs_);
  MarkPathsChanged(outputs_);
}

void SynchronizationFigure::Draw(Presentation* presentation) {
  float x, y;
  GetPosition(&x, &y);
  int in, out, m;
  Counts(&in, &out, &m);
  const int kind = ElementKind();
  float up, down;
  BarReach(m, &up, &down);
  // Kept unrotated; the turn by `phi` about (x, y) is applied to each line as it is drawn.
  bar_top_ = y - up;
  bar_bottom_ = y + down;
  const float mid = bar_top_ + (bar_bottom_ - bar_top_) / 2.0f;

  const bool marked = selected_ && !gPrinting;
  if (marked) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kColourBlue);
  }
  const int phi = orientation_;
  presentation->SetLineWidth(4);
  presentation->DrawRotatedLine(x, bar_top_, x, bar_bottom_, x, y, phi);
  presentation->SetLineWidth(2);

  auto draw_stub = [&](int side, float stub_y) {
    if (side == kSynchInput) {
      presentation->DrawRotatedLine(x - kStubLength, stub_y, x, stub_y, x, y, phi);
    } else {
      presentation->DrawRotatedLine(x, stub_y, x + kStubLength, stub_y, x, y, phi);
    }
  };
  // A fork's lone input first; otherwise the outputs first.
  const int first = kind == kAndFork ? kSynchInput : kSynchOutput;
  // The lone side gets one stub at the bar's middle, whatever the other side's count.
  for (int side : {first, OtherSide(first)}) {
    if (side == LoneSide(kind)) {
      draw_stub(side, mid);
      continue;
    }
    const int count = side == kSynchInput ? in : out;
    for (int i = 0; i < count; ++i) draw_stub(side, y + StubOffset(i, count));
  }
  if (marked) presentation->SetColour(kColourBlack);
}

void SynchronizationFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x, y;
  GetPosition(&x, &y);
  int in, out, m;
  Counts(&in, &out, &m);
  float up, down;
  BarReach(m, &up, &down);
  // Turned to 90 degrees, the upper reach points left; at 270 it points right. With 3 branches, 90
  // spans x - 0.035 to x + 0.061, and 270 the mirror image.
  switch (orientation_) {
    case 90:
      *x_min = x - up;
      *x_max = x + down;
      *y_min = y - kStubLength;
      *y_max = y + kStubLength;
      break;
    case 270:
      *x_min = x - down;
      *x_max = x + up;
      *y_min = y - kStubLength;
      *y_max = y + kStubLength;
      break;
    default:
      *x_min = x - kStubLength;
      *x_max = x + kStubLength;
      *y_min = y - up;
      *y_max = y + down;
      break;
  }
}

// ---- SynchNullFigure

SynchNullFigure::SynchNullFigure(SynchronizationFigure* parent, Path* path, int side, bool order)
    : parent_(parent), side_(side) {
  // Any ordering done here runs before `path` is stored in this attachment.
  if (parent_ != nullptr) parent_->AddNullFigure(this, side_, order);
  path_ = path;
}

SynchNullFigure::~SynchNullFigure() {
  // The path lets go first, as leaving the parent reorders the side and marks the remaining
  // attachments' paths.
  if (path_ != nullptr) path_->RemoveFigure(this);
  if (parent_ != nullptr) parent_->RemoveNullFigure(this, side_);
}

void SynchNullFigure::GetPosition(float* x, float* y) const {
  if (parent_ == nullptr) {
    *x = x_;
    *y = y_;
    return;
  }
  // Computed on each call, so the attachment follows its bar without being moved itself.
  parent_->BranchPosition(side_, index_, x, y);
}
