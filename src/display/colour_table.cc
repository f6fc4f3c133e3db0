/*
 * Turns a colour index into red, green and blue components or a name, using one constant table
 * built at compile time. Each lookup goes through the same bounds-checked helper, which yields a
 * pointer to a row or null, and the public functions differ only in how they report a null: a
 * false result, black, or a null name. Nothing here changes after compilation, so calls need no
 * set-up and may come in any order. The CGM back-end takes its colours from here through
 * ColourRgbOrBlack, except for index 11, for which it puts in a grey of its own.
 */
#include "display/colour_table.h"

namespace {

// One row of the table. The rows are filled by position, so the order of these fields must match
// the order of the values in each row: swapping two of the integer fields would still compile and
// would silently exchange colour components.
struct ColourEntry {
  // Points to a string literal, so it stays valid for the whole run and nobody frees it. Names
  // differ from row to row even where colours do not: indices 6 and 34 are both 0, 255, 255 under
  // two names, so a name cannot be found again from its components alone.
  const char* name;
  // Each component lies between 0 and 255 in every row. The CGM writer keeps just the low byte of
  // a component, so a row holding 256 would come out as 0 there rather than as full intensity.
  int red;
  int green;
  int blue;
};

// In index order: the position in the table is the colour index. Indices 0
// to 31 are the toolkit's own palette; from 32 on it names the web colours.
constexpr ColourEntry kColours[] = {
    {"FL_BLACK", 0, 0, 0},                       // 0
    {"FL_RED", 255, 0, 0},                       // 1
    {"FL_GREEN", 0, 255, 0},                     // 2
    {"FL_YELLOW", 255, 255, 0},                  // 3
    {"FL_BLUE", 0, 0, 255},                      // 4
    {"FL_MAGENTA", 255, 0, 255},                 // 5
    {"FL_CYAN", 0, 255, 255},                    // 6
    {"FL_WHITE", 255, 255, 255},                 // 7
    {"FL_TOMATO", 255, 99, 71},                  // 8
    {"FL_INDIANRED", 198, 113, 113},             // 9
    {"FL_SLATEBLUE", 113, 113, 198},             // 10
    {"FL_COL1", 173, 173, 173},                  // 11
    {"FL_RIGHT_BCOL", 41, 41, 41},               // 12
    {"FL_BOTTOM_BCOL", 89, 89, 89},              // 13
    {"FL_TOP_BCOL", 204, 204, 204},              // 14
    {"FL_LEFT_BCOL", 222, 222, 222},             // 15
    {"FL_MCOL", 191, 191, 191},                  // 16
    {"FL_INACTIVE", 110, 110, 110},              // 17
    {"FL_PALEGREEN", 113, 198, 113},             // 18
    {"FL_DARKGOLD", 205, 149, 10},               // 19
    {"FL_ORCHID", 205, 105, 201},                // 20
    {"FL_DARKCYAN", 40, 170, 175},               // 21
    {"FL_DARKTOMATO", 139, 54, 38},              // 22
    {"FL_WHEAT", 255, 231, 155},                 // 23
    {"FL_DARKORANGE", 255, 128, 0},              // 24
    {"FL_DEEPPINK", 255, 0, 128},                // 25
    {"FL_CHARTREUSE", 128, 255, 0},              // 26
    {"FL_DARKVIOLET", 128, 0, 255},              // 27
    {"FL_SPRINGGREEN", 0, 255, 128},             // 28
    {"FL_DODGERBLUE", 0, 128, 255},              // 29
    {"FL_LIGHTER_COL1", 204, 204, 204},          // 30
    {"FL_DARKER_COL1", 161, 161, 161},           // 31
    {"FL_ALICEBLUE", 240, 248, 255},             // 32
    {"FL_ANTIQUEWHITE", 250, 235, 215},          // 33
    {"FL_AQUA", 0, 255, 255},                    // 34
    {"FL_AQUAMARINE", 127, 255, 212},            // 35
    {"FL_AZURE", 240, 255, 255},                 // 36
    {"FL_BEIGE", 245, 245, 220},                 // 37
    {"FL_BISQUE", 255, 228, 196},                // 38
    {"FL_BLANCHEDALMOND", 255, 235, 205},        // 39
    {"FL_BLUEVIOLET", 138, 43, 226},             // 40
    {"FL_BROWN", 165, 42, 42},                   // 41
    {"FL_BURLYWOOD", 222, 184, 135},             // 42
    {"FL_CADETBLUE", 95, 158, 160},              // 43
    {"FL_CHOCOLATE", 210, 105, 30},              // 44
    {"FL_CORAL", 255, 127, 80},                  // 45
    {"FL_CORNFLOWERBLUE", 100, 149, 237},        // 46
    {"FL_CORNSILK", 255, 248, 220},              // 47
    {"FL_CRIMSON", 220, 20, 60},                 // 48
    {"FL_DARKBLUE", 0, 0, 139},                  // 49
    {"FL_DARKGOLDENROD", 184, 134, 11},          // 50
    {"FL_DARKGRAY", 169, 169, 169},              // 51
    {"FL_DARKGREEN", 0, 100, 0},                 // 52
    {"FL_DARKGREY", 169, 169, 169},              // 53
    {"FL_DARKKHAKI", 189, 183, 107},             // 54
    {"FL_DARKMAGENTA", 139, 0, 139},             // 55
    {"FL_DARKOLIVEGREEN", 85, 107, 47},          // 56
    {"FL_DARKORCHID", 153, 50, 204},             // 57
    {"FL_DARKRED", 139, 0, 0},                   // 58
    {"FL_DARKSALMON", 233, 150, 122},            // 59
    {"FL_DARKSEAGREEN", 143, 188, 143},          // 60
    {"FL_DARKSLATEBLUE", 72, 61, 139},           // 61
    {"FL_DARKSLATEGRAY", 47, 79, 79},            // 62
    {"FL_DARKSLATEGREY", 47, 79, 79},            // 63
    {"FL_DARKTURQUOISE", 0, 206, 209},           // 64
    {"FL_DEEPSKYBLUE", 0, 191, 255},             // 65
    {"FL_DIMGRAY", 105, 105, 105},               // 66
    {"FL_DIMGREY", 105, 105, 105},               // 67
    {"FL_FIREBRICK", 178, 34, 34},               // 68
    {"FL_FLORALWHITE", 255, 250, 240},           // 69
    {"FL_FORESTGREEN", 34, 139, 34},             // 70
    {"FL_FUCHSIA", 255, 0, 255},                 // 71
    {"FL_GAINSBORO", 220, 220, 220},             // 72
    {"FL_GHOSTWHITE", 248, 248, 255},            // 73
    {"FL_GOLD", 255, 215, 0},                    // 74
    {"FL_GOLDENROD", 218, 165, 32},              // 75
    {"FL_GRAY", 128, 128, 128},                  // 76
    {"FL_GREENYELLOW", 173, 255, 47},            // 77
    {"FL_GREY", 128, 128, 128},                  // 78
    {"FL_HONEYDEW", 240, 255, 240},              // 79
    {"FL_HOTPINK", 255, 105, 180},               // 80
    {"FL_INDIGO", 75, 0, 130},                   // 81
    {"FL_IVORY", 255, 255, 240},                 // 82
    {"FL_KHAKI", 240, 230, 140},                 // 83
    {"FL_LAVENDER", 230, 230, 250},              // 84
    {"FL_LAVENDERBLUSH", 255, 240, 245},         // 85
    {"FL_LAWNGREEN", 124, 252, 0},               // 86
    {"FL_LEMONCHIFFON", 255, 250, 205},          // 87
    {"FL_LIGHTBLUE", 173, 216, 230},             // 88
    {"FL_LIGHTCORAL", 240, 128, 128},            // 89
    {"FL_LIGHTCYAN", 224, 255, 255},             // 90
    {"FL_LIGHTGOLDENRODYELLOW", 250, 250, 210},  // 91
    {"FL_LIGHTGRAY", 211, 211, 211},             // 92
    {"FL_LIGHTGREEN", 144, 238, 144},            // 93
    {"FL_LIGHTGREY", 211, 211, 211},             // 94
    {"FL_LIGHTPINK", 255, 182, 193},             // 95
    {"FL_LIGHTSALMON", 255, 160, 122},           // 96
    {"FL_LIGHTSEAGREEN", 32, 178, 170},          // 97
    {"FL_LIGHTSKYBLUE", 135, 206, 250},          // 98
    {"FL_LIGHTSLATEGRAY", 119, 136, 153},        // 99
    {"FL_LIGHTSLATEGREY", 119, 136, 153},        // 100
    {"FL_LIGHTSTEELBLUE", 176, 196, 222},        // 101
    {"FL_LIGHTYELLOW", 255, 255, 224},           // 102
    {"FL_LIME", 0, 255, 0},                      // 103
    {"FL_LIMEGREEN", 50, 205, 50},               // 104
    {"FL_LINEN", 250, 240, 230},                 // 105
    {"FL_MAROON", 128, 0, 0},                    // 106
    {"FL_MEDIUMAQUAMARINE", 102, 205, 170},      // 107
    {"FL_MEDIUMBLUE", 0, 0, 205},                // 108
    {"FL_MEDIUMORCHID", 186, 85, 211},           // 109
    {"FL_MEDIUMPURPLE", 147, 112, 219},          // 110
    {"FL_MEDIUMSEAGREEN", 60, 179, 113},         // 111
    {"FL_MEDIUMSLATEBLUE", 123, 104, 238},       // 112
    {"FL_MEDIUMSPRINGGREEN", 0, 250, 154},       // 113
    {"FL_MEDIUMTURQUOISE", 72, 209, 204},        // 114
    {"FL_MEDIUMVIOLETRED", 199, 21, 133},        // 115
    {"FL_MIDNIGHTBLUE", 25, 25, 112},            // 116
    {"FL_MINTCREAM", 245, 255, 250},             // 117
    {"FL_MISTYROSE", 255, 228, 225},             // 118
    {"FL_MOCCASIN", 255, 228, 181},              // 119
    {"FL_NAVAJOWHITE", 255, 222, 173},           // 120
    {"FL_NAVY", 0, 0, 128},                      // 121
    {"FL_OLDLACE", 253, 245, 230},               // 122
    {"FL_OLIVE", 128, 128, 0},                   // 123
    {"FL_OLIVEDRAB", 107, 142, 35},              // 124
    {"FL_ORANGE", 255, 165, 0},                  // 125
    {"FL_ORANGERED", 255, 69, 0},                // 126
    {"FL_PALEGOLDENROD", 238, 232, 170},         // 127
    {"FL_PALETURQUOISE", 175, 238, 238},         // 128
    {"FL_PALEVIOLETRED", 219, 112, 147},         // 129
    {"FL_PAPAYAWHIP", 255, 239, 213},            // 130
    {"FL_PEACHPUFF", 255, 218, 185},             // 131
    {"FL_PERU", 205, 133, 63},                   // 132
    {"FL_PINK", 255, 192, 203},                  // 133
    {"FL_PLUM", 221, 160, 221},                  // 134
    {"FL_POWDERBLUE", 176, 224, 230},            // 135
    {"FL_PURPLE", 128, 0, 128},                  // 136
    {"FL_ROSYBROWN", 188, 143, 143},             // 137
    {"FL_ROYALBLUE", 65, 105, 225},              // 138
    {"FL_SADDLEBROWN", 139, 69, 19},             // 139
    {"FL_SALMON", 250, 128, 114},                // 140
    {"FL_SANDYBROWN", 244, 164, 96},             // 141
    {"FL_SEAGREEN", 46, 139, 87},                // 142
    {"FL_SEASHELL", 255, 245, 238},              // 143
    {"FL_SIENNA", 160, 82, 45},                  // 144
    {"FL_SILVER", 192, 192, 192},                // 145
    {"FL_SKYBLUE", 135, 206, 235},               // 146
    {"FL_SLATEGRAY", 112, 128, 144},             // 147
    {"FL_SLATEGREY", 112, 128, 144},             // 148
    {"FL_SNOW", 255, 250, 250},                  // 149
    {"FL_STEELBLUE", 70, 130, 180},              // 150
    {"FL_TAN", 210, 180, 140},                   // 151
    {"FL_TEAL", 0, 128, 128},                    // 152
    {"FL_THISTLE", 216, 191, 216},               // 153
    {"FL_TURQUOISE", 64, 224, 208},              // 154
    {"FL_VIOLET", 238, 130, 238},                // 155
    {"FL_WHITESMOKE", 245, 245, 245},            // 156
    {"FL_YELLOWGREEN", 154, 205, 50},            // 157
};

// Derived from the array, so a row added at the end widens the valid range by itself; with the
// last row at index 157 it is 158. The cast to int keeps the comparison with a signed index free
// of conversion to unsigned.
constexpr int kColourCount = static_cast<int>(sizeof(kColours) / sizeof(kColours[0]));

// The one place where an index is checked against the table. The pointer returned refers to static
// storage and is never to be freed; null means that the index has no row, and each caller has to
// test for it before reading a field.
const ColourEntry* Find(int index) {
  // Both ends are tested because the index is signed: -1 and 158 give null, while 0 and 157 are
  // the first and last that pass.
  if (index < 0 || index >= kColourCount) return nullptr;
  return &kColours[index];
}

}  // namespace

// For callers that must tell an unknown index from a real colour. Index 8 gives true with 255, 99,
// 71.
bool ColourRgb(int index, int& r, int& g, int& b) {
  const ColourEntry* entry = Find(index);
  // Returns before any assignment, so on failure r, g and b keep what the caller had in them, and
  // a default set beforehand survives.
  if (entry == nullptr) return false;
  r = entry->red;
  g = entry->green;
  b = entry->blue;
  return true;
}

// For callers that need some colour whatever the index, such as a drawing back-end that has to
// write one. It returns the components by value, and the result for an index out of range is the
// same as for index 0, so use ColourRgb where that difference matters.
RgbColour ColourRgbOrBlack(int index) {
  const ColourEntry* entry = Find(index);
  if (entry == nullptr) return RgbColour{0, 0, 0};
  return RgbColour{entry->red, entry->green, entry->blue};
}

// The name exactly as the table spells it, prefix included: index 157 gives "FL_YELLOWGREEN".
const char* ColourName(int index) {
  const ColourEntry* entry = Find(index);
  // An index out of range gives a null pointer, not an empty string, so test the result before
  // printing it or building a std::string from it.
  return entry == nullptr ? nullptr : entry->name;
}

// One more than the largest valid index, so a loop over all colours runs from 0 while the index is
// less than this.
int ColourTableSize() { return kColourCount; }
