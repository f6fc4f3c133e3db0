// Goals: the records and the list's lookups. Still to come with the goal dialog: the dialog
// openers, the design-file elements and the report block.
#include "design/goal_list.h"

#include <cstdlib>
#include <cstring>

namespace {

char* CopyText(const char* text) {
  const std::size_t length = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

}  // namespace

Goal::Goal(GoalTag* start, GoalTag* end, const char* name, const char* description) : start_(start), end_(end) {
  SetName(name);
  SetDescription(description);
}

Goal::~Goal() {
  while (!preconditions_.IsEmpty()) std::free(preconditions_.DetachLast());
  while (!postconditions_.IsEmpty()) std::free(postconditions_.DetachLast());
}

void Goal::SetName(const char* text) {
  std::strncpy(name_, text != nullptr ? text : "", sizeof name_ - 1);
  name_[sizeof name_ - 1] = '\0';
}

const char* Goal::Description() const { return description_.empty() ? nullptr : description_.c_str(); }

void Goal::SetDescription(const char* text) {
  if (text == nullptr) return;
  description_ = text;
}

void Goal::AddPrecondition(const char* text) {
  if (text != nullptr) preconditions_.Add(CopyText(text));
}

void Goal::AddPostcondition(const char* text) {
  if (text != nullptr) postconditions_.Add(CopyText(text));
}

GoalList* GoalList::Instance() {
  static GoalList* instance = new GoalList();
  return instance;
}

void GoalList::AddGoal(Goal* goal) { goals_.Add(goal); }

Goal* GoalList::FindGoal(GoalTag* tag) {
  for (goals_.Reset(); !goals_.IsDone(); goals_.Advance()) {
    Goal* goal = goals_.CurrentItem();
    if (goal->StartTag() == tag || goal->EndTag() == tag) return goal;
  }
  return nullptr;
}

void GoalList::RemoveGoal(GoalTag* tag) {
  Goal* goal = FindGoal(tag);
  if (goal == nullptr) return;
  goals_.Remove(goal);
  delete goal;
}

void GoalList::ClearWrittenFlags() {
  for (goals_.Reset(); !goals_.IsDone(); goals_.Advance()) goals_.CurrentItem()->ClearWritten();
}

void GoalList::DeleteAll() {
  while (!goals_.IsEmpty()) delete goals_.DetachLast();
}
