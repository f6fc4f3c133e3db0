// Finding a definition (component or responsibility) by the id a design file gave it, through
// the indexes its manager keeps beside its sorted list: first the import's remap of a
// substituted definition, then the load-id index, then, for a load id set after the definition
// was listed (or the first of two equal ones gone), a walk of the list that indexes what it finds.
#ifndef TARVIK_DESIGN_LOAD_ID_LOOKUP_H
#define TARVIK_DESIGN_LOAD_ID_LOOKUP_H

#include <unordered_map>

#include "collections/cltn.h"

// `is_listed(item)` says whether an item of the index is still in the manager's list.
template <class T, class IsListed>
T* LookupByLoadIdIndexed(int id, const std::unordered_map<int, int>& remap_index,
                         const std::unordered_map<int, T*>& by_id,
                         std::unordered_map<int, T*>& by_load_id, const IsListed& is_listed,
                         Cltn<T*>& list) {
  const auto remapped = remap_index.find(id);
  if (remapped != remap_index.end()) {
    const auto existing = by_id.find(remapped->second);
    if (existing != by_id.end()) return existing->second;
  }
  const auto indexed = by_load_id.find(id);
  if (indexed != by_load_id.end() && is_listed(indexed->second) &&
      indexed->second->LoadId() == id) {
    return indexed->second;
  }
  for (list.Reset(); !list.IsDone(); list.Advance()) {
    T* item = list.CurrentItem();
    if (item->LoadId() != id) continue;
    by_load_id[id] = item;
    return item;
  }
  return nullptr;
}

#endif
