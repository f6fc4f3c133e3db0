// The responsibility list of the main window and the "Edit Responsibility" dialog.
#include "controllers/responsibility_dialog.h"

#include <cstdlib>
#include <utility>

#include "controllers/canvas_input.h"
#include "controllers/device_dialogs.h"
#include "design/browser_line.h"
#include "design/component.h"
#include "design/component_reference.h"
#include "design/dynamic_arrow.h"
#include "design/editor_reset.h"
#include "design/map.h"
#include "design/responsibility.h"
#include "design/responsibility_manager.h"
#include "design/variable_operation.h"
#include "display/responsibility_figure.h"
#include "logic/boolean_variable.h"
#include "paths/empty.h"
#include "paths/responsibility_reference.h"
#include "seam/dialogs.h"
#include "seam/main_window.h"
#include "seam/toolkit.h"

namespace {

// Only compared, never followed: a reference deleted since merely fails to match.
ResponsibilityReference* gEditedReference = nullptr;

void ForgetEditedReference() { gEditedReference = nullptr; }

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetEditedReference);

// This mark is what divides the list into entries. A line shorter than two characters, even an
// empty one, simply compares unequal.
bool IsNameLine(const std::string& line) { return line.compare(0, 2, "@b") == 0; }

// A null reference gives a null figure, so callers test the result once. The cast is unchecked and
// expects a responsibility's figure.
ResponsibilityFigure* FigureOf(ResponsibilityReference* reference) {
  return reference != nullptr ? static_cast<ResponsibilityFigure*>(reference->GetFigure())
                              : nullptr;
}

std::string TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

// ---- The main window's list

ResponsibilityList ResponsibilityListFor(Map* map) {
  ResponsibilityList list;
  for (const ResponsibilityListEntry& entry : ResponsibilityManager::Instance()->ListEntries(map)) {
    // Taken before the entry's lines are added, so top_line is the 1-based number of its first
    // line: after entries of 3 and 2 lines it is 6. The null test keeps an entry without a
    // reference from matching when nothing is being edited.
    if (entry.reference == gEditedReference && gEditedReference != nullptr)
      list.top_line = static_cast<int>(list.lines.size()) + 1;
    list.lines.insert(list.lines.end(), entry.lines.begin(), entry.lines.end());
  }
  return list;
}

std::vector<int> EntryLinesAround(const std::vector<std::string>& lines, int clicked) {
  std::vector<int> selected;
  const int count = static_cast<int>(lines.size());
  if (clicked < 1 || clicked > count) return selected;
  auto line = [&](int n) -> const std::string& { return lines[static_cast<std::size_t>(n - 1)]; };
  if (IsNameLine(line(clicked))) {
    selected.push_back(clicked);
  } else {
    // Up to the entry's name line; empty lines inside a description are passed over.
    for (int n = clicked; n >= 1; --n) {
      if (IsNameLine(line(n))) {
        // Walking upwards, lines go in at the front to keep the order rising.
        selected.insert(selected.begin(), n);
        break;
      }
      if (!line(n).empty()) selected.insert(selected.begin(), n);
    }
  }
  for (int n = clicked + 1; n <= count && !IsNameLine(line(n)); ++n) {
    if (!line(n).empty()) selected.push_back(n);
  }
  return selected;
}

// Finds the reference by counting name lines: the nth name line stands for the nth reference in
// ListOrder. With name lines at 1 and 5, a selection starting at 4 counts 1 and gives order[0],
// and one starting at 5 counts 2 and gives order[1]. This holds as long as ListOrder and
// ListEntries, which supplies the shown lines, keep the same order.
ResponsibilityReference* FindSelectedResponsibilityReference(Map* map,
                                                             const std::vector<std::string>& lines,
                                                             int first_selected) {
  if (first_selected < 1) return nullptr;
  int entry = 0;
  for (int n = 1; n <= first_selected && n <= static_cast<int>(lines.size()); ++n) {
    if (IsNameLine(lines[static_cast<std::size_t>(n - 1)])) ++entry;
  }
  // No name line at or above the selection, so it belongs to no entry.
  if (entry == 0) return nullptr;
  const std::vector<ResponsibilityReference*> order =
      ResponsibilityManager::Instance()->ListOrder(map);
  // The shown lines may be older than the design and hold more entries than it has now.
  if (entry > static_cast<int>(order.size())) return nullptr;
  return order[static_cast<std::size_t>(entry - 1)];
}

ResponsibilityReference* EditedResponsibilityReference() { return gEditedReference; }

void SetEditedResponsibilityReference(ResponsibilityReference* reference) {
  gEditedReference = reference;
}

std::string VariableOperationLine(const VariableOperation& operation) {
  const BooleanVariable* variable = operation.Variable();
  // A variable deleted since shows by its id, as the condition texts show one.
  const std::string name = variable != nullptr
                               ? std::string(variable->Name())
                               : "bv" + std::to_string(operation.VariableId()) + "?";
  // Any kind other than an expression or true is written as false. An operation on a missing
  // variable with id 7 that assigns true reads "bv7? -> T".
  switch (operation.ValueKind()) {
    case kAssignExpression:
      return name + " -> EVAL(" + operation.ExpressionText() + ")";
    case kAssignTrue:
      return name + " -> T";
    default:
      return name + " -> F";
  }
}

// ---- The dialog

ResponsibilityDialog::ResponsibilityDialog(std::function<void()> close_window)
    : close_window_(std::move(close_window)) {}

// Loads everything the dialog shows, so nothing from an earlier opening remains. A reference that
// already has a responsibility is edited in place with the mode buttons off; one without starts in
// create mode with empty fields. A null reference opens too, but Accept then refuses it.
void ResponsibilityDialog::Open(ResponsibilityReference* reference, bool new_reference,
                                int opening) {
  reference_ = reference;
  gEditedReference = reference;
  new_reference_ = new_reference;
  opening_ = opening;
  chosen_ = nullptr;
  ResponsibilityFigure* figure = FigureOf(reference);
  placement_ = figure != nullptr ? figure->Direction() : kLabelUp;

  existing_.clear();
  existing_names_.clear();
  Cltn<Responsibility*>* all = ResponsibilityManager::Instance()->Responsibilities();
  for (int i = 0; i < all->Size(); ++i) {
    existing_.push_back(all->GetAtDirect(i));
    existing_names_.push_back(BrowserLine("", all->GetAtDirect(i)->Name()));
  }

  existing_line_ = 0;
  Responsibility* responsibility = reference != nullptr ? reference->GetResponsibility() : nullptr;
  if (responsibility != nullptr) {
    Show(responsibility);
    mode_ = kEditReferencedResponsibility;
    mode_group_active_ = false;
    for (std::size_t i = 0; i < existing_.size(); ++i) {
      if (existing_[i] == responsibility) existing_line_ = static_cast<int>(i) + 1;
    }
  } else {
    ClearFields();
    mode_ = kCreateNewResponsibility;
    mode_group_active_ = true;
  }
  open_ = true;
}

std::vector<std::string> ResponsibilityDialog::VariableOperationLines() const {
  std::vector<std::string> lines;
  if (current_ == nullptr) return lines;
  Cltn<VariableOperation*>* operations = current_->VariableOperations();
  for (int i = 0; i < operations->Size(); ++i)
    lines.push_back(BrowserLine("", VariableOperationLine(*operations->GetAtDirect(i))));
  return lines;
}

void ResponsibilityDialog::Show(Responsibility* responsibility) {
  current_ = responsibility;
  from_existing_ = true;
  // The arrow buttons are opposites here: one that has an arrow can be edited or removed, one
  // without can be given one.
  add_arrow_ = !responsibility->HasDynamicArrow();
  edit_remove_arrow_ = responsibility->HasDynamicArrow();
  SetTexts({responsibility->Name(), TextOrEmpty(responsibility->Description()),
            TextOrEmpty(responsibility->ExecSequence())});
}

void ResponsibilityDialog::ClearFields() {
  current_ = nullptr;
  from_existing_ = false;
  add_arrow_ = true;
  edit_remove_arrow_ = false;
  SetTexts({});
}

void ResponsibilityDialog::SetTexts(const ResponsibilityTexts& texts) {
  texts_ = texts;
  // Raised even when the texts are equal to the old ones, so a reader of the number can tell that
  // the fields were set again.
  ++texts_version_;
}

Responsibility* ResponsibilityDialog::ExistingAt(int line) const {
  if (line < 1 || line > static_cast<int>(existing_.size())) return nullptr;
  return existing_[static_cast<std::size_t>(line - 1)];
}

void ResponsibilityDialog::InstallExisting() {
  // Pressing the mode that is already on must not empty the fields, and CreateNew does the same.
  if (mode_ == kInstallExistingResponsibility) return;
  mode_ = kInstallExistingResponsibility;
  existing_line_ = 0;
  ClearFields();
}

void ResponsibilityDialog::CreateNew() {
  if (mode_ == kCreateNewResponsibility) return;
  mode_ = kCreateNewResponsibility;
  // Forgetting the choice also lets the same line be chosen again later, since ChooseExisting
  // ignores a repeat while chosen_ is set.
  chosen_ = nullptr;
  existing_line_ = 0;
  ClearFields();
}

void ResponsibilityDialog::ChooseExisting(int line) {
  // The line chosen already (the list reports a click more than once, and its scrolling): what
  // the user typed since stays.
  if (chosen_ != nullptr && line == existing_line_) return;
  // A line out of range clears the choice, so Accept in install mode asks for one; the texts shown
  // stay as they are.
  chosen_ = ExistingAt(line);
  existing_line_ = chosen_ != nullptr ? line : 0;
  if (chosen_ != nullptr) Show(chosen_);
}

// Stores the typed texts in the responsibility picked by the mode and ties it to the reference.
// The tests that return false all come before the first change to the design, so after an alert
// the dialog is still open and can be corrected.
bool ResponsibilityDialog::Accept(const ResponsibilityTexts& typed, int placement) {
  if (!open_ || reference_ == nullptr) return false;
  ResponsibilityManager* manager = ResponsibilityManager::Instance();
  std::string name;
  // A responsibility that was shown from the design may keep its own name; without this exemption,
  // accepting it unchanged would count as a duplicate. One made in this dialog passes null and
  // gets no exemption.
  const char* own_name = from_existing_ && current_ != nullptr ? current_->Name() : nullptr;
  if (!manager->IsNameAvailable(typed.name.c_str(), own_name, &name)) {
    ShowAlert("Error: Duplicate Responsibility Name Entered", "The name \"" + name + "\"",
              "is not a unique responsibility name. Please enter a unique name.");
    return false;
  }
  Responsibility* target = nullptr;
  switch (mode_) {
    case kEditReferencedResponsibility:
      target = reference_->GetResponsibility();
      break;
    case kCreateNewResponsibility:
      target = new Responsibility();
      break;
    default:
      // Null until a line of the existing list has been chosen, which leads to the alert below.
      target = chosen_;
      break;
  }
  if (target == nullptr) {
    ShowAlert("Error: Responsibility Not Selected",
              "A parent responsibility has not been selected ", "Please select a responsibility.");
    return false;
  }
  // In edit mode the target was read from this reference, so it is already in place.
  if (mode_ != kEditReferencedResponsibility) reference_->SetResponsibility(target);

  // Cleared before the window closes, so a Cancel set off by the closing returns at once and
  // cannot remove the new reference.
  open_ = false;
  close_window_();
  // Takes the name that IsNameAvailable handed back, the same one the alert would show, and not
  // the typed text.
  target->SetName(name.c_str());
  target->SetDescription(typed.description.c_str());
  target->SetExecSequence(typed.exec_sequence.c_str());
  UpdateResponsibilityDescriptionField(target);
  if (ResponsibilityFigure* figure = FigureOf(reference_)) figure->SetDirection(placement);
  // A new reference joins its path here, once its responsibility, texts and placement are set.
  // Clearing the flag afterwards keeps a later Cancel from treating it as uninstalled.
  if (new_reference_) reference_->InstallOnPath();
  new_reference_ = false;
  // The list and canvas are refreshed last so that they show the stored values.
  UpdateResponsibilityList();
  MarkDesignModified();
  RedrawCanvas();
  return true;
}

void ResponsibilityDialog::Cancel() {
  if (!open_) return;
  open_ = false;
  if (new_reference_ && reference_ != nullptr) {
    // Never put on its path: it only leaves its map, and with it any responsibility a
    // sub-dialog made for it.
    if (gEditedReference == reference_) gEditedReference = nullptr;
    // Neither the reference nor its responsibility may be used after this call, so both pointers
    // are cleared right after it.
    reference_->RemoveFromMap();
    reference_ = nullptr;
    current_ = nullptr;
  }
  new_reference_ = false;
  close_window_();
  RedrawCanvas();
}

// The arrow buttons change the responsibility at once and do not wait for Accept, which is why
// they mark the design modified themselves.
void ResponsibilityDialog::AddArrow() {
  // In create mode there may be no responsibility yet, and the arrow needs one to belong to.
  Responsibility* responsibility = EnsureResponsibility();
  if (responsibility == nullptr) return;
  auto* arrow = new DynamicArrow(kArrowMove, kArrowOutOfPath, nullptr);
  responsibility->SetDynamicArrow(arrow);
  // All arrow buttons go off here; RemoveArrow, Show or ClearFields sets them anew.
  add_arrow_ = false;
  edit_remove_arrow_ = false;
  EditDynamicArrow(arrow, reference_);
  MarkDesignModified();
}

void ResponsibilityDialog::EditArrow() {
  if (current_ != nullptr && current_->HasDynamicArrow())
    EditDynamicArrow(current_->GetDynamicArrow(), reference_);
}

void ResponsibilityDialog::RemoveArrow() {
  if (current_ == nullptr) return;
  current_->SetDynamicArrow(nullptr);
  add_arrow_ = true;
  edit_remove_arrow_ = false;
  MarkDesignModified();
}

// Returns the current responsibility, making one and attaching it to the reference when there is
// none. The result is null when there is no reference to attach it to either.
Responsibility* ResponsibilityDialog::EnsureResponsibility() {
  if (current_ != nullptr || reference_ == nullptr) return current_;
  current_ = new Responsibility();
  from_existing_ = false;
  reference_->SetResponsibility(current_);
  // Accept must now store into this responsibility; left in create mode it would make a second one
  // and replace this one along with its arrow.
  mode_ = kEditReferencedResponsibility;
  return current_;
}

// Finds the processor through the component that encloses the figure on the map. When opened from
// the list, a responsibility that the map reports as not on one processor gets the varied text
// instead.
std::string ResponsibilityDialog::ProcessorText() {
  Map* map = reference_ != nullptr ? reference_->GetMap() : nullptr;
  if (opening_ == kOpenedFromList && map != nullptr && current_ != nullptr &&
      !map->ResponsibilityOnOneProcessor(current_))
    return kVariedProcessors;
  // A new reference has no place of its own yet: it stands where the point it replaces stands.
  HyperedgeFigure* figure = FigureOf(reference_);
  if (new_reference_ && reference_->PendingPoint() != nullptr)
    figure = reference_->PendingPoint()->GetFigure();
  // Any missing link, from figure to box to component to processor name, ends in the unbound text.
  ComponentReference* box = figure != nullptr ? figure->GetContainingComponent() : nullptr;
  Component* component = box != nullptr ? box->ReferencedComponent() : nullptr;
  const char* processor = component != nullptr ? component->ProcessorName() : nullptr;
  return processor != nullptr ? processor : kProcessorUnbound;
}
