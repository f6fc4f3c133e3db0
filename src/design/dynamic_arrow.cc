/*
 * Keeps an arrow's type and direction as codes, converts them to and from their names, and draws
 * the arrow at a responsibility's figure. SetTypeAndDirection brings stray codes back into range,
 * and both constructors go through it. Draw reads the start point from the figure, lets ComputeEnd
 * place the far end, then decides which of the two is tail and which is tip; shaft, bar, head and
 * sign are all laid out from that pair.
 */
#include "design/dynamic_arrow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "collections/text_encoding.h"
#include "display/hyperedge_figure.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"
#include "paths/responsibility_reference.h"

namespace {

// Indexed by DynamicArrowType, so the order here has to follow the enum.
const char* const kTypeNames[kDynamicArrowTypeCount] = {"move", "move-stay", "create", "destroy",
                                                        "copy"};

// Unit vectors of the arrow positions: above, below, right-hand side, left-hand side.
const float kUnitX[4] = {0.0f, 0.0f, 1.0f, -1.0f};
// Y grows downwards: "above" is -1.
const float kUnitY[4] = {-1.0f, 1.0f, 0.0f, 0.0f};

// Where the "+" or "-" stands relative to the tail, per position, into and out of the path.
const float kSignOffset[4][2][2] = {
    {{0.012f, 0.015f}, {0.012f, -0.015f}},
    {{0.012f, -0.015f}, {0.012f, 0.015f}},
    {{-0.015f, -0.008f}, {0.015f, -0.008f}},
    {{0.015f, -0.008f}, {-0.015f, -0.008f}},
};

constexpr float kHeadSide = 0.015f;
constexpr float kBarHalf = 0.008f;
constexpr float kStayInset = 0.012f;
constexpr double kHeadTurn = 3.9269908169872374;  // 5/4 pi
constexpr double kQuarterTurn = 1.570796326794895;

// Any position outside 0 to 3 becomes 2, the right-hand side, which keeps the lookups in kUnitX,
// kUnitY and kSignOffset within bounds.
int ValidPosition(int position) { return position >= 0 && position < 4 ? position : 2; }

bool HasTailBar(int type) { return type == kArrowMoveStay || type == kArrowCopy; }

}  // namespace

DynamicArrow::DynamicArrow(int type, int direction, const char* source_pool) {
  SetTypeAndDirection(type, direction);
  SetSourcePool(source_pool);
}

DynamicArrow::DynamicArrow(const char* type_name, const char* direction_name,
                           const char* source_pool, float length)
    : length_(length) {
  int type = TypeIndex(type_name);
  if (type < 0) {
    std::fprintf(stderr, "Warning: unknown dynamic arrow type \"%s\" read as \"move\".\n",
                 type_name != nullptr ? type_name : "");
    type = kArrowMove;
  }
  const bool into = direction_name != nullptr && std::strcmp(direction_name, "in") == 0;
  SetTypeAndDirection(type, into ? kArrowIntoPath : kArrowOutOfPath);
  SetSourcePool(source_pool);
}

const char* DynamicArrow::TypeName() const { return TypeNameOf(type_); }

const char* DynamicArrow::TypeNameOf(int type) {
  return type >= 0 && type < kDynamicArrowTypeCount ? kTypeNames[type] : kTypeNames[kArrowMove];
}

int DynamicArrow::TypeIndex(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kDynamicArrowTypeCount; ++i) {
    if (std::strcmp(kTypeNames[i], name) == 0) return i;
  }
  return -1;
}

const char* DynamicArrow::DirectionName() const {
  return direction_ == kArrowIntoPath ? "in" : "out";
}

void DynamicArrow::GetTypeAndDirection(int* type, int* direction) const {
  *type = type_;
  *direction = direction_;
}

void DynamicArrow::SetTypeAndDirection(int type, int direction) {
  // An unknown type falls back to move, and any direction other than into the path counts as out
  // of it.
  type_ = type >= 0 && type < kDynamicArrowTypeCount ? type : kArrowMove;
  direction_ = direction == kArrowIntoPath ? kArrowIntoPath : kArrowOutOfPath;
}

void DynamicArrow::SetSourcePool(const char* name) {
  CopyBounded<kSourcePoolLength>(source_pool_, name);
}

void DynamicArrow::ComputeEnd(float x, float y, int position) {
  const int p = ValidPosition(position);
  float reach = length_ - 0.01f;
  // With length 0.05 an arrow out of the path reaches 0.04, a move or create into it the full
  // 0.05, and a move-stay or copy into it 0.038, since the far end is then the tail that carries
  // the bar.
  if (direction_ == kArrowIntoPath) reach = length_ - (HasTailBar(type_) ? kStayInset : 0.0f);
  end_x_ = x + reach * kUnitX[p];
  end_y_ = y + reach * kUnitY[p];
}

void DynamicArrow::Draw(Presentation* presentation, HyperedgeFigure* figure) {
  figure->GetPosition(&start_x_, &start_y_);
  int position = 2;
  Hyperedge* element = figure->GetHyperedge();
  // The cast below is valid only for a responsibility; any other element, or none, keeps position
  // 2.
  if (element != nullptr && element->EdgeType() == kEdgeResponsibility) {
    position = static_cast<ResponsibilityReference*>(element)->ArrowPosition();
  }
  position = ValidPosition(position);
  ComputeEnd(start_x_, start_y_, position);

  const bool into = direction_ == kArrowIntoPath;
  // An arrow into the path has its tail at the far end and its tip at the point; out of the path
  // it is the reverse.
  const float sx = into ? end_x_ : start_x_;
  const float sy = into ? end_y_ : start_y_;
  const float tx = into ? start_x_ : end_x_;
  const float ty = into ? start_y_ : end_y_;
  presentation->DrawLine(sx, sy, tx, ty);

  if (HasTailBar(type_)) {
    // The bar crosses the shaft: horizontal for the vertical arrows above and below, vertical for
    // the sideways ones.
    if (position < 2) {
      presentation->DrawLine(sx - kBarHalf, sy, sx + kBarHalf, sy);
    } else {
      presentation->DrawLine(sx, sy - kBarHalf, sx, sy + kBarHalf);
    }
  }

  // Screen y is negated for the angle. For an arrow pointing right atan2 gives 0, so a is 225
  // degrees and the two rear corners fall at about (tx - 0.0106, ty - 0.0106) and (tx - 0.0106, ty
  // + 0.0106), behind the tip.
  const double a = std::atan2(sy - ty, tx - sx) + kHeadTurn;
  float xs[4] = {tx, static_cast<float>(tx + kHeadSide * std::sin(a)),
                 static_cast<float>(tx + kHeadSide * std::sin(a + kQuarterTurn)), tx};
  float ys[4] = {ty, static_cast<float>(ty + kHeadSide * std::cos(a)),
                 static_cast<float>(ty + kHeadSide * std::cos(a + kQuarterTurn)), ty};
  presentation->DrawFilledPoly(xs, ys, 4);

  const char* sign = nullptr;
  if (type_ == kArrowCreate || type_ == kArrowCopy) sign = "+";
  if (type_ == kArrowDestroy) sign = "-";
  if (sign == nullptr) return;
  // The offset moves the sign 0.015 from the tail towards the tip, and a little to one side of the
  // shaft.
  const float* offset = kSignOffset[position][into ? 0 : 1];
  presentation->DrawText(sx + offset[0], sy + offset[1], sign, false, 0);
}
