// Copies of a map made through the design file's own writer and reader.
#ifndef TARVIK_DESIGNFILE_MAP_DUPLICATE_H
#define TARVIK_DESIGNFILE_MAP_DUPLICATE_H

class Map;
class Stub;

// A copy of the map under a new name, through a private temporary design file; null when the
// copy could not be written or read back.
Map* DuplicateMap(Map* map, const char* new_name);

// Installs in the stub a copy of `map` as a new plug-in, under a name the user gives.
void InstallPluginImage(Stub* stub, Map* map);

#endif
