/*
 * Walks the editor's stack of levels, on which a top map lies at level 0 and each plug-in map
 * entered goes one level deeper. GoBack and GoForward move the shown level within the stack, while
 * entering a map, choosing one or deleting one may change the stack itself. The recording window
 * holds the lines of the hierarchy browser, which have to match the stack after each step. Further
 * tests cover the display-only and UCM set modes, the prompts for map names, and the rubber band.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "editor_fixture.h"
#include "support/recording_presentation.h"

// Entering plug-in maps here uses no stub: the stub only names the level in the browser and
// chooses the binding to highlight.
class NavigationTest : public EditorTest {
 protected:
  // A root map at level 0 and plug-in maps entered one below the other, up to `levels`.
  std::vector<Map*> Descend(int levels) {
    // The index in the returned vector is the level of the map, so maps[2] is the one shown at
    // level 2. The deepest map is current on return.
    std::vector<Map*> maps = {new Map("top", kRootMap)};
    editor_->SetMap(maps[0]);
    for (int level = 1; level <= levels; ++level) {
      maps.push_back(new Map(("sub" + std::to_string(level)).c_str(), kPluginMap));
      editor_->EnterSubmap(maps.back(), nullptr, nullptr);
    }
    return maps;
  }
};

TEST_F(NavigationTest, LevelLinesNameTheMapsAndKeepTheirColumns) {
  Descend(10);
  ASSERT_EQ(window_.hierarchy.size(), 11u);
  // The level number fills four columns, so the names line up at one digit and at two. No stub was
  // given, hence the empty brackets.
  EXPECT_EQ(window_.hierarchy[0], "0   top");
  EXPECT_EQ(window_.hierarchy[1], "1   sub1 () []");
  EXPECT_EQ(window_.hierarchy[9], "9   sub9 () []");
  EXPECT_EQ(window_.hierarchy[10], "10  sub10 () []");
}

TEST_F(NavigationTest, APluginTopMapMarksItsLevelLines) {
  Map* top = new Map("p", kPluginMap);
  editor_->SetMap(top);
  editor_->EnterSubmap(new Map("q", kPluginMap), nullptr, nullptr);
  // When the top map is itself a plug-in, the lines count from N instead of 0, so the next level
  // reads N+1.
  EXPECT_EQ(window_.hierarchy, (std::vector<std::string>{"N       p (Plugin)", "N+1   q () []"}));
}

TEST_F(NavigationTest, AtMostOneHundredLevels) {
  // Levels 0 to 99 make one hundred, so the stack is exactly full here.
  std::vector<Map*> maps = Descend(kMaxNavigationLevel);
  ASSERT_EQ(editor_->ShownLevel(), 99);
  Map* extra = new Map("extra", kPluginMap);
  // Earlier calls are dropped so that the count below covers only the refused entry.
  Script().Reset();
  editor_->EnterSubmap(extra, nullptr, nullptr);
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_NE(Script().LastCall("ShowAlert").find("Maximum hierarchy levels reached"),
            std::string::npos);
  // The refusal happens before anything moves: level and current map are as they were.
  EXPECT_EQ(editor_->ShownLevel(), 99);
  EXPECT_EQ(editor_->CurrentMap(), maps.back());
}

TEST_F(NavigationTest, EnteringCutsTheForwardHistory) {
  std::vector<Map*> maps = Descend(5);
  // Three steps back lead from level 5 to level 2, with levels 3 to 5 still there to go forward
  // to.
  editor_->GoBack();
  editor_->GoBack();
  editor_->GoBack();
  ASSERT_EQ(editor_->ShownLevel(), 2);
  ASSERT_EQ(editor_->DeepestLevel(), 5);
  // The map that was at level 5 is entered at level 3. It overwrites that level, and levels 4 and
  // 5 are dropped because they no longer follow from what is shown.
  editor_->EnterSubmap(maps[5], nullptr, nullptr);
  EXPECT_EQ(editor_->ShownLevel(), 3);
  EXPECT_EQ(editor_->DeepestLevel(), 3);
  EXPECT_EQ(editor_->LevelMap(3), maps[5]);
  EXPECT_EQ(editor_->LevelMap(4), nullptr);
}

TEST_F(NavigationTest, ChoosingTheParentMapGoesBackAndKeepsTheForwardHistory) {
  std::vector<Map*> maps = Descend(4);
  editor_->GoBack();
  ASSERT_EQ(editor_->ShownLevel(), 3);
  // The chosen map is the one directly above the shown level, so this acts as a step back.
  // Treating it as a fresh start would put it at level 0 and lose levels 3 and 4.
  editor_->SetMap(maps[2]);
  EXPECT_EQ(editor_->ShownLevel(), 2);
  EXPECT_EQ(editor_->CurrentMap(), maps[2]);
  editor_->GoForward();
  editor_->GoForward();
  EXPECT_EQ(editor_->ShownLevel(), 4);
  EXPECT_EQ(editor_->CurrentMap(), maps[4]);
  editor_->GoForward();  // no further history
  EXPECT_EQ(editor_->ShownLevel(), 4);
}

TEST_F(NavigationTest, RenamingAMapRebuildsItsLevelLine) {
  std::vector<Map*> maps = Descend(2);
  // Level 1 is shown now, so one renamed map lies above it and the other in the forward history.
  // Both lines have to be rebuilt.
  editor_->GoBack();
  editor_->RenameMap(maps[0], "renamed");
  editor_->RenameMap(maps[2], "deeper");
  EXPECT_STREQ(maps[0]->GetName(), "renamed");
  EXPECT_EQ(window_.hierarchy,
            (std::vector<std::string>{"0   renamed", "1   sub1 () []", "2   deeper () []"}));
  EXPECT_EQ(window_.hierarchy_selected, 2);
}

TEST_F(NavigationTest, DestroyingAMapCutsTheLevelsFromIt) {
  std::vector<Map*> maps = Descend(3);
  editor_->GoBack();
  editor_->GoBack();
  // The deleted map lies at level 2, beyond the shown level. Level 3 goes too, although its map
  // still exists, since it was reached through the deleted one.
  delete maps[2];
  EXPECT_EQ(editor_->DeepestLevel(), 1);
  EXPECT_EQ(editor_->ShownLevel(), 1);
  EXPECT_EQ(editor_->LevelMap(2), nullptr);
  EXPECT_EQ(editor_->CurrentMap(), maps[1]);
  EXPECT_EQ(window_.hierarchy, (std::vector<std::string>{"0   top", "1   sub1 () []"}));
}

TEST_F(NavigationTest, DisplayOnlyModeComesBackToTheNavigation) {
  std::vector<Map*> maps = Descend(1);
  Map* side = new Map("side", kRootMap);
  editor_->DisplayMapOnly(side);
  EXPECT_EQ(editor_->CurrentMap(), side);
  EXPECT_EQ(window_.navigation_mode, "Display Only Mode");
  // The browser shows a single line for the side map, in place of the stack's lines.
  EXPECT_EQ(window_.hierarchy, std::vector<std::string>{"0   side"});
  EXPECT_EQ(editor_->ShownLevel(), 1);  // the stack is left as it was
  editor_->RestoreFromDisplayOnly();
  EXPECT_EQ(editor_->CurrentMap(), maps[1]);
  EXPECT_EQ(editor_->DisplayOnlyMap(), nullptr);
  EXPECT_EQ(window_.navigation_mode, "Full UCM Design Navigation");
  EXPECT_EQ(window_.hierarchy.size(), 2u);

  // Back at level 0 with level 1 to go forward to: the list comes back with level 0 chosen.
  editor_->GoBack();
  editor_->DisplayMapOnly(side);
  editor_->RestoreFromDisplayOnly();
  EXPECT_EQ(editor_->CurrentMap(), maps[0]);
  EXPECT_EQ(window_.hierarchy.size(), 2u);
  EXPECT_EQ(window_.hierarchy_selected, 1);
}

TEST_F(NavigationTest, MapNamePromptRejectsEmptyAndTakenNames) {
  new Map("taken", kRootMap);
  new Map("mine", kRootMap);
  // The empty and the taken name each bring an alert and a new prompt, so the third answer is the
  // one returned. The last alert is the one about "taken".
  Script().QueueInputText(true, "");
  Script().QueueInputText(true, "taken");
  Script().QueueInputText(true, "fresh");
  EXPECT_EQ(editor_->RequestUniqueMapName("Name?", "mine"), "fresh");
  EXPECT_EQ(Script().CountOf("ShowAlert"), 2);
  EXPECT_NE(Script().LastCall("ShowAlert").find("The name \"taken\""), std::string::npos);

  // Keeping the present name gives an empty result just as cancelling does, so a caller can take
  // empty to mean that nothing is to be changed.
  Script().QueueInputText(true, "mine");
  EXPECT_EQ(editor_->RequestUniqueMapName("Name?", "mine"), "");
  Script().QueueInputText(false);
  EXPECT_EQ(editor_->RequestUniqueMapName("Name?", "mine"), "");
}

TEST_F(NavigationTest, NewRootMapsAreOfferedRootThenTheFirstFreeNumber) {
  Script().QueueInputText(true, "root");
  ASSERT_EQ(editor_->CreateNewRootMap(), 1);
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the name of the new root map.|root)");
  // With "root" and "root2" in use, the next offer is "root3". The offer depends on the names that
  // exist, whichever way the maps were made.
  new Map("root2", kRootMap);
  Script().QueueInputText(true, "root3");
  ASSERT_EQ(editor_->CreateNewRootMap(), 1);
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the name of the new root map.|root3)");
  EXPECT_STREQ(editor_->CurrentMap()->GetName(), "root3");
  EXPECT_EQ(editor_->ShownLevel(), 0);
  // Cancelling returns 0 and makes no map, so the count stays at the three made above.
  Script().QueueInputText(false);
  EXPECT_EQ(editor_->CreateNewRootMap(), 0);
  EXPECT_EQ(editor_->GetMaps()->Size(), 3);
}

TEST_F(NavigationTest, UcmSetModeAndBack) {
  Map* primary = new Map("primary", kRootMap);
  auto* set = new UcmSet("chosen", primary, nullptr);
  UcmSet::InsertSorted(set);
  editor_->SetUcmSet(set, true);
  EXPECT_EQ(editor_->CurrentMap(), primary);
  EXPECT_TRUE(window_.Saw("EnableRestoreNavigation(1)"));
  // The editor still points at the set, so its destruction has to clear that pointer; the next new
  // map would otherwise be offered to freed memory.
  delete set;  // deleted by its dialog while chosen
  EXPECT_EQ(editor_->GetUcmSet(), nullptr);
  new Map("later", kRootMap);  // must not touch the deleted set
  editor_->SetUcmSet(nullptr, true);
  EXPECT_EQ(window_.navigation_mode, "Full UCM Design Navigation");
}

TEST_F(NavigationTest, ARubberBandIsDrawnByOneRedrawOnly) {
  editor_->SetMap(new Map("m", kRootMap));
  RecordingPresentation presentation;
  // Two opposite corners are given, and the band is drawn as the polygon of all four. The line
  // style is set back to 0 so that later drawing is not affected.
  editor_->SetRubberBand(0.1f, 0.2f, 0.3f, 0.4f);
  editor_->Draw(&presentation);
  EXPECT_EQ(
      presentation.Calls(),
      (std::vector<std::string>{"SetLineStyle(2)",
                                "DrawPoly((0.100,0.200),(0.300,0.200),(0.300,0.400),(0.100,0.400))",
                                "SetLineStyle(0)"}));
  presentation.ClearCalls();
  // Drawing consumed the band. The map itself is empty, so a second redraw has nothing to record.
  editor_->Draw(&presentation);
  EXPECT_TRUE(presentation.Calls().empty());
}
