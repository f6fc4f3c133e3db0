// A strict structural reader of the binary CGM files we write.
//
// Every element is walked: its class and id must be one of the elements we use, its parameter
// length must be what that element takes under our precisions (16-bit integers and VDC, 32-bit
// fixed-point reals, 8-bit direct colour), strings must fill exactly the length their count byte
// gives, and an odd parameter list must be followed by a zero pad byte. The metafile must begin
// with BEGIN METAFILE and end with END METAFILE with nothing after; every picture must be
// BEGIN PICTURE, its descriptor, BEGIN PICTURE BODY, its body, END PICTURE, with drawing
// elements only in a body, and every point of a line or polygon, and where each text and circle
// stands, inside the picture's VDC EXTENT (written left, bottom, right, top).
#ifndef TARVIK_TESTS_SUPPORT_CGM_CHECKER_H
#define TARVIK_TESTS_SUPPORT_CGM_CHECKER_H

#include <string>
#include <vector>

struct CgmElement {
  int element_class = 0;
  int id = 0;
  std::string parameters;
};

// Empty when the bytes are a well-formed metafile; otherwise one line per problem.
std::vector<std::string> CgmProblems(const std::string& bytes);

// The elements in order, as far as they can be read.
std::vector<CgmElement> CgmElements(const std::string& bytes);

// Each TEXT element with the text attributes in force where it stands; numbers as written (VDC
// for the point and the height, 16-bit integers).
struct CgmText {
  int x = 0, y = 0;
  std::string text;
  int height = 0;      // CHARACTER HEIGHT, 0 before any
  int font = 1;        // TEXT FONT INDEX
  int horizontal = 0;  // TEXT ALIGNMENT: 0 normal, 1 left, 2 centre, 3 right
  int vertical = 0;    // 0 normal (the baseline for text running right), 4 base
};
std::vector<CgmText> CgmTexts(const std::string& bytes);

// The picture's VDC EXTENT: left, bottom, right, top; false when there is none.
bool CgmExtent(const std::string& bytes, int extent[4]);

// The millimetres to a VDC unit that the picture's SCALING MODE gives (a 16.16 fixed-point real);
// false when there is none or its mode is not metric.
bool CgmMetricScale(const std::string& bytes, double* millimetres);

#endif
