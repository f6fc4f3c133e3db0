// The maps of the export being written, while one is: the writers of plug-in bindings and pools
// leave out what leads to a map outside it.
#ifndef TARVIK_DESIGN_EXPORTED_MAPS_H
#define TARVIK_DESIGN_EXPORTED_MAPS_H

#include <unordered_set>

#include "collections/cltn.h"

class Map;

// Makes `maps` the export list for its life (nothing when null) and clears it when the writer
// leaves by any way.
class ExportScope {
 public:
  explicit ExportScope(Cltn<Map*>* maps);
  ~ExportScope();
  ExportScope(const ExportScope&) = delete;
  ExportScope& operator=(const ExportScope&) = delete;

 private:
  std::unordered_set<Map*> members_;
};

// Whether an export is being written.
bool ExportInProgress();
// 1 while no export is in progress, else whether the map is in the export list.
int IsMapExported(Map* map);

#endif
