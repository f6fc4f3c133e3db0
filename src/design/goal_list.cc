// Goals: the records, the list's lookups, the design-file elements and the report block.
#include "design/goal_list.h"

#include <cstring>

#include "collections/text_encoding.h"
#include "output/report_text.h"
#include "output/xml_output.h"
#include "paths/condition_manager.h"
#include "paths/hyperedge.h"
#include "seam/dialogs.h"

namespace {

// A missing tag or name becomes "", so the report prints an empty string instead of reading a null
// pointer.
std::string NameOf(Hyperedge* tag) {
  const char* name = tag != nullptr ? tag->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

// A goal without a tag is saved with the reference "h0".
int NumberOf(const Hyperedge* tag) { return tag != nullptr ? tag->Number() : 0; }

// The texts come from ConditionManager::NewText, so they go back through its FreeText and not
// through delete.
void FreeAll(Cltn<char*>& list) {
  while (!list.IsEmpty()) ConditionManager::FreeText(list.DetachLast());
}

}  // namespace

// ---- Goal

Goal::Goal(Hyperedge* start, Hyperedge* end, const char* name, const char* description)
    : start_(start), end_(end) {
  SetName(name);
  SetDescription(description);
}

Goal::~Goal() {
  FreeAll(preconditions_);
  FreeAll(postconditions_);
}

void Goal::SetName(const char* text) { CopyBounded<kMaxNameLength>(name_, text); }

const char* Goal::Description() const {
  // The pointer belongs to description_ and is good only until the next SetDescription.
  return description_.empty() ? nullptr : description_.c_str();
}

void Goal::SetDescription(const char* text) {
  // Null leaves the old description in place; "" is what clears it.
  if (text == nullptr) return;
  description_ = text;
}

void Goal::AddPrecondition(const char* text) {
  if (text != nullptr) preconditions_.Add(ConditionManager::NewText(text));
}

void Goal::AddPostcondition(const char* text) {
  if (text != nullptr) postconditions_.Add(ConditionManager::NewText(text));
}

// Replaces a text or appends one. old_text is matched by address, not by content, so it must be
// the pointer stored in the list; null or an unknown pointer appends. Any list value other than
// kPostconditions means the preconditions.
void Goal::AddCondition(int list, const char* old_text, const char* new_text) {
  Cltn<char*>& texts = list == kPostconditions ? postconditions_ : preconditions_;
  char* copy = ConditionManager::NewText(new_text);
  for (int i = 0; i < texts.Size(); ++i) {
    char* stored = texts.GetAtDirect(i);
    if (old_text == nullptr || stored != old_text) continue;
    texts.Replace(stored, copy);
    // Freed only once the list holds the new text. The caller's old_text is dangling from here on.
    ConditionManager::FreeText(stored);
    return;
  }
  texts.Add(copy);
}

void Goal::SaveXML(FILE* file, bool once) {
  // written_ is shared with GeneratePostScript, so after either has set it, ClearWritten must run
  // before the next pass that relies on it.
  if (once) {
    if (written_ != 0) return;
    written_ = 1;
  }
  PrintXMLText(file, "<goal start-point=\"h" + std::to_string(NumberOf(start_)) +
                         "\" end-point=\"h" + std::to_string(NumberOf(end_)) + "\" goal-name=\"" +
                         EscapeXML(name_) + "\" ");
  if (!description_.empty()) {
    std::fprintf(file, "description=\"%s\" >\n", EscapeXML(description_).c_str());
  } else {
    std::fputs(">\n", file);
  }
  IndentXML();
  if (!preconditions_.IsEmpty()) {
    PrintNewXMLBlock(file, "precondition-list composition=\"AND\"");
    ConditionManager::SaveXMLEntries(file, &preconditions_, "condition");
    PrintEndXMLBlock(file, "precondition-list");
  }
  if (!postconditions_.IsEmpty()) {
    PrintNewXMLBlock(file, "postcondition-list composition=\"AND\"");
    ConditionManager::SaveXMLEntries(file, &postconditions_, "condition");
    PrintEndXMLBlock(file, "postcondition-list");
  }
  OutdentXML();
  PrintXMLText(file, "</goal>\n");
}

void Goal::GeneratePostScript(FILE* file) {
  if (written_ != 0) return;
  written_ = 1;
  const int s = gReportTextSize;
  std::fprintf(file, "%d rom (Goal - ) S\n", s);
  std::fprintf(file, "%d bol (%s ) P\n", s, EscapePostScript(name_, kPostScriptString).c_str());
  std::fprintf(file, "1 IN ID %d rom (Goal Tags ) P OD\n", s);
  std::fprintf(file, "2 IN ID %d bol (%s ) P\n", s,
               EscapePostScript(NameOf(start_), kPostScriptString).c_str());
  std::fprintf(file, "(%s ) P OD\n", EscapePostScript(NameOf(end_), kPostScriptString).c_str());
  if (!description_.empty()) {
    std::fprintf(file, "1 IN ID %d rom (Description ) P OD\n", s);
    std::fprintf(file, "2 IN ID (%s ) P OD\n",
                 EscapePostScript(description_, kPostScriptString).c_str());
  }
  // Both condition headings are printed even for empty lists, whereas the XML leaves empty lists
  // out.
  std::fprintf(file, "1 IN ID %d rom (Preconditions ) P OD\n", s);
  ConditionManager::GeneratePostScriptEntries(file, &preconditions_);
  std::fprintf(file, "1 IN ID %d rom (Postconditions ) P OD\n", s);
  ConditionManager::GeneratePostScriptEntries(file, &postconditions_);
  std::fputs("L\n", file);
}

// ---- GoalList

GoalList* GoalList::Instance() {
  static GoalList* instance = new GoalList();
  return instance;
}

void GoalList::AddGoal(Goal* goal) {
  // A goal added twice would be counted twice in the index and deleted twice by DeleteAll.
  if (goal == nullptr || goals_.Contains(goal)) return;
  goals_.Add(goal);
  IndexTags(goal);
}

void GoalList::IndexTags(Goal* goal) {
  for (const Hyperedge* tag : {goal->StartTag(), goal->EndTag()}) {
    TagEntry& entry = by_tag_[tag];
    // The entry names a goal only while it is the tag's sole one. With a second goal on the same
    // tag count becomes 2 and goal null, which sends FindGoal to the list.
    entry.goal = ++entry.count == 1 ? goal : nullptr;
    if (goal->StartTag() == goal->EndTag()) break;  // counted once
  }
}

void GoalList::UnindexTags(Goal* goal) {
  for (const Hyperedge* tag : {goal->StartTag(), goal->EndTag()}) {
    const auto found = by_tag_.find(tag);
    if (found != by_tag_.end()) {
      if (--found->second.count <= 0) {
        by_tag_.erase(found);
      } else {
        // Going from 2 to 1 also leaves null here; the scan in FindGoal still finds the remaining
        // goal.
        found->second.goal = nullptr;  // more than one may be left: the list says which
      }
    }
    if (goal->StartTag() == goal->EndTag()) break;
  }
}

// No entry means no goal, without a scan. For a tag shared by several goals the first in list
// order is returned.
Goal* GoalList::FindGoal(const Hyperedge* tag) {
  const auto found = by_tag_.find(tag);
  if (found == by_tag_.end()) return nullptr;
  if (found->second.goal != nullptr) return found->second.goal;
  for (int i = 0; i < goals_.Size(); ++i) {
    Goal* goal = goals_.GetAtDirect(i);
    if (goal->Uses(tag)) return goal;
  }
  return nullptr;
}

// The leading :: picks the dialog function; without it the method would call itself.
void GoalList::CreateGoal(GoalTag* first, GoalTag* second) { ::CreateGoal(first, second); }

void GoalList::EditGoal(Goal* goal) {
  if (goal == nullptr) return;
  ::EditGoal(goal);
}

void GoalList::RemoveGoal(const Hyperedge* tag) {
  Goal* goal = FindGoal(tag);
  if (goal == nullptr) return;
  // Removes one goal even if the tag has more. The index is updated before the delete because
  // UnindexTags reads the goal's tags.
  goals_.Remove(goal);
  UnindexTags(goal);
  delete goal;
}

void GoalList::ClearWrittenFlags() {
  for (int i = 0; i < goals_.Size(); ++i) goals_.GetAtDirect(i)->ClearWritten();
}

void GoalList::DeleteAll() {
  while (!goals_.IsEmpty()) delete goals_.DetachLast();
  // Otherwise the index would keep pointers to deleted goals.
  by_tag_.clear();
}

void GoalList::SaveXML(FILE* file) {
  if (goals_.IsEmpty()) return;
  PrintNewXMLBlock(file, "agent-annotations");
  PrintNewXMLBlock(file, "goal-list");
  // Passing false writes every goal whatever its written flag says, and leaves the flag alone.
  for (int i = 0; i < goals_.Size(); ++i) goals_.GetAtDirect(i)->SaveXML(file, false);
  PrintEndXMLBlock(file, "goal-list");
  PrintEndXMLBlock(file, "agent-annotations");
}
