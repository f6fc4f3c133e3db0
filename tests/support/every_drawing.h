// One drawing that asks a back-end for everything it can be asked: for the tests that read a
// whole file back.
#ifndef TARVIK_TESTS_SUPPORT_EVERY_DRAWING_H
#define TARVIK_TESTS_SUPPORT_EVERY_DRAWING_H

class Presentation;

// Every operation once or more: every line style and a few widths, known, grey and unknown
// colours, lines and polylines, outlined and filled polygons, whole circles and arcs, a rounded
// box, a shared stub, a curve, and texts: one with markup and quoting characters, a control
// character and a character beyond Latin-1 ("caf\u00e9 <x> & `y' \\ \x01 \u65e5"), one of 300
// characters, an empty one and one with an unknown alignment.
void DrawEveryOperation(Presentation& presentation);

#endif
