/*
 * Decides which transformations a selection of one or two path elements is offered, shows them in
 * a pop-up and runs the chosen one. Lists by edge type, filled once when the single instance is
 * made, name the candidates; each element then answers for itself whether a candidate applies. A
 * chosen transformation is run by the element that answered for it. The same class also builds the
 * three elements of a new path.
 */
#include "paths/transformation_manager.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "design/display_manager.h"
#include "design/editor_globals.h"
#include "paths/empty.h"
#include "paths/node.h"
#include "paths/result.h"
#include "paths/start.h"
#include "seam/toolkit.h"

namespace {

const char kPopUpTitle[] = " Applicable Transformations ";

void Fill(Cltn<Transformation>& list, std::initializer_list<Transformation> transformations) {
  for (Transformation transformation : transformations) list.Append(transformation);
}

// A copy of an offered list, so that an element's test may walk the same list itself.
std::vector<Transformation> Listed(Cltn<Transformation>* list) {
  std::vector<Transformation> copy;
  // The list carries its own position, so a nested walk over it would move this one; the copy lets
  // callers run element code between items.
  for (list->Reset(); !list->IsDone(); list->Advance()) copy.push_back(list->CurrentItem());
  return copy;
}

using Choices = std::vector<TransformationChoice>;

// Adds `transformation` to the pop-up as its test answered: selectable, greyed while unavailable
// transformations are shown, or not at all.
void Offer(Choices& choices, Transformation transformation, Applicability answer) {
  if (answer == Applicability::kYes) {
    choices.emplace_back(transformation, true);
  } else if (answer == Applicability::kNo && gShowUnavailableTransformations) {
    choices.emplace_back(transformation, false);
  }
}

// False for an empty list as well as for one with greyed entries alone; DoubleSelectionMenu tries
// the reverse order in both cases.
bool AnyChoosable(const Choices& choices) {
  for (const TransformationChoice& choice : choices) {
    if (choice.applicable) return true;
  }
  return false;
}

// The greyed entries of `greyed` that `choices` does not show already, appended to it.
void AppendGreyed(Choices& choices, const Choices& greyed) {
  // `greyed` must be another vector than `choices`, since appending while walking the same one
  // would invalidate the walk.
  for (const TransformationChoice& choice : greyed) {
    bool shown = false;
    for (const TransformationChoice& listed : choices)
      shown = shown || listed.transformation == choice.transformation;
    // A transformation that both orders offer, such as Connect between a timer and a start point,
    // thus stands in the pop-up once, with the answer `choices` gives it.
    if (!choice.applicable && !shown) choices.push_back(choice);
  }
}

// Shows the pop-up of `choices` and returns the chosen transformation, or nothing when no
// selectable entry was chosen.
std::optional<Transformation> RunPopUp(const Choices& choices) {
  std::vector<PopUpEntry> entries;
  // One entry for each choice in the same order, so that the menu's number leads back to the
  // choice.
  for (const TransformationChoice& choice : choices)
    entries.push_back(PopUpEntry{MenuText(choice.transformation), !choice.applicable});
  const int chosen = PopUpMenu(kPopUpTitle, entries);
  // The menu counts from 1: with three choices, 2 picks choices[1], while 0 or 4 means that
  // nothing was chosen.
  if (chosen < 1 || chosen > static_cast<int>(choices.size())) return std::nullopt;
  const TransformationChoice& choice = choices[static_cast<std::size_t>(chosen - 1)];
  if (!choice.applicable) return std::nullopt;  // a greyed entry runs nothing
  return choice.transformation;
}

}  // namespace

// Made at the first call and kept from then on; the lists are filled before a caller sees it.
TransformationManager* TransformationManager::Instance() {
  static TransformationManager* instance = nullptr;
  if (instance == nullptr) {
    instance = new TransformationManager();
    instance->InitTransformationTable();
  }
  return instance;
}

TransformationManager::TransformationManager() = default;

// Must run once per instance: Fill appends, so a second run would list each transformation twice.
// The order within a list is the order in the pop-up. An edge type without a list here keeps an
// empty one and offers nothing.
void TransformationManager::InitTransformationTable() {
  using T = Transformation;
  Fill(single_codes_[kEdgeEmpty], {T::kFollowPathInSubmap,
                                   T::kAddResponsibility,
                                   T::kAddOrFork,
                                   T::kAddAndFork,
                                   T::kAddWait,
                                   T::kAddStub,
                                   T::kAddTimer,
                                   T::kAddLoop,
                                   T::kAddTimestampPoint,
                                   T::kAddGoalTag,
                                   T::kAddPoint,
                                   T::kDeletePoint,
                                   T::kCutPath,
                                   T::kEnablePathLabel,
                                   T::kDisablePathLabel,
                                   T::kEditPathLabel,
                                   T::kDecomposeFromJoin,
                                   T::kDecomposeFromStub,
                                   T::kDeleteBranch,
                                   T::kAddDirectionArrow,
                                   T::kRemoveDirectionArrow,
                                   T::kAddFailurePoint,
                                   T::kRemoveFailurePoint,
                                   T::kAddSharedResponsibility,
                                   T::kRemoveSharedResponsibility});
  Fill(single_codes_[kEdgeOrFork], {T::kEditForkSpecification, T::kAddBranch, T::kRotate});
  Fill(single_codes_[kEdgeOrJoin], {T::kRotate});
  Fill(single_codes_[kEdgeResponsibility], {T::kEditResponsibility, T::kDeleteResponsibility});
  Fill(single_codes_[kEdgeResult], {T::kFollowPathInParentMap, T::kListBoundParentMaps,
                                    T::kEditPathEndName, T::kCenterLabel, T::kFlushLabel});
  // The joins stand under the end point alone. When the end point is the second element selected,
  // they are found by the reverse order in DoubleSelectionMenu.
  Fill(double_codes_[kEdgeResult], {T::kAndJoin, T::kOrJoin, T::kJoinWithStub});
  Fill(single_codes_[kEdgeStart],
       {T::kFollowPathInParentMap, T::kEditStartName, T::kEditLogicalGuardCondition,
        T::kListBoundParentMaps, T::kEditArrivalCharacteristics, T::kDeletePath, T::kCenterLabel,
        T::kFlushLabel, T::kGenerateAllMscPaths, T::kListScenarios});
  // Connect and Disconnect are also listed for timers and waits, so either element of such a pair
  // may be the one asked.
  Fill(double_codes_[kEdgeStart], {T::kMerge, T::kConnect, T::kDisconnect});
  Fill(single_codes_[kEdgeStub],
       {T::kEditStubAttributes, T::kCreateNewSubMap, T::kViewSubMap, T::kInstallExistingPlugin,
        T::kRemovePlugin, T::kRenamePlugin, T::kBindPluginToStub, T::kImageOfExistingPlugin,
        T::kImportPluginFromFile, T::kTransferRootMap, T::kDeleteStub});
  Fill(single_codes_[kEdgeSynchronization], {T::kAddBranch, T::kRotate});
  Fill(double_codes_[kEdgeSynchronization], {T::kSynchronizePath});
  Fill(single_codes_[kEdgeTimer], {T::kEditTimerCharacteristics, T::kEditLogicalGuardCondition,
                                   T::kDeleteTimer, T::kAddTimeoutPath, T::kDeleteTimeoutPath});
  Fill(double_codes_[kEdgeTimer], {T::kConnect, T::kDisconnect});
  Fill(single_codes_[kEdgeWait],
       {T::kEditWaitCharacteristics, T::kEditLogicalGuardCondition, T::kDeleteWait});
  Fill(double_codes_[kEdgeWait], {T::kConnect, T::kDisconnect});
  Fill(single_codes_[kEdgeTimestamp],
       {T::kEditTimestampPoint, T::kViewResponseTimes, T::kDeleteTimestampPoint});
  Fill(double_codes_[kEdgeTimestamp],
       {T::kCreateResponseTimeRequirement, T::kEditResponseTimeRequirement,
        T::kDeleteResponseTimeRequirement});
  Fill(single_codes_[kEdgeGoalTag], {T::kRenameGoalTag, T::kDeleteGoalTag});
  Fill(double_codes_[kEdgeGoalTag], {T::kCreateGoal, T::kEditGoal});
  Fill(single_codes_[kEdgeLoop], {T::kEditLoopCharacteristics, T::kRotate, T::kDeleteLoop});
}

// A type outside 0 to kEdgeTypeCount - 1 gets the shared list that nothing here fills, so callers
// can walk the result without a null check.
Cltn<Transformation>* TransformationManager::SingleCodes(int edge_type) {
  if (edge_type < 0 || edge_type >= kEdgeTypeCount) return &no_codes_;
  return &single_codes_[edge_type];
}

Cltn<Transformation>* TransformationManager::DoubleCodes(int edge_type) {
  if (edge_type < 0 || edge_type >= kEdgeTypeCount) return &no_codes_;
  return &double_codes_[edge_type];
}

// Builds the shortest path: start, node, empty point, node, end point. The new list holds them in
// path order and is kept nowhere here, so it passes to the caller.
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

  // Each node joins two neighbours: it is the target of the element before it and the source of
  // the one after. Mixing up the two nodes would break the chain from start to end.
  start->AttachTarget(start_to_empty);
  empty->AttachSource(start_to_empty);
  empty->AttachTarget(empty_to_end);
  end_point->AttachSource(empty_to_end);
  return elements;
}

void TransformationManager::SingleSelectionMenu(Hyperedge* element) {
  if (element == nullptr) return;
  Choices choices;
  // Questions only; nothing is carried out until an entry has been chosen.
  for (Transformation transformation : Listed(SingleCodes(element->EdgeType())))
    Offer(choices, transformation, element->TransformationApplicable(transformation));
  // Empty also when each candidate answered kNo and unavailable ones are hidden. While those are
  // shown, the pop-up opens even if it holds greyed entries alone.
  if (choices.empty()) {
    ShowMessage(" No Applicable Transformations ",
                "There is no single selection transformation for the selected figure.", "");
    return;
  }
  // This comes last because running may delete the element, as Delete Timestamp Point does.
  if (std::optional<Transformation> chosen = RunPopUp(choices))
    element->ExecuteTransformation(*chosen);
}

void TransformationManager::DoubleSelectionMenu(Hyperedge* first, Hyperedge* second) {
  if (first == nullptr || second == nullptr) return;
  // The subject's edge type picks the list and the subject answers; `other` is just the argument
  // of its test.
  auto collect = [this](Hyperedge* subject, Hyperedge* other) {
    Choices choices;
    for (Transformation transformation : Listed(DoubleCodes(subject->EdgeType()))) {
      Offer(choices, transformation,
            subject->DoubleTransformationApplicable(transformation, other));
    }
    return choices;
  };

  // These two must stay in step with `choices`, so that a transformation runs in the order in
  // which it was tested.
  Hyperedge* subject = first;
  Hyperedge* other = second;
  Choices choices = collect(first, second);
  // Greyed entries are only shown: the reverse order is tried whenever nothing here can be
  // chosen, so that showing them never changes what can be run.
  if (!AnyChoosable(choices)) {
    // Take a stub selected first and an end point second: stubs have no double list, so the first
    // try is empty. Now the end point is asked with the stub as `other`, and its Join With Stub
    // can be offered and run.
    Choices reversed = collect(second, first);
    // The reversed transformation adds its figures to the first element's path.
    if (display_manager_ != nullptr) display_manager_->SetCurrentPath(first->GetPath());
    subject = second;
    other = first;
    // Greyed entries of the first order go behind those of the reverse one. They were tested with
    // the roles the other way round, which does no harm because RunPopUp never returns a greyed
    // entry.
    AppendGreyed(reversed, choices);
    choices = std::move(reversed);
  }
  // Reached with nothing to show only after both orders have been tried.
  if (choices.empty()) {
    ShowMessage(" No Applicable Transformations ",
                "There is no double selection transformations for the selected figures.", "");
    return;
  }
  if (std::optional<Transformation> chosen = RunPopUp(choices))
    subject->ExecuteDoubleTransformation(*chosen, other);
}
