// What the design reader's element handlers share during one read. The reader's frame
// (design_reader.cc) owns the handler registry, the passes and the design-wide sections; the
// handlers of a map's content (design_reader_maps.cc) register themselves through
// RegisterMapHandlers.
#ifndef TARVIK_DESIGNFILE_DESIGN_READER_STATE_H
#define TARVIK_DESIGNFILE_DESIGN_READER_STATE_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class Component;
class ComponentReference;
class GoalTag;
class Map;
class Responsibility;
class Stub;
class Timestamp;

// The attributes of one element, in document order, their values in UTF-8: a view of the parser's
// name and value pairs, valid while the element's handler runs.
class ElementAttributes {
 public:
  ElementAttributes() = default;
  // Expat's list: names and values alternating, ended by a null name.
  explicit ElementAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of that attribute, or null when the element does not have it.
  const char* Get(const char* name) const;
  // The value of the first attribute, or null when there is none.
  const char* First() const;
  // How many attributes there are, and the value of the one at `index` (from 0).
  std::size_t Count() const;
  const char* ValueAt(std::size_t index) const { return pairs_[2 * index + 1]; }

 private:
  const char** pairs_ = nullptr;
};

using StartHandler = void (*)(const ElementAttributes& attributes);
using EndHandler = void (*)();
void RegisterStartHandler(const char* element, StartHandler handler);
void RegisterEndHandler(const char* element, EndHandler handler);

// An id: the prefix of `prefix_length` characters skipped, then a signed decimal number that
// ends at the first non-digit; 0 when there is no digit or no value.
int ReadId(const char* value, int prefix_length);
// An id of the file moved by an import's offset, held within the range of int.
int ShiftId(int id, int offset);
// A real in the C locale; `fallback` when the value is absent.
double ReadReal(const char* value, double fallback);

// For files of format version 14 or less, a pair of blanks becomes a line end; otherwise the
// text comes back as it is. Absent text gives an empty string.
std::string ConvertOldText(const char* text);

// The pending condition lists (0 triggering events, 1 resulting events, 2 preconditions,
// 3 postconditions): "event" and "condition" elements add to the list of the kind last opened;
// the end handler of the owner takes them, in the order read.
void AddPendingCondition(const ElementAttributes& attributes);
std::vector<std::string> TakePendingConditions(int kind);

// The map with that load id among the maps of this import (import mode) or of the design.
Map* FindMap(int load_id);

// A "bv" id of the file turned into the id of the variable it names in the design (an import
// gives its variables new ids, or binds them to an existing variable of the same name).
int RemapVariableId(int file_id);
// A stored expression of the file ("bv%d" references) with every reference remapped as above.
std::string RemapVariableReferences(const char* stored);

// next_map_kind holds kRootMap or kPluginMap (design/display_manager.h).
struct ReadState {
  bool import_mode = false;
  int import_answer = 0;  // 1 substitute, 0 extend
  bool import_asked = false;
  int responsibility_offset = 0;
  int component_offset = 0;
  float scale = 1.0f;
  int version = 0;
  int next_map_kind = 0;  // kind of the next "model": root or plug-in
  std::string map_name;   // the map reader's replacement name; empty otherwise
  Map* current_map = nullptr;
  Map* first_imported_map = nullptr;
  std::vector<Map*> imported_maps;
  Responsibility* current_responsibility = nullptr;  // null while a substituted one is read
  // The "direction" of the last "responsibility" element: old files keep it there, and their
  // "responsibility-ref" elements, which carry none, take it.
  std::string old_direction;
  Stub* current_stub = nullptr;
  // The component reference whose "hyperedge-ref" elements bind figures ("component-ref", or an
  // old-format "component" that places itself).
  ComponentReference* current_component_reference = nullptr;
  bool requests_to_responsibility = false;  // inside "responsibility-specification"
  int condition_kind = 0;
  // The components of a "pool" of type "plugin" by their load ids, which "plugin-pool" reads:
  // the first and the last of each id.
  std::unordered_map<int, Component*> first_plugin_pools;
  std::unordered_map<int, Component*> last_plugin_pools;
  std::vector<Timestamp*> timestamps;      // timestamp points of this read
  std::vector<GoalTag*> goal_tags;         // goal tags of this read
  Component* current_component = nullptr;  // null while a substituted one is read
  // An import's devices, data stores and access modes get ids past those of the design: these
  // are added to every "dv", "ds" and "am" id of the file (0 outside an import).
  int device_offset = 0;
  int data_store_offset = 0;
  // A design read whole: stub entries and exits keep the node numbers of the file, which all lie
  // below this one, and the nodes made while reading are numbered from it. -1 when the file's
  // numbers are not kept (an import, a map copy).
  int first_free_node_number = -1;
};
extern ReadState gReadState;

// Defined with the map content handlers: registers them (called once with the others), and
// forgets their own per-read lists (called at the start and the end of every read).
void RegisterMapHandlers();
void ResetMapReadState();

#endif
