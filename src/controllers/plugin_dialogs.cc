/*
 * Holds the state behind two stub dialogs: one picks a map from a list, the other edits the
 * bindings between a stub and one plug-in. An Open call resets the chooser and fills its lists,
 * Choose then sets the line that Act, Rename and BindPlugin work on, and Forget ends it. A typed
 * probability waits in the chooser until another line is chosen or the chooser ends, and is then
 * written to the binding it was typed for. BindPlugin returns the map that the binding dialog can
 * be opened with. The binding dialog changes the stub directly and refills its lists after each
 * change.
 */
#include "controllers/plugin_dialogs.h"

#include "collections/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "controllers/stub_dialog.h"
#include "design/editor_globals.h"
#include "design/map.h"
#include "designfile/map_duplicate.h"
#include "output/formatted.h"
#include "paths/plugin_binding.h"
#include "seam/main_window.h"
#include "seam/prompts.h"
#include "seam/toolkit.h"

namespace {

// A decimal number as the C locale writes it, the whole text and nothing else (blanks around it
// aside); false for anything else, infinities and NaN included.
bool ReadProbability(const std::string& text, float& value) {
  double number = 0.0;
  if (!ReadNumberText(text, &number, kLargestDesignNumber)) return false;
  value = static_cast<float>(number);
  return true;
}

}  // namespace

// ---- "Choose Plugin"

void PluginChooser::Start(Stub* stub, int mode) {
  // Forget clears stub_, so it has to run before the new stub is stored.
  Forget();
  stub_ = stub;
  mode_ = mode;
}

void PluginChooser::OpenForStub(Stub* stub, int mode, Hyperedge* entry) {
  // A mode other than kChooseToRemove is taken as entering.
  Start(stub, mode == kChooseToRemove ? kChooseToRemove : kChooseToEnter);
  entry_ = entry;
  if (stub_ == nullptr || gDisplayManager == nullptr) return;
  Cltn<Map*>* plugins = stub_->Plugins();
  for (int i = 0; i < plugins->Size(); ++i) {
    Map* map = plugins->GetAt(i);
    if (!gDisplayManager->IsPluginVisible(stub_, map)) continue;
    listed_maps_.push_back(map);
    map_lines_.push_back(map->GetName());
  }
}

void PluginChooser::OpenForExisting(Stub* stub, bool copy) {
  Start(stub, copy ? kChooseToCopy : kChooseToInstall);
  if (stub_ == nullptr || gDisplayManager == nullptr) return;
  // Each candidate gets one line, so candidates_ shares its index with listed_maps_; Act relies on
  // this to look up on_navigation_path.
  gDisplayManager->ListCandidateMaps(candidates_, stub_);
  for (const MapCandidate& candidate : candidates_) {
    listed_maps_.push_back(candidate.map);
    map_lines_.push_back(candidate.map->GetName());
  }
}

std::string PluginChooser::PolicyText() const {
  const char* policy = stub_ != nullptr ? stub_->SelectionPolicy() : nullptr;
  return policy != nullptr ? policy : "";
}

Map* PluginChooser::MapOfLine(int line) const {
  if (line < 1 || line > static_cast<int>(listed_maps_.size())) return nullptr;
  return listed_maps_[static_cast<std::size_t>(line - 1)];
}

bool PluginChooser::Choose(int line) {
  // Choosing the same line again stops here, so a probability being typed for it is neither stored
  // nor overwritten.
  if (stub_ == nullptr || MapOfLine(line) == nullptr || line == chosen_line_) return false;
  chosen_line_ = line;
  condition_text_.clear();
  if (mode_ == kChooseToEnter) {
    if (StoreTypedProbability()) MarkDesignModified();
    binding_ = stub_->BindingOf(MapOfLine(line));
    condition_text_ = binding_ != nullptr ? binding_->ConditionText() : "";
    // The %f format writes six decimals, so 0.5 is shown as "0.500000".
    probability_text_ = binding_ != nullptr ? Formatted("%f", binding_->Probability()) : "";
  }
  return true;
}

void PluginChooser::ProbabilityTyped(const std::string& text) {
  // Without a binding there is nowhere to store the text, so it is dropped; this holds for the
  // install, copy and remove modes, which leave binding_ null.
  if (binding_ == nullptr) return;
  probability_typed_ = true;
  typed_probability_ = text;
}

bool PluginChooser::StoreTypedProbability() {
  if (!probability_typed_ || binding_ == nullptr) return false;
  // Cleared before the text is read, so a bad entry raises its alert once and not again when the
  // chooser closes.
  probability_typed_ = false;
  float value = 0.0f;
  if (!ReadProbability(typed_probability_, value)) {
    // Not read as 0 (an empty field, a comma typed for the point): the plug-in keeps its own.
    ShowAlert("Error: Invalid Selection Probability",
              "\"" + typed_probability_ + "\" is not a number.",
              "The selection probability stays " + Formatted("%f", binding_->Probability()) + ".");
    return false;
  }
  binding_->SetProbability(value);
  return true;
}

bool PluginChooser::EditCondition() {
  // Only a plug-in chosen for entering has a binding to hold the condition.
  if (binding_ == nullptr) return false;
  std::string accepted;
  if (!EditLogicalCondition(condition_text_, accepted)) return false;
  binding_->SetCondition(accepted.c_str());
  // Read back from the binding, so the field shows the condition as the binding gives it.
  condition_text_ = binding_->ConditionText();
  MarkDesignModified();
  return true;
}

void PluginChooser::Act() {
  // Copies are taken because Forget clears the members before the action runs.
  Stub* stub = stub_;
  const int mode = mode_;
  Hyperedge* entry = entry_;
  Map* map = MapOfLine(chosen_line_);
  // The mode is tested before the lookup because candidates_ is filled only for installing and
  // copying. With no line chosen map is null, so the index never becomes -1.
  const bool parent_of_current =
      map != nullptr && (mode == kChooseToInstall || mode == kChooseToCopy) &&
      candidates_[static_cast<std::size_t>(chosen_line_ - 1)].on_navigation_path;
  // Stored before the action: removing a plug-in deletes its binding.
  StoreTypedProbability();
  // The chooser ends before the question below is asked, so answering No still closes it and
  // leaves the design unmarked.
  Forget();
  if (stub == nullptr || map == nullptr) return;
  if (parent_of_current &&
      AskQuestion("Confirm Plugin Recursion", "The selected submap is a parent of the current map.",
                  "Installing it will result in recursion. Do you wish to do this ?",
                  "Yes, Install Submap", "No, Cancel Install", true) != 1)
    return;
  switch (mode) {
    case kChooseToInstall:
      stub->InstallExistingPlugin(map);
      break;
    case kChooseToCopy:
      InstallPluginImage(stub, map);
      break;
    case kChooseToRemove:
      stub->RemovePlugin(map);
      RedrawCanvas();
      break;
    default:
      stub->ViewPlugin(map, entry);
      break;
  }
  // Entering also gets here, so the result of StoreTypedProbability above need not be looked at.
  MarkDesignModified();
}

bool PluginChooser::Rename() {
  if (mode_ != kChooseToEnter && mode_ != kChooseToInstall) return false;
  Map* map = MapOfLine(chosen_line_);
  if (map == nullptr || gDisplayManager == nullptr) return false;
  const std::string name =
      gDisplayManager->RequestUniqueMapName("Enter the new name for the plugin. ", map->GetName());
  // An empty answer leaves the map's name and its line as they were.
  if (name.empty()) return false;
  gDisplayManager->RenameMap(map, name.c_str());
  // Only this line is replaced; refilling the list would lose the chosen line and a probability
  // not yet stored.
  map_lines_[static_cast<std::size_t>(chosen_line_ - 1)] = map->GetName();
  MarkDesignModified();
  return true;
}

Map* PluginChooser::BindPlugin() {
  Stub* stub = stub_;
  // A chosen line implies a stub, since Choose refuses without one and Forget clears both, so stub
  // needs no null test below.
  Map* map = BindPluginEnabled() ? MapOfLine(chosen_line_) : nullptr;
  if (map == nullptr) return nullptr;
  // Leaving for the binding dialog closes the chooser: what was typed is kept as on closing.
  if (StoreTypedProbability()) MarkDesignModified();
  Forget();
  stub->PrepareBindings(map);
  RedrawCanvas();
  return map;
}

void PluginChooser::RemoveDialog() {
  if (StoreTypedProbability()) MarkDesignModified();
  Forget();
}

// Drops the pointers without deleting what they point to. The mode stays as it was, but with no
// line chosen the buttons are disabled, and Start sets it anew.
void PluginChooser::Forget() {
  stub_ = nullptr;
  entry_ = nullptr;
  chosen_line_ = 0;
  binding_ = nullptr;
  listed_maps_.clear();
  candidates_.clear();
  map_lines_.clear();
  condition_text_.clear();
  probability_text_.clear();
  probability_typed_ = false;
  typed_probability_.clear();
}

// ---- "Bind Plugin to Stub"

void PluginBindingDialog::Open(Stub* stub, Map* plugin) {
  stub_ = stub;
  plugin_ = plugin;
  // Readied again here (harmless when the caller already did): the binding under edit and the
  // plug-in's points must be this plug-in's whoever opens the dialog.
  if (stub_ != nullptr) stub_->PrepareBindings(plugin_);
  Refresh();
}

std::string PluginBindingDialog::PluginNameText() const {
  return std::string("Plug-in Name: ") + (plugin_ != nullptr ? plugin_->GetName() : "");
}

std::vector<std::string> PluginBindingDialog::EnforcedBindings() const {
  return ContinuityPathLines(stub_);
}

void PluginBindingDialog::Refresh() {
  // Without a stub the lists become empty instead of keeping lines of an earlier one.
  lines_ = stub_ != nullptr ? stub_->FillBindingBrowsers() : BindingBrowsers{};
}

void PluginBindingDialog::BindEntries(int stub_line, int plugin_line) {
  if (stub_ != nullptr && stub_line > 0 && plugin_line > 0)
    stub_->BindInput(stub_line, plugin_line);
  // The lists are fetched again because line numbers refer to the stub's current bindings, which
  // may just have changed.
  Refresh();
  MarkDesignModified();
}

void PluginBindingDialog::BindExits(int stub_line, int plugin_line) {
  if (stub_ != nullptr && stub_line > 0 && plugin_line > 0)
    stub_->BindOutput(stub_line, plugin_line);
  Refresh();
  MarkDesignModified();
}

void PluginBindingDialog::Unbind(int line) {
  if (stub_ != nullptr && line > 0) stub_->Unbind(line);
  Refresh();
  MarkDesignModified();
}

void PluginBindingDialog::Close() {
  // Clearing the stub is what makes IsOpen false; the lists go too, so none of the old lines can
  // be shown afterwards.
  stub_ = nullptr;
  plugin_ = nullptr;
  lines_ = BindingBrowsers{};
  RedrawCanvas();
}
