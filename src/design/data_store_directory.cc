// The data-store directory: the two lists and their ids. Still to come with the data-store
// dialogs: access checks, the design-file block and the report section.
#include "design/data_store_directory.h"

#include <cstring>

namespace {

int gNextItemId = 0;
int gHighestItemId = -1;

}  // namespace

DataStoreItem::DataStoreItem(const char* name) : id_(gNextItemId++) {
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
}

DataStoreItem::DataStoreItem(const char* name, int id) : id_(id) {
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
  if (id > gHighestItemId) {
    gHighestItemId = id;
    gNextItemId = id + 1;
  }
}

void DataStoreItem::ResetIds() {
  gNextItemId = 0;
  gHighestItemId = -1;
}

DataStoreDirectory* DataStoreDirectory::Instance() {
  static DataStoreDirectory* instance = new DataStoreDirectory();
  return instance;
}

void DataStoreDirectory::AddItem(int list, const char* name, int id) { List(list)->Add(new DataStoreItem(name, id)); }

const char* DataStoreDirectory::ItemName(int list, int id) {
  Cltn<DataStoreItem*>* items = List(list);
  for (items->Reset(); !items->IsDone(); items->Advance()) {
    if (items->CurrentItem()->Id() == id) return items->CurrentItem()->Name();
  }
  return nullptr;
}

void DataStoreDirectory::DeleteAll() {
  while (!stores_.IsEmpty()) delete stores_.DetachLast();
  while (!modes_.IsEmpty()) delete modes_.DetachLast();
  displayed_list_ = 0;
  DataStoreItem::ResetIds();
}
