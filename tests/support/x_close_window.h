// Asks a window to close as a window manager's close button does: a WM_PROTOCOLS client
// message carrying WM_DELETE_WINDOW. (xdotool's windowclose destroys the window instead,
// which the program never gets to answer.)
#ifndef TARVIK_TESTS_SUPPORT_X_CLOSE_WINDOW_H
#define TARVIK_TESTS_SUPPORT_X_CLOSE_WINDOW_H

#include <string>

// display is an X display name such as ":7"; window an X window id. False when the display
// cannot be opened or the message cannot be sent.
bool RequestWindowClose(const std::string& display, unsigned long window);

#endif
