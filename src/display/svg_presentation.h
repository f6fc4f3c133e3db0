// The SVG back-end: one map as an SVG 1.0 document.
//
// User units are pixels: a map point (x, y) becomes the point (x times the x scale, y times the y
// scale) times 80, so that a map unit across is 520 pixels at the scales of the graphics batch.
// The page is the map's bounding box with 10 pixels around it, so a label above a component at
// the top edge shows whole; a map wider or taller than the 2 x 2 map area is shrunk to fit it.
// Each stub links to the SVG file of one of its plug-in maps, as the caller names it, so that a
// set of SVG files can be browsed like the design. Texts stay UTF-8, escaped for XML.
#ifndef TARVIK_DISPLAY_SVG_PRESENTATION_H
#define TARVIK_DISPLAY_SVG_PRESENTATION_H

#include <cstdio>
#include <functional>
#include <string>

#include "display/file_presentation.h"

// The file a stub links to, relative to the file being written; empty for no link.
using StubLinkTarget = std::function<std::string(Stub*)>;

// A file name as a URI reference: every byte but letters, digits and "-._~" percent-encoded, so
// that no "#", "?", "%" or blank in a name changes what the link points at.
std::string UriReference(const std::string& file_name);

class SVGPresentation : public FilePresentation {
 public:
  // Writes the document's head for the map's bounding box (in map units); `name` (the file's
  // path) is not used: the caller names the stubs' link targets. Without a link target the stubs
  // link to nothing.
  SVGPresentation(FILE* file, const char* name, float x_scale, float y_scale, float xmin,
                  float xmax, float ymin, float ymax, StubLinkTarget link_target = nullptr);
  // Ends the document.
  ~SVGPresentation() override;

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawLines(float points[][2], int n) override;
  void DrawPoly(float* xs, float* ys, int n) override;
  // White inside, outlined in the colour.
  void DrawFilledPoly(float* xs, float* ys, int n) override;
  void DrawStub(float xs[4], float ys[4], int colour, Stub* stub, bool shared) override;
  // Always a whole circle, always black.
  void DrawCircle(float x, float y, float r, int start, int sweep) override;
  void DrawFilledCircle(float x, float y, float r, int start, int sweep) override;
  // `filled` is not used.
  void DrawRoundedRectangle(float x, float y, float w, float h, int colour, bool filled) override;
  // An empty text writes nothing.
  void DrawText(float x, float y, const char* text, bool italic, int alignment) override;
  // Styles 1 and 2 are both dashed.
  void SetLineStyle(int style) override;
  void SetFillPattern(int pattern) override { fill_pattern_ = pattern; }
  void SetLineWidth(int width) override;
  void SetStipplePattern(int) override {}
  void SetFontSize(int) override {}
  // The current colour, components 0 to 255.
  void GetFgColour(float* r, float* g, float* b) override;
  // Leaves the outputs as they were.
  void GetBgColour(float*, float*, float*) override {}
  // Index 11 is the grey 114, 114, 114.
  void SetColour(int index) override;
  int GetLineWidth() override { return line_width_; }

 protected:
  bool EndDocument() override;

 private:
  void PointList(const float* xs, const float* ys, int n);
  void ThinWhenBlack();

  FILE* file_;
  float x_scale_;
  float y_scale_;
  float stroke_width_;
  int red_ = 0;
  int green_ = 0;
  int blue_ = 0;
  int line_width_ = 0;
  int line_style_ = 0;
  int fill_pattern_ = 0;
  std::string dash_array_ = "none";
  StubLinkTarget link_target_;
};

#endif
