// Select Map, Select Root Map for Transfer and the parent maps dialog on a real design: what they
// list, which buttons each chosen line offers, and what Install, Delete Map, Rename and the
// convert button do to the design and the navigation.
#include "controllers/map_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "paths/path_ends_fixture.h"
#include "paths/stub.h"
#include "support/cltn_items.h"

namespace {

constexpr int kRootMapItem = 1;
constexpr int kPluginMapItem = 2;

class MapSelectionTest : public PathEndsTest {
 protected:
  void SetUp() override {
    PathEndsTest::SetUp();
    gDisplayManager->SetMap(map_);  // "root", at level 0
    Select().SetCloser([this] { ++closed_; });
    Parents().SetCloser([this] { ++closed_; });
    Script().Reset();
  }
  void TearDown() override {
    Select().SetCloser(nullptr);
    Parents().SetCloser(nullptr);
    PathEndsTest::TearDown();
  }

  static SelectMapDialog& Select() { return TheSelectMapDialog(); }
  static ParentMapsDialog& Parents() { return TheParentMapsDialog(); }
  static const SelectMapFields& Shown() { return Select().Fields(); }

  // A stub named `name` on a new path of the root map, at height y.
  Stub* AddStub(float y, const char* name) {
    DrawnPath drawn = Draw(y, name);
    gDisplayManager->SetCurrentPath(drawn.path);
    EXPECT_EQ(drawn.point->Perform(Transformation::kAddStub, true), Applicability::kYes);
    auto* stub = static_cast<Stub*>(drawn.start->NextEdge()->NextEdge());
    stub->SetName(name);
    return stub;
  }

  static std::vector<Map*> Maps() { return Items(*gDisplayManager->GetMaps()); }

  // The buttons the chosen line offers: Install, Rename, Delete Map, convert.
  static std::vector<bool> Buttons() {
    return {Shown().install_active, Shown().rename_active, Shown().delete_active,
            Shown().convert_active};
  }

  int closed_ = 0;
};

TEST_F(MapSelectionTest, ListsTheRootOrThePluginMapsAndMarksThoseNoStubHolds) {
  new Map("Root2", kRootMap);
  Map* held = new Map("held", kPluginMap);
  new Map("loose", kPluginMap);
  AddStub(0.3f, "s")->InstallPlugin(held);

  Select().Open(nullptr);
  EXPECT_EQ(Shown().title, "Select Map");
  EXPECT_TRUE(Shown().map_type_active);
  EXPECT_EQ(Shown().lines, (std::vector<std::string>{"Root2", "root"}));
  // Opened at the current map, its line chosen with what may be done with it.
  EXPECT_EQ(Shown().top_line, 2);
  EXPECT_EQ(Shown().selected_line, 2);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Shown().map_name, "");
  EXPECT_EQ(Shown().convert_label, "Convert To Plugin");
  // The first click on it shows its name; a name typed then stays through another click on it.
  Select().LineChosen(2);
  EXPECT_EQ(Shown().map_name, "root");
  Select().MapNameTyped("Ro");
  Select().LineChosen(2);
  EXPECT_EQ(Shown().map_name, "Ro");
  // Install shows the chosen map at once.
  Select().Install();
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(gDisplayManager->CurrentMap(), map_);
  Select().Open(nullptr);

  Select().MapTypeChosen(kPluginMapItem);
  EXPECT_EQ(Shown().lines, (std::vector<std::string>{"held", "@C10loose (unreferenced)"}));
  EXPECT_EQ(Shown().convert_label, "Convert To Root");
  // No plug-in map is current: none chosen, no button offered.
  EXPECT_EQ(Shown().selected_line, 0);
  EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false, false}));
  Select().Cancel();
  EXPECT_EQ(closed_, 2);

  // The kind shown stays from one opening to the next.
  Select().Open(nullptr);
  EXPECT_EQ(Shown().map_type_item, kPluginMapItem);
  EXPECT_EQ(Shown().lines.size(), 2u);
}

TEST_F(MapSelectionTest, EachLineOffersWhatMayBeDoneWithItsMap) {
  Map* held = new Map("held", kPluginMap);
  Map* loose = new Map("loose", kPluginMap);
  AddStub(0.3f, "s")->InstallPlugin(held);
  const struct {
    const char* name;
    int item;
    int line;
    std::vector<bool> buttons;
  } cases[] = {
      {"the only root map", kRootMapItem, 1, {true, true, false, false}},
      {"a plug-in map a stub holds", kPluginMapItem, 1, {true, true, false, true}},
      {"a plug-in map no stub holds", kPluginMapItem, 2, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Select().Open(nullptr);
    Select().MapTypeChosen(c.item);
    Select().LineChosen(c.line);
    EXPECT_EQ(Buttons(), c.buttons);
    EXPECT_EQ(Shown().map_name, Select().Listed()[static_cast<std::size_t>(c.line - 1)]->GetName());
    // What a greyed button would do does not happen.
    if (!c.buttons[2]) Select().DeleteMap();
    if (!c.buttons[3]) Select().Convert();
    Select().Cancel();
  }
  EXPECT_EQ(Maps(), (std::vector<Map*>{held, loose, map_}));
  EXPECT_TRUE(held->IsPluginMap());
  EXPECT_TRUE(map_->IsRootMap());
}

// A plug-in map converted to a root map is still its stub's plug-in: listed as a root map it
// cannot be deleted (the stub would enter a freed map), nor offered again to the stub for a
// transfer. Once the stub lets it go, it can be deleted.
TEST_F(MapSelectionTest, AMapAStubHoldsStaysWhenListedAsARootMap) {
  Stub* stub = AddStub(0.3f, "s");
  Map* held = new Map("held", kPluginMap);
  stub->InstallPlugin(held);
  Select().Open(nullptr);
  Select().MapTypeChosen(kPluginMapItem);
  Select().LineChosen(1);
  Select().Convert();
  ASSERT_TRUE(held->IsRootMap());

  Select().MapTypeChosen(kRootMapItem);
  ASSERT_EQ(Shown().lines, (std::vector<std::string>{"held", "root"}));
  Select().LineChosen(1);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, true}));
  Select().DeleteMap();
  EXPECT_EQ(Maps(), (std::vector<Map*>{held, map_}));
  EXPECT_TRUE(stub->HasPlugin(held));
  Select().Cancel();

  Select().Open(stub);
  EXPECT_TRUE(Shown().lines.empty());
  Select().Cancel();

  stub->RemovePlugin(held);
  Select().Open(nullptr);
  Select().LineChosen(1);
  EXPECT_TRUE(Shown().delete_active);
  Select().DeleteMap();
  EXPECT_EQ(Maps(), (std::vector<Map*>{map_}));
}

TEST_F(MapSelectionTest, TypingANameScrollsToTheFirstMapThatBeginsWithMostOfIt) {
  new Map("Alpha", kRootMap);
  new Map("Root2", kRootMap);
  Select().Open(nullptr);
  ASSERT_EQ(Shown().lines, (std::vector<std::string>{"Alpha", "Root2", "root"}));
  Select().LineChosen(1);
  const struct {
    const char* typed;
    int top_line;  // 0: stays where it is
  } cases[] = {{"ro", 2}, {"rz", 2}, {"ROOT", 2}, {"root2x", 2}, {"al", 1}, {"", 1}, {"x", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Select().MapNameTyped(c.typed);
    EXPECT_EQ(Shown().top_line, c.top_line);
    EXPECT_EQ(Shown().selected_line, 1);
  }
  // The list reports its chosen line again (a click on it): what was typed stays.
  Select().LineChosen(1);
  EXPECT_EQ(Shown().map_name, "x");
}

TEST(PrefixMatchNoCase, ComparesTheFirstCharactersIgnoringCase) {
  const struct {
    const char* text;
    const char* typed;
    std::size_t n;
    int result;
  } cases[] = {{"Root", "ro", 2, 0}, {"Root", "rx", 2, -1}, {"ab", "AB", 5, 0},
               {"ab", "abc", 3, -1}, {"abc", "ab", 3, -1},  {"x", "y", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + "/" + c.typed);
    EXPECT_EQ(PrefixMatchNoCase(c.text, c.typed, c.n), c.result);
  }
}

TEST_F(MapSelectionTest, InstallShowsTheChosenMapAsANewNavigation) {
  Map* other = new Map("other", kRootMap);
  new Map("loose", kPluginMap);
  Select().Open(nullptr);
  Select().MapTypeChosen(kPluginMapItem);
  Select().Install();  // no line chosen: nothing
  EXPECT_EQ(closed_, 0);
  Select().MapTypeChosen(kRootMapItem);
  EXPECT_EQ(Shown().selected_line, 2);  // root, the map shown
  Select().LineChosen(1);
  Select().Install();
  EXPECT_EQ(closed_, 1);
  EXPECT_EQ(gDisplayManager->CurrentMap(), other);
  EXPECT_EQ(gDisplayManager->TopMap(), other);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);
}

TEST_F(MapSelectionTest, DeletingTheMapAtLevelZeroShowsTheFirstMapLeftInTheList) {
  Map* alpha = new Map("alpha", kRootMap);
  Select().Open(nullptr);
  Select().LineChosen(2);  // root, the map shown
  Select().DeleteMap();
  EXPECT_EQ(Maps(), (std::vector<Map*>{alpha}));
  EXPECT_EQ(gDisplayManager->CurrentMap(), alpha);
  EXPECT_EQ(gDisplayManager->TopMap(), alpha);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
  EXPECT_EQ(Shown().lines, (std::vector<std::string>{"alpha"}));
  // The map shown now is chosen; the last root map is neither deleted nor converted.
  EXPECT_EQ(Shown().selected_line, 1);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(closed_, 0);  // the dialog stays
}

TEST_F(MapSelectionTest, RenameAsksUntilTheNameIsUniqueAndTheListFollowsTheNewOrder) {
  Map* beta = new Map("beta", kRootMap);
  Select().Open(nullptr);
  Select().LineChosen(1);  // beta
  Script().QueueInputText(true, "root");
  Script().QueueInputText(true, "zulu");
  Select().Rename();
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the new name for the map. |beta)");
  EXPECT_EQ(Script().CountOf("ShowAlert"), 1);
  EXPECT_STREQ(beta->GetName(), "zulu");
  EXPECT_EQ(Maps(), (std::vector<Map*>{map_, beta}));
  EXPECT_EQ(Shown().lines, (std::vector<std::string>{"root", "zulu"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(MapSelectionTest, ConvertingMovesTheMapToTheOtherKindAndOutOfTheList) {
  Map* other = new Map("other", kRootMap);
  const int roots = Map::RootMapCount();
  const int plugins = Map::PluginMapCount();
  Select().Open(nullptr);
  Select().LineChosen(1);  // other
  Select().Convert();
  EXPECT_TRUE(other->IsPluginMap());
  EXPECT_EQ(Map::RootMapCount(), roots - 1);
  EXPECT_EQ(Map::PluginMapCount(), plugins + 1);
  EXPECT_EQ(Shown().lines, (std::vector<std::string>{"root"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  Select().MapTypeChosen(kPluginMapItem);
  Select().LineChosen(1);
  Select().Convert();
  EXPECT_TRUE(other->IsRootMap());
  EXPECT_EQ(Map::RootMapCount(), roots);
}

TEST_F(MapSelectionTest, ATransferListsRootMapsOutsideTheStubAndMakesTheChosenOneItsPlugin) {
  Stub* stub = AddStub(0.3f, "s");
  Map* other = new Map("other", kRootMap);
  Select().Open(nullptr);
  Select().MapTypeChosen(kPluginMapItem);
  Select().Cancel();

  Select().Open(stub);
  EXPECT_EQ(Shown().title, "Select Root Map for Transfer");
  EXPECT_FALSE(Shown().map_type_active);
  EXPECT_EQ(Shown().map_type_item, kRootMapItem);
  EXPECT_EQ(Shown().lines, (std::vector<std::string>{"other"}));  // not root, which holds the stub
  Select().LineChosen(1);
  EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false, false}));
  Select().Install();
  EXPECT_TRUE(other->IsPluginMap());
  EXPECT_TRUE(stub->HasPlugin(other));
  EXPECT_EQ(gDisplayManager->CurrentMap(), map_);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

// ==== Parent maps

TEST(ParentMapLine, PutsTheStubNameInColumn24AfterAtLeastFiveBlanks) {
  const struct {
    std::string map;
    std::size_t blanks;
  } cases[] = {{std::string(30, 'm'), 5}, {std::string(10, 'm'), 14}, {"Caf\xC3\xA9", 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    EXPECT_EQ(ParentMapLine(c.map, "stub"), c.map + std::string(c.blanks, ' ') + "stub");
  }
}

TEST_F(MapSelectionTest, ParentMapsListsTheHoldingStubsOrOnlyThoseBoundToThePoint) {
  Stub* first = AddStub(0.3f, "s1");
  Stub* second = AddStub(0.6f, "s2");
  Map* plugin = new Map("plug", kPluginMap);
  gDisplayManager->SetCurrentMap(plugin);
  auto* entry = new Start(false);
  entry->SetName("In");
  gDisplayManager->SetCurrentMap(map_);
  first->InstallPlugin(plugin);
  second->InstallPlugin(plugin);
  second->PrepareBindings(plugin);
  second->BindInput(1, 1);

  const std::string gap(20, ' ');
  Parents().Open(plugin, nullptr);
  EXPECT_EQ(Parents().Fields().title, "Parent Maps of Current Map");
  EXPECT_EQ(Parents().Fields().lines,
            (std::vector<std::string>{"root" + gap + "s1", "root" + gap + "s2"}));
  Parents().Dismiss();

  Parents().Open(plugin, entry);
  EXPECT_EQ(Parents().Fields().title, "Parent Maps Bound to Path Start In");
  EXPECT_EQ(Parents().Fields().lines, (std::vector<std::string>{"root" + gap + "s2"}));
  EXPECT_FALSE(Parents().Fields().install_active);

  gDisplayManager->SetMap(plugin);
  Parents().Install();  // no line chosen: nothing
  EXPECT_EQ(closed_, 1);
  Parents().LineChosen(1);
  EXPECT_TRUE(Parents().Fields().install_active);
  Parents().Install();
  EXPECT_EQ(closed_, 2);
  EXPECT_EQ(gDisplayManager->CurrentMap(), map_);
  EXPECT_EQ(gDisplayManager->TopMap(), map_);
}

}  // namespace
