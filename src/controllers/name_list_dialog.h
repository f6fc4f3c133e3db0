// What the dialogs share that list names with one input below them, which either edits the name
// chosen in the list or takes a new one (the data-store directory, the boolean variables).
#ifndef TARVIK_CONTROLLERS_NAME_LIST_DIALOG_H
#define TARVIK_CONTROLLERS_NAME_LIST_DIALOG_H

#include <string>
#include <utility>
#include <vector>

#include "controllers/dialog_controller.h"

class NameListDialog : public DialogController {
 public:
  enum class State { kIdle, kEditing, kAdding };

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& InputLabel() const { return input_label_; }
  const std::string& InputText() const { return input_text_; }
  // The input with its Accept and Cancel.
  bool InputActive() const { return input_active_; }
  bool DeleteActive() const { return delete_active_; }
  State CurrentState() const { return state_; }

 protected:
  // Nothing chosen: the lines listed afresh, the input emptied and greyed with Delete.
  void ShowIdle(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    state_ = State::kIdle;
    input_label_.clear();
    input_text_.clear();
    input_active_ = false;
    delete_active_ = false;
  }
  // The input open for a new name, under its label.
  void StartAdding(const std::string& label) {
    state_ = State::kAdding;
    input_label_ = label;
    input_text_.clear();
    input_active_ = true;
  }
  // The input open on the name chosen in the list. From idle an edit starts under its label; an
  // edit or an add under way goes on with the name shown.
  void ShowChosen(const std::string& label, const std::string& name, bool deletable) {
    if (state_ == State::kIdle) {
      input_label_ = label;
      state_ = State::kEditing;
    }
    input_text_ = name;
    input_active_ = true;
    delete_active_ = deletable;
  }
  // Cancel while adding: back to idle with the lines as they are.
  void StopAdding() { ShowIdle(std::move(lines_)); }
  void ShowName(const std::string& name) { input_text_ = name; }

 private:
  std::vector<std::string> lines_;
  State state_ = State::kIdle;
  std::string input_label_;
  std::string input_text_;
  bool input_active_ = false;
  bool delete_active_ = false;
};

#endif
