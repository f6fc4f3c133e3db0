// Every transformation a path element can offer, in one table: its code, its pop-up menu text and
// whether it acts on one selected element or on two. The transformation manager, the elements and
// the tests name a transformation only through `Transformation`; the numbers stand here alone.
#ifndef TARVIK_PATHS_TRANSFORMATION_H
#define TARVIK_PATHS_TRANSFORMATION_H

#include <cstddef>
#include <iosfwd>

// In table order: the single-selection transformations by code, then the double-selection ones.
enum class Transformation : unsigned char {
  kEditPathLabel,
  kDecomposeFromJoin,
  kAddResponsibility,
  kAddWait,
  kAddStub,
  kAddTimer,
  kAddOrFork,
  kAddAndFork,
  kCutPath,
  kDeleteResponsibility,
  kDeleteStub,
  kDeleteTimer,
  kCreateNewSubMap,
  kDeleteWait,
  kDeletePoint,
  kAddPoint,
  kDeletePath,
  kEditResponsibility,
  kAddBranch,
  kDeleteBranch,
  kEnablePathLabel,
  kDisablePathLabel,
  kViewSubMap,
  kEditStubAttributes,
  kDecomposeFromStub,
  kAddFailurePoint,
  kRemoveFailurePoint,
  kAddSharedResponsibility,
  kRemoveSharedResponsibility,
  kRotate,
  kInstallExistingPlugin,
  kRemovePlugin,
  kBindPluginToStub,
  kAddTimestampPoint,
  kDeleteTimestampPoint,
  kEditTimestampPoint,
  kEditArrivalCharacteristics,
  kEditStartName,
  kEditTimerCharacteristics,
  kEditWaitCharacteristics,
  kEditPathEndName,
  kViewResponseTimes,
  kImageOfExistingPlugin,
  kRenamePlugin,
  kAddGoalTag,
  kDeleteGoalTag,
  kRenameGoalTag,
  kImportPluginFromFile,
  kAddDirectionArrow,
  kRemoveDirectionArrow,
  kCenterLabel,
  kFlushLabel,
  kAddTimeoutPath,
  kDeleteTimeoutPath,
  kEditForkSpecification,
  kTransferRootMap,
  kGenerateAllMscPaths,
  kAddLoop,
  kEditLoopCharacteristics,
  kDeleteLoop,
  kFollowPathInSubmap,
  kFollowPathInParentMap,
  kListBoundParentMaps,
  kListScenarios,
  kEditLogicalGuardCondition,

  kAndJoin,
  kOrJoin,
  kJoinWithStub,
  kMerge,
  kConnect,
  kDisconnect,
  kSynchronizePath,
  kCreateResponseTimeRequirement,
  kEditResponseTimeRequirement,
  kDeleteResponseTimeRequirement,
  kCreateGoal,
  kEditGoal,
};

// How many elements a transformation acts on: the one selected, or the two selected.
enum class TransformationSelection : unsigned char { kSingle, kDouble };

struct TransformationEntry {
  Transformation transformation;
  TransformationSelection selection;
  int code;               // unique within its selection; the menus have always been numbered so
  const char* menu_text;  // begins and ends with a blank
};

namespace transformation_table {

using T = Transformation;
constexpr TransformationSelection kSingle = TransformationSelection::kSingle;
constexpr TransformationSelection kDouble = TransformationSelection::kDouble;

inline constexpr TransformationEntry kRows[] = {
    {T::kEditPathLabel, kSingle, 0, " Edit Path Label "},
    {T::kDecomposeFromJoin, kSingle, 1, " Decompose From Join "},
    {T::kAddResponsibility, kSingle, 2, " Add Responsibility "},
    {T::kAddWait, kSingle, 3, " Add Wait "},
    {T::kAddStub, kSingle, 4, " Add Stub "},
    {T::kAddTimer, kSingle, 5, " Add Timer "},
    {T::kAddOrFork, kSingle, 6, " Add Or Fork "},
    {T::kAddAndFork, kSingle, 7, " Add And Fork "},
    {T::kCutPath, kSingle, 8, " Cut Path "},
    {T::kDeleteResponsibility, kSingle, 9, " Delete Responsibility "},
    {T::kDeleteStub, kSingle, 10, " Delete Stub "},
    {T::kDeleteTimer, kSingle, 11, " Delete Timer "},
    {T::kCreateNewSubMap, kSingle, 12, " Create New Sub Map "},
    {T::kDeleteWait, kSingle, 13, " Delete Wait "},
    {T::kDeletePoint, kSingle, 14, " Delete Point "},
    {T::kAddPoint, kSingle, 15, " Add Point "},
    {T::kDeletePath, kSingle, 16, " Delete Path "},
    {T::kEditResponsibility, kSingle, 17, " Edit Responsibility "},
    {T::kAddBranch, kSingle, 18, " Add Branch "},
    {T::kDeleteBranch, kSingle, 19, " Delete Branch "},
    {T::kEnablePathLabel, kSingle, 20, " Enable Path Label "},
    {T::kDisablePathLabel, kSingle, 21, " Disable Path Label "},
    {T::kViewSubMap, kSingle, 22, " View Sub Map "},
    {T::kEditStubAttributes, kSingle, 23, " Edit Stub Attributes "},
    {T::kDecomposeFromStub, kSingle, 24, " Decompose From Stub "},
    {T::kAddFailurePoint, kSingle, 25, " Add Failure Point "},
    {T::kRemoveFailurePoint, kSingle, 26, " Remove Failure Point "},
    {T::kAddSharedResponsibility, kSingle, 27, " Add Shared Responsibility "},
    {T::kRemoveSharedResponsibility, kSingle, 28, " Remove Shared Responsibility "},
    {T::kRotate, kSingle, 29, " Rotate "},
    {T::kInstallExistingPlugin, kSingle, 30, " Install Existing Plugin "},
    {T::kRemovePlugin, kSingle, 31, " Remove Plugin "},
    {T::kBindPluginToStub, kSingle, 32, " Bind Plugin to Stub "},
    {T::kAddTimestampPoint, kSingle, 33, " Add Timestamp Point "},
    {T::kDeleteTimestampPoint, kSingle, 34, " Delete Timestamp Point "},
    {T::kEditTimestampPoint, kSingle, 35, " Edit Timestamp Point "},
    {T::kEditArrivalCharacteristics, kSingle, 36, " Edit Arrival Characteristics "},
    {T::kEditStartName, kSingle, 37, " Edit Start Name "},
    {T::kEditTimerCharacteristics, kSingle, 38, " Edit Timer Characteristics "},
    {T::kEditWaitCharacteristics, kSingle, 39, " Edit Wait Characteristics "},
    {T::kEditPathEndName, kSingle, 40, " Edit Path End Name "},
    {T::kViewResponseTimes, kSingle, 41, " View Response Times "},
    {T::kImageOfExistingPlugin, kSingle, 42, " Image of Existing Plugin "},
    {T::kRenamePlugin, kSingle, 43, " Rename Plugin "},
    {T::kAddGoalTag, kSingle, 44, " Add Goal Tag "},
    {T::kDeleteGoalTag, kSingle, 45, " Delete Goal Tag "},
    {T::kRenameGoalTag, kSingle, 46, " Rename Goal Tag "},
    {T::kImportPluginFromFile, kSingle, 47, " Import Plugin From File "},
    {T::kAddDirectionArrow, kSingle, 48, " Add Direction Arrow "},
    {T::kRemoveDirectionArrow, kSingle, 49, " Remove Direction Arrow "},
    {T::kCenterLabel, kSingle, 50, " Center Label "},
    {T::kFlushLabel, kSingle, 51, " Flush Label "},
    {T::kAddTimeoutPath, kSingle, 52, " Add Timeout Path "},
    {T::kDeleteTimeoutPath, kSingle, 53, " Delete Timeout Path "},
    {T::kEditForkSpecification, kSingle, 54, " Edit Fork Specification "},
    {T::kTransferRootMap, kSingle, 55, " Transfer Root Map "},
    {T::kGenerateAllMscPaths, kSingle, 56, " Generate All MSC Paths "},
    {T::kAddLoop, kSingle, 57, " Add Loop "},
    {T::kEditLoopCharacteristics, kSingle, 58, " Edit Loop Characteristics "},
    {T::kDeleteLoop, kSingle, 59, " Delete Loop "},
    {T::kFollowPathInSubmap, kSingle, 60, " Follow Path In Submap "},
    {T::kFollowPathInParentMap, kSingle, 61, " Follow Path In Parent Map "},
    {T::kListBoundParentMaps, kSingle, 62, " List Bound Parent Maps "},
    // No transformation has ever had the single-selection code 63.
    {T::kListScenarios, kSingle, 64, " List Scenarios "},
    {T::kEditLogicalGuardCondition, kSingle, 65, " Edit Logical Guard Condition "},

    {T::kAndJoin, kDouble, 0, " And Join "},
    {T::kOrJoin, kDouble, 1, " Or Join "},
    {T::kJoinWithStub, kDouble, 2, " Join With Stub "},
    {T::kMerge, kDouble, 3, " Merge "},
    {T::kConnect, kDouble, 4, " Connect "},
    {T::kDisconnect, kDouble, 5, " Disconnect "},
    {T::kSynchronizePath, kDouble, 6, " Synchronize Path "},
    {T::kCreateResponseTimeRequirement, kDouble, 7, " Create Response Time Requirement "},
    {T::kEditResponseTimeRequirement, kDouble, 8, " Edit Response Time Requirement "},
    {T::kDeleteResponseTimeRequirement, kDouble, 9, " Delete Response Time Requirement "},
    {T::kCreateGoal, kDouble, 10, " Create Goal "},
    {T::kEditGoal, kDouble, 11, " Edit Goal "},
};

}  // namespace transformation_table

inline constexpr auto& kTransformationTable = transformation_table::kRows;

inline constexpr std::size_t kTransformationCount =
    sizeof kTransformationTable / sizeof kTransformationTable[0];

constexpr const TransformationEntry& EntryOf(Transformation transformation) {
  return kTransformationTable[static_cast<std::size_t>(transformation)];
}

constexpr TransformationSelection SelectionOf(Transformation transformation) {
  return EntryOf(transformation).selection;
}

constexpr const char* MenuText(Transformation transformation) {
  return EntryOf(transformation).menu_text;
}

// Writes the menu text without its blanks, for diagnostics.
std::ostream& operator<<(std::ostream& out, Transformation transformation);

namespace transformation_table {

// Each row stands at its own enumerator's place, and within each selection the codes rise, so
// that no code is given twice.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < kTransformationCount; ++i) {
    const TransformationEntry& row = kTransformationTable[i];
    if (static_cast<std::size_t>(row.transformation) != i) return false;
    if (i > 0 && kTransformationTable[i - 1].selection == row.selection &&
        kTransformationTable[i - 1].code >= row.code) {
      return false;
    }
  }
  return true;
}

static_assert(RowsInOrder(), "the transformation table follows the enumeration, codes rising");
static_assert(static_cast<std::size_t>(Transformation::kEditGoal) + 1 == kTransformationCount,
              "every transformation has its row");

}  // namespace transformation_table

// What a transformation answers, the same for one selected element and for two.
//  - Asked whether it applies (execute false): kYes offers it in the pop-up; kNo offers it greyed,
//    and only while unavailable transformations are shown; kNotOffered leaves it out.
//  - Carried out (execute true): kYes when the design changed, so that it is marked modified; any
//    other answer when it did not.
enum class Applicability : unsigned char { kNo, kYes, kNotOffered };

constexpr Applicability YesIf(bool condition) {
  return condition ? Applicability::kYes : Applicability::kNo;
}

// A carried-out transformation's answer as the Edit and Delete operations give theirs: 1 when the
// design changed, else 0.
constexpr int ChangedFlag(Applicability answer) { return answer == Applicability::kYes ? 1 : 0; }

// Writes "yes", "no" or "not offered", for diagnostics.
std::ostream& operator<<(std::ostream& out, Applicability applicability);

// One entry of a transformation pop-up being built: the transformation and whether it can be
// chosen (true) or is shown greyed (false).
struct TransformationChoice {
  TransformationChoice() = default;
  TransformationChoice(Transformation offered, bool is_applicable)
      : transformation(offered), applicable(is_applicable) {}

  Transformation transformation = Transformation::kEditPathLabel;
  bool applicable = false;
};

inline bool operator==(const TransformationChoice& a, const TransformationChoice& b) {
  return a.transformation == b.transformation && a.applicable == b.applicable;
}
inline bool operator!=(const TransformationChoice& a, const TransformationChoice& b) {
  return !(a == b);
}

#endif  // TARVIK_PATHS_TRANSFORMATION_H
