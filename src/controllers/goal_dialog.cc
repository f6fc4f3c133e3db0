/*
 * Holds the working state of the goal dialog and turns the user's edits into changes of a goal.
 * Opening copies the name and description into the dialog, and they reach an existing goal only
 * through Accept. Conditions work differently: adding, editing or deleting one changes the goal's
 * lists at once, and Cancel only closes the dialog. Each such change rebuilds the shown list with
 * Fill, which also drops its selection. In create mode there is no goal until Accept or the first
 * Add makes one from the two tags.
 */
#include "controllers/goal_dialog.h"

#include "controllers/browser_lines.h"
#include "design/editor_reset.h"
#include "design/goal_list.h"
#include "paths/condition_manager.h"
#include "paths/hyperedge.h"
#include "seam/main_window.h"
#include "seam/prompts.h"

namespace {

// A missing tag and a tag without a name both give an empty string, because a std::string must not
// be built from a null pointer.
std::string NameOf(Hyperedge* tag) {
  const char* name = tag != nullptr ? tag->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

std::string CaptionFor(bool create, Hyperedge* first, Hyperedge* second) {
  return std::string(create ? "Create" : "Edit") + " goal between goal tags\n" + NameOf(first) +
         " and " + NameOf(second) + ".";
}

// Any value other than kPostconditions means the preconditions, so the index stays within the
// two-element arrays.
int ListIndex(int list) { return list == GoalDialog::kPostconditions ? 1 : 0; }

}  // namespace

GoalDialog& TheGoalDialog() {
  static GoalDialog dialog;
  return dialog;
}

namespace {

// The dialogs hold parts of the design between their uses: those go with the design.
void ForgetDialogState() { TheGoalDialog() = GoalDialog(); }

// Initialising this constant is what registers the reset step; its value is not read afterwards.
// The step assigns a fresh GoalDialog, which nulls the goal and tag pointers.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

}  // namespace

void GoalDialog::OpenToCreate(Hyperedge* first_tag, Hyperedge* second_tag) {
  first_tag_ = first_tag;
  second_tag_ = second_tag;
  // Must be null before the two Fill calls: Conditions then returns null and both lists come out
  // empty instead of showing the previous goal's conditions.
  goal_ = nullptr;
  create_mode_ = true;
  caption_ = CaptionFor(true, first_tag, second_tag);
  name_.clear();
  description_.clear();
  Fill(kPreconditions);
  Fill(kPostconditions);
  MarkOpen();
}

void GoalDialog::OpenToEdit(Goal* goal) {
  // A null goal leaves the dialog exactly as it was, open or not.
  if (goal == nullptr) return;
  goal_ = goal;
  first_tag_ = goal->StartTag();
  second_tag_ = goal->EndTag();
  create_mode_ = false;
  caption_ = CaptionFor(false, first_tag_, second_tag_);
  name_ = goal->Name();
  description_ = goal->Description() != nullptr ? goal->Description() : "";
  Fill(kPreconditions);
  Fill(kPostconditions);
  MarkOpen();
}

void GoalDialog::SetFields(const std::string& name, const std::string& description) {
  name_ = name;
  description_ = description;
}

// Returns the list the goal itself holds, so changes made through the pointer are changes of the
// goal. It is null as long as no goal exists, which callers have to check.
Cltn<char*>* GoalDialog::Conditions(int list) const {
  if (goal_ == nullptr) return nullptr;
  return list == kPostconditions ? goal_->Postconditions() : goal_->Preconditions();
}

// Rebuilds the lines of one list and the line range of each condition. With a two-line description
// in the first condition and a one-line one in the second, the lines are 1 to 3, an empty 4, then
// 5 and 6 and an empty 7; first_line becomes {1, 5} and last_line {3, 6}.
void GoalDialog::Fill(int list) {
  ListView& view = lists_[ListIndex(list)];
  ListState& state = states_[ListIndex(list)];
  view = ListView();
  state = ListState();
  Cltn<char*>* conditions = Conditions(list);
  if (conditions == nullptr) return;
  for (int i = 0; i < conditions->Size(); ++i) {
    std::string name;
    std::string description;
    ConditionManager::SplitText(conditions->GetAtDirect(i), &name, &description);
    state.first_line.push_back(static_cast<int>(view.lines.size()) + 1);
    view.lines.push_back(BrowserLine("@b", name));
    ForEachTextLine(description,
                    [&](const std::string& line) { view.lines.push_back(BrowserLine("", line)); });
    state.last_line.push_back(static_cast<int>(view.lines.size()));
    view.lines.emplace_back();
  }
}

void GoalDialog::SelectLine(int list, int line) {
  if (goal_ == nullptr) return;
  ListView& view = lists_[ListIndex(list)];
  ListState& state = states_[ListIndex(list)];
  state.selected = -1;
  view.selected_lines.clear();
  if (line >= 1 && line <= static_cast<int>(view.lines.size())) {
    // The condition whose name line is the last one at or above the clicked line: an empty
    // separator line belongs to the condition above it.
    for (std::size_t i = 0; i < state.first_line.size(); ++i) {
      // first_line ascends, so the last match that overwrites the index is the nearest name line.
      if (state.first_line[i] <= line) state.selected = static_cast<int>(i);
    }
  }
  if (state.selected >= 0) {
    for (int l = state.first_line[state.selected]; l <= state.last_line[state.selected]; ++l) {
      if (!view.lines[l - 1].empty()) view.selected_lines.push_back(l);
    }
  }
  view.can_edit = state.selected >= 0;
}

// Registers the new goal in the goal list but does not set goal_; Add does that itself because it
// goes on working with the goal.
Goal* GoalDialog::MakeGoal() {
  auto* goal = new Goal(first_tag_, second_tag_, name_.c_str(), description_.c_str());
  GoalList::Instance()->AddGoal(goal);
  return goal;
}

void GoalDialog::Add(int list) {
  if (!IsOpen()) return;
  if (create_mode_) {
    // The conditions need a goal to hang on: it is made now, with the name and description typed
    // so far, and stays even when the dialog is cancelled later.
    goal_ = MakeGoal();
    // From here on Accept updates this goal; were the mode left on, it would make a second one.
    create_mode_ = false;
    MarkDesignModified();
  }
  // Dropping the selection here makes AskCondition append; with a condition still selected it
  // would replace that one.
  Fill(list);
  AskCondition(list, "", "");
}

// Leaves the selection in place, which is how AskCondition knows to replace the condition and not
// append one.
void GoalDialog::Edit(int list) {
  Cltn<char*>* conditions = Conditions(list);
  const int selected = states_[ListIndex(list)].selected;
  if (conditions == nullptr || selected < 0 || selected >= conditions->Size()) return;
  std::string name;
  std::string description;
  ConditionManager::SplitText(conditions->GetAtDirect(selected), &name, &description);
  AskCondition(list, name, description);
}

void GoalDialog::AskCondition(int list, const std::string& name, const std::string& description) {
  std::string new_name;
  std::string new_description;
  const std::string title =
      std::string("Enter Goal ") + (list == kPostconditions ? "Postcondition" : "Precondition");
  if (!PromptStringAndParagraph(title, "Condition Name", "Description", name, description, new_name,
                                new_description, true))
    return;
  Cltn<char*>* conditions = Conditions(list);
  if (conditions == nullptr) return;
  // Name and description are stored as one text, such as "Ready&&queue is empty", which SplitText
  // takes apart again for display and editing.
  const std::string text = new_name + "&&" + new_description;
  const int selected = states_[ListIndex(list)].selected;
  if (selected >= 0 && selected < conditions->Size()) {
    goal_->AddCondition(list == kPostconditions ? Goal::kPostconditions : Goal::kPreconditions,
                        conditions->GetAtDirect(selected), text.c_str());
  } else {
    // The list receives a text made by NewText, the counterpart of the FreeText call in Delete.
    conditions->Add(ConditionManager::NewText(text.c_str()));
  }
  Fill(list);
  MarkDesignModified();
}

void GoalDialog::Delete(int list) {
  Cltn<char*>* conditions = Conditions(list);
  const int selected = states_[ListIndex(list)].selected;
  if (conditions == nullptr || selected < 0 || selected >= conditions->Size()) return;
  char* text = conditions->GetAtDirect(selected);
  // The text leaves the list before it is freed, so the list does not hold a dangling pointer when
  // Fill reads it again.
  conditions->Remove(text);
  ConditionManager::FreeText(text);
  Fill(list);
  MarkDesignModified();
}

void GoalDialog::Accept() {
  if (!IsOpen()) return;
  // Read before Close, so the branch below does not depend on what closing does to the mode.
  const bool create = create_mode_;
  Close();
  if (create) {
    MakeGoal();
  } else if (goal_ != nullptr) {
    goal_->SetName(name_.c_str());
    goal_->SetDescription(description_.c_str());
  }
  MarkDesignModified();
}

void GoalDialog::Cancel() { Close(); }
