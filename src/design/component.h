// A component definition of the design: a named team, object, process, ISR, pool, agent or other
// with its drawing attributes, its processor and, for a pool, what the pool holds.
//
// Definitions are design-wide and listed by the ComponentManager, sorted by name. Component
// references count themselves on the definition they show; the definition deletes itself when
// the last one lets go.
#ifndef TARVIK_DESIGN_COMPONENT_H
#define TARVIK_DESIGN_COMPONENT_H

#include <cstdio>
#include <string>
#include "collections/text_encoding.h"
#include "design/dxl_text.h"

#include "collections/cltn.h"

class Map;

enum ComponentKind : int {
  kComponentTeam = 0,
  kComponentObject = 1,
  kComponentProcess = 2,
  kComponentIsr = 3,
  kComponentPool = 4,
  kComponentAgent = 5,
  kComponentOther = 6
};

// Longest component name and replication factor, in characters.
constexpr int kComponentNameLength = 64;
constexpr int kReplicationFactorLength = 4;

class Component {
 public:
  // A new definition of the Component Attributes dialog; it joins the manager's list when named.
  Component();
  // The design reader's form: the name is made unique and the definition listed at once.
  Component(int load_id, const char* name, bool formal, int colour, const char* description);
  // Leaves the manager's list; the plug-in maps stay.
  ~Component();

  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* AddRef() {
    ++reference_count_;
    return this;
  }
  // The last release deletes the definition.
  void Release();
  bool IsUnreferenced() const { return reference_count_ == 0; }
  int ReferenceCount() const { return reference_count_; }

  const char* Name() const { return name_; }
  // At most 64 characters, then the definition moves to its sorted place.
  void SetName(const char* text);
  int Kind() const { return kind_; }
  void SetKind(int kind) { kind_ = kind; }
  int Colour() const { return colour_; }
  void SetColour(int colour) { colour_ = colour; }
  int Id() const { return id_; }
  // The id in the design file being read; -1 for a definition made in the editor, which no
  // file id can name.
  int LoadId() const { return load_id_; }
  int ProcessorId() const { return processor_id_; }
  void SetProcessorId(int id) { processor_id_ = id; }
  bool IsActual() const { return actual_ != 0; }
  void SetActual(bool actual) { actual_ = actual ? 1 : 0; }
  int PoolRole() const { return pool_role_; }
  void SetPoolRole(int role) { pool_role_ = role; }
  int PoolKind() const { return pool_kind_; }
  void SetPoolKind(int kind) { pool_kind_ = kind; }
  // Null when there is none.
  const char* Description() const;
  // A null or empty text leaves the description as it is.
  void SetDescription(const char* text);

  void SetFlags(int slot, int replicated, int protect);
  void GetFlags(int* slot, int* replicated, int* protect) const;
  const char* ReplicationFactor() const { return replication_factor_; }
  void SetReplicationFactor(const char* text);
  // Copies drawn for a replicated component: 3 for a factor of 0 or less (or no number), at most 6.
  int ReplicationCount() const;
  // The type names are those of TypeName; one that is not in the table gives "team" (a pool
  // type: "none") with a warning on stderr.
  void SetRegularAttributes(const char* type_name, int protect, int replicated, const char* factor,
                            int slot, int processor_id);
  void SetPoolType(const char* type_name);

  const char* KindDisplayName() const;
  // Row of the type-name table ("team" ... "other", "plugin", "none"); "none" out of range.
  static const char* TypeName(int index);
  // Index of a type name in that table, -1 for a name that is not in it.
  static int TypeIndex(const char* type_name);
  // Null when there is no processor or it no longer exists.
  const char* ProcessorName() const;

  // A map listed already is reported on stderr and not added again.
  void AddPluginMap(Map* map);
  void RemovePluginMap(Map* map) { plugin_maps_.Remove(map); }
  void ClearPluginMaps();
  bool HasPluginMap(Map* map);
  Cltn<Map*>* PluginMaps() { return &plugin_maps_; }

  void MarkUsed() { used_ = 1; }
  void ClearUsedMark() { used_ = 0; }
  bool IsUsed() const { return used_ != 0; }

  // The "component" element with its "regular" or "pool" element.
  void SaveXML(FILE* file);
  // One "plugin-pool" element per listed plug-in map of a pool of plug-in maps; with `maps`
  // given (an export), only for the maps in that list.
  void SaveXMLPluginPools(FILE* file);
  void SaveXMLPluginPools(FILE* file, Cltn<Map*>* maps);

  static void ResetCounter();

 private:
  int colour_ = 0;
  int slot_ = 0;
  int replicated_ = 0;
  int protected_ = 0;
  int kind_ = kComponentTeam;
  char replication_factor_[Utf8Room(kReplicationFactorLength)] = "2";
  int pool_role_ = 0;
  int pool_kind_ = 0;
  int reference_count_ = 0;
  int id_ = 0;
  int load_id_ = -1;
  char name_[Utf8Room(kComponentNameLength)] = {};
  int processor_id_ = -1;
  std::string description_;  // empty = none
  Cltn<Map*> plugin_maps_;
  unsigned char actual_ = 1;
  unsigned char used_ = 0;
};

extern int gNextComponentNumber;

#endif
