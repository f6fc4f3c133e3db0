// The data-store directory: the two lists, their ids, the dialogs' lines and the design-file and
// report writers.
#include "design/data_store_directory.h"

#include <climits>
#include <cstring>

#include "collections/text_encoding.h"
#include "output/report_text.h"
#include "output/xml_output.h"

namespace {

// One counter for both kinds. Ids only grow while the design lives: an item read from a file
// pushes the next id above its own, so later dialog-made items never take an id the file used.
int gNextItemId = 0;

// DataStoreDirectory::GeneratePostScript indexes this array with the DataStoreList values, so its
// order has to follow kDataStores = 0 and kAccessModes = 1.
const char* const kListTitles[2] = {"Data Stores", "Access Modes"};

// A linear scan for the first item with the id. Null is an ordinary answer here: it is how
// ItemName and IsValidAccess notice that an id outlived its item.
DataStoreItem* FindItem(Cltn<DataStoreItem*>* items, int id) {
  for (int i = 0; i < items->Size(); ++i) {
    if (items->GetAtDirect(i)->Id() == id) return items->GetAtDirect(i);
  }
  return nullptr;
}

}  // namespace

// The item takes the counter's value before it is raised, whichever list it joins later: with the
// counter at 2 the item gets 2 and the next one 3.
DataStoreItem::DataStoreItem(const char* name) : id_(gNextItemId++) {
  CopyBounded<kDataStoreNameLength>(name_, name);
}

// With the counter at 3, an item read with id 7 moves it to 8, while one read with id 2 leaves it
// at 3. Items can therefore arrive in any id order.
DataStoreItem::DataStoreItem(const char* name, int id) : id_(id) {
  CopyBounded<kDataStoreNameLength>(name_, name);
  // The largest id names no next one: it is kept, and later items count on from below it.
  if (id >= gNextItemId && id < INT_MAX) gNextItemId = id + 1;
}

void DataStoreItem::SetName(const char* name) { CopyBounded<kDataStoreNameLength>(name_, name); }

int DataStoreItem::NextId() { return gNextItemId; }

void DataStoreItem::ResetIds() { gNextItemId = 0; }

DataStoreDirectory* DataStoreDirectory::Instance() {
  static DataStoreDirectory* instance = new DataStoreDirectory();
  return instance;
}

// The list holds plain pointers and the directory owns the items behind them; DeleteItem and
// DeleteAll are where they are freed.
void DataStoreDirectory::AddItem(int list, const char* name, int id) {
  List(list)->Add(new DataStoreItem(name, id));
}

// The result points into the item's own array, so it changes with a rename and dangles once the
// item is deleted.
const char* DataStoreDirectory::ItemName(int list, int id) {
  const DataStoreItem* item = FindItem(List(list), id);
  return item != nullptr ? item->Name() : nullptr;
}

bool DataStoreDirectory::IsValidAccess(int data_store_id, int access_mode_id) {
  return FindItem(&stores_, data_store_id) != nullptr &&
         FindItem(&modes_, access_mode_id) != nullptr;
}

// Both lists are emptied before the counter restarts at 0; otherwise a new item could take the id
// of one still listed.
void DataStoreDirectory::DeleteAll() {
  while (!stores_.IsEmpty()) delete stores_.DetachLast();
  while (!modes_.IsEmpty()) delete modes_.DetachLast();
  displayed_list_ = kDataStores;
  DataStoreItem::ResetIds();
}

// Unlike List, which takes any value but 0 as the access modes, this ignores unknown values, so
// displayed_list_ stays 0 or 1.
void DataStoreDirectory::SetDisplayedList(int which) {
  if (which == kDataStores || which == kAccessModes) displayed_list_ = which;
}

DataStoreItem* DataStoreDirectory::ItemAt(int line) {
  Cltn<DataStoreItem*>* items = List(displayed_list_);
  if (line < 1 || line > items->Size()) return nullptr;
  return items->GetAtDirect(line - 1);
}

const char* DataStoreDirectory::ItemNameAt(int line) {
  const DataStoreItem* item = ItemAt(line);
  return item != nullptr ? item->Name() : nullptr;
}

DataStoreItem* DataStoreDirectory::AddNamedItem(const char* name) {
  DataStoreItem* item = new DataStoreItem(name);
  List(displayed_list_)->Add(item);
  return item;
}

void DataStoreDirectory::RenameItem(const char* name, int line) {
  DataStoreItem* item = ItemAt(line);
  if (item != nullptr) item->SetName(name);
}

// The item leaves the list before it is freed, so the list never holds a dead pointer. The counter
// is not lowered, so a record that still names the id cannot come to mean a newer item;
// IsValidAccess just stops accepting it.
void DataStoreDirectory::DeleteItem(int line) {
  DataStoreItem* item = ItemAt(line);
  if (item == nullptr) return;
  List(displayed_list_)->Remove(item);
  delete item;
}

std::vector<std::string> DataStoreDirectory::BrowserLines() {
  std::vector<std::string> lines;
  Cltn<DataStoreItem*>* items = List(displayed_list_);
  for (int i = 0; i < items->Size(); ++i) lines.emplace_back(items->GetAtDirect(i)->Name());
  return lines;
}

// An empty function counts as no store being accessed, since calling it would throw. Marked stores
// keep their row, so line n remains the n-th data store.
std::vector<std::string> DataStoreDirectory::AccessBrowserLines(
    const std::function<bool(int)>& accessed) {
  std::vector<std::string> lines;
  for (int i = 0; i < stores_.Size(); ++i) {
    const DataStoreItem* store = stores_.GetAtDirect(i);
    if (accessed && accessed(store->Id())) {
      lines.push_back(std::string("@N@C11") + store->Name());
    } else {
      lines.emplace_back(store->Name());
    }
  }
  return lines;
}

std::vector<std::string> DataStoreDirectory::AccessModeNames() {
  std::vector<std::string> names;
  for (int i = 0; i < modes_.Size(); ++i) names.emplace_back(modes_.GetAtDirect(i)->Name());
  return names;
}

// The prefix tells the two kinds apart in the file: a data store with id 4 is written as ds4, an
// access mode with id 5 as am5. Names are escaped because a quote in one would end the attribute
// early.
void DataStoreDirectory::SaveXML(FILE* file) {
  if (stores_.IsEmpty() && modes_.IsEmpty()) return;
  PrintNewXMLBlock(file, "data-store-directory");
  for (int i = 0; i < stores_.Size(); ++i) {
    const DataStoreItem* store = stores_.GetAtDirect(i);
    PrintXML(file, "data-store data-store-id=\"ds" + std::to_string(store->Id()) +
                       "\" data-store-item=\"" + EscapeXML(store->Name()) + "\" /");
  }
  for (int i = 0; i < modes_.Size(); ++i) {
    const DataStoreItem* mode = modes_.GetAtDirect(i);
    PrintXML(file, "access-mode access-mode-id=\"am" + std::to_string(mode->Id()) +
                       "\" access-mode-item=\"" + EscapeXML(mode->Name()) + "\" /");
  }
  PrintEndXMLBlock(file, "data-store-directory");
  LinebreakXML(file);
}

void DataStoreDirectory::GeneratePostScript(
    FILE* file, const std::function<void(FILE*, const char*)>& print_heading) {
  if (stores_.IsEmpty() && modes_.IsEmpty()) return;
  if (print_heading) print_heading(file, "Data Store Specification");
  std::fputs("[/Title(Data Store Specification) /OUT pdfmark\n", file);
  const int s = gReportTextSize;
  // Only a directory with both lists empty skips the section, so here an empty list still gets its
  // title line.
  for (int list = kDataStores; list <= kAccessModes; ++list) {
    Cltn<DataStoreItem*>* items = List(list);
    std::fprintf(file, "%d bol (%s ) P L\n", s, kListTitles[list]);
    std::fprintf(file, "1 IN ID %d rom\n", s);
    for (int i = 0; i < items->Size(); ++i) {
      // Parentheses delimit PostScript strings, so a name containing one has to be escaped.
      std::fprintf(file, "(%s ) P\n",
                   EscapePostScript(items->GetAtDirect(i)->Name(), kPostScriptString).c_str());
    }
    std::fputs("OD L\n", file);
  }
}
