/*
 * Links a waiting place to the path that triggers it, takes it out of its own path and evaluates
 * its guard. The trigger is a chain: path end, connection node, Connect, trigger input node,
 * waiting place. Connect builds that chain, Disconnect and CutTrigger take it apart, and the
 * trigger input among the source nodes is what marks the place as triggered. Removals go through
 * the map's hypergraph, and without one the chain stays as it is. The guard is stored with
 * variable references and turned into names for the dialog and the report.
 */
#include "paths/waiting_place.h"

#include <string>
#include <vector>

#include "collections/text_encoding.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "display/hyperedge_figure.h"
#include "logic/boolean_variable.h"
#include "logic/logical_expression.h"
#include "output/report_text.h"
#include "paths/connect.h"
#include "paths/empty.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

Node* FirstNode(Cltn<Node*>* nodes) { return nodes->IsEmpty() ? nullptr : nodes->FirstItem(); }

// An element without a figure counts as not being on a different path, so Connect refuses it.
bool LieOnDifferentPaths(Hyperedge* a, Hyperedge* b) {
  HyperedgeFigure* figure_a = a->GetFigure();
  HyperedgeFigure* figure_b = b->GetFigure();
  if (figure_a == nullptr || figure_b == nullptr) return false;
  return figure_a->GetPath() != figure_b->GetPath();
}

bool IsPathEnd(Hyperedge* element) {
  return element != nullptr &&
         (element->EdgeType() == kEdgeResult || element->EdgeType() == kEdgeEmpty);
}

// The Connect before `node` when it comes from `other`, else null.
Hyperedge* ConnectFrom(Node* node, Hyperedge* other) {
  Hyperedge* connect = node->PreviousEdge();
  if (connect == nullptr || connect->EdgeType() != kEdgeConnect) return nullptr;
  return connect->PreviousEdge() == other ? connect : nullptr;
}

// A copy of the node list: the callers change the list they look through.
std::vector<Node*> Nodes(Cltn<Node*>* nodes) {
  std::vector<Node*> copy;
  for (int i = 0; i < nodes->Size(); ++i) copy.push_back(nodes->GetAtDirect(i));
  return copy;
}

}  // namespace

WaitingPlace::WaitingPlace() { conditions_.SetOwnerKind(kConditionsOfStart); }

// The trigger is cut while the source nodes can still lead to it. A selected element may have its
// conditions in the panel, so the panel is emptied too.
WaitingPlace::~WaitingPlace() {
  CutTrigger();
  if (figure_ != nullptr && figure_->IsSelected()) ClearConditionPanel();
}

void WaitingPlace::DisplayConditions() { conditions_.ShowInPanel(); }

void WaitingPlace::TriggerArrival(bool) {}

// Null keeps the present name, whereas SetGuard takes null as having no guard.
void WaitingPlace::SetName(const char* name) {
  if (name == nullptr) return;
  CopyBounded<kMaxNameLength>(name_, name);
}

void WaitingPlace::SetGuard(const char* stored_condition) {
  guard_ = stored_condition == nullptr ? "" : stored_condition;
}

// Does nothing once the trigger input is detached, so the destructor can call it again after
// ReplaceWithEmpty has already cut the trigger.
void WaitingPlace::CutTrigger() {
  if (gDeletingMap != 0) return;
  Node* trigger = SourceNodeOfType(kNodeTriggerInput);
  if (trigger == nullptr) return;
  Hyperedge* connect = trigger->PreviousEdge();
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  // When the Connect is already marked it goes with the purge that deletes this element.
  if (connect == nullptr || hypergraph == nullptr || !hypergraph->HasEdge(connect)) return;
  Node* connection = FirstNode(connect->SourceNodes());
  // Both outer ends let go before the section is removed, so neither the path end nor this element
  // is left pointing at a deleted node.
  if (connection != nullptr && connection->PreviousEdge() != nullptr)
    connection->PreviousEdge()->DetachTarget(connection);
  DetachSource(trigger);
  if (connection == nullptr) {
    hypergraph->RemoveNode(trigger);
    hypergraph->RemoveEdge(connect);
    return;
  }
  hypergraph->PurgePathSection(connection, trigger);
}

// With execute false this only answers whether the link is possible. A place takes one trigger at
// a time, and the other element must be a result or empty point on another path that does not
// already lead to a connection. Connecting result R to wait W gives R, connection, Connect,
// trigger, W.
Applicability WaitingPlace::Connect(Hyperedge* other, bool execute) {
  const bool applicable = other != nullptr && other != this &&
                          !HasSourceNodeOfType(kNodeTriggerInput) && IsPathEnd(other) &&
                          LieOnDifferentPaths(this, other) &&
                          !other->HasTargetNodeOfType(kNodeConnection);
  if (!execute) return YesIf(applicable);
  if (!applicable) return Applicability::kNo;

  Node* trigger = new Node(kNodeTriggerInput);
  // The global qualifier is needed below because inside this class the plain name Connect means
  // the method.
  Node* connection = new Node(kNodeConnection);
  ::Connect* connect = new ::Connect();
  connect->AttachSource(connection);
  connect->AttachTarget(trigger);
  AttachSource(trigger);
  other->AttachTarget(connection);
  if (gDisplayManager != nullptr) gDisplayManager->PlaceNearWaitingPlace(other, this);
  return Applicability::kYes;
}

Applicability WaitingPlace::Disconnect(Hyperedge* other, bool execute) {
  if (!IsPathEnd(other)) return Applicability::kNo;
  Node* fed = nullptr;
  // The place also has the source node of its own path, so the search picks the node whose Connect
  // comes from the given element.
  for (Node* node : Nodes(&source_nodes_)) {
    if (ConnectFrom(node, other) != nullptr) {
      fed = node;
      break;
    }
  }
  if (!execute) return YesIf(fed != nullptr);
  if (fed == nullptr) return Applicability::kNo;

  Hyperedge* connect = fed->PreviousEdge();
  Node* connection = FirstNode(connect->SourceNodes());
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  if (connection == nullptr || hypergraph == nullptr) return Applicability::kNo;
  // The section is cut loose at both ends first, so the purge takes just the two nodes and the
  // Connect between them.
  other->DetachTarget(connection);
  DetachSource(fed);
  if (gDisplayManager != nullptr) gDisplayManager->UnlinkFigures(other, this);
  hypergraph->PurgePathSection(connection, fed);
  return Applicability::kYes;
}

// Swaps this element for a new empty point with two new nodes of its own. Without a hypergraph, or
// with the input or output node missing, it returns before changing anything.
void WaitingPlace::ReplaceWithEmpty() {
  Hypergraph* hypergraph = map_ == nullptr ? nullptr : map_->GetHypergraph();
  Node* before = PrimarySourceNode();
  Node* after = FirstNode(&target_nodes_);
  if (hypergraph == nullptr || before == nullptr || after == nullptr) return;

  Empty* empty = new Empty();
  Node* into_empty = new Node(kNodeOrdinary);
  Node* out_of_empty = new Node(kNodeAfterEmpty);
  empty->AttachSource(into_empty);
  empty->AttachTarget(out_of_empty);
  // The neighbours are looked up now, because the relinking below takes them off the old nodes.
  Hyperedge* previous = before->PreviousEdge();
  Hyperedge* next = after->NextEdge();
  // The trigger chain is not part of the section purged below, so it has to be removed separately.
  CutTrigger();
  if (next != nullptr) next->ReplaceSource(after, out_of_empty);
  if (previous != nullptr) previous->ReplaceTarget(before, into_empty);
  // Placement uses this element as its reference and therefore has to come before the purge.
  if (gDisplayManager != nullptr) gDisplayManager->PlaceBefore(empty, this);
  hypergraph->PurgePathSection(before, after);  // this element is gone from here on
}

Applicability WaitingPlace::EditName(bool execute) {
  if (!execute) return Applicability::kYes;
  const std::string prompt = std::string("Enter the ") + EdgeName() + " Name";
  std::string answer;
  if (InputText(prompt, name_, answer, kMaxNameLength)) SetName(answer.c_str());
  return Applicability::kYes;
}

// The user edits variable names while guard_ keeps references, so the text is converted on the way
// in and back on the way out. Cancelling leaves guard_ and the reference counts untouched, and the
// answer is still yes.
Applicability WaitingPlace::EditLogicalGuardCondition(bool execute) {
  if (!execute) return Applicability::kYes;
  char* names = BooleanVariable::ConvertToNames(Guard());
  std::string accepted;
  if (EditLogicalCondition(names == nullptr ? "" : names, accepted)) {
    // The conversion takes over the old stored text (a new[] copy, as the conversions make them)
    // and moves the variables' reference counts from it to the new one.
    char* old_stored = nullptr;
    if (!guard_.empty()) {
      // The string's copy writes no terminator, so one is added by hand: a guard of 5 characters
      // takes 6 bytes, with the zero at index 5.
      old_stored = new char[guard_.size() + 1];
      guard_.copy(old_stored, guard_.size());
      old_stored[guard_.size()] = '\0';
    }
    // old_stored belongs to the conversion from here on and must not be freed in this method; it
    // is null when there was no guard before.
    char* stored = BooleanVariable::ConvertToReferences(accepted.c_str(), old_stored);
    // guard_ takes its own copy, so the converted text can be freed straight after. A null result
    // leaves the place without a guard.
    guard_ = stored == nullptr ? "" : stored;
    BooleanVariable::FreeText(stored);
  }
  BooleanVariable::FreeText(names);
  return Applicability::kYes;
}

// Writes nothing unless the scenario definitions option is on and the guard converts to names.
void WaitingPlace::GeneratePostScriptGuard(FILE* file) {
  if (gReportOptions[kReportScenarioDefinitions] == 0) return;
  char* names = BooleanVariable::ConvertToNames(Guard());
  if (names == nullptr) return;
  const int size = gReportTextSize;
  std::fprintf(file, "%d rom 1 IN ID (Guard Condition ) P OD\n2 IN ID\n", size);
  // Parentheses delimit PostScript strings, so a guard that contains them has to be escaped.
  std::fprintf(file, "%d bol (%s ) P OD\n", size,
               EscapePostScript(names, kPostScriptString).c_str());
  BooleanVariable::FreeText(names);
}

std::string WaitingPlace::Where() {
  return std::string(EdgeName()) + " point \"" + name_ + "\" in Map \"" +
         (map_ == nullptr ? "" : map_->GetName()) + "\"";
}

std::string WaitingPlace::GuardFailureMessage() {
  const std::string where = "The guard condition of the " + Where();
  // A guard that cannot be evaluated says why, rather than passing for a false one.
  const std::string fault = GuardFault(guard_.c_str());
  if (!fault.empty()) return where + " cannot be evaluated: " + fault + ".";
  return where + " evaluated to false.";
}

// An empty guard holds without being evaluated. The global qualifier picks the free function that
// takes the text, not the method below.
bool WaitingPlace::GuardHolds() { return guard_.empty() || ::EvaluateGuard(guard_.c_str()); }

// Null ends the walk here, after the failure has been reported with the reason for it.
Hyperedge* WaitingPlace::EvaluateGuard() {
  if (GuardHolds()) return NextEdge();
  FailTraversal(GuardFailureMessage(), false);
  return nullptr;
}
