// The device directory: the list, its lookups, the dialog's lines and the three writers (design
// file, report, DXL).
#include "design/device_directory.h"

#include "collections/text_encoding.h"
#include "design/dxl_text.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "output/formatted.h"
#include "output/report_text.h"
#include "output/xml_output.h"

namespace {

// Ids only grow while the design lives: a device read from a file pushes the next id above its
// own, so later dialog-made devices never take an id the file already used.
int gNextDeviceId = 0;

// SaveXML writes these words through TypeName and TypeFromName matches against them, so changing
// one makes older design files read that type as "other". Both arrays follow the order of the
// DeviceType values.
const char* const kDeviceTypeNames[kDeviceTypeCount] = {"processor", "disk", "dsp", "other"};
const char* const kDeviceReportHeadings[kDeviceTypeCount] = {
    "Processors", "Hard Disks", "Digital Signal Processors", "Other Hardware Devices"};

// Keeps a type usable as an index into the name and heading arrays: -1 and 7 both become 3.
int ValidType(int type) { return type >= 0 && type < kDeviceTypeCount ? type : kDeviceOther; }

// The description as the dialog's list shows it: its first line, " ..." when more follows.
std::string ListedDescription(const std::string& description) {
  const std::string::size_type line_end = description.find('\n');
  if (line_end == std::string::npos) return description;
  // A newline at the very end does not count as more text: "fast\n" is listed as "fast", but
  // "fast\nlocal" as "fast ...".
  if (line_end + 1 == description.size()) return description.substr(0, line_end);
  return description.substr(0, line_end) + " ...";
}

}  // namespace

// A null description is stored as empty text, because building a std::string from a null pointer
// is undefined.
Device::Device(int type, const char* name, double op_time, const char* description)
    : id_(gNextDeviceId++),
      type_(ValidType(type)),
      description_(description != nullptr ? description : ""),
      op_time_(op_time) {
  CopyBounded<kDeviceNameLength>(name_, name);
}

// With the counter at 5, reading id 5 raises it to 6 and reading id 2 leaves it alone, so the
// order of devices in the file does not matter.
Device::Device(int id, int type, const char* name, double op_time, const char* description)
    : id_(id),
      type_(ValidType(type)),
      description_(description != nullptr ? description : ""),
      op_time_(op_time) {
  CopyBounded<kDeviceNameLength>(name_, name);
  // The largest id names no next one: it is kept, and later devices count on from below it.
  if (id >= gNextDeviceId && id < INT_MAX) gNextDeviceId = id + 1;
}

void Device::SetName(const char* name) { CopyBounded<kDeviceNameLength>(name_, name); }

const char* Device::TypeName() const { return kDeviceTypeNames[ValidType(type_)]; }

int Device::NextId() { return gNextDeviceId; }

void Device::ResetIds() { gNextDeviceId = 0; }

DeviceDirectory* DeviceDirectory::Instance() {
  static DeviceDirectory* instance = new DeviceDirectory();
  return instance;
}

void DeviceDirectory::AddDevice(int id, int type, const char* name, double op_time,
                                const char* description) {
  devices_.Add(new Device(id, type, name, op_time, description));
}

// The caller may use the returned device but does not own it; it lives until RemoveDevice or
// DeleteAll frees it.
Device* DeviceDirectory::AddNewDevice(int type, const char* name, double op_time,
                                      const char* description) {
  Device* device = new Device(type, name, op_time, description);
  devices_.Add(device);
  return device;
}

void DeviceDirectory::RemoveDevice(Device* device) {
  // A device that is not in the list is left alone, so nothing is deleted that this directory does
  // not hold.
  if (device == nullptr || !devices_.Includes(device)) return;
  devices_.Remove(device);
  delete device;
}

// The ids restart only once no device is left that could share one with a new device.
void DeviceDirectory::DeleteAll() {
  while (!devices_.IsEmpty()) delete devices_.DetachLast();
  Device::ResetIds();
}

Device* DeviceDirectory::DeviceByIndex(int type, int n) {
  if (n < 1) return nullptr;
  int count = 0;
  for (int i = 0; i < devices_.Size(); ++i) {
    Device* device = devices_.GetAtDirect(i);
    // The count rises only when the type matches, because the second test is skipped otherwise. In
    // a list of processor, disk, processor, asking for processor 2 returns the third entry.
    if (device->Type() == type && ++count == n) return device;
  }
  return nullptr;
}

int DeviceDirectory::DeviceIdByIndex(int type, int n) {
  const Device* device = DeviceByIndex(type, n);
  return device != nullptr ? device->Id() : -1;
}

// The inverse of DeviceByIndex. An id that belongs to a device of another type also gives 0, and
// DeviceByIndex answers position 0 with null.
int DeviceDirectory::IndexOfDevice(int type, int id) {
  int count = 0;
  for (int i = 0; i < devices_.Size(); ++i) {
    const Device* device = devices_.GetAtDirect(i);
    if (device->Type() != type) continue;
    ++count;
    if (device->Id() == id) return count;
  }
  return 0;
}

Device* DeviceDirectory::FindDevice(int id) {
  for (int i = 0; i < devices_.Size(); ++i) {
    if (devices_.GetAtDirect(i)->Id() == id) return devices_.GetAtDirect(i);
  }
  return nullptr;
}

// The text belongs to the device and is valid only as long as the device lives.
const char* DeviceDirectory::DeviceName(int id) {
  const Device* device = FindDevice(id);
  return device != nullptr ? device->Name() : nullptr;
}

int DeviceDirectory::DeviceType(int id) {
  // Handled before the lookup, since -1 stands for no listed device and would otherwise end in the
  // warning below.
  if (id == -1) return kDeviceProcessor;
  const Device* device = FindDevice(id);
  if (device != nullptr) return device->Type();
  std::fputs("Warning: problem in DeviceDirectory::DeviceType... should not get here!", stdout);
  return kDeviceOther;
}

// The match is exact and case-sensitive, so "Disk" is read as "other". A null text skips the
// comparisons, which could not take it, and is reported as an empty word.
int DeviceDirectory::TypeFromName(const char* text) {
  for (int type = 0; type < kDeviceTypeCount; ++type) {
    if (text != nullptr && std::strcmp(text, kDeviceTypeNames[type]) == 0) return type;
  }
  std::printf("Warning: unknown device type \"%s\", read as \"other\".\n",
              text != nullptr ? text : "");
  return kDeviceOther;
}

const char* DeviceDirectory::ReportHeading(int type) {
  return kDeviceReportHeadings[ValidType(type)];
}

// Lines keep the list order within the type, so line n is the device that DeviceByIndex returns
// for the same type and n. An operation time of 0.5 is listed as 5.000000e-01.
std::vector<std::string> DeviceDirectory::BrowserLines(int type) {
  std::vector<std::string> lines;
  for (int i = 0; i < devices_.Size(); ++i) {
    const Device* device = devices_.GetAtDirect(i);
    if (device->Type() != type) continue;
    lines.push_back(std::string(device->Name()) + "\t" + Formatted("%e", device->OpTime()) + "\t" +
                    ListedDescription(device->Description()));
  }
  return lines;
}

// A name's place in the result, counted from 1, is the position IndexOfDevice gives for that
// processor.
std::vector<std::string> DeviceDirectory::ProcessorNames() {
  std::vector<std::string> names;
  for (int i = 0; i < devices_.Size(); ++i) {
    const Device* device = devices_.GetAtDirect(i);
    if (device->Type() == kDeviceProcessor) names.emplace_back(device->Name());
  }
  return names;
}

void DeviceDirectory::SaveXML(FILE* file) {
  if (devices_.IsEmpty()) return;
  PrintNewXMLBlock(file, "device-directory");
  for (int i = 0; i < devices_.Size(); ++i) {
    const Device* device = devices_.GetAtDirect(i);
    // The element is written in two steps: this call leaves the tag open, and the fprintf below
    // adds the last attributes and closes it. Nothing may be written between them.
    PrintXMLText(file, "<device device-id=\"dv" + std::to_string(device->Id()) +
                           "\" device-type=\"" + device->TypeName() + "\" device-name=\"" +
                           EscapeXML(device->Name()) + "\"");
    std::fprintf(file, " description=\"%s\" op-time=\"%e\"/>\n",
                 EscapeXML(device->Description()).c_str(), device->OpTime());
  }
  PrintEndXMLBlock(file, "device-directory");
  LinebreakXML(file);
}

void DeviceDirectory::GeneratePostScript(
    FILE* file, const std::function<void(FILE*, const char*)>& print_heading) {
  if (devices_.IsEmpty()) return;
  if (print_heading) print_heading(file, "Hardware Devices");
  std::fputs("[/Title(Hardware Devices) /OUT pdfmark\n", file);
  const int s = gReportTextSize;
  // One pass over the whole list for each type, so the report groups devices by type while keeping
  // their list order inside a group.
  for (int type = 0; type < kDeviceTypeCount; ++type) {
    bool any = false;
    for (int i = 0; i < devices_.Size(); ++i) {
      const Device* device = devices_.GetAtDirect(i);
      if (device->Type() != type) continue;
      // The heading waits for the first device of the type, so a type without devices leaves no
      // trace in the report.
      if (!any) std::fprintf(file, "%d bol (%s ) P L\n", s, ReportHeading(type));
      any = true;
      std::fprintf(file, "1 IN ID %d rom (Device Name -  ) S %d bol (%s ) P OD\n", s, s,
                   EscapePostScript(device->Name(), kPostScriptString).c_str());
      std::fprintf(file, "2 IN ID %d rom ( - %s ) P OD\n", s,
                   EscapePostScript(device->Description(), kPostScriptString).c_str());
      std::fprintf(file, "1 IN ID %d rom (Operation Time -  ) S %d bol (%e ) P OD L\n", s, s,
                   device->OpTime());
    }
    if (any) std::fputs("L\n", file);
  }
}

// Unlike the two writers above, this one has no early return: the comment line is written even
// when there are no devices. A device with id 4 appears as d4.
void DeviceDirectory::ExportDXL(FILE* file) {
  std::fputs("\t// Devices\n", file);
  for (int i = 0; i < devices_.Size(); ++i) {
    const Device* device = devices_.GetAtDirect(i);
    std::fprintf(file, "\tdevice( \"d%d\", \"%s\", \"%s\" )\n", device->Id(),
                 EscapeDXL(device->Name()).c_str(), ShortNumber(device->OpTime()).c_str());
  }
}
