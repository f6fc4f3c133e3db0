// The CGM back-end: one map as a Computer Graphics Metafile in the binary encoding, one picture
// per file.
//
// Coordinates are 16-bit integer VDC, 12,000 to the map unit across and 10,000 down, the
// canvas's 660 to 550 pixels; reals are fixed point, 16 bits whole and 16 bits fraction; colours
// are direct, one byte a component. The picture is the map's bounding box, widened to every point
// drawn (a curve is drawn as its control polygon, whose corners may lie beyond the map's
// elements), y turned upwards, with 0.03 map units around it, and blank room on its right when it
// is less wide than 16 to 9 (an office suite lays a picture on a page of that shape, and cuts one
// less wide at the page's foot). So the picture's extent, written at its head, is known only once
// everything is drawn: the body is kept until the end. Texts are as tall against the drawing as
// the canvas shows them, placed on their baseline, left of, centred on or right of their point as
// on the canvas. Arcs are drawn as whole circles; stipples and font sizes are not supported (a
// message on standard output says so). Texts are written in Latin-1.
#ifndef TARVIK_DISPLAY_CGM_PRESENTATION_H
#define TARVIK_DISPLAY_CGM_PRESENTATION_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "display/file_presentation.h"

class CGMPresentation : public FilePresentation {
 public:
  // Begins the picture's body for a map of that bounding box; `name` is not used.
  CGMPresentation(FILE* file, const char* name, float xmin, float xmax, float ymin, float ymax);
  // Writes the metafile, if nobody finished it: its head with the picture's extent, the body
  // drawn, and the end of the picture and of the metafile.
  ~CGMPresentation() override;

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawPoly(float* xs, float* ys, int n) override;
  void DrawFilledPoly(float* xs, float* ys, int n) override;
  void DrawCircle(float x, float y, float r, int start, int sweep) override;
  void DrawFilledCircle(float x, float y, float r, int start, int sweep) override;
  // Four whole circles at the corners, two white bands over their inner parts and the four
  // sides; `filled` is not used. The circles are round in the file, as the EPS file's corners:
  // a corner reaches as far down in map units as a circle of its radius across.
  void DrawRoundedRectangle(float x, float y, float w, float h, int colour, bool filled) override;
  // The segment's control polygon as three lines.
  void CurveSegment(float xs[4], float ys[4]) override;
  int SupportsCurves() override { return 1; }
  void DrawText(float x, float y, const char* text, bool italic, int alignment) override;
  void SetLineStyle(int style) override;
  void SetFillPattern(int pattern) override;
  void SetLineWidth(int width) override;
  void SetStipplePattern(int which) override;
  void SetFontSize(int kind) override;
  void GetFgColour(float* r, float* g, float* b) override;
  void GetBgColour(float* r, float* g, float* b) override;
  // Line, fill, edge and text colour at once; index 11 is the grey 114, 114, 114.
  void SetColour(int index) override;
  int GetLineWidth() override { return line_width_; }
  virtual void SetFgColour(float r, float g, float b);
  virtual void SetBgColour(float r, float g, float b);

 protected:
  bool EndDocument() override;

 private:
  // One element of the body: its header (the long form past 30 bytes of parameters), the
  // parameters, and a pad byte after an odd count.
  void Element(int element_class, int id, const std::string& parameters);
  // To the parameters of the element being made, a point drawn or a length, in map units: it holds
  // its place in the body (two VDC values, or one) until the picture's scale is known, and its
  // value waits in values_, in the order of the body.
  void AddPoint(float x, float y);
  void AddLength(float length);
  void Widen(float x, float y);
  void Polygon(float* xs, float* ys, int n, bool filled);
  void Circle(float x, float y, float r, int start, int sweep, bool filled);
  void InteriorStyle(int style);
  // The metafile's head up to the picture's body, with the extent of everything drawn; the body's
  // points and lengths are written at the picture's scale.
  std::string HeadAndScale();

  FILE* file_;
  int line_width_ = 0;
  // The map's bounding box, widened to every point drawn.
  float left_, right_, top_, bottom_;
  // Bytes in blocks that stay where they are once made, taken from the blocks of the files written
  // before and given back for the next: a drawing of any size costs the same for each thing drawn,
  // and a file after another takes little memory afresh.
  class Blocks {
   public:
    Blocks() = default;
    Blocks(const Blocks&) = delete;
    Blocks& operator=(const Blocks&) = delete;
    ~Blocks();
    // The block to append `size` bytes to.
    std::string& Room(std::size_t size);
    std::vector<std::string>& All() { return blocks_; }

   private:
    std::vector<std::string> blocks_;
  };

  // The body, and the values of its points and lengths as floats in the order of the body.
  Blocks body_;
  Blocks values_;
  std::string parameters_;  // of the element being made
};

#endif
