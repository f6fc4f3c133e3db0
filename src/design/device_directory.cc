// The device directory: the list and its lookups. Still to come with the device dialog: the
// design-file block, the report section and the DXL lines.
#include "design/device_directory.h"

#include <cstdio>
#include <cstring>

namespace {

int gNextDeviceId = 0;
int gHighestDeviceId = -1;

const char* const kDeviceTypeNames[] = {"processor", "disk", "dsp", "other"};

}  // namespace

Device::Device(int type, const char* name, double op_time, const char* description)
    : id_(gNextDeviceId++), type_(type), description_(description != nullptr ? description : ""), op_time_(op_time) {
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
}

Device::Device(int id, int type, const char* name, double op_time, const char* description)
    : id_(id), type_(type), description_(description != nullptr ? description : ""), op_time_(op_time) {
  std::strncpy(name_, name != nullptr ? name : "", sizeof name_ - 1);
  if (id > gHighestDeviceId) {
    gHighestDeviceId = id;
    gNextDeviceId = id + 1;
  }
}

const char* Device::TypeName() const { return type_ >= 0 && type_ <= 3 ? kDeviceTypeNames[type_] : "other"; }

void Device::ResetIds() {
  gNextDeviceId = 0;
  gHighestDeviceId = -1;
}

DeviceDirectory* DeviceDirectory::Instance() {
  static DeviceDirectory* instance = new DeviceDirectory();
  return instance;
}

void DeviceDirectory::AddDevice(int id, int type, const char* name, double op_time, const char* description) {
  devices_.Add(new Device(id, type, name, op_time, description));
}

const char* DeviceDirectory::DeviceName(int id) {
  for (devices_.Reset(); !devices_.IsDone(); devices_.Advance()) {
    if (devices_.CurrentItem()->Id() == id) return devices_.CurrentItem()->Name();
  }
  return nullptr;
}

bool DeviceDirectory::DeviceExists(int id) { return DeviceName(id) != nullptr; }

int DeviceDirectory::DeviceType(int id) {
  if (id == -1) return kDeviceProcessor;
  for (devices_.Reset(); !devices_.IsDone(); devices_.Advance()) {
    if (devices_.CurrentItem()->Id() == id) return devices_.CurrentItem()->Type();
  }
  std::fputs("Warning: problem in DeviceDirectory::DeviceType... should not get here!", stdout);
  return kDeviceOther;
}

void DeviceDirectory::DeleteAll() {
  while (!devices_.IsEmpty()) delete devices_.DetachLast();
  Device::ResetIds();
}
