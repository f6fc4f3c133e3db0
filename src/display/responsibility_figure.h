// The figure of a responsibility reference: a small cross on the path, or the responsibility's
// dynamic arrow, with the responsibility's name on one of four sides.
#ifndef TARVIK_DISPLAY_RESPONSIBILITY_FIGURE_H
#define TARVIK_DISPLAY_RESPONSIBILITY_FIGURE_H

#include "display/hyperedge_figure.h"

class Responsibility;

enum LabelDirection : int { kLabelUp = 0, kLabelDown = 1, kLabelLeft = 2, kLabelRight = 3 };

class ResponsibilityFigure : public HyperedgeFigure {
 public:
  explicit ResponsibilityFigure(Hyperedge* element);
  ~ResponsibilityFigure() override;

  int Direction() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction; }

  bool IsResponsibility() const override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;

 private:
  // The responsibility of the figure's reference; null while the reference has none.
  Responsibility* Shown() const;
  // The responsibility's name, "Unnamed" without one.
  const char* Name() const;

  int direction_ = kLabelUp;
};

#endif
