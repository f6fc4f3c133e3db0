// The open design's file name and path, and the names of the files written beside it.
#ifndef TARVIK_DESIGNFILE_DESIGN_FILE_NAMES_H
#define TARVIK_DESIGNFILE_DESIGN_FILE_NAMES_H

#include <string>

// The design file's name without directory, and its full path; both empty while the design has
// never been saved or opened.
extern std::string gDesignFileName;
extern std::string gDesignFilePath;

// The name of a file beside a design file: ".ucm" at the end of `design_path` is replaced by
// `ending` (which brings its own dot, e.g. ".uas"); a name without ".ucm" at its end gets
// `ending` appended.
std::string SiblingFileName(const std::string& design_path, const std::string& ending);

// The design file chosen in the file selector: `chosen` with ".ucm" added when its name lacks it,
// so that the file shows under the selector's "*.ucm"; empty when no file name was chosen (a
// directory).
std::string DesignFilePath(const std::string& chosen);

// The design's name as the files written from it carry it: the editor's design name, or when that
// is empty the design file's name without its last four characters (its ".ucm"); the second form
// takes the name of the file about to be written instead.
std::string OutputDesignName();
std::string OutputDesignName(const std::string& file_name);

// A file of the installation directory: "$TARVIK_HOME/<name>", or in the directory the program
// was built for when TARVIK_HOME is not set or empty.
std::string InstalledFilePath(const std::string& name);

#endif
