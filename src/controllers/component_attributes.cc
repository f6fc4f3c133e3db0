/*
 * Keeps the state and rules of a form that edits a component reference and its definition, plus a
 * chooser for a pool's maps. Open loads form_ from the reference, the events change it, and LayOut
 * works out again which objects show and take input. shown_ is the definition on display, null for
 * one still to be made, and with mode_ it decides what Accept writes to. Accept checks first, then
 * writes the form to the definition and the reference. The map pool differs: AcceptPluginPool
 * writes it at once to a shown definition and otherwise holds it in pending_pool_ until Accept.
 */
#include "controllers/component_attributes.h"

#include <algorithm>
#include <iterator>

#include "controllers/canvas_input.h"
#include "design/browser_line.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/component_reference.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/responsibility_manager.h"
#include "seam/editor_window.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

// The toolkit colours of the colour buttons, left to right.
constexpr int kColours[kComponentColourCount] = {0, 17, 1,  2,  3,  4,  5,  6,  8,
                                                 9, 10, 18, 19, 20, 21, 22, 23, 24};

// What Replication shows for a definition still to be made: the factor a new one has.
constexpr char kNewReplicationFactor[] = "2";

// The kinds a pool of components may hold: the items of "Type".
constexpr int kPoolKindItems = 6;

// The "Type" item that shows the definition's pool kind: none chosen for a kind the choice does
// not offer (Accept then keeps it), the first item without a definition.
int PoolKindItemOf(const Component* definition) {
  if (definition == nullptr) return 1;
  const int kind = definition->PoolKind();
  // Kind 2 gives item 3, while kPoolKindPlugins (7) and kPoolKindNone (8) lie outside 0 to 5 and
  // give 0.
  return kind >= 0 && kind < kPoolKindItems ? kind + 1 : 0;
}

// The walk moves the list's own cursor, so this must not be called from inside another walk of the
// same list.
std::vector<Map*> MapsOf(Cltn<Map*>* list) {
  std::vector<Map*> maps;
  maps.reserve(static_cast<std::size_t>(list->Size()));
  for (list->Reset(); !list->IsDone(); list->Advance()) maps.push_back(list->CurrentItem());
  return maps;
}

// Drops the dialog's pointers into the design without running the closer or writing anything back.
void ForgetDialog() { TheComponentAttributesDialog().Forget(); }

// Initialising this constant is what registers the reset step; its value is not read, hence
// maybe_unused.
[[maybe_unused]] const bool kResetAdded = AddResetStep(ResetScope::kDesignAndEditor, ForgetDialog);

}  // namespace

// An entry outside 0 to 17 gives the first button's colour; entry 1 gives 17 and entry 2 gives 1.
int ComponentColour(int entry) {
  if (entry < 0 || entry >= kComponentColourCount) return kColours[0];
  return kColours[entry];
}

// The inverse of ComponentColour: colour 17 gives button 1. Colour 7 is not in the table and gives
// button 0, so Accept then stores colour 0 unless another button is chosen.
int ColourButtonIndex(int colour) {
  const int* found = std::find(std::begin(kColours), std::end(kColours), colour);
  return found != std::end(kColours) ? static_cast<int>(found - std::begin(kColours)) : 0;
}

// ==== Choose Plugin(s) ===================================================================

void PluginPoolChooser::Open(const std::vector<Map*>& pool) {
  // Close empties chosen_ before `pool` is read, so the caller must not pass this chooser's own
  // Chosen().
  Close();
  std::vector<MapCandidate> table;
  if (gDisplayManager != nullptr) gDisplayManager->ListCandidateMaps(table, nullptr);
  const std::unordered_set<Map*> held(pool.begin(), pool.end());
  candidates_.reserve(table.size());
  for (const MapCandidate& candidate : table) {
    candidates_.push_back(candidate.map);
    // The map was just appended, so the new size is its line number, counted from 1. The chosen
    // maps thus start in the design's order, not in the order of `pool`, and a map of `pool` that
    // is no candidate is left out.
    if (held.count(candidate.map) != 0) LineChosen(static_cast<int>(candidates_.size()), true);
  }
  List();
}

void PluginPoolChooser::Close() {
  candidates_.clear();
  lines_.clear();
  chosen_.clear();
  chosen_set_.clear();
}

// Line n shows candidates_[n - 1]; the two vectors must be rebuilt together, or a click would
// reach the wrong map.
void PluginPoolChooser::List() {
  lines_.clear();
  lines_.reserve(candidates_.size());
  for (Map* map : candidates_) lines_.push_back(BrowserLine("", map->GetName()));
}

bool PluginPoolChooser::IsChosen(int line) const {
  if (line < 1 || line > static_cast<int>(candidates_.size())) return false;
  return chosen_set_.count(candidates_[static_cast<std::size_t>(line - 1)]) != 0;
}

// chosen_ keeps the order of choosing and chosen_set_ answers membership, so both change together.
// Choosing a line twice adds its map once, and the find below succeeds because a map in the set is
// also in the vector.
void PluginPoolChooser::LineChosen(int line, bool chosen) {
  if (line < 1 || line > static_cast<int>(candidates_.size())) return;
  Map* map = candidates_[static_cast<std::size_t>(line - 1)];
  if (chosen) {
    if (chosen_set_.insert(map).second) chosen_.push_back(map);
  } else if (chosen_set_.erase(map) != 0) {
    chosen_.erase(std::find(chosen_.begin(), chosen_.end(), map));
  }
}

// The choice is kept as map pointers, not line numbers, so it survives the new order of lines:
// IsChosen finds the renamed map at its new line. Without a chosen map, or with an empty answer to
// the prompt, nothing changes.
bool PluginPoolChooser::Rename() {
  if (chosen_.empty() || gDisplayManager == nullptr) return false;
  Map* map = chosen_.front();
  // The name must be unique: graphics files and report destinations are named after maps.
  const std::string name =
      gDisplayManager->RequestUniqueMapName("Enter the new name for the plugin. ", map->GetName());
  if (name.empty()) return false;
  gDisplayManager->RenameMap(map, name.c_str());
  // The renamed map moved to its sorted place in the design's list; the lines follow it.
  std::vector<MapCandidate> table;
  gDisplayManager->ListCandidateMaps(table, nullptr);
  candidates_.clear();
  for (const MapCandidate& candidate : table) candidates_.push_back(candidate.map);
  List();
  MarkDesignModified();
  return true;
}

// ==== Component Attributes ===============================================================

ComponentAttributesDialog& TheComponentAttributesDialog() {
  // Built on the first call, so it exists for whoever asks first, whatever the order in which
  // static objects are initialised.
  static ComponentAttributesDialog dialog;
  return dialog;
}

// Forget comes first, so a call that is refused for want of a reference or a manager leaves the
// dialog closed, not showing the previous reference.
void ComponentAttributesDialog::Open(ComponentReference* reference) {
  Forget();
  if (reference == nullptr || gComponentManager == nullptr) return;
  reference_ = reference;
  shown_ = reference->ReferencedComponent();
  form_ = ComponentAttributesFields();

  // Definitions and lines are filled in step: line n of "Existing Components" is definitions_[n -
  // 1].
  Cltn<Component*>* components = gComponentManager->Components();
  for (components->Reset(); !components->IsDone(); components->Advance()) {
    definitions_.push_back(components->CurrentItem());
    form_.existing_lines.push_back(BrowserLine("", components->CurrentItem()->Name()));
  }
  form_.install_existing_active = !definitions_.empty();
  for (const std::string& name : DeviceDirectory::Instance()->ProcessorNames())
    form_.processor_lines.push_back(BrowserLine("", name));

  if (shown_ != nullptr) {
    ShowDefinition(shown_);
    mode_ = kEditDefinition;
    const auto at = std::find(definitions_.begin(), definitions_.end(), shown_);
    form_.existing_line =
        at != definitions_.end() ? static_cast<int>(at - definitions_.begin()) + 1 : 0;
  } else {
    ResetFields();
    mode_ = kCreateDefinition;
    form_.create_new = true;
  }
  // Anchoring and role belong to the reference, so they are loaded once here; ShowDefinition and
  // ResetFields leave them alone when the user turns to another definition.
  form_.anchored = reference->IsAnchored();
  form_.role = reference->Role();
}

// Loads the form from a definition but leaves mode_, shown_ and the chosen line to the caller.
// Kinds and roles count from 0 and items from 1, hence the added ones.
void ComponentAttributesDialog::ShowDefinition(Component* definition) {
  form_.kind_item = definition->Kind() + 1;
  form_.pool_role_item = definition->PoolRole() + 1;
  form_.label = definition->Name();
  form_.colour_entry = ColourButtonIndex(definition->Colour());
  int slot = 0;
  int replicated = 0;
  int protect = 0;
  definition->GetFlags(&slot, &replicated, &protect);
  form_.slot = slot != 0;
  form_.stack = replicated != 0;
  form_.protect = protect != 0;
  // Fixed is a flag of the reference, not of the definition. ResetFields clears it, so it is read
  // again here.
  form_.fixed = reference_ != nullptr && reference_->IsFixed();
  form_.replication = definition->ReplicationFactor();
  form_.actual = definition->IsActual();
  form_.pool_kind_item =
      definition->PoolRole() == kPoolRoleComponents ? PoolKindItemOf(definition) : 0;
  form_.processor_line = 0;
  if (definition->ProcessorId() != -1) {
    form_.processor_line =
        DeviceDirectory::Instance()->IndexOfDevice(kDeviceProcessor, definition->ProcessorId());
    // A processor deleted since: the definition runs on none.
    if (form_.processor_line == 0) definition->SetProcessorId(-1);
  }
  // LayOut comes last because it works from the kind, role and Stack just loaded and releases
  // flags the kind does not allow.
  LayOut();
}

// Sets the values a new definition starts with. The line lists, the role, the anchoring and the
// mode buttons stay as they are.
void ComponentAttributesDialog::ResetFields() {
  form_.kind_item = 1;
  form_.pool_role_item = kPoolRoleNone + 1;
  form_.pool_kind_item = 0;
  form_.label.clear();
  form_.colour_entry = 0;
  form_.slot = form_.stack = form_.protect = form_.fixed = false;
  form_.replication = kNewReplicationFactor;
  form_.actual = true;
  form_.processor_line = 0;
  LayOut();
}

// Which objects show and take input follows from the kind, the pool role and Stack.
void ComponentAttributesDialog::LayOut() {
  // Everything set below follows from kind_item, pool_role_item and stack, so callers change those
  // first. For example, kind item 5 with pool role item 2 is a pool of components: "Type" appears
  // and Stack, Slot and Protect are released.
  const bool pool = form_.kind_item == kPoolItem;
  form_.pool_role_shown = pool;
  form_.pool_kind_shown = false;
  form_.pool_kind_active = false;
  form_.pool_kind_listed = false;
  form_.pool_kind_label.clear();
  form_.choose_plugins_shown = false;
  if (pool) {
    form_.stack_active = form_.slot_active = form_.protect_active = false;
    switch (form_.pool_role_item - 1) {
      case kPoolRoleComponents:
        form_.pool_kind_shown = form_.pool_kind_active = form_.pool_kind_listed = true;
        form_.pool_kind_label = "Type";
        break;
      case kPoolRolePlugins:
        form_.choose_plugins_shown = true;
        break;
      default:
        // A pool of nothing still shows the kind choice, but empty, inactive and without a label.
        form_.pool_kind_shown = true;
        break;
    }
  } else {
    const int kind = form_.kind_item - 1;
    form_.stack_active = form_.slot_active = true;
    form_.protect_active = kind != kComponentProcess && kind != kComponentIsr;
  }
  // What may not be set is released.
  if (!form_.stack_active) form_.stack = false;
  if (!form_.slot_active) form_.slot = false;
  if (!form_.protect_active) form_.protect = false;
  // Has to follow the release of Stack above; a pool would otherwise still show Replication.
  form_.replication_shown = form_.stack;
}

// The kind is taken over and laid out before the containment check, which only warns: the chosen
// kind stays and Accept does not ask again.
void ComponentAttributesDialog::ComponentTypeChosen(int item) {
  if (item < 1 || item > kComponentOther + 1) return;
  form_.kind_item = item;
  if (item == kPoolItem && form_.pool_role_item - 1 == kPoolRoleComponents)
    form_.pool_kind_item = PoolKindItemOf(shown_);
  LayOut();
  if (reference_ != nullptr && !reference_->IsValidContainment(item - 1) &&
      gShowEnclosingWarnings != 0) {
    ShowAlert("Warning: Invalid Component Containment",
              "Active components cannot be placed inside passive components.");
  }
}

// Turning to a pool of components loads the kind item from the shown definition again, so a "Type"
// picked earlier but not accepted is lost.
void ComponentAttributesDialog::PoolTypeChosen(int item) {
  if (item < 1 || item > kPoolRolePlugins + 1) return;
  form_.pool_role_item = item;
  if (item - 1 == kPoolRoleComponents) form_.pool_kind_item = PoolKindItemOf(shown_);
  if (item - 1 == kPoolRoleNone) form_.pool_kind_item = 0;
  LayOut();
}

// LayOut then shows or hides Replication, and releases Stack again if the kind is a pool.
void ComponentAttributesDialog::StackPressed(bool pressed) {
  form_.stack = pressed;
  LayOut();
}

void ComponentAttributesDialog::ColourChosen(int entry) {
  if (entry >= 0 && entry < kComponentColourCount) form_.colour_entry = entry;
}

// With nothing to install, the button is released again. Otherwise shown_ stays: coming from the
// create mode it is null, and Accept refuses until a line is chosen.
void ComponentAttributesDialog::InstallExistingPressed() {
  if (definitions_.empty()) {
    form_.install_existing = false;
    return;
  }
  form_.install_existing = true;
  if (mode_ == kInstallDefinition) return;
  mode_ = kInstallDefinition;
  form_.existing_active = true;
  form_.create_new = false;
}

// Pressing it again in the create mode keeps what was typed. On entering the mode, shown_ becomes
// null so that Accept takes the label as a new name, and a pool held for an earlier new definition
// is dropped.
void ComponentAttributesDialog::CreateNewPressed() {
  form_.create_new = true;
  if (mode_ == kCreateDefinition) return;
  mode_ = kCreateDefinition;
  shown_ = nullptr;
  has_pending_pool_ = false;
  pending_pool_.clear();
  form_.existing_active = false;
  form_.existing_line = 0;
  ResetFields();
  form_.install_existing = false;
}

// Fills the form only; the reference gets the definition in Accept. An invalid line, including 0,
// leaves no definition shown. The view must leave existing_line to this method: if it were written
// beforehand, a new line would pass for the one already shown.
void ComponentAttributesDialog::ExistingComponentChosen(int line) {
  if (line < 1 || line > static_cast<int>(definitions_.size())) {
    shown_ = nullptr;
    form_.existing_line = 0;
    return;
  }
  // The line shown already: what the user changed since stays.
  if (line == form_.existing_line && shown_ != nullptr) return;
  shown_ = definitions_[static_cast<std::size_t>(line - 1)];
  has_pending_pool_ = false;
  pending_pool_.clear();
  form_.existing_line = line;
  ShowDefinition(shown_);
}

// The checks that can refuse come before the first write, so after an alert the reference and its
// definition are as before and the dialog stays open.
bool ComponentAttributesDialog::Accept() {
  if (reference_ == nullptr || gComponentManager == nullptr) return false;
  std::string name;
  // A result of 0 is taken as a duplicate. Otherwise `name`, as filled in by the check, is what
  // the definition gets, not the raw label.
  if (gComponentManager->CheckComponentName(
          form_.label.c_str(), shown_ != nullptr ? shown_->Name() : nullptr, &name) == 0) {
    ShowAlert("Error: Duplicate Component Name", "Duplicate component name entered.",
              "The name \"" + name + "\"",
              "is not a unique component name. Please enter a unique name.");
    return false;
  }
  Component* target = nullptr;
  if (mode_ == kInstallDefinition) {
    target = shown_;
    if (target == nullptr) {
      ShowAlert("Error: No Existing Component Selected",
                "No existing component definition has been selected.",
                "Please select a definition.");
      return false;
    }
  } else if (mode_ == kEditDefinition) {
    target = reference_->ReferencedComponent();
  }
  // The create mode leaves the target null, so a new definition is made here and handed to the
  // reference.
  if (target == nullptr) target = new Component();
  if (target != reference_->ReferencedComponent()) reference_->SetComponent(target);

  const int kind = form_.kind_item - 1;
  target->SetKind(kind);
  if (kind == kComponentPool) {
    const int role = form_.pool_role_item - 1;
    target->SetPoolRole(role);
    // Item 3 stores kind 2; item 0 skips this call and keeps the stored kind. The other two roles
    // have a fixed kind each.
    if (role == kPoolRoleComponents && form_.pool_kind_item > 0) {
      target->SetPoolKind(form_.pool_kind_item - 1);
    } else if (role == kPoolRolePlugins) {
      target->SetPoolKind(kPoolKindPlugins);
    } else if (role == kPoolRoleNone) {
      target->SetPoolKind(kPoolKindNone);
    }
  }
  target->SetFlags(form_.slot ? 1 : 0, form_.stack ? 1 : 0, form_.protect ? 1 : 0);
  reference_->SetFixed(form_.fixed);
  target->SetName(name.c_str());
  target->SetActual(form_.actual);
  reference_->SetAnchored(form_.anchored);
  reference_->SetRole(form_.role.c_str());
  target->SetColour(ComponentColour(form_.colour_entry));
  if (form_.processor_line > 0) {
    target->SetProcessorId(
        DeviceDirectory::Instance()->DeviceIdByIndex(kDeviceProcessor, form_.processor_line));
  }
  // The description field says what it describes, when it describes this component.
  if (gSelectionKind == kSelectionComponent && gSelectedComponent == reference_) {
    const char* description = target->Description();
    GetEditorWindow()->ShowDescription(description != nullptr ? description : "",
                                       ComponentDescriptionLabel(kind));
  }
  // Without Stack the field is hidden and the definition's stored factor stays untouched.
  if (form_.stack) target->SetReplicationFactor(form_.replication.c_str());
  // The flag tells a pool accepted empty, which must still clear the maps, from one never chosen,
  // which leaves them alone.
  if (has_pending_pool_) {
    target->ClearPluginMaps();
    for (Map* map : pending_pool_) target->AddPluginMap(map);
  }
  reference_->BindEnclosedFigures();
  // Close empties reference_ and pending_pool_, so the steps that use them must stay above it.
  Close();
  MarkDesignModified();
  RedrawCanvas();
  return true;
}

void ComponentAttributesDialog::Cancel() { Close(); }

// Forget leaves close_window_ in place, so a closer set once serves later openings too.
void ComponentAttributesDialog::Close() {
  if (close_window_) close_window_();
  Forget();
}

// A null reference_ is what makes IsOpen false. The pointers are dropped, not deleted, as the
// dialog does not own what they point to; form_ keeps its old values until the next Open.
void ComponentAttributesDialog::Forget() {
  reference_ = nullptr;
  shown_ = nullptr;
  mode_ = kEditDefinition;
  definitions_.clear();
  pending_pool_.clear();
  has_pending_pool_ = false;
  pool_.Close();
}

// Without a shown definition, the pool accepted earlier comes up again as the starting choice.
void ComponentAttributesDialog::OpenPluginPool() {
  if (shown_ != nullptr) {
    pool_.Open(MapsOf(shown_->PluginMaps()));
  } else {
    pool_.Open(pending_pool_);
  }
}

// A shown definition gets its maps here, and a later Cancel of the attributes dialog does not take
// them back. Chosen() refers to the chooser's own vector, so it must be read before Close empties
// it.
void ComponentAttributesDialog::AcceptPluginPool() {
  if (shown_ != nullptr) {
    shown_->ClearPluginMaps();
    for (Map* map : pool_.Chosen()) shown_->AddPluginMap(map);
    pool_.Close();
    MarkDesignModified();
    return;
  }
  // Held until Accept gives the new definition its pool.
  pending_pool_ = pool_.Chosen();
  has_pending_pool_ = true;
  pool_.Close();
}

// A pool accepted earlier stays in pending_pool_.
void ComponentAttributesDialog::CancelPluginPool() { pool_.Close(); }
