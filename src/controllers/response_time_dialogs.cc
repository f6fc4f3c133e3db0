/*
 * Carries values between the design's timestamps and requirements and the text fields a user
 * edits. An Open call loads the fields, and OK or Accept reads the typed numbers before any
 * requirement is stored. Which requirement is selected or highlighted is kept in
 * ResponseTimeManager and shared by the dialogs, so they ask it again when storing. The lists pair
 * a text line with a requirement by position and are rebuilt after an edit or a deletion, which
 * also drops the selection.
 */
#include "controllers/response_time_dialogs.h"

#include "controllers/browser_lines.h"
#include "controllers/number_input.h"
#include "design/editor_reset.h"
#include "design/response_time_manager.h"
#include "display/timestamp_figure.h"
#include "paths/timestamp.h"
#include "seam/main_window.h"

namespace {

ResponseTimeManager* Manager() { return ResponseTimeManager::Instance(); }

std::string NameOf(Hyperedge* timestamp) {
  // A missing timestamp and a missing name both become empty text, since a std::string must not be
  // built from a null pointer.
  const char* name = timestamp != nullptr ? timestamp->HyperedgeName() : nullptr;
  return name != nullptr ? name : "";
}

std::string FromToPrompt(Hyperedge* first, Hyperedge* second) {
  return "From Timestamp " + NameOf(first) + " to " + NameOf(second);
}

RequirementFields FieldsOf(const ResponseTimeRequirement* requirement) {
  return {std::to_string(requirement->ResponseTime()), std::to_string(requirement->Percentage()),
          requirement->Name()};
}

// Reads the two numbers; false (after the alert) when one does not read.
bool ReadRequirementNumbers(const RequirementFields& typed, int& response_time, int& percentage) {
  // The results are written after both fields have been read, so a failure leaves the caller's
  // numbers as they were. When the first field fails, the second is not read.
  const std::optional<int> time =
      ReadWholeField(typed.response_time, "Response Time (us)", NumberSign::kNotNegative);
  if (!time) return false;
  const std::optional<int> share = ReadWholeField(typed.percentage, "Percentage", NumberSign::kAny);
  if (!share) return false;
  response_time = *time;
  percentage = *share;
  return true;
}

void Store(ResponseTimeRequirement* requirement, int response_time, int percentage,
           const std::string& name) {
  requirement->SetResponseTime(response_time);
  requirement->SetPercentage(percentage);
  requirement->SetName(name.c_str());
}

}  // namespace

TimestampPointDialog& TheTimestampPointDialog() {
  static TimestampPointDialog dialog;
  return dialog;
}

RequirementDialog& TheRequirementDialog() {
  static RequirementDialog dialog;
  return dialog;
}

RequirementListDialog& TheRequirementListDialog() {
  static RequirementListDialog dialog;
  return dialog;
}

RequirementListDialog& TheTimestampRequirementsDialog() {
  // A second object of the same class, so the list for one timestamp has its own lines and
  // selected line beside the design's list. The manager's selected requirement is still common to
  // both.
  static RequirementListDialog dialog;
  return dialog;
}

namespace {

// The dialogs hold parts of the design between their uses: those go with the design.
void ForgetDialogState() {
  TheTimestampPointDialog() = TimestampPointDialog();
  TheRequirementDialog() = RequirementDialog();
  TheRequirementListDialog() = RequirementListDialog();
  TheTimestampRequirementsDialog() = RequirementListDialog();
}

[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

}  // namespace

// ---- "Create Timestamp Point"

void TimestampPointDialog::Open(TimestampFigure* figure) {
  if (figure == nullptr) return;
  figure_ = figure;
  // The cast is unchecked, so the figure must belong to a timestamp.
  timestamp_ = static_cast<Timestamp*>(figure->GetHyperedge());
  name_ = timestamp_ != nullptr ? timestamp_->Name() : "";
  const int direction = figure->Direction();
  // A direction outside 0 to 3 shows no button: 7 becomes -1 here, and if Ok then gets -1 back it
  // stores 0.
  direction_ = direction >= 0 && direction <= 3 ? direction : -1;
  // Any nonzero reference counts as "Next Element Starts"; Ok writes back 0 or 1.
  next_starts_ = timestamp_ != nullptr && timestamp_->Reference() != 0;
  MarkOpen();
}

void TimestampPointDialog::Ok(const std::string& name, int direction, bool previous_completes) {
  // OK and the window's close request both arrive here, so a second call after closing must change
  // nothing. figure_ is used below without a test because Open sets it before marking the dialog
  // open.
  if (!IsOpen()) return;
  Close();
  if (timestamp_ != nullptr) {
    timestamp_->SetName(name.c_str());
    timestamp_->SetReference(previous_completes ? 0 : 1);
  }
  figure_->SetDirection(direction >= 0 && direction <= 3 ? direction : 0);
  MarkDesignModified();
  RedrawCanvas();
}

// ---- "Response Time Requirement"

void RequirementDialog::OpenToCreate(Hyperedge* first, Hyperedge* second) {
  first_ = first;
  second_ = second;
  creating_ = true;
  // A new requirement starts from response time 0, percentage 90 and no name.
  fields_ = {"0", "90", ""};
  prompt_ = FromToPrompt(first, second);
  MarkOpen();
}

void RequirementDialog::OpenToEdit(ResponseTimeRequirement* requirement) {
  if (requirement == nullptr) return;
  // Ok fetches the requirement from the manager instead of holding a pointer to it, so it must be
  // selected there first.
  Manager()->SetSelectedRequirement(requirement);
  first_ = requirement->GetTimestamp(1);
  second_ = requirement->GetTimestamp(2);
  creating_ = false;
  fields_ = FieldsOf(requirement);
  prompt_ = FromToPrompt(first_, second_);
  MarkOpen();
}

void RequirementDialog::Ok(const RequirementFields& typed) {
  if (!IsOpen()) return;
  int response_time = 0;
  int percentage = 0;
  // Read before Close, so that a bad number leaves the dialog open with the typed text.
  if (!ReadRequirementNumbers(typed, response_time, percentage)) return;
  Close();
  if (creating_) {
    Manager()->AddRequirement(first_, second_, typed.name.c_str(), response_time, percentage);
    MarkDesignModified();
    RedrawCanvas();  // both timestamps are now drawn filled
    return;
  }
  ResponseTimeRequirement* requirement = Manager()->SelectedRequirement();
  // The selection may have gone while the dialog was open; then the dialog just closes and nothing
  // is stored.
  if (requirement == nullptr) return;
  Store(requirement, response_time, percentage, typed.name);
  // Stored in the design like any other edit: without the hook it would be lost at Quit.
  MarkDesignModified();
}

// ---- "Response Time Requirements"

void RequirementListDialog::OpenForDesign() {
  // Refresh uses this pointer to choose between one browser and two, so it is set before the call.
  timestamp_ = nullptr;
  prompt_.clear();
  Refresh();
  MarkOpen();
}

void RequirementListDialog::OpenForTimestamp(Timestamp* timestamp) {
  if (timestamp == nullptr) return;
  timestamp_ = timestamp;
  prompt_ = "Timestamp " + NameOf(timestamp) + " Terminates and Starts the following Requirements.";
  Refresh();
  MarkOpen();
}

const std::vector<std::string>& RequirementListDialog::Lines(int browser) const {
  // A static empty list gives the returned reference something that outlives the call when the
  // browser number is out of range.
  static const std::vector<std::string> kNone;
  if (browser < 0 || browser >= BrowserCount()) return kNone;
  return browsers_[browser].lines;
}

int RequirementListDialog::SelectedLine(int browser) const {
  // One selection is shared by the browsers, so the one not holding it reports 0.
  return browser == selected_browser_ ? selected_line_ : 0;
}

void RequirementListDialog::Refresh() {
  browsers_.clear();
  if (timestamp_ == nullptr) {
    Browser all;
    // Lines and requirements come from two calls and are matched by position, so FillBrowser must
    // list them in the order of Requirements().
    Manager()->FillBrowser(all.lines);
    Cltn<ResponseTimeRequirement*>* requirements = Manager()->Requirements();
    for (int i = 0; i < requirements->Size(); ++i)
      all.requirements.push_back(requirements->GetAtDirect(i));
    browsers_.push_back(all);
  } else {
    // Every line keeps its own requirement, however many end or start at the timestamp.
    RequirementBrowser ending;
    RequirementBrowser starting;
    Manager()->FillTimestampBrowsers(timestamp_, ending, starting);
    browsers_.push_back({ending.lines, ending.requirements});
    browsers_.push_back({starting.lines, starting.requirements});
  }
  for (Browser& browser : browsers_) {
    for (std::string& line : browser.lines) line = BrowserLine("", line);
  }
  // Line numbers from before the rebuild may now stand for other requirements, so the selection is
  // dropped and the fields emptied.
  selected_browser_ = 0;
  selected_line_ = 0;
  fields_ = RequirementFields();
}

ResponseTimeRequirement* RequirementListDialog::Selected() const {
  if (selected_line_ <= 0) return nullptr;
  // The manager forgets a requirement it deletes.
  return Manager()->SelectedRequirement();
}

void RequirementListDialog::ShowSelected() {
  const ResponseTimeRequirement* requirement = Selected();
  fields_ = requirement != nullptr ? FieldsOf(requirement) : RequirementFields();
}

bool RequirementListDialog::SelectLine(int browser, int line) {
  if (browser < 0 || browser >= BrowserCount()) return false;
  const std::vector<ResponseTimeRequirement*>& requirements = browsers_[browser].requirements;
  if (line < 1 || line > static_cast<int>(requirements.size())) return false;
  // A repeated click stops here, before ShowSelected could overwrite typed text with the stored
  // values.
  if (browser == selected_browser_ && line == selected_line_ && Selected() != nullptr) return false;
  ResponseTimeRequirement* requirement = requirements[line - 1];
  selected_browser_ = browser;
  selected_line_ = line;
  Manager()->SetSelectedRequirement(requirement);
  ResponseTimeRequirement* highlighted = Manager()->HighlightedRequirement();
  // One requirement is highlighted at a time: the old one is switched off before the new one goes
  // on, and the canvas is redrawn just when they differ.
  if (highlighted != requirement) {
    if (highlighted != nullptr) highlighted->Unhighlight();
    requirement->Highlight();
    Manager()->SetHighlightedRequirement(requirement);
    RedrawCanvas();
  }
  ShowSelected();
  return true;
}

void RequirementListDialog::Accept(const RequirementFields& typed) {
  ResponseTimeRequirement* requirement = Selected();
  if (requirement == nullptr) return;
  int response_time = 0;
  int percentage = 0;
  if (!ReadRequirementNumbers(typed, response_time, percentage)) return;
  Store(requirement, response_time, percentage, typed.name);
  // From here Selected() returns null, as Refresh sets the line to 0; the steps below rely on the
  // pointer taken at the start.
  Refresh();
  requirement->Unhighlight();
  // The other list may have moved the highlight to another requirement, whose record must then
  // stay.
  if (Manager()->HighlightedRequirement() == requirement)
    Manager()->SetHighlightedRequirement(nullptr);
  MarkDesignModified();
  RedrawCanvas();
}

// Puts the stored values back over what was typed and leaves the dialog open.
void RequirementListDialog::Cancel() { ShowSelected(); }

void RequirementListDialog::Delete() {
  ResponseTimeRequirement* requirement = Selected();
  if (requirement == nullptr) return;
  // Done while the requirement still exists; the pointer must not be used after DeleteRequirement.
  requirement->Unhighlight();
  RedrawCanvas();
  Manager()->DeleteRequirement(requirement);  // runs the design-changed hook
  Manager()->SetHighlightedRequirement(nullptr);
  // Rebuilds the browsers, which still hold the deleted requirement's pointer until then.
  Refresh();
}

void RequirementListDialog::RemoveDialog() {
  ResponseTimeRequirement* requirement = Selected();
  // The highlight goes with the dialog; with no selection there is none of its own to take down.
  if (requirement != nullptr) {
    requirement->Unhighlight();
    if (Manager()->HighlightedRequirement() == requirement)
      Manager()->SetHighlightedRequirement(nullptr);
    RedrawCanvas();
  }
  Close();
}
