// The figure of one path element: its symbol and labels, its selected mark, its binding to the
// component reference that encloses it, and a figure carried along when it moves.
//
// While the figure is bound to a component reference its stored x and y are fractions of that
// reference's box, so moving or resizing the box carries the figure along.
#ifndef TARVIK_DISPLAY_HYPEREDGE_FIGURE_H
#define TARVIK_DISPLAY_HYPEREDGE_FIGURE_H

#include <vector>

#include "display/figure.h"
#include "display/figure_grid.h"

class Hyperedge;
class Presentation;
class Component;
class ComponentReference;

// Placement limits of a free element figure, in map units.
constexpr float kMapAreaMin = 0.015f;
constexpr float kMapAreaMax = 1.985f;

class HyperedgeFigure : public Figure {
 public:
  // Registers the figure in the current map's figure list (DisplayManager::AddFigure).
  explicit HyperedgeFigure(Hyperedge* element);
  // Leaves the figure list, its grid and the selection, its reference's dependents and its
  // linked figure, and every figure linked to it lets go of it; clears gSelectedFigure when it
  // names this figure.
  ~HyperedgeFigure() override;

  void GetPosition(float* x, float* y) const override;

  // (x, y) absolute. limit: keep a free figure within [0.015, 1.985]; find_component: bind to the
  // innermost reference under the point; move_linked: carry the linked figure by the same step;
  // update_path: mark the path changed.
  virtual void SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                           bool update_path);
  // The box covered by the symbol and its label, absolute map units.
  virtual void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) = 0;
  virtual void Draw(Presentation* presentation) = 0;
  virtual bool IsResponsibility() const;
  // Forks, joins and bars order their branches; other figures do nothing.
  virtual void OrderBranches();

  Hyperedge* GetHyperedge() const { return element_; }

  // The figure carried along when this one moves. A link may run one way only, so each figure
  // also knows the figures whose link names it.
  HyperedgeFigure* LinkedFigure() const { return linked_; }
  void SetLinkedFigure(HyperedgeFigure* figure);

  bool IsSelected() const { return selected_; }
  void SetSelected();
  void ClearSelected();

  // The reference the figure is bound to; setting it does not touch the reference's dependents.
  ComponentReference* GetComponentReference() const { return bound_; }
  void SetComponentReference(ComponentReference* reference) {
    bound_ = reference;
    Moved();
  }
  // The bound reference, else the innermost reference of the element's map under the figure.
  ComponentReference* GetContainingComponent() const;
  // The component of the bound reference, or null when free.
  Component* GetComponentDefinition() const;

  // How far a move by (dx, dy) would leave the placement area (0 when it would not, and when the
  // figure is bound to a selected reference).
  void ComputeOvershoot(float dx, float dy, float* over_x, float* over_y) const;
  void MoveBy(float dx, float dy);
  // Keeps the absolute position and forgets the reference (the reference keeps its own list).
  void UnbindComponent() {
    float x, y;
    GetPosition(&x, &y);
    bound_ = nullptr;
    StorePosition(x, y);
  }
  // SetPosition at the current position with every flag set.
  void Reposition();
  // Within 0.08 map units of the visible area.
  bool IsNearWindow() const;

  // Where the figure stands in its map's grid (FigureGrid).
  GridFiling& Filing() { return filing_; }
  const GridFiling& Filing() const { return filing_; }
  // The absolute position may have changed (the figure moved, or the reference it is bound to):
  // the grid files the figure again.
  void Moved() override;

 protected:
  // The base behaviour of SetPosition, for the families that replace it.
  void PlaceAt(float x, float y, bool limit, bool find_component, bool move_linked,
               bool update_path);

  Hyperedge* element_ = nullptr;
  HyperedgeFigure* linked_ = nullptr;
  ComponentReference* bound_ = nullptr;
  GridFiling filing_;
  bool selected_ = false;

 private:
  // A free coordinate outside [0.015, 1.985] goes to the nearer limit.
  static float ClampToMapArea(float value);
  // Bound to a selected reference: the reference's own move carries the figure.
  bool MovesWithReference() const;

  // The figures whose linked figure is this one; made when the first one links here.
  std::vector<HyperedgeFigure*>* carriers_ = nullptr;
};

#endif
