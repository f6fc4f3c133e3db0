// The figure of a loop, in one of eight orientations, and the four attachment figures where the
// main path's two segments and the loop path's two ends meet the symbol. The loop figure lies on
// no path.
#ifndef TARVIK_DISPLAY_LOOP_FIGURE_H
#define TARVIK_DISPLAY_LOOP_FIGURE_H

#include "display/hyperedge_figure.h"

class LoopNullFigure;

class LoopFigure : public HyperedgeFigure {
 public:
  // The orientation is the index of the name in "FORWARD_UP" ... "DOWNWARD_RIGHT"; 0 for null.
  LoopFigure(Hyperedge* element, const char* orientation_name);
  // The attachments are not deleted here: the loop's path code deletes them with its paths.
  ~LoopFigure() override;

  void RegisterNullFigure(LoopNullFigure* figure, int index);
  LoopNullFigure* Attachment(int index) const { return attachments_[index]; }
  void AttachmentPosition(int index, float* x, float* y) const;

  int Orientation() const { return orientation_; }
  void SetOrientation(int orientation);
  const char* OrientationName() const;
  void ChooseOrientation();

  void SetPosition(float x, float y, bool limit, bool find_component, bool move_linked,
                   bool update_path) override;
  void PathChanged() override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;

 private:
  LoopNullFigure* attachments_[4] = {nullptr, nullptr, nullptr, nullptr};
  int orientation_ = 0;
};

class LoopNullFigure : public Figure {
 public:
  // index 0 main path ahead, 1 main path behind, 2 loop side ahead, 3 loop side behind.
  LoopNullFigure(LoopFigure* parent, Path* path, int index);
  // Leaves its path; the parent's slot is left as it is.
  ~LoopNullFigure() override;

  void GetPosition(float* x, float* y) const override;

  LoopFigure* Parent() const { return parent_; }
  int Index() const { return index_; }

 private:
  LoopFigure* parent_;
  int index_;
};

#endif
