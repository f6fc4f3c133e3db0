// UCM sets: members kept sorted by map name, the primary map, the list of all sets, the
// design-file elements and the report section.
#include "design/ucm_set.h"

#include "collections/text_encoding.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/names_in_use.h"
#include "design/report_links.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "seam/editor_window.h"

namespace {

// Null, empty and all-blank texts count alike as no text, which is how comments and descriptions
// become empty and a blank set name is refused.
bool HasNonBlank(const char* text) {
  if (text == nullptr) return false;
  for (; *text != '\0'; ++text) {
    // The cast keeps bytes above 127, as in UTF-8 text, from reaching isspace as negative values,
    // for which its behaviour is undefined.
    if (!std::isspace(static_cast<unsigned char>(*text))) return true;
  }
  return false;
}

// Owns the sets; emptied at exit.
struct SetList {
  Cltn<UcmSet*> sets;
  NamesInUse<UcmSet> names;
  // Each set is detached before it is deleted, so its destructor finds itself unlisted and skips
  // RemoveFromList, and with it the call to the editor window.
  ~SetList() {
    while (!sets.IsEmpty()) delete sets.DetachLast();
  }
};

SetList& Sets() {
  static SetList list;
  return list;
}

}  // namespace

UcmSetElement::UcmSetElement(Map* map, const char* comment) : map_(map) { SetComment(comment); }

void UcmSetElement::SetComment(const char* text) { comment_ = HasNonBlank(text) ? text : ""; }

UcmSet::UcmSet() = default;

// Neither lists the set nor makes the primary map a member: InsertSorted and AddMap do that, and
// the destructor copes with a set that was never listed.
UcmSet::UcmSet(const char* name, Map* primary, const char* description) : primary_(primary) {
  CopyBounded<kMaxNameLength>(name_, name);
  SetDescription(description);
}

UcmSet::~UcmSet() {
  if (Sets().sets.Includes(this)) RemoveFromList(this);
  // Also when the list let go of it first, as DeleteAll does.
  Sets().names.Remove(this);
  if (gDisplayManager != nullptr) gDisplayManager->ForgetUcmSet(this);
  // Unlinks both ways: each member map drops its record of this set before the element goes. The
  // maps are dereferenced here, so every member map must still exist when the set is deleted.
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    while (!list->IsEmpty()) {
      UcmSetElement* element = list->DetachLast();
      element->GetMap()->RemoveUcmSet(this);
      delete element;
    }
  }
}

// The old name is saved first because CopyBounded overwrites it in place. The comparison uses the
// stored, shortened form, so a new text that differs only beyond the 64th character moves nothing.
void UcmSet::SetName(const char* name) {
  char previous[sizeof name_];
  std::memcpy(previous, name_, sizeof name_);
  CopyBounded<kMaxNameLength>(name_, name);
  if (std::strcmp(previous, name_) != 0) Resort();
}

void UcmSet::SetDescription(const char* text) { description_ = HasNonBlank(text) ? text : ""; }

void UcmSet::AddMap(Map* map, const char* comment) {
  // A map is a member once: a second entry would outlive the map's own record of the set and
  // be unlinked from a map already destroyed.
  if (ContainsMap(map)) {
    std::fprintf(stderr, "Error: map %s is already a member of UCM set %s.\n", map->GetName(),
                 name_);
    return;
  }
  map->AddUcmSet(this);
  auto* element = new UcmSetElement(map, comment);
  // The kind chooses the list once, on joining: kind -2 goes to roots_, any other to plugins_. The
  // choice is recorded in members_, and later removal or sorting relies on that record instead of
  // asking the map again.
  Cltn<UcmSetElement*>* list = MemberList(map->Kind());
  members_.emplace(map, Member{element, list});
  MemberNames(list).AddSorted(list, element, map->GetName());
}

// For callers to whom a repeated map is normal: the test here avoids the error line AddMap prints
// for one.
void UcmSet::AddMapIfAbsent(Map* map) {
  if (ContainsMap(map)) return;
  AddMap(map, nullptr);
}

// Also works for a map that is only the primary map and not a member: the primary pointer is
// cleared, the lists stay untouched and the map is still told to drop the set.
void UcmSet::RemoveMap(Map* map) {
  if (primary_ == map) primary_ = nullptr;
  // The list it joined: a map whose kind changed since it joined still has to leave.
  const auto member = members_.find(map);
  if (member != members_.end()) {
    // The list and the name index both let go of the element before it is deleted, as both refer
    // to it; the members_ entry goes last because the iterator supplies the pointers.
    member->second.list->Remove(member->second.element);
    MemberNames(member->second.list).Remove(member->second.element);
    delete member->second.element;
    members_.erase(member);
  }
  map->RemoveUcmSet(this);
}

// Call after a member map's name has changed. The element is taken out and inserted again under
// the new name, keeping its comment; it stays in the list it joined even if the map's kind is
// different now.
void UcmSet::ResortMap(Map* map) {
  const auto member = members_.find(map);
  if (member == members_.end()) return;
  UcmSetElement* element = member->second.element;
  Cltn<UcmSetElement*>* list = member->second.list;
  list->Remove(element);
  MemberNames(list).Remove(element);
  MemberNames(list).AddSorted(list, element, map->GetName());
}

bool UcmSet::ContainsMap(Map* map) { return members_.count(map) != 0; }

Cltn<Map*>* UcmSet::ListMaps() {
  auto* maps = new Cltn<Map*>();
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    // Walks with the cursor held in the member list itself, so a caller in the middle of its own
    // Reset and Advance loop over that list would lose its place.
    for (list->Reset(); !list->IsDone(); list->Advance()) maps->Add(list->CurrentItem()->GetMap());
  }
  return maps;
}

void UcmSet::RefreshMaps() {
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    for (list->Reset(); !list->IsDone(); list->Advance())
      list->CurrentItem()->GetMap()->SetUcmSetMark();
  }
}

// A set without members passes, even with a null list, since there is nothing to look up; with one
// member or more, a null list gives false.
bool UcmSet::AllMapsIn(Cltn<Map*>* maps) {
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    for (int i = 0; i < list->Size(); ++i) {
      if (maps == nullptr || !maps->Includes(list->GetAt(i)->GetMap())) return false;
    }
  }
  return true;
}

// Leaves through the list directly and not through RemoveFromList, which would grey the menu items
// when this is the only set. InsertSorted then finds the list empty and merely enables them once
// more.
void UcmSet::Resort() {
  Cltn<UcmSet*>& sets = Sets().sets;
  if (!sets.Includes(this)) return;
  // Straight back in: the Maps menu items stay as they are.
  sets.Remove(this);
  Sets().names.Remove(this);
  InsertSorted(this);
}

Cltn<UcmSet*>* UcmSet::AllSets() { return &Sets().sets; }

void UcmSet::InsertSorted(UcmSet* set) {
  Cltn<UcmSet*>& sets = Sets().sets;
  // Tested before the insert, as only the first set finds the list empty.
  if (sets.IsEmpty()) GetEditorWindow()->EnableUcmSetItems(true);
  Sets().names.AddSorted(&sets, set, set->GetName());
}

// Unlists without deleting: the set stays alive and belongs to the caller from here on.
void UcmSet::RemoveFromList(UcmSet* set) {
  Cltn<UcmSet*>& sets = Sets().sets;
  if (!sets.Includes(set)) return;
  sets.Remove(set);
  Sets().names.Remove(set);
  if (sets.IsEmpty()) GetEditorWindow()->EnableUcmSetItems(false);
}

void UcmSet::DeleteAll() {
  Cltn<UcmSet*>& sets = Sets().sets;
  while (!sets.IsEmpty()) delete sets.DetachLast();
  // Needed here because the sets were detached before deletion, so none of them went through
  // RemoveFromList, which otherwise greys the items.
  GetEditorWindow()->EnableUcmSetItems(false);
}

// Pass the set being renamed so that its own present name does not count against it. The
// comparison is exact: "Login" and "login" are different names.
bool UcmSet::IsNameUnique(const char* name, UcmSet* set) {
  if (!HasNonBlank(name)) return false;
  Cltn<UcmSet*>& sets = Sets().sets;
  for (sets.Reset(); !sets.IsDone(); sets.Advance()) {
    if (sets.CurrentItem() != set && std::strcmp(sets.CurrentItem()->GetName(), name) == 0)
      return false;
  }
  return true;
}

// ==== Design file ========================================================================

void UcmSet::SaveXML(FILE* file) {
  // The primary map and the description are optional attributes, left out when unset. A set
  // "Login" with primary map 3 gives name="Login" primary-map-id="m3".
  std::string text = "ucm-set name=\"" + EscapeXML(name_) + "\" ";
  if (primary_ != nullptr) text += "primary-map-id=\"m" + std::to_string(primary_->Id()) + "\" ";
  if (!description_.empty()) text += "description=\"" + EscapeXML(description_) + "\" ";
  PrintNewXMLBlock(file, text);
  for (Cltn<UcmSetElement*>* list : {&roots_, &plugins_}) {
    for (int i = 0; i < list->Size(); ++i) {
      const UcmSetElement* element = list->GetAt(i);
      std::string line =
          "ucm-set-elem map-id=\"m" + std::to_string(element->GetMap()->Id()) + "\" ";
      if (element->Comment()[0] != '\0')
        line += "comment=\"" + EscapeXML(element->Comment()) + "\" ";
      PrintXML(file, line + "/");
    }
  }
  PrintEndXMLBlock(file, "ucm-set");
}

void UcmSet::SaveAllXML(FILE* file, Cltn<Map*>* maps) {
  Cltn<UcmSet*>& sets = Sets().sets;
  // Collected before anything is printed, so that an export in which no set qualifies leaves no
  // empty "ucm-sets" block.
  std::vector<UcmSet*> written;
  for (int i = 0; i < sets.Size(); ++i) {
    UcmSet* set = sets.GetAt(i);
    // An export takes a set whose maps it all holds, its primary map too: a file may have given
    // the set one outside its members, and a file naming a map it lacks does not open.
    if (maps == nullptr || (set->AllMapsIn(maps) &&
                            (set->PrimaryMap() == nullptr || maps->Includes(set->PrimaryMap()))))
      written.push_back(set);
  }
  if (written.empty()) return;
  PrintNewXMLBlock(file, "ucm-sets");
  for (UcmSet* set : written) set->SaveXML(file);
  PrintEndXMLBlock(file, "ucm-sets");
  LinebreakXML(file);
}

// ==== Report =============================================================================

void UcmSet::GeneratePostScript(FILE* file) {
  std::fprintf(file, "%d bol (%s ) P\n", gReportTextSize,
               EscapePostScript(name_, kPostScriptString).c_str());
  // Adds the set's entry to the PDF outline. The name is escaped separately for this mark and for
  // the printed text above.
  std::fprintf(file, "[/Title(%s) /OUT pdfmark\n", EscapePostScript(name_, kPdfmarkName).c_str());
  if (!description_.empty()) {
    std::fprintf(file, "%d rom 1 IN ID (Description ) P OD\n", gReportTextSize);
    std::fprintf(file, "2 IN ID (%s ) P OD\n",
                 EscapePostScript(description_, kPostScriptString).c_str());
  }
  if (primary_ != nullptr) {
    std::fprintf(file, "%d rom 1 IN ID (Primary Map ) P OD\n", gReportTextSize);
    std::fprintf(file, "%d bol 2 IN ID (%s ) P OD\n", gReportTextSize,
                 EscapePostScript(primary_->GetName(), kPostScriptString).c_str());
  }
  const struct {
    Cltn<UcmSetElement*>* list;
    const char* heading;
  } groups[] = {{&roots_, "Root Maps"}, {&plugins_, "Plugin Maps"}};
  // Both headings are printed even when their group has no maps.
  for (const auto& group : groups) {
    std::fprintf(file, "%d rom 1 IN ID (%s ) P OD\n", gReportTextSize, group.heading);
    for (int i = 0; i < group.list->Size(); ++i) {
      const UcmSetElement* element = group.list->GetAt(i);
      std::fprintf(file, "2 IN ID %d bol\n", gReportTextSize);
      PrintMapLink(file, element->GetMap());
      std::fputs("L OD\n", file);
      if (element->Comment()[0] == '\0') continue;
      std::fprintf(file, "%d rom 3 IN ID (Comment ) P OD\n", gReportTextSize);
      std::fprintf(file, "4 IN ID (%s ) P OD\n",
                   EscapePostScript(element->Comment(), kPostScriptString).c_str());
    }
  }
}

void UcmSet::GeneratePostScriptAll(FILE* file, const SectionHeadingWriter& heading) {
  Cltn<UcmSet*>& sets = Sets().sets;
  if (sets.IsEmpty()) return;
  if (heading) heading(file, "UCM Sets");
  // The count tells the PDF outline how many of the following entries belong under this one, so it
  // must match the one entry each set writes below. Three sets give -3; the minus sign shows the
  // branch closed at first.
  std::fprintf(file, "[/Count %d /Title(UCM Sets) /OUT pdfmark\n", -sets.Size());
  for (int i = 0; i < sets.Size(); ++i) sets.GetAt(i)->GeneratePostScript(file);
}
