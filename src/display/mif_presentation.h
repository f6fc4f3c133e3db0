// The MIF back-end: one map as a FrameMaker interchange file, MIF 4.0.
//
// The colour catalog comes before the objects in a MIF file but is known only once the map is
// drawn, so the objects go to a private working file first and the end of the document puts the
// head, the catalog and the objects together. The colours are numbered for the whole run: every
// file lists all colours used so far, and a colour keeps its name "Colour<n>" from file to file.
// The drawing is fitted to the page as the EPS file's is (PageFit), with 10 points around it;
// points are in inches from the top left, y growing downwards as in the map, and texts are sized
// as in the EPS file. Texts are written in Latin-1, escaped for MIF strings.
#ifndef TARVIK_DISPLAY_MIF_PRESENTATION_H
#define TARVIK_DISPLAY_MIF_PRESENTATION_H

#include <cstdio>
#include <string>
#include <vector>

#include "display/colour_table.h"
#include "display/file_presentation.h"

// The colours of the MIF files of this run, in the order first used.
std::vector<RgbColour>& MifColours();

// `text` as it may stand between the quotes of a MIF string.
std::string EscapeMif(const char* text);

class MIFPresentation : public FilePresentation {
 public:
  // The page width is in inches; the box is the map's, in map units. When the working file
  // cannot be created, nothing is drawn and Finish fails with the reason.
  MIFPresentation(FILE* output, float page_width, float xmin, float xmax, float ymin, float ymax);
  // Writes the document to the output and removes the working file.
  ~MIFPresentation() override;

  // "Colour<n>" of the colour, appended to the run's colours when new.
  static std::string ColourName(int r, int g, int b);
  static void WriteColourCatalog(FILE* output);

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawLines(float points[][2], int n) override;
  void DrawPoly(float* xs, float* ys, int n) override;
  void DrawFilledPoly(float* xs, float* ys, int n) override;
  void DrawCircle(float x, float y, float r, int start, int sweep) override;
  // Always a whole disc.
  void DrawFilledCircle(float x, float y, float r, int start, int sweep) override;
  void DrawText(float x, float y, const char* text, bool italic, int alignment) override;
  void SetLineStyle(int style) override;
  void SetFillPattern(int pattern) override { fill_pattern_ = pattern; }
  void SetLineWidth(int width) override;
  void SetStipplePattern(int) override {}
  void SetFontSize(int) override {}
  void SetColour(int index) override;
  int GetLineWidth() override { return pen_width_; }

 protected:
  bool EndDocument() override;

 private:
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Points(const float* xs, const float* ys, int n);
  void FillLine();
  void ArcRect(float x, float y, float r);
  // Inches from the page's left and top edges.
  float InchesAcross(float x) const;
  float InchesDown(float y) const;

  PageFit fit_;
  FILE* output_;
  FILE* work_ = nullptr;
  int pen_width_ = 1;
  int line_style_ = 0;
  int fill_pattern_ = 0;
};

#endif
