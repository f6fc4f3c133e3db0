// Real programs reading the report as a PDF: ps2pdf turns it into one, mutool lists the PDF's
// outline and each page's links, pdfinfo its named destinations, pdftotext its text and where
// each word stands, and qpdf checks it. Ghostscript's own run of the PostScript is in
// graphics_readers.h.
#ifndef TARVIK_TESTS_SUPPORT_POSTSCRIPT_CHECKS_H
#define TARVIK_TESTS_SUPPORT_POSTSCRIPT_CHECKS_H

#include <string>
#include <vector>

// A rectangle on a page of the PDF, in points with y growing upwards, as the PDF states it.
struct PdfBox {
  int page = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// A link annotation and the name of the destination it leads to.
struct PdfLink {
  PdfBox box;
  std::string destination;
};

struct PdfWord {
  PdfBox box;
  std::string text;
};

// What the PDF made from a PostScript file shows; `problems` is empty when ps2pdf and qpdf --check
// both passed and every page could be read.
struct PdfView {
  std::string problems;
  std::string outline;       // mutool show FILE outline
  std::string destinations;  // pdfinfo -dests
  std::string text;          // pdftotext, the page text in reading order
  std::vector<PdfLink> links;
  std::vector<PdfWord> words;
};
PdfView ViewAsPdf(const std::string& postscript_path);

// The words of an SVG file as librsvg lays them out: rsvg-convert makes a PDF of it at 72 dots
// an inch, so that a point of the PDF is a pixel of the SVG, and pdftotext tells where each word
// stands (y growing upwards from the page's foot). `problems` says why there are none.
std::vector<PdfWord> SvgWordsAsLaidOut(const std::string& svg_path, double* page_height,
                                       std::string* problems);

// Whether the two boxes lie on one page and share more than `slack` points both across and down.
bool Overlap(const PdfBox& a, const PdfBox& b, double slack);

// The words whose middle lies inside the box, joined by blanks in the order pdftotext read them.
std::string WordsWithin(const PdfView& view, const PdfBox& box);

#endif
