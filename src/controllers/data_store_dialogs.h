// The data-store dialogs: the directory dialog (" Layered Data Store Characteristics ") that adds,
// renames and deletes the design's data stores and access modes, and the access dialog
// (" Layered Data Stores Referenced ") of one responsibility's data-store accesses.
#ifndef TARVIK_CONTROLLERS_DATA_STORE_DIALOGS_H
#define TARVIK_CONTROLLERS_DATA_STORE_DIALOGS_H

#include <string>
#include <vector>

#include "controllers/name_list_dialog.h"

class Responsibility;

class DataStoreDirectoryDialog : public NameListDialog {
 public:
  void Open();

  // The list shown: 1 data stores, 2 access modes (the "Display: " choice's item).
  int DisplayItem() const;
  std::string ListLabel() const;

  // The "Display: " choice: item 1 data stores, 2 access modes.
  void ChooseDisplay(int item);
  // Line n (from 1) of the list was chosen. False when that changes nothing: no such line, or
  // the line chosen already (the list reports every click), whose typed changes then stay.
  bool SelectLine(int line);
  void Add();
  // Accept (also the Enter key in the input) with the input's text.
  void Accept(const std::string& text);
  void Cancel();
  void Delete();
  void RemoveDialog() { Close(); }

 private:
  void Refresh();
  bool IsAccessModes() const;

  int selected_line_ = 0;
};

class DataStoreAccessDialog : public DialogController {
 public:
  // Drops the accesses whose data store or access mode no longer exists, then lists the rest.
  void Open(Responsibility* responsibility);

  std::string Prompt() const;
  // One line per access: the data store's name in a column of 25 characters, then the mode's.
  const std::vector<std::string>& AccessLines() const { return access_lines_; }
  // Every data store; those already accessed are inactive lines in colour 11.
  const std::vector<std::string>& DataStoreLines() const { return store_lines_; }
  const std::vector<std::string>& AccessModeLines() const { return mode_lines_; }
  bool AddActive() const { return add_active_; }
  bool DeleteActive() const { return delete_active_; }

  // Line n (from 1) chosen in the accesses, the data stores or the access modes.
  void SelectAccess(int line);
  void SelectDataStore(int line);
  void SelectAccessMode(int line);
  void Add();
  void Delete();
  void RemoveDialog() { Close(); }

 private:
  void Refresh();

  Responsibility* responsibility_ = nullptr;
  std::vector<std::string> access_lines_;
  std::vector<std::string> store_lines_;
  std::vector<std::string> mode_lines_;
  int access_line_ = 0;
  int store_line_ = 0;
  int mode_line_ = 0;
  bool add_active_ = false;
  bool delete_active_ = false;
};

DataStoreDirectoryDialog& TheDataStoreDirectoryDialog();
DataStoreAccessDialog& TheDataStoreAccessDialog();

#endif
