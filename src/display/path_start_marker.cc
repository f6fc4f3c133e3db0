/*
 * Draws a filled dot crossed by a thicker upright bar, then sets the line width to 2.
 */
#include "display/path_start_marker.h"

#include "display/presentation.h"

void PathStartMarker::Draw(Presentation* presentation) {
  presentation->DrawFilledCircle(x_, y_, 0.0111f, 0, 23040);
  presentation->SetLineWidth(3);
  presentation->DrawLine(x_, y_ + 0.0148f, x_, y_ - 0.0148f);
  presentation->SetLineWidth(2);
}
