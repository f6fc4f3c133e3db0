/*
 * Builds the compound shapes, such as stubs, rounded rectangles and turned lines and circles, out
 * of the primitives each back-end supplies. The curve, polyline and selection mark calls do
 * nothing here, so a back-end overrides only those it can show. The class keeps no state of its
 * own, but the fill helpers leave white as the current colour, so an outline has to set its colour
 * after the fill.
 */
#include "display/presentation.h"

#include <algorithm>

Presentation* gPresentation = nullptr;

namespace {

// Half the gap between the two outlines of a shared stub.
constexpr float kSharedStubOffset = 0.00741f;

constexpr int kWhite = 7;
constexpr int kQuarterTurn = 5760;

}  // namespace

Presentation::~Presentation() = default;

void Presentation::DrawStub(float xs[4], float ys[4], int colour, Stub* /*stub*/, bool shared) {
  if (!shared) {
    FillQuad(xs, ys);
    OutlineQuad(xs, ys, colour);
    return;
  }
  float leftXs[4];
  for (int i = 0; i < 4; i++) {
    leftXs[i] = xs[i] - kSharedStubOffset;
    xs[i] += kSharedStubOffset;
  }
  // Both copies are filled before either is outlined; otherwise the right-hand fill would cover
  // part of the left-hand outline where the two overlap.
  FillQuad(leftXs, ys);
  FillQuad(xs, ys);
  OutlineQuad(leftXs, ys, colour);
  OutlineQuad(xs, ys, colour);
}

void Presentation::DrawRoundedRectangle(float x, float y, float w, float h, int colour,
                                        bool filled) {
  // The radius follows the shorter side: a box of 0.2 by 0.1 gets corners of 0.02.
  const float r = 0.2f * std::min(w, h);
  if (filled) {
    float xs[5] = {x, x + w - r, x + w, x + w, x};
    float ys[5] = {y, y, y + r, y + h, y + h};
    SetColour(kWhite);
    DrawFilledPoly(xs, ys, 5);
  }
  SetColour(colour);
  DrawLine(x + r, y, x + w - r, y);
  DrawLine(x + w, y + r, x + w, y + h - r);
  DrawLine(x + r, y + h, x + w - r, y + h);
  DrawLine(x, y + r, x, y + h - r);
  // Each corner sweeps 90 degrees (5760 / 64) counterclockwise: the top left from twelve o'clock
  // to nine, the bottom left from nine to six, and so on round the box.
  DrawCircle(x + r, y + r, r, kQuarterTurn, kQuarterTurn);
  DrawCircle(x + w - r, y + r, r, 0, kQuarterTurn);
  DrawCircle(x + r, y + h - r, r, 2 * kQuarterTurn, kQuarterTurn);
  DrawCircle(x + w - r, y + h - r, r, 3 * kQuarterTurn, kQuarterTurn);
}

void Presentation::BeginCurve(float, float) {}

void Presentation::CurveSegment(float[4], float[4]) {}

void Presentation::EndCurve() {}

// Goes with the empty curve calls above: a back-end that answers 1 must override all three, or its
// splines will not appear.
int Presentation::SupportsCurves() { return 0; }

void Presentation::DrawSelectionMarks(float, float) {}

void Presentation::DrawLines(float[][2], int) {}

// The inputs are taken by value, so the outputs may be the very variables they came from. About
// (1, 1), the point (1.1, 1) goes to (1, 0.9) at 90, to (0.9, 1) at 180 and to (1, 1.1) at 270.
void Presentation::RotatePoint(float* outX, float* outY, float x, float y, float cx, float cy,
                               int angle) {
  if (outX == nullptr || outY == nullptr) return;
  switch (angle) {
    case 0:
      *outX = x;
      *outY = y;
      return;
    case 90:
      *outX = cx + y - cy;
      *outY = cx + cy - x;
      return;
    case 180:
      *outX = 2 * cx - x;
      *outY = y;
      return;
    case 270:
      *outX = cx + cy - y;
      *outY = cy + x - cx;
      return;
    default:
      return;
  }
}

void Presentation::DrawRotatedLine(float x1, float y1, float x2, float y2, float cx, float cy,
                                   int angle) {
  // Start from the unturned points so that an unknown angle draws unturned
  // rather than from uninitialised values.
  float ax = x1, ay = y1, bx = x2, by = y2;
  RotatePoint(&ax, &ay, x1, y1, cx, cy, angle);
  RotatePoint(&bx, &by, x2, y2, cx, cy, angle);
  DrawLine(ax, ay, bx, by);
}

void Presentation::DrawRotatedCircle(float x, float y, float r, float cx, float cy, int angle,
                                     int start, int sweep) {
  // The centre starts out unturned because RotatePoint writes nothing for an angle it does not
  // know.
  float px = x, py = y;
  RotatePoint(&px, &py, x, y, cx, cy, angle);
  DrawCircle(px, py, r, start, sweep);
}

void Presentation::DrawRotatedFilledCircle(float x, float y, float r, float cx, float cy, int angle,
                                           int start, int sweep) {
  float px = x, py = y;
  RotatePoint(&px, &py, x, y, cx, cy, angle);
  DrawFilledCircle(px, py, r, start, sweep);
}

void Presentation::FillQuad(float xs[4], float ys[4]) {
  SetColour(kWhite);
  DrawFilledPoly(xs, ys, 4);
}

void Presentation::OutlineQuad(float xs[4], float ys[4], int colour) {
  SetColour(colour);
  DrawPoly(xs, ys, 4);
}
