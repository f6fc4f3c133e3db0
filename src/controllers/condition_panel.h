// The condition panel of the main window: the two condition lists of the element last selected,
// each in a browser of three kinds of line per condition (its name in bold, its description
// line by line, an empty line), a click that selects a whole condition, and Add, Edit and Delete
// through the string-and-paragraph prompt.
//
// Lists are numbered 0 and 1, as ConditionPanelSource numbers them. Line numbers are the
// browser's, counted from 1.
#ifndef TARVIK_CONTROLLERS_CONDITION_PANEL_H
#define TARVIK_CONTROLLERS_CONDITION_PANEL_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "seam/main_window.h"

struct ConditionLine {
  enum Kind { kName, kDescription, kSeparator };
  Kind kind;
  std::string text;       // the name or one line of the description; empty for a separator
  std::size_t condition;  // the condition it shows, from 0 in list order
};

class ConditionPanel {
 public:
  // Shows the source's lists; nothing is selected.
  void Show(ConditionPanelSource& source);
  // Forgets the source: both lists empty, nothing can be edited.
  void Clear();
  bool Shows(const ConditionPanelSource* source) const {
    return source != nullptr && source == source_;
  }
  bool Showing() const { return source_ != nullptr; }

  std::string Caption(int list) const;
  const std::vector<ConditionLine>& Lines(int list) const;

  // A click on a line (0 or less: on none, or on a line it deselected). The condition that line
  // shows becomes the list's selected one; returns the lines to select: its name and each line
  // of its description that is not empty.
  std::vector<int> Click(int list, int line);
  bool HasSelection(int list) const;

  // The buttons of a list. Each returns true when the list changed and must be shown again (its
  // selection is then gone); the design-changed hook has run.
  bool Add(int list);
  bool Edit(int list);
  bool Delete(int list);

 private:
  struct ListState {
    std::vector<ConditionLine> lines;
    std::optional<std::size_t> selected;
  };

  ListState* State(int list);
  const ListState* State(int list) const;
  void Refresh(int list);
  // The prompt for one condition; stores its answer in place of the selected condition, or at
  // the end of the list when none is selected.
  bool Prompt(int list, const std::string& name, const std::string& description);

  ConditionPanelSource* source_ = nullptr;
  ListState lists_[2];
};

#endif
