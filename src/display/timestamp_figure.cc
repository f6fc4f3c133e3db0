// Least definitions so the design links; the figure itself is built with the timestamp point's work.
#include "display/timestamp_figure.h"

TimestampFigure::~TimestampFigure() = default;

bool TimestampFigure::IsResponsibility() const { return HyperedgeFigure::IsResponsibility(); }

void TimestampFigure::Draw(Presentation* /*presentation*/) {}

// Until the symbol is drawn it covers no more than its own position.
void TimestampFigure::GetBounds(float* x_min, float* x_max, float* y_min, float* y_max) {
  float x = 0.0f;
  float y = 0.0f;
  GetPosition(&x, &y);
  *x_min = x;
  *x_max = x;
  *y_min = y;
  *y_max = y;
}
