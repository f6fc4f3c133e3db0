/*
 * Links the nodes of the scenario graph and fills in the actions and conditions among them. Each
 * link is recorded at both ends, as a successor and as a predecessor, so changes go through
 * AddNext and RemoveNext to keep the two lists matched.
 */
#include "paths/path_data.h"

#include <cstdio>

#include "collections/text_encoding.h"
#include "output/report_text.h"

namespace {

std::string Bounded(const char* text, std::size_t limit) {
  return text == nullptr ? std::string() : CutToCharacters(text, limit);
}

}  // namespace

// A pair linked twice is listed twice at both ends; a null at either end links nothing.
void Path_data::AddNext(Path_data* a, Path_data* b) {
  if (a == nullptr || b == nullptr) return;
  a->successors_.Add(b);
  b->predecessors_.Add(a);
}

void Path_data::RemoveNext(Path_data* node) {
  // One lookup covers both lists, because AddNext fills them in pairs.
  if (node == nullptr || successors_.IndexOf(node) < 0) return;
  successors_.Remove(node);
  node->predecessors_.Remove(this);
}

Path_data* Path_data::FirstPredecessor() {
  return predecessors_.IsEmpty() ? nullptr : predecessors_.FirstItem();
}

// A plain graph node carries no component; actions keep theirs.
void Path_data::SetComponentName(const char*) {}
void Path_data::SetComponentId(int) {}
void Path_data::SetComponentRole(const char*) {}

Action::Action(int element_number, const char* name, int action_type)
    : element_number_(element_number), name_(Bounded(name, kMaxNameLength)), type_(action_type) {
  std::printf("Action name = %s\n", name_.c_str());
}

// A blank name or role is no name or role.
void Action::SetComponentName(const char* name) {
  // The test comes before the pointer is used, so a null name is stored as empty text.
  has_component_ = HasText(name);
  component_name_ = has_component_ ? name : "";
}

void Action::SetComponentId(int id) { component_id_ = id; }

void Action::SetComponentRole(const char* role) { component_role_ = HasText(role) ? role : ""; }

Conditions::Conditions(int element_number, const char* label, const char* stored_condition)
    : element_number_(element_number),
      label_(Bounded(label, kMaxLabelLength)),
      condition_(stored_condition == nullptr ? "" : stored_condition) {}
