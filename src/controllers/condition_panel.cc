/*
 * Shows two lists of conditions of one source as display lines and passes edits back to that
 * source. Refresh splits the source's texts into lines that remember their condition's index,
 * Click turns a line into a selected condition, and Edit and Delete act on that selection. Add and
 * Edit share Prompt, which replaces the selected condition or appends a new one. After a change
 * the list is built afresh, which also drops its selection.
 */
#include "controllers/condition_panel.h"

#include "paths/condition_manager.h"
#include "seam/prompts.h"

namespace {

// Lines returns a reference, so an invalid list needs an object that outlives the call.
const std::vector<ConditionLine> kNoLines;

bool ValidList(int list) { return list == 0 || list == 1; }

}  // namespace

// Keeps the address of the source, so Clear must be called before the source goes away.
void ConditionPanel::Show(ConditionPanelSource& source) {
  source_ = &source;
  Refresh(0);
  Refresh(1);
}

void ConditionPanel::Clear() {
  source_ = nullptr;
  for (ListState& state : lists_) state = ListState{};
}

// Gives null for a list other than 0 or 1, which callers test before they use the state.
ConditionPanel::ListState* ConditionPanel::State(int list) {
  return ValidList(list) ? &lists_[list] : nullptr;
}

const ConditionPanel::ListState* ConditionPanel::State(int list) const {
  return ValidList(list) ? &lists_[list] : nullptr;
}

std::string ConditionPanel::Caption(int list) const {
  return source_ != nullptr && ValidList(list) ? source_->Caption(list) : "";
}

const std::vector<ConditionLine>& ConditionPanel::Lines(int list) const {
  const ListState* state = State(list);
  return state != nullptr ? state->lines : kNoLines;
}

// Name "ready" with description "a\nb" becomes four lines: the name, "a", "b" and a separator,
// each carrying the same index. An empty description still gives one empty line.
void ConditionPanel::Refresh(int list) {
  ListState* state = State(list);
  if (state == nullptr) return;
  *state = ListState{};
  if (source_ == nullptr) return;
  const std::vector<std::string> texts = source_->ConditionTexts(list);
  for (std::size_t index = 0; index < texts.size(); ++index) {
    std::string name;
    std::string description;
    ConditionManager::SplitText(texts[index].c_str(), &name, &description);
    state->lines.push_back({ConditionLine::kName, name, index});
    std::size_t start = 0;
    for (;;) {
      // On the last piece `end` is npos, and substr cuts the oversized length at the end of the
      // text.
      const std::size_t end = description.find('\n', start);
      state->lines.push_back(
          {ConditionLine::kDescription, description.substr(start, end - start), index});
      if (end == std::string::npos) break;
      start = end + 1;
    }
    state->lines.push_back({ConditionLine::kSeparator, "", index});
  }
}

std::vector<int> ConditionPanel::Click(int list, int line) {
  std::vector<int> selected_lines;
  ListState* state = State(list);
  if (state == nullptr) return selected_lines;
  // Cleared before the range check, so a click below the last line deselects.
  state->selected.reset();
  if (line < 1 || static_cast<std::size_t>(line) > state->lines.size()) return selected_lines;
  // Every line belongs to one condition, the separator to the condition above it.
  const std::size_t condition = state->lines[static_cast<std::size_t>(line) - 1].condition;
  state->selected = condition;
  for (std::size_t i = 0; i < state->lines.size(); ++i) {
    const ConditionLine& shown = state->lines[i];
    if (shown.condition != condition) continue;
    if (shown.kind == ConditionLine::kName ||
        (shown.kind == ConditionLine::kDescription && !shown.text.empty()))
      selected_lines.push_back(static_cast<int>(i) + 1);
  }
  return selected_lines;
}

bool ConditionPanel::HasSelection(int list) const {
  const ListState* state = State(list);
  return state != nullptr && state->selected.has_value();
}

bool ConditionPanel::Add(int list) {
  ListState* state = State(list);
  if (state == nullptr || source_ == nullptr) return false;
  // With no selection Prompt appends; a selection left here would be overwritten instead.
  state->selected.reset();
  return Prompt(list, "", "");
}

bool ConditionPanel::Edit(int list) {
  ListState* state = State(list);
  if (state == nullptr || source_ == nullptr || !state->selected) return false;
  const std::vector<std::string> texts = source_->ConditionTexts(list);
  // The index dates from the last Refresh and the source may have become shorter since.
  if (*state->selected >= texts.size()) return false;
  std::string name;
  std::string description;
  ConditionManager::SplitText(texts[*state->selected].c_str(), &name, &description);
  return Prompt(list, name, description);
}

bool ConditionPanel::Delete(int list) {
  ListState* state = State(list);
  if (state == nullptr || source_ == nullptr || !state->selected) return false;
  if (*state->selected >= source_->ConditionTexts(list).size()) return false;
  source_->RemoveConditionText(list, *state->selected);
  Refresh(list);
  MarkDesignModified();
  return true;
}

// Callers have checked the list and the source. The selection is copied before the prompt opens,
// so a change to the panel meanwhile cannot redirect the answer.
bool ConditionPanel::Prompt(int list, const std::string& name, const std::string& description) {
  ConditionPanelSource* asked_for = source_;
  const std::optional<std::size_t> selected = State(list)->selected;
  std::string new_name;
  std::string new_description;
  if (!PromptStringAndParagraph(asked_for->PromptTitle(list), "Condition Name", "Description", name,
                                description, new_name, new_description, true))
    return false;
  // The element may have gone while the prompt was up; its lists went with it.
  if (source_ != asked_for) return false;
  const std::string text = new_name + "&&" + new_description;
  // The index is checked again after the prompt; if that condition is gone, the text is added as a
  // new one.
  if (selected && *selected < source_->ConditionTexts(list).size()) {
    source_->ReplaceConditionText(list, *selected, text);
  } else {
    source_->AddConditionText(list, text);
  }
  Refresh(list);
  MarkDesignModified();
  return true;
}
