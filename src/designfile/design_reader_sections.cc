// The design reader's handlers of the root element and the design-wide sections: devices, data
// stores and access modes, responsibilities with their content, boolean variables, components,
// response-time requirements, goals, UCM sets and the scenario list; the import's name-clash
// question; and the recount of the variables' references after a read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "collections/text_encoding.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/response_time_manager.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/ucm_set.h"
#include "design/variable_operation.h"
#include "designfile/design_reader_internal.h"
#include "designfile/design_reader_state.h"
#include "logic/boolean_variable.h"
#include "paths/condition_manager.h"
#include "paths/goal_tag.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/plugin_binding.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/timer.h"
#include "paths/timestamp.h"
#include "paths/waiting_place.h"
#include "scenarios/scenario_definition.h"
#include "seam/prompts.h"

namespace {

// Stands in for a missing dtd-version. Being above kLastPlacedComponentVersion, it makes such a
// file's components plain definitions that are not placed on a map where they stand.
constexpr int kCurrentVersion = 23;
// ComponentStart compares with <=, so a version 16 file still has its components placed at their
// definition and a version 17 file does not.
constexpr int kLastPlacedComponentVersion = 16;
constexpr int kScaleUnit = 660;

// An import's clash test: the names the design had before the import, and their ids.
std::unordered_map<std::string, int> gExistingResponsibilities;
std::unordered_map<std::string, int> gExistingComponents;

// The match is exact, case included. On a miss `*id` is left as it was, so a caller may read it
// only after a true result.
bool ExistingId(const std::unordered_map<std::string, int>& names, const char* name, int* id) {
  const auto found = names.find(name);
  if (found == names.end()) return false;
  *id = found->second;
  return true;
}

// Set by GoalStart and given up by GoalEnd. It stays null for a goal that was left out, which is
// how GoalEnd knows to drop that goal's conditions.
Goal* gCurrentGoal = nullptr;
// Only the root element clears the design: a nested "ucm-design" must not pull the maps being
// read from under the reader.
int gDesignDepth = 0;
// No end handler clears it: a set stays current until the next "ucm-set" starts or
// ResetSectionReadState runs.
UcmSet* gCurrentUcmSet = nullptr;
ScenarioGroup* gCurrentScenarioGroup = nullptr;
// Null until a definition starts within the current group, so starts and values met before that
// are ignored instead of landing on a scenario of the group before.
ScenarioDefinition* gCurrentScenario = nullptr;
// The start points of each map by load id, built when a scenario first names the map.
std::unordered_map<Map*, std::unordered_map<int, Start*>> gStartIndex;
// Timestamp points and goal tags of the read by load id, built at the first lookup: the sections
// that name them follow every map.
std::unordered_map<int, Timestamp*> gTimestampIndex;
std::unordered_map<int, GoalTag*> gGoalTagIndex;
// How many points the index was built from. FindOfRead compares it with the list's size, so a
// point read later makes the index be built again.
std::size_t gIndexedTimestamps = 0;
std::size_t gIndexedGoalTags = 0;

// Only the exact lower-case word counts; a missing attribute is a no.
bool IsYes(const char* value) { return value != nullptr && std::strcmp(value, "yes") == 0; }

const char* OrEmpty(const char* value) { return value != nullptr ? value : ""; }

// The fallback covers a missing attribute only. Text that is present goes to ReadId with no prefix
// to skip, whatever it holds.
int ReadInt(const char* value, int fallback) {
  if (value == nullptr) return fallback;
  return ReadId(value, 0);
}

// Devices, service requests and component processors all get their device ids through here, so a
// reference is shifted by the same offset as the device it names.
int DeviceId(int file_id) { return ShiftId(file_id, gReadState.device_offset); }

// Data stores and access modes share this one offset, as they share one directory.
// DataStoreAccessStart must convert both of its ids the same way to meet the items added earlier.
int DataStoreId(int file_id) { return ShiftId(file_id, gReadState.data_store_offset); }

// The two-button question of an import that meets a name already in the design.
int ChooseImportMode() {
  return AskQuestion(
      "Choose Import Mode", "Name clashes between existing/importing elements have been detected.",
      "Do you wish to substitute existing elements in place of imported elements ?",
      "Substitute Conflicting Elements", "Extend Names of Conflicting Elements", true);
}

// Whether an imported element whose name the design already has (`clash`) is replaced by the
// existing one; the question is asked at the first clash of an import only.
bool SubstitutesClash(bool clash) {
  // Tested before the question, so an import without a clash never asks anything.
  if (!gReadState.import_mode || !clash) return false;
  // The flag is shared by responsibilities and components: one answer, given at whichever clash
  // comes first, settles all later clashes of the import.
  if (!gReadState.import_asked) {
    gReadState.import_answer = ChooseImportMode();
    gReadState.import_asked = true;
  }
  // 1 stands for substituting. With any other answer the caller goes on and creates the imported
  // element.
  return gReadState.import_answer == 1;
}

template <class Point>
Point* FindOfRead(const std::vector<Point*>& read, std::unordered_map<int, Point*>* index,
                  std::size_t* indexed, int load_id) {
  // The size alone tells whether the index is out of date. A list emptied and refilled to the same
  // length would look unchanged, which is why the section-end handlers clear the list, the index
  // and the count together.
  if (*indexed != read.size()) {
    // Without this, pointers from an earlier list would stay, because emplace does not overwrite a
    // key that is already there.
    index->clear();
    // If two points share a load id, the first one read keeps it.
    for (Point* point : read) index->emplace(point->LoadNumber(), point);
    *indexed = read.size();
  }
  const auto found = index->find(load_id);
  return found != index->end() ? found->second : nullptr;
}

// Hands each pending text to the owner's callback, preconditions first, each kind in its stored
// order. A callback is not called at all when its kind has no text, and ResponsibilityEnd relies
// on that.
void AttachConditions(const std::function<void(const std::string&)>& preconditions,
                      const std::function<void(const std::string&)>& postconditions) {
  for (const std::string& text : TakePendingConditions(kPrecondition)) preconditions(text);
  for (const std::string& text : TakePendingConditions(kPostcondition)) postconditions(text);
}

// ---- Root element -------------------------------------------------------------------------

void DesignStart(const ElementAttributes& attributes) {
  // Nested elements are counted too, so that the matching decrement in DesignEnd reaches 0 only
  // when the root itself closes.
  if (++gDesignDepth > 1) return;
  const char* version = attributes.Get("dtd-version");
  // A file that does not say its version is read as the current one.
  gReadState.version = version != nullptr ? ReadInt(version, kCurrentVersion) : kCurrentVersion;
  const char* width = attributes.Get("width");
  if (width != nullptr) {
    // Whole-number division: a width of 1320 gives 2, 1979 still gives 2, and 659 gives 0, which
    // the next step raises to 1. Without a width the scale keeps the value it had.
    const int quotient = ReadInt(width, kScaleUnit) / kScaleUnit;
    // A width below one unit would fold every position onto the corner.
    gReadState.scale = static_cast<float>(quotient >= 1 ? quotient : 1);
  }
  // Version and scale are set above this line because an import needs them as well. What follows
  // replaces the open design's content and identity, which an import must leave alone.
  if (gReadState.import_mode || gDisplayManager == nullptr) return;
  // Has to come before the new id, name and description are set, since it clears the design they
  // belong to. The map index is forgotten right after it, as the maps it knew are gone.
  ResetDesignAndEditor(false);
  ForgetMapIndex();
  // The numbers the stubs' entries and exits keep stay theirs.
  gNextNodeNumber = std::max(gNextNodeNumber, gReadState.first_free_node_number);
  // ReadId passes over the six characters in front of the number.
  gDisplayManager->SetDesignId(ReadId(attributes.Get("design-id"), 6));
  gDisplayManager->SetDesignName(OrEmpty(attributes.Get("design-name")));
  // Kept in a local so that the text behind c_str() lives until the call below has returned.
  const std::string description = ConvertOldText(attributes.Get("description"));
  gDisplayManager->SetDesignDescription(description.c_str());
}

// Closing work for plain reads and imports alike. It waits for the root's end because maps read
// late in the file may still refer to responsibilities and components defined early; deleting the
// unreferenced ones sooner would remove elements still to be used.
void DesignEnd() {
  if (--gDesignDepth != 0) return;
  gReadState.imported_maps.clear();
  ResponsibilityManager::Instance()->DeleteUnreferenced();
  if (gComponentManager != nullptr) gComponentManager->DeleteUnreferenced();
  Timer::CreateTimeoutVariables();
}

// For elements that only group others: they need no work of their own, and their children have
// their own handlers.
void Nothing(const ElementAttributes& /*attributes*/) {}

// ---- Devices, data stores, access modes -----------------------------------------------------

void DeviceStart(const ElementAttributes& attributes) {
  const std::string description = ConvertOldText(attributes.Get("description"));
  // The id has a two-character prefix in front of its number. A missing op-time is read as 0.0.
  DeviceDirectory::Instance()->AddDevice(
      DeviceId(ReadId(attributes.Get("device-id"), 2)),
      DeviceDirectory::TypeFromName(attributes.Get("device-type")),
      OrEmpty(attributes.Get("device-name")), ReadReal(attributes.Get("op-time"), 0.0),
      description.c_str());
}

void DataStoreStart(const ElementAttributes& attributes) {
  DataStoreDirectory::Instance()->AddItem(kDataStores, OrEmpty(attributes.Get("data-store-item")),
                                          DataStoreId(ReadId(attributes.Get("data-store-id"), 2)));
}

// The same path as DataStoreStart; only the list kind differs, so the two kinds are told apart by
// list and not by id range.
void AccessModeStart(const ElementAttributes& attributes) {
  DataStoreDirectory::Instance()->AddItem(kAccessModes, OrEmpty(attributes.Get("access-mode-item")),
                                          DataStoreId(ReadId(attributes.Get("access-mode-id"), 2)));
}

// ---- Responsibilities -----------------------------------------------------------------------

void ResponsibilitySpecificationStart(const ElementAttributes& /*attributes*/) {
  // "service-request" is used both for responsibilities and for stubs. This flag tells
  // ServiceRequestStart which of the two the element belongs to.
  gReadState.requests_to_responsibility = true;
}

void ResponsibilitySpecificationEnd() { gReadState.requests_to_responsibility = false; }

// Creates the responsibility and makes it current, so that the elements inside it can add
// accesses, requests and operations. ResponsibilityEnd then attaches its conditions.
void ResponsibilityStart(const ElementAttributes& attributes) {
  ResponsibilityManager* manager = ResponsibilityManager::Instance();
  // Shifted before the clash test, so a substitution is recorded under the shifted id and not
  // under the number written in the file.
  const int id = ShiftId(ReadId(attributes.Get("resp-id"), 1), gReadState.responsibility_offset);
  const char* name = OrEmpty(attributes.Get("resp-name"));
  const char* direction = attributes.Get("direction");
  // Noted before the clash test, so a substituted responsibility's direction is recorded too.
  // Without the attribute the earlier value stays.
  if (direction != nullptr) gReadState.old_direction = direction;
  // Cleared before the early return below. Otherwise the children of a substituted responsibility
  // would be added to the one read before it.
  gReadState.current_responsibility = nullptr;
  int existing = 0;
  const bool clash =
      gReadState.import_mode && ExistingId(gExistingResponsibilities, name, &existing);
  if (SubstitutesClash(clash)) {
    // The file's content of this responsibility is read and dropped: the existing one stays as it
    // is.
    manager->AddIdRemap(id, existing);
    return;
  }
  // Both texts are converted into locals that outlive the constructor call. A missing attribute is
  // passed on as null, not as empty text, so the two cases stay distinct.
  const std::string description = ConvertOldText(attributes.Get("description"));
  const std::string exec_sequence = ConvertOldText(attributes.Get("exec-sequence"));
  gReadState.current_responsibility = new Responsibility(
      id, name, attributes.Get("exec-sequence") != nullptr ? exec_sequence.c_str() : nullptr,
      attributes.Get("description") != nullptr ? description.c_str() : nullptr);
}

void ResponsibilityEnd() {
  Responsibility* responsibility = gReadState.current_responsibility;
  if (responsibility == nullptr) {
    // The results are thrown away on purpose: pending conditions left in place would be attached
    // to the next responsibility or goal that ends.
    TakePendingConditions(kPrecondition);
    TakePendingConditions(kPostcondition);
    return;
  }
  // The responsibility's condition lists are made only when the file gives it a condition.
  AttachConditions(
      [responsibility](const std::string& text) {
        responsibility->Conditions()->AddCondition(kPrecondition,
                                                   ConditionManager::NewText(text.c_str()));
      },
      [responsibility](const std::string& text) {
        responsibility->Conditions()->AddCondition(kPostcondition,
                                                   ConditionManager::NewText(text.c_str()));
      });
}

void DataStoreAccessStart(const ElementAttributes& attributes) {
  // Null here means the responsibility was substituted; its accesses are dropped so that the
  // existing one is not changed. The other child handlers make the same test.
  if (gReadState.current_responsibility == nullptr) return;
  gReadState.current_responsibility->AddDataStoreAccess(
      DataStoreId(ReadId(attributes.Get("data-store-id"), 2)),
      DataStoreId(ReadId(attributes.Get("access-mode-id"), 2)));
}

void DynamicResponsibilityStart(const ElementAttributes& attributes) {
  if (gReadState.current_responsibility == nullptr) return;
  // The text attributes are passed as found, null when missing; a missing arrow length becomes 0.
  gReadState.current_responsibility->SetDynamicArrow(
      attributes.Get("type"), attributes.Get("direction"), attributes.Get("sourcepool"),
      static_cast<float>(ReadReal(attributes.Get("arrow-length"), 0.0)));
}

void ServiceRequestStart(const ElementAttributes& attributes) {
  const char* type = attributes.Get("service-type");
  // "pr..." asks for the processor of the component; anything else names a device.
  const int device =
      (type != nullptr && std::strncmp(type, "pr", 2) == 0) ? -1 : DeviceId(ReadId(type, 2));
  const char* number = OrEmpty(attributes.Get("request-number"));
  // Inside a responsibility section the request goes to the current responsibility or is dropped;
  // it never falls through to a stub left over from a map.
  if (gReadState.requests_to_responsibility) {
    if (gReadState.current_responsibility != nullptr)
      gReadState.current_responsibility->AddServiceRequest(device, number);
    return;
  }
  // Outside the responsibility sections a request belongs to the stub being read, and is dropped
  // if there is none.
  if (gReadState.current_stub != nullptr)
    gReadState.current_stub->AddServiceRequest(device, number);
}

void VariableOperationStart(const ElementAttributes& attributes) {
  if (gReadState.current_responsibility == nullptr) return;
  // The id is translated at once, so in an import the variable must have been read before the
  // operations that name it.
  const int variable = RemapVariableId(ReadId(attributes.Get("variable-id"), 2));
  const char* value = OrEmpty(attributes.Get("value"));
  // Only the exact one-letter texts are constants, stored without an expression. Anything else,
  // such as "bv3", is an expression, and the ids inside it are renumbered before it is stored.
  if (std::strcmp(value, "T") == 0) {
    gReadState.current_responsibility->AddVariableOperation(variable, kAssignTrue, nullptr);
  } else if (std::strcmp(value, "F") == 0) {
    gReadState.current_responsibility->AddVariableOperation(variable, kAssignFalse, nullptr);
  } else {
    const std::string expression = RemapVariableReferences(value);
    gReadState.current_responsibility->AddVariableOperation(variable, kAssignExpression,
                                                            expression.c_str());
  }
}

// ---- Conditions -----------------------------------------------------------------------------

void TriggeringEventsStart(const ElementAttributes& /*attributes*/) {
  // The list element only notes the kind. Its entries are queued by AddPendingCondition and picked
  // up when the element that owns the list ends.
  gReadState.condition_kind = kTriggeringEvent;
}
void ResultingEventsStart(const ElementAttributes& /*attributes*/) {
  gReadState.condition_kind = kResultingEvent;
}
// This kind and kPostcondition are the two that ResponsibilityEnd and GoalEnd take from the queue.
void PreconditionsStart(const ElementAttributes& /*attributes*/) {
  gReadState.condition_kind = kPrecondition;
}
void PostconditionsStart(const ElementAttributes& /*attributes*/) {
  gReadState.condition_kind = kPostcondition;
}

// ---- Boolean variables ----------------------------------------------------------------------

BooleanVariable* VariableNamed(const char* name) {
  // The name is cut to the length limit before comparing. An imported name over the limit would
  // otherwise never match its shortened copy in the design, and a second variable would be made.
  const std::string stored = CutToCharacters(name, BooleanVariable::kMaxNameLength);
  // Moves the list's own cursor, so this must not be called from inside another loop over
  // gBooleanVariables.
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    BooleanVariable* variable = gBooleanVariables.CurrentItem();
    if (stored == variable->Name()) return variable;
  }
  return nullptr;
}

void BooleanVariableStart(const ElementAttributes& attributes) {
  // The id is accepted under either attribute name, with "boolvar-id" taking precedence.
  const char* id_text = attributes.Get("boolvar-id");
  if (id_text == nullptr) id_text = attributes.Get("id");
  const int file_id = ReadId(id_text, 2);
  const char* name = OrEmpty(attributes.Get("name"));
  // The file's "ref-count" is not taken: the counts are made again from what was read.
  if (!gReadState.import_mode) {
    // A plain read keeps the file's ids, so stored texts need no renumbering. The count starts at
    // 0 and is filled in by RecountVariableReferences.
    BooleanVariable::CreateFromFile(file_id, name, 0);
    return;
  }
  // Conditions name variables by name in the editor, so an imported variable whose name the
  // design has is that variable; any other gets an id of its own past the design's.
  BooleanVariable* variable = VariableNamed(name);
  if (variable == nullptr) variable = new BooleanVariable(name, false);
  // Entered for matched and new variables alike. If the file's bv3 has the name of the design's
  // variable 12, later mentions of bv3 in this import are read as bv12.
  SetVariableRemap(file_id, variable->Id());
}

// ---- Components -----------------------------------------------------------------------------

ComponentReference* ReferenceOfCurrentMap(const char* id_text) {
  // A null result means no parent: the attribute is missing, no map is being read, or the map has
  // no such reference.
  if (id_text == nullptr || gReadState.current_map == nullptr) return nullptr;
  return gReadState.current_map->LookupComponentReference(ReadId(id_text, 1));
}

// Older files place a component where it is defined, inside the map.
void PlaceOldComponent(const ElementAttributes& attributes, Component* component, int load_id,
                       bool formal) {
  if (gReadState.current_map == nullptr || component == nullptr) return;
  const float scale = gReadState.scale;
  // Position and size are all multiplied by the scale: with a scale of 2, a width of 100 becomes
  // 200. The parent is looked up before this reference joins the map, so a parent must come
  // earlier in the file than its children.
  auto* reference = new ComponentReference(
      load_id, static_cast<float>(ReadReal(attributes.Get("fx"), 0.0)) * scale,
      static_cast<float>(ReadReal(attributes.Get("fy"), 0.0)) * scale,
      static_cast<float>(ReadReal(attributes.Get("width"), 0.0)) * scale,
      static_cast<float>(ReadReal(attributes.Get("height"), 0.0)) * scale,
      ReferenceOfCurrentMap(attributes.Get("component-parent")), formal, -1, component, nullptr);
  gReadState.current_map->AddComponentReference(reference);
  gReadState.current_component_reference = reference;
}

void ComponentStart(const ElementAttributes& attributes) {
  // Cleared first, so that after an early return the "regular" and "pool" elements inside find no
  // component and do nothing.
  gReadState.current_component = nullptr;
  if (gComponentManager == nullptr) return;
  const bool placed = gReadState.version <= kLastPlacedComponentVersion;
  const int file_id = ReadId(attributes.Get("component-id"), 1);
  // In older files the same number also serves as the reference's load id, and "component-parent"
  // is looked up with unshifted numbers, so shifting it here would break the parent links.
  const int id = placed ? file_id : ShiftId(file_id, gReadState.component_offset);
  const char* name = OrEmpty(attributes.Get("component-name"));
  const bool formal = IsYes(attributes.Get("formal"));
  int existing = 0;
  const bool clash = gReadState.import_mode && ExistingId(gExistingComponents, name, &existing);
  if (SubstitutesClash(clash)) {
    // Must come before the lookup two lines down, which asks for the component by the file's id
    // and is meant to find the existing one.
    gComponentManager->AddIdRemap(id, existing);
    // Substitution replaces only the definition. The older file's map still needs the component at
    // the file's position, so a reference to the existing component is placed.
    if (placed)
      PlaceOldComponent(attributes, gComponentManager->LookupComponentByLoadId(id), id, formal);
    return;
  }
  // Only the older files' descriptions go through the text conversion; newer ones are taken as
  // they stand.
  const std::string description = placed ? ConvertOldText(attributes.Get("description"))
                                         : std::string(OrEmpty(attributes.Get("description")));
  auto* component =
      new Component(id, name, formal, ReadInt(attributes.Get("colour"), 0),
                    attributes.Get("description") != nullptr ? description.c_str() : nullptr);
  gReadState.current_component = component;
  if (placed) PlaceOldComponent(attributes, component, id, formal);
}

void RegularStart(const ElementAttributes& attributes) {
  Component* component = gReadState.current_component;
  // Also the case of a substituted component, whose existing attributes must not be overwritten by
  // the file's.
  if (component == nullptr) return;
  const char* type = attributes.Get("type");
  const char* factor = attributes.Get("replication-factor");
  const char* processor = attributes.Get("processor-id");
  // Missing attributes get defaults: type "team", a replication factor of "1", flags off, and -1
  // for no processor.
  component->SetRegularAttributes(
      type != nullptr ? type : "team", IsYes(attributes.Get("protected")) ? 1 : 0,
      IsYes(attributes.Get("replicated")) ? 1 : 0, factor != nullptr ? factor : "1",
      IsYes(attributes.Get("slot")) ? 1 : 0,
      processor != nullptr ? DeviceId(ReadId(processor, 2)) : -1);
}

void PoolStart(const ElementAttributes& attributes) {
  Component* component = gReadState.current_component;
  if (component == nullptr) return;
  // The type is taken from the element's first attribute, whatever its name.
  const char* type = OrEmpty(attributes.First());
  component->SetKind(kComponentPool);
  component->SetPoolType(type);
  if (std::strcmp(type, "plugin") != 0) return;
  // Two tables are kept because load ids can repeat: emplace keeps the first plugin pool with an
  // id, while the assignment below overwrites. If two pools have load id 4, this table holds the
  // first and the other the second.
  gReadState.first_plugin_pools.emplace(component->LoadId(), component);
  gReadState.last_plugin_pools[component->LoadId()] = component;
}

// ---- Response-time requirements and goals -------------------------------------------------------

void ResponseTimeRequirementStart(const ElementAttributes& attributes) {
  Timestamp* first = FindOfRead(gReadState.timestamps, &gTimestampIndex, &gIndexedTimestamps,
                                ReadId(attributes.Get("timestamp1"), 1));
  Timestamp* second = FindOfRead(gReadState.timestamps, &gTimestampIndex, &gIndexedTimestamps,
                                 ReadId(attributes.Get("timestamp2"), 1));
  // Both ends are needed. A missing one costs only this requirement: a warning is printed and the
  // read goes on.
  if (first == nullptr || second == nullptr) {
    std::fprintf(
        stderr,
        "Warning: response-time requirement \"%s\" names a missing timestamp point; left out.\n",
        OrEmpty(attributes.Get("resptime-name")));
    return;
  }
  ResponseTimeManager::Instance()->AddRequirement(
      first, second, OrEmpty(attributes.Get("resptime-name")),
      ReadInt(attributes.Get("response-time"), 0), ReadInt(attributes.Get("percentage"), 0));
}

void ResponseTimeRequirementsEnd() {
  // List, index and count are emptied together. If only the list were, a later read with the same
  // number of points, say 5 and 5, would pass the size test and be answered from the old index.
  gReadState.timestamps.clear();
  gTimestampIndex.clear();
  gIndexedTimestamps = 0;
}

void GoalStart(const ElementAttributes& attributes) {
  // Cleared before the lookups, so that a goal left out below does not pass its conditions to the
  // goal before it.
  gCurrentGoal = nullptr;
  GoalTag* start = FindOfRead(gReadState.goal_tags, &gGoalTagIndex, &gIndexedGoalTags,
                              ReadId(attributes.Get("start-point"), 1));
  GoalTag* end = FindOfRead(gReadState.goal_tags, &gGoalTagIndex, &gIndexedGoalTags,
                            ReadId(attributes.Get("end-point"), 1));
  if (start == nullptr || end == nullptr) {
    std::fprintf(stderr, "Warning: goal \"%s\" names a missing goal tag; left out.\n",
                 OrEmpty(attributes.Get("goal-name")));
    return;
  }
  gCurrentGoal =
      new Goal(start, end, OrEmpty(attributes.Get("goal-name")), attributes.Get("description"));
  // The goal joins the list before its conditions are known; GoalEnd adds them later to the same
  // object through gCurrentGoal.
  GoalList::Instance()->AddGoal(gCurrentGoal);
}

void GoalEnd() {
  Goal* goal = gCurrentGoal;
  gCurrentGoal = nullptr;
  if (goal == nullptr) {
    // As in ResponsibilityEnd, the conditions of a goal that was left out are taken and dropped so
    // the next owner does not get them.
    TakePendingConditions(kPrecondition);
    TakePendingConditions(kPostcondition);
    return;
  }
  AttachConditions([goal](const std::string& text) { goal->AddPrecondition(text.c_str()); },
                   [goal](const std::string& text) { goal->AddPostcondition(text.c_str()); });
}

void GoalListEnd() {
  gReadState.goal_tags.clear();
  gGoalTagIndex.clear();
  gIndexedGoalTags = 0;
}

// ---- UCM sets ---------------------------------------------------------------------------------

void UcmSetStart(const ElementAttributes& attributes) {
  // A set may have no primary map: it keeps none. One that names a map the design lacks keeps
  // its members all the same.
  const char* primary_id = attributes.Get("primary-map-id");
  // A missing attribute and an unknown map both give null; the test below tells them apart, so
  // only the unknown map causes a warning.
  Map* primary = primary_id != nullptr ? FindMap(ReadId(primary_id, 1)) : nullptr;
  if (primary_id != nullptr && primary == nullptr) {
    std::fprintf(stderr,
                 "Warning: UCM set \"%s\" names a missing primary map; it is read without one.\n",
                 OrEmpty(attributes.Get("name")));
  }
  gCurrentUcmSet =
      new UcmSet(OrEmpty(attributes.Get("name")), primary, attributes.Get("description"));
  UcmSet::InsertSorted(gCurrentUcmSet);
}

void UcmSetElementStart(const ElementAttributes& attributes) {
  if (gCurrentUcmSet == nullptr) return;
  Map* map = FindMap(ReadId(attributes.Get("map-id"), 1));
  // A map is a member once; a second entry would leave a dangling member when the map goes.
  if (map == nullptr || map->UcmSets()->Includes(gCurrentUcmSet)) return;
  gCurrentUcmSet->AddMap(map, attributes.Get("comment"));
}

// ---- Scenarios ------------------------------------------------------------------------------

Start* FindStart(const char* map_id, const char* start_id) {
  if (map_id == nullptr || start_id == nullptr) return nullptr;
  Map* map = FindMap(ReadId(map_id, 1));
  if (map == nullptr) return nullptr;
  auto found = gStartIndex.find(map);
  // A map is indexed once per read. Start points added to it afterwards would not be found, so
  // scenarios have to follow the maps they name.
  if (found == gStartIndex.end()) {
    found = gStartIndex.emplace(map, std::unordered_map<int, Start*>()).first;
    Cltn<Hyperedge*>* elements = map->GetHypergraph()->Edges();
    for (elements->Reset(); !elements->IsDone(); elements->Advance()) {
      // The cast picks the start points out of the map's elements. Should two have the same load
      // id, the first in the list is kept.
      if (auto* start = dynamic_cast<Start*>(elements->CurrentItem()))
        found->second.emplace(start->LoadNumber(), start);
    }
  }
  const auto start = found->second.find(ReadId(start_id, 1));
  return start != found->second.end() ? start->second : nullptr;
}

void ScenarioGroupStart(const ElementAttributes& attributes) {
  // A new group has no scenario yet; without this, stray children would go to the last scenario of
  // the group before.
  gCurrentScenario = nullptr;
  gCurrentScenarioGroup =
      ScenarioList::AddGroup(OrEmpty(attributes.Get("name")), attributes.Get("description"));
}

void ScenarioDefinitionStart(const ElementAttributes& attributes) {
  gCurrentScenario = nullptr;
  if (gCurrentScenarioGroup == nullptr) return;
  gCurrentScenario = gCurrentScenarioGroup->AddScenario(OrEmpty(attributes.Get("name")),
                                                        attributes.Get("description"));
  // Older files name one start point on the definition itself.
  gCurrentScenario->AddStartPoint(FindStart(attributes.Get("map-id"), attributes.Get("start-id")));
}

void ScenarioStartStart(const ElementAttributes& attributes) {
  if (gCurrentScenario == nullptr) return;
  Start* start = FindStart(attributes.Get("map-id"), attributes.Get("start-id"));
  // Only the start point is lost: the scenario keeps its other start points and values.
  if (start == nullptr) {
    std::fprintf(stderr, "Warning: scenario \"%s\" names a missing start point; left out.\n",
                 gCurrentScenario->GetName());
    return;
  }
  gCurrentScenario->AddStartPoint(start);
}

// "variable-init" and "postcondition": the variable and "T" or "F".
void ScenarioValueStart(const ElementAttributes& attributes, bool postcondition) {
  if (gCurrentScenario == nullptr) return;
  // Translated before the existence test, because the variable is known to the design by its new
  // id and not by the file's.
  const int id = RemapVariableId(ReadId(attributes.Get("variable-id"), 2));
  if (BooleanVariable::GetVariable(id) == nullptr) {
    std::fprintf(stderr, "Warning: scenario \"%s\" names a missing variable; left out.\n",
                 gCurrentScenario->GetName());
    return;
  }
  const char* value = attributes.Get("value");
  // Only the first character counts, so "T" and "True" both give 1; anything else, a missing value
  // included, gives 0.
  const int truth = value != nullptr && value[0] == 'T' ? 1 : 0;
  if (postcondition) {
    gCurrentScenario->AddPostcondition(id, truth);
  } else {
    gCurrentScenario->AddVariableInit(id, truth);
  }
}

}  // namespace

void RegisterSectionHandlers() {
  RegisterStartHandler("ucm-design", DesignStart);
  RegisterEndHandler("ucm-design", DesignEnd);
  // "response-time-requirements" and "goal-list" are given end handlers further down, which clear
  // the points collected for them.
  for (const char* container :
       {"device-directory", "data-store-directory", "data-store-spec", "service-request-spec",
        "variable-operation-list", "variable-operations", "component-specification",
        "path-variable-list", "control-variable-list", "response-time-requirements",
        "agent-annotations", "goal-list", "ucm-sets"}) {
    RegisterStartHandler(container, Nothing);
  }
  RegisterStartHandler("device", DeviceStart);
  RegisterStartHandler("data-store", DataStoreStart);
  RegisterStartHandler("access-mode", AccessModeStart);

  // Two names for the same section; both must switch the flag, or the requests inside would go to
  // a stub.
  for (const char* specification : {"responsibility-specification", "responsibility-spec"}) {
    RegisterStartHandler(specification, ResponsibilitySpecificationStart);
    RegisterEndHandler(specification, ResponsibilitySpecificationEnd);
  }
  RegisterStartHandler("responsibility", ResponsibilityStart);
  RegisterEndHandler("responsibility", ResponsibilityEnd);
  RegisterStartHandler("data-store-access", DataStoreAccessStart);
  RegisterStartHandler("dynamic-resp", DynamicResponsibilityStart);
  RegisterStartHandler("service-request", ServiceRequestStart);
  RegisterStartHandler("variable-operation", VariableOperationStart);
  RegisterStartHandler("variable-set", VariableOperationStart);

  RegisterStartHandler("triggering-event-list", TriggeringEventsStart);
  RegisterStartHandler("resulting-event-list", ResultingEventsStart);
  RegisterStartHandler("precondition-list", PreconditionsStart);
  RegisterStartHandler("postcondition-list", PostconditionsStart);
  // Both entry names share one handler; the kind comes from the list element around them.
  RegisterStartHandler("event", AddPendingCondition);
  RegisterStartHandler("condition", AddPendingCondition);

  RegisterStartHandler("boolean-variable", BooleanVariableStart);

  RegisterStartHandler("component", ComponentStart);
  RegisterStartHandler("regular", RegularStart);
  RegisterStartHandler("pool", PoolStart);

  RegisterStartHandler("response-time-req", ResponseTimeRequirementStart);
  RegisterEndHandler("response-time-requirements", ResponseTimeRequirementsEnd);
  RegisterStartHandler("goal", GoalStart);
  RegisterEndHandler("goal", GoalEnd);
  RegisterEndHandler("goal-list", GoalListEnd);

  RegisterStartHandler("ucm-set", UcmSetStart);
  RegisterStartHandler("ucm-set-elem", UcmSetElementStart);

  RegisterStartHandler("scenario-list", Nothing);
  RegisterStartHandler("scenario-group", ScenarioGroupStart);
  RegisterStartHandler("scenario-definition", ScenarioDefinitionStart);
  RegisterStartHandler("scenario-start", ScenarioStartStart);
  RegisterStartHandler("variable-init",
                       [](const ElementAttributes& a) { ScenarioValueStart(a, false); });
  // One value of a scenario, not to be confused with "postcondition-list", which holds condition
  // texts for responsibilities and goals.
  RegisterStartHandler("postcondition",
                       [](const ElementAttributes& a) { ScenarioValueStart(a, true); });
}

// Has to run after ResetSectionReadState, which empties these tables, and before the first
// imported element is read. Names taken later would include the import's own, and the file would
// clash with itself.
void PrepareImportNames() {
  Cltn<Responsibility*>* responsibilities = ResponsibilityManager::Instance()->Responsibilities();
  for (responsibilities->Reset(); !responsibilities->IsDone(); responsibilities->Advance()) {
    // When several responsibilities share a name, the first in the list is the one a clash is
    // resolved to; the components below follow the same rule.
    gExistingResponsibilities.emplace(responsibilities->CurrentItem()->Name(),
                                      responsibilities->CurrentItem()->Id());
  }
  if (gComponentManager == nullptr) return;
  Cltn<Component*>* components = gComponentManager->Components();
  for (components->Reset(); !components->IsDone(); components->Advance()) {
    gExistingComponents.emplace(components->CurrentItem()->Name(), components->CurrentItem()->Id());
  }
}

// The pointers dropped here are only borrowed, so nothing is deleted.
void ResetSectionReadState() {
  gExistingResponsibilities.clear();
  gExistingComponents.clear();
  // A read that stopped before its root closed would leave this above 0; the next root would then
  // pass for a nested one and not clear the design.
  gDesignDepth = 0;
  gCurrentGoal = nullptr;
  gCurrentUcmSet = nullptr;
  gCurrentScenarioGroup = nullptr;
  gCurrentScenario = nullptr;
  // Keyed by map address, so an entry kept past its map could be taken for that of a new map at
  // the same address.
  gStartIndex.clear();
  gTimestampIndex.clear();
  gGoalTagIndex.clear();
  gIndexedTimestamps = 0;
  gIndexedGoalTags = 0;
}

// Sets each count to zero and then adds up the uses in maps, scenarios and responsibilities. It
// must run once all of these are in their final state; because it starts from zero, running it
// again gives the same counts.
void RecountVariableReferences() {
  // Counted here by id, not through the variables' own linear lookups, so that a large design
  // recounts in one pass.
  std::unordered_map<int, BooleanVariable*> by_id;
  for (gBooleanVariables.Reset(); !gBooleanVariables.IsDone(); gBooleanVariables.Advance()) {
    BooleanVariable* variable = gBooleanVariables.CurrentItem();
    by_id.emplace(variable->Id(), variable);
    while (variable->ReferenceCount() > 0) variable->DecrementReferenceCount();
  }
  // An id that matches no variable is passed over, so a text naming an unknown variable does no
  // harm to the count.
  const auto count_id = [&by_id](int id) {
    const auto found = by_id.find(id);
    if (found != by_id.end()) found->second->IncrementReferenceCount();
  };
  // Each variable once per stored text, as the editor counts them.
  const auto count_text = [&count_id](const char* stored) {
    if (stored == nullptr) return;
    std::vector<int> seen;
    // Finds each "bv" followed by a digit or a minus sign. In a text that names bv3, bv12 and bv3
    // again, variables 3 and 12 each gain one reference.
    for (const char* p = stored; *p != '\0';) {
      // The tests run left to right and stop at the first mismatch, so p[1] and p[2] are never
      // read beyond the closing zero.
      if (p[0] != 'b' || p[1] != 'v' || !((p[2] >= '0' && p[2] <= '9') || p[2] == '-')) {
        ++p;
        continue;
      }
      // The id is read while p is still at the "b"; p then moves past prefix, sign and digits, so
      // bv12 is not looked at again as a shorter number.
      const int id = ReadId(p, 2);
      p += 2;
      if (*p == '-') ++p;
      while (*p >= '0' && *p <= '9') ++p;
      // `seen` is made anew for each text, so repeats are folded within one text only, not across
      // the design.
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.push_back(id);
      count_id(id);
    }
  };
  // Walked by the lists' cursors: positional access starts from the front every time.
  if (gDisplayManager != nullptr) {
    Cltn<Map*>* maps = gDisplayManager->GetMaps();
    for (maps->Reset(); !maps->IsDone(); maps->Advance()) {
      Cltn<Hyperedge*>* elements = maps->CurrentItem()->GetHypergraph()->Edges();
      for (elements->Reset(); !elements->IsDone(); elements->Advance()) {
        Hyperedge* element = elements->CurrentItem();
        // Only starts, waits and timers (waiting places), or-forks and stubs hold conditions:
        // the others are passed over without a cast.
        const int type = element->EdgeType();
        // The type test only saves casts; the cast that follows still decides whether the element
        // is used.
        if (type == kEdgeStart || type == kEdgeWait || type == kEdgeTimer) {
          if (auto* place = dynamic_cast<WaitingPlace*>(element)) count_text(place->Guard());
        } else if (type == kEdgeOrFork) {
          if (auto* fork = dynamic_cast<OrFork*>(element)) {
            Cltn<BranchCharacteristic*>* branches = fork->Branches();
            for (branches->Reset(); !branches->IsDone(); branches->Advance())
              count_text(branches->CurrentItem()->Condition());
          }
        } else if (type == kEdgeStub) {
          if (auto* stub = dynamic_cast<Stub*>(element)) {
            Cltn<PluginBinding*>* bindings = stub->Bindings();
            for (bindings->Reset(); !bindings->IsDone(); bindings->Advance())
              count_text(bindings->CurrentItem()->Condition());
          }
        }
      }
    }
  }
  // Each pair of a scenario holds one reference on its variable.
  Cltn<ScenarioGroup*>* groups = ScenarioList::Groups();
  for (groups->Reset(); !groups->IsDone(); groups->Advance()) {
    Cltn<ScenarioDefinition*>* scenarios = groups->CurrentItem()->Scenarios();
    for (scenarios->Reset(); !scenarios->IsDone(); scenarios->Advance()) {
      // Pairs are not folded as texts are: a variable with both an initial value and a
      // postcondition in one scenario gains two references.
      for (Cltn<VariableValue*>* pairs : {scenarios->CurrentItem()->VariableInits(),
                                          scenarios->CurrentItem()->Postconditions()}) {
        for (pairs->Reset(); !pairs->IsDone(); pairs->Advance()) {
          if (BooleanVariable* variable = pairs->CurrentItem()->Variable())
            count_id(variable->Id());
        }
      }
    }
  }
  Cltn<Responsibility*>* responsibilities = ResponsibilityManager::Instance()->Responsibilities();
  for (responsibilities->Reset(); !responsibilities->IsDone(); responsibilities->Advance()) {
    Cltn<VariableOperation*>* operations = responsibilities->CurrentItem()->VariableOperations();
    for (operations->Reset(); !operations->IsDone(); operations->Advance()) {
      VariableOperation* operation = operations->CurrentItem();
      // The assigned variable counts once for the operation and again if its own expression names
      // it. Assigning variable 3 an expression that mentions bv3 twice thus adds two: one here and
      // one from the text.
      count_id(operation->VariableId());
      count_text(operation->StoredExpression());
    }
  }
}
