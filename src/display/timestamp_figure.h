// The figure of a timestamp point: a small triangle on one side of the point, filled while a
// response-time requirement uses the timestamp.
#ifndef TARVIK_DISPLAY_TIMESTAMP_FIGURE_H
#define TARVIK_DISPLAY_TIMESTAMP_FIGURE_H

#include "display/hyperedge_figure.h"

class TimestampFigure : public HyperedgeFigure {
 public:
  // With ask (made by the user) the "Create Timestamp Point" dialog opens at once.
  TimestampFigure(Hyperedge* element, bool ask);
  ~TimestampFigure() override;

  // 0 above the point, 1 below, 2 left, 3 right.
  int Direction() const { return direction_; }
  void SetDirection(int direction) { direction_ = direction; }
  // Degrees as written in the design file: 0 to 89 give 3, 90 to 179 give 0, 180 to 269 give 2,
  // 270 to 359 give 1.
  void SetDirectionFromAngle(int degrees);

  bool IsHighlighted() const { return highlighted_; }
  void Highlight() { highlighted_ = true; }
  void Unhighlight() { highlighted_ = false; }

  bool IsResponsibility() const override;
  void Draw(Presentation* presentation) override;
  void GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) override;

 private:
  int direction_ = 0;
  bool highlighted_ = false;
};

#endif
