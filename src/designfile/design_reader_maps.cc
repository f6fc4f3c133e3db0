// The design reader's handlers for the content of a map: the "model" element with its path
// labels, path elements, connections, branch specifications, path bindings and component
// references, and the plug-in bindings and plug-in pools that follow all maps.
//
// A file that names something it does not define is refused by the first pass; these handlers
// still never stop the program on one: what cannot be resolved is reported on standard error
// and left out.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "collections/value_elements.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "designfile/design_reader_state.h"
#include "display/hyperedge_figure.h"
#include "logic/boolean_variable.h"
#include "paths/abort.h"
#include "paths/condition_manager.h"
#include "paths/connect.h"
#include "paths/empty.h"
#include "paths/goal_tag.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "paths/or_join.h"
#include "paths/path_label.h"
#include "paths/plugin_binding.h"
#include "paths/responsibility_reference.h"
#include "paths/result.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "paths/synchronization.h"
#include "paths/timer.h"
#include "paths/timestamp.h"
#include "paths/wait.h"
#include "paths/waiting_place.h"

namespace {

// A stub as the file names its inputs and outputs: the plug-in bindings, read after all maps,
// name a stub input by its entry number, which stands for the element before that input.
struct StubConnectionRecord {
  Stub* stub = nullptr;
  int load_id = 0;
  std::vector<IdPair> entries;  // (element load id, entry number)
  std::vector<IdPair> exits;    // (element load id, exit number)
};

// What a "hyperedge" element says about the element inside it. Name and description are kept
// whole: each element class bounds its own name.
struct ElementRecord {
  int load_id = 0;
  std::string name;
  // Keeps an absent name apart from an empty one: RecordName gives null for the first and "" for
  // the second.
  bool has_name = false;
  float x = 0.0f;
  float y = 0.0f;
  std::string description;
  // Points at a label of the map being read; ForgetMapContent drops it before the next map, whose
  // labels are different objects.
  PathLabel* label = nullptr;
};

// What one handler leaves for the handlers that run after it, since Expat reports one tag at a
// time. The values have three lifetimes: ForgetMapContent ends those of a single map,
// ForgetBindings those needed until the plug-in bindings are read, and ResetMapReadState also
// clears the node numbers, which count for the whole read.
struct MapReadState {
  ElementRecord record;
  bool refs_bind_figures = false;  // after "structure-spec"; "hypergraph" turns it off
  int connection_source = 0;
  WaitingPlace* waiting_place = nullptr;  // a start point, timer or wait
  Result* end_point = nullptr;
  Empty* empty = nullptr;
  Stub* stub = nullptr;  // the one whose conditions the end of "stub" takes
  OrFork* fork = nullptr;
  StubConnectionRecord* stub_record = nullptr;
  PluginBinding* binding = nullptr;
  Map* binding_submap = nullptr;
  // Owns the records. Each is a separate allocation, so the plain pointers in stub_record and
  // records_by_stub stay valid while this vector grows.
  std::vector<std::unique_ptr<StubConnectionRecord>> stub_records;
  // From a stub's load id to its records; a list, because stubs in different maps may carry the
  // same id.
  std::unordered_map<int, std::vector<StubConnectionRecord*>> records_by_stub;
  std::size_t settled_records = 0;  // the stub records whose nodes are settled
  std::unordered_set<int> kept_node_numbers;
};

// Made on first use and deliberately never deleted, so no destructor runs at program exit; the
// same object serves one read after another, which is why the reset functions matter.
MapReadState& State() {
  static MapReadState* state = new MapReadState();
  return *state;
}

// Run at the start of each "model", so that an element, position or label of the previous map
// cannot reach the new one. The stub records stay: the plug-in bindings that follow all maps still
// need them.
void ForgetMapContent() {
  MapReadState& state = State();
  state.record = ElementRecord();
  state.refs_bind_figures = false;
  state.connection_source = 0;
  state.waiting_place = nullptr;
  state.end_point = nullptr;
  state.empty = nullptr;
  state.stub = nullptr;
  state.fork = nullptr;
  state.stub_record = nullptr;
}

// The records and the pointers to them have to go together. The settled count returns to 0 with
// them; left at its old value, it would make SettleStubNodes pass over the first stubs of the next
// read.
void ForgetBindings() {
  MapReadState& state = State();
  state.binding = nullptr;
  state.binding_submap = nullptr;
  state.stub_record = nullptr;
  state.stub_records.clear();
  state.records_by_stub.clear();
  state.settled_records = 0;
}

// ---- Small readers

bool Is(const char* value, const char* text) {
  // An absent attribute comes as null and matches no text, so callers need no test of their own.
  return value != nullptr && std::strcmp(value, text) == 0;
}

// The result points into `text`, so it is good only while that string lives unchanged.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// A stored condition ("bv%d" references) with the file's variables turned into the design's;
// absent stays absent.
struct StoredCondition {
  // `present` is kept separately because the remapped text is a string even when the value was
  // null; Get turns that case back into null. The pointer Get returns lives as long as this
  // object, so handlers hold it in a local across the constructor call that uses it.
  explicit StoredCondition(const char* value)
      : present(value != nullptr), text(RemapVariableReferences(value)) {}
  const char* Get() const { return present ? text.c_str() : nullptr; }
  bool present;
  std::string text;
};

// `previous` is returned as it is because it was scaled when it was read. With a scale of 2, "10"
// gives 20, and a following element without the attribute stays at 20 instead of moving to 40.
float Scaled(const char* value, float previous) {
  if (value == nullptr) return previous;
  return static_cast<float>(ReadReal(value, 0.0)) * gReadState.scale;
}

// The map being read, made the editor's current one again when something else changed that:
// new elements, figures and nodes join whatever map is current.
Map* ActiveMap() {
  Map* map = gReadState.current_map;
  if (map == nullptr) return nullptr;
  if (gDisplayManager != nullptr && gDisplayManager->CurrentMap() != map)
    gDisplayManager->SetCurrentMap(map);
  return map;
}

// Finds an element by the number the file gave it, which works because Model has the hypergraph
// keep load numbers. A null map is accepted, so the result of a failed map lookup can be passed
// straight in.
Hyperedge* ElementOf(Map* map, int load_id) {
  if (map == nullptr || map->GetHypergraph() == nullptr) return nullptr;
  return map->GetHypergraph()->FindEdgeByLoadNumber(load_id);
}

// Looks in the read state's map without making it the editor's current one, since a lookup creates
// nothing.
Hyperedge* ElementOfCurrentMap(const char* value) {
  return ElementOf(gReadState.current_map, ReadId(value, 1));
}

// Whether a responsibility reference of this id would find its responsibility (the manager's
// own lookup, without the stop on a miss).
bool ResponsibilityExists(int id) {
  return ResponsibilityManager::Instance()->LookupByLoadId(id) != nullptr;
}

// A null value is printed as empty text, because passing null for %s is undefined.
void Skipped(const char* what, const char* value) {
  std::fprintf(stderr, "Error: %s \"%s\" names nothing in the design; left out.\n", what,
               value != nullptr ? value : "");
}

// The pending conditions of `kind` go to the owner through `attach`; without an owner they are
// dropped, so that they cannot land on the next element.
template <typename Owner>
void AttachPending(Owner* owner, int kind, void (Owner::*attach)(char*)) {
  for (const std::string& text : TakePendingConditions(kind)) {
    if (owner != nullptr) (owner->*attach)(ConditionManager::NewText(text.c_str()));
  }
}

// ---- Maps

void RootMaps(const ElementAttributes&) { gReadState.next_map_kind = kRootMap; }

// The kind stays in the read state, where Model picks it up for each map that follows.
void PluginMaps(const ElementAttributes&) { gReadState.next_map_kind = kPluginMap; }

// Opens a map: everything read afterwards goes into it until the next "model". The leftovers of
// the previous map are forgotten first.
void Model(const ElementAttributes& attributes) {
  ForgetMapContent();
  const int load_id = ReadId(attributes.Get("model-id"), 1);
  // A map name already in the read state wins over the one in the file.
  const char* name =
      gReadState.map_name.empty() ? attributes.Get("model-name") : gReadState.map_name.c_str();
  const std::string description = ConvertOldText(attributes.Get("description"));
  const char* title = attributes.Get("title");
  // Anything other than kPluginMap counts as a root map, so a "model" outside both sections still
  // gets a valid kind.
  const int kind = gReadState.next_map_kind == kPluginMap ? kPluginMap : kRootMap;
  Map* map = new Map(load_id, name != nullptr ? name : "", kind,
                     title != nullptr ? title : "No title", description.c_str());
  gReadState.current_map = map;
  // Until the read is over, connections, bindings and references find elements by load number.
  if (map->GetHypergraph() != nullptr) map->GetHypergraph()->KeepLoadNumbers(true);
  // Called for its effect: the new map becomes the editor's current one before its first element
  // is created.
  ActiveMap();
  // A plain load keeps no list; an import notes each map in file order, and the first one
  // separately.
  if (!gReadState.import_mode) return;
  gReadState.imported_maps.push_back(map);
  if (gReadState.first_imported_map == nullptr) gReadState.first_imported_map = map;
}

// For elements that merely group others; the handlers of their children do the work.
void Nothing(const ElementAttributes&) {}

// The new label is handed its map, and no pointer is kept here. Elements look labels up while they
// are being read, so a label has to come before the elements that name it.
void PathLabelElement(const ElementAttributes& attributes) {
  Map* map = ActiveMap();
  if (map == nullptr) return;
  const char* text = attributes.Get("label");
  new PathLabel(ReadId(attributes.Get("path-label-id"), 2), text != nullptr ? text : "", map);
}

// Within a hypergraph, "hyperedge-ref" names the target of a connection; StructureSpec later
// switches it to component bindings.
void HypergraphStart(const ElementAttributes&) { State().refs_bind_figures = false; }

// The stub's node at the entry (exit) next to `element`: the first one between the two that
// `taken` does not hold yet.
Node* StubNodeBeside(Hyperedge* element, Stub* stub, bool exit,
                     const std::unordered_set<Node*>& taken) {
  if (element == nullptr) return nullptr;
  // The file names the neighbouring element, not the node. An entry's node follows that neighbour,
  // so it is among its target nodes and leads on to the stub; an exit's node precedes the
  // neighbour and comes from the stub.
  Cltn<Node*>* nodes = exit ? element->SourceNodes() : element->TargetNodes();
  for (int i = 0; i < nodes->Size(); ++i) {
    Node* node = nodes->GetAt(i);
    Hyperedge* across = exit ? node->PreviousEdge() : node->NextEdge();
    // Skipping taken nodes lets an element that is connected twice to the same stub supply a
    // different node for each of its two listings.
    if (across == stub && taken.count(node) == 0) return node;
  }
  return nullptr;
}

// A stub's entries and exits as the file lists them: the nodes take that order (the connections
// came in another) and, in a design read whole, the numbers the file gives them, so that a design
// loaded and saved writes what it was read from. A number given before in this read (files of
// earlier versions numbered each stub's entries and exits from 1) leaves the node the number it
// was made with, which no other node has.
void SettleStubNodes(Map* map) {
  MapReadState& state = State();
  // Continues after the last record handled, so each map's end looks just at the stubs added
  // since. Records passed over for belonging to another map are not visited again.
  for (; state.settled_records < state.stub_records.size(); ++state.settled_records) {
    const StubConnectionRecord& record = *state.stub_records[state.settled_records];
    if (record.stub->GetMap() != map) continue;
    // Fresh for each stub, but shared by its entries and exits.
    std::unordered_set<Node*> taken;
    std::vector<Node*> listed[2];
    for (const bool exit : {false, true}) {
      for (const IdPair& pair : exit ? record.exits : record.entries) {
        Node* node = StubNodeBeside(ElementOf(map, pair.first), record.stub, exit, taken);
        // A listing without a matching node is dropped, and the remaining ones keep their relative
        // order.
        if (node == nullptr) continue;
        taken.insert(node);
        listed[exit ? 1 : 0].push_back(node);
        const int number = pair.second;
        // If the first free number is 10, a file number of 9 may be used, while 10 or -1 leaves
        // the node with its own. The node has already joined the order above, so the range affects
        // numbering alone.
        if (number < 0 || number >= gReadState.first_free_node_number) continue;
        // insert reports true just the first time a number is seen. When two stubs both list an
        // entry 1, the first stub's node becomes 1 and the second stub's keeps the number it has.
        if (state.kept_node_numbers.insert(number).second) node->SetNumber(number);
      }
    }
    // Index 0 holds the entries and index 1 the exits, each in file order.
    record.stub->OrderConnections(listed[0], listed[1]);
  }
}

// Waits for the end tag because stub nodes can be found only once the connections exist. The nodes
// get their final order and numbers before the paths are built.
void HypergraphEnd() {
  Map* map = ActiveMap();
  if (map == nullptr) return;
  SettleStubNodes(map);
  map->BuildPaths();
}

// Fills the record from which the handler of the inner element builds the actual object. Load id,
// position and label keep their previous values when the attribute is absent, whereas name and
// description are replaced each time, so neither carries over from the element before.
void HyperedgeElement(const ElementAttributes& attributes) {
  ElementRecord& record = State().record;
  if (const char* id = attributes.First()) record.load_id = ReadId(id, 1);
  const char* name = attributes.Get("hyperedge-name");
  record.has_name = name != nullptr;
  record.name = name != nullptr ? name : "";
  record.x = Scaled(attributes.Get("fx"), record.x);
  record.y = Scaled(attributes.Get("fy"), record.y);
  record.description = ConvertOldText(attributes.Get("description"));
  // Without the attribute, the label of an earlier element in this map stays in force. An id the
  // map does not know sets the label to null instead.
  if (const char* label = attributes.Get("path-label-id")) {
    record.label = gReadState.current_map != nullptr
                       ? gReadState.current_map->FindPathLabel(ReadId(label, 2))
                       : nullptr;
  }
}

// The pointer leads into the shared record and is good until the next "hyperedge" overwrites it,
// so it should be passed on at once and not stored.
const char* RecordName() {
  const ElementRecord& record = State().record;
  return record.has_name ? record.name.c_str() : nullptr;
}

// ---- Path elements

void StartElement(const ElementAttributes& attributes) {
  MapReadState& state = State();
  // Cleared before the map test, so that if no point is created, WaitingPlaceEnd finds no owner
  // and cannot attach conditions to the previous one.
  state.waiting_place = nullptr;
  if (ActiveMap() == nullptr) return;
  const char* arrival = attributes.Get("arrival");
  // An absent or unknown arrival text keeps this value, and both parameters below then stay 0.
  int kind = kArrivalNone;
  if (Is(arrival, "exponential")) kind = kArrivalExponential;
  if (Is(arrival, "deterministic")) kind = kArrivalDeterministic;
  if (Is(arrival, "uniform")) kind = kArrivalUniform;
  if (Is(arrival, "erlang")) kind = kArrivalErlang;
  if (Is(arrival, "expert")) kind = kArrivalExpert;
  const char* stream = attributes.Get("stream-type");
  // An absent stream type means open, which gives 0; a value other than "open" gives 1.
  const int closed = stream == nullptr || Is(stream, "open") ? 0 : 1;
  const int population = ReadId(attributes.Get("population-size"), 0);
  float first = 0.0f;
  float second = 0.0f;
  auto real = [&attributes](const char* name) {
    return static_cast<float>(ReadReal(attributes.Get(name), 0.0));
  };
  // The two numbers change meaning with the kind: a uniform arrival with low 1 and high 5 passes 1
  // and 5, an Erlang one passes mean and kernel, and an exponential one passes its mean and 0. The
  // expert kind takes the default branch, as its distribution is passed on as text.
  switch (kind) {
    case kArrivalExponential:
      first = real("mean");
      break;
    case kArrivalDeterministic:
      first = real("value");
      break;
    case kArrivalUniform:
      first = real("low");
      second = real("high");
      break;
    case kArrivalErlang:
      first = real("mean");
      second = real("kernel");
      break;
    default:
      break;
  }
  const ElementRecord& record = state.record;
  const StoredCondition guard(attributes.Get("logical-condition"));
  state.waiting_place =
      new Start(record.load_id, RecordName(), record.x, record.y, OrNull(record.description),
                guard.Get(), kind, closed, population, first, second,
                attributes.Get("expert-distribution"), attributes.Get("label-alignment"));
}

// Serves "start" as well as "waiting-place". The conditions are nested inside the element, so they
// are complete only at its end tag, after the start handler has created their owner. Both kinds
// are taken even without an owner, which empties them for the next element.
void WaitingPlaceEnd() {
  WaitingPlace* owner = State().waiting_place;
  AttachPending(owner, kTriggeringEvent, &WaitingPlace::AddTriggeringEvent);
  AttachPending(owner, kPrecondition, &WaitingPlace::AddPrecondition);
}

// One element name covers two classes: timer="yes" makes a Timer, anything else a Wait. Both are
// stored as the waiting place whose conditions WaitingPlaceEnd attaches.
void WaitingPlaceElement(const ElementAttributes& attributes) {
  MapReadState& state = State();
  state.waiting_place = nullptr;
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = state.record;
  const char* wait_type = attributes.Get("wait-type");
  const StoredCondition condition(attributes.Get("logical-condition"));
  if (Is(attributes.Get("timer"), "yes")) {
    // Stays null when the file names no timeout variable, and the Timer is created all the same.
    BooleanVariable* variable = nullptr;
    if (const char* id = attributes.Get("timeout-variable")) {
      // The id is translated before the lookup, because an imported variable may have a different
      // id in the design.
      variable = BooleanVariable::GetVariable(RemapVariableId(ReadId(id, 2)));
    }
    state.waiting_place =
        new Timer(record.load_id, RecordName(), record.x, record.y, OrNull(record.description),
                  variable, wait_type, condition.Get());
    return;
  }
  state.waiting_place = new Wait(record.load_id, RecordName(), record.x, record.y,
                                 OrNull(record.description), wait_type, condition.Get());
}

void EndPoint(const ElementAttributes& attributes) {
  MapReadState& state = State();
  // Reset ahead of the map test for the same reason as the waiting place: EndPointEnd must not
  // find an older end point.
  state.end_point = nullptr;
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = state.record;
  state.end_point = new Result(record.load_id, RecordName(), record.x, record.y,
                               OrNull(record.description), attributes.First());
}

// Collects what the nested lists left behind, with the kinds that belong to an end point:
// resulting events and postconditions.
void EndPointEnd() {
  Result* owner = State().end_point;
  AttachPending(owner, kResultingEvent, &Result::AddResultingEvent);
  AttachPending(owner, kPostcondition, &Result::AddPostcondition);
}

void ResponsibilityRef(const ElementAttributes& attributes) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  const char* direction = attributes.Get("direction");
  // Imported responsibilities have shifted ids, so references to them need the same shift; a plain
  // load uses the file's ids unchanged.
  const int offset = gReadState.import_mode ? gReadState.responsibility_offset : 0;
  int id = 0;
  // The presence of "direction" tells the two formats apart: with it, the responsibility has an id
  // of its own in "resp-id".
  if (direction != nullptr) {
    id = ShiftId(ReadId(attributes.Get("resp-id"), 1), offset);
  } else {
    // Old files: the reference shares its number with its responsibility, and the direction is
    // the one of the last responsibility read.
    direction = gReadState.old_direction.c_str();
    id = ShiftId(record.load_id, offset);
  }
  // Tested before anything is created, because the lookup made by the reference itself stops the
  // program on a miss.
  if (!ResponsibilityExists(id)) {
    // Built from the id after the shift, so during an import the message shows the design's
    // number, which may differ from the one in the file.
    const std::string value = "r" + std::to_string(id);
    Skipped("responsibility reference", value.c_str());
    return;
  }
  new ResponsibilityReference(record.load_id, record.x, record.y, direction, id,
                              attributes.Get("arrow-position"));
}

// The join is given no name, so a name on the surrounding "hyperedge" is not used.
void Join(const ElementAttributes& attributes) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  new OrJoin(record.load_id, record.x, record.y, OrNull(record.description),
             ReadId(attributes.First(), 0));
}

// Only the fork itself is made here. Its branch conditions and probabilities come later, when
// PathBranchingSpec finds it again by load id.
void Fork(const ElementAttributes& attributes) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  new OrFork(record.load_id, RecordName(), record.x, record.y, OrNull(record.description),
             ReadId(attributes.First(), 0));
}

// As with a join, the name in the record is not passed on.
void SynchronizationElement(const ElementAttributes& attributes) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  new Synchronization(record.load_id, record.x, record.y, OrNull(record.description),
                      ReadId(attributes.Get("orientation"), 0));
}

// Creates the stub and, beside it, the record of its connections. The three pointers are cleared
// first, so that without a map the nested entries, exits and conditions find no stub and are
// dropped.
void StubElement(const ElementAttributes& attributes) {
  MapReadState& state = State();
  state.stub = nullptr;
  state.stub_record = nullptr;
  gReadState.current_stub = nullptr;
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = state.record;
  // A stub is static unless the file says otherwise.
  const char* type_value = attributes.Get("type");
  // Absent or "static" gives a static stub; any other text gives a dynamic one.
  const int type = type_value == nullptr || Is(type_value, "static") ? kStaticStub : kDynamicStub;
  const int shared = Is(attributes.Get("shared"), "yes") ? 1 : 0;
  const char* policy_value = attributes.Get("selection-policy");
  // The converted text is a string even when the attribute is absent, so the constructor call
  // tests the original pointer to pass null in that case.
  const std::string policy = ConvertOldText(policy_value);
  Stub* stub =
      new Stub(record.load_id, RecordName(), record.x, record.y, OrNull(record.description), type,
               shared, policy_value != nullptr ? policy.c_str() : nullptr);
  state.stub = stub;
  gReadState.current_stub = stub;
  auto connections = std::make_unique<StubConnectionRecord>();
  connections->stub = stub;
  connections->load_id = record.load_id;
  // This pointer and the one stored by stub id are taken before the move below, which leaves
  // `connections` empty.
  state.stub_record = connections.get();
  state.records_by_stub[record.load_id].push_back(connections.get());
  state.stub_records.push_back(std::move(connections));
}

// A stub's nested lists can hold preconditions and postconditions; they are attached here, once
// its element is complete.
void StubEnd() {
  Stub* owner = State().stub;
  AttachPending(owner, kPrecondition, &Stub::AddPrecondition);
  AttachPending(owner, kPostcondition, &Stub::AddPostcondition);
}

// Stores plain numbers and looks nothing up, since the neighbour may not have been read or
// connected yet. SettleStubNodes uses the pairs at the end of the hypergraph, and
// FindStubConnection again when the plug-in bindings are read.
void StubEntry(const ElementAttributes& attributes) {
  StubConnectionRecord* record = State().stub_record;
  if (record == nullptr) return;
  record->entries.emplace_back(ReadId(attributes.Get("hyperedge-id"), 1),
                               ReadId(attributes.Get("stub-entry-id"), 2));
}

// The counterpart of StubEntry. Exits have a list of their own, so an exit may carry the same
// number as an entry without being confused with it.
void StubExit(const ElementAttributes& attributes) {
  StubConnectionRecord* record = State().stub_record;
  if (record == nullptr) return;
  record->exits.emplace_back(ReadId(attributes.Get("hyperedge-id"), 1),
                             ReadId(attributes.Get("stub-exit-id"), 2));
}

// The label named on the element itself takes precedence over the one in the record.
void EmptySegment(const ElementAttributes& attributes) {
  MapReadState& state = State();
  state.empty = nullptr;
  Map* map = ActiveMap();
  if (map == nullptr) return;
  const ElementRecord& record = state.record;
  PathLabel* label = record.label;
  // A label the map lacks counts as none: the point keeps the one of the hyperedge record.
  if (const char* id = attributes.Get("path-label-id")) {
    if (PathLabel* named = map->FindPathLabel(ReadId(id, 2))) label = named;
  }
  const char* characteristics = attributes.Get("characteristics");
  // No attribute means no characteristic. Once the attribute is present, shared responsibility is
  // the starting value, and it remains unless the text is one of the two tested below.
  int characteristic = kNoCharacteristic;
  if (characteristics != nullptr) {
    characteristic = kSharedResponsibility;
    if (Is(characteristics, "direction-arrow")) characteristic = kDirectionArrow;
    if (Is(characteristics, "failure-point")) characteristic = kFailurePoint;
  }
  // The presence of the attribute is what counts; its text is not looked at.
  const int show_label = attributes.Get("show-label") != nullptr ? 1 : 0;
  state.empty = new Empty(record.load_id, record.x, record.y, label, OrNull(record.description),
                          characteristic, show_label);
}

// Empty points take the same two kinds of condition as stubs.
void EmptySegmentEnd() {
  Empty* owner = State().empty;
  AttachPending(owner, kPrecondition, &Empty::AddPrecondition);
  AttachPending(owner, kPostcondition, &Empty::AddPostcondition);
}

void TimestampPoint(const ElementAttributes& attributes) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  // Absent, the reference is the previous element's completion.
  const char* reference_value = attributes.Get("reference");
  // Anything other than "previous" gives 1.
  const int reference = reference_value == nullptr || Is(reference_value, "previous") ? 0 : 1;
  // Besides creating the element, the handler notes it in the read state, so that it can be
  // reached after the next element has replaced the record.
  gReadState.timestamps.push_back(
      new Timestamp(record.load_id, RecordName(), record.x, record.y, OrNull(record.description),
                    ReadId(attributes.Get("orientation"), 0), reference));
}

// Only the load id is used: the position, name and description in the record are ignored.
void ConnectElement(const ElementAttributes&) {
  if (ActiveMap() == nullptr) return;
  new Connect(State().record.load_id);
}

// Goal tags are collected in the read state in file order, as timestamps are.
void GoalTagElement(const ElementAttributes&) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  gReadState.goal_tags.push_back(
      new GoalTag(record.load_id, RecordName(), record.x, record.y, OrNull(record.description)));
}

// Like a connect element, an abort takes nothing but its load id from the record.
void AbortElement(const ElementAttributes&) {
  if (ActiveMap() == nullptr) return;
  new Abort(State().record.load_id);
}

void LoopElement(const ElementAttributes& attributes) {
  if (ActiveMap() == nullptr) return;
  const ElementRecord& record = State().record;
  new Loop(record.load_id, RecordName(), record.x, record.y, OrNull(record.description),
           attributes.Get("orientation"), attributes.Get("exit-condition"));
}

// ---- Conditions

void TriggeringEvents(const ElementAttributes&) { gReadState.condition_kind = kTriggeringEvent; }
// The list element just notes the kind. The items that follow are collected under it until the end
// handler of the owning element takes them.
void ResultingEvents(const ElementAttributes&) { gReadState.condition_kind = kResultingEvent; }
// The same list name is used by start points, waiting places, stubs and empty points, so the owner
// is decided by which end handler runs next.
void Preconditions(const ElementAttributes&) { gReadState.condition_kind = kPrecondition; }
void Postconditions(const ElementAttributes&) { gReadState.condition_kind = kPostcondition; }
// Handles both "event" and "condition" items; which of the two it was makes no difference, because
// the kind comes from the enclosing list.
void Condition(const ElementAttributes& attributes) { AddPendingCondition(attributes); }

// ---- Connections, branch specifications, path bindings

void HyperedgeConnection(const ElementAttributes& attributes) {
  // Remembered for the nested references, each of which adds one connection: source 3 with
  // references 4 and 5 connects 3 to 4 and 3 to 5.
  State().connection_source = ReadId(attributes.First(), 1);
}

// The same element name has two meanings, chosen by refs_bind_figures: the target of a connection
// inside "hypergraph", or an element bound to a component reference after "structure-spec".
void HyperedgeRef(const ElementAttributes& attributes) {
  MapReadState& state = State();
  Map* map = ActiveMap();
  if (map == nullptr) return;
  const int id = ReadId(attributes.First(), 1);
  if (!state.refs_bind_figures) {
    map->GetHypergraph()->ConnectEdges(state.connection_source, id);
    return;
  }
  ComponentReference* reference = gReadState.current_component_reference;
  Hyperedge* element = ElementOf(map, id);
  // It is the element's figure that gets bound, so an element without one is left out just like an
  // unknown id.
  if (reference == nullptr || element == nullptr || element->GetFigure() == nullptr) {
    Skipped("component binding of", attributes.First());
    return;
  }
  reference->AddDependentAtPosition(element->GetFigure());
}

void PathBranchingSpec(const ElementAttributes& attributes) {
  Hyperedge* element = ElementOfCurrentMap(attributes.First());
  // The type is checked before the cast, because the id could name an element of another class. On
  // a mismatch the fork is null, and PathBranchingCharacteristic ignores the branches nested in
  // this specification.
  State().fork = IsOfType(element, kEdgeOrFork) ? static_cast<OrFork*>(element) : nullptr;
  if (State().fork == nullptr) Skipped("branch specification of", attributes.First());
}

// A branch is identified by the segment that "empty-segment" names, not by its position in the
// list. With no fork it returns silently, as PathBranchingSpec has already reported the problem.
void PathBranchingCharacteristic(const ElementAttributes& attributes) {
  OrFork* fork = State().fork;
  if (fork == nullptr) return;
  Hyperedge* segment = ElementOfCurrentMap(attributes.Get("empty-segment"));
  if (segment == nullptr) {
    Skipped("branch", attributes.Get("empty-segment"));
    return;
  }
  const StoredCondition condition(attributes.Get("branch-condition"));
  fork->SetBranchCharacteristic(segment, condition.Get(), attributes.Get("characteristic"),
                                static_cast<float>(ReadReal(attributes.Get("probability"), 0.0)));
}

void EnforceBindings(const ElementAttributes& attributes) {
  Hyperedge* element = ElementOfCurrentMap(attributes.First());
  // Reuses the pointer that StubElement sets, now for a stub found by load id. A null result makes
  // PathBindingElement skip the nested bindings.
  gReadState.current_stub = IsOfType(element, kEdgeStub) ? static_cast<Stub*>(element) : nullptr;
  if (gReadState.current_stub == nullptr) Skipped("path bindings of", attributes.First());
}

void PathBindingElement(const ElementAttributes& attributes) {
  Stub* stub = gReadState.current_stub;
  if (stub == nullptr) return;
  Map* map = gReadState.current_map;
  // Here "stub-entry-id" and "stub-exit-id" are load ids of the elements beside the stub, whereas
  // BindConnection reads attributes of the same names as entry and exit numbers.
  Hyperedge* entry = ElementOf(map, ReadId(attributes.Get("stub-entry-id"), 2));
  Hyperedge* exit = ElementOf(map, ReadId(attributes.Get("stub-exit-id"), 2));
  // A binding needs both of its ends; if one is unknown, the whole binding is dropped.
  if (entry == nullptr || exit == nullptr) {
    Skipped("path binding of stub", stub->GetName());
    return;
  }
  stub->AddPathBinding(entry, exit);
}

// ---- Component references

void StructureSpec(const ElementAttributes&) { State().refs_bind_figures = true; }

void ComponentRef(const ElementAttributes& attributes) {
  // Cleared first, so that element references cannot bind to the previous component reference if
  // this one is not created.
  gReadState.current_component_reference = nullptr;
  Map* map = ActiveMap();
  if (map == nullptr) return;
  // May stay null: the reference is created even if it names no component or an unknown one.
  Component* component = nullptr;
  if (const char* value = attributes.Get("referenced-component")) {
    int id = ReadId(value, 1);
    // An id of -1 stands for no component; it is neither shifted nor reported.
    if (id != -1) {
      if (gReadState.import_mode) id = ShiftId(id, gReadState.component_offset);
      if (gComponentManager != nullptr) component = gComponentManager->LookupComponentByLoadId(id);
      if (component == nullptr) Skipped("component reference to", value);
    }
  }
  ComponentReference* parent = nullptr;
  if (const char* value = attributes.Get("component-parent")) {
    // Searches the references already added to this map, so a parent has to come before its
    // children in the file.
    parent = map->LookupComponentReference(ReadId(value, 2));
    if (parent == nullptr) Skipped("component parent", value);
  }
  // Falls back to 0 and not to an earlier value, so position and size do not carry over from one
  // component reference to the next.
  auto scaled = [&attributes](const char* name) { return Scaled(attributes.Get(name), 0.0f); };
  auto* reference = new ComponentReference(
      ReadId(attributes.Get("component-ref-id"), 2), scaled("fx"), scaled("fy"), scaled("width"),
      scaled("height"), parent, Is(attributes.Get("anchored"), "yes"), -1, component,
      attributes.Get("role"));
  // Written only when set; kept, so that a save and a load do not unfix the reference.
  if (ComponentReference::ParseFixedAttribute(attributes.Get("fixed"))) reference->SetFixed(true);
  // From here on, later references can find this one as their parent.
  map->AddComponentReference(reference);
  // The "hyperedge-ref" elements that follow bind their figures to this reference.
  gReadState.current_component_reference = reference;
}

// ---- Plug-in bindings and pools

void PluginBindingsEnd() {
  ForgetBindings();
  // PluginPool searches these two maps, so its elements have to be read before the end of
  // "plugin-bindings".
  gReadState.first_plugin_pools.clear();
  gReadState.last_plugin_pools.clear();
}

// Stub ids can repeat between maps, and the parent map picks the right record. If the parent is
// unknown, the first stub read with that id is taken.
StubConnectionRecord* FindStubRecord(int stub_id, Map* parent) {
  MapReadState& state = State();
  const auto found = state.records_by_stub.find(stub_id);
  if (found == state.records_by_stub.end()) return nullptr;
  for (StubConnectionRecord* record : found->second) {
    if (parent == nullptr || record->stub->GetMap() == parent) return record;
  }
  return nullptr;
}

// The load id of the parent-map element at that entry (exits false) or exit; -1 when none.
int FindStubConnection(const StubConnectionRecord& record, int number, bool exits) {
  // With entries (12, 1) and (15, 2), number 2 gives element 15 and number 3 gives -1. If a number
  // is listed twice, the first listing wins.
  for (const IdPair& pair : exits ? record.exits : record.entries) {
    if (pair.second == number) return pair.first;
  }
  return -1;
}

// Connects a stub to the map plugged into it and leaves the binding in the state for the nested
// connections. The state is cleared first, so after an early return BindConnection finds no
// binding and ignores the connections of the one left out.
void PluginBindingElement(const ElementAttributes& attributes) {
  MapReadState& state = State();
  state.binding = nullptr;
  state.binding_submap = nullptr;
  state.stub_record = nullptr;
  Map* parent = FindMap(ReadId(attributes.Get("parent-map-id"), 1));
  Map* submap = FindMap(ReadId(attributes.Get("submap-id"), 1));
  StubConnectionRecord* record = FindStubRecord(ReadId(attributes.Get("stub-id"), 1), parent);
  if (record == nullptr) {
    Skipped("plug-in binding of stub", attributes.Get("stub-id"));
    return;
  }
  if (submap == nullptr) {
    Skipped("plug-in binding to map", attributes.Get("submap-id"));
    return;
  }
  Stub* stub = record->stub;
  // A map can be bound to the same stub once; the first binding stays.
  if (stub->HasPlugin(submap)) {
    std::fprintf(
        stderr,
        "Error: map \"%s\" is bound to stub \"%s\" twice; the second binding is left out.\n",
        submap->GetName(), stub->GetName());
    return;
  }
  const StoredCondition condition(attributes.Get("branch-condition"));
  auto* binding =
      new PluginBinding(stub, submap, condition.Get(),
                        static_cast<float>(ReadReal(attributes.Get("probability"), 1.0)));
  // The stub receives the binding while it still has no connections; the nested elements add them
  // one at a time.
  stub->AddPluginBinding(binding);
  state.binding = binding;
  state.binding_submap = submap;
  state.stub_record = record;
}

// Joins two maps at one point. On the parent side, the number leads through the stub's record to a
// neighbouring element: with entries (12, 1) and (15, 2), entry 2 means element 15 of the parent
// map. On the plug-in side, the load id is looked up directly in the submap.
void BindConnection(const ElementAttributes& attributes, bool exits) {
  MapReadState& state = State();
  // Returns silently, because PluginBindingElement has already reported why there is no binding.
  if (state.binding == nullptr || state.stub_record == nullptr) return;
  const char* number_value = attributes.Get(exits ? "stub-exit-id" : "stub-entry-id");
  const int parent_id = FindStubConnection(*state.stub_record, ReadId(number_value, 2), exits);
  Hyperedge* parent_element =
      parent_id == -1 ? nullptr : ElementOf(state.stub_record->stub->GetMap(), parent_id);
  Hyperedge* plugin_element =
      ElementOf(state.binding_submap, ReadId(attributes.Get("hyperedge-id"), 1));
  // The traversal takes what an input is bound to for a start point and an output's for an end
  // point.
  const int kind = exits ? kEdgeResult : kEdgeStart;
  // The order matters: Bind runs only once the parent element is known and the plug-in element has
  // the right type. A null result from Bind is reported in the same way as a failed lookup.
  if (parent_element == nullptr || !IsOfType(plugin_element, kind) ||
      state.binding->Bind(plugin_element, parent_element, exits ? kOutConnection : kInConnection) ==
          nullptr) {
    std::fprintf(stderr,
                 "Error: stub %s \"%s\" of stub \"%s\" cannot be bound to \"%s\"; left out.\n",
                 exits ? "exit" : "entry", number_value != nullptr ? number_value : "",
                 state.stub_record->stub->GetName(),
                 attributes.Get("hyperedge-id") != nullptr ? attributes.Get("hyperedge-id") : "");
  }
}

void InConnection(const ElementAttributes& attributes) { BindConnection(attributes, false); }
void OutConnection(const ElementAttributes& attributes) { BindConnection(attributes, true); }

void PluginPool(const ElementAttributes& attributes) {
  Map* map = FindMap(ReadId(attributes.Get("model-id"), 1));
  const int id = ReadId(attributes.Get("pool-id"), 1);
  // Pools made by an import carry the shifted id; old-format ones keep the file's.
  const int shifted = gReadState.import_mode ? ShiftId(id, gReadState.component_offset) : id;
  Component* pool = nullptr;
  // The shifted id is tried first, and the file's own id only if that finds nothing. In a plain
  // load both searches use the same number.
  const auto last = gReadState.last_plugin_pools.find(shifted);
  if (last != gReadState.last_plugin_pools.end()) {
    pool = last->second;
  } else {
    const auto first = gReadState.first_plugin_pools.find(id);
    if (first != gReadState.first_plugin_pools.end()) pool = first->second;
  }
  if (pool == nullptr || map == nullptr) {
    // If both are missing, the message names the pool.
    Skipped("plug-in pool entry", attributes.Get(pool == nullptr ? "pool-id" : "model-id"));
    return;
  }
  pool->AddPluginMap(map);
}

}  // namespace

// Ties each element name to its handler. An element in the second table also appears in the first:
// its start handler sets up state or creates an owner, and its end handler finishes what had to
// wait for the children.
void RegisterMapHandlers() {
  const struct {
    const char* element;
    StartHandler handler;
  } starts[] = {
      {"root-maps", RootMaps},
      {"plugin-maps", PluginMaps},
      {"model", Model},
      {"path-spec", Nothing},
      {"path-label-list", Nothing},
      {"path-label", PathLabelElement},
      {"hypergraph", HypergraphStart},
      {"hyperedge", HyperedgeElement},
      {"start", StartElement},
      {"waiting-place", WaitingPlaceElement},
      {"end-point", EndPoint},
      {"responsibility-ref", ResponsibilityRef},
      {"join", Join},
      {"fork", Fork},
      {"synchronization", SynchronizationElement},
      {"stub", StubElement},
      {"empty-segment", EmptySegment},
      {"timestamp-point", TimestampPoint},
      {"connect", ConnectElement},
      {"goal-tag", GoalTagElement},
      {"abort", AbortElement},
      {"loop", LoopElement},
      {"triggering-event-list", TriggeringEvents},
      {"resulting-event-list", ResultingEvents},
      {"precondition-list", Preconditions},
      {"postcondition-list", Postconditions},
      {"event", Condition},
      {"condition", Condition},
      {"stub-entry-list", Nothing},
      {"stub-entry", StubEntry},
      {"stub-exit-list", Nothing},
      {"stub-exit", StubExit},
      {"hyperedge-connection", HyperedgeConnection},
      {"hyperedge-ref", HyperedgeRef},
      {"structure-spec", StructureSpec},
      {"component-ref", ComponentRef},
      {"responsibility-list", Nothing},
      {"other-hyperedge-list", Nothing},
      {"plugin-bindings", Nothing},
      {"plugin-binding", PluginBindingElement},
      {"in-connection-list", Nothing},
      {"in-connection", InConnection},
      {"out-connection-list", Nothing},
      {"out-connection", OutConnection},
      {"plugin-pool", PluginPool},
      {"path-branching-spec", PathBranchingSpec},
      {"path-branching-characteristic", PathBranchingCharacteristic},
      {"enforce-bindings", EnforceBindings},
      {"path-binding", PathBindingElement},
  };
  for (const auto& entry : starts) RegisterStartHandler(entry.element, entry.handler);

  // Only elements with work left after their children need an entry here, such as attaching
  // conditions, settling stub nodes or dropping the binding records.
  const struct {
    const char* element;
    EndHandler handler;
  } ends[] = {
      {"hypergraph", HypergraphEnd},
      {"start", WaitingPlaceEnd},
      {"waiting-place", WaitingPlaceEnd},
      {"end-point", EndPointEnd},
      {"stub", StubEnd},
      {"empty-segment", EmptySegmentEnd},
      {"plugin-bindings", PluginBindingsEnd},
  };
  for (const auto& entry : ends) RegisterEndHandler(entry.element, entry.handler);
}

// Returns the shared state to its starting values between reads. The node numbers are cleared here
// and not for each map, because a number used in one map must not be given again in another map of
// the same read.
void ResetMapReadState() {
  ForgetMapContent();
  ForgetBindings();
  State().kept_node_numbers.clear();
}
