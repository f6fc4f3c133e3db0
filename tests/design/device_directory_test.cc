/*
 * Checks a singleton device store by filling it through its two ways in, AddNewDevice, which picks
 * the id itself, and AddDevice, which takes the id from a file, and then reading the result back
 * through lookups and writers. The writers (design file, report, DXL) print into a captured file
 * whose whole text is compared, so a change of spacing, order or number format fails a test. The
 * directory and its id counter are shared process state, and no test clears them on entry.
 * Expectations such as a first id of 0 therefore need an empty directory and a restarted counter
 * when a test begins.
 */
#include "design/device_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/captured_file.h"

namespace {

DeviceDirectory* Directory() { return DeviceDirectory::Instance(); }

// Opens a fresh capture on every call, so two results can be compared as whole texts without the
// first save showing up in the second.
std::string SavedXML() {
  CapturedFile file;
  Directory()->SaveXML(file.get());
  return file.Text();
}

// The attributes of every "device" element of a saved block, in order.
std::vector<std::map<std::string, std::string>> DeviceElements(const std::string& xml) {
  // The space after "device" keeps the enclosing "<device-directory>" tag from matching. Values
  // are returned as written, with entities such as "&amp;" left undecoded, so devices meant for a
  // round trip through here need names and descriptions free of escaped characters.
  std::vector<std::map<std::string, std::string>> elements;
  const std::regex element("<device ([^>]*)/>");
  const std::regex attribute("([a-z-]+)=\"([^\"]*)\"");
  for (std::sregex_iterator e(xml.begin(), xml.end(), element), end; e != end; ++e) {
    std::map<std::string, std::string> attributes;
    // The inner iterator keeps positions inside the string it searches, so the match is copied
    // into a named string that lives until the inner loop ends.
    const std::string text = (*e)[1];
    // A default-built regex iterator is the end of any search, so the outer loop's end serves here
    // too.
    for (std::sregex_iterator a(text.begin(), text.end(), attribute); a != end; ++a)
      attributes[(*a)[1]] = (*a)[2];
    elements.push_back(attributes);
  }
  return elements;
}

// What the design reader does with one "device" element.
void LoadDevice(const std::map<std::string, std::string>& attributes) {
  // The + 2 steps over the "dv" in front of the number: "dv7" gives 7. A missing attribute makes
  // at() throw, which fails the test instead of loading a half-filled device.
  Directory()->AddDevice(std::atoi(attributes.at("device-id").c_str() + 2),
                         DeviceDirectory::TypeFromName(attributes.at("device-type").c_str()),
                         attributes.at("device-name").c_str(),
                         std::atof(attributes.at("op-time").c_str()),
                         attributes.at("description").c_str());
}

TEST(DeviceDirectoryTest, DialogDevicesTakeConsecutiveIdsAndClearingStartsAgain) {
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceProcessor, "cpu", 1, "")->Id(), 0);
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceDisk, "disk", 1, "")->Id(), 1);
  // Clearing must restart the counter as well as empty the list; otherwise the next device would
  // get id 2 instead of 0.
  Directory()->DeleteAll();
  EXPECT_TRUE(Directory()->Devices()->IsEmpty());
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceDisk, "disk", 1, "")->Id(), 0);
}

TEST(DeviceDirectoryTest, IdsReadFromAFileAreNeverHandedOutAgain) {
  Directory()->AddDevice(3, kDeviceProcessor, "a", 1, "");
  Directory()->AddDevice(7, kDeviceDisk, "b", 1, "");
  // The next id follows the highest one read: after 3 and 7 it is 8, and the gaps 4 to 6 stay
  // unused.
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceDsp, "c", 1, "")->Id(), 8);
}

TEST(DeviceDirectoryTest, AFileReadAfterDialogDevicesNeverLowersTheNextId) {
  Directory()->AddNewDevice(kDeviceDisk, "a", 1, "");
  Directory()->AddNewDevice(kDeviceDisk, "b", 1, "");
  Directory()->AddNewDevice(kDeviceDisk, "c", 1, "");
  // Id 1 lies below the counter, which stands at 3 after ids 0, 1 and 2. Reading it must not pull
  // the counter back to 2, an id that "c" already holds.
  Directory()->AddDevice(1, kDeviceOther, "imported", 1, "");
  EXPECT_EQ(Device::NextId(), 3);
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceDsp, "d", 1, "")->Id(), 3);
}

TEST(DeviceDirectoryTest, LookupsCountTheDevicesOfOneTypeFromOne) {
  Directory()->AddDevice(10, kDeviceProcessor, "p1", 1, "");
  Directory()->AddDevice(11, kDeviceDisk, "d1", 1, "");
  Directory()->AddDevice(12, kDeviceProcessor, "p2", 1, "");

  // Positions count within one type and in the order added: "p2" is the third device but the
  // second processor.
  EXPECT_STREQ(Directory()->DeviceByIndex(kDeviceProcessor, 2)->Name(), "p2");
  EXPECT_EQ(Directory()->DeviceIdByIndex(kDeviceProcessor, 1), 10);
  EXPECT_EQ(Directory()->DeviceIdByIndex(kDeviceDisk, 1), 11);
  EXPECT_EQ(Directory()->DeviceByIndex(kDeviceProcessor, 3), nullptr);
  EXPECT_EQ(Directory()->DeviceByIndex(kDeviceProcessor, 0), nullptr);
  EXPECT_EQ(Directory()->DeviceIdByIndex(kDeviceDsp, 1), -1);
  EXPECT_EQ(Directory()->IndexOfDevice(kDeviceProcessor, 12), 2);
  // Device 12 exists but is a processor, so it has no position among the disks. Since positions
  // start at 1, 0 can stand for "not found".
  EXPECT_EQ(Directory()->IndexOfDevice(kDeviceDisk, 12), 0);

  EXPECT_STREQ(Directory()->DeviceName(11), "d1");
  EXPECT_EQ(Directory()->DeviceName(99), nullptr);
  EXPECT_TRUE(Directory()->DeviceExists(10));
  EXPECT_FALSE(Directory()->DeviceExists(99));
  EXPECT_EQ(Directory()->ProcessorNames(), (std::vector<std::string>{"p1", "p2"}));
}

TEST(DeviceDirectoryTest, DeviceTypeOfTheEnclosingProcessorAndOfAnUnknownId) {
  Directory()->AddDevice(4, kDeviceDsp, "dsp", 1, "");
  testing::internal::CaptureStdout();
  // Id -1 stands for the enclosing processor. It is answered without a stored device and, as the
  // empty capture shows, without the warning that an unknown id gives.
  EXPECT_EQ(Directory()->DeviceType(-1), kDeviceProcessor);
  EXPECT_EQ(Directory()->DeviceType(4), kDeviceDsp);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  EXPECT_EQ(Directory()->DeviceType(5), kDeviceOther);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Warning: problem in DeviceDirectory::DeviceType... should not get here!");
}

TEST(DeviceDirectoryTest, RemovedDeviceIsGoneAndItsIdNotReused) {
  Device* first = Directory()->AddNewDevice(kDeviceDisk, "a", 1, "");
  Directory()->AddNewDevice(kDeviceDisk, "b", 1, "");
  Directory()->RemoveDevice(first);
  EXPECT_FALSE(Directory()->DeviceExists(0));
  // Positions close up after a removal while ids stay put: "b" keeps id 1 and moves from second
  // disk to first.
  EXPECT_EQ(Directory()->DeviceIdByIndex(kDeviceDisk, 1), 1);
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceDisk, "c", 1, "")->Id(), 2);
}

TEST(DeviceDirectoryTest, NamesKeepNineteenCharactersAndBadTypesBecomeOther) {
  // Three inputs are bent at once: 17 is no known type, the name has 26 letters of which 19 are
  // kept ("a" to "s"), and a null description reads back as an empty string.
  Device* device = Directory()->AddNewDevice(17, "abcdefghijklmnopqrstuvwxyz", 1, nullptr);
  EXPECT_STREQ(device->Name(), "abcdefghijklmnopqrs");
  EXPECT_STREQ(device->Description(), "");
  EXPECT_EQ(device->Type(), kDeviceOther);
  EXPECT_STREQ(device->TypeName(), "other");
  device->SetName("0123456789012345678901");
  EXPECT_STREQ(device->Name(), "0123456789012345678");
}

TEST(DeviceDirectoryTest, TypeFromNameReadsTheFourWordsAndWarnsOnOthers) {
  const struct {
    const char* text;
    int type;
    bool warns;
  } cases[] = {
      {"processor", kDeviceProcessor, false},
      {"disk", kDeviceDisk, false},
      {"dsp", kDeviceDsp, false},
      {"other", kDeviceOther, false},
      {"abcde", kDeviceOther, true},
      {"Disk", kDeviceOther, true},
      {"processors", kDeviceOther, true},
      {"", kDeviceOther, true},
      {nullptr, kDeviceOther, true},
  };
  // Matching is exact and case-sensitive, so "Disk" and "processors" fall back to the other type
  // with a warning, whereas the word "other" gives the same type silently. The null case is
  // swapped for a text before it is streamed into the failure message.
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(DeviceDirectory::TypeFromName(c.text), c.type) << (c.text ? c.text : "(null)");
    const std::string output = testing::internal::GetCapturedStdout();
    // rfind with start 0 can match at the very beginning alone, which makes it a prefix test.
    // Empty output gives npos, so it counts as no warning.
    EXPECT_EQ(output.rfind("Warning: unknown device type", 0) == 0, c.warns) << output;
  }
}

TEST(DeviceDirectoryTest, BrowserLinesShowTheFirstLineOfTheDescription) {
  Directory()->AddNewDevice(kDeviceDisk, "one", 0.5, "single");
  Directory()->AddNewDevice(kDeviceDisk, "two", 2, "first\nsecond");
  Directory()->AddNewDevice(kDeviceDisk, "ends", 1e-3, "only\n");
  Directory()->AddNewDevice(kDeviceProcessor, "cpu", 1, "");
  // The " ..." marks text after the line break: "first\nsecond" gets it, while "only\n" has
  // nothing after the break and does not.
  EXPECT_EQ(Directory()->BrowserLines(kDeviceDisk),
            (std::vector<std::string>{"one\t5.000000e-01\tsingle", "two\t2.000000e+00\tfirst ...",
                                      "ends\t1.000000e-03\tonly"}));
  EXPECT_EQ(Directory()->BrowserLines(kDeviceProcessor),
            (std::vector<std::string>{"cpu\t1.000000e+00\t"}));
  EXPECT_TRUE(Directory()->BrowserLines(kDeviceDsp).empty());
}

TEST(DeviceDirectoryTest, DesignFileBlock) {
  // An empty directory writes nothing, not even an empty pair of enclosing tags.
  EXPECT_EQ(SavedXML(), "");
  Directory()->AddNewDevice(kDeviceProcessor, "cpu & co", 0.5, "fast \"one\"");
  Directory()->AddNewDevice(kDeviceOther, "net", 12, "");
  EXPECT_EQ(
      SavedXML(),
      "<device-directory>\n"
      "   <device device-id=\"dv0\" device-type=\"processor\" device-name=\"cpu &amp; co\" "
      "description=\"fast &quot;one&quot;\" op-time=\"5.000000e-01\"/>\n"
      "   <device device-id=\"dv1\" device-type=\"other\" device-name=\"net\" description=\"\" "
      "op-time=\"1.200000e+01\"/>\n"
      "</device-directory>\n"
      "\n");
}

TEST(DeviceDirectoryTest, DevicesReadBackFromTheirAttributes) {
  // The ids are out of order on purpose: the second save equals the first only if reading back
  // keeps both the ids and the order 3, 7, 5.
  Directory()->AddDevice(3, kDeviceDsp, "dsp", 2.5e-6, "signal");
  Directory()->AddDevice(7, kDeviceDisk, "disk", 0.25, "spinning");
  Directory()->AddDevice(5, kDeviceProcessor, "cpu", 1, "");
  const std::string saved = SavedXML();
  Directory()->DeleteAll();

  for (const auto& attributes : DeviceElements(saved)) LoadDevice(attributes);
  EXPECT_EQ(SavedXML(), saved);
  EXPECT_EQ(Directory()->DeviceType(3), kDeviceDsp);
  EXPECT_DOUBLE_EQ(Directory()->FindDevice(3)->OpTime(), 2.5e-6);
  // Reading back must also move the counter past the highest id, 7, although the last device read
  // has id 5.
  EXPECT_EQ(Directory()->AddNewDevice(kDeviceDisk, "new", 1, "")->Id(), 8);
}

TEST(DeviceDirectoryTest, ReportSection) {
  int headings = 0;
  // The callback leaves a marker in the output, so the comparison also fixes where the heading
  // lands, and the counter shows whether it was called at all.
  const auto heading = [&headings](FILE* file, const char* text) {
    ++headings;
    std::fprintf(file, "HEADING %s\n", text);
  };
  {
    CapturedFile empty;
    Directory()->GeneratePostScript(empty.get(), heading);
    EXPECT_EQ(empty.Text(), "");
    EXPECT_EQ(headings, 0);
  }
  // A disk is added first, yet the report puts processors ahead of disks; inside a type the order
  // added holds. Types without devices get no section, and the parentheses in "d(1)" are escaped
  // because they delimit PostScript strings.
  Directory()->AddNewDevice(kDeviceDisk, "d(1)", 0.5, "slow");
  Directory()->AddNewDevice(kDeviceProcessor, "cpu", 2, "main");
  Directory()->AddNewDevice(kDeviceDisk, "d2", 1, "");
  CapturedFile file;
  Directory()->GeneratePostScript(file.get(), heading);
  EXPECT_EQ(file.Text(),
            "HEADING Hardware Devices\n"
            "[/Title(Hardware Devices) /OUT pdfmark\n"
            "10 bol (Processors ) P L\n"
            "1 IN ID 10 rom (Device Name -  ) S 10 bol (cpu ) P OD\n"
            "2 IN ID 10 rom ( - main ) P OD\n"
            "1 IN ID 10 rom (Operation Time -  ) S 10 bol (2.000000e+00 ) P OD L\n"
            "L\n"
            "10 bol (Hard Disks ) P L\n"
            "1 IN ID 10 rom (Device Name -  ) S 10 bol (d\\(1\\) ) P OD\n"
            "2 IN ID 10 rom ( - slow ) P OD\n"
            "1 IN ID 10 rom (Operation Time -  ) S 10 bol (5.000000e-01 ) P OD L\n"
            "1 IN ID 10 rom (Device Name -  ) S 10 bol (d2 ) P OD\n"
            "2 IN ID 10 rom ( -  ) P OD\n"
            "1 IN ID 10 rom (Operation Time -  ) S 10 bol (1.000000e+00 ) P OD L\n"
            "L\n");
}

TEST(DeviceDirectoryTest, DxlLines) {
  {
    CapturedFile empty;
    Directory()->ExportDXL(empty.get());
    // Unlike the design file block, the export writes its comment line even when there are no
    // devices.
    EXPECT_EQ(empty.Text(), "\t// Devices\n");
  }
  Directory()->AddNewDevice(kDeviceDisk, "half", 0.5, "");
  // Quotes and backslashes in a name gain a backslash. The time keeps six significant digits, so
  // 1234567 becomes 1.23457e+06.
  Directory()->AddNewDevice(kDeviceProcessor, "say \"hi\" a\\b", 1234567, "");
  Directory()->AddNewDevice(kDeviceDsp, "tiny", 1e-5, "");
  CapturedFile file;
  Directory()->ExportDXL(file.get());
  EXPECT_EQ(file.Text(),
            "\t// Devices\n"
            "\tdevice( \"d0\", \"half\", \"0.5\" )\n"
            "\tdevice( \"d1\", \"say \\\"hi\\\" a\\\\b\", \"1.23457e+06\" )\n"
            "\tdevice( \"d2\", \"tiny\", \"1e-05\" )\n");
}

}  // namespace
