/*
 * Splits the bytes of a binary CGM file into elements and checks them against a table of the
 * elements in use, their parameter shapes and their sizes. A single walker, Read, does the
 * splitting and notes damage to the byte structure. The public functions each run it afresh on the
 * whole byte string, so they share no state but the constant table and may be called in any order.
 * The query functions pick values out of the elements and drop the walker's problems; CgmProblems
 * keeps them and adds those of shape, position and order.
 */
#include "support/cgm_checker.h"

#include <map>
#include <utility>

namespace {

// What an element's parameters are.
enum class Shape {
  kFixed,    // exactly `size` bytes
  kStrings,  // one or more strings filling the list
  kPoints,   // points of 4 bytes, at least `size` bytes
  kText,     // a point, a 16-bit flag, a string
};

struct Kind {
  // Also steers the order check: CgmProblems compares these names as text, so renaming BEGIN
  // METAFILE and its like here must be matched there.
  const char* name;
  Shape shape;
  // Exact for kFixed, a minimum for kPoints, not looked at for the other shapes.
  int size;
};

// Keyed by class and id. An element absent here is reported as unknown, so a writer that starts
// using a new one needs a row with its shape. The map is built on the first call and shared
// afterwards.
const std::map<std::pair<int, int>, Kind>& Kinds() {
  static const std::map<std::pair<int, int>, Kind> kinds = {
      {{0, 1}, {"BEGIN METAFILE", Shape::kStrings, 0}},
      {{0, 2}, {"END METAFILE", Shape::kFixed, 0}},
      {{0, 3}, {"BEGIN PICTURE", Shape::kStrings, 0}},
      {{0, 4}, {"BEGIN PICTURE BODY", Shape::kFixed, 0}},
      {{0, 5}, {"END PICTURE", Shape::kFixed, 0}},
      {{1, 1}, {"METAFILE VERSION", Shape::kFixed, 2}},
      {{1, 2}, {"METAFILE DESCRIPTION", Shape::kStrings, 0}},
      {{1, 4}, {"INTEGER PRECISION", Shape::kFixed, 2}},
      {{1, 5}, {"REAL PRECISION", Shape::kFixed, 6}},
      {{1, 7}, {"COLOUR PRECISION", Shape::kFixed, 2}},
      {{1, 13}, {"FONT LIST", Shape::kStrings, 0}},
      {{2, 1}, {"SCALING MODE", Shape::kFixed, 6}},
      {{2, 2}, {"COLOUR SELECTION MODE", Shape::kFixed, 2}},
      {{2, 3}, {"LINE WIDTH SPECIFICATION MODE", Shape::kFixed, 2}},
      {{2, 5}, {"EDGE WIDTH SPECIFICATION MODE", Shape::kFixed, 2}},
      {{2, 6}, {"VDC EXTENT", Shape::kFixed, 8}},
      {{2, 7}, {"BACKGROUND COLOUR", Shape::kFixed, 3}},
      {{3, 1}, {"VDC INTEGER PRECISION", Shape::kFixed, 2}},
      {{4, 1}, {"POLYLINE", Shape::kPoints, 8}},
      {{4, 4}, {"TEXT", Shape::kText, 0}},
      {{4, 7}, {"POLYGON", Shape::kPoints, 12}},
      {{4, 12}, {"CIRCLE", Shape::kFixed, 6}},
      {{5, 2}, {"LINE TYPE", Shape::kFixed, 2}},
      {{5, 3}, {"LINE WIDTH", Shape::kFixed, 4}},
      {{5, 4}, {"LINE COLOUR", Shape::kFixed, 3}},
      {{5, 10}, {"TEXT FONT INDEX", Shape::kFixed, 2}},
      {{5, 14}, {"TEXT COLOUR", Shape::kFixed, 3}},
      {{5, 15}, {"CHARACTER HEIGHT", Shape::kFixed, 2}},
      {{5, 18}, {"TEXT ALIGNMENT", Shape::kFixed, 12}},
      {{5, 22}, {"INTERIOR STYLE", Shape::kFixed, 2}},
      {{5, 23}, {"FILL COLOUR", Shape::kFixed, 3}},
      {{5, 27}, {"EDGE TYPE", Shape::kFixed, 2}},
      {{5, 28}, {"EDGE WIDTH", Shape::kFixed, 4}},
      {{5, 29}, {"EDGE COLOUR", Shape::kFixed, 3}},
      {{5, 30}, {"EDGE VISIBILITY", Shape::kFixed, 2}},
      {{5, 37}, {"LINE CAP", Shape::kFixed, 4}},
      {{5, 38}, {"LINE JOIN", Shape::kFixed, 2}},
      {{5, 39}, {"LINE TYPE CONTINUATION", Shape::kFixed, 2}},
      {{5, 46}, {"EDGE TYPE CONTINUATION", Shape::kFixed, 2}},
  };
  return kinds;
}

// The cast keeps bytes from 0x80 up positive where char is signed: 0x80 gives 128, not -128.
int Byte(const std::string& bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

// High byte first and unsigned: 0x01 0x02 gives 258. The caller must have made sure that at + 1 is
// inside the string.
int Word(const std::string& bytes, std::size_t at) {
  return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

// Whether strings (a count byte below 255 and that many bytes) fill `parameters` from `at`.
bool StringsFill(const std::string& parameters, std::size_t at) {
  // At least one string is required; an empty string still takes its count byte of 0.
  if (at >= parameters.size()) return false;
  while (at < parameters.size()) {
    const int count = Byte(parameters, at);
    if (count == 255) return false;
    // A count that promises too much carries the position past the end, and the final comparison
    // fails: a count of 3 with two bytes left ends at 4 in a list of 3.
    at += 1 + count;
  }
  return at == parameters.size();
}

std::string ShapeProblem(const Kind& kind, const std::string& parameters) {
  const std::size_t size = parameters.size();
  // Gives an empty string when the check holds, which callers take to mean no problem.
  const auto expect = [&](bool ok, const std::string& what) {
    return ok ? std::string()
              : std::string(kind.name) + ": " + what + ", " + std::to_string(size) +
                    " bytes of parameters";
  };
  switch (kind.shape) {
    case Shape::kFixed:
      return expect(size == static_cast<std::size_t>(kind.size),
                    std::to_string(kind.size) + " bytes expected");
    case Shape::kStrings:
      return expect(StringsFill(parameters, 0), "strings do not fill the list");
    case Shape::kPoints:
      // A polyline needs two points (8 bytes), a polygon three (12); 10 bytes fail because half a
      // point is left over.
      return expect(size >= static_cast<std::size_t>(kind.size) && size % 4 == 0,
                    "whole points expected");
    case Shape::kText:
      // The point takes bytes 0 to 3, the flag 4 and 5, the count byte 6, so the text has size - 7
      // bytes: "AB" makes a list of 9 with a count of 2. The size test must come first, since byte
      // 6 is read after it. The last test rules out a second string.
      return expect(size > 6 && StringsFill(parameters, 6) &&
                        static_cast<std::size_t>(Byte(parameters, 6)) == size - 7,
                    "a point, a flag and one string expected");
  }
  return "";
}

struct Walk {
  std::vector<CgmElement> elements;
  std::vector<std::string> problems;
};

// Stops at the first cut, because nothing after it can be located; the elements before it are kept
// and the cut one is dropped. Other problems are noted and the walk goes on.
Walk Read(const std::string& bytes) {
  Walk walk;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (at + 2 > bytes.size()) {
      walk.problems.push_back("a header cut at byte " + std::to_string(at));
      break;
    }
    const int head = Word(bytes, at);
    at += 2;
    CgmElement element;
    // The header word holds 4 bits of class, 7 of id and 5 of length: 0x4028 is class 4, id 1, 8
    // bytes, a POLYLINE of two points.
    element.element_class = head >> 12;
    element.id = (head >> 5) & 0x7f;
    std::size_t length = head & 0x1f;
    // A length field of 31 means that the real length is in the next word, whose top bit marks a
    // partition and whose other 15 bits are the length.
    if (length == 31) {
      if (at + 2 > bytes.size()) {
        walk.problems.push_back("a long-form length cut at byte " + std::to_string(at));
        break;
      }
      const int word = Word(bytes, at);
      at += 2;
      if (word & 0x8000) walk.problems.push_back("a partitioned parameter list");
      length = word & 0x7fff;
      if (length <= 30) walk.problems.push_back("the long form for a short parameter list");
    }
    if (at + length > bytes.size()) {
      walk.problems.push_back("parameters cut at byte " + std::to_string(bytes.size()));
      break;
    }
    element.parameters = bytes.substr(at, length);
    at += length;
    // The pad byte is not counted in the length but must be stepped over, or the next header would
    // be read one byte early.
    if (length % 2 != 0) {
      if (at >= bytes.size() || bytes[at] != '\0') {
        walk.problems.push_back("no zero pad byte after an odd parameter list at byte " +
                                std::to_string(at));
      }
      ++at;
    }
    walk.elements.push_back(element);
  }
  return walk;
}

}  // namespace

std::vector<CgmElement> CgmElements(const std::string& bytes) { return Read(bytes).elements; }

std::vector<CgmText> CgmTexts(const std::string& bytes) {
  std::vector<CgmText> texts;
  CgmText state;
  for (const CgmElement& element : Read(bytes).elements) {
    const std::string& p = element.parameters;
    if (element.element_class != 5 && element.element_class != 4) continue;
    // Class and id folded into one number: class 5, id 15 becomes 515, and class 4, id 4 becomes
    // 404.
    const int id = element.element_class * 100 + element.id;
    if (id == 515 && p.size() >= 2) state.height = Word(p, 0);
    if (id == 510 && p.size() >= 2) state.font = Word(p, 0);
    if (id == 518 && p.size() >= 4) {
      state.horizontal = Word(p, 0);
      state.vertical = Word(p, 2);
    }
    if (id == 404 && p.size() > 6 && StringsFill(p, 6)) {
      // A copy of the attributes so far, so later changes do not reach texts already collected.
      CgmText text = state;
      text.x = Word(p, 0);
      text.y = Word(p, 2);
      // StringsFill has shown that the count fits the list, so the whole string is there to take.
      text.text = p.substr(7, static_cast<std::size_t>(Byte(p, 6)));
      texts.push_back(text);
    }
  }
  return texts;
}

// The first extent of the right size wins; without one the array is left untouched.
bool CgmExtent(const std::string& bytes, int extent[4]) {
  for (const CgmElement& element : Read(bytes).elements) {
    if (element.element_class != 2 || element.id != 6 || element.parameters.size() != 8) continue;
    for (int i = 0; i < 4; ++i) extent[i] = Word(element.parameters, 2 * i);
    return true;
  }
  return false;
}

bool CgmMetricScale(const std::string& bytes, double* millimetres) {
  for (const CgmElement& element : Read(bytes).elements) {
    if (element.element_class != 2 || element.id != 1 || element.parameters.size() != 6) continue;
    // Mode 1 is metric. The scale is a whole word plus a fraction in 65536ths: words 0 and 16384
    // give 0.25.
    if (Word(element.parameters, 0) != 1) return false;
    *millimetres = Word(element.parameters, 2) + Word(element.parameters, 4) / 65536.0;
    return true;
  }
  return false;
}

std::vector<std::string> CgmProblems(const std::string& bytes) {
  Walk walk = Read(bytes);
  std::vector<std::string>& problems = walk.problems;
  // Where we are: before the metafile, in its descriptor, in a picture's descriptor, in a
  // picture's body, after the metafile.
  enum class Place { kBefore, kMetafile, kPicture, kBody, kAfter } place = Place::kBefore;
  int pictures = 0;
  // Until an extent is read, the point 0, 0 is the only one that counts as inside.
  int extent[4] = {0, 0, 0, 0};
  for (const CgmElement& element : walk.elements) {
    const auto found = Kinds().find({element.element_class, element.id});
    if (found == Kinds().end()) {
      problems.push_back("unknown element class " + std::to_string(element.element_class) + " id " +
                         std::to_string(element.id));
      // Without a table row there is no shape or name to check, so the element leaves the place
      // unchanged.
      continue;
    }
    const Kind& kind = found->second;
    const std::string shape = ShapeProblem(kind, element.parameters);
    if (!shape.empty()) problems.push_back(shape);
    const std::string& p = element.parameters;
    if (kind.shape == Shape::kFixed && element.element_class == 2 && element.id == 6 &&
        shape.empty()) {
      for (int i = 0; i < 4; ++i) extent[i] = Word(p, 2 * static_cast<std::size_t>(i));
    }
    // The points of the lines and polygons, where a text or a circle stands: inside the picture.
    if (element.element_class == 4 && shape.empty()) {
      // A text or circle has one point to test, at the start of its parameters; a circle's radius
      // is not considered.
      const std::size_t points = kind.shape == Shape::kPoints ? p.size() / 4 : 1;
      for (std::size_t i = 0; i < points; ++i) {
        const int x = Word(p, 4 * i);
        const int y = Word(p, 4 * i + 2);
        // Points on the border are inside. The corners must be in ascending order: with left
        // greater than right, every point would be reported.
        if (x < extent[0] || x > extent[2] || y < extent[1] || y > extent[3]) {
          problems.push_back(std::string(kind.name) + ": the point " + std::to_string(x) + ", " +
                             std::to_string(y) + " lies outside the VDC extent");
        }
      }
    }
    const std::string name = kind.name;
    const auto misplaced = [&] { problems.push_back(name + " out of place"); };
    if (place == Place::kAfter) {
      problems.push_back(name + " after END METAFILE");
      continue;
    }
    if (name == "BEGIN METAFILE") {
      if (place != Place::kBefore) misplaced();
      // The place moves on even after a misplaced delimiter, here and below, so that one mistake
      // does not make everything after it look misplaced.
      place = Place::kMetafile;
    } else if (place == Place::kBefore) {
      problems.push_back("the metafile does not begin with BEGIN METAFILE");
      place = Place::kMetafile;
    } else if (name == "END METAFILE") {
      if (place != Place::kMetafile) misplaced();
      place = Place::kAfter;
    } else if (name == "BEGIN PICTURE") {
      if (place != Place::kMetafile) misplaced();
      place = Place::kPicture;
      ++pictures;
    } else if (name == "BEGIN PICTURE BODY") {
      if (place != Place::kPicture) misplaced();
      place = Place::kBody;
    } else if (name == "END PICTURE") {
      if (place != Place::kBody) misplaced();
      // Back at metafile level, where another picture or END METAFILE may follow.
      place = Place::kMetafile;
    } else if (element.element_class == 1) {
      // The picture count is needed because the place is kMetafile again between pictures: a FONT
      // LIST there is out of place.
      if (place != Place::kMetafile || pictures > 0) misplaced();
    } else if (element.element_class == 2) {
      if (place != Place::kPicture) misplaced();
    } else if (element.element_class == 4) {
      if (place != Place::kBody) misplaced();
    } else if (place != Place::kPicture && place != Place::kBody) {
      // What remains, such as the line and text attributes, may stand in a picture's descriptor or
      // its body.
      misplaced();
    }
  }
  // Also catches a file cut short. Empty input gets this problem and the next one.
  if (place != Place::kAfter) problems.push_back("the metafile does not end with END METAFILE");
  if (pictures == 0) problems.push_back("no picture");
  return problems;
}
