/*
 * Draws the point elements of a map, choosing the symbol by the figure's kind and its details by
 * the state of the element behind it. Moves and path changes both end in FollowUp, which passes
 * the change on to neighbouring branches or outgoing paths. Draw sets the selection colour, hands
 * over to one routine per kind and finishes in black; those routines put the line width back to 2
 * after changing it. Names are placed by LabelAlignment, which GetBounds also uses, so the box
 * matches the side the text is on.
 */
#include "display/point_figure.h"

#include <cmath>
#include <string>

#include "design/editor_globals.h"
#include "display/bspline.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/empty.h"
#include "paths/path_label.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/wait_synch.h"
#include "seam/main_window.h"

namespace {

constexpr int kBlack = 0;
constexpr int kRed = 1;
constexpr int kBlue = 4;
constexpr int kWhite = 7;
constexpr int kGrey = 11;

constexpr int kFullCircle = 23040;
constexpr int kCentred = 1;

constexpr float kPointRadius = 0.0111f;
constexpr float kDataPointRadius = 0.00741f;
constexpr float kLabelRise = 0.02f;
constexpr float kArrowLength = 0.0222f;
constexpr double kQuarterPi = 0.7853981633974475;

// Label numbers above this mark or-fork branches ("BR %d"); below it, stub inputs and outputs.
constexpr int kBranchLabelBase = 1000;

// Examples: 1003 gives "BR 3", 2 gives "IN2" and -2 gives "OUT2". Zero means no number and is
// filtered out by DrawEmptyPoint before it gets here.
std::string LabelNumberText(int number) {
  if (number > kBranchLabelBase) return "BR " + std::to_string(number - kBranchLabelBase);
  if (number > 0) return "IN" + std::to_string(number);
  return "OUT" + std::to_string(-number);
}

const char* TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

PointFigure::PointFigure(Hyperedge* element, int kind) : HyperedgeFigure(element), kind_(kind) {}

PointFigure::~PointFigure() {
  // If this was the path's last figure, the path is flagged deleted but not destroyed by this
  // call.
  if (path_ != nullptr) path_->RemoveFigure(this);
}

void PointFigure::SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                              bool update_path) {
  // The point has to be placed first, because ordering the branches of a neighbouring fork or join
  // reads the new position.
  PlaceAt(x, y, limit, find_component, move_linked, update_path);
  FollowUp();
}

void PointFigure::PathChanged() {
  if (path_ != nullptr) path_->SetChanged();
  FollowUp();
}

void PointFigure::FollowUp() {
  if (element_ == nullptr) return;
  const int type = element_->EdgeType();
  if (kind_ == kPointEmpty) {
    // The order of a fork's or join's branches depends on where the point next to it lies.
    element_->OrderNeighbourBranches();
  } else if ((kind_ == kPointTimer && type == kEdgeTimer) ||
             (kind_ == kPointWait && type == kEdgeWait)) {
    static_cast<WaitSynch*>(element_)->UpdateOutgoingPaths();
  }
}

Empty* PointFigure::EmptyElement() const {
  if (element_ == nullptr || element_->EdgeType() != kEdgeEmpty) return nullptr;
  return static_cast<Empty*>(element_);
}

const char* PointFigure::Name() const {
  return element_ != nullptr ? TextOrEmpty(element_->HyperedgeName()) : "";
}

void PointFigure::Draw(Presentation* presentation) {
  float x, y;
  GetPosition(&x, &y);
  // Selection is a matter for the screen: while printing, neither the marks nor the blue appear.
  if (selected_ && !gPrinting) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kBlue);
  }
  switch (kind_) {
    case kPointEmpty:
      DrawEmptyPoint(presentation, x, y);
      break;
    case kPointStart:
      DrawStartPoint(presentation, x, y);
      break;
    case kPointWait:
      presentation->DrawFilledCircle(x, y, kPointRadius, 0, kFullCircle);
      presentation->DrawText(x, y - kLabelRise, Name(), false, kCentred);
      break;
    case kPointResult:
      DrawEndPoint(presentation, x, y);
      break;
    case kPointTimer:
      DrawTimer(presentation, x, y);
      break;
    default:
      break;
  }
  // An unselected point sets no colour before its symbol is drawn, so blue, red or grey left over
  // from this figure would carry on into the next one.
  presentation->SetColour(kBlack);
}

// At most one symbol is drawn, and the order of the tests decides which: a preceding abort wins
// over the characteristic, and the plain circle appears only when nothing else applies. The text
// is chosen separately afterwards.
void PointFigure::DrawEmptyPoint(Presentation* presentation, float x, float y) {
  const Empty* empty = EmptyElement();
  const int characteristic = empty != nullptr ? empty->Characteristic() : kNoCharacteristic;
  const bool marked = empty != nullptr && empty->IsBindingMarked();
  Hyperedge* previous = element_ != nullptr ? element_->PreviousEdge() : nullptr;

  if (previous != nullptr && previous->EdgeType() == kEdgeAbort) {
    // The point starts a timeout path.
    presentation->DrawLine(x - 0.012f, y - 0.012f, x - 0.012f, y);
    presentation->DrawLine(x - 0.012f, y - 0.012f, x + 0.012f, y + 0.012f);
    presentation->DrawLine(x + 0.012f, y + 0.012f, x + 0.012f, y);
  } else if (characteristic == kFailurePoint) {
    // The stem hangs below the point, since y grows downwards, and ends in three bars, each half
    // as wide as the one above: 0.03, 0.015 and 0.0075.
    presentation->DrawLine(x, y, x, y + 0.03f);
    presentation->DrawLine(x - 0.015f, y + 0.03f, x + 0.015f, y + 0.03f);
    presentation->DrawLine(x - 0.0075f, y + 0.045f, x + 0.0075f, y + 0.045f);
    presentation->DrawLine(x - 0.00375f, y + 0.06f, x + 0.00375f, y + 0.06f);
  } else if (characteristic == kSharedResponsibility) {
    // An upright stroke with a hook at either end; the lower right hook is the upper left one
    // turned half way round the point.
    presentation->DrawLine(x, y - 0.02f, x, y + 0.02f);
    presentation->DrawLine(x - 0.02f, y - 0.02f, x, y - 0.02f);
    presentation->DrawLine(x - 0.02f, y - 0.02f, x - 0.02f, y);
    presentation->DrawLine(x + 0.02f, y + 0.02f, x, y + 0.02f);
    presentation->DrawLine(x + 0.02f, y + 0.02f, x + 0.02f, y);
  } else if (characteristic == kDirectionArrow) {
    // Both strokes end at the point and trail 45 degrees to either side of the direction of
    // travel. At theta 0 they start about 0.0157 to the left, one above and one below, so the
    // arrow points right; at a quarter turn both start below it and the arrow points up.
    const double theta = path_ != nullptr ? path_->DirectionAt(this) : 0.0;
    presentation->DrawLine(static_cast<float>(x - kArrowLength * std::sin(theta + kQuarterPi)),
                           static_cast<float>(y - kArrowLength * std::cos(theta + kQuarterPi)), x,
                           y);
    presentation->DrawLine(static_cast<float>(x - kArrowLength * std::sin(kQuarterPi - theta)),
                           static_cast<float>(y + kArrowLength * std::cos(kQuarterPi - theta)), x,
                           y);
  } else if (gShowDataPoints) {
    presentation->SetLineWidth(1);
    if (marked) presentation->SetColour(kRed);
    presentation->DrawCircle(x, y, kDataPointRadius, 0, kFullCircle);
    presentation->SetLineWidth(2);
  }

  const int number = empty != nullptr ? empty->LabelNumber() : 0;
  // A number that is not being shown does not block the path label: control then falls through to
  // the label code below.
  if (number != 0 && (gShowStubIO || gPrinting)) {
    int colour = kGrey;
    // The order sets the priority: a branch number stays blue even on a marked point, and a mark's
    // red wins over the selection's blue.
    if (number > kBranchLabelBase) {
      colour = kBlue;
    } else if (marked) {
      colour = kRed;
    } else if (selected_ && !gPrinting) {
      colour = kBlue;
    }
    presentation->SetColour(colour);
    presentation->DrawText(x, y - kLabelRise, LabelNumberText(number).c_str(), true, kCentred);
    // A number and a path label would share the same spot above the point, so a drawn number
    // leaves the label out.
    return;
  }
  PathLabel* label = element_ != nullptr ? element_->GetPathLabel() : nullptr;
  if (label == nullptr) return;
  if (gShowPathLabels || (empty != nullptr && empty->ShowLabel())) {
    presentation->DrawText(x, y - kLabelRise, TextOrEmpty(label->GetLabel()), false, kCentred);
  }
}

void PointFigure::DrawStartPoint(Presentation* presentation, float x, float y) {
  if (element_ != nullptr && element_->EdgeType() == kEdgeStart &&
      static_cast<Start*>(element_)->AnnotationsIncomplete()) {
    // Replaces the selection's blue, so a selected start point with incomplete annotations still
    // shows red, as does its name.
    presentation->SetColour(kRed);
  }
  presentation->DrawFilledCircle(x, y, kPointRadius, 0, kFullCircle);
  presentation->DrawText(x, y - kLabelRise, Name(), false, LabelAlignment());
}

void PointFigure::DrawEndPoint(Presentation* presentation, float x, float y) {
  if (element_ != nullptr && element_->EdgeType() == kEdgeResult &&
      static_cast<Result*>(element_)->IsHighlighted()) {
    presentation->SetColour(kRed);
  }
  presentation->SetLineWidth(3);
  // Without a path there is no arriving direction; the bar then lies level.
  Point a(x, y), b(x, y);
  // The last two control points give the direction in which the curve arrives; the bar is drawn
  // across it.
  if (path_ != nullptr) path_->LastControlPoints(&a, &b);
  const double theta = EndBarAngle(a, b);
  const auto s = static_cast<float>(kArrowLength * std::sin(theta));
  const auto c = static_cast<float>(kArrowLength * std::cos(theta));
  // For a curve arriving from the left, s is about 0 and c about 0.0222, which makes an upright
  // bar of length 0.0444 centred on the point.
  presentation->DrawLine(x - s, y - c, x + s, y + c);
  presentation->SetLineWidth(2);
  presentation->DrawText(x, y - 0.03f, Name(), false, LabelAlignment());
}

void PointFigure::DrawTimer(Presentation* presentation, float x, float y) {
  presentation->SetColour(kWhite);
  presentation->DrawFilledCircle(x, y, kPointRadius, 0, kFullCircle);
  // The white fill has replaced the colour set by Draw, so the selection is tested again before
  // the outline and hands are drawn.
  presentation->SetColour(selected_ && !gPrinting ? kBlue : kBlack);
  presentation->DrawCircle(x, y, kPointRadius, 0, kFullCircle);
  // The two hands point to three o'clock and twelve o'clock.
  presentation->DrawLine(x, y, x + kPointRadius, y);
  presentation->DrawLine(x, y, x, y - kPointRadius);
  presentation->DrawText(x, y - kLabelRise, Name(), false, kCentred);
}

float PointFigure::EndBarAngle(const Point& a, const Point& b) {
  // Covers arrival from straight above or below as well as two coinciding points: a quarter turn
  // makes the sine 1, so the bar lies level.
  if (a.x - b.x == 0.0f) return 1.5707964f;
  // Adding pi turns the direction from b back to a into the direction of travel, and the minus
  // sign allows for y growing downwards. With a = (0.4, 0.4) and b = (0.5, 0.5), atan2 gives
  // -3pi/4 and the result is -pi/4.
  return static_cast<float>(-(std::atan2(a.y - b.y, a.x - b.x) + 3.14159265358979));
}

void PointFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x, y;
  GetPosition(&x, &y);
  *y_min = y - 0.035f;
  *y_max = y + 0.02f;
  const float width = TextWidth(Name());
  // With x = 1 and a name 0.1 wide, the box runs from 0.98 to 1.1 for alignment 0, from 0.9 to
  // 1.02 for 2 and from 0.95 to 1.05 when centred.
  switch (LabelAlignment()) {
    case 0:
      *x_min = x - 0.02f;
      *x_max = x + width;
      break;
    case 2:
      *x_min = x - width;
      *x_max = x + 0.02f;
      break;
    default:
      *x_min = x - width / 2.0f;
      *x_max = x + width / 2.0f;
      break;
  }
}

int PointFigure::LabelAlignment() const {
  if (element_ == nullptr || element_->IsLabelCentered()) return kCentred;
  // A point alone on its path (or on none) has no side to go by: its label goes to the right.
  const bool runs_right =
      path_ != nullptr ? path_->RunsRightAt(const_cast<PointFigure*>(this)) : true;
  // The name lies on the side its path is on: an end point reached from the left has its text end
  // at the point, while a start point whose path leaves to the right has its text begin there.
  if (kind_ == kPointResult) return runs_right ? 2 : 0;
  return runs_right ? 0 : 2;
}
