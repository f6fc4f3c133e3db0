#ifndef TARVIK_DISPLAY_COLOUR_TABLE_H
#define TARVIK_DISPLAY_COLOUR_TABLE_H

// The toolkit's built-in colour map (XForms 1.2.3), indexed by its colour
// indices. The file back-ends look colours up here: the toolkit's own lookup
// needs a display connection, which a batch export or a test does not have.

// The indices the drawing code uses by name.
constexpr int kColourBlack = 0;         // FL_BLACK: text and outlines
constexpr int kColourRed = 1;           // FL_RED: incomplete annotations
constexpr int kColourGreen = 2;         // FL_GREEN
constexpr int kColourYellow = 3;        // FL_YELLOW
constexpr int kColourBlue = 4;          // FL_BLUE: selection on the screen
constexpr int kColourMagenta = 5;       // FL_MAGENTA
constexpr int kColourCyan = 6;          // FL_CYAN
constexpr int kColourWhite = 7;         // FL_WHITE: erasing and box fills
constexpr int kColourDefaultGrey = 11;  // FL_COL1: the toolkit's default grey
constexpr int kColourDarkCyan = 21;     // FL_DARKCYAN: highlighted timestamp points
constexpr int kColourDarkOrange = 24;   // FL_DARKORANGE

struct RgbColour {
  int red;
  int green;
  int blue;
};

// Components 0 to 255 of the colour index; false, leaving r, g and b as they
// were, for an index outside the built-in map (free or unknown indices).
bool ColourRgb(int index, int& r, int& g, int& b);

// The colour of the index, black for an index outside the built-in map.
RgbColour ColourRgbOrBlack(int index);

// The toolkit's name of the index ("FL_DARKCYAN"), or null when unknown.
const char* ColourName(int index);

// Number of built-in indices: 0 up to this value less one are known.
int ColourTableSize();

#endif
