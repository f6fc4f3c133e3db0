// Reading a design file back into the design, in two passes with Expat.
#ifndef TARVIK_DESIGNFILE_DESIGN_READER_H
#define TARVIK_DESIGNFILE_DESIGN_READER_H

#include <cstdio>
#include <string>

class Map;

// Reads the design in the open stream (positioned at its start) and always closes it.
// import_mode false replaces the current design, true adds the file's content to it.
// Returns 0 when the file was read, 1 when it was refused: then nothing in the current design
// has changed, and `why` (when given) holds a one-line reason.
int LoadDesign(FILE* file, bool import_mode, std::string* why = nullptr);

// The map reader: one "model" element as the map's own writer writes it; every map it creates
// is a plug-in map named `name`. Closes the stream. Returns the map created last, or null when
// the text was refused (nothing created then).
Map* LoadMapFromFile(FILE* file, const char* name);

// After an import: the first map it created (null when none), and the answer to the name-clash
// question (1 substitute, 0 extend or not asked).
Map* FirstImportedMap();
int ImportMode();

#endif
