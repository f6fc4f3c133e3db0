// The names in use in a directory of named definitions, so that making a name unique or checking
// one does not walk the list: each listed item's name as it was when listed (a rename takes the
// item out under its old name and lists it again), and how many items have each name.
#ifndef TARVIK_DESIGN_NAMES_IN_USE_H
#define TARVIK_DESIGN_NAMES_IN_USE_H

#include <string>
#include <unordered_map>

template <class T>
class NamesInUse {
 public:
  void Add(const T* item, const char* name) {
    const auto listed = listed_.emplace(item, name);
    if (listed.second) ++counts_[listed.first->second];
  }

  void Remove(const T* item) {
    const auto listed = listed_.find(item);
    if (listed == listed_.end()) return;
    const auto count = counts_.find(listed->second);
    if (count != counts_.end() && --count->second <= 0) counts_.erase(count);
    listed_.erase(listed);
  }

  bool IsUsed(const std::string& name) const { return counts_.count(name) != 0; }

 private:
  std::unordered_map<const T*, std::string> listed_;
  std::unordered_map<std::string, int> counts_;
};

#endif  // TARVIK_DESIGN_NAMES_IN_USE_H
