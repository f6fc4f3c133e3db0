// The "Component Attributes" dialog and its "Choose Plugin(s)" dialog, away from the toolkit.
//
// Component Attributes edits a component reference and the definition it shows: the definition's
// label, kind, colour, flags, pool settings and processor, the reference's role, anchoring and
// fixed flag. It can also give the reference a new definition or one that exists already.
// Choose Plugin(s) picks the maps that a pool of plug-ins holds.
//
// The controller keeps what the form shows in a ComponentAttributesFields: the view paints the
// form from it, writes back what the user set before each event, and calls the event.
#ifndef TARVIK_CONTROLLERS_COMPONENT_ATTRIBUTES_H
#define TARVIK_CONTROLLERS_COMPONENT_ATTRIBUTES_H

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

class Component;
class ComponentReference;
class Map;

// The colours a definition may take, in the order of the dialog's colour buttons.
constexpr int kComponentColourCount = 18;
// The toolkit colour of button `entry` (0 to 17).
int ComponentColour(int entry);
// The button of a colour; a colour the buttons do not offer counts as the first one.
int ColourButtonIndex(int colour);

// Items of the "Component Type" choice are the kinds plus one; of "Pool Type" the pool roles
// plus one. The "Type" choice of a pool of components lists the kinds without Pool.
constexpr int kPoolItem = 5;
constexpr int kPoolRoleNone = 0;
constexpr int kPoolRoleComponents = 1;
constexpr int kPoolRolePlugins = 2;
// The pool kinds a pool of plug-ins or a pool of nothing stores.
constexpr int kPoolKindPlugins = 7;
constexpr int kPoolKindNone = 8;

// Where the definition comes from when Accept is pressed.
enum ComponentEditingMode : int {
  kEditDefinition = 0,     // the reference's own definition
  kCreateDefinition = 1,   // a new one
  kInstallDefinition = 2,  // one chosen from "Existing Components"
};

// What the form shows; items and lines count from 1, 0 for none chosen.
struct ComponentAttributesFields {
  // "Editing Mode"
  bool install_existing = false;  // pressed
  bool install_existing_active = false;
  bool create_new = false;  // pressed
  std::vector<std::string> existing_lines;
  bool existing_active = false;
  int existing_line = 0;

  int kind_item = 1;       // "Component Type"
  int pool_role_item = 1;  // "Pool Type"
  bool pool_role_shown = false;
  int pool_kind_item = 0;  // "Type"
  bool pool_kind_shown = false;
  bool pool_kind_active = false;
  bool pool_kind_listed = false;  // holds the six kinds (empty otherwise)
  std::string pool_kind_label;    // "Type" or empty
  bool choose_plugins_shown = false;

  std::string label;
  std::string role;
  std::string replication;
  bool replication_shown = false;
  bool stack = false;
  bool slot = false;
  bool protect = false;
  bool fixed = false;
  bool stack_active = true;
  bool slot_active = true;
  bool protect_active = true;
  int colour_entry = 0;
  bool actual = true;
  bool anchored = false;

  std::vector<std::string> processor_lines;
  int processor_line = 0;
};

// "Choose Plugin(s)": every map of the design, the pool's maps chosen.
class PluginPoolChooser {
 public:
  // Lists the maps in the design's order and chooses those in `pool`.
  void Open(const std::vector<Map*>& pool);
  void Close();

  const std::vector<std::string>& Lines() const { return lines_; }
  bool IsChosen(int line) const;
  // Line n was selected (chosen) or deselected.
  void LineChosen(int line, bool chosen);
  // "Rename" is offered for exactly one chosen map.
  bool RenameAvailable() const { return chosen_.size() == 1; }
  // Asks a name no other map has for the first chosen map and renames it; the lines follow the
  // map list's new order. False when nothing changed.
  bool Rename();
  // The chosen maps in the order they were chosen.
  const std::vector<Map*>& Chosen() const { return chosen_; }

 private:
  void List();

  std::vector<Map*> candidates_;
  std::vector<std::string> lines_;
  std::vector<Map*> chosen_;
  std::unordered_set<Map*> chosen_set_;
};

class ComponentAttributesDialog {
 public:
  // Called when the dialog must leave the screen, before the design-changed hook runs.
  void SetCloser(std::function<void()> close_window) { close_window_ = std::move(close_window); }

  void Open(ComponentReference* reference);
  bool IsOpen() const { return reference_ != nullptr; }
  ComponentReference* Reference() const { return reference_; }
  ComponentEditingMode Mode() const { return mode_; }
  // The definition whose values the form shows (none for a new one).
  Component* ShownDefinition() const { return shown_; }

  const ComponentAttributesFields& Fields() const { return form_; }
  // The view writes what the user set here before it calls an event.
  ComponentAttributesFields& EditFields() { return form_; }

  void ComponentTypeChosen(int item);
  void PoolTypeChosen(int item);
  void StackPressed(bool pressed);
  void ColourChosen(int entry);
  void InstallExistingPressed();
  void CreateNewPressed();
  // Line n of "Existing Components"; 0 when a click left no line selected.
  void ExistingComponentChosen(int line);
  // Applies the form and closes; false when an alert keeps the dialog open.
  bool Accept();
  void Cancel();

  // "Choose Plugin(s)" for the shown definition's pool; without a definition yet, for the pool
  // the new definition gets on Accept.
  PluginPoolChooser& Pool() { return pool_; }
  void OpenPluginPool();
  void AcceptPluginPool();
  void CancelPluginPool();

  // Forgets the reference and the definitions (the design went away).
  void Forget();

 private:
  void ShowDefinition(Component* definition);
  void ResetFields();
  void LayOut();
  void Close();

  std::function<void()> close_window_;
  ComponentReference* reference_ = nullptr;
  Component* shown_ = nullptr;
  ComponentEditingMode mode_ = kEditDefinition;
  std::vector<Component*> definitions_;  // the lines of "Existing Components"
  ComponentAttributesFields form_;
  PluginPoolChooser pool_;
  // The pool chosen for a definition that does not exist yet.
  std::vector<Map*> pending_pool_;
  bool has_pending_pool_ = false;
};

// The program's one Component Attributes dialog.
ComponentAttributesDialog& TheComponentAttributesDialog();

#endif
