/*
 * Checks the dialog that edits the device directory and the one that edits a list of service
 * requests against those devices. Devices live in the shared DeviceDirectory, while requests sit
 * in a list that the caller passes to Open and the dialog changes in place. In both, a chosen type
 * or category decides which devices the lines stand for, so the same line number can mean
 * different devices. Input is passed as typed text, and the tests then look at the stored objects,
 * the alerts and the modification marks.
 */
#include "controllers/device_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/device_directory.h"
#include "design/service_request.h"
#include "support/scripted_toolkit.h"

namespace {

DeviceDirectory* Devices() { return DeviceDirectory::Instance(); }

TEST(DeviceDialog, AddsEditsAndDeletesDevicesOfTheChosenType) {
  Devices()->AddDevice(0, kDeviceDisk, "disk0", 0.5, "first\nsecond");
  Devices()->AddDevice(1, kDeviceProcessor, "cpu", 1.0, "");
  DeviceDialog dialog;
  dialog.Open();
  EXPECT_EQ(dialog.TypeItem(), 1);
  EXPECT_EQ(dialog.Lines().size(), 1u);
  EXPECT_FALSE(dialog.GroupActive());

  dialog.ChooseType(2);
  ASSERT_EQ(dialog.Lines().size(), 1u);
  EXPECT_TRUE(dialog.SelectLine(1));
  EXPECT_FALSE(dialog.SelectLine(1));  // chosen already: what was typed stays
  EXPECT_EQ(dialog.GroupLabel(), "Characteristics of Selected Device");
  EXPECT_TRUE(dialog.GroupActive());
  EXPECT_TRUE(dialog.DeleteActive());
  EXPECT_EQ(dialog.Fields().name, "disk0");
  EXPECT_EQ(dialog.Fields().op_time, "5.000000e-01");
  EXPECT_EQ(dialog.Fields().description, "first\nsecond");
  dialog.Cancel();
  // The same stored 0.5 is shown in exponent form when the line is selected and in fixed form
  // after Cancel; both texts are expected exactly.
  EXPECT_EQ(dialog.Fields().op_time, "0.500000");

  dialog.Accept({"a disk name longer than 19", "2.5e-3", "fast"});
  const Device* disk = Devices()->FindDevice(0);
  // The name is cut to 19 characters, here ending in the space after "longer".
  EXPECT_STREQ(disk->Name(), "a disk name longer ");
  EXPECT_DOUBLE_EQ(disk->OpTime(), 2.5e-3);
  EXPECT_STREQ(disk->Description(), "fast");
  EXPECT_FALSE(dialog.GroupActive());

  dialog.AddDevice();
  EXPECT_EQ(dialog.GroupLabel(), "Enter New Device Characteristics");
  // Cancel during an add closes the fields, whereas the earlier Cancel on a selected device kept
  // them open.
  dialog.Cancel();
  EXPECT_FALSE(dialog.GroupActive());
  EXPECT_EQ(dialog.GroupLabel(), "Characteristics of Selected Device");
  EXPECT_EQ(Devices()->Devices()->Size(), 2) << "Cancel adds nothing";

  dialog.AddDevice();
  dialog.Accept({"disk1", "3", "slow"});
  ASSERT_EQ(Devices()->Devices()->Size(), 3);
  // The typed fields carry no type; the new device takes the one chosen in the dialog, still the
  // disks.
  EXPECT_EQ(Devices()->Devices()->LastItem()->Type(), kDeviceDisk);
  EXPECT_EQ(dialog.Lines().size(), 2u);

  dialog.SelectLine(1);
  dialog.Delete();
  EXPECT_EQ(Devices()->FindDevice(0), nullptr);
  EXPECT_EQ(dialog.Lines().size(), 1u);
  dialog.RemoveDialog();
  EXPECT_FALSE(dialog.IsOpen());
}

TEST(DeviceDialog, AnOperationTimeThatIsNoTimeIsRefusedAndNothingIsStored) {
  DeviceDialog dialog;
  dialog.Open();
  dialog.AddDevice();
  // Each text fails differently: no number, negative, text left after a number, not a number, too
  // large for a double, and finite but still refused as too large.
  for (const char* typed : {"fast", "-1", "1.5.2", "nan", "1e999", "1e20"}) {
    dialog.Accept({"cpu", typed, ""});
    // The alert quotes the text as typed, which differs on each pass, so an alert left from the
    // previous pass cannot satisfy the check.
    EXPECT_EQ(Script().LastCall("ShowAlert"),
              std::string("ShowAlert(Error: Invalid Number Entered|The value \"") + typed +
                  "\"|of \"Operation Time\" is not a valid number.|)");
  }
  EXPECT_TRUE(Devices()->Devices()->IsEmpty());
  EXPECT_TRUE(dialog.GroupActive()) << "the new device's fields stay open";
}

// Gives the request dialog two disks, ids 0 and 1, and one DSP, id 2. The fixture deletes whatever
// requests are still in the list at the end.
class ServiceRequestDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Devices()->AddDevice(0, kDeviceDisk, "disk0", 1, "");
    Devices()->AddDevice(1, kDeviceDisk, "disk1", 1, "");
    Devices()->AddDevice(2, kDeviceDsp, "dsp", 1, "");
  }
  void TearDown() override {
    while (!requests_.IsEmpty()) delete requests_.DetachLast();
  }

  // Declared before the dialog, so the list outlives the dialog that was given its address.
  Cltn<ServiceRequest*> requests_;
  ServiceRequestDialog dialog_;
};

TEST_F(ServiceRequestDialogTest, ListsTheRequestsAndFollowsTheChosenRequestsCategory) {
  // Device id -1 matches no directory entry; such a request is shown under the processor name
  // passed to Open.
  requests_.Add(new ServiceRequest(-1, "2"));
  requests_.Add(new ServiceRequest(1, "x+1"));
  requests_.Add(new ServiceRequest(7, "3"));  // its device is gone
  dialog_.Open(&requests_, "Check", "cpu of Team");
  EXPECT_EQ(dialog_.Title(), "Service Requests by Check");
  // The quantities under the heading's "Quantity", past a device's name at its limit.
  EXPECT_EQ(ServiceRequestDialog::Heading(), "Service Type         Quantity");
  EXPECT_EQ(dialog_.RequestLines(),
            (std::vector<std::string>{"cpu of Team          2", "disk1                x+1"}));
  // Because the request leaves the list itself, each displayed line again matches the request at
  // the same place.
  EXPECT_EQ(requests_.Size(), 2) << "the request of a deleted device is dropped";
  EXPECT_EQ(dialog_.ServiceLines(), std::vector<std::string>{"cpu of Team"});
  EXPECT_FALSE(dialog_.RequestButtonsActive());

  // Selecting a request also sets the category and the service line: device 1 is a disk, so
  // category 2 opens with its second line selected.
  dialog_.SelectRequest(2);
  EXPECT_EQ(dialog_.CategoryItem(), 2);
  EXPECT_EQ(dialog_.ServiceLines(), (std::vector<std::string>{"disk0", "disk1"}));
  EXPECT_EQ(dialog_.SelectedServiceLine(), 2);
  EXPECT_EQ(dialog_.Quantity(), "x+1");
  EXPECT_TRUE(dialog_.RequestButtonsActive());

  dialog_.SelectRequest(1);
  EXPECT_EQ(dialog_.CategoryItem(), 1);
  EXPECT_EQ(dialog_.SelectedServiceLine(), 1);
  EXPECT_EQ(dialog_.Quantity(), "2");
}

TEST_F(ServiceRequestDialogTest, AcceptAddsOrReplacesAndDeleteRemovesBothMarkingTheDesign) {
  dialog_.Open(&requests_, "Check", "cpu");
  dialog_.ChooseCategory(3);
  EXPECT_EQ(dialog_.ServiceLines(), std::vector<std::string>{"dsp"});
  dialog_.Accept(0, "5");
  EXPECT_TRUE(requests_.IsEmpty()) << "no service chosen";
  dialog_.Accept(1, "5");
  ASSERT_EQ(requests_.Size(), 1);
  EXPECT_EQ(requests_.FirstItem()->DeviceId(), 2);

  dialog_.SelectRequest(1);
  dialog_.ChooseCategory(2);
  dialog_.SelectRequest(1);
  dialog_.Accept(1, "a quantity that is far longer than 29");
  ASSERT_EQ(requests_.Size(), 1);
  EXPECT_EQ(requests_.FirstItem()->DeviceId(), 2) << "the category's line 1 is the dsp again";

  dialog_.ChooseCategory(2);
  dialog_.Accept(2, "7");
  ASSERT_EQ(requests_.Size(), 2);
  EXPECT_EQ(requests_.LastItem()->DeviceId(), 1);
  // The quantity is cut to 29 characters, which ends it right after "longer".
  EXPECT_STREQ(requests_.FirstItem()->RequestNumber(), "a quantity that is far longer");

  dialog_.SelectRequest(2);
  dialog_.Cancel();
  EXPECT_EQ(dialog_.Quantity(), "7");
  dialog_.Delete();
  EXPECT_EQ(requests_.Size(), 1);
  // Three successful Accepts, one of them a replacement, and one Delete; the Accept without a
  // service does not count.
  EXPECT_EQ(Script().CountOf("MarkDesignModified"), 4);
  dialog_.RemoveDialog();
  EXPECT_FALSE(dialog_.IsOpen());
}

}  // namespace
