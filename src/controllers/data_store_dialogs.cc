/*
 * Runs two dialogs over the shared DataStoreDirectory: one edits the names of data stores and
 * access modes, the other pairs a store with a mode for one responsibility. Each dialog remembers
 * its choices as line numbers counted from 1, with 0 for none, and turns them back into items by
 * position. A change goes to the design first, then Refresh rebuilds the lines and drops the
 * selection, and MarkDesignModified runs last. The access dialog's Refresh needs a responsibility,
 * so Open must have set one before it runs.
 */
#include "controllers/data_store_dialogs.h"

#include "collections/text_encoding.h"
#include "controllers/browser_lines.h"
#include "design/data_store_access.h"
#include "design/data_store_directory.h"
#include "design/editor_reset.h"
#include "design/responsibility.h"
#include "seam/main_window.h"

namespace {

DataStoreDirectory* Directory() { return DataStoreDirectory::Instance(); }

// The heading's columns: the data store's name fills 25 characters (characters, not bytes: the
// browser shows one per character).
constexpr std::size_t kStoreColumn = 25;

// The loop counts characters while `at` steps through bytes, so an accented letter of two bytes
// fills one column. With a width of 25, a name of 22 characters gets 3 blanks; one of 25 or more
// comes back unchanged, not cut.
std::string Padded(const std::string& text, std::size_t width) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) at += NextCharacter(text, at, nullptr);
  return characters >= width ? text : text + std::string(width - characters, ' ');
}

// The item at a 1-based line of a directory list, null when the line is not there.
DataStoreItem* ItemAtLine(int list, int line) {
  Cltn<DataStoreItem*>* items = Directory()->List(list);
  if (line < 1 || line > items->Size()) return nullptr;
  return items->GetAtDirect(line - 1);
}

}  // namespace

DataStoreDirectoryDialog& TheDataStoreDirectoryDialog() {
  static DataStoreDirectoryDialog dialog;
  return dialog;
}

DataStoreAccessDialog& TheDataStoreAccessDialog() {
  static DataStoreAccessDialog dialog;
  return dialog;
}

namespace {

// The dialogs hold parts of the design between their uses: those go with the design.
void ForgetDialogState() {
  // Assigning a new object resets the members together, the responsibility pointer included, so no
  // pointer into the old design is left behind.
  TheDataStoreDirectoryDialog() = DataStoreDirectoryDialog();
  TheDataStoreAccessDialog() = DataStoreAccessDialog();
}

// The constant exists for its initializer, which registers the reset step during static
// initialization; its value is not read here.
[[maybe_unused]] const bool kResetAdded =
    AddResetStep(ResetScope::kDesignAndEditor, ForgetDialogState);

}  // namespace

// ---- The directory dialog

void DataStoreDirectoryDialog::Open() {
  Refresh();
  MarkOpen();
}

// The directory holds which list is shown and this dialog keeps no copy, so the label, the prompts
// and the choice's item cannot disagree with it.
bool DataStoreDirectoryDialog::IsAccessModes() const {
  return Directory()->DisplayedList() == kAccessModes;
}

int DataStoreDirectoryDialog::DisplayItem() const { return IsAccessModes() ? 2 : 1; }

std::string DataStoreDirectoryDialog::ListLabel() const {
  return IsAccessModes() ? "Data Store Access Modes" : "Data Store Directory";
}

void DataStoreDirectoryDialog::Refresh() {
  std::vector<std::string> lines = Directory()->BrowserLines();
  for (std::string& line : lines) line = BrowserLine("", line);
  // After a deletion or a switch of lists the old number could point at a different item or past
  // the end.
  selected_line_ = 0;
  ShowIdle(std::move(lines));
}

void DataStoreDirectoryDialog::ChooseDisplay(int item) {
  if (item != 1 && item != 2) return;
  // Choosing the list already shown stops before Refresh, which would throw away the selection and
  // any text being typed.
  if (item == DisplayItem()) return;
  Directory()->SetDisplayedList(item == 2 ? kAccessModes : kDataStores);
  Refresh();
}

bool DataStoreDirectoryDialog::SelectLine(int line) {
  const char* name = Directory()->ItemNameAt(line);
  if (name == nullptr) return false;
  // The same line is ignored only while it is being edited. In another state, such as after Add,
  // clicking it again loads its name.
  if (line == selected_line_ && CurrentState() == State::kEditing) return false;
  selected_line_ = line;
  ShowChosen(IsAccessModes() ? "Edit Data Access Mode" : "Edit Data Store Identifier", name, true);
  return true;
}

void DataStoreDirectoryDialog::Add() {
  StartAdding(IsAccessModes() ? "Enter New Data Access Mode" : "Enter New Data Store Identifier");
}

void DataStoreDirectoryDialog::Accept(const std::string& text) {
  // Add leaves selected_line_ as it was, so the state, not the line number, decides between
  // renaming and adding.
  switch (CurrentState()) {
    case State::kIdle:
      return;
    case State::kEditing:
      Directory()->RenameItem(text.c_str(), selected_line_);
      break;
    case State::kAdding:
      Directory()->AddNamedItem(text.c_str());
      break;
  }
  Refresh();
  MarkDesignModified();
}

void DataStoreDirectoryDialog::Cancel() {
  if (CurrentState() == State::kEditing) {
    // Typed text reaches the directory only in Accept, so cancelling an edit just shows the stored
    // name again.
    const char* name = Directory()->ItemNameAt(selected_line_);
    ShowName(name != nullptr ? name : "");
  } else if (CurrentState() == State::kAdding) {
    StopAdding();
  }
}

void DataStoreDirectoryDialog::Delete() {
  // Looking the item up first keeps a click without a valid line from marking the design modified.
  if (Directory()->ItemAt(selected_line_) == nullptr) return;
  Directory()->DeleteItem(selected_line_);
  Refresh();
  MarkDesignModified();
}

// ---- The access dialog

void DataStoreAccessDialog::Open(Responsibility* responsibility) {
  if (responsibility == nullptr) return;
  responsibility_ = responsibility;
  // Accesses naming a data store or mode deleted since are dropped for good.
  Cltn<DataStoreAccess*>* accesses = responsibility->DataStoreAccesses();
  // Counting down means a removal shifts only accesses already checked. Counting up, removing
  // index 2 would move the old index 3 into its place and the loop would step over it.
  for (int i = accesses->Size() - 1; i >= 0; --i) {
    DataStoreAccess* access = accesses->GetAtDirect(i);
    if (!Directory()->IsValidAccess(access)) responsibility->RemoveDataStoreAccess(access);
  }
  // The mode names are read here and not in Refresh, because adding or removing an access does not
  // change them.
  mode_lines_ = Directory()->AccessModeNames();
  for (std::string& line : mode_lines_) line = BrowserLine("", line);
  Refresh();
  MarkOpen();
}

std::string DataStoreAccessDialog::Prompt() const {
  return "The data stores accessed by responsibility " +
         std::string(responsibility_ != nullptr ? responsibility_->Name() : "") + " are:";
}

void DataStoreAccessDialog::Refresh() {
  access_lines_.clear();
  Cltn<DataStoreAccess*>* accesses = responsibility_->DataStoreAccesses();
  for (int i = 0; i < accesses->Size(); ++i) {
    const DataStoreAccess* access = accesses->GetAtDirect(i);
    const char* store = Directory()->ItemName(kDataStores, access->DataStoreId());
    const char* mode = Directory()->ItemName(kAccessModes, access->AccessModeId());
    // A line is added even when a name is missing: line n must stay access n - 1, which Delete
    // relies on.
    access_lines_.push_back(BrowserLine(
        "@f@s@b",
        Padded(store != nullptr ? store : "", kStoreColumn) + (mode != nullptr ? mode : "")));
  }
  Responsibility* responsibility = responsibility_;
  store_lines_ = Directory()->AccessBrowserLines(
      [responsibility](int id) { return responsibility->AccessesDataStore(id); });
  access_line_ = 0;
  store_line_ = 0;
  mode_line_ = 0;
  add_active_ = false;
  delete_active_ = false;
}

void DataStoreAccessDialog::SelectAccess(int line) {
  if (line < 1 || line > static_cast<int>(access_lines_.size())) return;
  access_line_ = line;
  delete_active_ = true;
}

void DataStoreAccessDialog::SelectDataStore(int line) {
  if (line < 1 || line > static_cast<int>(store_lines_.size())) return;
  store_line_ = line;
  // A store or a mode alone is enough to activate the button; Add itself checks that both are
  // chosen.
  add_active_ = true;
}

void DataStoreAccessDialog::SelectAccessMode(int line) {
  if (line < 1 || line > static_cast<int>(mode_lines_.size())) return;
  mode_line_ = line;
  add_active_ = true;
}

void DataStoreAccessDialog::Add() {
  // The chosen lines are looked up in the directory's own lists, so the displayed lines must keep
  // the order of those lists.
  const DataStoreItem* store = ItemAtLine(kDataStores, store_line_);
  const DataStoreItem* mode = ItemAtLine(kAccessModes, mode_line_);
  if (responsibility_ == nullptr || store == nullptr || mode == nullptr) return;
  // A data store already accessed is listed inactive: it cannot be chosen twice.
  if (responsibility_->AccessesDataStore(store->Id())) return;
  responsibility_->AddDataStoreAccess(store->Id(), mode->Id());
  Refresh();
  MarkDesignModified();
}

void DataStoreAccessDialog::Delete() {
  Cltn<DataStoreAccess*>* accesses =
      responsibility_ != nullptr ? responsibility_->DataStoreAccesses() : nullptr;
  if (accesses == nullptr || access_line_ < 1 || access_line_ > accesses->Size()) return;
  responsibility_->RemoveDataStoreAccess(accesses->GetAtDirect(access_line_ - 1));
  Refresh();
  MarkDesignModified();
}
