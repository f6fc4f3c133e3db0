// The design-wide directory of responsibilities: sorted by name, unique names, lookup by the ids
// of a design file (with the remapping of imports), purge of unreferenced responsibilities and
// the design file's "responsibility-specification" block. Created on first use, never freed.
#ifndef TARVIK_DESIGN_RESPONSIBILITY_MANAGER_H
#define TARVIK_DESIGN_RESPONSIBILITY_MANAGER_H

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "collections/cltn.h"
#include "collections/value_elements.h"  // IdPair: (file id + offset, existing id)
#include "design/names_in_use.h"

class Responsibility;
class ResponsibilityReference;
class Map;

// One entry of the main window's responsibility list: the reference it stands for and its lines
// (the bold name line, the description's lines, an empty line).
struct ResponsibilityListEntry {
  ResponsibilityReference* reference = nullptr;
  std::vector<std::string> lines;
};

class ResponsibilityManager {
 public:
  static ResponsibilityManager* Instance();

  Cltn<Responsibility*>* Responsibilities() { return &responsibilities_; }
  // Sorted insert (equal names after those present); nothing when listed.
  void AddResponsibility(Responsibility* responsibility);
  void Remove(Responsibility* responsibility);
  // Puts a listed responsibility whose name changed back in name order; nothing when unlisted.
  void Resort(Responsibility* responsibility);
  // The name itself when unused, else "name-1", "name-2", ... within 31 characters.
  std::string UniqueName(const char* name);
  int IsNameAvailable(const char* text, const char* current_name, std::string* name);
  int FindByName(const char* name, int* id);
  // The responsibility of a design-file id; a missing one is a fatal stop.
  Responsibility* FindByLoadId(int id);
  // The same lookup (the import's id remap first, then the load ids), null when nothing matches.
  Responsibility* LookupByLoadId(int id);
  void AddIdRemap(int file_id, int existing_id);
  void ClearIdRemap();
  // The pairs of the running import, for lookups that must not stop the program.
  const std::vector<IdPair>& IdRemap() const { return id_remap_; }
  int NextLoadId();
  void DeleteAll();
  void DeleteUnreferenced();
  void ResetAnnotationHighlight();
  void ClearMarks();
  void SaveXML(FILE* file, Cltn<Map*>* maps);
  // The entries of the map's responsibilities for the main window's list, by name with letter
  // case ignored, one per responsibility (its first reference in list order). Uses the marks.
  std::vector<ResponsibilityListEntry> ListEntries(Map* map);
  // The references of those entries alone, in their order.
  std::vector<ResponsibilityReference*> ListOrder(Map* map);

 private:
  ResponsibilityManager() = default;

  Cltn<Responsibility*> responsibilities_;
  std::vector<IdPair> id_remap_;
  // Indexes beside the list, so that resolving every reference of a file stays linear: by id, by
  // load id (checked on each hit, as a load id may change), and the remap's first pair per id.
  std::unordered_map<int, Responsibility*> by_id_;
  std::unordered_map<int, Responsibility*> by_load_id_;
  std::unordered_map<int, int> remap_index_;
  NamesInUse<Responsibility> names_;
};

#endif
