/*
 * Places, draws and hit-tests the resize squares of a component reference, and turns pointer
 * movement into a new box for it. Nothing is cached: GetPosition derives a square's corner from
 * the reference's current box on each call, and both Draw and Contains rely on it, so what is
 * drawn and what can be grabbed agree. Drag works on a candidate box first and writes it to the
 * reference only after the size check.
 */
#include "design/component_handle.h"

#include <vector>

#include "design/component.h"
#include "design/component_reference.h"
#include "display/presentation.h"

namespace {

// Edges moved by a drag stop at these limits, just inside the 0 to 2 range of the map.
constexpr float kMarginLow = 0.015f;
constexpr float kMarginHigh = 1.985f;
// Where a handle that the shape does not use is put: far outside the map.
constexpr float kHiddenPlace = 1000.0f;

// An ISR keeps only the top middle handle and the three bottom ones; a pool loses just the top
// middle one.
bool HiddenFor(int position, int kind) {
  if (kind == kComponentIsr) {
    return position == kHandleTopLeft || position == kHandleTopRight ||
           position == kHandleMiddleLeft || position == kHandleMiddleRight;
  }
  return kind == kComponentPool && position == kHandleTopMiddle;
}

}  // namespace

ComponentHandle::ComponentHandle(int position, ComponentReference* reference)
    : reference_(reference), position_(position) {}

// Without a reference hx and hy stay unset, so Draw and Contains test for one before they call
// this.
void ComponentHandle::GetPosition(float* hx, float* hy) const {
  if (reference_ == nullptr) return;
  const int kind = reference_->ComponentKind();
  if (HiddenFor(position_, kind)) {
    *hx = kHiddenPlace;
    *hy = kHiddenPlace;
    return;
  }
  float x, y;
  reference_->GetPosition(&x, &y);
  const float w = reference_->Width();
  const float h = reference_->Height();
  const bool process = kind == kComponentProcess;
  // Corner squares are centred on their corners: with x = 0.5, w = 0.2 and a 0.01 square, left is
  // 0.495 and right is 0.695.
  const float left = x - width_ / 2.0f;
  const float middle = x + w / 2.0f;
  const float right = x + w - width_ / 2.0f;
  const float top = y - height_ / 2.0f;
  const float bottom = y + h - height_ / 2.0f;
  // A process leans: its side handles follow the slanted edges.
  const float half_slant = process ? h / 20.0f : 0.0f;
  // At h = 0.2 the bottom handles of a process shift left by 0.02 and the middle ones by 0.01;
  // other kinds shift by zero.
  const float slant = process ? h / 10.0f : 0.0f;
  switch (position_) {
    case kHandleTopLeft:
      *hx = left;
      *hy = top;
      break;
    case kHandleTopMiddle:
      *hx = middle;
      *hy = top;
      break;
    case kHandleTopRight:
      *hx = right;
      *hy = y - width_ / 2.0f;
      break;
    case kHandleMiddleLeft:
      *hx = left - half_slant;
      *hy = y + h / 2.0f;
      break;
    case kHandleMiddleRight:
      *hx = right - half_slant;
      *hy = y + h / 2.0f;
      break;
    case kHandleBottomLeft:
      *hx = left - slant;
      *hy = bottom;
      break;
    case kHandleBottomMiddle:
      *hx = middle - slant;
      *hy = bottom;
      break;
    case kHandleBottomRight:
      *hx = right - slant;
      *hy = bottom;
      break;
    default:
      *hx = kHiddenPlace;
      *hy = kHiddenPlace;
      break;
  }
}

void ComponentHandle::Draw(Presentation* presentation) const {
  if (presentation == nullptr || reference_ == nullptr) return;
  float hx, hy;
  GetPosition(&hx, &hy);
  presentation->DrawHandle(hx, hy, width_, height_);
}

bool ComponentHandle::Contains(float x, float y) const {
  if (reference_ == nullptr) return false;
  float hx, hy;
  GetPosition(&hx, &hy);
  // Borders count as hits. A hidden handle lies at 1000, so no point on the map reaches it.
  return hx <= x && x <= hx + width_ && hy <= y && y <= hy + height_;
}

void ComponentHandle::Drag(float x, float y, bool decouple) {
  if (reference_ == nullptr) return;
  float rx, ry;
  reference_->GetPosition(&rx, &ry);
  const float w = reference_->Width();
  const float h = reference_->Height();
  const bool process = reference_->ComponentKind() == kComponentProcess;

  float nx = rx, nw = w, ny = ry, nh = h;
  // The right edge stays put because nx + nw equals rx + w: with rx = 0.5, w = 0.3 and x = 0.4,
  // the box becomes 0.4 wide from 0.4 and still ends at 0.8.
  auto left_edge = [&]() {
    nx = x < kMarginLow ? kMarginLow : x;
    nw = w + rx - nx;
  };
  // The pointer is `shift` to the left of the top-left corner it moves (a process's lower handles).
  auto process_left_edge = [&](float shift, float guard) {
    // The bottom left corner of a process lies h / 10 left of nx, so the clamped value puts that
    // corner exactly on the margin.
    nx = x - guard < kMarginLow ? kMarginLow + h / 10.0f : x + shift;
    nw = w + rx - nx;
  };
  // Here the left edge is the fixed one: rx = 0.5 and x = 1.99 give a width of 1.485, ending at
  // 1.985.
  auto right_edge = [&]() { nw = x > kMarginHigh ? kMarginHigh - rx : x - rx; };
  auto process_right_edge = [&](float shift) {
    nw = x + shift > kMarginHigh ? kMarginHigh - rx : x + shift - rx;
  };
  auto top_edge = [&]() {
    ny = y < kMarginLow ? kMarginLow : y;
    nh = h + ry - ny;
  };
  auto bottom_edge = [&]() { nh = y > kMarginHigh ? kMarginHigh - ry : y - ry; };

  switch (position_) {
    case kHandleTopLeft:
      if (process) {
        process_left_edge(h / 10.0f, h / 10.0f);
      } else {
        left_edge();
      }
      top_edge();
      break;
    case kHandleTopMiddle:
      top_edge();
      break;
    case kHandleTopRight:
      right_edge();
      top_edge();
      break;
    case kHandleMiddleLeft:
      if (process) {
        process_left_edge(h / 20.0f, h / 20.0f);
      } else {
        left_edge();
      }
      break;
    case kHandleMiddleRight:
      if (process) {
        process_right_edge(h / 20.0f);
      } else {
        right_edge();
      }
      break;
    case kHandleBottomLeft:
      if (process) {
        process_left_edge(h / 10.0f, h / 10.0f);
      } else {
        left_edge();
      }
      bottom_edge();
      break;
    case kHandleBottomMiddle:
      bottom_edge();
      break;
    case kHandleBottomRight:
      if (process) {
        process_right_edge(h / 10.0f);
      } else {
        right_edge();
      }
      bottom_edge();
      break;
    default:
      return;
  }

  // Each axis is judged alone, so a drag that makes the box too narrow can still change its
  // height. Pulling the left edge past the right one gives a negative width: rx = 0.5, w = 0.3, x
  // = 0.9 yields -0.1.
  const bool width_ok = nw >= kMinimumComponentSize;
  const bool height_ok = nh >= kMinimumComponentSize;
  if (!width_ok && !height_ok) return;

  // Decoupled children stay where they are on the map. Keeping their size is the reference's
  // job; their places are noted here as well, because moving the left or top edge moves the
  // origin that their relative positions hang on.
  std::vector<float> places;
  Cltn<ComponentReference*>* children = reference_->Children();
  if (decouple) {
    for (int i = 0; i < children->Size(); ++i) {
      float cx, cy;
      children->GetAt(i)->GetPosition(&cx, &cy);
      places.push_back(cx);
      places.push_back(cy);
    }
  }

  if (width_ok && height_ok) {
    reference_->SetWidth(nw, decouple);
    reference_->SetHeight(nh, decouple);
    reference_->SetPosition(nx, ny);
  } else if (width_ok) {
    reference_->SetWidth(nw, decouple);
    // The old ry is used, since ny belongs to the rejected height and would shift the box without
    // resizing it.
    reference_->SetPosition(nx, ry);
  } else {
    reference_->SetHeight(nh, decouple);
    reference_->SetPosition(rx, ny);
  }

  if (!decouple) return;
  // Child i has its x at 2i and its y at 2i + 1, so the children must still be in the order in
  // which they were noted. The second condition keeps the index inside the noted places.
  for (int i = 0; i < children->Size() && static_cast<std::size_t>(2 * i + 1) < places.size();
       ++i) {
    children->GetAt(i)->SetPosition(places[2 * i], places[2 * i + 1]);
  }
}
