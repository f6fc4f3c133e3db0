/*
 * Checks that the graph of a map holds together and returns one line of text for each broken rule,
 * so an empty list means that none was found. CheckMapConsistency first has
 * CheckHypergraphConsistency compare the registered elements and nodes with the links between them
 * in both directions, handing elements to CheckArity and nodes to CheckNodeSides. It then adds the
 * rules that need the map itself: owner, figures, path labels and the figure grid, and last a
 * check that a caller may have installed. Problems pile up in one list instead of stopping at the
 * first, so a single fault can show up as several lines.
 */
#include "support/map_consistency.h"

#include <map>
#include <set>
#include <sstream>

#include "design/map.h"
#include "paths/empty.h"
#include "paths/hyperedge.h"
#include "paths/hypergraph.h"
#include "paths/node.h"
#include "paths/path_label.h"
#include "support/figure_grid_check.h"

namespace {

// A static inside the function is built on first use, so a check can be installed even while other
// files' globals are still being set up. The reference returned lets SetFigureConsistencyCheck
// replace it.
FigureConsistencyCheck& FigureCheck() {
  static FigureConsistencyCheck check;
  return check;
}

// Accepts null because the messages below name whatever a node's link points to, and that link may
// be null.
std::string Name(Hyperedge* element) {
  if (element == nullptr) return "null";
  std::ostringstream text;
  text << element->EdgeName() << " h" << element->Number();
  return text.str();
}

std::string Name(Node* node) {
  std::ostringstream text;
  text << "node " << node->Number() << " (type " << node->Type() << ")";
  return text.str();
}

// The cursor lives in the list itself, so walking it moves the place of anyone else walking the
// same list. Copying the items first lets the checks nest loops and count over one list freely.
// The list must not be null.
template <typename T>
std::vector<T> Items(Cltn<T>* list) {
  std::vector<T> items;
  for (list->Reset(); !list->IsDone(); list->Advance()) items.push_back(list->CurrentItem());
  return items;
}

int CountOf(const std::vector<Node*>& nodes, Node* node) {
  int count = 0;
  for (Node* n : nodes) count += n == node ? 1 : 0;
  return count;
}

// The kinds that a trigger may lead into; CheckArity allows a trigger input for the same three.
bool IsWaitingPlace(Hyperedge* element) {
  const int type = element->EdgeType();
  return type == kEdgeStart || type == kEdgeTimer || type == kEdgeWait;
}

// Inputs and outputs that each kind allows, counting ordinary nodes (types 0 and 1) apart from
// trigger inputs (type 2) and connection outputs (type 3).
void CheckArity(Hyperedge* element, std::vector<std::string>& problems) {
  int ordinary_in = 0;
  int trigger_in = 0;
  int ordinary_out = 0;
  int connection_out = 0;
  // Only type 2 is set apart here, so a type 3 input counts as ordinary. A sound Connect, type 3
  // in and type 2 out, therefore counts as inputs 1+0 and outputs 1+0, and its case below asks for
  // no trigger input and no connection output.
  for (Node* node : Items(element->SourceNodes())) {
    (node->Type() == kNodeTriggerInput ? trigger_in : ordinary_in)++;
  }
  for (Node* node : Items(element->TargetNodes())) {
    (node->Type() == kNodeConnection ? connection_out : ordinary_out)++;
  }
  // Captures the counters by reference and puts them in the message, so it must be called after
  // both loops have filled them.
  auto require = [&](bool ok, const char* what) {
    if (!ok) {
      std::ostringstream text;
      text << Name(element) << ": " << what << " (inputs " << ordinary_in << "+" << trigger_in
           << " trigger, outputs " << ordinary_out << "+" << connection_out << " connection)";
      problems.push_back(text.str());
    }
  };
  const bool one_trigger_at_most = trigger_in <= 1;
  switch (element->EdgeType()) {
    case kEdgeConnect:
      require(element->SourceCount() == 1 && element->TargetCount() == 1 && trigger_in == 0 &&
                  connection_out == 0,
              "a connection has one input of type 3 and one output of type 2");
      break;
    case kEdgeAbort:
      require(element->SourceCount() == 1 && element->TargetCount() == 1 && ordinary_out == 1,
              "an abort has one input of type 3 and one ordinary output");
      break;
    case kEdgeEmpty:
      // The single output may be of either sort, since an empty point can lead on along its path
      // or into a connection; the sum rules out both at once.
      require(ordinary_in == 1 && trigger_in == 0 && ordinary_out + connection_out == 1,
              "an empty point has one input and one output");
      break;
    case kEdgeResult:
      require(ordinary_in == 1 && trigger_in == 0 && ordinary_out == 0 && connection_out <= 1,
              "an end point has one input and at most a connection after it");
      break;
    case kEdgeStart:
      require(ordinary_in == 0 && one_trigger_at_most && ordinary_out == 1 && connection_out == 0,
              "a start point has one output and at most a trigger before it");
      break;
    case kEdgeResponsibility:
      // A reference just added waits for its dialog without nodes until the dialog's OK puts it
      // on the path (or its Cancel removes it).
      if (element->SourceCount() == 0 && element->TargetCount() == 0) break;
      require(ordinary_in == 1 && trigger_in == 0 && ordinary_out == 1 && connection_out == 0,
              "a point element has one input and one output");
      break;
    case kEdgeTimestamp:
    case kEdgeGoalTag:
      require(ordinary_in == 1 && trigger_in == 0 && ordinary_out == 1 && connection_out == 0,
              "a point element has one input and one output");
      break;
    case kEdgeWait:
      require(ordinary_in == 1 && one_trigger_at_most && ordinary_out == 1 && connection_out == 0,
              "a wait has one input, one output and at most a trigger");
      break;
    case kEdgeTimer:
      // The timeout path leaves by a type 3 node and is counted apart, so a timer with one shows
      // outputs 1+1 and still has a single ordinary output.
      require(ordinary_in == 1 && one_trigger_at_most && ordinary_out == 1 && connection_out <= 1,
              "a timer has one input, one output, at most a trigger and at most a timeout path");
      break;
    case kEdgeLoop:
      require(ordinary_in == 2 && trigger_in == 0 && ordinary_out == 2 && connection_out == 0,
              "a loop has two inputs and two outputs");
      break;
    case kEdgeOrFork:
      // A fork with a single branch passes, as does an or-join with a single input below.
      require(ordinary_in == 1 && trigger_in == 0 && ordinary_out >= 1 && connection_out == 0,
              "an or-fork has one input");
      break;
    case kEdgeOrJoin:
      require(ordinary_in >= 1 && trigger_in == 0 && ordinary_out == 1 && connection_out == 0,
              "an or-join has one output");
      break;
    default:
      // The remaining kinds may have any number of ordinary inputs and outputs, even none.
      require(trigger_in == 0 && connection_out == 0, "no trigger or connection nodes");
      break;
  }
}

// Which kinds may stand on either side of a node of each type.
void CheckNodeSides(Node* node, std::vector<std::string>& problems) {
  Hyperedge* previous = node->PreviousEdge();
  Hyperedge* next = node->NextEdge();
  if (previous == nullptr || next == nullptr) return;  // reported elsewhere
  auto problem = [&](const char* what) {
    problems.push_back(Name(node) + " between " + Name(previous) + " and " + Name(next) + ": " +
                       what);
  };
  // Abort is left out on this side because its output is an ordinary node, which may follow it.
  const bool from_connect = previous->EdgeType() == kEdgeConnect;
  const bool into_connection = next->EdgeType() == kEdgeConnect || next->EdgeType() == kEdgeAbort;
  switch (node->Type()) {
    case kNodeTriggerInput:
      if (!from_connect || !IsWaitingPlace(next))
        problem("type 2 leads from a Connect into a waiting place");
      break;
    case kNodeConnection:
      // The first two branches look at what comes before the node, once its next element is known
      // to be a Connect or an Abort; the third catches any other next element. A node from a timer
      // into an Abort falls through all three and is accepted.
      if (next->EdgeType() == kEdgeConnect && previous->EdgeType() != kEdgeEmpty &&
          previous->EdgeType() != kEdgeResult) {
        problem("type 3 into a Connect comes from an empty point or an end point");
      } else if (next->EdgeType() == kEdgeAbort && previous->EdgeType() != kEdgeTimer) {
        problem("type 3 into an Abort comes from a timer");
      } else if (!into_connection) {
        problem("type 3 leads into a Connect or an Abort");
      }
      break;
    case kNodeAfterEmpty:
    case kNodeOrdinary:
      if (from_connect || into_connection)
        problem("an ordinary node does not touch a Connect's or Abort's connection side");
      break;
    default:
      problem("unknown node type");
      break;
  }
}

}  // namespace

std::vector<std::string> CheckHypergraphConsistency(Hypergraph* hypergraph) {
  std::vector<std::string> problems;
  if (hypergraph == nullptr) {
    problems.push_back("no hypergraph");
    return problems;
  }
  const std::vector<Hyperedge*> edges = Items(hypergraph->Edges());
  const std::vector<Node*> nodes = Items(hypergraph->Nodes());
  // The sets find duplicates here and later tell whether a linked node or element is registered.
  std::set<Hyperedge*> edge_set;
  std::set<Node*> node_set;
  // An element registered twice stays in the vector, so its nodes are counted twice below and are
  // reported as well.
  for (Hyperedge* edge : edges) {
    if (!edge_set.insert(edge).second) problems.push_back(Name(edge) + " registered twice");
  }
  for (Node* node : nodes) {
    if (!node_set.insert(node).second) problems.push_back(Name(node) + " registered twice");
  }
  // Both purge lists must be empty when the check runs, so call it only once pending removals are
  // done.
  for (int list = 0; list < 2; ++list) {
    if (!hypergraph->NodePurgeList(list)->IsEmpty() ||
        !hypergraph->EdgePurgeList(list)->IsEmpty()) {
      problems.push_back("purge list " + std::to_string(list) + " is not empty");
    }
  }

  // How often each node is listed as an input or an output, over all the elements.
  std::map<Node*, int> as_source;
  std::map<Node*, int> as_target;
  for (Hyperedge* edge : edges) {
    const std::vector<Node*> sources = Items(edge->SourceNodes());
    const std::vector<Node*> targets = Items(edge->TargetNodes());
    for (Node* node : sources) {
      ++as_source[node];
      if (node_set.count(node) == 0)
        problems.push_back(Name(edge) + " has unregistered source " + Name(node));
      // The link is held twice, in the element's list and in the node, and the two must agree.
      if (node->NextEdge() != edge)
        problems.push_back(Name(node) + " is a source of " + Name(edge) + " but leads to " +
                           Name(node->NextEdge()));
      // Runs for each occurrence, so a node listed twice yields this line twice.
      if (CountOf(sources, node) > 1)
        problems.push_back(Name(edge) + " lists source " + Name(node) + " twice");
    }
    for (Node* node : targets) {
      ++as_target[node];
      if (node_set.count(node) == 0)
        problems.push_back(Name(edge) + " has unregistered target " + Name(node));
      if (node->PreviousEdge() != edge)
        problems.push_back(Name(node) + " is a target of " + Name(edge) + " but comes from " +
                           Name(node->PreviousEdge()));
      if (CountOf(targets, node) > 1)
        problems.push_back(Name(edge) + " lists target " + Name(node) + " twice");
    }
    CheckArity(edge, problems);
  }
  for (Node* node : nodes) {
    if (node->PreviousEdge() == nullptr || edge_set.count(node->PreviousEdge()) == 0) {
      problems.push_back(Name(node) + " has no live element before it");
    } else if (as_target[node] != 1) {
      // Looking up a node that no element lists gives 0, so this reports a count of 0 as well as
      // one of 2 or more.
      problems.push_back(Name(node) + " is not the target of exactly one element");
    }
    if (node->NextEdge() == nullptr || edge_set.count(node->NextEdge()) == 0) {
      problems.push_back(Name(node) + " has no live element after it");
    } else if (as_source[node] != 1) {
      problems.push_back(Name(node) + " is not the source of exactly one element");
    }
    CheckNodeSides(node, problems);
  }
  return problems;
}

std::vector<std::string> CheckMapConsistency(Map* map) {
  if (map == nullptr) return {"no map"};
  std::vector<std::string> problems = CheckHypergraphConsistency(map->GetHypergraph());
  // The missing hypergraph is already in the list of problems; the loops below would dereference
  // it.
  if (map->GetHypergraph() == nullptr) return problems;

  // Counts the empty points that use each label, to compare with the label's own reference count.
  std::map<PathLabel*, int> label_users;
  for (Hyperedge* edge : Items(map->GetHypergraph()->Edges())) {
    if (edge->GetMap() != map) problems.push_back(Name(edge) + " belongs to another map");
    const bool has_figure_field =
        edge->EdgeType() != kEdgeConnect && edge->EdgeType() != kEdgeAbort;
    if (has_figure_field && edge->GetFigure() == nullptr)
      problems.push_back(Name(edge) + " has no figure");
    if (edge->EdgeType() == kEdgeEmpty) {
      PathLabel* label = edge->GetPathLabel();
      if (label == nullptr) {
        problems.push_back(Name(edge) + " has no path label");
      } else {
        ++label_users[label];
      }
    }
  }
  std::set<PathLabel*> listed;
  // Without a label list the set stays empty, and each label in use is reported as not listed.
  if (Cltn<PathLabel*>* labels = map->PathLabels()) {
    for (PathLabel* label : Items(labels)) listed.insert(label);
  }
  // Covers only labels that some empty point uses; a listed label without users is not looked at.
  for (const auto& [label, users] : label_users) {
    if (listed.count(label) == 0) {
      problems.push_back(std::string("path label \"") + label->GetLabel() +
                         "\" is not in the map's label list");
      continue;
    }
    // With three empty points on a label whose count is 2, the line reads "counts 2 references for
    // 3 empty points".
    if (label->ReferenceCount() != users) {
      problems.push_back(std::string("path label \"") + label->GetLabel() + "\" counts " +
                         std::to_string(label->ReferenceCount()) + " references for " +
                         std::to_string(users) + " empty points");
    }
  }
  for (const std::string& line : CheckFigureGrid(map)) problems.push_back(line);
  // Skipped while no check is installed. An installed one adds its lines to the same list, after
  // all the others.
  if (FigureCheck()) FigureCheck()(map, problems);
  return problems;
}

// The check is shared by the whole program and stays in force for later calls until another
// replaces it.
void SetFigureConsistencyCheck(FigureConsistencyCheck check) { FigureCheck() = std::move(check); }
