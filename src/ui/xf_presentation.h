// The screen back-end: draws the canvas through Xlib into an off-screen back pixmap, which
// Refresh copies to the canvas window in one go, so a redraw never flickers. It also owns the
// X fonts, chosen by zoom, and measures label widths for the figures.
//
// The header carries no X type beyond the opaque Display, so that toolkit code can hold the
// back-end without Xlib's headers.
#ifndef TARVIK_UI_XF_PRESENTATION_H
#define TARVIK_UI_XF_PRESENTATION_H

#include <functional>
#include <memory>
#include <string>

#include "display/presentation.h"

struct _XDisplay;
typedef struct _XDisplay Display;

// Where the screen back-end draws.
struct XfScreen {
  Display* display = nullptr;
  unsigned long window = 0;  // the canvas window; also what the GCs and pixmaps are made on
  // The back pixmap, of the size given to the constructor; a back-end that is created owns it
  // from then on, as Resize replaces it (when creation fails it stays the caller's).
  unsigned long back_pixmap = 0;
  int depth = 0;  // of the margin and back pixmaps made by Resize: the toolkit's visual
  // Pixel of a toolkit colour index: the toolkit's colour map in the program.
  std::function<unsigned long(int)> pixel;
};

class XfPresentation : public Presentation {
 public:
  // The upright sizes in pixels; italic comes in all but the last.
  static constexpr int kFontSizes[] = {8, 10, 12, 14, 18, 24};
  static constexpr int kNormalFontCount = 6;
  static constexpr int kItalicFontCount = 5;

  // The screen back-end with its fonts loaded, or null when some size matched none of its
  // font patterns, not even "fixed" (the message is on standard output then). pixelsX and
  // pixelsY are the pixels per map unit at 100 % (660 and 550); the back pixmap and the
  // window are taken to be that large until SetWindowSize and Resize say otherwise.
  static std::unique_ptr<XfPresentation> Create(const XfScreen& screen, int pixelsX, int pixelsY);

  // Frees the X resources it made and its fonts: delete it before the display is closed.
  ~XfPresentation() override;

  void DrawLine(float x1, float y1, float x2, float y2) override;
  void DrawPoly(float* xs, float* ys, int n) override;
  void DrawFilledPoly(float* xs, float* ys, int n) override;
  void DrawCircle(float x, float y, float r, int start, int sweep) override;
  void DrawFilledCircle(float x, float y, float r, int start, int sweep) override;
  // A blue square; the colour is black afterwards, whatever it was before.
  void DrawHandle(float x, float y, float w, float h) override;
  void DrawText(float x, float y, const char* text, bool italic, int alignment) override;
  void DrawSelectionMarks(float x, float y) override;
  void DrawLines(float points[][2], int n) override;
  void Clear() override;
  void ClearRectangle(float x, float y, float w, float h) override;
  void Refresh() override;
  void SetLineStyle(int style) override;
  void SetFillPattern(int pattern) override;
  void SetLineWidth(int width) override;
  void SetStipplePattern(int which) override;
  void SetFontSize(int kind) override;
  void GetFgColour(float* r, float* g, float* b) override;
  void GetBgColour(float* r, float* g, float* b) override;
  void SetColour(int index) override;
  int GetLineWidth() override;

  // The canvas window's size in pixels; the canvas calls it on every geometry change, before
  // Resize.
  void SetWindowSize(int w, int h);
  // Replaces the back pixmap by one of w x h pixels; where it is smaller than the window, the
  // uncovered strips get a stippled grey margin.
  void Resize(int w, int h);
  // Chooses the upright and italic fonts for the zoom scale (the percentage being
  // scale * scale * 100).
  void SelectFontForScale(float scale);

  unsigned long BackPixmap() const { return back_pixmap_; }
  int BackPixmapWidth() const { return back_width_; }
  int BackPixmapHeight() const { return back_height_; }
  int RightMarginWidth() const { return right_margin_ != 0 ? right_margin_width_ : 0; }
  int BottomMarginHeight() const { return bottom_margin_ != 0 ? bottom_margin_height_ : 0; }
  int NormalFontSize() const;  // pixel size of the current upright font
  int ItalicFontSize() const;
  // The XLFD name loaded for a size in pixels; empty when there is none of that size.
  std::string FontName(int size, bool italic) const;

  // Width in map units of the text drawn at 100 % in the 14-pixel upright font, whatever the
  // zoom; 0 for no text. Negative while no screen back-end with its fonts exists.
  static float LabelWidth(const char* text);

 private:
  struct Fonts;
  struct Resources;  // GCs and the point buffer

  XfPresentation(const XfScreen& screen, int pixelsX, int pixelsY, std::unique_ptr<Fonts> fonts);

  // Map units to pixels on the back pixmap, under the canvas's zoom and scroll.
  int PixelX(float x) const;
  int PixelY(float y) const;
  int LengthX(float w) const;
  int LengthY(float h) const;
  void ApplyLineAttributes();
  void FreePixmaps();

  XfScreen screen_;
  int pixels_y_;
  int pixels_x_;
  unsigned long back_pixmap_;
  unsigned long right_margin_ = 0;
  unsigned long bottom_margin_ = 0;
  unsigned long coarse_stipple_ = 0;
  unsigned long fine_stipple_ = 0;
  std::unique_ptr<Resources> x_;
  std::unique_ptr<Fonts> fonts_;
  int normal_font_ = 3;  // indices into kFontSizes
  int italic_font_ = 2;
  int line_width_ = 0;
  int right_margin_width_ = 0;
  int bottom_margin_height_ = 0;
  int back_width_;
  int back_height_;
  int window_width_;
  int window_height_;
  int line_style_ = 0;
  int fill_pattern_ = 0;
};

#endif
