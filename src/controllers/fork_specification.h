// "Specification of Or Fork %s": the fork's name and, branch by branch, its probability, its
// selection text and its logical selection condition.
//
// While the dialog is open each branch's first empty point is labelled "BR n" on the canvas, n
// counted in the order of the branches on the canvas; closing in any way puts back the numbers
// those points had. Everything edited stays in one working record per branch until Accept.
#ifndef TARVIK_CONTROLLERS_FORK_SPECIFICATION_H
#define TARVIK_CONTROLLERS_FORK_SPECIFICATION_H

#include <string>
#include <vector>

class Empty;
class Node;
class OrFork;

// What the form shows of the current branch.
struct ForkBranchFields {
  std::string probability;  // as typed
  std::string selection;
};

class ForkSpecification {
 public:
  ForkSpecification() = default;
  ForkSpecification(const ForkSpecification&) = delete;
  ForkSpecification& operator=(const ForkSpecification&) = delete;

  // Opens on the fork: one record per branch, the branches labelled, branch 1 current. Does
  // nothing while open.
  void Open(OrFork* fork);
  bool IsOpen() const { return fork_ != nullptr; }

  std::string Title() const;     // "Specification of Or Fork <name>"
  std::string ForkName() const;  // the fork's name as it was when the dialog opened
  std::vector<std::string> BranchChoices() const;  // "BR 1", "BR 2", ...
  int CurrentBranch() const { return current_; }   // from 1; 0 for a fork without branches
  ForkBranchFields CurrentFields() const;          // probability "%f"
  std::string CurrentCondition() const;            // with variable names; empty for none

  // The branch choice: the fields shown are kept in the current branch's record, then `branch`
  // (from 1) becomes the current one. Choosing the current branch changes nothing.
  void ChooseBranch(int branch, const ForkBranchFields& shown);
  // Typing in Branch Selection: Accept is to set the current branch's selection text.
  void NoteSelectionTyped();
  // "Edit Condition": the logical condition editor on the current branch's condition. True when
  // it was accepted; the record then holds the new condition.
  bool EditCondition();

  // Accept: the fields shown are kept, then the fork's name (at most 19 characters, cut) and every
  // branch's probability, typed selection text and edited condition are set, and the dialog
  // closes.
  void Accept(const std::string& name, const ForkBranchFields& shown);
  // Cancel and the window's close button: the fork stays as it was.
  void Cancel();

 private:
  struct Record {
    Node* output = nullptr;
    Empty* labelled = nullptr;  // the branch's first element when it is an empty point
    int previous_label = 0;
    std::string selection;
    std::string condition;  // with variable names
    float probability = 0.0f;
    bool typed = false;
    bool edited = false;
  };

  const Record* Current() const;
  Record* Current();
  void Keep(const ForkBranchFields& shown);
  void Close();

  OrFork* fork_ = nullptr;
  std::string name_;
  std::vector<Record> records_;
  int current_ = 0;
};

#endif
