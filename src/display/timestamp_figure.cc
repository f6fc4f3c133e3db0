/*
 * Draws a timestamp point as a small triangle whose tip touches the point, with the element's name
 * beyond its base. The direction, set by the caller or from a file's angle, selects the triangle's
 * corners, the label's place and its alignment. The bounds are worked out separately from the same
 * direction and name, so a change to the drawn layout needs a matching one there.
 */
#include "display/timestamp_figure.h"

#include "design/editor_globals.h"
#include "design/response_time_manager.h"
#include "display/colour_table.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/hyperedge.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"

namespace {

// The numbers are those Direction() and SetDirection() exchange. Draw and GetBounds treat a value
// outside them as up.
enum TimestampDirection : int { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

constexpr int kAlignStart = 0;
constexpr int kAlignCentre = 1;
constexpr int kAlignEnd = 2;

// The triangle's half width and its depth from tip to base.
constexpr float kHalfBase = 0.01f;
constexpr float kDepth = 0.025f;
constexpr float kLabelGap = 0.035f;

// A missing element or name becomes an empty text, so callers need no null check.
const char* NameOf(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace

TimestampFigure::TimestampFigure(Hyperedge* element, bool ask) : HyperedgeFigure(element) {
  if (!ask) return;
  direction_ = kUp;
  // Runs while the figure is still being constructed, so the direction is set beforehand.
  CreateTimestampPoint(this);
}

TimestampFigure::~TimestampFigure() {
  if (path_ != nullptr) path_->RemoveFigure(this);
}

// Files written by the editor hold 0, 90, 180 or 270; any other angle is brought into one turn
// first, so that the table is never read outside its four entries.
void TimestampFigure::SetDirectionFromAngle(int degrees) {
  static constexpr int kByQuarter[4] = {kRight, kUp, kLeft, kDown};
  // The remainder of a negative number is negative in C++, hence the added turn: -90 becomes 270,
  // quarter 3, which is down.
  const int angle = ((degrees % 360) + 360) % 360;
  direction_ = kByQuarter[angle / 90];
}

bool TimestampFigure::IsResponsibility() const { return false; }

void TimestampFigure::Draw(Presentation* presentation) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  // Selection takes precedence over highlighting, and neither colours the figure while printing.
  if (selected_ && !gPrinting) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kColourBlue);
  } else if (highlighted_ && !gPrinting) {
    presentation->SetColour(kColourDarkCyan);
  }

  float xs[4];
  float ys[4];
  float label_x = x;
  float label_y = y;
  int alignment = kAlignCentre;
  // Smaller y is higher up. For a point at (1, 1), up puts the base at y 0.975 and the label at
  // 0.965; down puts them at 1.025 and 1.05.
  switch (direction_) {
    case kDown:
      xs[0] = x - kHalfBase, ys[0] = y + kDepth;
      xs[1] = x + kHalfBase, ys[1] = y + kDepth;
      xs[2] = x, ys[2] = y;
      label_y = y + 0.05f;
      break;
    case kLeft:
      xs[0] = x, ys[0] = y;
      xs[1] = x - kDepth, ys[1] = y + kHalfBase;
      xs[2] = x - kDepth, ys[2] = y - kHalfBase;
      label_x = x - kLabelGap;
      label_y = y + 0.01f;
      alignment = kAlignEnd;
      break;
    case kRight:
      xs[0] = x, ys[0] = y;
      xs[1] = x + kDepth, ys[1] = y + kHalfBase;
      xs[2] = x + kDepth, ys[2] = y - kHalfBase;
      label_x = x + kLabelGap;
      label_y = y + 0.01f;
      alignment = kAlignStart;
      break;
    default:  // up
      xs[0] = x - kHalfBase, ys[0] = y - kDepth;
      xs[1] = x, ys[1] = y;
      xs[2] = x + kHalfBase, ys[2] = y - kDepth;
      label_y = y - kLabelGap;
      break;
  }
  // The first corner is repeated to close the outline, hence 4 points for a triangle.
  xs[3] = xs[0];
  ys[3] = ys[0];

  if (ResponseTimeManager::Instance()->TimestampReferenced(element_) != 0) {
    presentation->DrawFilledPoly(xs, ys, 4);
  } else {
    presentation->DrawPoly(xs, ys, 4);
  }
  // Reset before the name is drawn, so the text does not take the selection or highlight colour.
  if (selected_ || highlighted_) presentation->SetColour(kColourBlack);

  const char* name = NameOf(element_);
  if (name[0] != '\0') presentation->DrawText(label_x, label_y, name, false, alignment);
}

void TimestampFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  const float w = TextWidth(NameOf(element_));
  switch (direction_) {
    case kDown:
      *x_min = x - w / 2, *x_max = x + w / 2, *y_min = y, *y_max = y + 0.05f;
      break;
    // The name ends at the label gap and extends away from the point: with x = 1 and a width of
    // 0.1, the box runs from 0.865 to 1.02.
    case kLeft:
      *x_min = x - kLabelGap - w, *x_max = x + 0.02f, *y_min = y - 0.02f, *y_max = y + 0.02f;
      break;
    case kRight:
      *x_min = x - 0.02f, *x_max = x + kLabelGap + w, *y_min = y - 0.02f, *y_max = y + 0.02f;
      break;
    default:  // up
      *x_min = x - w / 2, *x_max = x + w / 2, *y_min = y - 0.05f, *y_max = y;
      break;
  }
}
