/*
 * Checks design components through their setters, the manager's list and the text they save. A
 * component joins the global manager's sorted list once it has a name and leaves it when deleted,
 * so named ones are created with new, while tests of plain attributes use unnamed ones on the
 * stack. Two helpers turn state into comparable values: one captures the XML a component writes,
 * the other copies the listed names in order. The last test covers the escaping of names for DXL
 * strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/component.h"
#include "design/component_manager.h"
#include "design/device_directory.h"
#include "design/display_manager.h"
#include "design/map.h"
#include "editor_fixture.h"
#include "support/captured_file.h"
#include "support/cltn_items.h"

using ComponentTest = EditorTest;

namespace {

std::string SavedXML(Component* component) {
  CapturedFile file;
  component->SaveXML(file.get());
  return file.Text();
}

// Names are copied into strings in list order, so one comparison checks membership, uniqueness and
// sorting, and the result stays valid after components are deleted.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  for (Component* component : Items(*gComponentManager->Components()))
    names.push_back(component->Name());
  return names;
}

}  // namespace

TEST_F(ComponentTest, ReplicationCountOfTheTypedFactor) {
  // Text that gives no positive number counts as 3 copies, 1 to 6 count as themselves, and larger
  // numbers stop at 6, so "9" and "1234" both give 6.
  const struct {
    const char* factor;
    int copies;
  } cases[] = {{"0", 3}, {"-2", 3}, {"abc", 3}, {"", 3},    {"1", 1},
               {"4", 4}, {"6", 6},  {"9", 6},   {"1234", 6}};
  Component component;
  for (const auto& c : cases) {
    component.SetReplicationFactor(c.factor);
    EXPECT_EQ(component.ReplicationCount(), c.copies) << '"' << c.factor << '"';
  }
  // The factor is kept as text of at most four characters: the six typed here are cut to "1234",
  // not refused.
  component.SetReplicationFactor("123456");
  EXPECT_STREQ(component.ReplicationFactor(), "1234");
}

TEST_F(ComponentTest, NewDefinitionHasTheDialogDefaultsAndJoinsTheListWhenNamed) {
  Component* component = new Component();
  EXPECT_EQ(component->Kind(), kComponentTeam);
  EXPECT_EQ(component->LoadId(), -1);
  EXPECT_EQ(component->ProcessorId(), -1);
  EXPECT_STREQ(component->ReplicationFactor(), "2");
  EXPECT_TRUE(component->IsActual());
  EXPECT_EQ(component->Description(), nullptr);
  // Construction alone does not list a component; the first SetName does.
  EXPECT_TRUE(gComponentManager->Components()->IsEmpty());

  component->SetName("Server");
  EXPECT_EQ(ListedNames(), std::vector<std::string>({"Server"}));
  delete component;
  EXPECT_TRUE(gComponentManager->Components()->IsEmpty());
}

TEST_F(ComponentTest, LoadedDefinitionsGetUniqueNamesAndStaySortedWhenRenamed) {
  Component* b = new Component(1, "b", false, 0, nullptr);
  Component* a = new Component(2, "a", true, 3, "about a");
  // The name "b" is already taken by the first definition, so this one is renamed with a suffix
  // instead of being refused.
  Component* again = new Component(3, "b", false, 0, nullptr);
  EXPECT_STREQ(again->Name(), "b-1");
  EXPECT_FALSE(a->IsActual());
  EXPECT_EQ(a->Colour(), 3);
  EXPECT_STREQ(a->Description(), "about a");
  EXPECT_EQ(ListedNames(), std::vector<std::string>({"a", "b", "b-1"}));

  // Renaming must also move the entry. "b-1" is untouched but ends up first, and the former head
  // "a" goes last under its new name, which is cut from 70 characters to 64.
  b->SetName("c");
  a->SetName(std::string(70, 'z').c_str());
  EXPECT_EQ(std::string(a->Name()), std::string(64, 'z'));
  EXPECT_EQ(ListedNames(), std::vector<std::string>({"b-1", "c", std::string(64, 'z')}));
}

TEST_F(ComponentTest, ReleasingTheLastCountDeletesTheDefinition) {
  Component* component = new Component(1, "Server", false, 0, nullptr);
  // Counting starts at zero: two AddRef calls and one Release leave 1, and the definition stays
  // listed.
  component->AddRef();
  component->AddRef();
  component->Release();
  EXPECT_EQ(component->ReferenceCount(), 1);
  EXPECT_EQ(gComponentManager->Components()->Size(), 1);
  component->Release();  // count 1 -> deleted; the sanitizer catches any later use
  EXPECT_TRUE(gComponentManager->Components()->IsEmpty());
}

TEST_F(ComponentTest, DescriptionIsKeptAgainstEmptyTexts) {
  Component component;
  component.SetDescription("first");
  // Neither null nor an empty text clears a description that is set; only a non-empty text
  // replaces it.
  component.SetDescription(nullptr);
  component.SetDescription("");
  EXPECT_STREQ(component.Description(), "first");
  component.SetDescription("second");
  EXPECT_STREQ(component.Description(), "second");
}

TEST_F(ComponentTest, RegularAndPoolTypeNames) {
  // Matching is case-sensitive. "plugin" and "none" are valid for pools only, so here they fall
  // back to team with a warning, as "Team" and the empty text do.
  const struct {
    const char* type;
    int kind;
    bool warned;
  } regular[] = {{"team", kComponentTeam, false},
                 {"object", kComponentObject, false},
                 {"process", kComponentProcess, false},
                 {"isr", kComponentIsr, false},
                 {"pool", kComponentPool, false},
                 {"agent", kComponentAgent, false},
                 {"other", kComponentOther, false},
                 {"plugin", kComponentTeam, true},
                 {"none", kComponentTeam, true},
                 {"Team", kComponentTeam, true},
                 {"", kComponentTeam, true}};
  for (const auto& c : regular) {
    Component component;
    // A new component is already a team, so starting from another kind shows that the team and
    // fallback rows really set it.
    component.SetKind(kComponentOther);
    testing::internal::CaptureStderr();
    // The arguments after the type are protected, replicated, factor, slot and processor, whereas
    // GetFlags returns slot, replicated, protected.
    component.SetRegularAttributes(c.type, 1, 0, "5", 1, 2);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(component.Kind(), c.kind) << c.type;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // with no output it is false.
    EXPECT_EQ(errors.rfind("Warning: unknown component type", 0) == 0, c.warned)
        << c.type << ": " << errors;
    int slot, replicated, protect;
    component.GetFlags(&slot, &replicated, &protect);
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(replicated, 0);
    EXPECT_EQ(protect, 1);
    EXPECT_STREQ(component.ReplicationFactor(), "5");
    EXPECT_EQ(component.ProcessorId(), 2);
  }

  // Kinds 0 to 6 share role 1, plug-in pools have role 2, and "none" has role 0. An unknown type
  // becomes "none" with a warning, not team as for regular components.
  const struct {
    const char* type;
    int pool_kind;
    int pool_role;
    bool warned;
  } pools[] = {{"team", 0, 1, false},  {"object", 1, 1, false}, {"process", 2, 1, false},
               {"isr", 3, 1, false},   {"pool", 4, 1, false},   {"agent", 5, 1, false},
               {"other", 6, 1, false}, {"plugin", 7, 2, false}, {"none", 8, 0, false},
               {"maps", 8, 0, true}};
  for (const auto& c : pools) {
    Component component;
    testing::internal::CaptureStderr();
    component.SetPoolType(c.type);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(component.PoolKind(), c.pool_kind) << c.type;
    EXPECT_EQ(component.PoolRole(), c.pool_role) << c.type;
    EXPECT_EQ(!errors.empty(), c.warned) << c.type << ": " << errors;
  }
}

TEST_F(ComponentTest, TableLookupsNeverReadPastTheirEnds) {
  // Index 8 is the last real entry; 9 and -1 lie just outside the table and give the same "none".
  EXPECT_STREQ(Component::TypeName(8), "none");
  EXPECT_STREQ(Component::TypeName(9), "none");
  EXPECT_STREQ(Component::TypeName(-1), "none");
  EXPECT_EQ(Component::TypeIndex(nullptr), -1);
  Component component;
  component.SetKind(kComponentIsr);
  EXPECT_STREQ(component.KindDisplayName(), "ISR");
  // A kind without a display name gives an empty string, not null, which EXPECT_STREQ tells apart.
  component.SetKind(7);
  EXPECT_STREQ(component.KindDisplayName(), "");
}

TEST_F(ComponentTest, RegularComponentElement) {
  // The 3 passed here does not become the saved id, which is c0. The ampersand and quotes must
  // come out as entities to keep the attributes well formed.
  Component* component = new Component(3, "Server & co", false, 5, "Main \"box\"");
  component->SetRegularAttributes("process", 1, 0, "2", 0, 4);
  EXPECT_EQ(SavedXML(component),
            "<component component-id=\"c0\" component-name=\"Server &amp; co\" formal=\"no\" "
            "colour=\"5\" "
            "description=\"Main &quot;box&quot;\">\n"
            "   <regular type=\"process\" protected=\"yes\" replicated=\"no\" "
            "replication-factor=\"2\" slot=\"no\" "
            "processor-id=\"dv4\" />\n"
            "</component>\n"
            "\n");
}

TEST_F(ComponentTest, FormalComponentWithBlankDescriptionAndNoProcessor) {
  // A description of only blanks and line breaks is left out of the element, as is the processor
  // attribute for processor -1.
  Component* component = new Component(3, "Client", true, 0, "  \n ");
  component->SetRegularAttributes("object", 0, 1, "3", 1, -1);
  EXPECT_EQ(
      SavedXML(component),
      "<component component-id=\"c0\" component-name=\"Client\" formal=\"yes\" colour=\"0\">\n"
      "   <regular type=\"object\" protected=\"no\" replicated=\"yes\" replication-factor=\"3\" "
      "slot=\"yes\" />\n"
      "</component>\n"
      "\n");
}

// The dialog numbers what a pool holds differently from the kinds; the file writes that number
// through the type-name table, so every pool kind survives a save and a load.
TEST_F(ComponentTest, PoolKindsSurviveWritingAndReading) {
  // The position in this array is the pool kind, so the order must match the type-name table.
  const char* const written[] = {"team",  "object", "process", "isr", "pool",
                                 "agent", "other",  "plugin",  "none"};
  for (int pool_kind = 0; pool_kind < 9; ++pool_kind) {
    Component* component = new Component(1, "Pool", false, 0, nullptr);
    component->SetKind(kComponentPool);
    component->SetPoolKind(pool_kind);
    const std::string text = SavedXML(component);
    const std::string expected = std::string("   <pool type=\"") + written[pool_kind] + "\" />\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;

    Component read_back;
    read_back.SetPoolType(written[pool_kind]);
    EXPECT_EQ(read_back.PoolKind(), pool_kind);
    // Frees the name, so the next round's "Pool" does not meet a listed namesake.
    delete component;
  }
}

TEST_F(ComponentTest, PluginPoolWritesOneElementPerListedMapBeingSaved) {
  Map* first = new Map("first", kPluginMap);
  Map* second = new Map("second", kPluginMap);
  Component* pool = new Component(1, "Pool", false, 0, nullptr);
  pool->SetKind(kComponentPool);
  pool->SetPoolType("plugin");

  CapturedFile empty;
  pool->SaveXMLPluginPools(empty.get());
  EXPECT_EQ(empty.Text(), "");

  pool->AddPluginMap(first);
  pool->AddPluginMap(second);
  CapturedFile all;
  pool->SaveXMLPluginPools(all.get());
  const std::string first_line =
      "<plugin-pool pool-id=\"c0\" model-id=\"m" + std::to_string(first->Id()) + "\" />\n";
  const std::string second_line =
      "<plugin-pool pool-id=\"c0\" model-id=\"m" + std::to_string(second->Id()) + "\" />\n";
  EXPECT_EQ(all.Text(), first_line + second_line);

  Cltn<Map*> exported;
  // The optional second argument narrows the output to maps in that list; without it every map of
  // the pool is written.
  exported.Add(second);
  CapturedFile some;
  pool->SaveXMLPluginPools(some.get(), &exported);
  EXPECT_EQ(some.Text(), second_line);

  // Once the pool no longer holds plug-ins it writes no elements, even though maps were added
  // before.
  pool->SetPoolType("process");
  CapturedFile not_plugin;
  pool->SaveXMLPluginPools(not_plugin.get());
  EXPECT_EQ(not_plugin.Text(), "");
}

TEST_F(ComponentTest, MapListedTwiceInAPoolIsReportedAndKeptOnce) {
  Map* map = new Map("plug", kPluginMap);
  Component pool;
  pool.AddPluginMap(map);
  testing::internal::CaptureStderr();
  // Adding the same map again prints an error and leaves the list at one entry.
  pool.AddPluginMap(map);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Map already present in pool's plugin list.\n");
  EXPECT_EQ(pool.PluginMaps()->Size(), 1);
  EXPECT_TRUE(pool.HasPluginMap(map));
  pool.ClearPluginMaps();
  EXPECT_FALSE(pool.HasPluginMap(map));
}

TEST_F(ComponentTest, ProcessorNameFollowsTheDeviceDirectory) {
  DeviceDirectory::Instance()->AddDevice(7, kDeviceProcessor, "cpu", 1.0, nullptr);
  Component component;
  EXPECT_EQ(component.ProcessorName(), nullptr);
  component.SetProcessorId(7);
  EXPECT_STREQ(component.ProcessorName(), "cpu");
  // The name is null both for the initial processor -1 and for an id such as 8 that has no device.
  component.SetProcessorId(8);
  EXPECT_EQ(component.ProcessorName(), nullptr);
}

TEST(EscapeDXLTest, NamesCannotLeaveTheirString) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {{nullptr, ""},
               {"Server", "Server"},
               {"a\"b", "a\\\"b"},
               {"C:\\dir\\", "C:\\\\dir\\\\"},
               {"x\" ); evil(\"", "x\\\" ); evil(\\\""},
               {"two\nlines\r", "two\\nlines\\r"}};
  for (const auto& c : cases)
    EXPECT_EQ(EscapeDXL(c.text), c.escaped) << (c.text != nullptr ? c.text : "null");
}
