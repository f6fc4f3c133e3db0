// The figure of a loop, in one of eight orientations, and the four attachment figures where the
// main path's two segments and the loop path's two ends meet the symbol. The loop figure lies on
// no path.
#ifndef TARVIK_DISPLAY_LOOP_FIGURE_H
#define TARVIK_DISPLAY_LOOP_FIGURE_H

#include "display/hyperedge_figure.h"

class LoopNullFigure;

class LoopFigure : public HyperedgeFigure {
 public:
  // The orientation is the index of the name in "FORWARD_UP" ... "DOWNWARD_RIGHT"; 0 for null,
  // and 0 with a warning on stderr for a name that is none of the eight.
  LoopFigure(Hyperedge* element, const char* orientation_name);
  // The loop's path code normally deletes the attachments with the branch paths; any still
  // registered are deleted here, since no path owns them.
  ~LoopFigure() override;

  // The index of an orientation name (0 for null), or -1 when it is none of the eight.
  static int OrientationIndex(const char* name);

  void RegisterNullFigure(LoopNullFigure* figure, int index);
  // Clears every slot that holds `figure` (an attachment being destroyed).
  void UnregisterNullFigure(LoopNullFigure* figure);
  // Null for an index outside 0 to 3 or an empty slot.
  LoopNullFigure* Attachment(int index) const;
  void AttachmentPosition(int index, float* x, float* y) const;

  int Orientation() const { return orientation_; }
  // A change of orientation re-lays the four attachment paths; an index outside 0 to 7 is ignored.
  void SetOrientation(int orientation);
  const char* OrientationName() const;
  // The drawing angle in degrees: 90, 270, 180 or 0.
  int Angle() const;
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
  // Leaves its path and clears its slot in the parent.
  ~LoopNullFigure() override;

  void GetPosition(float* x, float* y) const override;

  LoopFigure* Parent() const { return parent_; }
  // The parent is going away and deletes this figure itself.
  void ForgetParent() { parent_ = nullptr; }
  int Index() const { return index_; }

 private:
  LoopFigure* parent_;
  int index_;
};

#endif
