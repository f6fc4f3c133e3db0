// Writing a design, or a chosen list of its maps, as a design file ("ucm23xml.dtd" XML).
#ifndef TARVIK_DESIGNFILE_DESIGN_WRITER_H
#define TARVIK_DESIGNFILE_DESIGN_WRITER_H

#include <cstdio>
#include <functional>
#include <string>

#include "collections/cltn.h"

class Map;

// Writes the design document to the open stream and closes it. `maps` null writes the whole
// design; otherwise it is an export list, which the writer owns and destroys after writing
// (not the maps). `name` is the design name to write, or null for the design's own name.
// Returns whether every write and the close succeeded.
bool SaveDesign(FILE* file, Cltn<Map*>* maps, const char* name);

// Writes the design (or the export list, owned and destroyed as above) to `path` safely: into a
// new temporary file beside it, every write and the close checked, then, when `keep_backup`, the
// previous file is kept as "<path>.bak", and the new file is renamed into place with the previous
// file's mode. A previous file the user may not write (or that no one may write) is not replaced.
// On failure the previous file is untouched, the temporary file removed, false returned,
// `error` says why and `cause`, when given, gets the system's error number.
bool WriteDesignFile(const std::string& path, Cltn<Map*>* maps, const char* name, bool keep_backup,
                     std::string* error, int* cause = nullptr);

#endif
