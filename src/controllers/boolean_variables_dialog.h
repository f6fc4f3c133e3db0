// "Global Boolean Variables": lists the design's boolean variables and adds, renames and deletes
// them. Opened from the Scenarios menu, or over the scenario definitions dialog.
#ifndef TARVIK_CONTROLLERS_BOOLEAN_VARIABLES_DIALOG_H
#define TARVIK_CONTROLLERS_BOOLEAN_VARIABLES_DIALOG_H

#include <string>
#include <vector>

#include "controllers/dialog_controller.h"

class BooleanVariable;

class BooleanVariablesDialog : public DialogController {
 public:
  enum class State { kIdle, kEditing, kAdding };

  void Open();

  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& InputLabel() const { return input_label_; }
  const std::string& InputText() const { return input_text_; }
  // The input with Accept and Cancel.
  bool InputActive() const { return input_active_; }
  bool DeleteActive() const { return delete_active_; }
  State CurrentState() const { return state_; }

  // Line n (from 1) of the list was chosen.
  void SelectLine(int line);
  void Add();
  // Accept with the input's text.
  void Accept(const std::string& text);
  void Cancel();
  void Delete();
  void RemoveDialog() { Close(); }

  // Whether the name field takes character `typed` after `before` (what it holds already). Names
  // hold no blank or operator of the expression language and start with no digit, "-" or "_".
  static bool AcceptsCharacter(const std::string& before, char typed);

 private:
  void Refresh();
  // The selected variable, while it is still one of the design's.
  BooleanVariable* Selected() const;

  std::vector<std::string> lines_;
  State state_ = State::kIdle;
  BooleanVariable* selected_ = nullptr;
  std::string input_label_;
  std::string input_text_;
  bool input_active_ = false;
  bool delete_active_ = false;
};

BooleanVariablesDialog& TheBooleanVariablesDialog();

#endif
