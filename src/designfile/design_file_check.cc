/*
 * Checks a design file element by element, in document order, for nesting, id ranges, references
 * and connection limits, without building the design. Start pushes a frame for the element and
 * tests its attributes against what earlier elements left in the shared State; End pops the frame
 * and drops records that later sections no longer need. References are resolved at once, so a
 * definition has to come before its use. The first fault ends the check: later Start and End calls
 * return without doing anything. Finish belongs after the last End, because it finds a missing
 * document element and elements left open. The text of the reason is put together when it is first
 * asked for.
 */
#include "designfile/design_file_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collections/flat_table.h"
#include "collections/number_text.h"
#include "designfile/element_name_table.h"

namespace {

// Every element of the format. The order is of no consequence.
enum Kind : int {
  // Not an index: the tables by kind have no entry for it, so StartElement tests for it before it
  // takes a parent's name.
  kRoot = -1,  // the parent of the document element
  kUcmDesign = 0,
  kDeviceDirectory,
  kDevice,
  kDataStoreDirectory,
  kDataStore,
  kAccessMode,
  kRootMaps,
  kPluginMaps,
  kModel,
  kResponsibilitySpecification,
  kResponsibility,
  kDataStoreSpec,
  kDataStoreAccess,
  kDynamicResp,
  kPathSpec,
  kPathLabelList,
  kPathLabel,
  kHypergraph,
  kHyperedge,
  // First of the path elements. IsPathKind and the owners of the condition lists treat kStart to
  // kLoop as one range, so a path element's kind belongs between these two and other kinds stay
  // outside.
  kStart,
  kWaitingPlace,
  kEndPoint,
  kResponsibilityRef,
  kJoin,
  kFork,
  kSynchronization,
  kStub,
  kEmptySegment,
  kTimestampPoint,
  kConnect,
  kGoalTag,
  kAbort,
  // Last of the range of path elements that begins with kStart.
  kLoop,
  kTriggeringEventList,
  kResultingEventList,
  kEvent,
  kPreconditionList,
  kPostconditionList,
  kCondition,
  kStubEntryList,
  kStubEntry,
  kStubExitList,
  kStubExit,
  kHyperedgeConnection,
  kHyperedgeRef,
  kStructureSpec,
  kComponent,
  kComponentRef,
  kComponentSpecification,
  kResponsibilityList,
  kOtherHyperedgeList,
  kRegular,
  kPool,
  kPluginBindings,
  kPluginBinding,
  kInConnectionList,
  kInConnection,
  kOutConnectionList,
  kOutConnection,
  kPluginPool,
  kResponseTimeRequirements,
  kResponseTimeReq,
  kAgentAnnotations,
  kGoalList,
  kGoal,
  kServiceRequestSpec,
  kServiceRequest,
  kPathBranchingSpec,
  kPathBranchingCharacteristic,
  kEnforceBindings,
  kPathBinding,
  kUcmSets,
  kUcmSet,
  kUcmSetElem,
  kPathVariableList,
  kBooleanVariable,
  kScenarioList,
  kScenarioGroup,
  kScenarioDefinition,
  kScenarioStart,
  kVariableInit,
  kVariableOperationList,
  kVariableOperation,
  kScenarioPostcondition,
  // Sizes the tables by kind, so it has to stay last.
  kKindCount
};

// Larger ids than this are refused: an import adds an offset to the file's ids, and the
// directories count on from the largest id read, so an id near the end of the int range
// would overflow there.
constexpr long long kMaxId = 99999999;
// Positions and sizes, in map units once scaled; the map itself is 2 units wide.
constexpr double kMaxPosition = 1000.0;
// Times, probabilities, lengths: they are kept as floats.
constexpr double kMaxReal = kLargestDesignNumber;
// Far beyond what the writer nests (about ten levels).
constexpr int kMaxDepth = 48;
// The root's "width" gives the position scale (width / 660).
constexpr long long kMaxWidth = 66000;
// Format versions up to this one give components their own placement on the current map.
constexpr int kLastOldComponentVersion = 16;

// The rules of nesting. Several element names may share one kind; `names` then holds the first one
// added, which is the one the messages quote.
struct ElementTable {
  ElementNameTable<Kind> kinds;            // the names are the literals below
  std::vector<std::vector<Kind>> parents;  // by kind
  std::vector<const char*> names;          // by kind
};

// Relies on the order of the enum: the 14 kinds from kStart to kLoop and no others.
bool IsPathKind(int kind) { return kind >= kStart && kind <= kLoop; }

// Builds the table at the first call and keeps it for the life of the program. It is never
// deleted, so it stays usable while other static objects are being destroyed.
const ElementTable& Table() {
  static const ElementTable* table = [] {
    auto* t = new ElementTable;
    // Sized before the first add, which indexes both vectors by kind.
    t->parents.resize(kKindCount);
    t->names.resize(kKindCount, "");
    auto add = [t](const char* name, Kind kind, std::vector<Kind> parents) {
      if (!t->kinds.Contains(name)) t->kinds.At(name) = kind;
      // The first name wins: "responsibility-spec" is added second, so a message about that kind
      // says "responsibility-specification".
      if (t->names[kind][0] == '\0') t->names[kind] = name;
      // The last add of a kind replaces its parents, so a second name for a kind has to repeat the
      // full list of the first.
      t->parents[kind] = std::move(parents);
    };
    add("ucm-design", kUcmDesign, {kRoot});
    add("device-directory", kDeviceDirectory, {kUcmDesign});
    add("device", kDevice, {kDeviceDirectory});
    add("data-store-directory", kDataStoreDirectory, {kUcmDesign});
    add("data-store", kDataStore, {kDataStoreDirectory});
    add("access-mode", kAccessMode, {kDataStoreDirectory});
    add("root-maps", kRootMaps, {kUcmDesign});
    add("plugin-maps", kPluginMaps, {kUcmDesign});
    add("model", kModel, {kRootMaps, kPluginMaps});
    add("responsibility-specification", kResponsibilitySpecification, {kUcmDesign});
    add("responsibility-spec", kResponsibilitySpecification, {kUcmDesign});
    add("responsibility", kResponsibility, {kResponsibilitySpecification});
    add("data-store-spec", kDataStoreSpec, {kResponsibility});
    add("data-store-access", kDataStoreAccess, {kDataStoreSpec});
    add("dynamic-resp", kDynamicResp, {kResponsibility});
    add("path-spec", kPathSpec, {kModel});
    add("path-label-list", kPathLabelList, {kPathSpec});
    add("path-label", kPathLabel, {kPathLabelList});
    add("hypergraph", kHypergraph, {kPathSpec});
    add("hyperedge", kHyperedge, {kHypergraph});
    add("start", kStart, {kHyperedge});
    add("waiting-place", kWaitingPlace, {kHyperedge});
    add("end-point", kEndPoint, {kHyperedge});
    add("responsibility-ref", kResponsibilityRef, {kHyperedge});
    add("join", kJoin, {kHyperedge});
    add("fork", kFork, {kHyperedge});
    add("synchronization", kSynchronization, {kHyperedge});
    add("stub", kStub, {kHyperedge});
    add("empty-segment", kEmptySegment, {kHyperedge});
    add("timestamp-point", kTimestampPoint, {kHyperedge});
    add("connect", kConnect, {kHyperedge});
    add("goal-tag", kGoalTag, {kHyperedge});
    add("abort", kAbort, {kHyperedge});
    add("loop", kLoop, {kHyperedge});
    // Condition lists wait for the next owner that takes them, so any path element, a
    // responsibility or a goal may hold them.
    std::vector<Kind> owners = {kResponsibility, kGoal};
    // Adds the 14 path elements to the two owners above. A path kind placed outside the range
    // would not be allowed to hold these lists.
    for (int kind = kStart; kind <= kLoop; ++kind) owners.push_back(static_cast<Kind>(kind));
    add("triggering-event-list", kTriggeringEventList, owners);
    add("resulting-event-list", kResultingEventList, owners);
    add("precondition-list", kPreconditionList, owners);
    add("postcondition-list", kPostconditionList, owners);
    const std::vector<Kind> lists = {kTriggeringEventList, kResultingEventList, kPreconditionList,
                                     kPostconditionList};
    add("event", kEvent, lists);
    add("condition", kCondition, lists);
    add("stub-entry-list", kStubEntryList, {kStub});
    add("stub-entry", kStubEntry, {kStubEntryList});
    add("stub-exit-list", kStubExitList, {kStub});
    add("stub-exit", kStubExit, {kStubExitList});
    add("hyperedge-connection", kHyperedgeConnection, {kHypergraph});
    // Only inside a hyperedge-connection does this reference make a connection. In the other two
    // lists it just has to name an element of the map.
    add("hyperedge-ref", kHyperedgeRef,
        {kHyperedgeConnection, kResponsibilityList, kOtherHyperedgeList});
    add("structure-spec", kStructureSpec, {kModel});
    // Old formats place components on the map as well; Start checks the version.
    add("component", kComponent, {kComponentSpecification, kStructureSpec, kModel, kComponent});
    add("component-ref", kComponentRef, {kStructureSpec});
    add("component-specification", kComponentSpecification, {kUcmDesign});
    add("responsibility-list", kResponsibilityList, {kComponentRef});
    add("other-hyperedge-list", kOtherHyperedgeList, {kComponentRef});
    add("regular", kRegular, {kComponent});
    add("pool", kPool, {kComponent});
    add("plugin-bindings", kPluginBindings, {kUcmDesign});
    add("plugin-binding", kPluginBinding, {kPluginBindings});
    add("in-connection-list", kInConnectionList, {kPluginBinding});
    add("in-connection", kInConnection, {kInConnectionList});
    add("out-connection-list", kOutConnectionList, {kPluginBinding});
    add("out-connection", kOutConnection, {kOutConnectionList});
    add("plugin-pool", kPluginPool, {kPluginBindings});
    add("response-time-requirements", kResponseTimeRequirements, {kUcmDesign});
    add("response-time-req", kResponseTimeReq, {kResponseTimeRequirements});
    add("agent-annotations", kAgentAnnotations, {kUcmDesign});
    add("goal-list", kGoalList, {kAgentAnnotations});
    add("goal", kGoal, {kGoalList});
    // A stub's writer puts its service requests inside its exit list.
    add("service-request-spec", kServiceRequestSpec,
        {kResponsibility, kStub, kStubEntryList, kStubExitList});
    add("service-request", kServiceRequest, {kServiceRequestSpec});
    add("path-branching-spec", kPathBranchingSpec, {kHypergraph});
    add("path-branching-characteristic", kPathBranchingCharacteristic, {kPathBranchingSpec});
    add("enforce-bindings", kEnforceBindings, {kHypergraph});
    add("path-binding", kPathBinding, {kEnforceBindings});
    add("ucm-sets", kUcmSets, {kUcmDesign});
    add("ucm-set", kUcmSet, {kUcmSets});
    add("ucm-set-elem", kUcmSetElem, {kUcmSet});
    add("path-variable-list", kPathVariableList, {kUcmDesign});
    add("control-variable-list", kPathVariableList, {kUcmDesign});
    add("boolean-variable", kBooleanVariable, {kPathVariableList});
    add("scenario-list", kScenarioList, {kUcmDesign});
    add("scenario-group", kScenarioGroup, {kScenarioList});
    add("scenario-definition", kScenarioDefinition, {kScenarioGroup});
    add("scenario-start", kScenarioStart, {kScenarioDefinition});
    add("variable-init", kVariableInit, {kScenarioDefinition});
    add("postcondition", kScenarioPostcondition, {kScenarioDefinition});
    add("variable-operation-list", kVariableOperationList, {kResponsibility});
    add("variable-operations", kVariableOperationList, {kResponsibility});
    add("variable-operation", kVariableOperation, {kVariableOperationList});
    add("variable-set", kVariableOperation, {kVariableOperationList});
    return t;
  }();
  return *table;
}

// Walks an array of alternating names and values that ends with a null name. Null means the
// attribute is absent, which callers treat differently from a present but empty value; a null
// array counts as having no attributes.
const char* Attribute(const char** attributes, const char* name) {
  for (int i = 0; attributes != nullptr && attributes[i] != nullptr; i += 2) {
    if (std::strcmp(attributes[i], name) == 0) return attributes[i + 1];
  }
  return nullptr;
}

// A value as the reason quotes it: on one line and short.
std::string Shown(const char* value) {
  // Counted in bytes: a value of 40 bytes is shown whole, one of 41 as its first 40 and "...".
  constexpr std::size_t kLongest = 40;
  std::string shown;
  for (const char* p = value; *p != '\0'; ++p) {
    if (shown.size() == kLongest) return shown + "...";
    // The cast matters where char is signed: bytes from 0x80 up would be negative there, count as
    // less than 0x20 and turn into question marks.
    shown += static_cast<unsigned char>(*p) < 0x20 ? '?' : *p;
  }
  return shown;
}

// The value of whatever attribute comes first. Its name is not looked at, so the attribute name a
// caller puts in a message is the expected one and may differ from the file's.
const char* FirstAttribute(const char** attributes) {
  return attributes != nullptr && attributes[0] != nullptr ? attributes[1] : nullptr;
}

// What the check records of every element and connection of a design is kept in one flat table
// per map (collections/flat_table.h): one allocation per record would cost more than the check
// itself.

std::uint64_t PairKey(int a, int b) {
  // Puts a in the upper and b in the lower 32 bits: (1, 2) gives 0x0000000100000002. The order
  // counts, so h1 to h2 and h2 to h1 are two keys. Going through uint32_t keeps a negative b from
  // spreading its sign over the upper half.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
}

// What the check keeps of one path element, all in one entry: a design holds many.
struct ElementInfo {
  int kind = kHyperedge;  // of its kind element (kHyperedge until read)
  int inputs = 0;         // connections into and out of it
  int outputs = 0;
  int first_target = -1;  // the element it was connected to first; -1 none yet
  int first_source = -1;  // the element first connected to it; -1 none yet
};

// What the sections after a map may still ask of one of its path elements.
struct ClosedElement {
  int id = 0;
  int kind = kHyperedge;
  int first_target = -1;
  int first_source = -1;
};

// The key of a stub's entry or exit in its map's table: the stub and the "si" or "so" number.
std::uint64_t StubNodeKey(int stub, int number, bool exit) {
  // Entries get even and exits odd numbers, so both fit in one table: si3 becomes 6 and so3
  // becomes 7. The largest id, 99999999, becomes at most 199999999, which still fits an int.
  return PairKey(stub, static_cast<int>(static_cast<unsigned>(number) * 2u + (exit ? 1u : 0u)));
}

// The labels, component references and stub nodes outlive Close. Plug-in bindings look up the stub
// nodes of closed maps, and a component of an old format may still be placed on the last map after
// it ended.
struct MapInfo {
  int id = 0;
  // While the map is read: its elements by "h" id and its connections by PairKey of source and
  // target. Once it is closed only its elements' kinds and first neighbours are asked for (by
  // plug-in bindings and scenario definitions): they are kept, sorted by id, in a table of their
  // own, and the rest goes, so that a design of many maps is not checked with the tables of all of
  // them at once.
  FlatTable<ElementInfo> elements;
  // Only the presence of a key counts; the bool itself is not read.
  FlatTable<bool> connections;
  std::vector<ClosedElement> closed;
  bool is_closed = false;
  std::unordered_set<int> labels;
  std::unordered_set<int> component_refs;
  FlatTable<int> stub_nodes;  // by StubNodeKey: the element outside the stub

  // Answers the same way before and after Close, so callers need not know whether the map is still
  // open. `out` is written only when the element exists.
  bool Find(int element, ClosedElement* out) {
    if (!is_closed) {
      const ElementInfo* info = elements.Find(static_cast<std::uint32_t>(element));
      if (info == nullptr) return false;
      *out = {element, info->kind, info->first_target, info->first_source};
      return true;
    }
    // Needs `closed` sorted by id, as Close leaves it.
    const auto found =
        std::lower_bound(closed.begin(), closed.end(), element,
                         [](const ClosedElement& entry, int id) { return entry.id < id; });
    // The search gives the first id that is not smaller: with ids 2, 5 and 9, asking for 4 lands
    // on 5, so the id has to be compared.
    if (found == closed.end() || found->id != element) return false;
    *out = *found;
    return true;
  }

  // Called when the model element ends. From then on `elements` and `connections` are empty, so
  // code that uses them directly, such as Connect and the path-binding check, may run only while
  // the map is open. A second call does nothing.
  void Close() {
    if (is_closed) return;
    is_closed = true;
    closed.reserve(elements.Size());
    elements.ForEach([this](std::uint64_t key, const ElementInfo& info) {
      // The keys were made from non-negative int ids, so the cast gives back the same id.
      closed.push_back({static_cast<int>(key), info.kind, info.first_target, info.first_source});
    });
    // Puts the entries in the order that the binary search in Find depends on.
    std::sort(closed.begin(), closed.end(),
              [](const ClosedElement& a, const ClosedElement& b) { return a.id < b.id; });
    // Freed only now that the kinds and first neighbours have been copied out.
    elements.Release();
    connections.Release();
  }
};

// One open element. Children read what their parent stored here, for instance the source of a
// connection, so a frame has to be filled before its children start. `map` and `submap` are
// indexes into State::maps, not "m" ids.
struct Frame {
  int kind = kRoot;
  long long line = 0;          // the element's place
  int id = 0;                  // hyperedge, stub, connection source, component: the id they carry
  int map = -1;                // model: its map; plugin-binding: the parent map
  int submap = -1;             // plugin-binding
  bool has_kind = false;       // hyperedge: its kind element was read
  bool has_path_spec = false;  // model
  bool has_structure_spec = false;  // model
  bool has_label_list = false;      // path-spec
  bool has_hypergraph = false;      // path-spec
};

}  // namespace

// Everything one check remembers. `refused` and the sets of defined ids are never reset, so one
// DesignFileCheck serves one file.
struct DesignFileCheck::State {
  bool refused = false;
  std::string reason;
  bool root_seen = false;
  // Stays 0 when the file gives no "dtd-version", which makes the file count as one of the old
  // formats.
  int version = 0;
  // Width divided by 660 in whole numbers: 1320 gives 2 and 1000 gives 1. A width below 660 gives
  // 0, which Position treats as 1.
  long long scale = 1;
  long long line = 0;  // the place of the element being checked; negative: none
  // Turns a place given to Start into a line number. Without one the place itself is printed as
  // the line.
  std::function<long long(long long)> line_finder;
  std::string fault;  // what the first fault was, at `fault_place`
  long long fault_place = 0;

  // The open elements, the document element first and the innermost last. When an element's
  // attributes are checked, its own frame is already on top and its parent's is one below.
  std::vector<Frame> stack;
  // In file order; Frame and map_index refer to maps by their index here, so entries are added at
  // the end and never removed. Holding them by pointer keeps a MapInfo at its address while the
  // vector grows.
  std::vector<std::unique_ptr<MapInfo>> maps;
  std::unordered_map<int, int> map_index;  // "m" id -> index in maps
  int last_map = -1;                       // the map that the last "model" started

  // Ids defined so far in the whole file. They are kept to the end, unlike the lists below.
  std::unordered_set<int> components, responsibilities, devices, data_stores, access_modes,
      variables;
  // The reader's lists of this read, emptied by the end of the sections that use them.
  std::unordered_map<int, int> stub_records;  // stub id -> map index of the first stub with it
  std::unordered_set<int> plugin_pools, timestamps, goal_tags;
  std::unordered_set<int> set_members;  // of the current UCM set
  int highest_stub_node = -1;           // "si" or "so" number of a stub entry or exit

  // The reason names the line, found only now that a fault needs it.
  void Refuse(const std::string& what) {
    // Only the first fault is kept, so a caller may go on checking after a refusal without
    // spoiling the reason. `line` has to hold the right place before this is called.
    if (refused) return;
    refused = true;
    fault = what;
    fault_place = line;
  }

  const std::string& Reason() {
    // Empty until something is refused. Once made, the text is kept, so the line finder is asked
    // at most once.
    if (!refused || !reason.empty()) return reason;
    long long at = 0;
    if (fault_place >= 0) at = line_finder ? line_finder(fault_place) : fault_place;
    reason = "line " + std::to_string(at) + ": " + fault;
    return reason;
  }

  Frame& Top() { return stack.back(); }
  // The innermost open element of this kind, the top one included; null when none is open. The
  // pointer leads into the stack and does not outlive the next push.
  Frame* Nearest(int kind) {
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (it->kind == kind) return &*it;
    }
    return nullptr;
  }
  // Null outside a model. The cases in StartElement that use the map without a test belong to
  // elements whose permitted parents all lead up to a model, so adding a parent elsewhere would
  // break them.
  MapInfo* CurrentMap() {
    Frame* model = Nearest(kModel);
    return model != nullptr && model->map >= 0 ? maps[model->map].get() : nullptr;
  }
  // Finds maps that are still open as well as closed ones, but no map that comes later in the
  // file.
  MapInfo* MapById(int id) {
    const auto found = map_index.find(id);
    return found != map_index.end() ? maps[found->second].get() : nullptr;
  }

  // ---- Values

  // An id as the reader takes it: `prefix` characters skipped, then a signed decimal number.
  // False (and refused) when it is absent but `required`, has no digits or is out of range.
  bool Id(const char* element, const char* attribute, const char* value, int prefix, bool required,
          long long min, int* out) {
    if (value == nullptr) {
      // For an optional attribute, false without a refusal means just that it is absent. The
      // result is written to `out` only when this returns true.
      if (required) Refuse(std::string("\"") + element + "\" lacks its \"" + attribute + "\"");
      return false;
    }
    const std::size_t length = std::strlen(value);
    // The prefix is skipped unread: with a prefix of 1, "h12" and "x12" both give 12. A value
    // shorter than the prefix leaves p at its end, where the digit test below refuses it instead
    // of reading past the text.
    const char* p =
        value +
        (length < static_cast<std::size_t>(prefix) ? length : static_cast<std::size_t>(prefix));
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    // Blanks are not skipped here, unlike in Integer, so a space before the number is refused.
    if (*p < '0' || *p > '9') {
      Refuse(std::string("\"") + element + "\" has \"" + attribute + "\" \"" + Shown(value) +
             "\", which is not an id");
      return false;
    }
    long long number = 0;
    // Stops at the first character that is no digit; "h12abc" gives 12.
    for (; *p >= '0' && *p <= '9'; ++p) {
      number = number * 10 + (*p - '0');
      // Leaves the loop at the first value above the limit, at most 999999999, so a long row of
      // digits cannot overflow.
      if (number > kMaxId) break;
    }
    if (negative) number = -number;
    // The sign is already applied, so min decides about negative ids: with min -1 the value "-1"
    // behind the prefix passes, with min 0 it is refused.
    if (number > kMaxId || number < min) {
      Refuse(std::string("\"") + element + "\" has \"" + attribute + "\" \"" + Shown(value) +
             "\", an id out of range");
      return false;
    }
    *out = static_cast<int>(number);
    return true;
  }

  // An integer as the reader's conversion takes it (a text without digits reads as 0); 0 when it
  // is absent or refused.
  int Integer(const char* element, const char* attribute, const char* value, long long min,
              long long max) {
    // An absent value returns 0 without being compared with the range.
    if (value == nullptr) return 0;
    const char* p = value;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long long number = 0;
    bool too_long = false;
    // Text after the digits is ignored and no digits at all leave 0, so "12px" gives 12 and "abc"
    // gives 0.
    for (; *p >= '0' && *p <= '9'; ++p) {
      number = number * 10 + (*p - '0');
      // Far outside the int range and far below the end of long long, so the loop stops before the
      // number can overflow.
      if (number > 100000000000LL) too_long = true;
      if (too_long) break;
    }
    if (negative) number = -number;
    // The sum is made in long long, so 2147483648 is seen as too large for INT32_MAX instead of
    // wrapping round.
    if (too_long || number < min || number > max) {
      Refuse(std::string("\"") + element + "\" has \"" + attribute + "\" \"" + Shown(value) +
             "\", out of range");
      return 0;
    }
    // Loses nothing, because the callers pass limits that lie within the int range.
    return static_cast<int>(number);
  }

  // A real as the reader converts it (text it cannot convert reads as 0); refused when it is not
  // finite or larger than `bound`.
  void Real(const char* element, const char* attribute, const char* value, double bound) {
    // Gives no value back: this only tests that the text would read as an acceptable number.
    if (value == nullptr) return;
    const char* p = value;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    // from_chars does not accept a leading plus sign.
    if (*p == '+') ++p;
    double number = 0.0;
    const auto result = std::from_chars(p, p + std::strlen(p), number);
    // No number at all reads as 0, which lies within the bound.
    if (result.ec == std::errc::invalid_argument) return;
    // A number too large for a double, such as "1e999", comes back as an error. from_chars also
    // accepts "inf" and "nan", and a NaN would pass the comparison with the bound, hence the test
    // for finite.
    if (result.ec != std::errc() || !std::isfinite(number) || std::fabs(number) > bound) {
      Refuse(std::string("\"") + element + "\" has \"" + attribute + "\" \"" + Shown(value) +
             "\", out of range");
    }
  }

  // The bound applies after scaling, so it is divided by the scale here: a width of 1320 gives
  // scale 2 and allows 500 in the file. A scale of 0 counts as 1, which also avoids dividing by
  // zero.
  void Position(const char* element, const char** attributes, const char* attribute) {
    Real(element, attribute, Attribute(attributes, attribute),
         kMaxPosition / static_cast<double>(scale > 1 ? scale : 1));
  }

  // ---- Definitions and references

  // Adds `id` to `set`; refused when it is there already.
  void Define(std::unordered_set<int>* set, int id, const char* prefix, const char* scope) {
    // insert reports whether the id is new, so one lookup both tests and records it.
    if (set->insert(id).second) return;
    Refuse("defines " + std::string(prefix) + std::to_string(id) + " twice" + scope);
  }

  // The element's kind, or -1 when the map has no such element. Kinds of elements are 0 or more,
  // so the two cannot be confused.
  int ElementKind(MapInfo* map, int id) {
    ClosedElement found;
    return map->Find(id, &found) ? found.kind : -1;
  }

  // The path element `id` of `map`, of the kind `kind` unless that is -1; refused otherwise.
  bool Element(MapInfo* map, const char* element, int id, int kind) {
    const int found = ElementKind(map, id);
    if (found < 0) {
      Refuse(std::string("\"") + element + "\" names h" + std::to_string(id) + ", which map m" +
             std::to_string(map->id) + " does not define");
      return false;
    }
    // The kind is compared as it is known now; a hyperedge whose kind element has not been read
    // still counts as kHyperedge.
    if (kind >= 0 && found != kind) {
      Refuse(std::string("\"") + element + "\" names h" + std::to_string(id) +
             ", which is not a \"" + Table().names[kind] + "\"");
      return false;
    }
    return true;
  }

  // Returns nothing, so the caller goes on after a refusal; Refuse ignores whatever fault comes
  // after it.
  void Referenced(const std::unordered_set<int>& set, const char* element, const char* prefix,
                  int id, const char* what) {
    if (set.count(id) != 0) return;
    Refuse(std::string("\"") + element + "\" names " + prefix + std::to_string(id) +
           ", which is not " + what);
  }

  // Null always comes with a refusal, for a missing or bad id as well as for an unknown map, so a
  // caller can simply return.
  MapInfo* NamedMap(const char* element, const char** attributes, const char* attribute) {
    int id = 0;
    if (!Id(element, attribute, Attribute(attributes, attribute), 1, true, 0, &id)) return nullptr;
    MapInfo* map = MapById(id);
    if (map == nullptr)
      Refuse(std::string("\"") + element + "\" names m" + std::to_string(id) +
             ", a map the file does not define before it");
    return map;
  }

  // How many connections an element of each kind may have: the path model's elements hold one
  // node per neighbour, and a single-path element with a second neighbour breaks the paths
  // built from them. -1: no limit.
  static int MaxInputs(int kind) {
    // A limit of 1 is the default, so a new kind that may join several paths has to be listed
    // here, and in MaxOutputs for several ways out.
    switch (kind) {
      case kJoin:
      case kSynchronization:
      case kStub:
        return -1;
      case kWaitingPlace:  // its path, and the trigger of a connect
      case kLoop:          // its entry, and the end of its loop-back path
        return 2;
      default:
        return 1;
    }
  }
  static int MaxOutputs(int kind) {
    switch (kind) {
      case kFork:
      case kSynchronization:
      case kStub:
        return -1;
      case kWaitingPlace:  // a timer's timeout path besides its own
      case kLoop:
        return 2;
      default:
        return 1;
    }
  }

  // Records one connection from source to target and tests it against the rules for both kinds.
  // Both elements have to exist and the map has to be open, since its tables are gone after Close.
  void Connect(MapInfo* map, int source, int target) {
    const int from = ElementKind(map, source);
    const int to = ElementKind(map, target);
    // Made only for a refusal: connections are many.
    const auto pair = [source, target] {
      return "h" + std::to_string(source) + " to h" + std::to_string(target);
    };
    bool new_connection = false;
    // A connection of an element to itself is not entered, so new_connection stays false and it
    // shares the refusal below with a repeated pair. The opposite direction is a different key and
    // is not a repeat.
    if (source != target) map->connections.At(PairKey(source, target), &new_connection);
    if (!new_connection) {
      Refuse("connects " + pair() + (source == target ? ", an element to itself" : " twice"));
      return;
    }
    if (to == kStart && from != kConnect) {
      Refuse("connects " + pair() + ": only a connect may lead into a start point");
      return;
    }
    if (from == kEndPoint && to != kConnect) {
      Refuse("connects " + pair() + ": an end point may lead only into a connect");
      return;
    }
    // Both are elements of the map: the caller checked them.
    ElementInfo& from_info = map->elements.At(static_cast<std::uint32_t>(source));
    ElementInfo& to_info = map->elements.At(static_cast<std::uint32_t>(target));
    // Counted only once the pair has proved new. A third element leading into a loop makes
    // in_count 3, above its limit of 2, and is refused, while a fork may lead into any number.
    const int out_count = ++from_info.outputs;
    const int in_count = ++to_info.inputs;
    if (MaxOutputs(from) >= 0 && out_count > MaxOutputs(from)) {
      Refuse("connects " + pair() + ": a \"" + std::string(Table().names[from]) +
             "\" cannot lead into " + std::to_string(out_count) + " elements");
      return;
    }
    if (MaxInputs(to) >= 0 && in_count > MaxInputs(to)) {
      Refuse("connects " + pair() + ": a \"" + std::string(Table().names[to]) +
             "\" cannot follow " + std::to_string(in_count) + " elements");
      return;
    }
    // Kept from the first connection and not replaced by later ones. In and out connections of a
    // plug-in binding compare these neighbours with the stub after the tables of connections are
    // gone.
    if (from_info.first_target < 0) from_info.first_target = target;
    if (to_info.first_source < 0) to_info.first_source = source;
  }

  void StartElement(const char* name, const char** attributes);
  void StartPathElement(Kind kind, const char* name, const char** attributes);
  void EndElement();
};

// Checks the element that gives a hyperedge its kind. StartElement calls it with the new frame
// already on the stack, so the hyperedge is one below the top; path elements have no other
// permitted parent.
void DesignFileCheck::State::StartPathElement(Kind kind, const char* name,
                                              const char** attributes) {
  Frame& hyperedge = stack[stack.size() - 2];
  MapInfo* map = CurrentMap();
  // A second kind element would overwrite the first in the map's table, while connections and
  // references are judged by the one kind stored there.
  if (hyperedge.has_kind) {
    Refuse("hyperedge h" + std::to_string(hyperedge.id) + " holds a second kind element \"" + name +
           "\"");
    return;
  }
  hyperedge.has_kind = true;
  const int id = hyperedge.id;
  // Replaces the kHyperedge put there when the hyperedge started, so later references can ask for
  // a fork, a stub or a start point.
  map->elements.At(static_cast<std::uint32_t>(id)).kind = kind;
  Frame& frame = Top();
  // The kind element carries the hyperedge's id as well: the entries and exits of a stub find
  // their stub through this frame.
  frame.id = id;
  int value = 0;
  switch (kind) {
    case kStart:
      for (const char* attribute : {"mean", "value", "low", "high", "kernel"}) {
        Real(name, attribute, Attribute(attributes, attribute), kMaxReal);
      }
      // The result is not needed; the call is there for its range test.
      Integer(name, "population-size", Attribute(attributes, "population-size"), INT32_MIN,
              INT32_MAX);
      break;
    case kWaitingPlace:
      // A timer's missing timeout variable is made at the end of the read, so it may name none.
      if (const char* variable = Attribute(attributes, "timeout-variable")) {
        Id(name, "timeout-variable", variable, 2, false, -1, &value);
      }
      break;
    case kResponsibilityRef:
      // The presence of "direction", not the format version, decides which id names the
      // responsibility.
      if (Attribute(attributes, "direction") != nullptr) {
        if (!Id(name, "resp-id", Attribute(attributes, "resp-id"), 1, true, 0, &value)) return;
      } else {
        value = id;  // old files: the responsibility carries the reference's own id
      }
      Referenced(responsibilities, name, "r", value, "a responsibility defined before it");
      break;
    case kJoin:
    case kFork:
      Integer(name, "orientation", FirstAttribute(attributes), INT32_MIN, INT32_MAX);
      break;
    case kSynchronization:
    case kTimestampPoint:
      Integer(name, "orientation", Attribute(attributes, "orientation"), INT32_MIN, INT32_MAX);
      // Remembered without its map, for the response time requirements that name it later.
      if (kind == kTimestampPoint) timestamps.insert(id);
      break;
    case kStub:
      // emplace keeps the first stub with this id. If m0 and later m1 both have a stub h5, the
      // record stays with m0, and a plug-in binding that names h5 with m1 as parent map is
      // refused.
      stub_records.emplace(id, map_index[map->id]);
      break;
    case kEmptySegment:
      // A label this map lacks is no fault: the reader gives the point the one of the last
      // hyperedge that named a label.
      if (const char* label = Attribute(attributes, "path-label-id")) {
        Id(name, "path-label-id", label, 2, true, 0, &value);
      }
      break;
    case kGoalTag:
      goal_tags.insert(id);
      break;
    default:
      break;
  }
}

// Tests the name, the parent, the depth and the sections allowed once, then pushes the frame and
// checks the attributes. The cases below count on that order, for they reach for parent frames
// without testing that these exist. A refusal may leave the stack half done, which does no harm
// because nothing is checked after it.
void DesignFileCheck::State::StartElement(const char* name, const char** attributes) {
  const ElementTable& table = Table();
  const Kind* found = table.kinds.Find(name);
  if (found == nullptr) {
    Refuse("element \"" + Shown(name) + "\" is not part of the design file format");
    return;
  }
  const Kind kind = *found;
  const int parent = stack.empty() ? kRoot : Top().kind;
  bool allowed = false;
  for (Kind candidate : table.parents[kind]) allowed = allowed || candidate == parent;
  // The table lists the parents for every format version. From version 17 on a component may stand
  // only in the component specification; the version is known by now because the document element
  // comes first.
  if (kind == kComponent && version > kLastOldComponentVersion && parent != kComponentSpecification)
    allowed = false;
  if (!allowed) {
    Refuse(std::string("\"") + name + "\" cannot stand " +
           (parent == kRoot ? std::string("as the document element")
                            : std::string("inside \"") + table.names[parent] + "\""));
    return;
  }
  // Tested before the push, so the stack never holds more than 48 frames. The parent table alone
  // sets no limit, since a component may hold components.
  if (static_cast<int>(stack.size()) >= kMaxDepth) {
    Refuse("elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return;
  }
  // Sections of a map that the reader may meet only once.
  if (kind == kPathSpec || kind == kStructureSpec || kind == kPathLabelList ||
      kind == kHypergraph) {
    // The flag lives in the parent's frame and goes with it, so each map starts afresh. The
    // reference has to be used before the push below, which may move the frames.
    Frame& owner = Top();
    bool* seen = kind == kPathSpec        ? &owner.has_path_spec
                 : kind == kStructureSpec ? &owner.has_structure_spec
                 : kind == kPathLabelList ? &owner.has_label_list
                                          : &owner.has_hypergraph;
    if (*seen) {
      Refuse(std::string("a second \"") + name + "\" in one map");
      return;
    }
    *seen = true;
  }
  Frame frame;
  frame.kind = kind;
  frame.line = line;
  // Pushed before the attributes are read: in the cases below Top() is this element and
  // stack[stack.size() - 2] its parent.
  stack.push_back(frame);
  if (IsPathKind(kind)) {
    StartPathElement(kind, name, attributes);
    return;
  }

  // Null for elements outside a model, such as components and plug-in bindings.
  MapInfo* map = CurrentMap();
  int id = 0;
  int other = 0;
  switch (kind) {
    // Sets the version and the scale that the checks of all later elements depend on.
    case kUcmDesign: {
      root_seen = true;
      if (const char* text = Attribute(attributes, "dtd-version")) {
        version = Integer(name, "dtd-version", text, INT32_MIN, INT32_MAX);
      }
      if (const char* text = Attribute(attributes, "width")) {
        // At most 66000 / 660 = 100, so the bound in Position never falls below 10.
        scale = Integer(name, "width", text, 0, kMaxWidth) / 660;
      }
      Integer(name, "height", Attribute(attributes, "height"), INT32_MIN, INT32_MAX);
      if (const char* text = Attribute(attributes, "design-id"))
        Id(name, "design-id", text, 6, true, 0, &id);
      break;
    }
    case kDevice:
      if (!Id(name, "device-id", Attribute(attributes, "device-id"), 2, true, 0, &id)) return;
      Define(&devices, id, "dv", "");
      Real(name, "op-time", Attribute(attributes, "op-time"), kMaxReal);
      break;
    case kDataStore:
      if (!Id(name, "data-store-id", Attribute(attributes, "data-store-id"), 2, true, 0, &id))
        return;
      Define(&data_stores, id, "ds", "");
      break;
    case kAccessMode:
      if (!Id(name, "access-mode-id", Attribute(attributes, "access-mode-id"), 2, true, 0, &id))
        return;
      Define(&access_modes, id, "am", "");
      break;
    case kModel: {
      if (!Id(name, "model-id", Attribute(attributes, "model-id"), 1, true, 0, &id)) return;
      // Tested before anything is added, so map_index and maps stay in step.
      if (map_index.count(id) != 0) {
        Refuse("defines m" + std::to_string(id) + " twice");
        return;
      }
      auto info = std::make_unique<MapInfo>();
      info->id = id;
      // The size before the push is the index the new map is about to get.
      map_index[id] = static_cast<int>(maps.size());
      Top().map = static_cast<int>(maps.size());
      last_map = Top().map;
      maps.push_back(std::move(info));
      break;
    }
    case kResponsibility:
      if (!Id(name, "resp-id", Attribute(attributes, "resp-id"), 1, true, 0, &id)) return;
      Define(&responsibilities, id, "r", "");
      break;
    case kDataStoreAccess:
      Id(name, "data-store-id", Attribute(attributes, "data-store-id"), 2, false, -1, &id);
      Id(name, "access-mode-id", Attribute(attributes, "access-mode-id"), 2, false, -1, &id);
      break;
    case kDynamicResp:
      Real(name, "arrow-length", Attribute(attributes, "arrow-length"), kMaxReal);
      break;
    case kPathLabel:
      if (!Id(name, "path-label-id", Attribute(attributes, "path-label-id"), 2, true, 0, &id))
        return;
      Define(&map->labels, id, "pl", " in one map");
      break;
    case kHyperedge: {
      if (!Id(name, "hyperedge-id", FirstAttribute(attributes), 1, true, 0, &id)) return;
      bool made = false;
      // One call finds or makes the entry; `made` stays false when the id is already in this map.
      // Another map may use the same id, as the table belongs to the map.
      ElementInfo& info = map->elements.At(static_cast<std::uint32_t>(id), &made);
      if (!made) {
        Refuse("defines h" + std::to_string(id) + " twice in map m" + std::to_string(map->id));
        return;
      }
      info.kind = kHyperedge;
      Top().id = id;
      Position(name, attributes, "fx");
      Position(name, attributes, "fy");
      if (const char* label = Attribute(attributes, "path-label-id")) {
        if (!Id(name, "path-label-id", label, 2, true, 0, &other)) return;
        // The label has to be in the map's label list before the hyperedge. A label named by an
        // empty segment is not looked up like this.
        Referenced(map->labels, name, "pl", other, "a path label of this map");
      }
      break;
    }
    case kStubEntry:
    case kStubExit: {
      const bool entry = kind == kStubEntry;
      const char* number_name = entry ? "stub-entry-id" : "stub-exit-id";
      if (!Id(name, number_name, Attribute(attributes, number_name), 2, true, 0, &id)) return;
      if (!Id(name, "hyperedge-id", Attribute(attributes, "hyperedge-id"), 1, true, 0, &other))
        return;
      // One maximum for entries and exits together, over all maps.
      highest_stub_node = std::max(highest_stub_node, id);
      bool made = false;
      // The element outside the stub is only noted here, since it may be defined further down in
      // the map. Whether it exists is tested when a plug-in binding uses this entry or exit.
      int& outside = map->stub_nodes.At(StubNodeKey(Nearest(kStub)->id, id, !entry), &made);
      if (made) {
        outside = other;
      } else {
        Refuse("defines " + std::string(entry ? "si" : "so") + std::to_string(id) +
               " twice in one stub");
      }
      break;
    }
    case kHyperedgeConnection:
      if (!Id(name, "source-hyperedge", FirstAttribute(attributes), 1, true, 0, &id)) return;
      if (!Element(map, name, id, -1)) return;
      // Kept as the source for the hyperedge-refs inside, each of which makes one connection.
      Top().id = id;
      break;
    case kHyperedgeRef:
      if (!Id(name, "hyperedge-id", FirstAttribute(attributes), 1, true, 0, &id)) return;
      if (!Element(map, name, id, -1)) return;
      // The parent's frame holds the source. References in the lists of a component reference stop
      // at the test above.
      if (parent == kHyperedgeConnection) Connect(map, stack[stack.size() - 2].id, id);
      break;
    case kPathBranchingSpec:
      if (!Id(name, "fork-id", FirstAttribute(attributes), 1, true, 0, &id)) return;
      Element(map, name, id, kFork);
      break;
    case kPathBranchingCharacteristic:
      Real(name, "probability", Attribute(attributes, "probability"), kMaxReal);
      if (const char* segment = Attribute(attributes, "empty-segment")) {
        if (!Id(name, "empty-segment", segment, 1, true, 0, &id)) return;
        // An element of any kind will do here, despite the attribute's name.
        Element(map, name, id, -1);
      }
      break;
    case kEnforceBindings:
      if (!Id(name, "stub-id", FirstAttribute(attributes), 1, true, 0, &id)) return;
      if (!Element(map, name, id, kStub)) return;
      // Kept for the path-bindings inside, which have to run through this stub.
      Top().id = id;
      break;
    case kPathBinding: {
      const int stub = stack[stack.size() - 2].id;
      // Both ids are looked up as path elements of the map, the neighbours of the stub, and not as
      // its "si" and "so" numbers.
      if (!Id(name, "stub-entry-id", Attribute(attributes, "stub-entry-id"), 2, true, 0, &id))
        return;
      if (!Id(name, "stub-exit-id", Attribute(attributes, "stub-exit-id"), 2, true, 0, &other))
        return;
      if (!Element(map, name, id, -1) || !Element(map, name, other, -1)) return;
      // Needs the connections in both directions of travel, entry to stub and stub to exit. They
      // have to be read before this element; the table is still there because the map is open.
      if (map->connections.Find(PairKey(id, stub)) == nullptr ||
          map->connections.Find(PairKey(stub, other)) == nullptr) {
        Refuse("\"path-binding\" joins h" + std::to_string(id) + " and h" + std::to_string(other) +
               ", which do not lead into and out of stub h" + std::to_string(stub));
      }
      break;
    }
    case kComponentRef: {
      if (!Id(name, "component-ref-id", Attribute(attributes, "component-ref-id"), 2, true, 0, &id))
        return;
      if (const char* component = Attribute(attributes, "referenced-component")) {
        if (!Id(name, "referenced-component", component, 1, true, -1, &other)) return;
        // -1 stands for no component and is not looked up.
        if (other != -1) Referenced(components, name, "c", other, "a component defined before it");
      }
      if (const char* parent_ref = Attribute(attributes, "component-parent")) {
        if (!Id(name, "component-parent", parent_ref, 2, true, 0, &other)) return;
        Referenced(map->component_refs, name, "cr", other,
                   "a component reference of this map defined before it");
      }
      for (const char* attribute : {"fx", "fy", "width", "height"})
        Position(name, attributes, attribute);
      // Defined only after the parent was looked up, so a reference cannot name itself as parent
      // and the parents cannot form a circle.
      Define(&map->component_refs, id, "cr", " in one map");
      break;
    }
    case kComponent: {
      if (!Id(name, "component-id", Attribute(attributes, "component-id"), 1, true, 0, &id)) return;
      Define(&components, id, "c", "");
      // Kept for a pool element inside, which records its component by this id.
      Top().id = id;
      Integer(name, "colour", Attribute(attributes, "colour"), INT32_MIN, INT32_MAX);
      // In newer formats the placement is given by component references, checked in their own
      // case.
      if (version > kLastOldComponentVersion) break;
      // Old files: the component is placed on the map read last.
      if (last_map < 0) {
        Refuse("\"component\" of an old format version before any map");
        return;
      }
      // This map may have ended already; its component references are still kept then.
      MapInfo* placed = maps[last_map].get();
      for (const char* attribute : {"fx", "fy", "width", "height"})
        Position(name, attributes, attribute);
      if (const char* parent_ref = Attribute(attributes, "component-parent")) {
        if (!Id(name, "component-parent", parent_ref, 1, true, 0, &other)) return;
        Referenced(placed->component_refs, name, "cr", other,
                   "a component reference of this map defined before it");
      }
      // The component's own id serves as its reference id on the map. As with component
      // references, it is added after the parent was looked up, so no component can be its own
      // parent.
      Define(&placed->component_refs, id, "cr", " in one map");
      break;
    }
    case kRegular:
      if (const char* processor = Attribute(attributes, "processor-id")) {
        Id(name, "processor-id", processor, 2, false, -1, &id);
      }
      break;
    case kPool: {
      // Records the component that holds the pool, one frame down; plugin-pool elements may name
      // only components recorded here.
      const char* type = FirstAttribute(attributes);
      if (type != nullptr && std::strcmp(type, "plugin") == 0)
        plugin_pools.insert(stack[stack.size() - 2].id);
      break;
    }
    case kPluginBinding: {
      MapInfo* parent_map = NamedMap(name, attributes, "parent-map-id");
      if (parent_map == nullptr) return;
      MapInfo* submap = NamedMap(name, attributes, "submap-id");
      if (submap == nullptr) return;
      if (!Id(name, "stub-id", Attribute(attributes, "stub-id"), 1, true, 0, &id)) return;
      // Filled by the maps read so far and emptied when a plugin-bindings section ends, so the
      // bindings have to follow the maps whose stubs they name.
      const auto record = stub_records.find(id);
      if (record == stub_records.end()) {
        Refuse("\"plugin-binding\" names stub h" + std::to_string(id) +
               ", which no map read before it defines");
        return;
      }
      // The ids of stubs may repeat from map to map, so the parent map has to be the one the
      // record belongs to.
      if (maps[record->second].get() != parent_map) {
        Refuse("\"plugin-binding\" names stub h" + std::to_string(id) +
               ", which is not a stub of map m" + std::to_string(parent_map->id));
        return;
      }
      Real(name, "probability", Attribute(attributes, "probability"), kMaxReal);
      Frame& top = Top();
      top.id = id;
      // Indexes into maps, read by the in and out connections inside this binding.
      top.map = map_index[parent_map->id];
      top.submap = map_index[submap->id];
      break;
    }
    case kInConnection:
    case kOutConnection: {
      const bool in = kind == kInConnection;
      // The permitted parents guarantee an enclosing plugin-binding, and its indexes are set,
      // because a failed lookup there would have ended the check.
      const Frame& binding = *Nearest(kPluginBinding);
      MapInfo* parent_map = maps[binding.map].get();
      MapInfo* submap = maps[binding.submap].get();
      const char* number_name = in ? "stub-entry-id" : "stub-exit-id";
      if (!Id(name, number_name, Attribute(attributes, number_name), 2, true, 0, &id)) return;
      // The stub nodes are asked for in the parent map, which has usually ended by now; Close
      // leaves this table alone.
      const int* listed = parent_map->stub_nodes.Find(StubNodeKey(binding.id, id, !in));
      if (listed == nullptr) {
        Refuse("\"" + std::string(name) + "\" names " + (in ? "si" : "so") + std::to_string(id) +
               ", which stub h" + std::to_string(binding.id) + " does not have");
        return;
      }
      const int outside = *listed;
      ClosedElement outside_info;
      // Element refuses an outside element the map never defined; Find then fetches its first
      // neighbours.
      if (!Element(parent_map, name, outside, -1) || !parent_map->Find(outside, &outside_info))
        return;
      // With h4 leading into stub h7 and h7 into h9, the entry's outside element h4 has first
      // target 7 and the exit's h9 has first source 7. Any other neighbour means that the element
      // does not touch this stub.
      const int linked = in ? outside_info.first_target : outside_info.first_source;
      if (linked != binding.id) {
        Refuse("\"" + std::string(name) + "\": h" + std::to_string(outside) + " is not connected " +
               (in ? "into" : "out of") + " stub h" + std::to_string(binding.id));
        return;
      }
      if (!Id(name, "hyperedge-id", Attribute(attributes, "hyperedge-id"), 1, true, 0, &other))
        return;
      // An entry of the stub has to lead to a start point of the plug-in map, an exit to an end
      // point.
      Element(submap, name, other, in ? kStart : kEndPoint);
      break;
    }
    case kPluginPool: {
      if (!Id(name, "pool-id", Attribute(attributes, "pool-id"), 1, true, 0, &id)) return;
      Referenced(plugin_pools, name, "c", id, "a plug-in pool component");
      NamedMap(name, attributes, "model-id");
      break;
    }
    case kResponseTimeReq:
      for (const char* attribute : {"timestamp1", "timestamp2"}) {
        if (!Id(name, attribute, Attribute(attributes, attribute), 1, true, 0, &id)) return;
        // Matched by id alone, among the timestamp points of all maps read since the last such
        // section ended.
        Referenced(timestamps, name, "h", id, "a timestamp point read before it");
      }
      Integer(name, "response-time", Attribute(attributes, "response-time"), INT32_MIN, INT32_MAX);
      Integer(name, "percentage", Attribute(attributes, "percentage"), INT32_MIN, INT32_MAX);
      break;
    case kGoal:
      for (const char* attribute : {"start-point", "end-point"}) {
        if (!Id(name, attribute, Attribute(attributes, attribute), 1, true, 0, &id)) return;
        Referenced(goal_tags, name, "h", id, "a goal tag read before it");
      }
      break;
    case kServiceRequest: {
      const char* type = Attribute(attributes, "service-type");
      // A type that begins with "pr" needs no number. Any other has to carry an id after its first
      // two characters, where -1 is accepted.
      if (type != nullptr && std::strncmp(type, "pr", 2) != 0)
        Id(name, "service-type", type, 2, false, -1, &id);
      break;
    }
    case kUcmSet:
      // Emptied where a set starts, as EndElement does nothing for sets; the same map may
      // therefore appear in several sets.
      set_members.clear();
      if (Attribute(attributes, "primary-map-id") != nullptr)
        NamedMap(name, attributes, "primary-map-id");
      break;
    case kUcmSetElem:
      if (MapInfo* member = NamedMap(name, attributes, "map-id")) {
        if (!set_members.insert(member->id).second)
          Refuse("lists m" + std::to_string(member->id) + " twice in one UCM set");
      }
      break;
    case kBooleanVariable: {
      const char* text = Attribute(attributes, "boolvar-id");
      // The variable's id is accepted under either name, with "boolvar-id" first when both are
      // there.
      if (text == nullptr) text = Attribute(attributes, "id");
      if (!Id(name, "boolvar-id", text, 2, true, 0, &id)) return;
      Define(&variables, id, "bv", "");
      Integer(name, "ref-count", Attribute(attributes, "ref-count"), INT32_MIN, INT32_MAX);
      break;
    }
    case kScenarioDefinition:
    case kScenarioStart: {
      const char* map_text = Attribute(attributes, "map-id");
      const char* start_text = Attribute(attributes, "start-id");
      // A definition that lacks either attribute names no start point and passes; a scenario-start
      // needs both.
      if (kind == kScenarioDefinition && (map_text == nullptr || start_text == nullptr)) break;
      if (!Id(name, "map-id", map_text, 1, true, 0, &id)) return;
      if (!Id(name, "start-id", start_text, 1, true, 0, &other)) return;
      MapInfo* start_map = MapById(id);
      // A start point in a map that an export left out is skipped by the reader.
      if (start_map == nullptr) {
        if (kind == kScenarioDefinition)
          Refuse("\"scenario-definition\" names m" + std::to_string(id) +
                 ", a map the file does not define");
        break;
      }
      // The map has usually ended, so the kind comes from the sorted list that Close made.
      Element(start_map, name, other, kStart);
      break;
    }
    case kVariableInit:
    case kScenarioPostcondition:
    case kVariableOperation:
      if (!Id(name, "variable-id", Attribute(attributes, "variable-id"), 2, true, 0, &id)) return;
      Referenced(variables, name, "bv", id, "a boolean variable defined before it");
      break;
    // Elements without a case have nothing but their place in the file checked.
    default:
      break;
  }
}

// Ends the innermost open element without comparing names, so the caller has to pair each End with
// its Start. With nothing open it does nothing.
void DesignFileCheck::State::EndElement() {
  if (stack.empty()) return;
  // A copy, because the pop below destroys the frame.
  const Frame frame = stack.back();
  stack.pop_back();
  switch (frame.kind) {
    case kModel:
      if (frame.map >= 0) maps[frame.map]->Close();
      break;
    case kHyperedge:
      if (!frame.has_kind) {
        // The current place is that of the last element started, which may lie inside the
        // hyperedge, so the reason is pointed back to the hyperedge itself.
        line = frame.line;
        Refuse("hyperedge h" + std::to_string(frame.id) + " holds no kind element");
      }
      break;
    case kResponseTimeRequirements:
      // Each of these lists ends with the section that uses it: a second section of the same kind
      // later in the file finds only what was read in between.
      timestamps.clear();
      break;
    case kGoalList:
      goal_tags.clear();
      break;
    case kPluginBindings:
      stub_records.clear();
      plugin_pools.clear();
      break;
    default:
      break;
  }
}

DesignFileCheck::DesignFileCheck() : state_(new State) {}

// State is a complete type only in this file, so the delete has to stand here.
DesignFileCheck::~DesignFileCheck() { delete state_; }

void DesignFileCheck::Start(const char* name, const char** attributes, long long place) {
  if (state_->refused || name == nullptr) return;
  // Set before the check, since Refuse takes the place of a fault from here.
  state_->line = place;
  state_->StartElement(name, attributes);
}

// The name is not needed: the stack knows which element is open.
void DesignFileCheck::End(const char* /*name*/) {
  if (state_->refused) return;
  state_->EndElement();
}

// Looks for what shows only at the end of the file. True means that neither this nor an earlier
// call found a fault; calling it again gives the same answer.
bool DesignFileCheck::Finish() {
  if (state_->refused) return false;
  if (!state_->root_seen) {
    state_->line = -1;
    state_->Refuse("the file holds no \"ucm-design\" element");
  } else if (!state_->stack.empty()) {
    // Names the innermost element still open and the place where it started.
    state_->line = state_->stack.back().line;
    state_->Refuse(std::string("\"") + Table().names[state_->stack.back().kind] +
                   "\" is never closed");
  }
  return !state_->refused;
}

bool DesignFileCheck::Refused() const { return state_->refused; }

const std::string& DesignFileCheck::Reason() const { return state_->Reason(); }

// Takes effect only when set before the first Reason call after a refusal, because the text is
// kept from then on. Whatever the finder refers to has to live until that call.
void DesignFileCheck::SetLineFinder(std::function<long long(long long)> finder) {
  state_->line_finder = std::move(finder);
}

// -1 when no stub entry or exit was read. The value is final once the whole file has been passed
// through Start.
int DesignFileCheck::HighestStubNodeNumber() const { return state_->highest_stub_node; }
