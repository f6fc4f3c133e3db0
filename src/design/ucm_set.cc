// UCM sets: members kept sorted by map name, the primary map, and the list of all sets.
// Still to come with the set dialogs: the design-file and report writers.
#include "design/ucm_set.h"

#include <cctype>
#include <cstring>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"

namespace {

bool HasNonBlank(const char* text) {
  if (text == nullptr) return false;
  for (; *text != '\0'; ++text) {
    if (!std::isspace(static_cast<unsigned char>(*text))) return true;
  }
  return false;
}

// Owns the sets; emptied at exit.
struct SetList {
  Cltn<UcmSet*> sets;
  ~SetList() {
    while (!sets.IsEmpty()) delete sets.DetachLast();
  }
};

SetList& Sets() {
  static SetList list;
  return list;
}

void InsertElementSorted(Cltn<UcmSetElement*>* list, UcmSetElement* element) {
  const char* name = element->GetMap()->GetName();
  for (list->Reset(); !list->IsDone(); list->Advance()) {
    UcmSetElement* listed = list->CurrentItem();
    if (std::strcmp(listed->GetMap()->GetName(), name) > 0) {
      list->AddBefore(element, listed);
      return;
    }
  }
  list->Add(element);
}

UcmSetElement* FindElement(Cltn<UcmSetElement*>* list, Map* map) {
  for (list->Reset(); !list->IsDone(); list->Advance()) {
    if (list->CurrentItem()->GetMap() == map) return list->CurrentItem();
  }
  return nullptr;
}

}  // namespace

UcmSetElement::UcmSetElement(Map* map, const char* comment) : map_(map) { SetComment(comment); }

void UcmSetElement::SetComment(const char* text) { comment_ = HasNonBlank(text) ? text : ""; }

UcmSet::UcmSet() = default;

UcmSet::UcmSet(const char* name, Map* primary, const char* description) : primary_(primary) {
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
  SetDescription(description);
}

UcmSet::~UcmSet() {
  Sets().sets.Remove(this);
  if (gDisplayManager != nullptr) gDisplayManager->ForgetUcmSet(this);
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    while (!list->IsEmpty()) {
      UcmSetElement* element = list->DetachLast();
      element->GetMap()->RemoveUcmSet(this);
      delete element;
    }
  }
}

void UcmSet::SetName(const char* name) {
  char previous[sizeof name_];
  std::memcpy(previous, name_, sizeof name_);
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
  if (std::strcmp(previous, name_) != 0) Resort();
}

void UcmSet::SetDescription(const char* text) { description_ = HasNonBlank(text) ? text : ""; }

void UcmSet::AddMap(Map* map, const char* comment) {
  map->AddUcmSet(this);
  InsertElementSorted(MemberList(map->Kind()), new UcmSetElement(map, comment));
}

void UcmSet::AddMapIfAbsent(Map* map) {
  if (FindElement(&roots_, map) != nullptr || FindElement(&plugins_, map) != nullptr) return;
  AddMap(map, nullptr);
}

void UcmSet::RemoveMap(Map* map) {
  if (primary_ == map) primary_ = nullptr;
  // A map whose kind changed since it joined still has to leave.
  for (Cltn<UcmSetElement*>* list : {MemberList(map->Kind()), &roots_, &plugins_}) {
    UcmSetElement* element = FindElement(list, map);
    if (element == nullptr) continue;
    list->Remove(element);
    delete element;
    break;
  }
  map->RemoveUcmSet(this);
}

void UcmSet::ResortMap(Map* map) {
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    UcmSetElement* element = FindElement(list, map);
    if (element == nullptr) continue;
    list->Remove(element);
    InsertElementSorted(list, element);
    return;
  }
}

bool UcmSet::ContainsMap(Map* map) {
  return FindElement(&roots_, map) != nullptr || FindElement(&plugins_, map) != nullptr;
}

Cltn<Map*>* UcmSet::ListMaps() {
  auto* maps = new Cltn<Map*>();
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    for (list->Reset(); !list->IsDone(); list->Advance()) maps->Add(list->CurrentItem()->GetMap());
  }
  return maps;
}

void UcmSet::RefreshMaps() {
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    for (list->Reset(); !list->IsDone(); list->Advance()) list->CurrentItem()->GetMap()->SetUcmSetMark();
  }
}

void UcmSet::Resort() {
  Cltn<UcmSet*>& sets = Sets().sets;
  if (!sets.Includes(this)) return;
  sets.Remove(this);
  InsertSorted(this);
}

Cltn<UcmSet*>* UcmSet::AllSets() { return &Sets().sets; }

void UcmSet::InsertSorted(UcmSet* set) {
  Cltn<UcmSet*>& sets = Sets().sets;
  for (sets.Reset(); !sets.IsDone(); sets.Advance()) {
    UcmSet* listed = sets.CurrentItem();
    if (std::strcmp(listed->GetName(), set->GetName()) > 0) {
      sets.AddBefore(set, listed);
      return;
    }
  }
  sets.Add(set);
}

void UcmSet::RemoveFromList(UcmSet* set) { Sets().sets.Remove(set); }

void UcmSet::DeleteAll() {
  Cltn<UcmSet*>& sets = Sets().sets;
  while (!sets.IsEmpty()) delete sets.DetachLast();
}

bool UcmSet::IsNameUnique(const char* name, UcmSet* set) {
  if (!HasNonBlank(name)) return false;
  Cltn<UcmSet*>& sets = Sets().sets;
  for (sets.Reset(); !sets.IsDone(); sets.Advance()) {
    if (sets.CurrentItem() != set && std::strcmp(sets.CurrentItem()->GetName(), name) == 0) return false;
  }
  return true;
}
