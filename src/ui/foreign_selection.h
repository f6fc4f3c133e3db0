// The text of another program's X selection, fetched by the program itself. The toolkit asks only
// for STRING and reads the answer in a loop that never ends when the answer comes in another type
// (UTF8_STRING, as xclip gives it) or in pieces (an INCR transfer): the program then spun for good.
// Here the owner is asked for UTF8_STRING, then for STRING; an answer in pieces is collected piece
// by piece; and an owner that refuses, answers in a type of its own or keeps the program waiting
// gives nothing. The wait is a nested one on the display's connection, bounded in time, that takes
// only the answer's events and leaves every other event queued for the toolkit.
#ifndef TARVIK_UI_FOREIGN_SELECTION_H
#define TARVIK_UI_FOREIGN_SELECTION_H

#include <X11/Xlib.h>

#include <optional>
#include <string>

// The PRIMARY selection's text as the model keeps text (UTF-8), asked of its owner at `time` (the
// time of the click that pastes it); nothing when the owner gives no text.
std::optional<std::string> ForeignSelectionText(Display* display, Time time);

#endif
