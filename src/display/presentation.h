#ifndef TARVIK_DISPLAY_PRESENTATION_H
#define TARVIK_DISPLAY_PRESENTATION_H

class Stub;

// The one drawing interface of the program. Everything that draws a map (the
// canvas as well as every graphics file and the report pages) talks only to
// this class and never knows the device behind it.
//
// Units: coordinates in map units, the map being [0, 2] x [0, 2] with y growing
// downwards; angles in 1/64 degree counterclockwise from 3 o'clock (a full
// circle is start 0, sweep 23040); colours are toolkit colour indices (see
// colour_table.h); line styles 0 solid, 1 dashed, 2 second dash pattern; text
// alignment 0 starts at x, 1 centred on x, 2 ends at x, with y the baseline.
//
// The class holds no data. Back-ends are created with new and deleted through
// a Presentation pointer; file back-ends finish their file in the destructor.
class Presentation {
 public:
  Presentation() = default;
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;
  virtual ~Presentation();

  virtual void DrawLine(float x1, float y1, float x2, float y2) = 0;
  virtual void DrawPoly(float* xs, float* ys, int n) = 0;
  virtual void DrawFilledPoly(float* xs, float* ys, int n) = 0;
  // White-filled outline of a stub's four corners; a shared stub shows two
  // copies 0.01482 apart. The shared flag is the stub's own (Stub::IsShared):
  // the caller passes it so that drawing needs nothing of the path model; the
  // stub itself is there for back-ends that link it to other documents.
  // For a shared stub the caller's xs end up 0.00741 to the right, on the
  // right-hand copy; the PostScript back-end relies on that to place its link.
  virtual void DrawStub(float xs[4], float ys[4], int colour, Stub* stub, bool shared);
  virtual void DrawCircle(float x, float y, float r, int start, int sweep) = 0;
  virtual void DrawFilledCircle(float x, float y, float r, int start, int sweep) = 0;
  // (x, y) is the top-left corner.
  virtual void DrawRoundedRectangle(float x, float y, float w, float h, int colour, bool filled);
  // A Bezier path: BeginCurve at the first point, then segments whose point 0
  // is the current point, 1 and 2 the control points and 3 the end.
  virtual void BeginCurve(float x, float y);
  virtual void CurveSegment(float xs[4], float ys[4]);
  virtual void EndCurve();
  // 1 when splines are to be sent as Bezier segments, 0 for sampled polylines.
  virtual int SupportsCurves();
  virtual void DrawHandle(float x, float y, float w, float h) = 0;
  virtual void DrawText(float x, float y, const char* text, bool italic, int alignment) = 0;
  virtual void DrawSelectionMarks(float x, float y);
  // Open polyline; points holds n (x, y) pairs.
  virtual void DrawLines(float points[][2], int n);
  virtual void Clear() = 0;
  virtual void ClearRectangle(float x, float y, float w, float h) = 0;
  virtual void Refresh() = 0;
  virtual void SetLineStyle(int style) = 0;
  virtual void SetFillPattern(int pattern) = 0;
  virtual void SetLineWidth(int width) = 0;
  virtual void SetStipplePattern(int which) = 0;
  virtual void SetFontSize(int kind) = 0;
  virtual void GetFgColour(float* r, float* g, float* b) = 0;
  virtual void GetBgColour(float* r, float* g, float* b) = 0;
  virtual void SetColour(int index) = 0;
  virtual int GetLineWidth() = 0;

  // Turns (x, y) about (cx, cy) for the orientations 0, 90, 180 and 270. 90
  // turns +x upwards and 270 downwards; 180 mirrors left and right about the
  // vertical through cx and keeps y, so that a backward fork reads as the
  // mirror image of a forward one. Any other angle leaves the outputs as they
  // were.
  static void RotatePoint(float* outX, float* outY, float x, float y, float cx, float cy,
                          int angle);

  void DrawRotatedLine(float x1, float y1, float x2, float y2, float cx, float cy, int angle);
  // Only the centre turns: start and sweep are passed on unchanged.
  void DrawRotatedCircle(float x, float y, float r, float cx, float cy, int angle, int start,
                         int sweep);
  void DrawRotatedFilledCircle(float x, float y, float r, float cx, float cy, int angle, int start,
                               int sweep);
  // White fill of four corners.
  void FillQuad(float xs[4], float ys[4]);
  void OutlineQuad(float xs[4], float ys[4], int colour);
};

// The back-end every drawing goes to; null until one is installed.
extern Presentation* gPresentation;

#endif
