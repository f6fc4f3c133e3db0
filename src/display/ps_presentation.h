// The PostScript back-end: one map as an encapsulated PostScript file, or as a framed page
// section of the report's PostScript stream.
//
// The drawing is scaled to fit: a map's bounding box is made at most 0.97 map units across and
// down, then one map unit becomes W points across (the page width less 20 points) and 5/6 of that
// down, the ratio of the screen. The box is centred across the width; its top lies at the top of
// the drawing. Texts are written in Latin-1, in fonts re-encoded for it.
#ifndef TARVIK_DISPLAY_PS_PRESENTATION_H
#define TARVIK_DISPLAY_PS_PRESENTATION_H

#include <cstdio>

#include "display/file_presentation.h"

class PSPresentation : public FilePresentation {
 public:
  // An EPS file (eps true): `name` is the file's name, for its title comment; title, kind and
  // prefix are null. A report page (eps false): `name` is the map's name, shown in the page's
  // heading with `kind` ("Root" or "Plugin") and, when not null, the map's `title` centred
  // below the drawing; `prefix` (the page's bookmarks) is written first, after the call that
  // places the page. The page width is in inches; the box is the map's, in map units.
  PSPresentation(FILE* file, const char* name, float page_width, float xmin, float xmax, float ymin,
                 float ymax, bool eps, const char* title, const char* kind, const char* prefix);
  // An EPS file ends its page; a report page leaves the rest of the stream to the report.
  ~PSPresentation() override;

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawPoly(float* xs, float* ys, int n) override;
  void DrawFilledPoly(float* xs, float* ys, int n) override;
  // The outlines; while the report asks for PDF links, a link over the stub to its entry in the
  // report's text.
  void DrawStub(float xs[4], float ys[4], int colour, Stub* stub, bool shared) override;
  void DrawCircle(float x, float y, float r, int start, int sweep) override;
  void DrawFilledCircle(float x, float y, float r, int start, int sweep) override;
  void DrawRoundedRectangle(float x, float y, float w, float h, int colour, bool filled) override;
  void BeginCurve(float x, float y) override;
  void CurveSegment(float xs[4], float ys[4]) override;
  void EndCurve() override;
  int SupportsCurves() override { return 1; }
  void DrawText(float x, float y, const char* text, bool italic, int alignment) override;
  // 1 dashed, 0 solid; any other style keeps the dash in force.
  void SetLineStyle(int style) override;
  void SetFillPattern(int pattern) override { fill_pattern_ = pattern; }
  void SetLineWidth(int width) override;
  void SetStipplePattern(int) override {}
  // 0 roman 10 points, 1 roman 15, 2 bold 10.
  void SetFontSize(int kind) override;
  // Index 11 is the grey 0.45; any other index the toolkit's colour of it.
  void SetColour(int index) override;
  int GetLineWidth() override { return line_width_; }
  // Components 0 to 1.
  virtual void SetFgColour(float r, float g, float b);
  virtual void SetBgColour(float, float, float) {}

  // Points of the drawing, for the tests: the frame spans BoundingWidth across; a report page
  // is 70 points taller than the drawing, for its heading and title.
  int BoundingWidth() const { return fit_.unit_across + 20; }
  int BoundingHeight() const { return eps_ ? fit_.drawing_height : fit_.drawing_height + 70; }
  int X(float x) const;
  int Y(float y) const;

 protected:
  bool EndDocument() override;

 private:
  void Path(const float* xs, const float* ys, int n, const char* ending);

  PageFit fit_;
  FILE* file_;
  int line_width_ = 0;
  int y_offset_;
  int x_offset_ = 10;
  int line_style_ = 0;
  int fill_pattern_ = 0;
  bool eps_;
};

#endif
