// The maps a report being written holds, and the links its text makes to their pages.
#ifndef TARVIK_DESIGN_REPORT_LINKS_H
#define TARVIK_DESIGN_REPORT_LINKS_H

#include <cstdio>

#include "collections/cltn.h"

class Map;

// Whether the report being written holds the map's page: every map for a whole-design report.
// Links into the report lead only to pages it holds.
bool IsMapPrinted(const Map* map);

// The map's name in the current font, kept whole on one line ("LK" of the prologue), with a link
// over it to the map's page when the report holds that page. The line stays open.
void PrintMapLink(FILE* file, const Map* map);
// The maps the report holds; null for the whole design. The list is copied.
void SetPrintedMaps(const Cltn<Map*>* maps);

#endif
