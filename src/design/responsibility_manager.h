// The design-wide directory of responsibilities: sorted by name, unique names, lookup by the ids
// of a design file (with the remapping of imports), purge of unreferenced responsibilities and
// the design file's "responsibility-specification" block. Created on first use, never freed.
#ifndef TARVIK_DESIGN_RESPONSIBILITY_MANAGER_H
#define TARVIK_DESIGN_RESPONSIBILITY_MANAGER_H

#include <cstdio>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/value_elements.h"  // IdPair: (file id + offset, existing id)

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
  // The name itself when unused, else "name-1", "name-2", ... within 31 characters.
  std::string UniqueName(const char* name);
  int IsNameAvailable(const char* text, const char* current_name, std::string* name);
  int FindByName(const char* name, int* id);
  // The responsibility of a design-file id; a missing one is a fatal stop.
  Responsibility* FindByLoadId(int id);
  void AddIdRemap(int file_id, int existing_id);
  void ClearIdRemap();
  int NextLoadId();
  void DeleteAll();
  void DeleteUnreferenced();
  void ResetAnnotationHighlight();
  void ClearMarks();
  void SaveXML(FILE* file, Cltn<Map*>* maps);
  // The entries of the map's responsibilities for the main window's list, by name with letter
  // case ignored, one per responsibility (its first reference in list order). Uses the marks.
  std::vector<ResponsibilityListEntry> ListEntries(Map* map);

 private:
  ResponsibilityManager() = default;

  Cltn<Responsibility*> responsibilities_;
  std::vector<IdPair> id_remap_;
};

// A browser line of `codes` (the toolkit's "@" format codes, possibly none) and user text that
// the toolkit shows as it stands: a leading "@" is doubled, and a leading digit after a colour
// number is kept apart from it.
std::string BrowserLine(const std::string& codes, const std::string& text);

#endif
