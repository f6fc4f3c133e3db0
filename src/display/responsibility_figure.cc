/*
 * Draws a point on a path as a diagonal cross or as the responsibility's dynamic arrow, puts a
 * name beside it and reports a box for point and name. Draw and GetBounds both look the
 * responsibility up again through Shown, so nothing about it is cached here. Both also pass the
 * stored direction through ValidDirection, which keeps the name and its box on the same side.
 */
#include "display/responsibility_figure.h"

#include "design/dynamic_arrow.h"
#include "design/editor_globals.h"
#include "design/responsibility.h"
#include "display/colour_table.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/responsibility_reference.h"
#include "seam/main_window.h"

namespace {

constexpr float kCrossHalf = 0.009f;
constexpr float kLabelReach = 0.02f;

// Where the name stands for each direction, and how it is aligned there.
struct LabelPlace {
  float dx;
  float dy;
  int alignment;  // 0 starts at the point, 1 centred, 2 ends there
};
// Indexed by LabelDirection, so the rows must keep the order of that enum. Here y grows downwards:
// a negative dy puts the name above the point.
const LabelPlace kLabelPlaces[4] = {
    {0.0f, -0.017f, 1},
    {0.0f, 0.032f, 1},
    {-0.02f, 0.007f, 2},
    {0.02f, 0.007f, 0},
};

// SetDirection stores any number unchecked; this keeps the table index in range by treating a bad
// one as up.
int ValidDirection(int direction) { return direction >= 0 && direction < 4 ? direction : kLabelUp; }

}  // namespace

ResponsibilityFigure::ResponsibilityFigure(Hyperedge* element) : HyperedgeFigure(element) {}

ResponsibilityFigure::~ResponsibilityFigure() {
  if (path_ != nullptr) path_->RemoveFigure(this);
}

bool ResponsibilityFigure::IsResponsibility() const { return true; }

// The edge type is tested first because the static_cast itself checks nothing.
Responsibility* ResponsibilityFigure::Shown() const {
  Hyperedge* element = GetHyperedge();
  if (element == nullptr || element->EdgeType() != kEdgeResponsibility) return nullptr;
  return static_cast<ResponsibilityReference*>(element)->GetResponsibility();
}

const char* ResponsibilityFigure::Name() const {
  Responsibility* responsibility = Shown();
  return responsibility != nullptr ? responsibility->Name() : "Unnamed";
}

void ResponsibilityFigure::Draw(Presentation* presentation) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  if (selected_ && !gPrinting) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kColourBlue);
  }
  // Set after the selection's blue, so that red wins for a selected figure with incomplete
  // annotations.
  Responsibility* responsibility = Shown();
  if (responsibility != nullptr && responsibility->AnnotationsIncomplete())
    presentation->SetColour(kColourRed);
  if (responsibility != nullptr && responsibility->HasDynamicArrow()) {
    responsibility->GetDynamicArrow()->Draw(presentation, this);
  } else {
    presentation->SetLineWidth(3);
    presentation->DrawLine(x + kCrossHalf, y + kCrossHalf, x - kCrossHalf, y - kCrossHalf);
    presentation->DrawLine(x - kCrossHalf, y + kCrossHalf, x + kCrossHalf, y - kCrossHalf);
    presentation->SetLineWidth(2);
  }
  const LabelPlace& place = kLabelPlaces[ValidDirection(direction_)];
  presentation->DrawText(x + place.dx, y + place.dy, Name(), false, place.alignment);
  presentation->SetColour(kColourBlack);
}

void ResponsibilityFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  const float w = TextWidth(Name());
  switch (ValidDirection(direction_)) {
    // The name stands 0.017 above the point, so 0.032 leaves 0.015 for its height.
    case kLabelUp:
      *x_min = x - w / 2;
      *x_max = x + w / 2;
      *y_min = y - 0.032f;
      *y_max = y + kLabelReach;
      return;
    case kLabelDown:
      *x_min = x - w / 2;
      *x_max = x + w / 2;
      *y_min = y - kLabelReach;
      *y_max = y + 0.032f;
      return;
    // With x at 1.0 and a name 0.2 wide the box runs from 0.78 to 1.02. The vertical range is
    // shared with the right-hand case after the switch.
    case kLabelLeft:
      *x_min = x - kLabelReach - w;
      *x_max = x + kLabelReach;
      break;
    default:
      *x_min = x - kLabelReach;
      *x_max = x + kLabelReach + w;
      break;
  }
  *y_min = y - kLabelReach;
  *y_max = y + kLabelReach;
}
