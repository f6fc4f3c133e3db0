/*
 * Links the nodes of a scenario graph and writes the graph as nested XML. SaveChain walks a
 * sequence by asking each node's SaveXML where to go on; at a split, SaveXML has SaveSequences
 * start a new SaveChain for each successor and then returns the join. One WrittenNodes passes
 * through the whole recursion, carrying the nodes met, the nesting depth and the sign to stop.
 * Names, labels and conditions are escaped when written, not when stored.
 */
#include "scenarios/path_data.h"

#include <cstdio>

#include "collections/text_encoding.h"
#include "designfile/report_text.h"
#include "designfile/xml_output.h"
#include "scenarios/boolean_variable.h"

namespace {

std::string Bounded(const char* text, std::size_t limit) {
  return text == nullptr ? std::string() : CutAtCharacter(text, limit);
}

// Indexed by action type, so the order matters: a name put in the middle would shift those after
// it.
const char* const kActionTypeNames[] = {"Start",       "End_Point",     "WP_Enter", "WP_Leave",
                                        "Timer_Set",   "Timer_Reset",   "Time_Out", "And_join",
                                        "Resp",        "Waiting_place", "Fork",     "Connect_Start",
                                        "Connect_End", "Trigger_End"};

}  // namespace

// Both nodes record the link, and RemoveNext clears both records, so the two lists agree.
void Path_data::AddNext(Path_data* a, Path_data* b) {
  if (a == nullptr || b == nullptr) return;
  a->successors_.Add(b);
  b->predecessors_.Add(a);
}

void Path_data::RemoveNext(Path_data* node) {
  if (node == nullptr || successors_.IndexOf(node) < 0) return;
  successors_.Remove(node);
  node->predecessors_.Remove(this);
}

Path_data* Path_data::FirstPredecessor() {
  return predecessors_.IsEmpty() ? nullptr : predecessors_.FirstItem();
}

Path_data* Path_data::SaveXML(FILE* file, WrittenNodes* written) {
  SaveElement(file);
  if (successors_.IsEmpty()) return nullptr;
  if (successors_.Size() == 1) return successors_.FirstItem();
  if (written->par_depth >= kMaxParDepth) {
    written->cut = true;
    return nullptr;
  }
  // The first successor's Owner() serves as the join for every branch. If A splits into B and C
  // with D as that owner, the branches stop before D, and D is returned to be written once, after
  // the par block.
  Path_data* join = successors_.FirstItem()->Owner();
  ++written->par_depth;
  PrintNewXMLBlock(file, "par");
  SaveSequences(file, join, written);
  PrintEndXMLBlock(file, "par");
  --written->par_depth;
  // After a cut the join is withheld too, so the chain that called ends here instead of going on
  // past an incomplete split.
  return written->cut ? nullptr : join;
}

void Path_data::SaveSequences(FILE* file, Path_data* join, WrittenNodes* written) {
  for (int i = 0; i < successors_.Size(); ++i) {
    PrintNewXMLBlock(file, "seq");
    SaveChain(file, successors_.GetAtDirect(i), join, written);
    PrintEndXMLBlock(file, "seq");
  }
}

void Path_data::SaveChain(FILE* file, Path_data* first, Path_data* stop, WrittenNodes* written) {
  for (Path_data* node = first; node != nullptr && node != stop && !written->cut;) {
    // The loop tests for the stop node before this insertion, so a branch leaves the join unmarked
    // and the outer chain can still write it.
    if (!written->nodes.insert(node).second) return;
    node = node->SaveXML(file, written);
  }
}

// A plain graph node carries no component; actions keep theirs.
void Path_data::SetComponentName(const char*) {}
void Path_data::SetComponentId(int) {}
void Path_data::SetComponentRole(const char*) {}

Action::Action(int element_number, const char* name, int action_type)
    : element_number_(element_number), name_(Bounded(name, kMaxNameLength)), type_(action_type) {
  std::printf("Action name = %s\n", name_.c_str());
}

// Types 0 to 13 have a name; -1 or 14 gives an empty text.
const char* Action::TypeName(int action_type) {
  constexpr int kTypes = static_cast<int>(sizeof kActionTypeNames / sizeof kActionTypeNames[0]);
  return action_type >= 0 && action_type < kTypes ? kActionTypeNames[action_type] : "";
}

// A blank name or role is no name or role.
void Action::SetComponentName(const char* name) {
  has_component_ = HasText(name);
  component_name_ = has_component_ ? name : "";
}

void Action::SetComponentId(int id) { component_id_ = id; }

void Action::SetComponentRole(const char* role) { component_role_ = HasText(role) ? role : ""; }

void Action::SaveElement(FILE* file) {
  if (type_ == kActionWaitingPlace || type_ == kActionFork) return;
  std::string tag = "<do hyperedge-id=\"" + std::to_string(element_number_) + "\" ";
  if (!name_.empty()) tag += "name=\"" + EscapeXML(name_) + "\" ";
  tag += std::string("type=\"") + TypeName(type_) + "\" ";
  // The component's name decides for all three attributes: an id or role set without a name is not
  // written.
  if (has_component_) {
    tag += "component-name = \"" + EscapeXML(component_name_) + "\" ";
    tag += "component-id= \"" + std::to_string(component_id_) + "\" ";
    tag += "component-role= \"" + EscapeXML(component_role_) + "\" ";
  }
  PrintXMLText(file, tag + "/>\n");
}

// The label is cut to its limit, while the condition is kept whole in its stored form; NameForm
// turns it into variable names only on writing.
Conditions::Conditions(int element_number, const char* label, const char* stored_condition)
    : element_number_(element_number),
      label_(Bounded(label, kMaxLabelLength)),
      condition_(stored_condition == nullptr ? "" : stored_condition) {}

void Conditions::SaveElement(FILE* file) {
  std::string tag = "<condition hyperedge-id=\"" + std::to_string(element_number_) + "\" ";
  tag += "label=\"" + EscapeXML(label_) + "\" ";
  tag += "expression =\"" + EscapeXML(BooleanVariable::NameForm(condition_.c_str())) + "\" ";
  PrintXMLText(file, tag + "/>\n");
}
