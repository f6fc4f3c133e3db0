/*
 * Finds where a text stands in a window by comparing pixels. The window's image is fetched once;
 * then each font matching the pattern draws the text off screen, and the drawing, split into ink
 * and paper pixels, is slid over the image until one position fits. The first font that fits ends
 * the search.
 */
#include "support/x_window_text.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

const char kBoldLabelFont[] = "-*-helvetica-bold-r-*-*-*-120-*-*-p-*-*-*";

namespace {

struct Point {
  int x, y;
};

// The text drawn in the font: where its ink falls and where it does not, inside its box.
struct Glyphs {
  int width = 0, height = 0;
  std::vector<Point> ink, paper;
};

Glyphs Render(Display* display, XFontStruct* font, const std::string& text) {
  Glyphs glyphs;
  glyphs.width = XTextWidth(font, text.c_str(), static_cast<int>(text.size()));
  glyphs.height = font->ascent + font->descent;
  // Empty text has no width, and X refuses a pixmap of size zero. The empty ink list then makes
  // Locate report no match.
  if (glyphs.width <= 0 || glyphs.height <= 0) return glyphs;
  const Window root = DefaultRootWindow(display);
  const int depth = DefaultDepth(display, DefaultScreen(display));
  const Pixmap pixmap = XCreatePixmap(display, root, glyphs.width, glyphs.height, depth);
  const GC gc = XCreateGC(display, pixmap, 0, nullptr);
  XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
  // A new pixmap's contents are undefined, so the paper has to be painted before the text.
  XFillRectangle(display, pixmap, gc, 0, 0, glyphs.width, glyphs.height);
  XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
  XSetFont(display, gc, font->fid);
  // XDrawString takes the baseline, so starting at the ascent puts the top of the font's box on
  // row 0.
  XDrawString(display, pixmap, gc, 0, font->ascent, text.c_str(), static_cast<int>(text.size()));
  XImage* image = XGetImage(display, pixmap, 0, 0, glyphs.width, glyphs.height, AllPlanes, ZPixmap);
  const unsigned long black = BlackPixel(display, DefaultScreen(display));
  for (int y = 0; image != nullptr && y < glyphs.height; ++y) {
    for (int x = 0; x < glyphs.width; ++x) {
      if (XGetPixel(image, x, y) == black) {
        glyphs.ink.push_back({x, y});
      } else {
        glyphs.paper.push_back({x, y});
      }
    }
  }
  if (image != nullptr) XDestroyImage(image);
  XFreeGC(display, gc);
  XFreePixmap(display, pixmap);
  return glyphs;
}

// Where the glyphs lie on the image: every ink pixel black, and no paper pixel, so that the text
// stands on its own and not in a black area. A window of depth 32 has an alpha byte beside the
// colour: only the colour counts.
bool Locate(XImage* image, int width, int height, const Glyphs& glyphs, int& at_x, int& at_y) {
  // Without ink, the first area free of black would pass as a match.
  if (glyphs.ink.empty()) return false;
  // With colour masks covering the low 24 bits, an opaque black pixel 0xff000000 is reduced to 0
  // and counts as black.
  const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
  const auto black = [image, colour](int x, int y) {
    return (XGetPixel(image, x, y) & colour) == 0;
  };
  // Only positions where the whole box fits are tried, row by row from the top: a box 30 wide in
  // an image 100 wide gives left 0 to 70.
  for (int top = 0; top + glyphs.height <= height; ++top) {
    for (int left = 0; left + glyphs.width <= width; ++left) {
      bool found = true;
      for (const Point& p : glyphs.ink) {
        if (!black(left + p.x, top + p.y)) {
          found = false;
          break;
        }
      }
      for (std::size_t i = 0; found && i < glyphs.paper.size(); ++i) {
        const Point& p = glyphs.paper[i];
        found = !black(left + p.x, top + p.y);
      }
      if (found) {
        // The answer is the middle of the box, relative to the image: left 40 and width 31 give
        // 55.
        at_x = left + glyphs.width / 2;
        at_y = top + glyphs.height / 2;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool FindTextInWindow(const std::string& display_name, unsigned long window,
                      const std::string& text, const std::string& font_pattern, int& x, int& y) {
  Display* display = XOpenDisplay(display_name.c_str());
  if (display == nullptr) return false;
  bool found = false;
  XWindowAttributes attributes;
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, window, &attributes) != 0)
    image =
        XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  int count = 0;
  // At most 50 font names are tried. Without an image or a matching font, count stays 0 and the
  // loop is skipped.
  char** names = image != nullptr ? XListFonts(display, font_pattern.c_str(), 50, &count) : nullptr;
  for (int i = 0; !found && i < count; ++i) {
    XFontStruct* font = XLoadQueryFont(display, names[i]);
    if (font == nullptr) continue;
    // x and y are written only on a match, so the caller's values survive a failed search.
    found = Locate(image, attributes.width, attributes.height, Render(display, font, text), x, y);
    XFreeFont(display, font);
  }
  if (names != nullptr) XFreeFontNames(names);
  if (image != nullptr) XDestroyImage(image);
  XCloseDisplay(display);
  return found;
}
