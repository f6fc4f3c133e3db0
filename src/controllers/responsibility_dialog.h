// The main window's "Responsibilities" list and the "Edit Responsibility" dialog, away from the
// toolkit: what the list shows and which reference a click picks, and what the dialog shows, checks
// and applies. The views in src/ui move values between the widgets and these.
#ifndef TARVIK_CONTROLLERS_RESPONSIBILITY_DIALOG_H
#define TARVIK_CONTROLLERS_RESPONSIBILITY_DIALOG_H

#include <functional>
#include <string>
#include <vector>

class Map;
class Responsibility;
class ResponsibilityReference;
class VariableOperation;

// ---- The main window's list

struct ResponsibilityList {
  std::vector<std::string> lines;  // browser lines, "@b" name lines first in each entry
  int top_line = 0;                // 1-based line to scroll to the top, 0 for none
};

// The list of the map's responsibilities, each once, by name with letter case ignored. The entry
// of the reference the dialog edits (or edited last) is scrolled to the top.
ResponsibilityList ResponsibilityListFor(Map* map);

// The 1-based lines a click on line `clicked` selects in a list of entries that each begin with a
// "@b" name line: the name line of the entry around the click and its non-empty lines. None for a
// click outside the lines.
std::vector<int> EntryLinesAround(const std::vector<std::string>& lines, int clicked);

// The first reference of the n-th responsibility of the map's list, where n counts the name lines
// from the top down to `first_selected` (1-based); null when nothing is selected.
ResponsibilityReference* FindSelectedResponsibilityReference(Map* map,
                                                             const std::vector<std::string>& lines,
                                                             int first_selected);

// The reference the dialog edits or edited last; the list scrolls to its entry. Forgotten by the
// design reset and when the dialog removes a cancelled new reference.
ResponsibilityReference* EditedResponsibilityReference();
void SetEditedResponsibilityReference(ResponsibilityReference* reference);

// A variable operation as the dialogs list it: "name -> T", "name -> F" or "name -> EVAL(expr)".
std::string VariableOperationLine(const VariableOperation& operation);

// ---- The dialog

enum ResponsibilityEditingMode : int {
  kEditReferencedResponsibility = 0,  // the reference's own responsibility
  kCreateNewResponsibility = 1,
  kInstallExistingResponsibility = 2,
};

enum ResponsibilityDialogOpening : int { kOpenedFromList = 0, kOpenedFromPath = 1 };

// What the three text fields show or hold.
struct ResponsibilityTexts {
  std::string name;
  std::string description;
  std::string exec_sequence;
};

class ResponsibilityDialog {
 public:
  // `close_window` hides the dialog's window and gives back what opening it took; OK runs it
  // before the design-changed hook, whose autosave waits while a dialog is open.
  explicit ResponsibilityDialog(std::function<void()> close_window);

  // Loads the dialog for the reference: a new one (just placed, not yet on its path) or one on
  // a path. The opening tells whether it came from the main window's list or from the path.
  void Open(ResponsibilityReference* reference, bool new_reference, int opening);
  bool IsOpen() const { return open_; }

  // ---- What the view shows
  const ResponsibilityTexts& Texts() const { return texts_; }
  // Grows each time the dialog puts new texts into the fields (the view then refills them;
  // otherwise it leaves what the user typed).
  int TextsVersion() const { return texts_version_; }
  int Mode() const { return mode_; }
  bool ModeGroupActive() const { return mode_group_active_; }
  // The names of the design's responsibilities; the chosen line (1-based, 0 none) and whether
  // the list takes clicks (only while installing an existing responsibility).
  const std::vector<std::string>& ExistingNames() const { return existing_names_; }
  int ExistingLine() const { return existing_line_; }
  bool ExistingListActive() const { return mode_ == kInstallExistingResponsibility; }
  // The label's side around the point: 0 up, 1 down, 2 left, 3 right.
  int Placement() const { return placement_; }
  bool AddArrowEnabled() const { return add_arrow_; }
  bool EditArrowEnabled() const { return edit_remove_arrow_; }
  bool RemoveArrowEnabled() const { return edit_remove_arrow_; }
  std::vector<std::string> VariableOperationLines() const;
  ResponsibilityReference* Reference() const { return reference_; }
  Responsibility* Current() const { return current_; }

  // ---- What the user does
  void InstallExisting();
  void CreateNew();
  // A line of "Existing Responsibilities" chosen (1-based), or 0 when the click left none.
  void ChooseExisting(int line);
  // OK with the fields' texts and the placement: false (after an alert) when the dialog stays.
  bool Accept(const ResponsibilityTexts& typed, int placement);
  void Cancel();

  // The dynamic pointer's "Add", "Edit" and "Remove".
  void AddArrow();
  void EditArrow();
  void RemoveArrow();

  // The responsibility the sub-dialogs work on, made (and bound to the reference) when the
  // dialog has none yet; null only without a reference.
  Responsibility* EnsureResponsibility();
  // What the service requests' dialog names as the responsibility's processor.
  std::string ProcessorText();

 private:
  void Show(Responsibility* responsibility);
  void ClearFields();
  void SetTexts(const ResponsibilityTexts& texts);
  Responsibility* ExistingAt(int line) const;

  std::function<void()> close_window_;
  bool open_ = false;
  ResponsibilityReference* reference_ = nullptr;
  bool new_reference_ = false;
  int opening_ = kOpenedFromPath;
  Responsibility* current_ = nullptr;
  bool from_existing_ = false;
  Responsibility* chosen_ = nullptr;
  int mode_ = kEditReferencedResponsibility;
  bool mode_group_active_ = false;
  std::vector<Responsibility*> existing_;
  std::vector<std::string> existing_names_;
  int existing_line_ = 0;
  int placement_ = 0;
  bool add_arrow_ = true;
  bool edit_remove_arrow_ = false;
  ResponsibilityTexts texts_;
  int texts_version_ = 0;
};

#endif
