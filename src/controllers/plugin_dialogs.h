// The plug-in dialogs of a stub, away from the toolkit: "Choose Plugin", which picks one map (a
// plug-in of the stub to enter or remove, or a map of the design to install as a plug-in, itself
// or as a copy) and, when it lists plug-ins to enter, edits each one's selection condition,
// probability and name; and "Bind Plugin to Stub", which binds the stub's entries and exits to
// the plug-in's start and end points.
#ifndef TARVIK_CONTROLLERS_PLUGIN_DIALOGS_H
#define TARVIK_CONTROLLERS_PLUGIN_DIALOGS_H

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "paths/stub.h"

class Hyperedge;
class Map;
class PluginBinding;

// What the chooser was opened for (seam/dialogs.h names the two a stub opens it with itself).
enum PluginChooserMode : int {
  kChooseToEnter = 1,
  kChooseToInstall = 2,
  kChooseToRemove = 3,
  kChooseToCopy = 4,
};

class PluginChooser {
 public:
  // Lists the stub's plug-ins that the view shows, in the stub's order, to enter (kChooseToEnter,
  // from `entry` when the user follows a path in) or to remove (kChooseToRemove).
  void OpenForStub(Stub* stub, int mode, Hyperedge* entry);
  // Lists every map of the design that is not a plug-in of the stub, to install itself or, with
  // `copy`, a copy of it.
  void OpenForExisting(Stub* stub, bool copy);
  bool IsOpen() const { return stub_ != nullptr; }
  int Mode() const { return mode_; }

  const std::vector<std::string>& MapLines() const { return map_lines_; }
  std::string PolicyText() const;  // the stub's selection policy
  std::string ActionLabel() const { return mode_ == kChooseToRemove ? "Remove" : "Install"; }
  bool BindPluginShown() const { return mode_ == kChooseToEnter; }
  int ChosenLine() const { return chosen_line_; }
  bool ActionEnabled() const { return chosen_line_ > 0; }
  bool RenameEnabled() const { return chosen_line_ > 0 && mode_ != kChooseToCopy; }
  bool BindPluginEnabled() const { return chosen_line_ > 0 && BindPluginShown(); }

  // Line n (from 1) of the map list chosen. Entering, a probability typed for the plug-in shown
  // so far is stored first, then the chosen plug-in's condition and probability are shown. False
  // when nothing changed (no such line, or the line chosen last).
  bool Choose(int line);
  // The condition of the chosen plug-in with variable names (empty when none), and the text for
  // the "Selection Probability" field.
  const std::string& ConditionText() const { return condition_text_; }
  const std::string& ProbabilityText() const { return probability_text_; }
  // The field's text after the user typed in it; kept for the chosen plug-in until stored.
  void ProbabilityTyped(const std::string& text);

  // "Edit": the logical condition editor on the chosen plug-in's condition. True when a new
  // condition was stored.
  bool EditCondition();
  // "Install" or "Remove" (or a double click on the list): does what the chooser was opened for
  // with the chosen line, and ends the chooser.
  void Act();
  // "Rename" the chosen plug-in (entering) or map (installing); true when its line changed.
  bool Rename();
  // "Bind Plugin": ends the chooser and readies the chosen plug-in's binding for the binding
  // dialog; the plug-in to bind, or null when no line is chosen.
  Map* BindPlugin();
  // "Remove Dialog" and the window's close button: ends the chooser.
  void RemoveDialog();

  Stub* ChosenStub() const { return stub_; }

 private:
  void Start(Stub* stub, int mode);
  Map* MapOfLine(int line) const;
  // Stores the typed probability in the chosen plug-in's binding; true when it was stored.
  bool StoreTypedProbability();
  void Forget();

  Stub* stub_ = nullptr;
  Hyperedge* entry_ = nullptr;
  int mode_ = kChooseToEnter;
  int chosen_line_ = 0;
  PluginBinding* binding_ = nullptr;  // entering: the chosen plug-in's
  std::vector<Map*> listed_maps_;
  std::vector<MapCandidate> candidates_;  // installing and copying
  std::vector<std::string> map_lines_;
  std::string condition_text_;
  std::string probability_text_;
  bool probability_typed_ = false;
  std::string typed_probability_;
};

class PluginBindingDialog {
 public:
  // Readies the plug-in's binding and shows it.
  void Open(Stub* stub, Map* plugin);
  bool IsOpen() const { return stub_ != nullptr; }
  std::string PluginNameText() const;  // "Plug-in Name: %s"
  // The five binding lists, refilled after every change.
  const BindingBrowsers& Lines() const { return lines_; }
  // The stub's continuity paths, as the stub dialog lists them.
  std::vector<std::string> EnforcedBindings() const;

  // "Bind Entries" with line a of the stub's and line b of the plug-in's entry points chosen;
  // "Bind Exits" likewise; "Unbind" with line n of "Stub Bindings". Lines are counted from 1;
  // with a line missing (0) no binding changes. Each marks the design changed.
  void BindEntries(int stub_line, int plugin_line);
  void BindExits(int stub_line, int plugin_line);
  void Unbind(int line);
  // "Remove Dialog" and the window's close button.
  void Close();

 private:
  void Refresh();

  Stub* stub_ = nullptr;
  Map* plugin_ = nullptr;
  BindingBrowsers lines_;
};

#endif
