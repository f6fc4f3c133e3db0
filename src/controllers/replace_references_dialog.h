// "Replace Component References" and "Replace Responsibility References": on every map, the
// references to the definitions chosen on the left are pointed at the one chosen on the right.
#ifndef TARVIK_CONTROLLERS_REPLACE_REFERENCES_DIALOG_H
#define TARVIK_CONTROLLERS_REPLACE_REFERENCES_DIALOG_H

#include <functional>
#include <string>
#include <vector>

class Component;
class Responsibility;

enum ReplaceReferencesKind : int { kReplaceComponents = 0, kReplaceResponsibilities = 1 };

class ReplaceReferencesDialog {
 public:
  // `close_window` hides the dialog's window and gives back what opening it took.
  explicit ReplaceReferencesDialog(std::function<void()> close_window);

  void Open(int kind);
  int Kind() const { return kind_; }
  std::string Title() const;

  // ---- What the view shows: the same names in both lists.
  const std::vector<std::string>& Names() const { return names_; }
  bool ReplaceEnabled() const { return replace_enabled_; }
  bool DeselectEnabled() const { return deselect_enabled_; }
  // Grows each time both lists are filled anew (the view then refills them, deselected).
  int FillCount() const { return fill_count_; }

  // ---- What the user does
  // The left list's selection changed; `count` lines are selected now.
  void SetSelectedCount(int count);
  // A line of the right list chosen (1-based, 0 for none).
  void ChooseTarget(int line);
  void DeselectAll();
  // Points every reference to the definitions of the selected left lines (1-based) at the
  // chosen target, then fills both lists anew. Nothing without a target or a selected line.
  void Replace(const std::vector<int>& selected_lines);
  void Dismiss();

 private:
  void Fill();

  std::function<void()> close_window_;
  int kind_ = kReplaceComponents;
  // The definitions listed, in line order: components or responsibilities, by kind.
  std::vector<Component*> components_;
  std::vector<Responsibility*> responsibilities_;
  std::vector<std::string> names_;
  int selected_count_ = 0;
  int target_line_ = 0;
  bool replace_enabled_ = false;
  bool deselect_enabled_ = false;
  int fill_count_ = 0;
};

#endif
