// The design's data stores and access modes, two lists of named items whose ids come from one
// shared pair of counters. Created on first use, never freed.
#ifndef TARVIK_DESIGN_DATA_STORE_DIRECTORY_H
#define TARVIK_DESIGN_DATA_STORE_DIRECTORY_H

#include <cstdio>

#include "collections/cltn.h"

class DataStoreAccess;

class DataStoreItem {
 public:
  explicit DataStoreItem(const char* name);
  DataStoreItem(const char* name, int id);

  const char* Name() const { return name_; }
  int Id() const { return id_; }

  static void ResetIds();

 private:
  char name_[20] = {};
  int id_;
};

class DataStoreDirectory {
 public:
  static DataStoreDirectory* Instance();

  // List 0 the data stores, 1 the access modes.
  Cltn<DataStoreItem*>* List(int which) { return which == 0 ? &stores_ : &modes_; }
  void AddItem(int list, const char* name, int id);
  // Null when the list holds no item of that id.
  const char* ItemName(int list, int id);
  bool IsValidAccess(DataStoreAccess* access);
  void DeleteAll();
  void SaveXML(FILE* file);
  void GeneratePostScript(FILE* file);

 private:
  DataStoreDirectory() = default;

  Cltn<DataStoreItem*> stores_;
  Cltn<DataStoreItem*> modes_;
  int displayed_list_ = 0;
};

#endif
