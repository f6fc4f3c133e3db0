// The Options menu: its entries as one table, and what choosing an entry does to the
// process-wide settings (editor_globals.h, canvas_state.h).
//
// The table is in the toolkit's pop-up entry order: an entry's value is its index plus 1, and
// the entries that open and close a submenu count too. The main window turns the table into its
// menu and asks OptionMarked for each item's mark after every choice, so a mark always shows the
// setting it stands for.
#ifndef TARVIK_DESIGN_OPTION_SETTINGS_H
#define TARVIK_DESIGN_OPTION_SETTINGS_H

#include <cstddef>

enum class OptionEntryKind {
  kToggle,        // check box of its own
  kSubmenu,       // opens a submenu that lasts up to the next kSubmenuEnd
  kSplineDetail,  // one of the spline detail submenu's radio items
  kAutosave,      // one of the autosave interval submenu's radio items
  kSubmenuEnd,
};

struct OptionEntry {
  const char* text;      // null for kSubmenuEnd
  const char* shortcut;  // toolkit shortcut string, or null
  OptionEntryKind kind;
  bool marked;  // initial mark
};

// The table, without the terminating entry the toolkit needs.
const OptionEntry* OptionEntries();
std::size_t OptionEntryCount();

// Entry values (index + 1) of the toggles, in menu order.
enum OptionToggle : int {
  kOptionShowDataPoints = 1,
  kOptionAutomaticMapScaling = 2,
  kOptionShowPathLabels = 3,
  kOptionShowEnclosingWarnings = 4,
  kOptionShowUnavailableTransformations = 5,
  kOptionShowCompletePathname = 6,
  kOptionLargeSelectionRadius = 7,
  kOptionShowStubIO = 8,
};

// What the window has to do after a choice.
enum class OptionEffect { kNothing, kRedraw, kRetitle };

// Carries out the choice of the entry with that value; values that are no choosable entry do
// nothing.
OptionEffect ChooseOption(int value);

// Whether the entry with that value shows a mark for the current settings.
bool OptionMarked(int value);

// Every setting of the menu back to the mark its entry has in the table.
void ResetOptionSettings();

// The spline detail step and the autosave interval each radio item stands for.
float SplineDetailOfItem(int value);
int AutosaveIntervalOfItem(int value);

#endif
