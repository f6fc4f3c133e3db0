// "Global Boolean Variables": lists the design's boolean variables and adds, renames and deletes
// them. Opened from the Scenarios menu, or over the scenario definitions dialog.
#ifndef TARVIK_CONTROLLERS_BOOLEAN_VARIABLES_DIALOG_H
#define TARVIK_CONTROLLERS_BOOLEAN_VARIABLES_DIALOG_H

#include <string>
#include <vector>

#include "controllers/name_list_dialog.h"

class BooleanVariable;

class BooleanVariablesDialog : public NameListDialog {
 public:
  void Open();

  // Line n (from 1) of the list was chosen. False when that changes nothing: no such line, or
  // the line chosen already (the list reports every click), whose typed changes then stay.
  bool SelectLine(int line);
  void Add();
  // Accept with the input's text. "T" and "F", a name taken, and a name that a condition could not
  // name (IsReadableVariableName: one starting with a letter beyond ASCII, "été") are refused with
  // an alert.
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

  BooleanVariable* selected_ = nullptr;
};

BooleanVariablesDialog& TheBooleanVariablesDialog();

#endif
