// Opening a design file by name: File, Open and the design named when the program starts.
#ifndef TARVIK_DESIGNFILE_OPEN_DESIGN_FILE_H
#define TARVIK_DESIGNFILE_OPEN_DESIGN_FILE_H

#include <string>

// Opens the design file `name` (absolute, or relative to the current directory) and replaces the
// current design with it; on success the design file name and path become the file's, the
// modified flag is cleared and the window retitled. A file that cannot be opened or that the
// reader refuses gets its alert and leaves the design, its names and its flag as they were.
// Returns whether the design was read.
bool LoadDesignFile(const std::string& name);

// The alert for a file that is not a design file, or one the reader refused, named as given.
void AlertDesignFileNotUnderstood(const std::string& name);

#endif
