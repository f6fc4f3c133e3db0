/*
 * Drives the two data store dialogs and checks what they show, what they change and when the
 * design is marked modified. Both work on the one DataStoreDirectory instance, so each test fills
 * it through AddItem before opening a dialog and afterwards reads results back from the directory
 * or the responsibility. The access dialog also writes to the Responsibility passed to Open, and
 * opening it prunes accesses whose items no longer exist. Lines in the dialogs count from 1, while
 * ids are those given to AddItem. Toolkit calls are recorded by Script(), which is how
 * modifications are counted.
 */
#include "controllers/data_store_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/data_store_access.h"
#include "design/data_store_directory.h"
#include "design/responsibility.h"
#include "support/scripted_toolkit.h"

namespace {

using State = DataStoreDirectoryDialog::State;

DataStoreDirectory* Directory() { return DataStoreDirectory::Instance(); }

// Reads the directory itself rather than the dialog's lines, so a check on it proves that a change
// was stored and not just displayed.
std::vector<std::string> Names(int list) {
  std::vector<std::string> names;
  Cltn<DataStoreItem*>* items = Directory()->List(list);
  for (int i = 0; i < items->Size(); ++i) names.emplace_back(items->GetAtDirect(i)->Name());
  return names;
}

TEST(DataStoreDirectoryDialog, AddsRenamesAndDeletesItemsOfTheShownList) {
  DataStoreDirectoryDialog dialog;
  Directory()->AddItem(kDataStores, "orders", 0);
  dialog.Open();
  EXPECT_EQ(dialog.ListLabel(), "Data Store Directory");
  EXPECT_EQ(dialog.Lines(), std::vector<std::string>{"orders"});
  EXPECT_FALSE(dialog.InputActive());
  EXPECT_FALSE(dialog.DeleteActive());

  dialog.Add();
  EXPECT_EQ(dialog.InputLabel(), "Enter New Data Store Identifier");
  EXPECT_TRUE(dialog.InputActive());
  dialog.Accept("a data store name that is too long");
  // The typed name is cut to 19 characters, and the new item goes in after "orders" rather than
  // being sorted before it.
  EXPECT_EQ(Names(kDataStores), (std::vector<std::string>{"orders", "a data store name t"}));
  EXPECT_EQ(dialog.CurrentState(), State::kIdle);

  dialog.SelectLine(1);
  EXPECT_EQ(dialog.InputLabel(), "Edit Data Store Identifier");
  EXPECT_EQ(dialog.InputText(), "orders");
  EXPECT_TRUE(dialog.DeleteActive());
  dialog.Accept("bills");
  dialog.SelectLine(2);
  dialog.Delete();
  EXPECT_EQ(Names(kDataStores), std::vector<std::string>{"bills"});
  // One mark each for the add, the rename and the delete; the direct AddItem that prepared the
  // test adds none.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 3);

  // The access modes: their own list, labels and prompts.
  dialog.Add();
  dialog.ChooseDisplay(2);
  EXPECT_EQ(dialog.CurrentState(), State::kIdle) << "switching lists ends the edit";
  EXPECT_EQ(dialog.ListLabel(), "Data Store Access Modes");
  dialog.Add();
  EXPECT_EQ(dialog.InputLabel(), "Enter New Data Access Mode");
  dialog.Accept("read");
  dialog.SelectLine(1);
  EXPECT_EQ(dialog.InputLabel(), "Edit Data Access Mode");
  EXPECT_EQ(Names(kAccessModes), std::vector<std::string>{"read"});
}

TEST(DataStoreDirectoryDialog, CancelRestoresTheEditedNameOrEndsAnAdd) {
  DataStoreDirectoryDialog dialog;
  Directory()->AddItem(kDataStores, "orders", 0);
  dialog.Open();
  dialog.SelectLine(1);
  // While an existing item is edited, Cancel puts its name back and keeps it selected; after Add,
  // below, it returns to idle.
  dialog.Cancel();
  EXPECT_EQ(dialog.InputText(), "orders");
  EXPECT_EQ(dialog.CurrentState(), State::kEditing);
  dialog.Accept("orders");  // unchanged, and still a change of the design
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 1);

  dialog.Add();
  dialog.Cancel();
  EXPECT_EQ(dialog.CurrentState(), State::kIdle);
  EXPECT_FALSE(dialog.InputActive());
  EXPECT_EQ(dialog.InputLabel(), "");
  // With nothing being added or edited, Accept has no target, so the text neither creates an item
  // nor renames "orders".
  dialog.Accept("ignored");
  EXPECT_EQ(Names(kDataStores), std::vector<std::string>{"orders"});
}

TEST(DataStoreAccessDialog, ListsAddsAndDeletesAccessesAndDropsThoseOfDeletedItems) {
  // Ids 0 and 1 are data stores and 2 and 3 access modes; AddDataStoreAccess below takes the data
  // store id first, then the access mode id.
  Directory()->AddItem(kDataStores, "orders", 0);
  Directory()->AddItem(kDataStores, "stock", 1);
  Directory()->AddItem(kAccessModes, "read", 2);
  Directory()->AddItem(kAccessModes, "write", 3);
  Responsibility responsibility;
  responsibility.SetName("Check");
  responsibility.AddDataStoreAccess(0, 2);
  responsibility.AddDataStoreAccess(1, 9);  // its access mode is gone

  DataStoreAccessDialog dialog;
  // The name typed in Edit Responsibility, not yet stored.
  dialog.Open(&responsibility, "Check stock");
  EXPECT_EQ(dialog.Prompt(), "The data stores accessed by responsibility Check stock are:");
  // Open removes the access with the unknown mode 9 from the responsibility itself, not only from
  // the displayed lines.
  ASSERT_EQ(responsibility.DataStoreAccesses()->Size(), 1);
  EXPECT_EQ(dialog.AccessLines(), std::vector<std::string>{"@f@s@borders                   read"});
  // The prefix sets off data stores that already have an access: only "orders" carries it here,
  // and "stock" gains it after the successful Add below.
  EXPECT_EQ(dialog.DataStoreLines(), (std::vector<std::string>{"@N@C11orders", "stock"}));
  EXPECT_EQ(dialog.AccessModeLines(), (std::vector<std::string>{"read", "write"}));
  EXPECT_FALSE(dialog.AddActive());

  dialog.SelectDataStore(2);
  dialog.Add();
  EXPECT_EQ(responsibility.DataStoreAccesses()->Size(), 1) << "no access mode chosen";
  dialog.SelectAccessMode(2);
  EXPECT_TRUE(dialog.AddActive());
  dialog.Add();
  ASSERT_EQ(responsibility.DataStoreAccesses()->Size(), 2);
  EXPECT_EQ(responsibility.DataStoreAccesses()->LastItem()->AccessModeId(), 3);
  EXPECT_EQ(dialog.DataStoreLines(), (std::vector<std::string>{"@N@C11orders", "@N@C11stock"}));

  dialog.SelectAccess(1);
  EXPECT_TRUE(dialog.DeleteActive());
  dialog.Delete();
  ASSERT_EQ(responsibility.DataStoreAccesses()->Size(), 1);
  EXPECT_EQ(responsibility.DataStoreAccesses()->FirstItem()->DataStoreId(), 1);
  // The successful Add and the Delete count; the refused Add and the access dropped by Open do
  // not.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 2);

  // An access mode deleted in the directory takes its accesses with it at the next opening.
  Directory()->SetDisplayedList(kAccessModes);
  Directory()->DeleteItem(2);
  dialog.Open(&responsibility, "Check");
  EXPECT_TRUE(responsibility.DataStoreAccesses()->IsEmpty());
  EXPECT_TRUE(dialog.AccessLines().empty());
}

}  // namespace
