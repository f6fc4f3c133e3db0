#include "controllers/map_selection.h"

#include <algorithm>
#include <cctype>

#include "collections/text_encoding.h"
#include "design/browser_line.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/responsibility_manager.h"
#include "paths/hyperedge.h"
#include "paths/stub.h"
#include "seam/main_window.h"

namespace {

// The parent map's name and the stub's name stand in two columns of the fixed-width list.
constexpr std::size_t kStubColumn = 24;
constexpr std::size_t kLeastGap = 5;

void ForgetDialogs() {
  TheSelectMapDialog().Forget();
  TheParentMapsDialog().Forget();
}

void PutBackRootMaps() { TheSelectMapDialog().ResetKind(); }

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogs) &&
    AddResetStep(ResetScope::kSettings, PutBackRootMaps);

// A map chosen elsewhere becomes level 0 of a new navigation; the condition panel no longer
// shows an element of the map left behind.
void ShowMap(Map* map) {
  if (gDisplayManager == nullptr || map == nullptr) return;
  ClearConditionPanel();
  gDisplayManager->SetMap(map);
}

}  // namespace

int PrefixMatchNoCase(const std::string& text, const std::string& typed, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const bool text_ends = i >= text.size();
    const bool typed_ends = i >= typed.size();
    if (text_ends || typed_ends) return text_ends && typed_ends ? 0 : -1;
    if (std::tolower(static_cast<unsigned char>(text[i])) !=
        std::tolower(static_cast<unsigned char>(typed[i])))
      return -1;
  }
  return 0;
}

// ==== Select Map =========================================================================

SelectMapDialog& TheSelectMapDialog() {
  static SelectMapDialog dialog;
  return dialog;
}

void SelectMapDialog::Open(Stub* stub) {
  Forget();
  if (gDisplayManager == nullptr) return;
  open_ = true;
  stub_ = stub;
  if (stub != nullptr) {
    kind_ = kRootMap;
    form_.map_type_active = false;
    form_.title = "Select Root Map for Transfer";
  } else {
    form_.map_type_active = true;
    form_.title = "Select Map";
  }
  SetKind(kind_);
  Fill();
}

void SelectMapDialog::SetKind(int kind) {
  kind_ = kind;
  form_.map_type_item = kind == kRootMap ? 1 : 2;
  form_.convert_label = kind == kRootMap ? "Convert To Plugin" : "Convert To Root";
}

void SelectMapDialog::Fill() {
  listed_.clear();
  form_.lines.clear();
  form_.selected_line = form_.top_line = 0;
  Map* current = gDisplayManager->CurrentMap();
  Map* top = gDisplayManager->TopMap();
  Map* stub_map = stub_ != nullptr ? stub_->GetMap() : nullptr;
  Cltn<Map*>* maps = gDisplayManager->GetMaps();
  for (maps->Reset(); !maps->IsDone(); maps->Advance()) {
    Map* map = maps->CurrentItem();
    if (map->Kind() != kind_ || !gDisplayManager->IsPluginVisible(nullptr, map)) continue;
    // A root map cannot become a plug-in of a stub inside it, nor a second time of a stub that
    // holds it already (a plug-in map made a root map).
    if (stub_ != nullptr && (map == top || map == stub_map || stub_->HasPlugin(map))) continue;
    listed_.push_back(map);
    if (map->IsPluginMap() && map->IsUnreferenced()) {
      form_.lines.push_back(BrowserLine("@C10", std::string(map->GetName()) + " (unreferenced)"));
    } else {
      form_.lines.push_back(BrowserLine("", map->GetName()));
    }
    if (map == current) form_.top_line = static_cast<int>(listed_.size());
  }
  chosen_line_ = 0;
  form_.install_active = form_.rename_active = form_.delete_active = form_.convert_active = false;
  form_.map_name.clear();
  // The list opens at the current map, its line chosen with the buttons it allows.
  if (form_.top_line > 0) Choose(form_.top_line);
}

void SelectMapDialog::Choose(int line) {
  chosen_line_ = form_.selected_line = line;
  form_.install_active = true;
  if (stub_ != nullptr) return;
  Map* map = ChosenMap();
  form_.rename_active = true;
  // A map that a stub holds stays while the stub holds it, whatever its kind: a plug-in map made
  // a root map (Convert To Root, an import) is still the stub's plug-in.
  if (kind_ == kPluginMap) {
    form_.delete_active = map->IsUnreferenced();
    form_.convert_active = true;
  } else {
    // The last root map listed stays a root map.
    form_.convert_active = listed_.size() > 1;
    form_.delete_active = form_.convert_active && map->IsUnreferenced();
  }
}

Map* SelectMapDialog::ChosenMap() const {
  if (!open_ || chosen_line_ < 1 || chosen_line_ > static_cast<int>(listed_.size())) return nullptr;
  return listed_[static_cast<std::size_t>(chosen_line_ - 1)];
}

void SelectMapDialog::MapTypeChosen(int item) {
  if (!open_ || !form_.map_type_active || (item != 1 && item != 2)) return;
  const int kind = item == 1 ? kRootMap : kPluginMap;
  if (kind == kind_) return;
  SetKind(kind);
  Fill();
}

void SelectMapDialog::LineChosen(int line) {
  form_.top_line = 0;
  if (!open_ || line < 1 || line > static_cast<int>(listed_.size())) return;
  // The line chosen already (the list reports every click): a name typed in Map Name stays. The
  // current map's line, chosen as the dialog opened, shows its name at the first click.
  if (line == chosen_line_ && !form_.map_name.empty()) return;
  Choose(line);
  if (stub_ == nullptr) form_.map_name = ChosenMap()->GetName();
}

void SelectMapDialog::MapNameTyped(const std::string& text) {
  form_.top_line = 0;
  if (!open_) return;
  form_.map_name = text;
  if (text.empty()) {
    form_.top_line = 1;
    return;
  }
  for (std::size_t length = text.size(); length > 0; --length) {
    for (std::size_t i = 0; i < listed_.size(); ++i) {
      if (PrefixMatchNoCase(listed_[i]->GetName(), text, length) == 0) {
        form_.top_line = static_cast<int>(i) + 1;
        return;
      }
    }
  }
}

void SelectMapDialog::Install() {
  Map* map = ChosenMap();
  if (map == nullptr) return;
  Stub* stub = stub_;
  Close();
  if (stub == nullptr) {
    ShowMap(map);
    return;
  }
  stub->TransferRootMap(map);
  MarkDesignModified();
  RedrawCanvas();
}

void SelectMapDialog::DeleteMap() {
  Map* map = ChosenMap();
  if (map == nullptr || !form_.delete_active) return;
  const bool was_top = map == gDisplayManager->TopMap();
  Map* next = nullptr;
  for (Map* listed : listed_) {
    if (listed != map) {
      next = listed;
      break;
    }
  }
  delete map;
  if (was_top || gDisplayManager->CurrentMap() == nullptr) {
    if (next != nullptr) {
      ShowMap(next);
    } else {
      // No other map of the kind: the design's first root map, or else its first map.
      ClearConditionPanel();
      gDisplayManager->ShowFirstRootMap();
    }
  }
  MarkDesignModified();
  Fill();
}

void SelectMapDialog::Rename() {
  Map* map = ChosenMap();
  if (map == nullptr || stub_ != nullptr) return;
  const std::string name =
      gDisplayManager->RequestUniqueMapName("Enter the new name for the map. ", map->GetName());
  if (name.empty()) return;
  gDisplayManager->RenameMap(map, name.c_str());
  MarkDesignModified();
  Fill();
}

void SelectMapDialog::Convert() {
  Map* map = ChosenMap();
  if (map == nullptr || !form_.convert_active) return;
  map->SetKind(kind_ == kRootMap ? kPluginMap : kRootMap);
  // The navigation's lines say whether the map at level 0 is a plug-in.
  gDisplayManager->RefreshHierarchyBrowser();
  MarkDesignModified();
  Fill();
}

void SelectMapDialog::Cancel() { Close(); }

void SelectMapDialog::Close() {
  if (close_window_) close_window_();
  Forget();
}

void SelectMapDialog::Forget() {
  open_ = false;
  stub_ = nullptr;
  listed_.clear();
  chosen_line_ = 0;
  const int kind = kind_;
  form_ = SelectMapFields();
  SetKind(kind);
}

// ==== Parent maps ========================================================================

std::string ParentMapLine(const std::string& map_name, const std::string& stub_name) {
  const std::size_t length = CharacterCount(map_name);
  const std::size_t gap = length + kLeastGap < kStubColumn ? kStubColumn - length : kLeastGap;
  return map_name + std::string(gap, ' ') + stub_name;
}

ParentMapsDialog& TheParentMapsDialog() {
  static ParentMapsDialog dialog;
  return dialog;
}

void ParentMapsDialog::Open(Map* map, Hyperedge* point) {
  Forget();
  if (map == nullptr) return;
  open_ = true;
  Cltn<Stub*>* parents = map->ParentStubs();
  for (parents->Reset(); !parents->IsDone(); parents->Advance()) {
    Stub* stub = parents->CurrentItem();
    if (point != nullptr && !stub->IsPluginPointBound(point, map)) continue;
    stubs_.push_back(stub);
    Map* parent = stub->GetMap();
    form_.lines.push_back(BrowserLine(
        "", ParentMapLine(parent != nullptr ? parent->GetName() : "", stub->GetName())));
  }
  if (point == nullptr) {
    form_.title = "Parent Maps of Current Map";
  } else {
    const char* name = point->HyperedgeName();
    form_.title = std::string("Parent Maps Bound to Path ") +
                  (IsOfType(point, kEdgeStart) ? "Start" : "End") + " " +
                  (name != nullptr ? name : "");
  }
}

void ParentMapsDialog::LineChosen(int line) {
  if (!open_ || line < 1 || line > static_cast<int>(stubs_.size())) return;
  chosen_line_ = line;
  form_.install_active = true;
}

void ParentMapsDialog::Install() {
  if (!open_ || chosen_line_ < 1) return;
  Map* map = stubs_[static_cast<std::size_t>(chosen_line_ - 1)]->GetMap();
  Close();
  ShowMap(map);
}

void ParentMapsDialog::Dismiss() { Close(); }

void ParentMapsDialog::Close() {
  if (close_window_) close_window_();
  Forget();
}

void ParentMapsDialog::Forget() {
  open_ = false;
  stubs_.clear();
  chosen_line_ = 0;
  form_ = ParentMapsFields();
}
