// Component Attributes and Choose Plugin(s) on a real editor state: what the form shows, its
// alerts, what Accept applies to the reference and its definition, and what Cancel leaves.
#include "controllers/component_attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/component_fixture.h"
#include "design/device_directory.h"
#include "support/cltn_items.h"

namespace {

// The form numbers its menu items from 1. The case tables below use 0 for an item that was not
// chosen.
constexpr int kTeamItem = 1;
constexpr int kObjectItem = 2;
constexpr int kProcessItem = 3;
constexpr int kAgentItem = 6;
// These are positions in the pool role menu, not the stored role.
// PoolSettingsAreStoredAndShownAgain pairs each with the kPoolRole value that Accept must write.
constexpr int kNoneRoleItem = 1;
constexpr int kComponentsRoleItem = 2;
constexpr int kPluginsRoleItem = 3;

// Each test places a box, opens the dialog on it, edits the fields or calls the handlers a control
// would call, then ends with Accept or Cancel. Results are read from the component, the reference
// and the scripted toolkit's recorded calls.
class ComponentAttributesTest : public ComponentFixture {
 protected:
  void SetUp() override {
    ComponentFixture::SetUp();
    // The lambda captures this fixture, while the dialog is reached through a global accessor.
    // TearDown must therefore remove it, or a later close would write to the closed_ of a
    // destroyed fixture.
    Dialog().SetCloser([this] { ++closed_; });
  }
  void TearDown() override {
    Dialog().SetCloser(nullptr);
    // The containment test leaves this global at 0, so it goes back to 1 here for the tests that
    // follow.
    gShowEnclosingWarnings = 1;
    ComponentFixture::TearDown();
  }

  static ComponentAttributesDialog& Dialog() { return TheComponentAttributesDialog(); }
  // Writing through this reference sets a field without running a handler. Where other controls
  // must react, a test calls ComponentTypeChosen, PoolTypeChosen or StackPressed instead.
  static ComponentAttributesFields& Fields() { return Dialog().EditFields(); }

  // Returns the recorded alerts in call order, each as its full line with arguments, so a
  // comparison checks the texts, the order and that no further alert came. The records pile up
  // until Script().Reset().
  std::vector<std::string> Alerts() {
    std::vector<std::string> lines;
    for (const RecordedCall& call : Script().Records())
      if (call.name == "ShowAlert") lines.push_back(call.Line());
    return lines;
  }

  // Counts calls of the closer: 1 after a successful Accept or a Cancel, still 0 after a refused
  // Accept.
  int closed_ = 0;
};

// The box is placed without a definition, which is what puts the dialog in kCreateDefinition mode.
TEST_F(ComponentAttributesTest, ANewBoxStartsAsANewTeamAndAcceptCreatesItsDefinition) {
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f);
  Dialog().Open(box);
  const ComponentAttributesFields& shown = Dialog().Fields();
  EXPECT_EQ(Dialog().Mode(), kCreateDefinition);
  EXPECT_TRUE(shown.create_new);
  EXPECT_FALSE(shown.install_existing_active);  // no definitions to install
  EXPECT_EQ(shown.kind_item, kTeamItem);
  EXPECT_EQ(shown.colour_entry, 0);
  EXPECT_TRUE(shown.actual);
  EXPECT_EQ(shown.pool_role_item, kNoneRoleItem);
  EXPECT_EQ(shown.processor_line, 0);
  EXPECT_FALSE(shown.pool_role_shown);

  // Accept trims both ends and reduces the inner run of spaces to one, so "  Web   Server " is
  // stored as "Web Server".
  Fields().label = "  Web   Server ";
  Fields().role = "front";
  ASSERT_TRUE(Dialog().Accept());
  Component* made = box->ReferencedComponent();
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->Name(), "Web Server");
  EXPECT_EQ(made->Kind(), kComponentTeam);
  EXPECT_STREQ(box->Role(), "front");
  // Compares the whole list, so Accept must have created exactly one definition and the box must
  // refer to that one.
  EXPECT_EQ(Items(*gComponentManager->Components()), (std::vector<Component*>{made}));
  EXPECT_EQ(closed_, 1);
  EXPECT_FALSE(Dialog().IsOpen());
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);
}

TEST_F(ComponentAttributesTest, ShowsTheDefinitionAndAcceptWritesEveryFieldBack) {
  DeviceDirectory::Instance()->AddNewDevice(kDeviceProcessor, "cpu0", 1, "");
  DeviceDirectory::Instance()->AddNewDevice(kDeviceDisk, "disk", 1, "");
  const int cpu1 = DeviceDirectory::Instance()->AddNewDevice(kDeviceProcessor, "cpu1", 1, "")->Id();
  Component* server = Define(kComponentObject, "Server");
  server->SetColour(17);
  // The arguments are slot, replicated and protect, in the order GetFlags returns them below. The
  // form shows the replicated flag as Stack.
  server->SetFlags(1, 1, 0);
  server->SetReplicationFactor("3");
  server->SetProcessorId(cpu1);
  server->SetActual(false);
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f, nullptr, server);
  box->SetRole("r");
  box->SetAnchored(true);

  Dialog().Open(box);
  const ComponentAttributesFields& shown = Dialog().Fields();
  EXPECT_EQ(Dialog().Mode(), kEditDefinition);
  EXPECT_FALSE(shown.create_new);
  EXPECT_EQ(shown.existing_line, 1);
  EXPECT_EQ(shown.kind_item, kObjectItem);
  EXPECT_EQ(shown.label, "Server");
  EXPECT_EQ(shown.colour_entry, 1);  // colour 17 is the second button
  EXPECT_TRUE(shown.slot);
  EXPECT_TRUE(shown.stack);
  EXPECT_TRUE(shown.replication_shown);
  EXPECT_EQ(shown.replication, "3");
  EXPECT_FALSE(shown.actual);
  EXPECT_TRUE(shown.anchored);
  EXPECT_EQ(shown.role, "r");
  EXPECT_EQ(shown.processor_lines, (std::vector<std::string>{"cpu0", "cpu1"}));
  EXPECT_EQ(shown.processor_line, 2);

  Fields().label = "Store";
  Fields().slot = false;
  Fields().protect = true;
  Fields().fixed = true;
  // The replication factor keeps four characters, so "12345" is stored as "1234".
  Fields().replication = "12345";
  // The entry is a position among the colour buttons, not a colour number: entry 1 stood for
  // colour 17 above, and entry 17 gives colour 24.
  Fields().colour_entry = 17;
  Fields().actual = true;
  Fields().anchored = false;
  // A role is cut to 40 characters, so ten of these 50 are dropped.
  Fields().role = std::string(50, 'x');
  Fields().processor_line = 1;
  ASSERT_TRUE(Dialog().Accept());
  // Accept edits the definition in place; the box keeps the same component, now under its new
  // name.
  EXPECT_EQ(box->ReferencedComponent(), server);
  EXPECT_STREQ(server->Name(), "Store");
  // Starting at -1 makes a flag that GetFlags failed to write differ from both 0 and 1.
  int slot = -1, replicated = -1, protect = -1;
  server->GetFlags(&slot, &replicated, &protect);
  // Slot was released and protect pressed on the form, while Stack was left alone, so replicated
  // keeps its 1.
  EXPECT_EQ(std::vector<int>({slot, replicated, protect}), std::vector<int>({0, 1, 1}));
  EXPECT_STREQ(server->ReplicationFactor(), "1234");
  EXPECT_EQ(server->Colour(), 24);
  EXPECT_TRUE(server->IsActual());
  EXPECT_EQ(server->ProcessorId(),
            DeviceDirectory::Instance()->DeviceIdByIndex(kDeviceProcessor, 1));
  EXPECT_TRUE(box->IsFixed());
  EXPECT_FALSE(box->IsAnchored());
  EXPECT_EQ(std::string(box->Role()), std::string(40, 'x'));
}

// Which objects show and take input follows the kind, the pool role and Stack.
TEST_F(ComponentAttributesTest, TheKindAndThePoolRoleDecideWhatTheFormOffers) {
  // Slot and the replication factor have no columns of their own, because in these cases they
  // follow stack_active. Protect needs its own: a process offers Stack but not Protect.
  const struct {
    const char* name;
    int kind_item;
    int pool_role_item;  // 0: not chosen
    bool stack_active, protect_active, pool_role_shown, pool_kind_shown, pool_kind_active,
        choose_plugins_shown;
  } cases[] = {
      {"team", kTeamItem, 0, true, true, false, false, false, false},
      {"process", kProcessItem, 0, true, false, false, false, false, false},
      {"pool of nothing", kPoolItem, kNoneRoleItem, false, false, true, true, false, false},
      {"pool of components", kPoolItem, kComponentsRoleItem, false, false, true, true, true, false},
      {"pool of plug-ins", kPoolItem, kPluginsRoleItem, false, false, true, false, false, true},
  };
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog().Open(box);
    // All three are pressed before the kind is chosen. Without this, the checks that a greyed
    // button is released could pass merely because it had never been pressed.
    Fields().stack = Fields().protect = Fields().slot = true;
    Dialog().ComponentTypeChosen(c.kind_item);
    if (c.pool_role_item != 0) Dialog().PoolTypeChosen(c.pool_role_item);
    const ComponentAttributesFields& shown = Dialog().Fields();
    EXPECT_EQ(shown.stack_active, c.stack_active);
    EXPECT_EQ(shown.slot_active, c.stack_active);
    EXPECT_EQ(shown.protect_active, c.protect_active);
    EXPECT_EQ(shown.protect, c.protect_active);  // greyed means released
    // For a team and a process Stack must stay pressed, so choosing a kind releases only the
    // buttons it greys.
    EXPECT_EQ(shown.stack, c.stack_active);
    EXPECT_EQ(shown.replication_shown, c.stack_active);
    EXPECT_EQ(shown.pool_role_shown, c.pool_role_shown);
    EXPECT_EQ(shown.pool_kind_shown, c.pool_kind_shown);
    EXPECT_EQ(shown.pool_kind_active, c.pool_kind_active);
    // A pool of nothing still shows the pool kind, but inactive and with an empty label.
    EXPECT_EQ(shown.pool_kind_label, c.pool_kind_active ? "Type" : "");
    EXPECT_EQ(shown.choose_plugins_shown, c.choose_plugins_shown);
    // Cancelling leaves the box without a definition, so the next case again opens on a new one.
    Dialog().Cancel();
  }
  // The kind is a team again here, so Stack is active and the replication factor follows the
  // button alone.
  Dialog().Open(box);
  Dialog().StackPressed(false);
  EXPECT_FALSE(Dialog().Fields().replication_shown);
  Dialog().StackPressed(true);
  EXPECT_TRUE(Dialog().Fields().replication_shown);
}

// Each case is stored by Accept and read back by a second Open, which checks the translation
// between menu items and stored values in both directions.
TEST_F(ComponentAttributesTest, PoolSettingsAreStoredAndShownAgain) {
  const struct {
    const char* name;
    int pool_role_item;
    int pool_kind_item;
    int role;
    int kind;
  } cases[] = {
      {"agents", kComponentsRoleItem, 5, kPoolRoleComponents, 4},
      {"plug-ins", kPluginsRoleItem, 0, kPoolRolePlugins, kPoolKindPlugins},
      {"nothing", kNoneRoleItem, 0, kPoolRoleNone, kPoolKindNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f);
    Dialog().Open(box);
    // Every pass adds another definition to the same design, so each needs a name of its own or
    // Accept would refuse it as a duplicate.
    Fields().label = c.name;
    Dialog().ComponentTypeChosen(kPoolItem);
    Dialog().PoolTypeChosen(c.pool_role_item);
    if (c.pool_kind_item != 0) Fields().pool_kind_item = c.pool_kind_item;
    ASSERT_TRUE(Dialog().Accept());
    Component* pool = box->ReferencedComponent();
    EXPECT_EQ(pool->Kind(), kComponentPool);
    EXPECT_EQ(pool->PoolRole(), c.role);
    EXPECT_EQ(pool->PoolKind(), c.kind);

    Dialog().Open(box);
    EXPECT_EQ(Dialog().Fields().kind_item, kPoolItem);
    EXPECT_EQ(Dialog().Fields().pool_role_item, c.pool_role_item);
    EXPECT_EQ(Dialog().Fields().pool_kind_item, c.pool_kind_item);
    Dialog().Cancel();
  }
}

// Covers two reasons for refusal in one open dialog: a name already taken, then Install Existing
// with no line selected.
TEST_F(ComponentAttributesTest, RefusedAcceptsAlertAndKeepTheDialogAndTheDesign) {
  Define(kComponentTeam, "Taken");
  Component* mine = Define(kComponentTeam, "Mine");
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f, nullptr, mine);
  Dialog().Open(box);
  // The spaces show that the name is cleaned before it is compared: the alert quotes "Taken" and
  // the duplicate is still found.
  Fields().label = "  Taken ";
  EXPECT_FALSE(Dialog().Accept());
  Dialog().InstallExistingPressed();
  Dialog().ExistingComponentChosen(0);  // a click that left no line selected
  // No definition has this name, so the second refusal can only come from the missing selection.
  Fields().label = "Fresh";
  EXPECT_FALSE(Dialog().Accept());
  EXPECT_EQ(Alerts(),
            (std::vector<std::string>{
                "ShowAlert(Error: Duplicate Component Name|Duplicate component name entered.|"
                "The name \"Taken\"|is not a unique component name. Please enter a unique name.)",
                "ShowAlert(Error: No Existing Component Selected|No existing component "
                "definition has been selected.|Please select a definition.|)"}));
  EXPECT_TRUE(Dialog().IsOpen());
  EXPECT_EQ(closed_, 0);
  EXPECT_STREQ(mine->Name(), "Mine");
  EXPECT_EQ(box->ReferencedComponent(), mine);
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 0);

  // The form still holds "Fresh" at this point; Cancel closes the dialog without writing it to the
  // definition.
  Dialog().Cancel();
  EXPECT_EQ(closed_, 1);
  EXPECT_STREQ(mine->Name(), "Mine");
}

TEST_F(ComponentAttributesTest, InstallingAnExistingOrANewDefinitionRebindsTheBox) {
  // Only the box shows Client, while Server is also shown by another box. Rebinding the box
  // therefore leaves Client unused and makes Server shared.
  Component* client = Define(kComponentTeam, "Client");
  Component* server = Define(kComponentProcess, "Server");
  ComponentReference* other = Place(0.5f, 0.5f, 0.3f, 0.3f, nullptr, server);
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f, nullptr, client);

  Dialog().Open(box);
  Dialog().InstallExistingPressed();
  EXPECT_TRUE(Dialog().Fields().existing_active);
  EXPECT_EQ(Dialog().Fields().existing_lines, (std::vector<std::string>{"Client", "Server"}));
  Dialog().ExistingComponentChosen(2);
  EXPECT_EQ(Dialog().Fields().label, "Server");
  EXPECT_EQ(Dialog().Fields().kind_item, kProcessItem);
  // The list reports its chosen line again (a click on it): what the user set stays.
  Fields().label = "Edited";
  Dialog().ExistingComponentChosen(2);
  EXPECT_EQ(Dialog().Fields().label, "Edited");
  Fields().label = "Server";
  ASSERT_TRUE(Dialog().Accept());
  EXPECT_EQ(box->ReferencedComponent(), server);
  EXPECT_EQ(other->ReferencedComponent(), server);
  // The definition no box shows any more is gone.
  EXPECT_EQ(Items(*gComponentManager->Components()), (std::vector<Component*>{server}));

  Dialog().Open(box);
  // Create New empties the label and returns the kind to a team, so nothing of Server carries over
  // to the new definition.
  Dialog().CreateNewPressed();
  EXPECT_EQ(Dialog().Fields().label, "");
  EXPECT_EQ(Dialog().Fields().kind_item, kTeamItem);
  Fields().label = "Server";  // the name of the definition it leaves is taken
  EXPECT_FALSE(Dialog().Accept());
  Fields().label = "Proxy";
  ASSERT_TRUE(Dialog().Accept());
  // Server is still shown by the other box, so the new name must go to a separate definition and
  // leave Server as it was.
  ASSERT_NE(box->ReferencedComponent(), server);
  EXPECT_STREQ(box->ReferencedComponent()->Name(), "Proxy");
  EXPECT_STREQ(server->Name(), "Server");
}

TEST_F(ComponentAttributesTest, AnActiveKindInsideAPassiveOneWarnsOnlyWithEnclosingWarnings) {
  ComponentReference* outer =
      Place(0.1f, 0.1f, 0.6f, 0.6f, nullptr, Define(kComponentProcess, "Outer"));
  ComponentReference* inner = Place(0.2f, 0.2f, 0.2f, 0.2f, outer, Define(kComponentTeam, "Inner"));
  for (int warnings : {1, 0}) {
    SCOPED_TRACE(warnings);
    gShowEnclosingWarnings = warnings;
    // Drops the alert recorded in the first pass; otherwise the second pass, which expects none,
    // would still find it.
    Script().Reset();
    Dialog().Open(inner);
    Dialog().ComponentTypeChosen(kProcessItem);
    EXPECT_EQ(Alerts(),
              warnings != 0
                  ? std::vector<std::string>{"ShowAlert(Warning: Invalid Component Containment|"
                                             "Active components cannot be placed inside passive "
                                             "components.||)"}
                  : std::vector<std::string>{});
    EXPECT_EQ(Dialog().Fields().kind_item, kProcessItem);  // the choice stays
    Dialog().Cancel();
  }
  // The kind was changed only on the form, and Cancel discarded it in both passes.
  EXPECT_EQ(inner->ReferencedComponent()->Kind(), kComponentTeam);
}

TEST_F(ComponentAttributesTest, AProcessorDeletedSinceLeavesTheDefinitionOnNone) {
  Device* cpu = DeviceDirectory::Instance()->AddNewDevice(kDeviceProcessor, "cpu", 1, "");
  Component* server = Define(kComponentProcess, "Server");
  server->SetProcessorId(cpu->Id());
  DeviceDirectory::Instance()->RemoveDevice(cpu);
  Dialog().Open(Place(0.1f, 0.1f, 0.3f, 0.3f, nullptr, server));
  EXPECT_EQ(Dialog().Fields().processor_line, 0);
  EXPECT_EQ(server->ProcessorId(), -1);
}

// ==== Choose Plugin(s)

class ChoosePluginsTest : public ComponentAttributesTest {
 protected:
  void SetUp() override {
    ComponentAttributesTest::SetUp();
    // Constructing a map is enough for the chooser to list it; no test adds it to a list. The
    // "root" entry the tests also expect does not come from here.
    alpha_ = new Map("alpha", kPluginMap);
    beta_ = new Map("beta", kPluginMap);
    gamma_ = new Map("gamma", kPluginMap);
  }

  std::vector<std::string> ChosenLines() {
    std::vector<std::string> lines;
    const std::vector<std::string>& all = Dialog().Pool().Lines();
    // The vector counts from 0 but IsChosen takes line numbers from 1, hence the added one. The
    // result is in list order, not in the order of choosing.
    for (std::size_t i = 0; i < all.size(); ++i)
      if (Dialog().Pool().IsChosen(static_cast<int>(i) + 1)) lines.push_back(all[i]);
    return lines;
  }

  Map* alpha_ = nullptr;
  Map* beta_ = nullptr;
  Map* gamma_ = nullptr;
};

TEST_F(ChoosePluginsTest, ListsEveryMapWithThePoolsChosenAndOkStoresTheChoiceAtOnce) {
  Component* pool = Define(kComponentPool, "Pool");
  pool->SetPoolRole(kPoolRolePlugins);
  // Added in reverse alphabetical order, so the pool's own order can be told from the chooser's
  // sorted lines.
  pool->AddPluginMap(gamma_);
  pool->AddPluginMap(alpha_);
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f, nullptr, pool);
  Dialog().Open(box);
  Dialog().OpenPluginPool();
  PluginPoolChooser& chooser = Dialog().Pool();
  EXPECT_EQ(chooser.Lines(), (std::vector<std::string>{"alpha", "beta", "gamma", "root"}));
  EXPECT_EQ(ChosenLines(), (std::vector<std::string>{"alpha", "gamma"}));
  // Rename needs exactly one chosen line: it is off with alpha and gamma, on with gamma alone, and
  // off again once beta joins.
  EXPECT_FALSE(chooser.RenameAvailable());

  chooser.LineChosen(1, false);  // alpha leaves the pool
  EXPECT_TRUE(chooser.RenameAvailable());
  chooser.LineChosen(2, true);  // beta joins it
  EXPECT_FALSE(chooser.RenameAvailable());
  Dialog().AcceptPluginPool();
  // The pool keeps its own order: gamma stays where it was and beta is appended, although beta
  // comes first in the list.
  EXPECT_EQ(Items(*pool->PluginMaps()), (std::vector<Map*>{gamma_, beta_}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  // Stored before Cancel of Component Attributes, which leaves it.
  Dialog().Cancel();
  EXPECT_EQ(Items(*pool->PluginMaps()), (std::vector<Map*>{gamma_, beta_}));

  Dialog().Open(box);
  Dialog().OpenPluginPool();
  Dialog().Pool().LineChosen(3, false);
  Dialog().CancelPluginPool();
  EXPECT_EQ(Items(*pool->PluginMaps()), (std::vector<Map*>{gamma_, beta_}));
}

TEST_F(ChoosePluginsTest, RenameAsksForANameNoOtherMapHasAndKeepsTheChoice) {
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f, nullptr, Define(kComponentPool, "P"));
  Dialog().Open(box);
  Dialog().OpenPluginPool();
  Dialog().Pool().LineChosen(1, true);  // alpha
  // The first answer is another map's name, so Rename alerts and asks again; the second answer is
  // free and ends the loop.
  Script().QueueInputText(true, "gamma");
  Script().QueueInputText(true, "zeta");
  ASSERT_TRUE(Dialog().Pool().Rename());
  EXPECT_EQ(Script().LastCall("ShowAlert"),
            "ShowAlert(Error: Duplicate Map Name Entered|The name \"gamma\"|is not a unique name "
            "for a new map. Please choose a new label|)");
  EXPECT_EQ(Script().CountOf("InputText"), 2);
  // This is the second prompt, and it offers the current name again rather than the refused
  // "gamma".
  EXPECT_EQ(Script().LastCall("InputText"), "InputText(Enter the new name for the plugin. |alpha)");
  EXPECT_STREQ(alpha_->GetName(), "zeta");
  EXPECT_EQ(MapNames(), (std::vector<std::string>{"beta", "gamma", "root", "zeta"}));
  EXPECT_EQ(Dialog().Pool().Lines(), MapNames());
  EXPECT_EQ(ChosenLines(), (std::vector<std::string>{"zeta"}));
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  // Zeta is still the one chosen map, so Rename does ask, and the false result comes from the
  // cancelled prompt.
  Script().QueueInputText(false);
  EXPECT_FALSE(Dialog().Pool().Rename());
  EXPECT_STREQ(alpha_->GetName(), "zeta");
}

// No component exists yet to store the plug-ins in, so the dialog must hold the choice until
// Accept creates the definition.
TEST_F(ChoosePluginsTest, ANewDefinitionGetsThePoolChosenBeforeItExisted) {
  ComponentReference* box = Place(0.1f, 0.1f, 0.3f, 0.3f);
  Dialog().Open(box);
  Dialog().ComponentTypeChosen(kPoolItem);
  Dialog().PoolTypeChosen(kPluginsRoleItem);
  Dialog().OpenPluginPool();
  Dialog().Pool().LineChosen(2, true);
  Dialog().AcceptPluginPool();
  // Opening the chooser a second time must show the held choice, and accepting it unchanged must
  // not lose it.
  Dialog().OpenPluginPool();
  EXPECT_EQ(ChosenLines(), (std::vector<std::string>{"beta"}));
  Dialog().AcceptPluginPool();
  Fields().label = "Pool";
  ASSERT_TRUE(Dialog().Accept());
  EXPECT_EQ(Items(*box->ReferencedComponent()->PluginMaps()), (std::vector<Map*>{beta_}));
}

}  // namespace
