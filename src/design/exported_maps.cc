#include "design/exported_maps.h"

namespace {

// The maps of the export being written; null while no export is in progress. A set, because the
// plug-in binding and pool writers ask once per binding or pool entry.
const std::unordered_set<Map*>* gExportedMaps = nullptr;

}  // namespace

ExportScope::ExportScope(Cltn<Map*>* maps) {
  if (maps == nullptr) return;
  for (maps->Reset(); !maps->IsDone(); maps->Advance()) members_.insert(maps->CurrentItem());
  gExportedMaps = &members_;
}

ExportScope::~ExportScope() { gExportedMaps = nullptr; }

bool ExportInProgress() { return gExportedMaps != nullptr; }

int IsMapExported(Map* map) {
  if (gExportedMaps == nullptr) return 1;
  return gExportedMaps->count(map) != 0 ? 1 : 0;
}
