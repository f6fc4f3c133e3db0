// A design that uses every path element kind and every annotation the design file carries,
// built the way the design reader builds one (loader constructors, connections by load number,
// then the map's splines), so that it owes nothing to the reader under test.
//
//   root "Main & <Core>" (root map): a fork into a stub branch and a timestamp branch that meet
//     in a join, an end point triggering a wait through a connect, an and-fork to two goal tags,
//     a timer with its timeout path through an abort, a loop; two component references, nested,
//     one binding the responsibility reference.
//   "plug" and "plug2" (plug-in maps of the dynamic stub; "plug" also sits in a plug-in pool).
//   "spare" (root map that nothing uses).
#ifndef TARVIK_TESTS_DESIGNFILE_RICH_DESIGN_H
#define TARVIK_TESTS_DESIGNFILE_RICH_DESIGN_H

#include <initializer_list>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/data_store_directory.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/goal_list.h"
#include "design/map.h"
#include "design/response_time_manager.h"
#include "design/responsibility.h"
#include "design/ucm_set.h"
#include "display/hyperedge_figure.h"
#include "logic/boolean_variable.h"
#include "paths/abort.h"
#include "paths/condition_manager.h"
#include "paths/connect.h"
#include "paths/empty.h"
#include "paths/goal_tag.h"
#include "paths/hypergraph.h"
#include "paths/loop.h"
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

// Assembles one in-memory design out of fixed ids and hands back pointers to the parts a test is
// likely to need. BuildRichDesign works in layers: directories, variables, components and
// responsibilities come first, then the maps that refer to them, then the bindings and annotations
// that link elements across maps. Path element constructors are given no map, yet Element later
// finds them in one, so each map's elements are created after that Map and before the next. Chain
// then joins them by load number, and BuildPaths runs after a map's last chain. The struct has no
// destructor, so copying or dropping it frees nothing.
struct RichDesign {
  Map* root = nullptr;
  Map* plug = nullptr;
  Map* plug2 = nullptr;
  Map* spare = nullptr;
  Stub* stub = nullptr;
  Component* server = nullptr;
  Component* pool = nullptr;
  Component* unused_on_root = nullptr;  // referenced only on "spare"
};

namespace rich_design {

// Connects each id to the one after it, so {4, 5, 6, 7, 8} makes four connections, 4-5, 5-6, 6-7
// and 7-8. A list of one id or none connects nothing. Branches and merges come from repeating an
// id in several chains.
inline void Chain(Map* map, std::initializer_list<int> ids) {
  // An initializer_list has no index operator, so the ids are copied to reach neighbours by
  // position.
  const std::vector<int> list(ids);
  for (std::size_t i = 1; i < list.size(); ++i)
    map->GetHypergraph()->ConnectEdges(list[i - 1], list[i]);
}

// Callers use the result unchecked, so the element with this number must already have been created
// on this very map.
inline Hyperedge* Element(Map* map, int load_id) {
  return map->GetHypergraph()->FindEdgeByLoadNumber(load_id);
}

inline Start* NewStart(int id, const char* name, float x, float y) {
  return new Start(id, name, x, y, nullptr, nullptr, 5, 0, 0, 0.0f, 0.0f, nullptr, nullptr);
}

// The description may be null. Goal conditions do not go through this helper; they are passed as
// ready-made strings.
inline char* Text(const char* name, const char* description) {
  return ConditionManager::NewText(name, description);
}

}  // namespace rich_design

// Builds the design into the current (empty) editor state.
inline RichDesign BuildRichDesign() {
  using namespace rich_design;
  // All ids below are constants and go into shared directories and managers, so a second call
  // without resetting the editor would add the same ids again.
  RichDesign design;
  gDisplayManager->SetDesignName("Rich design");
  gDisplayManager->SetDesignDescription("Every kind of element\nand annotation");

  DeviceDirectory::Instance()->AddDevice(1, kDeviceProcessor, "cpu", 1.5, "main processor");
  DeviceDirectory::Instance()->AddDevice(2, kDeviceDisk, "disk", 0.25, nullptr);
  DataStoreDirectory::Instance()->AddItem(0, "orders", 1);
  DataStoreDirectory::Instance()->AddItem(1, "read", 2);
  // The 5 matches the uses of bv1 further down: the operation on "work", wait 17, timer 43, the
  // fork branch to 5 and the binding of "plug". Adding or removing a use means changing this
  // number too.
  BooleanVariable* ready = BooleanVariable::CreateFromFile(1, "ready", 5);  // its references below
  BooleanVariable* expired = BooleanVariable::CreateFromFile(2, "expired", 0);

  // The quotes and ampersand, like the angle brackets in the root map's name and the line breaks
  // in descriptions, are characters a text format commonly has to escape. Simplifying these
  // strings would narrow what the design covers.
  design.server = new Component(1, "Server \"A\"", false, 3, "serves & stores");
  design.server->SetRegularAttributes("process", 1, 1, "3", 0, 1);
  design.pool = new Component(2, "Plugins", true, 0, nullptr);
  design.pool->SetKind(kComponentPool);
  design.pool->SetPoolType("plugin");
  design.unused_on_root = new Component(3, "Archive", false, 0, nullptr);

  auto* work = new Responsibility(1, "work", "step one\nstep two", "does the work");
  work->AddDataStoreAccess(1, 2);
  work->AddServiceRequest(1, "2");
  // Devices 1 and 2 are the ones added above, so -1 gives a request that matches neither of them.
  work->AddServiceRequest(-1, "1");
  work->AddVariableOperation(ready->Id(), 1, nullptr);
  // The pool is named by its text here, not by pointer, so "Plugins" has to stay equal to the name
  // given to component 2.
  work->SetDynamicArrow("create", "in", "Plugins", 0.1f);
  work->Conditions()->AddCondition(kPrecondition, Text("has order", "an order waits"));
  work->Conditions()->AddCondition(kPostcondition, Text("done", nullptr));
  // The pointer can be dropped because responsibilities are referred to by number: reference 74
  // passes 2, while 3 and 63 pass 1.
  new Responsibility(2, "helper", nullptr, nullptr);

  // ---- root map
  design.root = new Map(1, "Main & <Core>", kRootMap, "The main map", "top level\nof the design");
  Map* root = design.root;
  PathLabel* a = new PathLabel(1, "a", root);
  PathLabel* b = new PathLabel(2, "b", root);
  Start* s1 = NewStart(1, "begin", 0.1f, 0.3f);
  s1->AddPrecondition(Text("ready", "system \"ready\""));
  s1->AddTriggeringEvent(Text("request", nullptr));
  auto* e2 = new Empty(2, 0.2f, 0.3f, a, "first point", kFailurePoint, 1);
  e2->AddPrecondition(Text("valid", nullptr));
  new ResponsibilityReference(3, 0.3f, 0.3f, "UP", 1, "left");
  new OrFork(4, "choice", 0.4f, 0.3f, "which way", 0);
  new Empty(5, 0.5f, 0.2f, a, nullptr, kNoCharacteristic, 0);
  design.stub = new Stub(6, "select", 0.6f, 0.2f, "chooses a plug-in", kDynamicStub, 1, "by load");
  design.stub->AddServiceRequest(2, "4");
  design.stub->AddPrecondition(Text("stub pre", nullptr));
  new Empty(7, 0.7f, 0.2f, a, nullptr, kDirectionArrow, 0);
  new OrJoin(8, 0.9f, 0.3f, nullptr, 0);
  new Empty(9, 0.5f, 0.4f, b, nullptr, kSharedResponsibility, 0);
  // Kept for the response time requirement, which pairs it with ts13. It sits on the branch
  // through 9 and 11 only, while ts13 comes after the join.
  auto* ts10 = new Timestamp(10, "T1", 0.6f, 0.4f, nullptr, 1, 0);
  new Empty(11, 0.7f, 0.4f, b, nullptr, kNoCharacteristic, 0);
  new Empty(12, 1.0f, 0.3f, a, nullptr, kNoCharacteristic, 0);
  auto* ts13 = new Timestamp(13, "T2", 1.1f, 0.3f, "arrival", 3, 1);
  new Empty(14, 1.2f, 0.3f, a, nullptr, kNoCharacteristic, 0);
  auto* r15 = new Result(15, "finished", 1.3f, 0.3f, nullptr, "centered");
  r15->AddPostcondition(Text("served", nullptr));
  r15->AddResultingEvent(Text("reply", "sent back"));
  new Connect(16);
  auto* w17 = new Wait(17, "hold", 1.3f, 0.6f, nullptr, "until reply", "bv1");
  w17->AddPrecondition(Text("waiting", nullptr));
  Chain(root, {1, 2, 3, 4});
  Chain(root, {4, 5, 6, 7, 8});
  Chain(root, {4, 9, 10, 11, 8});
  // The chain runs on past result 15 through connect 16 into wait 17. The wait also follows 22 on
  // the second path, so it has two predecessors and one successor, 23.
  Chain(root, {8, 12, 13, 14, 15, 16, 17});

  NewStart(21, "second", 1.1f, 0.6f);
  new Empty(22, 1.2f, 0.6f, b, nullptr, kNoCharacteristic, 0);
  new Empty(23, 1.4f, 0.6f, b, nullptr, kNoCharacteristic, 0);
  new Synchronization(24, 1.5f, 0.6f, "fan out", 0);
  new Empty(25, 1.6f, 0.5f, b, nullptr, kNoCharacteristic, 0);
  auto* gt26 = new GoalTag(26, "G1", 1.7f, 0.5f, nullptr);
  new Empty(27, 1.8f, 0.5f, b, nullptr, kNoCharacteristic, 0);
  new Result(28, "left end", 1.9f, 0.5f, nullptr, nullptr);
  new Empty(29, 1.6f, 0.7f, b, nullptr, kNoCharacteristic, 0);
  auto* gt30 = new GoalTag(30, "G2", 1.7f, 0.7f, "goal end");
  new Empty(31, 1.8f, 0.7f, b, nullptr, kNoCharacteristic, 0);
  new Result(32, "right end", 1.9f, 0.7f, nullptr, nullptr);
  Chain(root, {21, 22, 17, 23, 24});
  Chain(root, {24, 25, 26, 27, 28});
  Chain(root, {24, 29, 30, 31, 32});

  NewStart(41, "timed", 0.1f, 1.2f);
  new Empty(42, 0.2f, 1.2f, a, nullptr, kNoCharacteristic, 0);
  new Timer(43, "clock", 0.3f, 1.2f, "times out", expired, "deadline", "bv1");
  new Empty(44, 0.4f, 1.2f, a, nullptr, kNoCharacteristic, 0);
  new Loop(45, "repeat", 0.5f, 1.2f, nullptr, "FORWARD_DOWN", "3 times");
  new Empty(46, 0.6f, 1.2f, a, nullptr, kNoCharacteristic, 0);
  new Result(47, "out", 0.7f, 1.2f, nullptr, nullptr);
  new Empty(48, 0.55f, 1.1f, a, nullptr, kNoCharacteristic, 0);
  new Empty(49, 0.45f, 1.1f, a, nullptr, kNoCharacteristic, 0);
  new Abort(50);
  new Empty(51, 0.35f, 1.35f, a, nullptr, kNoCharacteristic, 0);
  new Result(52, "timed out", 0.45f, 1.4f, nullptr, nullptr);
  Chain(root, {41, 42, 43, 44, 45});
  Chain(root, {45, 46, 47});
  // Starts and ends at 45, which closes the cycle: the loop is entered from 44 and again from 49,
  // and leads on to 46 and to 48.
  Chain(root, {45, 48, 49, 45});
  // Gives timer 43 a second successor, the abort, after 44 was connected as its first.
  Chain(root, {43, 50, 51, 52});

  // The cast is unchecked and holds only because number 4 was created as an OrFork. Each branch is
  // identified by the element right after the fork, 5 or 9, and the two weights add up to 1.
  auto* fork = static_cast<OrFork*>(Element(root, 4));
  fork->SetBranchCharacteristic(Element(root, 5), "bv1", "fast", 0.25f);
  fork->SetBranchCharacteristic(Element(root, 9), nullptr, "slow", 0.75f);
  // Elements 5 and 7 are the stub's neighbours on the path, before and after it. The plug-in
  // bindings below use the same pair.
  design.stub->AddPathBinding(Element(root, 5), Element(root, 7));
  // Runs once all of root's chains are in place, and before element figures are handed to a
  // component reference.
  root->BuildPaths();

  auto* outer = new ComponentReference(1, 0.05f, 0.1f, 1.0f, 0.8f, nullptr, false, -1,
                                       design.server, "front");
  root->AddComponentReference(outer);
  // Takes outer as its parent, so outer has to exist first.
  auto* inner =
      new ComponentReference(2, 0.1f, 0.1f, 0.3f, 0.4f, outer, true, -1, design.pool, nullptr);
  root->AddComponentReference(inner);
  // Elements 3 and 2 lie within the bounds of both boxes, but it is outer that they are handed to.
  outer->AddDependentAtPosition(Element(root, 3)->GetFigure());
  outer->AddDependentAtPosition(Element(root, 2)->GetFigure());

  // ---- plug-in maps
  design.plug = new Map(2, "plug", kPluginMap, nullptr, "first plug-in");
  PathLabel* c = new PathLabel(3, "c", design.plug);
  NewStart(61, "in", 0.2f, 0.5f);
  new Empty(62, 0.4f, 0.5f, c, nullptr, kNoCharacteristic, 0);
  new ResponsibilityReference(63, 0.6f, 0.5f, "DOWN", 1, nullptr);
  new Empty(64, 0.8f, 0.5f, c, nullptr, kNoCharacteristic, 0);
  new Result(65, "out", 1.0f, 0.5f, nullptr, nullptr);
  Chain(design.plug, {61, 62, 63, 64, 65});
  design.plug->BuildPaths();
  auto* helper_box =
      new ComponentReference(3, 0.3f, 0.3f, 0.6f, 0.5f, nullptr, false, -1, design.server, nullptr);
  design.plug->AddComponentReference(helper_box);

  design.plug2 = new Map(3, "plug2", kPluginMap, nullptr, nullptr);
  PathLabel* d = new PathLabel(4, "d", design.plug2);
  NewStart(71, "in2", 0.2f, 0.5f);
  new Empty(72, 0.5f, 0.5f, d, nullptr, kNoCharacteristic, 0);
  new ResponsibilityReference(74, 0.7f, 0.5f, "RIGHT", 2, nullptr);
  new Result(73, "out2", 0.9f, 0.5f, nullptr, nullptr);
  // Path order comes from this list, not from the numbers: 74 lies between 72 and 73.
  Chain(design.plug2, {71, 72, 74, 73});
  design.plug2->BuildPaths();

  // Needs both plug-in maps complete, since it looks up their end elements. For "plug", start 61
  // is bound to 5 with 0 and result 65 to 7 with 1; "plug2" does the same with 71 and 73. The
  // weights 0.4 and 0.6 add up to 1, and only "plug" carries a condition.
  for (Map* plugin : {design.plug, design.plug2}) {
    auto* binding = new PluginBinding(design.stub, plugin, plugin == design.plug ? "bv1" : nullptr,
                                      plugin == design.plug ? 0.4f : 0.6f);
    design.stub->AddPluginBinding(binding);
    binding->Bind(Element(plugin, plugin == design.plug ? 61 : 71), Element(root, 5), 0);
    binding->Bind(Element(plugin, plugin == design.plug ? 65 : 73), Element(root, 7), 1);
  }
  // The pool gets the same Map object that the stub binds, not a second copy.
  design.pool->AddPluginMap(design.plug);

  // Holds component references only, with no path elements, so it needs no chains and no
  // BuildPaths call.
  design.spare = new Map(4, "spare", kRootMap, nullptr, nullptr);
  auto* archive_box = new ComponentReference(4, 0.2f, 0.2f, 0.5f, 0.5f, nullptr, false, -1,
                                             design.unused_on_root, nullptr);
  design.spare->AddComponentReference(archive_box);
  // A second reference of the pool: its plug-in maps are still listed once.
  design.spare->AddComponentReference(
      new ComponentReference(5, 1.0f, 1.0f, 0.4f, 0.4f, nullptr, false, -1, design.pool, nullptr));

  // ---- design-wide annotations between elements
  ResponseTimeManager::Instance()->AddRequirement(ts10, ts13, "fast enough", 200, 95);
  // The two tags stand on different branches of synchronization 24, so neither is reached from the
  // other along the path.
  auto* goal = new Goal(gt26, gt30, "deliver", "both branches \"done\"");
  goal->AddPrecondition("started");
  goal->AddPostcondition("delivered&&to the client");
  GoalList::Instance()->AddGoal(goal);

  auto* set = new UcmSet("Checkout", root, "the buying maps");
  // The set is inserted while it has no added maps, and is filled through the same pointer
  // afterwards.
  UcmSet::InsertSorted(set);
  set->AddMap(root, "entry map");
  set->AddMap(design.plug, nullptr);

  // Leaves root as the current map, although "spare" was the last one created.
  gDisplayManager->SetCurrentMap(root);
  return design;
}

#endif
