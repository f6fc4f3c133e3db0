/*
 * Draws a goal tag as two nested boxes with its name below, and can ask the user for that name
 * when the figure is made. Binding, selection and position come from HyperedgeFigure.
 */
#include "display/goal_figure.h"

#include <string>

#include "design/editor_globals.h"
#include "display/colour_table.h"
#include "display/path.h"
#include "display/presentation.h"
#include "paths/goal_tag.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

constexpr int kAlignCentre = 1;

// A missing element or a null name becomes an empty string, so callers can read the first
// character without a null test.
const char* NameOf(Hyperedge* element) {
  const char* name = element != nullptr ? element->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

void DrawBox(Presentation* presentation, float x, float y, float half_width, float half_height) {
  // The fifth point repeats the first and closes the outline.
  float xs[5] = {x - half_width, x + half_width, x + half_width, x - half_width, x - half_width};
  float ys[5] = {y + half_height, y + half_height, y - half_height, y - half_height,
                 y + half_height};
  presentation->DrawFilledPoly(xs, ys, 5);
}

}  // namespace

GoalFigure::GoalFigure(Hyperedge* element, bool ask) : HyperedgeFigure(element) {
  // The edge type is checked first because the cast to GoalTag below relies on it.
  if (!ask || element == nullptr || element->EdgeType() != kEdgeGoalTag) return;
  std::string answer;
  if (InputText("Enter the name for the goal tag", "", answer, GoalTag::kMaxNameLength))
    static_cast<GoalTag*>(element)->SetName(answer.c_str());
}

GoalFigure::~GoalFigure() {
  if (path_ != nullptr) path_->RemoveFigure(this);
}

bool GoalFigure::IsResponsibility() const { return false; }

void GoalFigure::Draw(Presentation* presentation) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  // Selection marks and the blue colour are left out when printing; an unselected box takes the
  // colour already set.
  if (selected_ && !gPrinting) {
    presentation->DrawSelectionMarks(x, y);
    presentation->SetColour(kColourBlue);
  }
  DrawBox(presentation, x, y, 0.01f, 0.012f);
  // The white box must follow the larger one, which would otherwise cover it.
  presentation->SetColour(kColourWhite);
  DrawBox(presentation, x, y, 0.003333f, 0.005333f);  // the white window in the middle
  presentation->SetColour(kColourBlack);
  const char* name = NameOf(element_);
  if (name[0] != '\0') presentation->DrawText(x, y - 0.02f, name, false, kAlignCentre);
}

void GoalFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  const float w = TextWidth(NameOf(element_));
  *x_min = x - w / 2;
  *x_max = x + w / 2;
  *y_min = y - 0.035f;
  *y_max = y + 0.02f;
}
