// The design's data stores and access modes, two lists of named items whose ids come from one
// shared counter, so that no data store and access mode share an id. Created on first use,
// never freed.
#ifndef TARVIK_DESIGN_DATA_STORE_DIRECTORY_H
#define TARVIK_DESIGN_DATA_STORE_DIRECTORY_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "collections/cltn.h"
#include "collections/text_encoding.h"

// Longest data-store or access-mode name; the name array holds one more character.
constexpr int kDataStoreNameLength = 19;

class DataStoreItem {
 public:
  // The dialog's form: the next id.
  explicit DataStoreItem(const char* name);
  // The design reader's form: the given id; the next id is raised above it.
  DataStoreItem(const char* name, int id);

  const char* Name() const { return name_; }
  // Keeps at most 19 characters.
  void SetName(const char* name);
  int Id() const { return id_; }

  // The id the next dialog-made item takes.
  static int NextId();
  static void ResetIds();

 private:
  char name_[Utf8Room(kDataStoreNameLength)] = {};
  int id_;
};

enum DataStoreList : int { kDataStores = 0, kAccessModes = 1 };

class DataStoreDirectory {
 public:
  static DataStoreDirectory* Instance();

  // List 0 (kDataStores) the data stores, any other value the access modes.
  Cltn<DataStoreItem*>* List(int which) { return which == kDataStores ? &stores_ : &modes_; }

  // The design reader's entry: an item with the id of the file, appended to list 0 or 1.
  void AddItem(int list, const char* name, int id);
  // Null when the list holds no item of that id.
  const char* ItemName(int list, int id);
  // The access names an existing data store and an existing access mode.
  bool IsValidAccess(int data_store_id, int access_mode_id);
  // The same for a responsibility's access record (anything with DataStoreId and AccessModeId).
  template <class Access>
  bool IsValidAccess(const Access* access) {
    return access != nullptr && IsValidAccess(access->DataStoreId(), access->AccessModeId());
  }
  // Deletes the items of both lists, shows the data stores again and resets the ids.
  void DeleteAll();

  // The list the data-store dialog shows (0 data stores, 1 access modes) and its edits; lines
  // count from 1, and a line that is not there is ignored (null / nothing).
  int DisplayedList() const { return displayed_list_; }
  void SetDisplayedList(int which);
  DataStoreItem* ItemAt(int line);
  const char* ItemNameAt(int line);
  DataStoreItem* AddNamedItem(const char* name);
  void RenameItem(const char* name, int line);
  void DeleteItem(int line);

  // The names of the displayed list, for the data-store dialog.
  std::vector<std::string> BrowserLines();
  // The data stores for the access dialog; those `accessed` says the responsibility already
  // uses are shown inactive in colour 11 ("@N@C11" before the name).
  std::vector<std::string> AccessBrowserLines(
      const std::function<bool(int data_store_id)>& accessed);
  // The names of the access modes, for the access dialog.
  std::vector<std::string> AccessModeNames();

  // The "data-store-directory" block of the design file; nothing when both lists are empty.
  void SaveXML(FILE* file);
  // The "Data Store Specification" report section; nothing when both lists are empty.
  // `print_heading` writes the section heading in the report's style.
  void GeneratePostScript(FILE* file,
                          const std::function<void(FILE*, const char*)>& print_heading = {});

 private:
  DataStoreDirectory() = default;

  Cltn<DataStoreItem*> stores_;
  Cltn<DataStoreItem*> modes_;
  int displayed_list_ = kDataStores;
};

#endif
