/*
 * Runs three dialogs on UCM sets: one edits a set, one picks a set for an action, and one puts the
 * current map into sets or takes it out. Each is a single shared object that a design reset
 * replaces with a fresh one. Choices are kept as line numbers counted from 1 and looked up again
 * in the live lists, so the shown lines must be refilled or patched whenever membership or the
 * list of sets changes. In the editor, members, comments and the primary map change the set
 * directly, while name and description wait for Accept.
 */
#include "controllers/ucm_set_dialogs.h"

#include <unordered_set>

#include "controllers/browser_lines.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// Assigning fresh objects drops the set, map and element pointers the dialogs hold, which would
// dangle once the design is gone. No set is deleted here.
void ForgetDialogState() {
  TheUcmSetEditor() = UcmSetEditor();
  TheUcmSetChooser() = UcmSetChooser();
  TheUcmSetMembership() = UcmSetMembership();
}

// Exists for its initialiser, which registers the reset step at program start; the value itself is
// not read.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

// The set at line n (from 1) of a list of all sets; null for no line.
UcmSet* SetAtLine(int line) {
  Cltn<UcmSet*>* sets = UcmSet::AllSets();
  return line >= 1 && line <= sets->Size() ? sets->GetAt(line - 1) : nullptr;
}

void ShowPrimaryMapAlert() {
  ShowAlert("Error: Primary Map Not Specified",
            "The primary map of this UCM set has not been specified.",
            "Please choose a set map to be the primary map.");
}

}  // namespace

UcmSetEditor& TheUcmSetEditor() {
  static UcmSetEditor editor;
  return editor;
}

UcmSetChooser& TheUcmSetChooser() {
  static UcmSetChooser chooser;
  return chooser;
}

UcmSetMembership& TheUcmSetMembership() {
  static UcmSetMembership membership;
  return membership;
}

// ==== Set editor ============================================================================

void UcmSetEditor::Open(UcmSet* set, bool is_new) {
  if (set == nullptr) return;
  set_ = set;
  is_new_ = is_new;
  name_ = set->GetName();
  description_ = set->Description();
  // Cleared before Refill, which begins by storing the comment: a member left selected from the
  // previous opening would otherwise be written to.
  selected_ = nullptr;
  Refill();
  MarkOpen();
}

std::string UcmSetEditor::PrimaryMapName() const {
  return set_ != nullptr && set_->PrimaryMap() != nullptr ? set_->PrimaryMap()->GetName() : "";
}

// Takes over what is typed in the form without touching the set. The comment belongs to the
// selected member and reaches it at the next StoreComment.
void UcmSetEditor::SetTexts(const std::string& name, const std::string& description,
                            const std::string& comment) {
  name_ = name;
  description_ = description;
  comment_ = comment;
}

// Needs an open set, as set_ is not checked. The copy lists just the kind of map being shown, in
// the set's order, and included lines are numbered by it.
std::vector<UcmSetElement*> UcmSetEditor::Members() const {
  std::vector<UcmSetElement*> members;
  Cltn<UcmSetElement*>* list = set_->MemberList(shown_kind_plugin_ ? kPluginMap : kRootMap);
  for (int i = 0; i < list->Size(); ++i) members.push_back(list->GetAt(i));
  return members;
}

// Keeps the order of the design's maps, because an excluded line is an index into this result.
// Comparing with members of the shown kind is enough, since maps of the other kind are filtered
// out anyway.
std::vector<Map*> UcmSetEditor::NonMembers() const {
  std::unordered_set<const Map*> members;
  for (UcmSetElement* element : Members()) members.insert(element->GetMap());
  std::vector<Map*> maps;
  if (gDisplayManager == nullptr) return maps;
  Cltn<Map*>* design_maps = gDisplayManager->GetMaps();
  for (int i = 0; i < design_maps->Size(); ++i) {
    Map* map = design_maps->GetAt(i);
    if (map->IsOfKind(shown_kind_plugin_) && members.count(map) == 0) maps.push_back(map);
  }
  return maps;
}

void UcmSetEditor::StoreComment() {
  if (selected_ != nullptr) selected_->SetComment(comment_.c_str());
}

void UcmSetEditor::Refill() {
  // Must run before the comment and selection are cleared below, or the text typed for the
  // selected member would be lost.
  StoreComment();
  included_lines_.clear();
  for (UcmSetElement* element : Members())
    included_lines_.push_back(BrowserLine("", element->GetMap()->GetName()));
  excluded_lines_.clear();
  for (Map* map : NonMembers()) excluded_lines_.push_back(BrowserLine("", map->GetName()));
  can_add_ = false;
  excluded_line_ = 0;
  comment_.clear();
  selected_ = nullptr;
}

void UcmSetEditor::SelectExcluded(int line) {
  if (line < 1 || line > static_cast<int>(excluded_lines_.size())) return;
  excluded_line_ = line;
  can_add_ = true;
}

void UcmSetEditor::SelectIncluded(int line) {
  const std::vector<UcmSetElement*> members = Members();
  if (line < 1 || line > static_cast<int>(members.size())) return;
  UcmSetElement* member = members[static_cast<std::size_t>(line - 1)];
  // Choosing the same member again must not reload its stored comment over the text being typed.
  if (member == selected_) return;
  // Saves the old member's comment while selected_ still points to it.
  StoreComment();
  selected_ = member;
  comment_ = member->Comment();
}

void UcmSetEditor::SetPrimaryMap() {
  if (selected_ == nullptr) return;
  set_->SetPrimaryMap(selected_->GetMap());
  MarkDesignModified();
}

void UcmSetEditor::AddSelected() {
  const std::vector<Map*> maps = NonMembers();
  if (!can_add_ || excluded_line_ < 1 || excluded_line_ > static_cast<int>(maps.size())) return;
  set_->AddMap(maps[static_cast<std::size_t>(excluded_line_ - 1)], nullptr);
  MarkDesignModified();
  Refill();
}

void UcmSetEditor::RemoveSelected() {
  if (selected_ == nullptr) return;
  Map* map = selected_->GetMap();
  // The member goes with its comment: nothing to store.
  selected_ = nullptr;
  set_->RemoveMap(map);
  MarkDesignModified();
  Refill();
}

void UcmSetEditor::ShowPluginMaps(bool plugin) {
  // Asking for the kind already shown keeps the selection, which Refill would drop.
  if (plugin == shown_kind_plugin_) return;
  StoreComment();
  shown_kind_plugin_ = plugin;
  Refill();
}

// Both checks come before anything is stored, so a refused name or a missing primary map leaves
// the dialog open with name and description unsaved.
void UcmSetEditor::Accept() {
  if (!UcmSet::IsNameUnique(name_.c_str(), set_)) {
    ShowAlert("Error: Duplicate Set Name Entered",
              "The name \"" + name_ + "\" is not a unique name for a UCM set.",
              "Please choose a unique set map name.");
    return;
  }
  if (set_->PrimaryMap() == nullptr) {
    ShowPrimaryMapAlert();
    return;
  }
  Close();
  StoreComment();
  selected_ = nullptr;
  set_->SetName(name_.c_str());
  set_->SetDescription(description_.c_str());
  // A new set is inserted just here, after its name is stored; until then the editor alone is
  // responsible for it.
  if (is_new_) UcmSet::InsertSorted(set_);
  // From now on RemoveDialog must not treat the set as a new one and delete it.
  is_new_ = false;
  MarkDesignModified();
}

// For a new set, any answer but 1 keeps the dialog open. For an existing set, the typed name,
// description and pending comment are dropped, but members added or removed and the primary map
// chosen meanwhile stay.
void UcmSetEditor::RemoveDialog() {
  if (is_new_) {
    if (AskQuestion("Confirm UCM Set Deletion",
                    "Removing dialog will delete newly created UCM sets.",
                    "Do you wish to delete this UCM set ?", "Delete UCM Set",
                    "Cancel Dialog Removal", false) != 1)
      return;
    Close();
    // The set leaves every map that was added to it.
    delete set_;
    set_ = nullptr;
    selected_ = nullptr;
    is_new_ = false;
  } else {
    Close();
    selected_ = nullptr;
  }
  MarkDesignModified();
}

// ==== Set chooser ===========================================================================

void UcmSetChooser::Open(int mode, std::function<void(UcmSet*)> chosen) {
  // A mode outside 0 to kEditing becomes kEditing, which keeps the title lookup within its table.
  mode_ = mode >= 0 && mode <= kEditing ? mode : kEditing;
  chosen_ = std::move(chosen);
  Fill();
  MarkOpen();
}

std::string UcmSetChooser::Title() const {
  // Indexed directly by mode_, so a new mode needs its title at the matching place.
  static const char* const kTitles[] = {"Choose UCM Set for Graphics Generation",
                                        "Choose UCM Set for Saving",
                                        "Choose UCM Set for Output Report", "Edit UCM Set"};
  return kTitles[mode_];
}

void UcmSetChooser::Fill() {
  lines_.clear();
  Cltn<UcmSet*>* sets = UcmSet::AllSets();
  for (int i = 0; i < sets->Size(); ++i)
    lines_.push_back(BrowserLine("", sets->GetAt(i)->GetName()));
  selected_ = 0;
}

UcmSet* UcmSetChooser::Selected() const { return SetAtLine(selected_); }

void UcmSetChooser::Select(int line) {
  if (SetAtLine(line) != nullptr) selected_ = line;
}

// The set is looked up before the dialog closes. When editing, it goes to the editor as an
// existing set and the continuation is not called.
void UcmSetChooser::Act() {
  UcmSet* set = Selected();
  if (set == nullptr) return;
  Close();
  if (Editing()) {
    EditUcmSet(set, false);
    return;
  }
  // Taken out first: the continuation may open this chooser again.
  std::function<void(UcmSet*)> chosen = std::move(chosen_);
  chosen_ = nullptr;
  if (chosen) chosen(set);
}

void UcmSetChooser::RestrictNavigation() {
  UcmSet* set = Selected();
  if (set == nullptr) return;
  // A set without a primary map is refused and the chooser stays open for another choice.
  if (set->PrimaryMap() == nullptr) {
    ShowPrimaryMapAlert();
    return;
  }
  Close();
  if (gDisplayManager != nullptr) gDisplayManager->SetUcmSet(set, true);
}

void UcmSetChooser::DeleteSet() {
  UcmSet* set = Selected();
  if (set == nullptr) return;
  // Deleted, not only unlisted: the maps and the navigation let go of it too.
  delete set;
  MarkDesignModified();
  if (UcmSet::AllSets()->IsEmpty()) {
    Close();
  } else {
    Fill();
  }
}

// ==== Membership ============================================================================

void UcmSetMembership::Open() {
  // The map is fixed at opening; additions and removals go to it even if another map becomes
  // current meanwhile. With no current map the dialog does not open.
  map_ = gDisplayManager != nullptr ? gDisplayManager->CurrentMap() : nullptr;
  if (map_ == nullptr) return;
  Fill();
  MarkOpen();
}

std::string UcmSetMembership::MapName() const { return map_ != nullptr ? map_->GetName() : ""; }

void UcmSetMembership::Fill() {
  lines_.clear();
  Cltn<UcmSet*>* sets = UcmSet::AllSets();
  for (int i = 0; i < sets->Size(); ++i) {
    UcmSet* set = sets->GetAt(i);
    lines_.push_back(BrowserLine(set->ContainsMap(map_) ? "@C11" : "", set->GetName()));
  }
  selected_ = 0;
  selected_holds_ = false;
}

UcmSet* UcmSetMembership::Selected() const { return SetAtLine(selected_); }

void UcmSetMembership::Select(int line) {
  UcmSet* set = SetAtLine(line);
  if (set == nullptr) return;
  selected_ = line;
  // Remembered so that adding to a set that has the map, or removing from one that lacks it, does
  // nothing.
  selected_holds_ = set->ContainsMap(map_);
}

void UcmSetMembership::AddCurrentMap() {
  UcmSet* set = Selected();
  if (set == nullptr || selected_holds_) return;
  set->AddMap(map_, nullptr);
  // Rewrites this one line instead of calling Fill, which would clear the selection; the user can
  // then remove the map again at once.
  lines_[static_cast<std::size_t>(selected_ - 1)] = BrowserLine("@C11", set->GetName());
  selected_holds_ = true;
  MarkDesignModified();
}

void UcmSetMembership::RemoveCurrentMap() {
  UcmSet* set = Selected();
  if (set == nullptr || !selected_holds_) return;
  set->RemoveMap(map_);
  lines_[static_cast<std::size_t>(selected_ - 1)] = BrowserLine("", set->GetName());
  selected_holds_ = false;
  MarkDesignModified();
}
