/*
 * Edits an OR fork's name and its branches' probability, selection and condition on copies, one
 * record per output. Open fills the records and temporarily renumbers the empty points that follow
 * the fork, so the canvas shows which branch is which. ChooseBranch stores the shown fields before
 * it moves on, and Accept writes the records to the fork. Accept and Cancel both end in Close,
 * which restores the labels; until then another Open does nothing.
 */
#include "controllers/fork_specification.h"

#include <charconv>
#include <utility>

#include "collections/number_text.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "paths/or_fork.h"
#include "seam/main_window.h"
#include "seam/prompts.h"

namespace {

// The canvas labels an empty point numbered above this "BR n" with n the number less this.
constexpr int kBranchLabelBase = 1000;

// "%f", in the C locale's form whatever the process's locale says.
std::string ProbabilityText(float probability) {
  // The largest float has 39 digits before the point; with a sign, the point and six decimals that
  // makes 47 characters, so the buffer suffices and the error code is not checked.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(probability),
                                    std::chars_format::fixed, 6);
  return std::string(text, result.ptr);
}

// What is typed as a probability: the number the whole text holds, 0 for anything else.
float ReadProbability(const std::string& text) {
  double number = 0.0;
  return ReadNumberText(text, &number, kLargestDesignNumber) ? static_cast<float>(number) : 0.0f;
}

}  // namespace

void ForkSpecification::Open(OrFork* fork) {
  if (fork_ != nullptr || fork == nullptr) return;
  fork_ = fork;
  const char* name = fork->HyperedgeName();
  name_ = name != nullptr ? name : "";
  // Sorting comes first because the loop index becomes the branch number in both the labels and
  // the records.
  fork->SortBranchesByPosition();
  Cltn<Node*>* outputs = fork->TargetNodes();
  for (int i = 0; i < outputs->Size(); ++i) {
    Record record;
    record.output = outputs->GetAt(i);
    Hyperedge* first = record.output->NextEdge();
    if (IsOfType(first, kEdgeEmpty)) {
      record.labelled = static_cast<Empty*>(first);
      // The old number must be saved before the next line overwrites it, as Close puts it back.
      // The first branch gets 1001, shown as "BR 1".
      record.previous_label = record.labelled->LabelNumber();
      record.labelled->SetLabelNumber(kBranchLabelBase + i + 1);
    }
    if (BranchCharacteristic* branch = fork->BranchOf(record.output)) {
      record.probability = branch->Probability();
      if (branch->Characteristic() != nullptr) record.selection = branch->Characteristic();
      record.condition = branch->ConditionText();
    }
    records_.push_back(record);
  }
  current_ = records_.empty() ? 0 : 1;
  RedrawCanvas();
}

std::string ForkSpecification::Title() const { return "Specification of Or Fork " + name_; }

std::string ForkSpecification::ForkName() const { return name_; }

std::vector<std::string> ForkSpecification::BranchChoices() const {
  std::vector<std::string> choices;
  for (std::size_t i = 1; i <= records_.size(); ++i) choices.push_back("BR " + std::to_string(i));
  return choices;
}

const ForkSpecification::Record* ForkSpecification::Current() const {
  if (current_ < 1 || static_cast<std::size_t>(current_) > records_.size()) return nullptr;
  return &records_[static_cast<std::size_t>(current_) - 1];
}

ForkSpecification::Record* ForkSpecification::Current() {
  // Reuses the const overload's range check; removing const is allowed because this object is not
  // const here.
  return const_cast<Record*>(std::as_const(*this).Current());
}

ForkBranchFields ForkSpecification::CurrentFields() const {
  const Record* record = Current();
  if (record == nullptr) return {};
  return {ProbabilityText(record->probability), record->selection};
}

std::string ForkSpecification::CurrentCondition() const {
  const Record* record = Current();
  return record != nullptr ? record->condition : "";
}

void ForkSpecification::Keep(const ForkBranchFields& shown) {
  Record* record = Current();
  if (record == nullptr) return;
  record->probability = ReadProbability(shown.probability);
  record->selection = shown.selection;
}

void ForkSpecification::ChooseBranch(int branch, const ForkBranchFields& shown) {
  if (branch == current_ || branch < 1 || static_cast<std::size_t>(branch) > records_.size())
    return;
  // Keep writes to the current record, so it must run before current_ changes, or the fields would
  // land in the newly chosen branch.
  Keep(shown);
  current_ = branch;
}

void ForkSpecification::NoteSelectionTyped() {
  if (Record* record = Current()) record->typed = true;
}

bool ForkSpecification::EditCondition() {
  Record* record = Current();
  if (record == nullptr) return false;
  std::string accepted;
  if (!EditLogicalCondition(record->condition, accepted)) return false;
  // The condition goes straight into the record, as Keep handles only the probability and the
  // selection.
  record->condition = accepted;
  record->edited = true;
  MarkDesignModified();
  return true;
}

void ForkSpecification::Accept(const std::string& name, const ForkBranchFields& shown) {
  if (fork_ == nullptr) return;
  Keep(shown);
  fork_->SetName(name.c_str());
  for (const Record& record : records_) {
    BranchCharacteristic* branch = fork_->BranchOf(record.output);
    if (branch == nullptr) continue;
    branch->SetProbability(record.probability);
    // The probability is written every time, but the selection and the condition only when flagged
    // as changed, so untouched ones stay as they are in the fork.
    if (record.typed) branch->SetCharacteristic(record.selection.c_str());
    if (record.edited) branch->SetCondition(record.condition.c_str());
  }
  // Close empties the records, so it follows the loop; it precedes the design-changed hook so that
  // the hook finds the original labels.
  Close();
  MarkDesignModified();
}

void ForkSpecification::Cancel() {
  if (fork_ != nullptr) Close();
}

void ForkSpecification::Close() {
  // Labels are restored while the records still hold the old numbers; branches without a
  // renumbered empty point are passed over.
  for (const Record& record : records_) {
    if (record.labelled != nullptr) record.labelled->SetLabelNumber(record.previous_label);
  }
  records_.clear();
  fork_ = nullptr;
  name_.clear();
  current_ = 0;
  RedrawCanvas();
}
