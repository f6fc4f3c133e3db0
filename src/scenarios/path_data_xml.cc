/*
 * Turns a graph of Path_data nodes into XML from outside the nodes, through their accessors.
 * SaveGraphChain is the entry and the loop: SaveNode writes one node and names the next, and a
 * split goes through SaveSequences back into SaveGraphChain, one call per branch. The caller's
 * WrittenNodes is shared by all these calls, so a node written in one branch ends a later sequence
 * that reaches it.
 */
#include "scenarios/path_data_xml.h"

#include <string>

#include "logic/boolean_variable.h"
#include "output/xml_output.h"
#include "paths/path_data.h"

namespace {

// ActionTypeName uses the type as the index here, so the entries must keep the order of the action
// type constants.
const char* const kActionTypeNames[] = {"Start",       "End_Point",     "WP_Enter", "WP_Leave",
                                        "Timer_Set",   "Timer_Reset",   "Time_Out", "And_join",
                                        "Resp",        "Waiting_place", "Fork",     "Connect_Start",
                                        "Connect_End", "Trigger_End"};

// The "do" element; fork and waiting-place nodes have none.
void SaveAction(FILE* file, const Action& action) {
  const int type = action.Type();
  if (type == kActionWaitingPlace || type == kActionFork) return;
  std::string tag = "<do hyperedge-id=\"" + std::to_string(action.ElementNumber()) + "\" ";
  if (!action.Name().empty()) tag += "name=\"" + EscapeXML(action.Name()) + "\" ";
  tag += std::string("type=\"") + ActionTypeName(type) + "\" ";
  // With a component all three attributes are written, the role even when it is empty.
  if (action.HasComponent()) {
    tag += "component-name = \"" + EscapeXML(action.ComponentName()) + "\" ";
    tag += "component-id= \"" + std::to_string(action.ComponentId()) + "\" ";
    tag += "component-role= \"" + EscapeXML(action.ComponentRole()) + "\" ";
  }
  PrintXMLText(file, tag + "/>\n");
}

// The "condition" element, with the condition in variable names.
void SaveConditions(FILE* file, const Conditions& conditions) {
  std::string tag =
      "<condition hyperedge-id=\"" + std::to_string(conditions.ElementNumber()) + "\" ";
  tag += "label=\"" + EscapeXML(conditions.Label()) + "\" ";
  tag += "expression =\"" + EscapeXML(BooleanVariable::NameForm(conditions.Condition().c_str())) +
         "\" ";
  PrintXMLText(file, tag + "/>\n");
}

// Declared ahead because SaveNode and SaveSequences reach each other through recursion.
void SaveSequences(FILE* file, Path_data* node, Path_data* join, WrittenNodes* written);

// Writes the node's own element, then its split; returns the node at which the writer goes on:
// the only successor, or the join after a split, or null.
Path_data* SaveNode(FILE* file, Path_data* node, WrittenNodes* written) {
  // A node of neither class writes no element, yet its successors are still followed.
  if (const auto* action = dynamic_cast<const Action*>(node)) {
    SaveAction(file, *action);
  } else if (const auto* conditions = dynamic_cast<const Conditions*>(node)) {
    SaveConditions(file, *conditions);
  }
  Cltn<Path_data*>* successors = node->Successors();
  if (successors->IsEmpty()) return nullptr;
  if (successors->Size() == 1) return successors->FirstItem();
  if (written->par_depth >= kMaxParDepth) {
    // Setting the sign here ends the loops of the enclosing chains, while their par and seq blocks
    // are still closed on the way out.
    written->cut = true;
    return nullptr;
  }
  // A null owner would give the branches no stop: each then runs to its end or to a node already
  // written.
  Path_data* join = successors->FirstItem()->Owner();
  ++written->par_depth;
  PrintNewXMLBlock(file, "par");
  SaveSequences(file, node, join, written);
  PrintEndXMLBlock(file, "par");
  --written->par_depth;
  return written->cut ? nullptr : join;
}

// One "seq" block per successor of the node, each ending before `join`.
void SaveSequences(FILE* file, Path_data* node, Path_data* join, WrittenNodes* written) {
  Cltn<Path_data*>* successors = node->Successors();
  for (int i = 0; i < successors->Size(); ++i) {
    PrintNewXMLBlock(file, "seq");
    SaveGraphChain(file, successors->GetAtDirect(i), join, written);
    PrintEndXMLBlock(file, "seq");
  }
}

}  // namespace

void SaveGraphChain(FILE* file, Path_data* first, Path_data* stop, WrittenNodes* written) {
  for (Path_data* node = first; node != nullptr && node != stop && !written->cut;) {
    // In a ring A, B, A the second A fails to insert, and the walk ends after B.
    if (!written->nodes.insert(node).second) return;
    node = SaveNode(file, node, written);
  }
}

const char* ActionTypeName(int action_type) {
  // The count follows from the table itself, so a name added at its end is covered without a
  // change here.
  constexpr int kTypes = static_cast<int>(sizeof kActionTypeNames / sizeof kActionTypeNames[0]);
  return action_type >= 0 && action_type < kTypes ? kActionTypeNames[action_type] : "";
}
