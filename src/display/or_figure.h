// The figure of an or-fork or or-join: a fan of short lines, one per branch, facing one of four
// directions; and the attachment figure at which each branch spline starts (fork) or ends (join).
#ifndef TARVIK_DISPLAY_OR_FIGURE_H
#define TARVIK_DISPLAY_OR_FIGURE_H

#include "collections/cltn.h"
#include "display/hyperedge_figure.h"

class OrNullFigure;

class OrFigure : public HyperedgeFigure {
 public:
  explicit OrFigure(Hyperedge* element);
  // Leaves its path and deletes its branch attachments.
  ~OrFigure() override;

  // Appends the branch; with order the branches are laid out again at once.
  void AddBranch(OrNullFigure* branch, bool order);
  void RemoveBranch(OrNullFigure* branch);
  Cltn<OrNullFigure*>* Branches() { return branches_; }
  // Tip of the fan line of the branch at `index` (from 1), absolute map units.
  void BranchPosition(int index, float* x, float* y) const;

  // 0 "Forward", 90 "Upward", 180 "Backward", 270 "Downward".
  int Orientation() const { return orientation_; }
  void SetOrientation(int degrees);
  // The pop-up " Forward | Backward | Upward | Downward ".
  void ChooseOrientation();

  void SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                   bool update_path) override;
  void PathChanged() override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;
  void OrderBranches() override;
  // The angle the fan is drawn at: the orientation for a fork, the opposite one for a join.
  int DrawingAngle() const;

 private:
  // The coordinate that orders a branch: the y (or, facing up or down, the x) of the figure next
  // to the attachment on the branch's path.
  float BranchKey(OrNullFigure* branch) const;

  Cltn<OrNullFigure*>* branches_ = nullptr;  // owned, with the attachments
  int orientation_ = 0;
  bool destroying_ = false;
};

class OrNullFigure : public Figure {
 public:
  // Registers with the parent (AddBranch with `order`), then lies on `path`.
  OrNullFigure(OrFigure* parent, Path* path, bool order);
  // Leaves its path and its parent's branch list.
  ~OrNullFigure() override;

  void GetPosition(float* x, float* y) const override;

  OrFigure* Parent() const { return parent_; }
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

 private:
  OrFigure* parent_;
  int index_ = 0;  // 0 until the branches are first ordered
};

#endif
