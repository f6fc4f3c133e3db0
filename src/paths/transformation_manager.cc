#include "paths/transformation_manager.h"

#include <initializer_list>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "paths/result.h"
#include "paths/start.h"
#include "seam/toolkit.h"

namespace {

constexpr int kSingleCodeCount = 66;
constexpr int kDoubleCodeCount = 12;

const char* const kSingleMenuTexts[kSingleCodeCount] = {
    " Edit Path Label ",
    " Decompose From Join ",
    " Add Responsibility ",
    " Add Wait ",
    " Add Stub ",
    " Add Timer ",
    " Add Or Fork ",
    " Add And Fork ",
    " Cut Path ",
    " Delete Responsibility ",
    " Delete Stub ",
    " Delete Timer ",
    " Create New Sub Map ",
    " Delete Wait ",
    " Delete Point ",
    " Add Point ",
    " Delete Path ",
    " Edit Responsibility ",
    " Add Branch ",
    " Delete Branch ",
    " Enable Path Label ",
    " Disable Path Label ",
    " View Sub Map ",
    " Edit Stub Attributes ",
    " Decompose From Stub ",
    " Add Failure Point ",
    " Remove Failure Point ",
    " Add Shared Responsibility ",
    " Remove Shared Responsibility ",
    " Rotate ",
    " Install Existing Plugin ",
    " Remove Plugin ",
    " Bind Plugin to Stub ",
    " Add Timestamp Point ",
    " Delete Timestamp Point ",
    " Edit Timestamp Point ",
    " Edit Arrival Characteristics ",
    " Edit Start Name ",
    " Edit Timer Characteristics ",
    " Edit Wait Characteristics ",
    " Edit Path End Name ",
    " View Response Times ",
    " Image of Existing Plugin ",
    " Rename Plugin ",
    " Add Goal Tag ",
    " Delete Goal Tag ",
    " Rename Goal Tag ",
    " Import Plugin From File ",
    " Add Direction Arrow ",
    " Remove Direction Arrow ",
    " Center Label ",
    " Flush Label ",
    " Add Timeout Path ",
    " Delete Timeout Path ",
    " Edit Fork Specification ",
    " Transfer Root Map ",
    " Generate All MSC Paths ",
    " Add Loop ",
    " Edit Loop Characteristics ",
    " Delete Loop ",
    " Follow Path In Submap ",
    " Follow Path In Parent Map ",
    " List Bound Parent Maps ",
    nullptr,  // 63 is not assigned
    " List Scenarios ",
    " Edit Logical Guard Condition ",
};

const char* const kDoubleMenuTexts[kDoubleCodeCount] = {
    " And Join ",
    " Or Join ",
    " Join With Stub ",
    " Merge ",
    " Connect ",
    " Disconnect ",
    " Synchronize Path ",
    " Create Response Time Requirement ",
    " Edit Response Time Requirement ",
    " Delete Response Time Requirement ",
    " Create Goal ",
    " Edit Goal ",
};

const char kPopUpTitle[] = " Applicable Transformations ";

void Fill(Cltn<TransformationCode>& list, std::initializer_list<int> codes) {
  for (int code : codes) list.Append(TransformationCode{code});
}

// Shows the pop-up of `choices` and returns the chosen code, or -1 when nothing selectable was
// chosen.
int RunPopUp(Cltn<TransformationChoice>& choices, bool double_selection) {
  std::vector<PopUpEntry> entries;
  for (choices.Reset(); !choices.IsDone(); choices.Advance()) {
    const TransformationChoice choice = choices.CurrentItem();
    const char* text = double_selection ? TransformationManager::DoubleMenuText(choice.code)
                                        : TransformationManager::SingleMenuText(choice.code);
    entries.push_back(PopUpEntry{text == nullptr ? "" : text, choice.applicable == 0});
  }
  const int chosen = PopUpMenu(kPopUpTitle, entries);
  if (chosen < 1 || chosen > choices.Size()) return -1;
  const TransformationChoice choice = choices.Get(chosen);
  if (choice.applicable == 0) return -1;  // a greyed entry runs nothing
  return choice.code;
}

}  // namespace

TransformationManager* TransformationManager::Instance() {
  static TransformationManager* instance = nullptr;
  if (instance == nullptr) {
    instance = new TransformationManager();
    instance->InitTransformationTable();
  }
  return instance;
}

TransformationManager::TransformationManager() = default;

void TransformationManager::InitTransformationTable() {
  Fill(single_codes_[kEdgeEmpty],
       {60, 2, 6, 7, 3, 4, 5, 57, 33, 44, 15, 14, 8, 20, 21, 0, 1, 24, 19, 48, 49, 25, 26, 27, 28});
  Fill(single_codes_[kEdgeOrFork], {54, 18, 29});
  Fill(single_codes_[kEdgeOrJoin], {29});
  Fill(single_codes_[kEdgeResponsibility], {17, 9});
  Fill(single_codes_[kEdgeResult], {61, 62, 40, 50, 51});
  Fill(double_codes_[kEdgeResult], {0, 1, 2});
  Fill(single_codes_[kEdgeStart], {61, 37, 65, 62, 36, 16, 50, 51, 56, 64});
  Fill(double_codes_[kEdgeStart], {3, 4, 5});
  Fill(single_codes_[kEdgeStub], {23, 12, 22, 30, 31, 43, 32, 42, 47, 55, 10});
  Fill(single_codes_[kEdgeSynchronization], {18, 29});
  Fill(double_codes_[kEdgeSynchronization], {6});
  Fill(single_codes_[kEdgeTimer], {38, 65, 11, 52, 53});
  Fill(double_codes_[kEdgeTimer], {4, 5});
  Fill(single_codes_[kEdgeWait], {39, 65, 13});
  Fill(double_codes_[kEdgeWait], {4, 5});
  Fill(single_codes_[kEdgeTimestamp], {35, 41, 34});
  Fill(double_codes_[kEdgeTimestamp], {7, 8, 9});
  Fill(single_codes_[kEdgeGoalTag], {46, 45});
  Fill(double_codes_[kEdgeGoalTag], {10, 11});
  Fill(single_codes_[kEdgeLoop], {58, 29, 59});
}

Cltn<TransformationCode>* TransformationManager::SingleCodes(int edge_type) {
  if (edge_type < 0 || edge_type >= kEdgeTypeCount) return &no_codes_;
  return &single_codes_[edge_type];
}

Cltn<TransformationCode>* TransformationManager::DoubleCodes(int edge_type) {
  if (edge_type < 0 || edge_type >= kEdgeTypeCount) return &no_codes_;
  return &double_codes_[edge_type];
}

const char* TransformationManager::SingleMenuText(int code) {
  if (code < 0 || code >= kSingleCodeCount) return nullptr;
  return kSingleMenuTexts[code];
}

const char* TransformationManager::DoubleMenuText(int code) {
  if (code < 0 || code >= kDoubleCodeCount) return nullptr;
  return kDoubleMenuTexts[code];
}

Cltn<Hyperedge*>* TransformationManager::CreatePath() {
  Node* start_to_empty = new Node(kNodeOrdinary);
  Node* empty_to_end = new Node(kNodeAfterEmpty);
  Start* start = new Start(true);
  Empty* empty = new Empty();
  Result* end_point = new Result(true);

  auto* elements = new Cltn<Hyperedge*>();
  elements->Append(start);
  elements->Append(empty);
  elements->Append(end_point);

  start->AttachTarget(start_to_empty);
  empty->AttachSource(start_to_empty);
  empty->AttachTarget(empty_to_end);
  end_point->AttachSource(empty_to_end);
  return elements;
}

void TransformationManager::SingleSelectionMenu(Hyperedge* element) {
  if (element == nullptr) return;
  Cltn<TransformationCode>* codes = SingleCodes(element->EdgeType());
  Cltn<TransformationChoice> choices;
  std::vector<int> listed;
  for (codes->Reset(); !codes->IsDone(); codes->Advance()) listed.push_back(codes->CurrentItem());
  for (int code : listed) {
    const unsigned char result = static_cast<unsigned char>(element->Perform(code, false));
    // Only a test result of exactly 1 means applicable; with the option on, every other result
    // is shown greyed.
    if (gShowUnavailableTransformations) {
      choices.Append(TransformationChoice(code, result == 1));
    } else if (result == 1) {
      choices.Append(TransformationChoice(code, true));
    }
  }
  if (choices.IsEmpty()) {
    ShowMessage(" No Applicable Transformations ",
                "There is no single selection transformation for the selected figure.", "");
    return;
  }
  const int code = RunPopUp(choices, false);
  if (code >= 0) element->ExecuteTransformation(code);
}

void TransformationManager::DoubleSelectionMenu(Hyperedge* first, Hyperedge* second) {
  if (first == nullptr || second == nullptr) return;
  auto collect = [](Hyperedge* subject, Hyperedge* other, Cltn<TransformationCode>* codes,
                    Cltn<TransformationChoice>& choices) {
    std::vector<int> listed;
    for (codes->Reset(); !codes->IsDone(); codes->Advance()) listed.push_back(codes->CurrentItem());
    for (int code : listed) {
      const int result = subject->DoubleTransformationApplicable(code, other);
      if (result == 0) {
        choices.Append(TransformationChoice(code, true));
      } else if (result == 1 && gShowUnavailableTransformations) {
        choices.Append(TransformationChoice(code, false));
      }
    }
  };

  Hyperedge* subject = first;
  Hyperedge* other = second;
  Cltn<TransformationChoice> choices;
  collect(subject, other, DoubleCodes(subject->EdgeType()), choices);
  if (choices.IsEmpty()) {
    subject = second;
    other = first;
    collect(subject, other, DoubleCodes(subject->EdgeType()), choices);
    // The reversed transformation adds its figures to the first element's path.
    if (display_manager_ != nullptr) display_manager_->SetCurrentPath(first->GetPath());
  }
  if (choices.IsEmpty()) {
    ShowMessage(" No Applicable Transformations ",
                "There is no double selection transformations for the selected figures.", "");
    return;
  }
  const int code = RunPopUp(choices, true);
  if (code >= 0) subject->ExecuteDoubleTransformation(code, other);
}
