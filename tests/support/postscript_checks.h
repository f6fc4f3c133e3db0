// Real programs reading the PostScript the program writes: Ghostscript runs it, ps2pdf turns it
// into a PDF, mutool lists the PDF's outline, pdfinfo its named destinations and qpdf checks it.
#ifndef TARVIK_TESTS_SUPPORT_POSTSCRIPT_CHECKS_H
#define TARVIK_TESTS_SUPPORT_POSTSCRIPT_CHECKS_H

#include <string>

// Empty when Ghostscript runs the file to its end without error, else what it said.
std::string GhostscriptProblems(const std::string& path);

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
