// What the drawing back-ends that write a document have in common: the PostScript pages and EPS
// files, CGM, MIF and SVG.
//
// A file back-end writes into a stream it is given and does not close it: whoever opened the
// stream checks its writes and closes it, so that a file that could not be written whole never
// replaces a good one. Finish writes the end of the document once (the destructor of each
// back-end calls it when nobody did) and says whether the back-end could make the whole
// document; when it could not, Problem says why.
#ifndef TARVIK_DISPLAY_FILE_PRESENTATION_H
#define TARVIK_DISPLAY_FILE_PRESENTATION_H

#include <string>

#include "display/presentation.h"

// How a map's drawing fits a page `page_width` inches wide, as the PostScript back-end and the
// MIF back-end place it: the bounding box made at most 0.97 map units across and down, then a map
// unit becomes W points across (the page width less 20 points) and 5/6 of that down, the ratio of
// the screen. The box is centred across the width; its top lies at the top of the drawing.
struct PageFit {
  PageFit(float page_width, float xmin, float xmax, float ymin, float ymax);

  // Points from the left of the drawing's W and from its top.
  float Across(float x) const { return (scale * x + x_shift) * unit_across; }
  float Down(float y) const { return scale * (y - ymin) * unit_down; }
  // A length in points, measured across.
  float Length(float length) const { return scale * length * unit_across; }

  float scale;
  float x_shift;  // (1 - scale * (xmax + xmin)) / 2, in scaled map units
  float ymin;
  int unit_across;     // W
  int unit_down;       // H
  int drawing_height;  // D: the box's height in points and 20 points more
};

class FilePresentation : public Presentation {
 public:
  bool Finish();
  const std::string& Problem() const { return problem_; }

  // Nothing of these reaches a file: there is no screen to clear, refresh or mark.
  void DrawHandle(float, float, float, float) override {}
  void Clear() override {}
  void ClearRectangle(float, float, float, float) override {}
  void Refresh() override {}
  // The colours last stored; black until then.
  void GetFgColour(float* r, float* g, float* b) override;
  void GetBgColour(float* r, float* g, float* b) override;

 protected:
  // The end of the document; false when it could not be made whole.
  virtual bool EndDocument() = 0;
  // The first problem is kept.
  void Fail(const std::string& why);
  bool Failed() const { return !problem_.empty(); }
  void StoreForeground(float r, float g, float b);
  void StoreBackground(float r, float g, float b);

 private:
  bool finished_ = false;
  bool complete_ = false;
  std::string problem_;
  float foreground_[3] = {0, 0, 0};
  float background_[3] = {0, 0, 0};
};

#endif
