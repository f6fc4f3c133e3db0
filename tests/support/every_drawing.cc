/*
 * Sends one fixed series of calls to a back-end, with settings first, then shapes and texts, and
 * the clearing calls last. The same four points serve the polygons, the stub and the curve. The
 * order matters, because a setting applies to what is drawn after it.
 */
#include "support/every_drawing.h"

#include <string>

#include "display/presentation.h"

void DrawEveryOperation(Presentation& presentation) {
  float xs[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  float ys[4] = {0.4f, 0.3f, 0.2f, 0.1f};
  float points[3][2] = {{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.1f}};
  for (int style = 0; style < 4; ++style) presentation.SetLineStyle(style);
  for (int colour : {0, 1, 7, 11, 21, 9999}) presentation.SetColour(colour);
  for (int width : {0, 3}) presentation.SetLineWidth(width);
  presentation.SetFillPattern(1);
  // Drawn here under pattern 1 and again below under pattern 0, so both fills occur.
  presentation.DrawFilledPoly(xs, ys, 4);
  presentation.SetFillPattern(0);
  presentation.DrawLine(0.1f, 0.1f, 0.9f, 0.9f);
  presentation.DrawLines(points, 3);
  presentation.DrawPoly(xs, ys, 4);
  presentation.DrawFilledPoly(xs, ys, 4);
  presentation.DrawCircle(0.5f, 0.5f, 0.05f, 0, 23040);
  // 5760 is a quarter of the 23040 used for the whole circle above.
  presentation.DrawCircle(0.5f, 0.5f, 0.05f, 5760, 5760);
  presentation.DrawFilledCircle(0.5f, 0.5f, 0.05f, 0, 23040);
  presentation.DrawRoundedRectangle(0.2f, 0.2f, 0.3f, 0.2f, 4, true);
  presentation.DrawStub(xs, ys, 0, nullptr, true);
  presentation.BeginCurve(0.1f, 0.4f);
  presentation.CurveSegment(xs, ys);
  presentation.EndCurve();
  presentation.DrawHandle(0.1f, 0.1f, 0.01f, 0.01f);
  presentation.DrawSelectionMarks(0.1f, 0.1f);
  presentation.DrawText(0.1f, 0.1f, "caf\xC3\xA9 <x> & `y' \\ \x01 \xE6\x97\xA5", true, 2);
  // The temporary string lives only until this call returns.
  presentation.DrawText(0.1f, 0.2f, std::string(300, 'y').c_str(), false, 0);
  presentation.DrawText(0.1f, 0.3f, "", false, 1);
  presentation.DrawText(0.1f, 0.4f, "odd alignment", false, 7);
  presentation.SetFontSize(1);
  presentation.SetStipplePattern(1);
  presentation.Clear();
  presentation.ClearRectangle(0, 0, 1, 1);
  presentation.Refresh();
}
