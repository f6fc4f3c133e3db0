// Maps written to a design file of their own (the current map, with its submaps or not, or a UCM
// set's maps), and the maps of a design file read into the design (ImportMapFile, declared with
// the dialogs in seam/dialogs.h, for the editing commands of the elements).
#ifndef TARVIK_DESIGNFILE_MAP_EXPORT_H
#define TARVIK_DESIGNFILE_MAP_EXPORT_H

#include "collections/cltn.h"

class Map;
class UcmSet;

// The current map (scope 0) or the current map with its submaps, under the default name
// "<map name>.ucm"; the file holds the top map as a root map.
void ExportMap(int scope);
// The maps of a UCM set under the default name "<set name>.ucm" (the map-scope dialog's
// "UCM Set ..." entry).
void ExportUcmSet(UcmSet* set);
// Asks for the file and writes the maps into it; takes the list over, as the design writer does,
// and deletes it on every way out.
void ExportMapsToFile(Cltn<Map*>* maps, const char* default_name);

#endif
