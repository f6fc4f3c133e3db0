// The responsibility directory: the sorted list, unique names and the name check, lookup by file
// id, the purges, the design-file block and the main window's list lines.
#include "design/responsibility_manager.h"

#include "collections/text_encoding.h"
#include "design/browser_line.h"
#include "design/load_id_lookup.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <strings.h>

#include <utility>

#include "design/map.h"
#include "design/responsibility.h"
#include "output/abort_program.h"
#include "output/xml_output.h"
#include "paths/responsibility_reference.h"

// Keeps the directory of listed responsibilities and answers questions of name, id and order about
// them. One sorted list is backed by a name index and two id indexes, and adding, renaming and
// removing must update them together. The listed_ flag tells whether a responsibility is in, which
// makes a second add harmless. Saving and building a map's list lines both use the
// responsibilities' single mark, so each clears the marks it needs before setting any. The
// instance is created on first use and never destroyed, so a responsibility's destructor can still
// reach it.
ResponsibilityManager* ResponsibilityManager::Instance() {
  static ResponsibilityManager* instance = new ResponsibilityManager();
  return instance;
}

void ResponsibilityManager::AddResponsibility(Responsibility* responsibility) {
  if (responsibility == nullptr || responsibility->listed_) return;
  responsibility->listed_ = true;
  // Assignment lets the newest responsibility take over a number already in the index, which can
  // happen once ResetCounter has restarted the ids. Remove allows for this by comparing pointers.
  by_id_[responsibility->Id()] = responsibility;
  by_load_id_.emplace(responsibility->LoadId(), responsibility);
  names_.AddSorted(&responsibilities_, responsibility, responsibility->Name());
}

// Expects the new name to be in place already. The entry is taken out of both the list and the
// name index before being added again, as it would otherwise appear twice. An unlisted
// responsibility, such as one still being edited before its first placement, is left out.
void ResponsibilityManager::Resort(Responsibility* responsibility) {
  if (!responsibility->listed_) return;
  responsibilities_.Remove(responsibility);
  names_.Remove(responsibility);
  names_.AddSorted(&responsibilities_, responsibility, responsibility->Name());
}

void ResponsibilityManager::Remove(Responsibility* responsibility) {
  responsibilities_.Remove(responsibility);
  responsibility->listed_ = false;
  names_.Remove(responsibility);
  const auto by_id = by_id_.find(responsibility->Id());
  // The number may by now belong to another responsibility, whose entry must survive, so the
  // pointer is compared before erasing. The load id below gets the same test, since load ids can
  // be changed or shared.
  if (by_id != by_id_.end() && by_id->second == responsibility) by_id_.erase(by_id);
  // An entry under an older load id stays behind; lookups test whether it is listed first.
  const auto by_load_id = by_load_id_.find(responsibility->LoadId());
  if (by_load_id != by_load_id_.end() && by_load_id->second == responsibility)
    by_load_id_.erase(by_load_id);
}

// Returns the cut name itself when it is free, else the first free one with a suffix: "Check"
// becomes "Check-1", then "Check-2". Null counts as an empty name. Nothing is reserved, so the
// caller must list the responsibility before asking for the next name.
std::string ResponsibilityManager::UniqueName(const char* name) {
  const std::string base = CutToCharacters(name != nullptr ? name : "", kResponsibilityNameLength);
  std::string candidate = base;
  for (int n = 1; names_.IsUsed(candidate); ++n) {
    // The suffix must fit into the 31 characters of the name.
    const std::string suffix = "-" + std::to_string(n);
    // Each try cuts the base afresh, so suffixes never pile up. With a base of 31 characters, "-1"
    // leaves 29 of them and "-10" leaves 28, for a total of 31 either way.
    candidate = CutToCharacters(base, kResponsibilityNameLength - suffix.size()) + suffix;
  }
  return candidate;
}

Responsibility* ResponsibilityManager::LookupByLoadId(int id) {
  return LookupByLoadIdIndexed(
      id, remap_index_, by_id_, by_load_id_,
      [](const Responsibility* responsibility) { return responsibility->listed_; },
      responsibilities_);
}

Responsibility* ResponsibilityManager::FindByLoadId(int id) {
  Responsibility* responsibility = LookupByLoadId(id);
  // For callers that cannot go on without the responsibility. Where a missing id is acceptable,
  // use LookupByLoadId and test for null.
  if (responsibility == nullptr) AbortProgram("Parent responsibility not found.");
  return responsibility;
}

// The pair is stored both in a list and in the index that LookupByLoadId passes on. ClearIdRemap
// has to empty both, or one file's ids would be redirected while reading the next.
void ResponsibilityManager::AddIdRemap(int file_id, int existing_id) {
  id_remap_.push_back(IdPair(file_id, existing_id));
  remap_index_.emplace(file_id, existing_id);
}

void ResponsibilityManager::ClearIdRemap() {
  id_remap_.clear();
  remap_index_.clear();
}

// Reference counts are ignored, so no remaining reference may use its responsibility afterwards.
void ResponsibilityManager::DeleteAll() {
  // Each responsibility leaves the list in its destructor.
  while (!responsibilities_.IsEmpty()) delete responsibilities_.LastItem();
}

void ResponsibilityManager::DeleteUnreferenced() {
  // Collected first and deleted afterwards, because each destructor removes its object from the
  // very list this loop is walking.
  std::vector<Responsibility*> unused;
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    if (responsibilities_.CurrentItem()->IsUnreferenced())
      unused.push_back(responsibilities_.CurrentItem());
  }
  for (Responsibility* responsibility : unused) delete responsibility;
}

void ResponsibilityManager::ResetAnnotationHighlight() {
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    responsibilities_.CurrentItem()->ResetAnnotationHighlight();
  }
}

void ResponsibilityManager::ClearMarks() {
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    responsibilities_.CurrentItem()->ClearMark();
  }
}

// The text is cut first and its blanks compressed afterwards, and *name receives the result even
// when the answer is 0. An empty result is refused. The current name is accepted before the index
// is asked, since its own entry would make it look taken.
int ResponsibilityManager::IsNameAvailable(const char* text, const char* current_name,
                                           std::string* name) {
  *name = CompressBlanks(CutToCharacters(text != nullptr ? text : "", kResponsibilityNameLength));
  if (name->empty()) return 0;
  if (current_name != nullptr && *name == current_name) return 1;
  return names_.IsUsed(*name) ? 0 : 1;
}

// Compares exactly, including letter case, and gives the session id rather than the load id. On a
// miss or a null name it returns 0 and leaves *id untouched.
int ResponsibilityManager::FindByName(const char* name, int* id) {
  if (name == nullptr) return 0;
  for (int i = 0; i < responsibilities_.Size(); ++i) {
    Responsibility* responsibility = responsibilities_.GetAtDirect(i);
    if (std::strcmp(responsibility->Name(), name) == 0) {
      *id = responsibility->Id();
      return 1;
    }
  }
  return 0;
}

// One more than the largest load id in use: 0, 2 and 7 give 8, without filling the gaps. An empty
// list gives 0, and negative ids have no effect.
int ResponsibilityManager::NextLoadId() {
  int next = 0;
  for (responsibilities_.Reset(); !responsibilities_.IsDone(); responsibilities_.Advance()) {
    const int id = responsibilities_.CurrentItem()->LoadId();
    // The largest id has no successor; imports past it share it rather than wrap around.
    if (id >= next) next = id < INT_MAX ? id + 1 : INT_MAX;
  }
  return next;
}

void ResponsibilityManager::SaveXML(FILE* file, Cltn<Map*>* maps) {
  if (responsibilities_.IsEmpty()) return;
  // Saving changes the design in memory: listed responsibilities with no reference are deleted
  // here, so pointers to them are invalid after a save.
  DeleteUnreferenced();
  // With maps given, only responsibilities marked by those maps are written, and when none is used
  // not even the enclosing block appears. Marks from earlier work are cleared first, as they would
  // let unrelated responsibilities through. A null maps writes the whole list.
  if (maps != nullptr) {
    ClearMarks();
    int used = 0;
    for (int i = 0; i < maps->Size(); ++i) used += maps->GetAtDirect(i)->MarkUsedResponsibilities();
    if (used == 0) return;
  }
  PrintNewXMLBlock(file, "responsibility-specification");
  for (int i = 0; i < responsibilities_.Size(); ++i) {
    Responsibility* responsibility = responsibilities_.GetAtDirect(i);
    if (maps != nullptr && !responsibility->IsMarked()) continue;
    responsibility->SaveXML(file);
  }
  PrintEndXMLBlock(file, "responsibility-specification");
  LinebreakXML(file);
}

std::vector<ResponsibilityReference*> ResponsibilityManager::ListOrder(Map* map) {
  std::vector<ResponsibilityReference*> order;
  if (map == nullptr) return order;
  Cltn<ResponsibilityReference*>* references = map->ResponsibilityReferences();
  // Clearing needs its own pass. If it were merged into the loop below, a second reference to a
  // responsibility would wipe the mark set by the first, and the responsibility would be listed
  // twice.
  for (int i = 0; i < references->Size(); ++i) {
    Responsibility* responsibility = references->GetAtDirect(i)->GetResponsibility();
    if (responsibility != nullptr) responsibility->ClearMark();
  }
  // Each responsibility with its first reference in list order, then sorted by name with letter
  // case ignored; the sort is stable, so equal names keep the order of their first references.
  // The names are copied beside their references, so that sorting reads them in one place.
  std::vector<std::pair<std::string, ResponsibilityReference*>> named;
  for (int i = 0; i < references->Size(); ++i) {
    ResponsibilityReference* reference = references->GetAtDirect(i);
    Responsibility* responsibility = reference->GetResponsibility();
    if (responsibility == nullptr || responsibility->IsMarked()) continue;
    responsibility->Mark();
    named.emplace_back(responsibility->Name(), reference);
  }
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
    return strcasecmp(a.first.c_str(), b.first.c_str()) < 0;
  });
  order.reserve(named.size());
  for (const auto& entry : named) order.push_back(entry.second);
  return order;
}

// Every entry has at least two lines, the name and the closing empty one. A description "a\n\nb\n"
// gives the name, "a", an empty line, "b" and the closing empty line.
std::vector<ResponsibilityListEntry> ResponsibilityManager::ListEntries(Map* map) {
  std::vector<ResponsibilityListEntry> entries;
  for (ResponsibilityReference* reference : ListOrder(map)) {
    Responsibility* responsibility = reference->GetResponsibility();
    entries.emplace_back();
    ResponsibilityListEntry& entry = entries.back();
    entry.reference = reference;
    entry.lines.push_back(BrowserLine("@b", std::string(responsibility->Name()) + "   "));
    // The description's lines, without the line breaks it ends in, then one empty line.
    std::string text =
        responsibility->Description() != nullptr ? responsibility->Description() : "";
    while (!text.empty() && text.back() == '\n') text.pop_back();
    // The condition tests the whole text, not the position, so an empty description skips the loop
    // and any other leaves by the break. For "ab\ncd" the first pass takes "ab" and moves to 3,
    // and the second finds no further break and takes "cd".
    for (std::size_t from = 0; !text.empty();) {
      const std::size_t end = text.find('\n', from);
      entry.lines.push_back(BrowserLine(
          "", text.substr(from, end == std::string::npos ? std::string::npos : end - from)));
      if (end == std::string::npos) break;
      from = end + 1;
    }
    entry.lines.emplace_back();
  }
  return entries;
}
