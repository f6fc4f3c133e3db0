// The names in use in a directory of named definitions, so that making a name unique, checking
// one or finding where a name goes in the directory's sorted list does not walk the list: each
// listed item under its name as it was when listed (a rename takes the item out under its old
// name and lists it again), in name order and, among equal names, in the order they were listed.
#ifndef TARVIK_DESIGN_NAMES_IN_USE_H
#define TARVIK_DESIGN_NAMES_IN_USE_H

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "collections/cltn.h"

template <class T>
class NamesInUse {
 public:
  void Add(T* item, const char* name) {
    if (listed_.count(item) != 0) return;
    std::string key = name != nullptr ? name : "";
    // An equal name goes after those present, as the sorted list takes it; a name that sorts
    // last, as a file's names come, goes to the end without a search.
    const bool last = by_name_.empty() || !(key < by_name_.rbegin()->first);
    listed_.emplace(item, last ? by_name_.emplace_hint(by_name_.end(), std::move(key), item)
                               : by_name_.emplace(std::move(key), item));
  }

  void Remove(const T* item) {
    const auto listed = listed_.find(item);
    if (listed == listed_.end()) return;
    by_name_.erase(listed->second);
    listed_.erase(listed);
  }

  bool IsUsed(const std::string& name) const {
    // A name that sorts after every listed one, as a file's next name does, is not looked for.
    if (by_name_.empty() || by_name_.rbegin()->first < name) return false;
    return by_name_.find(name) != by_name_.end();
  }

  // Lists `item` here under `name` and puts it into `list` (sorted by the names listed here) at
  // its place: before the first item of a later name (byte by byte, as strcmp orders), after
  // those of an equal name, else at the end.
  void AddSorted(Cltn<T*>* list, T* item, const char* name) {
    Add(item, name);
    const auto after = by_name_.upper_bound(name != nullptr ? name : "");
    if (after != by_name_.end() && list->Includes(after->second)) {
      list->AddBefore(item, after->second);
    } else {
      list->Add(item);
    }
  }

 private:
  using ByName = std::multimap<std::string, T*>;
  ByName by_name_;
  std::unordered_map<const T*, typename ByName::iterator> listed_;
};

#endif  // TARVIK_DESIGN_NAMES_IN_USE_H
