// Real programs reading the report as a PDF: ps2pdf turns it into one, mutool lists the PDF's
// outline, pdfinfo its named destinations, pdftotext its text, and qpdf checks it. Ghostscript's
// own run of the PostScript is in graphics_readers.h.
#ifndef TARVIK_TESTS_SUPPORT_POSTSCRIPT_CHECKS_H
#define TARVIK_TESTS_SUPPORT_POSTSCRIPT_CHECKS_H

#include <string>

// What the PDF made from a PostScript file shows; `problems` is empty when ps2pdf and qpdf --check
// both passed.
struct PdfView {
  std::string problems;
  std::string outline;       // mutool show FILE outline
  std::string destinations;  // pdfinfo -dests
  std::string text;          // pdftotext, the page text in reading order
};
PdfView ViewAsPdf(const std::string& postscript_path);

#endif
