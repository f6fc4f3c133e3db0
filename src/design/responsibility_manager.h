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
class Map;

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

 private:
  ResponsibilityManager() = default;

  Cltn<Responsibility*> responsibilities_;
  std::vector<IdPair> id_remap_;
};

#endif
