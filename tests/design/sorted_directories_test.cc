// The directories kept in name order (responsibilities, component definitions, the list of UCM
// sets and a set's members) find a name's place and whether a name is used through an index of
// names beside the list. Driven through each directory's own operations (add, rename, delete) in
// a long pseudo-random run, each list must stay where the plain walk puts every item (before the
// first item of a later name, byte by byte; equal names in the order they came), and a name made
// unique must be one no listed item has, the name asked for when none has it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "editor_fixture.h"
#include "support/cltn_items.h"

namespace {

using Listed = std::vector<std::pair<void*, std::string>>;

// One directory, driven through its own operations.
struct Directory {
  const char* what;
  std::function<void*(const std::string&)> add;  // the item made and listed
  std::function<void(void*, const std::string&)> rename;
  std::function<void(void*)> remove;
  std::function<Listed()> listed;                             // in list order, with names
  std::function<std::string(const std::string&)> unique;  // empty when it makes none
  bool same_name_keeps_place;  // a rename to the name it has leaves the item where it is
};

template <class T, class Name>
Listed ListOf(const Cltn<T*>& list, Name name) {
  Listed listed;
  for (T* item : Items(list)) listed.emplace_back(item, name(item));
  return listed;
}

// Where the walk the directories did before puts an item of `name`.
void WalkInsert(Listed* expected, void* item, const std::string& name) {
  for (auto at = expected->begin(); at != expected->end(); ++at) {
    if (std::strcmp(at->second.c_str(), name.c_str()) > 0) {
      expected->emplace(at, item, name);
      return;
    }
  }
  expected->emplace_back(item, name);
}

std::string NameIn(const Listed& listed, void* item) {
  for (const auto& entry : listed) {
    if (entry.first == item) return entry.second;
  }
  return "(not listed)";
}

class SortedDirectoriesTest : public EditorTest {};

TEST_F(SortedDirectoriesTest, EveryChangeKeepsTheOrderOfTheWalkAndNamesUnique) {
  ResponsibilityManager* responsibilities = ResponsibilityManager::Instance();
  ComponentManager* components = gComponentManager;
  ASSERT_NE(components, nullptr);
  auto members = std::make_unique<UcmSet>("members", nullptr, nullptr);
  UcmSet* members_set = members.get();
  const Directory directories[] = {
      {"responsibilities",
       [](const std::string& name) -> void* {
         return new Responsibility(-1, name.c_str(), nullptr, nullptr);
       },
       [](void* item, const std::string& name) {
         static_cast<Responsibility*>(item)
             ->SetName(name.c_str());
       },
       [](void* item) { delete static_cast<Responsibility*>(item); },
       [responsibilities] {
         return ListOf(*responsibilities->Responsibilities(),
                       [](Responsibility* r) { return std::string(r->Name()); });
       },
       [responsibilities](const std::string& name) {
         return responsibilities->UniqueName(name.c_str());
       },
       false},
      {"component definitions",
       [](const std::string& name) -> void* {
         return new Component(-1, name.c_str(), false, 0, nullptr);
       },
       [](void* item, const std::string& name) {
         static_cast<Component*>(item)->SetName(name.c_str());
       },
       [](void* item) { delete static_cast<Component*>(item); },
       [components] {
         return ListOf(*components->Components(),
                       [](Component* c) { return std::string(c->Name()); });
       },
       [components](const std::string& name) { return components->UniqueName(name.c_str()); },
       false},
      {"UCM sets",
       [](const std::string& name) -> void* {
         auto* set = new UcmSet(name.c_str(), nullptr, nullptr);
         UcmSet::InsertSorted(set);
         return set;
       },
       [](void* item, const std::string& name) {
         static_cast<UcmSet*>(item)->SetName(name.c_str());
       },
       [](void* item) { delete static_cast<UcmSet*>(item); },
       [] {
         return ListOf(*UcmSet::AllSets(), [](UcmSet* s) { return std::string(s->GetName()); });
       },
       nullptr, true},
      {"a set's members",
       [members_set](const std::string& name) -> void* {
         auto* map = new Map(name.c_str(), kRootMap);
         members_set->AddMap(map, nullptr);
         return map;
       },
       [](void* item, const std::string& name) {
         static_cast<Map*>(item)->SetName(name.c_str());
       },
       [](void* item) { delete static_cast<Map*>(item); },
       [members_set] {
         Listed listed;
         for (UcmSetElement* element : Items(*members_set->MemberList(kRootMap)))
           listed.emplace_back(element->GetMap(), element->GetMap()->GetName());
         return listed;
       },
       nullptr, false},
  };
  // Few names, so that they meet often; a capital, a byte past 0x7f and suffixes among them.
  const std::vector<std::string> names = {"b", "a", "B", "ab", "caf\xc3\xa9", "z", "m-1",
                                          "m", "", "a-1"};
  for (const Directory& directory : directories) {
    SCOPED_TRACE(directory.what);
    Listed expected = directory.listed();
    std::vector<void*> made;
    unsigned seed = 12345;
    const auto next = [&seed](unsigned below) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % below;
    };
    for (int step = 0; step < 600; ++step) {
      const std::string& name = names[next(static_cast<unsigned>(names.size()))];
      const unsigned action = made.empty() ? 0 : next(4);
      if (action <= 1) {
        void* item = directory.add(name);
        made.push_back(item);
        WalkInsert(&expected, item, NameIn(directory.listed(), item));
      } else {
        const std::size_t pick = next(static_cast<unsigned>(made.size()));
        void* item = made[pick];
        std::size_t place = 0;
        while (place < expected.size() && expected[place].first != item) ++place;
        ASSERT_LT(place, expected.size());
        const std::string old_name = expected[place].second;
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(place));
        if (action == 2) {
          directory.rename(item, name);
          const std::string new_name = NameIn(directory.listed(), item);
          if (directory.same_name_keeps_place && new_name == old_name) {
            expected.emplace(expected.begin() + static_cast<std::ptrdiff_t>(place), item, new_name);
          } else {
            WalkInsert(&expected, item, new_name);
          }
        } else {
          directory.remove(item);
          made.erase(made.begin() + static_cast<std::ptrdiff_t>(pick));
        }
      }
      const Listed listed = directory.listed();
      ASSERT_EQ(listed, expected) << "after step " << step;
      if (!directory.unique) continue;
      const std::string made_unique = directory.unique(name);
      bool used = false;
      for (const auto& entry : listed) used = used || entry.second == name;
      for (const auto& entry : listed) {
        ASSERT_NE(entry.second, made_unique) << "step " << step;
      }
      if (!used) {
        EXPECT_EQ(made_unique, name) << "step " << step;
      }
    }
    for (void* item : made) directory.remove(item);
  }
}

}  // namespace
