/*
 * Keeps the ordered list of figures that one spline runs through and works out direction and
 * extent from it. A path with an owner is entered there on construction and taken out on
 * destruction. Edits go to the list inherited from BSpline and set its changed flag; without a
 * list they do nothing. Losing the last figure ends a path in one of two ways: RemoveFigure only
 * flags it, while DeleteFirstFigure and DeleteLastFigure destroy it on the spot.
 */
#include "display/path.h"

#include <cmath>

#include "design/display_manager.h"
#include "display/canvas_state.h"
#include "display/figure.h"

int gNextPathNumber = 0;

Path::Path(DisplayManager* owner, bool own_figure_list)
    : BSpline(own_figure_list), owner_(owner), number_(gNextPathNumber++) {
  if (owner_ != nullptr) owner_->AddPath(this);
}

Path::~Path() {
  // The figures outlive the path; none may keep pointing at it.
  ReleaseFigures();
  if (owner_ != nullptr) owner_->RemovePath(this);
  start_edge_ = nullptr;
  end_edge_ = nullptr;
}

void Path::ReleaseFigures() {
  if (figures_ == nullptr) return;
  for (figures_->Reset(); !figures_->IsDone(); figures_->Advance())
    figures_->CurrentItem()->ForgetPath(this);
  figures_->Clear();
}

void Path::AddFigure(Figure* figure) {
  if (figures_ == nullptr) return;
  figures_->Add(figure);
  changed_ = true;
}

void Path::AddAtStart(Figure* figure) {
  if (figures_ == nullptr) return;
  figures_->AddFirst(figure);
  changed_ = true;
}

void Path::AddBefore(Figure* figure, Figure* existing) {
  if (figures_ == nullptr) return;
  figures_->AddBefore(figure, existing);
  changed_ = true;
}

void Path::AddAfter(Figure* figure, Figure* existing) {
  if (figures_ == nullptr) return;
  figures_->AddAfter(figure, existing);
  changed_ = true;
}

void Path::RemoveFigure(Figure* figure) {
  if (figures_ == nullptr) return;
  figures_->Remove(figure);
  // Only a flag is set, so a figure's destructor can call this and the path still exists when it
  // returns.
  if (figures_->IsEmpty()) deleted_ = true;
  changed_ = true;
}

void Path::DeleteFirstFigure() { DeleteEndFigure(true); }

void Path::DeleteLastFigure() { DeleteEndFigure(false); }

void Path::DeleteEndFigure(bool first) {
  if (figures_ == nullptr || figures_->IsEmpty()) return;
  Figure* figure = first ? figures_->FirstItem() : figures_->LastItem();
  // The figure leaves the list before it is deleted, so the list never holds a dead pointer; its
  // destructor may still come back through RemoveFigure, as PointFigure's does.
  figures_->Remove(figure);
  delete figure;
  // A path without figures has nothing left to draw through.
  if (figures_->IsEmpty()) {
    // From here on no member may be touched, and the caller's pointer to the path is dead.
    delete this;
    return;
  }
  changed_ = true;
}

Figure* Path::FirstFigure() const {
  if (figures_ == nullptr || figures_->IsEmpty()) return nullptr;
  return figures_->FirstItem();
}

Figure* Path::LastFigure() const {
  if (figures_ == nullptr || figures_->IsEmpty()) return nullptr;
  return figures_->LastItem();
}

void Path::ResetCounter() { gNextPathNumber = 0; }

Figure* Path::NeighbourFigure(bool from_start) const {
  if (figures_ == nullptr || figures_->Size() < 2) return nullptr;
  // With three figures both ends give the middle one; with two, each end gives the other.
  return from_start ? figures_->GetAt(1) : figures_->GetAt(figures_->Size() - 2);
}

bool Path::RunsRightAt(Figure* figure) const {
  if (figures_ == nullptr) return false;
  const int index = figures_->IndexOf(figure);
  if (index < 0) return false;
  Figure* first = nullptr;
  Figure* second = nullptr;
  if (index > 0) {
    first = figures_->GetAt(index - 1);
    second = figure;
  } else if (figures_->Size() > 1) {
    first = figure;
    second = figures_->GetAt(1);
  } else {
    // Alone on its path: a flush label goes to the right.
    return true;
  }
  float x1, y1, x2, y2;
  first->GetPosition(&x1, &y1);
  second->GetPosition(&x2, &y2);
  // The comparison is strict, so a vertical segment counts as not running right.
  return x2 > x1;
}

float Path::DirectionAt(Figure* figure) const {
  if (figures_ == nullptr) return 0.0f;
  const int index = figures_->IndexOf(figure);
  const int count = figures_->Size();
  if (index < 0 || count < 2) return 0.0f;
  // At either end of the path the neighbouring segment gives the direction.
  Figure* before = figures_->GetAt(index > 0 ? index - 1 : index);
  Figure* after = figures_->GetAt(index < count - 1 ? index + 1 : index);
  float px, py, qx, qy;
  before->GetPosition(&px, &py);
  after->GetPosition(&qx, &qy);
  if (qx - px == 0.0f) return py > qy ? 1.5707964f : -1.5707964f;
  // The angle is negated because y grows downwards: from (0.5, 0.5) to (0.7, 0.3) atan2 gives
  // -pi/4, and the result is +pi/4, up and to the right.
  return static_cast<float>(-std::atan2(qy - py, qx - px));
}

bool Path::IsInsideWindow() const {
  if (figures_ == nullptr) return false;
  // The limits start at the opposite ends of the map's [0, 2] range, so that the first figure
  // pulls them in.
  float min_x = 2.0f, min_y = 2.0f, max_x = 0.0f, max_y = 0.0f;
  for (int i = 0; i < figures_->Size(); ++i) {
    float x, y;
    figures_->GetAt(i)->GetPosition(&x, &y);
    if (x < min_x) min_x = x;
    if (x > max_x) max_x = x;
    if (y < min_y) min_y = y;
    if (y > max_y) max_y = y;
  }
  return !(gVisibleLeft > max_x || min_x > gVisibleRight || gVisibleTop > max_y ||
           min_y > gVisibleBottom);
}
