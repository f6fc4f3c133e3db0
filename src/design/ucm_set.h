// A named selection of maps of the design, with a primary map, a description and a comment for
// each member; and the process-wide list of all sets, sorted by name.
#ifndef TARVIK_DESIGN_UCM_SET_H
#define TARVIK_DESIGN_UCM_SET_H

#include <cstdio>
#include <functional>
#include <string>
#include <unordered_map>

#include "collections/cltn.h"
#include "collections/text_encoding.h"
#include "design/names_in_use.h"

class Map;

class UcmSetElement {
 public:
  UcmSetElement(Map* map, const char* comment);

  Map* GetMap() const { return map_; }
  // "" when there is none.
  const char* Comment() const { return comment_.c_str(); }
  // A text without a character other than white space leaves no comment.
  void SetComment(const char* text);

 private:
  Map* map_;
  std::string comment_;
};

class UcmSet {
 public:
  // Longest set name, in characters.
  static constexpr int kMaxNameLength = 64;

  UcmSet();
  UcmSet(const char* name, Map* primary, const char* description);
  // Deletes its elements and their comments.
  ~UcmSet();

  UcmSet(const UcmSet&) = delete;
  UcmSet& operator=(const UcmSet&) = delete;

  const char* GetName() const { return name_; }
  // At most 64 characters; a renamed set moves to its sorted place in the list of all sets.
  void SetName(const char* name);
  Map* PrimaryMap() const { return primary_; }
  void SetPrimaryMap(Map* map) { primary_ = map; }
  // "" when there is none.
  const char* Description() const { return description_.c_str(); }
  void SetDescription(const char* text);

  // Records the set in the map's list of sets and inserts the map, sorted by name, into the list
  // of its kind.
  void AddMap(Map* map, const char* comment);
  void AddMapIfAbsent(Map* map);
  // The set forgets the map (and loses its primary map when it was that one).
  void RemoveMap(Map* map);
  void ResortMap(Map* map);
  // The root-map list for the root kind, else the plug-in-map list.
  Cltn<UcmSetElement*>* MemberList(int kind) { return kind == -2 ? &roots_ : &plugins_; }
  bool ContainsMap(Map* map);
  bool AllMapsIn(Cltn<Map*>* maps);
  // A new list of the member maps, root members first; the caller deletes the list.
  Cltn<Map*>* ListMaps();
  void RefreshMaps();

  // The "ucm-set" element with one "ucm-set-elem" per member, root members first.
  void SaveXML(FILE* file);
  // The set's entry of the report's "UCM Sets" section.
  void GeneratePostScript(FILE* file);

  // ---- The list of all sets
  static Cltn<UcmSet*>* AllSets();
  // The first set to join makes the Maps menu's set items available; the last to leave greys
  // them (through the editor window).
  static void InsertSorted(UcmSet* set);
  static void RemoveFromList(UcmSet* set);
  static void DeleteAll();
  // False for a blank name or one that another set has.
  static bool IsNameUnique(const char* name, UcmSet* set);
  // The "ucm-sets" section and the empty line after it; with `maps` (an export) only the sets
  // whose members and primary map are all in that list. Nothing when no set is written.
  static void SaveAllXML(FILE* file, Cltn<Map*>* maps);
  // The report's "UCM Sets" section, nothing when there are no sets. The report's writer of
  // section headings is passed in, as the report owns the heading's layout settings.
  using SectionHeadingWriter = std::function<void(FILE*, const char*)>;
  static void GeneratePostScriptAll(FILE* file, const SectionHeadingWriter& heading);

 private:
  // Moves the set to its sorted place in the list of all sets (nothing when not listed).
  void Resort();

  char name_[Utf8Room(kMaxNameLength)] = {};
  Map* primary_ = nullptr;
  Cltn<UcmSetElement*> roots_;
  Cltn<UcmSetElement*> plugins_;
  // Each member map's element and the list it is in, so that finding a map's element does not
  // walk the lists; and the names of each list's maps, which place a map in its list.
  struct Member {
    UcmSetElement* element;
    Cltn<UcmSetElement*>* list;
  };
  NamesInUse<UcmSetElement>& MemberNames(const Cltn<UcmSetElement*>* list) {
    return list == &roots_ ? root_names_ : plugin_names_;
  }
  std::unordered_map<const Map*, Member> members_;
  NamesInUse<UcmSetElement> root_names_;
  NamesInUse<UcmSetElement> plugin_names_;
  std::string description_;  // empty = none
};

#endif
