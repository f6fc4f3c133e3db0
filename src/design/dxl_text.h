// Text written into the DXL import script.
#ifndef TARVIK_DESIGN_DXL_TEXT_H
#define TARVIK_DESIGN_DXL_TEXT_H

#include <string>

// `text` ready to stand between the double quotes of a DXL string: backslash and double quote get
// a backslash before them, line ends become \n and \r, so no name can end the string early or
// add script text. A null text gives "".
std::string EscapeDXL(const char* text);

#endif  // TARVIK_DESIGN_DXL_TEXT_H
