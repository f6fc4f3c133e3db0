// The real programs that read our graphics files and reports, run without a shell of ours.
// Each answers with an empty text when the program accepted the file, else with what it said.
#ifndef TARVIK_TESTS_SUPPORT_GRAPHICS_READERS_H
#define TARVIK_TESTS_SUPPORT_GRAPHICS_READERS_H

#include <string>

// Ghostscript runs the PostScript or EPS file to its end without an error.
std::string GhostscriptProblems(const std::string& path);

// The box Ghostscript's bbox device finds around everything the file marks, in points; false
// with what Ghostscript said when it finds none.
struct MarkedBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool GhostscriptMarkedBox(const std::string& path, MarkedBox* box, std::string* said);

// The "%%BoundingBox:" an EPS file declares; false when it declares none.
bool DeclaredBoundingBox(const std::string& text, MarkedBox* box);

// xmllint --valid --nonet: valid against the DTD the document names, found through the
// system's XML catalog (the W3C DTDs of w3c-sgml-lib).
std::string XmlValidityProblems(const std::string& path);

// xmllint --dtdvalid: valid against the given DTD, whatever DTD the document names.
std::string XmlDtdProblems(const std::string& path, const std::string& dtd);

// rsvg-convert renders the SVG file to PNG.
std::string SvgRenderingProblems(const std::string& path);

#endif
