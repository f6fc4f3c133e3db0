/*
 * Checks the table of option entries against the global settings behind it. An entry is chosen by
 * its value, its place in the table counted from 1; ChooseOption changes the setting and tells
 * what has to be refreshed, and OptionMarked derives the mark from the setting. Toggles flip on
 * their own, while the entries of a submenu exclude one another. The settings are global and there
 * is no fixture, so the tests leave them at their starting values for those that follow.
 */
#include "design/option_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "design/editor_globals.h"
#include "design/editor_reset.h"
#include "display/canvas_state.h"
#include "display/canvas_view.h"

namespace {

// Values start at 1, which leaves 0 free to mean that no entry has this text. Entries without a
// text are skipped before the comparison.
int ValueOf(const std::string& text) {
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
    const char* entry = OptionEntries()[i].text;
    if (entry != nullptr && text == entry) return static_cast<int>(i) + 1;
  }
  return 0;
}

TEST(OptionSettingsTest, EveryInitialMarkMatchesTheStartingSetting) {
  EXPECT_EQ(gSplineDetailSetting, 0.05f);
  EXPECT_EQ(gAutosaveInterval, 10);
  EXPECT_EQ(gSelectionRadius, 0.03f);
  int radio_marks = 0;
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
    const OptionEntry& entry = OptionEntries()[i];
    const int value = static_cast<int>(i) + 1;
    // The table holds the initial mark, OptionMarked works from the live setting; a default
    // changed in only one of the two places shows up here.
    EXPECT_EQ(OptionMarked(value), entry.marked) << (entry.text != nullptr ? entry.text : "(end)");
    // The entries that are not toggles belong to the two submenus, spline detail and autosave,
    // each of which starts with exactly one mark.
    if (entry.marked && entry.kind != OptionEntryKind::kToggle) ++radio_marks;
  }
  EXPECT_EQ(radio_marks, 2);  // one per submenu
  EXPECT_EQ(ValueOf("Show Stub I/O"), kOptionShowStubIO);
  EXPECT_EQ(ValueOf("Large Selection Radius"), kOptionLargeSelectionRadius);
}

TEST(OptionSettingsTest, TogglesFlipTheirSettingAndTheirMarkAlone) {
  struct Case {
    int value;
    int* setting;
    OptionEffect effect;
  };
  // Showing the complete pathname changes only the title, so it is the one toggle here that does
  // not ask for a redraw.
  const Case cases[] = {
      {kOptionShowDataPoints, &gShowDataPoints, OptionEffect::kRedraw},
      {kOptionAutomaticMapScaling, &gAutomaticMapScaling, OptionEffect::kRedraw},
      {kOptionShowPathLabels, &gShowPathLabels, OptionEffect::kRedraw},
      {kOptionShowEnclosingWarnings, &gShowEnclosingWarnings, OptionEffect::kRedraw},
      {kOptionShowUnavailableTransformations, &gShowUnavailableTransformations,
       OptionEffect::kRedraw},
      {kOptionShowCompletePathname, &gShowCompletePathname, OptionEffect::kRetitle},
      {kOptionShowStubIO, &gShowStubIO, OptionEffect::kRedraw},
  };
  for (const Case& c : cases) {
    // The starting value differs between settings, so the expected result is worked out from it
    // and not fixed as 1.
    const int before = *c.setting;
    EXPECT_EQ(ChooseOption(c.value), c.effect) << c.value;
    EXPECT_EQ(*c.setting, before == 0 ? 1 : 0) << c.value;
    EXPECT_EQ(OptionMarked(c.value), *c.setting != 0) << c.value;
    // The other marks are compared with their own settings, which catches a toggle wired to the
    // wrong variable.
    for (const Case& other : cases) {
      if (other.value == c.value) continue;
      EXPECT_EQ(OptionMarked(other.value), *other.setting != 0);
    }
    // A second choice flips the setting back, both as a check and so that the next case starts
    // from the original state.
    ChooseOption(c.value);
    EXPECT_EQ(*c.setting, before) << c.value;
  }
}

TEST(OptionSettingsTest, LargeSelectionRadiusChosenTwiceGoesBackToTheSmallRadius) {
  EXPECT_EQ(ChooseOption(kOptionLargeSelectionRadius), OptionEffect::kRedraw);
  EXPECT_EQ(gSelectionRadius, 0.044f);
  EXPECT_TRUE(OptionMarked(kOptionLargeSelectionRadius));
  // This entry acts as a toggle between two radii, 0.03 and 0.044, so its mark depends on the
  // radius and not on a flag of its own.
  ChooseOption(kOptionLargeSelectionRadius);
  EXPECT_EQ(gSelectionRadius, 0.03f);
  EXPECT_FALSE(OptionMarked(kOptionLargeSelectionRadius));
  EXPECT_TRUE(OptionMarked(kOptionShowDataPoints));
}

TEST(OptionSettingsTest, SubmenuItemsSetTheirValueAndBecomeTheOnlyMarkedOne) {
  struct Case {
    const char* text;
    float detail;
    int interval;
  };
  // Each case fills only the column of its submenu and leaves 0 in the other. The order matters:
  // "High (Printout) Resolution" and "10" come last in their groups because they are the starting
  // values that later tests expect.
  const Case cases[] = {
      {"Straight Line Segments", 1.0f, 0},
      {"Low Resolution", 0.5f, 0},
      {"Medium Resolution", 0.25f, 0},
      {"High (Printout) Resolution", 0.05f, 0},
      {"Disable Autosave", 0, 1000},
      {"Every Change", 0, 1},
      {"30", 0, 30},
      {"20", 0, 20},
      {"5", 0, 5},
      {"10", 0, 10},
  };
  for (const Case& c : cases) {
    const int value = ValueOf(c.text);
    ASSERT_NE(value, 0) << c.text;
    // The value counts from 1 and the table from 0, hence the subtraction. The kind then decides
    // which of the two columns is compared.
    const OptionEntryKind kind = OptionEntries()[value - 1].kind;
    ChooseOption(value);
    if (kind == OptionEntryKind::kSplineDetail) {
      // The choice has to reach both the detail in use and the stored setting.
      EXPECT_EQ(gSplineDetail, c.detail) << c.text;
      EXPECT_EQ(gSplineDetailSetting, c.detail) << c.text;
    } else {
      EXPECT_EQ(gAutosaveInterval, c.interval) << c.text;
    }
    for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
      // Marks are exclusive only within one submenu, so entries of the other kinds are passed
      // over.
      if (OptionEntries()[i].kind != kind) continue;
      EXPECT_EQ(OptionMarked(static_cast<int>(i) + 1), static_cast<int>(i) + 1 == value) << c.text;
    }
  }
}

TEST(OptionSettingsTest, ValuesOutsideTheChoosableEntriesChangeNothing) {
  // The list goes below the first value, far beyond the table, and to some values in between.
  // These must be refused without touching a setting.
  for (int value : {0, -1, 9, 14, 15, 22, 23, 1000}) {
    EXPECT_EQ(ChooseOption(value), OptionEffect::kNothing) << value;
    EXPECT_FALSE(OptionMarked(value)) << value;
  }
  // These starting values also rely on the earlier tests having put back what they changed.
  EXPECT_EQ(gSplineDetailSetting, 0.05f);
  EXPECT_EQ(gAutosaveInterval, 10);
  EXPECT_EQ(gShowDataPoints, 1);
}

// The choices of one run do not reach the next: the settings' reset brings back every mark of
// the table, full editing, coupled resizing and 100 %.
TEST(OptionSettingsTest, TheSettingsResetBringsBackEveryInitialMark) {
  // "Show Data Points" starts marked, so choosing it turns it off, while the other choices move
  // their settings away from the start. Without such changes the checks after the reset would
  // prove nothing.
  for (const char* text : {"Show Data Points", "Show Path Labels", "Large Selection Radius",
                           "Low Resolution", "Every Change"})
    ChooseOption(ValueOf(text));
  // These settings have no entry in the option table, so the loop over the marks cannot notice
  // them and they are checked one by one below.
  gFixComponents = gFixAllPositions = true;
  gDecoupleResizing = 1;
  SetZoom(kFitMapItem);

  ResetEditorSettings();
  for (std::size_t i = 0; i < OptionEntryCount(); ++i) {
    const OptionEntry& entry = OptionEntries()[i];
    EXPECT_EQ(OptionMarked(static_cast<int>(i) + 1), entry.marked)
        << (entry.text != nullptr ? entry.text : "(end)");
  }
  EXPECT_EQ(gSplineDetail, 0.05f);
  EXPECT_FALSE(gFixComponents);
  EXPECT_FALSE(gFixAllPositions);
  EXPECT_EQ(gDecoupleResizing, 0);
  EXPECT_FALSE(gFitMap);
  // Leaving the fit mode is not enough: the scale and the chosen zoom item have to return
  // together, or the menu would show a zoom that is not in use.
  EXPECT_EQ(gScale, 1.0f);
  EXPECT_EQ(gZoomItem, 5);
}

}  // namespace
