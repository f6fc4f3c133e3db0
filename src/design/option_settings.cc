/*
 * Turns an Options menu value into its table entry and from there into a change of a global
 * setting. ChooseOption writes the settings, OptionMarked reads them back, and ResetOptionSettings
 * returns them to the table's initial marks, so no current mark is stored here. EntryOfValue stops
 * values outside the table, and the entry's kind then picks the branch. Since the settings are
 * globals, a change made elsewhere shows at the next OptionMarked call.
 */
#include "design/option_settings.h"

#include "design/editor_globals.h"
#include "display/canvas_state.h"

namespace {

// An entry's position is its identity: inserting, removing or moving one shifts the values after
// it, so the OptionToggle numbers and the two first-item constants below must change along with
// it. Exactly one entry of each radio group is marked.
const OptionEntry kEntries[] = {
    {"Show Data Points", "#D#d", OptionEntryKind::kToggle, true},
    {"Automatic Map Scaling", "#S#s", OptionEntryKind::kToggle, false},
    {"Show Path Labels", "#L#l", OptionEntryKind::kToggle, false},
    {"Show Enclosing Warnings", "#W#w", OptionEntryKind::kToggle, true},
    {"Show Unavailable Transformations", "#U#u", OptionEntryKind::kToggle, false},
    {"Show Complete Pathname", "#P#p", OptionEntryKind::kToggle, false},
    {"Large Selection Radius", "#R#r", OptionEntryKind::kToggle, false},
    {"Show Stub I/O", "#I#i", OptionEntryKind::kToggle, true},
    {"Specify (Display) Spline Detail", nullptr, OptionEntryKind::kSubmenu, false},
    {"High (Printout) Resolution", nullptr, OptionEntryKind::kSplineDetail, true},
    {"Medium Resolution", nullptr, OptionEntryKind::kSplineDetail, false},
    {"Low Resolution", nullptr, OptionEntryKind::kSplineDetail, false},
    {"Straight Line Segments", nullptr, OptionEntryKind::kSplineDetail, false},
    {nullptr, nullptr, OptionEntryKind::kSubmenuEnd, false},
    {"Autosave Interval", nullptr, OptionEntryKind::kSubmenu, false},
    {"5", nullptr, OptionEntryKind::kAutosave, false},
    {"10", nullptr, OptionEntryKind::kAutosave, true},
    {"20", nullptr, OptionEntryKind::kAutosave, false},
    {"30", nullptr, OptionEntryKind::kAutosave, false},
    {"Every Change", nullptr, OptionEntryKind::kAutosave, false},
    {"Disable Autosave", nullptr, OptionEntryKind::kAutosave, false},
    {nullptr, nullptr, OptionEntryKind::kSubmenuEnd, false},
};

constexpr int kEntryCount = static_cast<int>(sizeof kEntries / sizeof kEntries[0]);

// Values of the first radio item of each submenu.
constexpr int kFirstSplineDetailItem = 10;
constexpr int kFirstAutosaveItem = 16;

// Runs parallel to the four spline detail entries: item 10 gives index 0 and 0.05, item 13 gives
// index 3 and 1.0.
const float kSplineDetails[] = {0.05f, 0.25f, 0.5f, 1.0f};
// The same scheme for items 16 to 21, so item 20, "Every Change", gives 1 and item 21, "Disable
// Autosave", gives 1000.
const int kAutosaveIntervals[] = {5, 10, 20, 30, 1, 1000};

const OptionEntry* EntryOfValue(int value) {
  if (value < 1 || value > kEntryCount) return nullptr;
  return &kEntries[value - 1];
}

// Returns null for kOptionLargeSelectionRadius, whose setting is one of two radii and not a 0 or 1
// flag; callers handle that value first.
int* ToggleSetting(int value) {
  switch (value) {
    case kOptionShowDataPoints:
      return &gShowDataPoints;
    case kOptionAutomaticMapScaling:
      return &gAutomaticMapScaling;
    case kOptionShowPathLabels:
      return &gShowPathLabels;
    case kOptionShowEnclosingWarnings:
      return &gShowEnclosingWarnings;
    case kOptionShowUnavailableTransformations:
      return &gShowUnavailableTransformations;
    case kOptionShowCompletePathname:
      return &gShowCompletePathname;
    case kOptionShowStubIO:
      return &gShowStubIO;
    default:
      return nullptr;
  }
}

}  // namespace

const OptionEntry* OptionEntries() { return kEntries; }

std::size_t OptionEntryCount() { return static_cast<std::size_t>(kEntryCount); }

float SplineDetailOfItem(int value) {
  const OptionEntry* entry = EntryOfValue(value);
  // The kind check also keeps the index in range: only items 10 to 13 pass, so the subtraction
  // gives 0 to 3.
  if (entry == nullptr || entry->kind != OptionEntryKind::kSplineDetail) return 0.0f;
  return kSplineDetails[value - kFirstSplineDetailItem];
}

int AutosaveIntervalOfItem(int value) {
  const OptionEntry* entry = EntryOfValue(value);
  if (entry == nullptr || entry->kind != OptionEntryKind::kAutosave) return 0;
  return kAutosaveIntervals[value - kFirstAutosaveItem];
}

OptionEffect ChooseOption(int value) {
  const OptionEntry* entry = EntryOfValue(value);
  if (entry == nullptr) return OptionEffect::kNothing;
  switch (entry->kind) {
    case OptionEntryKind::kToggle:
      if (value == kOptionLargeSelectionRadius) {
        gSelectionRadius = gSelectionRadius == kSelectionRadiusSmall ? kSelectionRadiusLarge
                                                                     : kSelectionRadiusSmall;
        return OptionEffect::kRedraw;
      }
      if (int* setting = ToggleSetting(value)) *setting = *setting != 0 ? 0 : 1;
      // The full path only changes the title; nothing on the canvas depends on it.
      return value == kOptionShowCompletePathname ? OptionEffect::kRetitle : OptionEffect::kRedraw;
    case OptionEntryKind::kSplineDetail:
      // Both variables take the step, but the marks compare with gSplineDetailSetting alone.
      gSplineDetail = gSplineDetailSetting = SplineDetailOfItem(value);
      return OptionEffect::kRedraw;
    case OptionEntryKind::kAutosave:
      gAutosaveInterval = AutosaveIntervalOfItem(value);
      return OptionEffect::kNothing;
    default:
      return OptionEffect::kNothing;
  }
}

bool OptionMarked(int value) {
  const OptionEntry* entry = EntryOfValue(value);
  if (entry == nullptr) return false;
  switch (entry->kind) {
    case OptionEntryKind::kToggle:
      if (value == kOptionLargeSelectionRadius) return gSelectionRadius == kSelectionRadiusLarge;
      // There is no null check here: each toggle other than the selection radius must have a case
      // in ToggleSetting, so a new toggle needs one too.
      return *ToggleSetting(value) != 0;
    case OptionEntryKind::kSplineDetail:
      // Exact comparison of floats works because ChooseOption and ResetOptionSettings store the
      // very value that SplineDetailOfItem returns.
      return gSplineDetailSetting == SplineDetailOfItem(value);
    case OptionEntryKind::kAutosave:
      return gAutosaveInterval == AutosaveIntervalOfItem(value);
    default:
      return false;
  }
}

void ResetOptionSettings() {
  for (int value = 1; value <= kEntryCount; ++value) {
    const OptionEntry& entry = kEntries[value - 1];
    switch (entry.kind) {
      case OptionEntryKind::kToggle:
        if (value == kOptionLargeSelectionRadius)
          gSelectionRadius = entry.marked ? kSelectionRadiusLarge : kSelectionRadiusSmall;
        else if (int* setting = ToggleSetting(value))
          *setting = entry.marked ? 1 : 0;
        break;
      case OptionEntryKind::kSplineDetail:
        // Unmarked radio items are skipped, or the last item of the group would overwrite the
        // default. Item 10 sets 0.05 and, in the case below, item 17 sets an interval of 10.
        if (entry.marked) gSplineDetail = gSplineDetailSetting = SplineDetailOfItem(value);
        break;
      case OptionEntryKind::kAutosave:
        if (entry.marked) gAutosaveInterval = AutosaveIntervalOfItem(value);
        break;
      default:
        break;
    }
  }
}
