// The figure of a goal tag: a small framed rectangle with the tag's name.
#ifndef TARVIK_DISPLAY_GOAL_FIGURE_H
#define TARVIK_DISPLAY_GOAL_FIGURE_H

#include "display/hyperedge_figure.h"

class GoalFigure : public HyperedgeFigure {
 public:
  // With ask (made by the user) the input box asks for the tag's name at once.
  GoalFigure(Hyperedge* element, bool ask);
  ~GoalFigure() override;

  bool IsResponsibility() const override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;
};

#endif
