// The walks of a scenario through a stub: one plug-in is chosen, entered at the start point bound
// to the input the walk arrived by, and its end points lead back out after the bound output.
// Entering gives the walk the plug-in's start point to go on with, so a path through any number
// of stubs is followed without nesting calls.
#include <string>

#include "design/map.h"
#include "display/scenario_highlight.h"
#include "logic/logical_expression.h"
#include "paths/node.h"
#include "paths/path_data.h"
#include "paths/start.h"
#include "paths/stub.h"
#include "seam/msc_generator.h"
#include "seam/scenario_generator.h"

namespace {

Hyperedge* AfterFirst(Cltn<Node*>* nodes) {
  return nodes->IsEmpty() ? nullptr : nodes->FirstItem()->NextEdge();
}

// The input node by which the walk reached the stub: the one after the element passed just before.
Node* EntryNode(Hyperedge* previous) {
  return previous != nullptr ? previous->PrimaryTargetNode() : nullptr;
}

// "\"<stub>\" in Map \"<map>\"", as the traversal messages name a stub.
std::string Where(const char* name, Map* map) {
  return std::string("\"") + name + "\" in Map \"" + (map != nullptr ? map->GetName() : "") + "\"";
}

std::string NoPluginMessage(const char* name, Map* map, int outputs) {
  return "Stub " + Where(name, map) + " does not have any plugin maps defined\nand has " +
         std::to_string(outputs) + " outputs.";
}

std::string ParentPluginMessage(const char* name, Map* map, Map* plugin) {
  return "The dynamic stub " + Where(name, map) + "\nhas a plugin \"" + plugin->GetName() +
         "\" which is a parent map of the current map.";
}

std::string IncompleteBindingsMessage(const char* name, Map* map) {
  return "Stub " + Where(name, map) + " has incomplete input bindings.";
}

}  // namespace

void Stub::RefreshHighlightedPlugins() {
  if (highlight_stamp_ == HighlightGeneration()) return;
  highlighted_plugins_.Clear();
  highlight_stamp_ = HighlightGeneration();
}

Map* Stub::ChoosePlugin(bool scenario_xml) {
  if (plugins_.Size() == 1) return plugins_.FirstItem();  // its condition is not asked
  const std::string where = Where(name_, map_);
  Map* chosen = nullptr;
  for (int i = 0; i < plugins_.Size(); ++i) {
    Map* map = plugins_.GetAt(i);
    PluginBinding* binding = BindingOf(map);
    const char* condition = binding != nullptr ? binding->Condition() : nullptr;
    const std::string fault = GuardFault(condition);
    if (!fault.empty()) {
      FailTraversal("The logical selection condition of the plugin \"" +
                        std::string(map->GetName()) + "\" of the dynamic stub " + where +
                        " cannot be evaluated: " + fault + ".",
                    scenario_xml);
      return nullptr;
    }
    if (condition == nullptr || !EvaluateGuard(condition)) continue;
    if (chosen != nullptr) {
      FailTraversal(
          "The dynamic stub " + where +
              "\n has multiple submaps whose logical selection conditions evaluated to true.",
          scenario_xml);
      return nullptr;
    }
    chosen = map;
  }
  if (chosen == nullptr) {
    FailTraversal("The dynamic stub " + where + "\nhas " + std::to_string(plugins_.Size()) +
                      " submaps and none of their logical selection conditions evaluated to true.",
                  scenario_xml);
  }
  return chosen;
}

Hyperedge* Stub::ScanStep(int mode) {
  RefreshHighlightedPlugins();
  MscGenerator* msc = MscGenerator::Instance();
  if (!msc->PassAgain(this, [this] { return "Stub " + Where(name_, map_); })) return nullptr;
  if (plugins_.IsEmpty()) {
    if (target_nodes_.Size() == 1) return AfterFirst(&target_nodes_);
    FailTraversal(NoPluginMessage(name_, map_, target_nodes_.Size()), false);
    return nullptr;
  }
  if (msc->AllPaths() && mode != kScanSearchTrigger && plugins_.Size() > 1)
    return TryEveryPlugin(mode);
  Map* map = ChoosePlugin(false);
  if (map == nullptr) return nullptr;
  if (msc->Highlighting() && plugins_.Size() > 1 && !highlighted_plugins_.Includes(map))
    highlighted_plugins_.Add(map);
  return EnterPlugin(map, mode);
}

Hyperedge* Stub::ScanMSC(int mode) { return ScanStep(mode); }

Hyperedge* Stub::ScanHighlight() { return ScanStep(kScanHighlight); }

Hyperedge* Stub::TryEveryPlugin(int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  const MscContext snapshot;
  Hyperedge* previous = msc->PreviousEdge();
  for (int i = 0; i < plugins_.Size() && !msc->Aborted(); ++i) {
    const int recorded = traversal_bindings_.Size();
    Hyperedge* start = EnterPlugin(plugins_.GetAt(i), mode);
    if (start != nullptr) msc->Walk(start, mode);
    while (traversal_bindings_.Size() > recorded) traversal_bindings_.RemoveLast();
    MscContext restored = snapshot;
    msc->RestoreContext(&restored);
    msc->SetPreviousEdge(previous);
  }
  return nullptr;
}

Start* Stub::PluginEntry(Map* map, Hyperedge* previous, bool parent, bool scenario_xml) {
  if (parent) {
    FailTraversal(ParentPluginMessage(name_, map_, map), scenario_xml);
    return nullptr;
  }
  PluginBinding* binding = BindingOf(map);
  Node* entry = EntryNode(previous);
  Start* start = binding != nullptr && entry != nullptr ? binding->BoundStart(entry) : nullptr;
  if (start == nullptr) FailTraversal(IncompleteBindingsMessage(name_, map_), scenario_xml);
  return start;
}

Hyperedge* Stub::EnterPlugin(Map* map, int mode) {
  MscGenerator* msc = MscGenerator::Instance();
  Start* start = PluginEntry(map, msc->PreviousEdge(), msc->MapOnStubPath(map), false);
  if (start == nullptr) return nullptr;
  // The bindings belong to one run: what an earlier run (of any kind) left is dropped.
  if (traversal_run_ != msc->RunNumber()) {
    traversal_bindings_.Clear();
    traversal_run_ = msc->RunNumber();
  }
  if (mode != kScanSearchTrigger) {
    msc->AddVisitedElement(this);
    traversal_bindings_.Add(BindingOf(map));
  }
  msc->PushStub(this);
  map->SetCurrentParentStub(this);
  return start;
}

Hyperedge* Stub::GenerateMSC(int pass) {
  if (plugins_.IsEmpty()) return AfterFirst(&target_nodes_);
  MscGenerator* msc = MscGenerator::Instance();
  const unsigned char this_pass = pass != 0 ? 1 : 0;
  if (this_pass != last_pass_) {
    visit_counter_ = 0;
    last_pass_ = this_pass;
  }
  msc->PushStub(this);
  Node* entry = EntryNode(msc->PreviousEdge());
  ++visit_counter_;
  // The writing passes take the plug-ins in the order the run entered them; a visit the run did
  // not record is a broken run, not a reason to read past the list.
  if (visit_counter_ > traversal_bindings_.Size()) {
    msc->Fail("The Stub " + Where(name_, map_) +
              " is passed more often than the scenario run entered it.");
    return nullptr;
  }
  PluginBinding* binding = traversal_bindings_.Get(visit_counter_);
  Start* start = entry != nullptr ? binding->BoundStart(entry) : nullptr;
  if (start == nullptr) {
    msc->Fail(IncompleteBindingsMessage(name_, map_));
    return nullptr;
  }
  binding->Plugin()->SetCurrentParentStub(this);
  return start;
}

void Stub::ClearScanData() {
  traversal_bindings_.Clear();
  visit_counter_ = 0;
}

Hyperedge* Stub::ScanScenarioXML() {
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  generator->SetCurrentStub(this);
  RefreshHighlightedPlugins();
  if (!generator->PassAgain(this, [this] { return "Stub " + Where(name_, map_); })) return nullptr;
  if (plugins_.IsEmpty()) {
    if (target_nodes_.Size() == 1) return AfterFirst(&target_nodes_);
    FailTraversal(NoPluginMessage(name_, map_, target_nodes_.Size()), true);
    return nullptr;
  }
  Map* map = ChoosePlugin(true);
  if (map == nullptr) return nullptr;
  if (plugins_.Size() > 1) {
    PluginBinding* binding = BindingOf(map);
    const char* condition = binding != nullptr ? binding->Condition() : nullptr;
    // Kept as stored: the scenario file escapes it once when it writes it.
    auto* node = new ::Conditions(number_, map->GetName(), condition != nullptr ? condition : "");
    generator->AppendNode(node);
    generator->RegisterNode(node);
  }
  return EnterPluginScenarioXML(map);
}

Hyperedge* Stub::EnterPluginScenarioXML(Map* map) {
  ScenarioGenerator* generator = ScenarioGenerator::Instance();
  Start* start = PluginEntry(map, generator->PreviousEdge(), generator->MapOnStubPath(map), true);
  if (start == nullptr) return nullptr;
  // The scenario-XML walk does not add to the traversal bindings: they are the MSC run's record,
  // read by position in its writing passes.
  generator->PushStub(this);
  map->SetCurrentParentStub(this);
  return start;
}
