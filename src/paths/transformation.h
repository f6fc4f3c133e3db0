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
  kGenerateAllMscPaths,  // offered to start points, performed by none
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
enum class Selection : unsigned char { kSingle, kDouble };

struct TransformationEntry {
  Transformation transformation;
  Selection selection;
  int code;               // unique within its selection; the menus have always been numbered so
  const char* menu_text;  // begins and ends with a blank
};

inline constexpr TransformationEntry kTransformationTable[] = {
    {Transformation::kEditPathLabel, Selection::kSingle, 0, " Edit Path Label "},
    {Transformation::kDecomposeFromJoin, Selection::kSingle, 1, " Decompose From Join "},
    {Transformation::kAddResponsibility, Selection::kSingle, 2, " Add Responsibility "},
    {Transformation::kAddWait, Selection::kSingle, 3, " Add Wait "},
    {Transformation::kAddStub, Selection::kSingle, 4, " Add Stub "},
    {Transformation::kAddTimer, Selection::kSingle, 5, " Add Timer "},
    {Transformation::kAddOrFork, Selection::kSingle, 6, " Add Or Fork "},
    {Transformation::kAddAndFork, Selection::kSingle, 7, " Add And Fork "},
    {Transformation::kCutPath, Selection::kSingle, 8, " Cut Path "},
    {Transformation::kDeleteResponsibility, Selection::kSingle, 9, " Delete Responsibility "},
    {Transformation::kDeleteStub, Selection::kSingle, 10, " Delete Stub "},
    {Transformation::kDeleteTimer, Selection::kSingle, 11, " Delete Timer "},
    {Transformation::kCreateNewSubMap, Selection::kSingle, 12, " Create New Sub Map "},
    {Transformation::kDeleteWait, Selection::kSingle, 13, " Delete Wait "},
    {Transformation::kDeletePoint, Selection::kSingle, 14, " Delete Point "},
    {Transformation::kAddPoint, Selection::kSingle, 15, " Add Point "},
    {Transformation::kDeletePath, Selection::kSingle, 16, " Delete Path "},
    {Transformation::kEditResponsibility, Selection::kSingle, 17, " Edit Responsibility "},
    {Transformation::kAddBranch, Selection::kSingle, 18, " Add Branch "},
    {Transformation::kDeleteBranch, Selection::kSingle, 19, " Delete Branch "},
    {Transformation::kEnablePathLabel, Selection::kSingle, 20, " Enable Path Label "},
    {Transformation::kDisablePathLabel, Selection::kSingle, 21, " Disable Path Label "},
    {Transformation::kViewSubMap, Selection::kSingle, 22, " View Sub Map "},
    {Transformation::kEditStubAttributes, Selection::kSingle, 23, " Edit Stub Attributes "},
    {Transformation::kDecomposeFromStub, Selection::kSingle, 24, " Decompose From Stub "},
    {Transformation::kAddFailurePoint, Selection::kSingle, 25, " Add Failure Point "},
    {Transformation::kRemoveFailurePoint, Selection::kSingle, 26, " Remove Failure Point "},
    {Transformation::kAddSharedResponsibility, Selection::kSingle, 27,
     " Add Shared Responsibility "},
    {Transformation::kRemoveSharedResponsibility, Selection::kSingle, 28,
     " Remove Shared Responsibility "},
    {Transformation::kRotate, Selection::kSingle, 29, " Rotate "},
    {Transformation::kInstallExistingPlugin, Selection::kSingle, 30, " Install Existing Plugin "},
    {Transformation::kRemovePlugin, Selection::kSingle, 31, " Remove Plugin "},
    {Transformation::kBindPluginToStub, Selection::kSingle, 32, " Bind Plugin to Stub "},
    {Transformation::kAddTimestampPoint, Selection::kSingle, 33, " Add Timestamp Point "},
    {Transformation::kDeleteTimestampPoint, Selection::kSingle, 34, " Delete Timestamp Point "},
    {Transformation::kEditTimestampPoint, Selection::kSingle, 35, " Edit Timestamp Point "},
    {Transformation::kEditArrivalCharacteristics, Selection::kSingle, 36,
     " Edit Arrival Characteristics "},
    {Transformation::kEditStartName, Selection::kSingle, 37, " Edit Start Name "},
    {Transformation::kEditTimerCharacteristics, Selection::kSingle, 38,
     " Edit Timer Characteristics "},
    {Transformation::kEditWaitCharacteristics, Selection::kSingle, 39,
     " Edit Wait Characteristics "},
    {Transformation::kEditPathEndName, Selection::kSingle, 40, " Edit Path End Name "},
    {Transformation::kViewResponseTimes, Selection::kSingle, 41, " View Response Times "},
    {Transformation::kImageOfExistingPlugin, Selection::kSingle, 42, " Image of Existing Plugin "},
    {Transformation::kRenamePlugin, Selection::kSingle, 43, " Rename Plugin "},
    {Transformation::kAddGoalTag, Selection::kSingle, 44, " Add Goal Tag "},
    {Transformation::kDeleteGoalTag, Selection::kSingle, 45, " Delete Goal Tag "},
    {Transformation::kRenameGoalTag, Selection::kSingle, 46, " Rename Goal Tag "},
    {Transformation::kImportPluginFromFile, Selection::kSingle, 47, " Import Plugin From File "},
    {Transformation::kAddDirectionArrow, Selection::kSingle, 48, " Add Direction Arrow "},
    {Transformation::kRemoveDirectionArrow, Selection::kSingle, 49, " Remove Direction Arrow "},
    {Transformation::kCenterLabel, Selection::kSingle, 50, " Center Label "},
    {Transformation::kFlushLabel, Selection::kSingle, 51, " Flush Label "},
    {Transformation::kAddTimeoutPath, Selection::kSingle, 52, " Add Timeout Path "},
    {Transformation::kDeleteTimeoutPath, Selection::kSingle, 53, " Delete Timeout Path "},
    {Transformation::kEditForkSpecification, Selection::kSingle, 54, " Edit Fork Specification "},
    {Transformation::kTransferRootMap, Selection::kSingle, 55, " Transfer Root Map "},
    {Transformation::kGenerateAllMscPaths, Selection::kSingle, 56, " Generate All MSC Paths "},
    {Transformation::kAddLoop, Selection::kSingle, 57, " Add Loop "},
    {Transformation::kEditLoopCharacteristics, Selection::kSingle, 58,
     " Edit Loop Characteristics "},
    {Transformation::kDeleteLoop, Selection::kSingle, 59, " Delete Loop "},
    {Transformation::kFollowPathInSubmap, Selection::kSingle, 60, " Follow Path In Submap "},
    {Transformation::kFollowPathInParentMap, Selection::kSingle, 61, " Follow Path In Parent Map "},
    {Transformation::kListBoundParentMaps, Selection::kSingle, 62, " List Bound Parent Maps "},
    // No transformation has ever had the single-selection code 63.
    {Transformation::kListScenarios, Selection::kSingle, 64, " List Scenarios "},
    {Transformation::kEditLogicalGuardCondition, Selection::kSingle, 65,
     " Edit Logical Guard Condition "},

    {Transformation::kAndJoin, Selection::kDouble, 0, " And Join "},
    {Transformation::kOrJoin, Selection::kDouble, 1, " Or Join "},
    {Transformation::kJoinWithStub, Selection::kDouble, 2, " Join With Stub "},
    {Transformation::kMerge, Selection::kDouble, 3, " Merge "},
    {Transformation::kConnect, Selection::kDouble, 4, " Connect "},
    {Transformation::kDisconnect, Selection::kDouble, 5, " Disconnect "},
    {Transformation::kSynchronizePath, Selection::kDouble, 6, " Synchronize Path "},
    {Transformation::kCreateResponseTimeRequirement, Selection::kDouble, 7,
     " Create Response Time Requirement "},
    {Transformation::kEditResponseTimeRequirement, Selection::kDouble, 8,
     " Edit Response Time Requirement "},
    {Transformation::kDeleteResponseTimeRequirement, Selection::kDouble, 9,
     " Delete Response Time Requirement "},
    {Transformation::kCreateGoal, Selection::kDouble, 10, " Create Goal "},
    {Transformation::kEditGoal, Selection::kDouble, 11, " Edit Goal "},
};

inline constexpr std::size_t kTransformationCount =
    sizeof kTransformationTable / sizeof kTransformationTable[0];

constexpr const TransformationEntry& EntryOf(Transformation transformation) {
  return kTransformationTable[static_cast<std::size_t>(transformation)];
}

constexpr Selection SelectionOf(Transformation transformation) {
  return EntryOf(transformation).selection;
}

constexpr const char* MenuText(Transformation transformation) {
  return EntryOf(transformation).menu_text;
}

// Writes the menu text without its blanks, for diagnostics.
std::ostream& operator<<(std::ostream& out, Transformation transformation);

namespace transformation_table_checks {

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

}  // namespace transformation_table_checks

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
