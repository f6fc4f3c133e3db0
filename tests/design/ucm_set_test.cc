/*
 * Checks how a UCM set holds its maps, and how the one list of sets shared by the program is
 * ordered, saved, reported and reflected in the menu. Membership is recorded on both sides, in the
 * set's list for the map's kind and in the map's own list of sets, so the tests change or delete
 * either side and look at the other. Constructing a set does not list it; only InsertSorted does,
 * which is why tests of a single set can use a local one. Saved and reported text goes to a
 * captured file and is compared with the expected text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/display_manager.h"
#include "design/map.h"
#include "design/ucm_set.h"
#include "editor_fixture.h"
#include "output/report_text.h"
#include "seam/editor_window.h"
#include "support/captured_file.h"
#include "support/cltn_items.h"

namespace {

// Notes the state of the Maps menu's two UCM-set items.
class SetItemsWindow : public RecordingWindow {
 public:
  // Keeps the whole history of calls, not just the last state, so a test can also see that a
  // change made no call.
  void EnableUcmSetItems(bool enabled) override { states.push_back(enabled); }
  std::vector<bool> states;
};

class UcmSetTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Comes after the base set-up so that a window installed there cannot displace this one. The
    // window is a member of the fixture and so outlives the test body that triggers its calls.
    SetEditorWindow(&items_window_);
  }

  // Gives the names in list order, so comparing the result checks the sorting as well as the
  // membership.
  static std::vector<std::string> MemberNames(UcmSet* set, int kind) {
    std::vector<std::string> names;
    for (UcmSetElement* element : Items(*set->MemberList(kind)))
      names.push_back(element->GetMap()->GetName());
    return names;
  }

  static std::vector<std::string> SetNames() {
    std::vector<std::string> names;
    for (UcmSet* set : Items(*UcmSet::AllSets())) names.push_back(set->GetName());
    return names;
  }

  // The map's id as the design file writes it: id 7 gives "m7". The expected texts are built with
  // it because ids are given out at run time.
  static std::string M(Map* map) { return "m" + std::to_string(map->Id()); }

  SetItemsWindow items_window_;
};

}  // namespace

TEST_F(UcmSetTest, MembersStaySortedByMapNameInTheListOfTheirKind) {
  Map* b = new Map("b", kRootMap);
  Map* a = new Map("a", kRootMap);
  Map* c = new Map("c", kRootMap);
  Map* plug = new Map("plug", kPluginMap);
  UcmSet set("set", nullptr, nullptr);
  for (Map* map : {b, a, c, plug}) set.AddMap(map, nullptr);
  EXPECT_EQ(MemberNames(&set, kRootMap), std::vector<std::string>({"a", "b", "c"}));
  EXPECT_EQ(MemberNames(&set, kPluginMap), std::vector<std::string>({"plug"}));
  EXPECT_EQ(Items(*c->UcmSets()), std::vector<UcmSet*>({&set}));

  // Renaming the map is enough to move it in the set, with no call on the set itself. "0" (0x30)
  // sorts before "a" (0x61), so the last member becomes the first.
  c->SetName("0");
  EXPECT_EQ(MemberNames(&set, kRootMap), std::vector<std::string>({"0", "a", "b"}));

  // Adding a present member this way changes nothing: the root list still has its three maps, and
  // "plug" is counted in the plugin list.
  set.AddMapIfAbsent(a);
  EXPECT_EQ(set.MemberList(kRootMap)->Size(), 3);
  // The caller owns the returned list and deletes it, but not the maps in it. Root maps come
  // before plugin maps, each kind in name order; c leads because it is now named "0".
  Cltn<Map*>* maps = set.ListMaps();
  EXPECT_EQ(Items(*maps), std::vector<Map*>({c, a, b, plug}));
  delete maps;
}

// A file can list one map twice in a set; the second entry must not make the set outlive the
// map's record of it (destroying the map then the set touched freed memory).
TEST_F(UcmSetTest, AMapAddedTwiceIsAMemberOnce) {
  Map* map = new Map("twice", kRootMap);
  UcmSet* set = new UcmSet("set", nullptr, nullptr);
  set->AddMap(map, nullptr);
  testing::internal::CaptureStderr();
  set->AddMap(map, "again");
  // rfind from position 0 can match only at the very start, so this asks whether the message
  // begins with "Error:".
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Error:", 0), 0u);
  EXPECT_EQ(set->MemberList(kRootMap)->Size(), 1);
  EXPECT_EQ(map->UcmSets()->Size(), 1);
  delete map;
  EXPECT_TRUE(set->MemberList(kRootMap)->IsEmpty());
  delete set;
}

TEST_F(UcmSetTest, RemovingTheMapsOfASet) {
  Map* primary = new Map("primary", kRootMap);
  Map* other = new Map("other", kRootMap);
  UcmSet set("set", primary, nullptr);
  set.AddMap(primary, nullptr);
  set.AddMap(other, nullptr);
  // Removing the primary map must undo three things: the set's primary pointer, its member entry
  // and the map's record of the set. A primary pointer left behind would dangle once the map is
  // deleted.
  set.RemoveMap(primary);
  EXPECT_EQ(set.PrimaryMap(), nullptr);
  EXPECT_FALSE(set.ContainsMap(primary));
  EXPECT_TRUE(primary->UcmSets()->IsEmpty());

  delete other;  // a deleted map leaves every set
  EXPECT_TRUE(set.MemberList(kRootMap)->IsEmpty());
}

TEST_F(UcmSetTest, DesignFileElementEscapesAndLeavesOutEmptyTexts) {
  Map* root = new Map("root", kRootMap);
  Map* plug = new Map("plug", kPluginMap);
  UcmSet set("a\"b&c", root, "about <it>");
  // The plugin map is added first yet is written last, because the root members are saved before
  // the plugin members. Its comment of three spaces counts as empty, so no comment attribute
  // appears.
  set.AddMap(plug, "   ");
  set.AddMap(root, "first");
  CapturedFile file;
  set.SaveXML(file.get());
  EXPECT_EQ(file.Text(), "<ucm-set name=\"a&quot;b&amp;c\" primary-map-id=\"" + M(root) +
                             "\" description=\"about &lt;it&gt;\" >\n"
                             "   <ucm-set-elem map-id=\"" +
                             M(root) +
                             "\" comment=\"first\" />\n"
                             "   <ucm-set-elem map-id=\"" +
                             M(plug) +
                             "\" />\n"
                             "</ucm-set>\n");

  // A blank comment or description leaves none.
  set.MemberList(kRootMap)->FirstItem()->SetComment(" \t");
  set.SetDescription("\n");
  // Without a primary map the attribute is left out altogether, not written with an empty value.
  set.SetPrimaryMap(nullptr);
  EXPECT_STREQ(set.Description(), "");
  CapturedFile bare;
  set.SaveXML(bare.get());
  EXPECT_EQ(bare.Text(),
            "<ucm-set name=\"a&quot;b&amp;c\" >\n"
            "   <ucm-set-elem map-id=\"" +
                M(root) +
                "\" />\n"
                "   <ucm-set-elem map-id=\"" +
                M(plug) +
                "\" />\n"
                "</ucm-set>\n");
}

TEST_F(UcmSetTest, UcmSetsSectionInADesignAndInAnExport) {
  CapturedFile none;
  // A null map list means the whole design. With no sets listed, not even an empty ucm-sets
  // element is written.
  UcmSet::SaveAllXML(none.get(), nullptr);
  EXPECT_EQ(none.Text(), "");

  Map* one = new Map("one", kRootMap);
  Map* two = new Map("two", kRootMap);
  auto* both = new UcmSet("both", nullptr, nullptr);
  both->AddMap(one, nullptr);
  both->AddMap(two, nullptr);
  UcmSet::InsertSorted(both);
  auto* single = new UcmSet("single", nullptr, nullptr);
  single->AddMap(one, nullptr);
  UcmSet::InsertSorted(single);

  CapturedFile all;
  UcmSet::SaveAllXML(all.get(), nullptr);
  EXPECT_EQ(all.Text(),
            "<ucm-sets>\n"
            "   <ucm-set name=\"both\" >\n"
            "      <ucm-set-elem map-id=\"" +
                M(one) +
                "\" />\n"
                "      <ucm-set-elem map-id=\"" +
                M(two) +
                "\" />\n"
                "   </ucm-set>\n"
                "   <ucm-set name=\"single\" >\n"
                "      <ucm-set-elem map-id=\"" +
                M(one) +
                "\" />\n"
                "   </ucm-set>\n"
                "</ucm-sets>\n"
                "\n");

  // Given a list of exported maps, a set is written only if all its members are in it. "both" also
  // needs map two and is dropped; "single" has only map one and stays.
  Cltn<Map*> exported;
  exported.Add(one);
  CapturedFile part;
  UcmSet::SaveAllXML(part.get(), &exported);
  EXPECT_EQ(part.Text().find("both"), std::string::npos);
  EXPECT_NE(part.Text().find("single"), std::string::npos);

  // With only map two exported, each set lacks map one. No set qualifies, so the enclosing element
  // goes too.
  Cltn<Map*> elsewhere;
  elsewhere.Add(two);
  CapturedFile nothing;
  UcmSet::SaveAllXML(nothing.get(), &elsewhere);
  EXPECT_EQ(nothing.Text(), "");
}

TEST_F(UcmSetTest, ReportEntryOfASet) {
  // The report takes its type size from this global; the 10 before "bol" and "rom" in the expected
  // text comes from here.
  gReportTextSize = 10;
  Map* alpha = new Map("alpha", kRootMap);
  UcmSet set("My Set", alpha, "d(1)");
  set.AddMap(alpha, "c");
  CapturedFile file;
  // In the title the space of "My Set" becomes a hyphen, while printed text has its parentheses
  // escaped with backslashes. The Plugin Maps heading is printed even though the set has none.
  set.GeneratePostScript(file.get());
  EXPECT_EQ(file.Text(),
            "10 bol (My Set ) P\n"
            "[/Title(My-Set) /OUT pdfmark\n"
            "10 rom 1 IN ID (Description ) P OD\n"
            "2 IN ID (d\\(1\\) ) P OD\n"
            "10 rom 1 IN ID (Primary Map ) P OD\n"
            "10 bol 2 IN ID (alpha ) P OD\n"
            "10 rom 1 IN ID (Root Maps ) P OD\n"
            "2 IN ID 10 bol\n(alpha) LK\n"
            "[/Dest /Rootalpha.m" +
                std::to_string(alpha->Id()) +
                " /Rect [lx tm 3 sub cpp tm 10 add]\n"
                "/Border [0 0 0] /Color [1 0 0] /InvisibleRect /I /Subtype /Link /ANN pdfmark\n"
                "L OD\n"
                "10 rom 3 IN ID (Comment ) P OD\n"
                "4 IN ID (c ) P OD\n"
                "10 rom 1 IN ID (Plugin Maps ) P OD\n");
}

TEST_F(UcmSetTest, ReportSectionCountsTheSets) {
  std::vector<std::string> headings;
  const auto heading = [&headings](FILE*, const char* text) { headings.push_back(text); };
  CapturedFile empty;
  // With no sets the section is skipped entirely: nothing is written and the heading callback is
  // not called.
  UcmSet::GeneratePostScriptAll(empty.get(), heading);
  EXPECT_EQ(empty.Text(), "");
  EXPECT_TRUE(headings.empty());

  UcmSet::InsertSorted(new UcmSet("one", nullptr, nullptr));
  UcmSet::InsertSorted(new UcmSet("two", nullptr, nullptr));
  CapturedFile file;
  UcmSet::GeneratePostScriptAll(file.get(), heading);
  EXPECT_EQ(headings, std::vector<std::string>({"UCM Sets"}));
  // The count in the outline entry is the number of listed sets, written as a negative: two sets
  // give -2.
  EXPECT_EQ(file.Text().rfind("[/Count -2 /Title(UCM Sets) /OUT pdfmark\n", 0), 0u) << file.Text();
  EXPECT_LT(file.Text().find("(one ) P"), file.Text().find("(two ) P"));
}

TEST_F(UcmSetTest, ListOfAllSetsStaysSortedAndDrivesTheMenuItems) {
  auto* b = new UcmSet("b", nullptr, nullptr);
  auto* c = new UcmSet("c", nullptr, nullptr);
  UcmSet::InsertSorted(c);
  UcmSet::InsertSorted(b);
  EXPECT_EQ(SetNames(), std::vector<std::string>({"b", "c"}));
  // Two insertions make one call, because the menu items change only when the list goes from empty
  // to filled or back.
  EXPECT_EQ(items_window_.states, std::vector<bool>({true}));

  c->SetName("a");
  EXPECT_EQ(SetNames(), std::vector<std::string>({"a", "b"}));

  // Taking b off the list leaves c there, so the items stay enabled, and deleting the unlisted b
  // makes no further call.
  UcmSet::RemoveFromList(b);
  delete b;
  EXPECT_EQ(items_window_.states, std::vector<bool>({true}));
  delete c;  // the last set leaves the list on its way
  EXPECT_TRUE(UcmSet::AllSets()->IsEmpty());
  EXPECT_EQ(items_window_.states, std::vector<bool>({true, false}));

  UcmSet::InsertSorted(new UcmSet("d", nullptr, nullptr));
  // Empties the list and disables the items with a single call, adding one false after the true
  // from inserting "d".
  UcmSet::DeleteAll();
  EXPECT_TRUE(UcmSet::AllSets()->IsEmpty());
  EXPECT_EQ(items_window_.states, std::vector<bool>({true, false, true, false}));
}

TEST_F(UcmSetTest, SetNamesMustBeUniqueAndNotBlank) {
  auto* taken = new UcmSet("taken", nullptr, nullptr);
  UcmSet::InsertSorted(taken);
  UcmSet other("other", nullptr, nullptr);
  // The second field is the set that wants the name. Its own present name does not count as taken,
  // so "taken" is refused to other but allowed to the set that has it. Blank and null names are
  // refused, and case matters, so "Taken" is free.
  const struct {
    const char* name;
    UcmSet* set;
    bool unique;
  } cases[] = {{"taken", &other, false}, {"taken", taken, true},   {"new", &other, true},
               {"  \t", &other, false},  {nullptr, &other, false}, {"Taken", &other, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(UcmSet::IsNameUnique(c.name, c.set), c.unique)
        << (c.name != nullptr ? c.name : "null");
  }
  // Names are cut to 64 characters: of these 70 the last six are lost.
  const std::string long_name(70, 's');
  other.SetName(long_name.c_str());
  EXPECT_EQ(std::string(other.GetName()), std::string(64, 's'));
}

TEST_F(UcmSetTest, MembershipTests) {
  Map* root = new Map("root", kRootMap);
  Map* plug = new Map("plug", kPluginMap);
  Map* outside = new Map("outside", kRootMap);
  UcmSet set("set", nullptr, nullptr);
  set.AddMap(root, nullptr);
  set.AddMap(plug, nullptr);
  EXPECT_TRUE(set.ContainsMap(plug));
  EXPECT_FALSE(set.ContainsMap(outside));

  Cltn<Map*> maps;
  maps.Add(root);
  // Members of both kinds must be in the list, so the root map alone is not enough until the
  // plugin map joins it.
  EXPECT_FALSE(set.AllMapsIn(&maps));
  maps.Add(plug);
  EXPECT_TRUE(set.AllMapsIn(&maps));

  // Clears all three maps first, so a mark found afterwards comes from RefreshMaps, which must
  // reach members of both kinds and leave other maps alone.
  for (Map* map : {root, plug, outside}) map->ClearVisited();
  set.RefreshMaps();
  EXPECT_TRUE(root->IsMarked());
  EXPECT_TRUE(plug->IsMarked());
  EXPECT_FALSE(outside->IsMarked());
}
