/*
 * Lists the design's components or responsibilities by name and redirects references from the
 * selected ones to a chosen target. Open fixes the kind and fills the lists; the selection and
 * target calls then work out which buttons are enabled, and Replace does the work through the
 * display manager. Lines count from 1, and line n stands for element n - 1 of both the names and
 * the pointers, so these must be filled together.
 */
#include "controllers/replace_references_dialog.h"

#include <utility>

#include "design/browser_line.h"
#include "design/component.h"
#include "design/component_manager.h"
#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "seam/main_window.h"

ReplaceReferencesDialog::ReplaceReferencesDialog(std::function<void()> close_window)
    : close_window_(std::move(close_window)) {}

void ReplaceReferencesDialog::Open(int kind) {
  // Any value other than kReplaceResponsibilities is taken as components, so kind_ holds one of
  // the two.
  kind_ = kind == kReplaceResponsibilities ? kReplaceResponsibilities : kReplaceComponents;
  Fill();
}

std::string ReplaceReferencesDialog::Title() const {
  return kind_ == kReplaceResponsibilities ? "Replace Responsibility References"
                                           : "Replace Component References";
}

void ReplaceReferencesDialog::Fill() {
  // Both pointer lists are emptied whatever the kind, so none from an earlier filling or the other
  // kind stays behind.
  components_.clear();
  responsibilities_.clear();
  names_.clear();
  if (kind_ == kReplaceResponsibilities) {
    Cltn<Responsibility*>* all = ResponsibilityManager::Instance()->Responsibilities();
    for (int i = 0; i < all->Size(); ++i) {
      responsibilities_.push_back(all->GetAtDirect(i));
      names_.push_back(BrowserLine("", all->GetAtDirect(i)->Name()));
    }
  } else if (gComponentManager != nullptr) {
    Cltn<Component*>* all = gComponentManager->Components();
    for (int i = 0; i < all->Size(); ++i) {
      components_.push_back(all->GetAtDirect(i));
      names_.push_back(BrowserLine("", all->GetAtDirect(i)->Name()));
    }
  }
  selected_count_ = 0;
  target_line_ = 0;
  replace_enabled_ = false;
  deselect_enabled_ = false;
  ++fill_count_;
}

void ReplaceReferencesDialog::SetSelectedCount(int count) {
  selected_count_ = count;
  if (count <= 0) {
    replace_enabled_ = false;
    deselect_enabled_ = false;
    return;
  }
  deselect_enabled_ = true;
  // Replace needs a target and a selection, which may come in either order, so ChooseTarget makes
  // the matching test.
  if (target_line_ != 0) replace_enabled_ = true;
}

void ReplaceReferencesDialog::ChooseTarget(int line) {
  target_line_ = line >= 1 && line <= static_cast<int>(names_.size()) ? line : 0;
  if (target_line_ != 0 && selected_count_ > 0) replace_enabled_ = true;
}

void ReplaceReferencesDialog::DeselectAll() {
  // Replace keeps its state: with nothing selected it changes nothing.
  selected_count_ = 0;
  deselect_enabled_ = false;
}

void ReplaceReferencesDialog::Replace(const std::vector<int>& selected_lines) {
  const int count = static_cast<int>(names_.size());
  if (target_line_ < 1 || target_line_ > count || gDisplayManager == nullptr) return;
  std::vector<int> lines;
  for (int line : selected_lines) {
    // Lines outside the list are dropped before they can become an index: with 5 names, {0, 3, 6}
    // leaves {3}, which is element 2.
    if (line >= 1 && line <= count) lines.push_back(line);
  }
  if (lines.empty()) return;
  const auto at = [](int line) { return static_cast<std::size_t>(line - 1); };
  // A definition whose last reference moves to the target is deleted on the way; each is
  // replaced from the pointers taken here and never reached again.
  if (kind_ == kReplaceResponsibilities) {
    Responsibility* target = responsibilities_[at(target_line_)];
    for (int line : lines)
      gDisplayManager->ReplaceResponsibilityReferences(responsibilities_[at(line)], target);
  } else {
    Component* target = components_[at(target_line_)];
    for (int line : lines)
      gDisplayManager->ReplaceComponentReferences(components_[at(line)], target);
  }
  // Must follow the loops: the old lists may point at definitions deleted by the replacement.
  Fill();
  MarkDesignModified();
}

void ReplaceReferencesDialog::Dismiss() {
  close_window_();
  RedrawCanvas();
  // The responsibility list is brought up to date just for the kind that can change it.
  if (kind_ == kReplaceResponsibilities) UpdateResponsibilityList();
}
