/*
 * Keeps an element's figure placed, linked and registered on the map. The stored pair x_, y_ is
 * absolute while the figure is unbound and a fraction of the component reference's box while it is
 * bound; GetPosition turns either into map units. Moves go through SetPosition to PlaceAt, which
 * settles the binding, stores the position, carries the linked figure and marks the path changed.
 * Storing calls Moved, which files the figure again in its grid, so bound_ must be settled first.
 */
#include "display/hyperedge_figure.h"

#include <algorithm>

#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "display/canvas_state.h"
#include "display/path.h"
#include "paths/hyperedge.h"

namespace {

// How far beyond the visible area a figure may lie and still be drawn: its symbol reaches in.
constexpr float kWindowMargin = 0.08f;

// A fraction of a box side; a side of zero length puts the figure in its middle, so that it
// appears inside the box once the box has a size.
float Fraction(float value, float origin, float length) {
  if (length == 0.0f) return 0.5f;
  return (value - origin) / length;
}

bool StrictlyBetween(float value, float low, float high) { return low < value && value < high; }

}  // namespace

HyperedgeFigure::HyperedgeFigure(Hyperedge* element) : element_(element) {
  // The base constructor has already taken a number, so an element figure uses up two and keeps
  // the second: 1 for the first one after a reset.
  number_ = gNextFigureNumber++;
  if (gDisplayManager != nullptr) gDisplayManager->AddFigure(this);
}

HyperedgeFigure::~HyperedgeFigure() {
  if (gDisplayManager != nullptr) gDisplayManager->RemoveFigure(this);
  // The grid's entries hold plain pointers, so a figure still filed at this point has to leave
  // before it is gone.
  if (filing_.grid != nullptr) filing_.grid->Remove(this);
  if (bound_ != nullptr) bound_->RemoveDependent(this);
  bound_ = nullptr;
  SetLinkedFigure(nullptr);
  // Whichever figure carries this one must not keep a pointer to it: the figure it links to, when
  // that link runs both ways, and any figure whose link runs one way only (a path end carried
  // along with a waiting place).
  while (carriers_ != nullptr) carriers_->back()->SetLinkedFigure(nullptr);
  if (gSelectedFigure == this) {
    // Cleared before the description is shown, so that nothing called from there finds this figure
    // as the selected one.
    gSelectedFigure = nullptr;
    if (gDisplayManager != nullptr) gDisplayManager->ShowMapDescription();
  }
}

// Keeps linked_ and the other figure's carriers_ in step, which is why the search below finds this
// figure. The list exists only while it has members: the last one to leave deletes it and nulls
// the pointer, and that ends the loop in the destructor.
void HyperedgeFigure::SetLinkedFigure(HyperedgeFigure* figure) {
  if (figure == linked_) return;
  if (linked_ != nullptr) {
    std::vector<HyperedgeFigure*>& carriers = *linked_->carriers_;
    carriers.erase(std::find(carriers.begin(), carriers.end(), this));
    if (carriers.empty()) {
      delete linked_->carriers_;
      linked_->carriers_ = nullptr;
    }
  }
  linked_ = figure;
  if (figure == nullptr) return;
  if (figure->carriers_ == nullptr) figure->carriers_ = new std::vector<HyperedgeFigure*>();
  figure->carriers_->push_back(this);
}

void HyperedgeFigure::SetSelected() {
  selected_ = true;
  // The grid keeps its own set of marked figures, so the flag and that set must change together.
  if (filing_.grid != nullptr) filing_.grid->NoteMark(this, true);
}

void HyperedgeFigure::ClearSelected() {
  selected_ = false;
  if (filing_.grid != nullptr) filing_.grid->NoteMark(this, false);
}

void HyperedgeFigure::Moved() {
  if (filing_.grid != nullptr) filing_.grid->Refile(this);
}

void HyperedgeFigure::GetPosition(float* x, float* y) const {
  if (bound_ == nullptr) {
    *x = x_;
    *y = y_;
    return;
  }
  float box_x, box_y;
  bound_->GetPosition(&box_x, &box_y);
  *x = box_x + x_ * bound_->Width();
  *y = box_y + y_ * bound_->Height();
}

void HyperedgeFigure::SetPosition(float x, float y, bool limit, bool find_component,
                                  bool move_linked, bool update_path) {
  PlaceAt(x, y, limit, find_component, move_linked, update_path);
}

void HyperedgeFigure::PlaceAt(float x, float y, bool limit, bool find_component, bool move_linked,
                              bool update_path) {
  const bool carry = linked_ != nullptr && move_linked;
  float old_x = 0.0f, old_y = 0.0f;
  // Read before the binding or the stored pair changes, since either would alter the result.
  if (carry) GetPosition(&old_x, &old_y);

  if (find_component) {
    ComponentReference* enclosing = gComponentManager != nullptr
                                        ? gComponentManager->FindEnclosingReference(x, y, nullptr)
                                        : nullptr;
    // The old reference drops this figure and the new one lists it before bound_ changes; an
    // unchanged binding touches neither list.
    if (enclosing != bound_) {
      if (bound_ != nullptr) bound_->RemoveDependent(this);
      if (enclosing != nullptr) enclosing->AddDependent(this);
      bound_ = enclosing;
    }
  }

  if (bound_ != nullptr) {
    float box_x, box_y;
    bound_->GetPosition(&box_x, &box_y);
    // With a box starting at 0.5 and 0.4 wide, x = 0.6 is stored as 0.25, and GetPosition returns
    // 0.5 + 0.25 * 0.4 = 0.6. The limit flag has no effect on a bound figure.
    StorePosition(Fraction(x, box_x, bound_->Width()), Fraction(y, box_y, bound_->Height()));
  } else {
    StorePosition(limit ? ClampToMapArea(x) : x, limit ? ClampToMapArea(y) : y);
  }

  if (carry) {
    float new_x, new_y;
    GetPosition(&new_x, &new_y);
    float linked_x, linked_y;
    linked_->GetPosition(&linked_x, &linked_y);
    HyperedgeFigure* linked = linked_;
    // The linked figure shifts by the distance really covered, after any clamping. Passing false
    // for move_linked stops two figures linked to each other from carrying one another without
    // end.
    linked->SetPosition(linked_x + new_x - old_x, linked_y + new_y - old_y, true, true, false,
                        true);
    linked->PathChanged();
  }

  if (update_path && path_ != nullptr) path_->SetChanged();
}

float HyperedgeFigure::ClampToMapArea(float value) {
  // A value that is not a number fails both tests and is returned unchanged.
  if (value < kMapAreaMin || value > kMapAreaMax)
    return value > kMapAreaMax ? kMapAreaMax : kMapAreaMin;
  return value;
}

bool HyperedgeFigure::IsResponsibility() const { return false; }

void HyperedgeFigure::OrderBranches() {}

ComponentReference* HyperedgeFigure::GetContainingComponent() const {
  if (bound_ != nullptr) return bound_;
  if (gComponentManager == nullptr) return nullptr;
  float x, y;
  GetPosition(&x, &y);
  // Only an unbound figure needs this search, which is given the element's map, whereas PlaceAt
  // passes null.
  return gComponentManager->FindEnclosingReference(
      x, y, element_ != nullptr ? element_->GetMap() : nullptr);
}

Component* HyperedgeFigure::GetComponentDefinition() const {
  return bound_ != nullptr ? bound_->ReferencedComponent() : nullptr;
}

bool HyperedgeFigure::MovesWithReference() const {
  return bound_ != nullptr && bound_->IsSelected();
}

void HyperedgeFigure::ComputeOvershoot(float dx, float dy, float* over_x, float* over_y) const {
  *over_x = 0.0f;
  *over_y = 0.0f;
  // The reference does the moving here, so the figure itself reports no overshoot.
  if (MovesWithReference()) return;
  float x, y;
  GetPosition(&x, &y);
  // The excess is positive at either edge: a figure 0.1 short of the maximum with dx = 0.3 gives
  // 0.2.
  if (x + dx < kMapAreaMin) {
    *over_x = kMapAreaMin - dx - x;
  } else if (x + dx > kMapAreaMax) {
    *over_x = dx - (kMapAreaMax - x);
  }
  if (y + dy < kMapAreaMin) {
    *over_y = kMapAreaMin - dy - y;
  } else if (y + dy > kMapAreaMax) {
    *over_y = dy - (kMapAreaMax - y);
  }
}

void HyperedgeFigure::MoveBy(float dx, float dy) {
  // The selected reference moves and carries the figure along.
  if (MovesWithReference()) return;
  float x, y;
  GetPosition(&x, &y);
  // A selected linked figure is moved by the same selection move; carrying it would move it twice.
  const bool move_linked = linked_ == nullptr || !linked_->IsSelected();
  // The binding is left alone during the move, so a bound figure can get a fraction outside 0 to 1
  // until Reposition looks up the enclosing reference again.
  SetPosition(x + dx, y + dy, true, false, move_linked, true);
}

// Writes the present absolute position back with the component search on, so the figure is bound
// to whatever box now encloses it. The linked figure's binding is looked up again too.
void HyperedgeFigure::Reposition() {
  float x, y;
  GetPosition(&x, &y);
  SetPosition(x, y, true, true, true, true);
}

bool HyperedgeFigure::IsNearWindow() const {
  float x, y;
  GetPosition(&x, &y);
  // One shifted edge inside is enough: with the visible left at 0, x = -0.05 passes because 0.03
  // lies inside.
  const bool near_x = StrictlyBetween(x - kWindowMargin, gVisibleLeft, gVisibleRight) ||
                      StrictlyBetween(x + kWindowMargin, gVisibleLeft, gVisibleRight);
  const bool near_y = StrictlyBetween(y - kWindowMargin, gVisibleTop, gVisibleBottom) ||
                      StrictlyBetween(y + kWindowMargin, gVisibleTop, gVisibleBottom);
  return near_x && near_y;
}
